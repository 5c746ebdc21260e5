// The settings read at start-up: the table's values taken or refused in
// its one form, and the line ends FVX_LINE_ENDS and the program output
// FVX_PROGRAM_OUTPUT fix and the wrapping and number column FVX_WRAP and
// FVX_LINE_NUMBERS give reaching the files the program opens (the
// character set's: charset_program_test.cpp).
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/shell/program_fixture.h"
#include "tests/support/scoped_env.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;
using fvx::test::ScopedEnv;

// Every setting of the table is unset while a case runs, but the one the
// case sets.
class SettingsTable : public ::testing::Test {
 protected:
  // The lambda runs at once as the member's initializer, so the variables are cleared before a
  // case's body starts. The objects live as long as the fixture: a ScopedEnv made in a body comes
  // later and goes earlier, which keeps the two layers nested.
  std::vector<std::unique_ptr<ScopedEnv>> cleared_ = [] {
    std::vector<std::unique_ptr<ScopedEnv>> all;
    // Going by SettingNames() and not by a list kept here means a setting added to the table is
    // cleared as well. A value left in the developer's own environment could otherwise add a line
    // to a report.
    for (std::string_view name : SettingNames()) {
      all.push_back(std::make_unique<ScopedEnv>(std::string(name), std::nullopt));
    }
    return all;
  }();
};

TEST_F(SettingsTable, ValuesTakenAndRefusedInOneForm) {
  const struct {
    const char* name;
    // nullopt runs the case with the variable unset, "" with it set but empty. Both are taken
    // without a word.
    std::optional<std::string> value;
    // Doubles as the expected verdict: a case with a text must be refused, one with nullptr must
    // be taken and leave the report empty.
    const char* refusal;  // after "fvx: NAME=VALUE cannot be used: "; nullptr: taken
  } cases[] = {
      {"FVX_LINE_ENDS", std::nullopt, nullptr},
      {"FVX_LINE_ENDS", "", nullptr},
      {"FVX_LINE_ENDS", "Unix", nullptr},
      {"FVX_LINE_ENDS", "crlf", "give dos, unix or auto"},
      {"FVX_LINE_ENDS", "unix ", "give dos, unix or auto"},
      {"FVX_CHARSET", "utf8", nullptr},
      {"FVX_CHARSET", "latin1", "give cp437, utf-8 or auto"},
      {"FVX_PROGRAM_OUTPUT", "ON", nullptr},
      {"FVX_PROGRAM_OUTPUT", "yes", "give on, off or auto"},
      {"FVX_BANNER", "Off", nullptr},
      {"FVX_BANNER", "maybe", "give on or off"},
      {"FVX_WRAP", "ON", nullptr},
      {"FVX_WRAP", "yes", "give on or off"},
      {"FVX_LINE_NUMBERS", "off", nullptr},
      {"FVX_LINE_NUMBERS", "1", "give on or off"},
      {"FVX_HEAP", "300K", nullptr},
      {"FVX_HEAP", "99999999999999M", "the number is too large"},
      {"FVX_HEAP", "lots\x1b[2J",
       "give a number of bytes above 0, or of kilobytes or megabytes with K or M (640K)"},
      {"FVX_DRIVES", "C=/tmp;bogus", nullptr},  // its entries are told by the DOS session
      {"FVX_PRINTER", "/dev/null", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value.value_or("(unset)"));
    // Made anew in each pass, as is the Settings below, so nothing of one case reaches the next.
    ScopedEnv env(c.name, c.value);
    Settings settings;
    const SettingReport report = ReadSettings(settings);
    EXPECT_EQ(report.Refused(), c.refusal != nullptr);
    if (c.refusal != nullptr) {
      // Reading c.value is sound here because every case with a refusal has a value. The one with
      // an escape byte expects it spelled out as the four characters \x1B, so that a refused value
      // printed on a terminal cannot clear the screen.
      const std::string shown = c.value->find('\x1b') != std::string::npos ? "lots\\x1B[2J" : *c.value;
      // Comparing the whole vector also proves that there is just one line. For FVX_CHARSET=latin1
      // it reads "fvx: FVX_CHARSET=latin1 cannot be used: give cp437, utf-8 or auto".
      EXPECT_EQ(report.Lines(), std::vector<std::string>{"fvx: " + std::string(c.name) + "=" + shown +
                                                         " cannot be used: " + c.refusal});
    } else {
      EXPECT_TRUE(report.Lines().empty());
    }
  }
}

