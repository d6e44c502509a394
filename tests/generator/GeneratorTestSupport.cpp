#include "generator/GeneratorTestSupport.h"

#include <cstdlib>

std::unique_ptr<TMapGenerator> MakeSketchGenerator(uint8_t s, int32_t seed) {
  auto gen = NewMapGenerator();
  gen->FixedSeed = 1;
  gen->Seed = seed;
  gen->Width = gen->Height = 112;
  gen->BorderedWidth = gen->BorderedHeight = 114;
  gen->SketchScale = s;
  gen->SketchGrid.Reset(114 * s + 1, 114 * s + 1, kSketchWater);
  gen->ReliefGrid.Reset(114 * s + 1, 114 * s + 1, 0);
  return gen;
}

void LiteralStampBrush(TMapGenerator& gen, TGridPoint point, uint16_t radius, bool blockMode, uint8_t scale,
                       bool water) {
  TByteGrid& grid = gen.SketchGrid;
  const int32_t n = grid.Columns - 1, m = grid.Rows - 1;
  const int32_t r = radius;
  const int32_t s = scale == 0 ? 1 : scale;
  if (point.X >= 0 && point.Y >= 0) {
    if (gen.BrushRadius != r) MakeBrush(gen, 0, radius);
    for (int32_t i = point.X - r; i <= point.X + r; ++i)
      for (int32_t j = point.Y - r; j <= point.Y + r; ++j) {
        if (i < 0 || j < 0 || i > n || j > m) continue;
        uint8_t mask = gen.BrushMask.At(i - point.X + r, j - point.Y + r);
        if (grid.At(i, j) != 0) grid.At(i, j) = mask;
        if (water && mask == 0) grid.At(i, j) = 1;
      }
  } else if (blockMode) {
    int32_t x = (std::abs(point.X) / s) * s, y = std::abs(point.Y);
    int32_t size = (r / s) * s;
    if (size == 0) size = s;
    for (int32_t i = x + 1; i <= x + size - 2; ++i)
      for (int32_t j = y + 1; j <= y + size - 2; ++j)
        if (i >= 0 && j >= 0 && i <= n && j <= m) grid.At(i, j) = water ? 1 : 0;
  }
}
