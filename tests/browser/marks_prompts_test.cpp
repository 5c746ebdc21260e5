// "Line number: " and "New file: ": the answers read, the bad ones
// reported, and what the view does with the good ones.
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "browser/goto_line.h"
#include "browser_fixture.h"

namespace fvx::browser_test {
namespace {

// Checks number reading on its own, then answers the browser's two prompts from a queue instead of
// typed text. The fixture's hooks note how each prompt was asked, then hand out the next queued
// answer; an empty queue counts as Esc. A test therefore fills the queue first, calls the
// prompting method, and then compares the view, the noted prompts and the reports. The last test
// reaches the file prompt through the key table and the window's run loop, because there the way
// the run ends matters.
TEST(ReadInteger, TakesTheRunTimesNumberSyntax) {
  // Hex digits fill the 64 bits as a pattern, so sixteen F digits read as -1, while a seventeenth
  // digit fails. Decimal is held to the signed range: 9223372036854775807 reads and one more does
  // not. The lowest value is spelled as a subtraction because its digits without the sign do not
  // fit a long long literal.
  const struct {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"40", 40},          {"+7", 7},          {"-5", -5},
      {"007", 7},          {"$1F", 31},        {"$1f", 31},
      {"-$10", -16},       {"  12", 12},       {"2147483647", 2147483647},
      {"2147483648", 2147483648LL},            {"4294967296", 4294967296LL},
      {"$FFFFFFFF", 4294967295LL},             {"$100000000", 4294967296LL},
      {"9223372036854775807", 9223372036854775807LL},
      {"-9223372036854775808", -9223372036854775807LL - 1},
      {"$FFFFFFFFFFFFFFFF", -1},
      {"", std::nullopt},  {"+", std::nullopt}, {"$", std::nullopt},
      {"abc", std::nullopt}, {"12a", std::nullopt}, {"1 2", std::nullopt},
      {"1F", std::nullopt},  {"$G", std::nullopt},  {"0x10", std::nullopt},
      {"9223372036854775808", std::nullopt}, {"$10000000000000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadInteger(c.text), c.value) << '"' << c.text << '"';
  }
}

// A prompt hook that gives scripted answers and records what it was asked.
struct Asked {
  std::uint16_t id;
  std::string prompt;
  bool upper, trim;
  int max_length;
  // Copied before the hook overwrites the text with its answer, so it holds the default or, on a
  // second asking, the earlier answer.
  std::string shown;   // the text it came in with
};

class PromptsTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    Start();
    View(NumberedLines(100));
    // Returns the answer as queued, neither trimmed, upper-cased nor cut to max_length, so tests
    // can pass on text that breaks those limits. The false on an empty queue also ends a prompt
    // that asks again after a bad answer.
    B().SetPromptHook([this](std::uint16_t id, const std::string& prompt, bool upper, bool trim,
                             int max_length, std::string& text) {
      asked_.push_back({id, prompt, upper, trim, max_length, text});
      if (answers_.empty()) return false;  // Esc
      text = answers_.front();
      answers_.pop_front();
      return true;
    });
    // Shares the queue and the record with the other hook. must_exist is kept apart because Asked
    // has no field for it.
    B().SetFileNameHook([this](const FileNameRequest& request, std::string& name) {
      asked_.push_back({request.id, request.prompt, request.upper, request.trim,
                        request.max_length, name});
      must_exist_ = request.must_exist;
      if (answers_.empty()) return false;
      name = answers_.front();
      answers_.pop_front();
      return true;
    });
  }

  std::deque<std::string> answers_;
  std::vector<Asked> asked_;
  bool must_exist_ = false;
};

TEST_F(PromptsTest, ALineNumberPutsThatLineOnTop) {
  // "$1F" is 1 * 16 + 15 = 31. The blank after "+3 " reaches the browser, since the hook does not
  // trim, and must not spoil the number.
  const struct {
    const char* answer;
    LineNumber top;
  } cases[] = {{"50", 50}, {"$1F", 31}, {"+3 ", 3}, {"1", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    B().GoToLine(20);
    answers_ = {c.answer};
    asked_.clear();
    B().AskLineNumber();
    EXPECT_EQ(B().TopLine(), c.top);
    EXPECT_EQ(TextRowTrimmed(1), "line " + std::to_string(c.top));
    EXPECT_TRUE(reports_.empty());
    ASSERT_EQ(asked_.size(), 1u);
    const Asked& a = asked_[0];
    EXPECT_EQ(a.id, 39000);
    EXPECT_EQ(a.prompt, "Line number: ");
    EXPECT_FALSE(a.upper);
    EXPECT_TRUE(a.trim);
    EXPECT_EQ(a.max_length, 18);
    EXPECT_EQ(a.shown, "20") << "the top line is the default";
  }
}

TEST_F(PromptsTest, ABadNumberIsReportedAndAskedAgainAsTyped) {
  for (const char* bad : {"0", "$FFFFFFFFFFFFFFFF", "9223372036854775808", "-5", "abc", "$", "   "}) {
    SCOPED_TRACE(bad);
    B().GoToLine(20);
    // One answer for two askings: the bad text is reported once, then the second prompt finds the
    // queue empty and gives up. That is why one report and two records are expected.
    answers_ = {bad};  // then Esc
    asked_.clear();
    reports_.clear();
    B().AskLineNumber();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].unit, 9);
    EXPECT_EQ(reports_[0].code, 27102);
    EXPECT_EQ(reports_[0].message, "Invalid number");
    EXPECT_EQ(B().Status(), 0) << "the report is only news";
    ASSERT_EQ(asked_.size(), 2u);
    EXPECT_EQ(asked_[1].shown, bad);
    EXPECT_EQ(B().TopLine(), 20);
  }
  // Corrected at the second asking.
  answers_ = {"x12", "12"};
  B().AskLineNumber();
  EXPECT_EQ(B().TopLine(), 12);
}

