// dorwick's WRL and WRX writers: every section sized by the map's width and
// height.
#include <algorithm>

#include "gen2/QMapGen2MapGenerator.h"
#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QWRXMapBlocks.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "platform/Streams.h"

namespace {

constexpr int32_t kHighestStorableTile = 65534;  // the WRL count n = m + 1 is a u16

// Checks what both writers need; m receives the highest used tile index.
std::string CheckWritable(const TMapGen2& gen, const TTileset* tileset, int32_t& m) {
  // The order of the checks matters: a missing tileset and a refused size return before any cell
  // is read, and each column's length is tested before that column is indexed.
  auto notWritten = [](const std::string& why) { return Msg(TMsg::MapNotWrittenBecause, {why}); };
  if (!tileset) return Msg(TMsg::NoCurrentTilesetNotWritten);
  if (!MapSizeAccepted(gen.Width, gen.Height)) return notWritten(MapSizeRefusal(gen.Width, gen.Height));
  if (gen.TileMap.size() < static_cast<size_t>(gen.Width)) return notWritten(Msg(TMsg::TileMapSmaller));
  m = 0;
  for (int x = 0; x < gen.Width; ++x) {
    if (gen.TileMap[x].size() < static_cast<size_t>(gen.Height))
      return notWritten(Msg(TMsg::TileMapSmaller));
    for (int y = 0; y < gen.Height; ++y) {
      const int32_t t = gen.TileMap[x][y];
      // A negative cell would later be used as an index into Items, so one such cell refuses the
      // whole map.
      if (t < 0) return notWritten(Msg(TMsg::CellHasNoTileType, {x, y}));
      m = std::max(m, t);
    }
  }
  // The tile count is m + 1, so 65534 gives 65535, the largest u16. The message widens m first so
  // that adding one cannot overflow.
  if (m > kHighestStorableTile)
    return notWritten(Msg(TMsg::TooManyTileTypes, {int64_t(m) + 1}));
  // After this test every index from 0 to m exists in Items, and the write helpers below rely on
  // that instead of checking again.
  if (m > gen.ItemHigh || static_cast<size_t>(m) >= gen.Items.size())
    return notWritten(Msg(TMsg::TileTypeMissing, {m}));
  return "";
}

template <typename Cell>
void WriteCells(TByteWriter& w, const TMapGen2& gen, Cell cell) {
  // TileMap is indexed column first, but the output runs row by row: with Width 3 the order is
  // (0,0), (1,0), (2,0), (0,1).
  for (int y = 0; y < gen.Height; ++y)
    for (int x = 0; x < gen.Width; ++x) cell(w, gen.TileMap[x][y]);
}

void WriteMinimap(TByteWriter& w, const TMapGen2& gen) {
  // Each cell becomes one byte, the palette index of a single pixel of its tile.
  WriteCells(w, gen, [&](TByteWriter& out, int32_t t) { out.WriteU8(gen.Items[t].Tile.Pixels[32][32]); });
}

void WriteRgbPalette(TByteWriter& w, const TPalette& palette) {
  for (const auto& e : palette) {
    w.WriteU8(e.Red);
    w.WriteU8(e.Green);
    w.WriteU8(e.Blue);
  }
}

void WriteTilePixels(TByteWriter& w, const TMapGen2& gen, int32_t m) {
  // Tiles 0 to m are written whether or not a cell uses them, so the cell values stay valid as
  // tile numbers.
  for (int32_t i = 0; i <= m; ++i) w.WriteBytes(&gen.Items[i].Tile.Pixels[0][0], kTilePixels);
}

void WritePassTypes(TByteWriter& w, const TMapGen2& gen, int32_t m) {
  for (int32_t i = 0; i <= m; ++i) w.WriteU8(gen.Items[i].PassType);
}

// A block: type, u32 length of the body, the body.
template <typename Body>
void WriteBlock(TByteWriter& w, uint8_t type, Body body) {
  w.WriteU8(type);
  const size_t lengthAt = w.Size();
  w.WriteU32(0);
  body();
  // The length is known once the body has run, so a zero placeholder is patched. With lengthAt 6
  // and a 10-byte body the size is 20, and 20 - 6 - 4 gives 10, leaving out the length field
  // itself.
  w.PatchU32(lengthAt, static_cast<uint32_t>(w.Size() - lengthAt - 4));
}

void WriteSize(TByteWriter& w, const TMapGen2& gen) {
  w.WriteU16(static_cast<uint16_t>(gen.Width));
  w.WriteU16(static_cast<uint16_t>(gen.Height));
}

std::string SaveImage(const TMapGen2& gen, const TTileset* tileset,
                      std::string (*build)(const TMapGen2&, const TTileset*, std::vector<uint8_t>&)) {
  std::vector<uint8_t> bytes;
  std::string err = build(gen, tileset, bytes);
  // The image is complete in memory before the file is touched, so a refused map leaves an
  // existing file as it was.
  if (!err.empty()) return err;
  return WriteFileAtomic(gen.FileName, bytes);
}

}  // namespace

