#include <gtest/gtest.h>

#include <cstring>

#include "generator/QKvoGMapGenerator.h"
#include "support/TilesetSupport.h"

namespace {

// A 10 x 10 map whose first `cells` cells show item 1 and the rest item 0;
// item 1 starts with `hits` counted uses.
std::unique_ptr<TMapGenerator> MakeRepeated(int cells, int hits) {
  auto gen = NewMapGenerator();
  gen->Width = gen->Height = 10;
  gen->Idle = 0;  // busy: a run is going on
  gen->TileGrid.assign(100, 0);
  for (int i = 0; i < cells; ++i) gen->TileGrid[i] = 1;
  for (int k = 0; k < 2; ++k) {
    genmapitem item;
    std::memset(&item.Key, k, sizeof item.Key);
    std::memset(item.Context, 0, sizeof item.Context);
    item.Tile = EmptySpriteTile();
    item.ClassMask = EmptySpriteTile();
    item.ClassMask.Pass = kPassLand;
    AppendItem(*gen, std::move(item));
  }
  gen->ItemUses[1] = hits;
  gen->ItemUses[0] = -100000;  // item 0 never splits
  return gen;
}

}  // namespace

TEST(DeRepetition, CountsAccumulateOverPasses) {
  TTileset ts = MakeTestTileset(2);
  struct Case { int cells, hits; uint8_t low, high; bool split; } cases[] = {
      {6, 5, 0, 0, true},   // 11, 17, 23: split in the third pass
      {6, 5, 1, 0, true},
      {3, 2, 0, 0, false},  // 5, 8, ... 23 only in the seventh pass
      {3, 2, 1, 0, false},
      {3, 2, 0, 1, true},
      {4, 0, 0, 0, true},   // 24 in the sixth pass
      {4, 0, 1, 0, false},
      {21, 0, 1, 0, true},  // used more than 20 times: split in the first pass
  };
  for (const auto& c : cases) {
    auto gen = MakeRepeated(c.cells, c.hits);
    gen->Options.LowQuality = c.low;
    gen->Options.HighQuality = c.high;
    ASSERT_TRUE(DeRepeatTiles(*gen, ts, nullptr));
    EXPECT_EQ(gen->ItemHigh > 1, c.split) << c.cells << " cells, " << c.hits << " hits";
    if (gen->ItemHigh > 1) {
      const genmapitem& v = gen->Items[2];
      EXPECT_EQ(std::memcmp(&v.Key, &gen->Items[1].Key, sizeof v.Key), 0);
      EXPECT_EQ(v.State, kItemDone);
      EXPECT_EQ(v.Kind, kPassLand);
    }
    for (uint16_t t : gen->TileGrid) EXPECT_LE(t, gen->ItemHigh);
  }
}

TEST(DeRepetition, ReplaceHalfRepointsOnlyThatItem) {
  auto gen = MakeRepeated(60, 0);
  ReplaceHalf(*gen, 1, 7);
  int moved = 0, kept = 0;
  for (int i = 0; i < 100; ++i) {
    if (i >= 60) EXPECT_EQ(gen->TileGrid[i], 0);
    else (gen->TileGrid[i] == 7 ? moved : kept)++;
  }
  EXPECT_GT(moved, 10);
  EXPECT_GT(kept, 10);
}
