#pragma once
// Tilesets: the sprites of each terrain class, the obstacles and the palette,
// their record form, and the collection of every tileset of the program folder.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ColumnGrid.h"
#include "platform/QKvoGTypes.h"
#include "platform/SmallArray.h"
#include "platform/Interfaces.h"
#include "platform/Streams.h"

// Sprite kinds and classes.
enum : uint8_t { kSpriteRaw = 1, kSpriteMix = 2 };
enum : uint8_t {
  kClassLand = kPassLand,
  kClassWater = kPassWater,
  kClassBeach = kPassShore,
  kClassBandA = 4,
  kClassBandB = 5,
};

// The 64 x 64 pixels of a sprite record, [row][column]: a block held only
// once something is written into them; until then every pixel reads 0. So a
// colour mix, whose picture is generated, holds no pixel block.
class TRecordPixels {
 public:
  TRecordPixels() = default;
  TRecordPixels(const TRecordPixels& other)
      : block_(other.block_ ? std::make_unique<TBlock>(*other.block_) : nullptr) {}
  TRecordPixels(TRecordPixels&&) noexcept = default;
  TRecordPixels& operator=(const TRecordPixels& other) {
    if (this != &other) block_ = other.block_ ? std::make_unique<TBlock>(*other.block_) : nullptr;
    return *this;
  }
  TRecordPixels& operator=(TRecordPixels&&) noexcept = default;

  // Row r (kTileSize pixels; the rows follow each other). The writable form
  // takes a block (all 0) when none is held.
  const uint8_t* operator[](size_t row) const { return Data() + row * kTileSize; }
  uint8_t* operator[](size_t row) { return Data() + row * kTileSize; }
  const uint8_t* Data() const;
  uint8_t* Data();
  bool Held() const { return block_ != nullptr; }
  // Every pixel 0 again, the block given back.
  void Release() { block_.reset(); }

 private:
  using TBlock = std::array<uint8_t, kTilePixels>;
  std::unique_ptr<TBlock> block_;
};

// The tile of a sprite record: the bytes of a TSpriteTile, its pixels held
// only when there are any (see TRecordPixels).
struct TSpriteRecordTile {
  uint8_t Spare = 0;
  uint8_t Pass = 0;
  uint8_t Animate = 0;  // 1 normal, 0 not animated
  uint8_t Content = 0;
  int32_t Number = 0;   // running number inside the tileset
  TRecordPixels Pixels;

  TSpriteRecordTile() = default;
  TSpriteRecordTile(const TSpriteTile& tile) { *this = tile; }
  // Takes every byte of tile; its pixels are held unless all are 0.
  TSpriteRecordTile& operator=(const TSpriteTile& tile);
  // The whole 4104-byte record.
  operator TSpriteTile() const;
  void CopyTo(TSpriteTile& tile) const;
};

// One sprite of a class list. A record holds a heap block only for what its
// file record carries (the pixels of a raw sprite, colour lists longer than
// the in-place room), so a list takes memory in step with its file.
struct TSRCBitmap {
  uint8_t Kind = kSpriteRaw;  // 1 raw sprite, 2 colour mix
  uint8_t Class = kClassLand;
  int32_t ColorHigh = -1;     // high index of Colors and Weights
  TSpriteRecordTile Tile;     // pixels of a raw sprite; Animate and Number for both kinds
  TSmallArray<uint8_t> Colors;    // palette indexes of a colour mix
  TSmallArray<uint16_t> Weights;  // weight of each entry of Colors
};
static_assert(sizeof(TSRCBitmap) <= 56, "a sprite record without a pixel block stays small");

// One obstacle: a multi-cell picture with a pass type per cell.
struct TSRCObtacle {
  uint16_t Width = 0;
  uint16_t Height = 0;
  TColumnGrid Grid;                          // [x][y] pass type per cell, 5 for a cell without tile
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
[[nodiscard]] bool ReadSRCBitmap(TSRCBitmap& bmp, TByteReader& stream);
void WriteSRCBitmap(const TSRCBitmap& bmp, TByteWriter& stream);
[[nodiscard]] bool ReadObstacle(TByteReader& stream, int32_t& counter, TSRCObtacle& obstacle);
int32_t WriteObstacle(const TSRCObtacle& obstacle, TByteWriter& stream);
void CloneObstacle(const TSRCObtacle& src, TSRCObtacle& dst);

// The memory that reading tileset records may claim: every list is measured
// before it is read, and a list that would take more than is left fails the
// read (Exceeded). Sized for a file, it keeps a reader within a small
// multiple of the file's bytes.
struct TTilesetReadBudget {
  uint64_t Limit = 0;
  uint64_t Left = 0;
  bool Exceeded = false;
  bool Take(uint64_t bytes);
  static TTilesetReadBudget For(uint64_t fileBytes);
};
inline constexpr uint64_t kTilesetMemoryPerFileByte = 7;
inline constexpr uint64_t kTilesetMemorySlack = uint64_t(48) << 20;

// Reads one tileset record; the first form within a budget sized for the
// whole stream.
[[nodiscard]] bool ReadTileset(TTileset& ts, TByteReader& stream, uint8_t version);
[[nodiscard]] bool ReadTileset(TTileset& ts, TByteReader& stream, uint8_t version, TTilesetReadBudget& budget);
// Writes one tileset record (version 2) and stores every high index of ts
// back from its list.
void WriteTileset(TTileset& ts, TByteWriter& stream, bool withObstacles);
// The same bytes, ts unchanged.
void WriteTilesetRecord(const TTileset& ts, TByteWriter& stream, bool withObstacles);
// The high indexes of ts from its lists (what WriteTileset stores back).
void RefreshTilesetHighs(TTileset& ts, bool withObstacles);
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
// damaged file, or one whose records would take more memory than a small
// multiple of its size, gives a message naming it and no tileset.
[[nodiscard]] std::string ParseTilesetFile(std::span<const uint8_t> bytes, const std::string& fileName,
                                           std::vector<PTileset>& out, bool* recognised = nullptr);
// The bytes of one version-2 tileset file holding tilesets in this order
// (every count taken from its list; the tilesets are not changed).
std::vector<uint8_t> MakeTilesetFileImage(const std::vector<const TTileset*>& tilesets);
// Appends the tilesets of one file. A missing file or a foreign header adds
// nothing and returns ""; a damaged file adds nothing and returns a message.
[[nodiscard]] std::string LoadTilesetFile(TTilesetCollection& coll, const std::string& fileName);
// Writes every tileset back to its file, one file per distinct FileName
// (the high indexes of the collection and its tilesets are refreshed from
// their lists first). Returns "" or the failures, one line each.
[[nodiscard]] std::string SaveTilesets(TTilesetCollection& coll);
int32_t AddTileset(TTilesetCollection& coll, PTileset ts = nullptr);
void SelectTileset(TTilesetCollection& coll, int32_t index);
// generatorPalette: the shared sprite generator's palette, when it exists.
void SelectTilesetFromList(TTilesetCollection& coll, const TTextTable& list, TPalette* generatorPalette);
void FillTilesetList(const TTilesetCollection& coll, TTextTable& list, bool withFiles);
void TilesetDuplicatesReport(const TTilesetCollection& coll, TTextTable& list);
