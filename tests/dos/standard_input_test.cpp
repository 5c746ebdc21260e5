// Standard input copied into a private file that the DOS name STDIN opens
// while the copy lives, and that goes with it.
#include "dos/standard_input.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>

#include "dos/dos_errors.h"
#include "tests/dos/dos_fixture.h"
#include "tests/support/fifo_writer.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_stdin.h"

namespace fvx::test {
namespace {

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
    while (copy.CopySome(std::chrono::milliseconds(10))) {
    }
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

// Copies a stream to its end.
void CopyAll(StandardInputCopy& copy) {
  while (copy.CopySome(std::chrono::milliseconds(10))) {
  }
}

// A copy that stops before its input's end says why; one that reaches the
// end says nothing.
TEST(StandardInput, ACopyCutShortSaysWhy) {
  TempTree c;
  TempTree tmp;
  c.File("input", std::string(300000, 'x'));
  c.File("small", "all of it");
  ScopedEnv tmpdir("TMPDIR", tmp.Path());
  ScopedCwd cwd(c.Path());
  DosSession dos(c.Drive());
  {
    ScopedStdin in(c.Path("input"));
    ScopedFileSizeLimit limit(65536);
    StandardInputCopy copy;
    CopyAll(copy);
    EXPECT_EQ(copy.Copied(), 65536);
    EXPECT_EQ(copy.CutShort(), "File too large");
  }
  {
    ScopedStdin in(c.Path("small"));
    StandardInputCopy copy;
    CopyAll(copy);
    EXPECT_EQ(copy.Copied(), 9);
    EXPECT_EQ(copy.CutShort(), "");
  }
}

// A FIFO and a file of size 0 are read as streams; other entries by pages.
TEST(StreamFile, FifosAndFilesOfSizeZeroAreStreams) {
  TempTree c;
  TempTree tmp;
  c.File("text.txt", "text");
  c.File("empty.txt", "");
  c.Dir("dir");
  ASSERT_EQ(mkfifo(c.Path("pipe").c_str(), 0600), 0);
  ScopedEnv tmpdir("TMPDIR", tmp.Path());
  ScopedCwd cwd(c.Path());
  DosSession dos(c.Drive('C') + ";P=/proc");
  const struct {
    const char* name;
    bool stream;
  } cases[] = {
      {"PIPE", true}, {"EMPTY.TXT", true}, {"P:\\CPUINFO", true}, {"TEXT.TXT", false},
      {"DIR", false}, {"MISSING", false},  {"NUL", false},
  };
  for (const auto& t : cases) EXPECT_EQ(ReadAsStream(t.name), t.stream) << t.name;

  {
    StandardInputCopy copy("pipe");
    // The copy waits for the writer, which comes a little later.
    FifoWriter writer(c.Path("pipe"), "piped\n", std::chrono::milliseconds(50));
    ASSERT_EQ(copy.Error(), 0);
    EXPECT_EQ(copy.DosName(), "C:\\PIPE");
    CopyAll(copy);
    writer.Join();
    EXPECT_EQ(copy.Copied(), 6);
    EXPECT_EQ(copy.CutShort(), "");
    EXPECT_TRUE(FileExists("C:\\PIPE"));
    DosFile f;
    ASSERT_EQ(f.OpenRead("pipe"), 0) << "the copy, under the FIFO's own name";
    std::string got(16, '\0');
    std::uint32_t count = 0;
    ASSERT_EQ(f.Read(got.data(), 16, count), 0);
    EXPECT_EQ(got.substr(0, count), "piped\n");
    DosFile stdin_name;
    EXPECT_NE(stdin_name.OpenRead("STDIN"), 0) << "STDIN is not this copy's name";
  }
  DosFile f;
  EXPECT_EQ(f.OpenRead("PIPE"), doserr::kAccessDenied) << "afterwards the FIFO itself";
  EXPECT_TRUE(fs::is_empty(tmp.Path()));

  StandardInputCopy cpuinfo("P:\\CPUINFO");
  CopyAll(cpuinfo);
  EXPECT_GT(cpuinfo.Copied(), 0) << "a /proc file gives its bytes to reads";
  EXPECT_EQ(cpuinfo.DosName(), "P:\\CPUINFO");
}

}  // namespace
}  // namespace fvx::test
