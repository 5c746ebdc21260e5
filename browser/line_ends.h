// What ends a line, in one place.
//
// Each open file has a line-end convention. DOS: a line ends at a carriage
// return (CR, 13), and a line feed (LF, 10) directly after it belongs to the
// line end. Unix: a line ends at a line feed, and a carriage return directly
// before it belongs to the line end (it is not drawn). Any other CR or LF is
// an ordinary character of its line, walking forward and backward alike, so
// the two walks stop at the same places. Bytes are tested after masking with
// CharMask (0xFF, or 0x7F while bit 7 is stripped), so 0x8D and 0x8A then
// count as CR and LF.
//
// The convention of a file is chosen when it is opened (ChooseLineEnds):
// Unix when its first page holds more LFs without a CR before them than
// CR LF pairs, DOS otherwise (so a file of lone CRs is DOS), unless a fixed
// choice is set (FVX_LINE_ENDS). The user switches it per file.
//
// The walkers, the row renderer, the fast line counter and the search's line
// bookkeeping all come here, so a change of the rule changes this file and
// nothing else. The fast scans give exactly what a byte-by-byte test with the
// predicates below gives; they only avoid a call per byte (memchr when the
// mask keeps every bit, a loop the compiler turns into vector code
// otherwise).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fvx {

// The convention of one open file.
enum class LineEndStyle : std::uint8_t { kDos, kUnix };

// How OpenFile picks a file's convention.
enum class LineEndChoice : std::uint8_t { kAuto, kDos, kUnix };

// The convention for a file whose first page (or all of it, when shorter)
// is `bytes`.
LineEndStyle ChooseLineEnds(LineEndChoice choice, const std::uint8_t* bytes, std::size_t count);

// "dos", "unix" or "auto" in any case; nothing for any other text.
std::optional<LineEndChoice> ReadLineEndChoice(std::string_view text);

class LineEnds {
 public:
  static constexpr std::uint8_t kCarriageReturn = 13;
  static constexpr std::uint8_t kLineFeed = 10;

  explicit LineEnds(std::uint8_t mask = 0xFF, LineEndStyle style = LineEndStyle::kDos)
      : mask_(mask), style_(style) {}
  std::uint8_t Mask() const { return mask_; }
  LineEndStyle Style() const { return style_; }

  // The masked value of the byte that ends a line.
  std::uint8_t EndByte() const {
    return style_ == LineEndStyle::kDos ? kCarriageReturn : kLineFeed;
  }

  // The predicates take bytes already masked with CharMask.
  bool EndsLine(std::uint8_t masked) const { return masked == EndByte(); }
  // A byte that belongs to the line end when it directly follows the ending
  // byte (DOS: LF).
  bool Follows(std::uint8_t masked) const {
    return style_ == LineEndStyle::kDos && masked == kLineFeed;
  }
  // A byte that belongs to the line end when the ending byte directly
  // follows it (Unix: CR).
  bool Precedes(std::uint8_t masked) const {
    return style_ == LineEndStyle::kUnix && masked == kCarriageReturn;
  }

  // The first byte in [from, to) that ends a line (raw bytes, masked here),
  // or nullptr.
  const std::uint8_t* FindEnd(const std::uint8_t* from, const std::uint8_t* to) const;
  // The index of the last byte in [0, count) that ends a line, or -1.
  std::ptrdiff_t FindLastEnd(const std::uint8_t* bytes, std::size_t count) const;
  // How many bytes of [bytes, bytes + count) end a line.
  std::size_t CountEnds(const std::uint8_t* bytes, std::size_t count) const;

 private:
  std::uint8_t mask_;
  LineEndStyle style_;
};

}  // namespace fvx
