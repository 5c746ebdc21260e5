// Files that grow while they are viewed: the size read again at the known
// end with the line count extended, follow mode across appends, rotation
// by rename and by truncation, and the keys that stop following.
//
// The program's time is the scripted console's clock; a test changes the
// file at a moment of it through the console's after-sleep hook, and reads
// the screen there to see when the change showed.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "tests/browser/browser_fixture.h"

namespace fvx::browser_test {
namespace {

namespace fs = std::filesystem;

constexpr KeyCode kCtrlQ = 0x1011;
constexpr KeyCode kCtrlE = 0x1205;

class GrowingFile : public BrowserTest {
 protected:
  // As BrowserTest::Start, on a console that runs `events` (clock time in
  // ms → what to do) as its clock passes them.
  void StartTimed() {
    ScriptedConsoleOptions options;
    options.after_sleep = [this](Milliseconds now) {
      while (!events_.empty() && events_.begin()->first <= now.count()) {
        auto event = std::move(events_.begin()->second);
        events_.erase(events_.begin());
        event();
      }
      if (watch_) watch_(now);
    };
    session_.emplace(options);
    dos_ = std::make_unique<DosSession>("C=" + dir_.string(), 0);
    browser_ = Browser::CreateBrowser(kShellArea, TestColors(), wopt::kDefault, 8 * kPageCost);
    ASSERT_NE(browser_, nullptr);
    B().SetFrameRect({1, 2, 80, 24});
    B().AddFrameScrollBar(BarSide::kRight, 0, 2147483647);
    B().SetErrorHandler([this](int unit, StatusCode& code, const std::string& message) {
      reports_.push_back({unit, code, message});
    });
    B().SetStatusHook([this](Browser& b) {
      if (b.Following()) ++following_draws_;
    });
  }

  void Append(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The first clock time at which some text row shows `text`, or -1.
  void WatchFor(const std::string& text) {
    seen_at_ = -1;
    watch_ = [this, text](Milliseconds now) {
      if (seen_at_ >= 0) return;
      for (int i = 1; i <= 22; ++i) {
        if (TextRowTrimmed(i) == text) seen_at_ = now.count();
      }
    };
  }

  // The count a fresh open of the file gives.
  LineNumber FreshCount(const std::string& name) {
    const auto fresh = Browser::CreateBrowser(kShellArea, TestColors(), wopt::kDefault, 8 * kPageCost);
    fresh->OpenFile("C:\\" + name);
    fresh->EndOfFile(false);
    return fresh->LineCount();
  }

  std::map<std::int64_t, std::function<void()>> events_;
  std::function<void(Milliseconds)> watch_;
  std::int64_t seen_at_ = -1;
  int following_draws_ = 0;
};

TEST_F(GrowingFile, EndReachesAppendedLinesAndTheCountIsExtended) {
  // Each case: the file, what is appended, and its line ends. The old end
  // falls inside a line, between CR and LF, right after a line end, and
  // on files of one or two bytes, where the count starts again.
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"whole lines", NumberedLines(300), NumberedLines(40)},
      {"inside a line", NumberedLines(300) + "half", " a line\r\nline x\r\n"},
      {"between CR and LF", NumberedLines(300) + "tail\r", "\nmore\r\n"},
      {"a last line of one byte", NumberedLines(300) + "x", "\r\n"},
      {"Unix lines", NumberedLines(300, "\n"), NumberedLines(40, "\n") + "no end"},
      {"a CR two bytes before the new end", NumberedLines(300), "x\rab"},
      {"a CR two bytes before the old end", NumberedLines(300) + "x\rab", "cd\r\n"},
      {"two bytes", "a\r", "\nb\r\nc"},
      {"one byte", "a", "bc\r\nd\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    StartTimed();
    View(c.before, "LOG.TXT");
    B().EndOfFile(false);
    const LineNumber before = B().LineCount();
    EXPECT_EQ(before, FreshCount("LOG.TXT"));
    Append("LOG.TXT", c.after);
    B().EndOfFile(false);
    EXPECT_EQ(B().LastPos() + 1, static_cast<FilePos>(c.before.size() + c.after.size()));
    EXPECT_EQ(B().LineCount(), FreshCount("LOG.TXT")) << "the count extended is the count";
    EXPECT_TRUE(reports_.empty()) << reports_.front().message;
  }
}

TEST_F(GrowingFile, PgDnAndDownAtTheEndSeeWhatWasAppended) {
  StartTimed();
  View(NumberedLines(30), "LOG.TXT");
  B().EndOfFile(false);
  EXPECT_EQ(TextRowTrimmed(21), "line 30");
  Append("LOG.TXT", NumberedLines(60).substr(NumberedLines(30).size()));
  B().PageDown();
  EXPECT_EQ(TextRowTrimmed(1), "line 31") << "a page on, into the lines that came";
  for (int i = 0; i < 29; ++i) B().ScrollDownOne();
  EXPECT_EQ(TextRowTrimmed(1), "line 60");
  EXPECT_EQ(B().LastPos() + 1, static_cast<FilePos>(NumberedLines(60).size()));
}

TEST_F(GrowingFile, ASearchFindsWhatWasAppended) {
  StartTimed();
  View(NumberedLines(300), "LOG.TXT");
  Append("LOG.TXT", "the needle\r\n");
  B().State().search_text = "needle";
  B().State().search_options = "";
  B().Search(false);
  EXPECT_EQ(B().TopLine(), 301) << "found past the size at the open";
  EXPECT_TRUE(reports_.empty()) << reports_.front().message;
}

TEST_F(GrowingFile, FollowShowsEachAppendWithinAQuarterOfASecond) {
  StartTimed();
  View(NumberedLines(100), "LOG.TXT");
  // Appends at 300 ms and 1000 ms; then a key stops following.
  events_[300] = [this] { Append("LOG.TXT", "line 101\r\n"); };
  events_[1000] = [this] {
    Append("LOG.TXT", "line 102\r\nline 103\r\n");
    WatchFor("line 103");
  };
  session_->Keys({kCtrlQ, kCtrlE}).Pause(Milliseconds(1500)).Keys({keys::kEsc});
  WatchFor("line 101");
  std::int64_t first_seen = -1;
  events_[600] = [&] { first_seen = seen_at_; };
  const auto end = session_->Run([&] { B().RunWindow(); });
  EXPECT_EQ(end.how, test::ScriptedSession::Ended::kScriptEnd) << Describe(end);
  ASSERT_GE(first_seen, 0) << "the first append never showed";
  EXPECT_LE(first_seen - 300, 250);
  ASSERT_GE(seen_at_, 0) << "the second append never showed";
  EXPECT_LE(seen_at_ - 1000, 250);
  EXPECT_EQ(TextRowTrimmed(21), "line 103") << "the new end stays after Esc";
  EXPECT_FALSE(B().Following());
  EXPECT_GT(following_draws_, 0) << "the status hook saw follow mode";
  EXPECT_EQ(B().LineCount(), FreshCount("LOG.TXT"));
}

TEST_F(GrowingFile, ARotatedLogIsOpenedAgainByItsName) {
  const std::function<void(const fs::path&)> rotations[] = {
      [](const fs::path& log) {  // rename and create
        fs::rename(log, fs::path(log).concat(".1"));
        std::ofstream(log, std::ios::binary) << "fresh 1\r\n";
      },
      [](const fs::path& log) {  // copy and truncate, written again later
        fs::copy_file(log, fs::path(log).concat(".2"));
        fs::resize_file(log, 0);
      },
  };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "rename" : "truncate");
    TearDown();
    StartTimed();
    View(NumberedLines(100), "APP.LOG");
    const fs::path log = dir_ / "APP.LOG";
    events_[300] = [&, i] { rotations[i](log); };
    if (i == 1) events_[600] = [&] { Append("APP.LOG", "fresh 1\r\n"); };
    std::string note_seen;
    events_[1200] = [&] { note_seen = B().Note(); };
    session_->Keys({kCtrlQ, kCtrlE}).Pause(Milliseconds(1500)).Keys({keys::kEsc});
    const auto end = session_->Run([&] { B().RunWindow(); });
    EXPECT_EQ(end.how, test::ScriptedSession::Ended::kScriptEnd) << Describe(end);
    EXPECT_EQ(TextRowTrimmed(1), "fresh 1") << "followed from its start";
    EXPECT_EQ(TextRowTrimmed(2), "");
    EXPECT_EQ(note_seen, "File rotated");
    EXPECT_EQ(B().Note(), "") << "the note goes with follow mode";
    EXPECT_EQ(B().LastPos(), 8);
    EXPECT_TRUE(reports_.empty()) << "no \"File changed\" message: " << reports_.front().message;
  }
}

