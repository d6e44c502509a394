// Stage 3 on worker threads: the same tiles whatever the number of workers,
// every item made exactly once, and stop honoured. Also built with
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <memory>
#include <vector>

#include "generator/QKvoGMapGenerator.h"
#include "platform/RunTimeRandom.h"
#include "starter/StarterTileset.h"
#include "support/CompileSupport.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// Runs SynthesiseTiles over small item lists with different numbers of workers and checks that the
// outcome does not depend on them. RunStage3 fixes the seed, counts each item's syntheses through
// the ItemSynthesised callback, and packs tile bytes and counts into a TRun that the tests
// compare. The stop tests pass an IProgress that asks for the end at once or after some event
// pumps. The last tests cover a whole compile and an item that starts out claimed.
struct TRun {
  std::vector<std::vector<uint8_t>> Tiles;  // pixels and pass of every item
  std::vector<int> Made;                    // syntheses per item
  bool Finished = false;
};

const TTileset& Tileset() {
  // Built once, on the first call, and shared by the tests; the lambda finishes the shade data
  // before the tile set becomes const.
  static const TTileset ts = [] {
    TTileset t = MakeTestTileset(3);
    CountShadeColors(t);
    BuildShadeTable(t);
    return t;
  }();
  return ts;
}

// workers 0: on the calling thread.
TRun RunStage3(int workers, IProgress* progress = nullptr) {
  auto gen = MakeItemGenerator(14, 10, 5);
  // The same seed in every run leaves the worker count as the one thing that differs between
  // compared runs.
  gen->Options.SynthesisSeed = 1234;
  // Atomic because several workers may report at the same time. make_unique starts the counters at
  // zero, and a plain array is used since atomics can't be moved.
  auto counts = std::make_unique<std::atomic<int>[]>(gen->Items.size());
  // Holds a reference to a local that is destroyed before gen, so no worker may call it once
  // RunStage3 returns.
  gen->Options.ItemSynthesised = [&counts](int32_t i) { counts[i].fetch_add(1); };
  TRun run;
  run.Finished = SynthesiseTiles(*gen, Tileset(), workers, progress);
  for (size_t i = 0; i < gen->Items.size(); ++i) {
    const genmapitem& it = gen->Items[i];
    std::vector<uint8_t> bytes(&it.Tile.Pixels[0][0], &it.Tile.Pixels[0][0] + 4096);
    // Kind and State go behind the 4096 pixels, so one vector comparison covers them too.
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
  TRun sequential = RunStage3(0);
  ASSERT_TRUE(sequential.Finished);
  // With a handful of items or fewer, the larger worker counts would have little to share out.
  ASSERT_GT(sequential.Tiles.size(), 4u);
  for (int made : sequential.Made) EXPECT_EQ(made, 1);
  for (int workers : {1, 2, 8, 16}) {
    TRun r = RunStage3(workers);
    ASSERT_TRUE(r.Finished) << workers;
    EXPECT_EQ(r.Tiles, sequential.Tiles) << workers << " workers";
    for (size_t i = 0; i < r.Made.size(); ++i) EXPECT_EQ(r.Made[i], 1) << "item " << i << ", " << workers << " workers";
  }
}

// A count of 0 is fine here, since a stopped run may leave items unmade; a count of 2 would mean
// that two workers took the same item.
TEST(SynthesisWorkers, StopEndsWorkersAndLeavesNoResult) {
  TStopAtOnce stop;
  for (int workers : {0, 16}) {
    TRun r = RunStage3(workers, &stop);
    EXPECT_FALSE(r.Finished);
    for (int made : r.Made) EXPECT_LE(made, 1);
  }
}

TEST(SynthesisWorkers, SpareWorkersEndAtOnce) {
  auto gen = MakeFineSketch(2, 2, 1, false);
  // An all-water sketch gives a single item: ItemHigh is the highest index, so 0 means one item
  // for 16 workers.
  gen->SketchGrid.Reset(gen->SketchGrid.Columns, gen->SketchGrid.Rows, kSketchWater);
  ASSERT_TRUE(BuildTileItems(*gen, nullptr));
  ASSERT_EQ(gen->ItemHigh, 0);
  EXPECT_TRUE(SynthesiseTiles(*gen, Tileset(), 16, nullptr));
  EXPECT_EQ(gen->Items[0].State, kItemDone);
  EXPECT_EQ(gen->Items[0].Kind, kPassWater);
}

namespace {
// Counts the event pumps and asks to stop after `stopAfter` of them.
class TPumpCounter : public IProgress {
 public:
  explicit TPumpCounter(int stopAfter) : stopAfter_(stopAfter) {}
  void SetCaption(const std::string&) override {}
  void ProcessMessages() override { ++Pumps; }
  // Pumps is a plain int without a lock, so this and ProcessMessages have to be called from one
  // thread.
  bool StopRequested() const override { return Pumps >= stopAfter_; }
  int Pumps = 0;

 private:
  int stopAfter_;
};
}  // namespace

TEST(SynthesisWorkers, EventsArePumpedWhileWaitingAndNoWorkerOutlivesTheStage) {
  auto gen = MakeItemGenerator(14, 10, 5);
  const size_t items = gen->Items.size();
  auto counts = std::make_unique<std::atomic<int>[]>(items);
  gen->Options.ItemSynthesised = [&counts](int32_t i) {
    // Slows each item down so that the fourth pump comes before the workers are through. Sleeping
    // before the count makes a worker that is still busy at the return show up as a later
    // increase.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    counts[i].fetch_add(1);
  };
  TPumpCounter progress(4);
  EXPECT_FALSE(SynthesiseTiles(*gen, Tileset(), 2, &progress));
  EXPECT_GE(progress.Pumps, 4);
  std::vector<int> atReturn(items);
  for (size_t i = 0; i < items; ++i) atReturn[i] = counts[i].load();
  // Ten times the callback's sleep: enough for a leftover worker to finish an item and change a
  // count.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  size_t made = 0;
  for (size_t i = 0; i < items; ++i) {
    EXPECT_EQ(counts[i].load(), atReturn[i]) << "item " << i << " was made after the stage ended";
    EXPECT_LE(atReturn[i], 1);
    made += static_cast<size_t>(atReturn[i]);
  }
  EXPECT_LT(made, items) << "the stop came before the workers were through";
}

// A whole compile run reads its copied input from the workers too.
TEST(SynthesisWorkers, ACompileGivesTheSameMapOnOneAndOnEightWorkers) {
  auto coll = std::make_shared<TTilesetCollection>();
  coll->Items.push_back(std::make_shared<TTileset>(MakeStarterTileset()));
  coll->High = 0;
  // A raw pointer into Items, which keeps the tile set alive through its shared_ptr.
  coll->Current = coll->Items[0].get();
  std::vector<uint8_t> maps[2];
  for (int k = 0; k < 2; ++k) {
    auto gen = NewMapGenerator();
    gen->Settings.TemplateKind = 10;
    gen->Settings.MapWidth = gen->Settings.MapHeight = 20;
    gen->Options.FixedSeed = 1;
    gen->Seed = 33;
    ASSERT_EQ(PrepareShapes(*gen), "");
    gen->Options.SynthesisSeed = 77;
    gen->Options.WorkerCountSetting = k == 0 ? 0 : 7;
    gen->Idle = 0;
    // Reseeded in each round, as the second run would otherwise go on from where the first left
    // the generator.
    SeedRunTimeRandom(3);
    TCompileEnvironment env{coll.get(), "/nonexistent/", nullptr, nullptr, nullptr};
    const TCompileResult result = CompileMap(*gen, env, true, false);
    ASSERT_EQ(result.Status, TRunStatus::Completed);
    // Compares the pixels behind each cell instead of the item indexes, so what counts is how the
    // map looks.
    for (uint16_t cell : gen->TileGrid) {
      const TSpriteTile& t = gen->Items[cell].Tile;
      maps[k].insert(maps[k].end(), &t.Pixels[0][0], &t.Pixels[0][0] + kTilePixels);
    }
  }
  EXPECT_EQ(maps[0], maps[1]);
}

// An item no worker will take (left claimed) does not keep the stage waiting:
// the workers end, and the sweep makes it.
TEST(SynthesisWorkers, AnItemLeftClaimedIsMadeByTheSweep) {
  auto gen = MakeItemGenerator(6, 6, 2);
  // Makes sure that item 1 exists before its state is changed.
  ASSERT_GT(gen->ItemHigh, 1);
  gen->Items[1].State = kItemClaimed;
  EXPECT_TRUE(SynthesiseTiles(*gen, Tileset(), 4, nullptr));
  for (const genmapitem& item : gen->Items) EXPECT_EQ(item.State, kItemDone);
}
