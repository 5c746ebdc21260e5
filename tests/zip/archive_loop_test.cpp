// The chooser's ZIP loop with a stand-in file picker: how the member list,
// the views and extractions and the picker chain, and what the loop gives
// its caller.
#include "zip/archive_loop.h"

#include <gtest/gtest.h>

#include <deque>

#include "tests/zip/zip_fixture.h"
#include "zip/member_list.h"

namespace fvx::zip::test {
namespace {

using Ended = fvx::test::ScriptedSession::Ended;

class ArchiveLoopTest : public ZipShellTest {
 protected:
  void SetUp() override {
    ZipShellTest::SetUp();
    t_.File("stage/readme.txt", "member text\r\n");
    t_.File("stage/notes.txt", "notes\r\n");
    fvx::test::Zip(t_, "stage", "docs.zip", {"readme.txt", "notes.txt"});
    fvx::test::Zip(t_, "stage", "other.zip", {"notes.txt"});
    t_.File("plain.txt", "plain\r\n");
  }
  // The picker's answers in turn: the path it picks ("" for none) and
  // whether it ended with a pick.
  void PickerGives(std::deque<std::pair<std::string, bool>> answers) { answers_ = std::move(answers); }
  bool Browse(const std::string& archive, std::string& saved) {
    bool result = false;
    run_ = S().Run([&] {
      result = BrowseArchive(Sh(), archive, [this] {
        ++picker_runs_;
        if (answers_.empty()) return false;
        auto [path, picked] = answers_.front();
        answers_.pop_front();
        Sel().WorkName = path;
        return picked;
      }, saved);
    });
    return result;
  }

