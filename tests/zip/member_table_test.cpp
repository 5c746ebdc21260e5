// The walk over the local headers, the names it lists, the member lines and
// the ZIP-name test.
#include "zip/member_table.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/zip/zip_fixture.h"
#include "zip/member_line.h"

namespace fvx::zip::test {
namespace {

// Each test writes its own bytes to a.zip in a temporary tree served as drive C:, and the table
// reads them back through the DOS path. One table serves all the reads of a test, so a later read
// also shows that nothing of an earlier one lingers.
class ReadMembersTest : public ::testing::Test {
 protected:
  // The fatal assertion keeps the test body from running on a table without its storage.
  void SetUp() override { ASSERT_TRUE(table_.Allocate()); }
  // The stream is a temporary: it is flushed and closed at the end of its statement, before
  // ReadMembers opens the file. Opening it truncates, so a shorter archive keeps no tail of a
  // longer one.
  int Read(const std::string& bytes) {
    std::ofstream(t_.Path("a.zip"), std::ios::binary) << bytes;
    return table_.ReadMembers("C:\\A.ZIP");
  }
  // Records are numbered from 1 to Count(), not from 0.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int k = 1; k <= table_.Count(); ++k) names.push_back(table_[k].Name());
    return names;
  }
  TempTree t_;
  // Has to stay below t_, whose drive it is built from; members are constructed in order of
  // declaration and destroyed in reverse.
  DosSession dos_{t_.Drive('C')};
  MemberTable table_;
};

TEST_F(ReadMembersTest, ListsTheHeadersInOrderWithTheirFields) {
  // The data is not a real deflate stream, as listing reads only headers. Its 8 bytes give the
  // compressed size, while the 1000 set next can come only from the header field.
  FakeMember deflated{"SUB/DIR/LONGNAME.TEXT", "squeezed", 8, 0x12345678};
  deflated.uncompressed = 1000;
  EXPECT_EQ(Read(LocalArchive({{"README.TXT", "hello"}, {"SUB/", ""}, deflated})), 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"README.TXT", "", "LONGNAME.TEX"}));
  EXPECT_EQ(table_[3].method, 8);
  EXPECT_EQ(table_[3].date_time, 0x12345678u);
  EXPECT_EQ(table_[3].compressed_size, 8);
  EXPECT_EQ(table_[3].uncompressed_size, 1000);
}

TEST_F(ReadMembersTest, TheWalkStopsWhereTheArchiveEndsOrLies) {
  // Without anything after the last local header, C's data ends exactly at the end of the file and
  // C is dropped. Two more bytes, as in the "PK" case, are enough to have it counted.
  const std::string three = LocalArchive({{"A", "1"}, {"B", "22"}, {"C", "333"}}, false);
  // Taken as a signed 32-bit number, 0x80000000 is below zero. B follows this member and is still
  // not expected: the walk stops at a bad header and does not skip it.
  FakeMember negative{"N", "x"};
  negative.compressed = 0x80000000u;
  FakeMember beyond{"F", "x"};
  beyond.compressed = 1000;
  FakeMember long_name{std::string(256, 'L'), "x"};
  // "D/" and 253 letters make 255 bytes, the longest name accepted; what is listed is the part
  // after the slash, cut to 12.
  FakeMember longest_name{"D/" + std::string(253, 'L'), "x"};
  // The cuts are measured against a local header of 30 fixed bytes: 20 bytes end inside it, 32
  // leave two of the four name bytes, and the whole 34 hold the name but end with the file, which
  // still does not count.
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"local headers only: the last, ending at the end, is not counted", three, {"A", "B"}},
      {"a central directory after them", three + "PK\x01\x02" + std::string(42, '\0'), {"A", "B", "C"}},
      {"a header cut short", three + LocalHeader({"D", "4"}).substr(0, 20), {"A", "B", "C"}},
      {"a signature cut short", three + "PK", {"A", "B", "C"}},
      {"a name cut short", three + LocalHeader({"DDDD", ""}).substr(0, 32), {"A", "B", "C"}},
      {"a name that ends at the end", three + LocalHeader({"DDDD", ""}), {"A", "B", "C"}},
      {"a negative compressed size", LocalArchive({{"A", "1"}, negative, {"B", "2"}}), {"A"}},
      {"data beyond the end", LocalArchive({{"A", "1"}, beyond}), {"A"}},
      {"a name of 256 bytes", LocalArchive({{"A", "1"}, long_name, {"B", "2"}}), {"A"}},
      {"a name of 255 bytes", LocalArchive({{"A", "1"}, longest_name}), {"A", std::string(12, 'L')}},
      {"not an archive", "just some text in a file named .ZIP", {}},
      {"an empty file", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.bytes), static_cast<int>(c.names.size())) << c.what;
    EXPECT_EQ(Names(), c.names) << c.what;
  }
  EXPECT_EQ(table_.ReadMembers("C:\\MISSING.ZIP"), 0);
}

