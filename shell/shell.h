// The shell: its state and the routines of ShellServices over it.
#pragma once

#include "services/shell_services.h"
#include "shell/shell_state.h"

namespace fvx::shell {

// Joins the ShellServices interface to one ShellState, so callers holding only the interface and
// routines taking the state directly work on the same data. The hooks SetupBrowser installs keep a
// reference to that state, so the object must stay in place while its Browser lives.
class Shell final : public ShellServices {
 public:
  Shell() = default;
  ~Shell() override;

  SelectionState& Selection() override { return state; }

  bool SetupBrowser() override;
  // Null until SetupBrowser succeeds and again after DisposeBrowser; don't keep the pointer across
  // either.
  Browser* CurrentBrowser() override { return state.browser.get(); }
  void DisposeBrowser() override;
  // Dereferenced unchecked, so the list must be built before the first call.
  zip::ZipMemberList& MemberList() override { return *state.member_list; }
  void ShowMessage(int unit, StatusCode& code,
                   const std::string& message) override;
  bool PromptHook(std::uint16_t id, const std::string& prompt, bool upper,
                  bool trim, int max_length, std::string& text) override;
  bool AskOverwrite(const std::string& question, char default_letter) override;
  bool PlainFileNamePrompt(const FileNameRequest& request, std::string& name) override;
  bool CheckFileName(const FileNameRequest& request, const std::string& name) override;
  void OpenMessageWindow(const std::string& text) override;
  void CloseMessageWindow() override;
  void AutoScrollStep(bool forward) override;
  void RunAutoScroll(bool forward) override;
  void ShowHelp() override;
  void ClearRow(ScreenRow row) override;
  void WaitAnyKey() override;
  void LowBeep() override;
  void HighBeep() override;

  ShellState state;
};

}  // namespace fvx::shell
