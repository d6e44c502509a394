// Golden table of the generator: compile runs with every seed pinned (the
// table position, the calling thread's run-time generator and the synthesis
// seed), on one worker, on several and on the calling thread, and the files
// handed over from a compiled map.
#include <gtest/gtest.h>

#include <functional>

#include "GeneratorTestSupport.h"
#include "generator/QKvoGMapGenerator.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "mapmodel/QWRXMap.h"
#include "platform/RunTimeRandom.h"
#include "support/BoxText.h"
#include "support/GoldenTable.h"
#include "support/TestSupport.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

using TBytes = std::vector<uint8_t>;
using TOptions = std::function<void(TMapGenerator&)>;

constexpr uint8_t kPentagram = 1, kSaveGame = 2, kSwamp = 6, kChess = 7, kIslandsAndLakes = 8, kIslands = 10,
                  kBilliards = 11, kFromBackup = 13;
constexpr int kCallingThread = -1;  // Multithreading off

// A generator of kind over w x h cells, its options set, then its shapes
// prepared from table position seed with the run-time generator seeded too.
std::unique_ptr<TMapGenerator> Prepared(uint8_t kind, uint16_t w, uint16_t h, int32_t seed,
                                        const TOptions& options = nullptr) {
  SeedRunTimeRandom(static_cast<uint64_t>(seed) * 31);
  auto gen = NewMapGenerator();
  gen->Settings.TemplateKind = kind;
  gen->Settings.MapWidth = w;
  gen->Settings.MapHeight = h;
  gen->Options.FixedSeed = 1;
  gen->Seed = gen->RandomTablePos = seed;
  if (options) options(*gen);
  EXPECT_EQ(PrepareShapes(*gen), "");
  return gen;
}

struct TCompiled {
  PTilesetCollection Tilesets = StarterCollectionFixture();
  std::unique_ptr<TMapGenerator> Gen;
  TTempDir ProgramDir;
};

// One compile run of a prepared generator: `workers` synthesis workers
// (kCallingThread: none), synthesis seed 1234, the calling thread's run-time
// generator seeded just before; the map source backup is written when asked.
std::unique_ptr<TCompiled> Compile(std::unique_ptr<TMapGenerator> gen, int workers, bool writeBackup = false) {
  auto run = std::make_unique<TCompiled>();
  run->Gen = std::move(gen);
  TMapGenerator& g = *run->Gen;
  g.Options.Multithreading = workers != kCallingThread;
  g.Options.WorkerCountSetting = static_cast<uint8_t>(std::max(workers - 1, 0));
  g.Options.SynthesisSeed = 1234;
  g.Idle = 0;
  TBoxText text;
  TCompileEnvironment env{run->Tilesets.get(), run->ProgramDir.Path(), nullptr, &text, nullptr};
  SeedRunTimeRandom(4321);
  EXPECT_EQ(CompileMap(g, env, true, writeBackup).Status, TRunStatus::Completed);
  g.Idle = 1;
  return run;
}

TKvoMap GameMap(const TMapGenerator& gen) {
  TKvoMap gm;
  EXPECT_EQ(ExportToKvoMap(gen, gm), "");
  return gm;
}

// The WRL image of the compiled map.
TBytes CompiledImage(uint8_t kind, uint16_t w, uint16_t h, int32_t seed, int workers,
                     const TOptions& options = nullptr) {
  auto run = Compile(Prepared(kind, w, h, seed, options), workers);
  TKvoMap gm = GameMap(*run->Gen);
  return MakeWrlImage(gm, false);
}

// Template sizes are those of a 112 x 112 map: these fit the small maps.
void SmallBalls(TMapGenerator& gen) {
  gen.Settings.BilliardsBallSize = 5;
  gen.Settings.BilliardsBallCount = 4;
}

void SmallIslands(TMapGenerator& gen) {
  gen.Settings.IslandsSize = 10;
  gen.Settings.IslandsCount = 4;
}

void ObstaclesAndText(TMapGenerator& gen) {
  SmallIslands(gen);
  gen.Options.ObstaclesOn = gen.Options.ObstacleRing = gen.Options.ObstaclesOnLand = 1;
  gen.Options.ObstacleAmount = 20;
  gen.Options.AddText = 1;
  gen.Options.MapText = "Golden 1";
}

