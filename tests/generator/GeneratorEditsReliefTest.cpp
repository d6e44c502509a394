// Hand strokes, relief marks, mirrors, coarsening, the negative map and the
// relief.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "generator/GeneratorTestSupport.h"
#include "platform/RunTimeRandom.h"

namespace {

// Builds a repeatable generator: a fixed seed, and both relief options off so that the mirror and
// stroke tests look at the sketch alone. The shapes are prepared once, after the size is set;
// tests that change the template kind later do not prepare again. A map of 112 cells gives sketch
// indexes 0 .. 114·s at scale s, so 114 at scale 1 and 1824 at scale 16. The check has to be an
// EXPECT, because an ASSERT needs a function that returns void.
std::unique_ptr<TMapGenerator> Islands(int32_t seed = 31, uint16_t width = 112, uint16_t height = 112) {
  auto gen = NewMapGenerator();
  gen->Options.FixedSeed = 1;
  gen->Seed = seed;
  gen->Options.NoRelief = 1;
  gen->Options.ReliefAtBeach = 0;
  gen->Settings.TemplateKind = 10;
  gen->Settings.MapWidth = width;
  gen->Settings.MapHeight = height;
  EXPECT_EQ(PrepareShapes(*gen), "");
  return gen;
}

// The cast from the signed result of std::count lets tests compare the count with unsigned values
// without a sign warning.
size_t CountCode(const TGeneratorGrid& g, uint8_t code) { return static_cast<size_t>(std::count(g.Cells.begin(), g.Cells.end(), code)); }

// ---- mirrors ----------------------------------------------------------------------

struct TSymmetry {
  // True asks ExpectSymmetry to check that axis; false means the axis is not looked at, not that
  // the sketch must be asymmetric there.
  bool leftRight, topBottom, diagonal, antiDiagonal;
};

// Compares each subcell with its image under every wanted reflection. The two diagonal checks swap
// x and y, so they need a square grid. A failed ASSERT leaves only this helper; the calling test
// goes on with its next row.
void ExpectSymmetry(const TGeneratorGrid& g, const TSymmetry& want, const char* mode) {
  const int n = g.Columns - 1, m = g.Rows - 1;
  for (int x = 0; x <= n; ++x)
    for (int y = 0; y <= m; ++y) {
      const uint8_t v = g.At(x, y);
      ASSERT_TRUE(!want.leftRight || v == g.At(n - x, y)) << mode << " " << x << "," << y;
      ASSERT_TRUE(!want.topBottom || v == g.At(x, m - y)) << mode << " " << x << "," << y;
      ASSERT_TRUE(!want.diagonal || v == g.At(y, x)) << mode << " " << x << "," << y;
      // Reflection in the other diagonal sends (a, b) to (n - b, n - a), written here from a = n -
      // x. With n = 114, x = 10 and y = 30 it compares (104, 30) with (84, 10).
      ASSERT_TRUE(!want.antiDiagonal || g.At(n - x, y) == g.At(n - y, x)) << mode << " " << x << "," << y;
    }
}

// The modes that fill the map from one part must satisfy several symmetries at once, such as both
// axes and one diagonal for LeftUpToAll.
TEST(MirrorTest, EveryModeIsSymmetric) {
  struct Row {
    TMirrorMode mode;
    TSymmetry symmetry;
  } rows[] = {
      {TMirrorMode::LeftRight, {true, false, false, false}},
      {TMirrorMode::TopBottom, {false, true, false, false}},
      {TMirrorMode::LeftRightThenBottom, {true, true, false, false}},
      {TMirrorMode::TopBottomThenRight, {true, true, false, false}},
      {TMirrorMode::Diagonal, {false, false, true, false}},
      {TMirrorMode::AntiDiagonal, {false, false, false, true}},
      {TMirrorMode::LeftUpToAll, {true, true, true, false}},
      {TMirrorMode::RightUpToAll, {true, true, false, true}},
  };
  // Two scales give grids whose last index is 114 and 228, so the reflection has to follow the
  // grid size and not the cell count.
  for (uint8_t s : {uint8_t(1), uint8_t(2)})
    for (const Row& row : rows) {
      auto gen = Islands();
      gen->Settings.MirrorMode = row.mode;
      EXPECT_EQ(DrawTemplate(*gen, s, nullptr), "");
      ExpectSymmetry(gen->SketchGrid, row.symmetry, MirrorModeCaption(row.mode));
      // An all-water sketch would pass every symmetry check, so a fair amount of land is required
      // as well.
      EXPECT_GT(CountCode(gen->SketchGrid, kSketchLand), 100u);
    }
}

TEST(MirrorTest, LeftRightKeepsTheLeftHalfAndTheMiddleColumn) {
  auto plain = Islands(), mirrored = Islands();
  mirrored->Settings.MirrorMode = TMirrorMode::LeftRight;
  EXPECT_EQ(DrawTemplate(*plain, 1, nullptr), "");
  EXPECT_EQ(DrawTemplate(*mirrored, 1, nullptr), "");
  // Column 57 is its own mirror image (114 - 57), so the columns 0 .. 57 must come through
  // unchanged.
  const int n = 114;
  for (int x = 0; x <= n / 2; ++x)
    for (int y = 0; y <= 114; ++y) ASSERT_EQ(mirrored->SketchGrid.At(x, y), plain->SketchGrid.At(x, y));
  // Guards against a mirror that does nothing, which would also pass the loop above.
  EXPECT_FALSE(mirrored->SketchGrid == plain->SketchGrid);
}

// A refused diagonal mode is not an error of DrawTemplate: it returns an empty string, hands back
// one message and the reset flag, and leaves the sketch as the bare template. The three options
// set below would each leave a trace if the drawing went on past the mirror step.
TEST(MirrorTest, DiagonalOnANonSquareMapIsRefused) {
  for (TMirrorMode mode : {TMirrorMode::Diagonal, TMirrorMode::AntiDiagonal, TMirrorMode::LeftUpToAll,
                           TMirrorMode::RightUpToAll}) {
    auto gen = Islands(31, 112, 100);
    auto plain = Islands(31, 112, 100);
    for (auto* g : {gen.get(), plain.get()}) {
      // Relief is switched on so that the all-zero relief checked below shows that the step was
      // left out, not merely that it was disabled.
      g->Options.NoRelief = 0;
      g->Settings.ManualPaint = true;
      g->Settings.NegativeMap = true;
      AddStrokeAtCell(*g, 20, 20, 0, -30);  // second pass only
    }
    gen->Settings.MirrorMode = mode;
    TRecordedMessages messages;
    TFlagProgress progress;
    EXPECT_EQ(DrawTemplate(*gen, 1, &progress, &messages), "");
    ASSERT_EQ(messages.Messages.size(), 1u);
    EXPECT_EQ(messages.Messages[0],
              "Diagonal mirror can be used only on square maps\r\n"
              "Диагональная симметрия актуальна только для квадратных карт");
    EXPECT_TRUE(gen->Settings.HandBack.MirrorResetToOff);
    // The stage must not announce its normal end, since the steps after the mirror were not
    // carried out.
    EXPECT_NE(progress.Caption, "Stage (1/4) OK");
    for (uint8_t v : gen->ReliefGrid.Cells) ASSERT_EQ(v, 0);
    // The template only: no stroke, no negative map.
    plain->Settings.NegativeMap = false;
    // With painting and the negative map off, the second generator yields the reference: the same
    // seed and size, and nothing but the template.
    plain->Settings.ManualPaint = false;
    EXPECT_EQ(DrawTemplate(*plain, 1, nullptr), "");
    EXPECT_EQ(gen->SketchGrid, plain->SketchGrid);
  }
  // The same mode on a square map is the counterpart: no reset is handed back.
  auto square = Islands();
  square->Settings.MirrorMode = TMirrorMode::Diagonal;
  EXPECT_EQ(DrawTemplate(*square, 1, nullptr), "");
  EXPECT_FALSE(square->Settings.HandBack.MirrorResetToOff);
}

// ---- strokes ------------------------------------------------------------------------

std::unique_ptr<TMapGenerator> Empty(bool manual, bool mirrorHand, TMirrorMode mode = TMirrorMode::Off) {
  // The shapes are already prepared for the kind Islands sets; only afterwards is the kind
  // changed.
  auto gen = Islands();
  // Kind 0 brings no land of its own. The stroke tests depend on this when they count land
  // subcells and expect exactly the area of the stroke.
  gen->Settings.TemplateKind = 0;
  gen->Settings.ManualPaint = manual;
  gen->Settings.MirrorHandPaint = mirrorHand;
  gen->Settings.MirrorMode = mode;
  return gen;
}

// Without ManualPaint nothing is drawn. With it, and MirrorHandPaint off, the sign of the pen
// makes no difference. With both on, the strokes are split by sign around the mirror step, and a
// pen of 0 belongs to neither pass, hence the second row.
TEST(StrokeTest, PassesFollowPenSignAndOptions) {
  struct Row {
    int16_t pen;
    bool manual, mirrorHand;
    bool drawn;
  } rows[] = {
      {0, true, false, true},    {0, true, true, false},   {0, false, false, false}, {20, true, true, true},
      {-20, true, true, true},   {20, false, true, false}, {20, true, false, true},  {-20, true, false, true},
  };
  for (const Row& row : rows) {
    auto gen = Empty(row.manual, row.mirrorHand);
    AddStrokeAtCell(*gen, 30, 30, 0, row.pen);
    EXPECT_EQ(DrawTemplate(*gen, 1, nullptr), "");
    // Subcell (31, 31) is near the centre and not on it: the brush is centred on (32, 32) at scale
    // 1, and even the smallest radius of 2 reaches this far.
    EXPECT_EQ(gen->SketchGrid.At(31, 31) == kSketchLand, row.drawn) << row.pen << row.manual << row.mirrorHand;
  }
}

// Both strokes lie in the left half, which the mirror copies to the right. Only what is in the
// sketch by then gets a twin at 114 - 11 = 103.
TEST(StrokeTest, PositiveStrokesAreMirroredNegativeOnesNot) {
  auto gen = Empty(true, true, TMirrorMode::LeftRight);
  AddStrokeAtCell(*gen, 10, 30, 0, 20);   // before the mirror
  AddStrokeAtCell(*gen, 10, 70, 0, -20);  // after it
  EXPECT_EQ(DrawTemplate(*gen, 1, nullptr), "");
  const TGeneratorGrid& g = gen->SketchGrid;
  EXPECT_EQ(g.At(11, 31), kSketchLand);
  EXPECT_EQ(g.At(114 - 11, 31), kSketchLand);
  EXPECT_EQ(g.At(11, 71), kSketchLand);
  EXPECT_EQ(g.At(114 - 11, 71), kSketchWater);
}

// The rows fit a radius of |pen|·s / 5, raised to 2 when smaller. Pen 5 at s = 1 gives 1 and
// becomes 2; pen -15 at s = 2 gives 30 / 5 = 6, so the sign does not count.
TEST(StrokeTest, BrushRadiusIsTwiceThePenAtLeastTwo) {
  struct Row {
    int16_t pen;
    uint8_t s;
    int radius;
  } rows[] = {{1, 1, 2}, {5, 1, 2}, {10, 1, 2}, {30, 1, 6}, {30, 2, 12}, {-15, 2, 6}};
  for (const Row& row : rows) {
    auto gen = Empty(true, false);
    AddStrokeAtCell(*gen, 40, 40, 0, row.pen);
    EXPECT_EQ(DrawTemplate(*gen, row.s, nullptr), "");
    // Cell 40 is stored as 41, and the centre lies one more cell along: 42 at s = 1, 84 at s = 2.
    const int c = 41 * row.s + row.s;
    // Counts the integer points of the disk, rim included. An equal land count together with the
    // rim point below pins down both size and place. Radius 2, for example, gives 13 points.
    size_t disk = 0;
    for (int i = -row.radius; i <= row.radius; ++i)
      for (int j = -row.radius; j <= row.radius; ++j) disk += i * i + j * j <= row.radius * row.radius;
    EXPECT_EQ(CountCode(gen->SketchGrid, kSketchLand), disk) << row.pen;
    EXPECT_EQ(gen->SketchGrid.At(c + row.radius, c), kSketchLand);
    // A water stroke on top takes it back.
    AddStrokeAtCell(*gen, 40, 40, kSketchWater, row.pen);
    // Strokes take effect in the order they were added, so the water stroke of the same pen clears
    // exactly the disk of the first.
    EXPECT_EQ(DrawTemplate(*gen, row.s, nullptr), "");
    EXPECT_EQ(CountCode(gen->SketchGrid, kSketchLand), 0u);
  }
}

// Negative cells move away from zero when stored, so -5 becomes -6 while 5 would become 6. The
// sign of the stored cell is what selects a square block instead of a round brush.
TEST(StrokeTest, WholeCellStrokesAndPixelConversion) {
  auto gen = Empty(true, false);
  AddStrokeAtCell(*gen, -5, -5, 0, 10);  // cell (-6, -6): block mode
  EXPECT_EQ(gen->StrokeCells[0].X, -6);
  EXPECT_EQ(DrawTemplate(*gen, 16, nullptr), "");
  // point -80: X = 80, r = 2 * 16 = 32, size 32: subcells 81 .. 110 on both axes
  EXPECT_EQ(CountCode(gen->SketchGrid, kSketchLand), 30u * 30u);
  EXPECT_EQ(gen->SketchGrid.At(81, 81), kSketchLand);
  EXPECT_EQ(gen->SketchGrid.At(110, 110), kSketchLand);
  EXPECT_EQ(gen->SketchGrid.At(80, 80), kSketchWater);

  // A cell is 2·s preview pixels wide, here 4. Pixel 40 gives 40 / 4 + 1 = 11 and pixel 8 gives 3.
  // Division truncates towards zero, so -9 gives -2, stored as -3.
  gen->SketchScale = 2;
  AddStrokeAtPixel(*gen, 40, 8, 1, 5);
  EXPECT_EQ(gen->StrokeCells[1].X, 11);
  EXPECT_EQ(gen->StrokeCells[1].Y, 3);
  AddStrokeAtPixel(*gen, -9, -9, 1, 5);
  EXPECT_EQ(gen->StrokeCells[2].X, -3);
  EXPECT_EQ(gen->StrokeHigh, 2);
  // Three strokes minus two leaves StrokeHigh at 0. The next stroke goes into slot 1 and the array
  // stays at three entries, so StrokeHigh and not the array size tells how many strokes count.
  DropStrokes(*gen, 2);  // undo keeps the arrays; the next stroke reuses the slot
  AddStrokeAtCell(*gen, 1, 2, 0, 5);
  EXPECT_EQ(gen->StrokeHigh, 1);
  EXPECT_EQ(gen->StrokeCells.size(), 3u);
  EXPECT_EQ(gen->StrokeCells[1].Y, 3);
}

// Each map cell has a whole-cell code of its own, the one a negated positive
// cell gives AddStrokeAtCell; cells of the 3D border store nothing.
TEST(StrokeTest, WholeCellStrokesStoreTheCodeOfTheirCell) {
  struct TCase {
    int32_t Cx, Cy;
    bool Stored;
    TGridPoint Code;
  } cases[] = {
      {0, 5, true, {-1, -6}}, {5, 0, true, {-6, -1}}, {0, 0, true, {-1, -1}}, {7, 9, true, {-8, -10}},
      {-1, 5, false, {}},     {5, -1, false, {}},     {112, 112, true, {-113, -113}},
  };
  for (const TCase& c : cases) {
    auto gen = Empty(true, false);
    // The stored code is -(cell + 1) on each axis, which gives cell 0 the code -1. Coordinate -1
    // is refused, while 112, one past the last cell of this map, is still accepted as -113.
    EXPECT_EQ(AddWholeCellStrokeAtCell(*gen, c.Cx, c.Cy, 0, 10), c.Stored) << c.Cx << "," << c.Cy;
    ASSERT_EQ(gen->StrokeHigh, c.Stored ? 0 : -1);
    if (!c.Stored) continue;
    EXPECT_TRUE(PointsEqual(gen->StrokeCells[0], c.Code)) << c.Cx << "," << c.Cy;
    // Cell 0 is left out of the comparison because negating it gives 0 again, which carries no
    // sign to ask for a whole cell.
    if (c.Cx > 0 && c.Cy > 0) {
      AddStrokeAtCell(*gen, -c.Cx, -c.Cy, 0, 10);
      EXPECT_TRUE(PointsEqual(gen->StrokeCells[1], c.Code));
    }
  }
  // Pixels: the cell under the pixel, (x div 2s, y div 2s).
  auto gen = Empty(true, false);
  gen->SketchScale = 2;
  EXPECT_TRUE(AddWholeCellStrokeAtPixel(*gen, 3, 21, 1, 10));
  EXPECT_TRUE(PointsEqual(gen->StrokeCells[0], MakePoint(-1, -6)));
  // Pixels (-9, -21) and (9, 21) must end up as the same code: 9 / 4 = 2 gives -3 and 21 / 4 = 5
  // gives -6.
  AddStrokeAtPixel(*gen, -9, -21, 1, 10);
  EXPECT_TRUE(AddWholeCellStrokeAtPixel(*gen, 9, 21, 1, 10));
  EXPECT_TRUE(PointsEqual(gen->StrokeCells[1], gen->StrokeCells[2]));
  // Pixel -1 divided by 4 truncates to 0, so the quotient alone would pass for cell 0; the sign of
  // the pixel itself has to decide.
  EXPECT_FALSE(AddWholeCellStrokeAtPixel(*gen, -1, 21, 1, 10));
  EXPECT_EQ(gen->StrokeHigh, 2);
}

// A whole-cell stroke, clicked on a map cell or on a preview pixel of it, is
// drawn as exactly the block of that cell at every scale, cell (0, 0), row 0,
// column 0 and the far corner included: the subcells s·c + 1 .. s·c + size − 2
// on each axis, with size (r div s)·s for the stroke radius r.
TEST(StrokeTest, AWholeCellStrokeIsExactlyTheBlockOfItsCell) {
  struct TCase {
    int32_t Cx, Cy;
    uint8_t S;
    int16_t Pen;
    int32_t X0, X1, Y0, Y1;  // the block's first and last subcells
  } cases[] = {
      // s = 1, pen 20: r 4, size 4
      {0, 0, 1, 20, 1, 2, 1, 2},
      {37, 0, 1, 20, 38, 39, 1, 2},
      {0, 58, 1, 20, 1, 2, 59, 60},
      {111, 111, 1, 20, 112, 113, 112, 113},
      // s = 2, pen 10: r 4, size 4
      {0, 0, 2, 10, 1, 2, 1, 2},
      {37, 0, 2, 10, 75, 76, 1, 2},
      {0, 58, 2, 10, 1, 2, 117, 118},
      {111, 111, 2, 10, 223, 224, 223, 224},
      // s = 4, pen 10: r 8, size 8; pen 20: r 16, size 16
      {0, 0, 4, 10, 1, 6, 1, 6},
      {0, 0, 4, 20, 1, 14, 1, 14},
      {37, 0, 4, 10, 149, 154, 1, 6},
      {0, 58, 4, 10, 1, 6, 233, 238},
      {111, 111, 4, 10, 445, 450, 445, 450},
  };
  using TCells = std::set<std::pair<int32_t, int32_t>>;
  // Collects land as a set of coordinates, so the comparison catches a block that is shifted as
  // well as one of the wrong size.
  auto land = [](const TGeneratorGrid& g) {
    TCells cells;
    for (int32_t x = 0; x < g.Columns; ++x)
      for (int32_t y = 0; y < g.Rows; ++y)
        if (g.At(x, y) == kSketchLand) cells.insert({x, y});
    return cells;
  };
  for (const TCase& c : cases) {
    TCells block;
    for (int32_t x = c.X0; x <= c.X1; ++x)
      for (int32_t y = c.Y0; y <= c.Y1; ++y) block.insert({x, y});
    for (bool pixel : {false, true}) {
      auto gen = Empty(true, false);
      gen->SketchScale = c.S;
      const int32_t d = 2 * c.S;  // preview pixels per cell
      // The click uses the last pixel column and the first pixel row of the cell, the two ends at
      // which rounding could slip into a neighbour. At s = 2, cell 37 is clicked at x = 4·37 + 3 =
      // 151, and 151 / 4 is 37 again.
      ASSERT_TRUE(pixel ? AddWholeCellStrokeAtPixel(*gen, d * c.Cx + d - 1, d * c.Cy, 0, c.Pen)
                        : AddWholeCellStrokeAtCell(*gen, c.Cx, c.Cy, 0, c.Pen));
      EXPECT_EQ(DrawTemplate(*gen, c.S, nullptr), "");
      EXPECT_EQ(land(gen->SketchGrid), block)
          << "cell " << c.Cx << "," << c.Cy << " s " << int(c.S) << " pen " << c.Pen << (pixel ? " pixel" : "");
    }
  }
}

// Undo clicks drop whole groups and never go below none; what was dropped is
// drawn no more, and a later edit is recorded normally.
TEST(StrokeTest, UndoDropsTheLastEditsAndNeverBelowNone) {
  auto kept = Empty(true, false), undone = Empty(true, false);
  for (int i = 0; i < 2; ++i) AddStrokeAtCell(*kept, 10 + 20 * i, 30, 0, 20);
  for (int i = 0; i < 7; ++i) AddStrokeAtCell(*undone, 10 + 20 * i, 30, 0, 20);
  // Seven strokes give StrokeHigh 6, and one undo click takes it to 1, so a click removes five.
  // The two that remain are the ones in the reference generator.
  DropStrokes(*undone, kStrokeStepBack);
  EXPECT_EQ(undone->StrokeHigh, 1);
  EXPECT_EQ(DrawTemplate(*kept, 2, nullptr), "");
  EXPECT_EQ(DrawTemplate(*undone, 2, nullptr), "");
  EXPECT_EQ(undone->SketchGrid, kept->SketchGrid);
  // The first of these clicks finds only two strokes and the others none; StrokeHigh stops at -1,
  // the value for an empty list.
  for (int click = 0; click < 3; ++click) DropStrokes(*undone, kStrokeStepBack);
  EXPECT_EQ(undone->StrokeHigh, -1);
  AddStrokeAtCell(*undone, 5, 6, 1, 10);
  EXPECT_EQ(undone->StrokeHigh, 0);
  EXPECT_EQ(undone->StrokeCells[0].X, 6);
  DropStrokes(*undone, kDropAll);
  EXPECT_EQ(undone->StrokeHigh, -1);

  auto marks = Islands();
  for (int i = 0; i < 6; ++i) AddReliefMarkAtCell(*marks, 10 + i, 10, 50, 3);
  // Marks go back four at a time: from MarkHigh 5 to 1, and then to -1 although only two are left.
  DropReliefMarks(*marks, kMarkStepBack);
  EXPECT_EQ(marks->MarkHigh, 1);
  DropReliefMarks(*marks, kMarkStepBack);
  EXPECT_EQ(marks->MarkHigh, -1);
  AddReliefMarkAtCell(*marks, 20, 20, 50, 3);
  EXPECT_EQ(marks->MarkHigh, 0);
  DropReliefMarks(*marks, kDropAll);
  EXPECT_EQ(marks->MarkHigh, -1);
}

// Marks, unlike strokes, have no meaning for negative cells, and those outside the map are
// dropped. At scale 1 a cell is two pixels wide: 222 / 2 + 1 = 112 is the last cell accepted here,
// and 226 / 2 + 1 = 114 is not. A level of 1 is stored as 0, other levels such as 50 as they are.
TEST(ReliefMarkTest, BoundsAndLevelOne) {
  auto gen = Islands();
  gen->SketchScale = 1;
  AddReliefMarkAtPixel(*gen, 226, 10, 1, 3);  // cell 114: outside
  EXPECT_EQ(gen->MarkHigh, -1);
  AddReliefMarkAtPixel(*gen, 222, 0, 1, 3);  // cell (112, 1)
  ASSERT_EQ(gen->MarkHigh, 0);
  EXPECT_EQ(gen->MarkLevels[0], 0);
  AddReliefMarkAtCell(*gen, -2, 5, 50, 3);  // cell -1
  AddReliefMarkAtCell(*gen, 111, 111, 50, 3);
  EXPECT_EQ(gen->MarkHigh, 1);
  EXPECT_EQ(gen->MarkCells[1].X, 112);
  EXPECT_EQ(gen->MarkLevels[1], 50);
}

// ---- coarsening and the negative map --------------------------------------------------

TEST(CoarsenTest, BlocksTakeTheirFirstSubcell) {
  for (int block : {4, 8}) {
    auto plain = Islands(), coarse = Islands();
    (block == 4 ? coarse->Options.LowQuality : coarse->Options.VeryLowQuality) = 1;
    EXPECT_EQ(DrawTemplate(*plain, 16, nullptr), "");
    EXPECT_EQ(DrawTemplate(*coarse, 16, nullptr), "");
    const TGeneratorGrid &p = plain->SketchGrid, &c = coarse->SketchGrid;
    // The last index is 1824, a multiple of both block sizes, so `whole` is 1824 too and the final
    // row and column fall outside the blocks and keep their plain values.
    const int n = 1824, whole = (n / block) * block;
    for (int x = 0; x <= n; ++x)
      for (int y = 0; y <= n; ++y) {
        const bool inBlock = x < whole && y < whole;
        // x - x % block is the start of the block: with block 8, subcell 13 takes the value of
        // subcell 8.
        const uint8_t want = inBlock ? p.At(x - x % block, y - y % block) : p.At(x, y);
        ASSERT_EQ(c.At(x, y), want) << block << " " << x << "," << y;
      }
    EXPECT_FALSE(p == c);
  }
  auto one = Islands(), plainOne = Islands();
  one->Options.LowQuality = 1;
  EXPECT_EQ(DrawTemplate(*one, 1, nullptr), "");
  EXPECT_EQ(DrawTemplate(*plainOne, 1, nullptr), "");
  EXPECT_EQ(one->SketchGrid, plainOne->SketchGrid);  // not at scale 1
}

TEST(NegativeMapTest, SwapsLandAndWaterAndShoreBecomesWater) {
  auto plain = Islands(), negative = Islands();
  for (auto* g : {plain.get(), negative.get()}) g->Settings.TemplateKind = 6;
  negative->Settings.NegativeMap = true;
  EXPECT_EQ(DrawTemplate(*plain, 2, nullptr), "");
  EXPECT_EQ(DrawTemplate(*negative, 2, nullptr), "");
  // The shore rule would go untested if the template had no shore, so this kind must supply some.
  ASSERT_GT(CountCode(plain->SketchGrid, kSketchShore), 0u);
  EXPECT_EQ(CountCode(negative->SketchGrid, kSketchShore), 0u);
  for (size_t i = 0; i < plain->SketchGrid.Cells.size(); ++i)
    ASSERT_EQ(negative->SketchGrid.Cells[i], plain->SketchGrid.Cells[i] == kSketchWater ? kSketchLand : kSketchWater);
}

// ---- relief -----------------------------------------------------------------------------

// Scale 2 sketch: a land square 40 .. 180, a one-subcell island at (20, 20).
std::unique_ptr<TMapGenerator> ReliefFixture(bool noRelief, bool atBeach) {
  auto gen = MakeSketchGenerator(2, 50);
  for (int x = 40; x <= 180; ++x)
    for (int y = 40; y <= 180; ++y) gen->SketchGrid.At(x, y) = kSketchLand;
  // This single land subcell has water on all sides, which makes it pure coast with no inland
  // part.
  gen->SketchGrid.At(20, 20) = kSketchLand;
  gen->Options.NoRelief = noRelief;
  gen->Options.ReliefAtBeach = atBeach;
  return gen;
}

// The subcell itself is part of the 3 x 3 search, so water always answers true; callers test for
// water first. Neighbours beyond the grid are skipped, so the edge of the map does not count as
// water.
bool TouchesWater(const TGeneratorGrid& s, int x, int y) {
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j)
      if (s.Inside(x + i, y + j) && s.At(x + i, y + j) == kSketchWater) return true;
  return false;
}

