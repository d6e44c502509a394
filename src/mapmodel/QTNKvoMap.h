#pragma once
// The game map object: one KVO map laid out as the WRL file lays it out, the
// per-cell byte grid, and the WRL reader and writer.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/QKvoGTypes.h"
#include "platform/Bitmap.h"
#include "platform/Interfaces.h"
#include "platform/Streams.h"

struct TKvoMap {
  std::array<uint8_t, 5> Header{};  // as last read or saved: W R L (or W R X), 1, 0; zero before
  uint16_t Width = 0;               // as stored in the file
  uint16_t Height = 0;
  std::array<uint8_t, kMapCells> Minimap{};  // row by row, 112 a row
  std::array<uint16_t, kMapCells> Cells{};   // cell (x, y) at y * 112 + x
  // Authoritative: Sprites and PassTable may be longer, never shorter.
  uint16_t SpriteCount = 0;
  std::vector<TSpriteTile> Sprites;
  TPalette Palette{};
  TPalette ShadePalette{};
  std::vector<uint8_t> PassTable;
  std::vector<std::array<uint8_t, 256>> SimilarColors;  // [256][256] once prepared
  std::vector<int32_t> ColorCounts;                     // [256] once counted
  std::vector<uint8_t> RedRemap, PaleRemap, BlueRemap;  // [256] once prepared
  uint8_t Loaded = 0;
  uint8_t ShadingReady = 0;
  uint8_t Busy = 0;
  std::string FileName;                    // without folder
  std::shared_ptr<TBitmap8> MinimapCache;  // cached minimap picture
  uint16_t ViewWidth = 0;                  // Width capped at 112
  uint16_t ViewHeight = 0;

  uint16_t& Cell(int x, int y) { return Cells[static_cast<size_t>(y) * kMapSize + x]; }
  uint16_t Cell(int x, int y) const { return Cells[static_cast<size_t>(y) * kMapSize + x]; }
};

using PKvoMap = std::shared_ptr<TKvoMap>;

// A new, empty, not loaded map. (The window makes the program's shared
// sprite generator itself: nothing here creates or changes shared objects.)
PKvoMap NewKvoMap();

// 3 when the map is not Loaded or the cell's index is not below SpriteCount.
uint8_t CellPass(const TKvoMap& gm, int x, int y);
// Appends a copy of tile (and its Pass to PassTable); returns its index.
int32_t AddSprite(TKvoMap& gm, const TSpriteTile& tile);
// Every cell inside ViewWidth x ViewHeight that holds from is set to to.
void ReplaceTileIndex(TKvoMap& gm, uint16_t from, uint16_t to);
// Moves the last sprite into slot index and renumbers its cells; an index not
// below SpriteCount is ignored.
void DeleteSprite(TKvoMap& gm, uint16_t index);

// Per-cell byte grid, indexed [x][y]. For the pass overlay a cell holds the
// shade variant: 0 none, 1 pale, 2 red, 3 blue.
struct TMapGrid {
  std::vector<std::vector<uint8_t>> Cells;
  int Width() const { return static_cast<int>(Cells.size()); }
  int Height() const { return Cells.empty() ? 0 : static_cast<int>(Cells[0].size()); }
};
std::unique_ptr<TMapGrid> NewMapGrid(int32_t w, int32_t h);

// ---- WRL files ----

inline constexpr size_t kWrlFixedBytes = 38411;  // the image is 38,411 + 4097 * N bytes
inline constexpr size_t kWrlSpritesOffset = 37643;
inline constexpr size_t WrlImageSize(size_t spriteCount) { return kWrlFixedBytes + 4097 * spriteCount; }
// The layout a map with smaller grids is written in (Width x Height sections).
inline constexpr size_t WrlSizedImageSize(size_t w, size_t h, size_t n) { return 779 + 3 * w * h + 4097 * n; }

// The layout of a WRL image: the game's grids of 112 x 112, or grids sized
// by the stored width and height (dorwick's maps), and the sprite count
// found at the count field of those grids.
struct TWrlLayout {
  size_t GridW = kMapSize, GridH = kMapSize;
  uint16_t SpriteCount = 0;
  size_t CountOffset() const { return 9 + 3 * GridW * GridH; }
  size_t SpritesOffset() const { return CountOffset() + 2; }
  size_t ImageSize() const { return WrlSizedImageSize(GridW, GridH, SpriteCount); }
};

