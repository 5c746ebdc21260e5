// The line a member shows in the member list: number, name, date and time,
// sizes and the compression method, 64 characters.
//
//    1  README.TXT    02-01-91   09:05     1234  <     567> - ST
//
// The year shows in two digits (1991 as 91, 2027 as 27), as the file
// picker shows it. A size of more than seven digits shows in kilobytes
// ("123457K") or, beyond that, megabytes, rounded up as the file picker
// rounds, so a blank always parts the size from the time before it and
// the columns stay in line whatever the size.
#pragma once

#include <cstdint>
#include <string>

#include "zip/member_table.h"

namespace fvx::zip {

// The 6-character label of a compression method; deflated members (8) and
// every method after imploding show " - ?? ".
std::string MethodLabel(std::uint16_t method);

// A size in its 8 columns: the bytes up to 9999999, else K, else M.
inline constexpr int kSizeColumn = 8;
inline constexpr std::int64_t kSizeDigitsMax = 9'999'999;
std::string MemberSizeText(std::int64_t bytes);

// "mm-dd-yy   hh:mm" of a DOS date (high 16 bits) and time (low 16 bits).
std::string MemberDateTime(std::uint32_t date_time);

// The line of record `k`. A `method` name (an archive other than ZIP)
// shows as " - " and the name, cut or padded to the label and its two
// blanks, in place of the record's method label.
std::string MemberLine(const ZipMemberRecord& record, int k, const std::string& method = "");

}  // namespace fvx::zip
