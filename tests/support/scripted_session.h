// A toolkit session on a ScriptedConsole, for tests that feed keys and read
// the screen.
//
//   ScriptedSession s;                      // 25 rows, colour, mouse
//   s.Keys({keys::kDown, keys::kEnter}).Type("abc");
//   auto end = s.Run([&] { window.RunWindow(); });
//   EXPECT_EQ(end.how, ScriptedSession::Ended::kScriptEnd);
//   EXPECT_EQ(s.Row(3), "│abc   ...");
//
// Run calls the body until it returns, the script runs out (ScriptEnd) or it
// halts; a halt runs the exit chain as main does. Rows are UTF-8 std::strings
// so they compare with ordinary string literals.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/scripted_console.h"
#include "toolkit/toolkit.h"
#include "toolkit/types.h"

namespace fvx::test {

class ScriptedSession {
 public:
  ScriptedSession() : ScriptedSession(ScriptedConsoleOptions{}) {}
  explicit ScriptedSession(int rows);
  explicit ScriptedSession(const ScriptedConsoleOptions& options);
  ~ScriptedSession();

  ScriptedConsole& Console() { return *console_; }
  ToolkitSession& Session() { return *session_; }

  // ---- The script.
  ScriptedSession& Keys(std::initializer_list<KeyCode> keys);
  ScriptedSession& Type(std::string_view text);
  // UTF-8 text typed on a UTF-8 terminal (ScriptedConsole::PushTyped).
  ScriptedSession& TypeUtf8(std::string_view text);
  ScriptedSession& Click(KeyCode button, ScreenRow row, ScreenCol col);
  ScriptedSession& Move(ScreenRow row, ScreenCol col);
  ScriptedSession& Pause(Milliseconds duration);
  // The terminal becomes `cols` x `rows`.
  ScriptedSession& Resize(int cols, int rows);

  // ---- Running.
  enum class Ended { kReturned, kScriptEnd, kHalt };
  struct Outcome {
    Ended how = Ended::kReturned;
    int halt_code = 0;     // the code given to Halt, for kHalt
    std::string reason;    // ScriptEnd's reason
  };
  Outcome Run(const std::function<void()>& body);

  // ---- The toolkit's screen.
  std::string Row(ScreenRow row) const;           // UTF-8, 80 columns
  std::string RowTrimmed(ScreenRow row) const;    // without trailing blanks
  std::vector<std::string> Rows(ScreenRow first, ScreenRow last) const;
  // Every row, numbered, one per line: for failure messages.
  std::string Dump() const;
  Attr AttrAt(ScreenRow row, ScreenCol col) const;

 private:
  ScriptedConsole* console_;   // owned by the session
  std::unique_ptr<ToolkitSession> session_;
};

// UTF-8 text as a std::string. The system's GoogleTest cannot print
// std::u8string (it was built before C++20), so compare these instead.
inline std::string Utf8(const std::u8string& text) { return std::string(text.begin(), text.end()); }

// "ScriptEnd", "halt 119", "returned": for failure messages.
std::string Describe(const ScriptedSession::Outcome& outcome);

}  // namespace fvx::test
