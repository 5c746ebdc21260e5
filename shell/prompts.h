// One-line questions on the bottom row.
//
// PromptHook is the Browser's prompt hook and the shell's own way to ask for
// a line. While a hexadecimal-byte search is asking (HexSearchMode), it asks
// "Hex bytes: " instead of the Browser's prompt, proposing the last hex
// answer as typed, skips the search-options question, and turns the
// accepted answer into the bytes it names; an answer that is not hex gives
// "Invalid hex bytes" and the question again, with the answer as typed.
// The search text and the hex bytes each remember the answers of the run,
// as typed, offered on Up and Down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "services/shell_services.h"

namespace fvx::shell {

struct ShellState;

inline constexpr char kHexPrompt[] = "Hex bytes: ";
inline constexpr char kFileNotFound[] = "File not found";
inline constexpr char kInvalidHexBytes[] = "Invalid hex bytes";

// How many answers the search prompts remember.
inline constexpr std::size_t kHistoryLength = 20;

// Put `answer` first among the answers remembered, newest first: an equal
// one before goes, and beyond kHistoryLength the oldest goes.
void RememberAnswer(std::vector<std::string>& answers, const std::string& answer);

// Ask on the bottom row; true unless ended by Esc (then `text` is as given).
bool PromptHook(ShellState& state, std::uint16_t id, const std::string& prompt,
                bool upper, bool trim, int max_length, std::string& text);

// "0D 0A" or "0D0A" -> the bytes 0x0D 0x0A. Blanks separate runs of
// hexadecimal digits (either case); each run gives a byte per pair of
// digits from the left, and an odd last digit is a byte of its own ("A" is
// 0x0A). False, and `text` unchanged, when a character is neither a
// hexadecimal digit nor a blank. Only blanks give no bytes.
bool HexTextToBytes(std::string& text);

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