TEST_F(PromptsTest, TheTopLineOrNoAnswerLeavesTheView) {
  B().GoToLine(20);
  for (const char* answer : {"20", "$14", ""}) {
    SCOPED_TRACE(answer);
    // Cleared so that a nonzero value afterwards can only come from this answer. "$14" is 1 * 16 +
    // 4 = 20, the line already on top.
    F().busy = 0;
    answers_ = {answer};
    B().AskLineNumber();
    EXPECT_EQ(B().TopLine(), 20);
    EXPECT_EQ(B().Busy(), 0) << "no walk was started";
  }
  answers_.clear();  // Esc
  B().AskLineNumber();
  EXPECT_EQ(B().TopLine(), 20);
  // Nothing clears the reports in this test, so this covers the three answers and Esc together.
  EXPECT_TRUE(reports_.empty());
}

class OtherFileTest : public PromptsTest {
 protected:
  void SetUp() override {
    PromptsTest::SetUp();
    Write("OTHER.TXT", "other 1\r\nother 2\r\n");
    std::filesystem::create_directory(dir_ / "SUB");
    B().GoToLine(40);
    B().ToggleMarker(1);
  }
};

TEST_F(OtherFileTest, TheNamedFileShowsFromItsStart) {
  answers_ = {"C:\\OTHER.TXT"};
  B().OpenOtherFile();
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].id, 39004);
  EXPECT_EQ(asked_[0].prompt, "New file: ");
  EXPECT_TRUE(asked_[0].upper);
  EXPECT_TRUE(asked_[0].trim);
  EXPECT_TRUE(must_exist_);
  EXPECT_EQ(asked_[0].max_length, 255);
  EXPECT_EQ(asked_[0].shown, "C:\\VIEW.TXT") << "the current name is the default";
  EXPECT_EQ(B().FileName(), "C:\\OTHER.TXT");
  EXPECT_EQ(B().TopLine(), 1);
  EXPECT_EQ(TextRowTrimmed(1), "other 1");
  EXPECT_EQ(F().markers[1].pos, -1) << "the other file's view starts without marks";
  EXPECT_TRUE(reports_.empty());
}

TEST_F(OtherFileTest, TheCurrentNameAMissingNameOrEscKeepTheView) {
  // The cases run one after another on the same view, so each also depends on the one before
  // having left it alone. The lower-case name arrives unchanged from the hook, so it must match
  // the current name regardless of case.
  const struct {
    std::optional<std::string> answer;   // nullopt: Esc
    std::vector<std::string> reported;
  } cases[] = {
      {"C:\\VIEW.TXT", {}},
      {"c:\\view.txt", {}},
      {"", {}},
      {std::nullopt, {}},
      {"C:\\NOPE.TXT", {"10002 File not found"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.value_or("Esc"));
    answers_.clear();
    if (c.answer) answers_.push_back(*c.answer);
    reports_.clear();
    B().OpenOtherFile();
    // Code and message are joined into one string so that a single comparison checks the number of
    // reports, their order and their content.
    std::vector<std::string> reported;
    for (const Report& r : reports_) reported.push_back(std::to_string(r.code) + " " + r.message);
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(B().Status(), 0);
    EXPECT_EQ(B().FileName(), "C:\\VIEW.TXT");
    EXPECT_EQ(B().TopLine(), 40);
    EXPECT_EQ(TextRowTrimmed(1), "1ine 40") << "not opened again: the marker is still there";
  }
}

TEST_F(OtherFileTest, AFailedOpenEndsTheRunWithItsStatus) {
  // Ctrl-K N is looked up in the default key table, so the test does not depend on bindings set
  // elsewhere.
  BrowserCommands() = CommandProcessor(DefaultBrowserKeyTable(), kBrowserKeyTableCapacity,
                                       CommandProcessor::kOptCtrlLetters);
  constexpr KeyCode kCtrlK = 0x250B, kN = 0x316E;
  // A missing name is only reported and leaves status 0, but a name that exists and then fails to
  // open must end the run with cmdError and status 5.
  const struct {
    const char* answer;
    CommandCode last;
    StatusCode status;
  } cases[] = {
      {"C:\\OTHER.TXT", cmdQuit, 0},
      {"C:\\SUB", cmdError, 5},  // exists, but a directory does not open
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Puts the numbered file back, since the first case leaves OTHER.TXT open.
    View(NumberedLines(100));
    answers_ = {c.answer};
    // The Esc is what ends the run after a good open, giving cmdQuit. After the failed open the
    // run must end by itself, which the last command shows.
    session_->Keys({kCtrlK, kN, keys::kEsc});
    const test::ScriptedSession::Outcome end = session_->Run([&] { B().RunWindow(); });
    ASSERT_EQ(end.how, test::ScriptedSession::Ended::kReturned) << Describe(end);
    EXPECT_EQ(B().LastCommand(), c.last);
    EXPECT_EQ(B().TakeStatus(), c.status);
  }
  // The reports are not cleared between the cases, so the last one belongs to the directory, the
  // final case.
  ASSERT_FALSE(reports_.empty());
  EXPECT_EQ(reports_.back().code, 5);
  EXPECT_EQ(reports_.back().message, "Unable to open file");
}

}  // namespace
}  // namespace fvx::browser_test
