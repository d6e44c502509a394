// Fuzz target: the tile cache index reader must refuse or read any bytes
// without crashing; every entry it reads lies inside the bytes, and a refused
// input leaves the held entries alone.
#include <cstdint>
#include <cstdlib>

#include "generator/QKvoGMapGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<tcacheitem> held;
  held.assign(1, tcacheitem{});
  held[0].Offset = -3;
  int32_t endOffset = -3;
  std::string err = ParseGenCache({data, size}, held, endOffset);
  if (err.empty()) {
    for (const tcacheitem& e : held)
      if (e.Offset < 4 + 256 || static_cast<size_t>(e.Offset) + sizeof(TSpriteTile) > size || !e.Tiles.empty())
        std::abort();
    if (!held.empty() && endOffset != held.back().Offset + static_cast<int32_t>(sizeof(TSpriteTile))) std::abort();
  } else if (held.size() != 1 || held[0].Offset != -3 || endOffset != -3) {
    std::abort();
  }
  return 0;
}
