// The mouse handlers of hand painting, the 3D camera and picking, and of the
// other boxes that share them: the picture drag, pass editing and obstacle
// capture on the map view, the obstacle editor's cell removal and the maket.
//
// Qt grabs the mouse on a press, so a drag goes on reporting moves from
// outside the box: strokes, marks and picks are taken only inside it (the
// camera still moves). While a compile runs the generator's grids are its
// scale-16 ones: the preview box then adds nothing.
#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "mainwindow/EditNumber.h"
#include "mainwindow/MapViewer.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "platform/qt/PaintBox.h"

namespace {


std::string ToStd(const QString& s) { return s.toUtf8().toStdString(); }

bool Inside(const QWidget* box, const TMouseArgs& a) {
  return box && a.X >= 0 && a.Y >= 0 && a.X < box->width() && a.Y < box->height();
}

// The stroke value of a click: land for the left button only, water for the
// right button only, none for anything else.
std::optional<uint8_t> StrokeValue(int32_t flags) {
  if (flags == kMouseLeft) return kSketchLand;
  if (flags == kMouseRight) return kSketchWater;
  return std::nullopt;
}

// A game map holds at most this many sprites.
constexpr uint32_t kMaxMapSprites = 0xFFFF;

// What painting on the preview box changes, for the busy guard.
constexpr TCommandClass kPaint{false, kGenerator, 0};
constexpr TCommandClass kPassEdit{false, kCurMap, 0};
constexpr TCommandClass kCapture{false, kTilesets, kCurMap};
constexpr TCommandClass kObstacleEdit{false, kTilesets, 0};
constexpr TCommandClass kMaketEdit{false, kSpriteGenerator, kTilesets};

// The generator when strokes may be added now.
TMapGenerator* PaintableGenerator(TMainForm& f) {
  TMapGenerator* gen = IdleGenerator();
  return gen && MayRun(f, kPaint) ? gen : nullptr;
}

// Pen: the land brush size, negative when the stroke is not to be mirrored.
int16_t Pen(const TMainForm& f) {
  const int size = f.LandBrushSizeBar->value();
  return static_cast<int16_t>(IsTicked(f.BrushMirrorCheck) ? size : -size);
}
uint8_t MarkLevel(const TMainForm& f) {
  return static_cast<uint8_t>(f.MountainLevelBar->maximum() - f.MountainLevelBar->value());
}
uint8_t MarkSize(const TMainForm& f) { return static_cast<uint8_t>(f.MountainBrushSizeBar->value()); }

bool SinglePlacing(const TMainForm& f) { return IsTicked(f.BrushSingleRadio) && IsTicked(f.PaintLandRadio); }
bool ContinuousPlacing(const TMainForm& f) { return IsTicked(f.BrushContinuousRadio) && IsTicked(f.PaintLandRadio); }

// The palette entry of a 0x00RRGGBB colour: the first equal one, else the nearest.
uint8_t PaletteIndexOf(const TPalette& palette, uint32_t colour) {
  const int r = static_cast<int>(colour >> 16 & 0xFF), g = static_cast<int>(colour >> 8 & 0xFF),
            b = static_cast<int>(colour & 0xFF);
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const int dr = palette[i].Red - r, dg = palette[i].Green - g, db = palette[i].Blue - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

// A filled ellipse in the box from (left, top) to (right, bottom), the right
// and bottom edges outside it, clipped to the picture.
void FillEllipse(TBitmap8& bmp, int left, int top, int right, int bottom, uint8_t index) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right == left || bottom == top) return;
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  for (int y = std::max(top, 0); y < std::min(bottom, bmp.Height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, bmp.Width); ++x) {
      const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0) bmp.At(x, y) = index;
    }
}

