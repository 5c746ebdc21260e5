// The date and time pictures, and the packed DOS times they are fed.
#include "toolkit/sound_time.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_session.h"

namespace fvx {
namespace {

// Packs a date the DOS way: years since 1980 from bit 9 up, the month from bit 5, the day in the
// low five bits. Date(1994, 3, 7) is 14 * 512 + 3 * 32 + 7 = 7271. Nothing is range-checked, so
// the table can also pack month 0 or 13 and day 0.
constexpr std::uint16_t Date(int year, int month, int day) {
  return static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day);
}
// Seconds since midnight, the unit FormatTime takes: Time(14, 5) is 50400 + 300 = 50700.
constexpr std::int32_t Time(int hour, int minute, int second = 0) {
  return hour * 3600 + minute * 60 + second;
}

TEST(Pictures, Dates) {
  struct Case {
    const char* picture;
    std::uint16_t date;
    const char* text;
  };
  // A date that does not exist blanks the digits but keeps the separators, so the text stays as
  // wide as its picture.
  const Case cases[] = {
      {"mm/dd/yy", Date(1994, 3, 7), "03/07/94"},
      {"mm-dd-yy", Date(1992, 12, 31), "12-31-92"},
      {"mm/dd/yy", Date(2005, 1, 1), "01/01/05"},
      {"mm/dd/yyyy", Date(2005, 1, 1), "01/01/2005"},
      {"m/d/y", Date(1994, 11, 23), "1/3/4"},          // last digits kept
      {"dd.mm.yy", Date(1980, 1, 1), "01.01.80"},
      {"mm/dd/yy", Date(1994, 0, 7), "  /  /  "},      // month 0
      {"mm/dd/yy", Date(1994, 3, 0), "  /  /  "},      // day 0
      {"mm/dd/yy", Date(1994, 13, 1), "  /  /  "},     // month 13
      {"mm/dd/yy", Date(1994, 2, 29), "  /  /  "},     // not a leap year
      {"mm/dd/yy", Date(1996, 2, 29), "02/29/96"},
      {"mm/dd/yy", 0, "  /  /  "},                     // no date at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDate(c.picture, c.date), c.text) << c.picture << " " << c.date;
  }
}

TEST(Pictures, Times) {
  struct Case {
    const char* picture;
    std::int32_t seconds;
    const char* text;
  };
  // Hours 0 and 12 both print as 12 and only the letter tells them apart. Seconds are cut, not
  // rounded: 11:59:59 still reads 11:59a.
  const Case cases[] = {
      {"hh:mmt", Time(14, 5), "02:05p"},
      {"hh:mmt", Time(21, 5), "09:05p"},
      {"hh:mmt", Time(0, 0), "12:00a"},     // midnight is 12 a
      {"hh:mmt", Time(0, 30), "12:30a"},
      {"hh:mmt", Time(12, 0), "12:00p"},    // noon is 12 p
      {"hh:mmt", Time(11, 59, 59), "11:59a"},
      {"hh:mmt", Time(23, 59), "11:59p"},
      {"hh:mm", Time(23, 59), "23:59"},     // no t: 24-hour clock
      {"hh:mm:ss", Time(7, 8, 9), "07:08:09"},
      {"h:mmt", Time(22, 15), "0:15p"},     // 10 keeps its last digit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatTime(c.picture, c.seconds), c.text) << c.picture << " " << c.seconds;
  }
}

TEST(Pictures, PackedTimesAreSecondsSinceMidnight) {
  struct Case {
    std::uint16_t packed;
    std::int32_t seconds;
  };
  // The hour sits from bit 11 and the minute from bit 5. The low five bits count two-second units,
  // so 10 reads back as 20 and 29 as 58.
  const Case cases[] = {
      {0, 0},
      {static_cast<std::uint16_t>(14 << 11 | 5 << 5 | 10), Time(14, 5, 20)},   // seconds halved
      {static_cast<std::uint16_t>(23 << 11 | 59 << 5 | 29), Time(23, 59, 58)},
  };
  for (const Case& c : cases) EXPECT_EQ(PackedTimeToSeconds(c.packed), c.seconds) << c.packed;
}

TEST(Pictures, TodayAndNowComeFromTheConsolesLocalTime) {
  test::ScriptedSession s;
  std::tm now{};
  // std::tm counts years from 1900 and months from 0.
  now.tm_year = 103;   // 2003
  now.tm_mon = 6;      // July
  now.tm_mday = 4;
  now.tm_hour = 0;
  now.tm_min = 7;
  now.tm_sec = 30;
  s.Console().SetLocalTime(now);
  EXPECT_EQ(TodayText("mm-dd-yy"), "07-04-03");
  EXPECT_EQ(NowSeconds(), Time(0, 7, 30));
  // The clock stands at 450 seconds; the half minute is dropped and hour 0 prints as 12.
  EXPECT_EQ(TodayText("mm-dd-yy") + "  " + FormatTime("hh:mmt", NowSeconds()),
            "07-04-03  12:07a");
}

}  // namespace
}  // namespace fvx
