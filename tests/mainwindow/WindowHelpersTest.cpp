// The window's Qt-free helpers: default map names, numbers typed into edits
// and the busy state of long commands.
#include <gtest/gtest.h>

#include "mainwindow/DefaultMapName.h"
#include "mainwindow/EditNumber.h"
#include "mainwindow/WindowBusy.h"
#include "support/TestSupport.h"

namespace {

TEST(DefaultMapName, TakesTheFirstNumberWithoutThatFile) {
  TTempDir dir;
  EXPECT_EQ(FirstFreeRandomName(dir.Path(), ".wrl"), "random_00");
  WriteBytes(dir.File("random_00.wrx"), {0});
  EXPECT_EQ(FirstFreeRandomName(dir.Path(), ".wrl"), "random_00");
  EXPECT_EQ(FirstFreeRandomName(dir.Path(), ".wrx"), "random_01");
  for (int n = 0; n < 100; ++n)
    WriteBytes(dir.File("random_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".wrl"), {0});
  EXPECT_EQ(FirstFreeRandomName(dir.Path(), ".wrl"), "random_100");
}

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
    TBusyScope a(busy, "compilemap", [&] { ++stops; });
    EXPECT_TRUE(a.Entered());
    EXPECT_EQ(busy.Running(), "compilemap");
    TBusyScope b(busy, "OptimizeMap", [] {});
    EXPECT_FALSE(b.Entered());
    EXPECT_EQ(busy.Running(), "compilemap");
    busy.RequestStop();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(busy.DeferClose());
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(closes, 0);
  }
  EXPECT_FALSE(busy.Busy());
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(busy.CloseRequested());
  busy.RequestStop();  // idle: nothing to stop
  EXPECT_EQ(stops, 2);
}

}  // namespace
