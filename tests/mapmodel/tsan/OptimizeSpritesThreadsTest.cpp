// The sprite merge shares the reading and copying of large tables with
// helper threads that join while they have a core; this runs those paths
// under ThreadSanitizer, run after run (helpers of earlier runs may still be
// leaving), against the literal merge.
#include <gtest/gtest.h>

#include <cstring>

#include "mapmodel/QTNKvoMap.h"
#include "support/LiteralOptimizeSprites.h"
#include "support/TestSupport.h"

namespace {

// 6000 sprites over 2500 patterns; with sameStart, every pattern has the
// first row and the last pixels of pattern 1, so they all share one sample
// and the split by whole-tile hashes runs too.
TKvoMap LargeMap(bool sameStart) {
  TKvoMap m = MakeTestMap(0);
  const TSpriteTile first = MakeTestTile(1);
  for (int i = 0; i < 6000; ++i) {
    TSpriteTile t = MakeTestTile(1 + i % 2500, static_cast<uint8_t>(i % 2500 % 4));
    if (sameStart) {
      std::memcpy(t.Pixels[0], first.Pixels[0], kTileSize);
      std::memcpy(&t.Pixels[kTileSize - 1][kTileSize - 8], &first.Pixels[kTileSize - 1][kTileSize - 8], 8);
      t.Pass = first.Pass;
    }
    AddSprite(m, t);
  }
  for (int i = 0; i < kMapCells; ++i) m.Cells[i] = static_cast<uint16_t>(i % 6000);
  return m;
}

}  // namespace

TEST(OptimizeSpritesThreads, LargeTablesMatchTheLiteralMerge) {
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE(run);
    TKvoMap want = LargeMap(run % 2 == 1), got = want;
    ASSERT_GE(LiteralOptimizeSprites(want, nullptr, nullptr), 0);
    ASSERT_EQ(OptimizeSprites(got, nullptr, nullptr), TOptimizeResult::Completed);
    ASSERT_EQ(got.SpriteCount, want.SpriteCount);
    for (size_t i = 0; i < want.Sprites.size(); ++i)
      ASSERT_EQ(0, std::memcmp(&want.Sprites[i], &got.Sprites[i], sizeof(TSpriteTile))) << "sprite " << i;
    EXPECT_TRUE(want.Cells == got.Cells);
    EXPECT_EQ(want.PassTable, got.PassTable);
  }
}
