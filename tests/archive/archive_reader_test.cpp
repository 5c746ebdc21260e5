// The archive library's wrapper: compressed streams recognised by their
// first bytes and read as their unpacked bytes (each format made with its
// Debian tool), damaged streams, and the listings and member data of the
// archives other than ZIP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "tests/support/packed_files.h"
#include "tests/support/temp_dir.h"

namespace fvx::archive {
namespace {

using fvx::test::Filtered;
using fvx::test::HaveTool;
using fvx::test::WriteBytes;

// Every byte of the source, and how it ended.
struct Drained {
  // Holds what came so far even when the source ends in damage, so a test can compare a partial
  // result.
  std::string bytes;
  // Still kNone after Drain if the source never reported an end; a test that expects kEnd or
  // kDamaged then fails.
  SourceEnd end = SourceEnd::kNone;
};

// Calls Read with a buffer of `room` bytes until the source reports an end. The cap of a million
// rounds turns a source that never ends into a failed check instead of a hung test run.
Drained Drain(ByteSource& source, std::size_t room = 4096) {
  Drained drained;
  std::vector<std::uint8_t> buffer(room);
  for (int round = 0; round < 1000000; ++round) {
    const SourceRead read = source.Read(buffer.data(), buffer.size());
    // The bytes are taken before the end is looked at: one read may bring both the last bytes and
    // the end, and the other order would lose them.
    drained.bytes.append(reinterpret_cast<const char*>(buffer.data()), read.got);
    if (read.end != SourceEnd::kNone) {
      drained.end = read.end;
      break;
    }
  }
  return drained;
}

// Each line carries its own number, so a piece that is lost, doubled or out of place shows up in a
// comparison. Text(100) is 1192 bytes, Text(5000) is 68893 and Text(40000) is 588894.
std::string Text(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += "log line " + std::to_string(i) + "\n";
  return text;
}

// Gives each test a temporary directory of its own. Write puts bytes there and returns the host
// path, the form the archive functions take.
class ArchiveReader : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const auto path = temp_.Path() / name;
    WriteBytes(path, bytes);
    return path.string();
  }
  fvx::test::TempDir temp_{"fvx-archive"};
};

// Packs one text with each tool and checks three things in turn: the format is recognised, the
// stream opens, and it drains to the same text with a regular end.
TEST_F(ArchiveReader, EachCompressionIsKnownByItsBytesAndUnpacksWhole) {
  const std::string text = Text(5000);
  struct Case {
    const char* tool;
    const char* filter;
    Compression compression;
  };
  const Case cases[] = {
      {"gzip", "gzip -c", Compression::kGzip},   {"bzip2", "bzip2 -c", Compression::kBzip2},
      {"xz", "xz -c", Compression::kXz},         {"xz", "xz --format=lzma -c", Compression::kLzma},
      {"zstd", "zstd -q -c", Compression::kZstd}, {"lz4", "lz4 -q -c", Compression::kLz4},
      {"lzip", "lzip -c", Compression::kLzip},
  };
  for (const Case& c : cases) {
    // A missing tool fails the test but does not stop it, so the other formats are still tried.
    if (!HaveTool(c.tool)) {
      ADD_FAILURE() << c.tool << " is not installed";
      continue;
    }
    const std::string packed = Filtered(temp_.Path(), c.filter, text);
    // No output means the tool itself failed. Stopping here keeps that from looking like a fault
    // in recognising the format.
    ASSERT_FALSE(packed.empty()) << c.filter;
    // The name says nothing: the bytes decide.
    const std::string path = Write("PACKED.TXT", packed);
    EXPECT_EQ(CompressionOfFile(path), c.compression) << c.filter;
    auto source = OpenUnpacked(path);
    ASSERT_NE(source, nullptr) << c.filter;
    const Drained drained = Drain(*source);
    EXPECT_EQ(drained.end, SourceEnd::kEnd) << c.filter;
    EXPECT_EQ(drained.bytes, text) << c.filter;
  }
  // The old compress format, by hand: no packaged tool here writes it.
  const std::string path = Write("OLD.Z", fvx::test::CompressedLiterals("compressed long ago\n"));
  // These bytes come from a helper and not from a tool, so this format needs no entry in the table
  // and no HaveTool check.
  EXPECT_EQ(CompressionOfFile(path), Compression::kCompress);
  auto source = OpenUnpacked(path);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(Drain(*source).bytes, "compressed long ago\n");
}

