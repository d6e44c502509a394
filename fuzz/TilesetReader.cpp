// Fuzz target: the tileset file reader must refuse or read any bytes without
// crashing, give no tileset when it refuses, and what it reads must write and
// read back to the same bytes. One set of tilesets is held at a time, so the
// target's own peak stays near the reader's (run with -rss_limit_mb).
#include <cstdint>
#include <cstdlib>

#include "tilesets/QTNSpriteCollection.h"

namespace {

std::vector<const TTileset*> Pointers(const std::vector<PTileset>& tilesets) {
  std::vector<const TTileset*> out;
  for (const PTileset& ts : tilesets) out.push_back(ts.get());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<PTileset> read;
  const std::string err = ParseTilesetFile({data, size}, "fuzz.res", read);
  if (!err.empty()) {
    if (!read.empty()) std::abort();
    return 0;
  }
  const std::vector<uint8_t> first = MakeTilesetFileImage(Pointers(read));
  const size_t count = read.size();
  read.clear();
  std::vector<PTileset> again;
  if (!ParseTilesetFile(first, "fuzz.res", again).empty() || again.size() != count) std::abort();
  if (MakeTilesetFileImage(Pointers(again)) != first) std::abort();
  return 0;
}
