// Framed windows over the saved screen.
//
// A window has a text area (the inner rectangle, X1..X2 x Y1..Y2) and a frame
// rectangle around it (by default one cell larger on each side). Showing it
// saves the screen under the frame rectangle and draws frame, headers, scroll
// bars and contents; hiding it puts the saved cells back. The shown windows
// form a stack; the last shown is the current window.
//
// Derived windows override the virtual operations: the destructor (the
// DisposeWindow of the DOS toolkit), UpdateContents (draw the text area) and
// Run (the interaction loop that RunWindow starts).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/command_processor.h"
#include "toolkit/console.h"
#include "toolkit/status.h"
#include "toolkit/types.h"

namespace fvx {

// Window option bits.
namespace wopt {
inline constexpr std::uint32_t kClearOnShow = 0x0001;   // blank the text area when shown
inline constexpr std::uint32_t kHelpTitle = 0x0002;     // (help window) topic name in a header
inline constexpr std::uint32_t kOwnContents = 0x0008;   // the contents are drawn only by UpdateContents
inline constexpr std::uint32_t kPickKeys = 0x0040;      // (pick lists) pick-list keys
inline constexpr std::uint32_t kMouseLeaves = 0x0200;   // a click outside the text area ends the run
inline constexpr std::uint32_t kDefault = 0x0000;       // the toolkit's default window options
}  // namespace wopt

// Header positions: 2 top left, 3 top centre, 4 top right, 5 bottom left,
// 6 bottom centre, 7 bottom right.
enum class HeaderPos : int {
  kTopLeft = 2, kTopCentre = 3, kTopRight = 4,
  kBottomLeft = 5, kBottomCentre = 6, kBottomRight = 7,
};

enum class BarSide { kLeft, kRight, kTop, kBottom };

// Where a mouse click fell, as the window evaluates it.
struct MouseHit {
  enum class Where { kTextArea, kFrame, kBetween, kOutside };
  enum class BarPart { kNone, kArrowBack, kArrowForward, kBar };
  Where where = Where::kOutside;
  BarPart part = BarPart::kNone;
  BarSide side = BarSide::kRight;   // the bar hit, when part is not kNone
  std::int64_t value = 0;           // the bar's value at the click (kBar)
};

class Window : public StatusHolder {
 public:
  // text_area: the inner rectangle. `processor` is shared, not owned.
  Window(Rect text_area, const ColorSet& colors, std::uint32_t options,
         CommandProcessor* processor, int unit);
  ~Window() override;   // hides the window when shown
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Geometry.
  ScreenCol X1() const { return text_.x1; }
  ScreenRow Y1() const { return text_.y1; }
  ScreenCol X2() const { return text_.x2; }
  ScreenRow Y2() const { return text_.y2; }
  Rect TextRect() const { return text_; }
  Rect FrameRect() const { return frame_; }
  void SetFrameRect(Rect frame);
  // Move the text area (and the frame with it, one cell around).
  void Reposition(Rect text_area);
  // Where the text area goes on the screen as it is now (its size and the
  // window's own state may decide it): applied at every ShowWindow and
  // every layout after a resize. Without one the window stays put.
  using Placement = std::function<Rect()>;
  void SetPlacement(Placement placement);
  // After a resize (screen_layout.h): place the window again, take the
  // screen under it afresh and draw it. Pre: shown.
  virtual void LayOutAgain();

  // Colours.
  const ColorSet& Colors() const { return colors_; }
  ColorPair TextColors() const { return colors_[0]; }
  // The attribute of a colour role (color_roles.h) for this display.
  Attr ColorAttr(int role) const;
  std::uint32_t Options() const { return options_; }
  void SetOptions(std::uint32_t options) { options_ = options; }

  // Frame decoration.
  void SetFrameChars(const FrameChars& chars);
  // Returns the header's number (>= 0), or -1 when it cannot be added.
  int AddFrameHeader(const std::string& text, HeaderPos pos);
  void SetHeaderText(int header, const std::string& text);
  bool HeaderValid(int header) const;
  // A header whose pieces show only while there is more in their direction:
  // `text` is the whole header; each piece is (1-based character position,
  // text) and shows while its condition holds, blanks otherwise. The third
  // piece shows only while both others show.
  struct MorePiece {
    int position = 0;  // 0 = no piece
    std::string text;
  };
  int AddMoreHeader(const std::string& text, HeaderPos pos, MorePiece back,
                    MorePiece forward, MorePiece both);
  void SetMoreState(int header, bool more_back, bool more_forward);
  // A header's text as it is drawn (a "more" header with its pieces shown or
  // blanked). Headers at the same position are drawn side by side, in the
  // order they were added; left positions start right after the left corner,
  // right positions end right before the right corner.
  std::string HeaderShown(int header) const;

