// The program with its file picker, keys in and screen out: start-up with
// no argument, with a mask and with several names; the marked-files run;
// F3 and F6 from a view; the file chooser behind "New file: "; and files
// that cannot be viewed once a view is running.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "shell/program.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/fifo_writer.h"

namespace fvx::shell::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

constexpr KeyCode kCtrlY = 0x1519;
constexpr Milliseconds kAfterMessage{1000};

class PickerProgram : public ProgramTest {
 protected:
  // A.TXT, B.TXT, C.TXT ("this is A" ...), EMPTY.TXT, NOTES.DOC and SUB
  // with X.TXT; then the banner answered and `keys` typed.
  RunEnd Run(const std::vector<std::string>& args, const std::vector<KeyCode>& keys) {
    Prepare(keys);
    return RunFvx(args);
  }
  void Prepare(const std::vector<KeyCode>& keys) {
    Start();
    for (const char* name : {"A", "B", "C"}) {
      WriteFile(std::string(name) + ".TXT", std::string("this is ") + name + "\r\n");
    }
    WriteFile("EMPTY.TXT", "");
    WriteFile("NOTES.DOC", "notes\r\n");
    std::filesystem::create_directories(dir_ / "SUB");
    WriteFile("SUB/X.TXT", "this is X\r\n");
    DismissBanner();
    for (KeyCode key : keys) {
      if (key == 0) {
        S().Pause(kAfterMessage);   // a message's key wait drops keys typed before it
      } else {
        S().Keys({key});
      }
    }
  }
  // The file on view, as the bottom line names it, and the count there.
  std::string Viewed() {
    std::string row = Row(25).substr(1, 48);
    return row.substr(0, row.find(' '));
  }
  std::string Count() {
    std::string field = Row(25).substr(49, 17);
    while (!field.empty() && field.back() == ' ') field.pop_back();
    return field;
  }
  std::string Text() { return TextRow(3); }
};

// Position markers for the key lists: 0 is "wait for a message's key".
constexpr KeyCode kWait = 0;

TEST_F(PickerProgram, WithoutAFileThePickerShowsAndEnterViewsTheHighlightedFile) {
  RunEnd end = Run({}, {});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_NE(Row(3).find("┌──────────────── C:\\*.* ─────────────────┐"), std::string::npos) << Dump();
  EXPECT_NE(Row(5).find("A.TXT"), std::string::npos) << "the first file, after SUB";

  end = Run({}, {keys::kEnter});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\A.TXT") << Dump();
  EXPECT_EQ(Text(), "this is A");
  EXPECT_TRUE(Row(1).find("Size: 11 ") != std::string::npos) << Row(1);
}

TEST_F(PickerProgram, AMaskAloneIsThePickersMask) {
  RunEnd end = Run({"*.DOC"}, {});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_NE(Row(3).find(" C:\\*.DOC "), std::string::npos) << Dump();
  EXPECT_NE(Row(4).find("SUB"), std::string::npos) << "directories under any mask";
  EXPECT_NE(Row(5).find("NOTES.DOC"), std::string::npos) << Dump();
  EXPECT_EQ(RowTrimmed(6), "                  │                                         ░");

  end = Run({"*.DOC"}, {keys::kEnter});
  EXPECT_EQ(Viewed(), "C:\\NOTES.DOC");
  EXPECT_TRUE(RowTrimmed(25).ends_with("*.DOC")) << "the mask on the bottom line";
}

// A directory named alone opens the picker in it; F3 from a file picked
// there lists the same directory again (not SUB below it).
TEST_F(PickerProgram, ADirectoryAloneOpensThePickerInIt) {
  for (const char* argument : {"SUB", "C:\\SUB", "SUB\\"}) {
    SCOPED_TRACE(argument);
    RunEnd end = Run({argument}, {});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_NE(Row(3).find(" C:\\SUB\\*.* "), std::string::npos) << Dump();
    EXPECT_NE(Dump().find("X.TXT"), std::string::npos) << Dump();
  }
  RunEnd end = Run({"SUB"}, {keys::kDown, keys::kEnter, keys::F(3)});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_NE(Row(3).find(" C:\\SUB\\*.* "), std::string::npos) << Dump();
  EXPECT_TRUE(RowTrimmed(25).ends_with("*.*")) << "the mask stays as it was";

  end = Run({"SUB"}, {keys::kDown, keys::kEnter});
  EXPECT_EQ(Viewed(), "C:\\SUB\\X.TXT") << Dump();
}

