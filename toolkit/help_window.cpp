// The help window: a framed view over topics of text linked into the program.
//
// It has its own small command processor, so the help keys never depend on
// what the program bound in its other tables. The view is a window of lines
// of the current topic; the "more" headers are told after every move whether
// lines lie above or below it.
#include "toolkit/help_window.h"

#include <algorithm>

#include "toolkit/color_roles.h"
#include "toolkit/screen.h"

namespace fvx {
namespace {

// Each length byte counts the key bytes plus one. An extended key such as Up becomes 3, 0, scan
// code, command (four bytes), while Esc, a one-byte key, takes three. The ten bindings and the end
// byte fill 40 bytes, within the capacity of 64 the constructor gives.
std::vector<std::uint8_t> HelpKeyTable() {
  const std::pair<KeyCode, CommandCode> bindings[] = {
      {keys::kUp, pkUp},           {keys::kDown, pkDown},
      {keys::kPgUp, pkPageUp},     {keys::kPgDn, pkPageDown},
      {keys::kHome, pkFirst},      {keys::kEnd, pkLast},
      {keys::kCtrlHome, pkFirst},  {keys::kCtrlEnd, pkLast},
      {keys::kEsc, cmdQuit},      {keys::kMouseRight, cmdQuit},
  };
  std::vector<std::uint8_t> table;
  for (const auto& [key, command] : bindings) {
    std::vector<std::uint8_t> bytes = EncodeKey(key);
    table.push_back(static_cast<std::uint8_t>(bytes.size() + 1));
    table.insert(table.end(), bytes.begin(), bytes.end());
    table.push_back(command);
  }
  table.push_back(0);
  return table;
}

constexpr std::size_t kTopicNameMax = 58;

}  // namespace

// The base is built before keys_, so its constructor may keep this address but must not read
// through it. The topics are held by pointer and must outlive the window.
HelpWindow::HelpWindow(Rect text_area, const ColorSet& colors, std::uint32_t options,
                       const std::vector<HelpTopic>* topics)
    : Window(text_area, colors, options, &keys_, 0),
      topics_(topics),
      keys_(HelpKeyTable(), 64, 0) {
  // Mouse buttons are dropped by default; without this the right button could not quit.
  keys_.EnableMouseCommands(true);
}

const HelpTopic* HelpWindow::CurrentTopic() const {
  // Topic numbers start at 1, so the initial 0, like a number past the end, gives null, which
  // callers show as an empty topic.
  if (topics_ == nullptr || topic_ < 1 || topic_ > static_cast<int>(topics_->size())) {
    return nullptr;
  }
  return &(*topics_)[static_cast<std::size_t>(topic_ - 1)];
}

void HelpWindow::ShowHelpTopic(int topic) {
  topic_ = topic;
  first_line_ = 0;
  UpdateHeaders();
  UpdateContents();
}

int HelpWindow::LastFirstLine() const {
  const HelpTopic* t = CurrentTopic();
  if (t == nullptr) return 0;
  // 30 lines in a view 10 high give 20; a topic that fits gives 0, so it cannot scroll.
  return std::max(0, static_cast<int>(t->lines.size()) - TextRect().Height());
}

void HelpWindow::UpdateHeaders() {
  const HelpTopic* t = CurrentTopic();
  if (topic_header_ >= 0) {
    SetHeaderText(topic_header_,
                  t == nullptr ? std::string{} : " " + Cut(t->name, kTopicNameMax) + " ");
  }
  const bool above = first_line_ > 0;
  const bool below = first_line_ < LastFirstLine();
  for (int header : more_headers_) SetMoreState(header, above, below);
}

void HelpWindow::UpdateContents() {
  if (!IsShown()) return;
  const Rect area = TextRect();
  const Attr attr = ColorAttr(color_role::kText);
  const HelpTopic* t = CurrentTopic();
  const auto width = static_cast<std::size_t>(std::max(area.Width(), 0));
  for (int row = 0; row < area.Height(); ++row) {
    std::string line;
    const auto index = static_cast<std::size_t>(first_line_ + row);
    if (t != nullptr && index < t->lines.size()) line = Cut(t->lines[index], width);
    // Padding to the full width, also on rows past the last line, overwrites what the previous
    // view left there.
    line.resize(width, ' ');
    WriteAt(line, area.y1 + row, area.x1, attr);
  }
}

void HelpWindow::ScrollTo(int first_line) {
  const int wanted = std::clamp(first_line, 0, LastFirstLine());
  if (wanted == first_line_) return;
  first_line_ = wanted;
  UpdateHeaders();
  UpdateContents();
}

void HelpWindow::Run() {
  UpdateHeaders();
  UpdateContents();
  const int page = TextRect().Height();
  for (;;) {
    const CommandCode command = keys_.GetCommand();
    SetLastCommand(command);
    switch (command) {
      case pkUp: ScrollTo(first_line_ - 1); break;
      case pkDown: ScrollTo(first_line_ + 1); break;
      case pkPageUp: ScrollTo(first_line_ - page); break;
      case pkPageDown: ScrollTo(first_line_ + page); break;
      case pkFirst: ScrollTo(0); break;
      case pkLast: ScrollTo(LastFirstLine()); break;
      default: break;
    }
    // Tested outside the switch, where a break would leave only the switch and not the loop.
    if (command == cmdQuit) break;
  }
  SaveCursorState();
}

}  // namespace fvx
