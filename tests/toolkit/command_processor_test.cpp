// The command processor: key table bytes, binding rules, lookups and the key
// reader with two-key sequences and mouse buttons.
#include "toolkit/command_processor.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/scripted_session.h"

namespace fvx {
namespace {

using test::ScriptedSession;

constexpr KeyCode kCtrlK = 0x250B;
constexpr KeyCode kCtrlB = 0x3002;
constexpr KeyCode kKeyB = 0x3042;      // B
constexpr KeyCode kKeySmallB = 0x3062; // b
constexpr KeyCode kKeyH = 0x2348;      // H: character 0x48, the scan code of Up
constexpr KeyCode kKey5 = 0x0635;      // 5

// A small table: Esc 4, Up 12, Ctrl-K Ctrl-B 81, left mouse 6.
std::vector<std::uint8_t> SmallTable() {
  return {2, 0x1B, 4,             // Esc
          3, 0, 0x48, 12,         // Up
          3, 0x0B, 0x02, 81,      // Ctrl-K Ctrl-B
          3, 0, 0xEF, 6,          // left mouse button
          0};
}

TEST(CommandProcessorTest, LookupMatchesKeysNotBytes) {
  CommandProcessor with_option(SmallTable(), 100, CommandProcessor::kOptCtrlLetters);
  CommandProcessor without(SmallTable(), 100, 0);
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    int with_option;
    int without;
  };
  const Case cases[] = {
      {"Esc", {keys::kEsc}, 4, 4},
      {"Up (0, 0x48)", {keys::kUp}, 12, 12},
      {"H is character 0x48, not Up", {kKeyH}, 0, 0},
      {"Ctrl-K alone is a prefix", {kCtrlK}, CommandProcessor::kNeedMore,
       CommandProcessor::kNeedMore},
      {"Ctrl-K Ctrl-B", {kCtrlK, kCtrlB}, 81, 81},
      {"Ctrl-K B", {kCtrlK, kKeyB}, 81, 0},
      {"Ctrl-K b", {kCtrlK, kKeySmallB}, 81, 0},
      {"Ctrl-K 5", {kCtrlK, kKey5}, 0, 0},
      {"letters fold only after the first key", {kKeyB}, 0, 0},
      {"Ctrl-K Ctrl-B Esc is too long", {kCtrlK, kCtrlB, keys::kEsc}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(with_option.Lookup(c.keys), c.with_option) << c.what;
    EXPECT_EQ(without.Lookup(c.keys), c.without) << c.what;
  }
}

TEST(CommandProcessorTest, EncodeKeyGivesTheCharacterOrZeroAndScan) {
  EXPECT_EQ(EncodeKey(0x092A), (std::vector<std::uint8_t>{0x2A}));   // "*"
  EXPECT_EQ(EncodeKey(keys::kKeypadStar), (std::vector<std::uint8_t>{0x2A}));
  EXPECT_EQ(EncodeKey(keys::F(10)), (std::vector<std::uint8_t>{0, 0x44}));
  EXPECT_EQ(EncodeKey(keys::kCtrlBreak), (std::vector<std::uint8_t>{0, 0}));
}

TEST(CommandProcessorTest, BindingRebindsInPlaceAndAppendsBeforeTheEnd) {
  CommandProcessor p(SmallTable(), 100, CommandProcessor::kOptCtrlLetters);
  // Rebinding changes only the command byte, in place.
  std::vector<std::uint8_t> expected = SmallTable();
  expected[6] = 22;
  EXPECT_EQ(p.AddKeyBinding(22, keys::kUp), 0);
  EXPECT_EQ(p.Table(), expected);
  // A letter second key is the same sequence as its control key.
  expected[10] = 82;
  EXPECT_EQ(p.AddKeyBinding(82, kCtrlK, kKeySmallB), 0);
  EXPECT_EQ(p.Table(), expected);
  // New keys go before the end byte: F10 (extended) and "*" (a character;
  // keypad * is the same key).
  EXPECT_EQ(p.AddKeyBinding(200, keys::F(10)), 0);
  EXPECT_EQ(p.AddKeyBinding(200, keys::kKeypadStar), 0);
  EXPECT_EQ(p.AddKeyBinding(210, 0x092A), 0);
  expected.pop_back();
  expected.insert(expected.end(), {3, 0, 0x44, 200, 2, 0x2A, 210, 0});
  EXPECT_EQ(p.Table(), expected);
  EXPECT_EQ(p.Lookup({keys::kKeypadStar}), 210);
}

TEST(CommandProcessorTest, ClashAndFullTableAreRefusedAndLeaveTheTable) {
  std::vector<StatusCode> reported;
  struct Case {
    const char* what;
    std::size_t capacity;
    KeyCode first;
    KeyCode second;
    StatusCode status;
  };
  // SmallTable() is 16 bytes with its end byte; a one-character entry takes
  // 3 more, an extended key 4.
  const Case cases[] = {
      {"Ctrl-K alone is a prefix of Ctrl-K Ctrl-B", 100, kCtrlK, 0, 12050},
      {"Esc is a prefix of Esc X", 100, keys::kEsc, 0x2D58, 12050},
      {"Up then Down: Up is bound alone", 100, keys::kUp, keys::kDown, 12050},
      {"exactly filling the capacity is fine", 19, 0x2D58, 0, 0},
      {"one byte over the capacity", 18, 0x2D58, 0, 12051},
      {"an extended key needs 4 bytes", 19, keys::F(2), 0, 12051},
  };
  for (const Case& c : cases) {
    CommandProcessor p(SmallTable(), c.capacity, CommandProcessor::kOptCtrlLetters);
    reported.clear();
    p.SetErrorHandler([&](int, StatusCode& code, const std::string&) { reported.push_back(code); });
    EXPECT_EQ(p.AddKeyBinding(99, c.first, c.second), c.status) << c.what;
    if (c.status != 0) {
      EXPECT_EQ(p.Table(), SmallTable()) << c.what;
      EXPECT_EQ(reported, std::vector<StatusCode>{c.status}) << c.what;
      EXPECT_EQ(p.TakeStatus(), 0) << c.what << ": the status is only news";
    } else {
      EXPECT_EQ(p.Table().size(), c.capacity) << c.what;
      EXPECT_EQ(p.Table().back(), 0) << c.what;
    }
  }
}

// Reads commands until the script ends; each with the key it was made of.
struct Read {
  CommandCode command;
  KeyPress key;
};
std::vector<Read> ReadAll(ScriptedSession& s, CommandProcessor& p) {
  std::vector<Read> got;
  s.Run([&] {
    for (;;) {
      CommandCode c = p.GetCommand();
      got.push_back({c, p.LastKey()});
    }
  });
  return got;
}

TEST(CommandProcessorTest, GetCommandReadsSequencesAndCharacters) {
  ScriptedSession s;
  CommandProcessor p(SmallTable(), 100, CommandProcessor::kOptCtrlLetters);
  s.Keys({kCtrlK, kKeyB,          // a two-key sequence, letter second key
          kKeyH,                  // a plain character nobody bound
          0x2207,                 // Ctrl-G: a control key nobody bound
          kCtrlK, kKey5,          // an incomplete sequence: both keys go
          keys::kEsc});
  std::vector<Read> got = ReadAll(s, p);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].command, 81);
  EXPECT_EQ(got[0].key.key, kKeyB);
  EXPECT_EQ(got[1].command, cmdChar);
  EXPECT_EQ(got[1].key.key, kKeyH);
  EXPECT_EQ(got[2].command, cmdNone);
  EXPECT_EQ(got[3].command, cmdNone);
  EXPECT_EQ(got[3].key.key, kKey5);
  EXPECT_EQ(got[4].command, 4);
}

