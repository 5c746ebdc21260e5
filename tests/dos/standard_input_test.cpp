// Standard input copied into a private file that the DOS name STDIN opens
// while the copy lives, and that goes with it.
#include "dos/standard_input.h"

#include <cstdio>

#include "tests/dos/dos_fixture.h"

namespace fvx::test {
namespace {

// Standard input read from a file for the length of a scope; afterwards
// from /dev/null (the tests read no standard input of their own).
class ScopedStdin {
 public:
  explicit ScopedStdin(const std::string& path) {
    ok_ = std::freopen(path.c_str(), "r", stdin) != nullptr;
  }
  ~ScopedStdin() { (void)std::freopen("/dev/null", "r", stdin); }
  ScopedStdin(const ScopedStdin&) = delete;
  ScopedStdin& operator=(const ScopedStdin&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};

TEST(StandardInput, TheCopyOpensAsStdinAndGoesWithTheCopy) {
  TempTree c;
  TempTree tmp;
  c.File("STDIN", "a file of that name on the drive");
  const std::string text = "first\r\nsecond\r\n";
  c.File("input", text);
  ScopedEnv tmpdir("TMPDIR", tmp.Path());
  ScopedCwd cwd(c.Path());
  DosSession dos(c.Drive());
  ScopedStdin in(c.Path("input"));
  ASSERT_TRUE(in.Ok());
  std::string host;
  {
    StandardInputCopy copy;
    ASSERT_EQ(copy.Error(), 0);
    ASSERT_TRUE(copy.WaitDone(std::chrono::seconds(10)));
    EXPECT_EQ(copy.Copied(), static_cast<std::int64_t>(text.size()));
    host = copy.HostFile();
    EXPECT_EQ(fs::status(fs::path(host).parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all)
        << "a directory of the user's alone";
    for (const char* name : {"STDIN", "stdin"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(FileExists(name));
      DosFile f;
      ASSERT_EQ(f.OpenRead(name), 0);
      EXPECT_EQ(f.Name(), "STDIN");
      std::string got(64, '\0');
      std::uint32_t count = 0;
      ASSERT_EQ(f.Read(got.data(), 64, count), 0);
      EXPECT_EQ(got.substr(0, count), text);
    }
    DosFile drive_file;
    ASSERT_EQ(drive_file.OpenRead("C:\\STDIN"), 0);
    EXPECT_EQ(drive_file.Name(), "C:\\STDIN") << "a path with a drive is the drive's file";
  }
  EXPECT_FALSE(fs::exists(host)) << "the copy is removed";
  EXPECT_TRUE(fs::is_empty(tmp.Path())) << "and its directory";
  DosFile f;
  ASSERT_EQ(f.OpenRead("STDIN"), 0);
  EXPECT_EQ(f.Name(), "C:\\STDIN") << "afterwards STDIN is a name like any other";
}

}  // namespace
}  // namespace fvx::test
