// The directory list: a pick list showing one directory of a DOS disk, an
// entry for each other drive, the subdirectories (with ".."), and the files
// that match a mask.
//
// Entries and lines live in one memory block taken from the heap budget at
// construction: the table of 22-byte entries from its start, then one line
// slot per entry (the kind byte, then the line as a length-prefixed string
// of at most the format width). Nothing is allocated while reading or
// sorting, and every line is built once per reading or sort, so drawing and
// type-ahead only copy stored lines.
//
// Work is done lazily: settings and moves set pending bits in the high byte
// of the options, and RefreshList, which every run step and every redraw
// calls, reads the directory again, sorts, rebuilds the lines, places the
// highlight and redraws the mask header as they ask. So the disk is read
// once per mask, directory or drive change, never for a redraw.
//
// Choosing a drive entry or a directory inside a run lists it in the same
// window; only choosing a file (or leaving) ends the run.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "filesel/dir_entry.h"
#include "filesel/dir_list_lines.h"
#include "filesel/dir_sort.h"
#include "toolkit/pick_list.h"

namespace fvx {

// DirListOptions: settings in the low byte, pending work in the high byte.
namespace dlopt {
inline constexpr std::uint16_t kUpperDirs = 0x0001;      // directory names upper case (else lower)
inline constexpr std::uint16_t kUpperFiles = 0x0002;     // file names upper case (else lower)
inline constexpr std::uint16_t kFirstFile = 0x0008;      // after a read, highlight the first file
inline constexpr std::uint16_t kDrives = 0x0040;         // list the other drives and follow them
inline constexpr std::uint16_t kUpdating = 0x0100;       // a redraw is refreshing the list
inline constexpr std::uint16_t kReread = 0x0200;         // read the directory again
inline constexpr std::uint16_t kRedrawHeader = 0x0400;   // draw the mask header again
inline constexpr std::uint16_t kRechoose = 0x1000;       // place the highlight again
inline constexpr std::uint16_t kResort = 0x2000;         // sort again
inline constexpr std::uint16_t kRebuildLines = 0x4000;   // build every line again
inline constexpr std::uint16_t kFullMaskHeader = 0x8000; // the header shows the whole mask
inline constexpr std::uint16_t kDefault = kFirstFile;
}  // namespace dlopt

class DirectoryList : public PickList {
 public:
  static constexpr int kUnit = 3;
  static constexpr int kMinCapacity = 10;
  static constexpr std::uint16_t kMemoryMax = 65521;
  static constexpr StatusCode kStatusTooManyFiles = 22200;
  static constexpr StatusCode kStatusCapacityTooSmall = 8501;

  // CreateDirList: nullptr with StartupStatus() 8 when the memory size is 0
  // or the block (at most the largest free block) cannot be had.
  static std::unique_ptr<DirectoryList> CreateDirList(Rect text_area, const ColorSet& colors,
                                                      std::uint32_t window_options,
                                                      std::uint16_t memory_size);
  ~DirectoryList() override;

  // ---- Settings.
  // Turns on the given bits of the low byte; high-byte bits are ignored.
  void SetListOptions(std::uint16_t bits);
  void SetDriveMarkers(const std::string& prefix, const std::string& suffix);
  // A frame header at `pos` showing the mask (or only its name pattern),
  // with `margin` blanks each side and at most width - 2 * margin (at least
  // 6) characters of it.
  void SetMaskHeader(bool full_mask, int margin, int width, HeaderPos pos);
  // Upper-cased and cut to kMaskMax; the next refresh reads it.
  void SetMask(const std::string& mask, std::uint8_t search_attr);
  void MarkForReread();
  // The same order again does nothing; kAsRead reads again (only a reading
  // gives that order); any other order sorts at the next refresh.
  void SetSortRoutine(SortOrder order);
  // The full line: the directory text right-aligned in 9, the pictures cut
  // to 13 each; the capacity is computed again for the new width.
  void SetFullFormat(const std::string& dir_text, const std::string& date_picture,
                     const std::string& time_picture);

