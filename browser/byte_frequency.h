// How common each byte value is in the files people view: text, source,
// logs, data dumps and programs. The search's fast path looks for the
// pattern's rarest bytes first, so that the candidates it stops at are few
// whatever the pattern starts with.
//
// The table is fixed, not learnt from the file: it costs nothing to set
// up and it does not have to be right, only roughly so. A wrong guess
// makes a search slower, never wrong, since every candidate is checked
// against the whole pattern.
#pragma once

#include <cstdint>

namespace fvx {

// 0 for the rarest byte values up to 255 for the most common.
int ByteCommonness(std::uint8_t byte);

}  // namespace fvx
