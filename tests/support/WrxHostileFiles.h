#pragma once
// Hostile kelvane WRX files, made byte by byte: many empty attachments or
// comments, one-column grids in the most maps a file may hold, a cell that
// names a tile far past a table that holds none, pass types for 65,536 tiles
// without pixels.
// The hostile-file test reads them in a child process; the fuzz target's seed
// maker writes them as seeds.
#include <cstdint>
#include <vector>

#include "mapmodel/QWRXMap.h"
#include "platform/Streams.h"

namespace wrxhostile {

// A WRX file without a map image: the blocks, then (Take) the end block.
class TWrxBytes {
 public:
  TWrxBytes() {
    w_.WriteString("WRX");
    w_.WriteU8(0);
    w_.WriteU8(0);
  }
  TWrxBytes& Block(uint8_t type, const std::vector<uint8_t>& body) {
    w_.WriteU8(type);
    w_.WriteU32(static_cast<uint32_t>(body.size()));
    w_.WriteBytes(body.data(), body.size());
    return *this;
  }
  std::vector<uint8_t> Take() {
    w_.WriteU8(kWrxEnd);
    w_.WriteU32(0);
    return w_.Take();
  }

 private:
  TByteWriter w_;
};

// A grid block body (30, or 10/11/12 by entryBytes): w, h, w * h entries.
inline std::vector<uint8_t> GridBody(uint16_t w, uint16_t h, size_t entryBytes, uint32_t value) {
  TByteWriter b;
  b.WriteU16(w);
  b.WriteU16(h);
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    if (entryBytes == 1) b.WriteU8(static_cast<uint8_t>(value));
    else if (entryBytes == 2) b.WriteU16(static_cast<uint16_t>(value));
    else b.WriteU32(value);
  }
  return b.Take();
}

inline std::vector<uint8_t> PaletteBody() { return std::vector<uint8_t>(768, 40); }

// count attachment blocks of 17 bytes each: no text, no name, no contents.
inline std::vector<uint8_t> EmptyAttachments(size_t count) {
  TWrxBytes b;
  const std::vector<uint8_t> empty(12, 0);
  for (size_t i = 0; i < count; ++i) b.Block(kWrxAttachment, empty);
  return b.Take();
}

// count comment blocks of 5 bytes each, without text: each is recorded.
inline std::vector<uint8_t> EmptyComments(size_t count) {
  TWrxBytes b;
  for (size_t i = 0; i < count; ++i) b.Block(kWrxComment, {});
  return b.Take();
}

// maps maps of 1 x 65,535 cells, each a minimap block then an 8-bit cell
// block; the minimap of map m holds m.
inline std::vector<uint8_t> OneColumnGrids(size_t maps) {
  TWrxBytes b;
  for (size_t m = 0; m < maps; ++m) {
    b.Block(kWrxMinimap, GridBody(1, 65535, 1, static_cast<uint32_t>(m)));
    b.Block(kWrxCells8, GridBody(1, 65535, 1, 0));
  }
  return b.Take();
}

// One map of one cell naming tile 65,533, a palette, no tiles: its game map
// would hold 65,535 sprites (268 MB) made from nothing.
inline std::vector<uint8_t> CellNamingTile65533() {
  TWrxBytes b;
  b.Block(kWrxMinimap, GridBody(1, 1, 1, 0)).Block(kWrxCells16, GridBody(1, 1, 2, 65533));
  b.Block(kWrxPaletteRGB, PaletteBody());
  return b.Take();
}

// One map of one cell, a palette and the pass types of 65,536 tiles that have
// no pixels: written again, it would carry 268 MB of black tiles.
inline std::vector<uint8_t> PassTypesWithoutPixels() {
  TByteWriter pass;
  pass.WriteU16(65535);
  pass.WriteI32(0);
  for (int i = 0; i < 65536; ++i) pass.WriteU8(1);
  TWrxBytes b;
  b.Block(kWrxMinimap, GridBody(1, 1, 1, 0)).Block(kWrxCells8, GridBody(1, 1, 1, 0));
  b.Block(kWrxPaletteRGB, PaletteBody()).Block(kWrxPass, pass.Take());
  return b.Take();
}

}  // namespace wrxhostile
