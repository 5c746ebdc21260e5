// Writing the block: to a file named at "File to write to: ", to the
// printer, in pieces of 1024 bytes, and every way it can fail.
#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "browser/block_writer.h"
#include "browser_fixture.h"
#include "dos/dos_state.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"

namespace fvx::browser_test {
namespace {

using fvx::test::ScopedEnv;

// 16384 bytes of every value in turn (the first screen reads the first two
// pages); the block is [11000, 13500): 2500 bytes, 2 x 1024 + 452, across
// the edge of the third page.
constexpr FilePos kBegin = 11000, kEnd = 13500;

// 7 shares no factor with 256, so any 256 bytes in a row hold each value once. The block's first
// byte is 11000 * 7 % 256 = 200, which is above 127 and so gives the bit 7 test something to
// strip.
std::string AllBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

// A copy of what the Browser asked for in one question, kept so a test can check it after
// WriteBlock has returned.
struct NameAsked {
  std::uint16_t id;
  std::string prompt;
  bool upper, trim, confirm_overwrite, must_exist;
  int max_length;
  // The text already in the name when the question came, before the hook put its answer there.
  std::string shown;
};

class BlockWriteTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    Begin("VIEW.TXT");
  }
  // The Browser on `name` with the block marked and the name hook set.
  void Begin(const std::string& file) {
    // Begin may run a second time within a test. It drops the old Browser and DOS state first, so
    // that Start builds new ones with settings the test has changed since, such as more_drives_.
    browser_.reset();
    dos_.reset();
    Start();
    bytes_ = AllBytes(16384);
    View(bytes_, file);
    // Set after View, so the marks belong to the file just opened. The end is exclusive: the byte
    // at 13500 is not in the block.
    F().block_begin = {kBegin, 2};
    F().block_end = {kEnd, 3};
    F().block_shown = true;
    B().SetFileNameHook([this](const FileNameRequest& request, std::string& name) {
      // Recorded before the answer is looked at, so a question left with Esc counts too.
      asked_.push_back({request.id, request.prompt, request.upper, request.trim,
                        request.confirm_overwrite, request.must_exist, request.max_length, name});
      if (!answer_) return false;  // Esc
      name = *answer_;
      return true;
    });
  }
  std::string Block() const { return bytes_.substr(kBegin, kEnd - kBegin); }
  // A missing file gives nullopt and an empty one an empty string, so a test can tell "not
  // created" from "created with nothing in it".
  std::optional<std::string> Read(const std::filesystem::path& path) const {
    if (!std::filesystem::exists(path)) return std::nullopt;
    return fvx::test::FileBytes(path);
  }
  // Joins code and message, as in "10003 Unable to open file", so one comparison checks the number
  // of reports, their order, their codes and their texts.
  std::vector<std::string> Reported() const {
    std::vector<std::string> lines;
    for (const Report& r : reports_) lines.push_back(std::to_string(r.code) + " " + r.message);
    return lines;
  }

  std::string bytes_;
  // Unset means Esc at the prompt, which is also how each test starts.
  std::optional<std::string> answer_;
  // Grows over a whole test. The loops below clear reports_ but not this, so the counts cover all
  // their cases.
  std::vector<NameAsked> asked_;
};

TEST_F(BlockWriteTest, TheBlockGoesOutInPiecesOf1024MaskedBytes) {
  // The plain pass has to come first, because the option turned on for the second pass stays on.
  for (bool strip : {false, true}) {
    SCOPED_TRACE(strip ? "bit 7 stripped" : "bytes as they are");
    if (strip) B().OptionsOn(bopt::kStripHigh);
    std::vector<std::uint32_t> sizes;
    std::string copied;
    const DosError error =
        CopyRange(B(), kBegin, kEnd, [&](const std::uint8_t* bytes, std::uint32_t count) {
          sizes.push_back(count);
          copied.append(reinterpret_cast<const char*>(bytes), count);
          return DosError{0};
        });
    EXPECT_EQ(error, 0);
    // The full pieces come first and the remainder last: 1024 + 1024 + 452 = 2500.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{1024, 1024, 452}));
    std::string expected = Block();
    if (strip) {
      // The block's first byte, 200, becomes 72.
      for (char& ch : expected) ch = static_cast<char>(ch & 0x7F);
    }
    // Compared as a truth value, so a mismatch prints a short line and not thousands of raw bytes.
    EXPECT_TRUE(copied == expected) << "bytes differ";
  }
}

