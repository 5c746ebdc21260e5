// Paths and masks as a directory list takes them apart.
//
// A mask is a directory and a name pattern: C:\DOCS\*.TXT. The list keeps
// the directory as a full path with a trailing backslash (C:\DOCS\), so the
// drive it lists is always its first character and an entry's path is the
// directory followed by the entry's name.
#pragma once

#include <string>

#include "toolkit/types.h"

namespace fvx {

// A directory's path is a path field (kPathNameMax); the list holds it with
// its trailing backslash, and the mask holds that directory and a whole
// name pattern, so neither is ever cut short of the place it names.
inline constexpr std::size_t kNamePatternMax = 12;
inline constexpr std::size_t kListDirectoryMax = kPathNameMax + 1;
inline constexpr std::size_t kMaskMax = kListDirectoryMax + kNamePatternMax;

// The directory part of a mask: the text up to its last ":" or "\". That
// character stays when it is ":" or a "\" right after ":" (C:, C:\), and is
// dropped when it is any other "\" (C:\DOCS\*.* gives C:\DOCS). Empty when
// the mask has neither.
std::string DirectoryPart(const std::string& mask);
// The text after the last ":" or "\" (all of it when there is none).
std::string NamePart(const std::string& mask);

// The mask a file picker opens on for the shell's directory and file mask:
// a mask that names a drive (C:\DOCS\*.TXT, D:*.*) or starts at a root
// (\DOCS\*.TXT) stands as it is; a relative one is taken in the directory.
std::string PickerMask(const std::string& directory, const std::string& file_mask);

// The full path of a directory, with a trailing backslash, found by
// changing into it and back: the process's current drive and every drive's
// current directory are as they were afterwards. An empty path is the
// current directory; "D:" alone is drive D's current directory. A path that
// cannot be entered comes back as given (with the backslash), and listing
// it then fails.
std::string FullDirectory(const std::string& path);

}  // namespace fvx