TEST(ReliefTest, BeachOnlyRingsAndPlateauWithoutSmoothing) {
  auto gen = ReliefFixture(true, true);
  // The rise from ring to ring is drawn at random, so the run-time generator is seeded to make the
  // result repeatable.
  SeedRunTimeRandom(3);
  BuildRelief(*gen, 2, nullptr);
  const TGeneratorGrid &s = gen->SketchGrid, &r = gen->ReliefGrid;
  EXPECT_EQ(r.At(20, 20), 1);
  for (int x = 0; x < s.Columns; ++x)
    for (int y = 0; y < s.Rows; ++y) {
      const uint8_t v = r.At(x, y);
      if (s.At(x, y) == kSketchWater) ASSERT_EQ(v, 0);
      else if (TouchesWater(s, x, y)) ASSERT_EQ(v, 1);
      else ASSERT_TRUE(v == 20 || (v >= 3 && v <= 19)) << int(v);
    }
  // The centre of the square is 70 subcells from its sides, far enough for the rings to have
  // reached the plateau height of 20.
  EXPECT_EQ(r.At(110, 110), 20);  // deep inland
  // Rings rise by 2 or 3 from the first ring: the ring next to height 1 is 3 or 4.
  EXPECT_TRUE(r.At(41, 110) == 3 || r.At(41, 110) == 4);
}

