/*
 * Turns parts of a map into pictures, raw data files and text. The BMP writers supply pixels row
 * by row through a fill callback, so the same row code serves images in a stream, bitmaps in
 * memory and PNG files. Sheets first pass through SheetSize, which refuses impossible layouts, and
 * then take their rows from SheetRow. Sprite access is bounded by UsableSprites, because
 * SpriteCount and the sprite table can differ in length. Failures travel back as message strings,
 * with an empty string for success.
 */
#include "mapmodel/QTNKvoMapExports.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/ImageFiles.h"
#include "platform/Messages.h"

namespace {

// A fill that copies rows of width bytes from rowAt(y).
template <class TRowAt>
TBmpRowFill CopyRows(int width, TRowAt rowAt) {
  // The fill owns a copy of rowAt, but whatever rowAt captured by reference, such as the map, must
  // live until the image is written.
  return [width, rowAt](int y, uint8_t* row) { std::memcpy(row, rowAt(y), width); };
}

}  // namespace

// ---- pictures ----

void MinimapToBMP(const TKvoMap& gm, TByteWriter& stream) {
  stream.Bytes().clear();
  WriteBmp8Image(stream, kMapSize, kMapSize, gm.Palette, CopyRows(kMapSize, [&](int y) {
                   return &gm.Minimap[static_cast<size_t>(y) * kMapSize];
                 }));
}

std::shared_ptr<TBitmap8> MinimapBitmap(TKvoMap& gm) {
  // Built only while the cache is empty: a later change to Minimap or Palette does not show until
  // MinimapCache is reset. Callers share the cached object, so drawing on it changes what the next
  // caller gets.
  if (!gm.MinimapCache) {
    auto bitmap = std::make_shared<TBitmap8>();
    bitmap->Width = bitmap->Height = kMapSize;
    bitmap->Pixels.assign(gm.Minimap.begin(), gm.Minimap.end());
    bitmap->Palette = gm.Palette;
    gm.MinimapCache = std::move(bitmap);
  }
  return gm.MinimapCache;
}

namespace {

// The sprites a map really holds (SpriteCount, never past the table).
size_t UsableSprites(const TKvoMap& gm) {
  return std::min<size_t>(gm.SpriteCount, gm.Sprites.size());
}

// The result points into the map or the generator and is not owned by the caller; it becomes
// invalid when gm.Sprites is resized.
const TSpriteTile* SpriteForBMP(const TKvoMap& gm, int index, const TSpriteGenerator* generator) {
  if (index == -1) return generator ? &generator->TileB : nullptr;
  if (index == -2) return generator ? &generator->TileA : nullptr;
  if (index >= 0 && static_cast<size_t>(index) < UsableSprites(gm)) return &gm.Sprites[index];
  return nullptr;
}

}  // namespace

bool OneSpriteBMP(const TKvoMap& gm, int index, TByteWriter& stream,
                  const TSpriteGenerator* generator) {
  const TSpriteTile* tile = SpriteForBMP(gm, index, generator);
  if (!tile) return false;
  // Cleared only after the sprite was found, so a refused index leaves the caller's stream as it
  // was.
  stream.Bytes().clear();
  WriteBmp8Image(stream, kTileSize, kTileSize, gm.Palette,
                 CopyRows(kTileSize, [tile](int y) { return tile->Pixels[y]; }));
  return true;
}

namespace {

// Size in pixels of a sheet; "" or why it cannot be made.
std::string SheetSize(const TKvoMap& gm, int perRow, uint8_t gap, int& width, int& height) {
  // Must come before the division by perRow below.
  if (perRow < 1)
    return Msg(TMsg::SheetPerRowTooSmall, {perRow});
  const int64_t cell = kTileSize + gap;
  // The extra row holds the remainder and keeps the height above zero for a map without sprites.
  // With 16 a row, 33 sprites give 3 rows; 32 sprites also give 3, the last one blank.
  const int64_t rows = static_cast<int64_t>(UsableSprites(gm)) / perRow + 1;
  // The BMP layout stores the file size in 32 bits: no sheet is larger.
  const uint64_t w = static_cast<uint64_t>(cell) * static_cast<uint64_t>(perRow);
  const uint64_t h = static_cast<uint64_t>(cell) * static_cast<uint64_t>(rows);
  // Both sides are limited before they are multiplied, so the 64-bit product cannot wrap round and
  // slip under the file size limit. The limits also make the casts to int below lossless.
  if (w > INT32_MAX / 2 || h > INT32_MAX / 2 || kBmp8HeaderBytes + Bmp8RowBytes(w) * h > UINT32_MAX)
    return Msg(TMsg::SheetTooLarge, {perRow, w, h});
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return "";
}

// Fills row y (0 = top) of the sheet: width bytes (width = (64 + gap) * perRow).
void SheetRow(const TKvoMap& gm, int perRow, uint8_t gap, int width, int y, uint8_t* out) {
  const int cell = kTileSize + gap;
  const int j = y % cell - gap;  // row inside the sprites of this row of cells
  // Zeroing the whole row first provides the gap pixels and the unused cells after the last
  // sprite, since the loop below copies sprite pixels only.
  std::memset(out, 0, width);
  if (j < 0) return;
  const size_t n = UsableSprites(gm);
  const size_t first = static_cast<size_t>(y / cell) * perRow;
  // Stops at the last sprite: with 33 sprites and 16 a row, the third row of cells starts at
  // sprite 32 and copies just that one.
  for (int c = 0; c < perRow && first + c < n; ++c)
    std::memcpy(out + static_cast<size_t>(c) * cell, gm.Sprites[first + c].Pixels[j], kTileSize);
}

}  // namespace

