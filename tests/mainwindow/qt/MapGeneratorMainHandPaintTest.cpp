// The shared mouse handlers: hand painting and relief marks on the 2D sketch
// and in the 3D view (a recording device answers the picks), the camera
// drags, pass editing and obstacle capture on the map view, the obstacle
// editor's removal, the maket, the picture drag and the tileset view.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "mainwindow/qt/PreviewFixture.h"

namespace {

TGridPoint P(int32_t x, int32_t y) { return MakePoint(x, y); }
std::string Text(const TGridPoint& p) { return "(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")"; }

// The strokes the generator holds, as text.
std::vector<std::string> Strokes(const TMapGenerator& gen) {
  std::vector<std::string> out;
  for (int32_t i = 0; i <= gen.StrokeHigh; ++i)
    out.push_back(Text(gen.StrokeCells[i]) + " " + std::to_string(gen.StrokeValues[i]) + " " +
                  std::to_string(gen.StrokePens[i]));
  return out;
}
std::string Stroke(TGridPoint cell, int value, int pen) {
  return Text(cell) + " " + std::to_string(value) + " " + std::to_string(pen);
}

class HandPaint2D : public TPreviewTest {
 protected:
  // "Empty map" at s = 2 in the plain preview colours, with manual painting on.
  TMainForm& StartEmptyMap() {
    TMainForm& f = StartRecorded();
    f.TilesetColouredCheck->setChecked(false);
    f.TemplateEmptyRadio->click();
    f.PreviewZoomBar->setValue(2);
    Settle();
    EXPECT_EQ(Globals.Generator->SketchScale, 2);
    EXPECT_EQ(f.PreviewPicture.Width, 440);
    f.ManualPaintCheck->setChecked(true);
    return f;
  }
};

TEST_F(HandPaint2D, ALeftDragRecordsItsCellsAndPaintsLandAfterTheRedraw) {
  TMainForm& f = StartEmptyMap();
  TMapGenerator& gen = *Globals.Generator;
  ASSERT_TRUE(f.BrushContinuousRadio->isChecked());
  ASSERT_TRUE(f.BrushMirrorCheck->isChecked());
  QWidget* box = f.GenPreviewBox;
  const QPoint drag[] = {{40, 40}, {44, 41}, {48, 43}, {60, 60}, {61, 75}};
  Press(box, 40, 40, Qt::LeftButton);
  EXPECT_EQ(gen.StrokeHigh, -1);  // continuous placing paints on moves
  std::vector<std::string> expected;
  for (const QPoint& at : drag) {
    Move(box, at.x(), at.y(), Qt::LeftButton);
    expected.push_back(Stroke(P(at.x() / 4 + 1, at.y() / 4 + 1), kSketchLand, 10));
  }
  EXPECT_EQ(Strokes(gen), expected);
  // The brush marks are on the window's picture at once, in the land colour.
  const TBitmap8& picture = f.PreviewPicture;
  const uint32_t water = QuadToRGB(picture.Palette[picture.At(300, 300)]);
  for (const QPoint& at : drag) EXPECT_EQ(QuadToRGB(picture.Palette[picture.At(at.x(), at.y())]), f.LandBrushColor);
  EXPECT_EQ(QuadToRGB(picture.Palette[picture.At(40, 100)]), water);
  Release(box, 61, 75, Qt::LeftButton);
  EXPECT_TRUE(f.StrokeSettleTimer->isActive());
  Settle();
  // Each subcell under a mouse position is land; land lies only under the brush.
  const int s = gen.SketchScale;
  for (const QPoint& at : drag) EXPECT_EQ(gen.SketchGrid.At(s + 2 + at.x() / 2, s + 2 + at.y() / 2), kSketchLand);
  int land = 0;
  for (int x = 0; x < gen.SketchGrid.Columns; ++x)
    for (int y = 0; y < gen.SketchGrid.Rows; ++y) {
      if (gen.SketchGrid.At(x, y) != kSketchLand) continue;
      ++land;
      bool near = false;
      for (const QPoint& at : drag) {
        const int cx = (at.x() / 4 + 1) * s + s, cy = (at.y() / 4 + 1) * s + s;
        near = near || std::hypot(x - cx, y - cy) <= 5.0;
      }
      EXPECT_TRUE(near) << x << ", " << y;
    }
  EXPECT_GT(land, 0);
  // The picture now shows the sketch again, land under the strokes.
  EXPECT_EQ(QuadToRGB(picture.Palette[picture.At(44, 41)]), f.LandBrushColor);
}

TEST_F(HandPaint2D, TheRightButtonPaintsWater) {
  TMainForm& f = StartRecorded();  // Iron Cross: land in the middle
  f.PreviewZoomBar->setValue(2);
  Settle();
  TMapGenerator& gen = *Globals.Generator;
  const int s = gen.SketchScale;
  ASSERT_EQ(gen.SketchGrid.At(s + 2 + 110, s + 2 + 110), kSketchLand);
  f.ManualPaintCheck->setChecked(true);
  Press(f.GenPreviewBox, 220, 220, Qt::RightButton);
  Move(f.GenPreviewBox, 220, 220, Qt::RightButton);
  EXPECT_EQ(Strokes(gen), std::vector<std::string>{Stroke(P(56, 56), kSketchWater, 10)});
  EXPECT_EQ(QuadToRGB(f.PreviewPicture.Palette[f.PreviewPicture.At(220, 220)]), f.WaterBrushColor);
  Release(f.GenPreviewBox, 220, 220, Qt::RightButton);
  Settle();
  EXPECT_EQ(gen.SketchGrid.At(s + 2 + 110, s + 2 + 110), kSketchWater);
}

TEST_F(HandPaint2D, OnlyALoneLeftOrRightButtonPaints) {
  TMainForm& f = StartEmptyMap();
  TMapGenerator& gen = *Globals.Generator;
  const struct {
    const char* What;
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
    int Value;  // -1: nothing recorded
  } cases[] = {
      {"left", Qt::LeftButton, Qt::NoModifier, kSketchLand},
      {"right", Qt::RightButton, Qt::NoModifier, kSketchWater},
      {"left + Shift", Qt::LeftButton, Qt::ShiftModifier, -1},
      {"left + Ctrl", Qt::LeftButton, Qt::ControlModifier, -1},
      {"right + Shift", Qt::RightButton, Qt::ShiftModifier, -1},
      {"left + right", Qt::LeftButton | Qt::RightButton, Qt::NoModifier, -1},
      {"middle", Qt::MiddleButton, Qt::NoModifier, -1},
      {"left + extra", Qt::LeftButton | Qt::XButton1, Qt::NoModifier, -1},
      {"left + Alt", Qt::LeftButton, Qt::AltModifier, kSketchLand},  // Alt has no flag
  };
  for (bool single : {false, true}) {
    (single ? f.BrushSingleRadio : f.BrushContinuousRadio)->setChecked(true);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.What) + (single ? ", one by one" : ", continuous"));
      DropStrokes(gen, kDropAll);
      if (single) {
        // A press stores a whole-cell stroke (cell 10, 5 as -(10) - 1, -(5) - 1).
        const Qt::MouseButton button = c.Buttons & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton;
        SendMouse(f.GenPreviewBox, QEvent::MouseButtonPress, 41, 21, c.Buttons, button, c.Modifiers);
      } else {
        Move(f.GenPreviewBox, 41, 21, c.Buttons, c.Modifiers);
      }
      const std::vector<std::string> expected =
          c.Value < 0 ? std::vector<std::string>{}
                      : std::vector<std::string>{Stroke(single ? P(-11, -6) : P(11, 6), c.Value, 10)};
      EXPECT_EQ(Strokes(gen), expected);
    }
  }
  // Row and column 0 stamp their own cell; an unmirrored pen is negative.
  f.BrushMirrorCheck->setChecked(false);
  DropStrokes(gen, kDropAll);
  Press(f.GenPreviewBox, 1, 21, Qt::LeftButton);
  EXPECT_EQ(Strokes(gen), std::vector<std::string>{Stroke(P(-1, -6), kSketchLand, -10)});
  // Moves from outside the box (the mouse is grabbed) paint nothing.
  f.BrushContinuousRadio->setChecked(true);
  DropStrokes(gen, kDropAll);
  for (const QPoint at : {QPoint(-4, -4), QPoint(-1, 30), QPoint(30, 440), QPoint(440, 30)})
    Move(f.GenPreviewBox, at.x(), at.y(), Qt::LeftButton);
  EXPECT_EQ(gen.StrokeHigh, -1);
  // A one-by-one click series settles once after its last release.
  f.BrushSingleRadio->setChecked(true);
  Press(f.GenPreviewBox, 41, 21, Qt::LeftButton);
  EXPECT_EQ(f.StrokePending, 1);
  Release(f.GenPreviewBox, 41, 21, Qt::LeftButton);
  EXPECT_EQ(f.StrokePending, 0);
  EXPECT_TRUE(f.StrokeSettleTimer->isActive());
}

