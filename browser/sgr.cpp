// SGR codes and the attributes they give: see sgr.h.
#include "browser/sgr.h"

#include <algorithm>
#include <array>

namespace fvx {

namespace {

// ANSI colour number 0-7 -> DOS colour.
constexpr std::array<std::int8_t, 8> kAnsiToDos = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
  int r, g, b;
};

// The 16 DOS colours as the VGA shows them, in DOS order.
constexpr std::array<Rgb, 16> kVga = {{
    {0, 0, 0},        // black
    {0, 0, 170},      // blue
    {0, 170, 0},      // green
    {0, 170, 170},    // cyan
    {170, 0, 0},      // red
    {170, 0, 170},    // magenta
    {170, 85, 0},     // brown
    {170, 170, 170},  // light grey
    {85, 85, 85},     // dark grey
    {85, 85, 255},    // light blue
    {85, 255, 85},    // light green
    {85, 255, 255},   // light cyan
    {255, 85, 85},    // light red
    {255, 85, 255},   // light magenta
    {255, 255, 85},   // yellow
    {255, 255, 255},  // white
}};

// The levels of the 256-colour palette's 6 x 6 x 6 cube.
constexpr std::array<int, 6> kCubeLevel = {0, 95, 135, 175, 215, 255};

// The parameters of one sequence, read in turn: numbers apart by ';',
// each of which may carry sub-numbers after ':' (38:5:208). An empty
// number is 0; numbers past the sixth of a parameter are skipped.
constexpr std::size_t kMaxNumbers = 6;

struct Parameter {
  std::array<int, kMaxNumbers> numbers{};
  std::size_t count = 1;
};

class ParameterReader {
 public:
  explicit ParameterReader(std::string_view text) : text_(text) {}
  bool More() const { return more_; }
  Parameter Next() {
    Parameter item;
    while (at_ < text_.size() && text_[at_] != ';') {
      const char ch = text_[at_++];
      if (ch == ':') {
        if (item.count < kMaxNumbers) item.numbers[item.count++] = 0;
      } else if (ch >= '0' && ch <= '9') {
        int& number = item.numbers[item.count - 1];
        if (number < 100000) number = number * 10 + (ch - '0');
      }
    }
    more_ = at_ < text_.size();
    ++at_;  // past the ';'
    return item;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  bool more_ = true;
};

int Channel(int value) { return std::min(value, 255); }

// The colour an extended colour code (38, 48) names, or -1, taking the
// parameters after it that it needs. Forms: "5;N", "2;R;G;B", or the same
// inside its own parameter after ':' (where "2" may be followed by a
// colour space number before R, G and B).
int ExtendedColor(const Parameter& code, ParameterReader& reader, bool bright) {
  int kind = -1;
  int values[3] = {-1, -1, -1};
  if (code.count > 1) {
    kind = code.numbers[1];
    const std::size_t first = kind == 2 && code.count >= 6 ? 3 : 2;
    for (std::size_t k = 0; k < 3 && first + k < code.count; ++k) {
      values[k] = code.numbers[first + k];
    }
  } else if (reader.More()) {
    kind = reader.Next().numbers[0];
    const int wanted = kind == 5 ? 1 : kind == 2 ? 3 : 0;
    for (int k = 0; k < wanted && reader.More(); ++k) values[k] = reader.Next().numbers[0];
  }
  if (kind == 5 && values[0] >= 0 && values[0] <= 255) {
    const int color = DosColorOf256(values[0]);
    if (bright) return color;
    const Rgb& c = kVga[static_cast<std::size_t>(color)];
    return NearestDosColor(c.r, c.g, c.b, false);
  }
  if (kind == 2 && values[2] >= 0) {
    return NearestDosColor(Channel(values[0]), Channel(values[1]), Channel(values[2]), bright);
  }
  return -1;
}

}  // namespace

int NearestDosColor(int red, int green, int blue, bool bright) {
  int best = 0;
  long best_distance = -1;
  for (int color = 0; color < (bright ? 16 : 8); ++color) {
    const Rgb& c = kVga[static_cast<std::size_t>(color)];
    const long distance = long{(c.r - red) * (c.r - red)} + long{(c.g - green) * (c.g - green)} +
                          long{(c.b - blue) * (c.b - blue)};
    if (best_distance < 0 || distance < best_distance) {
      best = color;
      best_distance = distance;
    }
  }
  return best;
}

int DosColorOf256(int index) {
  if (index < 8) return kAnsiToDos[static_cast<std::size_t>(index)];
  if (index < 16) return kAnsiToDos[static_cast<std::size_t>(index - 8)] + 8;
  if (index < 232) {
    const int cube = index - 16;
    return NearestDosColor(kCubeLevel[static_cast<std::size_t>(cube / 36)],
                           kCubeLevel[static_cast<std::size_t>(cube / 6 % 6)],
                           kCubeLevel[static_cast<std::size_t>(cube % 6)], true);
  }
  const int grey = 8 + 10 * (index - 232);
  return NearestDosColor(grey, grey, grey, true);
}

void ApplySgr(SgrState& state, std::string_view parameters) {
  ParameterReader reader(parameters);
  while (reader.More()) {
    const Parameter parameter = reader.Next();
    const int code = parameter.numbers[0];
    switch (code) {
      case 0:
        state = SgrState{};
        break;
      case 1:
        state.bold = true;
        break;
      case 4:  // 4:0 is no underline, 4:1 to 4:5 the kinds of one
        state.underline = parameter.count == 1 || parameter.numbers[1] != 0;
        break;
      case 7:
        state.reverse = true;
        break;
      case 21:  // double underline
        state.underline = true;
        break;
      case 22:
        state.bold = false;
        break;
      case 24:
        state.underline = false;
        break;
      case 27:
        state.reverse = false;
        break;
      case 38:
      case 48:
        if (const int color = ExtendedColor(parameter, reader, code == 38); color >= 0) {
          (code == 38 ? state.fg : state.bg) = static_cast<std::int8_t>(color);
        }
        break;
      case 39:
        state.fg = -1;
        break;
      case 49:
        state.bg = -1;
        break;
      default:
        if (code >= 30 && code <= 37) {
          state.fg = kAnsiToDos[static_cast<std::size_t>(code - 30)];
        } else if (code >= 40 && code <= 47) {
          state.bg = kAnsiToDos[static_cast<std::size_t>(code - 40)];
        } else if (code >= 90 && code <= 97) {
          state.fg = static_cast<std::int8_t>(kAnsiToDos[static_cast<std::size_t>(code - 90)] + 8);
        } else if (code >= 100 && code <= 107) {
          // The screen has no bright backgrounds: the dark one of the pair.
          state.bg = kAnsiToDos[static_cast<std::size_t>(code - 100)];
        }
        break;
    }
  }
}

ShownStyle StyleOf(const SgrState& state, Attr row, StyleRoom room) {
  ShownStyle style{row, state.underline};
  int fg = row & 0x0F;
  int bg = (row >> 4) & 0x07;
  switch (room) {
    case StyleRoom::kColors:
      if (state.fg >= 0) fg = state.fg;
      if (state.bg >= 0) bg = state.bg;
      if (state.reverse) {
        const int was = fg;
        fg = bg;
        bg = was & 7;
      }
      break;
    case StyleRoom::kMonochrome:
      // The monochrome adapter's reverse is 0x70; bold stays bright on it.
      if (state.reverse) {
        fg = 0;
        bg = 7;
      }
      break;
    case StyleRoom::kHighlighted:
      break;
  }
  if (state.bold) fg |= 8;
  style.attr = static_cast<Attr>((row & 0x80) | (bg << 4) | fg);
  return style;
}

}  // namespace fvx
