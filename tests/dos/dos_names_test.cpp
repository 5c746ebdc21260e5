// The 8.3 view of host names and DOS mask matching, without files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "dos/dos_names.h"

namespace fvx::dosnames {
namespace {

// Flattens the table into a map from host name to 8.3 name, so a comparison with an expected map
// ignores the order of the table's entries, and a host listed twice counts once.
std::map<std::string, std::string> View(const std::vector<std::string>& host_names) {
  std::map<std::string, std::string> view;
  for (const auto& e : BuildNameTable(host_names)) view[e.host] = e.dos;
  return view;
}

// Each case is the full content of one directory, because an alias depends on which other names
// are present. The whole map is compared, so a missing or extra entry fails as well as a wrong
// alias.
TEST(NameTable, AliasesFollowTheRulesOfTheView) {
  struct Case {
    const char* what;
    std::vector<std::string> hosts;
    std::map<std::string, std::string> expected;
  };
  // Numbers are counted per stem and extension together: "my documents.text" is ~2 behind "my
  // document.text", yet "my documents.txt" starts again at ~1 because its extension differs. Only
  // the last dot separates an extension: "archive.tar.gz" loses its inner dot, is cut to ARCHIV
  // and becomes ARCHIV~1.GZ. Where nothing usable is left, "_" stands in as the stem, and " "
  // precedes "..." in byte order, so it gets ~1.
  const Case cases[] = {
      {"legal names are seen upper-cased",
       {"readme.txt", "Makefile", "A", "{}~!#$%.&'("},
       {{"readme.txt", "README.TXT"}, {"Makefile", "MAKEFILE"}, {"A", "A"}, {"{}~!#$%.&'(", "{}~!#$%.&'("}}},
      {"case twins: the byte-first takes the name, the others get aliases in byte order",
       {"readme.txt", "README.TXT", "ReadMe.Txt"},
       {{"README.TXT", "README.TXT"}, {"ReadMe.Txt", "README~1.TXT"}, {"readme.txt", "README~2.TXT"}}},
      {"long names, blanks, leading dots, inner dots",
       {"my document.text", "my documents.text", "my documents.txt", ".bashrc", "a.b.c", "archive.tar.gz"},
       {{"my document.text", "MYDOCU~1.TEX"}, {"my documents.text", "MYDOCU~2.TEX"},
        {"my documents.txt", "MYDOCU~1.TXT"}, {".bashrc", "BASHRC~1"},
        {"a.b.c", "AB~1.C"}, {"archive.tar.gz", "ARCHIV~1.GZ"}}},
      {"device names and illegal characters",
       {"prn.txt", "con", "nul.c", "lpt1", "x+y", "a[1].txt", "two  blanks", "a."},
       {{"prn.txt", "PRN~1.TXT"}, {"con", "CON~1"}, {"nul.c", "NUL~1.C"}, {"lpt1", "LPT1~1"},
        {"x+y", "X_Y~1"}, {"a[1].txt", "A_1_~1.TXT"}, {"two  blanks", "TWOBLA~1"}, {"a.", "A~1"}}},
      {"non-ASCII bytes become one _ each",
       {"caf\xC3\xA9.txt", "\xE6\x97\xA5\xE6\x9C\xAC"},
       {{"caf\xC3\xA9.txt", "CAF__~1.TXT"}, {"\xE6\x97\xA5\xE6\x9C\xAC", "______~1"}}},
      {"an alias never takes a legal name, which is placed first",
       {"my document.text", "MYDOCU~1.TEX"},
       {{"MYDOCU~1.TEX", "MYDOCU~1.TEX"}, {"my document.text", "MYDOCU~2.TEX"}}},
      {"nothing left of the name",
       {"...", " "},
       {{" ", "_~1"}, {"...", "_~2"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(View(c.hosts), c.expected) << c.what;
  }
}

// The alias base may hold eight characters including the tail. "~9" leaves six for the stem
// (LONGNA), "~10" takes three and leaves five (LONGN).
TEST(NameTable, TenthAliasCutsTheStemToFive) {
  std::vector<std::string> hosts;
  for (int i = 1; i <= 11; ++i) hosts.push_back("longname" + std::to_string(i) + ".txt");
  const auto view = View(hosts);
  // Byte order: longname1, longname10, longname11, longname2, ...
  EXPECT_EQ(view.at("longname1.txt"), "LONGNA~1.TXT");
  // Fourth in byte order, since longname10 and longname11 sort ahead of it and hold ~2 and ~3.
  EXPECT_EQ(view.at("longname2.txt"), "LONGNA~4.TXT");
  EXPECT_EQ(view.at("longname7.txt"), "LONGNA~9.TXT");
  EXPECT_EQ(view.at("longname8.txt"), "LONGN~10.TXT");
  EXPECT_EQ(view.at("longname9.txt"), "LONGN~11.TXT");
}

TEST(NameTable, ThousandsOfAlikeNamesTakeTheNextFreeNumbers) {
  std::vector<std::string> hosts;
  for (int i = 0; i < 2000; ++i) {
    char name[32];
    // Zero padding to five digits makes byte order equal to numeric order, so the expected aliases
    // below can be worked out from i.
    std::snprintf(name, sizeof name, "photo_2023_%05d.jpeg", i);
    hosts.push_back(name);
  }
  // Added last on purpose: legal names are placed before any alias is given, so their position in
  // the input must not matter.
  hosts.push_back("PHOTO_~3.JPE");   // a legal name holds ~3 first
  hosts.push_back("photo~10.jpe");   // and ~10
  const auto view = View(hosts);
  // Without the two legal names, photo i would get number i + 1. Skipping ~3 makes it i + 2 from
  // photo 2 on, and skipping ~10 makes it i + 3 from photo 8 on: 8 gives 11, 97 gives 100 and 1999
  // gives 2002. The stem shrinks by one character with each added digit, from PHOTO_ down to PHO.
  const struct {
    const char* host;
    const char* dos;
  } cases[] = {
      {"photo_2023_00000.jpeg", "PHOTO_~1.JPE"},
      {"photo_2023_00002.jpeg", "PHOTO_~4.JPE"},
      {"photo_2023_00007.jpeg", "PHOTO_~9.JPE"},
      {"photo_2023_00008.jpeg", "PHOTO~11.JPE"},
      {"photo_2023_00095.jpeg", "PHOTO~98.JPE"},
      {"photo_2023_00097.jpeg", "PHOT~100.JPE"},
      {"photo_2023_01999.jpeg", "PHO~2002.JPE"},
  };
  for (const auto& c : cases) EXPECT_EQ(view.at(c.host), c.dos) << c.host;
}

// The view may depend only on the set of names, not on the order in which a directory happens to
// return them. The list mixes case twins, long names and dotted names, so that both legal names
// and aliases compete.
TEST(NameTable, SameNamesInAnyOrderGiveTheSameView) {
  std::vector<std::string> hosts = {"b c", "B C", "a very long name.html", "a very long name.htm", "x.y.z",
                                    ".profile", "README", "readme", "Readme"};
  const auto first = View(hosts);
  // A fixed seed, so that a failing order can be repeated. Each round shuffles the result of the
  // round before.
  std::mt19937 shuffle_seed(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(hosts.begin(), hosts.end(), shuffle_seed);
    EXPECT_EQ(View(hosts), first);
  }
  std::vector<std::string> seen;
  for (const auto& [host, dos] : first) seen.push_back(dos);
  // adjacent_find sees only neighbours, so equal 8.3 names have to be sorted together first.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "two hosts share an 8.3 name";
}

// The 8.3 names are searched first and the host names only after that. "readme~1.txt" finds
// readme.TXT because ReadMe.txt, first in byte order, already took README.TXT. "a[1].txt" is
// nobody's 8.3 name, so it is found through the host name A[1].TXT.
TEST(NameTable, DosNamesResolveCaseInsensitivelyThenByHostName) {
  const auto table = BuildNameTable({"ReadMe.txt", "my document.text", "A[1].TXT", "readme.TXT"});
  const struct {
    const char* dos;
    const char* host;  // nullptr: none
  } cases[] = {
      {"README.TXT", "ReadMe.txt"},  // the byte-first twin
      {"readme~1.txt", "readme.TXT"},
      {"MYDOCU~1.TEX", "my document.text"},
      {"MY DOCUMENT.TEXT", "my document.text"},  // no 8.3 name: the host name, any case
      {"a[1].txt", "A[1].TXT"},
      {"MYDOCU~2.TEX", nullptr},
      {"NOTHERE", nullptr},
  };
  for (const auto& c : cases) {
    const NameEntry* e = FindByDosName(table, c.dos);
    if (c.host == nullptr) {
      EXPECT_EQ(e, nullptr) << c.dos;
    } else {
      // Must be an ASSERT: the next line dereferences the entry.
      ASSERT_NE(e, nullptr) << c.dos;
      EXPECT_EQ(e->host, c.host) << c.dos;
    }
  }
}

// The rule of the view as first written, quadratic in the names that share
// a stem: each alias counts up from ~1 until it finds a number nobody holds.
std::map<std::string, std::string> SlowView(std::vector<std::string> hosts) {
  std::sort(hosts.begin(), hosts.end());
  // A repeated host would fail the insert below, land in need_alias and have its legal name
  // overwritten by an alias. unique() needs the sorted order.
  hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
  std::map<std::string, std::string> view;
  std::set<std::string> taken;
  std::vector<std::string> need_alias;
  for (const auto& host : hosts) {
    const std::string upper = AsciiUpper(host);
    // The insert has to come last: the short circuit keeps illegal and device names from reserving
    // an entry in taken.
    if (IsLegalShortName(upper) && DeviceOf(upper) == DeviceName::kNone && taken.insert(upper).second) {
      view[host] = upper;
    } else {
      need_alias.push_back(host);
    }
  }
  // Starts only after every legal name is in taken, which is why an alias can never displace one.
  for (const auto& host : need_alias) {
    for (int n = 1;; ++n) {
      // The insert both tests the number and claims it. AliasFor is the same function the tests'
      // subject offers, so this view checks the choice of numbers independently, not the spelling
      // of an alias.
      if (taken.insert(AliasFor(host, n)).second) {
        view[host] = AliasFor(host, n);
        break;
      }
    }
  }
  return view;
}

// Names built to collide: one stem shared by hundreds of names (so the
// numbers reach three digits and the stem is cut from REPORT to REPOR and
// REPO on the way), shorter bases that equal those cut stems ("re por" is
// REPOR~1 while the long names are at REPOR~10), case twins,
// legal names that look like aliases, and several extensions.
std::vector<std::string> CollidingNames(std::size_t count) {
  // Fixed seed and plain remainders instead of a library distribution, so the same names come out
  // on each run.
  std::mt19937 random(16);
  // Repeated entries act as weights: "report number " is drawn three times in fourteen. A base
  // such as "REPOR~" followed by 10 gives a legal name that occupies a number the aliases would
  // otherwise reach.
  const std::vector<std::string> bases = {"report number ", "report number ", "report number ", "Report ",
                                          "re por", "rep o", "repor", "repo", "rep", "REPORT~", "REPOR~",
                                          "REP~", "a", ".report"};
  const std::vector<std::string> exts = {".txt", ".txt", ".TXT", ".text", "", ".t", ".tar.gz"};
  std::vector<std::string> names;
  // These 300 distinct names share one stem and extension, which guarantees numbers past ~99
  // whatever the random part adds. They also set a minimum size: a count below 300 still returns
  // 300 names.
  for (int i = 0; i < 300; ++i) names.push_back("report number " + std::to_string(i) + ".txt");
  while (names.size() < count) {
    std::string name = bases[random() % bases.size()];
    // Three names in four get a number from 0 to 1499, so a name may repeat one already in the
    // list; the callers have to cope with duplicates.
    if (random() % 4 != 0) name += std::to_string(random() % 1500);
    name += exts[random() % exts.size()];
    if (random() % 8 == 0) name = AsciiUpper(name);
    names.push_back(std::move(name));
  }
  return names;
}

TEST(NameTable, ManySharedStemsGiveTheSlowRulesAliasesWithLinearWork) {
  const auto hosts = CollidingNames(3000);
  NameTableWork work;
  const auto table = BuildNameTable(hosts, &work);
  std::map<std::string, std::string> fast;
  for (const auto& e : table) fast[e.host] = e.dos;
  const auto slow = SlowView(hosts);
  ASSERT_EQ(fast.size(), slow.size());
  std::size_t differ = 0;
  for (const auto& [host, dos] : slow) {
    // A host absent from the fast map reads as an empty string and so counts as a difference.
    // Every mismatch is counted, but only the first five are printed.
    if (fast[host] != dos && ++differ <= 5) ADD_FAILURE() << host << ": " << fast[host] << ", slow rule " << dos;
  }
  EXPECT_EQ(differ, 0u);
  // Guards the test's own input: if the name lists are changed so that REPO~100.TXT no longer
  // occurs, the comparison would pass without covering the cut to four characters.
  EXPECT_TRUE(std::any_of(slow.begin(), slow.end(), [](const auto& e) { return e.second == "REPO~100.TXT"; }))
      << "the names no longer reach three-digit aliases";
  // Each alias number is tried at most once per stem: about one candidate
  // per alias given plus one per number found taken. Counting up from ~1
  // tries over a hundred thousand here.
  EXPECT_LE(work.candidates, 2 * table.size());
}

// IsLegalShortName is strict about case and expects a name already upper-cased, while DeviceOf
// ignores both case and extension. DeviceOf compares the whole base, so NULL and XNUL are ordinary
// names.
TEST(ShortName, LegalNamesAndDevices) {
  const struct {
    const char* name;
    bool legal;
  } names[] = {
      {"A", true}, {"ABCDEFGH.TXT", true}, {"A-B_C.{~}", true}, {"ABCDEFGHI", false}, {"A.TEXT", false},
      {"A.", false}, {".A", false}, {"A B", false}, {"A+B", false}, {"A.B.C", false}, {"", false},
      {"a", false},  // not upper case
  };
  for (const auto& n : names) EXPECT_EQ(IsLegalShortName(n.name), n.legal) << n.name;

  const struct {
    const char* name;
    DeviceName device;
  } devices[] = {
      {"NUL", DeviceName::kNul}, {"nul.txt", DeviceName::kNul}, {"CON", DeviceName::kCon},
      {"Prn.Doc", DeviceName::kPrn}, {"LPT1", DeviceName::kLpt1}, {"lpt3.x", DeviceName::kLpt3},
      {"LPT4", DeviceName::kNone}, {"NULL", DeviceName::kNone}, {"XNUL", DeviceName::kNone},
  };
  for (const auto& d : devices) EXPECT_EQ(DeviceOf(d.name), d.device) << d.name;
}

TEST(Mask, MatchesAsDosDoes) {
  const struct {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "MAKEFILE", true},
      {"*.*", "..", true},
      {"*", "MAKEFILE", true},
      {"*", "README.TXT", false},  // "*" alone: names without an extension
      {"*.", "MAKEFILE", true},
      {"*.TXT", "A.TXT", true},
      {"*.TXT", "A.TX", false},
      {"*.txt", "A.TXT", true},
      {"*.T", "A.TXT", false},
      {"*.T*", "A.TXT", true},
      {"A?.C", "AB.C", true},
      {"A?.C", "A.C", true},  // "?" matches the padding too
      {"A?.C", "ABC.C", false},
      {"R*ME.TXT", "RANDOM.TXT", true},  // what follows "*" in its field is ignored
      {"README", "README", true},
      {"README", "README.TXT", false},
      {"README.TXT", "README.TXT", true},
      {"??????.*", "README.TXT", true},
      {"?????.*", "README.TXT", false},
      {"*.TXT", ".", false},
      {"*.*", ".", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesMask(c.mask, c.name), c.match) << c.mask << " on " << c.name;
  }
}

}  // namespace
}  // namespace fvx::dosnames
