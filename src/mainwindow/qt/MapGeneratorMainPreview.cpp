// The window's timers and their shared tick, the shared paint handler of the
// paint boxes, the 3D switch and the 3D commands, and the generator page's
// tileset list.
//
// A preview built with a tileset that lacks land or water sprites says so
// once per choice of that tileset.
//
// Redrawing is deferred: handlers start one-shot timers, and a timer that
// runs already is not started again, so requests within its interval merge
// into one tick. A tick that must wait ("the timer stays on") starts its
// timer again. Paint only draws pictures that ticks and change handlers made
// before; it builds, sizes and shows nothing.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "mainwindow/qt/ControlCaptions.h"
#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mainwindow/qt/TilesetPage.h"
#include "platform/Messages.h"
#include "platform/qt/BitmapImage.h"
#include "platform/qt/PaintBox.h"
#include "preview3d/qt/GL3DDevice.h"

namespace {



void Repaint(QWidget* box) {
  if (box) box->update();
}

T3DPreview& Preview() { return Globals.Preview3D; }

// What the ticks and the switch do to the shared objects, for the busy guard.
// DrawTemplate and GetPreview; the 3D switch too, which redraws at scale 2 first.
constexpr TCommandClass kSketchRedraw{false, kGenerator, kTilesets};

// The generator page making the first tileset current.
constexpr TCommandClass kTilesetChoice{false, kTilesets, 0};

// The smallest preview box the 3D switch makes.
constexpr int kMinPreviewBox = 10;

uint8_t ZoomScale(const TMainForm& f) { return static_cast<uint8_t>(std::clamp(f.PreviewZoomBar->value(), 1, 16)); }

// The label before the zoom bar takes the room its caption needs from the
// bar's left end ("Detalization" is longer than "Zoom").
void SetZoomCaption(TMainForm& f, const char* caption) {
  QLabel* label = f.PreviewZoomLabel;
  QScrollBar* bar = f.PreviewZoomBar;
  const int barRight = bar->x() + bar->width();
  const int most = barRight - label->x() - 40;  // the bar keeps 40 pixels
  label->setText(QString::fromLatin1(caption));
  label->resize(most, label->height());
  FitControlCaption(label);
  const int width = std::min(label->fontMetrics().horizontalAdvance(label->text()) + 2, most);
  label->resize(width, label->height());
  bar->setGeometry(label->x() + width, bar->y(), barRight - label->x() - width, bar->height());
}

// ---------------------------------------------------------------- the preview's tileset

// A preview was built with the run's tileset: what it lacks of land and
// water is told once, unless this tileset was told with the same lack last.
void TellTilesetLack(TMainForm& f) {
  const PTileset ts = CoastTilesetEntry(Globals.Tilesets.get());
  std::string lack = ts ? MissingTerrainSprites(*ts) : "";
  const bool told = f.PreviewTileset.lock() == ts && f.PreviewTilesetLack == lack;
  // Kept before the message box, whose event loop lets further ticks in.
  f.PreviewTileset = ts;
  f.PreviewTilesetLack = lack;
  if (!told && !lack.empty()) TellUser(f, Msg(TMsg::PreviewLacksTerrain, {lack}));
}

// The preview built anew with the current tileset: in 3D its textures are
// loaded again and the scene rebuilt, in 2D the sketch picture is taken
// again.
void PreviewTakesTileset(TMainForm& f) {
  T3DPreview& p = Preview();
  if (p.D3DActive) {
    ReleaseTextures3D(p);
    (void)LoadTextures3D(p, Globals.Tilesets.get(), f.Messages);
    TMainForm::StartTimer(f.GeneratorWaitTimer);
  } else {
    if (TMapGenerator* gen = Globals.Generator.get()) ReleasePreview(*gen);
    TMainForm::StartTimer(f.PreviewDrawTimer);
  }
}

// The row of the run's tileset selected in the generator page's list.
void SelectGeneratorTilesetRow(TMainForm& f) {
  QTreeWidget* list = f.GenTilesetList;
  const TTilesetCollection* coll = Globals.Tilesets.get();
  if (!list || !coll) return;
  const TTileset* ts = CoastTileset(coll);
  for (size_t i = 0; i < coll->Items.size(); ++i)
    if (coll->Items[i].get() == ts) {
      if (QTreeWidgetItem* row = list->topLevelItem(static_cast<int>(i))) list->setCurrentItem(row);
      return;
    }
  list->clearSelection();
}

// ---------------------------------------------------------------- ticks

void OnPreviewRegenTimer(TMainForm& f) {
  T3DPreview& p = Preview();
  if (p.D3DActive && p.D3DBusy) return f.PreviewRegenTimer->start();  // ticks again
  f.PreviewRegenTimer->stop();
  if (TMapGenerator* gen = IdleGenerator(); gen && MayRun(f, kSketchRedraw)) {
    GeneratorOptions(*gen).TilesetColoredPreview = IsTicked(f.TilesetColouredCheck) ? 1 : 0;
    RedrawSketch(f, *gen, ZoomScale(f));
  }
  if (p.D3DActive)
    TMainForm::StartTimer(f.GeneratorWaitTimer);
  else
    RepaintGenPreview(f);
}

void OnPictureRepaintTimer(TMainForm& f) {
  f.PictureRepaintTimer->stop();
  Repaint(f.PictureBox);
}

void OnStrokeSettleTimer(TMainForm& f) {
  f.StrokeSettleTimer->stop();
  TMainForm::StartTimer(f.PreviewRegenTimer);
}

void OnResizeTimer(TMainForm& f) {
  f.ResizeTimer->stop();
  DoCommand(f, "Fresize");
}

// The sketch picture of the generator copied into the window's picture, the
// box sized to it. Nothing is built while a compile runs (its sketch is the
// scale-16 one). A tick inside the 3D switch (its message boxes) waits for
// its end: the switch sizes the box for the 3D view.
void OnPreviewDrawTimer(TMainForm& f) {
  if (f.Switching3D) return f.PreviewDrawTimer->start();  // ticks again
  f.PreviewDrawTimer->stop();
  if (Preview().D3DActive) return;
  TMapGenerator* gen = IdleGenerator();
  if (!gen || !MayRun(f, kSketchRedraw)) return;
  const TTileset* ts = Globals.Tilesets ? Globals.Tilesets->Current : nullptr;
  const TBitmap8* sketch = GetPreview(*gen, IsTicked(f.PreviewGridCheck), ts);
  f.PreviewPicture = sketch ? *sketch : TBitmap8{};
  f.LandBrushColor = gen->Settings.HandBack.LandBrushColor;
  f.WaterBrushColor = gen->Settings.HandBack.WaterBrushColor;
  if (f.PreviewPicture.Width > 0 && f.PreviewPicture.Height > 0)
    f.GenPreviewBox->resize(f.PreviewPicture.Width, f.PreviewPicture.Height);
  Repaint(f.GenPreviewBox);
  TellTilesetLack(f);
}

void OnRender3DTimer(TMainForm& f) {
  T3DPreview& p = Preview();
  if (!p.D3DActive) return f.Render3DTimer->stop();
  if (p.D3DBusy) return f.Render3DTimer->start();  // a scene is being built: ticks again
  f.Render3DTimer->stop();
  p.D3DBusy = 1;
  Render3D(p);
}

void OnFpsFrameTimer(TMainForm&) {
  T3DPreview& p = Preview();
  if (!p.D3DActive || p.D3DBusy || !CountFpsFrame(Globals.Fps)) return;
  p.D3DBusy = 1;
  Render3D(p);
}

void OnFpsClockTimer(TMainForm& f) {
  const std::optional<std::string> result = FpsClockTick(Globals.Fps, Preview().D3DVertexCount);
  if (!result) return;
  f.FpsFrameTimer->stop();
  f.FpsClockTimer->stop();
  TellUser(f, *result);
}

void OnGeneratorWaitTimer(TMainForm& f) {
  f.GeneratorWaitTimer->stop();
  if (Preview().D3DActive)
    Toggle3DPreview(f, nullptr);
  else
    TMainForm::StartTimer(f.PreviewDrawTimer);
}

struct TTickRow {
  QTimer* TMainForm::*Timer;
  void (*Tick)(TMainForm&);
};
constexpr TTickRow kTicks[] = {
    {&TMainForm::PreviewRegenTimer, OnPreviewRegenTimer},
    {&TMainForm::MapViewTimer, MapViewTimerTick},
    {&TMainForm::PictureRepaintTimer, OnPictureRepaintTimer},
    {&TMainForm::StrokeSettleTimer, OnStrokeSettleTimer},
    {&TMainForm::ResizeTimer, OnResizeTimer},
    {&TMainForm::PreviewDrawTimer, OnPreviewDrawTimer},
    {&TMainForm::Render3DTimer, OnRender3DTimer},
    {&TMainForm::FpsFrameTimer, OnFpsFrameTimer},
    {&TMainForm::FpsClockTimer, OnFpsClockTimer},
    {&TMainForm::GeneratorWaitTimer, OnGeneratorWaitTimer},
};

// ---------------------------------------------------------------- paint

void DrawImage(QPainter& painter, const QImage& image) {
  if (!image.isNull()) painter.drawImage(0, 0, image);
}

void PaintGenPreview(TMainForm& f, QPainter& painter) {
  FillPaintBox(f.GenPreviewBox, painter);
  // In 3D the view covers the box and shows the last frame itself.
  if (!Preview().D3DActive) DrawImage(painter, WrapBitmap8(f.PreviewPicture));
}

constexpr TPaintBox* TMainForm::*kMaketLayerBoxes[] = {&TMainForm::MaketLayer1Box, &TMainForm::MaketLayer2Box,
                                                        &TMainForm::MaketLayer3Box, &TMainForm::MaketLayer4Box,
                                                        &TMainForm::MaketLayer5Box};

// The maket and what its last click made; false for any other box.
bool PaintMaketBox(TMainForm& f, QObject* box, QPainter& painter) {
  if (box == f.MaketBox) {
    FillPaintBox(box, painter);
    if (Globals.SpriteGenerator)
      DrawImage(painter,
                WrapBitmapRGB(DrawMaketLevel(*Globals.SpriteGenerator, 0, f.MaketBox->width(), f.MaketBox->height())));
    return true;
  }
  for (size_t k = 0; k < std::size(kMaketLayerBoxes); ++k)
    if (box == f.*kMaketLayerBoxes[k]) {
      FillPaintBox(box, painter);
      DrawImage(painter, WrapBitmapRGB(f.MaketLevelPictures[k]));
      return true;
    }
  if (box == f.MaketResultBox) {
    FillPaintBox(box, painter);
    DrawImage(painter, WrapBitmap8(f.MaketResultPicture));
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- 3D switch

// The mesh is built from the sketch at the bar's scale: a compile leaves its
// scale-16 sketch behind (a mesh of millions of vertices).
void SketchAtZoom(TMainForm& f, TMapGenerator& gen) {
  if (gen.SketchScale != ZoomScale(f)) RedrawSketch(f, gen, ZoomScale(f));
}

// Step 6: the box takes the right panel below the buttons, at least 10 x 10.
void SizePreviewBox(TMainForm& f) {
  QWidget* box = f.GenPreviewBox;
  const int h = f.GenRightPanel->height() - 20 - f.GenButtonsPanel->height();
  if (h < box->height()) box->setGeometry(1, 1, kMinPreviewBox, kMinPreviewBox);
  box->resize(std::max(kMinPreviewBox, f.GenRightPanel->width() - 20), std::max(kMinPreviewBox, h));
}

class TSwitchScope {
 public:
  explicit TSwitchScope(TMainForm& f) : f_(f) { f_.Switching3D = true; }
  ~TSwitchScope() { f_.Switching3D = false; }
  TSwitchScope(const TSwitchScope&) = delete;
  TSwitchScope& operator=(const TSwitchScope&) = delete;

 private:
  TMainForm& f_;
};

}  // namespace

// ---------------------------------------------------------------- handlers

void TimerTick(TMainForm& f, QObject* sender) {
  for (const TTickRow& row : kTicks)
    if (sender && sender == f.*(row.Timer)) return row.Tick(f);
}

void FillPaintBox(QObject* box, QPainter& painter) {
  if (auto* w = qobject_cast<QWidget*>(box)) painter.fillRect(w->rect(), w->palette().window());
}

void PaintBoxes(TMainForm& f, QObject* box, QPainter& painter) {
  if (!box) return;
  if (box == f.GenPreviewBox) return PaintGenPreview(f, painter);
  if (PaintMaketBox(f, box, painter)) return;
  if (box == f.ViewerBox) return PaintViewerBox(f, painter);
  if (box == f.ConvPreviewBox) return PaintConvPreviewBox(f, painter);
  PaintTilesetPageBox(f, box, painter);
}

void ShowMaketPipeline(TMainForm& f) {
  TSpriteGenerator* sg = Globals.SpriteGenerator.get();
  if (!sg) return;
  for (size_t k = 0; k < std::size(kMaketLayerBoxes); ++k) {
    TPaintBox* box = f.*kMaketLayerBoxes[k];
    f.MaketLevelPictures[k] = DrawMaketLevel(*sg, static_cast<int>(k) + 1, box->width(), box->height());
    box->update();
  }
  f.MaketInfoLabel->setText(QString::number(sg->Dominant));
  std::unique_ptr<TBitmap8> result = SpritePreviewBitmap(*sg, 2);
  f.MaketResultPicture = result ? *result : TBitmap8{};
  f.MaketResultBox->update();
  f.MaketBox->update();
}

void RepaintGenPreview(TMainForm& f) {
  TMainForm::StartTimer(Preview().D3DActive ? f.Render3DTimer : f.PreviewDrawTimer);
}

std::function<std::unique_ptr<I3DDevice>(QWidget* box)> Default3DDeviceFactory(TMainForm& form) {
  TMainForm* f = &form;
  return [f](QWidget* box) {
    return CreateGL3DDevice(box, [f] {
      if (!f->Destroying) TMainForm::StartTimer(f->Render3DTimer);
    });
  };
}

void Toggle3DPreview(TMainForm& f, QObject* sender) {
  // Its message boxes run the event loop: a rebuild asked for meanwhile
  // comes after it.
  if (f.Switching3D) return TMainForm::StartTimer(f.GeneratorWaitTimer);
  T3DPreview& p = Preview();
  TMapGenerator* gen = Globals.Generator.get();
  // 1. A compile runs: a click is told so; the rebuild waits for its end.
  if (gen && gen->Idle == 0) {
    if (sender) return TellUser(f, kGeneratorBusy3D);
    return TMainForm::StartTimer(f.GeneratorWaitTimer);
  }
  const TSwitchScope switching(f);
  // 2. Off.
  if (!IsTicked(f.Switch3DCheck)) {
    SetZoomCaption(f, "Zoom");
    f.PreviewGridCheck->setEnabled(true);
    if (p.D3DActive) {
      p.D3DActive = 0;
      Release3D(p);
      p.D3DBusy = 0;
    }
    TMainForm::StartTimer(f.PreviewRegenTimer);
    return;
  }
  if (!MayRun(f, kSketchRedraw)) {
    if (!sender) TMainForm::StartTimer(f.GeneratorWaitTimer);
    return;
  }
  // 3. On: the sketch at scale 2, the bar set without a scroll event.
  if (!p.D3DActive) {
    if (f.PreviewZoomBar->value() != 2) {
      const QSignalBlocker quiet(f.PreviewZoomBar);
      f.PreviewZoomBar->setValue(2);
    }
    if (gen) RedrawSketch(f, *gen, 2);
  }
  // 4. The bar sets the mesh detail now.
  SetZoomCaption(f, "Detalization");
  f.PreviewGridCheck->setEnabled(false);
  // 5.
  if (p.D3DBusy) return;
  // 6.
  SizePreviewBox(f);
  // 7. Device and textures; without textures the relief shows its light.
  if (!p.D3DActive) {
    if (!Init3D(p, f.DeviceFactory ? f.DeviceFactory(f.GenPreviewBox) : nullptr)) return TellUser(f, kUnableInit3D);
    if (!LoadTextures3D(p, Globals.Tilesets.get(), f.Messages)) TellUser(f, kUnableInitTextures);
    p.D3DActive = 1;
  }
  if (!gen) return;
  // 8.-10. The mesh; after a failure frames and rebuilds wait until 3D is
  // switched off and on.
  SketchAtZoom(f, *gen);
  ReleaseVertexBuffer3D(p);
  p.D3DBusy = 1;
  if (!BuildTerrainMesh(p, *gen)) return TellUser(f, kUnableInitVertices);
  UpdateView3D(p);
  p.D3DBusy = 0;
  TMainForm::StartTimer(f.Render3DTimer);
  TellTilesetLack(f);
}

// ---------------------------------------------------------------- commands

void CmdSetD3DFillmode(TMainForm& f) { Preview().D3DFillMode = IsTicked(f.WireframeCheck) ? kFillWireframe : kFillSolid; }

void CmdChangeTileset(TMainForm& f) {
  TMapGenerator* gen = Globals.Generator.get();
  // The synthesis of a running compile reads the current tileset.
  if (gen && gen->Idle == 0) return TellUser(f, kGeneratorBusy3D);
  TTilesetCollection* tilesets = Globals.Tilesets.get();
  if (!tilesets || !f.GenTilesetList) return;
  SelectTilesetFromList(*tilesets, TextTableOf(f.GenTilesetList),
                        Globals.SpriteGenerator ? &Globals.SpriteGenerator->Palette : nullptr);
  // A click that leaves no row selected keeps the current tileset: its row
  // is selected again.
  SelectGeneratorTilesetRow(f);
  PreviewTakesTileset(f);
}

void ShowGeneratorTilesets(TMainForm& f) {
  TTilesetCollection* coll = Globals.Tilesets.get();
  if (!coll || !f.GenTilesetList) return;
  // The compile takes the first tileset when none is current; so does the
  // preview from now on (not while a compile holds the collection).
  TMapGenerator* gen = IdleGenerator();
  if (gen && !coll->Current && !coll->Items.empty() && MayRun(f, kTilesetChoice)) SelectTileset(*coll, 0);
  ShowTilesetList(f.GenTilesetList, false);
  SelectGeneratorTilesetRow(f);
  if (gen && f.PreviewTileset.lock() != CoastTilesetEntry(coll) && MayRun(f, kSketchRedraw)) PreviewTakesTileset(f);
}

void CmdRetextureD3DPrev(TMainForm& f) {
  TMapGenerator* gen = Globals.Generator.get();
  // During a compile its grids are the scale-16 ones: the radios only store
  // the size, which the next scene takes.
  if (gen && gen->Idle == 0) return;
  T3DPreview& p = Preview();
  if (p.D3DDevice) {
    const int32_t released = ReleaseTextures3D(p);
    ReleaseVertexBuffer3D(p);
    if (released > 0) {
      (void)LoadTextures3D(p, Globals.Tilesets.get(), f.Messages);
      if (gen) {
        SketchAtZoom(f, *gen);
        (void)BuildTerrainMesh(p, *gen);
      }
    }
  }
  TMainForm::StartTimer(f.GeneratorWaitTimer);
}

void CmdD3DTestStart(TMainForm& f) {
  if (!Preview().D3DActive) return TellUser(f, kEnable3DFirst);
  StartFpsTest(Globals.Fps);
  TMainForm::StartTimer(f.FpsFrameTimer);
  TMainForm::StartTimer(f.FpsClockTimer);
}

void CmdRedrawPrev(TMainForm& f) {
  if (TMapGenerator* gen = Globals.Generator.get()) ReleasePreview(*gen);
  TMainForm::StartTimer(f.GeneratorWaitTimer);
}
