#pragma once
// The WRX container in memory: a tree of nodes whose root holds the shared
// tile table, the comment and the attachments, and whose children hold one
// map each; the game map built from a child; the WRX reader and writer.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QWRXMapBlocks.h"
#include "platform/Bitmap.h"
#include "platform/Interfaces.h"
#include "tilesets/QTNSpriteCollection.h"

// 64 x 64 palette indexes, top row first.
struct TTile64 {
  uint8_t Pixels[kTileSize][kTileSize];
};
// The 32 x 32 class description of a generated tile (the classes of the cell
// and half a cell around it, as the coast tile generator takes them), then a
// byte that takes part in comparisons.
struct TTile32 {
  uint8_t Classes[32][32];
  uint8_t Extra;
};
struct TQuadPalette {
  TPalette Entries{};  // blue, green, red, 0
};
struct TRGBPalette {
  uint8_t Entries[256][3]{};  // red, green, blue
};
// A grid indexed row first, grid[y][x], held in one block: row y is a span
// of Columns() entries. Iterating the grid gives its rows.
template <typename T>
class TRowGrid {
 public:
  TRowGrid() = default;
  TRowGrid(size_t rows, size_t columns, T fill = T{}) : rows_(rows), columns_(columns), cells_(rows * columns, fill) {}
  // Rows given as lists (tests); every row must be as long as the first.
  TRowGrid(std::initializer_list<std::initializer_list<T>> rows)
      : rows_(rows.size()), columns_(rows.size() ? rows.begin()->size() : 0) {
    cells_.reserve(rows_ * columns_);
    for (const auto& row : rows) cells_.insert(cells_.end(), row.begin(), row.end());
    cells_.resize(rows_ * columns_);
  }

  std::span<T> operator[](size_t y) { return {cells_.data() + y * columns_, columns_}; }
  std::span<const T> operator[](size_t y) const { return {cells_.data() + y * columns_, columns_}; }
  size_t size() const { return rows_; }  // rows
  size_t Columns() const { return columns_; }
  bool empty() const { return rows_ == 0; }  // no rows
  std::span<T> Cells() { return cells_; }
  std::span<const T> Cells() const { return cells_; }
  bool operator==(const TRowGrid& o) const {
    return rows_ == o.rows_ && columns_ == o.columns_ && cells_ == o.cells_;
  }

  // Walks the rows; *it is the row as a span (whose cells can be changed
  // through it when the grid can).
  template <typename Cell>
  class TRowIterator {
   public:
    TRowIterator(Cell* cells, size_t columns, size_t row) : row_(cells + row * columns, columns), index_(row) {}
    const std::span<Cell>& operator*() const { return row_; }
    TRowIterator& operator++() {
      row_ = std::span<Cell>(row_.data() + row_.size(), row_.size());
      ++index_;
      return *this;
    }
    bool operator==(const TRowIterator& o) const { return index_ == o.index_; }

   private:
    std::span<Cell> row_;
    size_t index_;
  };
  using iterator = TRowIterator<T>;
  using const_iterator = TRowIterator<const T>;
  iterator begin() { return {cells_.data(), columns_, 0}; }
  iterator end() { return {cells_.data(), columns_, rows_}; }
  const_iterator begin() const { return {cells_.data(), columns_, 0}; }
  const_iterator end() const { return {cells_.data(), columns_, rows_}; }

 private:
  size_t rows_ = 0;
  size_t columns_ = 0;
  std::vector<T> cells_;
};

// A byte grid indexed row first: Cells[y][x] (the generator's grids, indexed
// [x][y], are TGeneratorGrid).
inline namespace wrx {
struct TByteGrid {
  TRowGrid<uint8_t> Cells;
  uint16_t Width = 0;
  uint16_t Height = 0;
};
}  // namespace wrx

using TByteStream = std::vector<uint8_t>;
using PByteStream = std::shared_ptr<TByteStream>;

// One entry of a tile table. The table owns every object of its records.
struct TWRXTile {
  std::unique_ptr<TTile64> Tile64;
  std::unique_ptr<TTile32> Tile32;
  PByteStream Pcx, Png, Jpeg;  // pictures of the tile; nothing here fills them
  std::shared_ptr<void> Extra;
  uint8_t Pass = 0;  // 0 land, 1 water, 2 shore, 3 blocked
};

// One attached file.
struct TAttFList {
  // A file attached from disk: its full path. An attachment read from a WRX
  // file: the bare name stored there (never a path).
  std::string FileName;
  std::string Text;
  // An attachment read from a WRX file: that file (full path, one string
  // shared by every attachment read from it) and the byte range of the
  // contents inside it. Null for a file attached from disk.
  std::shared_ptr<const std::string> SourceFile;
  uint64_t Offset = 0;
  uint32_t Size = 0;
};

