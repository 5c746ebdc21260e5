// Reading a directory into the list, and the rest of the pending work.
//
// One reading is up to three passes over the DOS directory search: the
// other drives (no disk access), the subdirectories of the directory found
// with "*.*" whatever the name pattern is, so every subdirectory is listed
// under *.TXT too, and then the files that match the mask. A pass that is
// refused for lack of room stops, and the list shows what it has: drives,
// then directories, then files. "Too many files" is reported once per
// reading, however many passes were refused.
//
// A file or directory whose full path would be longer than a path field
// (255 characters) is not listed, as the tree leaves such a directory out:
// it could be shown but not chosen.
//
// The last search's DOS error is kept for ReportEmpty: an empty list says
// why it is empty ("No matching files", "Path not found", ...), while a
// list with only drive entries (a directory that cannot be read) says
// nothing.
#include <algorithm>

#include "filesel/dir_list.h"
#include "filesel/dir_path.h"

namespace fvx {

namespace {

std::string LowerCase(std::string_view name) {
  std::string text(name);
  for (char& ch : text) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return text;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

struct EmptyReport {
  DosError error;
  const char* message;
};

constexpr EmptyReport kEmptyReports[] = {
    {doserr::kFileNotFound, "File not found"},
    {doserr::kPathNotFound, "Path not found"},
    {doserr::kInvalidDrive, "Invalid drive"},
    {doserr::kNoMoreFiles, "No matching files"},
    {doserr::kNotReady, "Drive not ready"},
};

// DOS errors reach the list's owner as class 2 statuses.
constexpr StatusCode kDosErrorClass = 20000;

}  // namespace

void DirectoryList::NormalizeMask() {
  if (mask_.empty()) {
    mask_ = "*.*";
  } else if (!HasWildcard(mask_) && PathIsDirectory(mask_)) {
    mask_ = DirPrefix(mask_);
  }
  directory_ = Cut(FullDirectory(DirectoryPart(mask_)), kListDirectoryMax);
  std::string pattern = NamePart(mask_);
  if (pattern.empty()) pattern = "*.*";
  mask_ = Cut(directory_ + Cut(pattern, kNamePatternMax), kMaskMax);
}

void DirectoryList::ReadDirectory() {
  count_ = 0;
  overflow_reported_ = false;
  options_ &= static_cast<std::uint16_t>(~dlopt::kReread);
  if ((options_ & dlopt::kDrives) != 0) {
    const char listed = directory_.empty() ? 0 : directory_[0];
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (letter == listed || !DriveValid(letter)) continue;
      if (!AddEntry(DirEntry::Drive(letter), false)) break;
    }
  }
  // The directory pass's search stays open through the file pass, so the
  // DOS layer reads the directory once for both.
  SearchRec directory_search;
  if ((search_attr_ & dosattr::kDirectory) != 0) {
    SearchPass(directory_search, directory_ + "*.*", search_attr_, true);
    if (directory_.size() > 3 && !HasEntryNamed("..")) AddEntry(DirEntry::Parent(), true);
  }
  SearchRec file_search;
  SearchPass(file_search, mask_, static_cast<std::uint8_t>(search_attr_ & ~dosattr::kDirectory),
             false);
}

void DirectoryList::SearchPass(SearchRec& rec, const std::string& mask, std::uint8_t attr,
                               bool directories) {
  const std::uint16_t upper = directories ? dlopt::kUpperDirs : dlopt::kUpperFiles;
  DosError error = FindFirst(mask, attr, rec, directories);
  while (error == doserr::kOk) {
    // An entry whose path would not fit in a path field is left out: its
    // path, cut, would name another place.
    if (((rec.attr & dosattr::kDirectory) != 0) == directories &&
        directory_.size() + rec.name.size() <= kPathNameMax) {
      DirEntry entry = DirEntry::FromSearch(rec);
      entry.SetName((options_ & upper) != 0 ? UpcaseString(rec.name) : LowerCase(rec.name));
      if (!AddEntry(entry, true)) break;
    }
    error = FindNext(rec);
  }
  last_error_ = error;
}

bool DirectoryList::AddEntry(const DirEntry& entry, bool ask_reject) {
  if (ask_reject && RejectEntry(entry)) return true;
  if (count_ >= capacity_) {
    ReportOverflow();
    return false;
  }
  entries_[count_++] = entry;
  return true;
}

// Once per reading: the passes after the first refusal, and the refreshes
// after it, add nothing the user has not been told.
void DirectoryList::ReportOverflow() {
  if (overflow_reported_) return;
  overflow_reported_ = true;
  ReportError(kStatusTooManyFiles, "Too many files");
}

bool DirectoryList::HasEntryNamed(std::string_view name) const {
  for (int n = 1; n <= count_; ++n) {
    if (Entry(n).Name() == name) return true;
  }
  return false;
}

void DirectoryList::RefreshList(bool report_overflow) {
  TakeStatus();
  if (block_ == nullptr) return;
  if ((options_ & dlopt::kReread) != 0) {
    NormalizeMask();
    ReadDirectory();
    SetItemCount(count_);
    if (MarkingEnabled()) ClearAllMarks();   // marks never survive a new reading
  }
  SetItemWidth(LeftFill() + format_width_ + RightFill() +
               static_cast<int>(MarkPrefix().size() + MarkSuffix().size()));
  if (count_ == 0) return;
  if (count_ > capacity_) {
    if (report_overflow) ReportOverflow();
    count_ = capacity_;
    SetItemCount(count_);
  }
  if ((options_ & dlopt::kResort) != 0) {
    options_ &= static_cast<std::uint16_t>(~dlopt::kResort);
    SortEntries();
    options_ |= dlopt::kRebuildLines | dlopt::kRechoose;
  }
  if ((options_ & dlopt::kRebuildLines) != 0) {
    options_ &= static_cast<std::uint16_t>(~dlopt::kRebuildLines);
    for (int n = 1; n <= count_; ++n) BuildLine(n);
  }
  if ((options_ & dlopt::kRechoose) != 0) {
    options_ &= static_cast<std::uint16_t>(~dlopt::kRechoose);
    PlaceHighlight();
  }
  if ((options_ & dlopt::kRedrawHeader) != 0) {
    options_ &= static_cast<std::uint16_t>(~dlopt::kRedrawHeader);
    DrawMaskHeader();
  }
}

void DirectoryList::SortEntries() {
  const EntryBefore before = OrderTest(sort_);
  if (before == nullptr || count_ < 2) return;
  const bool marks = MarkingEnabled();
  QuickSortEntries(std::span<DirEntry>(entries_, static_cast<std::size_t>(count_)), 0,
                   count_ - 1, before, [this, marks](int i, int j) {
                     if (marks) SwapMarks(i + 1, j + 1);
                   });
}

// A new reading starts at the top of the list; with kFirstFile the first
// file is highlighted (entry 1 when there is none), so Enter views it.
void DirectoryList::PlaceHighlight() {
  int item = 1;
  if ((options_ & dlopt::kFirstFile) != 0) {
    for (int n = 1; n <= count_; ++n) {
      if ((Entry(n).Attr() & (dosattr::kDirectory | dosattr::kVolume)) == 0) {
        item = n;
        break;
      }
    }
  }
  SetTopItem(1);
  SetCurrentItem(item);
}

void DirectoryList::DrawMaskHeader() {
  if (!HeaderValid(mask_header_)) return;
  SetHeaderText(mask_header_, MaskHeaderText(mask_, (options_ & dlopt::kFullMaskHeader) != 0,
                                             header_width_, header_margin_));
}

void DirectoryList::ReportEmpty() {
  if (count_ != 0) return;
  for (const EmptyReport& report : kEmptyReports) {
    if (report.error == last_error_) {
      ReportError(static_cast<StatusCode>(kDosErrorClass + report.error), report.message);
      return;
    }
  }
  ReportError(static_cast<StatusCode>(kDosErrorClass + last_error_), "");
}

}  // namespace fvx
