// DrawTemplate and its kinds: determinism, the kinds' own rules and the save
// game read of kind 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include <unistd.h>

#include "generator/GeneratorTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Each template kind is hashed at these three scales, so one hash table holds three lines per
// kind.
constexpr uint8_t kScales[] = {1, 2, 16};

// The code changes in blocks 7 cells wide and 5 high, with x * y mod 3 breaking them up, so
// neighbouring cells often differ. Cell (7, 5) gives 1 + 1 + 35 % 3 = 4, which picks code 2. Code
// 9 is there to check that a byte other than 2 and 4 reads the same as 1.
uint8_t SaveByteOf(int x, int y) {
  static const uint8_t codes[] = {1, 2, 4, 1, 2, 9};
  return codes[(x / 7 + y / 5 + (x * y) % 3) % 6];
}

// Draws kind at scale with the fixtures kinds 2 and 13 need.
uint64_t DrawnHash(int32_t seed, uint8_t kind, uint8_t scale, const std::string& saveFile) {
  // A fresh generator for each hash keeps one drawing from affecting the next. The save file path
  // is set for every kind, so callers that don't draw kind 2 can pass an empty one.
  auto gen = MakePreparedGenerator(seed);
  gen->Settings.TemplateKind = kind;
  gen->Settings.SaveFilePath = saveFile;
  if (kind == 13) {
    gen->BackupGrid.Reset(40, 30, 0);
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 30; ++y) gen->BackupGrid.At(x, y) = static_cast<uint8_t>((x * 3 + y) % 4);
    // These hold the last index and not the count: the 40 x 30 grid gives 39 and 29.
    gen->BackupWidth = 39;
    gen->BackupHeight = 29;
  }
  // EXPECT is used because an ASSERT macro returns without a value and can't stand in a function
  // with a result.
  EXPECT_EQ(DrawTemplate(*gen, scale, nullptr), "");
  return GridHash(gen->SketchGrid);
}

// "kind scale hash" lines for seed 321, as printed by the child process.
std::string HashTable(const std::string& saveFile) {
  std::ostringstream out;
  // The kind counts as int and the scale is cast to int, because a stream prints a uint8_t as a
  // character.
  for (int kind = 0; kind < kTemplateKindCount; ++kind)
    for (uint8_t s : kScales)
      out << kind << ' ' << int(s) << ' ' << DrawnHash(321, static_cast<uint8_t>(kind), s, saveFile) << '\n';
  return out.str();
}

// The work of the child process of the cross-process test: prints the table.
// Disabled, so it never runs as a test of its own; the parent runs it by name.
TEST(TemplateDeterminismTest, DISABLED_PrintHashTableForChild) {
  // The parent passes the save game's path in the environment, since the command line belongs to
  // the test runner.
  const char* file = std::getenv("KVO_TEMPLATE_HASH_SAVE");
  ASSERT_NE(file, nullptr) << "run by TemplateDeterminismTest.SameInOneAndAcrossTwoProcesses";
  // The two markers let the parent cut the table out of what the test runner itself prints to the
  // same stream.
  std::printf("BEGIN\n%sEND\n", HashTable(file).c_str());
}