TEST(ReliefTest, OffMeansNothingAndEverywhereMeansHills) {
  auto flat = ReliefFixture(true, false);
  BuildRelief(*flat, 2, nullptr);
  for (uint8_t v : flat->ReliefGrid.Cells) ASSERT_EQ(v, 0);

  auto hills = ReliefFixture(false, false);
  hills->RandomTablePos = 17;
  TFlagProgress progress;
  BuildRelief(*hills, 2, &progress);
  EXPECT_EQ(progress.Caption.rfind("Stage (1/4) ", 0), 0u);
  const TGeneratorGrid &s = hills->SketchGrid, &r = hills->ReliefGrid;
  std::set<int> heights;
  // The outermost rows and columns are left out, because they hold copies of their inner
  // neighbours and need not obey the height rules for their own subcell.
  for (int x = 1; x < s.Columns - 1; ++x)
    for (int y = 1; y < s.Rows - 1; ++y) {
      const uint8_t v = r.At(x, y);
      ASSERT_LE(v, 110);
      if (s.At(x, y) == kSketchWater) ASSERT_EQ(v, 0);
      else if (TouchesWater(s, x, y)) ASSERT_EQ(v, 1);
      else ASSERT_GE(v, 10);
      heights.insert(v);
    }
  EXPECT_GT(heights.size(), 10u);  // hills, not a plateau
  EXPECT_EQ(hills->ScratchGrid.Cells.size(), 0u);  // released
}

