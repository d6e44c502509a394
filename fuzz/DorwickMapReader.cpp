// Fuzz target: dorwick's map file reader must read or refuse any bytes
// without crashing or hanging; a refused damaged file leaves the held map
// alone, and whatever loads can be rendered with and without outlines.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gen2/QlrnWRXfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TWrxMapFile held;
  held.Width = held.Height = 1;
  held.TileMap.assign(2, std::vector<int32_t>(2, 7));
  held.Comment = "held";
  held.ViewScale = 3;
  std::string err = LoadMapFileFromBytes(held, {data, size});
  if (err.empty()) {
    if (!MapSizeAccepted(held.Width, held.Height) && !held.TileMap.empty()) std::abort();
    if (held.Tiles.size() > static_cast<size_t>(kMaxMapFileTiles)) std::abort();
    const TBitmapRGB* plain = RenderMap2(held, nullptr);
    const TBitmapRGB* outlined = RenderMapPass2(held, nullptr);
    if (!plain || !outlined || held.RenderedPass != 1) std::abort();
  } else if (err.rfind("Damaged", 0) == 0) {
    if (held.Comment != "held" || held.TileMap[1][1] != 7) std::abort();
  } else if (!held.TileMap.empty() || !held.Tiles.empty()) {
    std::abort();  // a file of another kind leaves the map cleared
  }
  return 0;
}
