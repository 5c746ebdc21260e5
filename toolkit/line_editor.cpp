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
//
// The text is edited in characters: one byte each in code page 437; in
// UTF-8 text a valid sequence, or a byte that starts none, which then shows
// as its code page 437 glyph (as the viewer shows such bytes in a file).
// The cursor stands before a character, and the field is laid out in
// screen columns, so a wide character takes two and a combining mark none.
#include "toolkit/line_editor.h"

#include <algorithm>

#include "toolkit/cell_line.h"
#include "toolkit/char_width.h"
#include "toolkit/color_roles.h"
#include "toolkit/glyphs.h"
#include "toolkit/utf8.h"
#include "dos/dos.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/screen_layout.h"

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

// The characters of the text being edited (see the note at the top).
class EditText {
 public:
  EditText(std::string bytes, bool utf8)
      : bytes_(std::move(bytes)), typed_(bytes_), utf8_(utf8) {}

  // The text as shown and given (letters typed with the upper-case option
  // upper case), and the same with those letters as they were typed. Both
  // have the same length and change together: upper-casing keeps a byte a
  // byte.
  const std::string& Bytes() const { return bytes_; }
  const std::string& TypedBytes() const { return typed_; }
  void Erase(std::size_t at, std::size_t count) {
    bytes_.erase(at, count);
    typed_.erase(at, count);
  }
  void Clear() {
    bytes_.clear();
    typed_.clear();
  }
  void Replace(std::size_t at, std::size_t count, const std::string& typed, bool upper) {
    bytes_.replace(at, count,
                   !upper ? typed : utf8_ ? UpcaseAsciiString(typed) : UpcaseString(typed));
    typed_.replace(at, count, typed);
  }
  std::size_t Size() const { return bytes_.size(); }
  // The length of the character at byte i (Pre: i < Size()).
  std::size_t LengthAt(std::size_t i) const {
    if (!utf8_) return 1;
    const Utf8Char decoded = Decode(i);
    return decoded.length > 0 ? static_cast<std::size_t>(decoded.length) : 1;
  }
  // The start of the character before byte i (Pre: i > 0, at a start).
  std::size_t Before(std::size_t i) const {
    std::size_t start = 0;
    while (start + LengthAt(start) < i) start += LengthAt(start);
    return start;
  }
  // The screen columns of bytes [0, i), i at a character start.
  int ColumnsBefore(std::size_t i) const {
    int columns = 0;
    for (std::size_t at = 0; at < i; at += LengthAt(at)) columns += Columns(at);
    return columns;
  }
  int Columns(std::size_t i) const {
    const Utf8Char decoded = utf8_ ? Decode(i) : Utf8Char{};
    return decoded.length > 1 ? CharColumns(decoded.ch) : 1;
  }
  // Lay the text out in the field's cells, its first `shift` columns
  // hidden.
  void Layout(std::span<Cell> cells, int shift, Attr attr) const {
    CellLine line(cells, shift, attr);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes_.data());
    const std::uint8_t* const end = p + bytes_.size();
    while (p < end && !line.Full()) {
      // What the run leaves (a control byte, a sequence cut by the text's
      // end) is one byte shown as its glyph.
      if (utf8_) p = line.PutUtf8Run(p, end);
      if (p < end && !line.Full()) line.PutGlyph(*p++);
    }
    line.Finish();
  }
  // The bytes a typed key enters, or nothing for keys that type nothing.
  std::string Typed(const KeyPress& press) const {
    const std::uint8_t ch = CharOf(press.key);
    std::string out;
    if (utf8_ && (press.text >= 0x80 || ch >= 0x80)) {
      // A character from the terminal carries its text; a byte typed on
      // the keypad with Alt is the code page 437 character it stands for.
      AppendUtf8(out, press.text >= 0x80 ? press.text : Cp437ToUnicode(ch));
    } else if (ch >= 0x20) {
      out.push_back(static_cast<char>(ch));
    }
    return out;
  }

 private:
  Utf8Char Decode(std::size_t i) const {
    return DecodeUtf8(reinterpret_cast<const std::uint8_t*>(bytes_.data()) + i,
                      bytes_.size() - i);
  }
  std::string bytes_;
  std::string typed_;   // declared after bytes_: it starts as a copy of it
  bool utf8_;
};

}  // namespace

LineEditor::LineEditor(const ColorSet& colors) : colors_(colors) {}

