// A stream of bytes that a background copy drains into a file.
//
// The sources are what arrives while a file is viewed: a compressed file's
// unpacked bytes, an archive member's data, and (for standard input and
// follow mode) a plain descriptor. Each read gives what it has; the end
// note says why no more will come.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/dos_types.h"

namespace fvx {

enum class SourceEnd {
  kNone,       // more may come; 0 bytes means nothing yet, ask again
  kEnd,        // the whole stream came
  kDamaged,    // the data is broken here: what came before it is good
  kReadError,  // the source could not be read (error holds the DOS error)
};

struct SourceRead {
  std::size_t got = 0;  // bytes placed in the buffer (also with an end)
  SourceEnd end = SourceEnd::kNone;
  DosError error = 0;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `room` bytes into `buffer`. A read that would wait long gives
  // what it has (0 and kNone included), so whoever drives it can stop.
  virtual SourceRead Read(std::uint8_t* buffer, std::size_t room) = 0;
};

}  // namespace fvx
