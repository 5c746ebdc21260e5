// Search in the real fvx on a real terminal (tmux, 80 x 25): a near miss
// before the hit on the same line is no obstacle, the busy note is on row 1
// while a long search runs, not only once it is over, a pattern (R) finds
// its line and the text it matched is drawn apart, a bad pattern is told,
// and Up at "Search for: " brings the text before.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

class SearchE2ETest : public FvxTmuxTest {
 protected:
  SearchE2ETest() : FvxTmuxTest("fvx-e2e-search") {}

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
};

TEST_F(SearchE2ETest, AHitAfterANearMissOnTheSameLine) {
  std::ofstream(dir_ / "NEAR.TXT", std::ios::binary) << "first line\r\nwaaab\r\nlast line\r\n";
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("NEAR.TXT"));
  ASSERT_NO_FATAL_FAILURE(Search("aab", ""));
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 2 "));
  EXPECT_TRUE(Row(3).starts_with("waaab ")) << T().Text();
  EXPECT_EQ(T().Text().find("not found"), std::string::npos) << T().Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(SearchE2ETest, APatternFindsItsLineAndTheMatchIsDrawnApart) {
  {
    std::ofstream out(dir_ / "APP.LOG", std::ios::binary);
    for (int i = 0; i < 40; ++i) out << "12:00:" << 10 + i << " request served in 12 ms\r\n";
    out << "12:01:00 job done, took 345ms in total\r\n";
    for (int i = 0; i < 40; ++i) out << "12:02:" << 10 + i << " request served in 9 ms\r\n";
  }
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("APP.LOG"));
  ASSERT_NO_FATAL_FAILURE(Search("took [0-9]+ms", "R"));
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 41 "));
  EXPECT_TRUE(Row(3).starts_with("12:01:00 job done, took 345ms in total")) << T().Text();
  // The found row's colours, and the match's swapped: a background of
  // brown (ANSI 43) under the match only.
  const std::string row = T().Rows(true)[2];
  const std::size_t match = row.find("took 345ms");
  ASSERT_NE(match, std::string::npos) << row;
  const std::size_t before = row.rfind('\x1b', match);
  ASSERT_NE(before, std::string::npos) << row;
  EXPECT_NE(row.substr(before, match - before).find("43m"), std::string::npos) << row;
  EXPECT_EQ(row.substr(0, before).find("43m"), std::string::npos) << row;
  EXPECT_EQ(row.find("43m", match), std::string::npos) << "the rest of the row: " << row;

  // A pattern that does not compile is told, and the view stays.
  ASSERT_NO_FATAL_FAILURE(Search("took (", "R"));
  ASSERT_TRUE(T().WaitForText("Bad pattern: missing closing parenthesis at column 7.")) << T().Text();
  std::system("sleep 0.8");  // the message drops keys typed while it beeps
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 41 "));

  // Up at "Search for: " brings the text before the last one.
  T().SendKeys({"F"});
  ASSERT_NO_FATAL_FAILURE(Expect("Search for: took ("));
  T().SendKeys({"Up"});
  ASSERT_NO_FATAL_FAILURE(Expect("Search for: took [0-9]+ms"));
  T().SendKeys({"Escape"});
  std::system("sleep 0.3");  // Esc alone, not the start of a key that follows
  ASSERT_NO_FATAL_FAILURE(End());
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
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("AB.TXT"));
  ASSERT_NO_FATAL_FAILURE(Search("abbabaabbbaaaabbabbbaabaabab", "G"));
  ASSERT_TRUE(T().WaitForText("Working...please wait...")) << T().Text();
  EXPECT_TRUE(Row(1).starts_with("Working...please wait...")) << T().Text();
  // An instrumented build scans many times slower.
  ASSERT_TRUE(T().WaitForText("Search string not found.", std::chrono::minutes(3))) << T().Text();
  EXPECT_TRUE(Row(1).starts_with(" Line: 1 ")) << "the status line is back";
  std::system("sleep 0.8");  // the message drops keys typed while it beeps
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(End());
}

}  // namespace
}  // namespace fvx::test
