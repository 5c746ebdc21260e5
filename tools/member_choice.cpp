// Member choice and DOS names; see member_choice.h.
#include "tools/member_choice.h"

#include <array>
#include <string_view>

#include "dos/dos_names.h"

namespace pkunzip {

namespace {

constexpr std::size_t kListedNameLength = 12;
constexpr std::string_view kRefusedCharacters = "*?<>|\";,=+[]:";

// Host bytes of the central directory whose systems separate with "\":
// MS-DOS (and OS/2 on FAT), Windows NTFS, VFAT.
constexpr std::array<int, 3> kBackslashHosts = {0, 11, 14};

constexpr std::array<std::string_view, 5> kDevices = {"NUL", "CON", "PRN", "AUX", "CLOCK$"};

// The device is judged by the text before the first dot, so NUL.TXT is refused like NUL; without a
// dot, find gives npos and the whole name is compared. COM1.LOG gives COM1 and is refused, while
// COM10 has five characters and passes.
bool IsDeviceName(std::string_view name) {
  const std::string_view base = name.substr(0, name.find('.'));
  for (std::string_view device : kDevices) {
    if (base == device) return true;
  }
  // COM1-COM9 and LPT1-LPT9.
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

// The high byte of made_by is the host: 0x0B14 >> 8 is 11, so "\" separates, while 0x0314 gives 3
// and "\" stays part of the name.
bool UsesBackslash(const ZipEntry& entry) {
  const int host = entry.made_by >> 8;
  for (int h : kBackslashHosts) {
    if (host == h) return true;
  }
  return false;
}

}  // namespace

bool IsValidDosName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // Without the unsigned cast, bytes from 0x80 up could be negative and be refused as control
    // bytes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || kRefusedCharacters.find(c) != std::string_view::npos) {
      return false;
    }
  }
  return !IsDeviceName(name);
}

std::string StoredBaseName(const ZipEntry& entry) {
  const char* separators = UsesBackslash(entry) ? "/\\" : "/";
  std::string name = entry.name;
  // Trailing separators go first, or "DOCS/SUB/" would give an empty name instead of SUB.
  while (!name.empty() && std::string_view(separators).find(name.back()) != std::string_view::npos) {
    name.pop_back();
  }
  const auto cut = name.find_last_of(separators);
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The chosen entry points into `entries`, so the vector must outlive the result unchanged.
MemberChoice ChooseMember(const std::vector<ZipEntry>& entries, const std::string& wanted) {
  using fvx::dosnames::AsciiUpper;
  std::vector<const ZipEntry*> matches;
  for (const auto& e : entries) {
    if (AsciiUpper(StoredBaseName(e)) == wanted) matches.push_back(&e);
  }
  // The prefix search runs only when no name is equal: LONGFILENAME finds longfilename.txt unless
  // a member is called exactly that.
  if (matches.empty() && wanted.size() == kListedNameLength) {
    for (const auto& e : entries) {
      if (AsciiUpper(StoredBaseName(e)).starts_with(wanted)) matches.push_back(&e);
    }
    if (matches.size() > 1) return {MemberChoice::Result::kAmbiguous, nullptr};
  }
  if (matches.empty()) return {MemberChoice::Result::kNotFound, nullptr};

  const ZipEntry* chosen = nullptr;
  for (const ZipEntry* e : matches) {
    if (e->IsRegularFile() && !e->IsEncrypted()) {
      chosen = e;
      break;
    }
  }
  if (chosen == nullptr) return {MemberChoice::Result::kNotPlainFile, nullptr};
  int same_name = 0;
  // Full stored names are compared, so A/X and B/X do not clash. The chosen entry counts itself,
  // hence the limit of 1; unzip selects by name and could not tell two equal ones apart.
  for (const auto& e : entries) same_name += e.name == chosen->name ? 1 : 0;
  if (same_name > 1) return {MemberChoice::Result::kStoredTwice, nullptr};
  return {MemberChoice::Result::kChosen, chosen};
}

}  // namespace pkunzip
