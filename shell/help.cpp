// The help window's set-up. Its two "more" indicators sit together at the
// bottom right: the arrows of " || for more " and the words of
// " PgUp/PgDn for more " show only while there is more text in their
// direction, the "/" only while there is more both ways.
#include "shell/help.h"

#include "shell/colors.h"
#include "shell/help_text.h"
#include "shell/shell_state.h"
#include "toolkit/screen.h"
#include "toolkit/status.h"

namespace fvx::shell {

bool SetupHelp(ShellState& state) {
  const Rect area{3, 4, 75, ScreenRows() - 3};
  const StatusCode before = StartupStatus();
  state.help = std::make_unique<HelpWindow>(
      area, HelpColors(), wopt::kDefault | wopt::kHelpTitle, &HelpTopics());
  // A toolkit constructor that runs out of memory says so here.
  if (StartupStatus() != before) {
    state.help.reset();
    return false;
  }
  HelpWindow& help = *state.help;
  help.SetPlacement([] {
    const int shift = CentringShift();
    return Rect{3 + shift, 4, 75 + shift, ScreenRows() - 3};
  });
  help.SetFrameChars(kSingleLineFrame);
  help.AddMoreIndicator(help.AddMoreHeader(" || for more ", HeaderPos::kBottomRight,
                                           {2, "\x18"}, {3, "\x19"}, {}));
  help.SetTopicHeader(help.AddFrameHeader("", HeaderPos::kTopCentre));
  help.AddMoreIndicator(help.AddMoreHeader(" PgUp/PgDn for more ",
                                           HeaderPos::kBottomRight, {2, "PgUp"},
                                           {7, "PgDn"}, {6, "/"}));
  return true;
}

void ShowHelp(ShellState& state) {
  state.help->ShowHelpTopic(1);
  state.help->RunWindow();
  state.help->HideWindow();
}

}  // namespace fvx::shell
