// The command line; see command_line.h.
#include "shell/command_line.h"

namespace fvx::shell {

namespace {

// FVX_VERSION has to expand to a string literal, since it initialises a char array; it comes from
// outside this source.
constexpr char kVersion[] = FVX_VERSION;

// Starts from a fresh CommandLine, so names and options gathered before the mistake are dropped
// with it. The line carries no newline: main adds one when it prints it.
CommandLine Refused(std::string line) {
  CommandLine refused;
  refused.action = CommandLine::Action::kRefuse;
  refused.refusal = std::move(line);
  return refused;
}

}  // namespace

// One pass sorts the words into options and names; the rules that need the whole line, about "-"
// and standard input, are checked after it. The order of the tests matters: exact options come
// before the catch-all for a leading dash, and whatever is left is a name.
CommandLine ParseCommandLine(const std::vector<std::string>& words, bool stdin_is_terminal) {
  CommandLine line;
  bool options_end = false;
  bool dash = false;  // "-" was given
  for (const std::string& word : words) {
    if (!options_end && word == "--") {
      // Only the first "--" is swallowed; after it every word falls through to the names, so `fvx
      // -- -- -` gives the two names "--" and "-".
      options_end = true;
    } else if (!options_end && (word == "--help" || word == "-h")) {
      // Returns at once, so later words are not looked at: `--help --bad` shows the help, while
      // `--bad --help` is refused.
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (!options_end && word == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (!options_end && word == "--no-banner") {
      line.start.banner = false;
    } else if (!options_end && (word == "--follow" || word == "+F")) {
      line.start.follow = true;
    } else if (!options_end && word == "-") {
      // Only noted here, because names may still follow; the conflict is judged once all words are
      // read.
      dash = true;
    } else if (!options_end && word.size() > 1 && word[0] == '-') {
      return Refused("fvx: unknown option " + word + " (fvx --help lists the options)");
    } else {
      // An empty word also lands here, as the size test above keeps it from being taken for an
      // option.
      line.names.push_back(word);
    }
  }
  if (dash && !line.names.empty()) {
    return Refused("fvx: - (standard input) cannot be viewed together with other files");
  }
  if (dash && stdin_is_terminal) {
    return Refused("fvx: - means standard input, and standard input is the terminal");
  }
  // Past the two refusals, "-" implies no names and a standard input that is not a terminal. So
  // `git log | fvx` and `git log | fvx -` both give true, and `git log | fvx a.txt` gives false
  // and views only a.txt.
  line.start.standard_input = dash || (line.names.empty() && !stdin_is_terminal);
  // As a pager, for what another program writes: straight to the view.
  if (line.start.standard_input) line.start.banner = false;
  return line;
}

// Adjacent literals join into one string, so each row needs its own \n. The option list is kept by
// hand: a change to the tests in ParseCommandLine has to be repeated here.
std::string UsageText() {
  return "Usage: fvx [--no-banner] [FILE...]\n"
         "       fvx [--no-banner] MASK\n"
         "       COMMAND | fvx [-]\n"
         "       fvx --follow FILE   (or +F FILE)\n"
         "\n"
         "View a file, as text or as a hex dump, in a full-screen viewer.\n"
         "With several FILEs the first is viewed and the others after it, in\n"
         "turn (those from the current directory). A MASK (a name with * or ?,\n"
         "quoted), a directory alone or no FILE opens the file picker. Without\n"
         "a FILE, a standard input that is not a terminal (or \"-\") is read\n"
         "and viewed under the name STDIN, without the banner; when standard\n"
         "output is no terminal either, it is copied there. A FIFO or a /proc\n"
         "file is read so too, under its own name. A compressed FILE (gzip,\n"
         "bzip2, xz, lzma, zstd, lz4, lzip, compress) is viewed unpacked; an\n"
         "archive (ZIP, tar and its compressed forms, 7z, cpio, ISO 9660, ar)\n"
         "lists its members. Ctrl-Q E follows a file that grows (a log), showing\n"
         "each new end as it comes; any key stops it.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and end\n"
         "  --version      show the version and end\n"
         "  --no-banner    start without the banner (as FVX_BANNER=off)\n"
         "  --follow, +F   start following the file's growth (as Ctrl-Q E)\n"
         "  --             end of the options: the words after it are names\n"
         "\n"
         "Environment:\n"
         "  FVX_DRIVES     the drives, as letter=directory pairs apart by \";\"\n"
         "                 (C=/;D=/mnt/data); unset: C=/ only\n"
         "  FVX_HEAP       the memory budget in bytes, or with K or M (640K);\n"
         "                 unset: 655360\n"
         "  FVX_PRINTER    the file or device printing writes to; unset: a pipe\n"
         "                 to lpr\n"
         "  FVX_BANNER     off: start without the banner\n"
         "  COMSPEC        the command interpreter for child programs; unset:\n"
         "                 fvx-command, beside fvx or in ../libexec/fvx\n"
         "  TMPDIR         where standard input is copied; unset: /tmp\n"
         "  FVX_LINE_ENDS  dos, unix or auto (each file as its start shows it)\n"
         "  FVX_CHARSET    cp437, utf-8 or auto (each file as its start shows it)\n"
         "  FVX_PROGRAM_OUTPUT  on, off or auto: colours and overstrike shown\n"
         "                 (auto: standard input, when its start has them)\n"
         "  FVX_WRAP       on: wrap every file's long lines (Ctrl-Q W); unset: off\n"
         "  FVX_LINE_NUMBERS  on: show line numbers (Ctrl-Q N); unset: off\n"
         "  NO_COLOR       any value: monochrome display\n"
         "\n"
         "The keys: press F1 while viewing a file; the README lists them too.\n";
}

// The explicit std::string is needed because two character arrays cannot be added with +.
std::string VersionText() { return std::string("fvx ") + kVersion + "\n"; }

}  // namespace fvx::shell