std::unique_ptr<TBitmap8> SpriteSheetBitmap(const TKvoMap& gm, int perRow, uint8_t gap,
                                            std::string* error) {
  if (!gm.Loaded) {
    if (error) *error = "Map not loaded";
    return nullptr;
  }
  int width = 0, height = 0;
  std::string e = SheetSize(gm, perRow, gap, width, height);
  // Assigned on success too, so an older message in *error is replaced by an empty string.
  if (error) *error = e;
  if (!e.empty()) return nullptr;
  auto sheet = std::make_unique<TBitmap8>();
  sheet->Resize(width, height);
  sheet->Palette = gm.Palette;
  for (int y = 0; y < height; ++y)
    SheetRow(gm, perRow, gap, width, y, &sheet->Pixels[static_cast<size_t>(y) * width]);
  return sheet;
}

std::string SpriteSheetBMP(const TKvoMap& gm, int perRow, TByteWriter& stream, uint8_t gap) {
  int width = 0, height = 0;
  // The size is checked before the stream is touched, so a refused sheet leaves its content alone.
  // Unlike SpriteSheetBitmap, this does not look at gm.Loaded.
  if (std::string e = SheetSize(gm, perRow, gap, width, height); !e.empty()) return e;
  stream.Bytes().clear();
  WriteBmp8Image(stream, width, height, gm.Palette,
                 [&](int y, uint8_t* row) { SheetRow(gm, perRow, gap, width, y, row); });
  return "";
}

std::string SaveBitmapFile(const TKvoMap&, const TBitmap8& bitmap, const std::string& fileName) {
  return SaveBmp8(fileName, bitmap);
}

std::string SaveBitmapPNG(const TKvoMap&, const TBitmap8& bitmap, const std::string& fileName) {
  return SavePNG8(fileName, bitmap);
}

// ---- raw parts ----

std::string WriteHeaderFile(const TKvoMap& gm, const std::array<uint8_t, 5>& header,
                            const std::string& fileName) {
  TByteWriter out;
  out.WriteBytes(header.data(), header.size());
  out.WriteU16(gm.Width);
  out.WriteU16(gm.Height);
  return WriteFileAtomic(fileName, out.Bytes());
}

std::string WriteMinimapFile(const TKvoMap&, const std::array<uint8_t, kMapCells>& minimap,
                             const std::string& fileName) {
  return WriteFileAtomic(fileName, minimap.data(), minimap.size());
}

std::string WriteCellsFile(const TKvoMap&, const std::array<uint16_t, kMapCells>& cells,
                           const std::string& fileName) {
  TByteWriter out;
  out.Reserve(2 * cells.size());
  for (uint16_t c : cells) out.WriteU16(c);
  return WriteFileAtomic(fileName, out.Bytes());
}

std::string WriteDatPart(const TKvoMap& gm, const std::string& key, const std::string& fileName) {
  const size_t n = UsableSprites(gm);
  if (key == "passtable") {
    // Bounded by the pass table's own length and not by n, because the two tables may differ in
    // size.
    const size_t count = std::min<size_t>(gm.SpriteCount, gm.PassTable.size());
    return WriteFileAtomic(fileName, gm.PassTable.data(), count);
  }
  if (key == "spritesDAT") {
    TByteWriter out;
    out.Reserve(n * kTilePixels);
    for (size_t k = 0; k < n; ++k) out.WriteBytes(gm.Sprites[k].Pixels, kTilePixels);
    return WriteFileAtomic(fileName, out.Bytes());
  }
  return "";
}

