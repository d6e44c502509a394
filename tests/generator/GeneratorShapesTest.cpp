// The generator object, its settings, the seeded table, the sketch
// primitives and the shape tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "generator/GeneratorTestSupport.h"
#include "platform/RunTimeRandom.h"

namespace {

// The table is read from index 1, and with every entry below 10,000 the quotient entry / 10000
// stays under one. A draw with limit n therefore lands in 0 .. n - 1.
TEST(RandomTableTest, FirstEntriesWrapAndSmallRanges) {
  const auto& t = RandomTable();
  EXPECT_EQ(t[1], 0);
  EXPECT_EQ(t[2], 313);
  EXPECT_EQ(t[3], 8610);
  EXPECT_EQ(t[4], 2025);
  EXPECT_EQ(t[5], 2729);
  for (int32_t i = 1; i <= RandomTableSize; ++i) ASSERT_LT(t[static_cast<size_t>(i)], 10000);

  TMapGenerator gen;
  gen.RandomTablePos = 1;
  // With limit 1 each draw truncates to 0 whatever the entry is. After RandomTableSize draws the
  // position has gone once round the table and must stand at 1 again.
  for (int32_t i = 0; i < RandomTableSize; ++i) {
    ASSERT_EQ(TableRandom(gen, 1), 0);
  }
  EXPECT_EQ(gen.RandomTablePos, 1);
  for (int32_t i = 0; i < RandomTableSize; ++i) ASSERT_EQ(TableRandom(gen, 0), 0);
  EXPECT_EQ(gen.RandomTablePos, 1);

  // Entry 3 is 8610, so limit 10 gives 8.61, cut to 8. The draw moves on to entry 4, 2025, where
  // limit 100 gives 20.25, cut to 20.
  gen.RandomTablePos = 3;
  EXPECT_EQ(TableRandom(gen, 10), 8);  // Trunc(10 * 8610 / 10000)
  EXPECT_EQ(TableRandom(gen, 100), 20);
  // A draw at the last index must move the position to 1, not to 0 or past the end.
  gen.RandomTablePos = RandomTableSize;
  TableRandom(gen, 5);
  EXPECT_EQ(gen.RandomTablePos, 1);
}

// RandomizeSeed returns the seed and also leaves it in RandomTablePos, so the next table draw
// starts there. The last index, RandomTableSize, is not a possible seed, though a walk through the
// table still reaches it.
TEST(RandomTableTest, RandomizeSeedStaysInRange) {
  TMapGenerator gen;
  // Enough draws to reach both ends of 1 .. 13,332 (a miss has odds near 1e-6).
  int32_t lowest = RandomTableSize, highest = 0;
  for (int i = 0; i < 200000; ++i) {
    int32_t seed = RandomizeSeed(gen);
    ASSERT_GE(seed, 1);
    ASSERT_LE(seed, RandomTableSize - 1);
    ASSERT_EQ(gen.RandomTablePos, seed);
    lowest = std::min(lowest, seed);
    highest = std::max(highest, seed);
  }
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, RandomTableSize - 1);
}

// ---- MakeBlob ---------------------------------------------------------------

TEST(MakeBlobTest, LowAboveHighGivesLowWhereBumpsTouch) {
  TMapGenerator gen;
  gen.RandomTablePos = 1;
  // bump 2 draws f in {-1, 0}: every bump touches its degree and the two next to it.
  TBlobOutline blob = MakeBlob(gen, MakePoint(7, 9), 2, 50, 200, 100);
  // The centre is taken over unchanged; only the radii depend on the draws.
  EXPECT_EQ(blob.CentreX, 7);
  EXPECT_EQ(blob.CentreY, 9);
  for (int k = 0; k <= 360; ++k) {
    // Bumps sit at every fourth degree. Those at 0 and 4 reach 1 and 3 but not 2, which keeps the
    // start radius of 50. A touched degree is limited even when its change is 0, and with the low
    // limit above the high one the result is the low limit, 200.
    bool touched = k % 4 != 2;
    EXPECT_EQ(blob.Radius[static_cast<size_t>(k)], touched ? 200 : 50) << k;
  }
  // Degrees 0 to 360 in steps of 4 make 91 bumps, so the position goes from 1 to 92. Another
  // number of draws would shift every shape built later from the same seed.
  EXPECT_EQ(gen.RandomTablePos, 92);  // one draw per bump
}