TEST_F(ArchiveReader, PlainBytesAreNoCompression) {
  // The entry with an explicit length of 13 holds zero bytes. Built from the bare literal it would
  // end at the first of them, and only its first character would be tested.
  const std::vector<std::string> heads = {
      "",
      "\x1F",                          // half a signature
      "BZh is how it begins",          // bzip2 needs its block size digit
      "]] a line of brackets ]]]]]]]",  // 0x5D, but no LZMA properties follow
      std::string("]\x00\x00\x01\x00\x12\x34\x56\x78\x9A\xBC\xDE\xF0", 13),  // a size of 2^64 - ish
      "plain text\n",
  };
  // Each head is passed with its own size, so the one-byte and the empty entry also check that a
  // short buffer is accepted and gives kNone.
  for (const std::string& head : heads) {
    EXPECT_EQ(CompressionOf(reinterpret_cast<const std::uint8_t*>(head.data()), head.size()),
              Compression::kNone)
        << head;
  }
  // A path that cannot be read as a file gives the same answer as plain bytes. PrepareToOpen
  // relies on this: on kNone it returns, and the name is opened the ordinary way.
  EXPECT_EQ(CompressionOfFile((temp_.Path() / "MISSING").string()), Compression::kNone);
  EXPECT_EQ(CompressionOfFile(temp_.Path().string()), Compression::kNone) << "a directory";
}

// Cuts packed streams in half and checks that the reader delivers a true beginning of the text and
// then reports damage.
TEST_F(ArchiveReader, ADamagedStreamGivesWhatCameBeforeTheDamage) {
  // Small reads, and reads of a megabyte as the viewer's copy makes them:
  // a read that meets the damage still gives the bytes before it.
  const std::string text = Text(40000);
  // The whole text, 588894 bytes, fits in one read of 1048576, so there the damage falls inside a
  // read that already holds good bytes. With reads of 4096 many whole reads come before it.
  for (const std::size_t room : {std::size_t{4096}, std::size_t{1} << 20}) {
    for (const char* filter : {"gzip -c", "xz -c", "zstd -q -c"}) {
      const std::string packed = Filtered(temp_.Path(), filter, text);
      ASSERT_FALSE(packed.empty()) << filter;
      // The first half keeps the signature, so the stream is still recognised and opened; the
      // trouble only appears while it is read.
      const std::string broken = packed.substr(0, packed.size() / 2);
      auto source = OpenUnpacked(Write("BROKEN.GZ", broken));
      ASSERT_NE(source, nullptr);
      const Drained drained = Drain(*source, room);
      EXPECT_EQ(drained.end, SourceEnd::kDamaged) << filter << ", reads of " << room;
      // Guards against a reader that reports the damage but drops what it had. A quarter of the
      // text is 147223 bytes, a loose bound because the formats give back different amounts from
      // half a stream.
      EXPECT_GT(drained.bytes.size(), text.size() / 4) << filter << ", reads of " << room;
      EXPECT_LT(drained.bytes.size(), text.size());
      // Compares only as many bytes of the text as were delivered. A wrong byte just before the
      // damage would fail here even though the sizes look right.
      EXPECT_EQ(text.compare(0, drained.bytes.size(), drained.bytes), 0)
          << filter << ": the bytes before the damage are the file's";
    }
  }
}

// Archives made by their tools from one tree: src/README.TXT, src/sub/NUMBERS.TXT.
class Archives : public ArchiveReader {
 protected:
  // Builds the tree before each test, because the commands given to Make name src relative to the
  // temporary directory.
  void SetUp() override {
    std::filesystem::create_directories(temp_.Path() / "src" / "sub");
    WriteBytes(temp_.Path() / "src" / "README.TXT", "the readme\n");
    WriteBytes(temp_.Path() / "src" / "sub" / "NUMBERS.TXT", Text(100));
  }
  // Runs a shell command inside the temporary directory and returns the path of `name` there. The
  // command must create a file of exactly that name, since the path is built from `name` alone. A
  // failing command is recorded, but the path is still returned.
  std::string Make(const std::string& name, const std::string& command) {
    const std::string path = (temp_.Path() / name).string();
    EXPECT_TRUE(fvx::test::Run("cd '" + temp_.Path().string() + "' && (" + command + ") >/dev/null 2>&1"))
        << command;
    return path;
  }
};

