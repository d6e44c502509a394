// The window's timers, the preview box's paint, the 3D switch and the 3D
// commands, with a recording device on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QOpenGLWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <functional>

#include "mainwindow/qt/PreviewFixture.h"
#include "mainwindow/qt/TilesetPage.h"

namespace {

using Strings = std::vector<std::string>;

// Counts the ticks of a timer.
struct TTickCount {
  explicit TTickCount(QTimer* timer) : Counting(QObject::connect(timer, &QTimer::timeout, [this] { ++Ticks; })) {}
  ~TTickCount() { QObject::disconnect(Counting); }
  TTickCount(const TTickCount&) = delete;
  TTickCount& operator=(const TTickCount&) = delete;
  QMetaObject::Connection Counting;
  int Ticks = 0;
};

// A message sink that runs a reaction to a message while it is shown (the
// nested event loop of a message box).
class TReactingMessages : public IMessageSink {
 public:
  void ShowMessage(const std::string& text) override {
    Messages.push_back(text);
    if (React) React(text);
  }
  Strings Messages;
  std::function<void(const std::string&)> React;
};

class ThreeDSwitch : public TPreviewTest {};

TEST_F(ThreeDSwitch, TheRealDeviceRefusesOnTheOffscreenPlatformAndTheWindowSurvives) {
  TMainForm& f = Start();  // the OpenGL device
  Window->show();
  f.MainTabs->setCurrentIndex(1);
  Pump();
  Messages.Messages.clear();
  f.Switch3DCheck->click();
  EXPECT_EQ(Messages.Messages, Strings{kUnableInit3D});
  EXPECT_EQ(Globals.Preview3D.D3DActive, 0);
  EXPECT_EQ(Globals.Preview3D.D3DDevice, nullptr);
  EXPECT_TRUE(f.GenPreviewBox->findChildren<QOpenGLWidget*>().isEmpty());
  EXPECT_TRUE(f.Switch3DCheck->isChecked());  // the box and the state may differ
  Window->repaint();
  Pump();
  // The next click unchecks it and goes back to 2D.
  f.Switch3DCheck->click();
  EXPECT_EQ(f.PreviewZoomLabel->text(), "Zoom");
  EXPECT_TRUE(f.PreviewGridCheck->isEnabled());
}

TEST_F(ThreeDSwitch, OnDrawsAtScaleTwoAndBuildsTheSceneOffReleasesIt) {
  TMainForm& f = StartRecorded();
  f.PreviewZoomBar->setValue(5);
  Settle();
  ASSERT_EQ(Globals.Generator->SketchScale, 5);
  TTickCount regen(f.PreviewRegenTimer);
  Switch3D(true);
  // The bar went to 2 without a scroll event; the sketch is drawn at 2.
  EXPECT_EQ(f.PreviewZoomBar->value(), 2);
  EXPECT_FALSE(f.PreviewRegenTimer->isActive());
  EXPECT_EQ(Globals.Generator->SketchScale, 2);
  EXPECT_EQ(f.PreviewZoomLabel->text(), "Detalization");
  EXPECT_FALSE(f.PreviewGridCheck->isEnabled());
  EXPECT_EQ(f.GenPreviewBox->size(),
            QSize(f.GenRightPanel->width() - 20, f.GenRightPanel->height() - 20 - f.GenButtonsPanel->height()));
  const T3DPreview& p = Globals.Preview3D;
  EXPECT_EQ(p.D3DActive, 1);
  EXPECT_EQ(p.D3DBusy, 0);
  EXPECT_EQ(DevicesMade, 1);
  EXPECT_EQ(Record->Calls, (Strings{"SetProjection", "ReleaseTextures", "UploadTexture 0", "UploadTexture 1",
                                    "UploadPickTexture", "UploadVertices", "SetView"}));
  EXPECT_EQ(p.D3DTextureBytes, 524288);  // the default radio: 4 sprites a side
  EXPECT_TRUE(f.Render3DTimer->isActive());
  Settle();
  EXPECT_EQ(Record->Count("DrawFrame"), 1);
  EXPECT_EQ(regen.Ticks, 0);
  EXPECT_EQ(Messages.Messages, Strings{});

  Switch3D(false);
  EXPECT_EQ(f.PreviewZoomLabel->text(), "Zoom");
  EXPECT_TRUE(f.PreviewGridCheck->isEnabled());
  EXPECT_EQ(p.D3DActive, 0);
  EXPECT_TRUE(Record->Destroyed);
  EXPECT_TRUE(f.PreviewRegenTimer->isActive());
  Settle();
  // Back in 2D: the sketch picture at the bar's scale (2 pixels a subcell).
  EXPECT_EQ(f.GenPreviewBox->size(), QSize(440, 440));
  EXPECT_EQ(f.PreviewPicture.Width, 440);
  EXPECT_EQ(Record->Count("DrawFrame"), 1);
}

TEST_F(ThreeDSwitch, DuringACompileAClickIsRefusedAndTheRebuildWaitsSilently) {
  TMainForm& f = StartRecorded();
  TMapGenerator& gen = *Globals.Generator;
  gen.Idle = 0;
  f.Switch3DCheck->click();
  EXPECT_EQ(Messages.Messages, Strings{kGeneratorBusy3D});
  EXPECT_EQ(DevicesMade, 0);
  EXPECT_EQ(Globals.Preview3D.D3DActive, 0);
  gen.Idle = 1;
  f.Switch3DCheck->click();  // unchecks: 2D
  Start3D();
  const int builds = Record->Count("UploadVertices");
  Messages.Messages.clear();
  // A rebuild asked for while the compile runs: no message, the timer goes on.
  gen.Idle = 0;
  TMainForm::StartTimer(f.GeneratorWaitTimer);
  Wait(350);
  EXPECT_EQ(Messages.Messages, Strings{});
  EXPECT_TRUE(f.GeneratorWaitTimer->isActive());
  EXPECT_EQ(Record->Count("UploadVertices"), builds);
  gen.Idle = 1;
  Settle();
  EXPECT_EQ(Record->Count("UploadVertices"), builds + 1);
  EXPECT_EQ(Messages.Messages, Strings{});
}

TEST_F(ThreeDSwitch, WithoutATilesetTheReliefShowsUntextured) {
  WithoutTileset();
  TMainForm& f = StartRecorded();
  Messages.Messages.clear();
  Start3D();
  EXPECT_EQ(Messages.Messages, (Strings{kNoCurrentTileset, kUnableInitTextures}));
  EXPECT_EQ(Record->Count("UploadTexture 0") + Record->Count("UploadTexture 1"), 0);
  EXPECT_EQ(Record->Count("UploadVertices"), 1);
  EXPECT_EQ(Record->Count("DrawFrame"), 1);
  EXPECT_FALSE(f.Render3DTimer->isActive());
}

TEST_F(ThreeDSwitch, AfterAFailedMeshFramesAndRebuildsWaitUntilOffAndOn) {
  TMainForm& f = StartRecorded();
  Record->RefuseVertices = true;
  Switch3D(true);
  EXPECT_EQ(Messages.Messages, Strings{kUnableInitVertices});
  EXPECT_EQ(Globals.Preview3D.D3DBusy, 1);
  EXPECT_EQ(Globals.Preview3D.D3DDrawRangeHigh, -1);
  Record->RefuseVertices = false;
  // A change of the generator and a frame asked for: both wait.
  f.MirrorLeftRightRadio->click();
  TMainForm::StartTimer(f.Render3DTimer);
  Wait(400);
  EXPECT_EQ(Record->Count("DrawFrame"), 0);
  EXPECT_EQ(Record->Count("UploadVertices"), 1);
  EXPECT_TRUE(f.PreviewRegenTimer->isActive());
  EXPECT_TRUE(f.Render3DTimer->isActive());
  Switch3D(false);
  Settle();
  Messages.Messages.clear();
  Start3D();
  EXPECT_EQ(Messages.Messages, Strings{});
  EXPECT_EQ(Record->Count("DrawFrame"), 1);
}

TEST_F(ThreeDSwitch, ACallWhileTheSwitchRunsReturnsAndRestartsTheWaitTimer) {
  // The switch's message boxes let a timer tick in: its call must not start
  // a second device or a second build half-way.
  WithoutTileset();
  TMainForm& f = StartRecorded();
  TReactingMessages messages;
  f.Messages = &messages;
  bool reentered = false;
  messages.React = [&](const std::string& text) {
    if (text != kNoCurrentTileset && text != kUnableInitVertices) return;
    f.GeneratorWaitTimer->stop();
    Toggle3DPreview(f, text == kNoCurrentTileset ? static_cast<QObject*>(f.Switch3DCheck) : nullptr);
    reentered = f.GeneratorWaitTimer->isActive();
  };
  Switch3D(true);
  EXPECT_TRUE(reentered);
  EXPECT_EQ(DevicesMade, 1);
  EXPECT_EQ(Record->Count("UploadVertices"), 1);
  Settle();
  // A rebuild whose mesh fails, entered again from its message.
  Record->RefuseVertices = true;
  reentered = false;
  Toggle3DPreview(f, nullptr);
  EXPECT_TRUE(reentered);
  EXPECT_EQ(Record->Count("UploadVertices"), 3);  // the rebuild after the re-entry's, and this one
  EXPECT_EQ(messages.Messages.back(), kUnableInitVertices);
  f.Messages = &Messages;
}

TEST_F(ThreeDSwitch, ASketchDrawTickDuringTheSwitchWaitsAndLeavesTheViewItsSize) {
  // A 2D sketch draw pending when the switch starts ticks inside one of its
  // message boxes: it must not size the box to the sketch under the new view.
  TMainForm& f = StartRecorded();
  Record->RefuseTextures = true;
  TReactingMessages messages;
  f.Messages = &messages;
  messages.React = [&](const std::string& text) {
    if (text == kUnableInitTextures) TimerTick(f, f.PreviewDrawTimer);
  };
  Switch3D(true);
  f.Messages = &Messages;
  ASSERT_EQ(messages.Messages, Strings{kUnableInitTextures});
  ASSERT_EQ(Globals.Preview3D.D3DActive, 1);
  const QSize panel(f.GenRightPanel->width() - 20, f.GenRightPanel->height() - 20 - f.GenButtonsPanel->height());
  EXPECT_EQ(f.GenPreviewBox->size(), panel);
  // The tick that waited draws nothing in 3D.
  Settle();
  EXPECT_EQ(f.GenPreviewBox->size(), panel);
}

TEST_F(ThreeDSwitch, AShortPanelStillGivesATenByTenView) {
  TMainForm& f = StartRecorded();
  f.GenButtonsPanel->setFixedHeight(f.GenRightPanel->height());
  Switch3D(true);
  EXPECT_EQ(f.GenPreviewBox->geometry(), QRect(1, 1, f.GenRightPanel->width() - 20, 10));
  EXPECT_EQ(Globals.Preview3D.D3DActive, 1);
}

class Timers : public TPreviewTest {};

TEST_F(Timers, ThreeChangesWithin100MsRedrawOnce) {
  TMainForm& f = StartRecorded();
  for (bool in3D : {false, true}) {
    SCOPED_TRACE(in3D ? "3D" : "2D");
    if (in3D) Start3D();
    TTickCount regen(f.PreviewRegenTimer), draw(f.PreviewDrawTimer);
    const int builds = Record->Count("UploadVertices"), frames = Record->Count("DrawFrame");
    f.MirrorLeftRightRadio->click();
    f.NegativeMapCheck->click();
    f.MirrorOffRadio->click();
    Settle();
    EXPECT_EQ(regen.Ticks, 1);
    EXPECT_EQ(draw.Ticks, in3D ? 0 : 1);
    EXPECT_EQ(Record->Count("UploadVertices"), builds + (in3D ? 1 : 0));
    EXPECT_EQ(Record->Count("DrawFrame"), frames + (in3D ? 1 : 0));
  }
}

TEST_F(Timers, AFrameAskedForDuringABuildFollowsIt) {
  TMainForm& f = StartRecorded();
  Start3D();
  const int frames = Record->Count("DrawFrame");
  Globals.Preview3D.D3DBusy = 1;  // a mesh being built
  TMainForm::StartTimer(f.Render3DTimer);
  Wait(80);
  EXPECT_EQ(Record->Count("DrawFrame"), frames);
  EXPECT_TRUE(f.Render3DTimer->isActive());
  Globals.Preview3D.D3DBusy = 0;
  Wait(40);
  EXPECT_EQ(Record->Count("DrawFrame"), frames + 1);
  EXPECT_FALSE(f.Render3DTimer->isActive());
}

TEST_F(Timers, SwitchingOffDuringAPendingFrameOrTheFrameRateTestDrawsNothingMore) {
  TMainForm& f = StartRecorded();
  Start3D();
  const int frames = Record->Count("DrawFrame");
  TMainForm::StartTimer(f.Render3DTimer);
  Switch3D(false);
  Wait(60);
  EXPECT_EQ(Record->Count("DrawFrame"), frames);

  Record = std::make_shared<TRecorded3DCalls>();
  Start3D();
  int64_t now = 0;
  Globals.Fps.NowMs = [&now] { return now; };
  f.Test3DButton->click();
  Wait(50);
  EXPECT_GT(Record->Count("DrawFrame"), 1);
  Switch3D(false);
  const int drawn = Record->Count("DrawFrame");
  Wait(50);
  EXPECT_EQ(Record->Count("DrawFrame"), drawn);
  EXPECT_TRUE(f.FpsClockTimer->isActive());  // only its clock ends the test
  Messages.Messages.clear();
  now = 3010;
  Wait(40);
  ASSERT_EQ(Messages.Messages.size(), 1u);
  EXPECT_EQ(Messages.Messages[0].rfind("Test summary: trangles (approx.) ", 0), 0u);
  EXPECT_FALSE(f.FpsClockTimer->isActive());
  EXPECT_FALSE(f.FpsFrameTimer->isActive());
}

TEST_F(Timers, TheFrameRateTestNeedsThreeDAndReportsOnce) {
  TMainForm& f = StartRecorded();
  f.Test3DButton->click();
  EXPECT_EQ(Messages.Messages, Strings{kEnable3DFirst});
  EXPECT_FALSE(f.FpsFrameTimer->isActive());
  Start3D();
  int64_t now = 0;
  Globals.Fps.NowMs = [&now] { return now; };
  Messages.Messages.clear();
  f.Test3DButton->click();
  Wait(60);
  now = 3010;
  Wait(40);
  const T3DPreview& p = Globals.Preview3D;
  const int fps = Globals.Fps.FpsFrames;
  EXPECT_EQ(Messages.Messages, Strings{FpsResultText(fps, p.D3DVertexCount)});
  EXPECT_EQ(fps, (Record->Count("DrawFrame") - 1) / 3);
  // A later tick of the clock does nothing.
  TimerTick(f, f.FpsClockTimer);
  EXPECT_EQ(Messages.Messages.size(), 1u);
}

class Commands3D : public TPreviewTest {};

TEST_F(Commands3D, FillModeTextureSizeAndHeightMapRebuildTheScene) {
  TMainForm& f = StartRecorded();
  Start3D();
  f.WireframeCheck->click();
  Settle();
  EXPECT_EQ(Globals.Preview3D.D3DFillMode, kFillWireframe);
  EXPECT_EQ(Record->Frames.back().FillMode, kFillWireframe);
  EXPECT_FALSE(Record->Frames.back().WaterPlane);
  f.WireframeCheck->click();
  Settle();
  EXPECT_EQ(Record->Frames.back().FillMode, kFillSolid);
  EXPECT_TRUE(Record->Frames.back().WaterPlane);

  const struct {
    QRadioButton* TMainForm::*Radio;
    int Side;
    int32_t Bytes;
  } sizes[] = {{&TMainForm::TextureSmallRadio, 64, 32768},
               {&TMainForm::TextureMediumRadio, 128, 131072},
               {&TMainForm::TextureLargeRadio, 256, 524288}};
  for (const auto& size : sizes) {
    const int builds = Record->Count("UploadVertices");
    (f.*size.Radio)->click();
    EXPECT_EQ(Record->Textures[kLandTextureSlot].Side, size.Side);
    EXPECT_EQ(Globals.Preview3D.D3DTextureBytes, size.Bytes);
    Settle();
    EXPECT_EQ(Record->Count("UploadVertices"), builds + 2);  // the command's build and the rebuild
  }
  const int builds = Record->Count("UploadVertices");
  f.HeightMapCheck->click();
  EXPECT_EQ(Globals.Generator->PreviewBitmap, nullptr);
  Settle();
  EXPECT_EQ(Record->Count("UploadVertices"), builds + 1);
}

TEST_F(Commands3D, ChangingTheTilesetRetexturesIn3DAndRedrawsIn2D) {
  TMainForm& f = StartRecorded();
  TTilesetCollection& tilesets = *Globals.Tilesets;
  PTileset second = NewTileset();
  second->Name = "Second";
  second->Palette = tilesets.Items[0]->Palette;
  second->Palette[250] = MakeRGBQuad(1, 2, 3);
  second->WaterList = tilesets.Items[0]->WaterList;
  second->LandList = {tilesets.Items[0]->LandList[0]};
  AddTileset(tilesets, second);
  SelectTileset(tilesets, 0);
  for (const PTileset& ts : tilesets.Items)
    new QTreeWidgetItem(f.GenTilesetList, QStringList{QString::fromStdString(ts->Name)});
  f.GenTilesetList->setCurrentItem(f.GenTilesetList->topLevelItem(1));
  // 2D: the sketch picture is taken again.
  emit f.GenTilesetList->clicked(QModelIndex());
  EXPECT_EQ(tilesets.Current, second.get());
  EXPECT_EQ(Globals.Generator->PreviewBitmap, nullptr);
  EXPECT_TRUE(f.PreviewDrawTimer->isActive());
  Settle();
  EXPECT_EQ(f.PreviewPicture.Palette[250], MakeRGBQuad(1, 2, 3));
  // 3D: new textures, then the scene.
  Start3D();
  const int builds = Record->Count("UploadVertices"), textures = Record->Count("UploadTexture 1");
  f.GenTilesetList->setCurrentItem(f.GenTilesetList->topLevelItem(0));
  emit f.GenTilesetList->clicked(QModelIndex());
  EXPECT_EQ(tilesets.Current, tilesets.Items[0].get());
  EXPECT_EQ(Record->Count("UploadTexture 1"), textures + 1);
  EXPECT_TRUE(f.GeneratorWaitTimer->isActive());
  Settle();
  EXPECT_EQ(Record->Count("UploadVertices"), builds + 1);
}

class DuringACompile : public TPreviewTest {};

// Every change that reaches the tileset, the scene or the strokes waits:
// the compile reads the current tileset on its workers and its grids are
// the scale-16 ones.
TEST_F(DuringACompile, TheTilesetTheSceneAndTheStrokesStayAsTheyAre) {
  TMainForm& f = StartRecorded();
  TTilesetCollection& tilesets = *Globals.Tilesets;
  AddTileset(tilesets);
  SelectTileset(tilesets, 0);
  for (int i = 0; i < 2; ++i) new QTreeWidgetItem(f.GenTilesetList, QStringList{QString::number(i)});
  f.GenTilesetList->setCurrentItem(f.GenTilesetList->topLevelItem(1));
  f.ManualPaintCheck->setChecked(true);
  Start3D();
  const int builds = Record->Count("UploadVertices"), textures = Record->Count("UploadTexture 1");
  TMapGenerator& gen = *Globals.Generator;
  Messages.Messages.clear();
  bool tried = false;
  CompileWhile([&] {
    if (gen.Idle != 0) return false;
    tried = true;
    emit f.GenTilesetList->clicked(QModelIndex());
    CmdChangeTileset(f);
    f.TextureSmallRadio->setChecked(true);  // the lock keeps the radio from the mouse
    ControlClick(f, f.TextureSmallRadio);
    CmdRetextureD3DPrev(f);
    TMainForm::StartTimer(f.GeneratorWaitTimer);
    TMouseArgs left;
    left.X = left.Y = 40;
    left.Buttons = Qt::LeftButton;
    PreviewMouseDown(f, f.GenPreviewBox, left);
    PreviewMouseMove(f, f.GenPreviewBox, left);
    return true;
  });
  ASSERT_TRUE(tried);
  EXPECT_EQ(tilesets.Current, tilesets.Items[0].get());
  EXPECT_EQ(Globals.Preview3D.D3DTextureTiles, 1);  // stored for the next scene
  EXPECT_EQ(Record->Count("UploadTexture 1"), textures);
  EXPECT_EQ(gen.StrokeHigh, -1);
  // The body's own answer, and no message from the waiting rebuild.
  EXPECT_EQ(std::count(Messages.Messages.begin(), Messages.Messages.end(), kGeneratorBusy3D), 1);
  EXPECT_EQ(Record->Count("UploadVertices"), builds);
  // Afterwards the waiting rebuild takes the sketch at the bar's scale, not
  // the compile's scale-16 one.
  Messages.Messages.clear();
  Settle();
  EXPECT_GT(Record->Count("UploadVertices"), builds);
  EXPECT_EQ(gen.SketchScale, 2);
  EXPECT_EQ(Globals.Preview3D.D3DVertexCount, 103976);
  EXPECT_EQ(Messages.Messages, Strings{});
}

// The sketch picture is not taken from the compile's scale-16 sketch (a
// picture of 3520 x 3520 pixels).
TEST_F(DuringACompile, TheSketchPictureWaitsForTheEndOfTheRun) {
  TMainForm& f = StartRecorded();
  ASSERT_EQ(f.PreviewPicture.Width, 220);
  TMapGenerator& gen = *Globals.Generator;
  bool tried = false;
  CompileWhile([&] {
    if (gen.Idle != 0 || gen.SketchScale != 16) return false;
    tried = true;
    TimerTick(f, f.PreviewDrawTimer);
    EXPECT_EQ(gen.PreviewBitmap, nullptr);
    EXPECT_EQ(f.PreviewPicture.Width, 220);
    return true;
  });
  EXPECT_TRUE(tried);
}

// ---------------------------------------------------------------- the preview's tileset

class GeneratorTilesets : public TPreviewTest {
 protected:
  // The index of the current tileset in the collection (-1 none).
  static int CurrentIndex() {
    const TTilesetCollection& coll = *Globals.Tilesets;
    for (size_t i = 0; i < coll.Items.size(); ++i)
      if (coll.Items[i].get() == coll.Current) return static_cast<int>(i);
    return -1;
  }
  // Row row of a list view clicked (-1: a click that leaves none selected).
  void ClickRow(QTreeWidget* list, int row) {
    if (row < 0)
      list->clearSelection();
    else
      list->setCurrentItem(list->topLevelItem(row));
    emit list->clicked(list->currentIndex());
    Settle();
  }
  void ShowPage(int index) {
    Form->MainTabs->setCurrentIndex(index);
    Settle();
  }
  void PopupItem(int i) {
    Form->TilesetPopup->actions().at(i)->trigger();
    Settle();
  }
  // What the preview tells of a tileset that lacks land or water sprites,
  // in the window's language at start.
  static std::string Told(const std::string& lack) {
    return lack + ", поэтому черновик и карта не могут нарисовать эту местность. Добавьте такие спрайты на странице "
                  "\"Базы спрайтов\" или выберите другой тайлсет.";
  }
};

// After every change of the collection the generator page shows selected
// the tileset the preview and the compile use.
TEST_F(GeneratorTilesets, TheListSelectsTheTilesetThePreviewAndTheCompileUse) {
  WriteTilesetCopies("More.res", {{"Second"}, {"Third"}});
  TMainForm& f = StartRecorded();
  ASSERT_EQ(Globals.Tilesets->Items.size(), 3u);
  const struct {
    const char* Change;
    std::function<void()> Make;
  } changes[] = {
      {"start", [] {}},
      {"a click on the last row", [&] { ClickRow(f.GenTilesetList, 2); }},
      {"a click that leaves no row selected", [&] { ClickRow(f.GenTilesetList, -1); }},
      {"a pick on the tilesets page",
       [&] {
         ShowPage(4);
         ClickRow(f.TilesetList, 0);
       }},
      {"a tileset added on the tilesets page",
       [&] {
         ShowPage(4);
         PopupItem(0);
       }},
      {"the current one deleted on the tilesets page",
       [&] {
         ShowPage(4);
         f.TilesetList->setCurrentItem(f.TilesetList->topLevelItem(CurrentIndex()));
         PopupItem(1);
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.Change);
    change.Make();
    ShowPage(1);
    const TTilesetCollection& coll = *Globals.Tilesets;
    ASSERT_GE(CurrentIndex(), 0);
    EXPECT_EQ(CoastTileset(&coll), coll.Current);
    EXPECT_EQ(f.GenTilesetList->topLevelItemCount(), static_cast<int>(coll.Items.size()));
    EXPECT_EQ(TextTableOf(f.GenTilesetList).Selected, CurrentIndex());
    EXPECT_EQ(f.PreviewTileset.lock().get(), coll.Current);
  }
  // Only the added empty tileset lacked anything, told once.
  EXPECT_EQ(Messages.Messages, Strings{Told("В тайлсете \"Tileset #3\" нет ни спрайтов суши, ни спрайтов воды")});
}

// A tileset without land or water sprites is told once per choice of it,
// by the sketch and the 3D view alike; its further redraws say nothing.
TEST_F(GeneratorTilesets, ALackOfLandOrWaterIsToldOncePerChoice) {
  WithoutTileset();
  WriteTilesetCopies("Bare.res", {{"Dry", true, false}, {"Whole"}, {"Flat", false, true}, {"Void", false, false}});
  TMainForm& f = StartRecorded();
  const std::string dry = Told("В тайлсете \"Dry\" нет спрайтов воды");
  const std::string flat = Told("В тайлсете \"Flat\" нет спрайтов суши");
  const std::string none = Told("В тайлсете \"Void\" нет ни спрайтов суши, ни спрайтов воды");
  // At start the first tileset is the preview's.
  EXPECT_EQ(Messages.Messages, Strings{dry});
  EXPECT_EQ(TextTableOf(f.GenTilesetList).Selected, 0);
  const struct {
    const char* Step;
    std::function<void()> Make;
    Strings Said;
  } steps[] = {
      {"redraws", [&] {
         f.MirrorLeftRightRadio->click();
         Settle();
         f.PreviewZoomBar->setValue(3);
         Settle();
       }, {}},
      {"the same row again", [&] { ClickRow(f.GenTilesetList, 0); }, {}},
      {"a whole tileset", [&] { ClickRow(f.GenTilesetList, 1); }, {}},
      {"the first again", [&] { ClickRow(f.GenTilesetList, 0); }, {dry}},
      {"one without land", [&] { ClickRow(f.GenTilesetList, 2); }, {flat}},
      {"one without either", [&] { ClickRow(f.GenTilesetList, 3); }, {none}},
      {"3D on with it", [&] { Start3D(); }, {}},
      {"one without land in 3D", [&] { ClickRow(f.GenTilesetList, 2); }, {flat}},
      {"a rebuild in 3D", [&] {
         f.MirrorLeftRightRadio->click();
         Settle();
       }, {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Step);
    Messages.Messages.clear();
    step.Make();
    EXPECT_EQ(Messages.Messages, step.Said);
    EXPECT_EQ(TextTableOf(f.GenTilesetList).Selected, CurrentIndex());
  }
  EXPECT_GT(Record->Count("UploadVertices"), 1);
}

class PreviewPaint : public TPreviewTest {};

TEST_F(PreviewPaint, TheBoxDrawsTheWindowsPictureAndBuildsNothing) {
  TMainForm& f = StartRecorded();
  ASSERT_EQ(f.PreviewPicture.Width, 220);  // the zoom bar starts at 1
  TMapGenerator& gen = *Globals.Generator;
  ReleasePreview(gen);
  // Mark one pixel of the window's picture and look at the box.
  TBitmap8& picture = f.PreviewPicture;
  picture.At(7, 9) = 200;
  picture.Palette[200] = MakeRGBQuad(250, 10, 20);
  const QImage shown = f.GenPreviewBox->grab().toImage();
  EXPECT_EQ(shown.pixel(7, 9), qRgb(250, 10, 20));
  const TRGBQuad c = picture.Palette[picture.At(100, 100)];
  EXPECT_EQ(shown.pixel(100, 100), qRgb(c.Red, c.Green, c.Blue));
  EXPECT_EQ(gen.PreviewBitmap, nullptr);
  EXPECT_FALSE(f.PreviewDrawTimer->isActive());
  // In 3D the box leaves the picture to the view.
  Start3D();
  f.GenPreviewBox->grab();
  EXPECT_EQ(gen.PreviewBitmap, nullptr);
}

}  // namespace
