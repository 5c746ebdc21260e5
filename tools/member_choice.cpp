// Member choice and DOS names; see member_choice.h.
#include "tools/member_choice.h"

#include <array>
#include <functional>
#include <string_view>

#include "dos/dos.h"
#include "dos/dos_names.h"

namespace pkunzip {

namespace {

constexpr std::size_t kListedNameLength = 12;
constexpr std::string_view kRefusedCharacters = "*?<>|\";,=+[]:";

// Host bytes of the central directory whose systems separate with "\":
// MS-DOS (and OS/2 on FAT), Windows NTFS, VFAT.
constexpr std::array<int, 3> kBackslashHosts = {0, 11, 14};

// The high byte of made_by is the host: 0x0B14 >> 8 is 11, so "\" separates, while 0x0314 gives 3
// and "\" stays part of the name.
bool UsesBackslash(const ZipEntry& entry) {
  const int host = entry.made_by >> 8;
  for (int h : kBackslashHosts) {
    if (host == h) return true;
  }
  return false;
}

using fvx::UpcaseString;

// The tier's matches decide: none of them a plain file, two different
// names among them, or one name stored twice, and nothing is chosen.
MemberChoice Decide(const std::vector<ZipEntry>& entries, const std::vector<const ZipEntry*>& matches) {
  const ZipEntry* chosen = nullptr;
  for (const ZipEntry* e : matches) {
    if (!e->IsRegularFile() || e->IsEncrypted()) continue;
    if (chosen != nullptr && chosen->name != e->name) return {MemberChoice::Result::kAmbiguous, nullptr};
    if (chosen == nullptr) chosen = e;
  }
  if (chosen == nullptr) return {MemberChoice::Result::kNotPlainFile, nullptr};
  int same_name = 0;
  for (const auto& e : entries) same_name += e.name == chosen->name ? 1 : 0;
  if (same_name > 1) return {MemberChoice::Result::kStoredTwice, nullptr};
  return {MemberChoice::Result::kChosen, chosen};
}

}  // namespace

bool IsValidDosName(const std::string& name) {
  if (name.empty() || name.back() == '.' || name.back() == ' ' || name.front() == ' ') return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || kRefusedCharacters.find(c) != std::string_view::npos) {
      return false;
    }
  }
  return !fvx::dosnames::IsReservedDeviceName(name);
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

std::string ListedName(const ZipEntry& entry) { return StoredBaseName(entry).substr(0, kListedNameLength); }

MemberChoice ChooseMember(const std::vector<ZipEntry>& entries, const std::string& member) {
  const std::string wanted = UpcaseString(member);
  using Test = std::function<bool(const std::string& base)>;
  std::vector<Test> tiers = {
      [&](const std::string& base) { return base == member; },
      [&](const std::string& base) { return UpcaseString(base) == wanted; },
  };
  if (member.size() == kListedNameLength) {
    tiers.push_back([&](const std::string& base) { return base.starts_with(member); });
    tiers.push_back([&](const std::string& base) { return UpcaseString(base).starts_with(wanted); });
  }
  for (const Test& test : tiers) {
    std::vector<const ZipEntry*> matches;
    for (const auto& e : entries) {
      if (test(StoredBaseName(e))) matches.push_back(&e);
    }
    if (!matches.empty()) return Decide(entries, matches);
  }
  return {MemberChoice::Result::kNotFound, nullptr};
}

MemberChoice ChooseMemberAt(const std::vector<ZipEntry>& entries, std::uint64_t position,
                            const std::string& member) {
  for (const auto& e : entries) {
    if (e.local_offset != position) continue;
    if (UpcaseString(ListedName(e)) != UpcaseString(member)) break;
    return Decide(entries, {&e});
  }
  return {MemberChoice::Result::kNotFound, nullptr};
}

}  // namespace pkunzip
