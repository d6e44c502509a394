// The window's Qt-free helpers: default map names, numbers typed into edits
// and the busy state of long commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/DefaultMapName.h"
#include "mainwindow/EditNumber.h"
#include "mainwindow/WindowBusy.h"
#include "support/TestSupport.h"

namespace {

// Just files with the asked extension occupy a number: random_00.wrx leaves random_00 free for
// .wrl but not for .wrx.
TEST(DefaultMapName, TakesTheFirstNumberWithoutThatFile) {
  TTempDir dir;
  EXPECT_EQ(FirstFreeRandomName(dir.Path(), ".wrl"), "random_00");
  WriteBytes(dir.File("random_00.wrx"), {0});
  EXPECT_EQ(FirstFreeRandomName(dir.Path(), ".wrl"), "random_00");
  EXPECT_EQ(FirstFreeRandomName(dir.Path(), ".wrx"), "random_01");
  // Takes all the two-digit names, to show that two digits are a minimum width and the count goes
  // on with 100.
  for (int n = 0; n < 100; ++n)
    WriteBytes(dir.File("random_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".wrl"), {0});
  EXPECT_EQ(FirstFreeRandomName(dir.Path(), ".wrl"), "random_100");
}

// The default stands in for an empty text, and if it is empty too the value is 0. A minus counts
// before the digits and ends the number after them, so "a-5" is -5 but "5-" is 5. Numbers too
// large for 32 bits stop at the nearest limit.
TEST(EditNumber, LeadingDigitsOfTheCleanedText) {
  const struct {
    const char* Text;
    const char* Default;
    int32_t Value;
  } cases[] = {{"112", "0", 112},   {"", "16", 16},       {"12.5", "0", 12},  {"a-5", "0", -5},
               {"5-", "0", 5},      {"--3", "0", -3},     {",5", "0", 0},     {"x", "0", 0},
               {"", "", 0},         {"99999999999", "0", 2147483647},      {"-99999999999", "0", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(EditNumber(c.Text, c.Default), c.Value) << c.Text;
}

TEST(WindowBusy, OneLongCommandAtATimeAndACloseWaitsForIt) {
  TWindowBusy busy;
  int stops = 0, closes = 0;
  busy.CloseWindow = [&] { ++closes; };
  EXPECT_FALSE(busy.DeferClose());  // idle: close at once
  {
    // The scope enters the busy state here and leaves it at the closing brace, which is when the
    // deferred close is carried out.
    TBusyScope a(busy, "compilemap", [&] { ++stops; });
    EXPECT_TRUE(a.Entered());
    EXPECT_EQ(busy.Running(), "compilemap");
    // b is refused and, declared second, is destroyed before a. A scope that did not enter must
    // not end the running command's state.
    TBusyScope b(busy, "OptimizeMap", [] {});
    EXPECT_FALSE(b.Entered());
    EXPECT_EQ(busy.Running(), "compilemap");
    busy.RequestStop();
    EXPECT_EQ(stops, 1);
    // A close asked for while busy is remembered and also calls the stop function, so stops goes
    // from 1 to 2 while the window stays open.
    EXPECT_TRUE(busy.DeferClose());
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(closes, 0);
  }
  EXPECT_FALSE(busy.Busy());
  EXPECT_EQ(closes, 1);
  // The request is used up by the one close; if it stayed, the next long command would close the
  // window at its end.
  EXPECT_FALSE(busy.CloseRequested());
  busy.RequestStop();  // idle: nothing to stop
  EXPECT_EQ(stops, 2);
}

TEST(WindowBusy, WhileBusyOnlyCommandsThatLeaveTheRunningOnesObjectsAloneMayRun) {
  // Class gives, in order, whether the command is long, the objects it changes and the objects it
  // reads.
  struct TCase {
    const char* What;
    TCommandClass Class;
    bool Allowed;
  } cases[] = {
      {"free", {}, true},
      {"another long command", {true, 0, 0}, false},
      {"a change of an object the running one leaves alone", {false, kTilesets, 0}, false},
      {"a change of the running one's object", {false, kCurMap, 0}, false},
      {"a read of the running one's object", {false, 0, kCurMap | kTilesets}, false},
      {"a read of another object", {false, 0, kTilesets | kGenerator}, true},
  };
  TWindowBusy busy;
  for (const TCase& c : cases) EXPECT_TRUE(busy.Allows(c.Class)) << "idle: " << c.What;
  // The running command claims kCurMap. A read is refused if its set meets that claim, but a
  // change of kTilesets is refused as well, although the claim does not contain it.
  TBusyScope merge(busy, "OptimizeMap", [] {}, kCurMap);
  for (const TCase& c : cases) EXPECT_EQ(busy.Allows(c.Class), c.Allowed) << c.What;
}

TEST(WindowBusy, LeaveReportsWhatRefusedCommandsWouldHaveChangedThenCloses) {
  TWindowBusy busy;
  std::vector<std::string> order;
  TSharedObjects reported = 0;
  busy.Finished = [&](TSharedObjects refused) {
    order.push_back("finished");
    reported = refused;
  };
  busy.CloseWindow = [&] { order.push_back("close"); };
  ASSERT_TRUE(busy.Enter("compilemap", [] {}, kGenerator | kCurMap));
  // Unlike Allows, Admit also records what a refused command would have changed, for the report at
  // the end.
  EXPECT_FALSE(busy.Admit({false, kGenerator, 0}));
  EXPECT_FALSE(busy.Admit({false, kTilesets, kCurMap}));
  EXPECT_FALSE(busy.Admit({true, 0, 0}));
  EXPECT_TRUE(busy.Admit({false, 0, kTilesets}));
  EXPECT_TRUE(busy.DeferClose());
  busy.Leave();
  // The report joins the changes of the refused commands. The kCurMap that one of them would just
  // have read is not in it, and the refused long command, which changes nothing, adds nothing.
  EXPECT_EQ(reported, kGenerator | kTilesets);
  // Finished runs before CloseWindow, so the report is handled while the window still exists.
  EXPECT_EQ(order, (std::vector<std::string>{"finished", "close"}));
  // A new long command starts with nothing refused.
  ASSERT_TRUE(busy.Enter("OptimizeMap", [] {}, kCurMap));
  busy.Leave();
  // The value still held the earlier report, so 0 shows both that Finished ran again and that
  // Enter started with an empty record.
  EXPECT_EQ(reported, 0);
}

}  // namespace
