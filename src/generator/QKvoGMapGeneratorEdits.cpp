// Hand strokes, relief marks, mirrors, quality coarsening and the negative map.
#include <algorithm>
#include <cmath>

#include "generator/QKvoGMapGenerator.h"

namespace {

// A scale of 0 counts as 1, so the pixel methods below can divide by twice the result.
int32_t ScaleNow(const TMapGenerator& gen) { return gen.SketchScale == 0 ? 1 : gen.SketchScale; }

// Writes at high + 1, growing the array only when it is full (undo lowers the
// high index and keeps the arrays).
template <typename T>
void PutAt(std::vector<T>& list, int32_t index, const T& value) {
  if (static_cast<size_t>(index) >= list.size()) list.resize(static_cast<size_t>(index) + 1);
  list[static_cast<size_t>(index)] = value;
}

// Cell, value and pen are three parallel arrays that share one index. StrokeHigh moves last and
// marks the newest valid entry; whatever DropStrokes left above it is overwritten here.
void AppendStroke(TMapGenerator& gen, TGridPoint cell, uint8_t value, int16_t pen) {
  const int32_t i = gen.StrokeHigh + 1;
  PutAt(gen.StrokeCells, i, cell);
  PutAt(gen.StrokeValues, i, value);
  PutAt(gen.StrokePens, i, pen);
  gen.StrokeHigh = i;
}

void AppendMark(TMapGenerator& gen, TGridPoint cell, uint8_t level, uint8_t size) {
  // Both limits are inclusive. Marks outside the map are dropped silently, so MarkHigh does not
  // move.
  if (cell.X < 0 || cell.X > gen.Width || cell.Y < 0 || cell.Y > gen.Height) return;
  const int32_t i = gen.MarkHigh + 1;
  PutAt(gen.MarkCells, i, cell);
  // Level 1 is stored as 0; other levels are kept as given.
  PutAt(gen.MarkLevels, i, static_cast<uint8_t>(level == 1 ? 0 : level));
  PutAt(gen.MarkSizes, i, size);
  gen.MarkHigh = i;
}

// n is the last column index, not the count. With n = 10, column 0 goes to 10 and 4 to 6, while 5
// lands on itself. yLast limits the copy to the upper rows.
void MirrorLeftRight(TGeneratorGrid& g, int32_t n, int32_t yLast) {
  for (int32_t x = 0; x <= n / 2; ++x)
    for (int32_t y = 0; y <= yLast; ++y) g.At(n - x, y) = g.At(x, y);
}

void MirrorTopBottom(TGeneratorGrid& g, int32_t xLast, int32_t m) {
  for (int32_t x = 0; x <= xLast; ++x)
    for (int32_t y = 0; y <= m / 2; ++y) g.At(x, m - y) = g.At(x, y);
}

// The half with x < y is the source: (3, 1) takes the value of (1, 3). Both axes run to n, so the
// grid must be square.
void MirrorDiagonal(TGeneratorGrid& g, int32_t n) {
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j < i; ++j) g.At(i, j) = g.At(j, i);
}

// The half with x + y > n is the source: with n = 10, i = 3 and j = 1, (7, 1) takes the value of
// (9, 3).
void MirrorAntiDiagonal(TGeneratorGrid& g, int32_t n) {
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j < i; ++j) g.At(n - i, j) = g.At(n - j, i);
}

// Each block takes the value of its corner with the lowest indices. Only whole blocks below the
// last index are touched: 33 columns with block 8 change columns 0 .. 31 and leave column 32.
void CoarsenBlocks(TGeneratorGrid& g, int32_t block) {
  const int32_t n = g.Columns - 1, m = g.Rows - 1;
  for (int32_t bx = 0; bx <= n / block - 1; ++bx)
    for (int32_t by = 0; by <= m / block - 1; ++by) {
      const uint8_t v = g.At(block * bx, block * by);
      for (int32_t i = 0; i < block; ++i)
        for (int32_t j = 0; j < block; ++j) g.At(block * bx + i, block * by + j) = v;
    }
}

}  // namespace

