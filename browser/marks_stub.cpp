// Markers, the block, goto line, another file and block writing are not
// built yet: their commands do nothing.
#include "browser/browser_state.h"

namespace fvx {

void Browser::ToggleMarker(int) {}
void Browser::JumpToMarker(int) {}
void Browser::MarkBlockLine(PositionMark&, bool) {}
void Browser::MarkBlockToScreenEnd(PositionMark&) {}
void Browser::JumpToBlockMark(const PositionMark&) {}
void Browser::ToggleBlock() {}
void Browser::AskLineNumber() {}
void Browser::OpenOtherFile() {}
void Browser::WriteBlock(bool) {}
int Browser::ReadRange(FilePos, FilePos, std::uint8_t*, int) { return 0; }

}  // namespace fvx
