// FVX as the pager, on the real binary in tmux (80 x 25): git log's colours
// and man's overstrike show as attributes with no sequence or backspace
// glyph left, standard input comes up without the banner, q ends, / finds
// a word; and with standard output no terminal the input goes straight
// through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

namespace fs = std::filesystem;

// The SGR state a tmux capture with escapes (capture-pane -e) is in where
// `needle` begins: whether bold is on and the foreground code (39 when
// none is set). Enough of SGR for the codes tmux writes.
struct Style {
  bool bold = false;
  int fg = 39;
};

Style StyleAt(const std::string& escaped, const std::string& needle) {
  Style style;
  const std::size_t at = escaped.find(needle);
  for (std::size_t i = 0; i < at && at != std::string::npos; ++i) {
    if (escaped[i] != '\x1b' || i + 1 >= at || escaped[i + 1] != '[') continue;
    const std::size_t end = escaped.find('m', i);
    std::stringstream codes(escaped.substr(i + 2, end - i - 2));
    std::string code;
    while (std::getline(codes, code, ';')) {
      const int n = code.empty() ? 0 : std::atoi(code.c_str());
      if (n == 0) style = Style{};
      if (n == 1) style.bold = true;
      if (n == 22) style.bold = false;
      if ((n >= 30 && n <= 39) || (n >= 90 && n <= 97)) style.fg = n;
      if (n == 38) break;  // 256 colours: not written for these screens
    }
    i = end;
  }
  return style;
}

class PagerE2E : public FvxTmuxTest {
 protected:
  PagerE2E() : FvxTmuxTest("fvx-e2e-pager") {}

  // `pipeline` in the fixture's directory, with fvx's environment.
  void Run(const std::string& pipeline, std::vector<std::pair<std::string, std::string>> env = {}) {
    TmuxSession::Options options;
    options.env = {{"LANG", "C.UTF-8"},
                   {"LC_ALL", "C.UTF-8"},
                   {"HOME", dir_.string()},
                   {"FVX_DRIVES", "C=" + dir_.string()}};
    options.env.insert(options.env.end(), env.begin(), env.end());
    options.cwd = dir_.string();
    Start(pipeline + "; echo \"fvx ended: $?\"; exec sleep 60", options);
  }
  // A repository of three commits in the fixture's directory.
  void MakeRepository() {
    const std::string git = "git -C " + TmuxSession::Quote(dir_.string()) +
                            " -c user.name=Tester -c user.email=t@example.com ";
    ASSERT_EQ(std::system((git + "init -q").c_str()), 0);
    for (const char* message : {"first steps", "pager colours", "mended overstrike"}) {
      ASSERT_EQ(
          std::system((git + "commit -q --allow-empty -m " + TmuxSession::Quote(message)).c_str()),
          0);
    }
  }
};

TEST_F(PagerE2E, GitLogInColourWithoutTheSequences) {
  if (std::system("git --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no git";
  ASSERT_NO_FATAL_FAILURE(MakeRepository());
  Run("git log --color=always | " + Fvx());
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 1 "));
  EXPECT_EQ(T().Text().find("Press any key"), std::string::npos) << "no banner";
  EXPECT_TRUE(Row(3).starts_with("commit ")) << T().Text();
  EXPECT_EQ(T().Text().find("←["), std::string::npos) << T().Text();
  EXPECT_EQ(T().Text().find("[33m"), std::string::npos) << T().Text();
  EXPECT_EQ(StyleAt(T().Text(true), "commit ").fg, 33) << "yellow, as git writes it";
  EXPECT_NE(StyleAt(T().Text(true), "Author:").fg, 33) << "the text colours after it";

  T().SendText("/");
  ASSERT_NO_FATAL_FAILURE(Expect("Search for:"));
  T().SendText("pager");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 11 "));
  EXPECT_TRUE(Row(3).starts_with("    pager colours")) << T().Text();
  EXPECT_EQ(T().Text().find("Options:"), std::string::npos) << "no options prompt";

  T().SendText("q");
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
}

TEST_F(PagerE2E, ManPagesInBoldWithoutBackspaces) {
  if (std::system("man -w ls > /dev/null 2>&1") != 0) GTEST_SKIP() << "no man page of ls";
  Run("man ls", {{"MANPAGER", TmuxSession::BuildPath("fvx")}});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 1 "));
  ASSERT_NO_FATAL_FAILURE(Expect("NAME"));
  EXPECT_EQ(T().Text().find("◘"), std::string::npos) << T().Text();
  const Style heading = StyleAt(T().Text(true), "NAME");
  EXPECT_TRUE(heading.bold || heading.fg >= 90) << "bold or bright";
  const Style body = StyleAt(T().Text(true), "list directory contents");
  EXPECT_FALSE(body.bold || body.fg >= 90) << "the text after it is plain";

  T().SendText("/");
  ASSERT_NO_FATAL_FAILURE(Expect("Search for:"));
  T().SendText("alphabetically");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("alphabetically"));
  EXPECT_NE(Row(3).find("alphabetically"), std::string::npos) << T().Text();
  EXPECT_EQ(Row(1).find(" Line: 1 "), std::string::npos) << T().Text();

  T().SendText("q");
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
}

// Nothing is taken from the terminal: the bytes come out as they went in,
// sequences and all, and the program ends.
TEST_F(PagerE2E, AStandardOutputThatIsNoTerminalGetsTheInput) {
  const std::string input = "plain\n\x1b[31mred\x1b[m\nN\bNAME\n";
  { std::ofstream(dir_ / "in.txt", std::ios::binary) << input; }
  const std::string line = Fvx() + " < " + TmuxSession::Quote((dir_ / "in.txt").string()) +
                           " | cat > " + TmuxSession::Quote((dir_ / "out.txt").string());
  ASSERT_EQ(std::system(line.c_str()), 0);
  std::ifstream out(dir_ / "out.txt", std::ios::binary);
  std::stringstream got;
  got << out.rdbuf();
  EXPECT_EQ(got.str(), input);
}

}  // namespace
}  // namespace fvx::test
