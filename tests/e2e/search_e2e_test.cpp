// Search in the real fvx on a real terminal (tmux, 80 x 25): a near miss
// before the hit on the same line is no obstacle, and the busy note is on
// row 1 while a long search runs, not only once it is over.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace fvx::test {
namespace {

class SearchE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  void Launch(const std::string& file) {
    TmuxSession::Options options;
    options.env = {{"LANG", "C.UTF-8"},
                   {"LC_ALL", "C.UTF-8"},
                   {"FVX_DRIVES", "C=" + dir_.string()}};
    options.cwd = dir_.string();
    tmux_ = std::make_unique<TmuxSession>(
        TmuxSession::Quote(TmuxSession::BuildPath("fvx")) + " " + file +
            "; echo \"fvx ended: $?\"; exec sleep 60",
        options);
    ASSERT_NO_FATAL_FAILURE(Expect("Press any key to begin."));
    std::system("sleep 0.8");  // the banner takes no key in its first 700 ms
    T().SendKeys({"Enter"});
    ASSERT_NO_FATAL_FAILURE(Expect("Line: 1 "));
  }
  // Search for `text` with `options` as a user types them.
  void Search(const std::string& text, const std::string& options) {
    T().SendKeys({"F"});
    ASSERT_NO_FATAL_FAILURE(Expect("Search for:"));
    T().SendText(text);
    T().SendKeys({"Enter"});
    ASSERT_NO_FATAL_FAILURE(Expect("Options:"));
    if (!options.empty()) T().SendText(options);
    T().SendKeys({"Enter"});
  }
  TmuxSession& T() { return *tmux_; }
  std::string Row(int row) { return T().Rows().at(static_cast<std::size_t>(row - 1)); }
  void Expect(const std::string& text) {
    ASSERT_TRUE(T().WaitForText(text)) << "waiting for \"" << text << "\"\n" << T().Text();
  }

  TempDir temp_{"fvx-e2e-search"};
  const std::filesystem::path dir_ = temp_.Path();
  std::unique_ptr<TmuxSession> tmux_;
};

TEST_F(SearchE2ETest, AHitAfterANearMissOnTheSameLine) {
  std::ofstream(dir_ / "NEAR.TXT", std::ios::binary) << "first line\r\nwaaab\r\nlast line\r\n";
  ASSERT_NO_FATAL_FAILURE(Launch("NEAR.TXT"));
  ASSERT_NO_FATAL_FAILURE(Search("aab", ""));
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 2 "));
  EXPECT_TRUE(Row(3).starts_with("waaab ")) << T().Text();
  EXPECT_EQ(T().Text().find("not found"), std::string::npos) << T().Text();
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
}

TEST_F(SearchE2ETest, TheBusyNoteShowsWhileALongSearchRuns) {
  // 256 MiB of lines of random a and b with no run of four a's, searched
  // for a string of a and b that holds one: candidates on every line and
  // no hit, a search of about a second.
  {
    std::mt19937 random(11);
    std::string block;
    int run = 0;
    while (block.size() < (1u << 20)) {
      for (int i = 0; i < 70; ++i) {
        const bool a = run < 3 && random() % 2 == 0;
        block += a ? 'a' : 'b';
        run = a ? run + 1 : 0;
      }
      block += "\r\n";
    }
    std::ofstream out(dir_ / "AB.TXT", std::ios::binary);
    for (int i = 0; i < 256; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  ASSERT_NO_FATAL_FAILURE(Launch("AB.TXT"));
  ASSERT_NO_FATAL_FAILURE(Search("abbabaabbbaaaabbabbbaabaabab", "G"));
  ASSERT_TRUE(T().WaitForText("Working...please wait...")) << T().Text();
  EXPECT_TRUE(Row(1).starts_with("Working...please wait...")) << T().Text();
  // An instrumented build scans many times slower.
  ASSERT_TRUE(T().WaitForText("Search string not found.", std::chrono::minutes(3))) << T().Text();
  EXPECT_TRUE(Row(1).starts_with(" Line: 1 ")) << "the status line is back";
  std::system("sleep 0.8");  // the message drops keys typed while it beeps
  T().SendKeys({"Enter"});
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
}

}  // namespace
}  // namespace fvx::test