  std::deque<std::pair<std::string, bool>> answers_;
  int picker_runs_ = 0;
  fvx::test::ScriptedSession::Outcome run_;
};

TEST_F(ArchiveLoopTest, AViewedMemberBringsTheListBackThenEscTheOldFile) {
  Start();
  PickerGives({{"", false}});
  // Return views readme.txt, F10 leaves the view, Esc leaves the list.
  S().Keys({keys::kEnter, keys::F(10), keys::kEsc});
  std::string saved = "C:\\BEFORE.TXT";
  EXPECT_FALSE(Browse("C:\\DOCS.ZIP", saved));
  EXPECT_EQ(run_.how, Ended::kReturned) << Describe(run_);
  EXPECT_EQ(saved, "C:\\BEFORE.TXT");
  EXPECT_EQ(picker_runs_, 1);
  // The member goes by its position: readme.txt's header is the first.
  EXPECT_EQ(CommandLog().at(1), "PKUNZIP -e -@0 C:\\DOCS.ZIP readme.txt C:\\!$! > NUL");
  EXPECT_FALSE(t_.Exists("!$!"));
  EXPECT_EQ(Sel().ArchiveName, "C:\\DOCS.ZIP");
}

TEST_F(ArchiveLoopTest, TheMemberChosenIsTheOneViewedWhateverNamesTheOthersShare) {
  // Same last names, names alike in their first 12 characters, names that
  // differ only in case, and a name of code page 437 letters in an archive
  // made on DOS: each line views its own member.
  t_.File("same.zip", fvx::test::StoredZip({{"x/A.TXT", "x's A\r\n"},
                                            {"y/A.TXT", "y's A\r\n"},
                                            {"reportnumber1.txt", "report one\r\n"},
                                            {"reportnumber2.txt", "report two\r\n"},
                                            {"a.txt", "small a\r\n"},
                                            {"A.TXT", "capital A\r\n"},
                                            {"caf\x82.txt", "caf\x82 au lait\r\n"}},
                                           fvx::test::kMadeOnDos));
  const char* shown[] = {"x's A", "y's A", "report one", "report two", "small a", "capital A",
                         "caf\u00E9 au lait"};
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    Start();
    Sh().MemberList().SetCurrentItem(k);
    S().Keys({keys::kEnter});  // the script ends in the view
    std::string saved;
    Browse("C:\\SAME.ZIP", saved);
    EXPECT_EQ(run_.how, Ended::kScriptEnd) << Describe(run_);
    EXPECT_EQ(S().RowTrimmed(3).substr(0, std::string(shown[k - 1]).size()), shown[k - 1]) << Dump();
    EXPECT_FALSE(t_.Exists("!$!")) << "the copy goes with the view, however it ends";
  }
}

TEST_F(ArchiveLoopTest, AfterAMemberIsUsedTheListIsNotReadAgain) {
  // The interpreter spoils the archive after the extraction: a list read
  // again would find nothing and not show.
  t_.File("interp/command", "#!/bin/sh\n" + fvx::test::BuildDir() + "/fvx-command \"$@\"\nprintf junk > " +
                                t_.Path("docs.zip") + "\n");
  Start();
  // Ctrl-U, a key for "Extracted to README.TXT"; the script ends in the
  // list shown again.
  S().Keys({0x1615}).Pause(Milliseconds(1000)).Keys({keys::kEnter});
  std::string saved;
  Browse("C:\\DOCS.ZIP", saved);
  EXPECT_EQ(run_.how, Ended::kScriptEnd) << Describe(run_);
  EXPECT_NE(Dump().find(" 2 files.  ESC = Quit"), std::string::npos) << Dump();
  EXPECT_EQ(t_.Read("README.TXT"), "member text\r\n") << "extracted into CurrentDir";
  EXPECT_EQ(picker_runs_, 0);
}

TEST_F(ArchiveLoopTest, ThePickerAfterTheListChainsOnOrEnds) {
  const struct {
    const char* what;
    std::deque<std::pair<std::string, bool>> answers;
    bool result;
    const char* saved;
    int picker_runs;
  } cases[] = {
      {"a plain file", {{"C:\\PLAIN.TXT", true}}, true, "C:\\PLAIN.TXT", 1},
      {"Esc", {{"", false}}, false, "C:\\BEFORE.TXT", 1},
      {"another archive, then Esc twice", {{"C:\\OTHER.ZIP", true}, {"", false}}, false, "C:\\BEFORE.TXT", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    picker_runs_ = 0;
    PickerGives(c.answers);
    S().Keys({keys::kEsc, keys::kEsc});
    std::string saved = "C:\\BEFORE.TXT";
    EXPECT_EQ(Browse("C:\\DOCS.ZIP", saved), c.result);
    EXPECT_EQ(run_.how, Ended::kReturned) << Describe(run_);
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(picker_runs_, c.picker_runs);
  }
  EXPECT_EQ(Sel().ArchiveName, "C:\\OTHER.ZIP");
  EXPECT_EQ(Sh().MemberList().Table().Count(), 1) << "the second archive read afresh";
}

TEST_F(ArchiveLoopTest, AnArchiveWithNothingToListGoesStraightToThePicker) {
  t_.File("bad.zip", "not an archive at all");
  Start();
  // The list's last showing ended with Return; that is not taken for a
  // choice in an archive that shows no list.
  S().Keys({keys::kEnter});
  S().Run([&] { Sh().MemberList().ShowMemberList("C:\\DOCS.ZIP", true); });
  ASSERT_EQ(Sh().MemberList().LastCommand(), pkSelect);
  PickerGives({{"", false}});
  std::string saved = "C:\\BEFORE.TXT";
  // The message first; the script ends at its key.
  EXPECT_FALSE(Browse("C:\\BAD.ZIP", saved));
  EXPECT_EQ(run_.how, Ended::kScriptEnd) << Describe(run_);
  EXPECT_EQ(Row(25), " Unable to read archive.  Press any key to continue...");
  S().Pause(Milliseconds(1000)).Keys({keys::kEnter});
  EXPECT_FALSE(Browse("C:\\BAD.ZIP", saved));
  EXPECT_EQ(run_.how, Ended::kReturned) << Describe(run_);
  EXPECT_EQ(Row(25), "") << "the message goes with its key";
  EXPECT_EQ(picker_runs_, 1);
  EXPECT_TRUE(CommandLog().empty());

  // An archive of no members is readable: nothing to say.
  t_.File("empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  picker_runs_ = 0;
  PickerGives({{"", false}});
  EXPECT_FALSE(Browse("C:\\EMPTY.ZIP", saved));
  EXPECT_EQ(run_.how, Ended::kReturned) << Describe(run_);
  EXPECT_EQ(picker_runs_, 1);
}

}  // namespace
}  // namespace fvx::zip::test
