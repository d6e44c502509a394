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
  // The files that held tilesets of the collection when it last read them
  // (LoadTilesetFile) or wrote them (SaveTilesets); a save turns those that
  // no tileset carries any more into backups.
  std::vector<std::string> StoredFiles;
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
// Writes one tileset file holding tilesets in this order, through an atomic
// replace, after reading the image back with ParseTilesetFile: an image the
// reader refuses is not written and the failure names the tilesets at fault.
[[nodiscard]] std::string WriteTilesetFile(const std::string& fileName, const std::vector<const TTileset*>& tilesets);
// Appends the tilesets of one file. A missing file or a foreign header adds
// nothing and returns ""; a damaged file adds nothing and returns a message.
[[nodiscard]] std::string LoadTilesetFile(TTilesetCollection& coll, const std::string& fileName);
// Writes every tileset back to its file, one file per distinct FileName (the
// high indexes of the collection and its tilesets are refreshed from their
// lists first). Each file image is read back with ParseTilesetFile before it
// replaces the file: an image the reader would refuse is not written (the old
// file stays) and its failure names the tilesets at fault. Once every file is
// written, each of StoredFiles that no tileset carries any more is renamed to
// its backup name (+ ".bak", or + ".bak2", ".bak3", ... when that exists),
// never deleted; after a failed write no file is renamed. Returns "" or the
// failures, one line each.
[[nodiscard]] std::string SaveTilesets(TTilesetCollection& coll);
// Appends ts (a new empty tileset when null), makes it current, names it
// "Tileset #" n with n the first number from its index up that no other
// tileset's Name holds, sets its FileName to "NewTileset" and returns its
// index.
int32_t AddTileset(TTilesetCollection& coll, PTileset ts = nullptr);
void SelectTileset(TTilesetCollection& coll, int32_t index);
// generatorPalette: the shared sprite generator's palette, when it exists.
void SelectTilesetFromList(TTilesetCollection& coll, const TTextTable& list, TPalette* generatorPalette);
void FillTilesetList(const TTilesetCollection& coll, TTextTable& list, bool withFiles);
void TilesetDuplicatesReport(const TTilesetCollection& coll, TTextTable& list);

// ---- tileset manager ----
//
// Renames, file name changes and deletes change the collection only; the
// folder follows at the next SaveTilesets.

// Name := name. Refused (message, nothing changes): an empty name, or the
// Name of another tileset of coll.
std::string RenameTileset(const TTilesetCollection& coll, TTileset& ts, const std::string& name);
// The FileName a typed file name gives: the folder of the current FileName
// (programFolder when it has none) + typed, with ".res" appended unless
// typed's extension is exactly ".res" (forest.RES -> forest.RES.res).
std::string TilesetFileNameFor(const TTileset& ts, const std::string& typed, const std::string& programFolder);
// FileName := TilesetFileNameFor(ts, typed, programFolder). Refused
// (message, nothing changes): an empty typed name or one with a folder part.
std::string SetTilesetFileName(TTileset& ts, const std::string& typed, const std::string& programFolder);
// Removes tileset index (nothing for an index outside the collection) and
// leaves the collection without a current tileset.
void DeleteTileset(TTilesetCollection& coll, int32_t index);

// ---- tileset view ----
//
// The view shows a tileset as one picture with the tileset's palette,
// background index 0. Sprite i of a list lies at (column x, 65 i), 64 x 64;
// the columns are land 0, water 65, beach 130, BandA 194, BandB 258. With L
// the longest list, the sprite area is A = 65 L high. Obstacles follow in
// list order: the first top is A + 2 (0 when A is 0), each next top the
// previous top + 65 * its height + 4; the tile of cell (cx, cy) lies at
// (65 cx, top + 65 cy), clipped to the picture.

struct TSpriteGenerator;

inline constexpr int32_t kViewPitch = 65;  // a 64-pixel tile and a one-pixel gap
inline constexpr int32_t kViewColumnX[5] = {0, 65, 130, 194, 258};
// The view refuses pictures of more pixels than this.
inline constexpr int64_t kMaxTilesetViewPixels = int64_t(64) << 20;

// Width and height of the view picture: at least 4 ((Wv + 1) div 4) - 1
// with Wv the larger of 325 and 65 * the widest obstacle's width, and
// A + 1 + 68 * the sum of the obstacles' heights; larger where the sprites
// or obstacles need more (65 w - 1 for an obstacle w cells wide, the last
// obstacle's top + 65 h - 1 in height).
void TilesetViewSize(const TTileset& ts, int64_t& width, int64_t& height);
// Draws the view into bitmap (sized and given the palette). Colour mixes
// are expanded in a private generator. A picture above kMaxTilesetViewPixels
// is refused: bitmap left empty (0 x 0) and the message returned.
std::string BuildTilesetView(const TTileset& ts, TBitmap8& bitmap);
// The cached view: built into ViewBitmap when it is null. A refused view is
// kept as an empty picture; the refusal goes to *refusal on the build that
// refused. The picture stays owned by the tileset.
std::shared_ptr<TBitmap8> TilesetViewBitmap(TTileset& ts, std::string* refusal = nullptr);

