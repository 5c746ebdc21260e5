// Drawing one row of program output (program_text.h): its characters laid
// out in screen columns in the styles its sequences and overstrike give.
// The Browser draws rows this way only while a file is shown as program
// output, so other files cost nothing more.
#pragma once

#include <span>

#include "browser/charset.h"
#include "browser/scanner.h"
#include "browser/sgr.h"
#include "toolkit/cell.h"

namespace fvx {

// The row that shows the line from the scan position on, `col_offset`
// columns hidden at the left, as cells of `row_attr` restyled as `room`
// lets the text style itself; as the other text rows do, it stops at the
// start of the line's end or after the last visible column (and, in UTF-8,
// the combining marks after it). Tabs go to the next stop of 8 when
// `expand_tabs`; byte 26 shows as a blank.
void RenderProgramRow(Scanner& scan, int col_offset, std::span<Cell> cells, bool expand_tabs,
                      Charset charset, Attr row_attr, StyleRoom room);

}  // namespace fvx
