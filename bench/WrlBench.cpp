// LoadWRL and SaveWRL of a full map (12,544 sprites, about 51 MB) next to a
// plain read and write of the same bytes, in the same run. The target:
// LoadWRL at least half the throughput of BM_PlainRead. BM_LoadAgainstRead
// does both in every iteration, one after the other, so that a busy machine
// slows both alike; its counter share = plain read time / LoadWRL time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "mapmodel/QTNKvoMap.h"
#include "platform/FileUtils.h"

namespace {

const std::string& Dir() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("kvo_wrl_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

TKvoMap& FullMap() {
  static TKvoMap m = [] {
    TKvoMap gm;
    std::mt19937 rng(1);
    gm.Width = gm.Height = gm.ViewWidth = gm.ViewHeight = kMapSize;
    TSpriteTile t = EmptySpriteTile();
    for (int i = 0; i < kMapCells; ++i) {
      for (auto& row : t.Pixels)
        for (auto& px : row) px = static_cast<uint8_t>(rng());
      t.Pass = static_cast<uint8_t>(i % 4);
      AddSprite(gm, t);
      gm.Cells[i] = static_cast<uint16_t>(i);
    }
    gm.Loaded = 1;
    return gm;
  }();
  return m;
}

void BM_SaveWRL(benchmark::State& state) {
  TKvoMap& m = FullMap();
  for (auto _ : state) {
    std::string err = SaveWRL(m, Dir(), "full", nullptr, false);
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(WrlImageSize(m.SpriteCount)));
}

// The full map as Dir() + "full.wrl".
void WriteFullMap(benchmark::State& state) {
  const std::string err = SaveWRL(FullMap(), Dir(), "full", nullptr, false);
  if (!err.empty()) state.SkipWithError(err.c_str());
}

void BM_LoadWRL(benchmark::State& state) {
  WriteFullMap(state);
  TKvoMap m;
  for (auto _ : state) {
    std::string err = LoadWRL(m, Dir(), "full.wrl");
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(WrlImageSize(m.SpriteCount)));
}

// The same bytes through plain stdio, the yardstick for the two above.
void BM_PlainWrite(benchmark::State& state) {
  std::vector<uint8_t> img = MakeWrlImage(FullMap(), false);
  for (auto _ : state) {
    FILE* f = std::fopen((Dir() + "plain.bin").c_str(), "wb");
    std::fwrite(img.data(), 1, img.size(), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(img.size()));
}

size_t PlainRead(std::vector<uint8_t>& buf) {
  FILE* f = std::fopen((Dir() + "full.wrl").c_str(), "rb");
  size_t got = std::fread(buf.data(), 1, buf.size(), f);
  std::fclose(f);
  return got;
}

void BM_PlainRead(benchmark::State& state) {
  WriteFullMap(state);
  std::vector<uint8_t> buf(WrlImageSize(FullMap().SpriteCount));
  for (auto _ : state) benchmark::DoNotOptimize(PlainRead(buf));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buf.size()));
}

void BM_LoadAgainstRead(benchmark::State& state) {
  WriteFullMap(state);
  std::vector<uint8_t> buf(WrlImageSize(FullMap().SpriteCount));
  TKvoMap m;
  double plain = 0, load = 0;
  using TClock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = TClock::now();
    benchmark::DoNotOptimize(PlainRead(buf));
    const auto t1 = TClock::now();
    std::string err = LoadWRL(m, Dir(), "full.wrl");
    const auto t2 = TClock::now();
    if (!err.empty()) state.SkipWithError(err.c_str());
    plain += std::chrono::duration<double>(t1 - t0).count();
    load += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = 1000 * plain / n;
  state.counters["load_ms"] = 1000 * load / n;
  state.counters["share"] = load > 0 ? plain / load : 0;
}

}  // namespace

BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveWRL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadWRL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAgainstRead)->Unit(benchmark::kMillisecond)->UseRealTime();
