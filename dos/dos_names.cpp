// The 8.3 view of host names; see dos_names.h for the rules and why the view
// depends on nothing but the set of names in a directory.
#include "dos/dos_names.h"

#include "dos/short_name_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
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
// costs one array and no allocation per name. A name is set in the table
// right after its position is taken here.
class TakenNames {
 public:
  TakenNames(const ShortNameTable& table, std::size_t most) : table_(table) {
    std::size_t size = 16;
    while (size < 2 * most) size *= 2;
    slots_.assign(size, kEmpty);
  }

  // Takes `name` (upper case) for entry `index`; false when an entry holds
  // it already.
  bool Take(std::string_view name, std::uint32_t index) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Hash(name) & mask;; at = (at + 1) & mask) {
      if (slots_[at] == kEmpty) {
        slots_[at] = index;
        return true;
      }
      if (table_.DosEquals(slots_[at], name)) return false;
    }
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  static std::size_t Hash(std::string_view text) {  // FNV-1a
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }
  const ShortNameTable& table_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace

std::string AliasFor(std::string_view host_name, int n) {
  const AliasParts parts = AliasPartsOf(host_name);
  return ComposeAlias(StemFor(parts.base, DigitsOf(n)), n, parts.ext);
}

void ShortNameTable::Reserve(std::size_t names, std::size_t bytes) {
  records_.reserve(names);
  bytes_.reserve(bytes + 4 * names);
}

void ShortNameTable::Add(std::string_view host, unsigned char type) {
  records_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  bytes_ += static_cast<char>(type);
  bytes_ += static_cast<char>(host.size() & 0xFF);
  bytes_ += static_cast<char>(host.size() >> 8 & 0xFF);
  bytes_.append(host);
  bytes_ += '\0';
}

std::size_t ShortNameTable::DosInto(std::size_t i, char (&out)[kDosMax]) const {
  if (HasAlias(i)) {
    const std::uint32_t at = aliases_at_[i];
    const std::size_t length = at & 0xF;
    aliases_.copy(out, length, at >> 4);
    return length;
  }
  const std::string_view host = Host(i);  // a legal 8.3 name: at most 12 bytes
  for (std::size_t k = 0; k < host.size(); ++k) out[k] = AsciiUpperChar(host[k]);
  return host.size();
}

bool ShortNameTable::DosEquals(std::size_t i, std::string_view upper) const {
  if (HasAlias(i)) {
    const std::uint32_t at = aliases_at_[i];
    return std::string_view(aliases_).substr(at >> 4, at & 0xF) == upper;
  }
  const std::string_view host = Host(i);
  return host.size() == upper.size() &&
         std::equal(host.begin(), host.end(), upper.begin(), [](char h, char u) { return AsciiUpperChar(h) == u; });
}

void ShortNameTable::SetAlias(std::size_t i, std::string_view alias) {
  aliases_at_[i] = static_cast<std::uint32_t>(aliases_.size() << 4 | alias.size());
  aliases_.append(alias);
}

void ShortNameTable::Finish(NameTableWork* work) {
  const auto before = [this](std::uint32_t a, std::uint32_t b) { return NameAt(a) < NameAt(b); };
  if (!std::is_sorted(records_.begin(), records_.end(), before)) {
    // The first 8 bytes of a name, read big-endian and zero-padded, order
    // it as its bytes do; the names are compared whole only where those
    // tie. The padding after the last record lets every read take 8 bytes.
    bytes_.append(8, '\0');
    const auto* arena = reinterpret_cast<const unsigned char*>(bytes_.data());
    const auto prefix = [arena](std::uint32_t record) {
      const unsigned char* at = arena + record;
      const std::size_t length = at[1] | static_cast<std::size_t>(at[2]) << 8;
      std::uint64_t word = 0;
      std::memcpy(&word, at + 3, sizeof word);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
      return length >= 8 ? word : length == 0 ? 0 : word & ~std::uint64_t{0} << (64 - 8 * length);
    };
    std::sort(records_.begin(), records_.end(), [&](std::uint32_t a, std::uint32_t b) {
      const std::uint64_t x = prefix(a);
      const std::uint64_t y = prefix(b);
      return x != y ? x < y : before(a, b);
    });
    bytes_.resize(bytes_.size() - 8);
  }
  records_.erase(std::unique(records_.begin(), records_.end(),
                             [&before](std::uint32_t a, std::uint32_t b) { return !before(a, b); }),
                 records_.end());

  const std::size_t count = records_.size();
  aliases_at_.clear();  // none yet: every entry reads as its host name upper-cased
  std::vector<std::uint32_t> need_alias;
  {
    TakenNames taken(*this, count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view host = Host(i);
      if (host.size() <= kDosMax) {  // no longer name is a legal 8.3 name
        char upper[kDosMax];
        const std::size_t length = DosInto(i, upper);
        const std::string_view name(upper, length);
        if (IsLegalShortName(name) && DeviceOf(name) == DeviceName::kNone &&
            taken.Take(name, static_cast<std::uint32_t>(i))) {
          continue;
        }
      }
      need_alias.push_back(static_cast<std::uint32_t>(i));
    }
    // Until it has an alias an entry reads as its upper-cased host name, so
    // none that needs one may be taken before its alias is set: each alias
    // is set right after it is taken.

    // An alias is STEM~N.EXT with N in decimal, so it names one (stem, N,
    // extension) and two names compete for an alias only when their stems and
    // extensions are equal for numbers of the same width. For each such
    // (stem, extension, width) a cursor keeps the smallest N that may still be
    // free: every N of that width below it is taken, and names are only ever
    // added, so a cursor never moves back. Each candidate is therefore tried
    // once per key instead of once per name that shares the stem.
    if (!need_alias.empty()) aliases_at_.assign(count, kNoAlias);
    std::map<std::tuple<std::string, std::string, std::size_t>, long long> next_free;
    for (std::uint32_t i : need_alias) {
      const AliasParts parts = AliasPartsOf(Host(i));
      long long first = 1;  // the smallest number of `digits` digits
      for (std::size_t digits = 1; !HasAlias(i); ++digits, first *= 10) {
        const std::string_view stem = StemFor(parts.base, digits);
        long long& n = next_free.try_emplace({std::string(stem), parts.ext, digits}, first).first->second;
        for (; n < first * 10; ++n) {
          if (work != nullptr) ++work->candidates;
          const std::string alias = ComposeAlias(stem, n, parts.ext);
          if (taken.Take(alias, i)) {
            SetAlias(i, alias);
            ++n;
            break;
          }
        }
      }
    }
  }
  if (aliases_.empty()) std::vector<std::uint32_t>().swap(aliases_at_);
}

std::vector<NameEntry> BuildNameTable(std::vector<std::string> host_names, NameTableWork* work) {
  ShortNameTable names;
  for (const std::string& host : host_names) names.Add(host);
  host_names.clear();
  names.Finish(work);
  std::vector<NameEntry> table(names.Size());
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = {std::string(names.Host(i)), names.Dos(i)};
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
