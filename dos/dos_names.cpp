// The 8.3 view of host names; see dos_names.h for the rules and why the view
// depends on nothing but the set of names in a directory.
#include "dos/dos_names.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <cstdint>

namespace fvx::dosnames {

namespace {

bool IsShortNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '(':
    case ')': case '-': case '@': case '^': case '_': case '`': case '{':
    case '}': case '~':
      return true;
    default:
      return false;
  }
}

char AsciiUpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// One character of an alias: upper case when legal, else "_" (non-ASCII
// bytes included).
char AliasChar(char c) {
  const char upper = AsciiUpperChar(c);
  return IsShortNameChar(upper) ? upper : '_';
}

}  // namespace

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpperChar(c);
  return out;
}

bool IsLegalShortName(std::string_view name) {
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3)) return false;
  return std::all_of(base.begin(), base.end(), IsShortNameChar) &&
         std::all_of(ext.begin(), ext.end(), IsShortNameChar);
}

DeviceName DeviceOf(std::string_view name) {
  const std::string base = AsciiUpper(name.substr(0, name.find('.')));
  if (base == "NUL") return DeviceName::kNul;
  if (base == "CON") return DeviceName::kCon;
  if (base == "PRN") return DeviceName::kPrn;
  if (base == "LPT1") return DeviceName::kLpt1;
  if (base == "LPT2") return DeviceName::kLpt2;
  if (base == "LPT3") return DeviceName::kLpt3;
  return DeviceName::kNone;
}

bool IsReservedDeviceName(std::string_view name) {
  const std::string base = AsciiUpper(name.substr(0, name.find('.')));
  for (const char* device : {"NUL", "CON", "PRN", "AUX", "CLOCK$"}) {
    if (base == device) return true;
  }
  // COM1-COM9 and LPT1-LPT9.
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' &&
         base[3] <= '9';
}

namespace {

// The parts of every alias of a host name: the base before "~n" and the
// extension, both already mapped to the 8.3 set.
struct AliasParts {
  std::string base;
  std::string ext;
};

// Blanks, the leading dots and every dot but the last are dropped; what
// follows the last dot is the extension. Only 8 characters of the base are
// kept: a longer base is always cut, whatever the number.
AliasParts AliasPartsOf(std::string_view host_name) {
  std::size_t start = 0;
  while (start < host_name.size() && (host_name[start] == ' ' || host_name[start] == '.')) ++start;
  const auto last_dot = host_name.rfind('.');
  const bool has_ext = last_dot != std::string_view::npos && last_dot >= start;
  AliasParts parts;
  for (std::size_t i = start; i < host_name.size(); ++i) {
    const char c = host_name[i];
    if (c == ' ' || c == '.') continue;
    const bool in_ext = has_ext && i > last_dot;
    std::string& part = in_ext ? parts.ext : parts.base;
    if (part.size() < (in_ext ? 3u : 8u)) part += AliasChar(c);
  }
  if (parts.base.empty()) parts.base = "_";
  return parts;
}

// The stem an alias with a number of `digits` digits keeps of `base`: the
// base cut to leave room for "~" and the digits (at least one character).
std::string_view StemFor(std::string_view base, std::size_t digits) {
  const std::size_t suffix = digits + 1;
  if (base.size() + suffix <= 8) return base;
  return base.substr(0, 8 - std::min<std::size_t>(suffix, 7));
}

std::string ComposeAlias(std::string_view stem, long long n, std::string_view ext) {
  std::string alias(stem);
  alias += '~';
  alias += std::to_string(n);
  if (!ext.empty()) {
    alias += '.';
    alias.append(ext);
  }
  return alias;
}

std::size_t DigitsOf(long long n) { return std::to_string(n).size(); }

// The 8.3 names given so far, as positions in the table that holds them:
// open addressing on a power-of-two array, so a directory of 100,000 names
// costs two arrays and no allocation per name. A name is set in the table
// right after its position is taken here.
class TakenNames {
 public:
  TakenNames(const std::vector<NameEntry>& table, std::size_t most) : table_(table) {
    std::size_t size = 16;
    while (size < 2 * most) size *= 2;
    slots_.assign(size, kEmpty);
  }

