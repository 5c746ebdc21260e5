// The one-line editor and the yes/no question.
//
// The editor reads keys itself (ReadKeyPress), not through a command
// processor: its keys are fixed and every printable character is text.
//
// The default text is shown with the cursor after its end, in insert mode.
// A character typed as the first key replaces it, as a user expects of a
// proposed answer; a cursor or editing key first (Left, Home, Backspace,
// Del, Ins, Ctrl-Y ...) keeps it for editing, and typing then goes in at
// the cursor.
//
// The field runs from after the prompt to `width` columns after `col`. A
// text longer than the field scrolls sideways so the cursor stays visible.
#include "toolkit/line_editor.h"

#include <algorithm>

#include "toolkit/color_roles.h"
#include "dos/dos.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"

namespace fvx {
namespace {

constexpr std::uint8_t kCharBackspace = 0x08;
constexpr std::uint8_t kCharEnter = 0x0D;
constexpr std::uint8_t kCharEsc = 0x1B;
constexpr std::uint8_t kCharCtrlY = 0x19;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::uint8_t CharOf(KeyCode key) { return static_cast<std::uint8_t>(key & 0xFF); }

}  // namespace

LineEditor::LineEditor(const ColorSet& colors) : colors_(colors) {}

void LineEditor::ReadLine(const std::string& prompt, ScreenRow row, ScreenCol col,
                          int max_length, int width, std::string& text) {
  const auto limit = static_cast<std::size_t>(std::clamp(max_length, 1, 255));
  const Attr prompt_attr = AttrFor(colors_[color_role::kPrompt]);
  const Attr field_attr = AttrFor(colors_[color_role::kSelField]);
  const bool upper = (options_ & kUpperCase) != 0;

  WriteAt(prompt, row, col, prompt_attr);
  const ScreenCol field_col = col + static_cast<int>(prompt.size());
  const int field_width =
      std::max(1, std::min(col + width - 1, ScreenCols()) - field_col + 1);

  std::string line = Cut(text, limit);
  std::size_t cursor = line.size();
  std::size_t shift = 0;   // characters scrolled out at the left
  bool insert = true;
  bool first_key = true;   // a character now replaces the default

  for (;;) {
    const auto fw = static_cast<std::size_t>(field_width);
    if (cursor < shift) shift = cursor;
    if (cursor >= shift + fw) shift = cursor - fw + 1;
    std::string shown = line.size() > shift ? line.substr(shift, fw) : std::string{};
    shown.resize(fw, ' ');
    WriteAt(shown, row, field_col, field_attr);
    PlaceCursor(row, field_col + static_cast<int>(cursor - shift));
    ShowNormalCursor();

    const KeyCode key = ReadKeyPress().key;
    const std::uint8_t ch = CharOf(key);
    const bool replaces = first_key;
    first_key = false;   // unless the key is ignored, below
    if (ch == kCharEnter) {
      if (upper) line = UpcaseString(line);
      if (options_ & kTrim) line = Trim(line);
      text = line;
      last_command_ = cmdSelect;
      break;
    }
    if (ch == kCharEsc) {
      last_command_ = cmdQuit;
      break;
    }
    if (key == keys::kLeft) {
      if (cursor > 0) --cursor;
    } else if (key == keys::kRight) {
      if (cursor < line.size()) ++cursor;
    } else if (key == keys::kHome) {
      cursor = 0;
    } else if (key == keys::kEnd) {
      cursor = line.size();
    } else if (key == keys::kIns) {
      insert = !insert;
    } else if (key == keys::kDel) {
      if (cursor < line.size()) line.erase(cursor, 1);
    } else if (ch == kCharBackspace) {
      if (cursor > 0) line.erase(--cursor, 1);
    } else if (ch == kCharCtrlY) {
      line.clear();
      cursor = 0;
    } else if (ch >= 0x20) {
      if (replaces) {
        line.clear();
        cursor = 0;
      }
      const char typed = static_cast<char>(upper ? UpcaseChar(ch) : ch);
      if (!insert && cursor < line.size()) {
        line[cursor++] = typed;
      } else if (line.size() < limit) {
        line.insert(cursor++, 1, typed);
      }
    } else {
      // Every other key (function keys, mouse buttons and the wheel,
      // control characters) is ignored, and is no first key.
      first_key = replaces;
    }
  }
  HideCursor();
}

bool LineEditor::AskYesNo(const std::string& prompt, char default_letter,
                          ScreenRow row, ScreenCol col) {
  const auto fallback = static_cast<char>(UpcaseChar(static_cast<std::uint8_t>(default_letter)));
  const std::string question = prompt + " [" + std::string(1, default_letter) + "] ";
  const Attr attr = AttrFor(colors_[color_role::kPrompt]);
  WriteAt(question, row, col, attr);
  const ScreenCol answer_col = col + static_cast<int>(question.size());
  PlaceCursor(row, answer_col);
  ShowNormalCursor();

  char answer = 0;
  for (;;) {
    const std::uint8_t ch = CharOf(ReadKeyPress().key);
    if (ch == kCharEsc) {
      last_command_ = cmdQuit;
      HideCursor();
      return false;
    }
    const auto letter = static_cast<char>(UpcaseChar(ch));
    if (letter == 'Y' || letter == 'N') {
      answer = letter;
      break;
    }
    if (ch == kCharEnter) {
      answer = fallback;
      break;
    }
  }
  WriteAt(std::string(1, answer), row, answer_col, attr);
  last_command_ = cmdSelect;
  HideCursor();
  return answer == 'Y';
}

}  // namespace fvx
