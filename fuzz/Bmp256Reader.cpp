// Fuzz target: the 8-bit BMP readers must refuse or read any bytes without
// crashing. A refused input leaves the held picture alone; a read one has the
// sizes it states, every reader of the code base sees the same pixels, and
// the picture the loader writes back reads back the same.
#include <cstdint>
#include <cstdlib>

#include "gen2/QMapGen2Picture.h"
#include "platform/Bmp8.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// A picture small enough to be written back and read again on every input.
constexpr uint64_t kRoundTripCells = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PSpriteGenerator held = NewSpriteGenerator();
  held->Picture.Assign(3, 2, 7);
  held->PictureWidth = 3;
  held->PictureHeight = 2;
  TByteReader stream(data, size);
  const std::string err = ReadBmp256(*held, stream);
  if (held->PictureLoaded != (err.empty() ? 1 : 0)) std::abort();
  const std::span<const uint8_t> bytes(data, size);
  TBitmap8 plain;
  const bool plainRead = ReadBmp8(bytes, plain).empty();
  if (!err.empty()) {
    if (plainRead || held->PictureWidth != 3 || held->Picture.Columns() != 3 || held->Picture[2][1] != 7) std::abort();
    return 0;
  }
  const int32_t w = held->PictureWidth, h = held->PictureHeight;
  if (!plainRead || w % 4 != 0 || held->Picture.Columns() != static_cast<size_t>(w) ||
      held->Picture.Rows() != static_cast<size_t>(h) || static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > size)
    std::abort();
  // The same pixels through the plain reader and dorwick's picture reader.
  if (plain.Height != h || plain.Width > w || plain.Width + 3 < w) std::abort();
  TMapPicture shown;
  const bool shownRead = ReadBmpPicture(bytes, shown, nullptr).empty();
  if (shownRead && (!shown.Indexed || shown.Width() != plain.Width || shown.Height() != h)) std::abort();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < plain.Width; ++x) {
      const uint8_t p = held->Picture[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (plain.At(x, y) != p || (shownRead && shown.Bitmap8.At(x, y) != p)) std::abort();
    }
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) <= kRoundTripCells) {
    TByteWriter written;
    WritePictureBmp(*held, written);
    PSpriteGenerator again = NewSpriteGenerator();
    TByteReader back(written.Bytes());
    if (!ReadBmp256(*again, back).empty() || again->Picture != held->Picture || again->Palette != held->Palette)
      std::abort();
  }
  return 0;
}
