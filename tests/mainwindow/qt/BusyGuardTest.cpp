// The busy state of kelvane's window: while a long command lets events
// through, the runners and ControlClick refuse other long commands and
// changes of the shared objects; stop buttons, help, toggles and page
// switching still work, and a close waits for the command.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "mainwindow/qt/RoutingFixture.h"

namespace {

using BusyGuard = TRoutingTest;
using Strings = std::vector<std::string>;

bool Reached(const Strings& trace, const std::string& body) {
  return std::find(trace.begin(), trace.end(), body) != trace.end();
}

// A long command that lets events through until its generator is idle
// again, as a compile does; during the first pass it runs the clicks.
std::function<bool(TMainForm&)> PumpingCompile(std::function<void()> clicks, bool& ranToTheEnd) {
  return [clicks, &ranToTheEnd](TMainForm& f) {
    TMapGenerator& gen = *Globals.Generator;
    gen.Idle = 0;
    f.StopButton->setEnabled(true);
    QTimer::singleShot(0, f.Form, clicks);
    for (int i = 0; i < 2000 && gen.Idle == 0; ++i) QCoreApplication::processEvents();
    f.StopButton->setEnabled(false);
    ranToTheEnd = gen.Idle != 0;
    return true;
  };
}

TEST_F(BusyGuard, DuringACompileOtherLongCommandsAndChangesAreRefusedAndStopStillActs) {
  TMainForm& f = Open();
  Pump();
  TMapGenerator& gen = *Globals.Generator;
  AddStrokeAtPixel(gen, 20, 20, 0, 10);
  ReplaceEveryBody();
  bool ranToTheEnd = false;
  int foldedHeight = -1, page = -1;
  bool beachWhileBusy = true;
  CommandSeam().Replace["DoCommand:compilemap"] = PumpingCompile(
      [&] {
        SendClick(f.CompileButton);        // the same long command again
        SendClick(Control(f, "PhotoOptimizeButton"));  // another long command
        SendClick(f.RegenerateButton);     // a change of the generator
        SendClick(f.LandResetButton);      // a change of the generator, built here
        SendClick(f.BeachLowRadio);        // an option of the generator
        beachWhileBusy = gen.Options.LowQuality != 0;
        SendClick(f.GenTilesetList);       // a change of the tilesets
        SendClick(Control(f, "MapListView"));  // a change of the current map
        SendClick(Control(f, "ShowPassCheck"));  // a read of the map the compile replaces
        SendClick(f.BeachQualityHelpButton);    // help
        SendClick(f.BeachQualityToggleButton);  // a group toggle
        foldedHeight = f.BeachQualityGroup->height();
        f.MainTabs->setCurrentIndex(3);  // page switching
        page = f.MainTabs->currentIndex();
        SendClick(f.StopButton);  // the stop button ends the run
      },
      ranToTheEnd);
  for (QTimer* t : f.Timers()) t->stop();
  SendClick(f.CompileButton);
  EXPECT_TRUE(ranToTheEnd);
  EXPECT_EQ(std::count(Trace.begin(), Trace.end(), "DoCommand:compilemap"), 1);
  for (const char* refused : {"DoCommand:OptimizeMap", "DoCommand:RegeneratePrev", "ControlClick:LandResetButton",
                              "ControlClick:BeachLowRadio", "DoCommand:ChangeTileset", "ControlClick:MapListView",
                              "DoCommand:GenPassGrid"})
    EXPECT_FALSE(Reached(Trace, refused)) << refused;
  for (const char* allowed : {"DoCommand:BQ", "ControlClick:BeachQualityToggleButton", "ControlClick:StopButton"})
    EXPECT_TRUE(Reached(Trace, allowed)) << allowed;
  EXPECT_EQ(gen.StrokeHigh, 0);
  EXPECT_FALSE(beachWhileBusy);
  EXPECT_EQ(foldedHeight, 97);  // unfolded from 16
  EXPECT_EQ(page, 3);
  EXPECT_FALSE(f.Busy.Busy());
  // The option clicked meanwhile reaches the generator once the compile returned.
  EXPECT_EQ(gen.Options.LowQuality, 1);
  EXPECT_EQ(gen.Options.HighQuality, 0);
  EXPECT_TRUE(f.PreviewRegenTimer->isActive());
  // Idle again: everything runs.
  Trace.clear();
  SendClick(f.RegenerateButton);
  SendClick(Control(f, "PhotoOptimizeButton"));
  EXPECT_EQ(Trace, (Strings{"DoCommand:RegeneratePrev", "DoCommand:OptimizeMap"}));
}

TEST_F(BusyGuard, DuringAMapOptimisationThePhotoStopActsAndReadersOfTheMapWait) {
  TMainForm& f = Open();
  ReplaceEveryBody();
  bool stopped = false;
  CommandSeam().Replace["DoCommand:OptimizeMap"] = [&](TMainForm& form) {
    Globals.OptimizeAbort = false;
    QTimer::singleShot(0, form.Form, [&] {
      SendClick(Control(f, "ViewScale50Button"));  // renders the map being merged
      SendClick(Control(f, "SpriteBmpButton"));    // writes one of its sprites
      SendClick(Control(f, "EqualColoursButton"));  // reads only the tilesets
      SendClick(Control(f, "PhotoStopButton"));
    });
    for (int i = 0; i < 2000 && !Globals.OptimizeAbort; ++i) QCoreApplication::processEvents();
    stopped = Globals.OptimizeAbort;
    return true;
  };
  SendClick(Control(f, "PhotoOptimizeButton"));
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(Reached(Trace, "DoCommand:50ScaleToView"));
  EXPECT_FALSE(Reached(Trace, "ControlClick:SpriteBmpButton"));
  EXPECT_TRUE(Reached(Trace, "DoCommand:CalcEQCol"));
  EXPECT_TRUE(Reached(Trace, "ControlClick:PhotoStopButton"));
}

TEST_F(BusyGuard, ClosingDuringACompileStopsItAndClosesOnceItReturned) {
  TMainForm& f = Open();
  f.Form->show();
  Pump();
  ReplaceEveryBody();
  bool ranToTheEnd = false;
  bool aliveAtTheEnd = false;
  auto compile = PumpingCompile([&] { f.Form->close(); }, ranToTheEnd);
  CommandSeam().Replace["DoCommand:compilemap"] = [&](TMainForm& form) {
    const bool goOn = compile(form);
    aliveAtTheEnd = !Window.isNull() && Globals.Generator != nullptr && Globals.CurMap != nullptr;
    return goOn;
  };
  SendClick(f.CompileButton);
  EXPECT_TRUE(ranToTheEnd);  // the close set the compile's stop request
  EXPECT_TRUE(aliveAtTheEnd);
  for (int i = 0; i < 100 && !Window.isNull(); ++i) {
    Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(Window.isNull());
  EXPECT_EQ(Globals.Generator, nullptr);
  EXPECT_EQ(Globals.MainForm, nullptr);
}

}  // namespace
