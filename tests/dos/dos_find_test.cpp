// Find first / find next on a temporary drive: which entries an attribute
// mask lets through, "." and "..", masks on the 8.3 names, the records'
// attributes, dates and sizes, and the errors 2, 3, 15 and 18.
#include <cstdio>
#include <ctime>

#include "tests/dos/dos_fixture.h"

namespace fvx::test {
namespace {

using Listing = std::vector<std::pair<std::string, int>>;  // name, attribute

class FindTest : public ::testing::Test {
 protected:
  FindTest() {
    c_.File("README.TXT");
    c_.File("notes.txt");
    c_.File("my document.text");
    c_.File(".hidden");
    c_.File("sub/a.c");
    c_.File("sub/ab.c");
    c_.File("sub/abc.c");
    c_.File("sub/makefile");
    c_.Dir("sub/deep");
    outside_.File("secret");
    c_.Link("fileout", outside_.Path("secret"));
    c_.Link("subin", "sub");
    EXPECT_EQ(RunProgram({"mkfifo", c_.Path("fifo")}), 0);
  }

  // Every match of a search, or the error that ended it early.
  static Listing Find(const std::string& mask, std::uint8_t attr, DosError* first_error = nullptr) {
    Listing out;
    SearchRec rec;
    DosError e = FindFirst(mask, attr, rec);
    if (first_error != nullptr) *first_error = e;
    if (e != 0) return out;
    while (e == 0) {
      out.emplace_back(rec.name, rec.attr);
      e = FindNext(rec);
    }
    EXPECT_EQ(e, doserr::kNoMoreFiles) << mask;
    EXPECT_EQ(FindNext(rec), doserr::kNoMoreFiles) << mask << ": again after the end";
    return out;
  }

