// The literal a regex search looks for before it runs the pattern: bytes
// that every match holds, so that lines without them are passed at the
// speed of the literal search (search_skip.h) and never handed to PCRE2.
//
// Three sources, the better one taken: the run of plain characters the
// pattern begins with (read here from the pattern's text, and only where
// nothing can make it optional: no alternation anywhere, a quantified last
// character dropped), a run every match holds further in (a line is
// matched whole, so where the run stands does not matter), and the code
// units PCRE2 reports, a first one that
// every match begins with and a required one that every match holds. A
// lone byte is worth looking for only when it is rare in text; a common
// one (a vowel, a digit) would stop the scan on nearly every line, and the
// lines are then better matched one after another.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "browser/regex_pattern.h"
#include "browser/search_pattern.h"

namespace fvx {

// The plain characters `text` begins with that every match of it begins
// with (see above); empty when there are none. With `caseless` the run
// stops before a byte of 128 or more (whose other cases the literal
// search would not fold as PCRE2 does), and in UTF-8 before k and s,
// which fold to characters outside ASCII as well.
std::string LiteralPrefix(std::string_view text, bool caseless, bool utf8);

// The longest run of plain characters that every match of `text` holds:
// characters at the top level (outside groups and classes), none made
// optional or repeated by a quantifier, in a pattern with no alternation,
// no inline options and no quoting; empty when there is none. The same
// limits on case and UTF-8 as LiteralPrefix.
std::string RequiredLiteral(std::string_view text, bool caseless, bool utf8);

// The literal to look for in lines masked with `mask`, or nothing when
// the lines are better matched one after another.
std::optional<SearchPattern> ChoosePrefilter(std::string_view text, const RegexPattern& pattern,
                                             std::uint8_t mask);

}  // namespace fvx
