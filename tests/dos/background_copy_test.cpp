// The background copy: a source drained into a private file in a thread,
// how each end is told (the whole stream, damage, a read error, Stop, a
// full disk, the size limit), the file gone with the copy, and a copy
// standing in for a DOS path while it is viewed.
#include "dos/background_copy.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "dos/viewed_copy.h"
#include "tests/dos/dos_fixture.h"
#include "tests/support/file_size_limit.h"

namespace fvx::test {
namespace {

using namespace std::chrono_literals;

// `text` in pieces of at most 1000 bytes, then `end`; endless when `end`
// is kNone (the text over and over).
class TextSource final : public ByteSource {
 public:
  TextSource(std::string text, SourceEnd end) : text_(std::move(text)), end_(end) {}
  SourceRead Read(std::uint8_t* buffer, std::size_t room) override {
    if (end_ == SourceEnd::kNone && at_ == text_.size()) at_ = 0;
    const std::size_t n = std::min({room, std::size_t{1000}, text_.size() - at_});
    std::memcpy(buffer, text_.data() + at_, n);
    at_ += n;
    SourceRead read{.got = n};
    if (at_ == text_.size() && end_ != SourceEnd::kNone) {
      read.end = end_;
      read.error = end_ == SourceEnd::kReadError ? 30 : 0;
    }
    return read;
  }

 private:
  std::string text_;
  SourceEnd end_;
  std::size_t at_ = 0;
};

std::string Numbers(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(i) + "\n";
  return text;
}

class Copy : public ::testing::Test {
 protected:
  TempTree tmp_;
  ScopedEnv tmpdir_{"TMPDIR", tmp_.Path()};
};

TEST_F(Copy, EachEndOfTheSourceIsToldAndTheBytesBeforeItStay) {
  const std::string text = Numbers(5000);
  struct Case {
    SourceEnd source_end;
    CopyEnd end;
    DosError error;
  };
  for (const Case& c : {Case{SourceEnd::kEnd, CopyEnd::kComplete, 0},
                        Case{SourceEnd::kDamaged, CopyEnd::kDamaged, 0},
                        Case{SourceEnd::kReadError, CopyEnd::kReadError, 30}}) {
    BackgroundCopy copy(std::make_unique<TextSource>(text, c.source_end), "UNPACKED", 1 << 30);
    ASSERT_EQ(copy.SetupError(), 0);
    ASSERT_TRUE(copy.WaitDone(10s));
    EXPECT_EQ(copy.End(), c.end) << static_cast<int>(c.source_end);
    EXPECT_EQ(copy.Error(), c.error);
    EXPECT_EQ(copy.Copied(), static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(FileBytes(copy.HostFile()), text);
  }
}

TEST_F(Copy, AnEndlessSourceStopsOnRequestAtTheLimitAndAtTheFileSizeLimit) {
  {
    BackgroundCopy copy(std::make_unique<TextSource>(Numbers(100), SourceEnd::kNone), "C", 1 << 30);
    EXPECT_FALSE(copy.WaitDone(20ms));
    copy.Stop();
    EXPECT_EQ(copy.End(), CopyEnd::kStopped);
    EXPECT_EQ(static_cast<std::int64_t>(FileBytes(copy.HostFile()).size()), copy.Copied());
  }
  {
    BackgroundCopy copy(std::make_unique<TextSource>(Numbers(100), SourceEnd::kNone), "C", 12345);
    ASSERT_TRUE(copy.WaitDone(10s));
    EXPECT_EQ(copy.End(), CopyEnd::kTooLarge);
    EXPECT_EQ(copy.Copied(), 12345);
  }
  {
    // An exploding source meets a full disk: what fitted stays.
    ScopedFileSizeLimit limit(64 * 1024);
    BackgroundCopy copy(std::make_unique<TextSource>(Numbers(100), SourceEnd::kNone), "C", 1 << 30);
    ASSERT_TRUE(copy.WaitDone(10s));
    EXPECT_EQ(copy.End(), CopyEnd::kDiskFull);
    EXPECT_EQ(copy.Error(), doserr::kDiskFull);
    EXPECT_EQ(copy.Copied(), 64 * 1024);
    EXPECT_EQ(FileBytes(copy.HostFile()).size(), 64U * 1024);
  }
}

TEST_F(Copy, TheFileAndItsDirectoryGoWithTheCopyAndNoOneElseMayReadThem) {
  std::string file;
  {
    BackgroundCopy copy(std::make_unique<TextSource>("abc", SourceEnd::kEnd), "UNPACKED", 100);
    ASSERT_TRUE(copy.WaitDone(10s));
    file = copy.HostFile();
    ASSERT_TRUE(file.starts_with(tmp_.Path() + "/")) << file;
    const auto dir = fs::path(file).parent_path();
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(fs::path(file).parent_path()));
}

TEST_F(Copy, ACopyStandsInForItsPathUnderThePathsNameUntilCleared) {
  TempTree c;
  c.File("LOG.GZ", "the raw bytes");
  ScopedCwd cwd(c.Path());
  DosSession dos(c.Drive());
  BackgroundCopy copy(std::make_unique<TextSource>("the unpacked bytes", SourceEnd::kEnd), "U", 100);
  ASSERT_TRUE(copy.WaitDone(10s));
  auto read = [](const std::string& path, std::string& name) {
    DosFile file;
    if (file.OpenRead(path) != doserr::kOk) return std::string("(no open)");
    name = file.Name();
    char buffer[64];
    std::uint32_t got = 0;
    file.Read(buffer, sizeof buffer, got);
    return std::string(buffer, got);
  };
  std::string name;
  SetViewedCopy("log.gz", copy.HostFile());  // any form of the path
  EXPECT_EQ(read("C:\\LOG.GZ", name), "the unpacked bytes");
  EXPECT_EQ(name, "C:\\LOG.GZ");
  EXPECT_EQ(read("C:\\OTHER.GZ", name), "(no open)") << "only that path";
  {
    // The copy on view is the file it stands for: a block is never written
    // over that file (nor over the copy), whatever else may be.
    c.File("OTHER.TXT", "another file");
    DosFile viewed;
    ASSERT_EQ(viewed.OpenRead("C:\\LOG.GZ"), doserr::kOk);
    EXPECT_TRUE(viewed.SameFileAs("C:\\LOG.GZ"));
    EXPECT_TRUE(viewed.SameFileAs("c:\\log.gz", LastName::kAsTyped));
    EXPECT_FALSE(viewed.SameFileAs("C:\\OTHER.TXT"));
  }
  ClearViewedCopy("C:\\LOG.GZ");
  EXPECT_EQ(read("C:\\LOG.GZ", name), "the raw bytes");
}

}  // namespace
}  // namespace fvx::test
