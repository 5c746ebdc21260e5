// DOS file handles, directory entries and devices on a temporary drive:
// the round trip, the DOS error of each failure, names given on creation,
// NUL, CON and the printer.
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "tests/dos/dos_fixture.h"
#include "dos/dos_errors.h"

namespace fvx::test {
namespace {

// Checks reading, writing, creating and removing files through DOS names. A DosFile handle or a
// free function gets a DOS path, its DOS error is compared with the expected one, and the host
// tree is then examined directly. WriteTo and ReadAll wrap the steps for a whole file. The fixture
// mounts one tree as C and keeps a second, unmounted one that its links point into, so that a
// write escaping the drive would show. Further tests cover devices, the mapping from errno, and
// how names are matched to host files.
class FileTest : public ::testing::Test {
 protected:
  FileTest() {
    c_.File("ReadMe.txt", "old text");
    c_.File("sub/full/x.c");
    c_.Dir("sub/empty");
    c_.Dir("gone");
    outside_.File("secret", "outside");
    c_.Link("fileout", outside_.Path("secret"));
    c_.Link("dirout", outside_.Path());
    c_.Link("dangling", outside_.Path("nothing"));
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // mkfifo is recorded here and the test still runs.
    EXPECT_EQ(RunProgram({"mkfifo", c_.Path("fifo")}), 0);
  }

  // Reads once, up to 4096 bytes, and cuts the buffer to what arrived; a longer file would come
  // back shortened.
  static std::string ReadAll(const std::string& path) {
    DosFile f;
    EXPECT_EQ(f.OpenRead(path), 0) << path;
    std::string text(4096, '\0');
    std::uint32_t got = 0;
    EXPECT_EQ(f.Read(text.data(), 4096, got), 0);
    text.resize(got);
    return text;
  }

  // Returns the first DOS error of Create, Write or Close, or 0 when all three succeed. A caller
  // cannot tell from the result which step failed.
  static DosError WriteTo(const std::string& path, const std::string& text) {
    DosFile f;
    if (DosError e = f.Create(path)) return e;
    std::uint32_t written = 0;
    if (DosError e = f.Write(text.data(), static_cast<std::uint32_t>(text.size()), written)) return e;
    EXPECT_EQ(written, text.size());
    return f.Close();
  }

