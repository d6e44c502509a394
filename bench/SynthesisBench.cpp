// Stage 3 of the compile run on a fixed sketch with the starter tileset:
// the sweep on the calling thread versus 1, 2, 4, 8 and 16 workers, in items
// per second (real time).
#include <benchmark/benchmark.h>

#include <memory>

#include "generator/QKvoGMapGenerator.h"
#include "platform/RunTimeRandom.h"
#include "starter/StarterTileset.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// A 32 x 32 map of random round islands at scale 16, banded, with items.
std::unique_ptr<TMapGenerator> MakeItems() {
  const int32_t w = 32, h = 32;
  auto gen = NewMapGenerator();
  gen->Width = w;
  gen->Height = h;
  gen->BorderedWidth = w + 2;
  gen->BorderedHeight = h + 2;
  gen->Idle = 0;
  gen->SketchGrid.Reset((w + 2) * 16, (h + 2) * 16, kSketchWater);
  gen->ReliefGrid.Reset((w + 2) * 16, (h + 2) * 16, 0);
  SeedRunTimeRandom(11);
  for (int blob = 0; blob < 60; ++blob) {
    int32_t cx = 16 + RunTimeRandom(w * 16), cy = 16 + RunTimeRandom(h * 16), r = 8 + RunTimeRandom(40);
    for (int32_t x = cx - r; x <= cx + r; ++x)
      for (int32_t y = cy - r; y <= cy + r; ++y)
        if (gen->SketchGrid.Inside(x, y) && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
          gen->SketchGrid.At(x, y) = kSketchLand;
          gen->ReliefGrid.At(x, y) = static_cast<uint8_t>(1 + (x / 24 + y / 24) % 3);
        }
  }
  BuildCoastBands(*gen);
  CopyBorderCells(*gen);
  if (!BuildTileItems(*gen, nullptr)) return nullptr;
  return gen;
}

// workers 0: the sweep on the calling thread.
void Stage3(benchmark::State& state, int32_t workers) {
  const TTileset& ts = ShadedStarterTileset();
  auto gen = MakeItems();
  if (!gen) {
    state.SkipWithError("stage 2 was stopped");
    return;
  }
  int64_t items = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& item : gen->Items) item.State = kItemPending;
    state.ResumeTiming();
    if (!SynthesiseTiles(*gen, ts, workers, nullptr)) state.SkipWithError("stage 3 was stopped");
    items += gen->ItemHigh + 1;
  }
  state.counters["items"] = static_cast<double>(gen->ItemHigh + 1);
  state.counters["items_per_second"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsRate);
}

void BM_Stage3Sweep(benchmark::State& state) { Stage3(state, 0); }
void BM_Stage3Workers(benchmark::State& state) { Stage3(state, static_cast<int32_t>(state.range(0))); }

}  // namespace

BENCHMARK(BM_Stage3Sweep)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stage3Workers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
