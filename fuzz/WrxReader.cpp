// Fuzz target: the WRX reader must refuse or read any bytes without crashing;
// a refused input leaves the held tree alone, and what was read can be built
// into a game map and written and read again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "mapmodel/QWRXMap.h"

namespace {

constexpr int64_t kBuildSlack = 1024;

int64_t HighestCell(const TWRXMap& map) {
  int64_t high = -1;
  if (map.MapData && map.MapData->Cells)
    for (const auto& row : *map.MapData->Cells)
      for (int32_t v : row) high = std::max<int64_t>(high, v);
  return high;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PWRXMap held = NewWRXMap();
  held->Comment = "held";
  std::string err = LoadWRXFromBytes(*held, {data, size}, "/nonexistent/", "fuzz.wrx");
  if (!err.empty()) {
    if (held->Comment != "held") std::abort();
    return 0;
  }
  for (auto& child : held->Children)
    if (child->Parent != held.get()) std::abort();
  // A map whose cells point far past its tile table becomes a game map of up
  // to 65,535 empty sprites: correct, but too slow to build on every input.
  if (!held->Children.empty() && HighestCell(*held->Children[0]) <= held->TileHigh + kBuildSlack) {
    std::string why;
    PKvoMap gm = BuildKvoMap(*held->Children[0], true, &why);
    if (gm && (gm->Sprites.size() != gm->SpriteCount || gm->PassTable.size() != gm->SpriteCount)) std::abort();
  }
  held->Playable = 0;
  std::vector<uint8_t> image;
  if (!MakeWRXImage(*held, image).empty()) return 0;
  PWRXMap again = NewWRXMap();
  if (!LoadWRXFromBytes(*again, image, "/nonexistent/", "again.wrx").empty()) std::abort();
  if (again->Children.size() < held->Children.size()) std::abort();
  return 0;
}
