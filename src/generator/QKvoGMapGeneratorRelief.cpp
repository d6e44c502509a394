// BuildRelief: the height field of the sketch.
#include <algorithm>
#include <vector>

#include "generator/QKvoGMapGenerator.h"
#include "platform/RunTimeRandom.h"

namespace {

// Works out a height for each cell of the sketch and leaves it in ReliefGrid. BuildRelief
// separates water from land, grows beach levels inland with ReliefNeighbourRule, fills the rest
// with the plateau level, stamps the marks, lays hills over what is still plateau, then smooths.
// The order matters, because the stages find their cells by the exact values that earlier ones
// left. BrushMask and ScratchGrid are working storage on the generator that the stages overwrite.
constexpr uint8_t kReliefWater = 0;
constexpr uint8_t kReliefFirstRing = 1;
constexpr uint8_t kReliefPlateau = 20;
constexpr uint8_t kReliefHillBase = 10;
constexpr uint8_t kReliefHillStep = 10;
// Reached after ten hits on one cell: 10 + 10 * 10.
constexpr uint8_t kReliefHillCap = 110;
constexpr uint8_t kReliefSmoothFloor = 15;
// A marker for land without a height yet, not a height. BuildRelief replaces what is left of it
// before it stamps marks or lays hills.
constexpr uint8_t kReliefUnclassified = 255;

// The relief's own progress: "Stage (1/4) " percent " %".
struct TReliefProgress {
  IProgress* control;
  int32_t counter = 0, total = 1;
  void Step() {
    if (control == nullptr) return;
    ++counter;
    int32_t percent = total > 0 ? static_cast<int32_t>(static_cast<double>(counter) / total * 100) : 100;
    // total is worked out in advance, so the clamp keeps the caption within 0 to 100 if the steps
    // do not add up to it.
    control->SetCaption("Stage (1/4) " + std::to_string(std::clamp(percent, 0, 100)) + " %");
    control->ProcessMessages();
  }
};

// Smoothing pass in place over the interior: heights below the floor count as
// 1 and never change.
void SmoothPass(TGeneratorGrid& r) {
  const int32_t n = r.Columns - 1, m = r.Rows - 1;
  // Water and low beach cells weigh in as 1, so they pull the land beside them down.
  auto h = [](uint8_t v) -> int32_t { return v < kReliefSmoothFloor ? 1 : v; };
  for (int32_t x = 1; x <= n - 1; ++x) {
    uint8_t* left = r.Column(x - 1);
    uint8_t* mid = r.Column(x);
    uint8_t* right = r.Column(x + 1);
    for (int32_t y = 1; y <= m - 1; ++y) {
      if (mid[y] < kReliefSmoothFloor) continue;
      const int32_t sum = h(left[y - 1]) + h(left[y]) + h(left[y + 1]) + h(mid[y - 1]) + h(mid[y]) + h(mid[y + 1]) +
                          h(right[y - 1]) + h(right[y]) + h(right[y + 1]);
      // The floor keeps a changed cell from dropping into the range that is never smoothed. A 20
      // among five 20s and three water cells gives (6 * 20 + 3) / 9 = 13, stored as 15; with one
      // water cell it gives 161 / 9 = 17. Cells to the left and above already hold their new
      // values.
      mid[y] = static_cast<uint8_t>(std::max<int32_t>(sum / 9, kReliefSmoothFloor));
    }
  }
}

void CopyEdges(TGeneratorGrid& r) {
  const int32_t n = r.Columns - 1, m = r.Rows - 1;
  if (n < 1 || m < 1) return;
  // Rows come before columns, so the corner (0, 0) takes (1, 0), which was itself just copied from
  // (1, 1). SmoothPass and StampRelief do not write to the outer cells, so they get their final
  // heights here.
  for (int32_t x = 0; x <= n; ++x) {
    r.At(x, 0) = r.At(x, 1);
    r.At(x, m) = r.At(x, m - 1);
  }
  for (int32_t y = 0; y <= m; ++y) {
    r.At(0, y) = r.At(1, y);
    r.At(n, y) = r.At(n - 1, y);
  }
}

// 51 hills walked over the coarse field of bordered cells, then laid over
// the plateau.
void BuildHills(TMapGenerator& gen, int32_t s, TReliefProgress& progress) {
  const int32_t w = gen.BorderedWidth, h = gen.BorderedHeight;
  TGeneratorGrid& hills = gen.ScratchGrid;
  hills.Reset(w + 1, h + 1, kReliefHillBase);
  MakeReliefBrush(gen, 0, 4, static_cast<uint8_t>(s));
  bool window[7][7];
  // A brush of radius 4 has indexes 0 to 8; the window keeps the middle 1 to 7. A mask value of 0
  // means the cell belongs to the brush, as in StampRelief.
  for (int a = 0; a < 7; ++a)
    for (int b = 0; b < 7; ++b) window[a][b] = gen.BrushMask.At(a + 1, b + 1) == 0;
  auto R = [&](int32_t n) { return TableRandom(gen, n); };
  int32_t hx = R(w);
  int32_t hy = R(h);
  int32_t counter = 0;
  for (int32_t hill = 0; hill <= 50; ++hill) {
    progress.Step();
    // A new start is drawn for every second hill: hill 1 starts afresh, hill 2 goes on where hill
    // 1 ended, hill 3 starts afresh again.
    if (++counter > 1) {
      counter = 0;
      hx = R(w);
      hy = R(h);
    }
    const int32_t dx = R(7) - 3;
    const int32_t dy = R(7) - 3;
    for (int32_t k = 0; k < w; ++k) {
      for (int a = 0; a < 7; ++a)
        for (int b = 0; b < 7; ++b) {
          if (!window[a][b]) continue;
          // The shift is drawn for each window cell, so one step can hit a cell twice or miss it,
          // which makes ragged slopes. With R(3) from 0 to 2 and a from 0 to 6, px runs from hx +
          // dx - 5 to hx + dx + 3.
          const int32_t px = hx + R(3) + dx - 5 + a;
          const int32_t py = hy + R(3) + dy - 5 + b;
          // The walk itself is not held inside the field, so hits beyond it are dropped here.
          if (px >= 0 && px < w && py >= 0 && py < h) {
            uint8_t& v = hills.At(px, py);
            v = static_cast<uint8_t>(std::min<int32_t>(v + kReliefHillStep, kReliefHillCap));
          }
        }
      // Of the seven values -3 to 3, three become -1, one stays 0 and three become 1, so the walk
      // seldom pauses.
      const int32_t sx = std::clamp(R(7) - 3, -1, 1);
      const int32_t sy = std::clamp(R(7) - 3, -1, 1);
      hx += sx;
      hy += sy;
    }
  }
  TGeneratorGrid& relief = gen.ReliefGrid;
  for (int32_t cx = 0; cx < w; ++cx) {
    progress.Step();
    for (int32_t cy = 0; cy < h; ++cy) {
      const uint8_t v = hills.At(cx, cy);
      for (int32_t a = 0; a < s; ++a) {
        // Each coarse cell covers a block of s by s relief cells: with s = 4, cx = 2 covers x from
        // 8 to 11.
        const int32_t x = cx * s + a;
        if (x >= relief.Columns) break;
        uint8_t* col = relief.Column(x);
        for (int32_t b = 0; b < s; ++b) {
          const int32_t y = cy * s + b;
          // Cells with any other value, such as water and beach, keep it. Where no hill passed, v
          // is the base 10, which replaces the plateau's 20 and, being below the smoothing floor,
          // is not changed later.
          if (y < relief.Rows && col[y] == kReliefPlateau) col[y] = v;
        }
      }
    }
  }
}

}  // namespace

