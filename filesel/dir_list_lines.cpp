// Display lines of directory entries: see dir_list_lines.h.
#include "filesel/dir_list_lines.h"

#include "toolkit/sound_time.h"

namespace fvx {

namespace {

std::string PadRight(std::string text, std::size_t width) {
  // Text already at the width or longer passes unchanged, nothing is cut: a 12-character name with
  // its backslash fills the 13 columns exactly.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

std::string DriveText(const LineSettings& settings, const DirEntry& entry) {
  return settings.drive_prefix + std::string(entry.Name()) + settings.drive_suffix;
}

// Adding unit - 1 before the truncating division counts a started unit as a whole one: 1025 bytes
// give 2048 / 1024 = 2, while 1024 give 2047 / 1024 = 1.
std::int64_t RoundedUp(std::int64_t bytes, std::int64_t unit) { return (bytes + unit - 1) / unit; }

}  // namespace

std::string SizeText(std::int64_t bytes) {
  constexpr std::int64_t kNineDigits = 999'999'999;
  // Eight digits, because the suffix takes the ninth column: 1,000,000,000 bytes become 976563K,
  // and 102,400,000,000 bytes, which would need 100000000K, become 97657M.
  constexpr std::int64_t kEightDigits = 99'999'999;
  std::string text;
  if (bytes <= kNineDigits) {
    text = std::to_string(bytes);
  } else if (RoundedUp(bytes, 1024) <= kEightDigits) {
    text = std::to_string(RoundedUp(bytes, 1024)) + "K";
  } else {
    text = std::to_string(RoundedUp(bytes, 1024 * 1024)) + "M";
  }
  return PadLeft(text, kSizeColumn);
}

ListLine NameLine(const LineSettings& settings, const DirEntry& entry) {
  ListLine line;
  // Drives are tested first, so one gets its markers and no backslash whatever its attribute bits
  // are.
  if (entry.IsDrive()) {
    line.kind = kKindDirectory;
    line.text = DriveText(settings, entry);
  } else if (entry.HasDirectoryBit()) {
    line.kind = kKindDirectory;
    line.text = std::string(entry.Name()) + "\\";
  } else {
    line.text = std::string(entry.Name());
  }
  line.text = PadRight(std::move(line.text), kNameColumn);
  return line;
}

ListLine FullLine(const LineSettings& settings, const DirEntry& entry) {
  ListLine line;
  if (entry.IsDrive()) {
    line.kind = kKindDirectory;
    line.text = PadRight(DriveText(settings, entry), kNameColumn);
    return line;
  }
  line.text = PadRight(std::string(entry.Name()), kNameColumn);
  if (entry.HasDirectoryBit()) {
    line.kind = kKindDirectory;
    line.text += settings.dir_text;
  } else {
    line.text += SizeText(entry.Size());
  }
  // Date and time must both be zero for the line to end here: a dated file stamped midnight still
  // shows its time.
  if (entry.TimeDate() == 0) return line;
  if (!settings.date_picture.empty()) {
    line.text += " " + FormatDate(settings.date_picture, entry.PackedDate());
  }
  if (!settings.time_picture.empty()) {
    line.text += " " + FormatTime(settings.time_picture, PackedTimeToSeconds(entry.PackedTime()));
  }
  return line;
}

}  // namespace fvx
