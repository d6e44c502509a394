// The whole compile run of the default template on a 112 x 112 map with the
// starter tileset and 16 workers, with the time of every stage.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "generator/QKvoGMapGenerator.h"
#include "starter/StarterTileset.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

using TClock = std::chrono::steady_clock;

// Notes when each stage caption first appears.
class TStageClock : public IProgress {
 public:
  // Only the first 11 characters name a stage, so captions that differ after them, such as a
  // running count, stay in one stage. A stage that returns after another gets a second entry.
  void SetCaption(const std::string& text) override {
    std::string stage = text.substr(0, std::min<size_t>(text.size(), 11));
    if (stage != current_) {
      current_ = stage;
      starts_.emplace_back(stage, TClock::now());
    }
  }
  // Seconds spent in each stage up to end.
  std::map<std::string, double> Durations(TClock::time_point end) const {
    // Each entry lasts until the next one starts, the last until end, and repeated stages add up:
    // A at 0 s, B at 2 s, A at 5 s and end at 6 s give A 3 s and B 3 s.
    std::map<std::string, double> d;
    for (size_t i = 0; i < starts_.size(); ++i) {
      auto next = i + 1 < starts_.size() ? starts_[i + 1].second : end;
      d[starts_[i].first] += std::chrono::duration<double>(next - starts_[i].second).count();
    }
    return d;
  }

 private:
  std::string current_;
  std::vector<std::pair<std::string, TClock::time_point>> starts_;
};

void BM_CompileDefaultTemplate(benchmark::State& state) {
  TTilesetCollection coll;
  coll.Items.push_back(std::make_shared<TTileset>(MakeStarterTileset()));
  coll.High = 0;
  coll.Current = coll.Items[0].get();
  std::map<std::string, double> total;
  for (auto _ : state) {
    // Every pass compiles a new generator with the same seed, and its set-up stays out of the
    // measured time.
    state.PauseTiming();
    auto gen = NewMapGenerator();
    gen->Options.FixedSeed = 1;
    gen->Seed = gen->RandomTablePos = 1000;
    if (!PrepareShapes(*gen).empty()) state.SkipWithError("the template could not be drawn");
    gen->Options.Multithreading = 1;
    // The setting holds the worker count less one: Arg(16) is stored as 15.
    gen->Options.WorkerCountSetting = static_cast<uint8_t>(state.range(0) - 1);
    gen->Options.ObstaclesOn = gen->Options.ObstacleRing = gen->Options.ObstaclesOnLand = 1;
    gen->Idle = 0;
    TStageClock clock;
    TCompileEnvironment env{&coll, "/nonexistent/", &clock, nullptr, nullptr};
    state.ResumeTiming();
    const TCompileResult result = CompileMap(*gen, env, true, false);
    if (result.Status != TRunStatus::Completed) state.SkipWithError("the compile did not complete");
    for (const auto& [stage, seconds] : clock.Durations(TClock::now())) total[stage] += seconds;
    state.counters["items"] = gen->ItemHigh + 1;
  }
  // The totals cover all passes, so this is the mean per pass: 4 s over 2 passes shows as 2000 ms.
  for (const auto& [stage, seconds] : total)
    state.counters[stage + " ms"] = seconds * 1000 / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_CompileDefaultTemplate)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