namespace {

// The rule when no change can alter a count (from, toBelow and toOtherwise all
// differ from neighbour): counts taken before the pass equal counts taken in
// place, so they come from column sums of three rolling columns.
void CountedNeighbourRule(TGeneratorGrid& r, uint8_t from, uint8_t need, uint8_t neighbour, uint8_t toBelow,
                          uint8_t toOtherwise, int32_t percent) {
  const int32_t columns = r.Columns, rows = r.Rows;
  // sums[c][y]: entries equal to neighbour among y - 1 .. y + 1 of column x - 1 + c.
  std::vector<uint8_t> sums[3];
  for (auto& v : sums) v.assign(static_cast<size_t>(rows), 0);
  auto columnSums = [&](int32_t x, std::vector<uint8_t>& out) {
    if (x < 0 || x >= columns) {
      std::fill(out.begin(), out.end(), 0);
      return;
    }
    const uint8_t* c = r.Column(x);
    uint8_t* o = out.data();
    for (int32_t y = 1; y + 1 < rows; ++y)
      o[y] = static_cast<uint8_t>((c[y - 1] == neighbour) + (c[y] == neighbour) + (c[y + 1] == neighbour));
    o[0] = static_cast<uint8_t>((c[0] == neighbour) + (rows > 1 && c[1] == neighbour));
    if (rows > 1) o[rows - 1] = static_cast<uint8_t>((c[rows - 1] == neighbour) + (c[rows - 2] == neighbour));
  };
  // The column left of the grid counts as empty, which spares the loop a special case at its edge.
  columnSums(-1, sums[0]);
  columnSums(0, sums[1]);
  for (int32_t x = 0; x < columns; ++x) {
    columnSums(x + 1, sums[2]);
    uint8_t* col = r.Column(x);
    const uint8_t *a = sums[0].data(), *b = sums[1].data(), *c = sums[2].data();
    for (int32_t y = 0; y < rows; ++y) {
      // The nine cells include the cell itself, but it holds from, which differs from neighbour,
      // so it adds nothing.
      if (col[y] != from || a[y] + b[y] + c[y] < need) continue;
      // Cells are visited in the same order as in ReliefNeighbourRule's own loop, with one draw
      // per changed cell, so both ways give the same result.
      col[y] = RunTimeRandom(100) < percent ? toBelow : toOtherwise;
    }
    // The sums of x and x + 1 move to slots 0 and 1. The old slot 0 ends up in slot 2, to be
    // refilled at the top of the loop.
    std::swap(sums[0], sums[1]);
    std::swap(sums[1], sums[2]);
  }
}

}  // namespace

