// Bringing the DOS layer up: the drive table, the start-up drive and
// directory, the heap budget.
//
// Drive roots are kept as real paths (symlinks resolved once, here), so the
// inside-the-drive test of every later path is a prefix test on real paths.
// The start-up drive is the one whose root is the longest prefix of the
// working directory; its current directory is that directory seen through
// the 8.3 view, name by name.
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "dos/dos_state.h"
#include "dos/setting_report.h"

namespace fvx {

namespace {

constexpr std::int64_t kDefaultHeap = 655360;   // the PC's conventional memory

DosSession* g_session = nullptr;  // the one session; the free functions act on it

std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return buffer;
}

// "/a/./b//c/../d" -> "/a/b/d" for a root that cannot be resolved.
std::string LexicalAbsolute(const std::string& path) {
  std::vector<std::string> parts;
  std::string name;
  const std::string full = path.starts_with('/') ? path : WorkingDirectory() + "/" + path;
  for (std::size_t i = 0; i <= full.size(); ++i) {
    if (i == full.size() || full[i] == '/') {
      if (name == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!name.empty() && name != ".") {
        parts.push_back(name);
      }
      name.clear();
    } else {
      name += full[i];
    }
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

std::string RealRoot(const std::string& dir) {
  char real[PATH_MAX];
  if (realpath(dir.c_str(), real) != nullptr) return real;
  return LexicalAbsolute(dir);
}

// "C=/;D=/mnt/data": letter, "=", host directory; entries apart by ";".
// Malformed entries are skipped; the first entry of a letter counts.
std::map<char, DosDrive> ParseDriveTable(const std::string& text) {
  std::map<char, DosDrive> drives;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    start = end + 1;
    if (entry.size() < 3 || entry[1] != '=' || !std::isalpha(static_cast<unsigned char>(entry[0]))) continue;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
    if (drives.count(letter) != 0) continue;
    drives[letter].root = RealRoot(entry.substr(2));
  }
  return drives;
}

}  // namespace

DosState::DosState(const std::string& drive_text, std::int64_t heap_bytes) {
  std::string text = drive_text;
  if (text.empty()) {
    const char* env = std::getenv("FVX_DRIVES");
    if (env != nullptr) text = env;
  }
  drives = ParseDriveTable(text);
  if (drives.empty()) drives['C'].root = "/";
  current_drive = drives.begin()->first;

  start_location = LocateHostPath(RealRoot(WorkingDirectory()));
  if (start_location) {
    current_drive = start_location->drive;
    drives[current_drive].current = start_location->parts;
  }

  // A value that cannot be used was refused before the program started
  // (CheckDosSettings); here it only falls back to the default.
  const char* heap = std::getenv("FVX_HEAP");
  heap_budget = heap_bytes > 0 ? heap_bytes
                               : ParseHeapSetting(heap != nullptr ? heap : "").value_or(kDefaultHeap);
}

std::optional<DosPath> DosState::LocateHostPath(const std::string& real_path) const {
  const std::pair<const char, DosDrive>* best = nullptr;
  for (const auto& entry : drives) {
    if (InsideRoot(entry.second.root, real_path) &&
        (best == nullptr || entry.second.root.size() > best->second.root.size())) {
      best = &entry;
    }
  }
  if (best == nullptr) return std::nullopt;
  DosPath location{best->first, {}};
  std::string dir = best->second.root;
  std::size_t pos = best->second.root == "/" ? 1 : best->second.root.size() + 1;
  while (pos < real_path.size()) {
    std::size_t end = real_path.find('/', pos);
    if (end == std::string::npos) end = real_path.size();
    const std::string name = real_path.substr(pos, end - pos);
    pos = end + 1;
    if (name.empty()) continue;
    location.parts.push_back(DosNameOfHostEntry(dir, name));
    dir = JoinHost(dir, name);
  }
  return location;
}

std::string DosState::DrivesText() const {
  std::string text;
  for (const auto& [letter, drive] : drives) {
    if (!text.empty()) text += ';';
    text += letter;
    text += '=';
    text += drive.root;
  }
  return text;
}

DosSession::DosSession(const std::string& drives, std::int64_t heap_bytes)
    : state_(std::make_unique<DosState>(drives, heap_bytes)) {
  if (g_session != nullptr) throw std::logic_error("a DosSession is already active");
  g_session = this;
}

DosSession::~DosSession() {
  if (g_session == this) g_session = nullptr;
}

DosSession& DosSession::Current() {
  if (g_session == nullptr) throw std::logic_error("no DosSession is active");
  return *g_session;
}

bool DosSession::Active() { return g_session != nullptr; }

DosState& DosSession::State() { return *state_; }

DosState& CurrentDosState() { return DosSession::Current().State(); }

}  // namespace fvx