  // ---- Reading.
  // Does the pending work; reads the directory when a reread is pending.
  void RefreshList(bool report_overflow);
  // Reports the last search's DOS error when the list is empty.
  void ReportEmpty();
  void LoadList() {
    RefreshList(true);
    ReportEmpty();
  }

  // ---- Entries and results (entries numbered 1 to Count()).
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  // Entry n (1..Count()).
  const DirEntry& Entry(int n) const { return entries_[n - 1]; }
  std::string ChosenPath() const { return EntryPath(chosen_); }
  // All zero when nothing is chosen.
  DirEntry ChosenEntry() const;
  // Upper case, at most 12 characters; empty for 0, beyond the count, or
  // without a block.
  std::string EntryName(int n) const;
  // The bare letter for a drive entry; else directory + name (a listed
  // entry's path always fits in a path field).
  std::string EntryPath(int n) const;
  // The listed directory: C:\DOCS\ (its first character is the drive).
  const std::string& Directory() const { return directory_; }
  const std::string& Mask() const { return mask_; }
  // The listed directory without its backslash except at a root: C:\DOCS, C:\.
  std::string ListDirectory() const;
  // Takes entry n out; the entries and marks after it move up by one.
  void RemoveEntry(int n);
  void RemoveMarked();

  // ---- The pick list's operations.
  // MarkIfFile: directories, ".." and drive entries are never marked.
  void MarkItem(int n) override;
  void UpdateContents() override;
  // DirListRun: drives and directories chosen are listed in the window.
  void Run() override;

  // The mask header's text for a mask: the whole mask or its name pattern,
  // shortened to "C:...DOCS\*.*" form when longer than `width`, with
  // `margin` blanks each side.
  static std::string MaskHeaderText(const std::string& mask, bool full_mask, int width,
                                    int margin);
  // The entries the list drops: "." and volume labels.
  static bool RejectEntry(const DirEntry& entry);

 protected:
  DirectoryList(Rect text_area, const ColorSet& colors, std::uint32_t window_options);
  // CreateDirList's steps after the window: the block (at most the largest
  // free block), the marks, the capacity. False when the memory is not had.
  bool AllocateList(std::uint16_t memory_size);

 private:
  void ComputeCapacity();
  std::span<std::uint8_t> LineSlot(int n) const;
  void ItemTextOf(int n, int mode, std::uint8_t& kind, std::string& text) const;
  // Reading (dir_list_read.cpp).
  void NormalizeMask();
  void ReadDirectory();
  void SearchPass(SearchRec& rec, const std::string& mask, std::uint8_t attr, bool directories);
  bool AddEntry(const DirEntry& entry, bool ask_reject);
  void ReportOverflow();
  bool HasEntryNamed(std::string_view name) const;
  void SortEntries();
  void BuildLine(int n);
  void PlaceHighlight();
  void DrawMaskHeader();
  // Moving (dir_list_run.cpp).
  void EnterDirectory(std::string_view name);
  void ChangeListDrive(char letter);

  std::uint16_t options_ = dlopt::kDefault;
  int format_width_ = static_cast<int>(kNameColumn);
  std::uint16_t memory_size_ = 0;
  int capacity_ = 0;
  int count_ = 0;
  int chosen_ = 0;
  std::uint8_t search_attr_ = 0;
  int mask_header_ = -1;   // frame header number; -1 = none
  int header_margin_ = 0;
  int header_width_ = 0;
  std::string directory_;
  std::string mask_;
  LineSettings line_settings_;
  ListLineRoutine line_routine_ = NameLine;
  SortOrder sort_ = SortOrder::kAsRead;
  DosError last_error_ = doserr::kOk;   // of the last directory search
  bool overflow_reported_ = false;      // "Too many files" said for this reading

  void* block_ = nullptr;
  DirEntry* entries_ = nullptr;
  std::uint8_t* lines_ = nullptr;
};

}  // namespace fvx