void ReliefNeighbourRule(TMapGenerator& gen, uint8_t from, uint8_t need, uint8_t neighbour, uint8_t toBelow,
                         uint8_t toOtherwise, int32_t percent) {
  TGeneratorGrid& r = gen.ReliefGrid;
  // If one of the three equals neighbour, a write can change a later count or a cell can count
  // itself, and the counts must be taken in place below.
  if (from != neighbour && toBelow != neighbour && toOtherwise != neighbour) {
    CountedNeighbourRule(r, from, need, neighbour, toBelow, toOtherwise, percent);
    return;
  }
  const int32_t n = r.Columns - 1, m = r.Rows - 1;
  for (int32_t x = 0; x <= n; ++x) {
    const int32_t x0 = std::max(0, x - 1), x1 = std::min(n, x + 1);
    uint8_t* col = r.Column(x);
    for (int32_t y = 0; y <= m; ++y) {
      if (col[y] != from) continue;
      const int32_t y0 = std::max(0, y - 1), y1 = std::min(m, y + 1);
      int32_t count = 0;
      for (int32_t i = x0; i <= x1; ++i) {
        const uint8_t* c = r.Column(i);
        for (int32_t j = y0; j <= y1; ++j) count += c[j] == neighbour;
      }
      if (count >= need) col[y] = RunTimeRandom(100) < percent ? toBelow : toOtherwise;
    }
  }
}

void ReliefReplace(TMapGenerator& gen, uint8_t from, uint8_t to) {
  for (auto& v : gen.ReliefGrid.Cells)
    if (v == from) v = to;
}

void MakeReliefBrush(TMapGenerator& gen, uint8_t multiple, uint16_t radius, uint8_t scale) {
  // A radius other than 0 wins; otherwise multiple 3 with scale 4 gives radius 12, and scale 0
  // counts as 1.
  const int32_t r = radius != 0 ? radius : multiple * (scale == 0 ? 1 : scale);
  MakeBrush(gen, 0, static_cast<uint16_t>(r));
}

void StampRelief(TMapGenerator& gen, TGridPoint point, uint16_t radius, uint8_t scale, uint8_t level,
                 uint8_t floor) {
  if (point.X < 0 || point.Y < 0) return;
  // The brush is rebuilt just when its radius differs, so repeated stamps of one size share it.
  if (gen.BrushRadius != radius) MakeReliefBrush(gen, 0, radius, scale);
  const TGeneratorGrid& s = gen.SketchGrid;
  TGeneratorGrid& r = gen.ReliefGrid;
  const int32_t n = r.Columns - 1, m = r.Rows - 1, rad = radius;
  if (level < floor) level = floor;
  for (int32_t i = std::max(1, point.X - rad); i <= std::min(n - 1, point.X + rad); ++i)
    for (int32_t j = std::max(1, point.Y - rad); j <= std::min(m - 1, point.Y + rad); ++j) {
      // The mask starts at the brush's corner, so the stamped point itself is at (rad, rad).
      if (gen.BrushMask.At(i - point.X + rad, j - point.Y + rad) != 0) continue;
      // Cells that are water in the sketch keep their height even under the brush.
      if (s.Inside(i, j) && s.At(i, j) != kSketchWater) r.At(i, j) = level;
    }
}