std::string WritePaletteFile(const TKvoMap&, const TPalette& palette, const std::string& fileName) {
  std::vector<uint8_t> bytes;
  bytes.reserve(768);
  // The entries are written out colour by colour, as the fourth byte of a TRGBQuad does not belong
  // in the file: 256 entries of 3 bytes make 768.
  for (const TRGBQuad& q : palette) bytes.insert(bytes.end(), {q.Red, q.Green, q.Blue});
  return WriteFileAtomic(fileName, bytes);
}

std::string WriteDescriptionFile(const TKvoMap&, const std::string& sizeX,
                                 const std::string& sizeY, const std::string& map,
                                 const std::string& blocks, const std::string& pass,
                                 const std::string& minimap, const std::string& fileName) {
  const std::string text = "Размерx=" + sizeX + "\r\nРазмерy=" + sizeY + "\r\nКарта=" + map +
                           "\r\nБлоки=" + blocks + "\r\nПроходимость=" + pass +
                           "\r\nМиникарта=" + minimap + "\r\n";
  // Labels and arguments are joined first and converted together, so the arguments must arrive as
  // UTF-8 like the labels.
  const std::string bytes = Utf8ToCp1251(text);
  return WriteFileAtomic(fileName, bytes.data(), bytes.size());
}

// ---- keyed sprite exports ----

std::string PassGridText(const TKvoMap& gm) {
  std::string text;
  // Two digits a cell plus CR LF: a view 112 wide takes 226 bytes a line.
  text.reserve(static_cast<size_t>(gm.ViewHeight) * (2 * gm.ViewWidth + 2));
  for (int y = 0; y < gm.ViewHeight; ++y) {
    // Yields a digit only for pass values 0 to 9. The doubled character makes a cell of value 1
    // appear as "11".
    for (int x = 0; x < gm.ViewWidth; ++x) text.append(2, static_cast<char>('0' + CellPass(gm, x, y)));
    text += "\r\n";
  }
  return text;
}

namespace {

std::string ExportSheet(const TKvoMap& gm, int perRow, uint8_t gap, bool png,
                        const std::string& fileName) {
  // The PNG branch hands rows to the writer one at a time, without building the sheet here first;
  // the BMP branch assembles the complete image in memory and then writes it. Both check the size
  // before a file is written.
  if (png) {
    int width = 0, height = 0;
    if (std::string e = SheetSize(gm, perRow, gap, width, height); !e.empty()) return e;
    return SavePNG8Rows(fileName, width, height, gm.Palette, [&](int y, uint8_t* row) {
      SheetRow(gm, perRow, gap, width, y, row);
      return true;
    });
  }
  TByteWriter out;
  if (std::string e = SpriteSheetBMP(gm, perRow, out, gap); !e.empty()) return e;
  return WriteFileAtomic(fileName, out.Bytes());
}

}  // namespace

std::string ExportSprites(const TKvoMap& gm, const std::string& key, int perRow,
                          const std::string& fileName, const TSpriteGenerator* generator) {
  if (!gm.Loaded) return "";
  if (key == "spritesPNG") return ExportSheet(gm, perRow, 0, true, fileName);
  if (key == "spritesBMP") return ExportSheet(gm, perRow, 0, false, fileName);
  if (key == "spritesPNG1") return ExportSheet(gm, perRow, 1, true, fileName);
  if (key == "spritesBMP1") return ExportSheet(gm, perRow, 1, false, fileName);
  if (key == "oneSpritePCX") {
    if (!generator) return Msg(TMsg::NoSpriteGenerator);
    return SaveTilePcx(*generator, fileName, 2);
  }
  if (key == "oneSprite") {
    TByteWriter out;
    // For this key perRow carries the sprite index, so -1 and -2 select the generator's tiles
    // here, while the sheet keys refuse them.
    if (!OneSpriteBMP(gm, perRow, out, generator))
      return Msg(TMsg::SpriteNotInMap, {perRow});
    return WriteFileAtomic(fileName, out.Bytes());
  }
  if (key == "PassGrid") {
    const std::string text = PassGridText(gm);
    return WriteFileAtomic(fileName, text.data(), text.size());
  }
  return "";
}

void SpriteToGenerator(const TKvoMap& gm, int index, TSpriteGenerator& generator) {
  // The negative test has to stand beside the cast, which would turn -1 into a huge unsigned
  // value.
  if (index < 0 || static_cast<size_t>(index) >= UsableSprites(gm)) return;
  // Sprite pixels are palette indexes, so the sprite keeps its colours only if the map's palette
  // comes along.
  generator.Palette = gm.Palette;
  GenSetSprite(generator, gm.Sprites[index]);
}

// ---- the program's shared generator ----

void GeneratorTakesMapPalette(const TKvoMap& gm, TSpriteGenerator* shared) {
  if (shared) shared->Palette = gm.Palette;
}
