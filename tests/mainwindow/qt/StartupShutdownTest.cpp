// Start-up of kelvane's window in a program folder, its first show, and its
// shutdown, also while a long command runs.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MainWindowFixture.h"
#include "platform/FileUtils.h"
#include "support/TilesetSupport.h"

namespace {

using Startup = TMainWindowTest;
using Shutdown = TMainWindowTest;

// Only the file's name and presence matter to the tests that call this, so the three bytes need
// not form a valid map or cache.
void Touch(const std::string& path) { WriteBytes(path, {1, 2, 3}); }

// The path is set on the tileset after it joins the collection, and the save must then write
// there. A failed ASSERT leaves only this helper, so the calling test would still go on.
void WriteTileset(const std::string& path) {
  TTilesetCollection coll;
  auto ts = std::make_shared<TTileset>(MakeTestTileset(3));
  AddTileset(coll, ts);
  ts->FileName = path;
  ASSERT_EQ(SaveTilesets(coll), "");
}

TEST_F(Startup, AnEmptyProgramFolderGivesNoTilesetsAndTheFirstName) {
  TMainForm& f = Open();
  EXPECT_EQ(Globals.StartDir, Dir.Path());
  EXPECT_EQ(Globals.MapListDir, Dir.Path());
  ASSERT_NE(Globals.Tilesets, nullptr);
  EXPECT_TRUE(Globals.Tilesets->Items.empty());
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_00");
  ASSERT_NE(Globals.CurMap, nullptr);
  ASSERT_NE(Globals.CurWRX, nullptr);
  ASSERT_NE(Globals.SpriteGenerator, nullptr);
  ASSERT_NE(Globals.Generator, nullptr);
  EXPECT_FALSE(Globals.Generator->SketchGrid.Cells.empty());  // shapes prepared, template drawn
  EXPECT_EQ(f.MapViewScale, 4);
  // Both flags are still 0 because Open creates the window without showing it.
  EXPECT_EQ(f.FirstShowDone, 0);
  EXPECT_EQ(f.FormPainted, 0);
  EXPECT_TRUE(Globals.LastParamPosition.empty());
  Pump();
  // Start-up messages wait for the event loop, so the list proves nothing until Pump has run.
  EXPECT_TRUE(Messages.Messages.empty());
}

// The name takes the lowest free number, not the one after the highest: with 00 and 02 present it
// is 01. A .wrx file does not occupy a number, and after 00 to 09 the count goes on to 10.
TEST_F(Startup, TheDefaultNameIsTheFirstFreeWrl) {
  struct TCase {
    std::vector<std::string> Files;
    const char* Name;
  } cases[] = {
      {{}, "random_00"},
      {{"random_00.wrl", "random_01.wrl", "random_02.wrl", "random_03.wrl", "random_04.wrl", "random_05.wrl",
        "random_06.wrl", "random_07.wrl", "random_08.wrl", "random_09.wrl"},
       "random_10"},
      {{"random_00.wrx"}, "random_00"},
      {{"random_00.wrl", "random_02.wrl"}, "random_01"},
  };
  // Each case builds its window directly instead of through Open, because it needs a program
  // folder of its own, filled before the window is created.
  for (const TCase& c : cases) {
    TTempDir dir;
    for (const std::string& name : c.Files) Touch(dir.File(name));
    TMainFormEnvironment env;
    env.ProgramDir = dir.Path();
    env.Messages = &Messages;
    env.Today = PlainDay();
    TMainForm* f = nullptr;
    CreateMainForm(f, nullptr, env);
    EXPECT_EQ(f->MapNameEdit->text().toStdString(), c.Name);
    // The window goes while its folder still exists and before the next case creates another one
    // on the same Globals.
    delete f->Form;
  }
}

TEST_F(Startup, OnTheThirteenthThePentagramIsTickedBesideIronCross) {
  TMainForm& f = Open(QDate(2024, 9, 13));
  EXPECT_TRUE(f.TemplateIronCrossRadio->isChecked());
  EXPECT_TRUE(f.TemplatePentagramRadio->isChecked());
  // isHidden tells whether a widget was hidden itself. isVisible would be false for both groups
  // here, as the window has not been shown.
  EXPECT_FALSE(f.IronCrossGroup->isHidden());
  EXPECT_TRUE(f.PentagramGroup->isHidden());
  TGeneratorSettings s;
  FillGeneratorSettings(f, s);
  // Two radios are ticked but the settings hold a single kind. The value read from the controls
  // must match the one the generator received during start-up.
  EXPECT_EQ(s.TemplateKind, 4);
  EXPECT_EQ(Globals.Generator->Settings.TemplateKind, 4);
}

TEST_F(Startup, OnOtherDaysOnlyIronCrossIsTicked) {
  for (int day : {1, 12, 14, 31}) {
    TMainForm& f = Open(QDate(2024, 1, day));
    int ticked = 0;
    for (const TTemplateRadio& r : TemplateRadios()) ticked += (f.*(r.Radio))->isChecked() ? 1 : 0;
    EXPECT_EQ(ticked, 1) << day;
    EXPECT_TRUE(f.TemplateIronCrossRadio->isChecked()) << day;
    // Each day needs a fresh window, since the date is taken into account when the window is
    // created.
    Close();
  }
}

TEST_F(Startup, RussianIsCheckedAndTheSlangRadioIsVisible) {
  TMainForm& f = Open();
  EXPECT_EQ(Globals.Lang, 1);
  EXPECT_TRUE(f.LangRussianRadio->isChecked());
  EXPECT_FALSE(f.LangEnglishRadio->isChecked());
  EXPECT_FALSE(f.LangSlangRadio->isHidden());
}

TEST_F(Startup, TheCloneWaterIsChosenAndTheThreeQualityBoxesAreKept) {
  TMainForm& f = Open();
  EXPECT_TRUE(f.JtOwnWaterCheck->isChecked());
  EXPECT_TRUE(f.JtWaterCombo->isEnabled());
  // The design states come back when the clone's water is given up.
  f.JtOwnWaterCheck->click();
  // The click has switched the clone's water off, so the quality boxes are enabled again with
  // their states on, on, off, and the water list is disabled in turn.
  EXPECT_TRUE(f.JtHighQualityCheck->isChecked());
  EXPECT_TRUE(f.JtWaterAnimationCheck->isChecked());
  EXPECT_FALSE(f.JtHqAnimationCheck->isChecked());
  EXPECT_TRUE(f.JtHighQualityCheck->isEnabled());
  EXPECT_FALSE(f.JtWaterCombo->isEnabled());
}

TEST_F(Startup, TheGeneratorFollowsTheOptionControlsShown) {
  Open();
  // The values are read from the generator and not from the controls, so a control whose starting
  // state was never passed on would fail here.
  const TMapGenerator& gen = *Globals.Generator;
  EXPECT_EQ(gen.Options.HighQuality, 1);  // "High quality" is the selected beach radio
  EXPECT_EQ(gen.Options.LowQuality, 0);
  EXPECT_EQ(gen.Options.VeryLowQuality, 0);
  EXPECT_EQ(gen.Options.NonFlatBeach, 1);  // "Non flat beach" starts ticked
  EXPECT_EQ(gen.Options.Multithreading, 1);
  EXPECT_EQ(gen.Options.WorkerCountSetting, 15);
  EXPECT_EQ(gen.Options.NoRelief, 1);
  EXPECT_EQ(gen.Options.ReliefAtBeach, 1);
  EXPECT_EQ(gen.Idle, 1);
}

TEST_F(Startup, TheTilesetsOfTheProgramFolderAreLoaded) {
  // The file must exist before Open, because the folder is searched during start-up.
  WriteTileset(Dir.File("Mine.res"));
  Open();
  ASSERT_EQ(Globals.Tilesets->Items.size(), 1u);
}

TEST_F(Startup, ADamagedTilesetFileIsReportedOnlyOnceTheLoopRuns) {
  WriteTileset(Dir.File("Broken.res"));
  std::vector<uint8_t> bytes = ReadBytes(Dir.File("Broken.res"));
  // Half the file keeps its name but lacks the rest of its data, so it is found and then fails to
  // load.
  bytes.resize(bytes.size() / 2);
  WriteBytes(Dir.File("Broken.res"), bytes);
  TMainForm& f = Open();
  EXPECT_TRUE(Messages.Messages.empty());
  // The timers the default radios started have not ticked either.
  EXPECT_TRUE(f.PreviewRegenTimer->isActive());
  Pump();
  ASSERT_EQ(Messages.Messages.size(), 1u);
  EXPECT_NE(Messages.Messages[0].find("Broken.res"), std::string::npos);
  EXPECT_EQ(f.Messages, &Messages);
}

TEST_F(Startup, TheFirstShowTakesOnePixelOnce) {
  TMainForm& f = Open();
  // The height drops from 534 to 533 at the first show. FirstShowDone records this, and hiding and
  // showing again must leave 533.
  EXPECT_EQ(f.Form->height(), 534);
  f.Form->show();
  Pump();
  EXPECT_EQ(f.Form->height(), 533);
  EXPECT_EQ(f.FirstShowDone, 1);
  f.Form->hide();
  f.Form->show();
  Pump();
  EXPECT_EQ(f.Form->height(), 533);
}

TEST_F(Startup, ResizeEventsBeforeTheFirstPaintStartNoTimer) {
  TMainForm& f = Open();
  f.Form->resize(700, 560);
  // Qt holds back the resize event of a window that is not shown, so the handler is called by hand
  // with the form as sender. The same call starts the timer only after FormPaintFlag.
  ControlClick(f, f.Form);
  EXPECT_FALSE(f.ResizeTimer->isActive());
  FormPaintFlag(f);
  ControlClick(f, f.Form);
  EXPECT_TRUE(f.ResizeTimer->isActive());
}

TEST_F(Shutdown, ClosingFreesTheSharedObjectsAndDeletesTheTileCache) {
  Touch(Dir.File(kGenCacheFileName));  // there before the start
  TMainForm& f = Open();
  // Start-up must leave an existing cache file alone; only the shutdown below removes it.
  EXPECT_TRUE(FileExists(Dir.File(kGenCacheFileName)));
  f.Form->show();
  Pump();
  f.Form->close();
  // Deferred deletions normally wait for the event loop, so they are delivered here explicitly.
  // The window is gone afterwards, and f must not be used any more.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Window.isNull());
  EXPECT_FALSE(FileExists(Dir.File(kGenCacheFileName)));
  EXPECT_EQ(Globals.MainForm, nullptr);
  EXPECT_EQ(Globals.CurMap, nullptr);
  EXPECT_EQ(Globals.CurWRX, nullptr);
  EXPECT_EQ(Globals.Tilesets, nullptr);
  EXPECT_EQ(Globals.SpriteGenerator, nullptr);
  EXPECT_EQ(Globals.Generator, nullptr);
}

TEST_F(Shutdown, TheCacheFileCreatedWhileRunningGoesToo) {
  TMainForm& f = Open();
  // The file appears only after start-up, so the shutdown cannot depend on having seen it when the
  // window opened.
  Touch(Dir.File(kGenCacheFileName));
  f.Form->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(FileExists(Dir.File(kGenCacheFileName)));
}

TEST_F(Shutdown, EveryTimerStopsBeforeTheObjectsGo) {
  TMainForm& f = Open();
  // All timers are started first, so that an inactive one below was really stopped and not just
  // never started.
  for (QTimer* t : f.Timers()) t->start();
  // Calling the handler directly, instead of closing the window, keeps the form and its timers
  // alive for the checks that follow.
  FormDestroy(f);
  for (QTimer* t : f.Timers()) { EXPECT_FALSE(t->isActive()) << t->objectName().toStdString(); }
  EXPECT_EQ(Globals.Generator, nullptr);
  // Nothing reaches a handler any more, and a second destroy is harmless.
  f.LangEnglishRadio->click();
  // The English radio was clicked, yet the language stays at its starting value 1 because the
  // click no longer reaches its handler.
  EXPECT_EQ(Globals.Lang, 1);
  Close();
}

TEST_F(Shutdown, ClosingDuringALongCommandStopsItAndClosesAfterItReturns) {
  TMainForm& f = Open();
  f.Form->show();
  Pump();
  bool stopRequested = false;
  bool aliveAfterStop = false;
  {
    // The callback is how a close asks the running command to stop. It only sets a flag, so the
    // command stays busy until this block ends.
    TBusyScope command(f.Busy, "test", [&] { stopRequested = true; });
    ASSERT_TRUE(command.Entered());
    // A second long command is refused meanwhile.
    TBusyScope second(f.Busy, "other", [] {});
    EXPECT_FALSE(second.Entered());
    // The close is queued so that it arrives while events are pumped inside the command, as a
    // user's click would.
    QTimer::singleShot(0, f.Form, [&] { f.Form->close(); });
    // The limit makes a missing stop request fail the ASSERT below instead of hanging the test.
    for (int i = 0; i < 1000 && !stopRequested; ++i) Pump();
    ASSERT_TRUE(stopRequested);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Even with deferred deletions delivered, the window and the generator must survive while the
    // command is still on the stack.
    aliveAfterStop = !Window.isNull() && Globals.Generator != nullptr;
  }
  EXPECT_TRUE(aliveAfterStop);
  // Leaving the block ended the command. The postponed close may take several rounds of the loop,
  // so up to 100 are allowed.
  for (int i = 0; i < 100 && !Window.isNull(); ++i) {
    Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(Window.isNull());
  EXPECT_EQ(Globals.Generator, nullptr);
}

TEST_F(Shutdown, AnIdleWindowClosesAtOnce) {
  TMainForm& f = Open();
  f.Form->show();
  Pump();
  // With no command running the close is accepted by this very call, and one delivery of deferred
  // deletions is enough.
  EXPECT_TRUE(f.Form->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Window.isNull());
}

}  // namespace