TEST_F(HandPaint2D, ReliefMarksStoreTheLevelInsideTheBoxOnly) {
  TMainForm& f = StartEmptyMap();
  TMapGenerator& gen = *Globals.Generator;
  f.PaintMountainRadio->click();
  f.MountainLevelBar->setValue(30);
  f.MountainBrushSizeBar->setValue(12);
  Move(f.GenPreviewBox, 40, 40, Qt::LeftButton);
  Move(f.GenPreviewBox, 44, 48, Qt::RightButton);
  Move(f.GenPreviewBox, 48, 48, Qt::LeftButton, Qt::ShiftModifier);
  Move(f.GenPreviewBox, -4, 40, Qt::LeftButton);
  Move(f.GenPreviewBox, 440, 40, Qt::LeftButton);
  ASSERT_EQ(gen.MarkHigh, 1);
  EXPECT_EQ(Text(gen.MarkCells[0]), "(11, 11)");
  EXPECT_EQ(gen.MarkLevels[0], 70);
  EXPECT_EQ(gen.MarkSizes[0], 12);
  EXPECT_EQ(Text(gen.MarkCells[1]), "(12, 13)");
  EXPECT_EQ(gen.MarkLevels[1], 0);  // the right button's level 1 is stored as 0
  EXPECT_EQ(gen.StrokeHigh, -1);
  EXPECT_FALSE(f.PreviewRegenTimer->isActive());  // marks show with the next redraw
}

