// The real fvx on a real terminal (tmux, 80 x 25) with archives the walk
// over the local headers cannot list (a streaming writer's), a member of
// code page 437 letters in an archive made on DOS, and what a signal or
// Ctrl-Z does while a member is unpacked or viewed: nothing is left behind,
// and the shell gets the terminal back at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/dos/dos_fixture.h"
#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

namespace fs = std::filesystem;

class ArchiveMembersE2e : public FvxTmuxTest {
 protected:
  ArchiveMembersE2e() : FvxTmuxTest("fvx-e2e-members") {}

  void SetUp() override {
    FvxTmuxTest::SetUp();
    if (IsSkipped()) return;
    std::ofstream(dir_ / "NOTES.TXT", std::ios::binary) << "note 1\r\n";
    // An unzip that takes its time over a member (a large one, say); its
    // listing of names is the real one.
    fs::create_directories(bin_);
    std::ofstream(bin_ / "unzip") << "#!/bin/sh\ncase \"$1\" in -Z1) exec /usr/bin/unzip \"$@\";; esac\n"
                                     "echo $$ > " << (dir_ / "unzip.pid").string()
                                  << "\nsleep 2\nexec /usr/bin/unzip \"$@\"\n";
    fs::permissions(bin_ / "unzip", fs::perms::owner_all);
  }
  // fvx NOTES.TXT with its pid in fvx.pid; `slow`: the slow unzip first on PATH.
  void Launch(bool slow = false) {
    LaunchOptions options;
    options.before = "echo $$ > " + TmuxSession::Quote((dir_ / "fvx.pid").string()) + ";";
    if (slow) options.env.emplace_back("PATH", bin_.string() + ":" + std::getenv("PATH"));
    LaunchFvx("--no-banner NOTES.TXT", options);
    ASSERT_NO_FATAL_FAILURE(Expect("note 1"));
  }
  void Signal(const std::string& sig, const std::string& pid_file) {
    std::ifstream in(dir_ / pid_file);
    std::string pid;
    in >> pid;
    ASSERT_FALSE(pid.empty()) << pid_file;
    ASSERT_EQ(std::system(("kill -" + sig + " " + pid).c_str()), 0);
  }
  // F3 and the archive picked by the letters of its name.
  void PickArchive(const std::string& letters) {
    SendOneByOne({"F3"});
    ASSERT_NO_FATAL_FAILURE(Expect(" C:\\*.* "));
    tmux_->SendText(letters);
    SendOneByOne({"Enter"});
  }
  fs::path bin_ = dir_ / "bin";
};

