// Fuzz target: the 8-bit BMP reader must refuse or read any bytes without
// crashing; a refused input leaves the held picture alone, a read one has the
// sizes it states.
#include <cstdint>
#include <cstdlib>

#include "tilesets/QTNSpriteGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PSpriteGenerator held = NewSpriteGenerator();
  held->Picture.assign(3, std::vector<uint8_t>(2, 7));
  held->PictureWidth = 3;
  held->PictureHeight = 2;
  TByteReader stream(data, size);
  std::string err = ReadBmp256(*held, stream);
  if (held->PictureLoaded != (err.empty() ? 1 : 0)) std::abort();
  if (err.empty()) {
    if (held->PictureWidth % 4 != 0 || held->Picture.size() != static_cast<size_t>(held->PictureWidth)) std::abort();
    for (const auto& column : held->Picture) {
      if (column.size() != static_cast<size_t>(held->PictureHeight)) std::abort();
    }
    if (static_cast<uint64_t>(held->PictureWidth) * static_cast<uint64_t>(held->PictureHeight) > size) std::abort();
  } else if (held->PictureWidth != 3 || held->Picture[2][1] != 7) {
    std::abort();
  }
  return 0;
}