// The values mix upper and lower case on purpose, as the words are taken in either. Apart from the
// banner, each value differs from what an unset variable gives in the second half, and the
// banner's "off" does too, its default being on.
TEST_F(SettingsTable, WhatTheValuesAskFor) {
  ScopedEnv ends("FVX_LINE_ENDS", "dos");
  ScopedEnv charset("FVX_CHARSET", "CP437");
  ScopedEnv banner("FVX_BANNER", "off");
  ScopedEnv program_output("FVX_PROGRAM_OUTPUT", "off");
  ScopedEnv wrap("FVX_WRAP", "on");
  ScopedEnv numbers("FVX_LINE_NUMBERS", "On");
  Settings settings;
  ASSERT_FALSE(ReadSettings(settings).Refused());
  EXPECT_EQ(settings.line_ends, LineEndChoice::kDos);
  EXPECT_EQ(settings.charset, CharsetChoice::kCp437);
  EXPECT_FALSE(settings.banner);
  EXPECT_EQ(settings.program_output, ProgramOutputChoice::kOff);
  EXPECT_TRUE(settings.wrap);
  EXPECT_TRUE(settings.line_numbers);

  // A second object, so that no field can keep what the first read put there. The unset variables
  // below hide the ones set above; as locals they go first, in reverse order.
  Settings defaults;
  ScopedEnv unset_ends("FVX_LINE_ENDS", std::nullopt);
  ScopedEnv unset_charset("FVX_CHARSET", std::nullopt);
  ScopedEnv unset_banner("FVX_BANNER", std::nullopt);
  ScopedEnv unset_program_output("FVX_PROGRAM_OUTPUT", std::nullopt);
  ScopedEnv unset_wrap("FVX_WRAP", std::nullopt);
  ScopedEnv unset_numbers("FVX_LINE_NUMBERS", std::nullopt);
  ASSERT_FALSE(ReadSettings(defaults).Refused());
  EXPECT_FALSE(defaults.wrap);
  EXPECT_FALSE(defaults.line_numbers);
  EXPECT_EQ(defaults.line_ends, LineEndChoice::kAuto);
  // ReadSettings leaves "auto" unresolved even when the tests run in a UTF-8 locale. Turning it
  // into kAutoUtf8Locale is the separate step CharsetChoiceInLocale.
  EXPECT_EQ(defaults.charset, CharsetChoice::kAuto);
  EXPECT_TRUE(defaults.banner);
  EXPECT_EQ(defaults.program_output, ProgramOutputChoice::kAuto);
}

// The banner is set first but reported second, so the order is the table's and not that of the
// environment. Two lines also show that reading goes on after the first refusal.
TEST_F(SettingsTable, EveryUnusableValueIsToldInTheTablesOrder) {
  ScopedEnv banner("FVX_BANNER", "sometimes");
  // The digits alone fit in 64 bits. Only the M takes the value to about 10^20, past 2^64 (about
  // 1.8 * 10^19), so this is a check of the multiplication too.
  ScopedEnv heap("FVX_HEAP", "99999999999999M");
  Settings settings;
  const SettingReport report = ReadSettings(settings);
  EXPECT_TRUE(report.Refused());
  // An ASSERT, because the lines below index the vector and a shorter one would be read past its
  // end.
  ASSERT_EQ(report.Lines().size(), 2u);
  EXPECT_TRUE(report.Lines()[0].starts_with("fvx: FVX_HEAP=")) << report.Lines()[0];
  EXPECT_TRUE(report.Lines()[1].starts_with("fvx: FVX_BANNER=")) << report.Lines()[1];
}

