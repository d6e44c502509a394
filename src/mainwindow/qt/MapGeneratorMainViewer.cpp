// The map viewer: the page-show handler, the scale handler, the map view's
// drag, its paint and timer tick, and its commands.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include "mainwindow/Converter.h"
#include "mainwindow/MapViewer.h"
#include "mainwindow/qt/ControlCaptions.h"
#include "mainwindow/qt/CurrentMap.h"
#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mainwindow/qt/MapViewPaint.h"
#include "mainwindow/qt/TilesetPage.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "platform/FileUtils.h"
#include "platform/qt/PaintBox.h"

namespace {

// Keeps one rendered picture of the loaded map in Globals.MapViewBitmap and shows it, scaled and
// movable, in the viewer box. A change of scale or overlay drops that picture and starts
// MapViewTimer; the tick or a page show renders a missing one, and painting only draws what is
// cached. Renders from those two places first ask MayRun with the command class below. Mouse,
// paint and cell lookup share the offsets in Globals. The page-show handler also prepares the
// converter, tileset and generator pages, and one command saves previews.
constexpr TCommandClass kReadsMap{false, 0, kCurMap};
constexpr TCommandClass kReplacesMap{false, kCurMap, kCurWRX};
constexpr TCommandClass kMakesTilesets{false, kTilesets, 0};

// The overlay the view is rendered with: the pass colours while "Show
// passability" is ticked (made again when the map's views were dropped).
const TMapGrid* ViewOverlay(TMainForm& f) {
  if (!IsTicked(f.ShowPassCheck)) return nullptr;
  // An overlay already there is reused as it is; only CmdGenPassGrid fills it afresh.
  if (!f.PassOverlay) FillPassOverlay(*Globals.CurMap, f.PassOverlay);
  return f.PassOverlay.get();
}

// The view's picture of CurMap at the view's scale; none while the map is busy.
std::unique_ptr<TBitmap8> RenderView(TMainForm& f) {
  // Only the low byte of the scale reaches the renderer, so 257 would render as 1.
  return RenderMapBitmap(*Globals.CurMap, static_cast<uint8_t>(f.MapViewScale & 0xFF), ViewOverlay(f), nullptr,
                         f.Messages);
}

void ScaleToView(TMainForm& f, int32_t scale, QPushButton* button) {
  if (!CurMapLoaded()) return;
  Globals.MapViewBitmap.reset();
  f.MapViewScale = scale;
  {
    // The inner block ends the wait caption's life once the picture is made, before the timer
    // starts.
    TWaitCaption wait(button);
    Globals.MapViewBitmap = RenderView(f);
  }
  // The tick finds the picture already made and just repaints the box.
  TMainForm::StartTimer(f.MapViewTimer);
}

// One of the left, right and middle buttons alone, without Shift or Ctrl.
bool ExactlyOneButton(const TMouseArgs& args) {
  // Equality rather than a bit test: left and right held together match none of the three.
  const bool one = args.Buttons == Qt::LeftButton || args.Buttons == Qt::RightButton ||
                   args.Buttons == Qt::MiddleButton;
  return one && !(args.Modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
}

// Places the cached picture in the box by the view's rule.
void PlaceView(TMainForm& f) {
  const TBitmap8* picture = Globals.MapViewBitmap.get();
  if (!picture || !f.ViewerBox) return;
  // The result is written back, so the next drag step and the cell lookup start from the placed
  // offset, not the raw one.
  Globals.MapViewOffsetX = MapViewOffset(Globals.MapViewOffsetX, f.ViewerBox->width(), picture->Width);
  Globals.MapViewOffsetY = MapViewOffset(Globals.MapViewOffsetY, f.ViewerBox->height(), picture->Height);
}

void MakeTilesets(TMainForm& f) {
  // An existing collection is kept. After a refusal Tilesets stays null, so callers test it again.
  if (!Globals.Tilesets && MayRun(f, kMakesTilesets))
    Globals.Tilesets = NewTilesetCollection(Globals.StartDir, f.Messages);
}

void ShowViewerPage(TMainForm& f) {
  f.PickCornerMode = 0;
  // Runs before the render below, so a map just taken from CurWRX is drawn in this same call.
  if (f.MapSource == 2 && Globals.CurWRX && !CurMapLoaded() && MayRun(f, kReplacesMap))
    TellUser(f, ReplaceCurMapFromCurWRX(f));
  if (CurMapLoaded() && !Globals.MapViewBitmap && MayRun(f, kReadsMap)) {
    // Must come before RenderView: CmdGenPassGrid drops MapViewBitmap and would discard a picture
    // made earlier.
    if (IsTicked(f.ShowPassCheck)) DoCommand(f, "GenPassGrid");
    Globals.MapViewBitmap = RenderView(f);
  }
  if (f.ViewerBox) f.ViewerBox->update();
}

}  // namespace

void CmdCrPreview(TMainForm& f) {
  if (!CurMapLoaded()) return;
  const TKvoMap& gm = *Globals.CurMap;
  const std::string base = Globals.StartDir + NameStem(ExtractFileName(gm.FileName)) + "Preview";
  // Without the combo box the index is -1, the value Qt also gives for no selection.
  const uint8_t step = PreviewStep(f.PreviewSizeCombo ? f.PreviewSizeCombo->currentIndex() : -1);
  std::string failure;
  // With neither format ticked nothing is written and failure stays empty.
  if (IsTicked(f.PreviewPngRadio))
    failure = SaveMapPNG(gm, base + ".png", step);
  else if (IsTicked(f.PreviewJpgRadio))
    failure = SaveMapJPEG(gm, base, step, static_cast<uint8_t>(f.JpegQualityBar ? f.JpegQualityBar->value() : 50));
  TellUser(f, failure);
}

void CmdGenPassGrid(TMainForm& f) {
  if (!CurMapLoaded()) {
    f.PassOverlay.reset();
    return;
  }
  if (IsTicked(f.ShowPassCheck))
    FillPassOverlay(*Globals.CurMap, f.PassOverlay);
  else
    f.PassOverlay.reset();
  // The overlay's colours are part of the rendered picture, so ticking or unticking needs a new
  // one, which the timer tick makes.
  Globals.MapViewBitmap.reset();
  TMainForm::StartTimer(f.MapViewTimer);
}

void Cmd50ScaleToView(TMainForm& f) { ScaleToView(f, 2, f.ViewScale50Button); }
void CmdMaxScaleToView(TMainForm& f) { ScaleToView(f, 1, f.ViewScale100Button); }

void PageShow(TMainForm& f, QObject* page) {
  if (!page) return;
  if (page == f.ConverterPage) {
    SetControlHeight(f.HeaderOutGroup, 52);
    if (f.MapDirPathPanel) {
      f.MapDirPathPanel->SetText(QString::fromStdString(Globals.MapListDir));
      // The click comes after SetText, so its handler finds the new folder in the panel.
      ControlClick(f, f.MapDirPathPanel);
    }
  } else if (page == f.ViewerPage) {
    ShowViewerPage(f);
  } else if (page == f.TilesetsPage) {
    MakeTilesets(f);
    if (Globals.Tilesets) ShowTilesetList(f.TilesetList, false);
    if (CurMapLoaded() && f.SpriteCursorLabel) {
      f.SpriteCursorLabel->setText(QString::fromUtf8("В карте ") + QString::number(Globals.CurMap->SpriteCount) +
                                   QString::fromUtf8(" спрайтов"));
      FitControlCaption(f.SpriteCursorLabel);
    }
  } else if (page == f.GeneratorPage) {
    MakeTilesets(f);
    ShowGeneratorTilesets(f);
  }
}

void ScaleScroll(TMainForm& f, QObject* bar) {
  if (!bar) return;
  if (bar == f.ThreadsBar) {
    if (TMapGenerator* gen = Globals.Generator.get())
      GeneratorOptions(*gen).WorkerCountSetting = static_cast<uint8_t>(f.ThreadsBar->value());
  } else if (bar == f.ViewScaleBar) {
    f.MapViewScale = f.ViewScaleBar->value();
    // Unlike ScaleToView, this leaves the render to the tick. Until then the picture is null, so
    // mouse events are ignored and a paint only fills the background.
    Globals.MapViewBitmap.reset();
    TMainForm::StartTimer(f.MapViewTimer);
  }
}

void ViewerBoxMouse(TMainForm& f, const TMouseArgs& args) {
  const TBitmap8* picture = Globals.MapViewBitmap.get();
  if (!picture || !f.ViewerBox) return;
  if (ExactlyOneButton(args)) {
    // Moves by the distance since the last event: from LastX 100 to X 130, an offset of -50
    // becomes -20, before PlaceView applies its rule.
    Globals.MapViewOffsetX += args.X - Globals.MapViewLastX;
    Globals.MapViewOffsetY += args.Y - Globals.MapViewLastY;
    PlaceView(f);
    TMainForm::StartTimer(f.MapViewTimer);
    f.ViewerBox->update();  // the picture follows the mouse at once
  }
  // Recorded without a button held too, so a drag starts from the latest position and the picture
  // doesn't jump.
  Globals.MapViewLastX = args.X;
  Globals.MapViewLastY = args.Y;
  if (f.PickCornerMode && f.CaptureCellLabel && Globals.CurMap) {
    const TKvoMap& gm = *Globals.CurMap;
    // Uses the offset after any drag step above, so the cell matches the picture's new place.
    const int32_t x = MapViewCell(args.X, Globals.MapViewOffsetX, gm.ViewWidth, picture->Width);
    const int32_t y = MapViewCell(args.Y, Globals.MapViewOffsetY, gm.ViewHeight, picture->Height);
    f.CaptureCellLabel->setText(QString::number(x) + "x" + QString::number(y));
  }
}

void PaintViewerBox(TMainForm& f, QPainter& painter) {
  if (!f.ViewerBox) return;
  // The box may have been resized since the last placement, so the rule is applied again before
  // drawing.
  PlaceView(f);
  DrawMapView(painter, Globals.MapViewBitmap.get(), f.ViewerBox->size(), Globals.MapViewOffsetX,
              Globals.MapViewOffsetY, f.ViewerBox->palette().window());
}

void MapViewTimerTick(TMainForm& f) {
  // Stopping first makes each start give a single tick. If the map is busy or MayRun refuses, the
  // picture stays null and the box shows only background until something renders it.
  if (f.MapViewTimer) f.MapViewTimer->stop();
  if (!Globals.MapViewBitmap && CurMapLoaded() && !Globals.CurMap->Busy && MayRun(f, kReadsMap))
    Globals.MapViewBitmap = RenderView(f);
  if (f.ViewerBox) f.ViewerBox->update();
}