// The table is made twice here and once more in a child running the same executable. The first
// repeat would show state left behind by earlier drawings, the child would show results that
// depend on the process, such as addresses or uninitialised memory.
TEST(TemplateDeterminismTest, SameInOneAndAcrossTwoProcesses) {
  TTempDir dir;
  const std::string save = dir.File("game.hot");
  WriteSaveGame(save, SaveByteOf);
  const std::string first = HashTable(save);
  EXPECT_EQ(first, HashTable(save));

  // readlink writes no terminating zero. The zeroed buffer and the size reduced by one guarantee
  // that one follows the path.
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  // The variable set before the program's name reaches only the child. The quotes keep a space in
  // either path from splitting the command, and the filter narrows the run to the one disabled
  // test.
  std::string command = "KVO_TEMPLATE_HASH_SAVE='" + save + "' '" + self +
                        "' --gtest_also_run_disabled_tests"
                        " --gtest_filter=TemplateDeterminismTest.DISABLED_PrintHashTableForChild 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  // The pipe has been read to its end by now, so the child could write its whole output. A failed
  // expectation inside the child also gives a nonzero status, and the output then explains it.
  EXPECT_EQ(pclose(pipe), 0) << output;
  const size_t begin = output.find("BEGIN\n"), end = output.find("END\n");
  ASSERT_NE(begin, std::string::npos) << output;
  ASSERT_NE(end, std::string::npos);
  // 6 is the length of "BEGIN\n". With the markers at 100 and 500 this takes 394 characters from
  // 106 on, which is just the table.
  EXPECT_EQ(output.substr(begin + 6, end - begin - 6), first);
}

// Kinds 2 and 13 are left out because they draw from fixtures. The check works both ways: a kind
// marked random must change with the seed, and one not marked must stay the same, so a kind that
// starts or stops using random numbers fails here.
TEST(TemplateDeterminismTest, OtherSeedsDifferWhereTheKindIsRandom) {
  struct Row {
    uint8_t kind;
    bool random;
  } rows[] = {{0, false}, {1, false}, {3, true},  {4, true},  {5, false}, {6, true},  {7, false},
              {8, true},  {9, true},  {10, true}, {11, true}, {12, true}, {14, true}};
  for (const Row& row : rows)
    for (uint8_t s : {uint8_t(1), uint8_t(2)}) {
      bool same = DrawnHash(100, row.kind, s, "") == DrawnHash(2000, row.kind, s, "");
      EXPECT_EQ(same, !row.random) << "kind " << int(row.kind) << " scale " << int(s);
    }
  // The non-flat beach at scale 16 draws from the table too.
  auto a = MakePreparedGenerator(100), b = MakePreparedGenerator(100), c = MakePreparedGenerator(2000);
  for (auto* g : {a.get(), b.get(), c.get()}) {
    g->Settings.TemplateKind = 7;  // not random itself
    g->Options.NonFlatBeach = 1;
    EXPECT_EQ(DrawTemplate(*g, 16, nullptr), "");
  }
  // Equal seeds must agree and different ones must not. Since kind 7 gives the same sketch for
  // both seeds without the beach, the difference can only come from the beach pass.
  EXPECT_EQ(a->SketchGrid, b->SketchGrid);
  EXPECT_FALSE(a->SketchGrid == c->SketchGrid);
}

// ---- the frame ------------------------------------------------------------------

TEST(DrawTemplateTest, FrameSizesScaleZeroAndProgress) {
  auto gen = MakePreparedGenerator(5);
  gen->Settings.TemplateKind = 10;
  TFlagProgress progress;
  // Scale 0 is drawn as scale 1. A side of the sketch is 114 cells times the scale plus one: 115
  // here and 1825 at scale 16 below.
  EXPECT_EQ(DrawTemplate(*gen, 0, &progress), "");
  EXPECT_EQ(gen->SketchScale, 1);
  EXPECT_EQ(gen->SketchGrid.Columns, 115);
  EXPECT_EQ(gen->ReliefGrid.Rows, 115);
  EXPECT_EQ(progress.Caption, "Stage (1/4) OK");
  EXPECT_TRUE(gen->Settings.HandBack.SaveBackupEnabled);
  EXPECT_EQ(DrawTemplate(*gen, 16, nullptr), "");
  EXPECT_EQ(gen->SketchGrid.Columns, 1825);
  EXPECT_EQ(gen->TemplateKind, 10);
  gen->Settings.TemplateKind = 2;
  EXPECT_EQ(DrawTemplate(*gen, 1, nullptr), "Save file not found: ");
  // The same generator had this flag set by the earlier successful drawings, so the check shows
  // that a failed one clears it.
  EXPECT_FALSE(gen->Settings.HandBack.SaveBackupEnabled);
}