// Both draws truncate to 0 (10 * 313 / 10000 is 0.313), and taking off half the bump leaves -5.
// The bump degree gets the full change, 100 - 5 = 95, and its neighbours one less, 96. The limits
// 0 and 255 are too wide to interfere.
TEST(MakeBlobTest, NegativeBumpTouchesOnlyItsNeighbours) {
  TMapGenerator gen;
  gen.RandomTablePos = 1;  // entries 1 and 2 (0, 313) give f = -5 at degrees 0 and 4
  TBlobOutline blob = MakeBlob(gen, MakePoint(0, 0), 10, 100, 0, 255);
  EXPECT_EQ(blob.Radius[0], 95);
  EXPECT_EQ(blob.Radius[2], 100);
  EXPECT_EQ(blob.Radius[3], 96);
  EXPECT_EQ(blob.Radius[4], 95);
  EXPECT_EQ(blob.Radius[5], 96);
}

// ---- MakeBrush and StampBrush -----------------------------------------------

TEST(BrushTest, MaskIsTheDiskOfTheRadius) {
  // The first size counts in cells and the second in subcells: 2 * 16 + 0 gives radius 32, and the
  // mask is 2 * 32 + 1 = 65 wide. Mask value 0 means inside the disk, with the rim included, and 1
  // means outside.
  auto gen = MakeSketchGenerator(16);
  MakeBrush(*gen, 2, 0);
  ASSERT_EQ(gen->BrushRadius, 32);
  ASSERT_EQ(gen->BrushMask.Columns, 65);
  for (int i = -32; i <= 32; ++i)
    for (int j = -32; j <= 32; ++j)
      ASSERT_EQ(gen->BrushMask.At(32 + i, 32 + j), i * i + j * j <= 32 * 32 ? 0 : 1);
  MakeBrush(*gen, 0, 300);  // never cut to a byte
  EXPECT_EQ(gen->BrushRadius, 300);
  EXPECT_EQ(gen->BrushMask.Columns, 601);
}

// The cases put the centre on corners and edges, just off the grid (x = 120 with radius 10 still
// reaches x = 110), and under a disk that covers the whole grid. No brush is made beforehand, so
// the radius passed to the stamp must be enough to give the right disk.
TEST(BrushTest, StampAtTheEdgesWritesOnlyInsideTheSquareAndGrid) {
  struct Case {
    int32_t x, y, r;
  } cases[] = {{0, 0, 5}, {3, 2, 8}, {114, 114, 6}, {110, 0, 10}, {0, 114, 3}, {57, 57, 200}, {120, 40, 10}};
  for (const Case& c : cases) {
    auto gen = MakeSketchGenerator(1);
    TGeneratorGrid before = gen->SketchGrid;
    StampBrush(*gen, MakePoint(c.x, c.y), static_cast<uint16_t>(c.r), false, 1, false);
    for (int x = 0; x <= 114; ++x)
      for (int y = 0; y <= 114; ++y) {
        bool inDisk = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= c.r * c.r;
        ASSERT_EQ(gen->SketchGrid.At(x, y), inDisk ? kSketchLand : kSketchWater) << c.x << "," << c.y;
      }
  }
}

TEST(BrushTest, LandStampTurnsOtherCodesOutsideTheDiskIntoWater) {
  auto gen = MakeSketchGenerator(1);
  // Radius 3 at (10, 10) spans the square 7 .. 13. Corner (13, 13) has squared distance 18, above
  // 9, so it is outside the disk; (10, 13) has exactly 9 and is inside.
  MakeBrush(*gen, 0, 3);
  gen->SketchGrid.At(13, 13) = kSketchShore;   // in the square, outside the disk
  gen->SketchGrid.At(10, 13) = kSketchShore;   // inside the disk
  gen->SketchGrid.At(7, 7) = kSketchLand;      // in the square, outside the disk, land stays
  gen->SketchGrid.At(20, 20) = kSketchShore;   // outside the square
  StampBrush(*gen, MakePoint(10, 10), 3, false, 1, false);
  EXPECT_EQ(gen->SketchGrid.At(13, 13), kSketchWater);
  EXPECT_EQ(gen->SketchGrid.At(10, 13), kSketchLand);
  EXPECT_EQ(gen->SketchGrid.At(7, 7), kSketchLand);
  EXPECT_EQ(gen->SketchGrid.At(20, 20), kSketchShore);
  StampBrush(*gen, MakePoint(10, 10), 3, false, 1, true);
  EXPECT_EQ(gen->SketchGrid.At(10, 13), kSketchWater);
  EXPECT_EQ(gen->SketchGrid.At(7, 7), kSketchLand);  // water keeps land outside the disk
}

