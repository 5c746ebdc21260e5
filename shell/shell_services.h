// What the shell offers the file-selection and ZIP code: its state and the
// routines they call back into (building the Browser again, messages,
// prompts, the working-note window, auto-scroll, help). Declared here as an
// interface so that those folders depend on this header only and the shell
// library may depend on theirs.
#pragma once

#include <cstdint>
#include <string>

#include "browser/browser.h"
#include "toolkit/types.h"

namespace fvx::shell {

struct ShellState;

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  virtual ShellState& State() = 0;

  // Build the Browser (again) with the shell's keys, frame and hooks; false
  // when memory does not suffice.
  virtual bool SetupBrowser() = 0;

  virtual void ShowMessage(int unit, StatusCode& code,
                           const std::string& message) = 0;
  virtual bool PromptHook(std::uint16_t id, const std::string& prompt,
                          bool upper, bool trim, int max_length,
                          std::string& text) = 0;
  virtual bool AskOverwrite(const std::string& question,
                            char default_letter) = 0;
  virtual bool PlainFileNamePrompt(const FileNameRequest& request, std::string& name) = 0;

  virtual void OpenMessageWindow(const std::string& text) = 0;
  virtual void CloseMessageWindow() = 0;

  virtual void AutoScrollStep(bool forward) = 0;
  virtual void ShowHelp() = 0;

  virtual void ClearRow(ScreenRow row) = 0;
  virtual void WaitAnyKey() = 0;
  virtual void LowBeep() = 0;
  virtual void HighBeep() = 0;
};

}  // namespace fvx::shell
