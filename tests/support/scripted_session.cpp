// The scripted-session fixture: see scripted_session.h.
#include "tests/support/scripted_session.h"

#include "toolkit/exit.h"
#include "toolkit/screen.h"

namespace fvx::test {

// Lets a test queue input, run toolkit code against it and read back the screen. The input methods
// hand their events to the console and return *this, so calls can be chained in the order the
// events should arrive. Run turns the two exceptions that can end a body early into an Outcome.
// Row is the base for RowTrimmed, Rows and Dump.
ScriptedSession::ScriptedSession(int rows)
    : ScriptedSession([rows] {
        // The lambda is called on the spot because delegation needs a finished options object;
        // fields other than rows keep their defaults.
        ScriptedConsoleOptions options;
        options.rows = rows;
        return options;
      }()) {}

ScriptedSession::ScriptedSession(const ScriptedConsoleOptions& options) {
  auto console = std::make_unique<ScriptedConsole>(options);
  // Take the raw pointer before the move, which leaves `console` null.
  console_ = console.get();
  session_ = std::make_unique<ToolkitSession>(std::move(console));
}

ScriptedSession::~ScriptedSession() = default;

ScriptedSession& ScriptedSession::Keys(std::initializer_list<KeyCode> keys) {
  console_->PushKeys(keys);
  return *this;
}

ScriptedSession& ScriptedSession::TypeUtf8(std::string_view text) {
  console_->PushTyped(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
  return *this;
}

ScriptedSession& ScriptedSession::Type(std::string_view text) {
  console_->PushText(text);
  return *this;
}

ScriptedSession& ScriptedSession::Click(KeyCode button, ScreenRow row,
                                        ScreenCol col) {
  console_->PushClick(button, row, col);
  return *this;
}

ScriptedSession& ScriptedSession::Move(ScreenRow row, ScreenCol col) {
  console_->PushMove(row, col);
  return *this;
}

ScriptedSession& ScriptedSession::Resize(int cols, int rows) {
  console_->PushResize(cols, rows);
  return *this;
}

ScriptedSession& ScriptedSession::Pause(Milliseconds duration) {
  console_->PushPause(duration);
  return *this;
}

ScriptedSession::Outcome ScriptedSession::Run(const std::function<void()>& body) {
  Outcome outcome;
  try {
    body();
    // Skipped when the body throws, so only a normal return flushes here.
    FlushScreen();
  } catch (const ScriptEnd& end) {
    outcome.how = Ended::kScriptEnd;
    outcome.reason = end.reason;
  } catch (const HaltRequest& halt) {
    outcome.how = Ended::kHalt;
    int code = halt.code;
    // The sibling handlers do not catch what this handler throws, so the chain needs its own try.
    // The outcome then stays kHalt but also carries a reason.
    try {
      RunExitChain(code);
    } catch (const ScriptEnd& end) {   // an exit routine waited for a key
      outcome.reason = end.reason;
    }
    outcome.halt_code = code;
  }
  return outcome;
}

std::string ScriptedSession::Row(ScreenRow row) const {
  return Utf8(RowText(row));
}

std::string ScriptedSession::RowTrimmed(ScreenRow row) const {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> ScriptedSession::Rows(ScreenRow first,
                                               ScreenRow last) const {
  std::vector<std::string> rows;
  for (ScreenRow row = first; row <= last; ++row) rows.push_back(Row(row));
  return rows;
}

std::string ScriptedSession::Dump() const {
  std::string text;
  for (ScreenRow row = 1; row <= ScreenRows(); ++row) {
    std::string number = std::to_string(row);
    // Row 7 gets two spaces and row 25 one. The min keeps the unsigned subtraction from wrapping
    // for numbers over three digits.
    text += std::string(3 - std::min<std::size_t>(3, number.size()), ' ');
    text += number + "|" + RowTrimmed(row) + "\n";
  }
  return text;
}

Attr ScriptedSession::AttrAt(ScreenRow row, ScreenCol col) const {
  // Without the qualifier the name would find this member and recurse.
  return fvx::AttrAt(row, col);
}

std::string Describe(const ScriptedSession::Outcome& outcome) {
  switch (outcome.how) {
    case ScriptedSession::Ended::kReturned: return "returned";
    case ScriptedSession::Ended::kScriptEnd: return "ScriptEnd: " + outcome.reason;
    case ScriptedSession::Ended::kHalt: return "halt " + std::to_string(outcome.halt_code);
  }
  return "?";
}

}  // namespace fvx::test
