// The scripted console and the key queue and mouse over it: how a script
// ends, pauses and the virtual clock, tones, and what the program reads.
#include "toolkit/scripted_console.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_session.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/screen.h"
#include "toolkit/sound_time.h"

namespace fvx {
namespace {

using test::ScriptedSession;
using Ended = ScriptedSession::Ended;

TEST(ScriptedConsole, WaitingOnAnEmptyScriptEndsItWithTheScreen) {
  ScriptedSession s;
  s.Type("ab");
  std::vector<KeyCode> read;
  ScriptedSession::Outcome outcome = s.Run([&] {
    WriteAt("waiting", 1, 1, 0x07);
    // The loop has no exit of its own: after the two typed keys the third read finds the script
    // empty, and Run reports that as kScriptEnd.
    for (;;) read.push_back(ReadKeyCode());
  });
  EXPECT_EQ(outcome.how, Ended::kScriptEnd) << Describe(outcome);
  // A key code carries the scan code in its high byte and the character in its low one: 0x1E61 is
  // scan code 0x1E with 'a' (0x61).
  EXPECT_EQ(read, (std::vector<KeyCode>{0x1E61, 0x3062}));
  try {
    // Outside Run nothing catches the ScriptEnd, so the test gets the exception itself and can
    // look at the screen it carries.
    s.Console().Wait();
    FAIL() << "Wait on an empty script returned";
  } catch (const ScriptEnd& end) {
    ASSERT_EQ(end.screen.size(), 25u);
    // The rows in the exception count from 0, those of WriteAt from 1, so what was written on row
    // 1 is in screen[0].
    EXPECT_EQ(test::Utf8(end.screen[0]).substr(0, 7), "waiting");
  }
}

TEST(ScriptedConsole, PollingAnEmptyScriptReturnsNothingUntilTheLimit) {
  ScriptedConsoleOptions options;
  options.poll_limit = 50;
  ScriptedSession s(options);
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(KeyWaiting());
  // Without this pause the next fifty polls would be numbers 51 to 100 and go past the limit.
  WaitMs(Milliseconds{10});   // a pause between polls starts the count again
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(KeyWaiting());
  ScriptedSession::Outcome outcome = s.Run([] {
    // No pause comes before this loop, so it carries on the count of the fifty polls above; as no
    // key is scripted, only the limit can end it.
    while (!KeyWaiting()) {
    }
  });
  EXPECT_EQ(outcome.how, Ended::kScriptEnd);
}

TEST(ScriptedConsole, DelaysOnAnEmptyScriptEndItAfterTheIdleLimit) {
  ScriptedConsoleOptions options;
  options.idle_limit = Milliseconds{1000};
  ScriptedSession s(options);
  int steps = 0;
  ScriptedSession::Outcome outcome = s.Run([&] {
    for (;;) {
      WaitMs(Milliseconds{200});
      ++steps;
      // This poll must not start the idle time again, or the loop would never reach the limit.
      if (KeyWaiting()) ReadKeyCode();
    }
  });
  EXPECT_EQ(outcome.how, Ended::kScriptEnd);
  // Five waits of 200 ms fill the 1000 ms and return; the script ends before a sixth is counted.
  EXPECT_EQ(steps, 5);
}

TEST(ScriptedConsole, APauseHoldsTheNextEventBackOnTheVirtualClock) {
  ScriptedSession s;
  s.Keys({keys::kUp}).Pause(Milliseconds{1000}).Keys({keys::kEsc});
  std::vector<std::string> seen;
  s.Run([&] {
    for (;;) {
      // Only these waits move the clock here, so the polls fall on multiples of 300 ms.
      WaitMs(Milliseconds{300});
      if (!KeyWaiting()) continue;
      KeyCode key = ReadKeyCode();
      // The pause counts from the taking of Up at 300, which makes Esc due at 1300: the polls at
      // 600, 900 and 1200 find nothing, the one at 1500 takes it. The codes are in decimal: 18432
      // is 0x4800, 283 is 0x011B.
      seen.push_back(std::to_string(s.Console().Now().count()) + ":" + std::to_string(key));
      if (key == keys::kEsc) return;
    }
  });
  // Up is taken at 300 ms; Esc is due 1000 ms later, so the poll at 1500
  // still finds nothing and the one at 1800 takes it.
  EXPECT_EQ(seen, (std::vector<std::string>{"300:18432", "1500:283"}));
}

TEST(ScriptedConsole, WaitingForAHeldEventMovesTheClockOnToIt) {
  ScriptedSession s;
  s.Pause(Milliseconds{700}).Keys({keys::kEnter});
  // A blocking read puts the clock exactly on the time the event is due, with no WaitMs from the
  // program.
  s.Run([] { ReadKeyCode(); });
  EXPECT_EQ(s.Console().Now(), Milliseconds{700});
}

TEST(ScriptedConsole, ABusyPollLoopGetsAHeldEvent) {
  ScriptedSession s;
  s.Pause(Milliseconds{5000}).Keys({keys::kSpace});
  ScriptedSession::Outcome outcome = s.Run([] {
    // Nothing in this loop waits, so the polls themselves have to bring the clock to the held key;
    // the script must not end while an event is still to come.
    while (!KeyWaiting()) {
    }
  });
  EXPECT_EQ(outcome.how, Ended::kReturned);
  EXPECT_EQ(s.Console().Now(), Milliseconds{5000});
}

TEST(ScriptedConsole, TonesAreLoggedWithTheirLength) {
  ScriptedSession s;
  ToneOn(1400);
  WaitMs(Milliseconds{200});
  ToneOff();
  ToneOn(1200);
  // No time passes between the two ToneOn calls, so the 1200 Hz tone is still logged, with a
  // length of 0.
  ToneOn(700);   // a new tone ends the one sounding
  WaitMs(Milliseconds{100});
  ToneOff();
  const std::vector<ToneRecord>& tones = s.Console().Tones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[0].hz, 1400);
  EXPECT_EQ(tones[0].duration, Milliseconds{200});
  EXPECT_EQ(tones[1].hz, 1200);
  EXPECT_EQ(tones[1].duration, Milliseconds{0});
  EXPECT_EQ(tones[2].hz, 700);
  EXPECT_EQ(tones[2].start, Milliseconds{200});
  EXPECT_EQ(tones[2].duration, Milliseconds{100});
}

TEST(Keyboard, ReadKeyCharGivesAnExtendedKeyAsZeroThenItsScanCode) {
  ScriptedSession s;
  // F1 reads as 0 then 0x3B, 0x1E61 as 'a' alone, and Down as 0 with its scan code left for the
  // ReadKeyCode below.
  s.Keys({keys::F(1), 0x1E61, keys::kDown});
  std::vector<int> chars;
  s.Run([&] {
    chars.push_back(ReadKeyChar());
    EXPECT_TRUE(KeyWaiting()) << "the scan code is still waiting";
    chars.push_back(ReadKeyChar());
    chars.push_back(ReadKeyChar());
    chars.push_back(ReadKeyChar());
    EXPECT_EQ(ReadKeyCode(), 0x5000) << "ReadKeyCode finishes a half-read key";
  });
  EXPECT_EQ(chars, (std::vector<int>{0, 0x3B, 'a', 0}));
}

TEST(Keyboard, UnreadKeyPutsAKeyBackInFront) {
  ScriptedSession s;
  s.Keys({keys::kDown});
  s.Run([] {
    // Up was never in the script: any key can be put in front, not just one read before.
    UnreadKey(KeyPress{keys::kUp, 0, 0});
    EXPECT_EQ(ReadKeyCode(), keys::kUp);
    EXPECT_EQ(ReadKeyCode(), keys::kDown);
  });
}

// Keys typed while a copy runs: an Esc stops it and is taken, the keys
// before it stay queued in their order, those after it behind them; the
// caller sees each key read (the shell ends the program at F10 there).
TEST(Keyboard, EscTypedAheadTakesTheEscAndKeepsTheRestInOrder) {
  using Keys = std::vector<KeyCode>;
  const KeyCode down = keys::kDown, up = keys::kUp, esc = keys::kEsc;
  const struct {
    const char* what;
    Keys typed;
    bool esc;
    // seen runs up to and including the Esc that stops the walk; left is what can still be read
    // afterwards, without that Esc. For Down, Esc, Up these are Down, Esc and Down, Up.
    Keys seen;
    Keys left;
  } cases[] = {
      {"no Esc", {down, up}, false, {down, up}, {down, up}},
      {"Esc between", {down, esc, up}, true, {down, esc}, {down, up}},
      {"Esc first, a second Esc stays", {esc, esc}, true, {esc}, {esc}},
      {"nothing typed", {}, false, {}, {}},
  };
  for (const auto& c : cases) {
    // A fresh session for each case, so that keys left by one are not read by the next.
    ScriptedSession s;
    for (const KeyCode key : c.typed) s.Keys({key});
    Keys seen;
    Keys left;
    bool took_esc = false;
    s.Run([&] {
      took_esc = EscTypedAhead([&seen](const KeyPress& press) { seen.push_back(press.key); });
      while (KeyWaiting()) left.push_back(ReadKeyCode());
    });
    EXPECT_EQ(took_esc, c.esc) << c.what;
    EXPECT_EQ(seen, c.seen) << c.what;
    EXPECT_EQ(left, c.left) << c.what;
  }
}

TEST(Mouse, ClicksAreQueuedWithTheirCellAndMoveThePointer) {
  ScriptedSession s;
  s.Click(keys::kMouseLeft, 5, 10).Keys({keys::kEnter});
  s.Run([] {
    KeyPress click = ReadKeyPress();
    EXPECT_EQ(click.key, keys::kMouseLeft);
    EXPECT_EQ(click.row, 5);
    EXPECT_EQ(click.col, 10);
    EXPECT_EQ(MouseRow(), 5);
    EXPECT_EQ(MouseColumn(), 10);
    KeyPress key = ReadKeyPress();
    EXPECT_EQ(key.key, keys::kEnter);
    // Screen rows count from 1, so row 0 marks a press that came from no cell.
    EXPECT_EQ(key.row, 0);
  });
}

TEST(Mouse, ReadingThePointerTakesInMotionAndQueuesKeys) {
  ScriptedSession s;
  s.Move(20, 3).Keys({keys::kEsc}).Move(22, 4);
  EXPECT_TRUE(MouseInstalled());
  // Both motions are taken in, also the one scripted behind the Esc, which is queued on the way
  // and not lost.
  EXPECT_EQ(MouseRow(), 22);
  EXPECT_EQ(MouseColumn(), 4);
  EXPECT_TRUE(KeyWaiting());
  s.Run([] { EXPECT_EQ(ReadKeyCode(), keys::kEsc); });
}

TEST(Mouse, ConfiningAndMovingActOnThePointer) {
  ScriptedSession s;
  // The corners go column first: columns 1 to 80, rows 2 to 24. Move and Click take the row first.
  ConfineMouse(1, 2, 80, 24);
  s.Move(1, 50).Move(25, 50);
  MouseRow();
  EXPECT_EQ(MouseRow(), 24) << "kept inside the confining rectangle";
  MoveMouseTo(40, 12);
  EXPECT_EQ(MouseRow(), 12);
  EXPECT_EQ(MouseColumn(), 40);
  // Both coordinates are outside and each is brought to its nearest edge: column 90 to 80, row 1
  // to 2.
  MoveMouseTo(90, 1);
  EXPECT_EQ(MouseColumn(), 80);
  EXPECT_EQ(MouseRow(), 2);
}

TEST(Mouse, StoppedEventsDropClicksButNotKeys) {
  ScriptedSession s;
  StopMouseEvents();
  // The click comes first in the script, so reading Tab at once shows that it was dropped and not
  // just delayed.
  s.Click(keys::kMouseRight, 3, 3).Keys({keys::kTab});
  s.Run([] { EXPECT_EQ(ReadKeyCode(), keys::kTab); });
  StartMouseEvents();
  s.Click(keys::kMouseRight, 3, 3);
  s.Run([] { EXPECT_EQ(ReadKeyCode(), keys::kMouseRight); });
}

TEST(Mouse, HidingNestsAndTheTextCursorIsRecorded) {
  ScriptedSession s;
  EXPECT_FALSE(MouseHidden());
  HideMouseSaving();
  HideMouseSaving();
  // One restore undoes one hide, so after two hides the pointer is still hidden here.
  RestoreMouse();
  EXPECT_TRUE(MouseHidden()) << "the outer hide still holds";
  RestoreMouse();
  EXPECT_FALSE(MouseHidden());
  SetMouseTextCursor(0, 0x4F04);
  EXPECT_EQ(MouseCursorMask(), 0x4F04);
}

TEST(Mouse, WithoutAMouseClicksNeverArrive) {
  ScriptedConsoleOptions options;
  options.mouse = false;
  ScriptedSession s(options);
  EXPECT_FALSE(MouseInstalled());
  s.Click(keys::kMouseLeft, 1, 1).Keys({keys::kEnter});
  s.Run([] { EXPECT_EQ(ReadKeyCode(), keys::kEnter); });
}

}  // namespace
}  // namespace fvx