// Block mode takes its position from negative coordinates by dropping the sign. Here x is rounded
// down to a multiple of the scale while y is used as it is: (-5, -7) at scale 4 starts at x 4 and
// y 7. The size is radius div scale in whole cells, but at least one cell.
TEST(BrushTest, BlockModeStampsWholeCells) {
  struct Case {
    int32_t x, y, r, s;
    int32_t x0, y0, size;  // written: x0 + 1 .. x0 + size - 2, likewise y
  } cases[] = {
      {-32, -48, 4, 16, 32, 48, 16},    // radius below the scale: one cell
      {-35, -48, 40, 16, 32, 48, 32},   // x rounded down to a cell, size (40 div 16) * 16
      {-1, -1, 0, 1, 1, 1, 1},          // scale 1: nothing inside a block of one
      {-5, -7, 3, 4, 4, 7, 4},
  };
  for (const Case& c : cases) {
    auto gen = MakeSketchGenerator(static_cast<uint8_t>(c.s));
    StampBrush(*gen, MakePoint(c.x, c.y), static_cast<uint16_t>(c.r), true, static_cast<uint8_t>(c.s), false);
    int changed = 0;
    for (int x = 0; x < gen->SketchGrid.Columns; ++x)
      for (int y = 0; y < gen->SketchGrid.Rows; ++y) {
        // The block keeps a one-subcell margin on each side. A block of 16 starting at 32 writes
        // 33 .. 46, which is 14 per side or 196 subcells.
        bool in = x >= c.x0 + 1 && x <= c.x0 + c.size - 2 && y >= c.y0 + 1 && y <= c.y0 + c.size - 2;
        ASSERT_EQ(gen->SketchGrid.At(x, y), in ? kSketchLand : kSketchWater);
        changed += in;
      }
    // The max keeps the product right for a block of size 1, where size - 2 is -1 and would square
    // to 1 instead of 0.
    EXPECT_EQ(changed, std::max(0, c.size - 2) * std::max(0, c.size - 2));
    // Without block mode a negative point does nothing.
    auto quiet = MakeSketchGenerator(static_cast<uint8_t>(c.s));
    TGeneratorGrid before = quiet->SketchGrid;
    StampBrush(*quiet, MakePoint(c.x, c.y), static_cast<uint16_t>(c.r), false, static_cast<uint8_t>(c.s), false);
    EXPECT_EQ(quiet->SketchGrid, before);
  }
}

// The span-based stamp against the per-subcell loop, on grids of every code.
TEST(BrushTest, StampMatchesTheLiteralLoop) {
  // A fixed seed makes a failing round repeatable.
  SeedRunTimeRandom(77);
  for (int round = 0; round < 300; ++round) {
    auto fast = MakeSketchGenerator(2);
    // About one subcell in eight gets a code from 2 to 6 and the rest get 0 or 1, so runs of equal
    // codes are often broken by others.
    for (auto& c : fast->SketchGrid.Cells) c = static_cast<uint8_t>(RunTimeRandom(8) == 0 ? 2 + RunTimeRandom(5) : RunTimeRandom(2));
    auto literal = MakeSketchGenerator(2);
    literal->SketchGrid = fast->SketchGrid;
    for (int k = 0; k < 20; ++k) {
      // Coordinates start at -15, so the stamps include negative points, which block mode treats
      // differently from the plain disk.
      TGridPoint p = MakePoint(RunTimeRandom(260) - 15, RunTimeRandom(260) - 15);
      // A third of the radii are 0 .. 2, to cover the smallest disks and blocks about as often as
      // needed; the rest go up to 69.
      auto r = static_cast<uint16_t>(RunTimeRandom(3) == 0 ? RunTimeRandom(3) : RunTimeRandom(70));
      bool block = RunTimeRandom(2), water = RunTimeRandom(2);
      StampBrush(*fast, p, r, block, 2, water);
      LiteralStampBrush(*literal, p, r, block, 2, water);
    }
    // Both grids carry over from stamp to stamp, so a difference made by any of the 20 stamps is
    // still likely to show here.
    ASSERT_EQ(fast->SketchGrid, literal->SketchGrid) << round;
  }
}

