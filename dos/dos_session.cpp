// Bringing the DOS layer up: the drive table, the start-up drive and
// directory, the heap budget.
//
// Drive roots are kept as real paths (symlinks resolved once, here), so the
// inside-the-drive test of every later path is a prefix test on real paths.
// The start-up drive is the one whose root is the longest prefix of the
// working directory; its current directory is that directory seen through
// the 8.3 view, name by name. A drive whose root cannot serve is left out
// and told among the session's problems rather than guessed at; the
// program prints them before it takes the terminal. The heap budget is
// capped at 2 GiB, the most the viewer's 32-bit memory figures can hold.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "dos/dos_state.h"
#include "dos/setting_report.h"

namespace fvx {

namespace {

// The largest heap budget: 2 GiB, the most a signed 32-bit free-memory
// answer can come near.
constexpr std::int64_t kHeapLimit = std::int64_t{2} * 1024 * 1024 * 1024;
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
// The first usable entry of a letter counts; a later one is left out and
// told. An entry that is not of that form,
// or whose directory is relative, missing or not a directory, is left out
// and told in `problems`: a drive that silently fell back to some other
// directory would show, and take writes into, files the user never named.
std::map<char, DosDrive> ParseDriveTable(const std::string& text, std::vector<StartupProblem>& problems) {
  std::map<char, DosDrive> drives;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    if (entry.size() < 3 || entry[1] != '=' || !std::isalpha(static_cast<unsigned char>(entry[0]))) {
      problems.push_back({"\"" + entry + "\" is not a drive (LETTER=DIRECTORY); see FVX_DRIVES"});
      continue;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
    if (drives.count(letter) != 0) {
      problems.push_back({"drive " + entry + " is left out: drive " + std::string(1, letter) +
                          " is given before it; see FVX_DRIVES"});
      continue;
    }
    const std::string dir = entry.substr(2);
    char real[PATH_MAX];
    struct stat st {};
    const char* fault = nullptr;
    if (!dir.starts_with('/')) {
      fault = "its directory is not an absolute path";
    } else if (realpath(dir.c_str(), real) == nullptr) {
      fault = "no such directory";
    } else if (stat(real, &st) != 0 || !S_ISDIR(st.st_mode)) {
      fault = "not a directory";
    }
    if (fault != nullptr) {
      problems.push_back({"drive " + entry + " is left out: " + fault + "; see FVX_DRIVES"});
      continue;
    }
    drives[letter].root = real;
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
  drives = ParseDriveTable(text, problems);
  if (drives.empty() && !text.empty()) {
    problems.push_back({"no drive is left to use; see FVX_DRIVES", true});
  }
  if (drives.empty()) drives['C'].root = "/";
  current_drive = drives.begin()->first;

  start_location = LocateHostPath(RealRoot(WorkingDirectory()));
  if (start_location) {
    current_drive = start_location->drive;
    drives[current_drive].current = start_location->parts;
  }

  // A value that cannot be used was refused before the program started
  // (by the settings table); here it only falls back to the default.
  const char* heap = std::getenv("FVX_HEAP");
  heap_budget = heap_bytes > 0 ? heap_bytes
                               : ParseHeapSetting(heap != nullptr ? heap : "").value_or(kDefaultHeap);
  // The viewer counts memory in signed 32-bit numbers, as DOS did.
  heap_budget = std::min(heap_budget, kHeapLimit);
}

bool DosState::OnSomeDrive(const std::string& real_path) const {
  return std::any_of(drives.begin(), drives.end(),
                     [&real_path](const auto& entry) { return InsideRoot(entry.second.root, real_path); });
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
    location.parts.push_back(DosNameOf(dir, name));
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

const std::vector<StartupProblem>& DosSession::Problems() const { return state_->problems; }

DosState& CurrentDosState() { return DosSession::Current().State(); }

}  // namespace fvx