TEST(ReliefTest, EdgesAreCopiedAndHeightsInRangeForEveryOption) {
  struct Row {
    bool noRelief, atBeach;
  } rows[] = {{false, false}, {false, true}, {true, true}};
  for (const Row& row : rows)
    for (uint8_t kind : {uint8_t(4), uint8_t(9), uint8_t(6)}) {
      auto gen = Islands(11);
      gen->Settings.TemplateKind = kind;
      gen->Options.NoRelief = row.noRelief;
      gen->Options.ReliefAtBeach = row.atBeach;
      AddReliefMarkAtCell(*gen, 50, 50, 90, 4);  // marks make the beach-only relief smooth too
      EXPECT_EQ(DrawTemplate(*gen, 2, nullptr), "");
      const TGeneratorGrid &r = gen->ReliefGrid, &s = gen->SketchGrid;
      const int n = r.Columns - 1, m = r.Rows - 1;
      for (int x = 0; x <= n; ++x) {
        // Each edge is compared with the line just inside it, corners included, since both loops
        // run over the full length.
        ASSERT_EQ(r.At(x, 0), r.At(x, 1));
        ASSERT_EQ(r.At(x, m), r.At(x, m - 1));
      }
      for (int y = 0; y <= m; ++y) {
        ASSERT_EQ(r.At(0, y), r.At(1, y));
        ASSERT_EQ(r.At(n, y), r.At(n - 1, y));
      }
      for (int x = 1; x < n; ++x)
        for (int y = 1; y < m; ++y) {
          ASSERT_LE(r.At(x, y), 110);
          // An implication: wherever the sketch has water, the relief must be 0.
          ASSERT_TRUE(s.At(x, y) != kSketchWater || r.At(x, y) == 0);
        }
    }
}