// A FIFO named on the command line is copied as standard input is and
// viewed under its own name.
TEST_F(PickerProgram, AFifoIsReadAsStandardInputIs) {
  Prepare({});
  const std::string fifo = (dir_ / "PIPE").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fvx::test::FifoWriter writer(fifo, "from a pipe\r\nsecond\r\n");
  RunEnd end = RunFvx({"PIPE"});
  writer.Join();
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\PIPE") << Dump();
  EXPECT_EQ(Text(), "from a pipe");
  EXPECT_EQ(TextRow(4), "second");
  EXPECT_NE(Row(1).find("Size: 21 "), std::string::npos) << Row(1);

  // An empty regular file gives nothing to copy: it is viewed itself.
  end = Run({"EMPTY.TXT"}, {});
  EXPECT_EQ(RowTrimmed(1), "No file selected for browsing.") << Dump();
}

// Names after the first that lie in another directory are told; one whose
// path leads to the current directory is cut to its name.
TEST(FurtherNames, ThoseFromOtherDirectoriesAreTold) {
  fvx::test::TempDir dir("fvx-names");
  std::filesystem::create_directories(dir.Path() / "SUB");
  DosSession dos("C=" + dir.Path().string());
  std::vector<std::string> args = {"SUB\\A.TXT", "B.TXT", "SUB\\C.TXT", "C:\\D.TXT",
                                   "C:\\SUB\\..\\E.TXT", "C:\\ETC\\PASSWD", "*.TXT"};
  const std::vector<std::string> typed = {"sub/a.txt", "b.txt",      "sub/c.txt", "C:\\D.TXT",
                                          "./e.txt",   "/etc/passwd", "*.TXT"};
  const std::vector<std::string> lines = FurtherNamesElsewhere(args, typed, "C:\\");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "fvx: sub/c.txt is not in the current directory; files viewed in turn "
                       "come from one directory",
                       "fvx: /etc/passwd is not in the current directory; files viewed in turn "
                       "come from one directory",
                   }));
  EXPECT_EQ(args, (std::vector<std::string>{"SUB\\A.TXT", "B.TXT", "SUB\\C.TXT", "D.TXT",
                                            "E.TXT", "C:\\ETC\\PASSWD", "*.TXT"}))
      << "the first is viewed wherever it is";
}

TEST_F(PickerProgram, SeveralNamesAreViewedInTurnOnePerEsc) {
  const struct {
    std::vector<KeyCode> keys;
    const char* viewed;
    const char* count;
  } steps[] = {
      {{}, "C:\\A.TXT", "2 files to browse"},
      {{keys::kEsc}, "C:\\B.TXT", "1 files to browse"},
      {{keys::kEsc, keys::kEsc}, "C:\\C.TXT", ""},
      {{keys::kEsc, keys::kEsc, keys::kEsc}, "C:\\C.TXT", ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys.size());
    RunEnd end = Run({"A.TXT", "c.txt", "b.txt"}, step.keys);
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
    EXPECT_EQ(Viewed(), step.viewed) << "in list order, not the order named";
    EXPECT_EQ(Count(), step.count);
  }
  // A name twice counts twice and a directory counts, but only files are
  // marked; the run then ends after B.TXT.
  RunEnd end = Run({"A.TXT", "B.TXT", "B.TXT", "SUB"}, {});
  EXPECT_EQ(Count(), "3 files to browse");
  end = Run({"A.TXT", "B.TXT", "B.TXT", "SUB"}, {keys::kEsc, keys::kEsc});
  EXPECT_EQ(Viewed(), "C:\\B.TXT");
  EXPECT_EQ(Count(), "");
}