TEST_F(GrowingFile, EscOnlyStopsFollowingAndAnyOtherKeyIsActedOn) {
  StartTimed();
  View(NumberedLines(100), "LOG.TXT");
  session_->Keys({kCtrlQ, kCtrlE}).Pause(Milliseconds(200)).Keys({keys::kEsc});
  session_->Run([&] { B().RunWindow(); });
  EXPECT_EQ(TextRowTrimmed(21), "line 100") << "at the end";
  const LineNumber top = B().TopLine();
  EXPECT_EQ(B().LastCommand(), bcmd::cmdFollow) << "Esc only stopped following";
  session_->Keys({kCtrlQ, kCtrlE}).Pause(Milliseconds(200)).Keys({keys::kUp});
  session_->Run([&] { B().RunWindow(); });
  EXPECT_FALSE(B().Following());
  EXPECT_EQ(B().TopLine(), top - 1) << "Up stopped following and moved up";
  EXPECT_EQ(B().LastCommand(), bcmd::cmdUp);
}

TEST_F(GrowingFile, AFileWrittenByACopyShowsAsItGrowsAndTellsItsEnd) {
  StartTimed();
  View(NumberedLines(5), "COPY.TXT");
  bool running = true;
  int ended = 0;
  B().SetGrowthHook({[&] { return running; }, [&] { ++ended; }, "Reading"});
  events_[200] = [&] { Append("COPY.TXT", "line 6\r\n"); };
  events_[400] = [&] {
    Append("COPY.TXT", "line 7\r\n");
    running = false;
  };
  std::string label;
  events_[100] = [&] { label = B().GrowthLabel(); };
  session_->Pause(Milliseconds(1000)).Keys({keys::kDown});
  const auto end = session_->Run([&] { B().RunWindow(); });
  EXPECT_EQ(end.how, test::ScriptedSession::Ended::kScriptEnd) << Describe(end);
  EXPECT_EQ(label, "Reading");
  EXPECT_EQ(TextRowTrimmed(6), "line 7") << "the view's end on the screen took in what came";
  EXPECT_EQ(ended, 1) << "the end is told once";
  EXPECT_FALSE(B().Growing());
  EXPECT_EQ(B().GrowthLabel(), "");
}

}  // namespace
}  // namespace fvx::browser_test