TEST_F(HandPaint2D, TheBrushMarkIsClippedToThePicture) {
  TMainForm& f = StartEmptyMap();
  f.LandBrushSizeBar->setValue(40);
  for (const QPoint at : {QPoint(439, 439), QPoint(0, 0), QPoint(439, 0)})
    Move(f.GenPreviewBox, at.x(), at.y(), Qt::LeftButton);
  const TBitmap8& picture = f.PreviewPicture;
  EXPECT_EQ(QuadToRGB(picture.Palette[picture.At(439, 439)]), f.LandBrushColor);
  EXPECT_EQ(QuadToRGB(picture.Palette[picture.At(0, 0)]), f.LandBrushColor);
  EXPECT_EQ(Globals.Generator->StrokeHigh, 2);
}

// The 3D view: the recording device answers texel (x div 3, y div 3) of the
// picking texture (two texels a cell) for any pixel, also outside the view.
class HandPaint3D : public TPreviewTest {
 protected:
  TMainForm& Start3DPainting() {
    TMainForm& f = StartRecorded();
    Start3D();
    const int32_t side = Globals.Preview3D.D3DPickTextureSize;
    EXPECT_EQ(side, 256);
    Record->PickId = [side](int32_t x, int32_t y) -> uint32_t {
      const int32_t tx = std::clamp(x / 3, 0, 227), ty = std::clamp(y / 3, 0, 227);
      return static_cast<uint32_t>(2 + ty * side + tx);
    };
    f.ManualPaintCheck->setChecked(true);
    return f;
  }
};