// With a scale of 4 one code step spans 8 pixels, so pixel (20, 9) is stored as (3, 2). Two
// negative inputs move away from zero instead, which keeps both codes negative, the sign
// DrawStrokes uses to pick a whole-cell stroke.
void AddStrokeAtPixel(TMapGenerator& gen, int32_t x, int32_t y, uint8_t value, int16_t pen) {
  const int32_t d = 2 * ScaleNow(gen);
  const int32_t off = (x < 0 && y < 0) ? -1 : 1;
  AppendStroke(gen, MakePoint(x / d + off, y / d + off), value, pen);
}

void AddStrokeAtCell(TMapGenerator& gen, int32_t x, int32_t y, uint8_t value, int16_t pen) {
  const int32_t off = (x < 0 && y < 0) ? -1 : 1;
  AppendStroke(gen, MakePoint(x + off, y + off), value, pen);
}

bool AddWholeCellStrokeAtCell(TMapGenerator& gen, int32_t cx, int32_t cy, uint8_t value, int16_t pen) {
  // Negative cells are refused because the sign carries the meaning: cell (3, 0) is stored as (-4,
  // -1), and DrawStrokes turns it back with -(code + 1).
  if (cx < 0 || cy < 0) return false;
  AppendStroke(gen, MakePoint(-cx - 1, -cy - 1), value, pen);
  return true;
}

bool AddWholeCellStrokeAtPixel(TMapGenerator& gen, int32_t x, int32_t y, uint8_t value, int16_t pen) {
  if (x < 0 || y < 0) return false;
  const int32_t d = 2 * ScaleNow(gen);
  AppendStroke(gen, MakePoint(-(x / d) - 1, -(y / d) - 1), value, pen);
  return true;
}

void AddReliefMarkAtPixel(TMapGenerator& gen, int32_t x, int32_t y, uint8_t level, uint8_t size) {
  const int32_t d = 2 * ScaleNow(gen);
  AppendMark(gen, MakePoint(x / d + 1, y / d + 1), level, size);
}

void AddReliefMarkAtCell(TMapGenerator& gen, int32_t x, int32_t y, uint8_t level, uint8_t size) {
  AppendMark(gen, MakePoint(x + 1, y + 1), level, size);
}

void DropStrokes(TMapGenerator& gen, int32_t count) {
  // A negative count drops everything. Otherwise the index falls by count and stops at -1: from 4,
  // a count of 2 leaves entries 0 .. 2.
  gen.StrokeHigh = count < 0 ? -1 : std::max(-1, gen.StrokeHigh - count);
}

void DropReliefMarks(TMapGenerator& gen, int32_t count) {
  gen.MarkHigh = count < 0 ? -1 : std::max(-1, gen.MarkHigh - count);
}

void DrawStrokes(TMapGenerator& gen, uint8_t scale, bool firstPass) {
  const int32_t s = scale == 0 ? 1 : scale;
  // The shortest of the three arrays limits the loop, so a StrokeHigh beyond the stored data
  // cannot cause a read past the end.
  const int32_t high = std::min<int32_t>(
      gen.StrokeHigh,
      static_cast<int32_t>(std::min({gen.StrokeCells.size(), gen.StrokeValues.size(), gen.StrokePens.size()})) - 1);
  const bool mirrored = gen.ActiveSettings().MirrorHandPaint;
  int32_t last = -1;
  for (int32_t i = 0; i <= high; ++i) {
    const int16_t pen = gen.StrokePens[static_cast<size_t>(i)];
    // The first pass draws positive pens only. The second draws negative pens when hand paint is
    // mirrored, and every stroke when it is not, so positive pens are then drawn again.
    const bool draw = firstPass ? pen > 0 : (!mirrored || pen < 0);
    if (!draw) continue;
    // Pens count tenths of a cell and their sign only selects the pass: pen 15 at scale 4 gives 6,
    // and the brush gets radius 12.
    const auto r = static_cast<int32_t>(std::fabs(pen / 10.0) * s);
    // The brush is rebuilt only when the size changes; last starts at -1, so the first drawn
    // stroke builds one. Sizes that round down to 0 are raised to 1.
    if (r != last) {
      last = std::max(1, r);
      MakeBrush(gen, 0, static_cast<uint16_t>(2 * last));
    }
    const TGridPoint cell = gen.StrokeCells[static_cast<size_t>(i)];
    const auto radius = static_cast<uint16_t>(2 * last);
    const bool water = gen.StrokeValues[static_cast<size_t>(i)] == kSketchWater;
    // Map cell (0, 0) is code (-1, -1), whose stamp point (0, 0) is not
    // negative: whole-cell strokes are drawn from their map cell instead.
    if (cell.X < 0 && cell.Y < 0)
      StampCellBlock(gen, MakePoint(-(cell.X + 1) * s, -(cell.Y + 1) * s), radius, static_cast<uint8_t>(s), water);
    else
      StampBrush(gen, MakePoint(cell.X * s + s, cell.Y * s + s), radius, true, static_cast<uint8_t>(s), water);
  }
}

