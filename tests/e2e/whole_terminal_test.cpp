// The real fvx over the whole terminal: a wide view, a kernel-log line
// wrapped with Ctrl-Q W, and a resize smaller and back that keeps the top
// line and repaints with no key.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fvx_tmux_test.h"

namespace fvx::test {
namespace {

// Characters, not bytes, of a row of the pane.
int Columns(const std::string& row) {
  int count = 0;
  for (char c : row) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

class WholeTerminalE2e : public FvxTmuxTest {
 protected:
  WholeTerminalE2e() : FvxTmuxTest("fvx-e2e-terminal") {}

  // A kernel log: short lines, and line 3 of 266 characters.
  void WriteLog() {
    std::ofstream out(dir_ / "DMESG.TXT", std::ios::binary);
    out << "[    0.000000] Linux version 6.1.0 (gcc 12.2.0)\n"
        << "[    0.000000] Command line: BOOT_IMAGE=/vmlinuz root=/dev/sda1 ro quiet\n"
        << "[    0.004000] ACPI: RSDP 0x00000000000F05B0 000024 (v02 BOCHS ) ";
    for (int i = 0; i < 8; ++i) out << "ACPI table entry " << i << " ok; ";
    out << "END-OF-LONG-LINE\n";
    for (int i = 4; i <= 200; ++i) out << "[    " << i << ".000000] line " << i << "\n";
  }
  void Open(int cols, int rows) {
    WriteLog();
    LaunchOptions launch;
    launch.cols = cols;
    launch.rows = rows;
    LaunchFvx("--no-banner DMESG.TXT", launch);
    ASSERT_NO_FATAL_FAILURE(Expect("C:\\DMESG.TXT"));
  }
};

TEST_F(WholeTerminalE2e, At200x50TheViewSpansTheTerminal) {
  ASSERT_NO_FATAL_FAILURE(Open(200, 50));
  EXPECT_EQ(Columns(Row(2)), 200) << T().Text();   // the frame's top row
  EXPECT_TRUE(Row(2).ends_with("→┐")) << T().Text();
  EXPECT_TRUE(Row(49).starts_with("[    47.000000] line 47")) << T().Text();
  EXPECT_TRUE(Row(50).starts_with(" C:\\DMESG.TXT")) << T().Text();
  // The long line is cut at column 199, marked in the last text column.
  EXPECT_EQ(Columns(Row(5)), 200) << T().Text();
  EXPECT_NE(Row(5).find("»░"), std::string::npos) << T().Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(WholeTerminalE2e, CtrlQWWrapsALongLogLine) {
  ASSERT_NO_FATAL_FAILURE(Open(80, 25));
  EXPECT_NE(Row(5).find("»"), std::string::npos) << T().Text();
  T().SendKeys({"C-q", "w"});
  ASSERT_NO_FATAL_FAILURE(Expect("Wrap"));
  EXPECT_TRUE(Row(1).starts_with(" Line: 1       Col: 1 Wrap ")) << T().Text();
  // 266 characters in rows of 79: four rows, the last ending the line.
  EXPECT_TRUE(Row(5).starts_with("[    0.004000] ACPI: RSDP")) << T().Text();
  EXPECT_TRUE(Row(6).starts_with("ry 0 ok; ACPI")) << T().Text();
  EXPECT_NE(Row(8).find("END-OF-LONG-LINE"), std::string::npos) << T().Text();
  EXPECT_TRUE(Row(9).starts_with("[    4.000000] line 4")) << T().Text();
  // Down moves by rows: the last row of line 3 comes to the top.
  T().SendKeys({"Down", "Down", "Down", "Down", "Down"});
  ASSERT_NO_FATAL_FAILURE(Expect(" Line: 3 "));
  EXPECT_NE(Row(3).find("END-OF-LONG-LINE"), std::string::npos) << T().Text();
  T().SendKeys({"C-q", "w"});
  ASSERT_NO_FATAL_FAILURE(Expect("Col: 1      Size"));
  EXPECT_TRUE(Row(3).starts_with("[    0.004000] ACPI")) << T().Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

TEST_F(WholeTerminalE2e, AResizeSmallerAndBackKeepsTheTopLine) {
  ASSERT_NO_FATAL_FAILURE(Open(120, 40));
  T().SendKeys({"PgDn"});
  ASSERT_NO_FATAL_FAILURE(Expect(" Line: 37 "));
  T().Resize(90, 25);
  ASSERT_NO_FATAL_FAILURE(Expect("[    58.000000] line 58"));
  EXPECT_TRUE(Row(3).starts_with("[    37.000000] line 37")) << T().Text();
  EXPECT_TRUE(Row(25).starts_with(" C:\\DMESG.TXT")) << T().Text();
  EXPECT_EQ(Columns(Row(2)), 90) << T().Text();
  EXPECT_EQ(Row(30), "") << T().Text();
  T().Resize(120, 40);
  ASSERT_NO_FATAL_FAILURE(Expect("[    73.000000] line 73"));
  EXPECT_TRUE(Row(1).starts_with(" Line: 37 ")) << T().Text();
  EXPECT_TRUE(Row(3).starts_with("[    37.000000] line 37")) << T().Text();
  EXPECT_TRUE(Row(40).starts_with(" C:\\DMESG.TXT")) << T().Text();
  ASSERT_NO_FATAL_FAILURE(End());
}

}  // namespace
}  // namespace fvx::test
