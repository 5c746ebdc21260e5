// Sound, delays and the date and time pictures.
//
// Pictures: lower-case letters give zero-filled digits ("mm", "dd", "yy" in
// a date; "hh", "mm" in a time), "t" gives "a" or "p" and makes the hour
// 12-hour with 0 shown as 12; a number with more digits than its letters
// keeps its last digits; every other character is copied. An invalid packed
// date shows blanks with its separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/types.h"

namespace fvx {

void ToneOn(int hz);
void ToneOff();
void WaitMs(Milliseconds duration);
// Monotonic time, for intervals (the device's clock: virtual in tests).
Milliseconds MonotonicMs();

// A DOS packed date: bits 0-4 day, 5-8 month, 9-15 year - 1980.
std::string FormatDate(std::string_view picture, std::uint16_t packed_date);
// A time as seconds since midnight.
std::string FormatTime(std::string_view picture, std::int32_t seconds);
// A DOS packed time (bits 0-4 seconds / 2, 5-10 minutes, 11-15 hours) as
// seconds since midnight.
std::int32_t PackedTimeToSeconds(std::uint16_t packed_time);
std::string TodayText(std::string_view picture);
std::int32_t NowSeconds();

}  // namespace fvx
