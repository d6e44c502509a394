#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "generator/QKvoGMapGenerator.h"
#include "generator/GeneratorTestSupport.h"
#include "platform/FileUtils.h"
#include "platform/ImageFiles.h"
#include "platform/Messages.h"
#include "platform/RunTimeRandom.h"
#include "starter/StarterTileset.h"
#include "support/BoxText.h"
#include "support/TestSupport.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

// Builds a square generator that is ready for CompileMap. Size, kind and seed are set before
// PrepareShapes, which draws from them. Seed and RandomTablePos get the same value, so two calls
// with equal arguments start from the same state; the test of the refused second run compares two
// such generators.
std::unique_ptr<TMapGenerator> MakeRunGenerator(uint8_t kind, uint16_t size, int32_t seed) {
  auto gen = NewMapGenerator();
  gen->Settings.TemplateKind = kind;
  gen->Settings.MapWidth = gen->Settings.MapHeight = size;
  gen->Options.FixedSeed = 1;
  gen->Seed = seed;
  gen->RandomTablePos = seed;
  const std::string drawn = PrepareShapes(*gen);
  // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and do not
  // compile in a function that returns a pointer.
  EXPECT_TRUE(drawn.empty() || kind == 2) << drawn;  // kind 2 has no save game here
  gen->Options.WorkerCountSetting = 7;
  gen->Idle = 0;
  return gen;
}

// The compiled map as a picture, for a reviewer (KVO_PICTURES names a folder).
void WritePicture(const TMapGenerator& gen, const std::string& name) {
  // Without the variable nothing is written, so an ordinary test run leaves no pictures behind.
  const char* dir = std::getenv("KVO_PICTURES");
  if (!dir) return;
  // A tile shrinks from 64 to 16 pixels a side, so a map of 36 tiles becomes a picture of 576
  // pixels a side.
  const int32_t step = 4;  // every fourth pixel of a tile
  TBitmap8 pic;
  pic.Resize(gen.Width * 64 / step, gen.Height * 64 / step);
  pic.Palette = gen.Palette;
  for (int32_t row = 0; row < gen.Height; ++row)
    for (int32_t column = 0; column < gen.Width; ++column) {
      // The grid is stored row by row: with a width of 36, row 2 and column 5 give entry 2 * 36 +
      // 5 = 77, and the entry is the index of the item to paint.
      const TSpriteTile& t = gen.Items[gen.TileGrid[static_cast<size_t>(row) * gen.Width + column]].Tile;
      for (int y = 0; y < 64 / step; ++y)
        for (int x = 0; x < 64 / step; ++x) pic.At(column * 64 / step + x, row * 64 / step + y) = t.Pixels[y * step][x * step];
    }
  EXPECT_EQ(SavePNG8(std::string(dir) + "/" + name + ".png", pic), "");
}

// Runs action once, when a caption starting with stage shows.
class TActAt : public IProgress {
 public:
  TActAt(std::string stage, std::function<void()> action) : stage_(std::move(stage)), action_(std::move(action)) {}
  void SetCaption(const std::string& text) override {
    // The exchange empties action_ before the call. A caption raised from inside the action, or a
    // later one of the same stage, then finds nothing to run, which matters because one action
    // here starts a second compilation.
    if (action_ && text.rfind(stage_, 0) == 0) std::exchange(action_, nullptr)();
  }

 private:
  std::string stage_;
  std::function<void()> action_;
};

}  // namespace