TEST_F(BlockWriteTest, AFailedPieceStopsTheCopy) {
  int calls = 0;
  const DosError error = CopyRange(B(), kBegin, kEnd, [&](const std::uint8_t*, std::uint32_t) {
    // The first piece is accepted and the second refused. CopyRange must hand back that same error
    // and never offer the last 452 bytes.
    return ++calls == 2 ? DosError{doserr::kDiskFull} : DosError{0};
  });
  EXPECT_EQ(error, doserr::kDiskFull);
  EXPECT_EQ(calls, 2);
}

TEST_F(BlockWriteTest, AFileNamedAtThePromptGetsExactlyTheBlock) {
  // If the old file were not cut down to the 2500 bytes written, its tail of 'x' would remain and
  // the comparison below would fail.
  Write("OUT.TXT", std::string(9000, 'x'));  // longer than the block: truncated
  answer_ = "C:\\OUT.TXT";
  B().WriteBlock(false);
  ASSERT_EQ(asked_.size(), 1u);
  const NameAsked& a = asked_[0];
  EXPECT_EQ(a.id, 39002);
  EXPECT_EQ(a.prompt, "File to write to: ");
  EXPECT_TRUE(a.upper);
  EXPECT_TRUE(a.trim);
  EXPECT_TRUE(a.confirm_overwrite);
  // The target may be a new file, so the prompt must not insist that it exists; an existing one
  // calls for the overwrite question instead.
  EXPECT_FALSE(a.must_exist);
  EXPECT_EQ(a.max_length, 255);
  EXPECT_EQ(a.shown, "");
  EXPECT_TRUE(Read(dir_ / "OUT.TXT") == Block()) << "the file holds other bytes";
  EXPECT_TRUE(reports_.empty()) << testing::PrintToString(Reported());
  // Copying the block reads pages far below the first screen, and that must not move the view.
  EXPECT_EQ(B().TopPos(), 0) << "the view stays";
}

TEST_F(BlockWriteTest, NothingIsAskedWhenTheBlockIsHiddenOrEmpty) {
  // Points the printer at a file in the test's directory, so a print that should not happen would
  // leave PRINTER.OUT behind.
  const ScopedEnv printer("FVX_PRINTER", (dir_ / "PRINTER.OUT").string());
  const struct {
    const char* what;
    bool shown;
    FilePos begin, end;
  } cases[] = {
      {"hidden", false, kBegin, kEnd},
      {"ended where it begins", true, kBegin, kBegin},
      {"ended before it begins", true, kEnd, kBegin},
      {"never set", true, 0, 0},
  };
  // An answer is ready, so if the prompt did appear, the write would go through and OUT.TXT would
  // show it.
  answer_ = "C:\\OUT.TXT";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    F().block_shown = c.shown;
    // Only the positions change. With the ends swapped, end minus begin is 11000 - 13500, which
    // must count as empty and not as a length.
    F().block_begin.pos = c.begin;
    F().block_end.pos = c.end;
    B().WriteBlock(false);
    B().WriteBlock(true);
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(reports_.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "OUT.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "PRINTER.OUT"));
  }
}

