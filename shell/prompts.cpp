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

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace

bool PromptHook(ShellState& state, std::uint16_t id, const std::string& prompt,
                bool upper, bool trim, int max_length, std::string& text) {
  // A byte search has no case or direction to ask about: the options stay
  // as the last text search left them.
  if (state.HexSearchMode && id == prompt_id::kOptions) return true;
  const std::string shown = state.HexSearchMode ? kHexPrompt : prompt;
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
  editor.ReadLine(" " + shown, ScreenRows(), 1, max_length, 80, text);
  const bool accepted = editor.LastCommand() != cmdQuit;
  if (state.HexSearchMode && accepted) HexTextToBytes(text);
  return accepted;
}

void HexTextToBytes(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  std::string rest =
      first == std::string::npos
          ? std::string()
          : text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::string bytes;
  while (rest.size() >= 2) {
    const int high = HexDigit(rest[0]);
    const int low = HexDigit(rest[1]);
    bytes.push_back(high < 0 || low < 0 ? '\0' : static_cast<char>(high * 16 + low));
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) break;
    rest.erase(0, blank + 1);
  }
  text = bytes;
}

bool AskOverwrite(const std::string& question, char default_letter) {
  ClearRow(ScreenRows());
  LineEditor editor(BrowseColors);
  HighBeep();
  return editor.AskYesNo(question, default_letter, ScreenRows(), 1);
}

bool CheckFileName(ShellState& state, const FileNameRequest& request, const std::string& name) {
  if (request.confirm_overwrite) return FileExists(name) ? AskOverwrite(kOverwriteQuestion, 'N') : true;
  if (request.must_exist && !FileExists(name)) {
    StatusCode code = 2;
    ShowMessage(state, 0, code, kFileNotFound);
    return false;
  }
  return true;
}

bool PlainFileNamePrompt(ShellState& state, const FileNameRequest& request,
                         std::string& name) {
  const bool accepted = PromptHook(state, request.id, request.prompt, request.upper,
                                   request.trim, request.max_length, name) &&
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