bool ApplyMirror(TMapGenerator& gen, uint8_t) {
  const TMirrorMode mode = gen.ActiveSettings().MirrorMode;
  // A refused mirror leaves the grid as it was; an empty grid counts as success.
  if (IsDiagonalMirror(mode) && gen.Width != gen.Height) return false;
  TGeneratorGrid& g = gen.SketchGrid;
  if (g.Columns == 0 || g.Rows == 0) return true;
  const int32_t n = g.Columns - 1, m = g.Rows - 1;
  switch (mode) {
    case TMirrorMode::Off: break;
    case TMirrorMode::LeftRight: MirrorLeftRight(g, n, m); break;
    case TMirrorMode::TopBottom: MirrorTopBottom(g, n, m); break;
    case TMirrorMode::LeftRightThenBottom:
      // Only the upper rows are mirrored here, since the next call overwrites the lower ones. The
      // top left quarter ends up deciding the whole grid.
      MirrorLeftRight(g, n, m / 2);
      MirrorTopBottom(g, n, m);
      break;
    case TMirrorMode::TopBottomThenRight:
      MirrorTopBottom(g, n / 2, m);
      MirrorLeftRight(g, n, m);
      break;
    case TMirrorMode::Diagonal: MirrorDiagonal(g, n); break;
    case TMirrorMode::AntiDiagonal: MirrorAntiDiagonal(g, n); break;
    case TMirrorMode::LeftUpToAll:
      // The diagonal step must come first: it makes the top left quarter symmetric, and the loop
      // then copies that quarter to the other three.
      MirrorDiagonal(g, n);
      for (int32_t x = 0; x <= n / 2; ++x)
        for (int32_t y = 0; y <= m / 2; ++y) g.At(n - x, y) = g.At(x, m - y) = g.At(n - x, m - y) = g.At(x, y);
      break;
    case TMirrorMode::RightUpToAll:
      MirrorAntiDiagonal(g, n);
      for (int32_t x = 0; x <= n / 2; ++x)
        for (int32_t y = 0; y <= m / 2; ++y) {
          // The source is the top right quarter, read into v before any of the other three is
          // written.
          const uint8_t v = g.At(n - x, y);
          g.At(x, y) = g.At(x, m - y) = g.At(n - x, m - y) = v;
        }
      break;
  }
  return true;
}

void CoarsenSketch(TMapGenerator& gen, uint8_t scale) {
  if (scale <= 1) return;
  // With both options set the second call still sees the original corners, because each corner of
  // an 8 block is also a corner of a 4 block.
  if (gen.ActiveOptions().LowQuality) CoarsenBlocks(gen.SketchGrid, 4);
  if (gen.ActiveOptions().VeryLowQuality) CoarsenBlocks(gen.SketchGrid, 8);
}

void NegateSketch(TMapGenerator& gen) {
  // Codes other than land and water also become water, so negating twice does not bring them back.
  for (auto& c : gen.SketchGrid.Cells) c = c == kSketchWater ? kSketchLand : kSketchWater;
}
