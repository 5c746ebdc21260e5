// How files are read and named, on the real fvx in tmux (80 x 25), each as
// a user meets it: a log with a progress bar, a late accent in a UTF-8
// locale, hex bytes typed in a run and mistyped, a program without an
// extension, a directory, a FIFO and /proc/cpuinfo named, names from other
// directories, a block written to one of two names that differ in case, a
// failed F2 after F2, "Size:" after a failed pick, standard input cut
// short, and a drive given twice.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

// Names given to Write and Read are relative to dir_, the directory that FVX_DRIVES maps to drive
// C in these tests.
class FileReadingE2E : public FvxTmuxTest {
 protected:
  FileReadingE2E() : FvxTmuxTest("fvx-e2e-reading") {}

  // Binary mode keeps each CR and LF as given. The stream closes on return, so the bytes are on
  // disk before fvx starts. Directories are not created here: a name such as "sub/b.txt" needs its
  // directory made first.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  // A file that is missing reads as an empty string, so a comparison with expected text fails and
  // does not throw.
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
  }
  // The message's key wait drops keys typed before it came.
  static void PastTheBeep() { std::system("sleep 0.5"); }
};

TEST_F(FileReadingE2E, AProgressBarsCrDoesNotMakeAUnixLogOneLine) {
  // Text starts on row 3. The three progress pieces share one LF and so count as one line, which
  // puts "linking" on row 4. Were each CR a line end, it would be on row 6.
  Write("build.log", "compiling 10%\r50%\r100%\nlinking\ndone\n");
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("build.log"));
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 1 "));
  EXPECT_TRUE(Row(4).starts_with("linking ")) << T().Text();
  EXPECT_TRUE(Row(5).starts_with("done ")) << T().Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileReadingE2E, ALateAccentReadsAsUtf8InAUtf8Locale) {
  std::string text;
  // The entries come to 9893 bytes of plain ASCII, so the first byte above 127 is at offset 9896,
  // and a look at the file's start alone could not tell UTF-8.
  for (int i = 1; i <= 1000; ++i) text += "entry " + std::to_string(i) + "\n";   // 9 KB
  Write("app.log", text + "café au lait\n");
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("app.log"));
  T().SendKeys({"End"});
  ASSERT_NO_FATAL_FAILURE(Expect("café au lait"));
  ASSERT_NO_FATAL_FAILURE(End());

  // In the C locale, as before: code page 437.
  LaunchOptions c_locale;
  c_locale.env = {{"LC_ALL", "C"}, {"LANG", "C"}};
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("app.log", c_locale));
  T().SendKeys({"End"});
  ASSERT_NO_FATAL_FAILURE(Expect(" au lait"));
  const std::string screen = T().Text();
  const std::size_t caf = screen.find("caf");
  // This must stop the test when nothing is found: npos + 5 wraps round to 4, and the substr below
  // would compare unrelated text. The offset 5 counts bytes of the captured screen, three for
  // "caf" and two for what stands in place of the accent.
  ASSERT_NE(caf, std::string::npos) << screen;
  EXPECT_EQ(screen.substr(caf + 5, 8), " au lait") << "two glyphs for the two bytes\n" << screen;
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileReadingE2E, HexBytesInARunAndAMistypedAnswer) {
  Write("LINES.TXT", Lines(100));
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("LINES.TXT"));
  T().SendText("H");
  ASSERT_NO_FATAL_FAILURE(Expect("Hex bytes:"));
  // Fourteen digits without spaces make seven bytes, and only one of the 100 lines contains them.
  T().SendText("6c696e65203630");   // "line 60"
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 60 "));

  T().SendText("H");
  ASSERT_NO_FATAL_FAILURE(Expect("Hex bytes: 6c696e65203630")) << "the last answer as typed";
  // Ctrl-Y clears the remembered answer; otherwise the new text would be added to it.
  T().SendKeys({"C-y"});
  T().SendText("6c 69 6e 65 20 3zz");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Invalid hex bytes.  Press any key to continue..."));
  PastTheBeep();
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Hex bytes: 6c 69 6e 65 20 3zz"));
  T().SendKeys({"BSpace", "BSpace"});
  T().SendText("7");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 70 "));   // "line 7" next after line 60
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileReadingE2E, AProgramWithoutAnExtensionOpensInHex) {
  // This relies on /bin/true being an ELF binary, whose first four bytes are the 7F 45 4C 46
  // expected below.
  std::filesystem::copy_file("/bin/true", dir_ / "tool");
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("tool"));
  ASSERT_NO_FATAL_FAILURE(Expect("000000   7F 45 4C 46"));
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileReadingE2E, ADirectoryAFifoAndProcCpuinfoNamed) {
  std::filesystem::create_directories(dir_ / "docs");
  Write("docs/readme.txt", "read me\r\n");
  // A directory brings up the file picker and not a view. Escape there ends fvx itself, so this
  // run has no End().
  ASSERT_NO_FATAL_FAILURE(LaunchFvx("docs"));
  ASSERT_NO_FATAL_FAILURE(PassBanner());
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\DOCS\\*.* "));
  ASSERT_NO_FATAL_FAILURE(Expect("README.TXT"));
  T().SendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));

  ASSERT_EQ(mkfifo((dir_ / "feed").c_str(), 0600), 0);
  LaunchOptions later;
  // The writer must run in the background: opening a FIFO for writing blocks until a reader comes,
  // and fvx would never start. Its 30 numbers make 9 x 2 + 21 x 3 = 81 bytes, the size expected
  // below, and the 22 text rows show 1 to 22.
  later.before = "(sleep 2; seq 1 30 > feed) &";
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("feed", later));
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\FEED "));
  EXPECT_TRUE(Row(3).starts_with("1 ")) << T().Text();
  EXPECT_TRUE(Row(24).starts_with("22 ")) << T().Text();
  ASSERT_NO_FATAL_FAILURE(Expect("Size: 81 "));
  ASSERT_NO_FATAL_FAILURE(End());

  LaunchOptions proc;
  proc.env = {{"FVX_DRIVES", "C=" + dir_.string() + ";P=/proc"}};
  // Files in /proc report a size of 0, so the text appears only if fvx reads on regardless of that
  // size.
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("/proc/cpuinfo", proc));
  ASSERT_NO_FATAL_FAILURE(Expect(" P:\\CPUINFO "));
  ASSERT_NO_FATAL_FAILURE(Expect("processor"));
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileReadingE2E, NamesFromOtherDirectoriesAreTold) {
  Write("a.txt", "this is a\r\n");
  std::filesystem::create_directories(dir_ / "sub");
  Write("sub/b.txt", "this is b\r\n");
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("a.txt sub/b.txt"));
  ASSERT_NO_FATAL_FAILURE(End());
  // The notice is looked for after fvx has ended. The text up to this "o" is exactly 80
  // characters, one full screen row.
  EXPECT_NE(T().Text().find("fvx: sub/b.txt is not in the current directory; files viewed in "
                            "turn come from o"),   // the rest wraps
            std::string::npos)
      << T().Text();
}

