// PrepareShapes and the brush stamp at sixteen subcells per cell.
#include <benchmark/benchmark.h>

#include "generator/QKvoGMapGenerator.h"

static void BM_PrepareShapes(benchmark::State& state) {
  auto gen = NewMapGenerator();
  gen->Options.FixedSeed = 1;
  gen->Seed = 777;
  for (auto _ : state) {
    if (!PrepareShapes(*gen).empty()) state.SkipWithError("the template could not be drawn");
    benchmark::DoNotOptimize(gen->Stripes.data());
  }
}
BENCHMARK(BM_PrepareShapes)->Unit(benchmark::kMillisecond);

// One land stamp of radius r (multiple x 16) on the 1825 x 1825 sketch.
static void BM_StampBrushScale16(benchmark::State& state) {
  auto gen = NewMapGenerator();
  gen->BorderedWidth = gen->BorderedHeight = 114;
  gen->SketchScale = 16;
  gen->SketchGrid.Reset(114 * 16 + 1, 114 * 16 + 1, kSketchWater);
  const auto radius = static_cast<uint16_t>(state.range(0) * 16);
  MakeBrush(*gen, 0, radius);
  int32_t k = 0;
  for (auto _ : state) {
    k = (k + 97) % 1700;
    StampBrush(*gen, MakePoint(60 + k, 1760 - k), radius, false, 16, (k & 1) != 0);
  }
  benchmark::DoNotOptimize(gen->SketchGrid.Cells.data());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StampBrushScale16)->Arg(1)->Arg(2)->Arg(4);
