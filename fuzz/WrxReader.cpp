// Fuzz target: the WRX reader must refuse or read any bytes without crashing;
// a refused input leaves the held tree alone; what was read either becomes a
// consistent game map or is refused with a message; and it is written again
// (or refused with a message) within what a reader may claim for the input,
// and that file reads back.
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
    TWRXMap& first = *held->Children[0];
    std::string why;
    PKvoMap gm = BuildKvoMap(first, true, &why);
    if (gm && (gm->Sprites.size() != gm->SpriteCount || gm->PassTable.size() != gm->SpriteCount)) std::abort();
    const bool buildable = first.MapData && first.MapData->Cells && !first.MapData->Cells->empty() &&
                           first.MapData->Palette;
    if (!gm && buildable && why.empty()) std::abort();  // a refusal says why
  }
  held->Playable = 0;
  std::vector<uint8_t> image;
  if (!MakeWRXImage(*held, image).empty()) return 0;
  if (image.size() > 8 * static_cast<uint64_t>(size) + (uint64_t(64) << 20)) std::abort();
  PWRXMap again = NewWRXMap();
  if (!LoadWRXFromBytes(*again, image, "/nonexistent/", "again.wrx").empty()) std::abort();
  if (again->Children.size() < held->Children.size()) std::abort();
  return 0;
}
