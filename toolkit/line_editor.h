// The one-line editor and the yes/no question on a screen row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/command_codes.h"
#include "toolkit/types.h"

namespace fvx {

class LineEditor {
 public:
  static constexpr std::uint16_t kUpperCase = 0x0001;  // typed letters become upper case
  static constexpr std::uint16_t kTrim = 0x0002;       // blanks around the result are removed
  // The text is UTF-8: a typed character enters its UTF-8 bytes, the field
  // shows characters, and the cursor keys and deletions move over whole
  // ones. Without it every byte is one code page 437 character.
  static constexpr std::uint16_t kUtf8Text = 0x0004;

  explicit LineEditor(const ColorSet& colors);

  void OptionsOn(std::uint16_t bits) { options_ |= bits; }
  void OptionsOff(std::uint16_t bits) { options_ &= static_cast<std::uint16_t>(~bits); }
  std::uint16_t Options() const { return options_; }

  // Earlier answers to offer, newest first (the caller keeps them; null
  // for none). Up shows the next older one, Down the next newer one and,
  // past the newest, the text as it was before; an answer equal to the
  // text shown is passed over. A recalled answer is edited like typed text.
  void SetHistory(const std::vector<std::string>* answers) { history_ = answers; }

  // Edit `text` after `prompt` at (row, col): at most `max_length`
  // bytes (a character that would not fit whole is not entered) in a field
  // that ends `width` columns after `col` (prompt included). The default
  // text is shown; a character typed first replaces it, an editing key
  // first keeps it for editing: Left, Right, Home, End, Backspace, Del, Ins
  // (insert/overtype), Ctrl-Y (clear).
  // Enter accepts (LastCommand 3), Esc gives 4 and leaves `text` unchanged.
  void ReadLine(const std::string& prompt, ScreenRow row, ScreenCol col,
                int max_length, int width, std::string& text);
  CommandCode LastCommand() const { return last_command_; }
  // The last accepted answer with its letters as they were typed, which
  // the upper-case option shows and gives in upper case (trimmed as the
  // answer is).
  const std::string& TypedText() const { return typed_; }

  // Ask prompt + " [" + default + "] " and read Y or N (Enter takes the
  // default). True only for a yes not ended by Esc.
  bool AskYesNo(const std::string& prompt, char default_letter, ScreenRow row,
                ScreenCol col);

 private:
  ColorSet colors_;
  std::uint16_t options_ = 0;
  CommandCode last_command_ = 0;
  std::string typed_;
  const std::vector<std::string>* history_ = nullptr;
};

}  // namespace fvx