// The compile every hand-over row reads (rows that change the generator
// compile their own).
TCompiled& Shared() {
  static std::unique_ptr<TCompiled> run = Compile(Prepared(kIslands, 32, 24, 77, ObstaclesAndText), 3, true);
  return *run;
}

// A save game's cells in blocks: land (1), water (2), shore (4), and land
// the save game marks as taken (0, 3), where obstacles are placed.
uint8_t SaveGameCell(int x, int y) { return static_cast<uint8_t>((x / 8 + y / 6) % 5); }

TBytes WrxOf(const TCompiled& run, bool playable, bool compact) {
  PWRXMap root = NewWRXMap();
  ExportToWrx(*run.Gen, *root, run.Tilesets.get(), run.ProgramDir.Path());
  root->Playable = playable;
  root->Compact = compact;
  TBytes out;
  EXPECT_EQ(MakeWRXImage(*root, out), "");
  return out;
}

}  // namespace

// The synthesis reseeds the run-time generator of the thread that makes an
// item, so the tiles never depend on the worker that made them. On workers
// the calling thread's generator is left as it was for the passes after the
// synthesis; on the calling thread it ends reseeded by the last item, so
// those passes draw differently: one worker and four give one map, the
// calling thread another.
TEST(GoldenOutputs, CompileWorkers) {
  ExpectGoldenRows({
      {"Billiards 20 x 20 on 1 worker", [] { return CompiledImage(kBilliards, 20, 20, 5, 1, SmallBalls); },
       "6fd0ba5009268250"},
      {"Billiards 20 x 20 on 4 workers", [] { return CompiledImage(kBilliards, 20, 20, 5, 4, SmallBalls); },
       "6fd0ba5009268250"},
      {"Billiards 20 x 20 on the calling thread",
       [] { return CompiledImage(kBilliards, 20, 20, 5, kCallingThread, SmallBalls); }, "5ad753e4d6143006"},
      {"Chess table 20 x 20 on 3 workers",
       [] { return CompiledImage(kChess, 20, 20, 6, 3, [](TMapGenerator& g) { g.Settings.ChessCellSize = 6; }); },
       "47e7c40522b788d4"},
  });
}

TEST(GoldenOutputs, CompileOptions) {
  ExpectGoldenRows({
      {"Swamp 16 x 16 low quality, flat minimap, large font text",
       [] {
         return CompiledImage(kSwamp, 16, 16, 9, 2, [](TMapGenerator& g) {
           g.Options.LowQuality = 1;
           g.Options.FlatMinimap = 1;
           g.Options.AddText = g.Options.LargeFont = 1;
           g.Options.MapText = "ab";
         });
       },
       "8aef63e910f08861"},
      {"Islands and lakes 20 x 20 high quality with relief, strokes, marks and a mirror",
       [] {
         return CompiledImage(kIslandsAndLakes, 20, 20, 300, 2, [](TMapGenerator& g) {
           g.Options.HighQuality = 1;
           g.Options.NoRelief = 0;
           g.Options.ReliefAtBeach = 1;
           g.Settings.MirrorMode = TMirrorMode::LeftRight;
           g.Settings.ManualPaint = g.Settings.MirrorHandPaint = true;
           AddStrokeAtCell(g, 5, 6, 0, 20);
           AddStrokeAtCell(g, 12, 3, 1, -10);
           AddReliefMarkAtCell(g, 8, 8, 3, 2);
           AddReliefMarkAtCell(g, 15, 10, 2, 1);
         });
       },
       "62b5eac3d8800660"},
      {"Pentagram 24 x 16 very low quality, negative",
       [] {
         return CompiledImage(kPentagram, 24, 16, 41, 2, [](TMapGenerator& g) {
           g.Settings.PentagramLine = 1;
           g.Options.VeryLowQuality = 1;
           g.Settings.NegativeMap = true;
         });
       },
       "9a4136b56965225c"},
      {"Save game 20 x 20 with the save game's obstacles",
       [] {
         TTempDir dir;
         WriteSaveGame(dir.File("game.hot"), SaveGameCell);
         return CompiledImage(kSaveGame, 20, 20, 8, 2, [&](TMapGenerator& g) {
           g.Settings.SaveFilePath = dir.File("game.hot");
           g.Options.SaveFileTemplate = 1;
         });
       },
       "56c89d6d447f0dda"},
      {"From the backup of islands 20 x 16",
       [] {
         TTempDir dir;
         auto source = Prepared(kIslands, 20, 16, 12, SmallIslands);
         EXPECT_EQ(DrawTemplate(*source, 16, nullptr), "");
         EXPECT_EQ(SaveMapSource(*source, dir.Path(), ""), "");
         return CompiledImage(kFromBackup, 20, 16, 13, 2, [&](TMapGenerator& g) {
           EXPECT_EQ(LoadBakup(g, dir.Path(), MapSourceDescription(*source, "")), "");
         });
       },
       "e136a19c0455e9f8"},
  });
}