TEST_F(BlockWriteTest, TargetsThatCannotTakeTheBlockAreReportedAndCleared) {
  const struct {
    std::optional<std::string> name;   // nullopt: Esc
    std::vector<std::string> reported;
  } cases[] = {
      {"CON", {"17101 Cannot write file to screen"}},
      {"C:\\NODIR\\OUT.TXT", {"10003 Unable to open file"}},
      // The browsed file itself: creating it would destroy what is copied.
      {"C:\\VIEW.TXT", {"10005 Unable to open file"}},
      // Names no DOS program could reach again.
      {"*.*", {"10003 Unable to open file"}},
      {"A?B.TXT", {"10003 Unable to open file"}},
      {"A<B>C|D.TXT", {"10003 Unable to open file"}},
      {std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.value_or("Esc"));
    answer_ = c.name;
    reports_.clear();
    B().WriteBlock(false);
    EXPECT_EQ(Reported(), c.reported);
    // The error must be gone once it is reported, or it would still be set when the next case
    // begins.
    EXPECT_EQ(B().Status(), 0);
    EXPECT_TRUE(Read(dir_ / "VIEW.TXT") == bytes_) << "the browsed file changed";
  }
  // One question for each case: a bad name is refused after the prompt, and the prompt does not
  // come back for another try.
  EXPECT_EQ(asked_.size(), 7u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
  // Covers all the cases at once: neither a target nor a temporary file may be left.
  EXPECT_EQ(names, std::vector<std::string>{"VIEW.TXT"}) << "nothing was created";
}

TEST_F(BlockWriteTest, TheBrowsedFileIsRefusedUnderEveryOtherName) {
  // The file viewed by its long name; the same file reached by its alias,
  // links and a second drive on the same directory.
  more_drives_ = ";D=" + dir_.string();
  // Run again after more_drives_ is set, because the Browser made by SetUp was started without
  // drive D.
  Begin("long name.text");
  // The links come after Begin, since the hard link needs the file that View has written.
  std::filesystem::create_directory(dir_ / "sub");
  std::filesystem::create_symlink("long name.text", dir_ / "LINK.TXT");
  std::filesystem::create_symlink("../long name.text", dir_ / "sub" / "UP.TXT");
  std::filesystem::create_hard_link(dir_ / "long name.text", dir_ / "HARD.TXT");
  // A comparison of names would miss these, so the writer has to find out whether both names lead
  // to the same file. "HARD.TXT" is also given without a drive or directory.
  for (const char* name : {"C:\\LONGNA~1.TEX", "C:\\LINK.TXT", "C:\\SUB\\UP.TXT", "HARD.TXT",
                           "D:\\LONG NAME.TEXT", "D:\\LONGNA~1.TEX"}) {
    SCOPED_TRACE(name);
    answer_ = name;
    reports_.clear();
    B().WriteBlock(false);
    EXPECT_EQ(Reported(), std::vector<std::string>{"10005 Unable to open file"});
    EXPECT_TRUE(Read(dir_ / "long name.text") == bytes_) << "the browsed file changed";
  }
  EXPECT_EQ(B().Status(), 0);
  // Scrolling has to read the file again, which shows that the refused writes left it open and in
  // place.
  B().ScrollDownOne();
  EXPECT_GT(B().TopPos(), 0) << "the view goes on over the file";
}

TEST_F(BlockWriteTest, AnExistingFileStaysWholeWhenTheWriteFails) {
  const std::string old = "the old contents of OUT.TXT\r\n";
  Write("OUT.TXT", old);
  answer_ = "C:\\OUT.TXT";
  {
    // 1500 bytes may be written: the second piece of the block fails.
    test::ScopedFileSizeLimit limit(1500);
    // The first piece ends at 1024 and fits; the second would end at 2048, past the limit. The
    // limit is lifted at the end of this scope, before the results are read.
    B().WriteBlock(false);
  }
  EXPECT_EQ(Reported(), std::vector<std::string>{"10031 Error writing to file"});
  // The old contents can only survive if the block is not written straight over them, so the file
  // may be replaced only after the whole block is out.
  EXPECT_TRUE(Read(dir_ / "OUT.TXT") == old) << "the old file was touched";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"OUT.TXT", "VIEW.TXT"})) << "the partial copy is gone";
}

