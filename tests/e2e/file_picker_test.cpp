// The real fvx with its file picker on a real terminal (tmux, 80 x 25):
// started without a file, walking into a directory and back, type-ahead,
// marked files, several names on the command line, and F3 from a view;
// each run ends with F10 and exit status 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

// Runs the picker against four text files and a directory SUB holding one more. Each file's text
// identifies it, so the words on the screen prove which one was opened. The tests send a batch of
// keys and then wait for the screen it should lead to, so that the next keys do not reach the
// wrong one. Launch has to come first, since the keys go to the session it starts.
class FilePickerE2e : public FvxTmuxTest {
 protected:
  FilePickerE2e() : FvxTmuxTest("fvx-e2e-picker") {}

  void SetUp() override {
    FvxTmuxTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked again
    // here.
    if (IsSkipped()) return;
    for (const char* name : {"ALPHA.TXT", "BRAVO.TXT", "CHARLIE.TXT", "NOTES.TXT"}) {
      std::ofstream(dir_ / name, std::ios::binary) << "this is " << name << "\r\n";
    }
    std::filesystem::create_directories(dir_ / "SUB");
    std::ofstream(dir_ / "SUB" / "INSIDE.TXT", std::ios::binary) << "inside\r\n";
  }

  // fvx with `arguments`, past its banner.
  void Launch(const std::string& arguments) {
    LaunchFvx(arguments);
    // A fatal failure here leaves only Launch, which is why the tests wrap their calls to it in
    // the same macro.
    ASSERT_NO_FATAL_FAILURE(PassBanner());
  }
  void Send(std::initializer_list<std::string> keys) { tmux_->SendKeys(keys); }
};

TEST_F(FilePickerE2e, WithoutAFileWalkIntoADirectoryAndBackThenTypeAName) {
  ASSERT_NO_FATAL_FAILURE(Launch(""));
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  EXPECT_NE(Row(4).find("SUB              <dir>"), std::string::npos) << tmux_->Text();
  EXPECT_NE(Row(5).find("ALPHA.TXT"), std::string::npos) << tmux_->Text();

  // The highlight starts on the first file, ALPHA.TXT in row 5, so one Up reaches the directory
  // above it. In SUB the same step leads from INSIDE.TXT to "..".
  Send({"Up", "Enter"});   // SUB
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\SUB\\*.* "));
  EXPECT_NE(Row(4).find(".."), std::string::npos) << tmux_->Text();
  EXPECT_NE(Row(5).find("INSIDE.TXT"), std::string::npos) << tmux_->Text();
  Send({"Up", "Enter"});   // ".."
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));

  tmux_->SendText("no");
  // The letters typed so far show in the list's bottom border. Waiting for them makes sure the
  // highlight has moved to NOTES.TXT before Enter.
  ASSERT_NO_FATAL_FAILURE(Expect("└no"));
  Send({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("this is NOTES.TXT"));
  EXPECT_TRUE(Row(25).starts_with(" C:\\NOTES.TXT")) << Row(25);
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FilePickerE2e, TwoMarkedFilesAreViewedInListOrder) {
  ASSERT_NO_FATAL_FAILURE(Launch(""));
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  // Space marks a file and moves down one, so two in a row mark neighbours.
  Send({"Down", "Space", "Space", "F10"});   // BRAVO.TXT and CHARLIE.TXT
  ASSERT_NO_FATAL_FAILURE(Expect("this is BRAVO.TXT"));
  // The count leaves out the file on view: two marked, one shown, one to go. On the last file the
  // message is gone.
  EXPECT_NE(Row(25).find("1 files to browse"), std::string::npos) << Row(25);
  Send({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("this is CHARLIE.TXT"));
  EXPECT_EQ(Row(25).find("files to browse"), std::string::npos) << Row(25);
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FilePickerE2e, SeveralNamesAreViewedInTurn) {
  ASSERT_NO_FATAL_FAILURE(Launch("ALPHA.TXT BRAVO.TXT CHARLIE.TXT"));
  ASSERT_NO_FATAL_FAILURE(Expect("this is ALPHA.TXT"));
  // Three names less the one on view.
  EXPECT_NE(Row(25).find("2 files to browse"), std::string::npos) << Row(25);
  Send({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("this is BRAVO.TXT"));
  Send({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("this is CHARLIE.TXT"));
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FilePickerE2e, F3PicksAnotherFileAndEscGoesBackToTheView) {
  ASSERT_NO_FATAL_FAILURE(Launch("ALPHA.TXT"));
  ASSERT_NO_FATAL_FAILURE(Expect("this is ALPHA.TXT"));
  Send({"F3"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  Send({"Down", "Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("this is BRAVO.TXT"));
  EXPECT_TRUE(Row(25).starts_with(" C:\\BRAVO.TXT")) << Row(25);

  Send({"F3"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  Send({"Escape"});
  ASSERT_TRUE(tmux_->WaitForText("this is BRAVO.TXT")) << tmux_->Text();
  // WaitForText can wait only for text to appear, so the picker's going is polled for: 50 tries
  // 0.05 s apart, at least 2.5 s in all, before the check below decides.
  for (int i = 0; i < 50 && tmux_->Text().find("C:\\*.*") != std::string::npos; ++i) {
    std::system("sleep 0.05");
  }
  EXPECT_EQ(tmux_->Text().find("C:\\*.*"), std::string::npos) << "the picker is gone\n"
                                                               << tmux_->Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

}  // namespace
}  // namespace fvx::test