// DrawBlob skips stamps that cannot change anything; the result must equal
// every literal stamp, on grids that mix every code with land and water areas.
TEST(BrushTest, BlobMatchesTheLiteralStamps) {
  SeedRunTimeRandom(99);
  auto fast = MakeSketchGenerator(8), literal = MakeSketchGenerator(8);
  TGeneratorGrid& g = fast->SketchGrid;
  // The left part mixes codes 0 .. 6, where a stamp nearly always changes something. The right
  // part has two large uniform areas, where stamps can be skipped.
  for (int x = 0; x < g.Columns; ++x)
    for (int y = 0; y < g.Rows; ++y)
      g.At(x, y) = static_cast<uint8_t>(x < 300 ? RunTimeRandom(7) : (y < 450 ? 0 : 1));
  literal->SketchGrid = g;
  fast->RandomTablePos = literal->RandomTablePos = 40;
  for (int round = 0; round < 10; ++round) {
    TGridPoint centre = MakePoint(RunTimeRandom(130) - 8, RunTimeRandom(130) - 8);
    auto start = static_cast<uint8_t>(RunTimeRandom(120));
    // The outline is built once and handed to both drawing routines, so they differ only in how
    // they stamp.
    TBlobOutline blob = MakeBlob(*fast, centre, 25, start, 1, 200);
    auto size = static_cast<uint16_t>(10 + RunTimeRandom(60));
    bool water = RunTimeRandom(3) == 0;
    // The brush is 8, 16, 24 or 32 subcells, a whole number of cells at scale 8. MakeBrush with 0
    // cells then yields just that radius.
    auto brush = static_cast<uint8_t>(8 * (1 + RunTimeRandom(4)));
    MakeBrush(*fast, 0, brush);
    DrawBlob(*fast, blob, size, water, 8, brush);
    LiteralDrawBlob(*literal, blob, size, water, 8, brush);
    ASSERT_EQ(fast->SketchGrid, literal->SketchGrid) << round;
  }
}

// ---- Lines, squares and rules -----------------------------------------------

TEST(PrimitivesTest, BrushLineStampsFromOnePastAToOnePastB) {
  auto gen = MakeSketchGenerator(1);
  // Equal end points give a line of no steps, so nothing is stamped.
  DrawBrushLine(*gen, MakePoint(5, 5), MakePoint(5, 5), 0);
  EXPECT_EQ(std::count(gen->SketchGrid.Cells.begin(), gen->SketchGrid.Cells.end(), kSketchLand), 0);
  // Radius 0 reduces the brush to one subcell, so each stamp can be counted: the line from 0 to 10
  // marks 1 .. 11, which is 11 subcells. The start itself is left out.
  MakeBrush(*gen, 0, 0);
  DrawBrushLine(*gen, MakePoint(0, 0), MakePoint(10, 0), 0);
  for (int x = 0; x <= 14; ++x) EXPECT_EQ(gen->SketchGrid.At(x, 0), x >= 1 && x <= 11 ? kSketchLand : kSketchWater) << x;
  EXPECT_EQ(std::count(gen->SketchGrid.Cells.begin(), gen->SketchGrid.Cells.end(), kSketchLand), 11);
  // A line running off the grid writes only inside it.
  DrawBrushLine(*gen, MakePoint(110, 110), MakePoint(130, 125), 6);
  EXPECT_EQ(gen->SketchGrid.At(114, 114), kSketchLand);
}