TEST_F(BlockWriteTest, ThePrinterIsLpt1WithoutAQuestion) {
  const std::filesystem::path out = dir_ / "PRINTER.OUT";
  const struct {
    std::string printer;
    std::vector<std::string> reported;
    std::optional<std::string> printed;
  } cases[] = {
      {out.string(), {}, Block()},
      // A full device: the write fails; the printer's close is not reported.
      {"/dev/full", {"10101 Error writing to file"}, std::nullopt},
      // A printer that cannot be reached is not ready.
      {(dir_ / "NODIR" / "P").string(), {"10152 Unable to open file"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer);
    // Made anew in each round, so every case sees its own printer and the variable is restored
    // afterwards.
    const ScopedEnv printer("FVX_PRINTER", c.printer);
    reports_.clear();
    B().WriteBlock(true);
    EXPECT_EQ(Reported(), c.reported);
    EXPECT_EQ(B().Status(), 0);
    // Looks at PRINTER.OUT even when the printer is somewhere else; in those cases the file must
    // not exist.
    const std::optional<std::string> printed = Read(out);
    EXPECT_EQ(printed.has_value(), c.printed.has_value());
    EXPECT_TRUE(printed == c.printed) << "other bytes printed";
    // Without this, the block printed in the first case would still be found in the next two.
    std::filesystem::remove(out);
  }
  // The printer never asks for a name, not even when it cannot be opened.
  EXPECT_TRUE(asked_.empty());
}

TEST_F(BlockWriteTest, AFileThatShrankMidwayKeepsANewFilesPieceAndAnOldFileWhole) {
  // The browsed file shrinks to three pages: the second piece runs into
  // the fourth, which is gone.
  std::filesystem::resize_file(dir_ / "VIEW.TXT", 3 * 4096);
  const std::string old = "the old contents\r\n";
  // The file now ends at 12288. The first piece, 11000 to 12024, lies before that; the second,
  // 12024 to 13048, crosses it. A new file therefore keeps 1024 bytes, while an old one is not
  // replaced by an incomplete block.
  const struct {
    const char* name;
    std::string kept;
  } cases[] = {
      {"NEW.TXT", Block().substr(0, 1024)},  // the first piece, as it was
      {"OLD.TXT", old},                      // untouched
  };
  Write("OLD.TXT", old);
  // The order matters: NEW.TXT comes first and gets the message about the new size, and OLD.TXT
  // then expects none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer_ = c.name;
    reports_.clear();
    B().WriteBlock(false);
    // The first time the shrink is news; the second, the size is known.
    EXPECT_EQ(Reported(), std::string(c.name) == "NEW.TXT"
                              ? std::vector<std::string>{"27104 File changed: it is now 12288 bytes"}
                              : std::vector<std::string>{})
        << testing::PrintToString(Reported());
    EXPECT_EQ(B().TakeStatus(), 0) << "a shrunk file is no error";
    const std::optional<std::string> kept = Read(dir_ / c.name);
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(*kept == c.kept) << "holds " << kept->size() << " bytes";
  }
  // The three are VIEW.TXT, NEW.TXT and OLD.TXT.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3) << "nothing left beside them";
}

TEST_F(BlockWriteTest, APrinterThatStopsTakingBytesIsNotReady) {
  // A reader that never reads: the pipe takes what it holds, then nothing.
  ASSERT_EQ(mkfifo((dir_ / "PRINTER").c_str(), 0600), 0);
  // Opening the read end with O_NONBLOCK returns at once although nobody writes yet. It must be
  // open before the print, because a pipe without a reader could not be opened for writing without
  // waiting or failing.
  const int reader = open((dir_ / "PRINTER").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ScopedEnv printer("FVX_PRINTER", (dir_ / "PRINTER").string());
  // Shortens the wait for a stalled printer to 300 ms, so the test ends soon.
  CurrentDosState().printer_stall_limit = std::chrono::milliseconds(300);
  // One MiB is far more than a pipe holds by default (64 KiB on Linux), so the writing is certain
  // to stall midway.
  const std::string big = AllBytes(1 << 20);
  View(big);
  F().block_begin = {0, 1};
  F().block_end = {static_cast<FilePos>(big.size()), 2};
  F().block_shown = true;
  B().WriteBlock(true);
  // The code is the one for a printer that cannot be opened, but the message is about writing,
  // since the open succeeded here.
  EXPECT_EQ(Reported(), std::vector<std::string>{"10152 Error writing to file"});
  EXPECT_EQ(B().Status(), 0);
  std::string printed(big.size(), '\0');
  // Takes what the pipe still holds. Some bytes must have arrived, which shows that the print
  // began and then stopped.
  const ssize_t got = read(reader, printed.data(), printed.size());
  close(reader);
  EXPECT_GT(got, 0);
  EXPECT_LT(got, static_cast<ssize_t>(big.size())) << "the rest was not sent";
}

}  // namespace
}  // namespace fvx::browser_test
