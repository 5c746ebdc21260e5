// The settings read at start-up: FVX_LINE_ENDS and FVX_CHARSET read and
// checked, and the line ends FVX_LINE_ENDS fixes reaching the files the
// program opens (the character set's: charset_program_test.cpp).
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/shell/program_fixture.h"
#include "tests/support/scoped_env.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;
using fvx::test::ScopedEnv;

TEST(Settings, LineEndsFromTheEnvironment) {
  const struct {
    std::optional<std::string> value;
    std::optional<LineEndChoice> choice;  // nothing: refused
  } cases[] = {
      {std::nullopt, LineEndChoice::kAuto},
      {"", LineEndChoice::kAuto},
      {"auto", LineEndChoice::kAuto},
      {"dos", LineEndChoice::kDos},
      {"Unix", LineEndChoice::kUnix},
      {"crlf", std::nullopt},
      {"unix ", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    ScopedEnv env("FVX_LINE_ENDS", c.value);
    std::ostringstream errors;
    const std::optional<Settings> settings = ReadSettings(errors);
    if (c.choice) {
      ASSERT_TRUE(settings.has_value());
      EXPECT_EQ(settings->line_ends, *c.choice);
      EXPECT_EQ(errors.str(), "");
    } else {
      EXPECT_FALSE(settings.has_value());
      EXPECT_EQ(errors.str(),
                "fvx: FVX_LINE_ENDS is \"" + *c.value + "\"; it must be dos, unix or auto\n");
    }
  }
}

TEST(Settings, CharsetFromTheEnvironment) {
  const struct {
    std::optional<std::string> value;
    std::optional<CharsetChoice> choice;  // nothing: refused
  } cases[] = {
      {std::nullopt, CharsetChoice::kAuto},
      {"", CharsetChoice::kAuto},
      {"auto", CharsetChoice::kAuto},
      {"CP437", CharsetChoice::kCp437},
      {"utf-8", CharsetChoice::kUtf8},
      {"utf8", CharsetChoice::kUtf8},
      {"latin1", std::nullopt},
      {"utf-16", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    ScopedEnv env("FVX_CHARSET", c.value);
    std::ostringstream errors;
    const std::optional<Settings> settings = ReadSettings(errors);
    if (c.choice) {
      ASSERT_TRUE(settings.has_value());
      EXPECT_EQ(settings->charset, *c.choice);
      EXPECT_EQ(errors.str(), "");
    } else {
      EXPECT_FALSE(settings.has_value());
      EXPECT_EQ(errors.str(),
                "fvx: FVX_CHARSET is \"" + *c.value + "\"; it must be cp437, utf-8 or auto\n");
    }
  }
}

// The locale decides what "auto" means; a fixed FVX_CHARSET stays.
TEST(Settings, CharsetChoiceFollowsTheLocale) {
  const struct {
    CharsetChoice choice;
    bool utf8_locale;
    CharsetChoice result;
  } cases[] = {
      {CharsetChoice::kAuto, true, CharsetChoice::kAutoUtf8Locale},
      {CharsetChoice::kAuto, false, CharsetChoice::kAuto},
      {CharsetChoice::kCp437, true, CharsetChoice::kCp437},
      {CharsetChoice::kUtf8, false, CharsetChoice::kUtf8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharsetChoiceInLocale(c.choice, c.utf8_locale), c.result)
        << static_cast<int>(c.choice) << " " << c.utf8_locale;
  }
  const struct {
    const char* lc_all;
    bool utf8;
  } locales[] = {{"C.UTF-8", true}, {"C", false}, {"POSIX", false}};
  for (const auto& l : locales) {
    ScopedEnv env("LC_ALL", std::string(l.lc_all));
    EXPECT_EQ(LocaleIsUtf8(), l.utf8) << l.lc_all;
  }
}

class LineEndSetting : public ProgramTest {};

// An LF file shows line by line unless the setting fixes DOS line ends;
// Ctrl-Q L switches the file either way.
TEST_F(LineEndSetting, ReachesTheFileViewed) {
  Start();
  WriteFile("UNIX.TXT", "first\nsecond\nthird\n");
  const struct {
    LineEndChoice choice;
    bool switched;
    const char* row3;
  } cases[] = {
      {LineEndChoice::kAuto, false, "first"},
      {LineEndChoice::kDos, false, "first\nsecond\nthird\n"},
      {LineEndChoice::kAuto, true, "first\nsecond\nthird\n"},
      {LineEndChoice::kDos, true, "first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.switched ? "switched, " : "") +
                 (c.choice == LineEndChoice::kDos ? "dos" : "auto"));
    DismissBanner();
    if (c.switched) S().Keys({0x1011 /* Ctrl-Q */, 0x264C /* L */});
    const RunEnd end = RunFvx({"UNIX.TXT"}, StartOptions{.settings = Settings{c.choice}});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(TextRow(3), c.row3) << Dump();
  }
}

}  // namespace
}  // namespace fvx::shell::test
