// Status reporting, the default error handler, the start-up status and the
// chain of exit routines.
#include "toolkit/status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_session.h"
#include "toolkit/exit.h"
#include "toolkit/screen.h"

namespace fvx {
namespace {

using test::ScriptedSession;

TEST(Status, ReportErrorCallsTheHandlerAndClearsOnlyNews) {
  struct Case {
    StatusCode code;
    bool handled;
    StatusCode stays;
  };
  // Two separate rules meet in this table. The remainder after dividing by 10000 decides whether
  // the handler is called, and the range 10000 to 39999 decides whether the code is cleared. So
  // 10000 and 40000 both skip the handler, but only 40000 stays.
  const Case cases[] = {
      {0, false, 0},
      {2, true, 2},            // a DOS error: stays and fails the operation
      {8, true, 8},
      {1000, true, 1000},
      {9999, true, 9999},
      {10000, false, 0},       // detail 0: no handler, and cleared
      {10002, true, 0},        // 10000..39999: news, cleared after the handler
      {22200, true, 0},
      {28200, true, 0},
      {39999, true, 0},
      {40000, false, 40000},   // detail 0: no handler, but it stays
      {40001, true, 40001},
  };
  for (const Case& c : cases) {
    StatusHolder holder(9);
    std::vector<std::string> calls;
    // The code arrives by reference, so a handler can change what the holder keeps. This one only
    // records it, and must see the code before any clearing.
    holder.SetErrorHandler([&](int unit, StatusCode& code, const std::string& message) {
      calls.push_back(std::to_string(unit) + ":" + std::to_string(code) + ":" + message);
    });
    holder.ReportError(c.code, "msg");
    EXPECT_EQ(calls.size(), c.handled ? 1u : 0u) << c.code;
    // A failed EXPECT does not stop the test, so the empty check keeps calls[0] from being read
    // when no call was made.
    if (c.handled && !calls.empty()) {
      EXPECT_EQ(calls[0], "9:" + std::to_string(c.code) + ":msg");
    }
    EXPECT_EQ(holder.Status(), c.stays) << c.code;
    // Status only looks, while TakeStatus returns the code and resets it; the order of these three
    // checks matters.
    EXPECT_EQ(holder.TakeStatus(), c.stays) << c.code;
    EXPECT_EQ(holder.Status(), 0) << c.code;
  }
}

TEST(Status, WhatTheHandlerLeavesInTheCodeIsWhatStays) {
  StatusHolder holder(1);
  // Left alone, 10002 would be cleared after the handler. The 5 written here is outside that range
  // and remains.
  holder.SetErrorHandler([](int, StatusCode& code, const std::string&) { code = 5; });
  holder.ReportError(10002, "");
  EXPECT_EQ(holder.Status(), 5);
}

TEST(Status, TheDefaultHandlerBeeps700HzFor100Ms) {
  // The default handler sounds its tone through the session's console, so one must exist although
  // the holder never mentions it.
  ScriptedSession s;
  StatusHolder holder(3);
  holder.ReportError(2, "File not found");
  ASSERT_EQ(s.Console().Tones().size(), 1u);
  EXPECT_EQ(s.Console().Tones()[0].hz, 700);
  // Measured on the virtual clock, so the handler itself waits out the 100 ms and then turns the
  // tone off.
  EXPECT_EQ(s.Console().Tones()[0].duration, Milliseconds{100});
  EXPECT_FALSE(s.Console().ToneSounding());
  EXPECT_EQ(holder.Status(), 2);
}

TEST(Status, StartupStatusBelongsToTheSession) {
  {
    ScriptedSession s;
    EXPECT_EQ(StartupStatus(), 0);
    // StartupStatus returns a reference, which is what makes this assignment work.
    StartupStatus() = status::kNoMemory;
    EXPECT_EQ(StartupStatus(), 8);
  }
  // A new session starts from 0 even though the last one ended with an error standing.
  ScriptedSession next;
  EXPECT_EQ(StartupStatus(), 0);
}

TEST(ExitChain, RoutinesRunHeadFirstAndKeepTheChainGoingByPuttingBackWhatTheyDisplaced) {
  ScriptedSession s;
  std::vector<std::string> ran;
  ExitRoutine under_first;   // the toolkit's own routine, at the tail
  // The lambda is built before InstallExitRoutine returns what it displaced. It must capture
  // under_first by reference, as a copy would still be empty when the routine runs.
  under_first = InstallExitRoutine([&](int& code) {
    ran.push_back("first " + std::to_string(code));
    InstallExitRoutine(under_first);
  });
  ExitRoutine under_second;
  under_second = InstallExitRoutine([&](int& code) {
    ran.push_back("second " + std::to_string(code));
    InstallExitRoutine(under_second);
    code = 3;   // later routines see the changed code
  });
  // The routine installed last is the head and runs first with 119. It changes the code to 3,
  // which is what the next one sees. Each routine is taken off the chain before it runs, so one
  // that puts nothing back leaves nothing to run next.
  RunExitChain(119);
  EXPECT_EQ(ran, (std::vector<std::string>{"second 119", "first 3"}));
  EXPECT_TRUE(s.Console().Suspended()) << "the toolkit's routine ran last";
  // InstallExitRoutine returns the routine it displaced, so an empty result proves that none was
  // left.
  EXPECT_FALSE(InstallExitRoutine(nullptr)) << "the chain is empty after running";
}

TEST(ExitChain, ARoutineThatDoesNotPutBackWhatItDisplacedEndsTheChain) {
  ScriptedSession s;
  // The displaced routine is the toolkit's own. Nobody installs it again, so it does not run and
  // the console is not suspended.
  ExitRoutine dropped = InstallExitRoutine([](int&) {});
  (void)dropped;
  RunExitChain(0);
  EXPECT_FALSE(s.Console().Suspended());
}

TEST(ExitChain, AHaltInsideARoutineOnlyChangesTheCode) {
  ScriptedSession s;
  std::vector<int> codes;
  ExitRoutine tail = InstallExitRoutine([&](int& code) { codes.push_back(code); });
  (void)tail;
  ExitRoutine displaced;
  displaced = InstallExitRoutine([&](int& code) {
    codes.push_back(code);
    // Putting the chain back has to come before Halt, because nothing after Halt in this routine
    // is reached.
    InstallExitRoutine(displaced);
    Halt(0);
  });
  // The halt must not escape from RunExitChain. Its code 0 replaces 153 and the next routine still
  // runs.
  EXPECT_NO_THROW(RunExitChain(153));
  EXPECT_EQ(codes, (std::vector<int>{153, 0}));
}

TEST(ExitChain, TheToolkitsRoutineGivesTheTerminalBackAndRepeatsRow1) {
  ScriptedSession s;
  ExitRoutine displaced;
  displaced = InstallExitRoutine([&](int& code) {
    // This only puts the toolkit's routine next in line. It runs after this lambda returns, so the
    // text written below is already on row 1 when that row is repeated.
    InstallExitRoutine(displaced);
    ClearTextArea();
    if (code == 119) WriteAt("No file selected for browsing.", 1, 1, 0x07);
  });
  // Run carries a halt through the exit chain, so the chain is not run by hand here.
  ScriptedSession::Outcome outcome = s.Run([] { Halt(119); });
  EXPECT_EQ(outcome.how, ScriptedSession::Ended::kHalt);
  EXPECT_EQ(outcome.halt_code, 119);
  EXPECT_TRUE(s.Console().Suspended());
  ASSERT_EQ(s.Console().Echoed().size(), 1u);
  EXPECT_EQ(test::Utf8(s.Console().Echoed()[0]), "No file selected for browsing.");
  EXPECT_EQ(test::Utf8(s.Console().RowText(1)).substr(0, 30), "No file selected for browsing.")
      << "the last screen was pushed before the terminal was given back";
}

TEST(ExitChain, ABlankRow1IsNotRepeated) {
  ScriptedSession s;
  // Nothing was written, so row 1 is blank and the terminal gets no empty line, though it is still
  // given back.
  s.Run([] { Halt(0); });
  EXPECT_TRUE(s.Console().Suspended());
  EXPECT_TRUE(s.Console().Echoed().empty());
}

}  // namespace
}  // namespace fvx