  // Scroll bars on the frame: value range, slider and track characters,
  // arrows at the ends (code page 437 arrows).
  void AddFrameScrollBar(BarSide side, std::int64_t low, std::int64_t high,
                         std::uint8_t slider_char = 0xB2,
                         std::uint8_t track_char = 0xB0);
  // Where a bar starts and ends on its side, as offsets from the frame's end
  // cells (its corners): (1, 1) is the whole side between the corners, which
  // is what a bar covers until this is called. The Browser's vertical bar,
  // from one cell below the frame's top end down onto its bottom end, is
  // SetScrollBarSpan(kRight, 1, 0). The bar's first and last cells hold its
  // arrows; the cells between are the track, whose first cell stands for the
  // low value and last cell for the high value.
  void SetScrollBarSpan(BarSide side, int start_offset, int end_offset);
  void SetScrollBarRange(BarSide side, std::int64_t low, std::int64_t high);
  void SetSlider(BarSide side, std::int64_t value);
  bool HasScrollBar(BarSide side) const;

  // Showing.
  void ShowWindow();
  void HideWindow();
  bool IsShown() const { return shown_; }
  bool IsCurrentWindow() const;
  // Redraw frame and contents.
  void Draw();

  // Running: sets LastCommand to cmdError (5) first; returns at once while a
  // status stands; shows the window if needed and runs Run().
  void RunWindow();
  CommandCode LastCommand() const { return last_command_; }
  void SetLastCommand(CommandCode command) { last_command_ = command; }

  CommandProcessor* Processor() const { return processor_; }
  int HelpIndex() const { return help_index_; }
  void SetHelpIndex(int index) { help_index_ = index; }

  // Write text in the text area, row and column relative to it (from 1), cut
  // at the text area's right edge.
  void WriteInWindow(std::string_view text, int row, int col, Attr attr);
  // Blank the text area in the text colours.
  void ClearWindow();

  // Evaluate a click at an absolute screen position against this window.
  MouseHit EvaluateMouse(ScreenRow row, ScreenCol col) const;

  // The cursor state saved when a run ends.
  void SaveCursorState();

  // The overridable operations.
  virtual void UpdateContents();
  virtual void Run();

 protected:
  void DrawFrame();

 private:
  struct Header {
    std::string text;
    HeaderPos pos;
    bool more = false;
    MorePiece pieces[3];
    bool more_back = false;
    bool more_forward = false;
  };
  struct ScrollBar {
    bool present = false;
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::int64_t value = 0;
    std::uint8_t slider_char = 0xB2;
    std::uint8_t track_char = 0xB0;
    int start_offset = 1;   // from the corner cells; see SetScrollBarSpan
    int end_offset = 1;
  };
  ScrollBar& Bar(BarSide side) { return bars_[static_cast<int>(side)]; }
  const ScrollBar& Bar(BarSide side) const { return bars_[static_cast<int>(side)]; }
  void DrawHeaders();
  void DrawScrollBars();
  void DrawScrollBar(BarSide side);
  // A bar's cells: `fixed` is its column (vertical) or row (horizontal);
  // first..last run along it, arrows included.
  struct BarCells {
    int fixed = 0;
    int first = 0;
    int last = 0;
  };
  BarCells CellsOf(BarSide side) const;
  int SliderCell(BarSide side) const;     // 0 when the track is empty
  std::int64_t ValueAtCell(BarSide side, int cell) const;

  // Moves text and frame (keeping the frame's margins); not shown.
  void PlaceAt(Rect text_area);

  Rect text_;
  Rect frame_;
  Placement placement_;
  ColorSet colors_;
  std::uint32_t options_;
  CommandProcessor* processor_;
  FrameChars frame_chars_ = kSingleLineFrame;
  std::vector<Header> headers_;
  ScrollBar bars_[4];
  bool shown_ = false;
  Rect saved_rect_;
  std::vector<Cell> saved_;
  CommandCode last_command_ = 0;
  int help_index_ = 0;
};

}  // namespace fvx
