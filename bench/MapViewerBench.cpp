// kelvane's map viewer. First its paint: the visible part of the cached
// 7168 x 7168 picture (step 1, 100 %) drawn into a box of the viewer page's
// size, next to RenderMapBitmap at step 1 of the same map (what a change of
// map, scale or overlay costs), in the same iteration. Target: the paint at
// most 1/50 of the render (counter paint_per_render <= 0.02) and well inside
// one screen frame (paint_ms against 16.7 ms). For comparison, whole_rgb_ms
// is one conversion of the whole picture to 32-bit colour, which the paint
// never makes.
//
// Then the photo map's peak memory: load, fit, cut and save of a 7168 x 7168
// picture in a forked child (tests/support/ChildRun.h), its peak resident
// growth against the ceiling of the file and the picture while loading, then
// the picture and the 12,544 sprites, with a tenth to spare: 1.1 x 102.9 MB,
// about 2.2 x 51.4 MB. The smoke run (--benchmark_min_time=0) makes the
// 3584 x 3584 photo map instead (still 12,544 sprites: a ceiling of 71 MB).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "mainwindow/PhotoMap.h"
#include "mainwindow/qt/MapViewPaint.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "SmokeRun.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "platform/qt/BitmapImage.h"
#include "support/ChildRun.h"

namespace {

// The viewer box on a 661 x 534 window: the page less the left panel.
constexpr int kBoxWidth = 661 - 159, kBoxHeight = 510;

void NeedQt() {
  static std::unique_ptr<QGuiApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

// A full map of 12,544 different sprites that look like terrain.
TKvoMap& FullMap() {
  static TKvoMap map = [] {
    TKvoMap gm;
    gm.Width = gm.Height = gm.ViewWidth = gm.ViewHeight = kMapSize;
    std::mt19937 rng(11);
    TSpriteTile t = EmptySpriteTile();
    for (int k = 0; k < kMapCells; ++k) {
      for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x)
          t.Pixels[y][x] = static_cast<uint8_t>(16 + (k % 7) * 30 + ((x + y * 2 + k) / 8) % 14 + (rng() & 1));
      AddSprite(gm, t);
      gm.Cells[k] = static_cast<uint16_t>(k);
    }
    for (int i = 0; i < 256; ++i) gm.Palette[i] = MakeRGBQuad(uint8_t(i), uint8_t(i * 5), uint8_t(255 - i));
    gm.Loaded = 1;
    return gm;
  }();
  return map;
}

using TClock = std::chrono::steady_clock;
double MsSince(TClock::time_point t0) { return std::chrono::duration<double, std::milli>(TClock::now() - t0).count(); }

void BM_ViewerPaint_vs_RenderMapBitmap(benchmark::State& state) {
  NeedQt();
  TKvoMap& gm = FullMap();
  std::unique_ptr<TBitmap8> cached = RenderMapBitmap(gm, 1, nullptr, nullptr);
  if (!cached) return state.SkipWithError("no picture");
  QImage box(kBoxWidth, kBoxHeight, QImage::Format_RGB32);
  const QBrush background(QColor(240, 240, 240));
  double paint = 0, render = 0;
  int offset = 0;
  for (auto _ : state) {
    auto t0 = TClock::now();
    {
      QPainter painter(&box);
      // A view somewhere inside the picture, moved on each time like a drag.
      DrawMapView(painter, cached.get(), box.size(), -3000 - offset % 500, -2500 - offset % 300, background);
    }
    const double p = MsSince(t0);
    offset += 37;
    t0 = TClock::now();
    std::unique_ptr<TBitmap8> again = RenderMapBitmap(gm, 1, nullptr, nullptr);
    const double r = MsSince(t0);
    benchmark::DoNotOptimize(again.get());
    state.SetIterationTime(p / 1000.0);
    paint += p;
    render += r;
  }
  const auto t0 = TClock::now();
  QImage whole(cached->Pixels.data(), cached->Width, cached->Height, cached->Width, QImage::Format_Indexed8);
  whole.setColorTable(ColourTableOf(cached->Palette));
  const QImage rgb = whole.convertToFormat(QImage::Format_RGB32);
  benchmark::DoNotOptimize(rgb.constBits());
  const double n = static_cast<double>(state.iterations());
  state.counters["paint_ms"] = paint / n;
  state.counters["render_ms"] = render / n;
  state.counters["paint_per_render"] = paint / render;
  state.counters["whole_rgb_ms"] = MsSince(t0);
  state.counters["view_MB"] = cached->Pixels.size() / 1e6;
}

void BM_PhotoMapPeakMemory(benchmark::State& state) {
  const int side = SmokeRun() ? kPhotoSideHalf : kPhotoSideFull;
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("kvo_photo_bench_" + std::to_string(getpid()))).string() + "/";
  std::filesystem::create_directories(dir);
  {
    TByteWriter out;
    TPalette colours{};
    for (int i = 0; i < 40; ++i) colours[i] = MakeRGBQuad(uint8_t(6 * i), uint8_t(250 - 5 * i), uint8_t(100 + i));
    WriteBmp8Image(out, side, side, colours, [&](int y, uint8_t* row) {
      for (int x = 0; x < side; ++x) row[x] = static_cast<uint8_t>((x / 40 + y / 56 + (x ^ y) % 3) % 40);
    });
    std::ofstream(dir + "photo.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(out.Bytes().data()), static_cast<std::streamsize>(out.Size()));
  }
  TPalette shown{};
  for (int i = 0; i < 256; ++i) shown[i] = MakeRGBQuad(uint8_t(i), 7, uint8_t(255 - i));
  double peak = 0, seconds = 0;
  for (auto _ : state) {
    const TChildRun run = RunInChild([&] {
      TQuietMessages quiet;
      const TPhotoMapRun made = MakePhotoMap(dir + "photo.bmp", shown, dir, nullptr, &quiet, [](const std::string&) {});
      return made.Map && made.SaveFailure.empty() ? 0 : 1;
    });
    if (!run.Exited || run.ExitCode != 0) {
      state.SkipWithError("the photo map failed");
      break;
    }
    state.SetIterationTime(run.Seconds);
    peak = std::max(peak, run.PeakGrowthKb * 1024.0 / 1e6);
    seconds += run.Seconds;
  }
  // MB of 10^6 bytes: the picture, and the sprite records of the map.
  const double picture = static_cast<double>(side) * side / 1e6, sprites = kMapCells * sizeof(TSpriteTile) / 1e6;
  state.counters["side"] = side;
  state.counters["peak_growth_MB"] = peak;
  state.counters["ceiling_MB"] = 1.1 * std::max(2 * picture, picture + sprites);
  state.counters["picture_MB"] = picture;
  state.counters["seconds"] = seconds / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_ViewerPaint_vs_RenderMapBitmap)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoMapPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
