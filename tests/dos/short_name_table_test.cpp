// The compact 8.3 table: names added in any order come out in byte order,
// once each, with their own readdir types, and every lookup of the view
// built on it agrees with the table of strings.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "dos/dos_name_cache.h"
#include "dos/short_name_table.h"

namespace fvx::dosnames {
namespace {

// Directories whose names are awkward for an arena sorted on 8-byte
// prefixes: ties in the first 8 bytes, a name that is a prefix of another,
// bytes above 0x7F (which sort after ASCII), repeats, names longer than a
// length byte holds, and aliases competing for one stem.
std::vector<std::vector<std::string>> AwkwardDirectories() {
  std::vector<std::string> one_stem;
  for (int i = 1; i <= 120; ++i) one_stem.push_back("report number " + std::to_string(i) + ".txt");
  std::vector<std::string> prefixes = {"abcdefgh", "abcdefg", "abcdefghi", "abcdefgh.txt", "abcdefgh\xC3\xA9",
                                       "abcdefgh ", "ABCDEFGH", "a", "A", "b"};
  return {
      one_stem,
      prefixes,
      {"caf\xC3\xA9.txt", "CAF\xC3\xA9.TXT", "cafe.txt", "\xFF", "\x7F", "zz", "README.TXT", "readme.txt", "ReadMe.Txt"},
      {"dup", "dup", "x", "dup", "x"},
      {std::string(300, 'q'), std::string(300, 'q') + "r", std::string(255, 'q'), "q"},
      {"mydocu~1.tex", "my document.text", "my documents.text", "MYDOCU~2.TEX", "nul.c", "con", "Makefile"},
  };
}

TEST(ShortNameTable, NamesComeOutInByteOrderOnceEachWithTheirTypesAndTheTablesNames) {
  std::mt19937 random(29);
  for (std::vector<std::string> hosts : AwkwardDirectories()) {
    std::shuffle(hosts.begin(), hosts.end(), random);
    ShortNameTable table;
    std::map<std::string, unsigned char> types;
    for (const std::string& host : hosts) {
      const auto type = static_cast<unsigned char>(host.size() % 2 == 0 ? DT_DIR : DT_REG);
      types[host] = type;
      table.Add(host, type);
    }
    table.Finish();
    const std::set<std::string> expected(hosts.begin(), hosts.end());
    const std::vector<NameEntry> strings = BuildNameTable(hosts);
    ASSERT_EQ(table.Size(), expected.size()) << hosts.front();
    ASSERT_EQ(strings.size(), expected.size());
    std::size_t i = 0;
    std::set<std::string> dos_names;
    for (const std::string& host : expected) {
      EXPECT_EQ(table.Host(i), host) << "at " << i;
      EXPECT_STREQ(table.HostText(i), host.c_str());
      EXPECT_EQ(table.Type(i), types[host]) << host;
      EXPECT_EQ(table.Dos(i), strings[i].dos) << host;
      EXPECT_TRUE(table.DosEquals(i, strings[i].dos)) << host;
      EXPECT_EQ(table.HasAlias(i), table.Dos(i) != AsciiUpper(host)) << host;
      EXPECT_TRUE(dos_names.insert(table.Dos(i)).second) << "8.3 name given twice: " << table.Dos(i);
      ++i;
    }
  }
}

TEST(ShortNameTable, TheViewOnItAnswersAsTheTableOfStrings) {
  for (const std::vector<std::string>& hosts : AwkwardDirectories()) {
    const std::vector<NameEntry> strings = BuildNameTable(hosts);
    ShortNameTable table;
    for (const std::string& host : hosts) table.Add(host, DT_REG);
    table.Finish();
    const NameView view(std::move(table));
    ASSERT_EQ(view.Size(), strings.size());
    for (std::size_t i = 1; i < view.Size(); ++i) EXPECT_LT(view.InDosOrder(i - 1).dos, view.InDosOrder(i).dos);
    for (const NameEntry& e : strings) {
      for (const std::string& q : {e.dos, e.host, AsciiUpper(e.host), e.host + "x"}) {
        const NameEntry* want = FindByDosName(strings, q);
        const auto got = view.FindByDosName(q);
        EXPECT_EQ(got ? std::string(got->host) : "(none)", want != nullptr ? want->host : "(none)") << q;
        if (got && want != nullptr) {
          EXPECT_EQ(got->dos, want->dos) << q;
        }
        const auto by_host = view.FindByHostName(q);
        EXPECT_EQ(by_host.has_value(), FindByHostName(strings, q) != nullptr) << q;
      }
    }
  }
}

}  // namespace
}  // namespace fvx::dosnames
