// Paths and masks of a directory list: see dir_path.h.
#include "filesel/dir_path.h"

#include "dos/dos.h"

namespace fvx {

namespace {

std::size_t LastSeparator(const std::string& mask) { return mask.find_last_of(":\\"); }

}  // namespace

std::string DirectoryPart(const std::string& mask) {
  const std::size_t last = LastSeparator(mask);
  if (last == std::string::npos) return {};
  // Dropping the backslash of C:\*.* would leave C:, which means the drive's current directory and
  // not its root, so substr keeps last + 1 = 3 characters there.
  const bool root = mask[last] == ':' || (last > 0 && mask[last - 1] == ':');
  return mask.substr(0, root ? last + 1 : last);
}

std::string NamePart(const std::string& mask) {
  const std::size_t last = LastSeparator(mask);
  // A mask ending in its separator, such as C:\DOCS\, gives an empty name, which NormalizeMask
  // turns into *.*.
  return last == std::string::npos ? mask : mask.substr(last + 1);
}

std::string PickerMask(const std::string& directory, const std::string& file_mask) {
  const bool drive = file_mask.size() >= 2 && file_mask[1] == ':';
  const bool root = file_mask.starts_with('\\') || file_mask.starts_with('/');
  return drive || root ? file_mask : DirPrefix(directory) + file_mask;
}

std::string FullDirectory(const std::string& path) {
  const std::string remembered = CurrentDirectory();
  char named_drive = 0;
  std::string named_dir;
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = static_cast<char>(UpcaseChar(static_cast<std::uint8_t>(path[0])));
    if (letter >= 'A' && letter <= 'Z') {
      named_drive = letter;
      // Read before the change below, which overwrites this drive's current directory when it
      // succeeds.
      named_dir = CurrentDirectory(letter);
    }
  }
  std::string result = path;
  const DosError error = ChangeDirectory(path);
  if (error == doserr::kOk) {
    result = CurrentDirectory();
    if (named_drive != 0 && !named_dir.empty()) ChangeDirectory(named_dir);
  }
  // This comes last because restoring the named drive's directory can leave that drive current:
  // with C:\WORK current, D:\DOCS needs D put back first, then C:\WORK.
  ChangeDirectory(remembered);
  return DirPrefix(result);
}

}  // namespace fvx