// Keeps the captions in the order they arrive, so that a test can check the whole sequence and not
// just the final text.
class TCaptionLog : public IProgress {
 public:
  void SetCaption(const std::string& text) override { Captions.push_back(text); }
  std::vector<std::string> Captions;
};

TEST(DrawTemplateTest, ProgressCountsTheBeachPassAndEndsWithOk) {
  for (uint8_t kind : {uint8_t(9), uint8_t(10), uint8_t(7)}) {
    auto gen = MakePreparedGenerator(5);
    gen->Settings.TemplateKind = kind;
    gen->Options.NonFlatBeach = 1;
    TCaptionLog log;
    EXPECT_EQ(DrawTemplate(*gen, 16, &log), "");
    // ASSERT stops the test here, since back() on an empty list is undefined.
    ASSERT_GE(log.Captions.size(), 1823u);
    EXPECT_EQ(log.Captions.back(), "Stage (1/4) OK");
    int last = -1;
    // Leaves out the last caption, which is the "OK" text and holds no number.
    for (size_t i = 0; i + 1 < log.Captions.size(); ++i) {
      const std::string& c = log.Captions[i];
      ASSERT_EQ(c.rfind("Stage (1/4) ", 0), 0u);
      ASSERT_EQ(c.substr(c.size() - 2), " %");
      // "Stage (1/4) " is 12 characters long, and stoi stops at the space before the percent sign.
      const int percent = std::stoi(c.substr(12));
      ASSERT_LE(percent, 100);
      // Equal values are allowed, because far more captions arrive than there are whole percents.
      // Starting from -1 lets the first caption show 0.
      ASSERT_GE(percent, last) << kind;  // one counter for the template stage
      last = percent;
    }
    EXPECT_EQ(last, 100) << int(kind);
  }
}

// PrepareShapes is skipped on purpose, so the drawing must cope with empty shape tables. The
// numbers 15 and 200 lie above the template kinds and must still draw without a message. With no
// map size set, a side is 0 cells times 3 plus one, hence the single column.
TEST(DrawTemplateTest, EveryKindOnAGeneratorWithoutShapes) {
  for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 200}) {
    auto gen = NewMapGenerator();
    gen->Options.NoRelief = 0;
    gen->Settings.TemplateKind = static_cast<uint8_t>(kind);
    gen->Settings.MirrorMode = TMirrorMode::RightUpToAll;
    EXPECT_EQ(DrawTemplate(*gen, 3, nullptr), kind == 2 ? "Save file not found: " : "") << kind;
    EXPECT_EQ(gen->SketchGrid.Columns, 1) << kind;
  }
}

// ---- kind 2: save games -----------------------------------------------------------

TEST(SaveFileTemplateTest, CodesAndOverlap) {
  TTempDir dir;
  const std::string save = dir.File("game.hot");
  WriteSaveGame(save, SaveByteOf);
  for (uint8_t s : {uint8_t(1), uint8_t(4)}) {
    auto gen = MakePreparedGenerator(5);
    gen->Settings.TemplateKind = 2;
    gen->Settings.SaveFilePath = save;
    ASSERT_EQ(DrawTemplate(*gen, s, nullptr), "");
    EXPECT_EQ(gen->SaveFilePath, save);
    for (int y = 0; y < 112; ++y)
      for (int x = 0; x < 112; ++x) {
        uint8_t b = SaveByteOf(x, y);
        // Expected sketch values: 2 becomes 1, 4 becomes 2, and the others become 0. At scale 4,
        // cell (7, 5) holds code 2, so subcell (32, 24) must be 1; the + 1 in the index below
        // steps over the one-cell border.
        uint8_t want = b == 2 ? 1 : b == 4 ? 2 : 0;
        // The top-left subcell of a cell is never overwritten by a later cell.
        ASSERT_EQ(gen->SketchGrid.At(s * (x + 1), s * (y + 1)), want) << x << "," << y;
      }
    EXPECT_EQ(gen->SketchGrid.At(0, 0), kSketchWater);  // the border stays water
  }
}

