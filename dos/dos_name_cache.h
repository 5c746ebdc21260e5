// The 8.3 views of host directories, kept between lookups.
//
// Every DOS path is walked one name at a time, and each name is looked up
// in the view of the directory that holds it; a find reads a whole view.
// Without a cache every component of every path would list its directory
// and build the view anew. A kept view is used while its directory is the
// same one (device and inode) with the same modification time, to the
// nanosecond: making, renaming or removing an entry changes that time, so
// a change made behind the program's back is seen on the next lookup. The
// DOS layer also drops a view itself whenever it changes that directory.
//
// A modification time is only as fine as the clock the file system stamps
// it with (a kernel tick; two seconds on some file systems), so an entry
// made in the same tick as a listing leaves the time as it was. A view is
// therefore kept only when its directory's time lies at least
// kSettledMargin before the listing; a directory changed just now is listed
// afresh on every lookup until it settles.
//
// Such a fresh view is still shared while it is in use: a lookup of a
// directory whose identity and time are those of a view some find still
// holds takes that view. One listing's finds (its subdirectories, then its
// files) so read the directory once; an entry made in the tick of that
// reading is missed as it would be by a single find, and the next listing,
// started after the finds are let go, reads the directory afresh.
//
// Bounded: at most kMaxViews directories and, beyond the one in use, about
// kMaxNames names in all, least recently used out, so memory stays flat
// however many directories are walked. The names bound the memory (a view
// costs about 25 bytes a name); the views are many enough that a tree of a
// few hundred directories is walked again without listing one of them.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/dos_names.h"
#include "dos/short_name_table.h"

namespace fvx {

// An entry of a view: its host name (held by the view) and its 8.3 name.
struct NameRef {
  std::string_view host;
  std::string dos;  // at most 12 characters: never allocates
};

// One directory's 8.3 view with its lookups indexed: the same answers as
// dosnames::FindByDosName and FindByHostName on the table, in O(log k).
// Compact (see short_name_table.h): a directory of 100,000 plain names
// costs about 25 bytes a name.
class NameView {
 public:
  // `names` finished, with the readdir type of every name (0, DT_UNKNOWN,
  // where it is not known).
  explicit NameView(dosnames::ShortNameTable names);
  // The view of the names of `entries`, as BuildNameTable gave them.
  explicit NameView(const std::vector<dosnames::NameEntry>& entries);

  std::size_t Size() const { return names_.Size(); }
  // The i-th entry in order of the 8.3 names, as a find lists them.
  NameRef InDosOrder(std::size_t i) const { return At(by_dos_[i]); }
  // Its readdir type (DT_UNKNOWN when not known): what a find can tell of
  // the entry without examining it.
  unsigned char TypeInDosOrder(std::size_t i) const { return names_.Type(by_dos_[i]); }
  // The entry whose 8.3 name is `dos_name` (any case); else the byte-first
  // entry whose host name equals it ignoring ASCII case; else nullopt.
  std::optional<NameRef> FindByDosName(std::string_view dos_name) const;
  std::optional<NameRef> FindByHostName(std::string_view host_name) const;

 private:
  NameRef At(std::size_t position) const { return {names_.Host(position), names_.Dos(position)}; }
  void Index();

  dosnames::ShortNameTable names_;     // in byte order of the host names
  std::vector<std::uint32_t> by_dos_;  // positions by 8.3 name
  // (hash of the upper-cased host name, position) of the entries with an
  // alias, sorted.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> by_upper_host_;
};

class NameCache {
 public:
  static constexpr std::size_t kMaxViews = 256;
  static constexpr std::size_t kMaxNames = 100000;
  static constexpr std::chrono::seconds kSettledMargin{2};

  // The view of host directory `dir`, kept or built now. When the directory
  // cannot be listed: an empty view (not kept) and `error` set to errno;
  // otherwise `error` is 0.
  std::shared_ptr<const NameView> View(const std::string& dir, int* error = nullptr);
  // The same when the caller has just taken the directory's status `st`.
  std::shared_ptr<const NameView> View(const std::string& dir, const struct stat& st, int* error = nullptr);
  // The kept view of `dir`, whose status is `st`, while it is still good;
  // nullptr when none is kept. Never lists.
  std::shared_ptr<const NameView> KeptView(const struct stat& st);
  // Drops the view of `dir` (by path, and by identity when it still exists):
  // the program has made, renamed or removed an entry in it.
  void Forget(const std::string& dir);

  // Views built since the cache was made, kept or not: what a test counts
  // to see whether a lookup listed the directory.
  std::size_t ViewsBuilt() const { return built_; }
  std::size_t ViewsKept() const { return kept_.size(); }

 private:
  struct Kept {
    std::string dir;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    std::uint64_t last_use = 0;
    std::shared_ptr<const NameView> view;
  };
  // A view not kept, for as long as someone else holds it.
  struct InUse {
    std::string dir;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    std::weak_ptr<const NameView> view;
  };
  void Keep(Kept kept);
  std::shared_ptr<const NameView> ViewInUse(const struct stat& st);
  std::shared_ptr<const NameView> Build(const std::string& dir, const struct stat* st, int* error);

  std::vector<Kept> kept_;
  std::vector<InUse> in_use_;
  std::uint64_t uses_ = 0;
  std::size_t built_ = 0;
};

}  // namespace fvx
