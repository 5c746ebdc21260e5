// Perl-compatible regular expressions for the search's R option: our one
// seam over PCRE2 (only regex_pattern.cpp sees its header).
//
// A RegexPattern is compiled once and never changes, so one can be shared
// by any number of matchers, on any threads. A RegexMatcher holds what one
// caller needs to match (PCRE2's match data, its limits, the JIT stack) and
// is used by one caller at a time.
//
// In a UTF-8 file the pattern and the text are UTF-8, and bytes of the text
// that are not valid UTF-8 are allowed (they match nothing but themselves
// as a byte can, never an error); in a code page 437 file both are bytes.
//
// The match and depth limits keep a pattern that backtracks without end
// (`(a+)+$` on a long line of a's) from holding the search: such a match
// gives kTooComplex, decided in a few milliseconds on this machine's JIT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// PCRE2's own types, declared as its header declares them.
struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_real_jit_stack_8;

namespace fvx {

class RegexPattern {
 public:
  struct Options {
    bool caseless = false;
    bool utf8 = false;
  };
  // Why a pattern did not compile: PCRE2's text, and the column (from 1,
  // in characters of the pattern as typed) where it stopped.
  struct Error {
    std::string message;
    int column = 1;
  };

  // The compiled pattern, or nothing with `error` filled in.
  static std::shared_ptr<const RegexPattern> Compile(std::string_view text, Options options,
                                                     Error& error);
  ~RegexPattern();
  RegexPattern(const RegexPattern&) = delete;
  RegexPattern& operator=(const RegexPattern&) = delete;

  // A code unit (byte) every match begins with, and one every match holds,
  // as PCRE2 works them out; nothing when there is none. With `caseless`
  // a letter stands for both its cases.
  std::optional<std::uint8_t> FirstUnit() const { return first_unit_; }
  std::optional<std::uint8_t> RequiredUnit() const { return required_unit_; }
  bool Caseless() const { return options_.caseless; }
  bool Utf8() const { return options_.utf8; }
  // How many bytes before the start of a match its lookbehinds may read.
  int MaxLookbehind() const { return max_lookbehind_; }

 private:
  friend class RegexMatcher;
  RegexPattern() = default;

  pcre2_real_code_8* code_ = nullptr;
  Options options_;
  std::optional<std::uint8_t> first_unit_;
  std::optional<std::uint8_t> required_unit_;
  int max_lookbehind_ = 0;
};

class RegexMatcher {
 public:
  explicit RegexMatcher(std::shared_ptr<const RegexPattern> pattern);
  ~RegexMatcher();
  RegexMatcher(const RegexMatcher&) = delete;
  RegexMatcher& operator=(const RegexMatcher&) = delete;

  enum class Result {
    kMatch,
    kNoMatch,
    kPartial,     // with kPartialAtEnd: a match may go on past the subject
    kTooComplex,  // the match or depth limit, or the JIT's stack, ran out
  };
  // Flags of one match.
  static constexpr unsigned kNotBol = 1;        // the subject does not begin a line
  static constexpr unsigned kNotEol = 2;        // the subject does not end one
  static constexpr unsigned kPartialAtEnd = 4;  // the line goes on after the subject
  static constexpr unsigned kNotEmptyAtStart = 8;

  struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;  // kPartial: end of the subject
  };
  // The first match in subject[0, length) that begins at `start` or after.
  // kPartial gives in span.begin where the match that reached the end
  // began.
  Result Match(const std::uint8_t* subject, std::size_t length, std::size_t start, unsigned flags,
               Span& span);

  const RegexPattern& Pattern() const { return *pattern_; }
  const std::shared_ptr<const RegexPattern>& SharedPattern() const { return pattern_; }

 private:
  std::shared_ptr<const RegexPattern> pattern_;
  pcre2_real_match_data_8* data_ = nullptr;
  pcre2_real_match_context_8* context_ = nullptr;
  pcre2_real_jit_stack_8* stack_ = nullptr;
};

}  // namespace fvx