TEST(CompileRun, EveryTemplateKindGivesAFullMap) {
  auto coll = StarterCollectionFixture();
  TBoxText text;
  int obstacleCells = 0;
  for (uint8_t kind = 0; kind < kTemplateKindCount; ++kind) {
    auto gen = MakeRunGenerator(kind, 36, 100 + kind);
    gen->Options.ObstaclesOn = gen->Options.ObstacleRing = gen->Options.ObstaclesOnLand = 1;
    gen->Options.ObstacleAmount = 20;
    gen->Options.AddText = 1;
    gen->Options.MapText = "kind " + std::to_string(kind);
    // The cells whose stage-2 key is all land: the only ones an obstacle may take.
    std::vector<bool> plainInland;
    TActAt progress("Stage (3/4)", [&] {
      for (uint16_t i : gen->TileGrid) {
        const uint8_t* codes = gen->Items[i].Key.Codes;
        plainInland.push_back(std::all_of(codes, codes + 256, [](uint8_t c) { return c == 0; }));
      }
    });
    TTempDir dir;
    TCompileEnvironment env{coll.get(), dir.Path(), &progress, &text, nullptr};
    ASSERT_EQ(CompileMap(*gen, env, true, false).Status, TRunStatus::Completed) << int(kind);
    ASSERT_EQ(plainInland.size(), 36u * 36u) << int(kind);
    EXPECT_EQ(gen->SketchScale, 1) << "the preview is back at scale 1";
    ASSERT_EQ(gen->TileGrid.size(), 36u * 36u);
    ASSERT_EQ(gen->MinimapGrid.size(), 36u * 36u);
    EXPECT_GE(gen->ItemHigh, 1);
    for (uint16_t i : gen->TileGrid) ASSERT_LE(i, gen->ItemHigh) << int(kind);
    for (const auto& item : gen->Items) {
      EXPECT_EQ(item.State, kItemDone);
      EXPECT_LE(item.Kind, kPassBlocked);
    }
    // Obstacle tiles only stand where stage 2 saw plain inland.
    for (size_t c = 0; c < gen->TileGrid.size(); ++c)
      if (gen->Items[gen->TileGrid[c]].SourceTile >= 0) {
        ++obstacleCells;
        EXPECT_TRUE(plainInland[c]) << int(kind) << " cell " << c;
      }
    // The text strip: the last cell of the bottom row shows the outline colours.
    const genmapitem& last = gen->Items[gen->TileGrid.back()];
    std::set<uint8_t> colours(&last.Tile.Pixels[0][0], &last.Tile.Pixels[0][0] + 4096);
    EXPECT_TRUE(colours.count(100) && colours.count(160)) << int(kind);
    WritePicture(*gen, "compile_kind" + std::to_string(kind));
  }
  EXPECT_GT(obstacleCells, 100);  // obstacles were placed
}

// The missing tileset is noticed only after the template has been drawn, which is why the scale is
// still 16 while no item exists. The null progress and text pointers are accepted here.
TEST(CompileRun, NoTilesetWritesNothingAndSays) {
  TTilesetCollection empty;
  auto gen = MakeRunGenerator(4, 20, 5);
  TTempDir dir;
  TCompileEnvironment env{&empty, dir.Path(), nullptr, nullptr, nullptr};
  const TCompileResult result = CompileMap(*gen, env, true, false);
  EXPECT_EQ(result.Status, TRunStatus::NothingToDo);
  EXPECT_EQ(result.Messages, std::vector<std::string>{kNoCurrentTileset});
  EXPECT_EQ(gen->ItemHigh, -1);
  EXPECT_EQ(gen->SketchScale, 16) << "the run ends after the template";
}

