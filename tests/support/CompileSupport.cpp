/*
 * Builds small maps for tests by drawing random discs of land and, on request, running the first
 * compile stages over them. The seed is set just before the draws, so their order and number
 * decide the islands.
 */
#include "support/CompileSupport.h"

#include <gtest/gtest.h>

#include "platform/RunTimeRandom.h"

// A generator of w x h cells with a scale-16 sketch: land blobs on water
// drawn from seed, and a relief grid that is 0 on water and 1..3 on land.
std::unique_ptr<TMapGenerator> MakeFineSketch(int32_t w, int32_t h, uint32_t seed, bool relief) {
  auto gen = NewMapGenerator();
  gen->Width = static_cast<uint16_t>(w);
  gen->Height = static_cast<uint16_t>(h);
  gen->BorderedWidth = static_cast<uint16_t>(w + 2);
  gen->BorderedHeight = static_cast<uint16_t>(h + 2);
  gen->SketchScale = 16;
  gen->Idle = 0;
  // One border cell on each side, 16 sketch points a cell: w = 10 gives 192 columns.
  gen->SketchGrid.Reset((w + 2) * 16, (h + 2) * 16, kSketchWater);
  gen->ReliefGrid.Reset((w + 2) * 16, (h + 2) * 16, 0);
  SeedRunTimeRandom(seed);
  for (int blob = 0; blob < w * h / 6 + 1; ++blob) {
    // The added 16 moves the centre past the border cell; a disc may still reach outside the grid,
    // which Inside clips.
    int32_t cx = 16 + RunTimeRandom(w * 16), cy = 16 + RunTimeRandom(h * 16), r = 6 + RunTimeRandom(20);
    for (int32_t x = cx - r; x <= cx + r; ++x)
      for (int32_t y = cy - r; y <= cy + r; ++y)
        if (gen->SketchGrid.Inside(x, y) && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
          gen->SketchGrid.At(x, y) = kSketchLand;
  }
  if (relief)
    for (int32_t x = 0; x < gen->SketchGrid.Columns; ++x)
      for (int32_t y = 0; y < gen->SketchGrid.Rows; ++y)
        if (gen->SketchGrid.At(x, y) == kSketchLand) gen->ReliefGrid.At(x, y) = static_cast<uint8_t>(1 + (x / 40 + y / 40) % 3);
  return gen;
}

// The stages work on the same generator in this order. A stopped stage 2 fails the test, but the
// generator is still returned.
std::unique_ptr<TMapGenerator> MakeItemGenerator(int32_t w, int32_t h, uint32_t seed) {
  auto gen = MakeFineSketch(w, h, seed);
  BuildCoastBands(*gen);
  CopyBorderCells(*gen);
  EXPECT_TRUE(BuildTileItems(*gen, nullptr)) << "stage 2 was stopped";
  return gen;
}
