// A file that grows while it is viewed: the command loop's wait while a
// growth hook runs, and follow mode.
//
// Neither costs anything on a file that does not grow: the loop waits for
// keys as it always did unless a growth hook runs (a background copy
// writes the file) or the user follows the file, and the watch of a
// followed file (dos/file_watch.h) exists only while it is followed.
//
// Both wait in slices: a slice's sleep, then a look for a key, then a look
// at the file. The slice bounds the delay of a key and of new bytes alike;
// sleeping through it takes no processor time, and the look at the file is
// an empty read of the inotify queue (or, without one, a size check every
// few slices).
//
// New bytes are shown only through RefreshSize, which drops the page that
// held the old end (it was read short) and every page past it, so a page
// read while it was still being written is read again, whole, when more
// has come; and the line count is extended, not counted again.
#include <memory>

#include "browser/browser_state.h"
#include "dos/file_watch.h"
#include "toolkit/keyboard.h"
#include "toolkit/sound_time.h"

namespace fvx {

namespace {

constexpr Milliseconds kSlice{50};
constexpr char kRotatedNote[] = "File rotated";

}  // namespace

void Browser::SetGrowthHook(GrowthHook hook) { st_->growth = std::move(hook); }

bool Browser::Growing() const {
  const GrowthHook& growth = st_->growth;
  return growth.running && growth.running();
}

const std::string& Browser::GrowthLabel() const { return st_->growth.label; }

bool Browser::Following() const { return st_->following; }
void Browser::FollowOnRun() { st_->follow_on_run = true; }
const std::string& Browser::Note() const { return st_->note; }

// Reads the size; when the file grew and its end is on the screen (or a
// move away), the rows are drawn again. Tells the hook's end once. True
// when the size changed.
bool Browser::LookAtGrowth() {
  BrowserState& s = *st_;
  bool changed = false;
  Guard([&] {
    const bool was_growing = s.growth.running != nullptr;
    const bool still = Growing();
    const FilePos bottom = s.f.bottom_pos;
    const FilePos old_last = s.f.last_pos;
    changed = RefreshSize();
    if (changed && bottom + kPageSize > old_last) UpdateContents();
    if (was_growing && !still) {
      // Read the size once more after the end: the last bytes are in.
      if (RefreshSize()) UpdateContents();
      changed = true;
      GrowthHook ended = std::move(s.growth);
      s.growth = {};
      UpdateStatus();
      if (ended.ended) ended.ended();
    }
  });
  return changed;
}

void Browser::WaitWhileGrowing() {
  while (Growing() && !KeyWaiting()) {
    WaitMs(kSlice);
    if (KeyWaiting()) break;
    if (LookAtGrowth()) {
      st_->f.busy = 0;
      UpdateStatus();
    }
  }
  // The hook may have ended while a key came: its end is told either way.
  if (st_->growth.running && !Growing()) LookAtGrowth();
}

void Browser::ShowEnd() {
  BrowserFileState& f = st_->f;
  EndOfFile(false);
  // End leaves a view that starts at the last byte as it is; what came
  // may still need drawing.
  UpdateContents();
  f.busy = 0;
  UpdateStatus();
}

// The followed file was truncated or another file took its name: the file
// the name now leads to is opened and shown from its start. False while
// it has no bytes yet (an empty file cannot be viewed): the old view stays
// and the next look tries again.
bool Browser::ReopenRotated() {
  BrowserState& s = *st_;
  const std::string name = s.f.file_name;
  const std::string host = s.file.HostFile();
  FileWatch probe(host);
  if (!probe.NameHasBytes()) return false;
  OpenFile(name);
  if (Status() != 0 || s.f.last_pos < 0) return false;
  s.note = kRotatedNote;
  SetBarRanges();
  return true;
}

namespace {

// Follow mode's flag and note for as long as it runs, also when a page
// read fails and unwinds the command.
class FollowScope {
 public:
  explicit FollowScope(BrowserState& s) : s_(s) {
    s_.following = true;
    s_.note.clear();
  }
  ~FollowScope() {
    s_.following = false;
    s_.note.clear();
  }
  FollowScope(const FollowScope&) = delete;
  FollowScope& operator=(const FollowScope&) = delete;

 private:
  BrowserState& s_;
};

}  // namespace

void Browser::Follow() {
  BrowserState& s = *st_;
  if (!s.file.IsOpen() || s.f.last_pos < 0) return;
  {
    FollowScope scope(s);
    FollowUntilAKey();
  }
  s.f.busy = 0;
  UpdateStatus();
}

void Browser::FollowUntilAKey() {
  BrowserState& s = *st_;
  auto watch = std::make_unique<FileWatch>(s.file.HostFile());
  bool rotated = false;
  ShowEnd();
  for (;;) {
    if (KeyWaiting()) {
      const KeyPress press = ReadKeyPress();
      if (press.key != keys::kEsc) UnreadKey(press);  // acted on as usual
      break;
    }
    WaitMs(kSlice);
    const FileWatch::Seen seen = watch->Check(MonotonicMs());
    if (seen == FileWatch::Seen::kNothing && !rotated) {
      if (s.growth.running && !Growing()) LookAtGrowth();
      continue;
    }
    std::int64_t size = 0;
    const bool shrank = s.file.Size(size) == 0 && size < s.f.last_pos + 1;
    if (rotated || shrank || seen == FileWatch::Seen::kReplaced) {
      // Rotation: by truncation (copy and truncate) or by a new file under
      // the name (rename and create).
      rotated = !ReopenRotated();
      if (rotated) continue;
      watch = std::make_unique<FileWatch>(s.file.HostFile());
      ShowEnd();
      continue;
    }
    if (LookAtGrowth()) ShowEnd();
  }
}

}  // namespace fvx
