// Prompts on the bottom row through the toolkit's line editor.
#include "shell/prompts.h"

#include <utility>

#include "browser/browser.h"
#include "shell/colors.h"
#include "shell/messages.h"
#include "shell/shell_state.h"
#include "shell/unpacked_file.h"
#include "dos/dos.h"
#include "toolkit/line_editor.h"
#include "toolkit/screen.h"

namespace fvx::shell {

namespace {

// Puts each question on the last screen row: the row is cleared, a line editor is built for that
// one question, and the answer is read there. A file name passes through PromptHook and then
// CheckFileName, which may ask again through AskOverwrite or show a message. During a hex search
// HexTextToBytes rewrites the accepted line in place, so the caller gets bytes in the same string
// that otherwise holds text.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace

namespace {

// One question on the bottom row through the line editor; with
// `as_typed` the answer keeps the letters as typed, though the field shows
// them upper case.
bool ReadAnswer(ShellState& state, std::uint16_t id, const std::string& shown, bool upper,
                bool trim, int max_length, std::string& text, bool as_typed = false) {
  ClearRow(ScreenRows());
  LineEditor editor(BrowseColors);
  if (upper) {
    editor.OptionsOn(LineEditor::kUpperCase);
  } else {
    editor.OptionsOff(LineEditor::kUpperCase);
  }
  if (trim) {
    editor.OptionsOn(LineEditor::kTrim);
  } else {
    editor.OptionsOff(LineEditor::kTrim);
  }
  // The search text of a UTF-8 file is typed as UTF-8, so that what the
  // terminal sends matches the file's bytes.
  if (id == prompt_id::kSearchFor && !state.HexSearchMode && state.browser &&
      state.browser->FileCharset() == Charset::kUtf8) {
    editor.OptionsOn(LineEditor::kUtf8Text);
  }
  // The search text and the hex bytes each offer the answers of the run.
  std::vector<std::string>* history = nullptr;
  if (id == prompt_id::kSearchFor) {
    history = state.HexSearchMode ? &state.HexHistory : &state.SearchHistory;
  }
  editor.SetHistory(history);
  editor.ReadLine(" " + shown, ScreenRows(), 1, max_length, 80, text);
  if (editor.LastCommand() == cmdQuit) return false;
  if (as_typed) text = editor.TypedText();
  // A hex answer is remembered once it is known to be hex (AskHexBytes).
  if (history != nullptr && !state.HexSearchMode && !text.empty()) RememberAnswer(*history, text);
  return true;
}

// "Hex bytes: " proposes the last hex answer as it was typed (not the
// bytes it gave, which are no hex text), and asks again, with the answer
// as typed, until the answer is hex or the question is left with Esc.
bool AskHexBytes(ShellState& state, std::uint16_t id, bool upper, bool trim, int max_length,
                 std::string& text) {
  std::string answer = state.LastHexAnswer;
  for (;;) {
    if (!ReadAnswer(state, id, kHexPrompt, upper, trim, max_length, answer)) return false;
    std::string bytes = answer;
    if (HexTextToBytes(bytes)) {
      state.LastHexAnswer = answer;
      if (!answer.empty()) RememberAnswer(state.HexHistory, answer);
      text = bytes;
      return true;
    }
    StatusCode code = 0;
    ShowMessage(state, 0, code, kInvalidHexBytes);
  }
}

}  // namespace

bool PromptHook(ShellState& state, std::uint16_t id, const std::string& prompt,
                bool upper, bool trim, int max_length, std::string& text) {
  // A byte search has no case or direction to ask about: the options stay
  // as the last text search left them.
  if (state.HexSearchMode && id == prompt_id::kOptions) return true;
  if (state.HexSearchMode) return AskHexBytes(state, id, upper, trim, max_length, text);
  return ReadAnswer(state, id, prompt, upper, trim, max_length, text);
}

void RememberAnswer(std::vector<std::string>& answers, const std::string& answer) {
  std::erase(answers, answer);
  answers.insert(answers.begin(), answer);
  if (answers.size() > kHistoryLength) answers.resize(kHistoryLength);
}

bool HexTextToBytes(std::string& text) {
  std::string bytes;
  int high = -1;   // the first digit of a pair still open
  for (const char ch : text) {
    if (ch == ' ') {
      // A blank ends a run; a digit left alone is a byte of its own.
      if (high >= 0) bytes.push_back(static_cast<char>(high));
      high = -1;
      continue;
    }
    const int digit = HexDigit(ch);
    if (digit < 0) return false;
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) bytes.push_back(static_cast<char>(high));
  text = bytes;
  return true;
}

bool AskOverwrite(const std::string& question, char default_letter) {
  ClearRow(ScreenRows());
  LineEditor editor(BrowseColors);
  HighBeep();
  return editor.AskYesNo(question, default_letter, ScreenRows(), 1);
}

bool CheckFileName(ShellState& state, const FileNameRequest& request, const std::string& name) {
  if (request.confirm_overwrite) {
    const LastName how = request.keep_case ? LastName::kAsTyped : LastName::kDos;
    return FileExists(name, how) ? AskOverwrite(kOverwriteQuestion, 'N') : true;
  }
  if (request.must_exist && !FileExists(name)) {
    StatusCode code = 2;
    ShowMessage(state, 0, code, kFileNotFound);
    return false;
  }
  return true;
}

bool PlainFileNamePrompt(ShellState& state, const FileNameRequest& request,
                         std::string& name) {
  const bool accepted = ReadAnswer(state, request.id, request.prompt, request.upper,
                                   request.trim, request.max_length, name, request.keep_case) &&
                        CheckFileName(state, request, name);
  if (!accepted) name = state.CurrentFile;
  if (accepted && request.id == prompt_id::kNewFile) {
    // The Browser opens the answer itself: a compressed file is unpacked
    // first, and a note on how that ended comes before it shows.
    PrepareToOpen(state, name);
    if (!state.unpack_note.empty()) {
      StatusCode code = 0;
      ShowMessage(state, 0, code, std::exchange(state.unpack_note, std::string()));
    }
  }
  return accepted;
}

}  // namespace fvx::shell
