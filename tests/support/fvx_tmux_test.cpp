// The fvx end-to-end fixture: see fvx_tmux_test.h.
#include "tests/support/fvx_tmux_test.h"

#include <chrono>
#include <thread>

namespace fvx::test {

// Drives a real fvx in a tmux pane and judges it by the text on the screen. Start makes the
// session that T() hands out, so it or LaunchFvx comes before any other helper that touches the
// screen. A failed ASSERT leaves only the helper it stands in, which is why calls to such helpers
// are wrapped in ASSERT_NO_FATAL_FAILURE.
void FvxTmuxTest::SetUp() {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
}

void FvxTmuxTest::Start(const std::string& command, const TmuxSession::Options& options) {
  tmux_ = std::make_unique<TmuxSession>(command, options);
}

std::string FvxTmuxTest::Fvx() { return TmuxSession::Quote(TmuxSession::BuildPath("fvx")); }

void FvxTmuxTest::LaunchFvx(const std::string& arguments, const LaunchOptions& launch) {
  TmuxSession::Options options;
  options.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  if (launch.drive_c) options.env.emplace_back("FVX_DRIVES", "C=" + dir_.string());
  options.env.insert(options.env.end(), launch.env.begin(), launch.env.end());
  options.cwd = launch.cwd.empty() ? dir_.string() : launch.cwd;
  options.cols = launch.cols;
  options.rows = launch.rows;
  // `arguments` goes into the shell command as it is, so the caller quotes names with blanks or a
  // `$`.
  std::string program = (launch.program.empty() ? Fvx() : launch.program) + " " + arguments;
  if (!launch.before.empty()) {
    // `before` must end with its own separator: "ulimit -f 8;" gives "ulimit -f 8; exec fvx ...".
    // The exec keeps the limits and ignored signals, and makes the status fvx's own.
    program = "sh -c " + TmuxSession::Quote(launch.before + " exec " + program);
  }
  // The sleep holds the pane open for 60 seconds, the time a test has to read the status.
  Start(program + "; echo \"fvx ended: $?\"; exec sleep 60", options);
}

void FvxTmuxTest::PassBanner() {
  ASSERT_NO_FATAL_FAILURE(Expect("Press any key to begin."));
  // The banner takes no key in its first 700 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  T().SendKeys({"Enter"});
}

void FvxTmuxTest::OpenPastBanner(const std::string& arguments, const LaunchOptions& launch) {
  LaunchFvx(arguments, launch);
  ASSERT_NO_FATAL_FAILURE(PassBanner());
  ASSERT_NO_FATAL_FAILURE(Expect("Line: 1 "));
}

void FvxTmuxTest::End() {
  T().SendKeys({"F10"});
  ASSERT_NO_FATAL_FAILURE(Expect("fvx ended: 0"));
}

std::string FvxTmuxTest::Row(int row) {
  const auto rows = T().Rows();
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)]
                                                           : "";
}

void FvxTmuxTest::Expect(const std::string& text) {
  ASSERT_TRUE(T().WaitForText(text)) << "waiting for \"" << text << "\"\n" << T().Text();
}

void FvxTmuxTest::SendOneByOne(std::initializer_list<std::string> keys) {
  for (const std::string& key : keys) {
    T().SendKeys({key});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
}

bool FvxTmuxTest::TempDirectoryLeft() const {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    // Compares the last part of the path only, at any depth, and counts files as well as
    // directories.
    if (entry.path().filename().string().starts_with("!$!")) return true;
  }
  return false;
}

}  // namespace fvx::test