TEST_F(FileReadingE2E, ABlockGoesToTheFileNamedAsTyped) {
  Write("LINES.TXT", Lines(30));
  // The two names differ only in case, so the host file system must be case-sensitive. The prompt
  // shows capitals for either, and only the file contents at the end tell which one was written.
  Write("Notes.txt", "mine\r\n");
  Write("notes.txt", "theirs\r\n");
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("LINES.TXT"));
  T().SendKeys({"F7", "Down", "F8", "C-k", "w"});
  ASSERT_NO_FATAL_FAILURE(Expect("File to write to:"));
  T().SendText("notes.txt");
  ASSERT_NO_FATAL_FAILURE(Expect("File to write to: NOTES.TXT"));
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("File exists. Overwrite it? [N]"));
  T().SendText("y");
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\LINES.TXT"));
  // The block is still marked after the first write, so the same two lines go out again. The name
  // is new, so no overwrite question comes.
  T().SendKeys({"C-k", "w"});
  ASSERT_NO_FATAL_FAILURE(Expect("File to write to:"));
  T().SendText("Fresh.Txt");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect(" C:\\LINES.TXT"));
  ASSERT_NO_FATAL_FAILURE(End());
  EXPECT_EQ(Read("notes.txt"), "line 1\r\nline 2\r\n");
  EXPECT_EQ(Read("Notes.txt"), "mine\r\n") << "the other file is untouched";
  EXPECT_EQ(Read("Fresh.Txt"), "line 1\r\nline 2\r\n") << "a new file named as typed";
}

