/*
 * Writes tileset files with very many tiny records, and BMP files whose header may promise more
 * rows than follow. Both tileset makers share one start and end and differ in which of the six
 * lists they fill. List counts are stored minus one, so 0 means one item and -1 an empty list.
 */
#include "support/HostileFiles.h"

#include "platform/Streams.h"
#include "support/BmpFiles.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

// The file header, one tileset named "h" and its lists up to the land list.
TByteWriter TilesetStart() {
  TByteWriter w;
  w.WriteString(kTilesetHeaderV2);
  w.WriteU8(0);
  w.WriteString("\r\n");
  w.WriteI32(0);  // one tileset
  w.WriteString("h");
  w.WriteU8(0);
  return w;
}

void TilesetEnd(TByteWriter& w) { w.WriteBytes(std::vector<uint8_t>(1024, 3)); }

}  // namespace

std::vector<uint8_t> TilesetFileOfMixes(size_t count, int entries) {
  TByteWriter w = TilesetStart();
  // A mix takes 6 bytes and 2 an entry; 1100 covers the six counts and the 1024 closing bytes
  // (1048 together).
  w.Reserve(w.Size() + count * (6 + 2 * static_cast<size_t>(entries)) + 1100);
  w.WriteI32(static_cast<int32_t>(count) - 1);
  for (size_t i = 0; i < count; ++i) {
    w.WriteU8(kSpriteMix);
    w.WriteU8(kClassLand);
    w.WriteI32(entries - 1);
    for (int e = 0; e < entries; ++e) {
      w.WriteU8(static_cast<uint8_t>(64 + e));
      w.WriteU8(static_cast<uint8_t>(10 + e));
    }
  }
  for (int list = 0; list < 5; ++list) w.WriteI32(-1);  // water, beach, BandA, BandB, obstacles
  TilesetEnd(w);
  return w.Take();
}

std::vector<uint8_t> TilesetFileOfObstacles(size_t count, uint8_t side) {
  TByteWriter w = TilesetStart();
  w.Reserve(w.Size() + count * 6 + 1100);
  // The five lists before the obstacles, land first, are left empty.
  for (int list = 0; list < 5; ++list) w.WriteI32(-1);
  w.WriteI32(static_cast<int32_t>(count) - 1);
  for (size_t i = 0; i < count; ++i) {
    w.WriteU8(side);
    w.WriteU8(side);
    // No tile follows, which keeps the record at 6 bytes however large side is.
    w.WriteI32(-1);
  }
  TilesetEnd(w);
  return w.Take();
}

std::vector<uint8_t> Bmp8FileOfSize(int32_t width, int32_t height, int64_t keepRows) {
  TBmpSpec spec;
  spec.Width = width;
  spec.Height = height;
  spec.Pixel = [](int x, int y) { return static_cast<uint8_t>(x + 3 * y); };
  // 1078 is 14 + 40 + 4 * 256, where the rows begin. Width 5 with 2 rows kept cuts at 1078 + 8 * 2
  // = 1094.
  if (keepRows >= 0) spec.CutTo = 1078 + (int64_t{width} + 3) / 4 * 4 * keepRows;
  return MakeBmp(spec);
}
