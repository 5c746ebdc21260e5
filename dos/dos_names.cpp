// The 8.3 view of host names; see dos_names.h for the rules and why the view
// depends on nothing but the set of names in a directory.
#include "dos/dos_names.h"

#include <algorithm>
#include <set>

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

std::string AliasFor(std::string_view host_name, int n) {
  std::string squeezed;
  for (char c : host_name) {
    if (c != ' ') squeezed += c;
  }
  const auto first = squeezed.find_first_not_of('.');
  squeezed.erase(0, first == std::string::npos ? squeezed.size() : first);

  const auto last_dot = squeezed.rfind('.');
  std::string base;
  std::string ext;
  for (std::size_t i = 0; i < squeezed.size(); ++i) {
    if (squeezed[i] == '.') continue;  // every dot but the last is dropped
    (last_dot != std::string::npos && i > last_dot ? ext : base) += AliasChar(squeezed[i]);
  }
  if (base.empty()) base = "_";
  if (ext.size() > 3) ext.resize(3);

  const std::string suffix = "~" + std::to_string(n);
  if (base.size() + suffix.size() > 8) base.resize(8 - std::min<std::size_t>(suffix.size(), 7));
  std::string alias = base + suffix;
  if (!ext.empty()) alias += "." + ext;
  return alias;
}

std::vector<NameEntry> BuildNameTable(std::vector<std::string> host_names) {
  std::sort(host_names.begin(), host_names.end());
  host_names.erase(std::unique(host_names.begin(), host_names.end()), host_names.end());

  std::vector<NameEntry> table(host_names.size());
  std::set<std::string> taken;
  std::vector<std::size_t> need_alias;
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    table[i].host = host_names[i];
    const std::string upper = AsciiUpper(host_names[i]);
    if (IsLegalShortName(upper) && DeviceOf(upper) == DeviceName::kNone &&
        taken.insert(upper).second) {
      table[i].dos = upper;
    } else {
      need_alias.push_back(i);
    }
  }
  for (std::size_t i : need_alias) {
    for (int n = 1;; ++n) {
      std::string alias = AliasFor(table[i].host, n);
      if (taken.insert(alias).second) {
        table[i].dos = std::move(alias);
        break;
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
