// The lines of a directory list: the 38 columns of the full line (name,
// size or <dir>, date, time), the 12-hour time, two-digit years, the size
// column for sizes of every length, and the name-only line.
#include <gtest/gtest.h>

#include "filesel/dir_list_lines.h"
#include "tests/filesel/entries.h"

namespace fvx::test {
namespace {

// Checks how a directory entry becomes one line of the list, as text and as a kind. PickerSettings
// supplies fixed texts and pictures to FullLine, so each expected line can be compared whole,
// blanks included; NameLine runs with the default settings instead. The last test works a step
// earlier: it turns a search result into an entry and checks which size and name come out. Entries
// are built from values in the tables.
LineSettings PickerSettings() {
  LineSettings settings;
  settings.dir_text = "    <dir>";
  settings.drive_prefix = "";
  settings.drive_suffix = ":";
  settings.date_picture = "mm/dd/yy";
  settings.time_picture = "hh:mmt";
  return settings;
}

// 64 bits wide, because 3 * 2^30 is already beyond a signed 32-bit integer.
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

// The columns add up to 38: 12 for the name and a blank, 9 for the size, a blank, 8 for the date,
// a blank, 6 for the time. In the row for M, 200,000,000,000 bytes are 195,312,500 KiB; nine
// digits and a letter need ten columns, so the size is divided again and rounded up to 190735M.
TEST(FullLine, ColumnsOfFilesDirectoriesAndDrives) {
  const struct {
    const char* what;
    DirEntry entry;
    const char* line;
    std::uint8_t kind;
  } cases[] = {
      {"a file", FileEntry("README.TXT", 512, Packed(1994, 3, 7, 14, 5)),
       "README.TXT         512 03/07/94 02:05p", kKindFile},
      {"a directory", DirectoryEntry("DOCS", Packed(1994, 1, 1, 0, 30)),
       "DOCS             <dir> 01/01/94 12:30a", kKindDirectory},
      {"noon", FileEntry("NOON", 1, Packed(1994, 1, 1, 12, 0)),
       "NOON                 1 01/01/94 12:00p", kKindFile},
      {"midnight", FileEntry("MIDNIGHT", 1, Packed(1994, 1, 1, 0, 0)),
       "MIDNIGHT             1 01/01/94 12:00a", kKindFile},
      {"the year after 2000", FileEntry("Y2K1", 1, Packed(2001, 12, 31, 23, 59)),
       "Y2K1                 1 12/31/01 11:59p", kKindFile},
      {"the added \"..\" has no date", DirectoryEntry("..", 0), "..               <dir>",
       kKindDirectory},
      {"a drive", DirEntry::Drive('C'), "C:           ", kKindDirectory},
      {"nine digits fill the size column", FileEntry("NINE", 123456789, Packed(1994, 1, 1, 9, 0)),
       "NINE         123456789 01/01/94 09:00a", kKindFile},
      {"ten digits are shown in K", FileEntry("TEN", 2000000000, Packed(1994, 1, 1, 9, 0)),
       "TEN           1953125K 01/01/94 09:00a", kKindFile},
      {"2 GiB and more: the true size", FileEntry("THREE.GIB", 3 * kGiB, Packed(1994, 1, 1, 9, 0)),
       "THREE.GIB     3145728K 01/01/94 09:00a", kKindFile},
      {"KiB of nine digits are shown in M",
       FileEntry("BIG.IMG", 200 * std::int64_t{1000000000}, Packed(1994, 1, 1, 9, 0)),
       "BIG.IMG        190735M 01/01/94 09:00a", kKindFile},
  };
  // The row's description is printed on failure, since two lines differing by one blank are hard
  // to tell apart.
  for (const auto& c : cases) {
    const ListLine line = FullLine(PickerSettings(), c.entry);
    EXPECT_EQ(line.text, c.line) << c.what;
    EXPECT_EQ(line.kind, c.kind) << c.what;
  }
}

// Eight digits and the letter K just fill nine columns. One byte more than 99,999,999 KiB rounds
// up to 100,000,000 KiB, which no longer fits, and 97,656.25 MiB becomes 97657M.
TEST(SizeText, BytesThenKThenMRoundedUp) {
  const struct {
    std::int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "        0"},
      {999999999, "999999999"},
      {1000000000, "  976563K"},   // 976562.5 KiB, rounded up
      {99999999LL * 1024, "99999999K"},
      {99999999LL * 1024 + 1, "   97657M"},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
}

// Each text is filled with blanks to 13 columns, the markers counted in.
TEST(NameLine, NamesAloneWithTheDirectoryMark) {
  const LineSettings settings;   // drive markers "[" and ":]"
  EXPECT_EQ(NameLine(settings, DirectoryEntry("DOCS", 1)).text, "DOCS\\        ");
  EXPECT_EQ(NameLine(settings, DirEntry::Drive('D')).text, "[D:]         ");
  EXPECT_EQ(NameLine(settings, FileEntry("A.TXT", 5, 1)).text, "A.TXT        ");
  EXPECT_EQ(NameLine(settings, FileEntry("A.TXT", 5, 1)).kind, kKindFile);
}

// Below 2^39 a size is kept to the byte, from there on in whole KiB, rounded up: 2^39 + 1 comes
// back as 2^39 + 1024.
TEST(DirEntry, SizesTheSignedFieldCannotHold) {
  constexpr std::int64_t k512GiB = std::int64_t{1} << 39;
  const struct {
    std::int64_t bytes;
    std::int64_t kept;
  } cases[] = {
      {2147483647, 2147483647},                          // 2^31 - 1
      {2147483648, 2147483648},                          // 2^31
      {4294967297, 4294967297},                          // 2^32 + 1: to the byte
      {(std::int64_t{1} << 33) + 7, (std::int64_t{1} << 33) + 7},
      {k512GiB - 1, k512GiB - 1},                        // the largest the field holds
      {k512GiB, k512GiB},                                // 512 GiB: a whole number of KiB
      {k512GiB + 1, k512GiB + 1024},                     // rounded up to the KiB
      {std::int64_t{1} << 60, std::int64_t{1} << 49},    // held as 512 TiB
  };
  for (const auto& c : cases) {
    SearchRec rec;
    rec.size = c.bytes;
    rec.name = "TWELVE34.BIG";  // a name of 12 characters beside the size's high byte
    const DirEntry entry = DirEntry::FromSearch(rec);
    EXPECT_EQ(entry.Size(), c.kept) << c.bytes;
    EXPECT_EQ(entry.Name(), "TWELVE34.BIG") << c.bytes;
  }
}

}  // namespace
}  // namespace fvx::test
