// The real path of an entry walked from its real directory: the same as
// realpath() for links relative and absolute, chains, "..", and the links
// that lead nowhere.
#include <climits>
#include <cstdlib>

#include "dos/dos_state.h"
#include "tests/dos/dos_fixture.h"

namespace fvx::test {
namespace {

TEST(RealPathIn, GivesWhatRealpathGives) {
  TempTree tree;
  tree.File("dir/file.txt");
  tree.Dir("dir/deeper/deepest");
  tree.Link("dir/rel", "file.txt");
  tree.Link("dir/chain", "rel");
  tree.Link("dir/up", "..");
  tree.Link("dir/dot", ".");
  tree.Link("dir/updown", "../dir/./deeper//deepest/");
  tree.Link("dir/abs", tree.Path("dir/deeper"));
  tree.Link("dir/through", "abs/deepest");
  tree.Link("dir/dangling", "missing");
  tree.Link("dir/past_file", "file.txt/x");
  tree.Link("dir/loop_a", "loop_b");
  tree.Link("dir/loop_b", "loop_a");
  tree.Link("dir/root", "/");
  const std::string dir = tree.Path("dir");
  const char* names[] = {"file.txt", "deeper", "rel",      "chain",       "up",     "dot",    "updown", "abs",
                         "through",  "missing", "dangling", "past_file", "loop_a", "root"};
  for (const char* name : names) {
    char real[PATH_MAX];
    const char* expected = realpath((dir + "/" + name).c_str(), real);
    const auto got = RealPathIn(dir, name);
    if (expected == nullptr) {
      EXPECT_FALSE(got.has_value()) << name << " gave " << got.value_or("");
    } else {
      EXPECT_EQ(got.value_or("(none)"), expected) << name;
    }
  }
}

}  // namespace
}  // namespace fvx::test