  TempTree c_, outside_;
  ScopedCwd cwd_{c_.Path()};
  DosSession session_{c_.Drive('C')};
};

TEST_F(FileTest, CreateWriteReadSeekSize) {
  ASSERT_EQ(WriteTo("c:\\sub\\new.txt", "hello world"), 0);
  EXPECT_EQ(c_.Read("sub/NEW.TXT"), "hello world");  // created under its DOS name

  DosFile f;
  ASSERT_EQ(f.OpenRead("C:\\SUB\\NEW.TXT"), 0);
  EXPECT_EQ(f.Name(), "C:\\SUB\\NEW.TXT");
  EXPECT_FALSE(f.IsConsoleHandle());
  std::int64_t size = -1;
  EXPECT_EQ(f.Size(size), 0);
  EXPECT_EQ(size, 11);
  // Offset 6 of the 11 bytes leaves 5, "world". Asking for 32 is no error: got tells how many
  // came.
  EXPECT_EQ(f.Seek(6), 0);
  char buffer[32] = {};
  std::uint32_t got = 0;
  EXPECT_EQ(f.Read(buffer, sizeof buffer, got), 0);
  EXPECT_EQ(std::string(buffer, got), "world");
  EXPECT_EQ(f.Read(buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);  // end of file
  EXPECT_EQ(f.Close(), 0);
  // A closed handle fails with an error, unlike the end of file above, which is success with 0
  // bytes.
  EXPECT_EQ(f.Read(buffer, 1, got), doserr::kInvalidHandle);

  // Create truncates, and an existing file under any case is the one used.
  ASSERT_EQ(WriteTo("C:\\README.TXT", "new"), 0);
  EXPECT_EQ(c_.Read("ReadMe.txt"), "new");
  EXPECT_FALSE(c_.Exists("README.TXT"));
  ASSERT_EQ(WriteTo("C:\\..\\..\\ESCAPE.TXT", "x"), 0);
  EXPECT_TRUE(c_.Exists("ESCAPE.TXT"));  // ".." stopped at the drive's root
}

TEST_F(FileTest, EachFailureGivesItsDosError) {
  // Each of these helpers returns a deferred call, so nothing touches the disk until the loop
  // below runs the rows in order.
  const auto open = [](const char* p) { return [p] { DosFile f; return f.OpenRead(p); }; };
  const auto create = [](const char* p) { return [p] { DosFile f; return f.Create(p); }; };
  const auto mkdir = [](const char* p) { return [p] { return MakeDirectory(p); }; };
  const auto rmdir = [](const char* p) { return [p] { return RemoveDirectory(p); }; };
  const auto del = [](const char* p) { return [p] { return DeleteFile(p); }; };
  ASSERT_EQ(ChangeDirectory("C:\\SUB"), 0);
  const struct {
    const char* what;
    std::function<DosError()> call;
    DosError expected;
  } cases[] = {
      {"open a missing file", open("C:\\MISSING.TXT"), doserr::kFileNotFound},
      {"open in a missing directory", open("C:\\NOSUCH\\X.C"), doserr::kPathNotFound},
      {"open a directory", open("C:\\SUB"), doserr::kAccessDenied},
      {"open a FIFO (must not block)", open("C:\\FIFO"), doserr::kAccessDenied},
      {"open a symlink out of the drive", open("C:\\FILEOUT"), doserr::kAccessDenied},
      {"open through a directory symlink out", open("C:\\DIROUT\\SECRET"), doserr::kPathNotFound},
      {"open on a drive not mounted", open("Q:\\X"), doserr::kInvalidDrive},
      {"create over a directory", create("C:\\SUB\\FULL"), doserr::kAccessDenied},
      {"create in a missing directory", create("C:\\NOSUCH\\X.C"), doserr::kPathNotFound},
      {"create over a symlink out", create("C:\\FILEOUT"), doserr::kAccessDenied},
      {"create through a dangling symlink", create("C:\\DANGLING"), doserr::kAccessDenied},
      {"create over a FIFO", create("C:\\FIFO"), doserr::kAccessDenied},
      {"mkdir over a directory", mkdir("C:\\SUB"), doserr::kAccessDenied},
      {"mkdir over a file", mkdir("C:\\README.TXT"), doserr::kAccessDenied},
      {"mkdir in a missing directory", mkdir("C:\\NOSUCH\\NEW"), doserr::kPathNotFound},
      {"mkdir the root", mkdir("C:\\"), doserr::kAccessDenied},
      {"rmdir a non-empty directory", rmdir("C:\\SUB\\FULL"), doserr::kAccessDenied},
      {"rmdir a missing directory", rmdir("C:\\NOSUCH"), doserr::kPathNotFound},
      {"rmdir a file", rmdir("C:\\README.TXT"), doserr::kPathNotFound},
      {"rmdir the current directory", rmdir("C:\\SUB"), doserr::kCurrentDirectory},
      {"rmdir the root", rmdir("C:\\"), doserr::kAccessDenied},
      {"rmdir a symlink out", rmdir("C:\\DIROUT"), doserr::kPathNotFound},
      {"delete a missing file", del("C:\\MISSING.TXT"), doserr::kFileNotFound},
      {"delete in a missing directory", del("C:\\NOSUCH\\X.C"), doserr::kPathNotFound},
      {"delete a directory", del("C:\\SUB\\EMPTY"), doserr::kAccessDenied},
      {"delete a device", del("C:\\NUL"), doserr::kAccessDenied},
      {"mkdir a new directory", mkdir("C:\\SUB\\newdir"), doserr::kOk},
      {"rmdir an empty directory", rmdir("EMPTY"), doserr::kOk},
      {"rmdir by its host name", rmdir("C:\\gone"), doserr::kOk},
      {"delete a file", del("FULL\\X.C"), doserr::kOk},
      {"delete a symlink out (the link only)", del("C:\\FILEOUT"), doserr::kOk},
  };
  // Order matters: the failing rows come first and expect the tree as built, and the last five
  // succeed and change it. FULL, for one, must still hold X.C when its removal is refused.
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;

  EXPECT_TRUE(c_.Exists("sub/NEWDIR"));  // made under its DOS name
  EXPECT_FALSE(c_.Exists("sub/empty"));
  EXPECT_FALSE(c_.Exists("gone"));
  EXPECT_FALSE(c_.Exists("sub/full/x.c"));
  EXPECT_FALSE(c_.Exists("fileout"));
  // Neither creating over FILEOUT nor deleting it may reach the target of the link.
  EXPECT_EQ(outside_.Read("secret"), "outside");
}

TEST_F(FileTest, NamesDosCannotHoldAreNeverCreated) {
  const auto before = c_.AllPaths();
  // Joined from pieces because B is a hex digit: in one literal, \x01B would be read as a single
  // escape.
  const std::string control = std::string("C:\\A") + '\x01' + "B.TXT";
  // As a search mask README.TX? would match ReadMe.txt; Create must refuse it and not truncate
  // that file, which the last check confirms.
  for (const std::string& name : {std::string("*.*"), std::string("C:\\A?B.TXT"), std::string("A<B>C|D.TXT"),
                                  std::string("C:\\SUB\\*.TXT"), std::string("C:\\README.TX?"), control}) {
    DosFile f;
    EXPECT_EQ(f.Create(name), doserr::kInvalidName) << name;
    EXPECT_FALSE(f.IsOpen()) << name;
    EXPECT_EQ(MakeDirectory(name), doserr::kInvalidName) << name;
  }
  EXPECT_EQ(c_.AllPaths(), before);
  EXPECT_EQ(c_.Read("ReadMe.txt"), "old text");
}

TEST_F(FileTest, PermissionsOfTheHostStand) {
  c_.File("private.txt");
  c_.File("locked/keep.txt");
  c_.File("readonly.txt");
  fs::permissions(c_.Path("private.txt"), fs::perms::none);
  fs::permissions(c_.Path("readonly.txt"), fs::perms::owner_read);
  // Read and execute without write: the directory can be listed and entered, but no entry can be
  // added or removed.
  fs::permissions(c_.Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  // The permission bits do not bind a user such as root, and the denials below would then not
  // happen. Trying a real write finds that out.
  if (std::ofstream(c_.Path("locked/new.txt"))) GTEST_SKIP() << "running as a user who may write anything";
  DosFile f;
  EXPECT_EQ(f.OpenRead("C:\\PRIVATE.TXT"), doserr::kAccessDenied);
  EXPECT_EQ(f.Create("C:\\LOCKED\\NEW.TXT"), doserr::kAccessDenied);
  EXPECT_EQ(f.Create("C:\\READONLY.TXT"), doserr::kAccessDenied);  // not replaced beside it either
  // A file the user may write in a directory that takes no new entry is
  // written in place, as DOS would.
  ASSERT_EQ(WriteTo("C:\\LOCKED\\KEEP.TXT", "kept in place"), 0);
  EXPECT_EQ(c_.Read("locked/keep.txt"), "kept in place");
  EXPECT_EQ(c_.Names("locked"), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(DeleteFile("C:\\LOCKED\\KEEP.TXT"), doserr::kAccessDenied);
  // The host alone would allow this, as unlinking asks for write permission on the directory and
  // not on the file; the refusal is the DOS rule.
  EXPECT_EQ(DeleteFile("C:\\READONLY.TXT"), doserr::kAccessDenied);  // DOS keeps read-only files
  EXPECT_EQ(MakeDirectory("C:\\LOCKED\\NEW"), doserr::kAccessDenied);
}

TEST(DosErrorMapping, FailuresThatDependOnTheOperation) {
  const struct {
    int error;
    DosOperation op;
    DosError expected;
  } cases[] = {
      {EIO, DosOperation::kRead, doserr::kReadFault},
      {EIO, DosOperation::kWrite, doserr::kWriteFault},
      {ENOSPC, DosOperation::kWrite, doserr::kDiskFull},
      {ENOENT, DosOperation::kOpen, doserr::kFileNotFound},
      {ENOENT, DosOperation::kMakeDirectory, doserr::kPathNotFound},
      {ENOTDIR, DosOperation::kOpen, doserr::kPathNotFound},
      {EROFS, DosOperation::kCreate, doserr::kWriteProtected},
      {EMFILE, DosOperation::kOpen, doserr::kTooManyOpenFiles},
      {ENFILE, DosOperation::kCreate, doserr::kTooManyOpenFiles},
      {EBADF, DosOperation::kRead, doserr::kInvalidHandle},
      {EBUSY, DosOperation::kRemoveDirectory, doserr::kAccessDenied},
      {ELOOP, DosOperation::kOpen, doserr::kGeneralFailure},
  };
  // The same errno can mean different things: ENOENT is a missing file to an open but a missing
  // path to mkdir, and EIO is a read or a write fault by direction. Hence the operation is passed
  // along.
  for (const auto& c : cases) EXPECT_EQ(DosErrorFromErrno(c.error, c.op), c.expected) << "errno " << c.error;
}

TEST_F(FileTest, NulDiscardsAndConTestsAsTheConsole) {
  // The device is recognised by the name before the dot, so the text is accepted and dropped and
  // no host file appears.
  ASSERT_EQ(WriteTo("C:\\SUB\\NUL.TXT", "dropped"), 0);  // any directory, any extension
  EXPECT_FALSE(c_.Exists("sub/NUL.TXT"));
  EXPECT_EQ(ReadAll("nul"), "");
  // The directory before a device name must still exist.
  EXPECT_EQ(WriteTo("C:\\NOSUCH\\NUL", "x"), doserr::kPathNotFound);

  for (const char* name : {"CON", "C:\\SUB\\con.txt"}) {
    DosFile out, in;
    ASSERT_EQ(out.Create(name), 0) << name;
    EXPECT_TRUE(out.IsConsoleHandle()) << name;
    std::uint32_t written = 0;
    EXPECT_EQ(out.Write("x", 1, written), 0);
    ASSERT_EQ(in.OpenRead(name), 0) << name;
    EXPECT_TRUE(in.IsConsoleHandle()) << name;
  }
  EXPECT_FALSE(c_.Exists("CON"));
}

TEST_F(FileTest, PrinterIsFvxPrinterElseLprElseNotReady) {
  {
    ScopedEnv printer("FVX_PRINTER", c_.Path("printer.out"));
    // LPT1, PRN with an extension and lpt3 all reach the one file, each job added after the last.
    ASSERT_EQ(WriteTo("LPT1", "page one\r\n"), 0);
    ASSERT_EQ(WriteTo("C:\\SUB\\PRN.TXT", "page two\r\n"), 0);
    ASSERT_EQ(WriteTo("lpt3", "page three\r\n"), 0);
    EXPECT_EQ(c_.Read("printer.out"), "page one\r\npage two\r\npage three\r\n");  // appended, job after job
    DosFile f;
    EXPECT_EQ(f.OpenRead("LPT1"), doserr::kAccessDenied);  // the printer is written only
  }
  {
    // Linux answers writes to /dev/full with ENOSPC, which imitates a full disk; WriteTo passes
    // the error on whether Write or Close meets it.
    ScopedEnv printer("FVX_PRINTER", "/dev/full");
    EXPECT_EQ(WriteTo("LPT1", "no room"), doserr::kDiskFull);
  }
  {
    ScopedEnv printer("FVX_PRINTER", std::nullopt);
    // With no FVX_PRINTER and no lpr on the PATH, Create itself fails, before a byte is written.
    ScopedEnv path("PATH", c_.Path("sub"));  // no lpr there
    DosFile f;
    EXPECT_EQ(f.Create("LPT1"), doserr::kNotReady);
  }
  {
    // A spooler that takes the job: a stand-in lpr that stores its input.
    c_.File("bin/lpr", "#!/bin/sh\ncat > " + c_.Path("spooled") + "\n");
    fs::permissions(c_.Path("bin/lpr"), fs::perms::owner_all);
    ScopedEnv printer("FVX_PRINTER", std::nullopt);
    // The script calls cat, so the system directories stay on the PATH, behind the one that holds
    // lpr.
    ScopedEnv path("PATH", c_.Path("bin") + ":/usr/bin:/bin");
    ASSERT_EQ(WriteTo("PRN", "spooled page"), 0);
    // Reading the file straight after Close works only if Close waits for lpr to finish.
    EXPECT_EQ(c_.Read("spooled"), "spooled page");
  }
}

// Every name that reaches the viewed file: the open handle knows it by
// device and inode, whatever the spelling.
TEST(SameFile, EveryNameOfTheOpenFileAndNoOther) {
  TempTree c;
  c.File("long name.text", "viewed");
  c.File("other.txt", "other");
  c.Dir("sub");
  c.Link("link.txt", "long name.text");
  c.Link("sub/up.txt", "../long name.text");
  // A hard link is a second name for the same inode with no link to follow, so comparing resolved
  // paths would miss it.
  ASSERT_EQ(::link(c.Path("long name.text").c_str(), c.Path("hard.txt").c_str()), 0);
  ScopedCwd cwd(c.Path());
  DosSession session(c.Drive('C') + ";D=" + c.Path());
  DosFile viewed;
  ASSERT_EQ(viewed.OpenRead("C:\\LONGNA~1.TEX"), 0);
  const struct {
    const char* name;
    bool same;
  } cases[] = {
      {"C:\\LONGNA~1.TEX", true},       // the alias it was opened by
      {"c:\\long name.text", true},     // its long name
      {"C:\\LINK.TXT", true},           // a symbolic link
      {"C:\\SUB\\UP.TXT", true},        // a link in another directory
      {"C:\\HARD.TXT", true},           // a hard link
      {"D:\\LONGNA~1.TEX", true},       // a second drive on the same directory
      {"C:\\SUB\\..\\LONGNA~1.TEX", true},
      {"C:\\OTHER.TXT", false},
      {"C:\\MISSING.TXT", false},
      {"C:\\SUB", false},
      {"NUL", false},
      {"Q:\\LONGNA~1.TEX", false},
  };
  // A name that leads to a directory, a device or nothing at all answers false; there is no error
  // to handle.
  for (const auto& t : cases) EXPECT_EQ(viewed.SameFileAs(t.name), t.same) << t.name;
  DosFile closed;
  EXPECT_FALSE(closed.SameFileAs("C:\\LONGNA~1.TEX"));
}

// A name typed for a file to write: the host file spelt exactly so, else
// the DOS name's, else a new file named as typed. Notes.txt and notes.txt
// are NOTES.TXT and NOTES~1.TXT in the 8.3 view.
TEST(TypedName, TheExactHostNameComesFirst) {
  TempTree c;
  c.File("Notes.txt", "upper");
  // The two names differ by case alone, so the test needs a host file system that tells cases
  // apart.
  c.File("notes.txt", "lower");
  c.Dir("sub");
  c.Link("Link.txt", "notes.txt");
  ScopedCwd cwd(c.Path());
  DosSession session(c.Drive('C'));
  DosFile viewed;
  ASSERT_EQ(viewed.OpenRead("C:\\NOTES.TXT"), 0);   // Notes.txt
  const struct {
    const char* typed;
    bool exists;          // as FileExists(kAsTyped) tells
    const char* host;     // the host file Create(kAsTyped) writes
    bool same;            // SameFileAs(kAsTyped) the viewed Notes.txt
  } cases[] = {
      {"notes.txt", true, "notes.txt", false},
      {"Notes.txt", true, "Notes.txt", true},
      {"C:\\notes.txt", true, "notes.txt", false},
      {"NOTES.TXT", true, "Notes.txt", true},      // no such host name: the DOS name
      {"notes~1.txt", true, "notes.txt", false},
      {"notes.txt.", true, "notes.txt", false},    // DOS drops the trailing dot
      {"Link.txt", true, "notes.txt", false},      // a link: the file it leads to
      {"New.Txt", false, "New.Txt", false},
      {"sub\\Deep.Log", false, "sub/Deep.Log", false},
  };
  // Questions come first, on the untouched pair: notes.txt is found by its exact spelling and is
  // not the viewed file, though NOTES.TXT is the DOS name of Notes.txt.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.typed);
    EXPECT_EQ(FileExists(t.typed, LastName::kAsTyped), t.exists);
    EXPECT_EQ(viewed.SameFileAs(t.typed, LastName::kAsTyped), t.same);
  }
  // Each write replaces its target (a new inode), so they come after.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.typed);
    DosFile out;
    // For Link.txt the bytes must land in notes.txt; for New.Txt a file is made in that very
    // spelling.
    ASSERT_EQ(out.Create(t.typed, LastName::kAsTyped), 0);
    std::uint32_t written = 0;
    ASSERT_EQ(out.Write("new", 3, written), 0);
    ASSERT_EQ(out.Close(), 0);
    EXPECT_EQ(FileBytes(c.Path(t.host)), "new");
    for (const std::string other : {"Notes.txt", "notes.txt"}) {
      if (other != t.host) {
        EXPECT_NE(FileBytes(c.Path(other)), "new") << other << " untouched";
      }
    }
    // Put both back for the next case.
    c.File("Notes.txt", "upper");
    c.File("notes.txt", "lower");
  }
  // Without kAsTyped a new file gets its upper-case DOS name, as sub\new.txt became NEW.TXT in the
  // first test; here the typed case must stay.
  EXPECT_FALSE(fs::exists(c.Path("NEW.TXT"))) << "no upper-case twin of a new file";
}

}  // namespace
}  // namespace fvx::test
