// The real fvx on a real terminal (tmux, 80 x 25), from a view: F3 on an
// archive made by zip (a long member name, deflated members) lists its
// members, views one with "NAME => ARCHIVE" on the bottom line, extracts
// one with Ctrl-U, and Esc, Esc go back to the file before, leaving no
// "!$!" behind; F5 shows the drive's tree on the current directory and
// opens the file picker in the directory chosen, and Esc there leaves the
// view as it was. Each run ends with F10 and exit status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

namespace fs = std::filesystem;

class ChooserE2e : public FvxTmuxTest {
 protected:
  ChooserE2e() : FvxTmuxTest("fvx-e2e-chooser") {}

  void SetUp() override {
    FvxTmuxTest::SetUp();
    if (IsSkipped()) return;
    std::ofstream out(dir_ / "NOTES.TXT", std::ios::binary);
    for (int i = 1; i <= 60; ++i) out << "note " << i << "\r\n";
    fs::create_directories(dir_ / "SUB");
    std::ofstream(dir_ / "SUB" / "INSIDE.TXT", std::ios::binary) << "inside\r\n";
  }

  // DOCS.ZIP made by zip from a directory outside the drive.
  void MakeArchive() {
    std::ofstream long_member(stage_ / "a_long_member_name.txt", std::ios::binary);
    for (int i = 1; i <= 200; ++i) long_member << "member line " << i << "\r\n";
    long_member.close();
    std::ofstream(stage_ / "second.txt", std::ios::binary) << "second member, second member\r\n";
    const std::string command = "cd " + TmuxSession::Quote(stage_.string()) + " && zip -q " +
                                TmuxSession::Quote((dir_ / "DOCS.ZIP").string()) +
                                " a_long_member_name.txt second.txt";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "zip is not installed";
  }

  // fvx NOTES.TXT, past its banner.
  void Launch() {
    LaunchFvx("--no-banner NOTES.TXT");
    ASSERT_NO_FATAL_FAILURE(Expect("note 1"));
  }
  // Wait until `text` is off the screen.
  void ExpectGone(const std::string& text) {
    for (int i = 0; i < 100 && tmux_->Text().find(text) != std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(tmux_->Text().find(text), std::string::npos) << "\"" << text << "\" stays\n"
                                                           << tmux_->Text();
  }

  TempDir stage_dir_{"fvx-e2e-stage"};
  const fs::path stage_ = stage_dir_.Path();
};

TEST_F(ChooserE2e, AnArchivesMembersAreListedViewedAndExtracted) {
  ASSERT_NO_FATAL_FAILURE(MakeArchive());
  ASSERT_NO_FATAL_FAILURE(Launch());
  SendOneByOne({"F3"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  SendOneByOne({"Enter"});   // DOCS.ZIP, the first file
  ASSERT_NO_FATAL_FAILURE(Expect(" 2 files.  ESC = Quit    Return = Browse    Ctrl-U = UNZIP "));
  EXPECT_NE(tmux_->Text().find(" C:\\DOCS.ZIP "), std::string::npos) << tmux_->Text();
  EXPECT_NE(tmux_->Text().find("   1  a_long_membe  "), std::string::npos) << tmux_->Text();
  EXPECT_NE(tmux_->Text().find(" - ?? "), std::string::npos) << "deflated\n" << tmux_->Text();

  SendOneByOne({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("member line 1"));
  EXPECT_TRUE(Row(25).starts_with(" a_long_membe => C:\\DOCS.ZIP")) << tmux_->Text();
  SendOneByOne({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect(" 2 files.  ESC = Quit"));
  EXPECT_FALSE(TempDirectoryLeft());

  SendOneByOne({"Down", "C-u"});
  for (int i = 0; i < 100 && !fs::exists(dir_ / "SECOND.TXT"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::ifstream extracted(dir_ / "SECOND.TXT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(extracted), {}),
            "second member, second member\r\n");
  ASSERT_NO_FATAL_FAILURE(Expect(" Extracted to SECOND.TXT.  Press any key to continue..."));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  SendOneByOne({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect(" 2 files.  ESC = Quit"));
  ASSERT_NO_FATAL_FAILURE(ExpectGone("Press any key")) << "the list comes back";
  // Again: the file is there now, and the question comes first (Esc: no).
  SendOneByOne({"C-u"});
  ASSERT_NO_FATAL_FAILURE(Expect("File exists. Overwrite it? [N]"));
  SendOneByOne({"Escape"});
  ASSERT_NO_FATAL_FAILURE(ExpectGone("Overwrite it?"));
  ASSERT_NO_FATAL_FAILURE(Expect(" 2 files.  ESC = Quit"));

  SendOneByOne({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  SendOneByOne({"Escape"});
  ASSERT_NO_FATAL_FAILURE(ExpectGone(" C:\\*.* "));
  ASSERT_NO_FATAL_FAILURE(Expect("note 1"));
  EXPECT_TRUE(Row(25).starts_with(" C:\\NOTES.TXT")) << tmux_->Text();
  EXPECT_FALSE(TempDirectoryLeft());
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(ChooserE2e, F5ShowsTheTreeThenThePickerInTheDirectoryChosen) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  SendOneByOne({"F5"});
  ASSERT_NO_FATAL_FAILURE(Expect("┬─C:\\"));
  ASSERT_NO_FATAL_FAILURE(Expect("└───SUB"));
  // The highlight is on C:\, the current directory: Enter opens the
  // picker there, and Esc in it goes back to the view.
  SendOneByOne({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
  SendOneByOne({"Escape"});
  ASSERT_NO_FATAL_FAILURE(ExpectGone(" C:\\*.* "));
  SendOneByOne({"F5"});
  ASSERT_NO_FATAL_FAILURE(Expect("┬─C:\\"));
  SendOneByOne({"Down", "Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\SUB\\*.* "));
  SendOneByOne({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("inside"));
  EXPECT_TRUE(Row(25).starts_with(" C:\\SUB\\INSIDE.TXT")) << tmux_->Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(ChooserE2e, F5ThenEscLeavesTheViewAsItWas) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  SendOneByOne({"PageDown"});
  ASSERT_NO_FATAL_FAILURE(Expect(" Line: 22 "));
  // The clock on the top line may move on meanwhile; the rest may not.
  const auto view = [this] {
    std::vector<std::string> rows = tmux_->Rows();
    rows.at(0) = rows.at(0).substr(0, 40);
    return rows;
  };
  const std::vector<std::string> before = view();
  SendOneByOne({"F5"});
  ASSERT_NO_FATAL_FAILURE(Expect("┬─C:\\"));
  SendOneByOne({"Escape"});
  ASSERT_NO_FATAL_FAILURE(ExpectGone("┬─C:\\"));
  EXPECT_EQ(view(), before) << tmux_->Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

}  // namespace
}  // namespace fvx::test
