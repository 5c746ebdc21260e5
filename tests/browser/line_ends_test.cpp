// Line ends on a Browser: the convention chosen at OpenFile and switched by
// Ctrl-Q L, and every walk that numbers lines (End, goto, search both ways,
// the right edge, the block) agreeing with the count from the top under
// each convention.
#include <gtest/gtest.h>

#include <fstream>

#include "browser_fixture.h"

namespace fvx::browser_test {
namespace {

constexpr LineEndStyle kDos = LineEndStyle::kDos;
constexpr LineEndStyle kUnix = LineEndStyle::kUnix;
const char* Name(LineEndStyle style) { return style == kDos ? "DOS" : "Unix"; }

TEST(LineEndChoice, FirstPageDecidesUnlessFixed) {
  const struct {
    std::string bytes;
    LineEndChoice choice;
    LineEndStyle style;
  } cases[] = {
      {"a\nb\n", LineEndChoice::kAuto, kUnix},
      {"a\r\nb\r\n", LineEndChoice::kAuto, kDos},
      {"a\rb\r", LineEndChoice::kAuto, kDos},
      {"a\nb\r", LineEndChoice::kAuto, kUnix},             // one lone LF, no pair
      {"no line end", LineEndChoice::kAuto, kDos},
      // Stray CRs in a Unix file: a progress bar redrawing its line.
      {"10%\r50%\r100%\ndone\nok\n", LineEndChoice::kAuto, kUnix},
      {"a\r\nb\nc\n", LineEndChoice::kAuto, kUnix},      // two lone LFs beat one pair
      // Lone LFs in a DOS file: the pairs are more.
      {"a\r\nb\r\nc\nd\r\n", LineEndChoice::kAuto, kDos},
      {"a\nb\r\n", LineEndChoice::kAuto, kDos},          // a tie is DOS
      {"\nab", LineEndChoice::kAuto, kUnix},              // an LF at the very start is lone
      {"\r\n\r\n\r\n", LineEndChoice::kAuto, kDos},
      {"\n\r\r\n", LineEndChoice::kAuto, kDos},          // LF CR then CR LF: one each
      // Classic CR files: no LF at all.
      {"a\rb\rc\r", LineEndChoice::kAuto, kDos},
      {"a\nb\n", LineEndChoice::kDos, kDos},
      {"a\r\nb", LineEndChoice::kUnix, kUnix},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    EXPECT_EQ(ChooseLineEnds(c.choice, bytes, c.bytes.size()), c.style);
  }
}

TEST(LineEndChoice, SettingWords) {
  EXPECT_EQ(ReadLineEndChoice("dos"), LineEndChoice::kDos);
  EXPECT_EQ(ReadLineEndChoice("UNIX"), LineEndChoice::kUnix);
  EXPECT_EQ(ReadLineEndChoice("Auto"), LineEndChoice::kAuto);
  for (const char* bad : {"", "lf", "dos ", "unixx", "crlf"}) {
    EXPECT_EQ(ReadLineEndChoice(bad), std::nullopt) << bad;
  }
}

class LineEndsTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    Start();
  }
  void ViewAs(const std::string& bytes, LineEndStyle style) {
    B().SetLineEndChoice(style == kDos ? LineEndChoice::kDos : LineEndChoice::kUnix);
    View(bytes);
    ASSERT_EQ(B().FileLineEnds(), style);
  }
  // The number of the line starting at `pos`, counted by walking from the
  // top of the file; 0 when no line starts there.
  LineNumber WalkedNumber(FilePos pos) {
    Scanner& scan = B().Scan();
    B().ResetScanAt(0);
    LineNumber line = 1;
    while (scan.Pos() < pos) {
      scan.NextLine();
      ++line;
    }
    return scan.Pos() == pos ? line : 0;
  }
};

TEST_F(LineEndsTest, OpenFileChoosesByTheFirstPage) {
  const struct {
    const char* what;
    std::string bytes;
    LineEndStyle style;
  } cases[] = {
      {"LF", "one\ntwo\n", kUnix},
      {"CR LF", "one\r\ntwo\r\n", kDos},
      {"a CR after the first page", "a\n" + std::string(5000, 'y') + "\r", kUnix},
      {"a CR in the first page", "a\rb" + std::string(5000, 'x') + "\n", kDos},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    View(c.bytes);
    EXPECT_EQ(B().FileLineEnds(), c.style);
  }
  // A fixed choice holds for every file opened after it.
  B().SetLineEndChoice(LineEndChoice::kDos);
  View("one\ntwo\n", "OTHER.TXT");
  EXPECT_EQ(B().FileLineEnds(), kDos);
}

