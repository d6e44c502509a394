#pragma once
// dorwick's settings object with the table of tile types of the last
// generation, and the WRL and WRX writers whose sections are sized by the
// map's width and height. The generation run that fills the table is in
// QMapGen2MapGeneratorPipeline.h.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gen2/QlrnWRXfile.h"
#include "platform/QKvoGTypes.h"
#include "platform/Bitmap.h"
#include "tilesets/QTNSpriteCollection.h"

struct TMapTemplate;  // a template of the preview (its own unit)

// The key of a tile type. Classes: byte 16 i + j is the class of subcell
// (16x + i, 16y + j) of the cell; Relief: byte 18 j + i is the low byte of the
// relief level of subcell (16x + i, 16y + j), i, j = 0..17; KeySum: the sum of
// the 580 bytes, classes unsigned and relief signed (MapGen2KeySum).
struct TMapGen2Key {
  std::array<uint8_t, 256> Classes{};
  std::array<uint8_t, 324> Relief{};
  int32_t KeySum = 0;
};
int32_t MapGen2KeySum(const TMapGen2Key& key);

using TMapGen2Context = std::array<uint8_t, 1024>;  // byte 32 i + j: subcell (16x - 8 + i, 16y - 8 + j)

// One tile type of the generated map.
struct TMapGen2Items : TMapGen2Key {
  TMapGen2Context Context{};
  TSpriteTile Tile = EmptySpriteTile();       // the tile written into the map
  TSpriteTile ClassMask = EmptySpriteTile();  // the class mask the tile was composed from
  uint8_t PassType = 0;                       // 0 land, 1 water, 2 shore, 3 blocked
  std::string SpriteName;
  int32_t SourceTile = -1;  // -1, or the Number of the obstacle tile placed here
  uint8_t Generated = 0;    // 1 once synthesised
  int32_t Uses = 0;         // use counter of the variation passes
};

struct TMapGen2 {
  int32_t Width = 20;   // map width in cells
  int32_t Height = 20;  // map height in cells
  uint8_t CompactFile = 0;
  uint8_t KvoCompatible = 0;
  uint8_t Invert = 0;  // swap land and water in every rendered template
  std::string FileName = "Random_01";  // the path the writers write
  uint8_t SimpleMinimap = 0;
  uint8_t Quality = 2;  // 0 low, 1 medium, 2 high
  uint8_t ObstaclesOn = 1;
  uint8_t ObstacleRing = 1;
  uint8_t ObstacleScatter = 0;
  uint8_t ScatterDensity = 10;  // 0..100
  uint8_t Symmetry = 0;         // 0 off; 1, 2, 3, 5, 6, 7, 8
  uint8_t ReliefShore = 1;
  uint8_t OutputFormat = 0;  // 0 WRL, 1 WRX
  std::vector<std::shared_ptr<TMapTemplate>> Templates;  // five, in a fixed order
  int32_t CurrentTemplate = 0;
  std::vector<TMapGen2Items> Items;  // the table of tile types
  int32_t ItemHigh = -1;             // highest used index of Items
  std::vector<std::vector<int32_t>> TileMap;  // [Width + 1][Height + 1]; cell (x, y) at [x][y]
  uint8_t Stop = 0;
  int32_t ItemCapacity = -1;  // highest allocated index of Items
  int32_t RasterWidth = 0, RasterHeight = 0;
  std::vector<std::vector<uint8_t>> ClassRaster;   // [RasterWidth][RasterHeight]
  std::vector<std::vector<int16_t>> ReliefRaster;  // [RasterWidth + 1][RasterHeight + 1]
};

// A new object with the defaults and the given templates (the program
// passes the five of the template unit, NewMapGen2Templates).
std::unique_ptr<TMapGen2> NewMapGen2(std::vector<std::shared_ptr<TMapTemplate>> templates);
// The program's one object. The first call creates it with the defaults and
// the templates makeTemplates returns, and then runs created (the window
// starts its preview timer there); later calls return the same object and
// run neither. It lives until the program ends.
TMapGen2& GetMapGen2(const std::function<std::vector<std::shared_ptr<TMapTemplate>>()>& makeTemplates,
                     const std::function<void()>& created);

// ---- the table of tile types (QMapGen2MapGeneratorTileTypes.cpp) ----

// Empties the table of tile types (ItemHigh and ItemCapacity -1).
void ClearTileTypes(TMapGen2& gen);
// Appends a tile type with the key and context; Uses 0, Generated 0,
// SourceTile -1. Returns its index.
int32_t AddTileType(TMapGen2& gen, const TMapGen2Key& key, const TMapGen2Context& context);
// Index of the first tile type whose key equals key (KeySum, the 256 class
// bytes and the first 16 relief bytes of the first 16 rows), counting one
// more use of it; -1 when none.
int32_t FindTileType(TMapGen2& gen, const TMapGen2Key& key);
// Composes a tile from a class mask (pixels are class codes) with the
// current tileset's sprites.
using TTileComposer = std::function<void(const TSpriteTile& classMask, TSpriteTile& tile)>;
// Appends a visual variant: the key (not the context), a tile composed afresh
// from classMask, the mask itself, and the mask's pass byte as PassType and
// as the tile's Pass. Returns its index.
int32_t AddTileVariant(TMapGen2& gen, const TMapGen2Key& key, const TSpriteTile& classMask,
                       const TTileComposer& compose);
// The same with the tile composed by ComposeTile from the tileset's sprites
// (fill mode 0, fill colour 0).
int32_t AddTileVariant(TMapGen2& gen, const TMapGen2Key& key, const TSpriteTile& classMask, const TTileset& tileset);
// Index of a tile type showing exactly this tile (pixels and pass byte),
// searched from the last; appended (classes all 5) when missing.
int32_t FindOrAddObstacleTile(TMapGen2& gen, const TSpriteTile& tile);

// ---- writers (QMapGen2MapGeneratorWriters.cpp) ----
// Both write tile types 0..m, m the highest index the tile map uses, with
// the palette of tileset, and refuse (writing nothing) a size outside
// kMapGen2MinSide..kMapGen2MaxSide, a tile map smaller than the map, a
// negative cell, m of 65,535 or more (the 16-bit count fields), a cell
// naming a tile type the table lacks, and a missing tileset.

// The file images, built in memory. "" or why nothing can be written.
[[nodiscard]] std::string BuildWRL2(const TMapGen2& gen, const TTileset* tileset, std::vector<uint8_t>& out);
[[nodiscard]] std::string BuildWRX2(const TMapGen2& gen, const TTileset* tileset, std::vector<uint8_t>& out);
// Write the image to gen.FileName, replacing an old file only once the new
// one is complete. "" or the failure.
[[nodiscard]] std::string SaveWRL2(const TMapGen2& gen, const TTileset* tileset);
[[nodiscard]] std::string SaveWRX2(const TMapGen2& gen, const TTileset* tileset);