  TempTree c_, outside_;
  ScopedCwd cwd_{c_.Path()};
  DosSession session_{c_.Drive('C')};
};

TEST_F(FindTest, AttributeMaskAndNameMaskChooseTheEntries) {
  constexpr int D = dosattr::kDirectory, H = dosattr::kHidden, S = dosattr::kSystem;
  const struct {
    const char* mask;
    std::uint8_t attr;
    Listing expected;
  } cases[] = {
      {"C:\\*.*", 0, {{"MYDOCU~1.TEX", 0}, {"NOTES.TXT", 0}, {"README.TXT", 0}}},
      {"C:\\*.*", dosattr::kAny,
       {{"FIFO", S}, {"FILEOUT", S}, {"HIDDEN~1", H}, {"MYDOCU~1.TEX", 0}, {"NOTES.TXT", 0}, {"README.TXT", 0},
        {"SUB", D}, {"SUBIN", D}}},
      {"C:\\*.*", dosattr::kHidden, {{"HIDDEN~1", H}, {"MYDOCU~1.TEX", 0}, {"NOTES.TXT", 0}, {"README.TXT", 0}}},
      {"C:\\*.*", dosattr::kSystem,
       {{"FIFO", S}, {"FILEOUT", S}, {"MYDOCU~1.TEX", 0}, {"NOTES.TXT", 0}, {"README.TXT", 0}}},
      {"C:\\S*.*", dosattr::kDirectory, {{"SUB", D}, {"SUBIN", D}}},
      {"C:\\SUB\\*.*", dosattr::kDirectory,
       {{".", D}, {"..", D}, {"A.C", 0}, {"AB.C", 0}, {"ABC.C", 0}, {"DEEP", D}, {"MAKEFILE", 0}}},
      {"C:\\SUB\\*.*", 0, {{"A.C", 0}, {"AB.C", 0}, {"ABC.C", 0}, {"MAKEFILE", 0}}},
      {"C:\\SUB\\*", dosattr::kDirectory, {{".", D}, {"..", D}, {"DEEP", D}, {"MAKEFILE", 0}}},
      {"sub/a?.c", 0, {{"A.C", 0}, {"AB.C", 0}}},
      {"subin\\A*.C", 0, {{"A.C", 0}, {"AB.C", 0}, {"ABC.C", 0}}},
      {"*.TXT", 0, {{"NOTES.TXT", 0}, {"README.TXT", 0}}},
      {"C:\\SUB\\..\\*.txt", 0, {{"NOTES.TXT", 0}, {"README.TXT", 0}}},
      {"MYDOCU~1.TEX", 0, {{"MYDOCU~1.TEX", 0}}},
      {"my*.tex", 0, {{"MYDOCU~1.TEX", 0}}},  // on the 8.3 names: the host's ".text" is ".TEX"
      {"*.TEXT", 0, {{"MYDOCU~1.TEX", 0}}},    // the mask's extension is cut to 3 as well
      {"C:\\SUB\\DEEP\\*.*", dosattr::kDirectory, {{".", D}, {"..", D}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.mask, c.attr), c.expected) << c.mask << " attr " << int(c.attr);
}

TEST_F(FindTest, DirectoriesOnly) {
  const struct {
    const char* mask;
    std::vector<std::string> expected;
  } cases[] = {
      {"C:\\*.*", {"SUB", "SUBIN"}},
      {"C:\\SUB\\*.*", {".", "..", "DEEP"}},
      {"C:\\SUB\\A*.*", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    SearchRec rec;
    for (DosError e = FindFirst(c.mask, dosattr::kAny, rec, true); e == 0; e = FindNext(rec)) {
      names.push_back(rec.name);
    }
    EXPECT_EQ(names, c.expected) << c.mask;
  }
}

TEST_F(FindTest, AttributesAreReadWhenAMatchIsHandedOut) {
  SearchRec rec;
  ASSERT_EQ(FindFirst("C:\\SUB\\*.C", 0, rec), 0);
  EXPECT_EQ(rec.name, "A.C");
  fs::remove(c_.Path("sub/ab.c"));
  c_.File("sub/abc.c", std::string(77, 'x'));
  ASSERT_EQ(FindNext(rec), 0);
  EXPECT_EQ(rec.name, "ABC.C") << "a match gone since the listing is passed over";
  EXPECT_EQ(rec.size, 77) << "the size as it is when handed out";
  EXPECT_EQ(FindNext(rec), doserr::kNoMoreFiles);

  // A search of a directory that changed since reads it again, even while
  // a search of its earlier listing is still open.
  SearchRec open;
  ASSERT_EQ(FindFirst("C:\\SUB\\*.C", 0, open), 0);
  c_.File("sub/new.c");
  EXPECT_EQ(Find("C:\\SUB\\N*.C", 0), (Listing{{"NEW.C", 0}}));
}

TEST_F(FindTest, ErrorsOfTheSearch) {
  const struct {
    const char* mask;
    DosError error;
  } cases[] = {
      {"C:\\NOSUCH\\*.*", doserr::kPathNotFound},
      {"C:\\NOSUCH\\DEEPER\\*.*", doserr::kPathNotFound},
      {"C:\\README.TXT\\*.*", doserr::kPathNotFound},
      {"C:\\FILEOUT\\*.*", doserr::kPathNotFound},
      {"C:\\*.XYZ", doserr::kNoMoreFiles},
      {"C:\\SUB\\DEEP\\*.*", doserr::kNoMoreFiles},  // without the directory bit not even "." and ".."
      {"C:\\SUB\\", doserr::kFileNotFound},
      {"Q:\\*.*", doserr::kInvalidDrive},
  };
  for (const auto& c : cases) {
    DosError first = -1;
    EXPECT_TRUE(Find(c.mask, 0, &first).empty()) << c.mask;
    EXPECT_EQ(first, c.error) << c.mask;
    SearchRec rec;
    EXPECT_NE(FindFirst(c.mask, 0, rec), 0) << c.mask;
    EXPECT_EQ(FindNext(rec), doserr::kNoMoreFiles) << c.mask << ": after a failed first";
  }
  SearchRec never_started;
  EXPECT_EQ(FindNext(never_started), doserr::kNoMoreFiles);
}

TEST_F(FindTest, RecordsCarryPackedDateTimeAndSize) {
  ScopedEnv tz("TZ", "UTC");
  tzset();
  const struct {
    const char* name;
    const char* touch;
    std::uint32_t time_date;
  } dates[] = {
      {"d2001.txt", "2001-02-03 04:05:07", 0x2A4320A3},  // seconds halved
      {"d1975.txt", "1975-06-01 12:00:00", 0x00210000},  // before 1980: 1980-01-01 00:00
      {"d2200.txt", "2200-01-01 00:00:00", 0xFF9FBF7D},  // after 2107: 2107-12-31 23:59:58
  };
  for (const auto& d : dates) {
    c_.File(d.name, std::string(1234, 'x'));
    ASSERT_EQ(RunProgram({"touch", "-d", d.touch, c_.Path(d.name)}, {"TZ=UTC"}), 0);
    SearchRec rec;
    ASSERT_EQ(FindFirst(std::string("C:\\") + d.name, dosattr::kAny, rec), 0) << d.name;
    EXPECT_EQ(rec.time_date, d.time_date) << d.name << std::hex << " got 0x" << rec.time_date;
    EXPECT_EQ(rec.size, 1234) << d.name;
    EXPECT_EQ(rec.attr, 0) << d.name;
  }
  SearchRec rec;
  for (const std::int64_t size : {std::int64_t{3'000'000'000}, (std::int64_t{1} << 33) + 1}) {
    fs::resize_file(c_.Path("README.TXT"), static_cast<std::uintmax_t>(size));  // sparse
    ASSERT_EQ(FindFirst("C:\\README.TXT", 0, rec), 0);
    EXPECT_EQ(rec.size, size) << "the true size, not clamped";
  }
  ASSERT_EQ(FindFirst("C:\\SUB", dosattr::kDirectory, rec), 0);
  EXPECT_EQ(rec.size, 0);
  EXPECT_EQ(rec.attr, dosattr::kDirectory);
  tzset();
}

// In a directory of thousands of names the entries are examined ahead of
// the walk on several threads: every record is still the entry's own, in
// the walk's order, whatever kind the entry is and whichever attributes
// are asked for.
TEST_F(FindTest, ADirectoryOfThousandsOfNamesGivesEveryEntrysOwnRecord) {
  constexpr int kNames = 3000;
  for (int i = 0; i < kNames; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "big/%s%05d.%s", i % 11 == 0 ? "." : "f", i, i % 5 == 0 ? "d" : "t");
    if (i % 5 == 0) {
      c_.Dir(name);
    } else if (i % 97 == 0) {
      c_.Link(name, i % 2 == 0 ? c_.Path("README.TXT") : c_.Path("missing"));
    } else {
      c_.File(name, std::string(static_cast<std::size_t>(i % 13), 'x'));
    }
  }
  for (const std::uint8_t attr : {std::uint8_t{0}, dosattr::kAny, dosattr::kDirectory}) {
    SCOPED_TRACE("attributes " + std::to_string(attr));
    int seen = 0;
    SearchRec rec;
    std::string last;
    for (DosError e = FindFirst("C:\\BIG\\*.*", attr, rec); e == 0; e = FindNext(rec)) {
      if (rec.name == "." || rec.name == "..") continue;
      ++seen;
      EXPECT_LT(last, rec.name) << "in the order of the 8.3 names";
      last = rec.name;
      // The number in the name says what the entry is.
      const std::size_t digits = rec.name.find_first_of("0123456789");
      ASSERT_NE(digits, std::string::npos) << rec.name;
      const int i = std::stoi(rec.name.substr(digits, 5));
      const bool hidden = i % 11 == 0;
      if (i % 5 == 0) {
        EXPECT_EQ(rec.attr, dosattr::kDirectory | (hidden ? dosattr::kHidden : 0)) << rec.name;
      } else if (i % 97 == 0 && i % 2 != 0) {
        EXPECT_EQ(rec.attr & dosattr::kSystem, dosattr::kSystem) << rec.name << ": leads nowhere";
      } else if (i % 97 != 0) {
        EXPECT_EQ(rec.size, i % 13) << rec.name;
        EXPECT_EQ(rec.attr, hidden ? dosattr::kHidden : 0) << rec.name;
      }
    }
    int expected = 0;
    for (int i = 0; i < kNames; ++i) {
      const bool hidden = i % 11 == 0;
      const bool directory = i % 5 == 0;
      const bool system = !directory && i % 97 == 0 && i % 2 != 0;
      if (hidden && (attr & dosattr::kHidden) == 0) continue;
      if (directory && (attr & dosattr::kDirectory) == 0) continue;
      if (system && (attr & dosattr::kSystem) == 0) continue;
      ++expected;
    }
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(FindTest, ReadOnlyWhenTheUserMayNotWrite) {
  c_.File("locked.txt");
  fs::permissions(c_.Path("locked.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (std::ofstream(c_.Path("locked.txt"), std::ios::app)) GTEST_SKIP() << "running as a user who may write anything";
  SearchRec rec;
  ASSERT_EQ(FindFirst("C:\\LOCKED.TXT", 0, rec), 0);
  EXPECT_EQ(rec.attr, dosattr::kReadOnly);
}

// The records of a find are those of the find that examines every entry
// (all attribute bits asked), less what the asked bits leave out: a find
// that skips entries by their readdir type, and the directories-only find,
// must skip nothing else and report the rest alike.
class FindWalkTest : public ::testing::Test {
 protected:
  FindWalkTest() {
    c_.File("README.TXT", "readme");
    c_.File("notes.txt", std::string(300, 'n'));
    c_.File("my document.text");
    c_.File(".profile");
    c_.Dir(".cache");
    c_.Dir("Long Directory Name/inner");
    c_.File("sub/a.c");
    c_.File("sub/.hidden.c");
    c_.Dir("sub/deep");
    c_.Link("sub/up", "..");  // leads back to the root: C:\SUB\UP is C:\ again
    outside_.File("secret");
    outside_.Dir("elsewhere");
    c_.Link("fileout", outside_.Path("secret"));
    c_.Link("dirout", outside_.Path("elsewhere"));
    c_.Link("dangling", "no such file");
    c_.Link("readme.lnk", "README.TXT");
    c_.Link("subin", "sub");
    EXPECT_EQ(RunProgram({"mkfifo", c_.Path("fifo")}), 0);
  }

  struct Record {
    std::string name;
    int attr;
    std::uint32_t time_date;
    std::int64_t size;
    bool operator==(const Record&) const = default;
  };
  friend std::ostream& operator<<(std::ostream& out, const Record& r) {
    return out << r.name << " attr " << r.attr << " time " << r.time_date << " size " << r.size;
  }

  static std::vector<Record> Records(const std::string& mask, std::uint8_t attr, bool directories_only) {
    std::vector<Record> out;
    SearchRec rec;
    for (DosError e = FindFirst(mask, attr, rec, directories_only); e == doserr::kOk; e = FindNext(rec)) {
      out.push_back({rec.name, rec.attr, rec.time_date, rec.size});
    }
    return out;
  }

  // The records of the find that examines every entry, kept where `keep`.
  static std::vector<Record> FullFind(const std::string& mask, const auto& keep) {
    std::vector<Record> out;
    for (const Record& r : Records(mask, dosattr::kHidden | dosattr::kSystem | dosattr::kDirectory, false)) {
      if (keep(r)) out.push_back(r);
    }
    return out;
  }

  TempTree c_, outside_;
  ScopedCwd cwd_{c_.Path()};
  DosSession session_{c_.Drive('C')};
};

TEST_F(FindWalkTest, LazyAndDirectoryOnlyFindsGiveTheFullFindsRecords) {
  constexpr std::uint8_t D = dosattr::kDirectory, H = dosattr::kHidden, S = dosattr::kSystem;
  const char* masks[] = {"C:\\*.*", "C:\\*", "C:\\SUB\\*.*", "C:\\SUB\\UP\\*.*", "C:\\LONGDI~1\\*.*", "C:\\?E*.*"};
  const std::uint8_t asked[] = {0, D, H, S, D | H, D | S, H | S, D | H | S};
  // The fixture as the full find lists it: every kind of entry is there.
  std::vector<std::pair<std::string, int>> listed;
  for (const Record& r : FullFind("C:\\*.*", [](const Record&) { return true; })) listed.emplace_back(r.name, r.attr);
  const std::vector<std::pair<std::string, int>> fixture = {
      {"CACHE~1", D | H}, {"DANGLING", S},   {"DIROUT", S},     {"FIFO", S},         {"FILEOUT", S},
      {"LONGDI~1", D},    {"MYDOCU~1.TEX", 0}, {"NOTES.TXT", 0}, {"PROFIL~1", H},     {"README.LNK", 0},
      {"README.TXT", 0},  {"SUB", D},        {"SUBIN", D}};
  ASSERT_EQ(listed, fixture);
  for (const char* mask : masks) {
    for (const std::uint8_t attr : asked) {
      const auto lets_through = [attr](const Record& r) { return (r.attr & (D | H | S) & ~attr) == 0; };
      EXPECT_EQ(Records(mask, attr, false), FullFind(mask, lets_through)) << mask << " attr " << int(attr);
      const auto directories = [&](const Record& r) { return (r.attr & D) != 0 && lets_through(r); };
      EXPECT_EQ(Records(mask, attr, true), FullFind(mask, directories))
          << mask << " attr " << int(attr) << ", directories only";
    }
  }
}

TEST_F(FindWalkTest, ADirectoriesOnlyFindInsideAnotherOverTheSameDirectoryGivesWhatItGivesAlone) {
  // C:\SUB\UP is the root again; the tree walks such a link while the find
  // of the root is still open.
  const auto alone = Records("C:\\SUB\\UP\\*.*", dosattr::kDirectory, true);
  ASSERT_FALSE(alone.empty());
  SearchRec outer;
  ASSERT_EQ(FindFirst("C:\\*.*", dosattr::kDirectory, outer, true), doserr::kOk);
  EXPECT_EQ(Records("C:\\SUB\\UP\\*.*", dosattr::kDirectory, true), alone);
  std::vector<std::string> names{outer.name};
  for (DosError e = FindNext(outer); e == doserr::kOk; e = FindNext(outer)) names.push_back(outer.name);
  EXPECT_EQ(names, (std::vector<std::string>{"LONGDI~1", "SUB", "SUBIN"})) << "the outer find goes on unharmed";
}

TEST_F(FindWalkTest, AFindInsideAnOpenOneFollowsItsDirectoryOnlyWhileItIsTheSame) {
  c_.Dir("sub/deep/old");
  const auto names = [](const std::string& mask) {
    std::vector<std::string> out;
    for (const Record& r : Records(mask, dosattr::kDirectory, true)) out.push_back(r.name);
    return out;
  };
  SearchRec outer;
  ASSERT_EQ(FindFirst("C:\\SUB\\*.*", dosattr::kDirectory, outer, true), doserr::kOk);
  EXPECT_EQ(names("C:\\SUB\\DEEP\\*.*"), (std::vector<std::string>{".", "..", "OLD"}));
  // The host directory behind C:\SUB is replaced while the outer find is
  // open by a link that leaves the drive: the inner find does not follow.
  fs::rename(c_.Path("sub"), c_.Path("gone"));
  outside_.Dir("deep/secret");
  c_.Link("sub", outside_.Path());
  EXPECT_EQ(names("C:\\SUB\\DEEP\\*.*"), std::vector<std::string>{});
  // Replaced by a directory of its own: the inner find walks into that.
  fs::remove(c_.Path("sub"));
  c_.Dir("sub/deep/fresh");
  EXPECT_EQ(names("C:\\SUB\\DEEP\\*.*"), (std::vector<std::string>{".", "..", "FRESH"}));
}

}  // namespace
}  // namespace fvx::test