// The brush mark of a continuous stroke at (x, y) of radius r (at least 1)
// on the window's sketch picture.
void PaintBrushMark(TMainForm& f, int x, int y, int r, uint32_t colour) {
  TBitmap8& bmp = f.PreviewPicture;
  if (bmp.Width <= 0 || bmp.Height <= 0) return;
  r = std::max(r, 1);
  FillEllipse(bmp, x - r + 4, y - r + 4, x + r, y + r, PaletteIndexOf(bmp.Palette, colour));
  f.GenPreviewBox->update();
}

// ---------------------------------------------------------------- the preview box

void GenPreviewDown(TMainForm& f, const TMouseArgs& a) {
  if (!IsTicked(f.ManualPaintCheck)) return;
  TMapGenerator* gen = PaintableGenerator(f);
  if (!gen) return;
  const std::optional<uint8_t> value = StrokeValue(MouseFlags(a));
  T3DPreview& p = Globals.Preview3D;
  if (p.D3DActive) {
    TGridPoint cell;
    if (!SinglePlacing(f) || !Inside(f.GenPreviewBox, a) || !PickCell3D(p, a.X, a.Y, cell)) return;
    if (value) AddWholeCellStrokeAtCell(*gen, cell.X, cell.Y, *value, Pen(f));
    f.StrokePending = 1;
    return;
  }
  if (SinglePlacing(f) && value && Inside(f.GenPreviewBox, a)) AddWholeCellStrokeAtPixel(*gen, a.X, a.Y, *value, Pen(f));
  f.StrokePending = 1;
}

void GenPreviewMove3D(TMainForm& f, const TMouseArgs& a) {
  T3DPreview& p = Globals.Preview3D;
  const int32_t flags = MouseFlags(a);
  TGridPoint cell;
  const bool found = Inside(f.GenPreviewBox, a) && PickCell3D(p, a.X, a.Y, cell);
  if (MoveCamera3D(p, a.X, a.Y, flags)) TMainForm::StartTimer(f.Render3DTimer);
  if (!found || !IsTicked(f.ManualPaintCheck)) return;
  const std::optional<uint8_t> value = StrokeValue(flags);
  if (!value) return;
  TMapGenerator* gen = PaintableGenerator(f);
  if (!gen) return;
  if (IsTicked(f.PaintMountainRadio)) {
    AddReliefMarkAtCell(*gen, cell.X, cell.Y, *value == kSketchLand ? MarkLevel(f) : 1, MarkSize(f));
  } else if (ContinuousPlacing(f)) {
    AddStrokeAtCell(*gen, cell.X, cell.Y, *value, Pen(f));
  } else {
    return;
  }
  TMainForm::StartTimer(f.PreviewRegenTimer);
}

void GenPreviewMove2D(TMainForm& f, const TMouseArgs& a) {
  if (!IsTicked(f.ManualPaintCheck) || !Inside(f.GenPreviewBox, a)) return;
  const std::optional<uint8_t> value = StrokeValue(MouseFlags(a));
  if (!value) return;
  TMapGenerator* gen = PaintableGenerator(f);
  if (!gen) return;
  if (IsTicked(f.PaintMountainRadio)) {
    // The marks show with the next redraw of the sketch.
    AddReliefMarkAtPixel(*gen, a.X, a.Y, *value == kSketchLand ? MarkLevel(f) : 1, MarkSize(f));
    return;
  }
  if (!ContinuousPlacing(f)) return;
  AddStrokeAtPixel(*gen, a.X, a.Y, *value, Pen(f));
  const int size = f.LandBrushSizeBar->value();
  if (*value == kSketchLand)
    PaintBrushMark(f, a.X, a.Y, 4 * static_cast<int>(std::trunc(gen->SketchScale * size / 10.0)), f.LandBrushColor);
  else
    PaintBrushMark(f, a.X, a.Y, 4 * static_cast<int>(std::trunc(f.PreviewZoomBar->value() * size / 10.0)),
                   f.WaterBrushColor);
}

// ---------------------------------------------------------------- the other boxes

