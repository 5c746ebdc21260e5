// Positioned reads into several buffers: what lands in each buffer, the
// total at and past the end of the file, more buffers than one system call
// takes, the file position left alone, and closed handles and devices.
#include "tests/dos/dos_fixture.h"

namespace fvx::test {
namespace {

constexpr int kFileSize = 10000;

// Byte k of the file is k mod 251, so a byte out of place shows.
std::string Pattern() {
  std::string bytes(kFileSize, '\0');
  for (int k = 0; k < kFileSize; ++k) bytes[static_cast<std::size_t>(k)] = static_cast<char>(k % 251);
  return bytes;
}

class ReadPagesTest : public ::testing::Test {
 protected:
  ReadPagesTest() { c_.File("DATA.BIN", Pattern()); }
  TempTree c_;
  ScopedCwd cwd_{c_.Path()};
  DosSession session_{c_.Drive('C')};
};

TEST_F(ReadPagesTest, FillsTheBuffersInTurnUpToTheEndOfTheFile) {
  struct Case {
    const char* name;
    std::int64_t position;
    std::vector<std::uint32_t> sizes;
    std::uint32_t got;
  } cases[] = {
      {"two whole pages", 0, {4096, 4096}, 8192},
      {"the end inside the first buffer", 8000, {4096, 4096}, 2000},
      {"an empty buffer between two", 4096, {100, 0, 4096}, 4196},
      {"more buffers than one call takes", 0, std::vector<std::uint32_t>(150, 64), 9600},
      {"at the end", kFileSize, {4096}, 0},
      {"past the end", kFileSize + 5000, {4096}, 0},
  };
  const std::string pattern = Pattern();
  DosFile f;
  ASSERT_EQ(f.OpenRead("C:\\DATA.BIN"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> storage;
    for (std::uint32_t size : c.sizes) storage.emplace_back(size, '\xEE');
    std::vector<std::pair<void*, std::uint32_t>> buffers;
    for (std::string& s : storage) buffers.emplace_back(s.data(), static_cast<std::uint32_t>(s.size()));
    std::uint32_t got = 12345;
    ASSERT_EQ(f.ReadPages(c.position, buffers, got), 0);
    EXPECT_EQ(got, c.got);
    // The bytes read, in order across the buffers, then untouched filler.
    std::string joined;
    for (const std::string& s : storage) joined += s;
    const std::string expected = c.position < kFileSize ? pattern.substr(static_cast<std::size_t>(c.position), c.got) : "";
    EXPECT_EQ(joined.substr(0, c.got), expected);
    EXPECT_EQ(joined.find_first_not_of('\xEE', c.got), std::string::npos);
  }
}

TEST_F(ReadPagesTest, LeavesTheFilePositionWhereItWas) {
  DosFile f;
  ASSERT_EQ(f.OpenRead("C:\\DATA.BIN"), 0);
  ASSERT_EQ(f.Seek(300), 0);
  std::string page(4096, '\0');
  std::uint32_t got = 0;
  ASSERT_EQ(f.ReadPages(5000, {{page.data(), 4096}}, got), 0);
  EXPECT_EQ(got, 4096u);
  char next[3] = {};
  ASSERT_EQ(f.Read(next, 3, got), 0);
  EXPECT_EQ(std::string(next, 3), Pattern().substr(300, 3));
}

TEST_F(ReadPagesTest, ClosedHandlesAndDevices) {
  std::string page(16, '\0');
  const std::vector<std::pair<void*, std::uint32_t>> buffers = {{page.data(), 16}};
  std::uint32_t got = 7;
  DosFile closed;
  EXPECT_EQ(closed.ReadPages(0, buffers, got), doserr::kInvalidHandle);
  EXPECT_EQ(got, 0u);
  DosFile nul;
  ASSERT_EQ(nul.OpenRead("C:\\NUL"), 0);
  got = 7;
  EXPECT_EQ(nul.ReadPages(0, buffers, got), 0);
  EXPECT_EQ(got, 0u);  // like Read: the null device gives nothing
}

}  // namespace
}  // namespace fvx::test
