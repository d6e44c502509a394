// The whole template with its relief at scale 16 (the compile's scale), per
// kind, and the relief alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "generator/QKvoGMapGenerator.h"

namespace {

// An empty message means success; any other text becomes the reason the case is skipped.
void Check(benchmark::State& state, const std::string& message) {
  if (!message.empty()) state.SkipWithError(message.c_str());
}

// Relief everywhere with the beach rings: the heaviest relief setting.
std::unique_ptr<TMapGenerator> BenchGenerator(benchmark::State& state, uint8_t kind) {
  auto gen = NewMapGenerator();
  gen->Options.FixedSeed = 1;
  gen->Seed = 4242;
  gen->Options.NoRelief = 0;
  gen->Options.ReliefAtBeach = 1;
  gen->Settings.TemplateKind = kind;
  if (kind == 2) {
    // A save game whose resource bytes make a round island.
    char path[] = "/tmp/kvo_bench_saveXXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) {
      // 224 bytes come first, then one byte per cell, row by row. Cells less than 40 from (56, 56)
      // get 1 and the rest keep 2: (56, 95) gives 39 * 39 = 1521 < 1600 and is inside, (56, 96)
      // gives 1600 and is not.
      std::vector<uint8_t> bytes(224 + 112 * 112, 2);
      for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 112; ++x)
          if ((x - 56) * (x - 56) + (y - 56) * (y - 56) < 1600) bytes[224 + y * 112 + x] = 1;
      // The path is set only after a complete write, and before PrepareShapes runs below. mkstemp
      // has by then replaced the X's in path with the real name.
      if (write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()))
        gen->Settings.SaveFilePath = path;
      close(fd);
    }
  }
  Check(state, PrepareShapes(*gen));
  // The backup is a copy of the sketch, so it must be taken after PrepareShapes. The width and
  // height are one less than the grid's columns and rows.
  if (kind == 13) {
    gen->BackupGrid = gen->SketchGrid;
    gen->BackupWidth = gen->BackupGrid.Columns - 1;
    gen->BackupHeight = gen->BackupGrid.Rows - 1;
  }
  return gen;
}

}  // namespace

static void BM_DrawTemplateWithRelief(benchmark::State& state) {
  auto kind = static_cast<uint8_t>(state.range(0));
  auto gen = BenchGenerator(state, kind);
  // Set after PrepareShapes has run, so it can only affect the drawing in the loop.
  gen->Options.NonFlatBeach = static_cast<uint8_t>(state.range(1));
  for (auto _ : state) {
    Check(state, DrawTemplate(*gen, 16, nullptr));
    benchmark::DoNotOptimize(gen->ReliefGrid.Cells.data());
  }
  state.SetLabel("kind " + std::to_string(kind) + (state.range(1) ? " non-flat beach" : ""));
  // The save game is removed only after the last pass, so that it exists for every DrawTemplate
  // call.
  if (kind == 2 && !gen->Settings.SaveFilePath.empty()) unlink(gen->Settings.SaveFilePath.c_str());
}
// The product runs kinds 0 to 14 with a flat beach; kinds 10 and 14 run once more with the second
// argument 1, which makes 17 cases.
BENCHMARK(BM_DrawTemplateWithRelief)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {0}})
    ->Args({10, 1})
    ->Args({14, 1})
    ->Unit(benchmark::kMillisecond);

static void BM_BuildRelief(benchmark::State& state) {
  auto gen = BenchGenerator(state, 4);
  gen->Options.NoRelief = static_cast<uint8_t>(state.range(0));
  // The template is drawn once outside the timing; the loop then rebuilds only the relief on it.
  // NoRelief must be set before this, as it replaces the 0 from BenchGenerator.
  Check(state, DrawTemplate(*gen, 16, nullptr));
  for (auto _ : state) {
    BuildRelief(*gen, 16, nullptr);
    benchmark::DoNotOptimize(gen->ReliefGrid.Cells.data());
  }
  state.SetLabel(state.range(0) ? "beach only" : "everywhere");
}
BENCHMARK(BM_BuildRelief)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The heaviest settings of the blob kinds: every island at its largest.
static void BM_DrawTemplateLargestSettings(benchmark::State& state) {
  // The settings of all these kinds are filled in whatever the kind, after PrepareShapes and
  // before the first DrawTemplate.
  auto gen = BenchGenerator(state, static_cast<uint8_t>(state.range(0)));
  TGeneratorSettings& set = gen->Settings;
  set.IslandsCount = 100;
  set.IslandsSize = 150;
  set.IslandsLakesIslandCount = 100;
  set.IslandsLakesIslandSize = 100;
  set.IslandsLakesLakeCount = 100;
  set.IslandsLakesLakeSize = 50;
  set.WheelStartCount = 9;
  set.WheelStartSize = 90;
  set.WheelCentreSize = 50;
  set.WheelConnectorSize = 30;
  for (auto _ : state) {
    Check(state, DrawTemplate(*gen, 16, nullptr));
    benchmark::DoNotOptimize(gen->ReliefGrid.Cells.data());
  }
  state.SetLabel("kind " + std::to_string(state.range(0)) + " at the largest settings");
}
BENCHMARK(BM_DrawTemplateLargestSettings)->Arg(3)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);
