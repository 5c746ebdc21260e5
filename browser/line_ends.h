// What ends a line, in one place.
//
// The browser tests bytes after masking them with CharMask (0xFF, or 0x7F
// while bit 7 is stripped). Forward, a line ends at a carriage return; a
// line feed directly after it belongs to the line end. Backward, a carriage
// return or a line feed ends the previous line. With bit 7 stripped, 0x8D and
// 0x8A mask to 13 and 10, so they count too.
//
// The walkers and the fast line counter both come here, so an option that
// adds a line end changes this file and nothing else. The fast scans give
// exactly what a byte-by-byte test with the predicates below gives; they only
// avoid a call per byte (memchr when the mask keeps every bit, a loop the
// compiler turns into vector code otherwise).
#pragma once

#include <cstddef>
#include <cstdint>

namespace fvx {

class LineEnds {
 public:
  explicit LineEnds(std::uint8_t mask = 0xFF) : mask_(mask) {}
  std::uint8_t Mask() const { return mask_; }

  // The predicates take bytes already masked with CharMask.
  static bool EndsLine(std::uint8_t masked) { return masked == 13; }
  static bool IsFeed(std::uint8_t masked) { return masked == 10; }
  static bool EndsLineBackward(std::uint8_t masked) {
    return masked == 13 || masked == 10;
  }

  // The first byte in [from, to) that ends a line (raw bytes, masked here),
  // or nullptr.
  const std::uint8_t* FindEnd(const std::uint8_t* from,
                              const std::uint8_t* to) const;
  // The index of the last byte in [0, count) that ends a line walking
  // backward, or -1.
  std::ptrdiff_t FindLastBackwardStop(const std::uint8_t* bytes,
                                      std::size_t count) const;
  // How many bytes of [bytes, bytes + count) end a line.
  std::size_t CountEnds(const std::uint8_t* bytes, std::size_t count) const;

 private:
  std::uint8_t mask_;
};

}  // namespace fvx