// Each file holds "needle" at the start of one line, whose number depends
// on the convention; every walk must agree with the count from the top.
TEST_F(LineEndsTest, EveryWalkNumbersLinesAsTheCountFromTheTop) {
  const struct {
    const char* what;
    std::string bytes;
    LineNumber dos, unix;  // the needle's line
  } cases[] = {
      {"LF", "one\ntwo\nneedle\nfour\n", 1, 3},
      {"CR LF", "one\r\ntwo\r\nneedle\r\nfour\r\n", 3, 3},
      {"CR", "one\rtwo\rneedle\rfour\r", 3, 1},
      {"a lone LF among CR LF", "one\r\nt\nwo\r\nneedle\r\nfour", 3, 4},
      {"a lone CR among LF", "one\nt\rwo\nneedle\nfour", 2, 3},
      {"CR LF LF", "one\r\n\nneedle\r\n\nx", 2, 3},
  };
  for (const auto& c : cases) {
    for (const LineEndStyle style : {kDos, kUnix}) {
      SCOPED_TRACE(std::string(c.what) + ", " + Name(style));
      ViewAs(c.bytes, style);
      const LineNumber needle = style == kDos ? c.dos : c.unix;

      B().EndOfFile(false);
      EXPECT_EQ(B().TopLine(), WalkedNumber(B().TopPos())) << "End";

      Find("needle", "G");
      EXPECT_EQ(B().TopLine(), needle) << "forward";
      EXPECT_EQ(WalkedNumber(B().TopPos()), needle) << "forward";

      Find("needle", "GB");
      EXPECT_EQ(B().TopLine(), needle) << "backward from the end";
      EXPECT_EQ(WalkedNumber(B().TopPos()), needle) << "backward from the end";

      for (LineNumber line = 1; line <= B().TopLine() + 2; ++line) {
        B().GoToLine(line);
        EXPECT_EQ(B().TopLine(), WalkedNumber(B().TopPos())) << "goto " << line;
        B().PageUp();
        EXPECT_EQ(B().TopLine(), WalkedNumber(B().TopPos())) << "page up from " << line;
      }
      B().TopOfFile();
      for (int i = 0; i < 8; ++i) B().ScrollDownOne();
      for (int i = 0; i < 8; ++i) {
        B().ScrollUpOne();
        EXPECT_EQ(B().TopLine(), WalkedNumber(B().TopPos())) << "scroll up " << i;
      }
      EXPECT_EQ(B().TopLine(), 1);
      EXPECT_EQ(B().TopPos(), 0);
    }
  }
}

// In a Unix file the LF that ends a line is not drawn, nor a CR just
// before it; a lone CR is drawn as the character it is. A DOS file draws
// its lone LFs.
TEST_F(LineEndsTest, RowsDrawEverythingButTheLineEnd) {
  ViewAs("ab\r\ncd\ref\ngh", kUnix);
  EXPECT_EQ(TextRowTrimmed(1), "ab");
  EXPECT_EQ(TextRowTrimmed(2), "cd\ref");
  EXPECT_EQ(TextRowTrimmed(3), "gh");
  ViewAs("ab\ncd\r\nef", kDos);
  EXPECT_EQ(TextRowTrimmed(1), "ab\ncd");
  EXPECT_EQ(TextRowTrimmed(2), "ef");
}

TEST_F(LineEndsTest, RightEdgeStopsAtTheLineEnd) {
  const std::string x100(100, 'x');
  const struct {
    std::string bytes;
    LineEndStyle style;
    int col_offset;
  } cases[] = {
      {x100 + "\r\nb", kDos, 100 - 79},
      {x100 + "\r\nb", kUnix, 100 - 79},  // the CR before the LF is no column
      {x100 + "\ryy\nb", kDos, 100 - 79},
      {x100 + "\ryy\nb", kUnix, 103 - 79},  // a lone CR is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Name(c.style));
    ViewAs(c.bytes, c.style);
    B().RightEdge();
    EXPECT_EQ(B().ColOffset(), c.col_offset);
  }
}

