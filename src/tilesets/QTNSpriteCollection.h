#pragma once
// Tilesets: the sprites of each terrain class, the obstacles and the palette,
// their record form, and the collection of every tileset of the program folder.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/QKvoGTypes.h"
#include "platform/Bitmap.h"
#include "platform/Interfaces.h"
#include "platform/Streams.h"

// Sprite kinds and classes.
enum : uint8_t { kSpriteRaw = 1, kSpriteMix = 2 };
enum : uint8_t { kClassLand = 0, kClassWater = 1, kClassBeach = 2, kClassBandA = 4, kClassBandB = 5 };

// One sprite of a class list.
struct TSRCBitmap {
  uint8_t Kind = kSpriteRaw;  // 1 raw sprite, 2 colour mix
  uint8_t Class = kClassLand;
  TSpriteTile Tile = EmptySpriteTile();  // pixels of a raw sprite; Animate and Number for both kinds
  std::vector<uint8_t> Colors;           // palette indexes of a colour mix
  std::vector<uint16_t> Weights;         // weight of each entry of Colors
  int32_t ColorHigh = -1;                // high index of Colors and Weights
};

// One obstacle: a multi-cell picture with a pass type per cell.
struct TSRCObtacle {
  uint16_t Width = 0;
  uint16_t Height = 0;
  std::vector<std::vector<uint8_t>> Grid;  // [x][y] pass type per cell, 5 for a cell without tile
  int32_t High = -1;                       // high index of Tiles and Cells
  std::vector<TSpriteTile> Tiles;          // Pass byte = that cell's pass type
  std::vector<TGridPoint> Cells;           // cell of each tile, parallel to Tiles
};

inline constexpr uint8_t kObstacleNoTile = 5;

struct TTileset {
  std::string FileName;  // the file it was read from and is saved to
  std::string Name;      // UTF-8 in memory, code page 1251 in files
  std::vector<TSRCBitmap> LandList;
  int32_t LandHigh = -1;
  std::vector<TSRCBitmap> WaterList;
  int32_t WaterHigh = -1;
  std::vector<TSRCBitmap> BeachList;
  int32_t BeachHigh = -1;
  std::vector<TSRCBitmap> BandAList;  // first band of shore
  int32_t BandAHigh = -1;
  std::vector<TSRCBitmap> BandBList;  // second band of shore
  int32_t BandBHigh = -1;
  std::vector<TSRCObtacle> Obstacles;
  int32_t ObstacleHigh = -1;
  TPalette Palette{};
  std::vector<std::vector<uint8_t>> ViewImage;      // [x][y] scratch of the view builders
  std::vector<std::array<int32_t, 10>> ShadeTable;  // [256][10] once built for relief shading
  TSRCObtacle TempObstacle;                         // the obstacle being edited
  std::shared_ptr<TBitmap8> ViewBitmap;             // cached view picture; dropped on every change
};

using PTileset = std::shared_ptr<TTileset>;

PTileset NewTileset();

// Record I/O. Readers bound every count by the bytes that remain: a record
// that does not fit fails the reader (TByteReader::Failed) and the output is
// left unspecified; callers read into a fresh object.
bool ReadSRCBitmap(TSRCBitmap& bmp, TByteReader& stream);
void WriteSRCBitmap(const TSRCBitmap& bmp, TByteWriter& stream);
bool ReadObstacle(TByteReader& stream, int32_t& counter, TSRCObtacle& obstacle);
int32_t WriteObstacle(const TSRCObtacle& obstacle, TByteWriter& stream);
void CloneObstacle(const TSRCObtacle& src, TSRCObtacle& dst);
bool ReadTileset(TTileset& ts, TByteReader& stream, uint8_t version);
void WriteTileset(TTileset& ts, TByteWriter& stream, bool withObstacles);
// Copies src into dst (created when null); nothing when src is null.
void CloneTileset(const TTileset* src, PTileset& dst, bool withObstacles);
int32_t CountEqualSprites(const TTileset& ts, const TSpriteTile& tile);

// The file headers.
inline constexpr const char* kTilesetHeaderV1 = "QMapGeneratorTileset";
inline constexpr const char* kTilesetHeaderV2 = "QMapGeneratorTileset Version 2.0";

struct TTilesetCollection {
  std::vector<PTileset> Items;
  TTileset* Current = nullptr;  // null only while empty or before a selection
  int32_t High = -1;
};

using PTilesetCollection = std::shared_ptr<TTilesetCollection>;

// An empty collection that then loads every "*.res" of folder (messages for
// damaged files go to messages when given).
PTilesetCollection NewTilesetCollection(const std::string& folder, IMessageSink* messages = nullptr);
// Parses the bytes of a tileset file into fresh tilesets whose FileName is
// fileName. A foreign header gives "" and no tileset (recognised false); a
// damaged file gives a message naming it and no tileset.
std::string ParseTilesetFile(std::span<const uint8_t> bytes, const std::string& fileName,
                             std::vector<PTileset>& out, bool* recognised = nullptr);
// The bytes of one version-2 tileset file holding tilesets in this order
// (their high indexes are refreshed from their lists).
std::vector<uint8_t> MakeTilesetFileImage(const std::vector<TTileset*>& tilesets);
// Appends the tilesets of one file. A missing file or a foreign header adds
// nothing and returns ""; a damaged file adds nothing and returns a message.
std::string LoadTilesetFile(TTilesetCollection& coll, const std::string& fileName);
// Writes every tileset back to its file, one file per distinct FileName.
// Returns "" or the failures, one line each.
std::string SaveTilesets(TTilesetCollection& coll);
int32_t AddTileset(TTilesetCollection& coll, PTileset ts = nullptr);
void SelectTileset(TTilesetCollection& coll, int32_t index);
// generatorPalette: the shared sprite generator's palette, when it exists.
void SelectTilesetFromList(TTilesetCollection& coll, const TTextTable& list, TPalette* generatorPalette);
void FillTilesetList(const TTilesetCollection& coll, TTextTable& list, bool withFiles);
void TilesetDuplicatesReport(const TTilesetCollection& coll, TTextTable& list);
