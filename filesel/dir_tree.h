// The directory tree of one drive as a pick list: every directory of the
// drive, one per line, indented by its depth and joined to its parent and
// siblings by line-drawing characters.
//
// The tree is read once per drive with a depth-first walk from the root and
// kept in a fixed table of 19-byte entries in one memory block; it is read
// again only when another drive is asked for (SetTreeDrive). The table's
// size bounds the walk: once it is full the walk ends, and nothing more of
// the drive is read but the way down to its current directory, which the
// walk always keeps room for. Each line is built from the table when it is
// drawn, so the table holds only names and depths.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "toolkit/pick_list.h"

namespace fvx::filesel {

// One directory of the tree, in depth-first pre-order from the root.
struct TreeEntry {
  std::uint8_t kind;           // the item class: 1 for the drive's current directory
  std::uint8_t depth;          // 0 for the root
  std::uint8_t size_total[4];  // always 0: directory sizes are not totalled
  std::uint8_t name[13];       // length byte, then at most 12 characters

  std::string Name() const;
  void Set(std::uint8_t entry_depth, const std::string& entry_name);
};
static_assert(sizeof(TreeEntry) == 19);

// TreeOptions: the low byte holds settings, the high byte pending work.
using TreeOptions = std::uint16_t;
namespace treeopt {
inline constexpr TreeOptions kUpperCase = 0x0001;      // names in upper case, else lower
inline constexpr TreeOptions kSelectCurrent = 0x0002;  // highlight the current directory after a build
inline constexpr TreeOptions kFlagCurrent = 0x0010;    // and give it kind 1
inline constexpr TreeOptions kUpdating = 0x2000;       // a contents update is under way
inline constexpr TreeOptions kRebuild = 0x8000;        // build again before the next showing
inline constexpr TreeOptions kDefault = kSelectCurrent;
}  // namespace treeopt

class DirTree : public PickList {
 public:
  static constexpr int kUnit = 3;
  static constexpr std::size_t kMaxMemory = 65521;
  // The root's line: two characters and "C:\".
  static constexpr int kMinLineWidth = 5;

  // The five tree characters (code page 437).
  static constexpr char kTeeDown = '\xC2';
  static constexpr char kVerticalBar = '\xB3';
  static constexpr char kTeeRight = '\xC3';
  static constexpr char kHorizontalBar = '\xC4';
  static constexpr char kCorner = '\xC0';

  // CreateDirTree: the tree over the text area, for the current drive, with
  // a table of `memory_size` bytes (at most 65521 and at most the largest
  // free block). nullptr, with StartupStatus() set to 8, when no table with
  // room for at least one entry can be had.
  static std::unique_ptr<DirTree> CreateDirTree(Rect text_area, const ColorSet& colors,
                                                std::uint32_t window_options,
                                                std::size_t memory_size);
  ~DirTree() override;

  // Turns on settings; bits of the high byte are ignored.
  void TreeOptionsOn(TreeOptions bits);
  bool TreeOptionIsOn(TreeOptions bit) const { return (options_ & bit) != 0; }
  // Another drive (any case) makes the tree be read again before it shows.
  void SetTreeDrive(char letter);
  char Drive() const { return drive_; }

  // Reads the drive's tree into the table. An invalid drive leaves it empty
  // with the rebuild still pending.
  void BuildTree();
  // Builds the tree when a rebuild is pending and places the highlight;
  // reports "Invalid drive" when the drive has no tree.
  void RefreshTree();
  // Highlights the entry of the drive's current directory, if listed.
  void SelectCurrentDirectory();

  // The ItemTextRoutine: entry n's kind and, by mode, its tree line or its
  // bare name.
  void TreeLine(int n, int mode, std::uint8_t& kind, std::string& text) const;
  // Whether an entry after n is at depth `level` before any shallower one:
  // whether the branch at that level goes on below entry n.
  bool HasLaterSibling(int level, int n) const;

  // The full path of entry n: "C:\" for the root, "C:\DOS\UTIL" below it;
  // empty for 0 or beyond the count.
  std::string TreePath(int n) const;
  // TreePath of the entry highlighted when the last run ended.
  std::string ChosenDirectory() const;

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  int LineWidth() const { return line_width_; }
  // Entry n, 1 to Count().
  const TreeEntry& Entry(int n) const { return entries_[n - 1]; }

  void UpdateContents() override;
  void Run() override;

 private:
  DirTree(Rect text_area, const ColorSet& colors, std::uint32_t window_options);
  // Adds the subdirectories of `path` (at `depth`) and their trees. Once
  // the table is full (full_) only the chain is walked on. `on_chain`: the
  // directory is the root or on the chain to the current directory.
  void ScanDirectory(int depth, const std::string& path, bool on_chain);
  // The names from the root down to the drive's current directory (empty
  // at the root), at most as many as the table has room for.
  std::vector<std::string> CurrentChain(const std::string& root) const;
  // The host directories from the root down to the one being scanned.
  std::vector<HostIdentity> walk_;
  // The chain, while a walk runs, and how many of it the table holds.
  std::vector<std::string> chain_;
  std::size_t chain_added_ = 0;
  bool full_ = false;
  std::string CasedName(const std::string& name) const;

  TreeEntry* entries_ = nullptr;
  TreeOptions options_ = treeopt::kDefault;
  int line_width_ = kMinLineWidth;
  std::size_t memory_size_ = 0;
  int capacity_ = 0;
  int count_ = 0;
  int chosen_ = 0;
  char drive_ = 'C';
};

}  // namespace fvx::filesel
