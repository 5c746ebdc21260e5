// The heap budget and the code page 437 upper case.
#include <map>

#include "tests/dos/dos_fixture.h"

namespace fvx::test {
namespace {

TEST(HeapBudget, AllocationsComeOutOfTheBudgetAndGoBack) {
  DosSession session("C=/", 10000);
  EXPECT_EQ(LargestFreeBlock(), 10000);
  void* a = AllocChecked(6000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(LargestFreeBlock(), 4000);
  EXPECT_EQ(AllocChecked(4001), nullptr);  // reported, not fatal
  EXPECT_EQ(LargestFreeBlock(), 4000);
  char* b = static_cast<char*>(AllocChecked(4000));
  ASSERT_NE(b, nullptr);
  b[3999] = 'x';
  EXPECT_EQ(LargestFreeBlock(), 0);
  EXPECT_EQ(AllocChecked(1), nullptr);
  FreeAndClear(a, 6000);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(LargestFreeBlock(), 6000);
  FreeAndClear(b, 1);  // the block's own size is credited, whatever the caller says
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(LargestFreeBlock(), 10000);
  FreeAndClear(a, 6000);  // a cleared pointer is skipped
  EXPECT_EQ(LargestFreeBlock(), 10000);
}

TEST(HeapBudget, SizeFromFvxHeapOrTheConventional640K) {
  const struct {
    std::optional<std::string> env;
    std::int32_t budget;
  } cases[] = {
      {std::nullopt, 655360}, {"4096", 4096}, {"64K", 65536}, {"2m", 2097152},
      {"lots", 655360}, {"-5", 655360}, {"", 655360},
  };
  for (const auto& c : cases) {
    ScopedEnv heap("FVX_HEAP", c.env);
    DosSession session("C=/");
    EXPECT_EQ(LargestFreeBlock(), c.budget) << c.env.value_or("(unset)");
  }
  ScopedEnv huge("FVX_HEAP", "8000000000");
  DosSession session("C=/");
  EXPECT_EQ(LargestFreeBlock(), 2147483647);  // clamped to the signed 32-bit answer
}

TEST(Upcase, AsciiAndTheCodePage437CapitalsOnly) {
  const std::map<int, int> changed = {
      {0x81, 0x9A},  // ü Ü
      {0x82, 0x90},  // é É
      {0x84, 0x8E},  // ä Ä
      {0x86, 0x8F},  // å Å
      {0x87, 0x80},  // ç Ç
      {0x91, 0x92},  // æ Æ
      {0x94, 0x99},  // ö Ö
      {0xA4, 0xA5},  // ñ Ñ
  };
  for (int c = 0; c < 256; ++c) {
    int expected = c;
    if (c >= 'a' && c <= 'z') expected = c - 'a' + 'A';
    if (const auto it = changed.find(c); it != changed.end()) expected = it->second;
    EXPECT_EQ(UpcaseChar(static_cast<std::uint8_t>(c)), expected) << "byte 0x" << std::hex << c;
  }
  EXPECT_EQ(UpcaseString("readme.txt \x81\x83\x9A{z}"), "README.TXT \x9A\x83\x9A{Z}");
}

}  // namespace
}  // namespace fvx::test
