// The member list on the scripted screen: its lines and headers, its size,
// how each key ends it, and what it keeps from one showing to the next.
#include "zip/member_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/toolkit/test_colors.h"
#include "tests/zip/zip_fixture.h"
#include "toolkit/screen.h"

namespace fvx::zip::test {
namespace {

using fvx::test::ScriptedSession;

class MemberListTest : public ::testing::Test {
 protected:
  MemberListTest() : list_(ZipMemberList::Create(fvx::test::PickColorsForTest())) {}
  void SetUp() override { ASSERT_NE(list_, nullptr); }
  void WriteArchive(const std::string& bytes, const std::string& name = "a.zip") {
    std::ofstream(t_.Path(name), std::ios::binary) << bytes;
  }
  // Shows the list with `keys`; the name it gives.
  std::string Show(std::initializer_list<KeyCode> keys, bool reload = true,
                   const std::string& archive = "C:\\A.ZIP") {
    std::string result = "(script ran out)";
    s_.Keys(keys);
    s_.Run([&] { result = list_->ShowMemberList(archive, reload); });
    return result;
  }
  bool ScreenHas(const std::string& text) const { return s_.Dump().find(text) != std::string::npos; }

  TempTree t_;
  ScriptedSession s_;
  DosSession dos_{t_.Drive('C')};
  std::unique_ptr<ZipMemberList> list_;
};

TEST_F(MemberListTest, OneLinePerMemberInTheFrameWithItsHeaders) {
  FakeMember deflated{"SUB/DIR/LONGNAME.TEXT", "squeezed", 8};
  deflated.uncompressed = 1234;
  WriteArchive(LocalArchive({{"README.TXT", "hello"}, {"SUB/", ""}, deflated}));
  Show({});  // runs out of keys while the list waits
  // Columns 8 to 71 hold the item, 72 stays blank, the scroll bar is the
  // right edge of the frame. The count header is centred over the blank
  // type-ahead header at the bottom left.
  EXPECT_EQ(s_.RowTrimmed(4), "      ┌─────────────────────────── C:\\A.ZIP ────────────────────────────┐");
  EXPECT_EQ(s_.RowTrimmed(5), "      │   1  README.TXT    02-01-91   09:05       5  <       5> - ST    ↑");
  EXPECT_EQ(s_.RowTrimmed(6), "      │   2                02-01-91   09:05       0  <       0> - ST    ▓");
  EXPECT_EQ(s_.RowTrimmed(7), "      │   3  LONGNAME.TEX  02-01-91   09:05    1234  <       8> - ??    ↓");
  EXPECT_EQ(s_.RowTrimmed(8), "      └    3 files.  ESC = Quit    Return = Browse    Ctrl-U = UNZIP ───┘")
      << s_.Dump();
  EXPECT_EQ(list_->Y2(), 7);
}

TEST_F(MemberListTest, EachKeyEndsTheListItsOwnWay) {
  WriteArchive(LocalArchive({{"README.TXT", "a"}, {"SUB/", ""}, {"SUB/DIR/LONGNAME.TEXT", "b"}}));
  const struct {
    const char* what;
    std::initializer_list<KeyCode> keys;
    std::string result;
    CommandCode command;
    bool unzip;
  } cases[] = {
      {"Return", {keys::kEnter}, "README.TXT", pkSelect, false},
      {"Ctrl-U", {keys::kDown, keys::kDown, kCtrlU}, "LONGNAME.TEX", cmdUnzipMember, true},
      {"Return on a directory entry", {keys::kDown, keys::kEnter}, "", pkSelect, false},
      {"Esc", {keys::kEsc}, "", pkQuit, false},
      {"type-ahead", {0x264C, 0x184F, keys::kEnter}, "LONGNAME.TEX", pkSelect, false},  // "L", "O"
  };
  for (const auto& c : cases) {
    list_->SetCurrentItem(1);
    EXPECT_EQ(Show(c.keys), c.result) << c.what;
    EXPECT_EQ(list_->LastCommand(), c.command) << c.what;
    EXPECT_EQ(list_->UnzipFlag(), c.unzip) << c.what;
    EXPECT_FALSE(list_->IsShown()) << c.what;
  }
}

TEST_F(MemberListTest, AtMost16RowsShow) {
  const std::pair<int, ScreenRow> cases[] = {{1, 5}, {15, 19}, {16, 20}, {40, 20}};
  for (const auto& [count, last_row] : cases) {
    WriteArchive(LocalArchive(NumberedMembers(count)));
    Show({keys::kEsc});
    EXPECT_EQ(list_->Y1(), 5) << count;
    EXPECT_EQ(list_->Y2(), last_row) << count;
  }
  Show({});
  EXPECT_TRUE(ScreenHas(" 40 files.  ESC = Quit")) << s_.Dump();
}

TEST_F(MemberListTest, AnArchiveWithNothingToListShowsNoWindow) {
  WriteArchive(LocalArchive({{"A.TXT", "a"}}));
  Show({keys::kEsc});
  ASSERT_EQ(list_->LastCommand(), pkQuit);
  for (const char* bytes : {"", "PK\x05\x06 not a local header", "plain text"}) {
    WriteArchive(bytes, "b.zip");
    EXPECT_EQ(Show({keys::kEnter}, true, "C:\\B.ZIP"), "") << bytes;
    EXPECT_EQ(list_->LastCommand(), pkQuit) << "left as the previous showing ended";
    EXPECT_FALSE(ScreenHas("files.")) << s_.Dump();
  }
}

TEST_F(MemberListTest, TheHighlightAndTheRecordsStayBetweenShowings) {
  WriteArchive(LocalArchive(NumberedMembers(5)));
  EXPECT_EQ(Show({keys::kDown, keys::kDown, keys::kDown, keys::kEnter}), "M4.TXT");
  // Shown again without reading: the file may even have gone.
  fs::remove(t_.Path("a.zip"));
  EXPECT_EQ(Show({keys::kEnter}, false), "M4.TXT");
  // A shorter archive: the highlight beyond its count goes back to the first.
  WriteArchive(LocalArchive(NumberedMembers(3)), "b.zip");
  EXPECT_EQ(Show({keys::kEnter}, true, "C:\\B.ZIP"), "M1.TXT");
  Show({}, false, "C:\\B.ZIP");
  EXPECT_TRUE(ScreenHas(" C:\\B.ZIP ")) << s_.Dump();
  EXPECT_FALSE(ScreenHas(" C:\\A.ZIP ")) << "one archive header only";
}

TEST_F(MemberListTest, AnArchiveMadeWithZip) {
  t_.File("stage/notes.txt", std::string(2000, 'n'));
  t_.File("stage/docs/readme-first.text", "read me");
  fvx::test::Zip(t_, "stage", "real.zip", {"notes.txt", "docs"});
  Show({}, true, "C:\\REAL.ZIP");
  EXPECT_TRUE(ScreenHas("   1  notes.txt   ")) << s_.Dump();
  EXPECT_TRUE(ScreenHas("    2000  <")) << s_.Dump();
  EXPECT_TRUE(ScreenHas("> - ??   ")) << "deflated";
  EXPECT_TRUE(ScreenHas("   2              ")) << "the directory entry docs/";
  EXPECT_TRUE(ScreenHas("   3  readme-first")) << s_.Dump();
}

}  // namespace
}  // namespace fvx::zip::test