void LineEditor::ReadLine(const std::string& prompt, ScreenRow row, ScreenCol col,
                          int max_length, int width, std::string& text) {
  const auto limit = static_cast<std::size_t>(std::clamp(max_length, 1, 255));
  const Attr prompt_attr = AttrFor(colors_[color_role::kPrompt]);
  const Attr field_attr = AttrFor(colors_[color_role::kSelField]);
  const bool upper = (options_ & kUpperCase) != 0;

  // A question on the bottom row stays on it when the terminal changes
  // height; a layout paints it again (blank row, prompt, field).
  const bool on_bottom = row == ScreenRows();
  const auto at_row = [&] { return on_bottom ? ScreenRows() : row; };
  const ScreenCol field_col = col + static_cast<int>(prompt.size());
  const int field_width =
      std::max(1, std::min(col + width - 1, ScreenCols()) - field_col + 1);

  const bool utf8 = (options_ & kUtf8Text) != 0;
  EditText line(Cut(text, limit), utf8);
  std::size_t cursor = line.Size();   // a byte index at a character's start
  int shift = 0;                      // columns scrolled out at the left
  bool insert = true;
  bool first_key = true;   // a character now replaces the default
  int recalled = -1;       // the history answer shown; -1: the text edited
  EditText edited("", utf8);   // that text, while an answer is shown

  const auto draw_field = [&] {
    const int at = line.ColumnsBefore(cursor);
    const int here = cursor < line.Size() ? line.Columns(cursor) : 1;
    if (at < shift) shift = at;
    if (at + std::max(here, 1) > shift + field_width) shift = at + std::max(here, 1) - field_width;
    line.Layout(CellsAt(at_row(), field_col, field_width), shift, field_attr);
    PlaceCursor(at_row(), field_col + at - shift);
  };
  WriteAt(prompt, row, col, prompt_attr);
  const ScreenOverlay overlay([&] {
    WriteAt(std::string(static_cast<std::size_t>(ScreenCols()), ' '), at_row(), 1, prompt_attr);
    WriteAt(prompt, at_row(), col, prompt_attr);
    draw_field();
  });

  for (;;) {
    draw_field();
    ShowNormalCursor();

    const KeyPress press = ReadKeyPress();
    const KeyCode key = press.key;
    const std::uint8_t ch = CharOf(key);
    const bool replaces = first_key;
    first_key = false;   // unless the key is ignored, below
    if (ch == kCharEnter) {
      // Letters of the default or the typed text are upper case too.
      std::string result = line.Bytes();
      if (upper) result = utf8 ? UpcaseAsciiString(result) : UpcaseString(result);
      typed_ = line.TypedBytes();
      if (options_ & kTrim) {
        result = Trim(result);
        typed_ = Trim(typed_);
      }
      text = result;
      last_command_ = cmdSelect;
      break;
    }
    if (ch == kCharEsc) {
      last_command_ = cmdQuit;
      break;
    }
    if (key == keys::kLeft) {
      if (cursor > 0) cursor = line.Before(cursor);
    } else if (key == keys::kRight) {
      if (cursor < line.Size()) cursor += line.LengthAt(cursor);
    } else if (key == keys::kHome) {
      cursor = 0;
    } else if (key == keys::kEnd) {
      cursor = line.Size();
    } else if ((key == keys::kUp || key == keys::kDown) && history_ != nullptr) {
      const int count = static_cast<int>(history_->size());
      const int step = key == keys::kUp ? 1 : -1;
      int next = recalled + step;
      while (next >= 0 && next < count && (*history_)[static_cast<std::size_t>(next)] == line.Bytes()) {
        next += step;
      }
      if (next >= 0 && next < count) {
        if (recalled < 0) edited = line;
        line = EditText(Cut((*history_)[static_cast<std::size_t>(next)], limit), utf8);
        recalled = next;
        cursor = line.Size();
      } else if (next < 0 && recalled >= 0) {
        line = edited;
        recalled = -1;
        cursor = line.Size();
      }
    } else if (key == keys::kIns) {
      insert = !insert;
    } else if (key == keys::kDel) {
      if (cursor < line.Size()) line.Erase(cursor, line.LengthAt(cursor));
    } else if (ch == kCharBackspace) {
      if (cursor > 0) {
        const std::size_t start = line.Before(cursor);
        line.Erase(start, cursor - start);
        cursor = start;
      }
    } else if (ch == kCharCtrlY) {
      line.Clear();
      cursor = 0;
    } else if (const std::string typed = line.Typed(press); !typed.empty()) {
      if (replaces) {
        line.Clear();
        cursor = 0;
      }
      // Overtype replaces the character under the cursor; a character is
      // entered whole or not at all.
      const std::size_t replaced =
          !insert && cursor < line.Size() ? line.LengthAt(cursor) : 0;
      if (line.Size() - replaced + typed.size() <= limit) {
        line.Replace(cursor, replaced, typed, upper);
        cursor += typed.size();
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
  const bool on_bottom = row == ScreenRows();
  const auto at_row = [&] { return on_bottom ? ScreenRows() : row; };
  WriteAt(question, row, col, attr);
  const ScreenCol answer_col = col + static_cast<int>(question.size());
  PlaceCursor(row, answer_col);
  ShowNormalCursor();
  const ScreenOverlay overlay([&] {
    WriteAt(std::string(static_cast<std::size_t>(ScreenCols()), ' '), at_row(), 1, attr);
    WriteAt(question, at_row(), col, attr);
    PlaceCursor(at_row(), answer_col);
  });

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
  WriteAt(std::string(1, answer), at_row(), answer_col, attr);
  last_command_ = cmdSelect;
  HideCursor();
  return answer == 'Y';
}

}  // namespace fvx