// The block covers whole lines of the file's convention and is written as
// its bytes, line ends unchanged.
TEST_F(LineEndsTest, ABlockIsWrittenAsItsBytes) {
  const std::string bytes = "one\r\ntwo\nthree\rfour\r\nfive\n";
  const struct {
    LineEndStyle style;
    std::string block;  // line 2
  } cases[] = {
      {kDos, "two\nthree\r"},
      {kUnix, "two\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Name(c.style));
    ViewAs(bytes, c.style);
    B().GoToLine(2);
    B().MarkBlockLine(F().block_begin, false);
    B().MarkBlockLine(F().block_end, true);
    EXPECT_EQ(F().block_end.line, 3);
    B().SetFileNameHook([this](const FileNameRequest&, std::string& name) {
      name = "C:\\BLOCK.TXT";
      return true;
    });
    B().WriteBlock(false);
    std::ifstream in(dir_ / "BLOCK.TXT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.block);
  }
}

// Ctrl-Q L: the line holding the top row's first byte stays at the top,
// numbered by the new convention; counts, markers and block are forgotten.
TEST_F(LineEndsTest, CtrlQLSwitchesTheOpenFile) {
  std::string bytes;
  for (int i = 1; i <= 60; ++i) {
    bytes += "a" + std::to_string(i) + "\r" + "b" + std::to_string(i) + "\n";
  }
  B().SetLineEndChoice(LineEndChoice::kDos);  // its lone LFs alone would choose Unix
  View(bytes);
  ASSERT_EQ(B().FileLineEnds(), kDos);
  B().GoToLine(21);                     // DOS lines are "bN LF aN+1" after the first
  EXPECT_EQ(TextRowTrimmed(1), "b20\na21");
  B().CountLines();
  B().ToggleMarker(0);
  session_->Keys({0x1011 /* Ctrl-Q */, 0x266C /* l */, keys::kEsc});
  const test::ScriptedSession::Outcome end = session_->Run([&] { B().RunWindow(); });
  ASSERT_EQ(end.how, test::ScriptedSession::Ended::kReturned);
  EXPECT_EQ(B().FileLineEnds(), kUnix);
  EXPECT_EQ(TextRowTrimmed(1), "a20\rb20");
  EXPECT_EQ(B().TopLine(), 20);
  EXPECT_EQ(B().LineCount(), 0) << "counted again when needed";
  EXPECT_EQ(F().markers[0].pos, -1);
  B().EndOfFile(false);
  EXPECT_EQ(B().LineCount(), 61);
  B().ToggleLineEnds();
  EXPECT_EQ(B().FileLineEnds(), kDos);
  EXPECT_EQ(B().TopLine(), WalkedNumber(B().TopPos()));
}

// Lines past 65535 keep their true numbers: End, "Line number: ", a marker
// and the block far down.
TEST_F(LineEndsTest, SeventyThousandLines) {
  for (const char* end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
    View(NumberedLines(70000, end));
    B().EndOfFile(false);
    // The last line shows on the second row from the bottom.
    EXPECT_EQ(B().TopLine(), 70000 - 20);
    EXPECT_EQ(TextRowTrimmed(1), "line 69980");
    EXPECT_EQ(TextRowTrimmed(21), "line 70000");

    B().SetPromptHook([](std::uint16_t, const std::string&, bool, bool, int, std::string& text) {
      text = "69999";
      return true;
    });
    B().AskLineNumber();
    EXPECT_EQ(B().TopLine(), 69999);
    EXPECT_EQ(TextRowTrimmed(1), "line 69999");

    B().GoToLine(66000);
    B().ToggleMarker(2);
    B().MarkBlockLine(F().block_begin, false);
    B().TopOfFile();
    B().JumpToMarker(2);
    EXPECT_EQ(B().TopLine(), 66000);
    EXPECT_EQ(TextRowTrimmed(1), "2ine 66000") << "the marker digit over column 1";
    B().TopOfFile();
    B().JumpToBlockMark(F().block_begin);
    EXPECT_EQ(B().TopLine(), 66000);
    B().GoToLine(1);
    EXPECT_EQ(B().TopPos(), 0);
  }
}

// Offsets of 16 MiB and more take as many digits as the last one needs and
// move the rest of the row right (past 8 digits only past 4 GiB); smaller
// files keep six.
TEST_F(LineEndsTest, HexOffsetsOfALargeFile) {
  const struct {
    std::int64_t size;
    const char* last_row;
  } cases[] = {
      {40 << 20, "27FFFF0   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {16 << 20, "FFFFF0   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {std::int64_t{1} << 31, "7FFFFFF0   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {std::int64_t{1} << 32, "FFFFFFF0   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      // Past 4 GiB the offsets take a ninth digit, and more only as needed.
      {(std::int64_t{1} << 32) + 16,
       "100000000   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
      {std::int64_t{1} << 40, "FFFFFFFFF0   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    {
      std::ofstream out(dir_ / "BIG.BIN", std::ios::binary);
    }
    std::filesystem::resize_file(dir_ / "BIG.BIN", static_cast<std::uintmax_t>(c.size));
    B().OpenFile("C:\\BIG.BIN");
    ASSERT_EQ(B().Status(), 0);
    B().ShowWindow();
    if (!B().OptionIsOn(bopt::kHex)) B().ToggleHex();
    B().EndOfFile(false);
    const std::string row = TextRowTrimmed(22);
    EXPECT_EQ(row.substr(0, std::string(c.last_row).size()), c.last_row);
    EXPECT_EQ(row.size(), std::string(c.last_row).size() + 3 + 16);
  }
}

}  // namespace
}  // namespace fvx::browser_test
