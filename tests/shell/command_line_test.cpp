// The command line: options, "--", "-" and standard input, and the lines
// that refuse a mistake; the usage text lists what it should.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fvx::shell {
namespace {

using Action = CommandLine::Action;

// One row of the table: `words` and `stdin_is_terminal` are the input, `what` labels a failure,
// and the other fields are the expected result. In a row whose action is not kRun, `names`,
// `banner`, `standard_input` and `follow` are only placeholders, since the loop does not compare
// them.
struct ParseCase {
  const char* what;
  std::vector<std::string> words;
  bool stdin_is_terminal;
  Action action;
  std::vector<std::string> names;
  bool banner;
  bool standard_input;
  const char* refusal;
  // Last and defaulted, so a row that leaves it out still expects follow to be off; a field added
  // after it needs a default too, or it has to be written in each row.
  bool follow = false;
};

TEST(CommandLine, OptionsNamesAndStandardInput) {
  const ParseCase cases[] = {
      {"a file", {"a.txt"}, true, Action::kRun, {"a.txt"}, true, false, ""},
      {"several files and a mask", {"a.txt", "*.c"}, true, Action::kRun, {"a.txt", "*.c"}, true,
       false, ""},
      {"--help", {"a.txt", "--help"}, true, Action::kHelp, {}, true, false, ""},
      {"-h", {"-h"}, true, Action::kHelp, {}, true, false, ""},
      {"--version", {"--version", "a.txt"}, true, Action::kVersion, {}, true, false, ""},
      {"--no-banner anywhere before --", {"a.txt", "--no-banner"}, true, Action::kRun, {"a.txt"},
       false, false, ""},
      {"-- ends the options", {"--", "--help", "-", "-x"}, true, Action::kRun,
       {"--help", "-", "-x"}, true, false, ""},
      {"nothing, standard input a terminal: the picker", {}, true, Action::kRun, {}, true, false,
       ""},
      {"nothing, standard input a pipe: it is viewed, without the banner", {}, false,
       Action::kRun, {}, false, true, ""},
      {"a name wins over a piped standard input", {"a.txt"}, false, Action::kRun, {"a.txt"}, true,
       false, ""},
      {"- reads standard input", {"--no-banner", "-"}, false, Action::kRun, {}, false, true, ""},
      {"- reads standard input, without the banner", {"-"}, false, Action::kRun, {}, false, true,
       ""},
      {"- from a terminal", {"-"}, true, Action::kRefuse, {}, true, false,
       "fvx: - means standard input, and standard input is the terminal"},
      {"- with other files", {"-", "a.txt"}, false, Action::kRefuse, {}, true, false,
       "fvx: - (standard input) cannot be viewed together with other files"},
      {"an unknown option", {"--frob"}, true, Action::kRefuse, {}, true, false,
       "fvx: unknown option --frob (fvx --help lists the options)"},
      {"an unknown short option", {"a.txt", "-x"}, true, Action::kRefuse, {}, true, false,
       "fvx: unknown option -x (fvx --help lists the options)"},
      {"--follow", {"--follow", "app.log"}, true, Action::kRun, {"app.log"}, true, false, "", true},
      {"+F, as less has it", {"+F", "app.log"}, true, Action::kRun, {"app.log"}, true, false, "",
       true},
      {"+F after -- is a name", {"--", "+F"}, true, Action::kRun, {"+F"}, true, false, ""},
      {"--follow on a pipe", {"--follow"}, false, Action::kRun, {}, false, true, "", true},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Whether standard input is a terminal is passed in as a value, so the rows give the same
    // result however the test itself is started.
    const CommandLine line = ParseCommandLine(c.words, c.stdin_is_terminal);
    EXPECT_EQ(line.action, c.action);
    // Compared before the kRun check below, so the rows that are not refused also require an empty
    // refusal.
    EXPECT_EQ(line.refusal, c.refusal);
    if (c.action != Action::kRun) continue;
    EXPECT_EQ(line.names, c.names);
    EXPECT_EQ(line.start.banner, c.banner);
    EXPECT_EQ(line.start.standard_input, c.standard_input);
    EXPECT_EQ(line.start.follow, c.follow);
  }
}

TEST(CommandLine, UsageNamesTheOptionsAndSettings) {
  const std::string usage = UsageText();
  // Each word may stand anywhere in the text, so the usage can be reordered or reworded as long as
  // these names stay in it.
  for (const char* word : {"Usage: fvx", "--help", "--version", "--no-banner", "--follow", "+F", "FVX_DRIVES",
                           "FVX_HEAP", "FVX_PRINTER", "FVX_BANNER", "COMSPEC", "NO_COLOR", "F1"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  // Only the prefix is fixed, so a new version number does not touch this test.
  EXPECT_TRUE(VersionText().starts_with("fvx ")) << VersionText();
}

// The README shows --help's text as a block indented by four blanks after
// the line "`fvx --help` prints this:"; the two must not drift apart.
TEST(CommandLine, TheReadmeShowsTheUsageAsItIs) {
  std::ifstream readme(FVX_README);
  ASSERT_TRUE(readme) << "README.md";
  std::string line;
  // The empty body is intended: the loop reads up to and including the heading. Without a heading,
  // getline fails at the end of the file and the assertion after the loop stops the test.
  while (std::getline(readme, line) && line != "`fvx --help` prints this:") {
  }
  ASSERT_TRUE(readme) << "the usage section is missing";
  std::getline(readme, line);   // the blank line before the block
  std::string block;
  std::string blanks;   // blank lines inside the block, kept until text follows
  // The block ends at the first line that has text but fewer than four leading blanks, or at the
  // end of the file.
  while (std::getline(readme, line) && (line.empty() || line.starts_with("    "))) {
    if (line.empty()) {
      blanks += "\n";
      continue;
    }
    // The loop condition guarantees the four characters cut here. For "    a", an empty line and "
    // b", the block becomes "a\n", then "\nb\n"; empty lines after the last text stay in `blanks`
    // and are dropped.
    block += blanks + line.substr(4) + "\n";
    blanks.clear();
  }
  // An exact match, so the usage text has to end in one newline with no empty line after its last
  // text.
  EXPECT_EQ(block, UsageText());
}

}  // namespace
}  // namespace fvx::shell
