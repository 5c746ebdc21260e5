// The real fvx in tmux (80 x 25): a marker set and jumped back to, a block
// written with Ctrl-K W and read back, a write that the file-size limit
// cuts short, reported while the bytes written so far stay in the file, a
// write onto the viewed file through its alias refused, and a print that
// the printer does not take ended by a signal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

std::string Lines(int first, int last, const std::string& tail = "") {
  std::string text;
  for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + tail + "\r\n";
  return text;
}

class BlockMarksTest : public FvxTmuxTest {
 protected:
  BlockMarksTest() : FvxTmuxTest("fvx-e2e-block") {}

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  std::string Read(const std::string& name) { return FileBytes(dir_ / name); }
  // fvx on `file`, past the banner; `limits` are shell commands run first
  // in the shell that becomes fvx.
  void Launch(const std::string& file, const std::string& limits = "") {
    LaunchOptions launch;
    launch.before = limits;
    ASSERT_NO_FATAL_FAILURE(OpenPastBanner(file, launch));
  }
  // "File to write to: " answered with `name`.
  void WriteBlockTo(const std::string& name) {
    T().SendKeys({"C-k", "w"});
    ASSERT_NO_FATAL_FAILURE(Expect("File to write to:"));
    T().SendText(name);
    T().SendKeys({"Enter"});
  }
};

TEST_F(BlockMarksTest, AMarkerIsJumpedBackToAndABlockWrittenToAFile) {
  Write("LINES.TXT", Lines(1, 100));
  ASSERT_NO_FATAL_FAILURE(Launch("LINES.TXT"));
  for (int i = 0; i < 9; ++i) T().SendKeys({"Down"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 10 "));
  T().SendKeys({"C-k", "1"});
  ASSERT_NO_FATAL_FAILURE(Expect("1ine 10"));
  EXPECT_TRUE(Row(3).starts_with("1ine 10 ")) << T().Text();

  T().SendKeys({"PageDown"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 31 "));
  T().SendKeys({"C-q", "1"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 10 "));
  EXPECT_TRUE(Row(3).starts_with("1ine 10 ")) << T().Text();
  EXPECT_TRUE(Row(4).starts_with("line 11 ")) << T().Text();

  // Lines 10 to 12: begun on the marker's line, ended with 12 on top.
  T().SendKeys({"F7", "Down", "Down", "F8"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 12 "));
  ASSERT_NO_FATAL_FAILURE(WriteBlockTo("out.txt"));
  ASSERT_NO_FATAL_FAILURE(End());
  EXPECT_EQ(Read("out.txt"), Lines(10, 12)) << "a new file takes the name as typed";
}

TEST_F(BlockMarksTest, AWriteCutShortIsReportedAndKeepsWhatWasWritten) {
  // 8 kB of lines, all of them the block; the file-size limit (1 kB under
  // sh's 512-byte units) lets the first piece through and fails the second.
  const std::string text = Lines(1, 200, " of the block written in pieces");
  Write("BIG.TXT", text);
  ASSERT_NO_FATAL_FAILURE(Launch("BIG.TXT", "trap '' XFSZ; ulimit -f 2;"));
  T().SendKeys({"F7", "C-q", "c"});
  ASSERT_NO_FATAL_FAILURE(Expect("line 200 of"));
  T().SendKeys({"C-b", "k"});
  ASSERT_NO_FATAL_FAILURE(WriteBlockTo("part.txt"));
  ASSERT_NO_FATAL_FAILURE(Expect("Error writing to file.  Press any key to continue..."));
  std::system("sleep 0.5");  // past the beep: keys typed before it are dropped
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("C:\\BIG.TXT"));
  ASSERT_NO_FATAL_FAILURE(End());

  const std::string kept = Read("part.txt");
  EXPECT_GE(kept.size(), 1024u);
  EXPECT_LT(kept.size(), text.size());
  EXPECT_TRUE(text.starts_with(kept)) << "the partial file holds the block's first bytes";
}

TEST_F(BlockMarksTest, AWriteThroughAnAliasIsRefusedAndTheViewGoesOn) {
  // The file is viewed by its long name ("New file: "), and the block
  // written to the alias the same file has in its 8.3 form.
  const std::string text = Lines(1, 60);
  Write("longer name.txt", text);
  Write("OTHER.TXT", "other\r\n");
  ASSERT_NO_FATAL_FAILURE(Launch("OTHER.TXT"));
  T().SendKeys({"F2"});
  ASSERT_NO_FATAL_FAILURE(Expect("New file:"));
  T().SendKeys({"C-y"});
  T().SendText("longer name.txt");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("LONGER NAME.TXT"));
  T().SendKeys({"F7", "Down", "F8"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 2 "));
  ASSERT_NO_FATAL_FAILURE(WriteBlockTo("LONGER~1.TXT"));
  ASSERT_NO_FATAL_FAILURE(Expect("Overwrite it?"));
  T().SendKeys({"y"});
  ASSERT_NO_FATAL_FAILURE(Expect("Unable to open file.  Press any key to continue..."));
  std::system("sleep 0.5");  // past the beep: keys typed before it are dropped
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("LONGER NAME.TXT"));
  T().SendKeys({"PageDown"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 23 "));
  EXPECT_TRUE(Row(3).starts_with("line 23 ")) << T().Text();
  ASSERT_NO_FATAL_FAILURE(End());
  EXPECT_EQ(Read("longer name.txt"), text) << "the viewed file changed";
}

TEST_F(BlockMarksTest, ATerminatingSignalEndsAPrintThePrinterDoesNotTake) {
  // The printer is a FIFO that fvx itself holds open for reading and never
  // reads (descriptor 3): the print fills the pipe and then waits for room.
  ASSERT_EQ(std::system(("mkfifo " + TmuxSession::Quote((dir_ / "printer").string())).c_str()), 0);
  const std::string pid_file = (dir_ / "fvx.pid").string();
  Write("LONG.TXT", Lines(1, 5000, " of a print far larger than a pipe holds"));
  ASSERT_NO_FATAL_FAILURE(Launch("LONG.TXT", "export FVX_PRINTER=" + TmuxSession::Quote((dir_ / "printer").string()) +
                                                 "; exec 3<>\"$FVX_PRINTER\"; echo $$ > " +
                                                 TmuxSession::Quote(pid_file) + ";"));
  T().SendKeys({"F7", "C-q", "c"});
  ASSERT_NO_FATAL_FAILURE(Expect("line 5000 of"));
  T().SendKeys({"C-b", "k", "C-k", "p"});
  std::system("sleep 1");
  EXPECT_EQ(T().Text().find("Press any key"), std::string::npos) << "still printing\n" << T().Text();
  ASSERT_EQ(std::system(("kill -TERM $(cat " + TmuxSession::Quote(pid_file) + ")").c_str()), 0);
  ASSERT_TRUE(T().WaitForText("fvx ended: 0", std::chrono::seconds(2))) << T().Text();
}

}  // namespace
}  // namespace fvx::test
