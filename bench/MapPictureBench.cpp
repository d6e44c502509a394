// SaveMapPNG and SaveMapJPEG of a full map (112 x 112 cells, 12,544 distinct
// sprites) at step 1, a 7168 x 7168 picture, next to ImageMagick's
// /usr/bin/convert turning our own BMP of the same map into PNG and JPEG, in
// the same run and the same iteration.
//
// The one-iteration smoke run (--benchmark_min_time=0) writes the same map at
// step 4 (1792 x 1792) instead, to stay short; its counters say step=4.
//
// Every measured write runs in a child process, so its peak memory can be
// read from the kernel: ours in a forked child (peak_MB counts the map the
// child inherits, extra_MB what its resident size grew by during the save),
// convert under /usr/bin/time (its whole peak). Counters: ours_s and convert_s per
// iteration, ratio = ours / convert (the target is at most 1.0), peak
// memory, and the sizes of both outputs.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "SmokeRun.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "platform/FileUtils.h"

extern char** environ;

namespace {

const char* kConvert = "/usr/bin/convert";
const char* kTime = "/usr/bin/time";

uint8_t Step() { return SmokeRun() ? 4 : 1; }

const std::string& Dir() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() /
             ("kvo_picture_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Dir(), ec);
    });
    return p.string() + "/";
  }();
  return dir;
}

// A full map whose sprites look like terrain: smooth bands of a few shades
// with some grain, every sprite different.
const TKvoMap& FullMap() {
  static const TKvoMap map = [] {
    TKvoMap gm;
    gm.Width = gm.Height = gm.ViewWidth = gm.ViewHeight = kMapSize;
    std::mt19937 rng(7);
    TSpriteTile t = EmptySpriteTile();
    for (int k = 0; k < kMapCells; ++k) {
      const int base = 16 + (k % 6) * 32, slope = 1 + k % 5;
      for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) {
          const uint32_t grain = rng();
          t.Pixels[y][x] = static_cast<uint8_t>(base + ((x * slope + y + k) / 9) % 12 +
                                                ((grain & 7) == 0 ? (grain >> 8) % 4 : 0));
        }
      t.Pass = static_cast<uint8_t>(k % 4);
      AddSprite(gm, t);
      gm.Cells[k] = static_cast<uint16_t>(k);
    }
    for (int i = 0; i < 256; ++i)
      gm.Palette[i] = MakeRGBQuad(uint8_t(i), uint8_t((i * 3) & 255), uint8_t(255 - i));
    gm.Loaded = 1;
    return gm;
  }();
  return map;
}

// Our own BMP of the full map, written once: what convert is given.
const std::string& MapBmp() {
  static const std::string path = [] {
    const std::string p = Dir() + "map.bmp";
    const std::string err = SaveMapBMP(FullMap(), p, Step());
    if (!err.empty()) std::fprintf(stderr, "%s\n", err.c_str());
    return p;
  }();
  return path;
}

long ResidentKB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct TRun {
  bool Ok = false;
  double Seconds = 0;
  double PeakMB = 0;
  double ExtraMB = 0;  // ours only
};

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

// Runs work in a forked child; the child's exit status is work's result. The
// child reports its resident size before the work and its peak after it.
TRun InChild(const std::function<bool()>& work) {
  TRun run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return run;
  const auto start = TClock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    long sizes[2] = {ResidentKB(), 0};
    const bool ok = work();
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    sizes[1] = self.ru_maxrss;
    const bool sent = write(pipeEnds[1], sizes, sizeof sizes) == sizeof sizes;
    _exit(ok && sent ? 0 : 1);
  }
  close(pipeEnds[1]);
  long sizes[2] = {0, 0};
  const bool got = pid > 0 && read(pipeEnds[0], sizes, sizeof sizes) == sizeof sizes;
  close(pipeEnds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return run;
  run.Seconds = SecondsSince(start);
  run.Ok = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.PeakMB = sizes[1] / 1024.0;
  run.ExtraMB = (sizes[1] - sizes[0]) / 1024.0;
  return run;
}

// Runs convert with args under /usr/bin/time, which reports convert's peak.
TRun RunConvert(const std::vector<std::string>& args) {
  TRun run;
  const std::string peakFile = Dir() + "convert_peak.txt";
  std::vector<std::string> all = {kTime, "-f", "%M", "-o", peakFile, kConvert};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = TClock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, kTime, nullptr, nullptr, argv.data(), environ) != 0) return run;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return run;
  run.Seconds = SecondsSince(start);
  run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  long peakKB = 0;
  std::ifstream(peakFile) >> peakKB;
  run.PeakMB = peakKB / 1024.0;
  return run;
}

// One pair of writes per iteration; the iteration time is ours.
void ComparePair(benchmark::State& state, const std::function<bool()>& ours,
                 const std::string& oursFile, const std::vector<std::string>& convertArgs,
                 const std::string& convertFile) {
  if (!FileExists(kConvert) || !FileExists(kTime)) {
    state.SkipWithError("needs /usr/bin/convert (imagemagick) and /usr/bin/time");
    return;
  }
  MapBmp();
  double oursTotal = 0, convertTotal = 0, oursPeak = 0, oursExtra = -1e9, convertPeak = 0;
  for (auto _ : state) {
    const TRun a = InChild(ours);
    const TRun b = RunConvert(convertArgs);
    if (!a.Ok || !b.Ok) {
      state.SkipWithError(a.Ok ? "convert failed" : "our save failed");
      return;
    }
    state.SetIterationTime(a.Seconds);
    oursTotal += a.Seconds;
    convertTotal += b.Seconds;
    oursPeak = std::max(oursPeak, a.PeakMB);
    oursExtra = std::max(oursExtra, a.ExtraMB);
    convertPeak = std::max(convertPeak, b.PeakMB);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["step"] = Step();
  state.counters["ours_s"] = oursTotal / n;
  state.counters["convert_s"] = convertTotal / n;
  state.counters["ratio"] = oursTotal / convertTotal;
  state.counters["ours_peak_MB"] = oursPeak;
  state.counters["ours_extra_MB"] = oursExtra;
  state.counters["convert_peak_MB"] = convertPeak;
  state.counters["ours_file_MB"] = FileSize(oursFile) / 1048576.0;
  state.counters["convert_file_MB"] = FileSize(convertFile) / 1048576.0;
}

void BM_SaveMapPNG_vs_convert(benchmark::State& state) {
  const std::string ours = Dir() + "ours.png", theirs = Dir() + "convert.png";
  ComparePair(
      state, [&] { return SaveMapPNG(FullMap(), ours, Step()).empty(); }, ours,
      {MapBmp(), theirs}, theirs);
}

void BM_SaveMapJPEG_vs_convert(benchmark::State& state) {
  const std::string base = Dir() + "ours", theirs = Dir() + "convert.jpg";
  ComparePair(
      state, [&] { return SaveMapJPEG(FullMap(), base, Step(), 75).empty(); }, base + ".Jpg",
      {MapBmp(), "-quality", "75", theirs}, theirs);
}

BENCHMARK(BM_SaveMapPNG_vs_convert)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMapJPEG_vs_convert)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
