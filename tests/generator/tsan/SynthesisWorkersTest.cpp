// Stage 3 on worker threads: the same tiles whatever the number of workers,
// every item made exactly once, and stop honoured. Also built with
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "generator/QKvoGMapGenerator.h"
#include "support/CompileSupport.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

struct TRun {
  std::vector<std::vector<uint8_t>> Tiles;  // pixels and pass of every item
  std::vector<int> Made;                    // syntheses per item
  bool Finished = false;
};

std::shared_ptr<TTilesetCollection> Collection() {
  auto coll = std::make_shared<TTilesetCollection>();
  auto ts = std::make_shared<TTileset>(MakeTestTileset(3));
  CountShadeColors(*ts);
  BuildShadeTable(*ts);
  coll->Items.push_back(ts);
  coll->High = 0;
  coll->Current = ts.get();
  return coll;
}

TRun RunStage3(bool threads, int workers, IProgress* progress = nullptr) {
  static auto coll = Collection();
  auto gen = MakeItemGenerator(14, 10, 5);
  gen->SynthesisSeed = 1234;
  gen->Multithreading = threads;
  gen->WorkerCountSetting = static_cast<uint8_t>(workers - 1);
  auto counts = std::make_unique<std::atomic<int>[]>(gen->Items.size());
  gen->ItemSynthesised = [&counts](int32_t i) { counts[i].fetch_add(1); };
  TRun run;
  run.Finished = SynthesiseTiles(*gen, coll.get(), progress);
  EXPECT_EQ(gen->WorkerHigh, -1);
  EXPECT_TRUE(gen->Workers.empty());
  for (size_t i = 0; i < gen->Items.size(); ++i) {
    const genmapitem& it = gen->Items[i];
    std::vector<uint8_t> bytes(&it.Tile.Pixels[0][0], &it.Tile.Pixels[0][0] + 4096);
    bytes.push_back(it.Kind);
    bytes.push_back(it.State);
    run.Tiles.push_back(bytes);
    run.Made.push_back(counts[i].load());
  }
  return run;
}

// Asks to stop at the first poll.
class TStopAtOnce : public IProgress {
 public:
  void SetCaption(const std::string&) override {}
  bool StopRequested() const override { return true; }
};

}  // namespace

TEST(SynthesisWorkers, SameTilesForAnyWorkerCount) {
  TRun sequential = RunStage3(false, 1);
  ASSERT_TRUE(sequential.Finished);
  ASSERT_GT(sequential.Tiles.size(), 4u);
  for (int made : sequential.Made) EXPECT_EQ(made, 1);
  for (int workers : {1, 2, 8, 16}) {
    TRun r = RunStage3(true, workers);
    ASSERT_TRUE(r.Finished) << workers;
    EXPECT_EQ(r.Tiles, sequential.Tiles) << workers << " workers";
    for (size_t i = 0; i < r.Made.size(); ++i) EXPECT_EQ(r.Made[i], 1) << "item " << i << ", " << workers << " workers";
  }
}

TEST(SynthesisWorkers, StopEndsWorkersAndLeavesNoResult) {
  TStopAtOnce stop;
  for (bool threads : {false, true}) {
    TRun r = RunStage3(threads, 16, &stop);
    EXPECT_FALSE(r.Finished);
    for (int made : r.Made) EXPECT_LE(made, 1);
  }
}

TEST(SynthesisWorkers, SpareWorkersEndAtOnce) {
  static auto coll = Collection();
  auto gen = MakeFineSketch(2, 2, 1, false);
  gen->SketchGrid.Reset(gen->SketchGrid.Columns, gen->SketchGrid.Rows, kSketchWater);
  BuildTileItems(*gen, nullptr);
  ASSERT_EQ(gen->ItemHigh, 0);
  gen->WorkerCountSetting = 15;
  EXPECT_TRUE(SynthesiseTiles(*gen, coll.get(), nullptr));
  EXPECT_EQ(gen->Items[0].State, kItemDone);
  EXPECT_EQ(gen->Items[0].Kind, kPassWater);
}
