// A whole compile of kelvane's default template (Iron Cross, 112 x 112, the
// starter tileset) with its progress shown in the caption of the window's
// "Compile And Save Map" button, which also processes the window's events,
// beside the same compile with a progress that only records its caption; on
// 1 and on 16 workers. The window is built and shown on Qt's offscreen
// platform. caption_per_recording is the ratio of the two times.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "mainwindow/qt/MapGeneratorMain.h"
#include "platform/qt/QtInterfaces.h"

namespace {

// One offscreen application and one window over a program folder that holds
// the starter tileset, for the whole run.
struct TBenchWindow {
  TBenchWindow() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_window_compile";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    char pattern[] = "/tmp/kvo_bench_XXXXXX";
    folder = std::string(mkdtemp(pattern)) + "/";
    std::filesystem::copy_file(std::string(KVO_TEST_BIN_DIR) + "/Starter.res", folder + "Starter.res");
    TMainFormEnvironment env;
    env.ProgramDir = folder;
    env.Messages = &messages;
    CreateMainForm(form, nullptr, env);
    form->Form->show();
    QApplication::processEvents();
  }
  ~TBenchWindow() {
    delete form->Form;
    app.reset();
    std::filesystem::remove_all(folder);
  }
  std::unique_ptr<QApplication> app;
  std::string folder;
  TRecordedMessages messages;
  TMainForm* form = nullptr;
};

TBenchWindow& Window() {
  static TBenchWindow window;
  return window;
}

// One compile of the default template on workers threads with progress.
double CompileSeconds(TBenchWindow& w, int workers, IProgress& progress, benchmark::State& state) {
  TMapGenerator& gen = *Globals.Generator;
  gen.Options.FixedSeed = 1;
  gen.Seed = gen.RandomTablePos = 1000;
  gen.Options.SynthesisSeed = 77;
  FillGeneratorSettings(*w.form, gen.Settings);
  if (!PrepareShapes(gen).empty()) state.SkipWithError("the template could not be drawn");
  gen.Options.Multithreading = 1;
  gen.Options.WorkerCountSetting = static_cast<uint8_t>(workers - 1);
  gen.Options.ObstaclesOn = gen.Options.ObstacleRing = 1;
  TQtTextDrawer text;
  const TCompileEnvironment env{Globals.Tilesets.get(), Globals.StartDir, &progress, &text,
                                &Globals.SpriteGenerator->Palette};
  gen.Idle = 0;
  const auto start = std::chrono::steady_clock::now();
  const TCompileResult result = CompileMap(gen, env, true, false);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  gen.Idle = 1;
  if (result.Status != TRunStatus::Completed) state.SkipWithError("the compile did not complete");
  return seconds;
}

// state.range(0): workers. Each iteration compiles once with each progress,
// in alternating order, so that a change of the machine's load meets both
// alike; the iteration's time is that of the compile through the caption.
void BM_WindowCompile(benchmark::State& state) {
  TBenchWindow& w = Window();
  const int workers = static_cast<int>(state.range(0));
  double captionSeconds = 0, recordingSeconds = 0;
  int64_t round = 0;
  for (auto _ : state) {
    TQtCaptionProgress shown(w.form->CompileButton);
    TFlagProgress recorded;
    double caption = 0, recording = 0;
    if (round++ % 2 == 0) {
      recording = CompileSeconds(w, workers, recorded, state);
      caption = CompileSeconds(w, workers, shown, state);
    } else {
      caption = CompileSeconds(w, workers, shown, state);
      recording = CompileSeconds(w, workers, recorded, state);
    }
    state.SetIterationTime(caption);
    captionSeconds += caption;
    recordingSeconds += recording;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["caption_ms"] = captionSeconds * 1000 / n;
  state.counters["recording_ms"] = recordingSeconds * 1000 / n;
  state.counters["caption_per_recording"] = recordingSeconds > 0 ? captionSeconds / recordingSeconds : 0;
}

}  // namespace

BENCHMARK(BM_WindowCompile)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