TEST_F(Archives, EachKindListsItsEntriesAndGivesAMembersData) {
  // `method` is the text the listing must report. For a compressed tar it names the compression:
  // SRC.TGZ gives "GZIP", while the bare SRC.TAR gives "TAR".
  struct Case {
    const char* name;
    const char* command;
    const char* method;
  };
  const Case cases[] = {
      {"SRC.TAR", "tar cf SRC.TAR src", "TAR"},
      {"SRC.TGZ", "tar czf SRC.TGZ src", "GZIP"},
      {"SRC.TXZ", "tar cJf SRC.TXZ src", "XZ"},
      {"SRC.TZS", "tar --zstd -cf SRC.TZS src", "ZSTD"},
      {"SRC.7Z", "7z a -bd SRC.7Z src", "7Z"},
      {"SRC.CPI", "find src | cpio -o -H newc > SRC.CPI", "CPIO"},
      {"SRC.ISO", "genisoimage -quiet -R -o SRC.ISO -graft-points src=src", "ISO"},
  };
  for (const Case& c : cases) {
    const std::string path = Make(c.name, c.command);
    ASSERT_TRUE(IsArchive(path)) << c.name;
    // The room for 300 entries is far more than the tree needs, so `more` has to stay false.
    const ArchiveListing listing = ListArchive(path, 300);
    EXPECT_EQ(listing.method, c.method) << c.name;
    EXPECT_FALSE(listing.more);
    // Starts one past the last index to mean "not found"; the ASSERT_LT below then stops the test
    // before the entry is used.
    std::size_t readme = listing.entries.size();
    bool directory_seen = false;
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
      const ArchiveEntry& e = listing.entries[i];
      // Looked up by path because the tools store the tree in different orders, and some list
      // directories before the files.
      if (e.path == "src/README.TXT") readme = i;
      directory_seen = directory_seen || e.kind == EntryKind::kDirectory;
    }
    ASSERT_LT(readme, listing.entries.size()) << c.name;
    // "the readme\n" is 11 bytes long.
    EXPECT_EQ(listing.entries[readme].size, 11) << c.name;
    EXPECT_EQ(listing.entries[readme].kind, EntryKind::kFile) << c.name;
    EXPECT_TRUE(directory_seen) << c.name;
    // A member is opened by its index in the listing, directories counted, so the index found
    // above must be passed on unchanged.
    auto member = OpenMember(path, readme);
    ASSERT_NE(member, nullptr) << c.name;
    EXPECT_EQ(Drain(*member).bytes, "the readme\n") << c.name;
  }
  // ar holds plain files only.
  const std::string ar = Make("LIB.A", "ar rc LIB.A src/README.TXT");
  const ArchiveListing listing = ListArchive(ar, 300);
  ASSERT_EQ(listing.entries.size(), 1U);
  EXPECT_EQ(listing.method, "AR");
  // The command names src/README.TXT, but ar stores only the last part of the path.
  EXPECT_EQ(listing.entries[0].path, "README.TXT");
}

