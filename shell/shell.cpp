// Shell: ShellServices forwarded to the shell's routines.
#include "shell/shell.h"

#include "filesel/dir_tree.h"
#include "filesel/file_chooser.h"
#include "filesel/file_picker.h"
#include "shell/auto_scroll.h"
#include "shell/help.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/shell_loop.h"
#include "shell/unpacked_file.h"

namespace fvx::shell {

// Hands each service call to the free function of the same name, passing the shared `state`, the
// Browser in it or the whole Shell as that routine needs. The `shell::` prefix is required, since
// the bare name inside a member would find the member itself. SetupBrowser comes before work on a
// view, and after DisposeBrowser it must run again.
ShellState::ShellState() = default;
ShellState::~ShellState() = default;

Shell::~Shell() {
  // A run cut short without the exit hook having run (a test's script ran
  // out): the hook refers to this object, so it leaves the chain with it.
  if (state.exit_hook_installed) {
    InstallExitRoutine(state.displaced_exit);
    state.exit_hook_installed = false;
  }
}

bool Shell::SetupBrowser() { return shell::SetupBrowser(*this); }

void Shell::DisposeBrowser() {
  // The file is closed while its Browser still exists. With no Browser this does nothing.
  // References taken from `state.browser` dangle afterwards, which is why ShellLoop fetches its
  // own anew on every pass.
  if (state.browser) state.browser->CloseFile();
  state.browser.reset();
}

void Shell::ShowMessage(int unit, StatusCode& code, const std::string& message) {
  shell::ShowMessage(state, unit, code, message);
}

// The Browser's own questions bypass this member: SetupBrowser hooks it straight to the free
// function, so a change made only here would miss them.
bool Shell::PromptHook(std::uint16_t id, const std::string& prompt, bool upper,
                       bool trim, int max_length, std::string& text) {
  return shell::PromptHook(state, id, prompt, upper, trim, max_length, text);
}

bool Shell::AskOverwrite(const std::string& question, char default_letter) {
  return shell::AskOverwrite(question, default_letter);
}

bool Shell::PlainFileNamePrompt(const FileNameRequest& request, std::string& name) {
  return shell::PlainFileNamePrompt(state, request, name);
}

bool Shell::CheckFileName(const FileNameRequest& request, const std::string& name) {
  return shell::CheckFileName(state, request, name);
}

void Shell::OpenMessageWindow(const std::string& text) {
  shell::OpenMessageWindow(state, text);
}

void Shell::CloseMessageWindow() { shell::CloseMessageWindow(state); }

void Shell::AutoScrollStep(bool forward) {
  // Without a Browser there is nothing to scroll, and the call is ignored.
  if (state.browser) shell::AutoScrollStep(state, *state.browser, forward);
}

void Shell::RunAutoScroll(bool forward) {
  if (state.browser) shell::RunAutoScroll(state, *state.browser, forward);
}

void Shell::ShowHelp() { shell::ShowHelp(state); }
void Shell::ClearRow(ScreenRow row) { shell::ClearRow(row); }
void Shell::WaitAnyKey() { shell::WaitAnyKey(); }
void Shell::LowBeep() { shell::LowBeep(); }
void Shell::HighBeep() { shell::HighBeep(); }

}  // namespace fvx::shell