  // Takes `name` for entry `index`; false when an entry holds it already.
  bool Take(std::string_view name, std::uint32_t index) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Hash(name) & mask;; at = (at + 1) & mask) {
      if (slots_[at] == kEmpty) {
        slots_[at] = index;
        return true;
      }
      if (table_[slots_[at]].dos == name) return false;
    }
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  static std::size_t Hash(std::string_view text) {  // FNV-1a
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }
  const std::vector<NameEntry>& table_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace

std::string AliasFor(std::string_view host_name, int n) {
  const AliasParts parts = AliasPartsOf(host_name);
  return ComposeAlias(StemFor(parts.base, DigitsOf(n)), n, parts.ext);
}

std::vector<NameEntry> BuildNameTable(std::vector<std::string> host_names, NameTableWork* work) {
  if (!std::is_sorted(host_names.begin(), host_names.end())) std::sort(host_names.begin(), host_names.end());
  host_names.erase(std::unique(host_names.begin(), host_names.end()), host_names.end());

  std::vector<NameEntry> table(host_names.size());
  TakenNames taken(table, table.size());
  std::vector<std::size_t> need_alias;
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    table[i].host = std::move(host_names[i]);
    if (table[i].host.size() <= 12) {  // no longer name is a legal 8.3 name
      std::string upper = AsciiUpper(table[i].host);
      if (IsLegalShortName(upper) && DeviceOf(upper) == DeviceName::kNone &&
          taken.Take(upper, static_cast<std::uint32_t>(i))) {
        table[i].dos = std::move(upper);
        continue;
      }
    }
    need_alias.push_back(i);
  }

  // An alias is STEM~N.EXT with N in decimal, so it names one (stem, N,
  // extension) and two names compete for an alias only when their stems and
  // extensions are equal for numbers of the same width. For each such
  // (stem, extension, width) a cursor keeps the smallest N that may still be
  // free: every N of that width below it is taken, and names are only ever
  // added, so a cursor never moves back. Each candidate is therefore tried
  // once per key instead of once per name that shares the stem.
  std::map<std::tuple<std::string, std::string, std::size_t>, long long> next_free;
  for (std::size_t i : need_alias) {
    const AliasParts parts = AliasPartsOf(table[i].host);
    long long first = 1;  // the smallest number of `digits` digits
    for (std::size_t digits = 1; table[i].dos.empty(); ++digits, first *= 10) {
      const std::string_view stem = StemFor(parts.base, digits);
      long long& n = next_free.try_emplace({std::string(stem), parts.ext, digits}, first).first->second;
      for (; n < first * 10; ++n) {
        if (work != nullptr) ++work->candidates;
        std::string alias = ComposeAlias(stem, n, parts.ext);
        if (taken.Take(alias, static_cast<std::uint32_t>(i))) {
          table[i].dos = std::move(alias);
          ++n;
          break;
        }
      }
    }
  }
  return table;
}

const NameEntry* FindByDosName(const std::vector<NameEntry>& table, std::string_view dos_name) {
  const std::string upper = AsciiUpper(dos_name);
  for (const NameEntry& e : table) {
    if (e.dos == upper) return &e;
  }
  for (const NameEntry& e : table) {
    if (AsciiUpper(e.host) == upper) return &e;
  }
  return nullptr;
}

const NameEntry* FindByHostName(const std::vector<NameEntry>& table, std::string_view host_name) {
  for (const NameEntry& e : table) {
    if (e.host == host_name) return &e;
  }
  return nullptr;
}

std::array<char, 11> FcbForm(std::string_view name) {
  std::array<char, 11> out;
  out.fill(' ');
  if (name == "." || name == "..") {
    std::copy(name.begin(), name.end(), out.begin());
    return out;
  }
  const auto fill = [&out](std::string_view field, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < field.size() && i < width; ++i) {
      if (field[i] == '*') {
        std::fill(out.begin() + static_cast<long>(at + i), out.begin() + static_cast<long>(at + width), '?');
        return;
      }
      out[at + i] = AsciiUpperChar(field[i]);
    }
  };
  const auto dot = name.find('.');
  fill(name.substr(0, dot), 0, 8);
  if (dot != std::string_view::npos) {
    std::string_view ext = name.substr(dot + 1);
    fill(ext.substr(0, ext.find('.')), 8, 3);
  }
  return out;
}

bool MatchesMask(std::string_view mask, std::string_view name) { return MatchesFcbMask(FcbForm(mask), name); }

bool MatchesFcbMask(const std::array<char, 11>& mask, std::string_view name) {
  if (std::all_of(mask.begin(), mask.end(), [](char c) { return c == '?'; })) return true;
  const auto n = FcbForm(name);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] != '?' && mask[i] != n[i]) return false;
  }
  return true;
}

}  // namespace fvx::dosnames