// One block met while a WRX file was read. (Constructed in the order
// BlockType, KeepCopy, LengthPos, Copy, Parsed; laid out to stay small, as a
// file may hold a great many blocks.)
struct TWRXBlock {
  TWRXBlock(uint8_t blockType = 0, uint8_t keepCopy = 0, int64_t lengthPos = 0, PByteStream copy = nullptr,
            uint8_t parsed = 1)
      : LengthPos(lengthPos), Copy(std::move(copy)), BlockType(blockType), KeepCopy(keepCopy), Parsed(parsed) {}
  int64_t LengthPos;  // file position of the block's 32-bit length field
  PByteStream Copy;   // never asked for here
  uint8_t BlockType;
  uint8_t KeepCopy;
  uint8_t Parsed;
};

inline constexpr uint8_t kOwnIndex = 255;  // CellsFrom, MinimapFrom: own data; TilesetIndex: none

using TCellRows = TRowGrid<int32_t>;  // [y][x]

// One map of a WRX tree.
struct TWRXMapData {
  std::string Name;
  std::string Description;
  uint16_t Width = 0;   // columns
  uint16_t Height = 0;  // rows
  // Index into the tile table of cell (x, y) at (*Cells)[y][x]; shared with
  // the sibling named by CellsFrom.
  std::shared_ptr<TCellRows> Cells;
  std::shared_ptr<wrx::TByteGrid> Minimap;  // palette indexes; shared with the sibling named by MinimapFrom
  std::array<PByteStream, 3> MinimapPictures;
  uint8_t CellsFrom = kOwnIndex;
  uint8_t MinimapFrom = kOwnIndex;
  std::unique_ptr<TRGBPalette> RGBPalette;  // only while a game-map image is parsed
  std::unique_ptr<TQuadPalette> Palette;
  uint8_t TilesetIndex = kOwnIndex;  // into the node's Tilesets; 255 = none (the first tileset)
};

struct TWRXMap;
using PWRXMap = std::unique_ptr<TWRXMap>;

struct TWRXMap {
  std::string Comment;             // lines joined with CR LF
  TWRXMap* Parent = nullptr;       // null for the root
  int32_t ChildCount = -1;         // -1 while there are none
  std::vector<PWRXMap> Children;   // owned, one map each
  std::string FileName;            // of the loaded file, without folder
  std::string Folder;              // of the loaded file, as the reader received it
  std::vector<TAttFList> Attachments;
  PKvoMap GameMap;                 // built from this node; shared with whoever received it
  uint8_t GameMapBorrowed = 0;     // 1 once GameMap was handed out
  uint8_t HasAttachments = 0;      // the writer emits the attachments
  uint8_t Playable = 0;            // the writer starts with a game-map image and names the file ".wrl"
  uint8_t Compact = 0;             // the writer adds per-map blocks and simplifies the image
  std::unique_ptr<TWRXMapData> MapData;
  int32_t TileHigh = -1;           // high index of Tiles
  std::vector<TWRXTile> Tiles;
  PTilesetCollection Tilesets;     // renders tile descriptions
  std::vector<TWRXBlock> Blocks;
  int32_t BlockCursor = -1;        // index of the block last found by the block search
};

// ---- nodes and their records ----

// An empty node: no children, no tiles, no map data, no tilesets, flags 0.
PWRXMap NewWRXMap();
// Empties node so that it can be filled again. Parent, HasAttachments,
// Playable and Compact keep their values; the map data stays but is emptied;
// the node lets go of its share of GameMap.
void ClearWRXMap(TWRXMap& node);
// The node's map data, created when missing.
TWRXMapData& GetMapData(TWRXMap& node);
std::unique_ptr<TWRXMapData> NewWRXMapData();
// Appends a new child and returns it.
TWRXMap& AddChildMap(TWRXMap& node);
// New cells, h rows of w entries, all 0.
void SetCellsSize(TWRXMapData& data, uint16_t w, uint16_t h);
void SetGridSize(wrx::TByteGrid& grid, uint16_t w, uint16_t h);
std::shared_ptr<wrx::TByteGrid> NewByteGrid();
std::unique_ptr<TTile64> NewTile64();
std::unique_ptr<TTile32> NewTile32();
std::unique_ptr<TQuadPalette> NewQuadPalette();
std::unique_ptr<TRGBPalette> NewRGBPalette();
// Empties every reference of rec and sets Pass 0.
void ClearWRXTile(TWRXTile& rec);

// ---- the tile table ----

// Grows Tiles to high + 1 empty records (tables only grow); TileHigh := high.
void SetWRXTileHigh(TWRXMap& node, int32_t high);
// Stores rec at index (negative: appended) and returns the index; the table
// grows when needed, the record replaced is freed, the table takes rec's
// objects.
int32_t SetWRXTile(TWRXMap& node, int32_t index, TWRXTile&& rec);

