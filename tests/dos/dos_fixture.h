// Helpers of the DOS layer's tests: a temporary directory tree to mount as
// a drive, scoped environment and working directory, running programs
// (zip, the built tools) without a shell, and ZIP archives built byte by
// byte for member names that zip itself would not store.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "dos/dos.h"
#include "dos/dos_spawn.h"

namespace fvx::test {

namespace fs = std::filesystem;

class TempTree {
 public:
  TempTree() {
    std::string pattern = (fs::temp_directory_path() / "fvx-dos-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = fs::canonical(pattern);
  }
  ~TempTree() {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  std::string Path(const std::string& rel = "") const { return rel.empty() ? root_.string() : (root_ / rel).string(); }
  // "C=<root>" for a DosSession.
  std::string Drive(char letter = 'C', const std::string& rel = "") const {
    return std::string{letter} + "=" + Path(rel);
  }

  void File(const std::string& rel, const std::string& content = "x") const {
    fs::create_directories(fs::path(Path(rel)).parent_path());
    std::ofstream(Path(rel), std::ios::binary) << content;
  }
  void Dir(const std::string& rel) const { fs::create_directories(Path(rel)); }
  void Link(const std::string& rel, const std::string& target) const { fs::create_symlink(target, Path(rel)); }
  std::string Read(const std::string& rel) const { return FileBytes(Path(rel)); }
  bool Exists(const std::string& rel) const { return fs::exists(fs::symlink_status(Path(rel))); }
  // The names in a directory, sorted.
  std::vector<std::string> Names(const std::string& rel = "") const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Path(rel))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every path below the root, sorted: what a test checks when nothing
  // else may have been written.
  std::vector<std::string> AllPaths() const {
    std::vector<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root_)) paths.push_back(fs::relative(e.path(), root_).string());
    std::sort(paths.begin(), paths.end());
    return paths;
  }

 private:
  fs::path root_;
};

class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~ScopedCwd() { fs::current_path(old_); }
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  fs::path old_;
};

inline std::string BuildDir() {
  const char* dir = std::getenv("FVX_BUILD_DIR");
  return dir != nullptr ? dir : ProgramDirectory();  // the tests are built beside the tools
}

// Runs a program (a path, or a name on PATH) with `argv`, the current
// environment plus `env`, in `cwd`; its exit status.
inline int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const std::string& cwd = "") {
  ChildSpec child;
  child.program = argv[0].find('/') != std::string::npos ? argv[0] : FindOnPath(argv[0]);
  child.argv = argv;
  child.env = ChildEnvironment({}, env);
  child.cwd = cwd;
  int pid = -1;
  if (child.program.empty() || SpawnChild(child, pid) != 0) return -1;
  return WaitChild(pid);
}

// zip run in `dir` on names relative to it, no wildcard processing ("-nw"),
// symlinks stored as symlinks ("-y").
inline void Zip(const TempTree& tree, const std::string& dir, const std::string& archive,
                const std::vector<std::string>& names) {
  std::vector<std::string> argv = {"zip", "-q", "-nw", "-y", "-r", tree.Path(archive)};
  argv.insert(argv.end(), names.begin(), names.end());
  ASSERT_EQ(RunProgram(argv, {}, tree.Path(dir)), 0) << "zip " << archive;
}

// Host bytes of the central directory: the system an archive was made on.
inline constexpr std::uint16_t kMadeOnUnix = 0x031E;
inline constexpr std::uint16_t kMadeOnDos = 0x0014;

// A ZIP archive of stored (uncompressed) members written byte by byte, for
// names that zip would not store as given.
inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& members,
                             std::uint16_t made_by = kMadeOnUnix) {
  const auto crc32 = [](const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
      crc ^= c;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  };
  std::string out, central;
  const auto put = [](std::string& s, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  for (const auto& [name, data] : members) {
    const auto offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = crc32(data);
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto name_length = static_cast<std::uint32_t>(name.size());
    put(out, 0x04034b50, 4), put(out, 10, 2), put(out, 0, 2), put(out, 0, 2);
    put(out, 0, 2), put(out, 0x21, 2), put(out, crc, 4), put(out, size, 4), put(out, size, 4);
    put(out, name_length, 2), put(out, 0, 2);
    out += name + data;
    put(central, 0x02014b50, 4), put(central, made_by, 2), put(central, 10, 2), put(central, 0, 2);
    put(central, 0, 2), put(central, 0, 2), put(central, 0x21, 2), put(central, crc, 4);
    put(central, size, 4), put(central, size, 4), put(central, name_length, 2), put(central, 0, 2);
    put(central, 0, 2), put(central, 0, 2), put(central, 0, 2),
        put(central, made_by == kMadeOnUnix ? 0100644u << 16 : 0x20u, 4);
    put(central, offset, 4);
    central += name;
  }
  const auto count = static_cast<std::uint32_t>(members.size());
  const auto central_offset = static_cast<std::uint32_t>(out.size());
  out += central;
  put(out, 0x06054b50, 4), put(out, 0, 2), put(out, 0, 2), put(out, count, 2), put(out, count, 2);
  put(out, static_cast<std::uint32_t>(central.size()), 4), put(out, central_offset, 4), put(out, 0, 2);
  return out;
}

}  // namespace fvx::test
