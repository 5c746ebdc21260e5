// The settings read at start-up: FVX_LINE_ENDS, FVX_CHARSET and
// FVX_PROGRAM_OUTPUT read and checked, and the line ends and program
// output they fix reaching the files the program opens (the character
// set's: charset_program_test.cpp).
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

TEST(Settings, ProgramOutputFromTheEnvironment) {
  const struct {
    std::optional<std::string> value;
    std::optional<ProgramOutputChoice> choice;  // nothing: refused
  } cases[] = {
      {std::nullopt, ProgramOutputChoice::kAuto},
      {"", ProgramOutputChoice::kAuto},
      {"auto", ProgramOutputChoice::kAuto},
      {"ON", ProgramOutputChoice::kOn},
      {"off", ProgramOutputChoice::kOff},
      {"yes", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    ScopedEnv env("FVX_PROGRAM_OUTPUT", c.value);
    std::ostringstream errors;
    const std::optional<Settings> settings = ReadSettings(errors);
    if (c.choice) {
      ASSERT_TRUE(settings.has_value());
      EXPECT_EQ(settings->program_output, *c.choice);
      EXPECT_EQ(errors.str(), "");
    } else {
      EXPECT_FALSE(settings.has_value());
      EXPECT_EQ(errors.str(),
                "fvx: FVX_PROGRAM_OUTPUT is \"" + *c.value + "\"; it must be on, off or auto\n");
    }
  }
}

class ProgramOutputSetting : public ProgramTest {};

// A file named shows its sequences as bytes unless the setting turns
// program output on; Ctrl-Q A switches the file either way.
TEST_F(ProgramOutputSetting, ReachesTheFileViewed) {
  Start();
  WriteFile("LOG.TXT", "\x1B[33mcommit\x1B[m 1\r\n");
  const struct {
    ProgramOutputChoice choice;
    bool switched;
    const char* row3;
  } cases[] = {
      {ProgramOutputChoice::kAuto, false, "\x1B[33mcommit\x1B[m 1"},
      {ProgramOutputChoice::kOn, false, "commit 1"},
      {ProgramOutputChoice::kAuto, true, "commit 1"},
      {ProgramOutputChoice::kOn, true, "\x1B[33mcommit\x1B[m 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.switched ? "switched, " : "") +
                 (c.choice == ProgramOutputChoice::kOn ? "on" : "auto"));
    DismissBanner();
    if (c.switched) S().Keys({0x1011 /* Ctrl-Q */, 0x1E61 /* a */});
    Settings settings;
    settings.program_output = c.choice;
    const RunEnd end = RunFvx({"LOG.TXT"}, StartOptions{.settings = settings});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(TextRow(3), c.row3) << Dump();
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
