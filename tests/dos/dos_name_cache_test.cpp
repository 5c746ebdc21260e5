// The kept 8.3 views: their indexed lookups against the plain table's, and
// when a view is reused, listed again or dropped, on a temporary drive.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <memory>

#include "dos/dos_state.h"
#include "tests/dos/dos_fixture.h"

namespace fvx::test {
namespace {

using dosnames::NameEntry;

TEST(NameView, LookupsAnswerAsTheTableDoes) {
  const std::vector<std::string> hosts = {
      "ReadMe.txt", "readme.TXT", "README.txt", "A[1].TXT", "a[1].txt", "a[1].TXT", "my document.text",
      "mydocu~1.tex", "caf\xC3\xA9.txt", "CAF\xC3\xA9.TXT", "nul.c", "Makefile", "zz top"};
  const auto table = dosnames::BuildNameTable(hosts);
  const NameView view(table);

  std::vector<std::string> queries = {"NOTHERE", "README.TX", "A[1].TX", "", "MYDOCU~3.TEX"};
  for (const NameEntry& e : table) {
    for (const std::string& q : {e.dos, e.host, dosnames::AsciiUpper(e.host)}) queries.push_back(q);
    std::string lower = e.host;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    queries.push_back(lower);
  }
  const auto host_of = [](const auto& e) { return e ? std::string(e->host) : std::string("(none)"); };
  for (const std::string& q : queries) {
    EXPECT_EQ(host_of(view.FindByDosName(q)), host_of(dosnames::FindByDosName(table, q))) << "DOS name " << q;
    EXPECT_EQ(host_of(view.FindByHostName(q)), host_of(dosnames::FindByHostName(table, q))) << "host name " << q;
  }

  ASSERT_EQ(view.Size(), table.size());
  for (std::size_t i = 1; i < view.Size(); ++i) {
    EXPECT_LT(view.InDosOrder(i - 1).dos, view.InDosOrder(i).dos) << "at " << i;
  }
}

timespec Modified(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mtim;
}

// Sets a directory's modification time, as a change made in the same clock
// tick as an earlier one would leave it, or as a directory not touched for
// an hour is.
void SetModified(const std::string& path, timespec when) {
  const timespec times[2] = {{0, UTIME_OMIT}, when};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

timespec AnHourAgo() {
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  now.tv_sec -= 3600;
  return now;
}

// The 8.3 names a find over `mask` lists, directories included.
std::vector<std::string> Listing(const std::string& mask) {
  std::vector<std::string> names;
  SearchRec rec;
  for (DosError e = FindFirst(mask, dosattr::kDirectory, rec); e == doserr::kOk; e = FindNext(rec)) {
    names.push_back(rec.name);
  }
  return names;
}

TEST(NameCache, AViewIsReusedUntilTheDirectoryChangesBehindTheProgramsBack) {
  TempTree c;
  c.File("long name one.txt");
  c.File("sub/long name one.txt");
  const timespec settled = AnHourAgo();
  SetModified(c.Path(), settled);
  SetModified(c.Path("sub"), settled);
  DosSession session(c.Drive());
  const NameCache& names = CurrentDosState().names;

  EXPECT_TRUE(FileExists("C:\\LONGNA~1.TXT"));
  const std::size_t built = names.ViewsBuilt();
  EXPECT_TRUE(FileExists("C:\\longna~1.txt"));
  EXPECT_FALSE(FileExists("C:\\LONGNA~2.TXT"));
  EXPECT_EQ(Listing("C:\\*.TXT"), std::vector<std::string>{"LONGNA~1.TXT"});
  EXPECT_EQ(names.ViewsBuilt(), built) << "an unchanged directory was listed again";

  c.File("long name two.txt");  // another program's change
  EXPECT_TRUE(FileExists("C:\\LONGNA~2.TXT"));
  EXPECT_EQ(Listing("C:\\*.TXT"), (std::vector<std::string>{"LONGNA~1.TXT", "LONGNA~2.TXT"}));

  // Another directory put in place of SUB, with the same time: a view is
  // the view of one directory, not of a path.
  EXPECT_TRUE(FileExists("C:\\SUB\\LONGNA~1.TXT"));
  fs::rename(c.Path("sub"), c.Path("old sub"));
  c.File("sub/long other.txt");
  SetModified(c.Path("sub"), settled);
  EXPECT_FALSE(FileExists("C:\\SUB\\LONGNA~1.TXT"));
  EXPECT_TRUE(FileExists("C:\\SUB\\LONGOT~1.TXT"));
}

TEST(NameCache, TheProgramsOwnChangesDropTheViewOfTheirDirectory) {
  const struct {
    const char* what;
    std::function<DosError()> change;
    std::vector<std::string> after;
  } cases[] = {
      {"create", [] { DosFile f; return f.Create("C:\\NEW.TXT"); },
       {"LONGNA~1.TXT", "NEW.TXT", "OLD.TXT", "OLDDIR"}},
      {"delete", [] { return DeleteFile("C:\\OLD.TXT"); }, {"LONGNA~1.TXT", "OLDDIR"}},
      {"make directory", [] { return MakeDirectory("C:\\NEWDIR"); },
       {"LONGNA~1.TXT", "NEWDIR", "OLD.TXT", "OLDDIR"}},
      {"remove directory", [] { return RemoveDirectory("C:\\OLDDIR"); }, {"LONGNA~1.TXT", "OLD.TXT"}},
  };
  for (const auto& c : cases) {
    TempTree tree;
    tree.File("OLD.TXT");
    tree.File("long name.txt");
    tree.Dir("OLDDIR");
    const timespec settled = AnHourAgo();
    SetModified(tree.Path(), settled);
    DosSession session(tree.Drive());
    EXPECT_EQ(Listing("C:\\*.*"), (std::vector<std::string>{"LONGNA~1.TXT", "OLD.TXT", "OLDDIR"})) << c.what;

    EXPECT_EQ(c.change(), doserr::kOk) << c.what;
    // The change left the directory's time as it was, as a change made in
    // the clock tick of the listing does.
    SetModified(tree.Path(), settled);
    EXPECT_EQ(Listing("C:\\*.*"), c.after) << c.what;
  }
}

TEST(NameCache, ADirectoryChangedJustNowIsNotKept) {
  TempTree c;
  c.File("long name one.txt");
  DosSession session(c.Drive());
  const timespec listed = Modified(c.Path());

  EXPECT_TRUE(FileExists("C:\\LONGNA~1.TXT"));
  EXPECT_EQ(CurrentDosState().names.ViewsKept(), 0u);
  // A second entry in the same clock tick: the time does not move.
  c.File("long name two.txt");
  SetModified(c.Path(), listed);
  EXPECT_TRUE(FileExists("C:\\LONGNA~2.TXT"));
}

// One listing is a directories-only find held open while the files are
// found: the two read the directory once, and only while the first is held.
TEST(NameCache, AFreshViewIsSharedOnlyWhileAFindHoldsIt) {
  TempTree c;
  c.File("long name one.txt");
  c.Dir("sub");
  DosSession session(c.Drive());
  const NameCache& names = CurrentDosState().names;
  timespec listed = Modified(c.Path());
  const std::vector<std::string> one = {"LONGNA~1.TXT", "SUB"};

  auto directories = std::make_unique<SearchRec>();
  ASSERT_EQ(FindFirst("C:\\*.*", dosattr::kDirectory, *directories, true), doserr::kOk);
  EXPECT_EQ(names.ViewsKept(), 0u) << "a directory changed just now was kept";
  const std::size_t built = names.ViewsBuilt();
  c.File("long name two.txt");
  SetModified(c.Path(), listed);  // made in the tick of the reading: missed, as by one find
  EXPECT_EQ(Listing("C:\\*.*"), one);
  EXPECT_EQ(names.ViewsBuilt(), built) << "the held view was not shared";

  // A time that moved, or the program's own change, is a new reading even
  // while the earlier view is held.
  listed.tv_nsec = listed.tv_nsec == 0 ? 1 : 0;
  SetModified(c.Path(), listed);
  EXPECT_EQ(Listing("C:\\*.*"), (std::vector<std::string>{"LONGNA~1.TXT", "LONGNA~2.TXT", "SUB"}));
  ASSERT_EQ(FindFirst("C:\\*.*", dosattr::kDirectory, *directories, true), doserr::kOk);
  {
    DosFile f;
    ASSERT_EQ(f.Create("C:\\NEW.TXT"), doserr::kOk);
  }
  SetModified(c.Path(), listed);
  EXPECT_EQ(Listing("C:\\*.*"), (std::vector<std::string>{"LONGNA~1.TXT", "LONGNA~2.TXT", "NEW.TXT", "SUB"}));

  // Once no find holds it, the next listing reads the directory afresh.
  ASSERT_EQ(FindFirst("C:\\*.*", dosattr::kDirectory, *directories, true), doserr::kOk);
  directories.reset();
  c.File("long name three.txt");
  SetModified(c.Path(), listed);
  EXPECT_EQ(Listing("C:\\*.*"),
            (std::vector<std::string>{"LONGNA~1.TXT", "LONGNA~2.TXT", "LONGNA~3.TXT", "NEW.TXT", "SUB"}));
}

TEST(NameCache, KeepsAFewDozenDirectoriesLeastRecentlyUsedOut) {
  TempTree c;
  const timespec settled = AnHourAgo();
  constexpr std::size_t kDirs = NameCache::kMaxViews + 8;
  const auto dir = [](std::size_t i) { return "D" + std::to_string(i); };
  for (std::size_t i = 0; i < kDirs; ++i) {
    c.File(dir(i) + "/long name.txt");
    SetModified(c.Path(dir(i)), settled);
  }
  DosSession session(c.Drive());
  const NameCache& names = CurrentDosState().names;
  const auto look = [&](std::size_t i) { EXPECT_TRUE(FileExists("C:\\" + dir(i) + "\\LONGNA~1.TXT")) << dir(i); };

  for (std::size_t i = 0; i < kDirs; ++i) look(i);
  EXPECT_EQ(names.ViewsKept(), NameCache::kMaxViews);
  std::size_t built = names.ViewsBuilt();
  look(kDirs - 1);  // among the latest: kept
  EXPECT_EQ(names.ViewsBuilt(), built);
  look(0);  // the first: long since dropped
  EXPECT_EQ(names.ViewsBuilt(), built + 1);
}

}  // namespace
}  // namespace fvx::test
