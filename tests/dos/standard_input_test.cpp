// Standard input copied into a private file that the DOS name STDIN opens
// while the copy lives, and that goes with it.
#include "dos/standard_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "dos/dos_errors.h"
#include "tests/dos/dos_fixture.h"
#include "tests/support/fifo_writer.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_stdin.h"

namespace fvx::test {
namespace {

// Feeds StandardInputCopy from a redirected file, a pipe, a FIFO and a /proc file, and checks the
// bytes copied, the DOS name they open under and the clean-up. Each test points TMPDIR at a
// temporary tree and starts a DosSession before it makes a copy, as the private file is created
// under the one and its name is looked up in the other. Copying goes on while the test runs, so a
// test waits with WaitDone, or polls Copied, before it looks at the bytes. Destroying the copy
// stops it, removes its file and frees the name.
TEST(StandardInput, TheCopyOpensAsStdinAndGoesWithTheCopy) {
  TempTree c;
  TempTree tmp;
  // A decoy with other contents: reading it in place of the copy would show in the comparison of
  // the text.
  c.File("STDIN", "a file of that name on the drive");
  const std::string text = "first\r\nsecond\r\n";
  c.File("input", text);
  ScopedEnv tmpdir("TMPDIR", tmp.Path());
  ScopedCwd cwd(c.Path());
  DosSession dos(c.Drive());
  ScopedStdin in(c.Path("input"));
  ASSERT_TRUE(in.Ok());
  // Kept outside the block, because the path is needed after the copy is gone.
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
      // Larger than the 15 bytes of the text, so one read would also show surplus bytes; count
      // cuts off the unused rest.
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


// A pipe whose write end the test holds, as a producer's.
class Pipe {
 public:
  Pipe() { ok_ = pipe(fds_) == 0; }
  ~Pipe() {
    // The writer may already be closed by the test; CloseWriter then does nothing.
    CloseWriter();
    if (ok_) close(fds_[0]);
  }
  bool Ok() const { return ok_; }
  int Reader() const { return fds_[0]; }
  void Write(const std::string& bytes) const { (void)!write(fds_[1], bytes.data(), bytes.size()); }
  void CloseWriter() {
    if (ok_ && fds_[1] >= 0) close(fds_[1]);
    // Forgetting the descriptor makes a second call harmless. Closing the old number again could
    // hit an unrelated file that has since been given it.
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
  bool ok_ = false;
};

// The bytes of the copy's file as they are now.
std::string CopyBytes(const StandardInputCopy& copy) { return FileBytes(copy.HostFile()); }

TEST(StandardInput, ASlowProducerIsCopiedAsItWritesAndItsEndIsTheCopysEnd) {
  using namespace std::chrono_literals;
  TempTree c;
  ScopedEnv tmpdir("TMPDIR", c.Path());
  DosSession dos(c.Drive());
  Pipe producer;
  ASSERT_TRUE(producer.Ok());
  // Declared after the pipe, so it is destroyed first and the read end stays open for as long as
  // the copy may use it.
  StandardInputCopy copy(producer.Reader());
  ASSERT_EQ(copy.Error(), 0);
  producer.Write("line 1\n");
  // Waits at most about a second (200 times 5 ms) for the 7 bytes of the first line. WaitDone
  // cannot serve here, as the input has not ended.
  for (int i = 0; i < 200 && copy.Copied() < 7; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(CopyBytes(copy), "line 1\n") << "in the file before the input ends";
  EXPECT_FALSE(copy.Done());
  producer.Write("line 2\n");
  producer.CloseWriter();  // the producer dies
  ASSERT_TRUE(copy.WaitDone(10s));
  EXPECT_EQ(CopyBytes(copy), "line 1\nline 2\n");
  EXPECT_EQ(copy.Error(), 0);
  EXPECT_FALSE(copy.DiskFull());
}

TEST(StandardInput, AProducerThatNeverEndsIsStoppedAndItsCopyRemoved) {
  using namespace std::chrono_literals;
  TempTree c;
  TempTree tmp;
  ScopedEnv tmpdir("TMPDIR", tmp.Path());
  DosSession dos(c.Drive());
  Pipe producer;
  ASSERT_TRUE(producer.Ok());
  std::string host;
  const auto start = std::chrono::steady_clock::now();
  {
    StandardInputCopy copy(producer.Reader());
    producer.Write("first\n");
    // Makes sure the copy is under way, with the first bytes taken, before it is destroyed in the
    // middle of the stream.
    for (int i = 0; i < 200 && copy.Copied() == 0; ++i) std::this_thread::sleep_for(5ms);
    host = copy.HostFile();
    EXPECT_TRUE(FileExists("STDIN"));
  }  // the writer is still open: the copy's end stops it anyway
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the silent pipe did not hold the end";
  EXPECT_FALSE(fs::exists(host));
  EXPECT_TRUE(fs::is_empty(tmp.Path()));
}

// Copies a stream to its end.
void CopyAll(StandardInputCopy& copy) { ASSERT_TRUE(copy.WaitDone(std::chrono::seconds(10))); }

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
    // Set only after the 300000-byte input has been written, and confined to this block so that
    // the small copy below runs without it.
    ScopedFileSizeLimit limit(65536);
    StandardInputCopy copy;
    // A failed assertion in CopyAll returns from CopyAll alone, so the checks after it still run.
    CopyAll(copy);
    // What fitted under the limit is kept and counted; only the remainder of the 300000 bytes is
    // lost.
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
  // Files in /proc report size 0 yet yield bytes when read, which is why P:\CPUINFO belongs with
  // the streams.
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
    // The constructor has to return before anyone has opened the FIFO for writing: the writer is
    // created after it on this same thread, so waiting inside it would hang the test.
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
    // The tree has no file called STDIN, so this open could succeed only if the copy had taken
    // that name as well.
    EXPECT_NE(stdin_name.OpenRead("STDIN"), 0) << "STDIN is not this copy's name";
  }
  DosFile f;
  EXPECT_EQ(f.OpenRead("PIPE"), doserr::kAccessDenied) << "afterwards the FIFO itself";
  // Has to come before the next copy, which lives until the test ends and keeps its own file under
  // the same directory.
  EXPECT_TRUE(fs::is_empty(tmp.Path()));

  StandardInputCopy cpuinfo("P:\\CPUINFO");
  CopyAll(cpuinfo);
  EXPECT_GT(cpuinfo.Copied(), 0) << "a /proc file gives its bytes to reads";
  EXPECT_EQ(cpuinfo.DosName(), "P:\\CPUINFO");
}

}  // namespace
}  // namespace fvx::test
