// Stage 3 of the compile run: tile synthesis, on worker threads when asked,
// and the de-repetition passes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "generator/QKvoGMapGenerator.h"
#include "platform/RunTimeRandom.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

std::atomic_ref<uint8_t> StateOf(genmapitem& item) { return std::atomic_ref<uint8_t>(item.State); }

// The stage-3 figure is shown only when the item count allows one.
void ShowStage3(TMapGenerator& gen, IProgress* progress, int32_t done) {
  if (!progress) return;
  if (gen.ItemHigh - 1 == 0) {
    progress->ProcessMessages();
    return;
  }
  ShowStageProgress(progress, 3, done + 1, gen.ItemHigh - 1);
}

int32_t CountDone(TMapGenerator& gen) {
  int32_t d = 0;
  for (auto& item : gen.Items) d += StateOf(item).load(std::memory_order_relaxed) == kItemDone;
  return d;
}

// Runs `workers` threads over the pending items while this thread shows the
// progress and processes events; false when the run was stopped. Every
// thread has ended when it returns.
bool RunWorkers(TMapGenerator& gen, const TTileset& ts, int32_t workers, IProgress* progress) {
  std::atomic<int32_t> running{workers};
  {
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<size_t>(workers));
    for (int32_t w = 0; w < workers; ++w)
      threads.emplace_back([&gen, &ts, &running](std::stop_token stop) {
        GeneratorWorker(gen, ts, stop);
        running.fetch_sub(1, std::memory_order_release);
      });
    // The workers end on their own once no item is pending; until then (or
    // until a stop comes) this thread keeps the window alive.
    while (running.load(std::memory_order_acquire) > 0 && !RunStopped(gen, progress)) {
      ShowStage3(gen, progress, CountDone(gen));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }  // each jthread asks its worker to stop and joins it
  return !RunStopped(gen, progress);
}

}  // namespace

int32_t WorkerCount(const TGeneratorOptions& options) {
  return options.Multithreading ? std::clamp<int32_t>(options.WorkerCountSetting, 0, 15) + 1 : 0;
}

void SynthesiseItem(TMapGenerator& gen, TSpriteGenerator& sg, const TTileset& ts, int32_t index) {
  const TGeneratorOptions& opt = gen.ActiveOptions();
  genmapitem& item = gen.Items[index];
  if (opt.SynthesisSeed) SeedRunTimeRandom(opt.SynthesisSeed + static_cast<uint64_t>(index));
  std::memcpy(sg.CellGrid, item.Key.Codes, sizeof sg.CellGrid);
  std::memcpy(sg.Relief, item.Key.Relief, sizeof sg.Relief);
  std::memcpy(sg.Neighbourhood, item.Context, sizeof sg.Neighbourhood);
  GenerateCoastTile(sg, ts);
  StateOf(item).store(kItemStoring, std::memory_order_relaxed);
  item.Tile = sg.TileA;
  item.ClassMask = sg.ClassMask;
  item.Kind = sg.Dominant;
  item.ClassMask.Pass = sg.Dominant;
  item.SourceTile = -1;
  StateOf(item).store(kItemDone, std::memory_order_release);
  if (opt.ItemSynthesised) opt.ItemSynthesised(index);
}

void GeneratorWorker(TMapGenerator& gen, const TTileset& ts, std::stop_token stop) {
  PSpriteGenerator sg = NewSpriteGenerator();
  // Items never return to pending, so the scan never needs to look back.
  size_t next = 0;
  while (!stop.stop_requested()) {
    int32_t claimed = -1;
    for (; next < gen.Items.size(); ++next) {
      uint8_t expected = kItemPending;
      if (StateOf(gen.Items[next]).compare_exchange_strong(expected, kItemClaimed, std::memory_order_acq_rel)) {
        claimed = static_cast<int32_t>(next++);
        break;
      }
    }
    if (claimed < 0) break;
    SynthesiseItem(gen, *sg, ts, claimed);
  }
}

bool SynthesiseTiles(TMapGenerator& gen, const TTileset& ts, int32_t workers, IProgress* progress) {
  // The run has a generator of its own: the shared one belongs to the sprite editor.
  PSpriteGenerator sg = NewSpriteGenerator();
  if (workers > 0) {
    if (!RunWorkers(gen, ts, workers, progress)) return false;
    // The sweep: whatever the workers left.
    for (int32_t i = 0; i <= gen.ItemHigh; ++i) {
      if (RunStopped(gen, progress)) return false;
      if (StateOf(gen.Items[i]).load(std::memory_order_acquire) != kItemDone) SynthesiseItem(gen, *sg, ts, i);
    }
    return true;
  }
  for (int32_t i = 0; i <= gen.ItemHigh; ++i) {
    ShowStage3(gen, progress, i);
    if (RunStopped(gen, progress)) return false;
    if (gen.Items[i].State != kItemDone) SynthesiseItem(gen, *sg, ts, i);
  }
  return true;
}

int32_t AddVariant(TMapGenerator& gen, const TTileset& ts, const TTileKey& key, const TSpriteTile& classMask,
                   const uint8_t* context) {
  genmapitem item;
  item.Key = key;
  if (context) std::memcpy(item.Context, context, sizeof item.Context);
  else std::memset(item.Context, 0, sizeof item.Context);
  item.Tile = EmptySpriteTile();
  ComposeTile(ts, classMask, 0, 0, item.Tile);
  item.ClassMask = classMask;
  item.Kind = classMask.Pass;
  item.Tile.Pass = classMask.Pass;
  item.SourceTile = -1;
  item.State = kItemDone;
  return AppendItem(gen, std::move(item));
}

void ReplaceHalf(TMapGenerator& gen, int32_t from, int32_t to) {
  for (auto& cell : gen.TileGrid)
    if (cell == from && RunTimeRandom(2) == 1) cell = static_cast<uint16_t>(to);
}

bool DeRepeatTiles(TMapGenerator& gen, const TTileset& ts, IProgress* progress) {
  const TGeneratorOptions& opt = gen.ActiveOptions();
  int32_t t = opt.HighQuality ? 7 : opt.LowQuality ? 3 : 5;
  for (int32_t pass = 0; pass <= t; ++pass) {
    if (RunStopped(gen, progress)) return false;
    for (uint16_t cell : gen.TileGrid) ++gen.ItemUses[cell];
    const int32_t high = gen.ItemHigh;
    for (int32_t i = 0; i <= high; ++i) {
      if (gen.ItemUses[i] <= 20) continue;
      TTileKey key = gen.Items[i].Key;
      TSpriteTile mask = gen.Items[i].ClassMask;
      uint8_t context[1024];
      std::memcpy(context, gen.Items[i].Context, sizeof context);
      int32_t j = AddVariant(gen, ts, key, mask, context);
      ReplaceHalf(gen, i, j);
      gen.ItemUses[i] = 0;
    }
  }
  return true;
}
