// The Browser's command loop and its mouse clicks.
//
// BrowseLoop arms the outer recovery scope: a page-read failure anywhere in a
// command unwinds to it and ends the run with cmdError, its status standing
// for the shell. A read that came up short (the file shrank) abandons only
// the command: the size is read again and the run goes on. A status that was reported and cleared (10000 to 39999)
// leaves nothing behind and the loop goes on; one that stays ends the run.
#include <algorithm>
#include <utility>

#include "browser/browser_state.h"
#include "toolkit/screen.h"

namespace fvx {

using namespace bcmd;

void Browser::Run() {
  BrowserState& s = *st_;
  RecoveryScope scope(s);
  try {
    SetBarRanges();
    s.f.busy = 0;
    if (Status() != 0) return;
    FilePos seen_top = s.f.top_pos;
    std::int16_t seen_col = s.f.col_offset;
    HideCursor();
    PlaceCursor(Y1(), X1());
    for (;;) {
      s.f.busy = 0;
      UpdateStatus();
      if (s.f.top_pos != seen_top || s.f.col_offset != seen_col) {
        UpdateSliders();
        seen_top = s.f.top_pos;
        seen_col = s.f.col_offset;
      }
      if (std::exchange(s.follow_on_run, false)) Follow();
      // A file a copy still writes: what comes shows while no key does.
      if (s.growth.running) WaitWhileGrowing();
      const CommandCode command = Processor()->GetCommand();
      SetLastCommand(command);
      bool ends = false;
      try {
        ends = Dispatch(command);
      } catch (const FileShrank&) {
        // The command is abandoned; the view shows the file as it is now.
        AfterShortRead();
      }
      if (Status() != 0) SetLastCommand(cmdError);
      if (ends || LastCommand() == cmdError) break;
    }
    UpdateStatus();
    SaveCursorState();
  } catch (const PageReadFailure&) {
    SetLastCommand(cmdError);
  } catch (const CommandAbandoned&) {
    SetLastCommand(cmdError);
  }
}

// Acts on one command; true when it ends the run.
bool Browser::Dispatch(CommandCode command) {
  BrowserFileState& f = st_->f;
  if (command >= cmdSetMarker0 && command <= cmdSetMarker0 + 9) {
    ToggleMarker(command - cmdSetMarker0);
    return false;
  }
  if (command >= cmdJumpMarker0 && command <= cmdJumpMarker0 + 9) {
    JumpToMarker(command - cmdJumpMarker0);
    return false;
  }
  if (command >= kFirstShellCommand) return true;
  switch (command) {
    case cmdQuit:
    case cmdError: return true;
    case cmdMouseSelect: return MouseClick();
    case cmdLeftEdge: LeftEdge(); break;
    case cmdRightEdge: RightEdge(); break;
    case cmdLeft: ScrollLeft(1); break;
    case cmdRight: ScrollRight(1); break;
    case cmdUp: ScrollUpOne(); break;
    case cmdDown: ScrollDownOne(); break;
    case cmdLeftTen: ScrollLeft(10); break;
    case cmdRightTen: ScrollRight(10); break;
    case cmdPageUp: PageUp(); break;
    case cmdPageDown: PageDown(); break;
    case cmdTopOfFile: TopOfFile(); break;
    case cmdEndOfFile: EndOfFile(false); break;
    case cmdContextHelp:
      if (Processor()->Help()) Processor()->Help()(HelpIndex());
      break;
    case cmdBlockBegin: MarkBlockLine(f.block_begin, false); break;
    case cmdBlockEnd: MarkBlockLine(f.block_end, true); break;
    case cmdBlockEndScreen: MarkBlockToScreenEnd(f.block_end); break;
    case cmdBlockToggle: ToggleBlock(); break;
    case cmdBlockWrite: WriteBlock(false); break;
    case cmdJumpBlockBegin: JumpToBlockMark(f.block_begin); break;
    case cmdJumpBlockEnd: JumpToBlockMark(f.block_end); break;
    case cmdGotoLine: AskLineNumber(); break;
    case cmdFind: Search(true); break;
    case cmdFindNext: Search(false); break;
    case cmdSearchForward: SearchWithoutOptions(false); break;
    case cmdSearchBackward: SearchWithoutOptions(true); break;
    case cmdHexToggle: ToggleHex(); break;
    case cmdTabToggle: ToggleOption(bopt::kTabs); break;
    case cmdHighBitToggle: ToggleHighBit(); break;
    case cmdNewFile: OpenOtherFile(); break;
    case cmdLineEndsToggle: ToggleLineEnds(); break;
    case cmdCharsetToggle: ToggleCharset(); break;
    case cmdProgramOutputToggle: ToggleProgramOutput(); break;
    case cmdWrapToggle: ToggleWrap(); break;
    case cmdLineNumbersToggle: ToggleLineNumbers(); break;
    case cmdBlockPrint: WriteBlock(true); break;
    case cmdFollow: Follow(); break;
    default: break;  // 0 (no match), 1 (a plain character) and the rest
  }
  return false;
}

// A click of the left button: the scroll bars move the view; nothing else
// ends the run unless the window was made to leave on outside clicks.
bool Browser::MouseClick() {
  const KeyPress click = Processor()->LastKey();
  const MouseHit hit = EvaluateMouse(click.row, click.col);
  const bool vertical = hit.side == BarSide::kLeft || hit.side == BarSide::kRight;
  const bool pages = OptionIsOn(bopt::kArrowsPage);
  switch (hit.part) {
    case MouseHit::BarPart::kNone:
      return hit.where != MouseHit::Where::kTextArea && (Options() & wopt::kMouseLeaves);
    case MouseHit::BarPart::kArrowBack:
      if (!vertical) {
        ScrollLeft(10);
      } else if (pages) {
        PageUp();
      } else {
        ScrollUpOne();
      }
      return false;
    case MouseHit::BarPart::kArrowForward:
      if (!vertical) {
        ScrollRight(10);
      } else if (pages) {
        PageDown();
      } else {
        ScrollDownOne();
      }
      return false;
    case MouseHit::BarPart::kBar:
      break;
  }
  if (!vertical) {
    st_->f.col_offset = static_cast<std::int16_t>(std::clamp<std::int64_t>(hit.value, 0, kMaxColumn));
    UpdateContents();
    return false;
  }
  std::int64_t value = hit.value;
  if (OptionIsOn(bopt::kHex)) {
    const std::int64_t row = RowSize();
    value = (value + row - 1) / row * row;
  }
  if (value <= 0) {
    TopOfFile();
  } else if (value >= st_->f.last_pos) {
    EndOfFile(true);
    UpdateContents();
  } else {
    GoToPosition(static_cast<FilePos>(value));
    UpdateContents();
  }
  return false;
}

}  // namespace fvx