TEST(GoldenOutputs, HandOver) {
  ExpectGoldenRows({
      {"compile backup Backup_000.src", [] { return ReadBytes(Shared().ProgramDir.File("Backup_000.src")); },
       "2d1716f38556a387"},
      {"SaveMapSource named",
       [] {
         return WrittenFile("Мой остров.src",
                            [](const std::string& dir) { return SaveMapSource(*Shared().Gen, dir, "Мой остров"); });
       },
       "de50fac8d63f634b"},
      {"SaveSettingsSnapshot",
       [] {
         return WrittenFile("Backup_00.bak",
                            [](const std::string& dir) { return SaveSettingsSnapshot(*Shared().Gen, dir); });
       },
       "59a9f64949643c12"},
      {"Islands 32 x 24 with obstacles and map text on 3 workers: ExportToKvoMap then SaveWRL",
       [] {
         TKvoMap gm = GameMap(*Shared().Gen);
         return WrittenFile("map.wrl", [&](const std::string& dir) { return SaveWRL(gm, dir, "map", nullptr, false); });
       },
       "76a1fb16c0e57a5d"},
      {"ExportToWrx then SaveWRXtoFile",
       [] {
         PWRXMap root = NewWRXMap();
         ExportToWrx(*Shared().Gen, *root, Shared().Tilesets.get(), Shared().ProgramDir.Path());
         return WrittenFile("map.wrx", [&](const std::string& dir) { return SaveWRXtoFile(*root, dir, "map"); });
       },
       "d6c772fd9c4258a2"},
      {"ExportToWrx, playable", [] { return WrxOf(Shared(), true, false); }, "812bb3e175fe3db3"},
      {"ExportToWrx, compact playable",
       [] {
         SeedRunTimeRandom(6);
         return WrxOf(Shared(), true, true);
       },
       "1049cad4f68f7c9e"},
      {"WriteMinimapBmp",
       [] {
         TByteWriter w;
         WriteMinimapBmp(*Shared().Gen, w);
         return w.Take();
       },
       "8c79c0341a4498ed"},
      {"RebuildMinimapPreview", [] { return TGoldenBytes().Add(*RebuildMinimapPreview(*Shared().Gen)).Take(); },
       "19e2d95a1a04ebc8"},
      {"GetPreview of the compiled sketch",
       [] {
         SeedRunTimeRandom(7);
         TMapGenerator& gen = *Shared().Gen;
         gen.PreviewBitmap.reset();
         return TGoldenBytes().Add(*GetPreview(gen, true, Shared().Tilesets->Current)).Take();
       },
       "71da516a7b853a05"},
      {"SaveMapPNG of the compiled map at step 8",
       [] {
         TKvoMap gm = GameMap(*Shared().Gen);
         return WrittenFile("m.png", [&](const std::string& dir) { return SaveMapPNG(gm, dir + "m.png", 8); });
       },
       "c6339fd736d6fc47"},
      {"SaveMapJPEG of the compiled map at step 16",
       [] {
         TKvoMap gm = GameMap(*Shared().Gen);
         return WrittenFile("m.Jpg", [&](const std::string& dir) { return SaveMapJPEG(gm, dir + "m", 16, 85); });
       },
       "f464b5ca193d02f1"},
      {"ExportJtMap, every file",
       [] {
         auto run = Compile(Prepared(kBilliards, 8, 8, 3, SmallBalls), 2);
         TTempDir dir;
         const std::string ini = "[kvo]\r\nterrain=data\\terrain\r\nmaps=maps\r\n";
         WriteBytes(dir.File("kvo.ini"), TBytes(ini.begin(), ini.end()));
         PSpriteGenerator sprites = NewSpriteGenerator();
         TKvoMap gm = GameMap(*run->Gen);
         TJtExportContext ctx{dir.Path(), run->Tilesets.get(), sprites.get(), &gm, nullptr};
         EXPECT_EQ(ExportJtMap(*run->Gen, ctx, nullptr, "random_00", false, true, false, kJtAutomaticWater).Status, TRunStatus::Completed);
         EXPECT_EQ(ExportJtMap(*run->Gen, ctx, nullptr, "random_01", true, true, true, 2).Status, TRunStatus::Completed);
         return FolderBytes(dir.Path());
       },
       "5f138ebdef510b77"},
  });
}

