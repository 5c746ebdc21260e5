// Files of any size in the real fvx (tmux, 80 x 25): a sparse file of 5 GiB
// opens, End shows its last lines, a search finds text at 4.5 GiB, and Esc
// stops a search that finds nothing; a file cut while it is viewed is told
// and the program goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

class LargeFileE2ETest : public FvxTmuxTest {
 protected:
  LargeFileE2ETest() : FvxTmuxTest("fvx-e2e-large") {}

  void Search(const std::string& text) {
    T().SendKeys({"F"});
    ASSERT_NO_FATAL_FAILURE(Expect("Search for:"));
    T().SendText(text);
    T().SendKeys({"Enter"});
    ASSERT_NO_FATAL_FAILURE(Expect("Options:"));
    T().SendKeys({"Enter"});
  }
};

constexpr std::int64_t kSize = std::int64_t{5} << 30;
constexpr std::int64_t kNeedle = (std::int64_t{9} << 30) / 2;  // 4.5 GiB

// Reading the holes of a sparse file still costs the kernel's zeroing of
// every page: a few seconds a GiB here, many more under the sanitizers.
constexpr auto kLongWalk = std::chrono::minutes(4);

TEST_F(LargeFileE2ETest, AFileOfFiveGibibytesOpensEndsAndIsSearched) {
  {
    std::ofstream out(dir_ / "BIG.TXT", std::ios::binary);
    for (int i = 1; i <= 30; ++i) out << "line " << i << " at the start\r\n";
  }
  std::filesystem::resize_file(dir_ / "BIG.TXT", static_cast<std::uintmax_t>(kSize));
  {
    std::fstream out(dir_ / "BIG.TXT", std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(kNeedle);
    out << "\r\nthe needle at four and a half\r\n";
    out.seekp(kSize - 40);
    out << "\r\nthe last but one line\r\nthe last line\r\n";
  }
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("BIG.TXT"));
  EXPECT_TRUE(Row(1).starts_with(" Line: 1       Col: 1      Size: 5368709120  Date:")) << T().Text();
  EXPECT_TRUE(Row(3).starts_with("line 1 at the start")) << T().Text();

  T().SendKeys({"End"});
  ASSERT_TRUE(T().WaitForText("the last line", kLongWalk)) << T().Text();
  EXPECT_TRUE(T().Text().find("the last but one line") != std::string::npos) << T().Text();
  // 30 lines, a line of zeros to the needle, its line, a line of zeros,
  // then the two last lines: the last line is number 35, on the second row
  // from the bottom.
  EXPECT_TRUE(Row(1).starts_with(" Line: 15 ")) << T().Text();

  T().SendKeys({"Home"});
  ASSERT_NO_FATAL_FAILURE(Expect("line 1 at the start"));
  ASSERT_NO_FATAL_FAILURE(Search("needle"));
  ASSERT_TRUE(T().WaitForText("the needle at four and a half", kLongWalk)) << T().Text();
  EXPECT_TRUE(Row(1).starts_with(" Line: 32 ")) << T().Text();
  EXPECT_TRUE(Row(3).starts_with("the needle at four and a half")) << T().Text();

  // Nothing to find: Esc stops the search and the view is as it was.
  T().SendKeys({"Home"});
  ASSERT_NO_FATAL_FAILURE(Expect(" Line: 1 "));
  ASSERT_NO_FATAL_FAILURE(Search("absent"));
  ASSERT_TRUE(T().WaitForText("Working...please wait...")) << T().Text();
  T().SendKeys({"Escape"});
  ASSERT_TRUE(T().WaitForText(" Line: 1       Col: 1      Size: 5368709120")) << T().Text();
  EXPECT_TRUE(Row(3).starts_with("line 1 at the start")) << T().Text();
  EXPECT_EQ(T().Text().find("not found"), std::string::npos) << T().Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(LargeFileE2ETest, AFileCutWhileViewedIsToldAndTheViewGoesOn) {
  {
    std::ofstream out(dir_ / "LOG.TXT", std::ios::binary);
    for (int i = 1; i <= 3000; ++i) out << "log line " << i << "\r\n";
  }
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("LOG.TXT"));
  std::filesystem::resize_file(dir_ / "LOG.TXT", 24);  // "log line 1\r\nlog line 2\r\n"
  T().SendKeys({"End"});
  ASSERT_NO_FATAL_FAILURE(Expect("File changed: it is now 24 bytes"));
  std::system("sleep 0.8");  // the message drops keys typed while it beeps
  T().SendKeys({"Enter"});
  ASSERT_TRUE(T().WaitForText("Size: 24 ")) << T().Text();
  EXPECT_TRUE(T().Text().find("log line 2") != std::string::npos) << T().Text();
  EXPECT_EQ(T().Text().find("log line 3"), std::string::npos) << T().Text();
  T().SendKeys({"Home"});
  ASSERT_NO_FATAL_FAILURE(Expect("log line 1"));
  ASSERT_NO_FATAL_FAILURE(End());
}

}  // namespace
}  // namespace fvx::test