inline constexpr uint32_t kRenderMissingTile = 1;  // GetWRXTile flag
// The record of index as seen from node: the first table up the parent chain
// that is long enough; null when none is. With kRenderMissingTile, a record
// that has a description but no 64 x 64 tile gets one rendered with the
// tileset at the map's TilesetIndex in node's Tilesets (the rendered tile
// stays in the table). The record belongs to its table.
TWRXTile* GetWRXTile(TWRXMap& node, int32_t index, uint32_t flags);
// The number of indexes 0..high whose record, as seen from node (up the
// parent chain), is missing or has neither a 64 x 64 tile nor a description:
// a game map or a file would show them as black tiles made from nothing.
int32_t TilesWithoutPicture(const TWRXMap& node, int32_t high);
// The most such tiles a game map built from a tree, or a file written from
// one, may be given; more are refused with a message before anything is made
// (each would take 4 KB made from no bytes of the tree).
inline constexpr int32_t kMaxTilesWithoutPicture = 4096;
// The first index of node's own table whose record equals rec: pixels equal
// where both have a 64 x 64 tile, classes and Extra equal where both have a
// description, Pass equal. -1 when none, and for a rec with neither tile.
int32_t FindWRXTile(const TWRXMap& node, const TWRXTile& rec);
// Every cell of node's map and of all its descendants that holds from := to.
void ReplaceCellValue(TWRXMap& node, int32_t from, int32_t to);
// Pools the tiles of all descendants in node: equal tiles are kept once, the
// descendants' cells renumbered, their tables left empty.
void MergeWRXTiles(TWRXMap& node);

// ---- WRX map to game map ----

// The game map of map node (a child of the root; tiles are found up the
// parent chain): the map centred in the 112 x 112 grid, cells outside it
// showing a black blocked filler sprite, palette and minimap. The result is
// kept in node.GameMap and returned again by later calls whatever simplify
// says then. simplify replaces generated land, water and shore tiles by plain
// tiles of the map's tileset and optimises the sprite table.
//
// A map narrower or lower than 112 cells is centred, and the game map then
// covers the whole grid: Width, Height, ViewWidth and ViewHeight are 112, so
// every cell loop reaches the cells the map occupies.
//
// Null, without a message, for a node without map data, cells or palette;
// null with *error set when the map cannot be a game map (tile indexes
// outside 0..65,534, or more sprites than a game map can count), or when
// more than kMaxTilesWithoutPicture of the tiles its cells name are missing
// (the game map would be made of black sprites of no tile of the tree).
PKvoMap BuildKvoMap(TWRXMap& node, bool simplify, std::string* error = nullptr);

// ---- WRX files ----

// The name an attachment is listed under, from the name stored for it in a
// WRX file (code page 1251 bytes): the name part, in UTF-8, without NUL
// bytes; "attachment" when nothing usable is left. The reader and the
// extraction both name attachments by it.
std::string AttachmentListName(std::string_view storedCp1251);

// The minimap block (which = kWrxMinimap) or the cell block (any other
// which; type 10, 11 or 12 by the largest index) of one map; null when child
// has no map data.
[[nodiscard]] PByteStream SerialiseMapBlock(const TWRXMap& child, uint8_t which);

// Writes the tree rooted at node to dir + name + ".wrl" when Playable, else
// ".wrx", through an atomic replace. Returns "" or the failure (the previous
// file then stays). messages gets "SaveWRXtoFile: No ready KVO map data.
// Saving as non playable KVO map format" when a playable file gets no game
// map image. A file without an image carries its maps as blocks (cells,
// minimap, palette, tiles and pass types), so LoadWRX reads it back; when
// more than kMaxTilesWithoutPicture of those tiles are missing, nothing is
// written and the message says so. The tree is not only read: the root keeps
// its share of the game map of a playable file, and tiles known by their
// description get their rendered pixels.
[[nodiscard]] std::string SaveWRXtoFile(TWRXMap& node, const std::string& dir, const std::string& name,
                                        IMessageSink* messages = nullptr);
// The extension SaveWRXtoFile gives the file of a tree whose root is
// playable or not: ".wrl" or ".wrx".
std::string WrxFileExtension(bool playable);
// The file image SaveWRXtoFile writes.
[[nodiscard]] std::string MakeWRXImage(TWRXMap& node, std::vector<uint8_t>& out, IMessageSink* messages = nullptr);

// Replaces node's contents by the file dir + name (a WRX file with or
// without a game-map image, or a plain game map). Parent, Playable and
// Compact keep their values. A missing or damaged file returns a message
// and leaves node as it was. A WRX file that ends before its end block is
// read with every block before the cut (a block it ends inside is dropped),
// and messages (when given) says so (WrxCutNote, QWRXMapBlocks.h); one cut
// inside its header or its game-map image is damaged.
[[nodiscard]] std::string LoadWRX(TWRXMap& node, const std::string& dir, const std::string& name,
                                  IMessageSink* messages = nullptr);
// The same from the file's bytes (dir + name is recorded as the source of
// the attachments).
[[nodiscard]] std::string LoadWRXFromBytes(TWRXMap& node, std::span<const uint8_t> bytes, const std::string& dir,
                                           const std::string& name, IMessageSink* messages = nullptr);
