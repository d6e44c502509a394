#pragma once
// Hostile dorwick map files, made byte by byte: small files that name many
// tiles, large tables of empty entries, many blocks, large grids. The
// hostile-file test reads them in a child process; the fuzz target's seed
// maker writes them as seeds.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mapmodel/QWRXMapBlocks.h"
#include "platform/Streams.h"

namespace hostile {

class TWrxBytes {
 public:
  TWrxBytes() { w_.WriteBytes("WRX\0\0", 5); }
  // A block whose body the callback writes.
  TWrxBytes& Block(uint8_t type, const std::function<void(TByteWriter&)>& body) {
    w_.WriteU8(type);
    const size_t at = w_.Size();
    w_.WriteU32(0);
    body(w_);
    w_.PatchU32(at, static_cast<uint32_t>(w_.Size() - at - 4));
    return *this;
  }
  std::vector<uint8_t> Take() { return w_.Take(); }

 private:
  TByteWriter w_;
};

// A 1 x 1 24-bit BMP (58 bytes) of colour (3, 2, 1).
inline void OnePixelBmp(TByteWriter& w) {
  w.WriteBytes("BM", 2), w.WriteU32(58), w.WriteU32(0), w.WriteU32(54);
  w.WriteU32(40), w.WriteI32(1), w.WriteI32(1), w.WriteU16(1), w.WriteU16(24);
  for (int i = 0; i < 6; ++i) w.WriteU32(0);
  w.WriteU8(1), w.WriteU8(2), w.WriteU8(3), w.WriteU8(0);
}

inline void TileRangeHeader(TByteWriter& w, uint16_t n, int32_t first) {
  w.WriteU16(n);
  w.WriteI32(first);
}

// 17 bytes: a pass block for tile 65,535 alone (pass 2).
inline std::vector<uint8_t> PassBlockForTile65535() {
  return TWrxBytes().Block(kWrxPass, [](TByteWriter& w) { TileRangeHeader(w, 0, 65535), w.WriteU8(2); }).Take();
}

// A block 41 of 65,536 entries that each skip 0 bytes.
inline std::vector<uint8_t> EmptyPictureEntries() {
  return TWrxBytes().Block(kWrxTilePictures, [](TByteWriter& w) {
    TileRangeHeader(w, 65535, 0);
    for (int i = 0; i < 65536; ++i) w.WriteU8(1), w.WriteI32(0);
  }).Take();
}

// A block 20 of 65,536 pass types (i % 4).
inline std::vector<uint8_t> PassTypes65536() {
  return TWrxBytes().Block(kWrxPass, [](TByteWriter& w) {
    TileRangeHeader(w, 65535, 0);
    for (int i = 0; i < 65536; ++i) w.WriteU8(static_cast<uint8_t>(i % 4));
  }).Take();
}

// 65,536 pass blocks, each appending one tile of pass 1.
inline std::vector<uint8_t> AppendingPassBlocks() {
  TWrxBytes f;
  for (int i = 0; i < 65536; ++i) f.Block(kWrxPass, [](TByteWriter& w) { TileRangeHeader(w, 0, -1), w.WriteU8(1); });
  return f.Take();
}

// A block 41 of count one-pixel pictures.
inline std::vector<uint8_t> OnePixelPictures(int count) {
  return TWrxBytes().Block(kWrxTilePictures, [count](TByteWriter& w) {
    TileRangeHeader(w, static_cast<uint16_t>(count - 1), 0);
    for (int i = 0; i < count; ++i) w.WriteU8(0), w.WriteI32(58), OnePixelBmp(w);
  }).Take();
}

// A 512 x 512 minimap of colour 9 and 512 x 512 32-bit cells naming tile 65,535.
inline std::vector<uint8_t> Cells512NamingTile65535() {
  return TWrxBytes()
      .Block(kWrxMinimap, [](TByteWriter& w) { w.WriteU16(512), w.WriteU16(512), w.WriteBytes(std::vector<uint8_t>(512 * 512, 9)); })
      .Block(kWrxCells32, [](TByteWriter& w) {
        w.WriteU16(512), w.WriteU16(512);
        for (int i = 0; i < 512 * 512; ++i) w.WriteI32(65535);
      })
      .Take();
}

// count cell blocks of 512 x 512, block i all of tile i.
inline std::vector<uint8_t> CellBlocks512(int count) {
  TWrxBytes f;
  for (int i = 0; i < count; ++i)
    f.Block(kWrxCells8, [i](TByteWriter& w) {
      w.WriteU16(512), w.WriteU16(512), w.WriteBytes(std::vector<uint8_t>(512 * 512, static_cast<uint8_t>(i)));
    });
  return f.Take();
}

// A WRL of 512 x 512 cells and no tiles.
inline std::vector<uint8_t> Wrl512WithoutTiles() {
  TByteWriter w;
  w.WriteBytes("WRL\1\0", 5), w.WriteU16(512), w.WriteU16(512);
  w.WriteBytes(std::vector<uint8_t>(3 * 512 * 512, 0));
  w.WriteU16(0);
  w.WriteBytes(std::vector<uint8_t>(768, 1));
  return w.Take();
}

// A minimap picture whose header claims 16,384 x 16,384 pixels that are not there.
inline std::vector<uint8_t> HugeMinimapPictureClaim() {
  return TWrxBytes().Block(kWrxMinimapPicture, [](TByteWriter& w) {
    w.WriteU8(0);
    w.WriteBytes("BM", 2), w.WriteU32(0xFFFFFFFF), w.WriteU32(0), w.WriteU32(1078);
    w.WriteU32(40), w.WriteI32(16384), w.WriteI32(16384), w.WriteU16(1), w.WriteU16(8);
    for (int i = 0; i < 6; ++i) w.WriteU32(0);
  }).Take();
}

// A tile block whose length field says 4 GB.
inline std::vector<uint8_t> LengthOf4Gb() { return {'W', 'R', 'X', 0, 0, kWrxTiles, 0xFF, 0xFF, 0xFF, 0xFF, 0}; }

}  // namespace hostile
