// The line a member shows in the member list: number, name, date and time,
// sizes and the compression method, 64 characters.
//
//    1  README.TXT    02-01-91   09:05     1234  <     567> - ST
//
// The year shows as the year minus 1900, so from 2000 on it has three
// digits and the line is one character longer; numbers wider than their
// columns widen the line too. The list cuts what does not fit its width.
#pragma once

#include <cstdint>
#include <string>

#include "zip/member_table.h"

namespace fvx::zip {

// The 6-character label of a compression method; deflated members (8) and
// every method after imploding show " - ?? ".
std::string MethodLabel(std::uint16_t method);

// "mm-dd-yy   hh:mm" of a DOS date (high 16 bits) and time (low 16 bits).
std::string MemberDateTime(std::uint32_t date_time);

// The line of record `k`. A `method` name (an archive other than ZIP)
// shows as " - " and the name, cut or padded to the label and its two
// blanks, in place of the record's method label.
std::string MemberLine(const ZipMemberRecord& record, int k, const std::string& method = "");

}  // namespace fvx::zip
