// Fuzz target: the WRX reader must refuse or read any bytes without crashing;
// a refused input leaves the held tree alone; what was read either becomes a
// consistent game map or is refused with a message; and it is written again
// (or refused with a message) within what a reader may claim for the input,
// and that file reads back.
//
// Run it with the large seeds the build writes (see the README).
#include <cstdint>
#include <cstdlib>

#include "mapmodel/QWRXMap.h"

namespace {

void CheckInput(TWRXMap& held, const uint8_t* data, size_t size) {
  held.Comment = "held";
  std::string err = LoadWRXFromBytes(held, {data, size}, "/nonexistent/", "fuzz.wrx");
  if (!err.empty()) {
    if (held.Comment != "held") std::abort();
    return;
  }
  for (auto& child : held.Children)
    if (child->Parent != &held) std::abort();
  if (!held.Children.empty()) {
    TWRXMap& first = *held.Children[0];
    std::string why;
    PKvoMap gm = BuildKvoMap(first, true, &why);
    if (gm && (gm->Sprites.size() != gm->SpriteCount || gm->PassTable.size() != gm->SpriteCount)) std::abort();
    const bool buildable =
        first.MapData && first.MapData->Cells && !first.MapData->Cells->empty() && first.MapData->Palette;
    if (!gm && buildable && why.empty()) std::abort();  // a refusal says why
  }
  held.Playable = 0;
  std::vector<uint8_t> image;
  if (!MakeWRXImage(held, image).empty()) return;
  if (image.size() > 8 * static_cast<uint64_t>(size) + (uint64_t(64) << 20)) std::abort();
  const size_t maps = held.Children.size();
  ClearWRXMap(held);  // one tree at a time
  PWRXMap again = NewWRXMap();
  if (!LoadWRXFromBytes(*again, image, "/nonexistent/", "again.wrx").empty()) std::abort();
  if (again->Children.size() < maps) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The tree a read replaces; emptied after every input, so that each input
  // is read from the same start.
  static PWRXMap held = NewWRXMap();
  CheckInput(*held, data, size);
  ClearWRXMap(*held);
  return 0;
}