// The negative map swaps land and water; the shore the save game writes
// becomes water.
TEST(SaveFileTemplateTest, NegativeMapTurnsTheShoreIntoWater) {
  TTempDir dir;
  const std::string save = dir.File("game.hot");
  WriteSaveGame(save, SaveByteOf);
  std::unique_ptr<TMapGenerator> drawn[2];
  // The two drawings differ only in NegativeMap, so they can be compared subcell by subcell.
  for (int negative = 0; negative < 2; ++negative) {
    drawn[negative] = MakePreparedGenerator(5);
    drawn[negative]->Settings.TemplateKind = 2;
    drawn[negative]->Settings.SaveFilePath = save;
    drawn[negative]->Settings.NegativeMap = negative == 1;
    ASSERT_EQ(DrawTemplate(*drawn[negative], 2, nullptr), "");
  }
  const auto& plain = drawn[0]->SketchGrid.Cells;
  const auto& inverted = drawn[1]->SketchGrid.Cells;
  // Without any shore in the plain drawing, the loop below would pass without testing what becomes
  // of it.
  ASSERT_GT(std::count(plain.begin(), plain.end(), kSketchShore), 0);
  for (size_t i = 0; i < plain.size(); ++i)
    ASSERT_EQ(inverted[i], plain[i] == kSketchWater ? kSketchLand : kSketchWater) << i;
}