void PictureDrag(TMainForm& f, const TMouseArgs& a) {
  if (MouseFlags(a) == kMouseRight) {
    Globals.PictureOffsetX += a.X - Globals.PictureLastX;
    Globals.PictureOffsetY += a.Y - Globals.PictureLastY;
    TMainForm::StartTimer(f.PictureRepaintTimer);
  }
  Globals.PictureLastX = a.X;
  Globals.PictureLastY = a.Y;
}

// The pass type of the pass radios.
uint8_t EditedPass(const TMainForm& f) {
  if (IsTicked(f.PassWaterRadio)) return 1;
  if (IsTicked(f.PassCoastRadio)) return 2;
  if (IsTicked(f.PassBlockedRadio)) return 3;
  return 0;
}

// "Set current": the cell gets its own copy of its sprite with the pass;
// "Set similar": the sprite itself, and so every cell that shows it.
void EditPass(TMainForm& f, TKvoMap& gm, int cx, int cy) {
  if (!MayRun(f, kPassEdit)) return;
  const uint16_t sprite = gm.Cell(cx, cy);
  if (sprite >= gm.SpriteCount) return;
  const uint8_t pass = EditedPass(f);
  if (IsTicked(f.PassCurrentCheck)) {
    if (gm.SpriteCount >= kMaxMapSprites) return;  // the count and the cell indexes are 16-bit
    if (sprite >= gm.Sprites.size()) return;
    const TSpriteTile copy = gm.Sprites[sprite];
    const int32_t added = AddSprite(gm, copy);
    gm.Sprites[added].Pass = pass;
    gm.PassTable[added] = pass;
    gm.Cell(cx, cy) = static_cast<uint16_t>(added);
  } else {
    if (sprite < gm.Sprites.size()) gm.Sprites[sprite].Pass = pass;
    if (sprite < gm.PassTable.size()) gm.PassTable[sprite] = pass;
  }
  DoCommand(f, "GenPassGrid");
}

// An obstacle of the capture size whose upper-left cell is (cx, cy), from
// the map's cells, into the current tileset's temporary obstacle.
void CaptureObstacle(TMainForm& f, const TKvoMap& gm, int cx, int cy) {
  const int32_t w = EditNumber(ToStd(f.CaptureWidthEdit->text()), "0");
  const int32_t h = EditNumber(ToStd(f.CaptureHeightEdit->text()), "0");
  if (w < 1 || h < 1 || w > kMapSize || h > kMapSize) return;
  TTileset* ts = Globals.Tilesets ? Globals.Tilesets->Current : nullptr;
  if (!ts) {
    if (f.Messages) f.Messages->ShowMessage(kNoCurrentTileset);
    return;
  }
  if (!MayRun(f, kCapture)) return;
  ResetTempObstacle(*ts, w, h);
  f.ObstacleWidthEdit->setText(f.CaptureWidthEdit->text());
  f.ObstacleHeightEdit->setText(f.CaptureHeightEdit->text());
  for (int x = cx; x < cx + w && x < gm.ViewWidth; ++x)
    for (int y = cy; y < cy + h && y < gm.ViewHeight; ++y) {
      const uint16_t sprite = gm.Cell(x, y);
      if (sprite < gm.SpriteCount && sprite < gm.Sprites.size())
        AddTileToTempObstacle(*ts, x - cx, y - cy, gm.Sprites[sprite]);
    }
  TilesetPageBoxChanged(f, f.ObstacleEditBox);
}

