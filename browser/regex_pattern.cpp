#include "browser/regex_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace fvx {

namespace {

// The limits of one match. The match limit bounds the backtracking of one
// attempt, the depth limit the interpreter's nesting when the JIT is not
// there; the JIT's stack may grow to kJitStackMax. Measured on this
// machine: `(a+)+$` on 100,000 a's and a stop runs out in about 6 ms.
constexpr std::uint32_t kMatchLimit = 5'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 4 * 1024 * 1024;

pcre2_code* Code(const pcre2_real_code_8* code) { return const_cast<pcre2_code*>(code); }

// Characters of the UTF-8 text before byte `offset`.
int CharactersBefore(std::string_view text, std::size_t offset) {
  int count = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if ((static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::optional<std::uint8_t> Unit(pcre2_code* code, std::uint32_t type_what,
                                 std::uint32_t unit_what) {
  std::uint32_t type = 0;
  std::uint32_t unit = 0;
  if (pcre2_pattern_info(code, type_what, &type) != 0 || type != 1) return std::nullopt;
  if (pcre2_pattern_info(code, unit_what, &unit) != 0 || unit > 0xFF) return std::nullopt;
  return static_cast<std::uint8_t>(unit);
}

}  // namespace

std::shared_ptr<const RegexPattern> RegexPattern::Compile(std::string_view text, Options options,
                                                          Error& error) {
  // The pattern sees one line's content: `.` is any character of it and
  // `$` its end only.
  std::uint32_t flags = PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY;
  if (options.caseless) flags |= PCRE2_CASELESS;
  // Invalid bytes in the text are allowed; the pattern itself must be
  // valid UTF-8.
  if (options.utf8) flags |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  int code_error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), flags,
                                   &code_error, &offset, nullptr);
  if (code == nullptr) {
    PCRE2_UCHAR message[256];
    if (pcre2_get_error_message(code_error, message, sizeof message) < 0) message[0] = 0;
    error.message = reinterpret_cast<const char*>(message);
    error.column = (options.utf8 ? CharactersBefore(text, offset) : static_cast<int>(offset)) + 1;
    return nullptr;
  }
  // Where there is no JIT (another machine), the interpreter matches.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD);
  std::shared_ptr<RegexPattern> pattern(new RegexPattern);
  pattern->code_ = code;
  pattern->options_ = options;
  pattern->first_unit_ = Unit(code, PCRE2_INFO_FIRSTCODETYPE, PCRE2_INFO_FIRSTCODEUNIT);
  pattern->required_unit_ = Unit(code, PCRE2_INFO_LASTCODETYPE, PCRE2_INFO_LASTCODEUNIT);
  std::uint32_t lookbehind = 0;
  if (pcre2_pattern_info(code, PCRE2_INFO_MAXLOOKBEHIND, &lookbehind) == 0) {
    // In characters; a UTF-8 character has up to four bytes.
    pattern->max_lookbehind_ = static_cast<int>(lookbehind) * (options.utf8 ? 4 : 1);
  }
  return pattern;
}

RegexPattern::~RegexPattern() { pcre2_code_free(code_); }

RegexMatcher::RegexMatcher(std::shared_ptr<const RegexPattern> pattern)
    : pattern_(std::move(pattern)) {
  data_ = pcre2_match_data_create_from_pattern(Code(pattern_->code_), nullptr);
  context_ = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(context_, kMatchLimit);
  pcre2_set_depth_limit(context_, kDepthLimit);
  stack_ = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
  pcre2_jit_stack_assign(context_, nullptr, stack_);
}

RegexMatcher::~RegexMatcher() {
  pcre2_jit_stack_free(stack_);
  pcre2_match_context_free(context_);
  pcre2_match_data_free(data_);
}

RegexMatcher::Result RegexMatcher::Match(const std::uint8_t* subject, std::size_t length,
                                         std::size_t start, unsigned flags, Span& span) {
  std::uint32_t options = 0;
  if (flags & kNotBol) options |= PCRE2_NOTBOL;
  if (flags & kNotEol) options |= PCRE2_NOTEOL;
  if (flags & kPartialAtEnd) options |= PCRE2_PARTIAL_HARD;
  if (flags & kNotEmptyAtStart) options |= PCRE2_NOTEMPTY_ATSTART;
  // A pattern with no byte to match against gets a subject that is not
  // null, as PCRE2 asks.
  static const std::uint8_t kEmpty = 0;
  const int rc = pcre2_match(Code(pattern_->code_), subject != nullptr ? subject : &kEmpty, length,
                             start, options, data_, context_);
  if (rc >= 0 || rc == PCRE2_ERROR_PARTIAL) {
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
    span.begin = ovector[0];
    span.end = ovector[1];
    return rc >= 0 ? Result::kMatch : Result::kPartial;
  }
  if (rc == PCRE2_ERROR_NOMATCH) return Result::kNoMatch;
  // The limits (match, depth, heap, the JIT's stack), and anything else
  // PCRE2 gives up on, are one answer for the user.
  return Result::kTooComplex;
}

}  // namespace fvx