TEST(SaveFileTemplateTest, MissingOrShortFileGivesMessageAndWater) {
  TTempDir dir;
  // A full file is 224 + 112 * 112 = 12768 bytes, so 12767 is the longest one that is still too
  // short. A size of 100 ends before the cells begin.
  struct Case {
    const char* name;
    size_t size;  // 0: no file
    const char* messageStart;
  } cases[] = {{"missing.hot", 0, "Save file not found: "},
               {"short.hot", 12767, "Save file is too short: "},
               {"header.hot", 100, "Save file is too short: "},
               {"empty.hot", 1, "Save file is too short: "}};
  for (const Case& c : cases) {
    const std::string path = dir.File(c.name);
    // Size 1 is a marker for an existing file of no bytes, as 0 already means that no file is
    // written.
    if (c.size > 0) WriteSaveGame(path, SaveByteOf, c.size == 1 ? 0 : c.size);
    auto gen = MakePreparedGenerator(5);
    gen->Settings.TemplateKind = 2;
    gen->Settings.SaveFilePath = path;
    std::string error = DrawTemplate(*gen, 2, nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests the message's
    // beginning. The path must follow somewhere in the text.
    EXPECT_EQ(error.rfind(c.messageStart, 0), 0u) << error;
    EXPECT_NE(error.find(path), std::string::npos);
    // A failed read must leave no partly drawn map: the short file holds nearly all its cells, yet
    // none may show.
    for (uint8_t v : gen->SketchGrid.Cells) ASSERT_EQ(v, kSketchWater) << c.name;
    EXPECT_TRUE(gen->SaveFilePath.empty());
  }
  auto gen = MakePreparedGenerator(5);
  gen->Settings.TemplateKind = 2;
  EXPECT_EQ(DrawTemplate(*gen, 1, nullptr).rfind("Save file not found", 0), 0u);  // empty path
}

// ---- kinds' own rules -----------------------------------------------------------------

std::unique_ptr<TMapGenerator> Drawn(uint8_t kind, uint8_t s, void (*tune)(TGeneratorSettings&) = nullptr,
                                     int32_t seed = 77) {
  // The settings are tuned after the shapes are prepared, so tune affects only what DrawTemplate
  // reads. Settings that size or fill the shape tables must be set before PrepareShapes, as
  // CountsAboveTheTablesAreCut does.
  auto gen = MakePreparedGenerator(seed);
  gen->Settings.TemplateKind = kind;
  if (tune) tune(gen->Settings);
  EXPECT_EQ(DrawTemplate(*gen, s, nullptr), "");
  return gen;
}

// Tells whether a subcell lies in one of four squares set in from the corners. At scale 1 with
// size 10, a coordinate must be in 11..21 or 93..103, both ends included, and this must hold for x
// and y alike.
bool InCornerSquare(const TMapGenerator& gen, int x, int y, int size) {
  const int s = gen.SketchScale, n = gen.SketchGrid.Columns - 1, m = gen.SketchGrid.Rows - 1;
  const int k = size * s, fx = (114 * s) / 10, fy = fx;
  auto near = [&](int v, int f, int last) { return (v >= f && v <= f + k) || (v >= last - f - k && v <= last - f); };
  return near(x, fx, n) && near(y, fy, m);
}

TEST(TemplateKindTest, SwampLevels) {
  for (int level : {0, 10}) {
    auto gen = MakePreparedGenerator(9);
    gen->Settings.TemplateKind = 6;
    gen->Settings.SwampWater = level;
    gen->Options.NonFlatBeach = 1;
    EXPECT_EQ(DrawTemplate(*gen, 1, nullptr), "");
    EXPECT_EQ(gen->DrawnNonFlatBeach, 0);  // the swamp clears it for its drawing
    EXPECT_EQ(gen->Options.NonFlatBeach, 1);  // and leaves the option alone
    const TGeneratorGrid& g = gen->SketchGrid;
    // The loops stop at 113, so the last column and row, 114, are not checked.
    for (int x = 0; x <= 113; ++x)
      for (int y = 0; y <= 113; ++y) {
        if (InCornerSquare(*gen, x, y, 10)) {
          ASSERT_EQ(g.At(x, y), kSketchLand);
          continue;
        }
        // Level 0: a draw of 0 equals the level and gives shore, never water.
        if (level == 10) ASSERT_EQ(g.At(x, y), kSketchWater) << x << "," << y;
        else ASSERT_NE(g.At(x, y), kSketchWater) << x << "," << y;
      }
  }
  // At the default water level the swamp is a mixture, so a fair amount of shore has to appear.
  auto gen = Drawn(6, 1);
  EXPECT_GT(std::count(gen->SketchGrid.Cells.begin(), gen->SketchGrid.Cells.end(), kSketchShore), 100);
}

TEST(TemplateKindTest, ChessLargeCellsGiveOneSquarePerQuadrantPair) {
  auto gen = Drawn(7, 1, [](TGeneratorSettings& s) { s.ChessCellSize = 100; });
  const TGeneratorGrid& g = gen->SketchGrid;
  // nx = ny = 0: pass 1 fills squares at (57, 57) and (-43, -43); pass 2 draws nothing.
  for (int x = 0; x <= 114; ++x)
    for (int y = 0; y <= 114; ++y) {
      bool in = (x >= 57 && y >= 57) || (x <= 57 && y <= 57);
      ASSERT_EQ(g.At(x, y), in ? kSketchLand : kSketchWater) << x << "," << y;
    }
  auto small = Drawn(7, 2);
  EXPECT_GT(std::count(small->SketchGrid.Cells.begin(), small->SketchGrid.Cells.end(), kSketchLand), 10000);
}

TEST(TemplateKindTest, BilliardsSkipsBallsCrossingTheEdge) {
  auto one = Drawn(11, 1, [](TGeneratorSettings& s) {
    s.BilliardsBallCount = 1;
    s.BilliardsBallSize = 5;
  });
  // Ball 0 is the centre: the disk of radius 5 around (57, 57) is land.
  EXPECT_EQ(one->SketchGrid.At(57, 57), kSketchLand);
  // 57 - 5 = 52, so this is the outermost subcell of the disk and belongs to it.
  EXPECT_EQ(one->SketchGrid.At(57, 52), kSketchLand);
  // A ball count of 1 still leaves two candidates, the centre ball and this one. Its place comes
  // from the prepared shapes, so the test works out from the point whether the ball should appear.
  const TGridPoint b1 = one->BallPoints[1];
  const int x1 = b1.X + 57, y1 = b1.Y + 57;  // Trunc(point * 5 / 5) + N div 2
  // A centre needs 5 subcells on either side within 0..114, which leaves 5..109.
  const bool fits = x1 >= 5 && x1 <= 109 && y1 >= 5 && y1 <= 109;
  const auto land = std::count(one->SketchGrid.Cells.begin(), one->SketchGrid.Cells.end(), kSketchLand);
  if (fits) {
    EXPECT_EQ(one->SketchGrid.At(x1, y1), kSketchLand);
    EXPECT_GT(land, 81);  // two disks of radius 5 (81 subcells each), 10 or more apart
  } else {
    EXPECT_EQ(land, 81);  // the second ball crosses the edge and is skipped
  }
  // Over many seeds both cases occur and no ball ever crosses the edge.
  int fitted = 0, skipped = 0;
  for (int32_t seed = 1; seed < 40; ++seed) {
    auto g = Drawn(11, 1, [](TGeneratorSettings& s) { s.BilliardsBallCount = 1; s.BilliardsBallSize = 5; }, seed);
    const TGridPoint b = g->BallPoints[1];
    const bool in = b.X + 57 >= 5 && b.X + 57 <= 109 && b.Y + 57 >= 5 && b.Y + 57 <= 109;
    (in ? fitted : skipped) += 1;
    for (int x = 0; x <= 114; ++x) {
      ASSERT_EQ(g->SketchGrid.At(x, 0), kSketchWater);
      ASSERT_EQ(g->SketchGrid.At(0, x), kSketchWater);
    }
  }
  // Both counters must move, otherwise the seeds would have exercised only one of the two
  // outcomes.
  EXPECT_GT(fitted, 0);
  EXPECT_GT(skipped, 0);
  // A ball of radius 50 at scale 1 fits only at the centre.
  auto big = Drawn(11, 1, [](TGeneratorSettings& s) {
    s.BilliardsBallCount = 200;
    s.BilliardsBallSize = 50;
  });
  // The disk's topmost subcell is at 57 - 50 = 7.
  EXPECT_EQ(big->SketchGrid.At(57, 7), kSketchLand);
  EXPECT_EQ(big->SketchGrid.At(0, 0), kSketchWater);
}

TEST(TemplateKindTest, ArchipelagoSideIslands) {
  // Both sketches use the same default seed, so the side count is their only difference.
  auto none = Drawn(14, 1, [](TGeneratorSettings& s) { s.ArchipelagoSideCount = 0; });
  auto one = Drawn(14, 1, [](TGeneratorSettings& s) { s.ArchipelagoSideCount = 1; });
  EXPECT_FALSE(none->SketchGrid == one->SketchGrid);
  // Side count 1 draws islands 10 and 11, both at angle sigma (0): straight below the centre.
  auto landBelow = [](const TMapGenerator& g) {
    int land = 0;
    // The window is 13 columns wide around the centre column 57 and covers the lowest 25 rows.
    for (int y = 90; y <= 114; ++y)
      for (int x = 50; x <= 62; ++x) land += g.SketchGrid.At(x, y) == kSketchLand;
    return land;
  };
  EXPECT_GT(landBelow(*one), landBelow(*none));
  for (int x = 0; x <= 114; ++x)
    for (int y = 0; y <= 114; ++y)
      if (none->SketchGrid.At(x, y) != one->SketchGrid.At(x, y)) {
        // Side islands may only add land: where the sketches differ, the one with islands must
        // have it.
        ASSERT_EQ(one->SketchGrid.At(x, y), kSketchLand);
      }
}

TEST(TemplateKindTest, BackupIsResampledWithLastRowAndColumn) {
  auto gen = MakePreparedGenerator(3);
  gen->Settings.TemplateKind = 13;
  gen->BackupGrid.Reset(11, 7, 0);
  // The last column and row hold 50, a value the 0 and 1 checkerboard never has, so it shows
  // exactly where they end up. At scale 2, column 228 maps to 228 * 10 / 228 = 10, while 227 gives
  // 9 and stays on the checkerboard.
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 7; ++y) gen->BackupGrid.At(x, y) = static_cast<uint8_t>(x == 10 || y == 6 ? 50 : (x + y) % 2);
  gen->BackupWidth = 10;
  gen->BackupHeight = 6;
  EXPECT_EQ(DrawTemplate(*gen, 2, nullptr), "");
  const TGeneratorGrid& g = gen->SketchGrid;
  const int n = 228, m = 228;
  for (int x = 0; x <= n; ++x) ASSERT_EQ(g.At(x, m), 50);
  for (int y = 0; y <= m; ++y) ASSERT_EQ(g.At(n, y), 50);
  EXPECT_EQ(g.At(0, 0), 0);
  EXPECT_EQ(g.At(23, 0), 1);  // Trunc(23 * 10 / 228) = 1
  // No map source loaded: all water.
  auto empty = MakePreparedGenerator(3);
  empty->Settings.TemplateKind = 13;
  EXPECT_EQ(DrawTemplate(*empty, 1, nullptr), "");
  for (uint8_t v : empty->SketchGrid.Cells) ASSERT_EQ(v, kSketchWater);
}

