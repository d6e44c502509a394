// The sprite merge shares its comparisons and copies among threads on large
// tables; this runs that path under ThreadSanitizer.
#include <gtest/gtest.h>

#include "mapmodel/QTNKvoMap.h"
#include "support/TestSupport.h"

TEST(OptimizeSpritesThreads, LargeTableWithDuplicates) {
  TKvoMap m = MakeTestMap(0);
  for (int i = 0; i < 6000; ++i) AddSprite(m, MakeTestTile(1 + i % 2500, static_cast<uint8_t>(i % 2500 % 4)));
  for (int i = 0; i < kMapCells; ++i) m.Cells[i] = static_cast<uint16_t>(i % 6000);
  ASSERT_EQ(OptimizeSprites(m, nullptr, nullptr), TOptimizeResult::Completed);
  ASSERT_EQ(m.SpriteCount, 2500);
  for (int i = 0; i < kMapCells; ++i) {
    const TSpriteTile want = MakeTestTile(1 + i % 6000 % 2500, static_cast<uint8_t>(i % 6000 % 2500 % 4));
    ASSERT_TRUE(SpritesEqual(m.Sprites[m.Cells[i]], want)) << "cell " << i;
  }
}