TEST_F(FileReadingE2E, AFailedF2AfterF2BringsBackTheFileOnView) {
  Write("first.txt", "this is first\r\n");
  Write("second.txt", "this is second, longer\r\n");
  std::filesystem::create_directories(dir_ / "adir");
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("first.txt"));
  T().SendKeys({"F2", "C-y"});
  T().SendText("second.txt");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("this is second"));
  // Removed while the second file is on view, so a return to the file named at launch could not
  // succeed.
  std::filesystem::remove(dir_ / "first.txt");   // the first file is gone
  T().SendKeys({"F2", "C-y"});
  T().SendText("adir");
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("Unable to open file.  Press any key to continue..."));
  PastTheBeep();
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("this is second"));
  ASSERT_NO_FATAL_FAILURE(Expect(" SECOND.TXT"));
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileReadingE2E, SizeAfterAFailedPickIsTheFileOnView) {
  Write("a.txt", "this is a\r\n");
  Write("empty.txt", "");
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("a.txt"));
  // "this is a" and its CR LF are 11 bytes. The same number after the failed pick shows that the
  // empty file's 0 did not replace it.
  ASSERT_NO_FATAL_FAILURE(Expect("Size: 11 "));
  T().SendKeys({"F3"});
  ASSERT_NO_FATAL_FAILURE(Expect("EMPTY.TXT"));
  T().SendKeys({"Down", "Enter"});   // A.TXT, then EMPTY.TXT
  ASSERT_NO_FATAL_FAILURE(Expect("File is empty.  Press any key to continue..."));
  PastTheBeep();
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect("this is a"));
  ASSERT_NO_FATAL_FAILURE(Expect("Size: 11 "));
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileReadingE2E, StandardInputCutShortIsSaid) {
  LaunchOptions limited;
  // 128 units of 512 bytes are the 65536 in the message, far below the nearly 2 MB that seq
  // prints. The ignored signal stays ignored in fvx, so the write past the limit fails with an
  // error and does not kill it. The closing bar pipes seq into fvx.
  limited.before = "trap '' XFSZ; ulimit -f 128; seq 1 300000 |";
  limited.env = {{"TMPDIR", dir_.string()}};
  ASSERT_NO_FATAL_FAILURE(LaunchFvx("", limited));  // standard input: no banner
  ASSERT_NO_FATAL_FAILURE(Expect("Standard input cut short at 65536 bytes: File too large"));
  PastTheBeep();
  T().SendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(Expect(" STDIN "));
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(FileReadingE2E, ADriveGivenTwiceIsTold) {
  Write("a.txt", "this is a\r\n");
  LaunchOptions twice;
  twice.drive_c = false;
  // The first C is the one kept, so a.txt is still found on it and the view opens normally.
  twice.env = {{"FVX_DRIVES", "C=" + dir_.string() + ";C=/tmp"}};
  ASSERT_NO_FATAL_FAILURE(OpenPastBanner("a.txt", twice));
  ASSERT_NO_FATAL_FAILURE(End());
  EXPECT_NE(T().Text().find("fvx: drive C=/tmp is left out: drive C is given before it; see "
                            "FVX_DRIVES"),
            std::string::npos)
      << T().Text();
}

}  // namespace
}  // namespace fvx::test
