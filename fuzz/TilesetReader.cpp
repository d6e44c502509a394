// Fuzz target: the tileset file reader must refuse or read any bytes without
// crashing, give no tileset when it refuses, and what it reads must write and
// read back to the same bytes.
#include <cstdint>
#include <cstdlib>

#include "tilesets/QTNSpriteCollection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<PTileset> read;
  const std::string err = ParseTilesetFile({data, size}, "fuzz.res", read);
  if (!err.empty()) {
    if (!read.empty()) std::abort();
    return 0;
  }
  std::vector<TTileset*> tilesets;
  for (const PTileset& ts : read) tilesets.push_back(ts.get());
  const std::vector<uint8_t> first = MakeTilesetFileImage(tilesets);
  std::vector<PTileset> again;
  if (!ParseTilesetFile(first, "fuzz.res", again).empty() || again.size() != read.size()) std::abort();
  tilesets.clear();
  for (const PTileset& ts : again) tilesets.push_back(ts.get());
  if (MakeTilesetFileImage(tilesets) != first) std::abort();
  return 0;
}
