/*
 * Supplies the generator's repeatable random numbers, along with mirror mode captions and default
 * template captions. A fixed table is filled once by LcgRandom, and TableRandom walks it from the
 * generator's RandomTablePos, so the same start position gives the same draws in the same order.
 * RandomizeSeed picks a new start.
 */
#include "generator/QKvoGMapGenerator.h"

#include "platform/RunTimeRandom.h"

uint32_t LcgRandom(uint32_t& state, uint32_t n) {
  state = state * 134775813u + 1u;
  // Scales state to 0 .. n - 1 without a modulo: from state 0 with n = 10000 the first two results
  // are 0 and 313.
  return static_cast<uint32_t>((static_cast<uint64_t>(state) * n) >> 32);
}

const std::array<uint16_t, RandomTableSize + 1>& RandomTable() {
  // A function-local static is initialised once even when several threads call first.
  static const std::array<uint16_t, RandomTableSize + 1> table = [] {
    std::array<uint16_t, RandomTableSize + 1> t{};
    uint32_t state = 0;
    for (int32_t pos = 1; pos <= RandomTableSize; ++pos) t[pos] = static_cast<uint16_t>(LcgRandom(state, 10000));
    return t;
  }();
  return table;
}

const char* MirrorModeCaption(TMirrorMode mode) {
  static const char* const captions[kMirrorModeCount] = {
      "OFF",         "Left Right",    "Top Bottom",    "Left2Right then Bottom", "Top2Bottom then Right",
      "LUp - RDown", "Ldown - RUp",   "LeftUp to All", "RidhtUp to All"};
  auto i = static_cast<size_t>(mode);
  // A value cast from outside the enum gives an empty caption.
  return i < kMirrorModeCount ? captions[i] : "";
}

bool IsDiagonalMirror(TMirrorMode mode) {
  return mode == TMirrorMode::Diagonal || mode == TMirrorMode::AntiDiagonal || mode == TMirrorMode::LeftUpToAll ||
         mode == TMirrorMode::RightUpToAll;
}

std::array<std::string, 14> TGeneratorSettings::DefaultTemplateCaptions() {
  return {"Empty map",         "Pentagram",  "Map from KVO Savefile", "Wheel of war", "Iron Cross",
          "Spiral",            "Swamp",      "Chess table",           "Islands And Lakes",
          "MiddleSea",         "Islands mode", "Billiards",           "Stripes mode", "Map from backup"};
}

std::unique_ptr<TMapGenerator> NewMapGenerator() { return std::make_unique<TMapGenerator>(); }

int32_t TableRandom(TMapGenerator& gen, int32_t n) {
  // Entry 0 is unused, so a position outside the table restarts at 1.
  if (gen.RandomTablePos < 1 || gen.RandomTablePos > RandomTableSize) gen.RandomTablePos = 1;
  int32_t v = RandomTable()[static_cast<size_t>(gen.RandomTablePos)];
  // The product is a 32-bit signed integer (wrapping), then divided in floating point.
  auto product = static_cast<int32_t>(static_cast<uint32_t>(n) * static_cast<uint32_t>(v));
  // The cast truncates: n = 50 and v = 9999 give 499950 / 10000.0, so 49, never n itself.
  auto result = static_cast<int32_t>(static_cast<double>(product) / 10000.0);
  gen.RandomTablePos += 1;
  if (gen.RandomTablePos > RandomTableSize) gen.RandomTablePos = 1;
  return result;
}

int32_t RandomizeSeed(TMapGenerator& gen) {
  RandomizeRunTimeRandom();
  gen.RandomTablePos = RunTimeRandom(RandomTableSize - 1) + 1;
  return gen.RandomTablePos;
}