TEST_F(PickerProgram, MarkedFilesFromThePickerAndHowTheirRunEnds) {
  // Space on A.TXT and B.TXT, then F10: A.TXT is viewed first.
  const std::vector<KeyCode> mark = {keys::kSpace, keys::kSpace, keys::F(10)};
  auto with = [&mark](std::vector<KeyCode> more) {
    std::vector<KeyCode> keys = mark;
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  };
  RunEnd end = Run({}, mark);
  EXPECT_EQ(Viewed(), "C:\\A.TXT") << Dump();
  EXPECT_EQ(Count(), "1 files to browse");

  // F3 on the first file picks as ever; in the run it only moves on.
  end = Run({}, with({keys::F(3)}));
  EXPECT_NE(Row(3).find(" C:\\*.* "), std::string::npos) << Dump();
  end = Run({}, {keys::kSpace, keys::kSpace, keys::kSpace, keys::F(10), keys::kEsc, keys::F(3)});
  EXPECT_EQ(Viewed(), "C:\\C.TXT") << Dump();
  EXPECT_EQ(Count(), "");

  end = Run({}, with({keys::kEsc, keys::F(10)}));
  ASSERT_EQ(end.outcome.how, Ended::kReturned) << "F10 on the last file ends the program";
  EXPECT_EQ(end.halt_code, 0);

  end = Run({}, with({keys::kEsc, keys::kEsc}));
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd);
  EXPECT_EQ(Viewed(), "C:\\B.TXT") << "Esc on the last file leaves it open";

  // Del stops a run: the file shown stays, the other marks are gone.
  end = Run({}, {keys::kSpace, keys::kSpace, keys::kSpace, keys::F(10), keys::kEsc, keys::kDel,
                 keys::kEsc});
  EXPECT_EQ(Viewed(), "C:\\B.TXT") << Dump();
  EXPECT_EQ(Count(), "");
}

TEST_F(PickerProgram, F3PicksAnotherFileAndEscGoesBackToTheView) {
  RunEnd end = Run({"A.TXT"}, {keys::F(3)});
  EXPECT_NE(Row(3).find(" C:\\*.* "), std::string::npos) << Dump();
  EXPECT_EQ(Row(2).substr(0, 3), "┌") << "over the view";

  end = Run({"A.TXT"}, {keys::F(3), keys::kDown, keys::kEnter});
  EXPECT_EQ(Viewed(), "C:\\B.TXT");
  EXPECT_EQ(Text(), "this is B") << "the new file is drawn";

  end = Run({"A.TXT"}, {keys::F(3), keys::kDown, keys::kEsc});
  EXPECT_EQ(Viewed(), "C:\\A.TXT");
  EXPECT_EQ(Text(), "this is A");
}

TEST_F(PickerProgram, F6PicksFromTheStartDirectory) {
  // F3 into SUB and X.TXT, then F6: the picker is on C:\ again.
  RunEnd end = Run({"A.TXT"}, {keys::F(3), keys::kHome, keys::kEnter, keys::kEnter, keys::F(6)});
  EXPECT_NE(Row(3).find(" C:\\*.* "), std::string::npos) << Dump();
  end = Run({"A.TXT"}, {keys::F(3), keys::kHome, keys::kEnter, keys::kEnter, keys::F(3)});
  EXPECT_NE(Row(3).find(" C:\\SUB\\*.* "), std::string::npos) << "F3 stays where it was";
}

TEST_F(PickerProgram, NewFileAsksThroughTheChooser) {
  // A missing name: "File not found", and the view goes on.
  Prepare({keys::F(2), kCtrlY});
  S().Type("nope.txt").Keys({keys::kEnter});
  RunEnd end = RunFvx({"A.TXT"});
  EXPECT_EQ(RowTrimmed(25), " File not found.  Press any key to continue...") << Dump();

  Prepare({keys::F(2), kCtrlY});
  S().Type("nope.txt").Keys({keys::kEnter}).Pause(kAfterMessage).Keys({keys::kEnter});
  end = RunFvx({"A.TXT"});
  EXPECT_EQ(Viewed(), "C:\\A.TXT");

  // Esc at the question: nothing changes.
  end = Run({"A.TXT"}, {keys::F(2), keys::kEsc});
  EXPECT_EQ(Viewed(), "C:\\A.TXT");
  EXPECT_EQ(Text(), "this is A");

  Prepare({keys::F(2), kCtrlY});
  S().Type("c.txt").Keys({keys::kEnter});
  end = RunFvx({"A.TXT"});
  EXPECT_EQ(Viewed(), "C.TXT") << "as typed";
}

