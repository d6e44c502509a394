/*
 * Each thread draws from its own engine, built on first use, which both seeding functions restart
 * in place.
 */
#include "platform/RunTimeRandom.h"

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace {

uint64_t ClockSeed() {
  auto t = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  auto id = static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  return t ^ (id * 0x9E3779B97F4A7C15ull);
}

std::mt19937_64& Engine() {
  thread_local std::mt19937_64 engine{ClockSeed()};
  return engine;
}

}  // namespace

void SeedRunTimeRandom(uint64_t seed) { Engine().seed(seed); }

void RandomizeRunTimeRandom() { Engine().seed(ClockSeed()); }

// Scales the top 32 bits: r = 2^31 with n = 10 gives 5. A call with n <= 0 consumes no draw.
int32_t RunTimeRandom(int32_t n) {
  if (n <= 0) return 0;
  // Multiply-shift keeps the draw cheap and unbiased enough for map making.
  uint64_t r = Engine()() >> 32;
  return static_cast<int32_t>((r * static_cast<uint64_t>(n)) >> 32);
}

// The 53 bits kept fill a double's mantissa exactly, so the result stays below 1.
double RunTimeRandomFloat() {
  return static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740992.0);
}
