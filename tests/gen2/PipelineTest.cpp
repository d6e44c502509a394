/*
 * Runs the map generator end to end, first on a small made-up tileset and then on the starter
 * tileset, and checks the settings object it fills, the captions it reports and the files it
 * writes. The fixture holds the settings and tilesets; Run clears the stop flag, calls GenerateMap
 * and turns the result into text, where an empty text means a map was written. Checks go from
 * TileMap, whose cells are indexes, to Items, which hold the pixels, pass type and key. The last
 * two tests build the tile table by hand and call single steps without a full run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "gen2/QMapGen2MapPreview.h"
#include "gen2/QMapGen2MapGeneratorPipeline.h"
#include "gen2/QlrnWRXfile.h"
#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QWRXMap.h"
#include "platform/FileUtils.h"
#include "platform/RunTimeRandom.h"
#include "support/TestSupport.h"
#include "starter/StarterTileset.h"
#include "tilesets/ComposeFixtures.h"

namespace {

// Map items carry these numbers in SourceTile, which is how the tests find the two halves of an
// obstacle on a finished map.
constexpr int32_t kObstacleNumberA = 7001;
constexpr int32_t kObstacleNumberB = 7002;
constexpr int kNoneTemplate = 4;  // index of the template of kind 0

// Records every caption; asks to stop once a caption starts with stopAt.
class TRecordingProgress : public IProgress {
 public:
  // Stop stays set once it is raised, so a recorder serves one stopped run and each further run
  // needs a new one.
  void SetCaption(const std::string& text) override {
    Captions.push_back(text);
    if (!StopAt.empty() && text.rfind(StopAt, 0) == 0) Stop = true;
  }
  bool StopRequested() const override { return Stop; }
  // Searching backwards from position 0 can match at the start alone, so this is a "starts with"
  // test and a prefix further inside a caption doesn't count.
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(Captions.begin(), Captions.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  std::vector<std::string> Captions;
  std::string StopAt;
  bool Stop = false;
};

// A run's result as one text: "" written, "(stopped)", "(no output format)",
// or the message of a run that wrote nothing.
std::string Text(const TGenerateResult& r) {
  // A failure without a message gets a text of its own, or it would look like the empty text of a
  // written map. A written map passes its message on too, so comparing with "" also demands that
  // there is none.
  switch (r.Outcome) {
    case TGenerateOutcome::Written: return r.Message;
    case TGenerateOutcome::Stopped: return "(stopped)";
    case TGenerateOutcome::NoOutputFormat: return "(no output format)";
    case TGenerateOutcome::Failed: return r.Message.empty() ? "(failed without a message)" : r.Message;
  }
  return "(unknown outcome)";
}

// A two-cell obstacle: tile A at (0, 0), tile B at (1, 0), both blocked.
TSRCObtacle TwoCellObstacle() {
  TSRCObtacle o;
  o.Width = 2;
  o.Height = 1;
  // The grid is indexed by column and then row: two columns of one row each.
  o.Grid = {{kPassBlocked}, {kPassBlocked}};
  // High is the last index, not the count: 1 for two tiles, and 0 for the one-cell obstacle
  // further down.
  o.High = 1;
  o.Tiles = {MakeTestTile(11, kPassBlocked), MakeTestTile(12, kPassBlocked)};
  o.Tiles[0].Number = kObstacleNumberA;
  o.Tiles[1].Number = kObstacleNumberB;
  o.Cells = {MakePoint(0, 0), MakePoint(1, 0)};
  return o;
}

class GenerateMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seeding comes first, so that whatever setup and run draw afterwards repeats from one
    // execution to the next.
    SeedRunTimeRandom(12345);
    PTileset ts = fixtures::UniformTileset({1, 1, 2, 2, 1});
    ts->Obstacles = {TwoCellObstacle()};
    ts->ObstacleHigh = 0;
    tilesets.Items.push_back(ts);
    tilesets.High = 0;
    // Current is a plain pointer; the entry in Items keeps the tileset alive and must stay there
    // while Current points to it.
    tilesets.Current = ts.get();
    gen.Templates = NewMapGen2Templates();
    // Unequal sides make a mix-up of x and y show. They give the 108 cells and the 12 + 9 ring
    // steps that the tests count on.
    gen.Width = 12;
    gen.Height = 9;
    gen.ObstaclesOn = 0;
    gen.FileName = dir.File("map.wrl");
  }

  // The flag is cleared here, so a test that wants to start with Stop already set has to call
  // GenerateMap itself.
  std::string Run(IProgress* progress = nullptr) {
    gen.Stop = 0;
    return Text(GenerateMap(gen, &tilesets, spriteGenerator, progress));
  }

  // Variants share the key sum of the type they split from, so the set counts distinct keys, not
  // items. ItemHigh is the last index, hence the inclusive loop.
  std::set<int32_t> KeySums() const {
    std::set<int32_t> sums;
    for (int32_t i = 0; i <= gen.ItemHigh; ++i) sums.insert(gen.Items[i].KeySum);
    return sums;
  }

  TTempDir dir;
  TTilesetCollection tilesets;
  // The settings live for the whole test: what one loop round sets is still there in the next
  // unless it is set again.
  TMapGen2 gen;
  PSpriteGenerator spriteGenerator;
};

}  // namespace

TEST_F(GenerateMapTest, KindNoneGivesOneWaterKeyOrOneLandKeyInverted) {
  for (bool invert : {false, true}) {
    gen.CurrentTemplate = kNoneTemplate;
    gen.Invert = invert;
    ASSERT_EQ(Run(), "");
    EXPECT_EQ(KeySums().size(), 1u) << "invert " << invert;
    // Class 1 is water and class 0 is land.
    const uint8_t cls = invert ? 0 : 1;
    for (int32_t i = 0; i <= gen.ItemHigh; ++i) {
      const TMapGen2Items& item = gen.Items[i];
      EXPECT_TRUE(std::all_of(item.Classes.begin(), item.Classes.end(), [&](uint8_t c) { return c == cls; }));
      EXPECT_EQ(item.PassType, invert ? kPassLand : kPassWater);
      // The pass type is kept in the item and again in its tile, and the two have to agree.
      EXPECT_EQ(item.Tile.Pass, item.PassType);
    }
    // 108 cells of one type split in every pass: variants, all of the same key.
    EXPECT_GT(gen.ItemHigh, 0);
    EXPECT_TRUE(FileExists(gen.FileName));
  }
}

TEST_F(GenerateMapTest, WithoutShoreReliefEveryReliefByteIsTen) {
  gen.CurrentTemplate = 2;  // islands
  gen.ReliefShore = 0;
  ASSERT_EQ(Run(), "");
  for (int32_t i = 0; i <= gen.ItemHigh; ++i)
    for (uint8_t r : gen.Items[i].Relief) ASSERT_EQ(r, 10);
  EXPECT_GT(KeySums().size(), 1u);  // islands give coast keys besides land and water
}

TEST_F(GenerateMapTest, ShoreReliefRisesAwayFromWater) {
  gen.CurrentTemplate = 2;
  ASSERT_EQ(Run(), "");
  // The raster has one column more than RasterWidth, so the loops below go by RasterWidth and not
  // by the vector's size.
  ASSERT_EQ(gen.ReliefRaster.size(), static_cast<size_t>(gen.RasterWidth) + 1);
  std::set<int16_t> levels;
  for (int x = 0; x < gen.RasterWidth; ++x)
    for (int y = 0; y < gen.RasterHeight; ++y) {
      const int16_t v = gen.ReliefRaster[x][y];
      levels.insert(v);
      // Compared in both directions: water has relief 0, and no land pixel may have it.
      ASSERT_EQ(v == 0, gen.ClassRaster[x][y] == 1) << x << "," << y;
      ASSERT_TRUE((v >= 0 && v <= 14) || v == 16) << v;
    }
  // At least one of the two lowest land levels must occur, so land doesn't jump straight to a high
  // level at the water.
  EXPECT_TRUE(levels.count(1) || levels.count(2));
}

TEST_F(GenerateMapTest, ClassesOfTheBorderRepeatTheMapEdge) {
  gen.CurrentTemplate = 0;  // iron cross
  ASSERT_EQ(Run(), "");
  const int rw = gen.RasterWidth, rh = gen.RasterHeight;
  // The raster adds one cell of border on each side at 16 pixels a cell: 14 * 16 = 224 by 11 * 16
  // = 176.
  ASSERT_EQ(rw, (12 + 2) * 16);
  ASSERT_EQ(rh, (9 + 2) * 16);
  for (int x = 0; x < rw; ++x)
    for (int j = 0; j < 16; ++j) {
      // Rows 0 to 15 are the upper border and must equal row 16, the first row of the map. Below,
      // rows 175 down to 160 must equal row 159, which is 176 - 17.
      ASSERT_EQ(gen.ClassRaster[x][j], gen.ClassRaster[x][16]);
      ASSERT_EQ(gen.ClassRaster[x][rh - 1 - j], gen.ClassRaster[x][rh - 17]);
    }
  std::set<uint8_t> classes;
  for (const auto& column : gen.ClassRaster) classes.insert(column.begin(), column.end());
  for (uint8_t c : classes) EXPECT_TRUE(c == 0 || c == 1 || c == 2 || c == 3 || c == 50) << int(c);
  EXPECT_TRUE(classes.count(2) && classes.count(3) && classes.count(50));
}

TEST_F(GenerateMapTest, StageFourReportsPerObstacleStep) {
  struct TCase {
    uint8_t Ring, Scatter, Density;
    int Reports;
  };
  // The ring reports once per step of width plus height, 12 + 9 = 21. Scatter reports density + 1
  // times, so density 0 still gives one report and density 5 gives 6. With both off there are
  // none, even though ObstaclesOn is set.
  const TCase cases[] = {{0, 0, 10, 0}, {0, 1, 0, 1}, {0, 1, 10, 11}, {1, 0, 10, 12 + 9}, {1, 1, 5, 12 + 9 + 6}};
  for (const TCase& c : cases) {
    gen.CurrentTemplate = kNoneTemplate;
    gen.Invert = 1;
    gen.ObstaclesOn = 1;
    gen.ObstacleRing = c.Ring;
    gen.ObstacleScatter = c.Scatter;
    gen.ScatterDensity = c.Density;
    TRecordingProgress progress;
    ASSERT_EQ(Run(&progress), "");
    EXPECT_EQ(progress.Count("Stage (4/4) "), c.Reports) << int(c.Ring) << int(c.Scatter) << int(c.Density);
    EXPECT_EQ(progress.Count("Stage (2/4) "), 12);
    // Without stage 4 reports there is no closing caption to expect, so the last caption is
    // compared with itself.
    EXPECT_EQ(progress.Captions.back(), c.Reports ? "Stage (4/4) 100 %" : progress.Captions.back());
  }
}

TEST_F(GenerateMapTest, ObstaclesLandWholeOnInland) {
  gen.CurrentTemplate = kNoneTemplate;
  gen.Invert = 1;  // all land
  gen.ObstaclesOn = 1;
  gen.ObstacleRing = 1;
  gen.ObstacleScatter = 1;
  gen.ScatterDensity = 20;
  ASSERT_EQ(Run(), "");
  int a = 0, b = 0;
  for (int x = 0; x < gen.Width; ++x)
    for (int y = 0; y < gen.Height; ++y) {
      const TMapGen2Items& item = gen.Items[gen.TileMap[x][y]];
      if (item.SourceTile == kObstacleNumberA) {
        ++a;
        // The right half needs a column of its own. The assertion also ends the test before the
        // next line could index past the map.
        ASSERT_LT(x + 1, gen.Width);
        EXPECT_EQ(gen.Items[gen.TileMap[x + 1][y]].SourceTile, kObstacleNumberB) << x << "," << y;
      }
      if (item.SourceTile == kObstacleNumberB) ++b;
      // Items that don't come from an obstacle have a negative SourceTile.
      if (item.SourceTile >= 0) {
        EXPECT_EQ(item.PassType, kPassBlocked);
      }
    }
  EXPECT_GT(a, 0);
  // Each left half has its right half beside it, so equal counts mean that no right half stands
  // alone.
  EXPECT_EQ(a, b);
}

TEST_F(GenerateMapTest, StoppedRunWritesNothing) {
  for (const char* stage : {"Stage (2/4) ", "Stage (3/4) ", "Stage (4/4) "}) {
    gen.CurrentTemplate = 2;
    gen.ObstaclesOn = 1;
    TRecordingProgress progress;
    progress.StopAt = stage;
    ASSERT_EQ(Run(&progress), "(stopped)");
    EXPECT_FALSE(FileExists(gen.FileName)) << stage;
    // A count of one shows that the run ended after the first caption of that stage, before it
    // could report again.
    EXPECT_EQ(progress.Count(stage), 1) << stage;
  }
  // The settings' own stop flag, set before the first report, stops it too.
  TRecordingProgress progress;
  // Run would clear this flag, hence the direct call.
  gen.Stop = 1;
  EXPECT_EQ(Text(GenerateMap(gen, &tilesets, spriteGenerator, &progress)), "(stopped)");
  EXPECT_FALSE(FileExists(gen.FileName));
  EXPECT_EQ(progress.Captions.size(), 1u);
}

// What the window might change while the run processes messages.
class TMeddlingProgress : public TRecordingProgress {
 public:
  TMeddlingProgress(TMapGen2& gen, TTilesetCollection& tilesets, TTileset* other)
      : gen_(gen), tilesets_(tilesets), other_(other) {}
  // Overwrites the settings in the middle of a run. A height of 500 against arrays made for 9 rows
  // would send code that rereads the live settings out of range.
  void ProcessMessages() override {
    gen_.Width = 3;
    gen_.Height = 500;
    gen_.OutputFormat = 1;
    gen_.ObstacleRing = 0;
    gen_.CurrentTemplate = 1;
    gen_.FileName = "elsewhere.wrl";
    tilesets_.Current = other_;
  }

 private:
  TMapGen2& gen_;
  TTilesetCollection& tilesets_;
  TTileset* other_;
};

TEST_F(GenerateMapTest, ARunKeepsTheSettingsAndTheTilesetItBeganWith) {
  PTileset other = fixtures::UniformTileset({1, 1, 0, 0, 0});
  // A palette of one colour marks this tileset, so the palette in the written file tells which of
  // the two the run used.
  for (auto& q : other->Palette) q = MakeRGBQuad(9, 9, 9);
  tilesets.Items.push_back(other);
  // Copied by value before the run, because the progress object redirects Current.
  const TPalette firstPalette = tilesets.Current->Palette;
  gen.CurrentTemplate = 2;
  gen.ObstaclesOn = 1;
  TMeddlingProgress progress(gen, tilesets, other.get());
  ASSERT_EQ(Run(&progress), "");
  // The progress object set the width to 3, so finding 12 means that the run also leaves its
  // starting values in the settings when it ends.
  EXPECT_EQ(gen.Width, 12);
  EXPECT_EQ(gen.Height, 9);
  EXPECT_EQ(gen.CurrentTemplate, 2);
  EXPECT_EQ(progress.Count("Stage (4/4) "), 12 + 9);  // the ring stayed on
  EXPECT_FALSE(FileExists("elsewhere.wrl"));
  TWrxMapFile map;
  // The path is spelled out because gen.FileName was one of the settings changed during the run.
  ASSERT_EQ(LoadMapFile(map, dir.File("map.wrl")), "");
  EXPECT_EQ(map.Width, 12);
  EXPECT_EQ(map.Height, 9);
  EXPECT_EQ(map.Palette, firstPalette);
}

TEST_F(GenerateMapTest, RefusalsWriteNothing) {
  TTilesetCollection empty;
  EXPECT_EQ(Text(GenerateMap(gen, &empty, spriteGenerator, nullptr)), "No current tileset: the map was not written");
  EXPECT_EQ(Text(GenerateMap(gen, nullptr, spriteGenerator, nullptr)), "No current tileset: the map was not written");
  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, -1}, std::pair{513, 5}}) {
    gen.Width = w;
    gen.Height = h;
    EXPECT_NE(Run(), "");
  }
  // Size and template are made valid again one after the other, so that each later call gets as
  // far as the check it is meant for. Index 5 is one past the five templates.
  gen.Width = gen.Height = 5;
  gen.CurrentTemplate = 5;
  EXPECT_EQ(Run(), "No template is selected: the map was not written");
  gen.CurrentTemplate = 0;
  gen.OutputFormat = 2;  // neither WRL nor WRX: the run goes to its end and writes nothing
  EXPECT_EQ(Run(), "(no output format)");
  EXPECT_FALSE(FileExists(gen.FileName));
}

TEST_F(GenerateMapTest, OneCellMapGetsOneKey) {
  gen.Width = gen.Height = 1;
  gen.CurrentTemplate = 1;  // lake
  gen.Quality = 0;
  ASSERT_EQ(Run(), "");
  EXPECT_EQ(gen.ItemHigh, 0);
  TWrxMapFile map;
  ASSERT_EQ(LoadMapFile(map, gen.FileName), "");
  EXPECT_EQ(map.Width, 1);
  EXPECT_EQ(map.Height, 1);
}

// On a 1 x 1 land map the ring tries the single cell four times (each try
// skipped with chance 1/5): over 20 seeds the cell always takes the obstacle,
// which a single try would miss about one seed in five.
TEST_F(GenerateMapTest, OneCellMapRingTriesItsCellFourTimes) {
  TSRCObtacle one = TwoCellObstacle();
  one.Width = 1;
  one.Grid = {{kPassBlocked}};
  one.High = 0;
  // Keeps the first tile, which carries the number looked for below. ObstacleHigh stays 0, still
  // right for one obstacle.
  one.Tiles.resize(1);
  one.Cells.resize(1);
  tilesets.Items[0]->Obstacles = {one};
  gen.Width = gen.Height = 1;
  gen.CurrentTemplate = kNoneTemplate;
  gen.Invert = 1;  // all land
  gen.ObstaclesOn = 1;
  gen.ObstacleRing = 1;
  gen.ObstacleScatter = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    // Four skips in a row have a chance of 1/625, about 3 percent over 20 seeds; fixed seeds make
    // the outcome the same each time.
    SeedRunTimeRandom(seed);
    TRecordingProgress progress;
    ASSERT_EQ(Run(&progress), "");
    EXPECT_EQ(progress.Count("Stage (4/4) "), 2);  // W + H steps
    EXPECT_EQ(gen.Items[gen.TileMap[0][0]].SourceTile, kObstacleNumberA) << "seed " << seed;
  }
}

TEST_F(GenerateMapTest, EveryTemplateWritesMapsThatLoadBack) {
  for (int tpl = 0; tpl < 4; ++tpl) {
    // Format 0 writes WRL and 1 writes WRX; the loader gets both through the same call.
    for (uint8_t format : {0, 1}) {
      gen.CurrentTemplate = tpl;
      gen.OutputFormat = format;
      gen.ObstaclesOn = 1;
      gen.FileName = dir.File("t" + std::to_string(tpl) + (format ? ".wrx" : ".wrl"));
      ASSERT_EQ(Run(), "") << tpl;
      TWrxMapFile map;
      ASSERT_EQ(LoadMapFile(map, gen.FileName), "") << gen.FileName;
      EXPECT_EQ(map.Width, 12);
      EXPECT_EQ(map.Height, 9);
      for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 9; ++y) {
          const int32_t t = map.TileMap[x][y];
          ASSERT_EQ(t, gen.TileMap[x][y]);
          // Checks the range and the pointer before the next lines use the tile.
          ASSERT_TRUE(t >= 0 && t < static_cast<int32_t>(map.Tiles.size()) && map.Tiles[t]);
          ASSERT_EQ(std::memcmp(map.Tiles[t]->Pixels(), gen.Items[t].Tile.Pixels, kTilePixels), 0);
          ASSERT_EQ(map.Tiles[t]->Pass, gen.Items[t].PassType);
        }
    }
  }
}

TEST_F(GenerateMapTest, GameSizedMapLoadsInTheGameMapReader) {
  gen.Width = gen.Height = kMapSize;
  gen.CurrentTemplate = 3;  // islands and lakes
  gen.ObstaclesOn = 1;
  gen.Quality = 0;
  ASSERT_EQ(Run(), "");
  TKvoMap gm;
  ASSERT_EQ(LoadWRL(gm, dir.Path(), "map.wrl"), "");
  for (int y = 0; y < kMapSize; y += 13)
    for (int x = 0; x < kMapSize; x += 7) {
      const int32_t t = gen.TileMap[x][y];
      // The game map stores its cells row by row in one array, while TileMap is indexed by x and
      // then y. Steps of 13 and 7 sample 9 rows of 16 cells.
      ASSERT_EQ(gm.Cells[y * kMapSize + x], t);
      ASSERT_EQ(gm.PassTable[t], gen.Items[t].PassType);
    }
}

// The starter tileset of the program folder, as the program loads it; one
// game-sized generation per template, written as WRL and as WRX.
class GenerateMapStarter : public ::testing::TestWithParam<int> {};

TEST_P(GenerateMapStarter, WritesMapsThatBothReadersLoad) {
  const PTilesetCollection tilesets = NewTilesetCollection(KVO_TEST_BIN_DIR);
  ASSERT_FALSE(tilesets->Items.empty()) << "no Starter.res in " << KVO_TEST_BIN_DIR;
  SelectTileset(*tilesets, 0);
  TTempDir dir;
  PSpriteGenerator sg;
  TMapGen2 gen;
  gen.Templates = NewMapGen2Templates();
  gen.Width = gen.Height = kMapSize;  // the game map reader reads 112 x 112 maps
  gen.CurrentTemplate = GetParam();
  gen.Quality = 0;
  gen.ObstacleScatter = 1;
  gen.FileName = dir.File("map.wrl");
  ASSERT_EQ(Text(GenerateMap(gen, tilesets.get(), sg, nullptr)), "");
  gen.FileName = dir.File("map.wrx");
  // Saves the map just generated a second time, without another run, so both files can be compared
  // with the same gen.
  ASSERT_EQ(SaveWRX2(gen, tilesets->Current), "");
  for (const char* name : {"map.wrl", "map.wrx"}) {
    TWrxMapFile map;
    ASSERT_EQ(LoadMapFile(map, dir.File(name)), "") << name;
    ASSERT_EQ(map.Width, kMapSize);
    EXPECT_EQ(map.TileMap[50][60], gen.TileMap[50][60]);
    EXPECT_EQ(map.Palette, tilesets->Current->Palette);
  }
  TKvoMap gm;
  ASSERT_EQ(LoadWRL(gm, dir.Path(), "map.wrl"), "");
  EXPECT_EQ(gm.Cell(50, 60), gen.TileMap[50][60]);
  PWRXMap node = NewWRXMap();
  ASSERT_EQ(LoadWRX(*node, dir.Path(), "map.wrx"), "");
  ASSERT_EQ(node->Children.size(), 1u);  // the file's one map
  std::string error;
  PKvoMap fromWrx = BuildKvoMap(*node->Children[0], false, &error);
  ASSERT_NE(fromWrx, nullptr) << error;
  for (auto [x, y] : {std::pair{0, 0}, std::pair{50, 60}, std::pair{111, 111}}) {
    // Each side looks up its own index, and the pixels and pass types are compared instead of the
    // indexes, so the WRX import may number its tiles differently.
    const TSpriteTile& shown = fromWrx->Sprites[fromWrx->Cell(x, y)];
    const TMapGen2Items& item = gen.Items[gen.TileMap[x][y]];
    EXPECT_EQ(std::memcmp(shown.Pixels, item.Tile.Pixels, kTilePixels), 0) << x << "," << y;
    EXPECT_EQ(fromWrx->PassTable[fromWrx->Cell(x, y)], item.PassType) << x << "," << y;
  }
  // Land, water and coast all appear, and the ring placed obstacles.
  std::set<uint8_t> passes;
  bool obstacle = false;
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y) {
      passes.insert(gen.Items[gen.TileMap[x][y]].PassType);
      obstacle = obstacle || gen.Items[gen.TileMap[x][y]].SourceTile >= 0;
    }
  EXPECT_TRUE(passes.count(kPassLand) && passes.count(kPassWater) && passes.count(kPassShore));
  EXPECT_TRUE(obstacle);
}

// Index 4, the template of kind none, is left out: it gives a single key and so couldn't show
// land, water and coast together.
INSTANTIATE_TEST_SUITE_P(EveryTemplate, GenerateMapStarter, ::testing::Values(0, 1, 2, 3));

// Tile types of 10 and 11 cells: the finds of stage 2 count in the first
// pass, so only the type on 11 cells splits.
TEST(AddVariationPasses, ElevenCellsSplitTenDoNot) {
  SeedRunTimeRandom(99);
  PTileset ts = fixtures::UniformTileset({1, 1, 0, 0, 0});
  for (uint8_t quality : {0, 1, 2}) {
    TMapGen2 gen;
    gen.Width = 7;
    gen.Height = 3;
    gen.Quality = quality;
    // One spare column and row beyond the 7 x 3 map, whose 21 cells split into 10 and 11.
    gen.TileMap.assign(8, std::vector<int32_t>(4, 0));
    TMapGen2Key keyA, keyB;
    keyA.Classes.fill(0);
    keyB.Classes.fill(1);
    keyA.KeySum = MapGen2KeySum(keyA);
    keyB.KeySum = MapGen2KeySum(keyB);
    AddTileType(gen, keyA, {});
    AddTileType(gen, keyB, {});
    int cell = 0;
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 3; ++y, ++cell) {
        const int32_t t = cell < 10 ? 0 : 1;
        if (cell != 0 && cell != 10) {
          // Adding a type counts as its first cell and each find as one more, so cells 0 and 10
          // are skipped. That makes 1 + 9 = 10 for the first type and 1 + 10 = 11 for the second;
          // an extra lookup would change the result.
          ASSERT_EQ(FindTileType(gen, t ? keyB : keyA), t);
        }
        gen.TileMap[x][y] = t;
      }
    AddVariationPasses(gen, *ts);
    // Last index 2 means three items: the two types and one variant of the second.
    ASSERT_EQ(gen.ItemHigh, 2) << "quality " << int(quality);
    EXPECT_EQ(gen.Items[2].Classes, keyB.Classes);
    int onA = 0, onVariant = 0;
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 3; ++y) {
        onA += gen.TileMap[x][y] == 0;
        onVariant += gen.TileMap[x][y] == 2;
      }
    EXPECT_EQ(onA, 10);
    // How many of the 11 cells move to the variant isn't fixed, so one is enough.
    EXPECT_GT(onVariant, 0);
  }
}

TEST(PlaceObstacle2, TilesetWithoutObstaclesPlacesNothing) {
  PTileset ts = fixtures::UniformTileset({1, 1, 0, 0, 0});
  TMapGen2 gen;
  gen.Width = gen.Height = 3;
  gen.TileMap.assign(4, std::vector<int32_t>(4, 0));
  TMapGen2Key land;
  land.KeySum = MapGen2KeySum(land);
  AddTileType(gen, land, {});
  PlaceObstacle2(gen, *ts, MakePoint(1, 1), 10, 6);
  // Still 0, the index of the land type added above: the call returned without adding an item.
  EXPECT_EQ(gen.ItemHigh, 0);
}