TEST_F(HandPaint3D, AClickStrokesTheWholePickedCell) {
  TMainForm& f = Start3DPainting();
  TMapGenerator& gen = *Globals.Generator;
  f.BrushSingleRadio->setChecked(true);
  QWidget* box = f.GenPreviewBox;
  Press(box, 30, 60, Qt::LeftButton);  // texel (10, 20): cell (4, 9)
  Press(box, 33, 60, Qt::RightButton);
  Press(box, 30, 60, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Strokes(gen), (std::vector<std::string>{Stroke(P(-5, -10), kSketchLand, 10),
                                                     Stroke(P(-5, -10), kSketchWater, 10)}));
  // The border cell -1 gets no whole-cell stroke.
  Press(box, 3, 3, Qt::LeftButton);
  EXPECT_EQ(gen.StrokeHigh, 1);
  EXPECT_EQ(f.StrokePending, 1);
  Release(box, 3, 3, Qt::LeftButton);
  EXPECT_TRUE(f.StrokeSettleTimer->isActive());
  Settle();
  // The settled strokes reach the sketch and the scene.
  EXPECT_EQ(Record->Count("UploadVertices"), 2);
  // No pick is read outside the view.
  const int reads = Record->Count("ReadPickId");
  SendMouse(box, QEvent::MouseButtonPress, -2, 40, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(Record->Count("ReadPickId"), reads);
  EXPECT_EQ(gen.StrokeHigh, 1);
}

TEST_F(HandPaint3D, MovesPaintAndMarkThePickedCellInsideTheViewOnly) {
  TMainForm& f = Start3DPainting();
  TMapGenerator& gen = *Globals.Generator;
  QWidget* box = f.GenPreviewBox;
  Move(box, 30, 60, Qt::LeftButton);
  Move(box, 60, 30, Qt::RightButton);
  Move(box, 60, 30, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Strokes(gen), (std::vector<std::string>{Stroke(P(5, 10), kSketchLand, 10),
                                                     Stroke(P(10, 5), kSketchWater, 10)}));
  EXPECT_TRUE(f.PreviewRegenTimer->isActive());
  const int reads = Record->Count("ReadPickId");
  for (const QPoint at : {QPoint(-3, 60), QPoint(60, -3), QPoint(box->width(), 60), QPoint(60, box->height())})
    Move(box, at.x(), at.y(), Qt::LeftButton);
  EXPECT_EQ(gen.StrokeHigh, 1);
  EXPECT_EQ(Record->Count("ReadPickId"), reads);
  f.PaintMountainRadio->click();
  f.MountainLevelBar->setValue(1);
  Move(box, 30, 60, Qt::LeftButton);
  Move(box, 30, 60, Qt::RightButton);
  ASSERT_EQ(gen.MarkHigh, 1);
  EXPECT_EQ(Text(gen.MarkCells[0]), "(5, 10)");
  EXPECT_EQ(gen.MarkLevels[0], 99);
  EXPECT_EQ(gen.MarkLevels[1], 0);
  EXPECT_EQ(gen.StrokeHigh, 1);
}

TEST_F(HandPaint3D, TheMiddleButtonMovesTheCameraAlsoFromOutsideTheView) {
  TMainForm& f = Start3DPainting();
  T3DPreview& p = Globals.Preview3D;
  QWidget* box = f.GenPreviewBox;
  const struct {
    const char* What;
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
    QPoint To;
    void (*Expected)(TCamera3D&, int dx, int dy);
  } cases[] = {
      {"pan", Qt::MiddleButton, Qt::NoModifier, {190, 180}, [](TCamera3D& c, int dx, int dy) { PanCamera(c, dx, dy); }},
      {"pan from outside", Qt::MiddleButton, Qt::NoModifier, {-30, -40},
       [](TCamera3D& c, int dx, int dy) { PanCamera(c, dx, dy); }},
      {"rotate", Qt::MiddleButton, Qt::ShiftModifier, {170, 230},
       [](TCamera3D& c, int dx, int dy) { RotateCamera(c, dx, dy); }},
      {"dolly", Qt::MiddleButton, Qt::ControlModifier, {200, 150},
       [](TCamera3D& c, int, int dy) { DollyCamera(c, dy); }},
      {"dolly to the clamp", Qt::MiddleButton, Qt::ControlModifier, {200, 100},
       [](TCamera3D& c, int, int dy) { DollyCamera(c, dy); }},
      {"left", Qt::LeftButton, Qt::NoModifier, {150, 150}, [](TCamera3D&, int, int) {}},
      {"middle + left", Qt::MiddleButton | Qt::LeftButton, Qt::NoModifier, {150, 150}, [](TCamera3D&, int, int) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    p.D3DCamera = TCamera3D{};
    Move(box, 200, 200, Qt::NoButton);  // moves without a button give the drag its start
    f.Render3DTimer->stop();
    const int views = Record->Count("SetView");
    TCamera3D expected = p.D3DCamera;
    c.Expected(expected, 200 - c.To.x(), 200 - c.To.y());
    Move(box, c.To.x(), c.To.y(), c.Buttons, c.Modifiers);
    EXPECT_EQ(p.D3DCamera, expected);
    const bool moved = !(expected == TCamera3D{});
    EXPECT_EQ(f.Render3DTimer->isActive(), moved);
    EXPECT_EQ(Record->Count("SetView"), views + (moved ? 1 : 0));
    EXPECT_EQ(p.D3DMouseLastX, c.To.x());
    EXPECT_EQ(p.D3DMouseLastY, c.To.y());
  }
  EXPECT_EQ(p.D3DCamera.Z, -30.0f);  // the left drag moved nothing
  // The dolly towards the map stopped 3 units above it, and the frame shows it.
  p.D3DCamera = TCamera3D{};
  Move(box, 200, 200, Qt::NoButton);
  Move(box, 200, 100, Qt::MiddleButton, Qt::ControlModifier);
  EXPECT_EQ(p.D3DCamera.Z, kCameraZHigh);
  Settle();
  EXPECT_EQ(Record->View, ViewMatrix(p.D3DCamera));
}

// A loaded map of two sprites, sprite 1 in its first 500 cells, shown at
// four pixels a cell.
class MapView : public TPreviewTest {
 protected:
  TMainForm& StartWithMap() {
    TMainForm& f = StartRecorded();
    PKvoMap map = NewKvoMap();
    map->Loaded = 1;
    map->Width = map->Height = map->ViewWidth = map->ViewHeight = 112;
    map->SpriteCount = 2;
    map->Sprites.resize(2);
    map->PassTable = {0, 0};
    for (int i = 0; i < 500; ++i) map->Cells[static_cast<size_t>(i)] = 1;
    Globals.CurMap = map;
    f.MapViewScale = 16;  // four pixels a cell
    Globals.MapViewBitmap = std::make_unique<TBitmap8>();
    Globals.MapViewBitmap->Resize(448, 448);
    Globals.MapViewOffsetX = Globals.MapViewOffsetY = 0;
    CommandSeam().Trace = &Trace;
    return f;
  }
  void TearDown() override {
    CommandSeam() = TCommandSeam{};
    TPreviewTest::TearDown();
  }
  static int CellsShowing(const TKvoMap& map, uint16_t sprite) {
    return static_cast<int>(std::count(map.Cells.begin(), map.Cells.end(), sprite));
  }
  // A click on the view; "GenPassGrid" drops the view's picture, which is
  // rendered again before the next click.
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    Press(Form->ViewerBox, x, y, button);
    Settle();
    ASSERT_NE(Globals.MapViewBitmap, nullptr);
    ASSERT_EQ(Globals.MapViewBitmap->Width, 448);
  }
  std::vector<std::string> Trace;
};

TEST_F(MapView, SetCurrentChangesOneCellAndSetSimilarAllOfItsSprite) {
  TMainForm& f = StartWithMap();
  TKvoMap& map = *Globals.CurMap;
  f.PassCurrentCheck->setChecked(true);
  f.PassWaterRadio->setChecked(true);
  Click(13, 2);  // cell (3, 0)
  EXPECT_EQ(map.SpriteCount, 3);
  EXPECT_EQ(map.Cell(3, 0), 2);
  EXPECT_EQ(map.Sprites[2].Pass, 1);
  EXPECT_EQ(map.PassTable, (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_EQ(CellsShowing(map, 1), 499);
  EXPECT_EQ(Trace, std::vector<std::string>{"DoCommand:GenPassGrid"});
  // "Set similar" changes the sprite, so all of its 499 cells.
  f.PassCurrentCheck->setChecked(false);
  f.PassSimilarCheck->setChecked(true);
  f.PassBlockedRadio->setChecked(true);
  Click(21, 2);
  EXPECT_EQ(map.SpriteCount, 3);
  EXPECT_EQ(map.PassTable, (std::vector<uint8_t>{0, 3, 1}));
  EXPECT_EQ(map.Sprites[1].Pass, 3);
  EXPECT_EQ(CellsShowing(map, 1), 499);
  // "Set current" wins over "Set similar".
  f.PassCurrentCheck->setChecked(true);
  f.PassCoastRadio->setChecked(true);
  Click(21, 2);
  EXPECT_EQ(map.SpriteCount, 4);
  EXPECT_EQ(map.PassTable, (std::vector<uint8_t>{0, 3, 1, 2}));
  // The right button, and a click left of the picture, edit nothing.
  Click(25, 2, Qt::RightButton);
  Globals.MapViewOffsetX = 20;
  Click(10, 2);
  EXPECT_EQ(map.SpriteCount, 4);
  EXPECT_EQ(Trace.size(), 3u);
}

TEST_F(MapView, PassEditingKeepsToTheWorkingSizeAndTheSpriteLimit) {
  TMainForm& f = StartWithMap();
  TKvoMap& map = *Globals.CurMap;
  f.PassCurrentCheck->setChecked(true);
  f.PassWaterRadio->setChecked(true);
  // A stored width of 300 over the 112 x 112 grids: the last pixel column is cell 111.
  map.Width = 300;
  Click(447, 0);
  EXPECT_EQ(map.Cell(111, 0), 2);
  EXPECT_EQ(map.Cell(110, 0), 1);
  // A cell whose index is not below the count is left alone.
  map.Cell(5, 5) = 9;
  Click(21, 21);
  EXPECT_EQ(map.Cell(5, 5), 9);
  EXPECT_EQ(map.SpriteCount, 3);
  // At 65,535 sprites "Set current" adds none (the count would wrap to 0);
  // the count decides, the sprite table is not needed for it.
  map.SpriteCount = 0xFFFF;
  Click(13, 2);
  EXPECT_EQ(map.SpriteCount, 0xFFFF);
  EXPECT_EQ(map.Cell(3, 0), 1);
  EXPECT_EQ(map.Sprites.size(), 3u);
}

TEST_F(MapView, CaptureTakesSizesOneTo112WithACurrentTileset) {
  TMainForm& f = StartWithMap();
  TTileset& ts = *Globals.Tilesets->Current;
  f.PickCornerMode = 1;
  f.CaptureWidthEdit->setText("3");
  f.CaptureHeightEdit->setText("2");
  Click(441, 21);  // cell (110, 5): only two columns lie inside the map
  EXPECT_EQ(ts.TempObstacle.Width, 3);
  EXPECT_EQ(ts.TempObstacle.Height, 2);
  std::vector<std::string> cells;
  for (const TGridPoint& c : ts.TempObstacle.Cells) cells.push_back(Text(c));
  EXPECT_EQ(cells, (std::vector<std::string>{"(0, 0)", "(0, 1)", "(1, 0)", "(1, 1)"}));
  EXPECT_EQ(f.ObstacleWidthEdit->text(), "3");
  EXPECT_EQ(f.ObstacleHeightEdit->text(), "2");
  EXPECT_EQ(f.PickCornerMode, 1);
  const struct {
    const char *Width, *Height;
  } refused[] = {{"0", "2"}, {"113", "2"}, {"2", "abc"}, {"-1", "2"}, {"99999999999", "2"}};
  for (const auto& size : refused) {
    SCOPED_TRACE(std::string(size.Width) + " x " + size.Height);
    ResetTempObstacle(ts, 7, 7);
    f.CaptureWidthEdit->setText(size.Width);
    f.CaptureHeightEdit->setText(size.Height);
    Click(41, 21);
    EXPECT_EQ(ts.TempObstacle.Width, 7);
    EXPECT_EQ(ts.TempObstacle.Cells.size(), 0u);
  }
  // The map's width is a size that may be captured.
  f.CaptureWidthEdit->setText("112");
  f.CaptureHeightEdit->setText("2");
  Click(0, 0);
  EXPECT_EQ(ts.TempObstacle.Cells.size(), 224u);
  // Without a current tileset nothing is captured or removed.
  Messages.Messages.clear();
  Globals.Tilesets->Current = nullptr;
  Click(41, 21);
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{kNoCurrentTileset});
  SendMouse(f.ObstacleEditBox, QEvent::MouseButtonDblClick, 5, 5, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(ts.TempObstacle.Cells.size(), 224u);
}

TEST_F(MapView, ADoubleClickRemovesTheObstacleCellUnderTheLastMousePosition) {
  TMainForm& f = StartWithMap();
  TTileset& ts = *Globals.Tilesets->Current;
  ResetTempObstacle(ts, 2, 2);
  AddTileToTempObstacle(ts, 1, 0, TSpriteTile{});
  AddTileToTempObstacle(ts, 0, 1, TSpriteTile{});
  Globals.ObstacleMouseX = 70;  // cell (1, 0)
  Globals.ObstacleMouseY = 10;
  SendMouse(f.ObstacleEditBox, QEvent::MouseButtonDblClick, 5, 5, Qt::LeftButton, Qt::LeftButton);
  ASSERT_EQ(ts.TempObstacle.Cells.size(), 1u);
  EXPECT_EQ(Text(ts.TempObstacle.Cells[0]), "(0, 1)");
}

class OtherBoxes : public TPreviewTest {};

TEST_F(OtherBoxes, AnyButtonTogglesTheMaketCellAndThePipelineIsShown) {
  TMainForm& f = StartRecorded();
  TSpriteGenerator& sg = *Globals.SpriteGenerator;
  QWidget* maket = f.MaketBox;
  ASSERT_EQ(maket->size(), QSize(97, 97));
  ASSERT_EQ(sg.Maket[0][0], 1);
  Press(maket, 8, 8, Qt::RightButton);
  EXPECT_EQ(sg.Maket[0][0], 0);
  EXPECT_EQ(f.MaketInfoLabel->text(), QString::number(sg.Dominant));
  for (const TBitmapRGB& level : f.MaketLevelPictures) {
    EXPECT_EQ(level.Width, 97);
    EXPECT_EQ(level.Height, 97);
  }
  EXPECT_EQ(f.MaketLevelPictures[0].Pixels, DrawMaketLevel(sg, 1, 97, 97).Pixels);
  Press(maket, 8, 8, Qt::LeftButton);
  EXPECT_EQ(sg.Maket[0][0], 1);
  Press(maket, 96, 50, Qt::MiddleButton);
  EXPECT_EQ(sg.Maket[11][6], 0);
  // The boxes draw what the click made.
  const QImage shown = f.MaketLayer1Box->grab().toImage();
  EXPECT_EQ(shown.pixel(50, 50) & 0xFFFFFF, f.MaketLevelPictures[0].At(50, 50));
}

TEST_F(OtherBoxes, TheRightDragMovesThePictureAndTheTilesetViewKeepsTheMouse) {
  TMainForm& f = StartRecorded();
  Move(f.PictureBox, 10, 10, Qt::NoButton);
  Move(f.PictureBox, 15, 12, Qt::RightButton);
  EXPECT_EQ(Globals.PictureOffsetX, 5);
  EXPECT_EQ(Globals.PictureOffsetY, 2);
  EXPECT_TRUE(f.PictureRepaintTimer->isActive());
  Move(f.PictureBox, 30, 30, Qt::LeftButton);
  Move(f.PictureBox, 20, 40, Qt::RightButton);
  EXPECT_EQ(Globals.PictureOffsetX, -5);
  EXPECT_EQ(Globals.PictureOffsetY, 12);
  EXPECT_TRUE(f.PictureBox->hasMouseTracking());
  Move(f.TilesetSpritesBox, 33, 44, Qt::NoButton);
  EXPECT_EQ(f.TilesetMouseX, 33);
  EXPECT_EQ(f.TilesetMouseY, 44);
  EXPECT_TRUE(f.TilesetSpritesBox->hasMouseTracking());
  EXPECT_TRUE(f.GenPreviewBox->hasMouseTracking());
}

}  // namespace
