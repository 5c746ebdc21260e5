// Writing the block: to a file named at "File to write to: ", to the
// printer, in pieces of 1024 bytes, and every way it can fail.
#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"

#include <cstdlib>
#include <optional>

#include "browser/block_writer.h"
#include "browser_fixture.h"

namespace fvx::browser_test {
namespace {

using fvx::test::ScopedEnv;

// 16384 bytes of every value in turn (the first screen reads the first two
// pages); the block is [11000, 13500): 2500 bytes, 2 x 1024 + 452, across
// the edge of the third page.
constexpr FilePos kBegin = 11000, kEnd = 13500;

std::string AllBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

struct NameAsked {
  std::uint16_t id;
  std::string prompt;
  bool upper, trim, confirm_overwrite, must_exist;
  int max_length;
  std::string shown;
};

class BlockWriteTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    Start();
    bytes_ = AllBytes(16384);
    View(bytes_);
    F().block_begin = {kBegin, 2};
    F().block_end = {kEnd, 3};
    F().block_shown = true;
    B().SetFileNameHook([this](const FileNameRequest& request, std::string& name) {
      asked_.push_back({request.id, request.prompt, request.upper, request.trim,
                        request.confirm_overwrite, request.must_exist, request.max_length, name});
      if (!answer_) return false;  // Esc
      name = *answer_;
      return true;
    });
  }
  std::string Block() const { return bytes_.substr(kBegin, kEnd - kBegin); }
  std::optional<std::string> Read(const std::filesystem::path& path) const {
    if (!std::filesystem::exists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Reported() const {
    std::vector<std::string> lines;
    for (const Report& r : reports_) lines.push_back(std::to_string(r.code) + " " + r.message);
    return lines;
  }

  std::string bytes_;
  std::optional<std::string> answer_;
  std::vector<NameAsked> asked_;
};

TEST_F(BlockWriteTest, TheBlockGoesOutInPiecesOf1024MaskedBytes) {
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
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{1024, 1024, 452}));
    std::string expected = Block();
    if (strip) {
      for (char& ch : expected) ch = static_cast<char>(ch & 0x7F);
    }
    EXPECT_TRUE(copied == expected) << "bytes differ";
  }
}

TEST_F(BlockWriteTest, AFailedPieceStopsTheCopy) {
  int calls = 0;
  const DosError error = CopyRange(B(), kBegin, kEnd, [&](const std::uint8_t*, std::uint32_t) {
    return ++calls == 2 ? DosError{doserr::kDiskFull} : DosError{0};
  });
  EXPECT_EQ(error, doserr::kDiskFull);
  EXPECT_EQ(calls, 2);
}

TEST_F(BlockWriteTest, AFileNamedAtThePromptGetsExactlyTheBlock) {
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
  EXPECT_FALSE(a.must_exist);
  EXPECT_EQ(a.max_length, 255);
  EXPECT_EQ(a.shown, "");
  EXPECT_TRUE(Read(dir_ / "OUT.TXT") == Block()) << "the file holds other bytes";
  EXPECT_TRUE(reports_.empty()) << testing::PrintToString(Reported());
  EXPECT_EQ(B().TopPos(), 0) << "the view stays";
}

TEST_F(BlockWriteTest, NothingIsAskedWhenTheBlockIsHiddenOrEmpty) {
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
  answer_ = "C:\\OUT.TXT";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    F().block_shown = c.shown;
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
      {std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.value_or("Esc"));
    answer_ = c.name;
    reports_.clear();
    B().WriteBlock(false);
    EXPECT_EQ(Reported(), c.reported);
    EXPECT_EQ(B().Status(), 0);
    EXPECT_TRUE(Read(dir_ / "VIEW.TXT") == bytes_) << "the browsed file changed";
  }
  EXPECT_EQ(asked_.size(), 4u);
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
    const ScopedEnv printer("FVX_PRINTER", c.printer);
    reports_.clear();
    B().WriteBlock(true);
    EXPECT_EQ(Reported(), c.reported);
    EXPECT_EQ(B().Status(), 0);
    const std::optional<std::string> printed = Read(out);
    EXPECT_EQ(printed.has_value(), c.printed.has_value());
    EXPECT_TRUE(printed == c.printed) << "other bytes printed";
    std::filesystem::remove(out);
  }
  EXPECT_TRUE(asked_.empty());
}

TEST_F(BlockWriteTest, AReadFailureMidwayKeepsWhatWasWritten) {
  // The browsed file shrinks to three pages: the second piece runs into
  // the fourth, which is gone.
  std::filesystem::resize_file(dir_ / "VIEW.TXT", 3 * 4096);
  answer_ = "C:\\OUT.TXT";
  B().WriteBlock(false);
  EXPECT_EQ(Reported(), (std::vector<std::string>{"30 Error reading file"}));
  EXPECT_EQ(B().TakeStatus(), 30) << "a read error stays";
  const std::optional<std::string> kept = Read(dir_ / "OUT.TXT");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->size(), 1024u);
  EXPECT_TRUE(*kept == Block().substr(0, 1024)) << "the first piece, as it was";
}

}  // namespace
}  // namespace fvx::browser_test