TEST_F(Archives, ASparseMembersHolesReadAsZerosToItsEnd) {
  // Data, a hole, data, and a hole that ends the file.
  std::string bytes(400000, '\0');
  // The expected bytes are data at 0 to 4, zeros up to 299999, data at 300000 to 300004, and zeros
  // up to 399999.
  bytes.replace(0, 5, "head\n");
  bytes.replace(300000, 5, "tail\n");
  // truncate lengthens the file without writing, which leaves the holes, and >> appends at the new
  // end. tar needs -S to store them as holes; otherwise they would be ordinary zeros and the test
  // would prove nothing.
  const std::string make =
      "printf 'head\\n' > HOLES.TXT && truncate -s 300000 HOLES.TXT && "
      "printf 'tail\\n' >> HOLES.TXT && truncate -s 400000 HOLES.TXT && "
      "tar -cSf HOLES.TAR HOLES.TXT";
  const std::string path = Make("HOLES.TAR", make);
  // Checks the file made by the shell first, so a later difference can only come from the archive
  // or its reader.
  ASSERT_EQ(fvx::test::FileBytes(temp_.Path() / "HOLES.TXT"), bytes);
  auto member = OpenMember(path, 0);
  ASSERT_NE(member, nullptr);
  // One read has room for the whole member, so it may have to cross from data into a hole and
  // back.
  const Drained drained = Drain(*member, std::size_t{1} << 20);
  EXPECT_EQ(drained.end, SourceEnd::kEnd);
  // Compared before the contents, so a closing hole that is cut off shows as a short length.
  EXPECT_EQ(drained.bytes.size(), bytes.size());
  EXPECT_EQ(drained.bytes, bytes);
}

TEST_F(Archives, FilesThatAreNoArchiveOfOursAreNotListed) {
  const std::vector<std::string> paths = {
      Write("PLAIN.TXT", Text(100)),
      Write("LOG.GZ", Filtered(temp_.Path(), "gzip -c", Text(100))),  // compressed, no archive
      Make("DOCS.ZIP", "zip -q -r DOCS.ZIP src"),                      // ZIP keeps its own reader
      Write("EMPTY", ""),
      temp_.Path().string(),
  };
  // Both functions are asked, since a caller may use either one first: ListArchive has to refuse
  // such a path itself and not count on IsArchive having been called.
  for (const std::string& path : paths) {
    EXPECT_FALSE(IsArchive(path)) << path;
    EXPECT_FALSE(ListArchive(path, 300).is_archive) << path;
  }
}

TEST_F(Archives, AListingStopsAtItsCapacityAndSaysThereWasMore) {
  std::vector<fvx::test::TarEntry> entries;
  // Makes M1.TXT to M5.TXT, each holding one byte.
  for (int i = 1; i <= 5; ++i) entries.push_back({"M" + std::to_string(i) + ".TXT", "x"});
  const std::string path = Write("FIVE.TAR", fvx::test::TarOf(entries));
  const ArchiveListing three = ListArchive(path, 3);
  EXPECT_EQ(three.entries.size(), 3U);
  EXPECT_TRUE(three.more);
  // A capacity equal to the number of entries is the edge case: all five fit, so `more` must be
  // false although the listing is full.
  const ArchiveListing all = ListArchive(path, 5);
  EXPECT_EQ(all.entries.size(), 5U);
  EXPECT_FALSE(all.more);
  // Indexes count from 0, so 5 is the first one past the end and gives a null pointer.
  EXPECT_EQ(OpenMember(path, 5), nullptr) << "no sixth entry";
}

TEST_F(Archives, LinksAndDevicesAreToldApartFromFiles) {
  // Each entry is a name, its data, then the tar type character and the link's target where given:
  // '2' is a symbolic link, '1' a hard link, '3' a character device and '5' a directory.
  const std::string path = Write(
      "HOSTILE.TAR", fvx::test::TarOf({{"../../ESCAPE.TXT", "up and out"},
                                       {"/etc/ABS.TXT", "absolute"},
                                       {"LINK.TXT", "", '2', "/etc/passwd"},
                                       {"HARD.TXT", "", '1', "../../ESCAPE.TXT"},
                                       {"TTY", "", '3'},
                                       {"DIR/", "", '5'}}));
  const ArchiveListing listing = ListArchive(path, 300);
  // Must stop the test on any other count, because the loop below indexes both lists up to 5.
  ASSERT_EQ(listing.entries.size(), 6U);
  // In the order of the entries above. Both sorts of link count as kLink, and the device falls
  // under kOther.
  const EntryKind kinds[] = {EntryKind::kFile, EntryKind::kFile, EntryKind::kLink,
                             EntryKind::kLink, EntryKind::kOther, EntryKind::kDirectory};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(listing.entries[i].kind, kinds[i]) << listing.entries[i].path;
  }
  EXPECT_EQ(listing.entries[0].path, "../../ESCAPE.TXT") << "names come as stored";
}

}  // namespace
}  // namespace fvx::archive
