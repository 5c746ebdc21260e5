// A printer that stops taking bytes: the write gives up with "not ready"
// once nothing went out for the stall limit, and the halt check can end it
// sooner.
#include <fcntl.h>
#include <unistd.h>

#include "tests/dos/dos_fixture.h"
#include "dos/dos_state.h"

namespace fvx::test {
namespace {

struct HaltForTest {};

class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() {
    EXPECT_EQ(RunProgram({"mkfifo", t_.Path("printer")}), 0);
    // A reader that never reads: the pipe fills, then takes nothing more.
    reader_ = open(t_.Path("printer").c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(reader_, 0);
    CurrentDosState().printer_stall_limit = std::chrono::milliseconds(300);
  }
  ~PrinterTest() override {
    SetHaltCheck({});
    if (reader_ >= 0) close(reader_);
  }
  TempTree t_;
  ScopedCwd cwd_{t_.Path()};
  DosSession session_{t_.Drive('C')};
  ScopedEnv printer_{"FVX_PRINTER", t_.Path("printer")};
  int reader_ = -1;
  const std::string job_ = std::string(1 << 20, 'p');  // far more than a pipe holds
};

TEST_F(PrinterTest, APrinterThatTakesNothingIsNotReady) {
  int checks = 0;
  SetHaltCheck([&checks] { ++checks; });
  DosFile f;
  ASSERT_EQ(f.Create("LPT1"), 0);
  std::uint32_t written = 0;
  EXPECT_EQ(f.Write(job_.data(), static_cast<std::uint32_t>(job_.size()), written), doserr::kNotReady);
  EXPECT_GT(written, 0u) << "the pipe took what it holds";
  EXPECT_LT(written, job_.size());
  EXPECT_GE(checks, 1) << "the wait asked whether to end";
  EXPECT_EQ(f.Close(), 0);
}

TEST_F(PrinterTest, TheHaltCheckEndsTheWait) {
  // A stall limit the test would notice: the halt must come long before.
  CurrentDosState().printer_stall_limit = std::chrono::milliseconds(60000);
  SetHaltCheck([] { throw HaltForTest{}; });
  DosFile f;
  ASSERT_EQ(f.Create("PRN"), 0);
  std::uint32_t written = 0;
  EXPECT_THROW(f.Write(job_.data(), static_cast<std::uint32_t>(job_.size()), written), HaltForTest);
}

}  // namespace
}  // namespace fvx::test
