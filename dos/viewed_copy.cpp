// Copies standing in for files; see viewed_copy.h.
#include "dos/viewed_copy.h"

#include "dos/dos.h"
#include "dos/dos_state.h"

namespace fvx {

// Maps full DOS paths to host files in the current DOS state; setting, clearing and lookup all
// build the key with FullDosPath, and setting a path again replaces its host file.
void SetViewedCopy(const std::string& dos_path, const std::string& host_file) {
  CurrentDosState().viewed_copies[FullDosPath(dos_path)] = host_file;
}

void ClearViewedCopy(const std::string& dos_path) {
  if (!DosSession::Active()) return;
  CurrentDosState().viewed_copies.erase(FullDosPath(dos_path));
}

std::string ViewedCopyOf(const std::string& dos_path) {
  const auto& copies = CurrentDosState().viewed_copies;
  // With no copies registered, the full path is not worked out.
  if (copies.empty()) return {};
  const auto found = copies.find(FullDosPath(dos_path));
  return found == copies.end() ? std::string() : found->second;
}

}  // namespace fvx