TEST(CommandProcessorTest, MouseButtonsCountOnlyWhileEnabled) {
  ScriptedSession s;
  CommandProcessor p(SmallTable(), 100, 0);
  s.Click(keys::kMouseLeft, 5, 7).Keys({keys::kEsc});
  std::vector<Read> off = ReadAll(s, p);
  ASSERT_EQ(off.size(), 1u) << "the click is dropped";
  EXPECT_EQ(off[0].command, 4);

  p.EnableMouseCommands();
  s.Click(keys::kMouseLeft, 5, 7).Click(keys::kMouseRight, 1, 1);
  std::vector<Read> on = ReadAll(s, p);
  ASSERT_EQ(on.size(), 2u);
  EXPECT_EQ(on[0].command, cmdMouseSelect);
  EXPECT_EQ(on[0].key.row, 5);
  EXPECT_EQ(on[0].key.col, 7);
  EXPECT_EQ(on[1].command, cmdNone) << "an unbound button is no character";
}

TEST(CommandProcessorTest, AWheelNotchIsThreeUpOrDownKeys) {
  ScriptedSession s;
  CommandProcessor p(SmallTable(), 100, 0);
  s.Click(keys::kWheelUp, 5, 7).Keys({keys::kEsc});
  std::vector<Read> off = ReadAll(s, p);
  ASSERT_EQ(off.size(), 1u) << "dropped while mouse commands are off";

  p.EnableMouseCommands();
  s.Click(keys::kWheelUp, 5, 7).Click(keys::kWheelDown, 5, 7);
  s.Keys({kCtrlK}).Click(keys::kWheelUp, 5, 7).Keys({kCtrlB});
  std::vector<Read> on = ReadAll(s, p);
  std::vector<int> commands;
  std::vector<KeyCode> read;
  for (const Read& r : on) {
    commands.push_back(r.command);
    read.push_back(r.key.key);
  }
  // Up is bound (12), Down is not; inside Ctrl-K Ctrl-B the notch is
  // nothing.
  EXPECT_EQ(commands, (std::vector<int>{12, 12, 12, 0, 0, 0, 81}));
  EXPECT_EQ(read, (std::vector<KeyCode>{keys::kUp, keys::kUp, keys::kUp, keys::kDown,
                                        keys::kDown, keys::kDown, kCtrlB}));
}

TEST(CommandProcessorTest, PendingStringIsTakenOnce) {
  CommandProcessor p(SmallTable(), 100, 0);
  EXPECT_FALSE(p.HasPendingString());
  p.SetPendingString("");
  EXPECT_TRUE(p.HasPendingString()) << "an empty answer is still an answer";
  p.SetPendingString("README.TXT");
  EXPECT_EQ(p.TakePendingString(), "README.TXT");
  EXPECT_FALSE(p.HasPendingString());
}

}  // namespace
}  // namespace fvx