TEST(ReliefTest, MarksRaiseToTheFloorAndNeverTouchWater) {
  auto gen = ReliefFixture(true, true);
  BuildRelief(*gen, 2, nullptr);
  StampRelief(*gen, MakePoint(110, 110), 6, 2, 5, 20);
  // Level 5 is below the plateau, and the stamp does not lower the ground there.
  EXPECT_EQ(gen->ReliefGrid.At(110, 110), 20);
  StampRelief(*gen, MakePoint(40, 110), 10, 2, 90, 20);
  // The disk of radius 10 is centred on the coast column. Inland, (45, 110) is 5 away and raised;
  // (35, 110) is as close but is water; (40, 121) is 11 away and keeps its height of 1.
  EXPECT_EQ(gen->ReliefGrid.At(40, 110), 90);
  EXPECT_EQ(gen->ReliefGrid.At(45, 110), 90);
  EXPECT_EQ(gen->ReliefGrid.At(35, 110), 0);  // water
  EXPECT_EQ(gen->ReliefGrid.At(40, 121), 1);  // outside the disk: the first ring
  StampRelief(*gen, MakePoint(-1, 110), 10, 2, 90, 20);  // negative: nothing
  StampRelief(*gen, MakePoint(0, 0), 30, 2, 90, 20);     // only 0 < i < N, 0 < j < M
  EXPECT_EQ(gen->ReliefGrid.At(0, 0), 0);
  // Through BuildRelief with beach roughness only: a mark switches the
  // smoothing on, which (in place, rounding down) wears the plateau towards 15.
  auto marked = ReliefFixture(true, true);
  // Cell 53 is stored as 54, which is subcell 108 at scale 2, the place examined below.
  AddReliefMarkAtCell(*marked, 53, 53, 1, 3);
  BuildRelief(*marked, 2, nullptr);
  EXPECT_GE(marked->ReliefGrid.At(108, 108), 15);
  EXPECT_LT(marked->ReliefGrid.At(108, 108), 20);
  EXPECT_EQ(marked->ReliefGrid.At(0, 108), marked->ReliefGrid.At(1, 108));
}

