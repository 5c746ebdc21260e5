// Member lines; see member_line.h.
#include "zip/member_line.h"

#include <array>
#include <cstdio>

namespace fvx::zip {

namespace {

// Methods 0 to 6: stored, shrunk, reduced with factors 1 to 4, imploded.
constexpr std::array<const char*, 7> kMethodLabels = {
    " - ST ", " - SH ", " - N1 ", " - N2 ", " - N3 ", " - N4 ", " - IM ",
};
// Six characters like the table's labels, so a method outside the table leaves the line's width
// unchanged.
constexpr char kUnknownMethod[] = " - ?? ";

// The width is a minimum: a shorter number is padded with blanks on the left, a longer one is
// written whole and pushes the rest of the line right.
std::string RightAligned(long long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*lld", width, value);
  return text;
}

std::int64_t RoundedUp(std::int64_t bytes, std::int64_t unit) { return (bytes + unit - 1) / unit; }

std::string TwoDigits(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u", value);
  return text;
}

}  // namespace

std::string MethodLabel(std::uint16_t method) {
  return method < kMethodLabels.size() ? kMethodLabels[method] : kUnknownMethod;
}

std::string MemberDateTime(std::uint32_t date_time) {
  // Worked value: 0x164148A0 splits into date 0x1641 and time 0x48A0, giving "02-01-91   09:05".
  // The low five bits of the time, its seconds, are not shown.
  const unsigned time = date_time & 0xFFFF;
  const unsigned date = date_time >> 16;
  const unsigned year = (date >> 9) + 1980;
  const unsigned month = (date >> 5) & 0x0F;
  const unsigned day = date & 0x1F;
  const unsigned hour = time >> 11;
  const unsigned minute = (time >> 5) & 0x3F;
  return TwoDigits(month) + "-" + TwoDigits(day) + "-" + TwoDigits(year % 100) + "   " +
         TwoDigits(hour) + ":" + TwoDigits(minute);
}

std::string MemberSizeText(std::int64_t bytes) {
  constexpr std::int64_t kSixDigits = 999'999;
  if (bytes <= kSizeDigitsMax) return RightAligned(bytes, kSizeColumn);
  // The rounded value is tested, not the bytes, so the digits fit in the seven columns before the
  // letter: 1,023,998,976 bytes give "999999K", one byte more would need 1000000 and gives "
  // 977M".
  if (RoundedUp(bytes, 1024) <= kSixDigits) {
    return RightAligned(RoundedUp(bytes, 1024), kSizeColumn - 1) + "K";
  }
  return RightAligned(RoundedUp(bytes, 1024 * 1024), kSizeColumn - 1) + "M";
}

std::string MemberLine(const ZipMemberRecord& record, int k, const std::string& method) {
  std::string name = record.Name();
  name.resize(kRecordNameMax, ' ');
  std::string label = MethodLabel(record.method) + "  ";
  if (!method.empty()) {
    // The label with its two blanks is 8 wide, so after " - " at most five characters of the name
    // remain.
    const std::size_t width = label.size();
    label = " - " + method;
    label.resize(width, ' ');
  }
  return " " + RightAligned(k, 3) + "  " + name + "  " + MemberDateTime(record.date_time) +
         MemberSizeText(record.uncompressed_size) + "  <" + MemberSizeText(record.compressed_size) +
         ">" + label;
}

}  // namespace fvx::zip
