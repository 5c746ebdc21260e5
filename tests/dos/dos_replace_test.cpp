// Creating over an existing file: the old contents stay until the new ones
// are complete, and a write that fails leaves the old file as it was.
#include "tests/dos/dos_fixture.h"
#include "tests/support/file_size_limit.h"

namespace fvx::test {
namespace {

class ReplaceTest : public ::testing::Test {
 protected:
  ReplaceTest() {
    t_.File("old.txt", kOld);
    fs::permissions(t_.Path("old.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    t_.Link("link.txt", "old.txt");
  }
  // Create `name` and write `bytes` to it; the first error (0 when none).
  // The handle is left open for the caller to close or abandon.
  DosError Put(DosFile& f, const std::string& name, const std::string& bytes) {
    if (const DosError e = f.Create(name)) return e;
    std::uint32_t written = 0;
    return f.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), written);
  }
  static constexpr const char* kOld = "the old contents\r\n";
  const std::string new_ = std::string(20000, 'n');
  TempTree t_;
  ScopedCwd cwd_{t_.Path()};
  DosSession session_{t_.Drive('C')};
};

TEST_F(ReplaceTest, ACompleteWriteReplacesTheFileWithItsModeKept) {
  for (const char* name : {"C:\\OLD.TXT", "C:\\LINK.TXT"}) {
    SCOPED_TRACE(name);
    t_.File("old.txt", kOld);
    DosFile f;
    ASSERT_EQ(Put(f, name, new_), 0);
    EXPECT_EQ(t_.Read("old.txt"), kOld) << "replaced before the close";
    ASSERT_EQ(f.Close(), 0);
    EXPECT_EQ(t_.Read("old.txt"), new_);
    EXPECT_EQ(fs::status(t_.Path("old.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(t_.Path("link.txt"))) << "the link stays a link to the file";
    EXPECT_EQ(t_.Names(), (std::vector<std::string>{"link.txt", "old.txt"})) << "nothing left beside it";
  }
}

TEST_F(ReplaceTest, AFailedOrUnfinishedWriteLeavesTheOldFileWhole) {
  const struct {
    const char* what;
    bool cut_short;  // the file-size limit fails the write half-way
    bool abandon;    // else the handle is dropped unclosed
  } cases[] = {
      {"cut short, then abandoned", true, true},
      {"written, then abandoned", false, true},
      {"written, never closed", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::optional<ScopedFileSizeLimit> limit;
      if (c.cut_short) limit.emplace(8192);
      DosFile f;
      const DosError error = Put(f, "C:\\OLD.TXT", new_);
      EXPECT_EQ(error != 0, c.cut_short);
      if (c.abandon) f.Abandon();
      EXPECT_FALSE(f.IsOpen() && c.abandon);
    }
    EXPECT_EQ(t_.Read("old.txt"), kOld);
    EXPECT_EQ(t_.Names(), (std::vector<std::string>{"link.txt", "old.txt"}));
  }
}

TEST_F(ReplaceTest, ANewFileKeepsWhatReachedIt) {
  {
    ScopedFileSizeLimit limit(8192);
    DosFile f;
    EXPECT_NE(Put(f, "C:\\NEW.TXT", new_), 0);
    f.Abandon();
  }
  EXPECT_EQ(t_.Read("NEW.TXT"), new_.substr(0, 8192));
}

}  // namespace
}  // namespace fvx::test
