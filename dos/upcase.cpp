// Upper case as the viewer's DOS saw it: ASCII a-z, and the accented small
// letters of code page 437 that have a capital in the same code page. The
// other accented letters (â à ê ë è ï î ì ô ò û ù ÿ á í ó ú) have no
// capital there and stay as they are, as do all other bytes.
#include <array>

#include "dos/dos.h"

namespace fvx {

namespace {

struct CasePair {
  std::uint8_t small;
  std::uint8_t capital;
};

// Code page 437: small letter -> its capital.
constexpr CasePair kCp437Capitals[] = {
    {0x81, 0x9A},  // ü -> Ü
    {0x82, 0x90},  // é -> É
    {0x84, 0x8E},  // ä -> Ä
    {0x86, 0x8F},  // å -> Å
    {0x87, 0x80},  // ç -> Ç
    {0x91, 0x92},  // æ -> Æ
    {0x94, 0x99},  // ö -> Ö
    {0xA4, 0xA5},  // ñ -> Ñ
};

constexpr std::array<std::uint8_t, 256> BuildUpcaseTable() {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<std::uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
  for (const CasePair& p : kCp437Capitals) table[p.small] = p.capital;
  return table;
}

constexpr auto kUpcase = BuildUpcaseTable();

}  // namespace

std::uint8_t UpcaseChar(std::uint8_t ch) { return kUpcase[ch]; }

std::string UpcaseString(std::string text) {
  for (char& c : text) c = static_cast<char>(kUpcase[static_cast<std::uint8_t>(c)]);
  return text;
}

bool SameWordIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (UpcaseAsciiChar(static_cast<std::uint8_t>(text[i])) !=
        UpcaseAsciiChar(static_cast<std::uint8_t>(word[i]))) {
      return false;
    }
  }
  return true;
}

std::uint8_t UpcaseAsciiChar(std::uint8_t ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

std::string UpcaseAsciiString(std::string text) {
  for (char& c : text) c = static_cast<char>(UpcaseAsciiChar(static_cast<std::uint8_t>(c)));
  return text;
}

}  // namespace fvx
