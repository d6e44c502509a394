// Sketch primitives and the shape tables built once per seed.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "generator/QKvoGMapGenerator.h"
#include "platform/RunTimeRandom.h"

namespace {

// Takes a wide integer so that a sum below 0 or above 255 is limited before it is narrowed. The
// low limit is applied last and wins if the two cross.
uint8_t ClampRadius(int32_t v, uint8_t low, uint8_t high) {
  if (v > high) v = high;
  if (v < low) v = low;
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

uint8_t ScaleOf(uint8_t scale) { return scale == 0 ? 1 : scale; }

// Half height of the brush disk in each column offset -r .. r, read from the mask.
std::vector<int32_t> BrushSpans(const TGeneratorGrid& mask, int32_t r) {
  // Counts from the middle row towards higher rows while the mask holds 0, its code for inside.
  // The disk is symmetric, so one half is enough: r = 2 gives 0, 1, 2, 1, 0.
  std::vector<int32_t> spans(static_cast<size_t>(2 * r + 1), 0);
  for (int32_t i = 0; i <= 2 * r; ++i) {
    int32_t h = 0;
    while (h < r && mask.At(i, r + h + 1) == 0) ++h;
    spans[static_cast<size_t>(i)] = h;
  }
  return spans;
}

// Every code other than land becomes water.
void FlattenToWater(uint8_t* from, uint8_t* to) {
  // Relies on land being code 0 and water code 1: a 5 turns into 1 and a 0 stays.
  for (uint8_t* c = from; c < to; ++c) *c = static_cast<uint8_t>(*c != 0);
}

// Uses no random number despite its name, so calling it leaves the table position alone.
TGridPoint DrawMapCentre(TMapGenerator& gen) { return MakePoint(gen.Width / 2, gen.Height / 2); }

TBlobOutline IslandBlob(TMapGenerator& gen) {
  TGridPoint centre;
  // Y is drawn before X and the start radius last. Swapping the draws would give other islands for
  // the same seed.
  centre.Y = TableRandom(gen, gen.BorderedHeight + 1);
  centre.X = TableRandom(gen, gen.BorderedWidth + 1);
  auto start = static_cast<uint8_t>(TableRandom(gen, 50));
  return MakeBlob(gen, centre, 20, start, 1, 250);
}

void PrepareStripes(TMapGenerator& gen) {
  const int32_t bw = gen.BorderedWidth, bh = gen.BorderedHeight;
  // Each shape set goes back to the seed before drawing, so its result does not depend on the sets
  // made before it.
  gen.RandomTablePos = gen.Seed;
  gen.Stripes.assign(static_cast<size_t>(std::max(0, gen.StripeCountMax + 1)), tstripes{});
  auto drawStart = [&] {
    TGridPoint p;
    p.Y = TableRandom(gen, bh + 1);
    p.X = TableRandom(gen, bw + 1);
    return p;
  };
  TGridPoint start = drawStart();
  int32_t counter = 0;
  for (auto& stripe : gen.Stripes) {
    // Neighbouring stripes share a start point. The first 10 use the first one; the stripe that
    // draws a new one resets the counter to 0, so each later group has 11.
    if (++counter > 10) {
      counter = 0;
      start = drawStart();
    }
    stripe.Start = start;
    stripe.Steps.assign(static_cast<size_t>(std::max(0, gen.StripeLengthMax + 1)), tstrp{});
    int32_t a = TableRandom(gen, 5);
    int32_t b = TableRandom(gen, 5);
    stripe.Steps[0].Point = MakePoint(start.X + b - 3, start.Y + a - 3);
    int32_t dx = TableRandom(gen, 7) - 3;
    int32_t dy = TableRandom(gen, 7) - 3;
    for (size_t k = 1; k < stripe.Steps.size(); ++k) {
      // The step changes a little each time instead of being drawn anew, which bends the stripe
      // smoothly. The clamp keeps it within 5 cells per axis.
      dx = std::clamp(dx + TableRandom(gen, 3) - 1, -5, 5);
      dy = std::clamp(dy + TableRandom(gen, 3) - 1, -5, 5);
      const TGridPoint& prev = stripe.Steps[k - 1].Point;
      TGridPoint p = MakePoint(prev.X + dx, prev.Y + dy);
      stripe.Steps[k].Point = p;
      int32_t sx = TableRandom(gen, 7) - 3;
      int32_t sy = TableRandom(gen, 7) - 3;
      // Each point after the first gets a single side point near it; Steps[0] gets none.
      stripe.Steps[k].Sides = {MakePoint(p.X + sx, p.Y + sy)};
    }
  }
}

void PrepareWheel(TMapGenerator& gen) {
  gen.RandomTablePos = gen.Seed;
  gen.WheelBlobs.resize(10);
  for (auto& blob : gen.WheelBlobs) {
    auto start = static_cast<uint8_t>(TableRandom(gen, 70));
    // The outlines are made around (0, 0), so their centre holds no map position yet.
    blob = MakeBlob(gen, MakePoint(0, 0), 25, start, 30, 150);
  }
}

void PrepareArchipelago(TMapGenerator& gen) {
  gen.RandomTablePos = gen.Seed;
  gen.ArchipelagoBlobs.resize(50);
  gen.ArchipelagoWaterBlobs.resize(30);
  auto start = static_cast<uint8_t>(TableRandom(gen, 70));
  // Blob 0 lies at the map centre and may grow to radius 80; blobs 1 .. 9 sit at the origin with
  // radii up to 50.
  gen.ArchipelagoBlobs[0] = MakeBlob(gen, DrawMapCentre(gen), 25, start, 30, 80);
  for (int i = 1; i <= 9; ++i) {
    start = static_cast<uint8_t>(TableRandom(gen, 40));
    gen.ArchipelagoBlobs[i] = MakeBlob(gen, MakePoint(0, 0), 25, start, 20, 50);
  }
  for (int i = 10; i <= 49; ++i) {
    // Blobs 10 .. 49 carry an x of the drawn value plus 50 as their centre. It is drawn before the
    // start radius, and that order belongs to the result.
    int32_t x = TableRandom(gen, 200) + 50;
    start = static_cast<uint8_t>(TableRandom(gen, 40));
    gen.ArchipelagoBlobs[i] = MakeBlob(gen, MakePoint(x, 0), 25, start, 20, 50);
  }
  for (int i = 0; i <= 8; ++i) {
    start = static_cast<uint8_t>(TableRandom(gen, 40));
    // The first nine water blobs use a bump of 70 against 25 for the rest, so their outlines are
    // much rougher.
    gen.ArchipelagoWaterBlobs[i] = MakeBlob(gen, MakePoint(0, 0), 70, start, 5, 100);
  }
  for (int i = 9; i <= 29; ++i) {
    start = static_cast<uint8_t>(TableRandom(gen, 40));
    gen.ArchipelagoWaterBlobs[i] = MakeBlob(gen, MakePoint(0, 0), 25, start, 20, 50);
  }
}

void PrepareCross(TMapGenerator& gen) {
  const int32_t bw = gen.BorderedWidth, bh = gen.BorderedHeight;
  gen.RandomTablePos = gen.Seed;
  gen.CrossSize = std::max(0, gen.ActiveSettings().IronCrossSizeMax);
  // Four corner blobs and one in the middle exist even at size 0, hence the 5.
  const int32_t count = gen.CrossSize + 5;
  std::vector<TGridPoint> centres(static_cast<size_t>(count));
  centres[0] = MakePoint(bw / 5, bh / 5);
  centres[1] = MakePoint(bw - bw / 5, bh / 5);
  centres[2] = MakePoint(bw / 5, bh - bh / 5);
  centres[3] = MakePoint(bw - bw / 5, bh - bh / 5);
  const int32_t w = bw / 14, h = bh / 14;
  // Entries from 4 on are filled in groups of four, one per arm. Group 0 puts all four in the
  // middle, and each further group moves out by a fourteenth of the map. At size 10 there are 15
  // entries, and the index check cuts the last group after three.
  for (int32_t i = 0; i <= gen.CrossSize / 4; ++i) {
    const TGridPoint arm[4] = {MakePoint(bw / 2 - i * w, bh / 2), MakePoint(bw / 2, bh / 2 - i * h),
                               MakePoint(bw / 2 + i * w, bh / 2), MakePoint(bw / 2, bh / 2 + i * h)};
    for (int32_t k = 0; k < 4; ++k)
      if (4 * i + 4 + k < count) centres[static_cast<size_t>(4 * i + 4 + k)] = arm[k];
  }
  gen.CrossBlobs.resize(static_cast<size_t>(count));
  for (int32_t j = 0; j < count; ++j) {
    auto start = static_cast<uint8_t>(TableRandom(gen, 50));
    gen.CrossBlobs[static_cast<size_t>(j)] = MakeBlob(gen, centres[static_cast<size_t>(j)], 25, start, 1, 100);
  }
}

void PrepareIslandsAndLakes(TMapGenerator& gen) {
  gen.RandomTablePos = gen.Seed;
  gen.IsLakesIslandBlobs.resize(static_cast<size_t>(std::max(0, gen.IsLakesIslandCountMax + 1)));
  gen.IsLakesLakeBlobs.resize(static_cast<size_t>(std::max(0, gen.IsLakesLakeCountMax + 1)));
  for (auto& blob : gen.IsLakesIslandBlobs) blob = IslandBlob(gen);
  // The lakes go on from the table position the islands left, so a different number of islands
  // changes the lakes too.
  for (auto& blob : gen.IsLakesLakeBlobs) blob = IslandBlob(gen);

  gen.RandomTablePos = gen.Seed;
  gen.LakeBlob = MakeBlob(gen, DrawMapCentre(gen), 70, 100, 1, 255);

  // Starts from the seed again and makes the same calls as the island list above, apart from the
  // count.
  gen.RandomTablePos = gen.Seed;
  gen.IslandBlobs.resize(static_cast<size_t>(std::max(0, gen.IslandCountMax + 1)));
  for (auto& blob : gen.IslandBlobs) blob = IslandBlob(gen);
}

// Ball positions in rings 2 cells apart, at least 10 cells from each other;
// point 0 is the centre, the placed points are shuffled among themselves and
// the last entry stays (0, 0).
void PrepareBilliards(TMapGenerator& gen) {
  gen.RandomTablePos = gen.Seed;
  // With a maximum of 0 or 1 neither loop below runs and the points stay at (0, 0).
  const int32_t max = std::max(0, gen.BallCountMax);
  gen.BallPoints.assign(static_cast<size_t>(max + 1), TGridPoint{});
  int32_t count = 1;
  float a = 0;
  int32_t ring = 2;
  const float twoPi = static_cast<float>(2 * M_PI);
  while (count < max) {
    // Moves about 5 degrees along the ring. After a full turn the ring widens by 2, so the search
    // goes on until enough points are placed.
    a += 0.0872664626f;
    if (a > twoPi) {
      a -= twoPi;
      ring += 2;
    }
    TGridPoint p = MakePoint(static_cast<int32_t>(std::sin(static_cast<double>(a)) * ring),
                             static_cast<int32_t>(std::cos(static_cast<double>(a)) * ring));
    // Compares with every point placed so far. Point 0 is the origin, so rings 2 to 8 cannot place
    // anything.
    bool apart = true;
    for (int32_t i = 0; i < count && apart; ++i) {
      double dx = p.X - gen.BallPoints[static_cast<size_t>(i)].X;
      double dy = p.Y - gen.BallPoints[static_cast<size_t>(i)].Y;
      apart = std::sqrt(dx * dx + dy * dy) >= 10;
    }
    if (apart) gen.BallPoints[static_cast<size_t>(count++)] = p;
  }
  for (int32_t i = 1; i <= max - 1; ++i) {
    int32_t j = TableRandom(gen, max - 1) + 1;
    std::swap(gen.BallPoints[static_cast<size_t>(i)], gen.BallPoints[static_cast<size_t>(j)]);
  }
}

}  // namespace

TBlobOutline MakeBlob(TMapGenerator& gen, TGridPoint centre, uint8_t bump, uint8_t start, uint8_t low,
                      uint8_t high) {
  TBlobOutline blob;
  blob.CentreX = centre.X;
  blob.CentreY = centre.Y;
  // The start radius is not clamped here. Only entries that a bump reaches are brought into low ..
  // high.
  blob.Radius.fill(start);
  // Radius has 361 entries, and both 0 and 360 are in use: 361 wraps to 1 and -1 to 359, but 360
  // stays.
  auto add = [&](int32_t index, int32_t f) {
    while (index > 360) index -= 360;
    while (index < 0) index += 360;
    auto& r = blob.Radius[static_cast<size_t>(index)];
    r = ClampRadius(r + f, low, high);
  };
  for (int32_t j = 0; j <= 90; ++j) {
    const int32_t p = 4 * j;
    // A bump goes on every fourth degree, with half its size subtracted so that it may raise or
    // lower the outline.
    int32_t f = TableRandom(gen, bump) - bump / 2;
    add(p, f);
    int32_t l = 1;
    do {
      // The bump fades by a twentieth, but by at least 1, for each degree away. A bump of 12 adds
      // 11 at one degree and goes down to 2 at ten degrees. The loop goes on only while f is above
      // 2, so a negative bump reaches one degree to each side.
      int32_t m = f / 20;
      if (m == 0) m = Sign(f);
      f -= m;
      add(p + l, f);
      add(p - l, f);
      ++l;
    } while (f > 2);
  }
  return blob;
}

// Mask, radius and spans are replaced together. StampBrush compares BrushRadius to decide whether
// the brush still fits, so none of them may be changed alone.
void MakeBrush(TMapGenerator& gen, uint8_t multiple, uint16_t radius) {
  // A radius of 0 means that multiple times the sketch scale is used instead.
  const int32_t r = radius != 0 ? radius : multiple * gen.SketchScale;
  gen.BrushMask.Reset(2 * r + 1, 2 * r + 1, 1);
  for (int32_t i = -r; i <= r; ++i)
    for (int32_t j = -r; j <= r; ++j)
      if (i * i + j * j <= r * r) gen.BrushMask.At(r + i, r + j) = 0;
  gen.BrushRadius = r;
  gen.BrushSpans = BrushSpans(gen.BrushMask, r);
}

void StampCellBlock(TMapGenerator& gen, TGridPoint corner, uint16_t radius, uint8_t scale, bool water) {
  const uint8_t s = ScaleOf(scale);
  TGeneratorGrid& grid = gen.SketchGrid;
  // The size is rounded down to whole scale steps and is at least one step. The loops leave a
  // margin of one subcell: at scale 4, radius 9 gives size 8, and offsets 1 .. 6 are written.
  int32_t size = (radius / s) * s;
  if (size == 0) size = s;
  for (int32_t i = corner.X + 1; i <= corner.X + size - 2; ++i)
    for (int32_t j = corner.Y + 1; j <= corner.Y + size - 2; ++j)
      if (grid.Inside(i, j)) grid.At(i, j) = water ? kSketchWater : kSketchLand;
}

void StampBrush(TMapGenerator& gen, TGridPoint point, uint16_t radius, bool blockMode, uint8_t scale,
                bool water) {
  const uint8_t s = ScaleOf(scale);
  // One negative coordinate is enough to leave the disk path: the point becomes a cell block in
  // block mode and is ignored otherwise.
  if (point.X < 0 || point.Y < 0) {
    if (blockMode) StampCellBlock(gen, MakePoint((std::abs(point.X) / s) * s, std::abs(point.Y)), radius, s, water);
    return;
  }
  TGeneratorGrid& grid = gen.SketchGrid;
  if (grid.Columns == 0 || grid.Rows == 0) return;
  const int32_t r = radius;
  // Keeps the current brush while the radius stays the same, which makes long runs of equal stamps
  // cheap.
  if (gen.BrushRadius != r) MakeBrush(gen, 0, radius);
  const std::vector<int32_t>& spans = gen.BrushSpans;
  const int32_t maxX = grid.Columns - 1, maxY = grid.Rows - 1;
  const int32_t y0 = std::max(0, point.Y - r), y1 = std::min(maxY, point.Y + r);
  if (y0 > y1) return;
  const uint8_t inside = water ? kSketchWater : kSketchLand;
  for (int32_t i = std::max(0, point.X - r); i <= std::min(maxX, point.X + r); ++i) {
    // Turns the grid column into a brush column; the clipped loop bounds keep the index within 0
    // .. 2 * r.
    const int32_t h = spans[static_cast<size_t>(i - point.X + r)];
    uint8_t* col = grid.Column(i);
    const int32_t in0 = std::max(y0, point.Y - h), in1 = std::min(y1, point.Y + h);
    // The disk misses the grid in this column although its square still reaches it, so only the
    // flattening is left to do.
    if (in0 > in1) {
      FlattenToWater(col + y0, col + y1 + 1);
      continue;
    }
    // Parts of the square outside the disk are changed as well: land stays, and any other code
    // becomes water.
    FlattenToWater(col + y0, col + in0);
    std::memset(col + in0, inside, static_cast<size_t>(in1 - in0 + 1));
    FlattenToWater(col + in1 + 1, col + y1 + 1);
  }
}

namespace {

// The stamp centres of a blob in drawing order: the centre, then every ray.
std::vector<TGridPoint> BlobStampPoints(const TBlobOutline& blob, uint16_t sizePercent, int32_t s) {
  const int32_t cx = blob.CentreX * s, cy = blob.CentreY * s;
  std::vector<TGridPoint> points{MakePoint(cx, cy)};
  // A larger percentage allows more stamps per ray, with at least 1 so that the division below is
  // valid.
  const int32_t d = std::max(1, sizePercent / 2);
  // Includes 360, which has the same direction as 0 but its own radius.
  for (int32_t k = 0; k <= 360; ++k) {
    const auto a = static_cast<float>(k * M_PI / 180.0);
    const double sinA = std::sin(static_cast<double>(a)), cosA = std::cos(static_cast<double>(a));
    const int32_t len = blob.Radius[static_cast<size_t>(k)] * sizePercent / 100;
    // Long rays take wider steps. At 100 percent d is 50, so a length of 120 gives step 2 and
    // distances 3 .. 123. A length of 0 still gives one stamp, at distance 2.
    const int32_t step = std::max(1, len / d);
    const int32_t n = len / step;
    for (int32_t m = 1; m <= n + 1; ++m) {
      const int32_t dist = 1 + m * step;
      points.push_back(
          MakePoint(static_cast<int32_t>(sinA * dist * s) + cx, static_cast<int32_t>(cosA * dist * s) + cy));
    }
  }
  return points;
}

// Blocks of the sketch known to hold only one value. While one blob is drawn
// every stamp writes that value inside its disk and never changes a subcell
// that already holds it, so a block once full stays full; a stamp whose whole
// square lies in full blocks changes nothing and is skipped.
class TBlockCover {
 public:
  static constexpr int32_t kBlock = 16;

