// Paths and masks as a directory list takes them apart.
//
// A mask is a directory and a name pattern: C:\DOCS\*.TXT. The list keeps
// the directory as a full path with a trailing backslash (C:\DOCS\), so the
// drive it lists is always its first character and an entry's path is the
// directory followed by the entry's name.
#pragma once

#include <string>

namespace fvx {

inline constexpr std::size_t kListDirectoryMax = 67;
inline constexpr std::size_t kMaskMax = 79;
inline constexpr std::size_t kNamePatternMax = 12;

// The directory part of a mask: the text up to its last ":" or "\". That
// character stays when it is ":" or a "\" right after ":" (C:, C:\), and is
// dropped when it is any other "\" (C:\DOCS\*.* gives C:\DOCS). Empty when
// the mask has neither.
std::string DirectoryPart(const std::string& mask);
// The text after the last ":" or "\" (all of it when there is none).
std::string NamePart(const std::string& mask);

// The full path of a directory, with a trailing backslash, found by
// changing into it and back: the process's current drive and every drive's
// current directory are as they were afterwards. An empty path is the
// current directory; "D:" alone is drive D's current directory. A path that
// cannot be entered comes back as given (with the backslash), and listing
// it then fails.
std::string FullDirectory(const std::string& path);

}  // namespace fvx