TEST_F(PickerProgram, AFileThatCannotBeViewedLeavesTheViewOn) {
  // EMPTY.TXT is the 4th entry (after SUB, A, B, C): F3, three Downs.
  const std::vector<KeyCode> pick_empty = {keys::F(3), keys::kDown, keys::kDown, keys::kDown,
                                           keys::kEnter};
  RunEnd end = Run({"A.TXT"}, pick_empty);
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(RowTrimmed(25), " File is empty.  Press any key to continue...") << Dump();

  std::vector<KeyCode> keys = pick_empty;
  keys.insert(keys.end(), {kWait, keys::kEnter});
  end = Run({"A.TXT"}, keys);
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\A.TXT") << "the file before comes back";
  EXPECT_EQ(Text(), "this is A");

  // "New file: " naming the empty file.
  Prepare({keys::F(2), kCtrlY});
  S().Type("empty.txt").Keys({keys::kEnter}).Pause(kAfterMessage).Keys({keys::kEnter});
  end = RunFvx({"A.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\A.TXT");

  // The same in the view of the last marked file: that file stays.
  Prepare({keys::kEsc, keys::F(2), kCtrlY});
  S().Type("empty.txt").Keys({keys::kEnter}).Pause(kAfterMessage).Keys({keys::kEnter});
  end = RunFvx({"A.TXT", "B.TXT"});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\B.TXT") << Dump();

  // In a marked-files run the run goes on past it.
  end = Run({"A.TXT", "EMPTY.TXT", "NOTES.DOC"}, {keys::kEsc, kWait, keys::kEnter});
  EXPECT_EQ(Viewed(), "C:\\NOTES.DOC") << Dump();
  EXPECT_EQ(Count(), "");

  // When it was the last, the file viewed before it comes back.
  end = Run({"A.TXT", "EMPTY.TXT"}, {keys::kEsc, kWait, keys::kEnter});
  EXPECT_EQ(Viewed(), "C:\\A.TXT") << Dump();
  EXPECT_EQ(Text(), "this is A");
}

// A failed "New file: " brings back the file on view at that command, also
// when an earlier "New file: " of the same view opened it; and "Size:" is
// that file's size after a pick that could not be viewed.
TEST_F(PickerProgram, AFailedOpenBringsBackTheFileOnViewWithItsSize) {
  const struct {
    const char* what;
    std::vector<std::string> typed;   // answers to F2, in turn
    const char* viewed;
    const char* size;
  } cases[] = {
      {"F2 fails", {"empty.txt"}, "C:\\A.TXT", "Size: 11 "},
      {"F2 to B, then F2 fails", {"b.txt", "empty.txt"}, "B.TXT", "Size: 11 "},
      {"F2 to B and NOTES.DOC, then F2 fails", {"b.txt", "notes.doc", "empty.txt"},
       "NOTES.DOC", "Size: 7 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare({});
    for (const std::string& name : c.typed) S().Keys({keys::F(2), kCtrlY}).Type(name).Keys({keys::kEnter});
    S().Pause(kAfterMessage).Keys({keys::kEnter});
    RunEnd end = RunFvx({"A.TXT"});
    ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome) << Dump();
    EXPECT_EQ(Viewed(), c.viewed) << Dump();
    EXPECT_NE(Row(1).find(c.size), std::string::npos) << Row(1);
  }

  // EMPTY.TXT picked with F3 (the 4th entry): the picker set "Size:" to 0
  // for it, and A.TXT came back.
  RunEnd end = Run({"NOTES.DOC"}, {keys::F(3), keys::kDown, keys::kDown, keys::kDown,
                                   keys::kEnter, kWait, keys::kEnter});
  ASSERT_EQ(end.outcome.how, Ended::kScriptEnd) << Describe(end.outcome);
  EXPECT_EQ(Viewed(), "C:\\NOTES.DOC") << Dump();
  EXPECT_NE(Row(1).find("Size: 7 "), std::string::npos) << Row(1);
}

TEST_F(PickerProgram, HelpFromThePickerComesBackToIt) {
  RunEnd end = Run({}, {keys::F(1)});
  EXPECT_NE(Dump().find("FVX keys"), std::string::npos) << Dump();
  end = Run({}, {keys::F(1), keys::kEsc, keys::kEnter});
  EXPECT_EQ(Viewed(), "C:\\A.TXT");
}

}  // namespace
}  // namespace fvx::shell::test