TEST(GoldenOutputs, SketchPreviews) {
  auto sketch = [](uint8_t scale, bool grid, const TOptions& options) {
    auto gen = Prepared(kIslandsAndLakes, 30, 24, 55, options);
    PTilesetCollection coll = StarterCollectionFixture();
    EXPECT_EQ(DrawTemplate(*gen, scale, nullptr), "");
    SeedRunTimeRandom(8);
    TByteWriter w;
    WriteSketchBmp(*gen, w, scale, grid, coll->Current);
    return TGoldenBytes()
        .Add(w.Bytes())
        .AddU32(gen->Settings.HandBack.LandBrushColor)
        .AddU32(gen->Settings.HandBack.WaterBrushColor)
        .Take();
  };
  ExpectGoldenRows({
      {"WriteSketchBmp at scale 1", [&] { return sketch(1, false, nullptr); }, "823aed92d6f9951e"},
      {"WriteSketchBmp at scale 4 with the grid", [&] { return sketch(4, true, nullptr); }, "d2def9a74351712d"},
      {"WriteSketchBmp plain colours",
       [&] { return sketch(2, false, [](TMapGenerator& g) { g.Options.TilesetColoredPreview = 0; }); }, "68e1ca08bae5016d"},
      {"WriteSketchBmp height map",
       [&] {
         return sketch(4, false, [](TMapGenerator& g) {
           g.Options.ShowHeightMap = 1;
           g.Options.NoRelief = 0;
         });
       },
       "ec5bac4cdf77ecc0"},
      {"SettingsSnapshotBytes",
       [] {
         auto gen = Prepared(kIslandsAndLakes, 30, 24, 55, [](TMapGenerator& g) {
           g.Settings.MirrorMode = TMirrorMode::Diagonal;
           g.Options.ObstacleAmount = 33;
           g.Settings.StripesCount = 44;
         });
         return SettingsSnapshotBytes(*gen);
       },
       "38f8d68d4ba140f0"},
  });
}

// Every template kind drawn at scale 2 on a 40 x 30 map and written as a
// map source (kind 2 reads a save game, kind 9 draws a small sea, kind 13
// has no map source: water).
TEST(GoldenOutputs, TemplateKinds) {
  const char* expected[kTemplateKindCount] = {
      "39a0fc2181fb9d8e", "e2142db89881595a", "3a307db7e55f039a", "0eafce7a6f17774a", "eff001d36c8232e1",
      "0eca1385e95f3c35", "41d70a5642aa787f", "936b94fb89768056", "1bdac0a8ff3bbd6a", "c2bd7b607a27d3e1",
      "ed385826f506232a", "524e0e6cd488082a", "ca4d0a3ce4ec322f", "39a0fc2181fb9d8e", "ac8b1663ddb11ac9"};
  std::vector<TGoldenRow> rows;
  for (uint8_t kind = 0; kind < kTemplateKindCount; ++kind)
    rows.push_back({"map source of template kind " + std::to_string(kind),
                    [kind] {
                      TTempDir dir;
                      WriteSaveGame(dir.File("game.hot"), SaveGameCell);
                      auto gen = Prepared(kind, 40, 30, 100 + kind, [&](TMapGenerator& g) {
                        g.Settings.SaveFilePath = dir.File("game.hot");
                        g.Settings.LakeSize = 6;
                      });
                      EXPECT_EQ(DrawTemplate(*gen, 2, nullptr), "");
                      return WrittenFile("k.src",
                                         [&](const std::string& dir) { return SaveMapSource(*gen, dir, "k"); });
                    },
                    expected[kind]});
  ExpectGoldenRows(rows);
}
