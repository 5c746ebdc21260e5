// The 8.3 view of host names; see dos_names.h for the rules and why the view
// depends on nothing but the set of names in a directory.
#include "dos/dos_names.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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

namespace {

// The stem and extension an alias is made of, before the stem is cut to
// make room for "~n".
struct AliasParts {
  std::string base;
  std::string ext;
};

AliasParts PartsOfAlias(std::string_view host_name) {
  std::string squeezed;
  for (char c : host_name) {
    if (c != ' ') squeezed += c;
  }
  const auto first = squeezed.find_first_not_of('.');
  squeezed.erase(0, first == std::string::npos ? squeezed.size() : first);

  const auto last_dot = squeezed.rfind('.');
  AliasParts parts;
  for (std::size_t i = 0; i < squeezed.size(); ++i) {
    if (squeezed[i] == '.') continue;  // every dot but the last is dropped
    (last_dot != std::string::npos && i > last_dot ? parts.ext : parts.base) += AliasChar(squeezed[i]);
  }
  if (parts.base.empty()) parts.base = "_";
  if (parts.ext.size() > 3) parts.ext.resize(3);
  return parts;
}

// The stem as it stands before "~n" when n has `digits` digits: cut so the
// alias keeps to 8 characters (at least one character of it stays).
std::string StemFor(const AliasParts& parts, std::size_t digits) {
  const std::size_t suffix = digits + 1;
  if (parts.base.size() + suffix <= 8) return parts.base;
  return parts.base.substr(0, 8 - std::min<std::size_t>(suffix, 7));
}

std::string AliasOf(const AliasParts& parts, int n) {
  const std::string number = std::to_string(n);
  std::string alias = StemFor(parts, number.size()) + "~" + number;
  if (!parts.ext.empty()) alias += "." + parts.ext;
  return alias;
}

}  // namespace

std::string AliasFor(std::string_view host_name, int n) { return AliasOf(PartsOfAlias(host_name), n); }

// Aliases are tried from ~1 up. Names whose stems are cut alike try the
// same aliases for the numbers of one length, and an alias once taken stays
// taken; so for each cut stem the search goes on from the number after the
// last one given. A directory of thousands of alike long names
// ("photo_2023_0001.jpeg" ...) then costs about one try per name instead
// of one per name before it.
std::vector<NameEntry> BuildNameTable(std::vector<std::string> host_names) {
  if (!std::is_sorted(host_names.begin(), host_names.end())) {
    std::sort(host_names.begin(), host_names.end());
  }
  host_names.erase(std::unique(host_names.begin(), host_names.end()), host_names.end());

  std::vector<NameEntry> table(host_names.size());
  std::unordered_set<std::string> taken;
  taken.reserve(host_names.size());
  std::vector<std::size_t> need_alias;
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    std::string upper = AsciiUpper(host_names[i]);
    table[i].host = std::move(host_names[i]);
    if (IsLegalShortName(upper) && DeviceOf(upper) == DeviceName::kNone && !taken.contains(upper)) {
      taken.insert(upper);
      table[i].dos = std::move(upper);
    } else {
      need_alias.push_back(i);
    }
  }
  // The next number to try, by cut stem, extension and length of number.
  std::unordered_map<std::string, int> next_number;
  for (std::size_t i : need_alias) {
    const AliasParts parts = PartsOfAlias(table[i].host);
    for (std::size_t digits = 1, low = 1; table[i].dos.empty(); ++digits, low *= 10) {
      const std::string key = StemFor(parts, digits) + "." + parts.ext + "/" + std::to_string(digits);
      int& next = next_number.try_emplace(key, static_cast<int>(low)).first->second;
      for (; next < static_cast<int>(low * 10) && table[i].dos.empty(); ++next) {
        std::string alias = AliasOf(parts, next);
        if (taken.insert(alias).second) table[i].dos = std::move(alias);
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

bool MatchesMask(std::string_view mask, std::string_view name) {
  const auto m = FcbForm(mask);
  const auto n = FcbForm(name);
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (m[i] != '?' && m[i] != n[i]) return false;
  }
  return true;
}

}  // namespace fvx::dosnames
