// The directory list: construction, settings, the memory block and the
// operations that take results and entries out of it. Reading is in
// dir_list_read.cpp, the run step and moving between directories in
// dir_list_run.cpp.
//
// Capacity: the block holds `capacity` entries of 22 bytes and as many line
// slots of format width + 2 bytes, so capacity is memory size divided by
// (format width + 24), less one when not 0; 37800 bytes give 608 entries
// with the 38-character line. Entries beyond a capacity that shrank are
// dropped at the next refresh.
#include "filesel/dir_list.h"

#include <algorithm>
#include <cstring>

#include "filesel/dir_path.h"

namespace fvx {

namespace {

// Two markers of 5 and the drive letter make 11 characters, within the 13 of the name column.
constexpr std::size_t kDriveMarkerMax = 5;
constexpr std::size_t kDirTextMax = 9;
constexpr std::size_t kPictureMax = 13;
// Marks are had for memory size / 24 items: one per entry the block could
// hold with the shortest line.
constexpr int kBytesPerMark = 24;

}  // namespace

// The item callback holds `this`, so the list must stay at the address where it was built.
DirectoryList::DirectoryList(Rect text_area, const ColorSet& colors,
                             std::uint32_t window_options)
    : PickList(text_area, colors, window_options, 0, 0,
               [this](int item, int mode, std::uint8_t& kind, std::string& text) {
                 ItemTextOf(item, mode, kind, text);
               },
               nullptr, kUnit) {
  SetItemFill(1, 1);
}

std::unique_ptr<DirectoryList> DirectoryList::CreateDirList(Rect text_area,
                                                            const ColorSet& colors,
                                                            std::uint32_t window_options,
                                                            std::uint16_t memory_size) {
  std::unique_ptr<DirectoryList> list(new DirectoryList(text_area, colors, window_options));
  if (!list->AllocateList(memory_size)) return nullptr;
  return list;
}

bool DirectoryList::AllocateList(std::uint16_t memory_size) {
  // A request above the limit or the largest free block is cut down rather than refused, so the
  // list may hold fewer entries than the caller's size suggests.
  const auto size = static_cast<std::uint16_t>(std::min<std::int32_t>(
      std::min<std::int32_t>(memory_size, kMemoryMax), LargestFreeBlock()));
  if (size == 0 || (block_ = AllocChecked(size)) == nullptr ||
      !EnableMarking(size / kBytesPerMark)) {
    StartupStatus() = status::kNoMemory;
    return false;
  }
  memory_size_ = size;
  ComputeCapacity();
  MarkForReread();
  return true;
}

DirectoryList::~DirectoryList() { FreeAndClear(block_, memory_size_); }

// ---- Settings.

void DirectoryList::SetListOptions(std::uint16_t bits) {
  options_ |= static_cast<std::uint16_t>(bits & 0x00FF);
}

void DirectoryList::SetDriveMarkers(const std::string& prefix, const std::string& suffix) {
  line_settings_.drive_prefix = Cut(prefix, kDriveMarkerMax);
  line_settings_.drive_suffix = Cut(suffix, kDriveMarkerMax);
  options_ |= dlopt::kRebuildLines;
}

void DirectoryList::SetMaskHeader(bool full_mask, int margin, int width, HeaderPos pos) {
  // An earlier header is emptied before its number is forgotten; otherwise its old mask would stay
  // on the frame beside the new one.
  if (HeaderValid(mask_header_)) SetHeaderText(mask_header_, "");
  mask_header_ = -1;
  if (full_mask) {
    options_ |= dlopt::kFullMaskHeader;
  } else {
    options_ &= static_cast<std::uint16_t>(~dlopt::kFullMaskHeader);
  }
  header_margin_ = std::max(margin, 0);
  // The margins come off both sides: width 20 with margin 1 leaves 18 characters for the mask.
  header_width_ = std::max(width - 2 * header_margin_, 6);
  mask_header_ = AddFrameHeader("", pos);
  options_ |= dlopt::kRedrawHeader;
}

void DirectoryList::SetMask(const std::string& mask, std::uint8_t search_attr) {
  std::string text = UpcaseString(mask);
  std::replace(text.begin(), text.end(), '/', '\\');   // DOS takes either separator
  mask_ = Cut(std::move(text), kMaskMax);
  search_attr_ = search_attr;
  MarkForReread();
}

// A reading replaces the entries, so all that is made from them (order, lines, highlight) becomes
// pending with it, and the header too, as the mask or directory may have changed.
void DirectoryList::MarkForReread() {
  options_ |= dlopt::kReread | dlopt::kRedrawHeader | dlopt::kRechoose | dlopt::kResort |
              dlopt::kRebuildLines;
}

void DirectoryList::SetSortRoutine(SortOrder order) {
  if (order == sort_) return;
  sort_ = order;
  if (order == SortOrder::kAsRead) {
    MarkForReread();
  } else {
    options_ |= dlopt::kResort;
  }
}

void DirectoryList::SetFullFormat(const std::string& dir_text, const std::string& date_picture,
                                  const std::string& time_picture) {
  line_routine_ = FullLine;
  std::string text = Cut(dir_text, kDirTextMax);
  // Cutting to 9 first keeps the padding count from going below zero; "<dir>" gets four blanks in
  // front.
  line_settings_.dir_text = std::string(kDirTextMax - text.size(), ' ') + text;
  line_settings_.date_picture = Cut(date_picture, kPictureMax);
  line_settings_.time_picture = Cut(time_picture, kPictureMax);
  format_width_ = static_cast<int>(kNameColumn + kSizeColumn);
  // Each picture that is not empty adds its length and one blank. With pictures of 8 and 6
  // characters the width is 13 + 9 + 9 + 7 = 38.
  for (const std::string* picture : {&line_settings_.date_picture, &line_settings_.time_picture}) {
    if (!picture->empty()) format_width_ += static_cast<int>(picture->size()) + 1;
  }
  // A new width changes both the slot size and the place where the line table starts, so the
  // stored lines are useless until they are built again. The entries stay where they are.
  ComputeCapacity();
  options_ |= dlopt::kRebuildLines;
}

void DirectoryList::ComputeCapacity() {
  // The 24 is a 22-byte entry plus the kind and length bytes of its line slot. At width 38, 608
  // entries take 608 * 62 = 37696 of 37800 bytes, with the line table starting at byte 13376.
  int capacity = memory_size_ / (format_width_ + 24);
  if (capacity != 0) --capacity;
  capacity_ = capacity;
  entries_ = static_cast<DirEntry*>(block_);
  lines_ = static_cast<std::uint8_t*>(block_) + static_cast<std::size_t>(capacity_) * DirEntry::kBytes;
  // A capacity that is too small is reported but still kept.
  if (capacity_ < kMinCapacity) ReportError(kStatusCapacityTooSmall, "");
}

// ---- Lines.

std::span<std::uint8_t> DirectoryList::LineSlot(int n) const {
  const auto slot = static_cast<std::size_t>(format_width_ + 2);
  return {lines_ + static_cast<std::size_t>(n - 1) * slot, slot};
}

void DirectoryList::BuildLine(int n) {
  ListLine line = line_routine_(line_settings_, Entry(n));
  // The cut keeps the text inside its slot and its length inside one byte. Bytes after a shorter
  // text keep their old contents, so readers must go by the length.
  line.text = Cut(std::move(line.text), static_cast<std::size_t>(format_width_));
  std::span<std::uint8_t> slot = LineSlot(n);
  slot[0] = line.kind;
  slot[1] = static_cast<std::uint8_t>(line.text.size());
  std::memcpy(slot.data() + 2, line.text.data(), line.text.size());
}

void DirectoryList::ItemTextOf(int n, int mode, std::uint8_t& kind, std::string& text) const {
  // Until a refresh drops them, entries beyond a capacity that shrank have
  // no line slot.
  if (n < 1 || n > count_ || n > capacity_ || block_ == nullptr) return;
  std::span<std::uint8_t> slot = LineSlot(n);
  kind = slot[0];
  // With kModeClass only the kind is filled in. For an item without a line, neither `kind` nor
  // `text` is touched.
  if (mode != kModeClass) text.assign(reinterpret_cast<const char*>(slot.data() + 2), slot[1]);
}

// ---- Results and entries.

DirEntry DirectoryList::ChosenEntry() const {
  if (chosen_ < 1 || chosen_ > count_) return {};
  return Entry(chosen_);
}

std::string DirectoryList::EntryName(int n) const {
  if (n < 1 || n > count_ || block_ == nullptr) return {};
  return Cut(UpcaseString(std::string(Entry(n).Name())), DirEntry::kNameMax);
}

std::string DirectoryList::EntryPath(int n) const {
  const std::string name = EntryName(n);
  if (name.empty()) return {};
  // Attribute 0xF0 means a drive only while the list shows drives; otherwise the entry gets the
  // directory in front like any other.
  if (Entry(n).IsDrive() && (options_ & dlopt::kDrives) != 0) return name;
  return Cut(UpcaseString(directory_ + name), kPathNameMax);
}

std::string DirectoryList::ListDirectory() const {
  // The added name gives DirectoryPart something to cut off: C:\DOCS\NUL gives C:\DOCS, and C:\NUL
  // gives the root C:\.
  return Cut(DirectoryPart(directory_ + "NUL"), kPathNameMax);
}

// Entries, line slots and marks are parallel tables under one numbering, so all must close the gap
// at the same place, or an entry would show another's line or mark. Removing entry 2 of 5 moves
// three of each entry and line down; the ranges overlap, hence memmove.
void DirectoryList::RemoveEntry(int n) {
  if (n < 1 || n > count_) return;
  const auto after = static_cast<std::size_t>(count_ - n);
  std::memmove(entries_ + (n - 1), entries_ + n, after * DirEntry::kBytes);
  const std::size_t slot = static_cast<std::size_t>(format_width_ + 2);
  std::memmove(LineSlot(n).data(), LineSlot(n).data() + slot, after * slot);
  if (MarkingEnabled()) MoveMarksDown(n);
  --count_;
  SetItemCount(count_);
  // `chosen_` keeps its number, not its entry: with 4 chosen of 5, removing 2 leaves 4, the former
  // fifth. Only a number past the new end is lowered, and an emptied list ends at 0, nothing
  // chosen.
  if (chosen_ > count_) {
    chosen_ = count_;
    if (chosen_ > 0) SetCurrentItem(chosen_);
  }
}

void DirectoryList::RemoveMarked() {
  int k = 1;
  while (k <= count_) {
    if (IsMarked(k)) {
      // `k` stays, because the next entry and its mark have moved into this place. With 2 and 3
      // marked, both are removed at k = 2.
      RemoveEntry(k);
    } else {
      ++k;
    }
  }
}

void DirectoryList::MarkItem(int n) {
  // The range test must come first, as Entry does not check its number.
  if (n >= 1 && n <= count_ && Entry(n).IsFile()) PickList::MarkItem(n);
}

// ---- Pure pieces.

std::string DirectoryList::MaskHeaderText(const std::string& mask, bool full_mask, int width,
                                          int margin) {
  std::string text = full_mask ? mask : NamePart(mask);
  // Six is the least that works: two characters for the drive, three dots and one from the end.
  const auto w = static_cast<std::size_t>(std::max(width, 6));
  // C:\WORK\DOCS\*.* has 16 characters; at width 13 the first two, the dots and the last eight
  // give C:...DOCS\*.*. The margins are added afterwards, outside this width.
  if (text.size() > w) text = text.substr(0, 2) + "..." + text.substr(text.size() - (w - 5));
  const std::string blanks(static_cast<std::size_t>(std::max(margin, 0)), ' ');
  return blanks + text + blanks;
}

// Only the exact name "." is dropped, so ".." stays. Drive entries pass too, as 0xF0 does not
// contain the volume bit.
bool DirectoryList::RejectEntry(const DirEntry& entry) {
  return entry.Name() == "." || (entry.Attr() & dosattr::kVolume) != 0;
}

}  // namespace fvx