// FillSquare covers the corner through corner + size, both included. From (-2, 110) with size 6
// that is x -2 .. 4 and y 110 .. 116, cut by the grid to 0 .. 4 and 110 .. 114.
TEST(PrimitivesTest, FillSquareAndReplaceClass) {
  auto gen = MakeSketchGenerator(1);
  gen->SketchGrid.At(3, 3) = kSketchShore;
  FillSquare(*gen, MakePoint(-2, 110), 6, false, 1);  // clipped at both edges
  for (int x = 0; x <= 114; ++x)
    for (int y = 0; y <= 114; ++y) {
      bool in = x <= 4 && y >= 110;
      ASSERT_EQ(gen->SketchGrid.At(x, y), in ? kSketchLand : (x == 3 && y == 3 ? kSketchShore : kSketchWater));
    }
  FillSquare(*gen, MakePoint(2, 2), 3, false, 1);
  EXPECT_EQ(gen->SketchGrid.At(3, 3), kSketchShore);  // other codes stay
  // Size 1 covers two subcells each way, x 0 .. 1 and y 111 .. 112, so (1, 112) turns to water and
  // (2, 112) stays land.
  FillSquare(*gen, MakePoint(0, 111), 1, true, 1);
  EXPECT_EQ(gen->SketchGrid.At(1, 112), kSketchWater);
  EXPECT_EQ(gen->SketchGrid.At(2, 112), kSketchLand);
  ReplaceClass(*gen, kSketchShore, kSketchBeachMark, 1);
  EXPECT_EQ(gen->SketchGrid.At(3, 3), kSketchBeachMark);
}

// A subcell of the first class that has at least the needed number of matches around it, itself
// included, takes one of the two new codes at random.
TEST(PrimitivesTest, NeighbourRuleLeavesTheOuterRingAndCounts) {
  auto gen = MakeSketchGenerator(1);
  for (auto& c : gen->SketchGrid.Cells) c = kSketchLand;
  SeedRunTimeRandom(5);
  NeighbourRule(*gen, kSketchLand, 1, kSketchLand, 7, 8, 1);
  const TGeneratorGrid& g = gen->SketchGrid;
  int sevens = 0;
  for (int x = 0; x <= 114; ++x)
    for (int y = 0; y <= 114; ++y) {
      bool edge = x == 0 || y == 0 || x == 114 || y == 114;
      if (edge) ASSERT_EQ(g.At(x, y), kSketchLand);
      else ASSERT_TRUE(g.At(x, y) == 7 || g.At(x, y) == 8);
      sevens += g.At(x, y) == 7;
    }
  // The inner 113 by 113 subcells number 12,769, so an even choice gives about 6,400 sevens. The
  // wide bounds only rule out a choice that leans heavily to one side.
  EXPECT_GT(sevens, 4000);
  EXPECT_LT(sevens, 9000);
  // need 9 on a lone land subcell: the count includes itself only.
  auto lone = MakeSketchGenerator(1);
  lone->SketchGrid.At(50, 50) = kSketchLand;
  // The count here is 1, so a need of 2 leaves the subcell alone and a need of 1 changes it. Both
  // new codes are 7 to take chance out of the result.
  NeighbourRule(*lone, kSketchLand, 2, kSketchLand, 7, 7, 1);
  EXPECT_EQ(lone->SketchGrid.At(50, 50), kSketchLand);
  NeighbourRule(*lone, kSketchLand, 1, kSketchLand, 7, 7, 1);
  EXPECT_EQ(lone->SketchGrid.At(50, 50), 7);
}

TEST(PrimitivesTest, TemplateProgressCaptions) {
  auto gen = MakeSketchGenerator(1);
  TFlagProgress progress;
  // This call must not count as a step either, since the first caption below is 33 % and not 66 %.
  TemplateProgress(*gen);  // no control: nothing
  gen->TemplateProgressControl = &progress;
  gen->TemplateProgressTotal = 3;
  TemplateProgress(*gen);
  EXPECT_EQ(progress.Caption, "Stage (1/4) 33 %");
  TemplateProgress(*gen);
  TemplateProgress(*gen);
  EXPECT_EQ(progress.Caption, "Stage (1/4) 100 %");
  TemplateProgress(*gen);  // past the total: clamped
  EXPECT_EQ(progress.Caption, "Stage (1/4) 100 %");
  // A total of 0 leaves the last caption standing, with no percentage worked out from it.
  gen->TemplateProgressTotal = 0;
  TemplateProgress(*gen);
  EXPECT_EQ(progress.Caption, "Stage (1/4) 100 %");
}

