// The coarsening of the map optimisation.
#include <gtest/gtest.h>

#include <cstring>

#include "mainwindow/CoarsenSprites.h"
#include "support/TestSupport.h"

namespace {

// Checks that CoarsenSprites replaces each block of pixels by its top left one for sizes 2, 4 and
// 8, within the sprite count, and leaves the pixels alone for other sizes.
TEST(CoarsenSprites, EveryBlockTakesItsTopLeftPixel) {
  for (int block : {2, 4, 8}) {
    TKvoMap gm = MakeTestMap(3);
    gm.SpriteCount = 2;  // the third record is past the count
    const TKvoMap before = gm;
    CoarsenSprites(gm, block);
    // With block 4, x = 6 reads from 6 - 6 % 4 = 4.
    for (int k = 0; k < 2; ++k)
      for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x)
          ASSERT_EQ(gm.Sprites[k].Pixels[y][x], before.Sprites[k].Pixels[y - y % block][x - x % block])
              << block << " " << k << " " << x << "," << y;
    EXPECT_EQ(0, std::memcmp(gm.Sprites[2].Pixels, before.Sprites[2].Pixels, kTilePixels)) << block;
    EXPECT_EQ(gm.Sprites[0].Pass, before.Sprites[0].Pass);
  }
}

// Even 16 and 64, powers of two like the working sizes, must be ignored.
TEST(CoarsenSprites, OtherBlockSizesChangeNothing) {
  for (int block : {0, 1, 3, 16, 64}) {
    TKvoMap gm = MakeTestMap(2);
    const TKvoMap before = gm;
    CoarsenSprites(gm, block);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(0, std::memcmp(gm.Sprites[k].Pixels, before.Sprites[k].Pixels, kTilePixels));
  }
}

}  // namespace