TEST(TemplateKindTest, PentagramPointsAndCircle) {
  auto gen = Drawn(1, 1, [](TGeneratorSettings& s) { s.PentagramLine = 1; });
  const TGeneratorGrid& g = gen->SketchGrid;
  for (int k = 0; k < 5; ++k) {
    // The angle is computed in single precision, and the offset is truncated towards zero before
    // 56 is added. For k = 3 the x offset of about -29.98 becomes -29 and gives 27; truncating
    // after the addition would give 26 and test a neighbouring subcell.
    float phi = static_cast<float>(k) * static_cast<float>(2 * M_PI) / 5.0f;
    int x = static_cast<int>(std::sin(phi) * 51.0) + 56, y = static_cast<int>(std::cos(phi) * 51.0) + 56;
    EXPECT_EQ(g.At(x, y), kSketchLand) << k;
  }
  for (int x = 0; x <= 114; ++x)
    for (int y = 0; y <= 114; ++y)
      if (g.At(x, y) == kSketchLand) {
        // No land may lie more than 54.5 subcells from the star's centre.
        ASSERT_LE(std::hypot(x - 56, y - 56), 52 + 1 + 1.5) << x << "," << y;
      }
  EXPECT_EQ(g.At(56, 56), kSketchWater);  // the star's middle is a pentagon of water
}

