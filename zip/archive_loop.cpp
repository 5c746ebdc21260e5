// The ZIP loop; see archive_loop.h.
//
// A list that ends with Return or Ctrl-U always brings the list back. An
// archive with nothing to list shows no window and leaves LastCommand as
// the previous showing left it; that stale command is not taken for a
// choice, or an archive that became unreadable while its list was up would
// be "shown" again and again without the user ever being asked.
//
// An archive the list cannot read at all (no local header at its start and
// no central directory to list from) says so before the picker comes
// back; an archive with no members is only that, and says nothing.
//
// A message shown over the list is taken off the bottom row once its key
// is read: the row would otherwise keep asking for a key while the list
// already takes them.
//
// The list shares its command processor with the pickers, so their
// bindings act here too: F1 gives 201 and extracts as Ctrl-U does, both
// mouse buttons give 3 and view, and the right button ends the list as Esc
// does.
#include "zip/archive_loop.h"

#include "services/shell_services.h"
#include "toolkit/screen.h"
#include "toolkit/types.h"
#include "zip/member_extract.h"
#include "zip/member_list.h"
#include "zip/other_archive.h"

namespace fvx::zip {

bool BrowseArchive(shell::ShellServices& shell, const std::string& archive,
                   const RunPickerOnce& run_picker, std::string& saved_file) {
  shell::SelectionState& sel = shell.Selection();
  ZipMemberList& list = shell.MemberList();
  std::string current = archive;
  bool reload = true;
  // An archive that is not a ZIP is read by the archive library into the
  // same list, and its members are viewed and extracted by it.
  OtherArchive other;
  bool other_kind = false;
  // The list's clicks and wheel come through the pick lists' shared
  // processor, which takes mouse keys only once they are turned on there.
  if (sel.MouseEnabled) list.Processor()->EnableMouseCommands();
  for (;;) {
    sel.ArchiveName = Cut(current, kPathNameMax);
    if (reload) other_kind = !IsZipName(current);
    ZipMemberList::MemberReader reader;
    if (other_kind) {
      reader = [&](MemberTable& table) { return other.ReadInto(shell, current, table); };
    }
    const bool read_now = reload;
    sel.MemberName = Cut(list.ShowMemberList(current, reload, reader), shell::kMemberNameMax);
    reload = true;
    const bool shown = list.Table().Count() > 0;
    const CommandCode command = list.LastCommand();
    if (shown && (command == pkSelect || command == cmdUnzipMember)) {
      const ZipMemberRecord* record = list.HighlightedRecord();
      sel.MemberPosition = record != nullptr ? record->position : -1;
      sel.MemberSize = record != nullptr ? record->uncompressed_size : 0;
      // An empty name (a directory entry) is refused by the checks there.
      if (other_kind && list.UnzipFlag()) {
        other.ExtractMember(shell, list.CurrentItem());
      } else if (other_kind) {
        other.ViewMember(shell, list.CurrentItem());
      } else if (list.UnzipFlag()) {
        ExtractMember(shell);
      } else {
        ViewMember(shell);
      }
      reload = false;
      continue;
    }
    if (read_now && !other_kind && !shown && list.Table().Unreadable()) {
      StatusCode code = 0;
      shell.ShowMessage(0, code, kUnreadableArchive);
      shell.ClearRow(ScreenRows());
    }
    const bool picked = run_picker();
    const bool is_archive = IsArchiveFile(sel.WorkName);
    if (!sel.WorkName.empty() && !is_archive) saved_file = sel.WorkName;
    if (picked && is_archive) {
      current = sel.WorkName;
      continue;
    }
    return !sel.WorkName.empty() && !is_archive;
  }
}

}  // namespace fvx::zip
