// A command processor turns keys (and mouse buttons, when enabled) into
// CommandCodes through a key table.
//
// Table format, as the program ships its tables: a run of entries, each one
// length byte n, then n - 1 key bytes, then one command byte; a length byte 0
// ends the table. A key whose KeyCode has a character is that one byte; an
// extended key (character 0) is two bytes, 0 and the scan code. Mouse buttons
// are extended keys with scan codes 0xEF (left), 0xEE (right), 0xED (both);
// a notch of the mouse wheel (0xEC00 up, 0xEB00 down) is taken as three Up
// or Down keys, so it scrolls a view or moves a list's highlight by three.
// An entry of two keys is a two-key sequence.
//
// Option kOptCtrlLetters: in the second key of a sequence a letter counts as
// its control key (B, b and Ctrl-B are the same second key).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/command_codes.h"
#include "toolkit/keyboard.h"
#include "toolkit/status.h"
#include "toolkit/types.h"

namespace fvx {

class CommandProcessor : public StatusHolder {
 public:
  static constexpr std::uint16_t kOptCtrlLetters = 0x0001;

  // `table` holds entries and the end byte; `capacity` is the most bytes the
  // table may grow to, end byte included.
  CommandProcessor(std::vector<std::uint8_t> table, std::size_t capacity,
                   std::uint16_t options);

  // Bind one key, or a two-key sequence (second != 0), to a command. Keys
  // already in the table are rebound in place; new keys are appended.
  // Returns the status (0, 12050, 12051), which is also reported.
  StatusCode AddKeyBinding(CommandCode command, KeyCode first,
                           KeyCode second = 0);

  // Wait for keys and give the command they make; the last key read is in
  // LastKey() (for a plain character, command 1 or 0). Mouse buttons are
  // taken only while mouse commands are enabled; otherwise they are dropped.
  CommandCode GetCommand();
  // The table lookup alone, for tests and for callers that read keys
  // themselves: the command of a complete sequence, kNeedMore when `keys` is
  // a proper prefix of an entry, 0 when nothing matches.
  static constexpr int kNeedMore = -1;
  int Lookup(const std::vector<KeyCode>& keys) const;

  KeyPress LastKey() const { return last_key_; }

  void EnableMouseCommands(bool on = true) { mouse_commands_ = on; }
  bool MouseCommandsEnabled() const { return mouse_commands_; }

  // A string waiting to be taken as the answer to the next question
  // (a keyboard macro's text); none in normal use.
  bool HasPendingString() const { return !pending_.empty() || pending_set_; }
  std::string TakePendingString();
  void SetPendingString(std::string text);

  // The help routine that cmdContextHelp calls with a window's help index;
  // none is installed by this program.
  using HelpRoutine = std::function<void(int help_index)>;
  void SetHelpRoutine(HelpRoutine routine) { help_ = std::move(routine); }
  const HelpRoutine& Help() const { return help_; }

  const std::vector<std::uint8_t>& Table() const { return table_; }
  std::size_t Capacity() const { return capacity_; }

 private:
  std::vector<std::uint8_t> table_;
  std::size_t capacity_;
  std::uint16_t options_;
  bool mouse_commands_ = false;
  KeyPress last_key_;
  std::string pending_;
  bool pending_set_ = false;
  HelpRoutine help_;
};

// The byte encoding of one key in a table entry.
std::vector<std::uint8_t> EncodeKey(KeyCode key);

// One row of a key table as the program writes it: a key, or a two-key
// sequence, and its command.
struct KeyBinding {
  KeyCode first;
  KeyCode second;  // 0: a single key
  CommandCode command;
};
// The rows encoded in order, with the end byte.
std::vector<std::uint8_t> EncodeKeyTable(const KeyBinding* rows, std::size_t count);
template <std::size_t N>
std::vector<std::uint8_t> EncodeKeyTable(const KeyBinding (&rows)[N]) {
  return EncodeKeyTable(rows, N);
}

}  // namespace fvx
