// The map text with Qt's fonts on the offscreen platform: outlined and
// stamped into the last cells of the bottom row.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "generator/QKvoGMapGenerator.h"
#include "platform/qt/QtInterfaces.h"
#include "support/QtTestApplication.h"

namespace {

// A w x h map of one plain tile (colour 7).
std::unique_ptr<TMapGenerator> MakePlainMap(int32_t w, int32_t h) {
  auto gen = NewMapGenerator();
  gen->Width = static_cast<uint16_t>(w);
  gen->Height = static_cast<uint16_t>(h);
  genmapitem item;
  std::memset(&item.Key, 0, sizeof item.Key);
  item.Tile = EmptySpriteTile();
  std::memset(item.Tile.Pixels, 7, sizeof item.Tile.Pixels);
  item.ClassMask = item.Tile;
  item.State = kItemDone;
  AppendItem(*gen, std::move(item));
  gen->TileGrid.assign(static_cast<size_t>(w) * h, 0);
  return gen;
}

}  // namespace

TEST(QtTextDrawer, MapTextGetsOutlineInTheBottomRight) {
  TQtTextDrawer drawer;
  for (uint8_t large : {0, 1}) {
    auto gen = MakePlainMap(12, 10);
    gen->Options.MapText = "Quillarn";
    gen->Options.LargeFont = large;
    StampMapText(*gen, drawer);
    const uint16_t last = gen->TileGrid[9 * 12 + 11];
    ASSERT_NE(last, 0);
    std::set<uint8_t> colours;
    for (int32_t column = 0; column < 12; ++column) {
      const TSpriteTile& t = gen->Items[gen->TileGrid[9 * 12 + column]].Tile;
      colours.insert(&t.Pixels[0][0], &t.Pixels[0][0] + 4096);
    }
    EXPECT_EQ(colours, (std::set<uint8_t>{7, 100, 160})) << "large " << int(large);
    for (int32_t row = 0; row < 9; ++row) EXPECT_EQ(gen->TileGrid[row * 12], 0);
  }
}
