// The 8.3 view of host names, and DOS wildcard matching on it.
//
// Pure functions, no file access: the callers list a directory and hand the
// host names in. The view of one directory is a function of the set of its
// names alone, so the same directory always shows the same names:
//   1. In byte order of the host names, a name that, upper-cased, is a legal
//      8.3 name and not a device name takes that name unless a case twin
//      took it first. The all-upper-case spelling is the byte-smallest of
//      its twins, so an existing "README.TXT" always owns README.TXT.
//   2. Then, again in byte order, every other name gets an alias STEM~N.EXT
//      with the smallest N that no name of step 1 or earlier alias holds.
// A DOS name resolves back through the view; when no 8.3 name matches, a
// host name equal to it ignoring ASCII case is taken, so names the 8.3 rule
// cannot hold ("A[1].TXT", "READMEFILE.TEXT") still reach their files.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fvx::dosnames {

// ASCII-only upper case: host names are bytes in whatever encoding, and the
// code page 437 map would change UTF-8 continuation bytes.
std::string AsciiUpper(std::string_view text);

// 1-8 characters, optionally "." and 1-3 more, all of A-Z 0-9 and
// ! # $ % & ' ( ) - @ ^ _ ` { } ~. `name` must already be upper case.
bool IsLegalShortName(std::string_view name);

// The devices the file layer knows (NUL, CON, PRN, LPT1-LPT3), in any case
// and with any extension: "nul.txt" names the device NUL.
enum class DeviceName { kNone, kNul, kCon, kPrn, kLpt1, kLpt2, kLpt3 };
DeviceName DeviceOf(std::string_view name);
// Every name DOS keeps for a device, in any case and with any extension:
// NUL, CON, PRN, AUX, CLOCK$, COM1-COM9 and LPT1-LPT9. No file of such a
// name can be made or opened as a file.
bool IsReservedDeviceName(std::string_view name);

// The alias stem of a host name with suffix ~n: blanks, leading dots and all
// but the last dot dropped, characters outside the 8.3 set turned into "_",
// the base cut to leave room for "~n", up to 3 characters of extension.
std::string AliasFor(std::string_view host_name, int n);

struct NameEntry {
  std::string host;  // the name on the host
  std::string dos;   // its 8.3 name, upper case
};

// What building a view cost, for the callers that bound it: the aliases
// tried, taken or not. A directory of k names costs at most about 2k.
struct NameTableWork {
  std::size_t candidates = 0;
};

// The 8.3 view of one directory, in byte order of the host names. "." and
// ".." must not be among `host_names`. O(k log k) for k names, however many
// share a stem.
std::vector<NameEntry> BuildNameTable(std::vector<std::string> host_names, NameTableWork* work = nullptr);

// The entry a DOS name (any case) resolves to, or nullptr.
const NameEntry* FindByDosName(const std::vector<NameEntry>& table, std::string_view dos_name);
// The entry of a host name, or nullptr.
const NameEntry* FindByHostName(const std::vector<NameEntry>& table, std::string_view host_name);

// A name or mask filled out to 8 + 3 characters as DOS compares them: blank
// padded, a "*" turning the rest of its field into "?", upper case. "." and
// ".." stay names of their own with a blank extension.
std::array<char, 11> FcbForm(std::string_view name);
// DOS matching of a mask against an 8.3 name: "?" matches any character,
// the padding included; "*" alone therefore matches names without an
// extension and "*.*" every name.
bool MatchesMask(std::string_view mask, std::string_view name);
// The same with the mask already in FcbForm, for many names against one mask.
bool MatchesFcbMask(const std::array<char, 11>& mask, std::string_view name);

}  // namespace fvx::dosnames