void ViewerDown(TMainForm& f, const TMouseArgs& a) {
  const TBitmap8* bmp = Globals.MapViewBitmap.get();
  TKvoMap* gm = Globals.CurMap.get();
  if (!bmp || !gm || bmp->Width <= 0 || bmp->Height <= 0) return;
  // The map's working size: a stored width may exceed the 112 x 112 grids.
  const int w = std::min<int>(gm->ViewWidth, kMapSize), h = std::min<int>(gm->ViewHeight, kMapSize);
  if (a.X < Globals.MapViewOffsetX || a.Y < Globals.MapViewOffsetY) return;
  const int cx = MapViewCell(a.X, Globals.MapViewOffsetX, w, bmp->Width);
  const int cy = MapViewCell(a.Y, Globals.MapViewOffsetY, h, bmp->Height);
  if (cx >= w || cy >= h) return;
  if ((IsTicked(f.PassSimilarCheck) || IsTicked(f.PassCurrentCheck)) && MouseFlags(a) == kMouseLeft && gm->Loaded)
    EditPass(f, *gm, cx, cy);
  else if (f.PickCornerMode)
    CaptureObstacle(f, *gm, cx, cy);
}

void ObstacleCellRemove(TMainForm& f) {
  TTileset* ts = Globals.Tilesets ? Globals.Tilesets->Current : nullptr;
  if (!ts || !MayRun(f, kObstacleEdit)) return;
  RemoveTempObstacleCell(*ts, Globals.ObstacleMouseX, Globals.ObstacleMouseY);
  TilesetPageBoxChanged(f, f.ObstacleEditBox);
}

// Any button toggles the maket cell under the mouse; the pipeline then runs
// through and every level and the result are shown.
void MaketToggle(TMainForm& f, const TMouseArgs& a) {
  TSpriteGenerator* sg = Globals.SpriteGenerator.get();
  const QWidget* box = f.MaketBox;
  if (!sg || !Inside(box, a) || !MayRun(f, kMaketEdit)) return;
  const int column = kMaketSize * a.X / box->width(), row = kMaketSize * a.Y / box->height();
  uint8_t& cell = sg->Maket[column][row];
  cell = cell == 1 ? 0 : 1;
  GenerateFromMaket(*sg, Globals.Tilesets.get(), 7, 0);
  ShowMaketPipeline(f);
}

}  // namespace

int32_t MouseFlags(const TMouseArgs& a) {
  int32_t flags = 0;
  if (a.Buttons & Qt::LeftButton) flags |= kMouseLeft;
  if (a.Buttons & Qt::RightButton) flags |= kMouseRight;
  if (a.Modifiers & Qt::ShiftModifier) flags |= kMouseShift;
  if (a.Modifiers & Qt::ControlModifier) flags |= kMouseCtrl;
  if (a.Buttons & Qt::MiddleButton) flags |= kMouseMiddle;
  if (a.Buttons & Qt::XButton1) flags |= kMouseExtra1;
  if (a.Buttons & Qt::XButton2) flags |= kMouseExtra2;
  return flags;
}

void PreviewMouseDown(TMainForm& f, QObject* sender, const TMouseArgs& args) {
  if (!sender) return;
  if (sender == f.GenPreviewBox) return GenPreviewDown(f, args);
  if (sender == f.PictureBox) return PictureDrag(f, args);
  if (sender == f.ViewerBox) return ViewerDown(f, args);
  if (sender == f.ObstacleEditBox) return ObstacleCellRemove(f);
  if (sender == f.MaketBox) return MaketToggle(f, args);
}

void PreviewMouseMove(TMainForm& f, QObject* sender, const TMouseArgs& args) {
  if (!sender || sender != f.GenPreviewBox) return;
  if (Globals.Preview3D.D3DActive)
    GenPreviewMove3D(f, args);
  else
    GenPreviewMove2D(f, args);
}

void PreviewMouseUp(TMainForm& f, QObject* sender, const TMouseArgs& args) {
  if (!sender) return;
  if (sender == f.GenPreviewBox) {
    if (!IsTicked(f.ManualPaintCheck)) return;
    if (f.StrokePending) TMainForm::StartTimer(f.StrokeSettleTimer);
    f.StrokePending = 0;
  } else if (sender == f.TilesetSpritesBox) {
    f.TilesetMouseX = static_cast<int16_t>(args.X);
    f.TilesetMouseY = static_cast<int16_t>(args.Y);
  }
}
