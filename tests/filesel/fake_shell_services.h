// A stand-in for the shell behind file selection: the selection state, and
// a record of the notes, messages and help the code under test asked for.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "services/shell_services.h"

namespace fvx::test {

// Answers the shell's calls with no screen or user: notes, messages and help requests are recorded
// in public fields, prompts are declined, and scrolling, key-wait and beep calls do nothing. The
// records only grow, so a test reusing one object across runs clears them itself.
class FakeShellServices final : public shell::ShellServices {
 public:
  shell::SelectionState state;
  std::vector<std::string> notes;     // working notes opened
  // A flag, not a depth: after two opens, one close already reads as closed, while both texts stay
  // in the notes.
  bool note_open = false;
  std::vector<std::string> messages;  // messages shown
  int help_shown = 0;

  shell::SelectionState& Selection() override { return state; }
  bool SetupBrowser() override { return true; }
  Browser* CurrentBrowser() override { return nullptr; }
  void DisposeBrowser() override {}
  // A reference cannot be null, so with no list to return this throws.
  zip::ZipMemberList& MemberList() override { throw std::logic_error("no member list here"); }
  void ShowMessage(int, StatusCode&, const std::string& message) override {
    messages.push_back(message);
  }
  bool PromptHook(std::uint16_t, const std::string&, bool, bool, int, std::string&) override {
    return false;
  }
  bool AskOverwrite(const std::string&, char) override { return false; }
  bool PlainFileNamePrompt(const FileNameRequest&, std::string&) override { return false; }
  bool CheckFileName(const FileNameRequest& request, const std::string& name) override {
    // Without must_exist any name passes and the disk is not consulted; otherwise a missing file
    // is refused and recorded beside the ShowMessage texts.
    if (!request.must_exist || FileExists(name)) return true;
    messages.push_back("File not found");
    return false;
  }
  void OpenMessageWindow(const std::string& text) override {
    notes.push_back(text);
    note_open = true;
  }
  void CloseMessageWindow() override { note_open = false; }
  void AutoScrollStep(bool) override {}
  void RunAutoScroll(bool) override {}
  void ShowHelp() override { ++help_shown; }
  void ClearRow(ScreenRow) override {}
  void WaitAnyKey() override {}
  void LowBeep() override {}
  void HighBeep() override {}
};

}  // namespace fvx::test
