// Sound, delays and the date and time pictures.
//
// A picture is read in runs: a run of one field letter ("mm", "dd", "yy" in
// a date; "hh", "mm", "ss" in a time) is that number zero-filled to the
// run's length, keeping its last digits when it has more; "t" is "a" or "p"
// and puts the hour on the 12-hour clock; anything else is copied. The
// pictures never fail: a packed date that is not a real date shows its
// fields as blanks so the columns of a list stay aligned.
#include "toolkit/sound_time.h"

#include <algorithm>
#include <optional>

#include "toolkit/toolkit.h"
#include "toolkit/toolkit_state.h"

namespace fvx {

namespace {
ToolkitState& Tk() { return ToolkitSession::Current().State(); }

// `value` zero-filled to `width` digits, its last `width` digits kept.
std::string Digits(long value, std::size_t width) {
  std::string text = std::to_string(value < 0 ? -value : value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text.substr(text.size() - width);
}

bool RealDate(int year, int month, int day) {
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int days = (month == 2 && !leap) ? 28 : kDays[month - 1];
  return day <= days;
}

// Expands `picture`; `field` gives the text of a run of letter c (width n)
// or nothing when c is not a field letter.
template <typename Field>
std::string Expand(std::string_view picture, Field field) {
  std::string out;
  std::size_t i = 0;
  while (i < picture.size()) {
    char c = picture[i];
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    std::optional<std::string> text = field(c, run);
    if (text) {
      out += *text;
    } else {
      out.append(picture.substr(i, run));
    }
    i += run;
  }
  return out;
}
}  // namespace

void ToneOn(int hz) { Tk().Device().ToneOn(hz); }
void ToneOff() { Tk().Device().ToneOff(); }

void WaitMs(Milliseconds duration) {
  ToolkitState& state = Tk();
  state.Present();
  state.Device().Sleep(std::max(duration, Milliseconds{0}));
}

Milliseconds MonotonicMs() { return Tk().Device().Monotonic(); }

std::string FormatDate(std::string_view picture, std::uint16_t packed_date) {
  int day = packed_date & 0x1F;
  int month = (packed_date >> 5) & 0x0F;
  int year = (packed_date >> 9) + 1980;
  bool real = RealDate(year, month, day);
  return Expand(picture, [&](char c, std::size_t n) -> std::optional<std::string> {
    long value = 0;
    switch (c) {
      case 'm': value = month; break;
      case 'd': value = day; break;
      case 'y': value = year; break;
      default: return std::nullopt;
    }
    return real ? Digits(value, n) : std::string(n, ' ');
  });
}

std::string FormatTime(std::string_view picture, std::int32_t seconds) {
  constexpr std::int32_t kDay = 24 * 3600;
  seconds = ((seconds % kDay) + kDay) % kDay;
  int hour = seconds / 3600;
  int minute = seconds / 60 % 60;
  int second = seconds % 60;
  bool twelve_hour = picture.find('t') != std::string_view::npos;
  int shown_hour = hour;
  if (twelve_hour) {
    shown_hour = hour % 12;
    if (shown_hour == 0) shown_hour = 12;
  }
  return Expand(picture, [&](char c, std::size_t n) -> std::optional<std::string> {
    switch (c) {
      case 'h': return Digits(shown_hour, n);
      case 'm': return Digits(minute, n);
      case 's': return Digits(second, n);
      case 't': {
        std::string text(1, hour < 12 ? 'a' : 'p');
        if (n > 1) text += 'm';
        text.resize(n, ' ');
        return text;
      }
      default: return std::nullopt;
    }
  });
}

std::int32_t PackedTimeToSeconds(std::uint16_t packed_time) {
  int hours = packed_time >> 11;
  int minutes = (packed_time >> 5) & 0x3F;
  int two_seconds = packed_time & 0x1F;
  return hours * 3600 + minutes * 60 + two_seconds * 2;
}

std::string TodayText(std::string_view picture) {
  std::tm now = Tk().Device().LocalTime();
  int year = now.tm_year + 1900;
  auto packed = static_cast<std::uint16_t>(
      (std::clamp(year - 1980, 0, 127) << 9) | ((now.tm_mon + 1) << 5) | now.tm_mday);
  return FormatDate(picture, packed);
}

std::int32_t NowSeconds() {
  std::tm now = Tk().Device().LocalTime();
  return now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec;
}

}  // namespace fvx
