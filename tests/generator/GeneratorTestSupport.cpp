/*
 * Builds generators for the tests and redoes some of their drawing steps in the plainest way, as a
 * yardstick for the real ones. The literal functions change the given generator's own grids, so a
 * comparison needs a second generator in the same starting state. The blob is drawn through the
 * literal stamp, which shares the generator's brush mask, while the relief rule draws from the
 * run-time random generator and needs it seeded alike before both runs. GridHash reduces a
 * finished grid to one number.
 */
#include "generator/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/RunTimeRandom.h"

std::unique_ptr<TMapGenerator> MakeSketchGenerator(uint8_t s, int32_t seed) {
  auto gen = NewMapGenerator();
  gen->Options.FixedSeed = 1;
  gen->Seed = seed;
  gen->Width = gen->Height = 112;
  gen->BorderedWidth = gen->BorderedHeight = 114;
  gen->SketchScale = s;
  // The extra subcell closes the far edge: scale 4 gives 457 a side.
  gen->SketchGrid.Reset(114 * s + 1, 114 * s + 1, kSketchWater);
  gen->ReliefGrid.Reset(114 * s + 1, 114 * s + 1, 0);
  return gen;
}

void LiteralStampBrush(TMapGenerator& gen, TGridPoint point, uint16_t radius, bool blockMode, uint8_t scale,
                       bool water) {
  TGeneratorGrid& grid = gen.SketchGrid;
  const int32_t n = grid.Columns - 1, m = grid.Rows - 1;
  const int32_t r = radius;
  const int32_t s = scale == 0 ? 1 : scale;
  if (point.X >= 0 && point.Y >= 0) {
    // The mask is kept between stamps and rebuilt only when the radius changes.
    if (gen.BrushRadius != r) MakeBrush(gen, 0, radius);
    for (int32_t i = point.X - r; i <= point.X + r; ++i)
      for (int32_t j = point.Y - r; j <= point.Y + r; ++j) {
        if (i < 0 || j < 0 || i > n || j > m) continue;
        uint8_t mask = gen.BrushMask.At(i - point.X + r, j - point.Y + r);
        // A subcell that is already 0 stays so, which keeps the rim of a later stamp from cutting
        // into land drawn earlier.
        if (grid.At(i, j) != 0) grid.At(i, j) = mask;
        if (water && mask == 0) grid.At(i, j) = 1;
      }
  } else if (blockMode) {
    // A negative point selects a block at its absolute position. With s = 16, X = -37 and radius
    // 40, x is 32 and size 32, so columns 33 to 62 are filled.
    int32_t x = (std::abs(point.X) / s) * s, y = std::abs(point.Y);
    int32_t size = (r / s) * s;
    if (size == 0) size = s;
    for (int32_t i = x + 1; i <= x + size - 2; ++i)
      for (int32_t j = y + 1; j <= y + size - 2; ++j)
        if (i >= 0 && j >= 0 && i <= n && j <= m) grid.At(i, j) = water ? 1 : 0;
  }
}

uint64_t GridHash(const TGeneratorGrid& grid) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  // The size goes in first, so equal cells in a different shape hash differently.
  for (int shift = 0; shift < 32; shift += 8) {
    mix(static_cast<uint8_t>(grid.Columns >> shift));
    mix(static_cast<uint8_t>(grid.Rows >> shift));
  }
  for (uint8_t b : grid.Cells) mix(b);
  return h;
}

std::unique_ptr<TMapGenerator> MakePreparedGenerator(int32_t seed, bool relief) {
  auto gen = NewMapGenerator();
  gen->Options.FixedSeed = 1;
  gen->Seed = seed;
  if (!relief) {
    gen->Options.NoRelief = 1;
    gen->Options.ReliefAtBeach = 0;
  }
  EXPECT_EQ(PrepareShapes(*gen), "");
  return gen;
}

void WriteSaveGame(const std::string& path, uint8_t (*cellByte)(int x, int y), size_t totalSize) {
  std::vector<uint8_t> bytes(totalSize, 0x5A);
  for (int y = 0; y < 112; ++y)
    for (int x = 0; x < 112; ++x) {
      // Cells are stored row by row; the last lands at 12767, the final byte of a default file.
      // Smaller sizes simply cut cells off.
      size_t at = 224 + static_cast<size_t>(y) * 112 + x;
      if (at < bytes.size()) bytes[at] = cellByte(x, y);
    }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void LiteralReliefNeighbourRule(TMapGenerator& gen, uint8_t from, uint8_t need, uint8_t neighbour, uint8_t toBelow,
                                uint8_t toOtherwise, int32_t percent) {
  TGeneratorGrid& r = gen.ReliefGrid;
  for (int32_t x = 0; x < r.Columns; ++x)
    for (int32_t y = 0; y < r.Rows; ++y) {
      if (r.At(x, y) != from) continue;
      int32_t count = 0;
      for (int32_t i = x - 1; i <= x + 1; ++i)
        for (int32_t j = y - 1; j <= y + 1; ++j)
          if (r.Inside(i, j) && r.At(i, j) == neighbour) ++count;
      // Writing in place lets later subcells count changed neighbours, so the loop order matters.
      // A number is drawn only when enough neighbours match.
      if (count >= need) r.At(x, y) = RunTimeRandom(100) < percent ? toBelow : toOtherwise;
    }
}

void LiteralDrawBlob(TMapGenerator& gen, const TBlobOutline& blob, uint16_t sizePercent, bool water, uint8_t scale,
                     uint8_t brushRadius) {
  const int32_t s = scale == 0 ? 1 : scale;
  const uint16_t radius = brushRadius == 0 ? static_cast<uint16_t>(s) : brushRadius;
  const int32_t cx = blob.CentreX * s, cy = blob.CentreY * s;
  LiteralStampBrush(gen, MakePoint(cx, cy), radius, false, static_cast<uint8_t>(s), water);
  for (int32_t k = 0; k <= 360; ++k) {
    const float a = static_cast<float>(k * M_PI / 180.0);
    const int32_t len = static_cast<int32_t>(blob.Radius[static_cast<size_t>(k)] * sizePercent / 100.0);
    // For length 100 at 100 percent, d is 50, step 2 and n 50, so stamps lie at distances 3 to 103
    // before scaling.
    int32_t d = sizePercent / 2;
    if (d < 1) d = 1;
    int32_t step = len / d;
    if (step < 1) step = 1;
    const int32_t n = len / step;
    for (int32_t m = 1; m <= n + 1; ++m) {
      const int32_t x = static_cast<int32_t>(std::sin(static_cast<double>(a)) * (1 + m * step) * s) + cx;
      const int32_t y = static_cast<int32_t>(std::cos(static_cast<double>(a)) * (1 + m * step) * s) + cy;
      // Points with a negative coordinate draw nothing, as block mode is off.
      LiteralStampBrush(gen, MakePoint(x, y), radius, false, static_cast<uint8_t>(s), water);
    }
  }
}
