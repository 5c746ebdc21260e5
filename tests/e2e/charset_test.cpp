// UTF-8 text on the real fvx in tmux (80 x 25): French, Greek and Japanese
// lines show their own characters, scroll sideways by screen columns, are found by
// what the terminal types, and Ctrl-Q U shows the same bytes as code page
// 437 glyphs; a bad FVX_CHARSET is told before the terminal is taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace fvx::test {
namespace {

class CharsetE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    std::ofstream out(dir_ / "SCRIPTS.TXT", std::ios::binary);
    out << "Le café est très bon, à côté de la gare.\r\n"
           "Καλημέρα κόσμε, η γλώσσα μου έδωσαν ελληνική.\r\n"
           "日本語のテキストを表示します。\r\n"
           "the end\r\n";
  }
  void Launch(std::vector<std::pair<std::string, std::string>> env = {}) {
    TmuxSession::Options options;
    options.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"FVX_DRIVES", "C=" + dir_.string()}};
    options.env.insert(options.env.end(), env.begin(), env.end());
    options.cwd = dir_.string();
    tmux_ = std::make_unique<TmuxSession>(
        TmuxSession::Quote(TmuxSession::BuildPath("fvx")) +
            " SCRIPTS.TXT; echo \"fvx ended: $?\"; exec sleep 60",
        options);
  }
  void PassBanner() {
    ASSERT_NO_FATAL_FAILURE(Expect("Press any key to begin."));
    std::system("sleep 0.8");  // the banner's deaf time
    T().SendKeys({"Enter"});
    ASSERT_NO_FATAL_FAILURE(Expect("Line: 1 "));
  }
  TmuxSession& T() { return *tmux_; }
  std::string Row(int row) { return T().Rows().at(static_cast<std::size_t>(row - 1)); }
  void Expect(const std::string& text) {
    ASSERT_TRUE(T().WaitForText(text)) << "waiting for \"" << text << "\"\n" << T().Text();
  }

  TempDir temp_{"fvx-e2e-charset"};
  const std::filesystem::path dir_ = temp_.Path();
  std::unique_ptr<TmuxSession> tmux_;
};

TEST_F(CharsetE2E, LinesShowAsWrittenAndScrollByColumns) {
  Launch();
  ASSERT_NO_FATAL_FAILURE(PassBanner());
  EXPECT_TRUE(Row(3).starts_with("Le café est très bon, à côté de la gare. ")) << T().Text();
  EXPECT_TRUE(Row(4).starts_with("Καλημέρα κόσμε, η γλώσσα μου έδωσαν ελληνική. ")) << T().Text();
  EXPECT_TRUE(Row(5).starts_with("日本語のテキストを表示します。 ")) << T().Text();

  // Three columns to the right: half of 本 is cut off and shows as a blank,
  // and the first column of each row marks the text hidden at the left.
  T().SendKeys({"Right", "Right", "Right"});
  ASSERT_NO_FATAL_FAILURE(Expect("Col: 4 "));
  EXPECT_TRUE(Row(3).starts_with("«afé est")) << T().Text();
  EXPECT_TRUE(Row(4).starts_with("«μέρα κόσμε")) << T().Text();
  EXPECT_TRUE(Row(5).starts_with("«語のテキスト")) << T().Text();
  EXPECT_TRUE(Row(6).starts_with("«end")) << T().Text();

  T().SendKeys({"C-q", "u"});
  ASSERT_NO_FATAL_FAILURE(Expect("af├⌐ est"));
  EXPECT_TRUE(Row(3).starts_with("«af├⌐ est tr├¿s")) << T().Text();
  EXPECT_TRUE(Row(5).starts_with("«£¼Φ¬₧")) << T().Text();

  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
}

TEST_F(CharsetE2E, WhatTheTerminalTypesIsFound) {
  Launch();
  ASSERT_NO_FATAL_FAILURE(PassBanner());
  T().SendText("f");
  ASSERT_NO_FATAL_FAILURE(Expect("Search for:"));
  T().SendText("表示");
  ASSERT_NO_FATAL_FAILURE(Expect("Search for: 表示"));
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Options:"));
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 3 "));
  EXPECT_TRUE(Row(3).starts_with("日本語のテキストを表示します。")) << T().Text();
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
}

TEST_F(CharsetE2E, ABadSettingIsToldBeforeTheTerminalIsTaken) {
  Launch({{"FVX_CHARSET", "latin1"}});
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
  EXPECT_NE(T().Text().find("fvx: FVX_CHARSET=latin1 cannot be used: give cp437, utf-8 or auto"),
            std::string::npos)
      << T().Text();
  EXPECT_EQ(T().Text().find("Press any key"), std::string::npos) << "no banner";
}

}  // namespace
}  // namespace fvx::test