// ---- PrepareShapes ------------------------------------------------------------

struct TShapeTables {
  // Flat copies of the shape tables, so that two generators can be compared with one ==. The order
  // of the entries counts.
  std::vector<TBlobOutline> blobs;
  std::vector<int32_t> points;
  bool operator==(const TShapeTables&) const = default;
};

// Lists are joined in a fixed order, which makes equal tables give equal copies. The joins drop
// the borders between lists, so list sizes are checked in a separate test.
TShapeTables TablesOf(const TMapGenerator& gen) {
  TShapeTables t;
  for (const auto* list : {&gen.WheelBlobs, &gen.ArchipelagoBlobs, &gen.ArchipelagoWaterBlobs, &gen.CrossBlobs,
                           &gen.IsLakesIslandBlobs, &gen.IsLakesLakeBlobs, &gen.IslandBlobs})
    t.blobs.insert(t.blobs.end(), list->begin(), list->end());
  t.blobs.push_back(gen.LakeBlob);
  for (const auto& stripe : gen.Stripes) {
    t.points.insert(t.points.end(), {stripe.Start.X, stripe.Start.Y});
    for (const auto& step : stripe.Steps) {
      t.points.insert(t.points.end(), {step.Point.X, step.Point.Y});
      for (const auto& side : step.Sides) t.points.insert(t.points.end(), {side.X, side.Y});
    }
  }
  for (const auto& p : gen.BallPoints) t.points.insert(t.points.end(), {p.X, p.Y});
  return t;
}

// FixedSeed makes PrepareShapes keep the given seed instead of drawing one. It returns an error
// text, empty on success. EXPECT is used because the ASSERT macros cannot be used in a function
// that returns a value.
std::unique_ptr<TMapGenerator> Prepared(int32_t seed) {
  auto gen = NewMapGenerator();
  gen->Options.FixedSeed = 1;
  gen->Seed = seed;
  EXPECT_EQ(PrepareShapes(*gen), "");
  return gen;
}

TEST(PrepareShapesTest, SameSeedSameTablesOtherSeedOtherTables) {
  auto a = Prepared(1234), b = Prepared(1234), c = Prepared(4321);
  EXPECT_EQ(TablesOf(*a), TablesOf(*b));
  EXPECT_FALSE(TablesOf(*a) == TablesOf(*c));
  EXPECT_EQ(a->SketchGrid, b->SketchGrid);
  // Without FixedSeed a new seed is drawn and stored.
  auto d = NewMapGenerator();
  EXPECT_EQ(PrepareShapes(*d), "");
  EXPECT_GE(d->Seed, 1);
  EXPECT_LE(d->Seed, RandomTableSize - 1);
}

