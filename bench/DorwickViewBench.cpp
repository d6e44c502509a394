// dorwick's map view of a 512 x 512 map at the default scale of 15 % (a
// 4915 x 4915 picture; as a file about 270 KB: its cells and two tiles),
// next to the literal cell-by-cell stretch it replaces, in the same run.
// Both give the same picture (tests/gen2/MapViewTest.cpp).
#include <benchmark/benchmark.h>

#include <cstring>

#include "gen2/QlrnWRXfile.h"
#include "support/LiteralMapView.h"

namespace {

TWrxMapFile& BigMap() {
  static TWrxMapFile map = [] {
    TWrxMapFile m;
    m.Width = m.Height = 512;
    m.TileMap.assign(513, std::vector<int32_t>(513, 0));
    for (int x = 0; x < 512; ++x)
      for (int y = 0; y < 512; ++y) m.TileMap[x][y] = (x / 7 + y / 5) % 2;
    for (auto& q : m.Palette) q = MakeRGBQuad(static_cast<uint8_t>(&q - m.Palette.data()), 90, 40);
    for (int i = 0; i < 2; ++i) {
      m.Tiles.push_back(NewMapFileTile());
      for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) m.Tiles[i]->OwnPixels()[r][c] = static_cast<uint8_t>(r * (i + 1) + c);
    }
    m.ViewScale = 15;
    return m;
  }();
  return map;
}

void BM_RenderMap2(benchmark::State& state) {
  TWrxMapFile& map = BigMap();
  for (auto _ : state) {
    map.Rendering.reset();
    benchmark::DoNotOptimize(RenderMap2(map, nullptr));
  }
}

void BM_LiteralView(benchmark::State& state) {
  const TWrxMapFile& map = BigMap();
  for (auto _ : state) {
    TBitmapRGB view = literal::MapView(map, false);
    benchmark::DoNotOptimize(view.Pixels.data());
  }
}

}  // namespace

BENCHMARK(BM_LiteralView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderMap2)->Unit(benchmark::kMillisecond)->UseRealTime();
