// Fuzz target: dorwick's map file reader must read or refuse any bytes
// without crashing or hanging, within the memory and time a file of that
// size may claim (run it with -malloc_limit_mb and -rss_limit_mb near
// 8 x the largest input + 64 MB; the seeds reach 4 MB). A refused damaged
// file leaves the held map alone, a file of another kind leaves it cleared,
// and a read map holds only what its sizes allow. The reader alone is timed:
// nothing is rendered.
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
  TRecordedMessages notes;
  std::string err = LoadMapFileFromBytes(held, {data, size}, &notes);
  if (err.empty()) {
    if (!held.TileMap.empty()) {
      if (!MapSizeAccepted(held.Width, held.Height)) std::abort();
      if (held.TileMap.size() < static_cast<size_t>(held.Width) + 1) std::abort();
      for (const auto& column : held.TileMap)
        if (column.size() < static_cast<size_t>(held.Height) + 1) std::abort();
    }
    if (held.Tiles.size() > static_cast<size_t>(kMaxMapFileTiles)) std::abort();
    for (const auto& tile : held.Tiles)
      if (tile && !tile->Image) std::abort();
    if (notes.Messages.size() > 1 || held.ViewScale != 3) std::abort();
  } else if (err.rfind("Damaged", 0) == 0) {
    if (held.Comment != "held" || held.TileMap[1][1] != 7 || !notes.Messages.empty()) std::abort();
  } else if (!held.TileMap.empty() || !held.Tiles.empty()) {
    std::abort();  // a file of another kind leaves the map cleared
  }
  return 0;
}
