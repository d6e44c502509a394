#pragma once
// The parts of a game map written as separate files: 8-bit BMP pictures of
// the minimap, of single sprites and of sprite sheets, the raw header,
// minimap, cell, pass and sprite data, the pass grid as text, the palette
// and the description file.
//
// Writers that take a TByteWriter replace its content with the BMP image.
// Writers that take a file name write a new file through an atomic replace
// and return "" or the failure.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "mapmodel/QTNKvoMap.h"
#include "platform/Bitmap.h"
#include "platform/Bmp8.h"
#include "platform/Streams.h"
#include "tilesets/QTNSpriteGenerator.h"

// The BMP pictures are written in the 8-bit layout of platform/Bmp8.h.

// ---- pictures ----

// The 112 x 112 minimap as a BMP: 13,622 bytes, minimap row 111 first.
void MinimapToBMP(const TKvoMap& gm, TByteWriter& stream);
// The minimap picture, made once and kept in gm.MinimapCache.
std::shared_ptr<TBitmap8> MinimapBitmap(TKvoMap& gm);

// One 64 x 64 sprite as a BMP (5,174 bytes) in the map's palette. index -1
// takes the sprite generator's TileB, -2 its TileA; a sprite index must be
// below SpriteCount. Any other index (or -1, -2 without a generator) writes
// nothing and returns false.
[[nodiscard]] bool OneSpriteBMP(const TKvoMap& gm, int index, TByteWriter& stream,
                  const TSpriteGenerator* generator = nullptr);

// All sprites in one sheet of perRow sprites a row, with gap zero pixels
// right of every sprite and above every row: SpriteCount / perRow + 1 rows of
// (64 + gap)-pixel cells. perRow must be at least 1, and the sheet must fit
// the BMP layout's 32-bit file size; "" or the message.
[[nodiscard]] std::string SpriteSheetBMP(const TKvoMap& gm, int perRow, TByteWriter& stream, uint8_t gap);
// The same sheet as a bitmap; nullptr when the map is not Loaded or perRow
// is refused (*error receives the message when given).
std::unique_ptr<TBitmap8> SpriteSheetBitmap(const TKvoMap& gm, int perRow, uint8_t gap,
                                            std::string* error = nullptr);

// Saves a bitmap (with its own palette) as a BMP or as an 8-bit PNG file.
[[nodiscard]] std::string SaveBitmapFile(const TKvoMap& gm, const TBitmap8& bitmap, const std::string& fileName);
[[nodiscard]] std::string SaveBitmapPNG(const TKvoMap& gm, const TBitmap8& bitmap, const std::string& fileName);

// ---- raw parts ----

// The five header bytes, then Width and Height (u16 each): 9 bytes.
[[nodiscard]] std::string WriteHeaderFile(const TKvoMap& gm, const std::array<uint8_t, 5>& header,
                            const std::string& fileName);
// The 12,544 minimap bytes unchanged.
[[nodiscard]] std::string WriteMinimapFile(const TKvoMap& gm, const std::array<uint8_t, kMapCells>& minimap,
                             const std::string& fileName);
// The 12,544 cell indexes as 25,088 little-endian bytes.
[[nodiscard]] std::string WriteCellsFile(const TKvoMap& gm, const std::array<uint16_t, kMapCells>& cells,
                           const std::string& fileName);
// "passtable": the first SpriteCount pass bytes; "spritesDAT": the 4096
// pixel bytes of every sprite in index order. Any other key writes nothing.
[[nodiscard]] std::string WriteDatPart(const TKvoMap& gm, const std::string& key, const std::string& fileName);
// 768 bytes: every entry as red, green, blue.
[[nodiscard]] std::string WritePaletteFile(const TKvoMap& gm, const TPalette& palette,
                             const std::string& fileName);
// Six lines in code page 1251, each ended by CR LF, naming the part files.
[[nodiscard]] std::string WriteDescriptionFile(const TKvoMap& gm, const std::string& sizeX,
                                 const std::string& sizeY, const std::string& map,
                                 const std::string& blocks, const std::string& pass,
                                 const std::string& minimap, const std::string& fileName);

// ---- keyed sprite exports ----

// The pass grid: one line per row y below ViewHeight, holding for every x
// below ViewWidth the digit of CellPass(x, y) twice, each line ended by CR LF.
std::string PassGridText(const TKvoMap& gm);

// Writes fileName by key: "spritesPNG", "spritesBMP" (sheet without gap),
// "spritesPNG1", "spritesBMP1" (gap of 1), "oneSpritePCX" (the sprite
// generator's TileA as PCX; refused without a generator), "oneSprite" (sprite number perRow as BMP), "PassGrid".
// Nothing happens ("" returned) when the map is not Loaded or the key is
// unknown. A sheet key with perRow below 1 is refused with a message.
[[nodiscard]] std::string ExportSprites(const TKvoMap& gm, const std::string& key, int perRow,
                          const std::string& fileName,
                          const TSpriteGenerator* generator = nullptr);

// For the sprite editor: the generator takes the map's palette and sprite
// index (GenSetSprite); an index not below SpriteCount is ignored.
void SpriteToGenerator(const TKvoMap& gm, int index, TSpriteGenerator& generator);

// ---- the program's shared generator ----

// What the window calls after a game map was loaded (LoadWRL) into the map
// it shows: the program's shared generator, when there is one, takes the
// map's palette. (The loaders change nothing but the map they fill.)
void GeneratorTakesMapPalette(const TKvoMap& gm, TSpriteGenerator* shared);

// Builds the demonstration map number n from gen's TileA (256 numbered
// colour tiles, TileA as a mosaic of them and as a sprite, a palette test
// tile, "TechnoDemo#" n on the minimap) with palette, and writes it as
// folder + "DemoMap" + n + ".wrl". progress (optional) shows "n %"; the
// caller gives it its own caption back. Returns "" or the failure of the write.
[[nodiscard]] std::string MakeTechnoDemoMap(TSpriteGenerator& gen, int32_t n, const TPalette& palette, const std::string& folder,
                              ITextDrawer& drawer, IProgress* progress = nullptr);