// The one layout chooser of both programs' WRL readers. bytes begin with
// the image's five header bytes; a third letter X (a WRX file) says that
// blocks follow the image. The header's width and height give the sized
// layout (unless they are 112 x 112, the game's own), the game layout is
// always possible. In this order:
// 1. a layout whose image ends exactly at the end of bytes (for a WRX: is
//    followed by blocks whose lengths stay inside bytes): the sized one
//    first, for a WRX the game's first. When the file holds the sized
//    layout's count but is shorter than its image, the game layout counts
//    only when every cell inside the stored size names one of its sprites;
// 2. for a WRX (whose blocks may be cut): the first layout, in the same
//    order, whose image fits and whose cells inside the stored size all
//    name its sprites;
// 3. else, when the sized count was read but the file is shorter than its
//    image, refused: the file is cut inside its sized image (the game layout
//    seems to fit, but only by reading the cut map's tiles as its grids);
// 4. for a WRL, the layout that fits and leaves the fewest bytes after its
//    image;
// 5. refused.
// Returns "" or why the bytes hold no layout whole (without the file name).
[[nodiscard]] std::string ChooseWrlLayout(std::span<const uint8_t> bytes, TWrlLayout& out);

// 0 a game map (or a missing or short file), 1 a WRX file that begins with a
// game-map image, 2 a WRX file without one.
uint8_t ProbeMapFile(const std::string& dir, const std::string& name);

// Reads dir + name into gm. The file is parsed into a fresh map first: on any
// failure gm is left exactly as it was and the message says what is wrong;
// "" on success. Reads both the 112 x 112 layout and the layout whose
// sections are sized by the stored width and height (up to 112 x 112).
// Nothing else changes: after a load the window drops its cached sprite
// sheet and hands the palette to the shared sprite generator
// (GeneratorTakesMapPalette, QTNKvoMapExports.h).
[[nodiscard]] std::string LoadWRL(TKvoMap& gm, const std::string& dir, const std::string& name);
// The same from bytes in memory; name becomes FileName.
[[nodiscard]] std::string LoadWRLFromBytes(TKvoMap& gm, std::span<const uint8_t> bytes, const std::string& name);
// The image of a layout that ChooseWrlLayout picked, at the start of bytes.
[[nodiscard]] std::string LoadWRLImage(TKvoMap& gm, std::span<const uint8_t> bytes, const TWrlLayout& layout,
                                       const std::string& name);

// The WRL image of gm: the header W R L (or W R X), 1, 0, and one pass byte
// per sprite from the sprite records (0 for records that are missing). The
// map is not changed.
std::vector<uint8_t> MakeWrlImage(const TKvoMap& gm, bool asWRX);

// Writes gm as a WRL image. With stream the image is appended to it and no
// file is written; else it goes to dir + name + ".wrl" (name empty: FileName
// without extension) through an atomic replace. Returns "" or the failure;
// *length receives the image length. Once the image is written, gm's Header
// holds the five header bytes it was written with (W R L or W R X, 1, 0);
// nothing else of gm changes, and a failed save leaves gm as it was.
[[nodiscard]] std::string SaveWRL(TKvoMap& gm, const std::string& dir, const std::string& name,
                                  TByteWriter* stream, bool asWRX, int32_t* length = nullptr);

// ---- Sprite optimisation ----

// How OptimizeSprites ended.
enum class TOptimizeResult : uint8_t {
  Completed,  // merged, counted and dropped
  Stopped,    // OptimizeAbort was set: the merges done so far stay, nothing was dropped
  NotLoaded,  // the map is not Loaded: nothing changed ("Map not loaded" was shown)
};

// Merges sprites with equal pixels and pass type into the one of lowest index
// and drops sprites that no cell inside ViewWidth x ViewHeight shows; cells
// follow every move. SpriteCount first becomes the length of Sprites. The
// surviving order, the cell grid and the scratch fields left in the records
// (Number: usage count, or content sum after a stop; Content: duplicate mark)
// are those of the plain pairwise merge that deletes marked sprites from the
// top down, refilling each hole with the current last sprite.
//
// progress (optional) gets "Optimize... " + percent + " %" whenever the
// percentage changes, and pending window events are processed then.
// OptimizeAbort (optional, owned by the caller, cleared by it before the
// call) is polled after each merge step: a stop keeps the merges done so far,
// counts nothing and drops nothing. messages gets "Map not loaded" (nothing
// changes) or, once for all cells whose index is not below SpriteCount,
// "Out of range. Something wrong in this map." (such cells keep their index).
// Runs on the calling thread. On large tables up to three helper threads
// share the reading and copying of sprites: each takes part only while it
// has a core, the call never waits for one to start, and none touches the
// map once the call has returned.
[[nodiscard]] TOptimizeResult OptimizeSprites(TKvoMap& gm, IProgress* progress, IMessageSink* messages,
                                              const std::atomic<bool>* OptimizeAbort = nullptr);