enum class TViewHitKind : uint8_t { None, Sprite, Obstacle };
struct TTilesetViewHit {
  TViewHitKind Kind = TViewHitKind::None;
  uint8_t Class = 0;   // the sprite's list (kClassLand ... kClassBandB)
  int32_t Index = -1;  // of the sprite in its list, or of the obstacle
  bool operator==(const TTilesetViewHit&) const = default;
};
// What the point of the view lies on. Negative points, gaps between sprites,
// sprites beyond their list and rows outside every obstacle hit nothing; a
// point in the rows of an obstacle (top to top + 65 h - 1) hits it whatever
// its x.
TTilesetViewHit TilesetViewHitTest(const TTileset& ts, int32_t x, int32_t y);
// Nothing for a negative point. Otherwise gen takes ts's palette; a sprite
// is loaded into gen with GenLoadSRCBitmap and regeneration; an obstacle
// becomes TempObstacle (ResetTempObstacle(ts, 0, 0), then CloneObstacle).
TTilesetViewHit PickFromTilesetView(TTileset& ts, TSpriteGenerator& gen, int32_t x, int32_t y);
// Nothing for a negative point. Otherwise drops the cached view and removes
// the sprite or obstacle under the point (high indexes from the new lengths).
TTilesetViewHit DeleteFromTilesetView(TTileset& ts, int32_t x, int32_t y);

// ---- sprite editor ----
//
// Weights of colour mixes keep one byte in files, so the adders scale every
// mix they make or change: the largest weight becomes 255 and every other
// w becomes Trunc(w * 255 / largest), at least 1 when w is not 0.
// Every change of a list drops the cached view.

// The list of a class (0, 1, 2, 4, 5); null for any other class.
std::vector<TSRCBitmap>* SpriteListOf(TTileset& ts, uint8_t cls);
void ScaleMixWeights(TSRCBitmap& mix);
// Appends a raw sprite (Kind 1, Class cls, a copy of tile, no colours) to
// the list of class 0, 1, 2, 4 or 5; false and nothing for other classes.
bool AddSpriteToTileset(TTileset& ts, const TSpriteTile& tile, uint8_t cls);
// Appends a colour mix of the generator's colour list (the low bytes of
// Colors, Counts as weights, scaled) to the list of cls.
bool AddGeneratorMix(TTileset& ts, const TSpriteGenerator& gen, uint8_t cls);
// Nothing for colour 0. asNew: appends the mix (0, weight 1), (color, full
// weight) with an all-zero tile (so not animated). Otherwise the entry
// (color, full weight) joins the last sprite of the list, which becomes a
// colour mix; an empty list stays empty. The full weight is 255 (the mix is
// then scaled).
bool AddMixColor(TTileset& ts, uint8_t cls, uint8_t color, bool asNew);

// ---- obstacle editor ----
//
// TempObstacle is edited through points of its picture (64 pixels a cell,
// point (px, py) in cell (px / 64, py / 64) truncated towards zero) or cells.
// Its Width and Height may differ from its Grid (the size edits change only
// them); Grid is rebuilt when the obstacle joins the tileset.

inline constexpr int32_t kMaxObstacleSide = 255;  // a file keeps one byte per side and per cell

// Width := w, Height := h (each clamped to 0..255), Grid w x h of 0, no tiles.
void ResetTempObstacle(TTileset& ts, int32_t w, int32_t h);
// The size edits: false and nothing for a side outside 0..255.
bool SetTempObstacleWidth(TTileset& ts, int32_t w);
bool SetTempObstacleHeight(TTileset& ts, int32_t h);
TGridPoint TempObstacleCellAt(int32_t px, int32_t py);
// The obstacle picture, 64 Width x 64 Height pixels, with ts's palette but
// entries 0..4 grey, green, blue, navy, red: background 0, grid lines 1 on
// the pixel rows and columns 64 k, every tile at (64 cx, 64 cy), with
// showPass framed in index Pass + 1 on the columns and rows 0, 2, 61, 63 of
// its square; clipped to the picture. False and bitmap untouched when the
// width or the height is 0.
bool BuildTempObstacleView(const TTileset& ts, TBitmap8& bitmap, bool showPass);
// The same as a new picture the caller owns; null at width or height 0.
std::unique_ptr<TBitmap8> TempObstacleBitmap(const TTileset& ts, bool showPass);
// Puts a copy of mapSprites[index] (the loaded map's sprites; empty when no
// map is loaded) into the cell of point (px, py): it replaces the last tile
// of that cell, or is appended. False and nothing for an index outside.
bool AddMapCellToTempObstacle(TTileset& ts, std::span<const TSpriteTile> mapSprites, int32_t px, int32_t py,
                              int32_t index);
// The same with the cell given and the tile given.
void AddTileToTempObstacle(TTileset& ts, int32_t x, int32_t y, const TSpriteTile& tile);
// Removes the last tile of the cell of point (px, py); false when it has none.
bool RemoveTempObstacleCell(TTileset& ts, int32_t px, int32_t py);
// Pass := pass for every tile in the cell of point (px, py).
void SetTempObstacleCellPass(TTileset& ts, int32_t px, int32_t py, uint8_t pass);
// Adds (dx, dy) to every cell (saturating at the int32 range).
void ShiftTempObstacle(TTileset& ts, int32_t dx, int32_t dy);
// Appends a copy of TempObstacle to Obstacles, its Grid rebuilt (Width x
// Height of 5, every tile's Pass in its cell), and drops the cached view.
// Refused (message, nothing appended, TempObstacle unchanged): a width or
// height of 0, no tile, a side above 255, a tile outside the size.
std::string AddTempObstacleToTileset(TTileset& ts);
// The picture obstacle: TempObstacle := w x h cells cut from loader's
// picture from the last cut position (CutX, CutY) on, 64 pixels a cell,
// each tile blocked (pass 3). Squares outside the picture get no tile and
// give one message for all of them. Sizes outside 1..255 are refused
// (message, nothing changes).
std::string CutObstacleFromPicture(TTileset& ts, TSpriteGenerator& loader, int32_t w, int32_t h);
// Every tile of TempObstacle loses (to colour 0) each colour that occurs in
// a sprite of ts's land list, the sprites taken in order; works in a
// private generator.
void RemoveLandFromTempObstacle(TTileset& ts);