void BuildRelief(TMapGenerator& gen, uint8_t scale, IProgress* progress) {
  const int32_t s = scale == 0 ? 1 : scale;
  const TGeneratorGrid& sketch = gen.SketchGrid;
  TGeneratorGrid& relief = gen.ReliefGrid;
  // The same size as the sketch, so one index into Cells means the same cell in both grids. With
  // neither hills nor beach wanted, the grid stays all 0.
  relief.Reset(sketch.Columns, sketch.Rows, 0);
  const TGeneratorOptions& opt = gen.ActiveOptions();
  if (opt.NoRelief && !opt.ReliefAtBeach) return;

  for (size_t i = 0; i < sketch.Cells.size(); ++i)
    relief.Cells[i] = sketch.Cells[i] == kSketchWater ? kReliefWater : kReliefUnclassified;
  // Land touching water, also at a corner, becomes 1. Both results are the same, so the percent
  // has no effect here.
  ReliefNeighbourRule(gen, kReliefUnclassified, 1, kReliefWater, kReliefFirstRing, kReliefFirstRing, 0);

  TReliefProgress steps{progress};
  steps.total = (opt.ReliefAtBeach ? 20 : 0) + (!opt.NoRelief ? 50 + gen.BorderedWidth + s : 0) + gen.MarkHigh;
  // Each round gives unclassified cells beside height k the height k + 3 or k + 2. Round 1 makes 4
  // or 3, round 3 makes 6 or 5 beside the 3s, and round 16 ends at 19 or 18, just below the
  // plateau of 20.
  if (opt.ReliefAtBeach)
    for (int32_t k = 1; k <= 16; ++k) {
      ReliefNeighbourRule(gen, kReliefUnclassified, 1, static_cast<uint8_t>(k), static_cast<uint8_t>(k + 3),
                          static_cast<uint8_t>(k + 2), 40);
      steps.Step();
    }
  ReliefReplace(gen, kReliefUnclassified, kReliefPlateau);

  // Limited by the shortest of the three lists, so each index is valid in all of them. An empty
  // list gives -1 and no marks.
  const int32_t marks = std::min<int32_t>(
      gen.MarkHigh,
      static_cast<int32_t>(std::min({gen.MarkCells.size(), gen.MarkLevels.size(), gen.MarkSizes.size()})) - 1);
  for (int32_t i = 0; i <= marks; ++i) {
    const auto radius = static_cast<uint16_t>(gen.MarkSizes[static_cast<size_t>(i)] * s);
    MakeReliefBrush(gen, 0, radius, static_cast<uint8_t>(s));
    const TGridPoint cell = gen.MarkCells[static_cast<size_t>(i)];
    // Marks are given in coarse cells, so position and radius are both multiplied by s. Levels
    // below the plateau are raised to it.
    StampRelief(gen, MakePoint(cell.X * s, cell.Y * s), radius, static_cast<uint8_t>(s),
                gen.MarkLevels[static_cast<size_t>(i)], kReliefPlateau);
    steps.Step();
  }

  if (opt.NoRelief) {
    // With neither hills nor marks, the beach levels and the flat plateau are left unsmoothed.
    if (marks < 0) return;
  } else {
    BuildHills(gen, s, steps);
  }

  // Together with the pass after the loop, a smoothness of 0 gives two passes and 3 gives five.
  const int32_t passes = std::clamp(gen.ActiveSettings().ReliefSmoothness, 0, 1000) + 1;
  for (int32_t p = 0; p < passes; ++p) {
    SmoothPass(relief);
    steps.Step();
  }
  SmoothPass(relief);
  // Must follow the last pass, because the edges take the final heights of the cells beside them.
  CopyEdges(relief);
  gen.ScratchGrid.Release();
}
