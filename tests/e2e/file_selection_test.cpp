// The real fvx picking files on a real terminal (tmux, 80 x 25), as a user
// meets each case: a file deep in a tree of long directory names walked
// to and viewed, a mask with a drive and one with a host path, an archive
// picked after F5, the tree of a drive with 300 directories before the
// one fvx started in, and a directory of 1,000 files. Each run ends with
// F10 and exit status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

namespace fs = std::filesystem;

class FileSelectionE2e : public FvxTmuxTest {
 protected:
  FileSelectionE2e() : FvxTmuxTest("fvx-e2e-filesel") {}

  void SetUp() override {
    FvxTmuxTest::SetUp();
    if (IsSkipped()) return;
    std::ofstream(dir_ / "A.TXT", std::ios::binary) << "this is A\r\n";
    fs::create_directories(dir_ / "DOCS");
    std::ofstream(dir_ / "DOCS" / "NOTES.TXT", std::ios::binary) << "the notes\r\n";
    std::ofstream(dir_ / "DOCS" / "MEMO.DOC", std::ios::binary) << "the memo\r\n";
  }
  void Send(std::initializer_list<std::string> keys) { tmux_->SendKeys(keys); }
};

TEST_F(FileSelectionE2e, AFileTenDirectoriesDeepIsWalkedToAndViewed) {
  // C:\DEEPDIR0\...\DEEPDIR9 is 92 characters, DEEP.TXT in it 101.
  fs::path deep = dir_;
  for (int level = 0; level < 10; ++level) deep /= "DEEPDIR" + std::to_string(level);
  fs::create_directories(deep);
  std::ofstream(deep / "DEEP.TXT", std::ios::binary) << "the deep file\r\n";
  LaunchFvx("--no-banner");
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  tmux_->SendText("DEEP");
  Send({"Enter"});
  for (int level = 1; level < 10; ++level) {
    ASSERT_NO_FATAL_FAILURE(Expect("DEEPDIR" + std::to_string(level) + " "));
    Send({"End", "Enter"});
  }
  // The header shows the mask's start and end; the file is there.
  ASSERT_NO_FATAL_FAILURE(Expect("\\DEEPDIR8\\DEEPDIR9\\*.* "));
  EXPECT_NE(Row(3).find(" C:..."), std::string::npos) << Row(3);
  EXPECT_NE(Row(5).find("DEEP.TXT"), std::string::npos) << tmux_->Text();
  Send({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("the deep file"));
  EXPECT_TRUE(Row(25).starts_with(" C:\\DEEPDIR0\\DEEPDIR1\\")) << Row(25);
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileSelectionE2e, AMaskWithADriveAndOneWithAHostPath) {
  fs::create_directories(dir_ / "SUB");
  LaunchFvx("--no-banner 'C:\\DOCS\\*.TXT'", LaunchOptions{.cwd = (dir_ / "SUB").string()});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\DOCS\\*.TXT "));
  EXPECT_NE(Row(5).find("NOTES.TXT"), std::string::npos) << tmux_->Text();
  Send({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("the notes"));
  ASSERT_NO_FATAL_FAILURE(End());

  LaunchFvx("--no-banner '" + (dir_ / "DOCS").string() + "/*.doc'");
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\DOCS\\*.DOC "));
  EXPECT_NE(Row(5).find("MEMO.DOC"), std::string::npos) << tmux_->Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileSelectionE2e, AnArchivePickedAfterF5ListsItsMembers) {
  const std::string command = "cd " + TmuxSession::Quote((dir_ / "DOCS").string()) +
                              " && zip -q ../ARC.ZIP NOTES.TXT";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "zip is not installed";
  LaunchFvx("--no-banner A.TXT");
  ASSERT_NO_FATAL_FAILURE(Expect("this is A"));
  Send({"F5"});
  ASSERT_NO_FATAL_FAILURE(Expect("┬─C:\\"));
  Send({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  tmux_->SendText("ARC");
  Send({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("1 files.  ESC = Quit"));
  EXPECT_NE(tmux_->Text().find("NOTES.TXT"), std::string::npos) << tmux_->Text();
  Send({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("the notes"));
  EXPECT_TRUE(Row(25).starts_with(" NOTES.TXT => C:\\ARC.ZIP")) << Row(25);
  Send({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("1 files.  ESC = Quit"));
  Send({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  Send({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("this is A"));
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileSelectionE2e, TheTreeReachesTheDirectoryStartedInBehind300Others) {
  for (int n = 0; n < 300; ++n) fs::create_directories(dir_ / ("A" + std::to_string(100 + n)));
  fs::create_directories(dir_ / "ZZ" / "CUR" / "HERE");
  std::ofstream(dir_ / "ZZ" / "CUR" / "HERE" / "H.TXT", std::ios::binary) << "here\r\n";
  LaunchFvx("--no-banner H.TXT", LaunchOptions{.cwd = (dir_ / "ZZ" / "CUR" / "HERE").string()});
  ASSERT_NO_FATAL_FAILURE(Expect("here"));
  Send({"F5"});
  ASSERT_NO_FATAL_FAILURE(Expect("└───HERE"));
  EXPECT_NE(tmux_->Text().find("└─┬─ZZ"), std::string::npos) << tmux_->Text();
  EXPECT_NE(tmux_->Text().find("├───A305"), std::string::npos) << "the last before the kept way\n"
                                                               << tmux_->Text();
  Send({"Enter"});   // the highlight is on HERE
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\ZZ\\CUR\\HERE\\*.* "));
  // Esc back to the view, apart from the F10 after it (else one Alt key).
  Send({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileSelectionE2e, ADirectoryOf1000FilesSaysItIsCut) {
  fs::create_directories(dir_ / "MANY");
  for (int n = 0; n < 1000; ++n) std::ofstream(dir_ / "MANY" / ("F" + std::to_string(1000 + n) + ".TXT")) << "x";
  LaunchFvx("--no-banner", LaunchOptions{.cwd = (dir_ / "MANY").string()});
  ASSERT_NO_FATAL_FAILURE(
      Expect(" Too many files: the first 608 are listed; F4 narrows the mask.  Press any key"));
  // The wait takes a key typed after its beep.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Send({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\MANY\\*.* "));
  EXPECT_EQ(tmux_->Text().find("Too many files"), std::string::npos) << "the row is blank again\n"
                                                                     << tmux_->Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

}  // namespace
}  // namespace fvx::test