TEST(ReliefTest, WithoutBeachRoughnessTheSeedDecides) {
  auto build = [](bool atBeach, uint64_t runTimeSeed) {
    auto gen = Islands(77);
    gen->Options.NoRelief = 0;
    gen->Options.ReliefAtBeach = atBeach;
    SeedRunTimeRandom(runTimeSeed);
    EXPECT_EQ(DrawTemplate(*gen, 2, nullptr), "");
    // The grid is returned by value, as the generator that owns it is destroyed when the lambda
    // ends.
    return gen->ReliefGrid;
  };
  // The map seed stays at 77 while the run-time seed varies. The relief may depend on the latter
  // only when beach roughness is on, and even then equal seeds must repeat it.
  EXPECT_EQ(build(false, 1), build(false, 2));
  EXPECT_FALSE(build(true, 1) == build(true, 2));
  EXPECT_EQ(build(true, 5), build(true, 5));
}

TEST(ReliefTest, CountedRuleMatchesTheLiteralLoop) {
  struct Row {
    uint8_t from, need, neighbour, below, otherwise;
    int32_t percent;
  } rows[] = {{255, 1, 0, 1, 1, 0}, {255, 1, 3, 6, 5, 40}, {255, 3, 1, 2, 4, 70}, {7, 9, 7, 8, 8, 50},
              {1, 2, 0, 0, 3, 50}};
  SeedRunTimeRandom(11);
  for (const Row& row : rows)
    for (int round = 0; round < 20; ++round) {
      auto fast = MakeSketchGenerator(1), literal = MakeSketchGenerator(1);
      // The code 255 is listed twice so that it turns up more often; three of the rows replace
      // that code.
      const uint8_t codes[] = {0, 1, 3, 7, 255, 255};
      for (auto& v : fast->ReliefGrid.Cells) v = codes[RunTimeRandom(6)];
      literal->ReliefGrid = fast->ReliefGrid;
      const uint64_t seed = static_cast<uint64_t>(RunTimeRandom(1 << 30));
      // Both versions start from the same random state. They agree only if they also draw the same
      // numbers in the same order, so a faster loop that skips or adds a draw shows up as a
      // different grid.
      SeedRunTimeRandom(seed);
      ReliefNeighbourRule(*fast, row.from, row.need, row.neighbour, row.below, row.otherwise, row.percent);
      SeedRunTimeRandom(seed);
      LiteralReliefNeighbourRule(*literal, row.from, row.need, row.neighbour, row.below, row.otherwise,
                                 row.percent);
      ASSERT_EQ(fast->ReliefGrid, literal->ReliefGrid) << int(row.from) << " " << round;
    }
}

}  // namespace
