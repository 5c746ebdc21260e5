// The watch of a followed file: a write is seen, a rotation (rename and
// create, removal) is told as a replacement, and nothing is told when
// nothing happened.
#include "dos/file_watch.h"

#include <chrono>
#include <functional>

#include "tests/dos/dos_fixture.h"

namespace fvx::test {
namespace {

using namespace std::chrono_literals;

TEST(FileWatch, TellsWritesAndReplacementsOfTheFileItWatches) {
  struct Case {
    const char* name;
    std::function<void(const TempTree&)> change;
    FileWatch::Seen seen;
  } cases[] = {
      {"an append", [](const TempTree& t) { std::ofstream(t.Path("app.log"), std::ios::app) << "more\n"; },
       FileWatch::Seen::kChanged},
      {"a truncation", [](const TempTree& t) { fs::resize_file(t.Path("app.log"), 0); },
       FileWatch::Seen::kChanged},
      {"rename and create",
       [](const TempTree& t) {
         fs::rename(t.Path("app.log"), t.Path("app.log.1"));
         t.File("app.log", "new\n");
       },
       FileWatch::Seen::kReplaced},
      {"removal", [](const TempTree& t) { fs::remove(t.Path("app.log")); }, FileWatch::Seen::kReplaced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree t;
    t.File("app.log", "first\n");
    FileWatch watch(t.Path("app.log"));
    // The first look after the start is a look at the size: then quiet.
    watch.Check(0ms);
    if (watch.Notified()) {
      EXPECT_EQ(watch.Check(10ms), FileWatch::Seen::kNothing);
    }
    c.change(t);
    // With inotify the change is seen at once; without it, at the next look.
    EXPECT_EQ(watch.Check(watch.Notified() ? 20ms : 400ms), c.seen);
    // A replaced file can be opened again once its name has bytes.
    if (c.seen == FileWatch::Seen::kReplaced) {
      EXPECT_EQ(watch.NameHasBytes(), fs::exists(t.Path("app.log")));
    }
  }
}

}  // namespace
}  // namespace fvx::test