TEST(PrepareShapesTest, TableSizesAndLayouts) {
  auto gen = Prepared(99);
  // The bordered size is the map size plus one cell on each side, 112 + 2 = 114.
  EXPECT_EQ(gen->Width, 112);
  EXPECT_EQ(gen->BorderedWidth, 114);
  EXPECT_EQ(gen->BorderedHeight, 114);
  ASSERT_EQ(gen->Stripes.size(), 101u);
  for (size_t c = 0; c < gen->Stripes.size(); ++c) {
    const tstripes& st = gen->Stripes[c];
    ASSERT_EQ(st.Steps.size(), 201u);
    // Step 0 has no side points, so code that walks the sides has to accept an empty list there.
    // Each later step has exactly one.
    EXPECT_TRUE(st.Steps[0].Sides.empty());
    for (size_t k = 1; k < st.Steps.size(); ++k) {
      ASSERT_EQ(st.Steps[k].Sides.size(), 1u);
      int ddx = st.Steps[k].Point.X - st.Steps[k - 1].Point.X, ddy = st.Steps[k].Point.Y - st.Steps[k - 1].Point.Y;
      // Steps stay within 5 of the one before, which keeps a stripe connected when it is drawn
      // through its points.
      ASSERT_LE(std::abs(ddx), 5);
      ASSERT_LE(std::abs(ddy), 5);
      ASSERT_LE(std::abs(st.Steps[k].Sides[0].X - st.Steps[k].Point.X), 3);
    }
    EXPECT_LE(std::abs(st.Steps[0].Point.X - st.Start.X), 3);
  }
  // Groups of start points: stripes 0..9, then 11 each.
  for (size_t c = 1; c < 10; ++c) EXPECT_TRUE(PointsEqual(gen->Stripes[c].Start, gen->Stripes[0].Start));
  for (size_t c = 11; c <= 20; ++c) EXPECT_TRUE(PointsEqual(gen->Stripes[c].Start, gen->Stripes[10].Start));
  // The groups are 0 .. 9, 10 .. 20 and 21 .. 31, so stripes 21 and 31 are the first and last of
  // the third group.
  EXPECT_TRUE(PointsEqual(gen->Stripes[31].Start, gen->Stripes[21].Start));
  EXPECT_EQ(gen->WheelBlobs.size(), 10u);
  EXPECT_EQ(gen->ArchipelagoBlobs.size(), 50u);
  EXPECT_EQ(gen->ArchipelagoWaterBlobs.size(), 30u);
  EXPECT_EQ(gen->ArchipelagoBlobs[0].CentreX, 56);
  // The first ten blobs are laid out differently from the rest, so the range check starts after
  // them.
  for (size_t i = 10; i < 50; ++i) {
    EXPECT_GE(gen->ArchipelagoBlobs[i].CentreX, 50);
    EXPECT_LE(gen->ArchipelagoBlobs[i].CentreX, 249);
  }
  ASSERT_EQ(gen->CrossBlobs.size(), 55u);
  EXPECT_EQ(gen->CrossBlobs[0].CentreX, 22);
  EXPECT_EQ(gen->CrossBlobs[3].CentreY, 114 - 22);
  EXPECT_EQ(gen->CrossBlobs[4].CentreX, 57);
  EXPECT_EQ(gen->CrossBlobs[8].CentreX, 57 - 8);
  // This centre is 57 + 96 = 153, beyond the bordered width of 114, so blob centres are not
  // limited to the map.
  EXPECT_EQ(gen->CrossBlobs[54].CentreX, 57 + 12 * 8);
  EXPECT_EQ(gen->IsLakesIslandBlobs.size(), 101u);
  EXPECT_EQ(gen->IsLakesLakeBlobs.size(), 101u);
  EXPECT_EQ(gen->IslandBlobs.size(), 101u);
  // Islands of the islands mode are the islands of the islands-and-lakes mode.
  for (size_t i = 0; i < 101; ++i) EXPECT_EQ(gen->IslandBlobs[i], gen->IsLakesIslandBlobs[i]);
  // The lake is centred on half the plain width, 112 / 2 = 56, while the cross uses half the
  // bordered width, 57.
  EXPECT_EQ(gen->LakeBlob.CentreX, 56);
}

TEST(PrepareShapesTest, BilliardsHoldsPlacedPointsAndTrailingZero) {
  auto gen = Prepared(500);
  ASSERT_EQ(gen->BallPoints.size(), 201u);
  EXPECT_EQ(gen->BallPoints[0].X, 0);
  EXPECT_EQ(gen->BallPoints[0].Y, 0);
  EXPECT_EQ(gen->BallPoints[200].X, 0);
  EXPECT_EQ(gen->BallPoints[200].Y, 0);
  std::set<std::pair<int, int>> distinct;
  // The loop stops before entry 200. That one is the trailing zero and equals entry 0, so
  // including it would give a distance of 0 and one distinct point too few.
  for (size_t i = 0; i < 200; ++i) {
    distinct.insert({gen->BallPoints[i].X, gen->BallPoints[i].Y});
    for (size_t j = 0; j < i; ++j) {
      double dx = gen->BallPoints[i].X - gen->BallPoints[j].X, dy = gen->BallPoints[i].Y - gen->BallPoints[j].Y;
      ASSERT_GE(std::sqrt(dx * dx + dy * dy), 10.0) << i << " " << j;
    }
  }
  EXPECT_EQ(distinct.size(), 200u);
  // The shuffle mixes the placed points: the order is not the ring order.
  auto other = Prepared(501);
  EXPECT_FALSE(TablesOf(*gen).points == TablesOf(*other).points);
}

}  // namespace
