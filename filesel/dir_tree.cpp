// The directory tree: building the table, the tree lines, paths and runs.
//
// The walk is the DOS directory search with the directory attribute alone,
// in its directories-only form, which never examines a file, so hidden and
// system directories are never found; "." and "..", and any
// other name beginning with ".", are left out. Children come in the order
// the search gives them. When the table is full the walk ends at once:
// every enclosing scan stops too, so no further directory is read.
//
// A directory whose full path would not fit in a path name (255 characters)
// is left out with everything below it: it could be shown but not chosen,
// since the path handed back would name another place.
//
// A tree line is worked out from the depths alone: for each level above the
// entry a bar when that level's branch goes on below it (HasLaterSibling),
// then the entry's own joint, then a tee down when it has children. Drawing
// a page asks for at most a window's height of lines, each scanning the rest
// of a table of at most a few thousand entries, which costs nothing.
#include "filesel/dir_tree.h"

#include <algorithm>
#include <optional>
#include <cstring>

#include "dos/dos.h"
#include "toolkit/status.h"

namespace fvx::filesel {

namespace {

constexpr std::size_t kNameMax = 12;

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::string TreeEntry::Name() const {
  const std::size_t length = std::min<std::size_t>(name[0], kNameMax);
  return std::string(reinterpret_cast<const char*>(name + 1), length);
}

void TreeEntry::Set(std::uint8_t entry_depth, const std::string& entry_name) {
  kind = 0;
  depth = entry_depth;
  std::memset(size_total, 0, sizeof size_total);
  std::memset(name, 0, sizeof name);
  const std::size_t length = std::min(entry_name.size(), kNameMax);
  name[0] = static_cast<std::uint8_t>(length);
  std::memcpy(name + 1, entry_name.data(), length);
}

DirTree::DirTree(Rect text_area, const ColorSet& colors, std::uint32_t window_options)
    : PickList(text_area, colors, window_options, text_area.Width(), 0,
               [this](int n, int mode, std::uint8_t& kind, std::string& text) {
                 TreeLine(n, mode, kind, text);
               },
               nullptr, kUnit),
      drive_(CurrentDriveLetter()) {
  SetItemFill(1, 1);
}

std::unique_ptr<DirTree> DirTree::CreateDirTree(Rect text_area, const ColorSet& colors,
                                                std::uint32_t window_options,
                                                std::size_t memory_size) {
  std::unique_ptr<DirTree> tree(new DirTree(text_area, colors, window_options));
  memory_size = std::min({memory_size, kMaxMemory,
                          static_cast<std::size_t>(std::max(LargestFreeBlock(), 0))});
  const int capacity = static_cast<int>(memory_size / sizeof(TreeEntry));
  // No room for the root is as bad as no block at all.
  if (capacity > 0) tree->entries_ = static_cast<TreeEntry*>(AllocChecked(memory_size));
  if (tree->entries_ == nullptr) {
    StartupStatus() = status::kNoMemory;
    return nullptr;
  }
  tree->memory_size_ = memory_size;
  tree->capacity_ = capacity;
  tree->options_ |= treeopt::kRebuild;
  return tree;
}

DirTree::~DirTree() { FreeAndClear(entries_, memory_size_); }

void DirTree::TreeOptionsOn(TreeOptions bits) { options_ |= bits & 0x00FF; }

void DirTree::SetTreeDrive(char letter) {
  const char drive = static_cast<char>(UpcaseChar(static_cast<std::uint8_t>(letter)));
  if (drive == drive_) return;
  drive_ = drive;
  options_ |= treeopt::kRebuild;
}

std::string DirTree::CasedName(const std::string& name) const {
  return TreeOptionIsOn(treeopt::kUpperCase) ? UpcaseString(name) : AsciiLower(name);
}

// ---- Building.

void DirTree::BuildTree() {
  if (!DriveValid(drive_)) {
    count_ = 0;
    return;
  }
  const std::string root = std::string{drive_} + ":\\";
  entries_[0].Set(0, CasedName(root));
  count_ = 1;
  line_width_ = kMinLineWidth;
  full_ = false;
  chain_ = CurrentChain(root);
  chain_added_ = 0;
  walk_.clear();
  if (const std::optional<HostIdentity> identity = DirectoryIdentity(root)) walk_.push_back(*identity);
  ScanDirectory(1, root, true);
  walk_.clear();
  chain_.clear();
  options_ &= static_cast<TreeOptions>(~treeopt::kRebuild);
  SetItemWidth(LeftFill() + line_width_ + RightFill());
}

std::vector<std::string> DirTree::CurrentChain(const std::string& root) const {
  std::vector<std::string> chain;
  const std::string current = UpcaseString(CurrentDirectory(drive_));
  if (!current.starts_with(UpcaseString(root))) return chain;
  std::size_t start = root.size();
  while (start < current.size()) {
    std::size_t end = current.find('\\', start);
    if (end == std::string::npos) end = current.size();
    if (end > start) chain.push_back(current.substr(start, end - start));
    start = end + 1;
  }
  // Only as far as the walk can go: a directory its search never gives (a
  // hidden one) or whose path is too long ends the chain, which would
  // otherwise keep room for nothing. The root takes one entry; a chain
  // longer than the rest is kept as far as it fits.
  std::string path = root;
  for (std::size_t level = 0; level < chain.size(); ++level) {
    path = DirPrefix(path) + chain[level];
    SearchRec found;
    if (path.size() > kPathNameMax || chain[level].starts_with('.') ||
        FindFirst(path, dosattr::kDirectory, found, true) != doserr::kOk ||
        (found.attr & dosattr::kDirectory) == 0) {
      chain.resize(level);
      break;
    }
  }
  const auto room = static_cast<std::size_t>(std::max(capacity_ - 1, 0));
  if (chain.size() > room) chain.resize(room);
  return chain;
}

void DirTree::ScanDirectory(int depth, const std::string& path, bool on_chain) {
  const std::string prefix = DirPrefix(path);
  const auto level = static_cast<std::size_t>(depth - 1);
  // Whether this directory's child on the chain is still to come.
  const auto chain_child_ahead = [&] {
    return on_chain && level < chain_.size() && chain_added_ == level;
  };
  SearchRec found;
  for (DosError error = FindFirst(prefix + "*.*", dosattr::kDirectory, found, true);
       error == doserr::kOk; error = FindNext(found)) {
    if (found.name.starts_with('.')) continue;
    const bool chain_child = chain_child_ahead() && UpcaseString(found.name) == chain_[level];
    // A full table leaves only the chain to walk.
    if (full_ && !chain_child) {
      if (!chain_child_ahead()) return;
      continue;
    }
    const std::string child = prefix + found.name;
    if (child.size() > kPathNameMax) continue;
    // A link back to a directory the walk is inside of (such as "X11 -> .")
    // would list the same directories again, as deep as a path can go.
    if (std::find(walk_.begin(), walk_.end(), found.identity) != walk_.end()) continue;
    // Every entry but the chain's own leaves room for the chain still to come.
    const std::size_t kept = chain_.size() - chain_added_ - (chain_child ? 1 : 0);
    if (static_cast<std::size_t>(count_) + 1 + kept > static_cast<std::size_t>(capacity_)) {
      full_ = true;
      if (chain_child_ahead()) continue;
      return;
    }
    entries_[count_].Set(static_cast<std::uint8_t>(depth), CasedName(found.name));
    ++count_;
    if (chain_child) ++chain_added_;
    line_width_ = std::max(line_width_, static_cast<int>(found.name.size()) + 2 * (depth + 1));
    walk_.push_back(found.identity);
    ScanDirectory(depth + 1, child, chain_child);
    walk_.pop_back();
    if (full_ && !chain_child_ahead()) return;
  }
  // A chain child the search never gave (a hidden directory, or one whose
  // path is too long) keeps no room any more.
  if (chain_child_ahead()) chain_.resize(level);
}

void DirTree::RefreshTree() {
  TakeStatus();
  if (!TreeOptionIsOn(treeopt::kRebuild)) return;
  BuildTree();
  SetItemCount(count_);
  if (count_ == 0) {
    ReportError(status::kInvalidDrive);
    return;
  }
  if (TreeOptionIsOn(treeopt::kSelectCurrent)) {
    SelectCurrentDirectory();
  } else {
    SetCurrentItem(1);
    SetTopItem(1);
  }
}

void DirTree::SelectCurrentDirectory() {
  const std::string current = UpcaseString(CurrentDirectory(drive_));
  for (int n = 1; n <= count_; ++n) {
    if (UpcaseString(TreePath(n)) != current) continue;
    SetCurrentItem(n);
    if (TreeOptionIsOn(treeopt::kFlagCurrent)) entries_[n - 1].kind = 1;
    return;
  }
}

// ---- Lines and paths.

bool DirTree::HasLaterSibling(int level, int n) const {
  for (int k = n + 1; k <= count_; ++k) {
    const int depth = entries_[k - 1].depth;
    if (depth < level) return false;
    if (depth == level) return true;
  }
  return false;
}

void DirTree::TreeLine(int n, int mode, std::uint8_t& kind, std::string& text) const {
  if (n < 1 || n > count_) {
    kind = 0;
    if (mode != kModeClass) text.clear();
    return;
  }
  const TreeEntry& entry = entries_[n - 1];
  kind = entry.kind;
  if (mode == kModeClass) return;
  if (mode == kModePlain) {
    text = entry.Name();
    return;
  }
  const int depth = entry.depth;
  const int next = n < count_ ? entries_[n].depth : -1;
  text.clear();
  for (int level = 1; level < depth; ++level) {
    text += HasLaterSibling(level, n) ? kVerticalBar : ' ';
    text += ' ';
  }
  if (depth > 0) {
    // A later sibling means the next entry is no shallower than this one.
    text += HasLaterSibling(depth, n) ? kTeeRight : kCorner;
    text += kHorizontalBar;
  }
  text += next > depth ? kTeeDown : kHorizontalBar;
  text += kHorizontalBar;
  text += entry.Name();
}

std::string DirTree::TreePath(int n) const {
  if (n < 1 || n > count_) return {};
  std::string path;
  int level = entries_[n - 1].depth;
  // Each ancestor is the nearest entry before one level up.
  for (int k = n; k >= 1 && level > 0; --k) {
    if (entries_[k - 1].depth != level) continue;
    path = path.empty() ? entries_[k - 1].Name() : entries_[k - 1].Name() + "\\" + path;
    --level;
  }
  return entries_[0].Name() + path;
}

std::string DirTree::ChosenDirectory() const { return Cut(TreePath(chosen_), kPathNameMax); }

// ---- Showing and running.

void DirTree::UpdateContents() {
  if (count_ == 0) {
    PickList::UpdateContents();
    return;
  }
  if (TreeOptionIsOn(treeopt::kUpdating)) return;
  options_ |= treeopt::kUpdating;
  RefreshTree();
  PickList::UpdateContents();
  options_ &= static_cast<TreeOptions>(~treeopt::kUpdating);
}

void DirTree::Run() {
  RefreshTree();
  if (Status() != 0) return;
  PickList::Run();
  if (Status() == 0) chosen_ = CurrentItem();
}

}  // namespace fvx::filesel
