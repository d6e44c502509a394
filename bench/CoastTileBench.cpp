// Nanoseconds per coast tile (GenerateCoastTile, composition and relief
// shading included) for the typical neighbourhoods of a map, composed with
// the starter tileset and its shade table.
#include <benchmark/benchmark.h>

#include "platform/RunTimeRandom.h"
#include "starter/StarterTileset.h"
#include "tilesets/ComposeFixtures.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

using TClassAt = uint8_t (*)(int, int);

void CoastTile(benchmark::State& state, TClassAt shape) {
  const TTileset& ts = ShadedStarterTileset();
  SeedRunTimeRandom(1);
  PSpriteGenerator gen = NewSpriteGenerator();
  fixtures::FillNeighbourhood(*gen, shape);
  for (int i = 0; i < kReliefSize; ++i) {
    for (int j = 0; j < kReliefSize; ++j) gen->Relief[i][j] = static_cast<int8_t>((i + j) / 3);
  }
  for (auto _ : state) {
    GenerateCoastTile(*gen, ts);
    benchmark::DoNotOptimize(gen->TileA.Pixels[0][0]);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(CoastTile, water, fixtures::WaterAt);
BENCHMARK_CAPTURE(CoastTile, land, fixtures::LandAt);
BENCHMARK_CAPTURE(CoastTile, straight_coast, fixtures::StraightCoastAt);
BENCHMARK_CAPTURE(CoastTile, corner_coast, fixtures::CornerCoastAt);
BENCHMARK_CAPTURE(CoastTile, band, fixtures::BandAt);

}  // namespace
