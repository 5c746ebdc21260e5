// The start-up banner: two lines kept in the program scrambled with an
// 8-character key, so the text does not stand in the binary as plain
// characters. The same routine scrambles and unscrambles (exclusive-or).
#pragma once

#include <string>
#include <string_view>

namespace fvx::shell {

inline constexpr std::size_t kBannerKeyLength = 8;
extern const std::string_view BannerKey;

// The two lines, scrambled (at most 79 characters each).
extern const std::string_view StartupBanner[2];

// Exclusive-or each character with the key, the key index running 1..8 and
// round again. Pre: key has kBannerKeyLength characters.
std::string UnscrambleBanner(std::string_view text, std::string_view key);

}  // namespace fvx::shell
