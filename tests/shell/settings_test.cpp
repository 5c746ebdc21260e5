// The settings read at start-up: FVX_LINE_ENDS, FVX_CHARSET, FVX_WRAP and
// FVX_LINE_NUMBERS read and checked, and the line ends, the wrapping and
// the number column they fix reaching the files the program opens (the
// character set's: charset_program_test.cpp).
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

TEST(Settings, WrapAndLineNumbersFromTheEnvironment) {
  const struct {
    const char* name;
    std::optional<std::string> value;
    std::optional<bool> on;   // nothing: refused
  } cases[] = {
      {"FVX_WRAP", std::nullopt, false},
      {"FVX_WRAP", "on", true},
      {"FVX_WRAP", "OFF", false},
      {"FVX_WRAP", "yes", std::nullopt},
      {"FVX_LINE_NUMBERS", "", false},
      {"FVX_LINE_NUMBERS", "On", true},
      {"FVX_LINE_NUMBERS", "1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value.value_or("(unset)"));
    ScopedEnv env(c.name, c.value);
    std::ostringstream errors;
    const std::optional<Settings> settings = ReadSettings(errors);
    if (c.on) {
      ASSERT_TRUE(settings.has_value());
      const bool wrap = std::string(c.name) == "FVX_WRAP";
      EXPECT_EQ(wrap ? settings->wrap : settings->line_numbers, *c.on);
      EXPECT_EQ(wrap ? settings->line_numbers : settings->wrap, false);
    } else {
      EXPECT_FALSE(settings.has_value());
      EXPECT_EQ(errors.str(),
                "fvx: " + std::string(c.name) + " is \"" + *c.value + "\"; it must be on or off\n");
    }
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

// FVX_WRAP and FVX_LINE_NUMBERS give every file opened their state, which
// Ctrl-Q W and Ctrl-Q N switch for the file on view.
TEST_F(LineEndSetting, WrapAndNumbersReachEveryFileViewed) {
  Start();
  WriteFile("LONG.TXT", std::string(100, 'x') + "\r\nrest\r\n");
  Settings on;
  on.wrap = true;
  on.line_numbers = true;
  const struct {
    Settings settings;
    std::vector<KeyCode> keys;
    const char* row3;
    const char* row4;
  } cases[] = {
      {Settings{}, {}, "", "rest"},
      {on, {}, "1 ", "  "},
      {on, {0x1011, 0x1177 /* w */, 0x1011, 0x316E /* n */}, "", "rest"},
      {Settings{}, {0x1011, 0x1177 /* w */}, "", ""},
  };
  for (const auto& c : cases) {
    DismissBanner();
    for (KeyCode key : c.keys) S().Keys({key});
    const RunEnd end = RunFvx({"LONG.TXT"}, StartOptions{.settings = c.settings});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_TRUE(TextRow(3).starts_with(std::string(c.row3) + "xxx")) << Dump();
    EXPECT_TRUE(TextRow(4).starts_with(c.row4)) << Dump();
    const bool wrapped = TextRow(4).find('x') != std::string::npos;
    EXPECT_EQ(Row(1).find(" Wrap ") != std::string::npos, wrapped) << Dump();
  }
}

}  // namespace
}  // namespace fvx::shell::test