// Land and water come only from the land and water lists: a run tileset
// without either is refused before anything is drawn or written (the map
// source backup included); the beach and band lists may be empty.
TEST(CompileRun, ATilesetWithoutLandOrWaterSpritesIsRefusedBeforeTheRun) {
  const struct {
    bool Land, Water;
    const char* Said;  // null: the run completes
  } rows[] = {
      {false, true, "Tileset \"Bare\" has no land sprites: the map was not written"},
      {true, false, "Tileset \"Bare\" has no water sprites: the map was not written"},
      {false, false, "Tileset \"Bare\" has neither land nor water sprites: the map was not written"},
      {true, true, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.Land) + std::to_string(row.Water));
    auto coll = StarterCollectionFixture();
    // The current tileset is the run's; the first one stays whole.
    coll->Items.push_back(std::make_shared<TTileset>(*coll->Items[0]));
    TTileset& bare = *coll->Items[1];
    coll->Current = &bare;
    bare.Name = "Bare";
    bare.BeachList.clear();
    bare.BandAList.clear();
    bare.BandBList.clear();
    if (!row.Land) bare.LandList.clear();
    if (!row.Water) bare.WaterList.clear();
    auto gen = MakeRunGenerator(4, 20, 5);
    TFlagProgress progress;
    TTempDir dir;
    TCompileEnvironment env{coll.get(), dir.Path(), &progress, nullptr, nullptr};
    const TCompileResult result = CompileMap(*gen, env, true, true);
    if (!row.Said) {
      EXPECT_EQ(result.Status, TRunStatus::Completed);
      EXPECT_EQ(result.Messages, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(result.Status, TRunStatus::NothingToDo);
    EXPECT_EQ(result.Messages, std::vector<std::string>{row.Said});
    EXPECT_EQ(TilesetRefusesCompile(coll.get()), row.Said);
    EXPECT_EQ(gen->ItemHigh, -1);
    EXPECT_EQ(progress.Updates, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
}

namespace {
// Stops as soon as the named stage shows its caption.
class TStopAt : public IProgress {
 public:
  explicit TStopAt(std::string stage) : stage_(std::move(stage)) {}
  void SetCaption(const std::string& text) override {
    // A reverse search limited to position 0 can match only at the start, so this is a prefix test
    // and text after the stage name does not matter. The flag is never cleared: once the stage has
    // shown, each later poll answers true.
    if (text.rfind(stage_, 0) == 0) stop_ = true;
  }
  bool StopRequested() const override { return stop_; }

 private:
  std::string stage_;
  bool stop_ = false;
};
}  // namespace

// Makes eight runs, four stages with threading off and on, since each stage has to notice the
// request on both paths. A stopped run also has to bring the sketch back to scale 1. Each run gets
// a new generator, so nothing left by a stopped one reaches the next.
TEST(CompileRun, StopInEveryStageLeavesNoMap) {
  auto coll = StarterCollectionFixture();
  for (const char* stage : {"Stage (1/4)", "Stage (2/4)", "Stage (3/4)", "Stage (4/4)"}) {
    for (uint8_t threads : {0, 1}) {
      auto gen = MakeRunGenerator(3, 24, 9);
      gen->Options.Multithreading = threads;
      gen->Options.ObstaclesOn = gen->Options.ObstaclesOnLand = 1;
      TStopAt progress(stage);
      TTempDir dir;
      TCompileEnvironment env{coll.get(), dir.Path(), &progress, nullptr, nullptr};
      EXPECT_EQ(CompileMap(*gen, env, true, false).Status, TRunStatus::Stopped) << stage;
      EXPECT_EQ(gen->SketchScale, 1);
    }
  }
}

namespace {

// A save game of an island in water with scattered cells of value 7 (obstacles).
uint8_t IslandSaveByte(int x, int y) {
  // A disk of radius 30 around (56, 56), edge excluded: (56, 27) gives 841 and is island, (56, 26)
  // gives 900 and is not. Outside it, cells whose x + y divides by 9 get 7, for example (0, 0) or
  // (4, 5), and the others get 2.
  if ((x - 56) * (x - 56) + (y - 56) * (y - 56) < 900) return 1;
  return (x + y) % 9 ? 2 : 7;
}

}  // namespace

// Every failure that does not end a run reaches the caller in the result.
TEST(CompileRun, MessagesReachTheCaller) {
  auto coll = StarterCollectionFixture();
  // What a setup may change about its run. It owns the progress object while the environment gets
  // only the raw pointer, so it has to outlive the CompileMap call.
  struct TRun {
    std::string ProgramDir;
    std::unique_ptr<IProgress> Progress;
    bool Backup = false;
  };
  struct TCase {
    const char* name;
    // Prepares the generator and the run; returns a part of the first
    // message the run must hand back.
    std::function<std::string(TMapGenerator&, TTempDir&, TRun&)> setup;
    size_t messages = 1;
  };
  const TCase cases[] = {
      {"damaged tile cache index",
       [](TMapGenerator&, TTempDir& dir, TRun&) {
         WriteBytes(dir.File(kGenCacheFileName), {0xE7, 0x03, 0, 0, 1, 2, 3});  // 1000 entries in 7 bytes
         // A second generator reads the damaged file, so the expected text is the loader's own
         // message and the generator under test stays untouched.
         auto probe = NewMapGenerator();
         return LoadGenCache(*probe, dir.Path());
       }},
      {"missing save game of kind 2",
       [](TMapGenerator& gen, TTempDir& dir, TRun&) {
         gen.Settings.TemplateKind = 2;
         gen.Settings.SaveFilePath = dir.File("gone.hot");
         gen.Options.SaveFileTemplate = 1;
         return "Save file not found: " + dir.File("gone.hot");
       }},
      {"refused diagonal mirror",
       [](TMapGenerator& gen, TTempDir&, TRun&) {
         gen.Settings.MirrorMode = TMirrorMode::Diagonal;
         // The width stays 24, so the map is no longer square and the diagonal mirror cannot be
         // applied.
         gen.Settings.MapHeight = 20;
         TRecordedMessages prepared;
         EXPECT_EQ(PrepareShapes(gen, &prepared), "");
         EXPECT_EQ(prepared.Messages, std::vector<std::string>{kDiagonalMirrorMessage});
         // PrepareShapes has met the same refusal already. Clearing the flag makes the check after
         // the run prove that CompileMap sets it by itself.
         gen.Settings.HandBack.MirrorResetToOff = false;
         return std::string(kDiagonalMirrorMessage);
       }},
      {"map source backup into a missing folder",
       [](TMapGenerator&, TTempDir& dir, TRun& run) {
         run.Backup = true;
         run.ProgramDir = dir.Path() + "missing/";
         return std::string("Backup_000.src");
       }},
      {"save game gone before its obstacles",
       [](TMapGenerator& gen, TTempDir& dir, TRun& run) {
         const std::string save = dir.File("game.hot");
         WriteSaveGame(save, IslandSaveByte);
         gen.Settings.TemplateKind = 2;
         gen.Settings.SaveFilePath = save;
         gen.Options.SaveFileTemplate = 1;
         // The file still exists while stage 1 draws the template and is removed when the caption
         // of stage 2 appears. The path is captured by copy because the callback runs after this
         // setup has returned.
         run.Progress = std::make_unique<TActAt>("Stage (2/4)", [save] { std::remove(save.c_str()); });
         return save;
       },
       2},  // and the closing drawing misses the save game
  };
  for (const TCase& c : cases) {
    auto gen = MakeRunGenerator(4, 24, 3);
    TTempDir dir;
    TRun run{dir.Path(), nullptr, false};
    // Setup comes before the environment is built, since it may replace the program folder and the
    // progress object that the environment takes over.
    const std::string expected = c.setup(*gen, dir, run);
    TCompileEnvironment env{coll.get(), run.ProgramDir, run.Progress.get(), nullptr, nullptr};
    const TCompileResult result = CompileMap(*gen, env, true, run.Backup);
    EXPECT_EQ(result.Status, TRunStatus::Completed) << c.name;
    EXPECT_EQ(gen->Settings.HandBack.MirrorResetToOff, std::string(c.name) == "refused diagonal mirror") << c.name;
    ASSERT_EQ(result.Messages.size(), c.messages) << c.name;
    // An empty text is found at position 0 of any message, so without this check a setup that
    // returned nothing would let the next line pass.
    EXPECT_FALSE(expected.empty()) << c.name;
    EXPECT_NE(result.Messages[0].find(expected), std::string::npos) << c.name << ": " << result.Messages[0];
  }
}

// A second run asked for while the first processes events is refused, and
// the first goes on with the input it copied at its start.
TEST(CompileRun, ASecondRunIsRefusedAndTheFirstKeepsItsInput) {
  auto coll = StarterCollectionFixture();
  TTempDir dir;
  // Both random sources are reset before each run. Otherwise the second run would continue the
  // sequence of the first and the two tile grids could not be compared.
  auto run = [&](IProgress* progress, std::unique_ptr<TMapGenerator>& gen) {
    gen->Options.SynthesisSeed = 5;
    SeedRunTimeRandom(11);
    TCompileEnvironment env{coll.get(), dir.Path(), progress, nullptr, nullptr};
    return CompileMap(*gen, env, true, false);
  };
  auto undisturbed = MakeRunGenerator(10, 24, 7);
  ASSERT_EQ(run(nullptr, undisturbed).Status, TRunStatus::Completed);

  auto gen = MakeRunGenerator(10, 24, 7);
  TCompileResult inner;
  TActAt progress("Stage (2/4)", [&] {
    TCompileEnvironment again{coll.get(), dir.Path(), nullptr, nullptr, nullptr};
    // The nested call uses the very generator that is being compiled. It has to return at once
    // with the busy message and leave the outer run's state alone.
    inner = CompileMap(*gen, again, true, false);
    gen->Options.FlatMinimap = 1;  // the window changes an option meanwhile
    gen->Settings.TemplateKind = 3;
  });
  const TCompileResult outer = run(&progress, gen);
  EXPECT_EQ(inner.Status, TRunStatus::NothingToDo);
  EXPECT_EQ(inner.Messages, std::vector<std::string>{Msg(TMsg::CompileBusy)});
  ASSERT_EQ(outer.Status, TRunStatus::Completed);
  EXPECT_TRUE(outer.Messages.empty());
  // Settings already says kind 3 at this point, so a 10 can only come from the copy taken at the
  // start.
  EXPECT_EQ(gen->TemplateKind, 10) << "the closing drawing used the run's copy";
  EXPECT_EQ(gen->TileGrid, undisturbed->TileGrid);
  EXPECT_EQ(gen->MinimapGrid, undisturbed->MinimapGrid) << "a textured minimap, as the run's copy asks";
  EXPECT_EQ(gen->RunInput, nullptr);
  EXPECT_EQ(gen->Options.FlatMinimap, 1) << "the window's change stays for the next run";
}

TEST(CompileRun, FlatMinimapHasAtMostFourColours) {
  auto coll = StarterCollectionFixture();
  auto gen = MakeRunGenerator(10, 36, 21);  // islands: land, coast and water
  gen->Options.FlatMinimap = 1;
  TTempDir dir;
  TCompileEnvironment env{coll.get(), dir.Path(), nullptr, nullptr, nullptr};
  ASSERT_EQ(CompileMap(*gen, env, true, false).Status, TRunStatus::Completed);
  std::set<uint8_t> colours(gen->MinimapGrid.begin(), gen->MinimapGrid.end());
  EXPECT_LE(colours.size(), 4u);
  // The lower bound keeps a minimap of one single colour from passing.
  EXPECT_GE(colours.size(), 2u);
}

namespace {

// A w x h map whose every cell shows item 0 (plain land) except the cells
// listed as coast, which show item 1 (a shore code in its key).
std::unique_ptr<TMapGenerator> MakeObstacleField(int32_t w, int32_t h, std::initializer_list<TGridPoint> coast) {
  auto gen = NewMapGenerator();
  gen->Width = static_cast<uint16_t>(w);
  gen->Height = static_cast<uint16_t>(h);
  for (int k = 0; k < 2; ++k) {
    genmapitem item;
    std::memset(&item.Key, 0, sizeof item.Key);
    if (k == 1) item.Key.Codes[100] = kSketchShore;
    item.Tile = EmptySpriteTile();
    item.Tile.Pixels[0][0] = static_cast<uint8_t>(k);
    item.ClassMask = item.Tile;
    item.State = kItemDone;
    AppendItem(*gen, std::move(item));
  }
  gen->TileGrid.assign(static_cast<size_t>(w) * h, 0);
  // A point (X, Y) becomes entry Y * w + X: (3, 2) on a map 8 wide is entry 19.
  for (const auto& p : coast) gen->TileGrid[static_cast<size_t>(p.Y) * w + p.X] = 1;
  return gen;
}

}  // namespace

TEST(PlaceObstacle, NeverCoversCoastOrOtherObstacles) {
  TTileset ts = MakeStarterTileset();
  int32_t big = -1, small = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(ts.Obstacles.size()); ++i) {
    // Four tiles are required so that the obstacle fills its whole 2 x 2 square; at column 2 it
    // then reaches column 3, where the coast lies.
    if (ts.Obstacles[i].Width == 2 && ts.Obstacles[i].Height == 2 && ts.Obstacles[i].Tiles.size() == 4) big = i;
    if (ts.Obstacles[i].Width == 1 && ts.Obstacles[i].Height == 1) small = i;
  }
  ASSERT_GE(big, 0);
  ASSERT_GE(small, 0);
  // Coast at column 3 of rows 2 and 3: a 2 x 2 obstacle asked for at (2, 2)
  // must move off it.
  auto gen = MakeObstacleField(8, 8, {MakePoint(3, 2), MakePoint(3, 3)});
  PlaceObstacle(*gen, &ts, 2, 2, 3, big, true, false, 0, false);
  ASSERT_EQ(gen->ObstacleHigh, 0);
  const TObstaclePlacement& p = gen->Obstacles[0];
  for (const auto& cell : ts.Obstacles[big].Cells)
    EXPECT_NE(cell.X + p.Column, 3) << "covers the coast column";
  // A second obstacle at the same place does not cover the first.
  std::vector<uint16_t> before = gen->TileGrid;
  PlaceObstacle(*gen, &ts, p.Row, p.Column, 3, small, true, false, 0, false);
  ASSERT_EQ(gen->ObstacleHigh, 1);
  const TObstaclePlacement& q = gen->Obstacles[1];
  // The copy made before the second placement is read, because the live grid now shows the new
  // obstacle in this cell.
  EXPECT_EQ(before[static_cast<size_t>(q.Row) * 8 + q.Column], 0) << "placed on a free inland cell";
  // No free origin within the radius: nothing happens.
  auto coastOnly = MakeObstacleField(2, 2, {MakePoint(0, 0), MakePoint(1, 0), MakePoint(0, 1), MakePoint(1, 1)});
  PlaceObstacle(*coastOnly, &ts, 0, 0, 2, small, true, false, 0, false);
  EXPECT_EQ(coastOnly->ObstacleHigh, -1);
}

TEST(PlaceObstacle, AmountOneTriesTwoPlacements) {
  TTileset ts = MakeStarterTileset();
  // Keep only a 1 x 1 obstacle so every try fits.
  std::vector<TSRCObtacle> small;
  for (const auto& ob : ts.Obstacles)
    if (ob.Width == 1 && ob.Height == 1) small.push_back(ob);
  ts.Obstacles = small;
  auto gen = MakeObstacleField(12, 12, {});
  gen->Idle = 0;
  gen->Options.ObstaclesOnLand = 1;
  gen->Options.ObstacleAmount = 1;
  // With a 1 x 1 obstacle on a map without coast each try finds a place, so the number of
  // placements equals the number of tries: index 1 means two.
  ASSERT_TRUE(PlaceStageObstacles(*gen, ts, nullptr));
  EXPECT_EQ(gen->ObstacleHigh, 1);
}

TEST(MapText, StripWidthFollowsTheText) {
  TBoxText text;
  struct Case { std::string text; uint8_t large; int32_t cells; } cases[] = {
      {"", 0, 0},  // an empty text makes a strip of one unmarked cell
      {"abc", 0, 1},
      {"abcdefgh", 0, 2},
      {std::string(100, 'x'), 0, 9},
      {"abcd", 1, 2},
  };
  for (const auto& c : cases) {
    auto gen = MakeObstacleField(10, 12, {});
    gen->Options.MapText = c.text;
    gen->Options.LargeFont = c.large;
    StampMapText(*gen, text);
    int32_t changed = 0;
    // Row 11 is the bottom row of the 12. A cell counts as changed when it no longer shows item 0,
    // the plain land that filled the map.
    for (int32_t column = 0; column < 10; ++column) changed += gen->TileGrid[11 * 10 + column] != 0;
    EXPECT_EQ(changed, c.cells) << c.text;
    // The strip is flush with the right edge: for "abcdefgh" columns 8 and 9 change and 0 to 7
    // keep item 0.
    for (int32_t column = 0; column < 10 - c.cells; ++column) EXPECT_EQ(gen->TileGrid[11 * 10 + column], 0);
  }
}
