// Growing files; see growing_bench.h.
//
// Both programs run in tmux, and "shown" means that `tmux capture-pane`
// has the text: a look costs a few milliseconds, so a figure is a few
// milliseconds late, for fvx and for less alike. The pipe's producer waits
// on a FIFO of the bench's before it writes a screenful at once, so the
// program is up and waiting when the first byte comes; the log's appends
// are a line each, some time apart. The best of a few runs (the pipe) and
// the mean of the appends are the figures.
#include "bench/growing_bench.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "bench/measure.h"

namespace fvx {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;
constexpr int kAppends = 8;
const std::chrono::seconds kGiveUp{5};

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The fvx beside this bench.
std::string FvxPath() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "fvx";
  const std::string path(self, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1) + "fvx";
}

class Pane {
 public:
  Pane(const std::string& command, const std::filesystem::path& dir)
      : socket_("fvx-bench-" + std::to_string(getpid())) {
    const std::string env = "env LANG=C.UTF-8 LC_ALL=C.UTF-8 LESS= LESSOPEN= FVX_DRIVES=" +
                            Quote("C=" + dir.string()) + " TMPDIR=" + Quote(dir.string()) + " ";
    Tmux("new-session -d -x 80 -y 25 -c " + Quote(dir.string()) + " " +
         Quote(env + "sh -c " + Quote(command + "; exec sleep 60")));
  }
  ~Pane() { Tmux("kill-server"); }
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  std::string Screen() const { return Tmux("capture-pane -p"); }
  // Seconds from `start` until the pane shows `text` as a word of its own
  // (no digit after it: "line 1" is not "line 10"); -1 after kGiveUp.
  double WaitFor(const std::string& text, Clock::time_point start) const {
    while (Clock::now() - start < kGiveUp) {
      const std::string screen = Screen();
      for (std::size_t at = screen.find(text); at != std::string::npos;
           at = screen.find(text, at + 1)) {
        const std::size_t after = at + text.size();
        if (after == screen.size() || !std::isdigit(static_cast<unsigned char>(screen[after]))) {
          return std::chrono::duration<double>(Clock::now() - start).count();
        }
      }
    }
    return -1;
  }

 private:
  std::string Tmux(const std::string& arguments) const {
    const std::string line = "tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
      char buffer[4096];
      std::size_t got = 0;
      while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
      pclose(pipe);
    }
    return out;
  }

  std::string socket_;
};

// The first screen of a pipe, from its first byte: the best of kRuns.
double PipeFirstScreen(const std::string& viewer, const std::filesystem::path& dir) {
  double best = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    const std::string gate = (dir / "gate").string();
    unlink(gate.c_str());
    if (mkfifo(gate.c_str(), 0600) != 0) return -1;
    Pane pane("{ cat " + Quote(gate) + " > /dev/null; cat " + Quote((dir / "piped").string()) +
                  "; exec sleep 60; } | " + viewer,
              dir);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the viewer is up
    const int fd = open(gate.c_str(), O_WRONLY);
    const auto start = Clock::now();
    if (fd >= 0) close(fd);
    const double seconds = pane.WaitFor("piped line 1", start);
    if (seconds < 0) return -1;
    best = std::min(best, seconds);
  }
  return best;
}

// The mean delay from an append to the followed log until it shows.
double FollowDelay(const std::string& viewer, const std::filesystem::path& dir) {
  const std::filesystem::path log = dir / "APP.LOG";
  {
    std::ofstream out(log, std::ios::binary);
    for (int i = 1; i <= 100; ++i) out << "log line " << i << "\n";
  }
  Pane pane(viewer, dir);
  if (pane.WaitFor("log line 100", Clock::now()) < 0) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  double total = 0;
  for (int i = 1; i <= kAppends; ++i) {
    const std::string line = "appended " + std::to_string(i);
    {
      std::ofstream out(log, std::ios::binary | std::ios::app);
      out << line << "\n";
    }
    const double seconds = pane.WaitFor(line, Clock::now());
    if (seconds < 0) return -1;
    total += seconds;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  return total / kAppends;
}

void Row(const std::string& what, double seconds, const std::string& tail) {
  std::string label = what;
  label.resize(40, ' ');
  std::cout << "  " << label << (seconds < 0 ? std::string("    failed") : Ms(seconds)) << tail << "\n";
}

std::string Against(double seconds, double reference, double goal_ms) {
  std::string tail = seconds > 0 && reference > 0 ? Ratio(seconds, reference) : std::string(9, ' ');
  char goal[48];
  std::snprintf(goal, sizeof goal, "   goal <= %.0f ms%s", goal_ms,
                seconds >= 0 && seconds * 1000 <= goal_ms ? "" : "  (goal missed)");
  return tail + goal;
}

}  // namespace

void RunGrowingBench(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  if (std::system("command -v tmux > /dev/null && command -v less > /dev/null") != 0) {
    std::cout << "\nGrowing files: tmux and less are needed; not measured\n";
    return;
  }
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "piped", std::ios::binary);
    for (int i = 1; i <= 100; ++i) out << "piped line " << i << "\n";
  }
  const std::string fvx = Quote(FvxPath());
  std::cout << "\nGrowing files (the real programs in tmux, 80 x 25)\n"
            << "  operation                                       ms   vs ref\n";
  const double less_pipe = PipeFirstScreen("less", dir);
  const double fvx_pipe = PipeFirstScreen(fvx + " --no-banner", dir);
  std::cout << "  a pipe's first screen, from its first byte; reference less\n";
  Row("less", less_pipe, less_pipe > 0 ? Ratio(less_pipe, less_pipe) : "");
  Row("fvx", fvx_pipe, Against(fvx_pipe, less_pipe, 50));
  const double less_follow = FollowDelay("less +F APP.LOG", dir);
  const double fvx_follow = FollowDelay(fvx + " --no-banner --follow APP.LOG", dir);
  std::cout << "  an append to a followed log, until it shows (mean of " << kAppends
            << "); reference less +F\n";
  Row("less +F", less_follow, less_follow > 0 ? Ratio(less_follow, less_follow) : "");
  Row("fvx --follow", fvx_follow, Against(fvx_follow, less_follow, 300));
}

}  // namespace fvx