class ProgramOutputSetting : public ProgramTest {};

// A file named shows its sequences as bytes unless the setting turns
// program output on; Ctrl-Q A switches the file either way.
TEST_F(ProgramOutputSetting, ReachesTheFileViewed) {
  Start();
  WriteFile("LOG.TXT", "\x1B[33mcommit\x1B[m 1\r\n");
  // Both starting states with and without the switch: the key turns the state round, so "on"
  // switched shows the bytes again, just as "auto" does untouched.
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
    // The keys are queued before the run that reads them, and after the banner's answer, which
    // would otherwise take the first of them. A code has the scan code in its high byte and the
    // character in its low one: 0x1E61 is scan code 1E with 'a', 61.
    if (c.switched) S().Keys({0x1011 /* Ctrl-Q */, 0x1E61 /* a */});
    Settings settings;
    settings.program_output = c.choice;
    // The choice is handed over in StartOptions and not through the environment, so this covers
    // the way from Settings to the file alone; reading the variable is the table cases' part.
    const RunEnd end = RunFvx({"LOG.TXT"}, StartOptions{.settings = settings});
    // The script running out is the expected end: the program is still waiting for a key, and the
    // screen holds the file as shown.
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(TextRow(3), c.row3) << Dump();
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
    // LC_ALL outranks LC_CTYPE and LANG, so the answer does not hang on the locale the tests are
    // started in.
    ScopedEnv env("LC_ALL", std::string(l.lc_all));
    EXPECT_EQ(LocaleIsUtf8(), l.utf8) << l.lc_all;
  }
}

class LineEndSetting : public ProgramTest {};

// An LF file shows line by line unless the setting fixes DOS line ends;
// Ctrl-Q L switches the file either way.
TEST_F(LineEndSetting, ReachesTheFileViewed) {
  Start();
  // Bare LFs, no CR anywhere. With DOS line ends fixed none of them ends a line, so the whole file
  // is one line in row 3 with the LFs shown as characters.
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
    // The braces fill line_ends by its position as the first member, and the rest keep their
    // defaults. Reordering the members of Settings affects this line.
    const RunEnd end = RunFvx({"UNIX.TXT"}, StartOptions{.settings = Settings{c.choice}});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(TextRow(3), c.row3) << Dump();
  }
}

// FVX_WRAP and FVX_LINE_NUMBERS give every file opened their state, which
// Ctrl-Q W and Ctrl-Q N switch for the file on view.
TEST_F(LineEndSetting, WrapAndNumbersReachEveryFileViewed) {
  Start();
  // A hundred characters do not fit in a row of 80, so wrapping carries the x's on into row 4;
  // unwrapped, row 4 is "rest".
  WriteFile("LONG.TXT", std::string(100, 'x') + "\r\nrest\r\n");
  Settings on;
  on.wrap = true;
  on.line_numbers = true;
  const struct {
    Settings settings;
    // Typed before the screen is read. With both settings on, switching both must give the same
    // screen as the defaults.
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
    // The x's must follow the prefix directly: "1 xxx" with the number column, "xxx" from the
    // first column without it.
    EXPECT_TRUE(TextRow(3).starts_with(std::string(c.row3) + "xxx")) << Dump();
    EXPECT_TRUE(TextRow(4).starts_with(c.row4)) << Dump();
    // "rest" has no x, so an x in row 4 can only come from the long line. The mark in row 1 must
    // agree with what the text rows show.
    const bool wrapped = TextRow(4).find('x') != std::string::npos;
    EXPECT_EQ(Row(1).find(" Wrap ") != std::string::npos, wrapped) << Dump();
  }
}

}  // namespace
}  // namespace fvx::shell::test
