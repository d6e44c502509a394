#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "tilesets/QTNSpriteGenerator.h"

// Workers each own a generator and expand colour mixes at the same time, as
// the tile synthesis of a compile does; the random draws are per thread.
TEST(SpriteGeneratorThreads, PrivateGeneratorsExpandMixesConcurrently) {
  constexpr int kWorkers = 8;
  std::vector<int> specks(kWorkers, 0);
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([w, &specks] {
      PSpriteGenerator gen = NewSpriteGenerator();
      gen->Colors = {0, 17, 42};
      gen->Counts = {1, 4000, 2000};
      for (int round = 0; round < 50; ++round) {
        GenMixFill(*gen, true);
        TByteWriter out;
        WriteTilePcx(*gen, out, 2);
      }
      const uint8_t* p = &gen->TileA.Pixels[0][0];
      specks[w] = static_cast<int>(std::count(p, p + kTilePixels, 42));
    });
  }
  for (auto& t : workers) t.join();
  for (int n : specks) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 549);
  }
}
