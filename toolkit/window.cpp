// Framed windows over the saved screen.
//
// A window owns a copy of the cells under its frame rectangle while it is
// shown, so hiding it is one RestoreRect and no window ever needs to know
// what lies below it. The shown windows form a stack (the last shown is the
// current window); windows are expected to be hidden in the reverse order of
// showing, as the program's modal flow does. Hiding one from the middle of
// the stack restores its cells over whatever was drawn above it since.
//
// The frame may overlap the text area (the Browser's frame shares its left
// column and bottom row with its text area): frame cells inside the text area
// are never painted, so drawing the frame never disturbs the contents.
//
// Scroll bars map values to cells proportionally between the ends of their
// track (the cells between the two arrows): the low value is the first track
// cell, the high value the last. A click on a track cell gives the value of
// that cell and a slider set to that value lands on the same cell, because
// the slider position is rounded to the nearest cell.
#include "toolkit/window.h"

#include <algorithm>

#include "toolkit/color_roles.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_state.h"

namespace fvx {
namespace {

// The stack of shown windows, bottom first: the session's, so every test
// starts with an empty one.
std::vector<Window*>& ShownWindows() {
  return ToolkitSession::Current().State().shown_windows;
}

Rect Grow(Rect r, int by) {
  return {r.x1 - by, r.y1 - by, r.x2 + by, r.y2 + by};
}

Rect ClampToScreen(Rect r) {
  r.x1 = std::max(r.x1, 1);
  r.y1 = std::max(r.y1, 1);
  r.x2 = std::min(r.x2, ScreenCols());
  r.y2 = std::min(r.y2, ScreenRows());
  return r;
}

bool IsVertical(BarSide side) {
  return side == BarSide::kLeft || side == BarSide::kRight;
}

// Corner and edge characters by their index in FrameChars.
enum FrameIndex { kTopLeft, kBottomLeft, kTopRight, kBottomRight, kTop, kBottom,
                  kLeft, kRight };

bool IsTop(HeaderPos pos) {
  return pos == HeaderPos::kTopLeft || pos == HeaderPos::kTopCentre ||
         pos == HeaderPos::kTopRight;
}

}  // namespace

Window::Window(Rect text_area, const ColorSet& colors, std::uint32_t options,
               CommandProcessor* processor, int unit)
    : StatusHolder(unit),
      text_(text_area),
      frame_(Grow(text_area, 1)),
      colors_(colors),
      options_(options),
      processor_(processor) {}

Window::~Window() {
  if (shown_) HideWindow();
}

Attr Window::ColorAttr(int role) const {
  return AttrFor(colors_[static_cast<std::size_t>(role)]);
}

void Window::SetFrameRect(Rect frame) {
  frame_ = frame;
  if (shown_) Draw();
}

void Window::PlaceAt(Rect text_area) {
  // The frame keeps its margins around the text area.
  Rect frame{text_area.x1 - (text_.x1 - frame_.x1), text_area.y1 - (text_.y1 - frame_.y1),
             text_area.x2 + (frame_.x2 - text_.x2), text_area.y2 + (frame_.y2 - text_.y2)};
  text_ = text_area;
  frame_ = frame;
}

void Window::Reposition(Rect text_area) {
  bool was_shown = shown_;
  if (was_shown) HideWindow();
  PlaceAt(text_area);
  if (was_shown) ShowWindow();
}

void Window::SetPlacement(Placement placement) { placement_ = std::move(placement); }

void Window::LayOutAgain() {
  if (!shown_) return;
  if (placement_) PlaceAt(placement_());
  saved_rect_ = ClampToScreen(frame_);
  if (saved_rect_.x1 <= saved_rect_.x2 && saved_rect_.y1 <= saved_rect_.y2) {
    saved_ = SaveRect(saved_rect_);
  } else {
    saved_.clear();
  }
  DrawFrame();
  if (options_ & wopt::kClearOnShow) ClearWindow();
  UpdateContents();
}

// ---- Frame decoration.

void Window::SetFrameChars(const FrameChars& chars) {
  frame_chars_ = chars;
  if (shown_) DrawFrame();
}

int Window::AddFrameHeader(const std::string& text, HeaderPos pos) {
  int p = static_cast<int>(pos);
  if (p < 2 || p > 7) return -1;
  Header h;
  h.text = text;
  h.pos = pos;
  headers_.push_back(h);
  if (shown_) DrawFrame();
  return static_cast<int>(headers_.size()) - 1;
}

bool Window::HeaderValid(int header) const {
  return header >= 0 && header < static_cast<int>(headers_.size());
}

void Window::SetHeaderText(int header, const std::string& text) {
  if (!HeaderValid(header)) return;
  headers_[static_cast<std::size_t>(header)].text = text;
  if (shown_) DrawFrame();
}

int Window::AddMoreHeader(const std::string& text, HeaderPos pos, MorePiece back,
                          MorePiece forward, MorePiece both) {
  int n = AddFrameHeader(text, pos);
  if (n < 0) return n;
  Header& h = headers_[static_cast<std::size_t>(n)];
  h.more = true;
  h.pieces[0] = std::move(back);
  h.pieces[1] = std::move(forward);
  h.pieces[2] = std::move(both);
  if (shown_) DrawFrame();
  return n;
}

void Window::SetMoreState(int header, bool more_back, bool more_forward) {
  if (!HeaderValid(header)) return;
  Header& h = headers_[static_cast<std::size_t>(header)];
  h.more_back = more_back;
  h.more_forward = more_forward;
  if (shown_) DrawFrame();
}

std::string Window::HeaderShown(int header) const {
  if (!HeaderValid(header)) return {};
  const Header& h = headers_[static_cast<std::size_t>(header)];
  if (!h.more) return h.text;
  std::string text = h.text;
  const bool shows[3] = {h.more_back, h.more_forward, h.more_back && h.more_forward};
  for (int i = 0; i < 3; ++i) {
    const MorePiece& piece = h.pieces[i];
    if (piece.position <= 0) continue;
    auto at = static_cast<std::size_t>(piece.position - 1);
    if (text.size() < at + piece.text.size()) text.resize(at + piece.text.size(), ' ');
    for (std::size_t k = 0; k < piece.text.size(); ++k) {
      text[at + k] = shows[i] ? piece.text[k] : ' ';
    }
  }
  return text;
}

// ---- Scroll bars.

namespace {
// Values are 64-bit (file positions); a value times the track length needs
// more, so the mapping computes in 128 bits.
__extension__ using BarWide = __int128;
}  // namespace

void Window::AddFrameScrollBar(BarSide side, std::int64_t low, std::int64_t high,
                               std::uint8_t slider_char, std::uint8_t track_char) {
  ScrollBar& bar = Bar(side);
  bar.present = true;
  bar.low = low;
  bar.high = high;
  bar.value = low;
  bar.slider_char = slider_char;
  bar.track_char = track_char;
  if (shown_) DrawFrame();
}

void Window::SetScrollBarSpan(BarSide side, int start_offset, int end_offset) {
  Bar(side).start_offset = start_offset;
  Bar(side).end_offset = end_offset;
  if (shown_) DrawFrame();
}

void Window::SetScrollBarRange(BarSide side, std::int64_t low, std::int64_t high) {
  ScrollBar& bar = Bar(side);
  bar.low = low;
  bar.high = high;
  if (shown_ && bar.present) {
    DrawScrollBar(side);
    DrawHeaders();
  }
}

void Window::SetSlider(BarSide side, std::int64_t value) {
  ScrollBar& bar = Bar(side);
  bar.value = value;
  if (shown_ && bar.present) {
    DrawScrollBar(side);
    DrawHeaders();   // headers stay on top of a bar on the same side
  }
}

bool Window::HasScrollBar(BarSide side) const { return Bar(side).present; }

Window::BarCells Window::CellsOf(BarSide side) const {
  const ScrollBar& bar = Bar(side);
  BarCells c;
  if (IsVertical(side)) {
    c.fixed = side == BarSide::kLeft ? frame_.x1 : frame_.x2;
    c.first = frame_.y1 + bar.start_offset;
    c.last = frame_.y2 - bar.end_offset;
  } else {
    c.fixed = side == BarSide::kTop ? frame_.y1 : frame_.y2;
    c.first = frame_.x1 + bar.start_offset;
    c.last = frame_.x2 - bar.end_offset;
  }
  return c;
}

int Window::SliderCell(BarSide side) const {
  const ScrollBar& bar = Bar(side);
  BarCells c = CellsOf(side);
  int track = c.last - c.first - 1;
  if (track <= 0) return 0;
  if (bar.high <= bar.low || track == 1) return c.first + 1;
  const BarWide span = BarWide(bar.high) - bar.low;
  const BarWide v = BarWide(std::clamp(bar.value, bar.low, bar.high)) - bar.low;
  const BarWide index = (v * (track - 1) + span / 2) / span;
  return c.first + 1 + static_cast<int>(index);
}

std::int64_t Window::ValueAtCell(BarSide side, int cell) const {
  const ScrollBar& bar = Bar(side);
  BarCells c = CellsOf(side);
  int track = c.last - c.first - 1;
  if (track <= 1 || bar.high <= bar.low) return bar.low;
  const BarWide span = BarWide(bar.high) - bar.low;
  int index = std::clamp(cell - (c.first + 1), 0, track - 1);
  return static_cast<std::int64_t>(bar.low + BarWide(index) * span / (track - 1));
}

void Window::DrawScrollBar(BarSide side) {
  const ScrollBar& bar = Bar(side);
  if (!bar.present) return;
  BarCells c = CellsOf(side);
  if (c.last < c.first) return;
  const bool vertical = IsVertical(side);
  const Attr track_attr = ColorAttr(color_role::kScrollBar);
  const Attr slider_attr = ColorAttr(color_role::kSlider);
  const int slider = SliderCell(side);
  for (int i = c.first; i <= c.last; ++i) {
    Cell cell{bar.track_char, track_attr};
    if (i == c.first) {
      cell = {static_cast<std::uint8_t>(vertical ? 0x18 : 0x1B), slider_attr};
    } else if (i == c.last) {
      cell = {static_cast<std::uint8_t>(vertical ? 0x19 : 0x1A), slider_attr};
    } else if (i == slider) {
      cell = {bar.slider_char, slider_attr};
    }
    if (vertical) {
      WriteCell(i, c.fixed, cell);
    } else {
      WriteCell(c.fixed, i, cell);
    }
  }
}

void Window::DrawScrollBars() {
  for (BarSide side : {BarSide::kLeft, BarSide::kRight, BarSide::kTop, BarSide::kBottom}) {
    DrawScrollBar(side);
  }
}

// ---- Drawing.

void Window::DrawFrame() {
  const Attr attr = ColorAttr(color_role::kFrame);
  const Rect& f = frame_;
  auto put = [&](ScreenRow row, ScreenCol col, int index) {
    if (text_.Contains(row, col)) return;
    WriteCell(row, col, Cell{frame_chars_[static_cast<std::size_t>(index)], attr});
  };
  for (ScreenCol col = f.x1 + 1; col < f.x2; ++col) {
    put(f.y1, col, kTop);
    put(f.y2, col, kBottom);
  }
  for (ScreenRow row = f.y1 + 1; row < f.y2; ++row) {
    put(row, f.x1, kLeft);
    put(row, f.x2, kRight);
  }
  put(f.y1, f.x1, kTopLeft);
  put(f.y2, f.x1, kBottomLeft);
  put(f.y1, f.x2, kTopRight);
  put(f.y2, f.x2, kBottomRight);
  DrawScrollBars();
  DrawHeaders();
}

void Window::DrawHeaders() {
  const Attr attr = ColorAttr(color_role::kHeader);
  const int inner = frame_.x2 - frame_.x1 - 1;
  if (inner <= 0) return;
  // Headers at one position are joined in the order they were added.
  for (int p = 2; p <= 7; ++p) {
    std::string text;
    for (std::size_t i = 0; i < headers_.size(); ++i) {
      if (static_cast<int>(headers_[i].pos) == p) text += HeaderShown(static_cast<int>(i));
    }
    if (text.empty()) continue;
    text = Cut(std::move(text), static_cast<std::size_t>(inner));
    const auto pos = static_cast<HeaderPos>(p);
    const int len = static_cast<int>(text.size());
    ScreenCol col = frame_.x1 + 1;
    if (pos == HeaderPos::kTopCentre || pos == HeaderPos::kBottomCentre) {
      col = frame_.x1 + 1 + (inner - len) / 2;
    } else if (pos == HeaderPos::kTopRight || pos == HeaderPos::kBottomRight) {
      col = frame_.x2 - len;
    }
    WriteAt(text, IsTop(pos) ? frame_.y1 : frame_.y2, col, attr);
  }
}

void Window::Draw() {
  if (!shown_) return;
  DrawFrame();
  UpdateContents();
}

void Window::ShowWindow() {
  if (shown_) {
    Draw();
    return;
  }
  if (placement_) PlaceAt(placement_());
  saved_rect_ = ClampToScreen(frame_);
  if (saved_rect_.x1 <= saved_rect_.x2 && saved_rect_.y1 <= saved_rect_.y2) {
    saved_ = SaveRect(saved_rect_);
  } else {
    saved_.clear();
  }
  shown_ = true;
  ShownWindows().push_back(this);
  DrawFrame();
  if (options_ & wopt::kClearOnShow) ClearWindow();
  UpdateContents();
}

void Window::HideWindow() {
  if (!shown_) return;
  // A window that outlives the session (a long-lived object released after
  // the toolkit went down) has no screen to give back.
  if (!saved_.empty() && ToolkitSession::Active()) RestoreRect(saved_rect_, saved_);
  saved_.clear();
  shown_ = false;
  if (!ToolkitSession::Active()) return;  // the stack went with the session
  auto& stack = ShownWindows();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

bool Window::IsCurrentWindow() const {
  if (!ToolkitSession::Active()) return false;
  const auto& stack = ShownWindows();
  return shown_ && !stack.empty() && stack.back() == this;
}

void Window::WriteInWindow(std::string_view text, int row, int col, Attr attr) {
  ScreenRow r = text_.y1 + row - 1;
  ScreenCol c = text_.x1 + col - 1;
  if (r < text_.y1 || r > text_.y2 || c > text_.x2) return;
  if (c < text_.x1) {
    std::size_t skip = static_cast<std::size_t>(text_.x1 - c);
    text = skip < text.size() ? text.substr(skip) : std::string_view{};
    c = text_.x1;
  }
  std::size_t room = static_cast<std::size_t>(text_.x2 - c + 1);
  WriteAt(text.substr(0, std::min(room, text.size())), r, c, attr);
}

void Window::ClearWindow() {
  const std::string blanks(static_cast<std::size_t>(std::max(text_.Width(), 0)), ' ');
  const Attr attr = ColorAttr(color_role::kText);
  for (ScreenRow row = text_.y1; row <= text_.y2; ++row) WriteAt(blanks, row, text_.x1, attr);
}

// ---- Mouse.

MouseHit Window::EvaluateMouse(ScreenRow row, ScreenCol col) const {
  MouseHit hit;
  if (text_.Contains(row, col)) {
    hit.where = MouseHit::Where::kTextArea;
    return hit;
  }
  if (!frame_.Contains(row, col)) {
    hit.where = MouseHit::Where::kOutside;
    return hit;
  }
  const bool on_edge = row == frame_.y1 || row == frame_.y2 || col == frame_.x1 ||
                       col == frame_.x2;
  hit.where = on_edge ? MouseHit::Where::kFrame : MouseHit::Where::kBetween;
  for (BarSide side : {BarSide::kLeft, BarSide::kRight, BarSide::kTop, BarSide::kBottom}) {
    if (!Bar(side).present) continue;
    BarCells c = CellsOf(side);
    const bool vertical = IsVertical(side);
    const int along = vertical ? row : col;
    const int across = vertical ? col : row;
    if (across != c.fixed || along < c.first || along > c.last) continue;
    hit.side = side;
    if (along == c.first) {
      hit.part = MouseHit::BarPart::kArrowBack;
    } else if (along == c.last) {
      hit.part = MouseHit::BarPart::kArrowForward;
    } else {
      hit.part = MouseHit::BarPart::kBar;
      hit.value = ValueAtCell(side, along);
    }
    return hit;
  }
  return hit;
}

// ---- Running.

void Window::RunWindow() {
  last_command_ = cmdError;
  if (Status() != 0) return;
  if (!shown_) ShowWindow();
  if (Status() != 0) return;
  Run();
}

void Window::SaveCursorState() {
  // The screen module owns the cursor; a finished run leaves it hidden so the
  // next window does not show a stray cursor in this one's text area.
  HideCursor();
}

void Window::UpdateContents() {}

void Window::Run() {
  if (processor_ == nullptr) return;
  for (;;) {
    CommandCode command = processor_->GetCommand();
    last_command_ = command;
    if (command == cmdSelect || command == cmdQuit) break;
    if (command == cmdContextHelp) {
      if (processor_->Help()) processor_->Help()(help_index_);
    } else if (command == cmdMouseSelect && (options_ & wopt::kMouseLeaves)) {
      KeyPress click = processor_->LastKey();
      if (EvaluateMouse(click.row, click.col).where != MouseHit::Where::kTextArea) break;
    }
    if (Status() != 0) {
      last_command_ = cmdError;
      break;
    }
  }
  SaveCursorState();
}

}  // namespace fvx
