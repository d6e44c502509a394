// OptimizeSprites next to the literal pairwise merge on full maps
// (12,544 sprites, every cell showing its own sprite) with 0 %, 50 % and
// 95 % duplicates, and on a set whose sprites all have the same byte sum and
// differ only near their end (the worst case of the content-sum filter).
//
// The table (50 MB) does not fit the caches, so the merge reads it from
// memory while the literal merge works mostly in the core's own cache; to
// see the ratio under load, run it while another benchmark keeps the other
// cores busy, for example
//   taskset -c 4-14 bench_SynthesisBench --benchmark_filter=Workers/16 --benchmark_min_time=60 &
//   taskset -c 0-3 bench_OptimizeSpritesBench --benchmark_filter=/50 --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include "mapmodel/QTNKvoMap.h"
#include "support/LiteralOptimizeSprites.h"

namespace {

constexpr int kAdversarial = -1;  // duplicate percentage argument of the equal-sum set

TSpriteTile RandomTile(std::mt19937_64& rng) {
  TSpriteTile t = EmptySpriteTile();
  uint8_t* p = &t.Pixels[0][0];
  for (size_t i = 0; i < kTilePixels; i += 8) {
    uint64_t v = rng();
    std::memcpy(p + i, &v, 8);
  }
  t.Pass = static_cast<uint8_t>(rng() % 4);
  return t;
}

// Sprites of a map with the given share of duplicates, scattered over the table.
std::vector<TSpriteTile> DuplicateSet(int count, int duplicatePercent, std::mt19937_64& rng) {
  const int distinct = std::max(1, count * (100 - duplicatePercent) / 100);
  std::vector<TSpriteTile> tiles;
  tiles.reserve(count);
  for (int i = 0; i < distinct; ++i) tiles.push_back(RandomTile(rng));
  for (int i = distinct; i < count; ++i) tiles.push_back(tiles[rng() % distinct]);
  std::shuffle(tiles.begin(), tiles.end(), rng);
  return tiles;
}

// Distinct sprites with one byte sum: one base tile with +1 and -1 applied to
// two of its last 128 pixels.
std::vector<TSpriteTile> EqualSumSet(int count, std::mt19937_64& rng) {
  TSpriteTile base = RandomTile(rng);
  uint8_t* last = &base.Pixels[kTileSize - 2][0];
  for (int i = 0; i < 128; ++i) last[i] = static_cast<uint8_t>(1 + rng() % 250);
  std::vector<TSpriteTile> tiles;
  for (int a = 0; a < 128 && static_cast<int>(tiles.size()) < count; ++a)
    for (int b = 0; b < 128 && static_cast<int>(tiles.size()) < count; ++b) {
      if (a == b) continue;
      TSpriteTile t = base;
      ++t.Pixels[kTileSize - 2 + a / 64][a % 64];
      --t.Pixels[kTileSize - 2 + b / 64][b % 64];
      tiles.push_back(t);
    }
  return tiles;
}

const TKvoMap& SourceMap(int count, int duplicatePercent) {
  static std::map<std::pair<int, int>, TKvoMap> made;
  auto key = std::make_pair(count, duplicatePercent);
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  std::mt19937_64 rng(static_cast<uint64_t>(count) * 1000 + duplicatePercent + 7);
  TKvoMap m;
  m.Width = m.Height = m.ViewWidth = m.ViewHeight = kMapSize;
  auto tiles = duplicatePercent == kAdversarial ? EqualSumSet(count, rng) : DuplicateSet(count, duplicatePercent, rng);
  for (const auto& t : tiles) AddSprite(m, t);
  for (int i = 0; i < kMapCells; ++i) m.Cells[i] = static_cast<uint16_t>(i % count);
  m.Loaded = 1;
  return made.emplace(key, std::move(m)).first->second;
}

template <typename Run>
void RunOnCopies(benchmark::State& state, Run run) {
  const TKvoMap& source = SourceMap(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TKvoMap work;
  for (auto _ : state) {
    state.PauseTiming();
    work = source;
    state.ResumeTiming();
    run(work);
  }
  state.counters["sprites_left"] = work.SpriteCount;
}

void BM_OptimizeSprites(benchmark::State& state) {
  RunOnCopies(state, [](TKvoMap& m) { benchmark::DoNotOptimize(OptimizeSprites(m, nullptr, nullptr)); });
}

void BM_LiteralMerge(benchmark::State& state) {
  RunOnCopies(state, [](TKvoMap& m) { benchmark::DoNotOptimize(LiteralOptimizeSprites(m, nullptr, nullptr)); });
}

}  // namespace

// Arguments: sprite count, duplicate percentage (-1: the equal-sum set).
BENCHMARK(BM_OptimizeSprites)
    ->Args({kMapCells, 0})
    ->Args({kMapCells, 50})
    ->Args({kMapCells, 95})
    ->Args({kMapCells, kAdversarial})
    ->Args({2048, kAdversarial})
    ->Unit(benchmark::kMillisecond);
// The literal merge on the same maps; the equal-sum set only at 2,048 sprites
// (at 12,544 it compares 78 million pairs byte by byte).
BENCHMARK(BM_LiteralMerge)
    ->Args({kMapCells, 0})
    ->Args({kMapCells, 50})
    ->Args({kMapCells, 95})
    ->Args({2048, kAdversarial})
    ->Unit(benchmark::kMillisecond);
