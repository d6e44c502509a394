// Coast tiles from many threads at once: each thread with its own generator
// and its own seed gives the tiles a sequential run with the same seeds gives.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/RunTimeRandom.h"
#include "tilesets/ComposeFixtures.h"
#include "tilesets/QTNSpriteGenerator.h"

using namespace fixtures;

namespace {

constexpr int kThreads = 16;
constexpr int kTilesPerThread = 3;

struct TResult {
  TSpriteTile Tile;
  TSpriteTile Mask;
  uint8_t Dominant;
};

using TClassAt = uint8_t (*)(int, int);
const TClassAt kShapes[] = {WaterAt, LandAt, StraightCoastAt, CornerCoastAt, BandAt};

// The tiles of worker w: its seed once, then a few shapes in turn, kelvane
// and dorwick rules alternating.
std::vector<TResult> WorkerTiles(int w, const TTileset& ts) {
  SeedRunTimeRandom(1000 + static_cast<uint64_t>(w));
  std::vector<TResult> out;
  PSpriteGenerator gen = NewSpriteGenerator();
  for (int t = 0; t < kTilesPerThread; ++t) {
    FillNeighbourhood(*gen, kShapes[(w + t) % 5]);
    for (int i = 0; i < kReliefSize; ++i) {
      for (int j = 0; j < kReliefSize; ++j) gen->Relief[i][j] = static_cast<int8_t>((i * w + j * t) % 7 - 3);
    }
    GenerateCoastTile(*gen, ts, (w + t) % 2 ? kDorwickCoastRules : kKelvaneCoastRules);
    out.push_back({gen->TileA, gen->ClassMask, gen->Dominant});
  }
  return out;
}

bool SameResult(const TResult& a, const TResult& b) {
  return std::memcmp(&a.Tile, &b.Tile, sizeof(TSpriteTile)) == 0 &&
         std::memcmp(&a.Mask, &b.Mask, sizeof(TSpriteTile)) == 0 && a.Dominant == b.Dominant;
}

TEST(CoastTileThreads, SixteenThreadsGiveTheSequentialTiles) {
  PTileset ts = MixedTileset();
  std::vector<std::vector<TResult>> sequential;
  for (int w = 0; w < kThreads; ++w) sequential.push_back(WorkerTiles(w, *ts));

  std::vector<std::vector<TResult>> parallel(kThreads);
  std::vector<std::thread> threads;
  for (int w = 0; w < kThreads; ++w) {
    threads.emplace_back([w, &parallel, &ts] { parallel[static_cast<size_t>(w)] = WorkerTiles(w, *ts); });
  }
  for (auto& t : threads) t.join();

  for (int w = 0; w < kThreads; ++w) {
    for (int t = 0; t < kTilesPerThread; ++t) {
      EXPECT_TRUE(SameResult(sequential[static_cast<size_t>(w)][static_cast<size_t>(t)],
                             parallel[static_cast<size_t>(w)][static_cast<size_t>(t)]))
          << "worker " << w << " tile " << t;
    }
  }
  // Different seeds give different tiles.
  EXPECT_FALSE(SameResult(sequential[2][0], sequential[7][0]));
}

}  // namespace
