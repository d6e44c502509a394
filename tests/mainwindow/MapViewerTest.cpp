// The map viewer's placement rule, the cell under the mouse, the pass
// overlay and the preview sizes.
#include <gtest/gtest.h>

#include "mainwindow/MapViewer.h"
#include "support/TestSupport.h"

namespace {

TEST(MapViewer, ThePictureIsCentredInALargerBoxAndElseKeptWithinFiftyPixelsOfAnEdge) {
  const struct {
    int32_t Offset, Box, Picture, Placed;
  } cases[] = {
      {0, 500, 112, 194},       // the 112-pixel picture of scale 64, centred
      {300, 500, 112, 194},     // a drag does not move it
      {0, 500, 398, 51},        // 102 pixels smaller: centred, not pinned at 50
      {0, 500, 500, 0},         // as large as the box: kept where it is
      {80, 500, 500, 50},
      {-80, 500, 500, -50},
      {5000, 500, 1792, 50},    // dragged far right: 50 pixels of background at the left
      {-5000, 500, 1792, -1342},  // dragged far left: 50 at the right (500 - 1792 - 50)
      {-700, 500, 1792, -700},  // inside the range: as dragged
  };
  for (const auto& c : cases)
    EXPECT_EQ(MapViewOffset(c.Offset, c.Box, c.Picture), c.Placed) << c.Offset << " " << c.Box << " " << c.Picture;
}

TEST(MapViewer, TheCellUnderTheMouseCountsTheMapsWorkingCells) {
  EXPECT_EQ(MapViewCell(50 + 64 * 5 + 63, 50, 112, 7168), 5);
  EXPECT_EQ(MapViewCell(-1342 + 7167, -1342, 112, 7168), 111);
  EXPECT_EQ(MapViewCell(10 + 447, 10, 112, 448), 111);  // a map stored 120 wide shows 112 cells
  EXPECT_EQ(MapViewCell(7, 10, 112, 448), 0);           // -0.75, truncated toward zero
  EXPECT_EQ(MapViewCell(5, 10, 112, 448), -1);
  EXPECT_EQ(MapViewCell(5, 10, 112, 0), 0);
}

TEST(MapViewer, TheOverlayShadesEachWorkingCellByItsSpritesPassEntry) {
  TKvoMap gm = MakeTestMap(5);
  gm.PassTable = {0, 1, 2, 3, 7};
  gm.SpriteCount = 6;            // sprite 5 has no pass-table entry
  gm.Width = gm.Height = 120;    // as stored; only 112 x 112 cells exist
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y) gm.Cell(x, y) = static_cast<uint16_t>((x + 2 * y) % 7);
  std::unique_ptr<TMapGrid> overlay = NewMapGrid(3, 3);
  FillPassOverlay(gm, overlay);
  ASSERT_EQ(overlay->Width(), 112);
  ASSERT_EQ(overlay->Height(), 112);
  const uint8_t shadeOfSprite[7] = {0, 3, 1, 2, 0, 0, 0};  // 4: pass 7; 5: no entry; 6: not a sprite
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y) ASSERT_EQ(overlay->Cells[x][y], shadeOfSprite[(x + 2 * y) % 7]) << x << "," << y;

  gm.ViewWidth = 20;
  gm.ViewHeight = 10;
  FillPassOverlay(gm, overlay);
  EXPECT_EQ(overlay->Width(), 20);
  EXPECT_EQ(overlay->Height(), 10);
}

TEST(MapViewer, PreviewSizesGiveTheirSteps) {
  const uint8_t steps[] = {1, 2, 4, 8, 16, 32, 64};
  for (int item = 0; item < 7; ++item) EXPECT_EQ(PreviewStep(item), steps[item]);
  EXPECT_EQ(PreviewStep(-1), 64);
  EXPECT_EQ(PreviewStep(7), 64);
}

}  // namespace
