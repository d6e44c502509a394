// Fuzz target: the WRL reader must refuse or read any bytes without crashing,
// and a refused input must leave the held map alone.
#include <cstdint>
#include <cstdlib>

#include "mapmodel/QTNKvoMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TKvoMap held;
  held.SpriteCount = 0;
  held.Cells[0] = 7;
  TKvoMap m;
  std::string err = LoadWRLFromBytes(held, {data, size}, "fuzz.wrl");
  if (err.empty()) {
    if (held.Sprites.size() != held.SpriteCount || held.PassTable.size() != held.SpriteCount) std::abort();
    if (MakeWrlImage(held, false).size() != WrlImageSize(held.SpriteCount)) std::abort();
  } else if (held.Cells[0] != 7) {
    std::abort();
  }
  return 0;
}
