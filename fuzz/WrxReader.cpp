// Fuzz target: the WRX reader must refuse or read any bytes without crashing;
// a refused input leaves the held tree alone, and what was read can be built
// into a game map and written and read again.
#include <cstdint>
#include <cstdlib>

#include "mapmodel/QWRXMap.h"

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
  if (!held->Children.empty()) {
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