TEST(TemplateKindTest, CountsAboveTheTablesAreCut) {
  auto gen = NewMapGenerator();
  gen->Options.FixedSeed = 1;
  gen->Seed = 8;
  gen->Settings.TemplateKind = 10;
  // The counts are set before PrepareShapes because the table is sized there: a maximum of 3 gives
  // 4 entries, and drawing must stop at them although 5000 islands are asked for.
  gen->Settings.IslandsCount = 5000;
  gen->Settings.IslandsCountMax = 3;
  EXPECT_EQ(PrepareShapes(*gen), "");  // draws kind 10 at scale 1 with the table of 4
  EXPECT_EQ(gen->IslandBlobs.size(), 4u);
  EXPECT_GT(std::count(gen->SketchGrid.Cells.begin(), gen->SketchGrid.Cells.end(), kSketchLand), 0);
  // Here the shapes were already prepared with the default settings, so the drawing meets a count
  // and a length that the tables were not made for.
  auto stripes = Drawn(12, 1, [](TGeneratorSettings& s) {
    s.StripesCount = 500;
    s.StripesLength = 900;
  });
  EXPECT_GT(std::count(stripes->SketchGrid.Cells.begin(), stripes->SketchGrid.Cells.end(), kSketchLand), 0);
}

}  // namespace