  // Scans the blocks that meet the box x0 .. x1, y0 .. y1 (inside the grid);
  // blocks outside it count as not full.
  TBlockCover(const TGeneratorGrid& grid, uint8_t value, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
      : columns_(grid.Columns), rows_(grid.Rows), bw_((grid.Columns + kBlock - 1) / kBlock),
        bh_((grid.Rows + kBlock - 1) / kBlock), full_(static_cast<size_t>(bw_) * static_cast<size_t>(bh_), 0) {
    // The box must be inside the grid, since its bounds are turned into block numbers without a
    // check.
    for (int32_t bx = x0 / kBlock; bx <= x1 / kBlock; ++bx)
      for (int32_t by = y0 / kBlock; by <= y1 / kBlock; ++by) {
        // Blocks at the far edges are cut to the grid, so a partial block can still count as full.
        const int32_t cy0 = by * kBlock, cy1 = std::min(rows_, cy0 + kBlock);
        bool full = true;
        for (int32_t x = bx * kBlock; x < std::min(columns_, bx * kBlock + kBlock) && full; ++x) {
          const uint8_t* col = grid.Column(x);
          for (int32_t y = cy0; y < cy1; ++y) full &= col[y] == value;
        }
        full_[Index(bx, by)] = full;
      }
  }

  // True when every subcell of the square around p inside the grid is covered.
  bool Covers(TGridPoint p, int32_t r) const {
    const int32_t x0 = std::max(0, p.X - r), x1 = std::min(columns_ - 1, p.X + r);
    const int32_t y0 = std::max(0, p.Y - r), y1 = std::min(rows_ - 1, p.Y + r);
    // A square wholly outside the grid has nothing to write and counts as covered.
    if (x0 > x1 || y0 > y1) return true;
    for (int32_t bx = x0 / kBlock; bx <= x1 / kBlock; ++bx)
      for (int32_t by = y0 / kBlock; by <= y1 / kBlock; ++by)
        if (!full_[Index(bx, by)]) return false;
    return true;
  }

  // Marks the blocks that lie wholly inside the disk of radius r around p.
  void MarkDisk(TGridPoint p, int32_t r) {
    // Squares are taken in 64 bits so that large distances cannot overflow.
    const int64_t r2 = static_cast<int64_t>(r) * r;
    auto inside = [&](int32_t x, int32_t y) {
      const int64_t dx = x - p.X, dy = y - p.Y;
      return dx * dx + dy * dy <= r2;
    };
    const int32_t bx0 = std::max(0, (p.X - r) / kBlock), bx1 = std::min(bw_ - 1, (p.X + r) / kBlock);
    const int32_t by0 = std::max(0, (p.Y - r) / kBlock), by1 = std::min(bh_ - 1, (p.Y + r) / kBlock);
    for (int32_t bx = bx0; bx <= bx1; ++bx)
      for (int32_t by = by0; by <= by1; ++by) {
        const int32_t x0 = bx * kBlock, x1 = std::min(columns_, x0 + kBlock) - 1;
        const int32_t y0 = by * kBlock, y1 = std::min(rows_, y0 + kBlock) - 1;
        // A disk is convex, so a block with all four corners inside lies inside completely. This
        // holds only after the stamp has been drawn, so DrawBlob marks after StampBrush, never
        // before.
        if (inside(x0, y0) && inside(x1, y0) && inside(x0, y1) && inside(x1, y1)) full_[Index(bx, by)] = 1;
      }
  }

 private:
  // Blocks are numbered column by column, like the subcells they stand for.
  size_t Index(int32_t bx, int32_t by) const { return static_cast<size_t>(bx) * static_cast<size_t>(bh_) + by; }
  int32_t columns_, rows_, bw_, bh_;
  std::vector<uint8_t> full_;
};

}  // namespace

void DrawBlob(TMapGenerator& gen, const TBlobOutline& blob, uint16_t sizePercent, bool water, uint8_t scale,
              uint8_t brushRadius) {
  const uint8_t s = ScaleOf(scale);
  // Without a brush radius the scale is used, which makes the brush one cell in radius.
  const uint16_t radius = brushRadius == 0 ? s : brushRadius;
  const std::vector<TGridPoint> points = BlobStampPoints(blob, sizePercent, s);
  const TGeneratorGrid& grid = gen.SketchGrid;
  // The box of every stamp square that reaches the grid.
  int32_t x0 = grid.Columns, y0 = grid.Rows, x1 = -1, y1 = -1;
  size_t inGrid = 0;
  for (const TGridPoint& p : points) {
    // Leaves out the points StampBrush would ignore or clip away, so that they affect neither the
    // box nor the estimate.
    if (p.X < 0 || p.Y < 0 || p.X - radius >= grid.Columns || p.Y - radius >= grid.Rows) continue;
    ++inGrid;
    x0 = std::min(x0, std::max(0, p.X - radius));
    y0 = std::min(y0, std::max(0, p.Y - radius));
    x1 = std::max(x1, std::min(grid.Columns - 1, p.X + radius));
    y1 = std::max(y1, std::min(grid.Rows - 1, p.Y + radius));
  }
  if (inGrid == 0) return;
  // The cover pays for its scan of the box only when the stamps write much more.
  const double stampWork = static_cast<double>(inGrid) * (2.0 * radius + 1) * (2.0 * radius + 1);
  const double boxArea = (x1 - x0 + 1.0) * (y1 - y0 + 1.0);
  if (stampWork < 4.0 * boxArea) {
    for (const TGridPoint& p : points) StampBrush(gen, p, radius, false, s, water);
    return;
  }
  TBlockCover cover(grid, water ? kSketchWater : kSketchLand, x0, y0, x1, y1);
  // The points keep their order, and only stamps that would change nothing are left out, so both
  // paths give the same sketch.
  for (const TGridPoint& p : points) {
    if (p.X < 0 || p.Y < 0 || cover.Covers(p, radius)) continue;
    StampBrush(gen, p, radius, false, s, water);
    cover.MarkDisk(p, radius);
  }
}

void DrawBrushLine(TMapGenerator& gen, TGridPoint a, TGridPoint b, uint8_t radius) {
  // Equal ends draw nothing, which also keeps n from being 0 in the divisions below.
  if (PointsEqual(a, b)) return;
  const int32_t dx = a.X - b.X, dy = a.Y - b.Y;
  // The longer axis sets the number of steps, so stamps are at most one subcell apart on each
  // axis.
  const int32_t n = std::abs(dy) > std::abs(dx) ? std::abs(dy) : std::abs(dx);
  const float stepX = static_cast<float>(dx) / static_cast<float>(n);
  const float stepY = static_cast<float>(dy) / static_cast<float>(n);
  float x = static_cast<float>(a.X), y = static_cast<float>(a.Y);
  for (int32_t k = 0; k <= n; ++k) {
    // Moves before stamping, so the line begins one step after a and ends one step beyond b. From
    // (0, 0) to (4, 2) it stamps (1, 0), (2, 1), (3, 1), (4, 2) and (5, 2). The brush writes land.
    x -= stepX;
    y -= stepY;
    StampBrush(gen, MakePoint(static_cast<int32_t>(x), static_cast<int32_t>(y)), radius, false, gen.SketchScale,
               false);
  }
}

void FillSquare(TMapGenerator& gen, TGridPoint corner, uint16_t size, bool water, uint8_t) {
  TGeneratorGrid& grid = gen.SketchGrid;
  const uint8_t from = water ? kSketchLand : kSketchWater;
  const uint8_t to = water ? kSketchWater : kSketchLand;
  // Both ends are included, so the square is size + 1 subcells wide. Only the opposite of the two
  // basic codes is replaced; shore and other codes stay.
  for (int32_t i = std::max(0, corner.X); i <= std::min(grid.Columns - 1, corner.X + size); ++i)
    for (int32_t j = std::max(0, corner.Y); j <= std::min(grid.Rows - 1, corner.Y + size); ++j)
      if (grid.At(i, j) == from) grid.At(i, j) = to;
}

void ReplaceClass(TMapGenerator& gen, uint8_t from, uint8_t to, uint8_t) {
  for (auto& c : gen.SketchGrid.Cells)
    if (c == from) c = to;
}

void NeighbourRule(TMapGenerator& gen, uint8_t from, uint8_t need, uint8_t neighbour, uint8_t toOnOne,
                   uint8_t toOtherwise, uint8_t) {
  TGeneratorGrid& grid = gen.SketchGrid;
  // Works in place, column by column, so a changed subcell already counts for those visited later.
  // The outermost subcells are read but never changed.
  for (int32_t x = 1; x < grid.Columns - 1; ++x)
    for (int32_t y = 1; y < grid.Rows - 1; ++y) {
      if (grid.At(x, y) != from) continue;
      int32_t count = 0;
      for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j) count += grid.At(x + i, y + j) == neighbour;
      // Draws once for each subcell that qualifies, even when both results are the same code.
      if (count >= need) grid.At(x, y) = RunTimeRandom(2) == 1 ? toOnOne : toOtherwise;
    }
}

void ShowStageProgress(IProgress* progress, int32_t stage, double done, double total) {
  if (progress == nullptr) return;
  // A total of 0 or less shows as 100. Otherwise the value is cut, not rounded: 3 of 8 gives 37.
  int32_t percent = total > 0 ? static_cast<int32_t>(done / total * 100) : 100;
  percent = std::clamp(percent, 0, 100);
  progress->SetCaption("Stage (" + std::to_string(stage) + "/4) " + std::to_string(percent) + " %");
  progress->ProcessMessages();
}

bool RunStopped(TMapGenerator& gen, IProgress* progress) {
  // A stop request is latched in Idle, so later calls report it even without a progress object.
  if (progress && progress->StopRequested()) gen.Idle = 1;
  return gen.Idle == 1;
}

void TemplateProgress(TMapGenerator& gen) {
  // The counter moves only while a control is attached.
  if (gen.TemplateProgressControl == nullptr) return;
  gen.TemplateProgressCounter += 1;
  ShowStageProgress(gen.TemplateProgressControl, 1, gen.TemplateProgressCounter, gen.TemplateProgressTotal);
}

std::string PrepareShapes(TMapGenerator& gen, IMessageSink* messages) {
  // The seed has to be settled first, because every Prepare method rewinds the table to it.
  if (!gen.ActiveOptions().FixedSeed) gen.Seed = RandomizeSeed(gen);
  const TGeneratorSettings& set = gen.ActiveSettings();
  gen.StripeCountMax = set.StripesCountMax;
  gen.StripeLengthMax = set.StripesLengthMax;
  gen.StripeLength = set.StripesLength;
  gen.StripeWidthMax = set.StripesWidthMax;
  gen.IsLakesIslandCountMax = set.IslandsLakesIslandCountMax;
  gen.IsLakesLakeCountMax = set.IslandsLakesLakeCountMax;
  gen.IslandCountMax = set.IslandsCountMax;
  gen.BallCountMax = set.BilliardsBallCountMax;
  gen.Width = set.MapWidth;
  gen.Height = set.MapHeight;
  // One border cell is added on each side. These sizes and the copied maxima must be set before
  // the tables are built, as the Prepare methods read them.
  gen.BorderedWidth = static_cast<uint16_t>(gen.Width + 2);
  gen.BorderedHeight = static_cast<uint16_t>(gen.Height + 2);
  PrepareStripes(gen);
  PrepareWheel(gen);
  PrepareArchipelago(gen);
  PrepareCross(gen);
  PrepareIslandsAndLakes(gen);
  PrepareBilliards(gen);
  // The tables only feed the drawing, so the template comes last and its result is the one
  // returned.
  return DrawTemplate(gen, 1, nullptr, messages);
}
