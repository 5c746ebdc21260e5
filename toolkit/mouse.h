// The mouse as a DOS program saw it. The terminal draws its own pointer, so
// hiding, showing and the text cursor shape draw nothing; position, confining
// and moving act on the toolkit's idea of where the pointer is.
#pragma once

#include <cstdint>

#include "toolkit/types.h"

namespace fvx {

bool MouseInstalled();
// Absolute pointer position, 1-based; reading it first takes in what the
// terminal has sent (motion moves the pointer, keys and clicks are queued).
ScreenRow MouseRow();
ScreenCol MouseColumn();
void HideMouseSaving();
void RestoreMouse();
void ConfineMouse(ScreenCol x1, ScreenRow y1, ScreenCol x2, ScreenRow y2);
void MoveMouseTo(ScreenCol col, ScreenRow row);
void SetMouseTextCursor(std::uint16_t screen_mask, std::uint16_t cursor_mask);
std::uint16_t MouseCursorMask();  // tests
bool MouseHidden();               // tests
void StopMouseEvents();
void StartMouseEvents();

}  // namespace fvx