TEST_F(ArchiveMembersE2e, AJarLikeStreamingArchiveListsEveryMember) {
  fs::create_directories(dir_ / "stage/META-INF");
  fs::create_directories(dir_ / "stage/org/example");
  std::ofstream(dir_ / "stage/META-INF/MANIFEST.MF") << "Manifest-Version: 1.0\r\n";
  std::ofstream(dir_ / "stage/org/example/Main.class") << std::string(3000, 'c');
  std::ofstream(dir_ / "stage/org/example/Util.class") << std::string(1000, 'u');
  // Written to a pipe, as jar tools and libraries write: sizes after the data.
  const std::string command = "cd " + TmuxSession::Quote((dir_ / "stage").string()) +
                              " && zip -q -r - META-INF org | cat > ../APP.ZIP";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "zip is not installed";
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(PickArchive("AP"));
  ASSERT_NO_FATAL_FAILURE(Expect(" 6 files.  ESC = Quit"));
  for (const char* line : {"MANIFEST.MF ", "Main.class    ", "Util.class    "}) {
    EXPECT_NE(tmux_->Text().find(line), std::string::npos) << line << "\n" << tmux_->Text();
  }
  EXPECT_NE(tmux_->Text().find("    3000  <"), std::string::npos) << "the sizes from the directory\n"
                                                                 << tmux_->Text();
  SendOneByOne({"End", "Enter"});  // Util.class
  ASSERT_NO_FATAL_FAILURE(Expect("uuuuuuuuuu"));
  SendOneByOne({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect(" 6 files.  ESC = Quit"));
  EXPECT_FALSE(TempDirectoryLeft());
  SendOneByOne({"Escape", "Escape"});
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(ArchiveMembersE2e, ACafeInAnArchiveMadeOnDosIsViewed) {
  // "caf\x82.txt": e acute in code page 437, as a DOS program stored it.
  std::ofstream(dir_ / "DOSMADE.ZIP", std::ios::binary)
      << StoredZip({{"caf\x82.txt", "un caf\xC3\xA9 au lait\r\n"}}, kMadeOnDos);
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(PickArchive("DO"));
  ASSERT_NO_FATAL_FAILURE(Expect("   1  café.txt "));
  SendOneByOne({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("un café au lait"));
  EXPECT_TRUE(Row(25).starts_with(" café.txt => C:\\DOSMADE.ZIP")) << tmux_->Text();
  SendOneByOne({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect(" 1 files.  ESC = Quit"));
  EXPECT_FALSE(TempDirectoryLeft());
  SendOneByOne({"Escape", "Escape"});
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(ArchiveMembersE2e, SigtermDuringAMemberViewLeavesNoTempDirectory) {
  std::ofstream(dir_ / "DOCS.ZIP", std::ios::binary) << StoredZip({{"readme.txt", "the readme\r\n"}});
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(PickArchive("DO"));
  SendOneByOne({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("the readme"));
  ASSERT_TRUE(TempDirectoryLeft()) << "the copy while it is viewed";
  ASSERT_NO_FATAL_FAILURE(Signal("TERM", "fvx.pid"));
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
  EXPECT_FALSE(TempDirectoryLeft());
}

TEST_F(ArchiveMembersE2e, SignalsDuringTheUnpackingEndItAtOnceAndLeaveNothing) {
  std::ofstream(dir_ / "DOCS.ZIP", std::ios::binary) << StoredZip({{"readme.txt", "the readme\r\n"}});
  for (const char* sig : {"TERM", "HUP", "INT"}) {
    SCOPED_TRACE(sig);
    fs::remove(dir_ / "unzip.pid");
    ASSERT_NO_FATAL_FAILURE(Launch(true));
    ASSERT_NO_FATAL_FAILURE(PickArchive("DO"));
    SendOneByOne({"Enter"});
    for (int i = 0; i < 100 && !fs::exists(dir_ / "unzip.pid"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(Signal(sig, "fvx.pid"));
    if (std::string(sig) == "INT") {
      // Ctrl-C ends the unpacking, not the viewer.
      ASSERT_NO_FATAL_FAILURE(Expect("Unable to open file"));
      std::this_thread::sleep_for(std::chrono::milliseconds(600));  // a key in its beep is dropped
      SendOneByOne({"Enter"});
      ASSERT_NO_FATAL_FAILURE(Expect(" 1 files.  ESC = Quit"));
      EXPECT_FALSE(TempDirectoryLeft());
      SendOneByOne({"Escape", "Escape"});
      ASSERT_NO_FATAL_FAILURE(End());
    } else {
      ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
      EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(1500))
          << "not after the unpacking";
      EXPECT_FALSE(TempDirectoryLeft());
    }
  }
}

TEST_F(ArchiveMembersE2e, CtrlZDuringTheUnpackingGivesTheShellTheTerminalAndFgGoesOn) {
  std::ofstream(dir_ / "DOCS.ZIP", std::ios::binary) << StoredZip({{"readme.txt", "the readme\r\n"}});
  // An interactive shell, with job control, as a user has.
  TmuxSession::Options options;
  options.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"FVX_DRIVES", "C=" + dir_.string()},
                 {"PATH", bin_.string() + ":" + std::getenv("PATH")}, {"PS1", "$ "}};
  options.cwd = dir_.string();
  Start("bash --norc --noprofile -i", options);
  ASSERT_NO_FATAL_FAILURE(Expect("$"));
  tmux_->SendText(Fvx() + " --no-banner NOTES.TXT");
  SendOneByOne({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("note 1"));
  ASSERT_NO_FATAL_FAILURE(PickArchive("DO"));
  SendOneByOne({"Enter"});
  for (int i = 0; i < 100 && !fs::exists(dir_ / "unzip.pid"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  SendOneByOne({"C-z"});
  ASSERT_NO_FATAL_FAILURE(Expect("Stopped"));
  tmux_->SendText("fg");
  SendOneByOne({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("the readme"));
  SendOneByOne({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect(" 1 files.  ESC = Quit"));
  EXPECT_FALSE(TempDirectoryLeft());
  SendOneByOne({"Escape", "Escape", "F10"});
}

}  // namespace
}  // namespace fvx::test
