// One-line questions on the bottom row.
//
// PromptHook is the Browser's prompt hook and the shell's own way to ask for
// a line. While a hexadecimal-byte search is asking (HexSearchMode), it asks
// "Hex bytes: " instead of the Browser's prompt, skips the search-options
// question, and turns the accepted answer into the bytes it names.
#pragma once

#include <cstdint>
#include <string>

#include "browser/browser.h"
#include "services/shell_services.h"

namespace fvx::shell {

struct ShellState;

inline constexpr char kHexPrompt[] = "Hex bytes: ";
inline constexpr char kFileNotFound[] = "File not found";

// Ask on the bottom row; true unless ended by Esc (then `text` is as given).
bool PromptHook(ShellState& state, std::uint16_t id, const std::string& prompt,
                bool upper, bool trim, int max_length, std::string& text);

// "0D 0A" -> the bytes 0x0D 0x0A. Blanks around the text are dropped; each
// group gives the byte of its first two characters (0 when those are not
// two hexadecimal digits) and the rest of the group is skipped; a group of
// fewer than two characters ends the bytes.
void HexTextToBytes(std::string& text);

// Beep and ask a yes/no question on the bottom row; true only for yes.
bool AskOverwrite(const std::string& question, char default_letter);

// The checks of a file name given for a question: with `confirm_overwrite`
// an existing file needs a yes to "File exists. Overwrite it?"; else with
// `must_exist` a missing file shows "File not found". True when it may be
// used.
bool CheckFileName(ShellState& state, const FileNameRequest& request, const std::string& name);

// The file-name hook used when no file picker answers: a plain prompt, then
// the overwrite question or the existence test. When not accepted, `name`
// becomes CurrentFile. The default extension is accepted and not used.
bool PlainFileNamePrompt(ShellState& state, const FileNameRequest& request,
                         std::string& name);

}  // namespace fvx::shell