TEST_F(ReadMembersTest, ArchivesTheWalkCannotListComeFromTheCentralDirectory) {
  t_.File("stage/a.txt", "first\r\n");
  t_.File("stage/b.txt", std::string(5000, 'b'));
  t_.File("stage/c.txt", "third member\r\n");
  // Runs in the stage directory and reads out.zip back. The later commands delete that file first
  // because zip would otherwise update the existing archive. EXPECT is used since a fatal
  // assertion cannot return from a lambda that yields a string.
  const auto made = [&](const std::string& command) {
    EXPECT_EQ(fvx::test::RunProgram({"sh", "-c", command}, {}, t_.Path("stage")), 0) << command;
    return t_.Read("stage/out.zip");
  };
  // A streaming writer (zip to a pipe, as jar tools write): sizes after
  // the data, flag bit 3.
  const std::string streamed = made("zip -q - a.txt b.txt c.txt | cat > out.zip");
  // Byte 6 is the low byte of the flags in the first local header. If zip had known the sizes
  // beforehand, the streamed case would prove nothing, so the test stops here.
  ASSERT_EQ(streamed[6] & 0x08, 0x08) << "the sizes follow the data";
  const std::string zip64 = made("rm -f out.zip && zip -q -fz out.zip a.txt b.txt c.txt");
  const std::string plain = made("rm -f out.zip && zip -q -0 out.zip a.txt b.txt c.txt");
  const std::string stub = "MZ a self-extractor's program\r\n";
  // The stub is put in front without adjusting the offsets stored in the archive, so positions
  // have to be moved by its 31 bytes: the first member is expected at 31, not at 0.
  const struct {
    const char* what;
    std::string bytes;
    std::int64_t shift;  // where the archive begins in the file
  } cases[] = {
      {"streamed", streamed, 0},
      {"ZIP64", zip64, 0},
      {"bytes in front", stub + plain, static_cast<std::int64_t>(stub.size())},
      {"bytes in front of a ZIP64 archive", stub + zip64, static_cast<std::int64_t>(stub.size())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fatal, because the records are indexed below.
    ASSERT_EQ(Read(c.bytes), 3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(table_[2].uncompressed_size, 5000);
    EXPECT_EQ(table_[3].uncompressed_size, 14);
    // Each position is where that member's local header is.
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(c.bytes.substr(static_cast<std::size_t>(table_[k].position), 4), "PK\x03\x04") << k;
    }
    EXPECT_EQ(table_[1].position, c.shift);
    EXPECT_FALSE(table_.Unreadable());
  }
  // The walk's own positions, for an archive it can list.
  ASSERT_EQ(Read(plain), 3);
  EXPECT_EQ(table_[1].position, 0);
  EXPECT_EQ(plain.substr(static_cast<std::size_t>(table_[3].position), 4), "PK\x03\x04");

  // What still cannot be read says so; an archive of no members is not that.
  const std::pair<const char*, std::string> unreadable[] = {
      {"streamed, cut before its directory", streamed.substr(0, streamed.size() / 2)},
      {"not an archive", "just some text in a file named .ZIP"},
      {"an empty file", ""},
  };
  for (const auto& [what, bytes] : unreadable) {
    EXPECT_EQ(Read(bytes), 0) << what;
    EXPECT_TRUE(table_.Unreadable()) << what;
  }
  // An end-of-directory record alone, 22 bytes with all its counts zero. The count of 0 matches
  // the failures above, so only Unreadable() tells them apart; it was true after the last read and
  // must be cleared by this one.
  EXPECT_EQ(Read(std::string("PK\x05\x06", 4) + std::string(18, '\0')), 0);
  EXPECT_FALSE(table_.Unreadable()) << "an empty archive";
}

// The first 300 are kept and the 301st is dropped without failing the read. The shorter archive
// read afterwards must bring the count down to 299.
TEST_F(ReadMembersTest, NoMoreThan300Members) {
  EXPECT_EQ(Read(LocalArchive(NumberedMembers(301))), 300);
  EXPECT_EQ(table_[300].Name(), "M300.TXT");
  EXPECT_EQ(Read(LocalArchive(NumberedMembers(299))), 299);
}

TEST(RecordName, TheNameAfterTheLastSlashCutTo12) {
  // The cut is by length alone and may take the extension with it: "verylongfilename.txt" keeps
  // its first 12 characters, "verylongfile". A slash at the very start does not count as a
  // separator, but a later one does.
  const std::pair<const char*, const char*> cases[] = {
      {"README.TXT", "README.TXT"},
      {"SUB/DIR/LONGNAME.TEXT", "LONGNAME.TEX"},
      {"SUB/", ""},
      {"/ROOT.TXT", "/ROOT.TXT"},    // the only slash is the first character
      {"/A/B.TXT", "B.TXT"},
      {"A\\B.TXT", "A\\B.TXT"},     // a backslash is a character like any other
      {"verylongfilename.txt", "verylongfile"},
  };
  for (const auto& [stored, listed] : cases) EXPECT_EQ(RecordName(stored), listed) << stored;
}

// The comparison is case-sensitive, and a dot in a directory name counts when the file has none:
// for C:\ZIP.DIR\FILE the text after the last dot is "DIR\FILE".
TEST(IsZipName, TheExtensionAfterTheLastDotExactly) {
  const std::pair<const char*, bool> cases[] = {
      {"C:\\DATA.ZIP", true},  {"C:\\ZIP.DIR\\FILE", false}, {"C:\\DATA.ZI", false},
      {"C:\\DATA.zip", false}, {"C:\\A.B\\DATA.ZIP", true},  {"C:\\ZIP", false},
      {"C:\\DATA.ZIP.TXT", false},
  };
  for (const auto& [path, zip] : cases) EXPECT_EQ(IsZipName(path), zip) << path;
}

TEST(MemberLine, NumberNameDateSizesAndMethod) {
  ZipMemberRecord r;
  r.SetName("README.TXT");
  r.uncompressed_size = 1234;
  r.compressed_size = 567;
  r.date_time = k1991;
  r.method = 0;
  const std::string line = MemberLine(r, 1);
  EXPECT_EQ(line, "   1  README.TXT    02-01-91   09:05    1234  <     567> - ST   ");
  // 64 is the width of the item area in the member list, columns 8 to 71.
  EXPECT_EQ(line.size(), 64u);

  r.SetName("LONGNAME.TEXT.GZ");
  r.method = 8;
  // DOS packing: the date in the high word as years since 1980, month and day, the time in the low
  // word as hours and minutes. December 31, 2003, 23:59 comes to 0x2F9FBF60.
  r.date_time = (((2003u - 1980) << 9 | 12 << 5 | 31) << 16) | (23u << 11 | 59 << 5);
  EXPECT_EQ(MemberLine(r, 300), " 300  LONGNAME.TEX  12-31-03   23:59    1234  <     567> - ??   ");
}

TEST(MemberLine, YearsInTwoDigitsAndSizesInTheirColumns) {
  // January 3 of the given year, with a time of 00:00.
  const auto dated = [](unsigned year) { return ((year - 1980) << 9 | 1 << 5 | 3) << 16; };
  // 10,000,000 bytes are 9765.6K and show as 9766K. 1,024,000,001 bytes round up to 1,000,001K,
  // too wide with its letter, so they become 977M; 1,023,998,976 are exactly 999999K and just fit.
  // 2,415,919,104 exceeds a signed 32-bit number, hence the 64-bit fields.
  const struct {
    unsigned year;
    std::int64_t uncompressed, compressed;
    const char* line;
  } cases[] = {
      {1999, 1234, 567, "   1  A.TXT         01-03-99   00:00    1234  <     567> - ST   "},
      {2000, 1234, 567, "   1  A.TXT         01-03-00   00:00    1234  <     567> - ST   "},
      {2027, 1234, 567, "   1  A.TXT         01-03-27   00:00    1234  <     567> - ST   "},
      // Up to seven digits as they are, then K, then M, rounded up: a blank
      // always parts the size from the time.
      {2027, 9'999'999, 10'000'000, "   1  A.TXT         01-03-27   00:00 9999999  <   9766K> - ST   "},
      {2027, 2'415'919'104, 1'024'000'001, "   1  A.TXT         01-03-27   00:00   2304M  <    977M> - ST   "},
      {2027, 1'023'998'976, 1, "   1  A.TXT         01-03-27   00:00 999999K  <       1> - ST   "},
  };
  for (const auto& c : cases) {
    ZipMemberRecord r;
    r.SetName("A.TXT");
    r.date_time = dated(c.year);
    r.uncompressed_size = c.uncompressed;
    r.compressed_size = c.compressed;
    const std::string line = MemberLine(r, 1);
    EXPECT_EQ(line, c.line) << c.year << " " << c.uncompressed;
    // A size that outgrew its column would push the rest of the line to the right and show up here
    // as a length over 64.
    EXPECT_EQ(line.size(), 64u) << line;
  }
}

TEST(MemberLine, MethodLabels) {
  const char* labels[] = {" - ST ", " - SH ", " - N1 ", " - N2 ", " - N3 ",
                          " - N4 ", " - IM ", " - ?? ", " - ?? ", " - ?? "};
  for (std::uint16_t method = 0; method < 10; ++method) {
    EXPECT_EQ(MethodLabel(method), labels[method]) << method;
  }
  // The largest 16-bit method number, as a damaged header might hold, must get the same fallback.
  EXPECT_EQ(MethodLabel(0xFFFF), " - ?? ");
}

}  // namespace
}  // namespace fvx::zip::test