std::string BuildWRL2(const TMapGen2& gen, const TTileset* tileset, std::vector<uint8_t>& out) {
  int32_t m = 0;
  std::string err = CheckWritable(gen, tileset, m);
  if (!err.empty()) return err;
  TByteWriter w;
  w.Reserve(WrlSizedImageSize(gen.Width, gen.Height, size_t(m) + 1));
  // The length is passed explicitly because the signature ends in a zero byte that belongs to the
  // data.
  w.WriteBytes("WRL\1\0", 5);
  WriteSize(w, gen);
  WriteMinimap(w, gen);
  WriteCells(w, gen, [](TByteWriter& o, int32_t t) { o.WriteU16(static_cast<uint16_t>(t)); });
  // The sections carry no lengths of their own. Their extent follows from width, height and this
  // count, so their order and sizes must stay as they are.
  w.WriteU16(static_cast<uint16_t>(m + 1));
  WriteTilePixels(w, gen, m);
  WriteRgbPalette(w, tileset->Palette);
  WritePassTypes(w, gen, m);
  out = w.Take();
  return "";
}

std::string BuildWRX2(const TMapGen2& gen, const TTileset* tileset, std::vector<uint8_t>& out) {
  int32_t m = 0;
  std::string err = CheckWritable(gen, tileset, m);
  if (!err.empty()) return err;
  TByteWriter w;
  w.WriteBytes("WRX\0\0", 5);
  WriteBlock(w, kWrxMinimap, [&] { WriteSize(w, gen); WriteMinimap(w, gen); });
  // The highest index picks the cell width for the whole map: 255 still fits a byte, 256 needs the
  // 16-bit block.
  if (m < 256) {
    WriteBlock(w, kWrxCells8, [&] {
      WriteSize(w, gen);
      WriteCells(w, gen, [](TByteWriter& o, int32_t t) { o.WriteU8(static_cast<uint8_t>(t)); });
    });
  } else {
    WriteBlock(w, kWrxCells16, [&] {
      WriteSize(w, gen);
      WriteCells(w, gen, [](TByteWriter& o, int32_t t) { o.WriteU16(static_cast<uint16_t>(t)); });
    });
  }
  // This header holds the highest index m, whereas BuildWRL2 stores the count m + 1. For ten tiles
  // it holds 9.
  auto tileHeader = [&] { w.WriteU16(static_cast<uint16_t>(m)); w.WriteI32(0); };
  WriteBlock(w, kWrxTiles, [&] { tileHeader(); WriteTilePixels(w, gen, m); });
  WriteBlock(w, kWrxPass, [&] { tileHeader(); WritePassTypes(w, gen, m); });
  WriteBlock(w, kWrxPaletteRGB, [&] { WriteRgbPalette(w, tileset->Palette); });
  // The closing block has an empty body, so it is a type byte followed by a zero length.
  WriteBlock(w, kWrxEnd, [] {});
  out = w.Take();
  return "";
}

std::string SaveWRL2(const TMapGen2& gen, const TTileset* tileset) { return SaveImage(gen, tileset, BuildWRL2); }

std::string SaveWRX2(const TMapGen2& gen, const TTileset* tileset) { return SaveImage(gen, tileset, BuildWRX2); }
