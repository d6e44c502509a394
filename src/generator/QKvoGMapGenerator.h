#pragma once
// The map generator engine: the generator object, its settings record, the
// seeded random table, the sketch primitives and shapes, the templates, the
// user's edits and the relief.
//
// The generator reads template parameters, sizes, the mirror mode and the
// painting options only from its `Settings` and `Options` records, both
// filled by whoever runs it and never by the engine; it never reaches a
// window. A compile run copies both at its start and reads only its copy.
// What the engine hands back goes to `Settings.HandBack`. Every operation
// takes the generator as its first argument. The generator belongs to one
// thread; only that thread draws from its seeded table position.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/QKvoGTypes.h"
#include "platform/Bitmap.h"
#include "platform/Interfaces.h"

struct TTileset;
struct TTilesetCollection;

// ---------------------------------------------------------------------------
// Seeded random table
// ---------------------------------------------------------------------------

inline constexpr int32_t RandomTableSize = 13333;

// The table entries 1 .. RandomTableSize (entry 0 is unused), each 0 .. 9999.
// Filled once, on first use, from the 32-bit linear congruential generator
// state := state * 134775813 + 1 started at 0, entry = Random(10000); so the
// table is the same on every run.
const std::array<uint16_t, RandomTableSize + 1>& RandomTable();

// One step of that generator: advances state, returns 0 .. n - 1 (high 32
// bits of the unsigned product state * n).
uint32_t LcgRandom(uint32_t& state, uint32_t n);

// ---------------------------------------------------------------------------
// Settings record
// ---------------------------------------------------------------------------

enum class TMirrorMode : uint8_t {
  Off,
  LeftRight,
  TopBottom,
  LeftRightThenBottom,
  TopBottomThenRight,
  Diagonal,
  AntiDiagonal,
  LeftUpToAll,
  RightUpToAll,
};
inline constexpr int kMirrorModeCount = 9;
// The window's English caption of a mirror mode.
const char* MirrorModeCaption(TMirrorMode mode);
// Diagonal, AntiDiagonal, LeftUpToAll and RightUpToAll need a square map.
bool IsDiagonalMirror(TMirrorMode mode);

inline constexpr int kTemplateKindCount = 15;  // kinds 0 .. 14

// What the engine hands back for the window to apply; the engine only writes
// it, always into the generator's own Settings (never into a run's copy).
struct TGeneratorHandBack {
  bool SaveBackupEnabled = true;   // false while kind 2 is drawn
  bool MirrorResetToOff = false;   // a diagonal mirror was refused
  uint32_t LandBrushColor = 0;     // 0x00RRGGBB of land in the last preview
  uint32_t WaterBrushColor = 0;    // 0x00RRGGBB of water in the last preview
};

// Every template parameter, size, mirror mode and painting option of the
// generator page, with the defaults of the window's controls. The window fills
// it before PrepareShapes, DrawTemplate, BuildRelief and CompileMap and reads
// HandBack afterwards.
struct TGeneratorSettings {
  uint8_t TemplateKind = 4;                       // 0 .. 14
  uint16_t MapWidth = 112, MapHeight = 112;       // cells
  std::string SaveFilePath;                       // save game of kind 2
  std::array<std::string, 14> TemplateCaptions = DefaultTemplateCaptions();
  int32_t PentagramLine = 3;                      // 1 .. 9
  uint16_t WheelCentreSize = 10;                  // 5 .. 50
  uint16_t WheelStartCount = 3;                   // 2 .. 9
  uint16_t WheelStartSize = 35;                   // 10 .. 90
  int32_t WheelRotation = 0;                      // 0 .. 360 degrees
  uint16_t WheelConnectorSize = 4;                // 3 .. 30
  int32_t IronCrossSize = 22;                     // 5 .. 50
  uint16_t IronCrossWidth = 17;                   // 10 .. 30
  uint16_t IronCrossCorner = 25;                  // 0 .. 40
  int32_t SpiralWidth = 2;                        // 1 .. 10
  int32_t SpiralStep = 15;                        // 1 .. 100
  int32_t SpiralRotation = 0;                     // 0 .. 360 degrees
  int32_t SpiralCorner = 10;                      // 0 .. 40
  int32_t SwampWater = 5;                         // 0 .. 10
  int32_t SwampStartSize = 10;                    // 8 .. 30
  int32_t ChessCellSize = 30;                     // 2 .. 100
  uint16_t IslandsLakesIslandSize = 30;           // 10 .. 100
  int32_t IslandsLakesIslandCount = 10;           // 5 .. 100
  uint16_t IslandsLakesLakeSize = 15;             // 1 .. 50
  int32_t IslandsLakesLakeCount = 5;              // 0 .. 100
  int32_t LakeSize = 20;                          // 0 .. 100
  int32_t LakeRoundness = 20;                     // 1 .. 120
  uint16_t IslandsSize = 30;                      // 10 .. 150
  int32_t IslandsCount = 10;                      // 1 .. 100
  int32_t BilliardsBallSize = 15;                 // 5 .. 50
  int32_t BilliardsBallCount = 10;                // 1 .. 200
  int32_t StripesCount = 20;                      // 0 .. 100
  int32_t StripesLength = 14;                     // 0 .. 200
  int32_t StripesWidth = 10;                      // 0 .. 40
  int32_t ArchipelagoSize = 30;                   // 5 .. 80
  int32_t ArchipelagoStartCount = 3;              // 2 .. 9
  int32_t ArchipelagoStartSize = 20;              // 10 .. 70
  int32_t ArchipelagoRotation = 30;               // 0 .. 360 degrees
  int32_t ArchipelagoWater = 10;                  // 3 .. 40
  int32_t ArchipelagoSideCount = 0;               // 0 .. 35
  int32_t ArchipelagoSideSize = 20;               // 3 .. 40
  int32_t ArchipelagoSideRotation = 0;            // 0 .. 360 degrees
  // Upper ends of the ranges; they size the shape tables.
  int32_t StripesCountMax = 100, StripesLengthMax = 200, StripesWidthMax = 40;
  int32_t IronCrossSizeMax = 50;
  int32_t IslandsLakesIslandCountMax = 100, IslandsLakesLakeCountMax = 100, IslandsCountMax = 100;
  int32_t BilliardsBallCountMax = 200;
  TMirrorMode MirrorMode = TMirrorMode::Off;
  bool MirrorHandPaint = false;  // "Apply to hand drawing"
  bool ManualPaint = false;      // "Enable manual paint"
  bool NegativeMap = false;      // "Inv"
  int32_t ReliefSmoothness = 10; // 3 .. 10

  TGeneratorHandBack HandBack;  // written by the engine, never read by it

  static std::array<std::string, 14> DefaultTemplateCaptions();
};

// The generator's options: set by the window (flags 0 or 1 unless noted),
// read by the engine and never changed by it. The start values are those of
// a new generator.
struct TGeneratorOptions {
  uint8_t ObstaclesOn = 0;      // "Enable Obtacles" (stage 4)
  uint8_t ObstacleRing = 0;     // "Ring on the map corners"
  uint8_t ObstaclesOnLand = 0;  // "On entire land"
  uint8_t SaveFileTemplate = 0; // the save-game template is chosen: its obstacles
  uint16_t ObstacleAmount = 0;  // 1 .. 200 (the window starts at 50)
  // Beach quality; all three clear is normal quality.
  uint8_t LowQuality = 0, VeryLowQuality = 0, HighQuality = 0;
  uint8_t NonFlatBeach = 0;
  uint8_t TilesetColoredPreview = 1;
  uint8_t FixedSeed = 0;        // PrepareShapes keeps Seed
  uint8_t FlatMinimap = 0;
  uint8_t AddText = 0, LargeFont = 0;
  std::string MapText;          // UTF-8, one line
  uint8_t NoRelief = 1, ReliefAtBeach = 1, ShowHeightMap = 0;
  uint8_t Multithreading = 1;
  uint8_t WorkerCountSetting = 15;  // 0 .. 15: workers minus one
  // Nonzero: the run-time generator of the thread that synthesises item i is
  // seeded with SynthesisSeed + i first, so the tiles do not depend on which
  // thread made them (tests, benchmarks).
  uint64_t SynthesisSeed = 0;
  // Called after an item's results are stored, on the thread that made them.
  std::function<void(int32_t item)> ItemSynthesised;
};

// The input of one compile run.
struct TGeneratorInput {
  TGeneratorSettings Settings;
  TGeneratorOptions Options;
};

// ---------------------------------------------------------------------------
// Grids and shape records
// ---------------------------------------------------------------------------

// A byte grid indexed [x][y]: Columns entries along x, Rows along y; column x
// is contiguous.
struct TGeneratorGrid {
  int32_t Columns = 0;
  int32_t Rows = 0;
  std::vector<uint8_t> Cells;

  void Reset(int32_t columns, int32_t rows, uint8_t fill) {
    Columns = columns;
    Rows = rows;
    Cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), fill);
  }
  void Release() { Reset(0, 0, 0); Cells.shrink_to_fit(); }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < Columns && y < Rows; }
  uint8_t& At(int32_t x, int32_t y) { return Cells[static_cast<size_t>(x) * Rows + y]; }
  uint8_t At(int32_t x, int32_t y) const { return Cells[static_cast<size_t>(x) * Rows + y]; }
  uint8_t* Column(int32_t x) { return Cells.data() + static_cast<size_t>(x) * Rows; }
  const uint8_t* Column(int32_t x) const { return Cells.data() + static_cast<size_t>(x) * Rows; }
  bool operator==(const TGeneratorGrid&) const = default;
};

// Sketch codes; land, water and shore are the codes of the pass types.
enum : uint8_t {
  kSketchLand = kPassLand,
  kSketchWater = kPassWater,
  kSketchShore = kPassShore,
  kSketchShallow = 3,
  kSketchBeachMark = 6,
  kSketchLandByShore = 50,
};

// A random blob: centre in bordered cells and a radius for every whole degree
// 0 .. 360 (entries 0 and 360 are separate); a ray of degree k reaches
// Radius[k] * size / 100 cells for a drawing at size percent `size`.
struct TBlobOutline {
  int32_t CentreX = 0;
  int32_t CentreY = 0;
  std::array<uint8_t, 361> Radius{};
  bool operator==(const TBlobOutline&) const = default;
};
static_assert(offsetof(TBlobOutline, Radius) == 8);

// One step of a stripe's random walk (bordered cells); Sides is empty on step
// 0 and holds one point on every later step.
struct tstrp {
  TGridPoint Point;
  std::vector<TGridPoint> Sides;
};
struct tstripes {
  TGridPoint Start;
  std::vector<tstrp> Steps;
};

// One obstacle placed by the last compile run.
struct TObstaclePlacement {
  int32_t Row = 0;
  int32_t Column = 0;
  uint16_t ObstacleIndex = 0;  // in the tileset's obstacle list
};

// The key of one map cell: its 16 x 16 subcell codes and its relief with a
// one-subcell margin. (X, Y) is the cell in bordered coordinates.
struct TTileKey {
  uint8_t Codes[256];   // a * 16 + b: code of subcell (X * 16 + a, Y * 16 + b)
  uint8_t Relief[324];  // b * 18 + a: relief of subcell (X * 16 - 1 + a, Y * 16 - 1 + b)
  int32_t Sum;          // all 256 codes plus all 324 relief values
};
static_assert(sizeof(TTileKey) == 584);
static_assert(offsetof(TTileKey, Relief) == 256);
static_assert(offsetof(TTileKey, Sum) == 580);

// Synthesis states of a tile item.
enum : uint8_t { kItemPending = 0, kItemDone = 1, kItemClaimed = 2, kItemStoring = 3 };
// Code of every subcell in the key of an item made from a finished tile.
inline constexpr uint8_t kTileItemCode = 5;

// One distinct tile of a generated map.
struct genmapitem {
  TTileKey Key;
  uint8_t Context[1024];  // a * 32 + b: code of subcell (X * 16 - 8 + a, Y * 16 - 8 + b)
  TSpriteTile Tile;
  TSpriteTile ClassMask;  // Pass holds the terrain kind
  uint8_t Kind = 0;       // 0 land, 1 water, 2 coast, 3 blocked; 0 until synthesised
  std::string SpriteName;
  int32_t SourceTile = -1;  // -1 generated; else the tileset tile's Number
  uint8_t State = kItemPending;  // changed atomically by the workers (std::atomic_ref)
};

// One entry of the tile cache index, or one stored sprite description of the
// clone-game export.
struct tcacheitem {
  TTileKey Key{};                  // only Codes is filled; every other byte stays zero
  std::vector<TSpriteTile> Tiles;  // empty for cache entries; the stored class mask of a description
  int32_t Offset = 0;              // cache: file position of the tile; description: 5, or 0 when invalid
  std::string TilesetName;         // description: the tileset it was made from (UTF-8)
  uint8_t HighQualityGraphic = 0, WaterAnimation = 0, HighQualityAnimation = 0;
};

// ---------------------------------------------------------------------------
// The generator object
// ---------------------------------------------------------------------------

class TMapGenerator {
 public:
  TMapGenerator() = default;
  TMapGenerator(const TMapGenerator&) = delete;
  TMapGenerator& operator=(const TMapGenerator&) = delete;
  ~TMapGenerator() = default;

  // The input, filled by the window (Settings.HandBack is written by the engine).
  TGeneratorSettings Settings;
  TGeneratorOptions Options;
  // What the operations read: while a compile run is in progress the copy of
  // Settings and Options it took at its start, else the two records.
  const TGeneratorSettings& ActiveSettings() const { return RunInput ? RunInput->Settings : Settings; }
  const TGeneratorOptions& ActiveOptions() const { return RunInput ? RunInput->Options : Options; }
  // The copy of the compile run in progress; empty between runs.
  std::unique_ptr<const TGeneratorInput> RunInput;

  // Tile cache.
  int32_t CacheCount = 0;
  int32_t CacheRequests = 0, CacheHits = 0, CacheAdditions = 0;
  std::string CacheLog;
  int32_t CacheEndOffset = 0;
  int32_t CacheHigh = -1;
  std::vector<tcacheitem> CacheItems;
  uint8_t CacheLoaded = 0;

  std::vector<TObstaclePlacement> Obstacles;
  int32_t ObstacleHigh = -1;

  // Shape tables and the values last read for them.
  std::vector<tstripes> Stripes;
  int32_t StripeLengthMax = 0, StripeLength = 0;
  int32_t StripeWidthMax = 0;  // also the working brush radius of stripe and stroke passes
  int32_t StripeWidth = 0;
  int32_t StripeCountMax = 0, StripeCount = 0;
  std::vector<TGridPoint> BallPoints;  // relative to the map centre
  uint16_t BallSize = 0;               // x scale
  int32_t BallCountMax = 0, BallCount = 0;
  int32_t BallRadius = 0;              // x scale
  std::vector<TBlobOutline> IslandBlobs;
  uint16_t IslandSize = 0;
  int32_t IslandCountMax = 0, IslandCount = 0;
  std::vector<TBlobOutline> IsLakesIslandBlobs, IsLakesLakeBlobs;
  uint16_t IsLakesIslandSize = 0, IsLakesLakeSize = 0;
  int32_t IsLakesIslandCountMax = 0, IsLakesLakeCountMax = 0;
  int32_t IsLakesIslandCount = 0, IsLakesLakeCount = 0;
  std::vector<TBlobOutline> CrossBlobs;
  uint16_t CrossWidth = 0, CrossCornerSize = 0;
  int32_t CrossSize = 0;  // table parameter: the maximum cross size
  std::vector<TBlobOutline> WheelBlobs;
  uint16_t WheelStartCount = 0, WheelCentreSize = 0, WheelStartSize = 0, WheelConnectorSize = 0;
  float WheelRotation = 0;  // radians
  TBlobOutline LakeBlob;
  int32_t SpiralWidth = 0, SpiralStep = 0;  // x scale
  int32_t SpiralCornerSize = 0, SpiralStartAngle = 0;
  std::vector<TBlobOutline> ArchipelagoBlobs, ArchipelagoWaterBlobs;
  int32_t ArchipelagoSize = 0, ArchipelagoStartCount = 0, ArchipelagoStartSize = 0;
  int32_t ArchipelagoWater = 0, ArchipelagoSideCount = 0, ArchipelagoSideSize = 0;
  float ArchipelagoRotation = 0, ArchipelagoSideRotation = 0;  // radians
  int32_t SwampWaterLevel = 0, SwampStartSize = 0, ChessCellSize = 0;
  int32_t PentagramLineWidth = 0;  // x scale

  // Sizes in cells: the map and the map with one border cell on every side.
  uint16_t Width = 0, Height = 0, BorderedWidth = 0, BorderedHeight = 0;

  TPalette Palette{};  // the run's tileset palette
  std::unique_ptr<TBitmap8> PreviewBitmap;

  int32_t Seed = 0;            // start position in the random table
  int32_t RandomTablePos = 1;  // next entry to draw, 1 .. RandomTableSize

  // Tile items of the compile run.
  std::vector<genmapitem> Items;
  std::vector<int32_t> ItemUses;
  int32_t ItemHigh = -1, ItemCapacityHigh = -1;
  // Item indexes by key hash, each list ascending: FindItem's lookup.
  std::unordered_map<uint64_t, std::vector<int32_t>> ItemIndex;

  // Hand strokes: cell in bordered cells (both negative: a whole-cell
  // stroke), value 1 water else land, pen x 10 (> 0 drawn before the mirror,
  // < 0 after it).
  std::vector<TGridPoint> StrokeCells;
  std::vector<uint8_t> StrokeValues;
  std::vector<int16_t> StrokePens;
  int32_t StrokeHigh = -1;
  // Relief marks: level (level 1 kept as 0), cell in bordered cells, disk
  // radius in cells.
  std::vector<uint8_t> MarkLevels;
  std::vector<TGridPoint> MarkCells;
  std::vector<uint8_t> MarkSizes;
  int32_t MarkHigh = -1;

  TGeneratorGrid SketchGrid;                // [x][y]
  std::vector<uint16_t> TileGrid;      // Height x Width, row * Width + column
  std::vector<uint8_t> MinimapGrid;    // Height x Width, row * Width + column
  TGeneratorGrid ReliefGrid;                // [x][y], the size of SketchGrid
  TGeneratorGrid BrushMask;                 // (2r + 1)^2, 0 inside the disk
  int32_t BrushRadius = -1;            // r of BrushMask, -1 before the first
  std::vector<int32_t> BrushSpans;     // half height of the disk per column -r .. r

  // The stop request: 0 while a compile runs; the window's stop button sets
  // it to 1 while the run processes events.
  uint8_t Idle = 1;
  // The non-flat beach of the last drawing: Options.NonFlatBeach as the
  // drawing read it, cleared by the swamp and billiards kinds.
  uint8_t DrawnNonFlatBeach = 0;

  std::string SaveFilePath;  // the save file kind 2 read, empty otherwise

  TGeneratorGrid ScratchGrid;  // relief hills and map text
  TSpriteTile TileScratch = EmptySpriteTile();

  uint8_t SketchScale = 0;   // scale of the last drawing, 1 .. 16
  uint8_t TemplateKind = 0;  // kind of the last drawing

  int32_t LakeSize = 0;
  float LakeRoundness = 0;

  // The loaded map source: largest indexes BackupWidth, BackupHeight.
  TGeneratorGrid BackupGrid;
  int32_t BackupWidth = 0, BackupHeight = 0;

  // Progress of the template stage (TemplateProgress).
  IProgress* TemplateProgressControl = nullptr;
  int32_t TemplateProgressCounter = 0;
  int32_t TemplateProgressTotal = 0;
};

// A generator in its start state.
std::unique_ptr<TMapGenerator> NewMapGenerator();

// 0 .. n - 1 from the table entry at RandomTablePos (Trunc(n * v / 10000.0)
// with the product a 32-bit signed integer); advances the position, back to 1
// past the end.
int32_t TableRandom(TMapGenerator& gen, int32_t n);
// Reseeds the calling thread's run-time generator from the clock, sets
// RandomTablePos to 1 .. 13332 and returns it.
int32_t RandomizeSeed(TMapGenerator& gen);

// ---------------------------------------------------------------------------
// Sketch primitives and shapes
// ---------------------------------------------------------------------------

TBlobOutline MakeBlob(TMapGenerator& gen, TGridPoint centre, uint8_t bump, uint8_t start, uint8_t low,
                      uint8_t high);
// Rebuilds BrushMask for radius r = radius, or multiple * SketchScale when
// radius is 0.
void MakeBrush(TMapGenerator& gen, uint8_t multiple, uint16_t radius);
// Stamps the brush of radius r into SketchGrid: inside the disk land (or
// water), the rest of the square turns every code other than land into water.
// A point with a negative coordinate is a whole-cell block in blockMode (its
// corner ((|x| div s) * s, |y|)) and nothing otherwise. Only subcells inside
// the grid change. The brush is rebuilt when it was built for another radius.
void StampBrush(TMapGenerator& gen, TGridPoint point, uint16_t radius, bool blockMode, uint8_t scale,
                bool water);
// The block of a whole-cell stroke whose corner is subcell corner: with size
// (radius div s) * s, or s when that is 0, every subcell from corner + 1 to
// corner + size - 2 on both axes that lies inside the grid becomes water or
// land.
void StampCellBlock(TMapGenerator& gen, TGridPoint corner, uint16_t radius, uint8_t scale, bool water);
void DrawBlob(TMapGenerator& gen, const TBlobOutline& blob, uint16_t sizePercent, bool water, uint8_t scale,
              uint8_t brushRadius);
// Land stamps from one step past a to one step past b.
void DrawBrushLine(TMapGenerator& gen, TGridPoint a, TGridPoint b, uint8_t radius);
void FillSquare(TMapGenerator& gen, TGridPoint corner, uint16_t size, bool water, uint8_t scale);
void ReplaceClass(TMapGenerator& gen, uint8_t from, uint8_t to, uint8_t scale);
// In place over the interior (x outer): a subcell equal to from whose 3 x 3
// block holds at least need subcells equal to neighbour becomes toOnOne or
// toOtherwise by a run-time draw.
void NeighbourRule(TMapGenerator& gen, uint8_t from, uint8_t need, uint8_t neighbour, uint8_t toOnOne,
                   uint8_t toOtherwise, uint8_t scale);
void TemplateProgress(TMapGenerator& gen);
// "Stage (stage/4) p %" with p = Trunc(done / total * 100) clamped to 0..100
// (100 when total is 0), then pending events; nothing without progress.
void ShowStageProgress(IProgress* progress, int32_t stage, double done, double total);
// True when the run is to stop: Idle set, or progress asks for it (which sets Idle).
bool RunStopped(TMapGenerator& gen, IProgress* progress);
// New seed (unless Options.FixedSeed), sizes, all shape tables, then the
// template at scale 1 without progress (DrawTemplate, with messages).
// Returns what that drawing returns.
[[nodiscard]] std::string PrepareShapes(TMapGenerator& gen, IMessageSink* messages = nullptr);

// ---------------------------------------------------------------------------
// Templates, edits and relief
// ---------------------------------------------------------------------------

// The message of a diagonal mirror on a non-square map.
extern const char* const kDiagonalMirrorMessage;

// Draws the template of Settings.TemplateKind at scale (0 taken as 1), the
// non-flat beach, the user's strokes, the mirror, coarsening, the negative
// map and the relief. A diagonal mirror on a non-square map shows its message
// through messages (when given), sets Settings.HandBack.MirrorResetToOff and
// ends the drawing before the second stroke pass. Returns "" or the reason a
// save game of kind 2 could not be read (the map then stays all water).
[[nodiscard]] std::string DrawTemplate(TMapGenerator& gen, uint8_t scale, IProgress* progress,
                                       IMessageSink* messages = nullptr);

// Edits recorded from the window (preview pixels at 2 pixels per subcell, or
// map cells).
void AddStrokeAtPixel(TMapGenerator& gen, int32_t x, int32_t y, uint8_t value, int16_t pen);
void AddStrokeAtCell(TMapGenerator& gen, int32_t x, int32_t y, uint8_t value, int16_t pen);
void AddReliefMarkAtPixel(TMapGenerator& gen, int32_t x, int32_t y, uint8_t level, uint8_t size);
void AddReliefMarkAtCell(TMapGenerator& gen, int32_t x, int32_t y, uint8_t level, uint8_t size);
// Whole-cell strokes of map cell (cx, cy), or of the cell under preview
// pixel (x, y): the stored cell is (−cx − 1, −cy − 1), resp.
// (−(x div 2s) − 1, −(y div 2s) − 1), the code a negated positive cell gives
// AddStrokeAtCell or AddStrokeAtPixel; every map cell, row and column 0
// included, has its own code and DrawStrokes draws it as that cell's block.
// Negative cells (the 3D border) and pixels store nothing; false then.
bool AddWholeCellStrokeAtCell(TMapGenerator& gen, int32_t cx, int32_t cy, uint8_t value, int16_t pen);
bool AddWholeCellStrokeAtPixel(TMapGenerator& gen, int32_t x, int32_t y, uint8_t value, int16_t pen);
// Undo of the edits: drops the last count strokes (or relief marks), every
// one when count is kDropAll; the next edit is recorded after those kept.
inline constexpr int32_t kDropAll = -1;
inline constexpr int32_t kStrokeStepBack = 5;  // strokes one undo click drops
inline constexpr int32_t kMarkStepBack = 4;    // relief marks one undo click drops
void DropStrokes(TMapGenerator& gen, int32_t count);
void DropReliefMarks(TMapGenerator& gen, int32_t count);

// The steps of DrawTemplate after the template, usable on their own.
// The stroke passes: the first (positive pens, only with MirrorHandPaint and
// ManualPaint) and the second (with ManualPaint). A stroke cell with both
// coordinates negative is the whole-cell stroke of map cell
// (−x − 1, −y − 1): the block of StampCellBlock with its corner at that
// cell times the scale; any other stroke is a StampBrush in block mode at
// (x + 1, y + 1) times the scale.
void DrawStrokes(TMapGenerator& gen, uint8_t scale, bool firstPass);
// Applies Settings.MirrorMode; false (and nothing changed) when a diagonal
// mode meets a non-square map.
[[nodiscard]] bool ApplyMirror(TMapGenerator& gen, uint8_t scale);
void CoarsenSketch(TMapGenerator& gen, uint8_t scale);
void NegateSketch(TMapGenerator& gen);

// Builds ReliefGrid from SketchGrid and the relief marks.
void BuildRelief(TMapGenerator& gen, uint8_t scale, IProgress* progress);
void ReliefNeighbourRule(TMapGenerator& gen, uint8_t from, uint8_t need, uint8_t neighbour, uint8_t toBelow,
                         uint8_t toOtherwise, int32_t percent);
void ReliefReplace(TMapGenerator& gen, uint8_t from, uint8_t to);
void MakeReliefBrush(TMapGenerator& gen, uint8_t multiple, uint16_t radius, uint8_t scale);
void StampRelief(TMapGenerator& gen, TGridPoint point, uint16_t radius, uint8_t scale, uint8_t level,
                 uint8_t floor);

// ---------------------------------------------------------------------------
// Coast bands, tile keys and tile items
// ---------------------------------------------------------------------------

// The low-quality rebuild: rewrites the 16 x 16 subcells of every map cell
// whose code in coarse (the template drawn at scale 1, [x][y] over the
// bordered grid) is land or water from that cell and its neighbours.
void ExpandCoarseMap(TMapGenerator& gen, const TGeneratorGrid& coarse);
// Classifies SketchGrid (scale 16) into land, land by the shore (50), shore
// (2), shallow (3) and deep water (1).
void BuildCoastBands(TMapGenerator& gen);
// Fills the border cells of SketchGrid (scale 16) from the first map row and
// column (top and left) and from their own first row and column (bottom and
// right).
void CopyBorderCells(TMapGenerator& gen);

// Colours of the flat minimap taken from a tileset.
struct TRepresentativeColors {
  uint8_t Land = 0, Water = 0, Beach = 0, Beach2 = 0;
};
TRepresentativeColors RepresentativeColors(const TTileset& ts);
// A map's land and water come from its tileset's land and water lists only:
// the sketch colours land and water subcells from the first sprite of each,
// and the tile synthesis lays a random water sprite under every tile and
// random land sprites over its land (the beach and band lists are optional).
// "" when neither list is empty; else which the tileset lacks, naming it, in
// the message language.
std::string MissingTerrainSprites(const TTileset& ts);

// The key of bordered cell (X, Y) from SketchGrid and ReliefGrid (scale 16).
void BuildTileKey(const TMapGenerator& gen, int32_t X, int32_t Y, TTileKey& key);
void CutContext(const TMapGenerator& gen, int32_t X, int32_t Y, uint8_t* context);
// First item whose Sum, codes and inner 16 x 16 relief equal the key's, or
// -1; a hit counts one use.
int32_t FindItem(TMapGenerator& gen, const TTileKey& key);
int32_t AddItem(TMapGenerator& gen, const TTileKey& key, const uint8_t* context);
// The newest item with the same pixels and a Kind equal to tile.Pass, or a
// new finished item for the tile.
int32_t AddTileItem(TMapGenerator& gen, const TSpriteTile& tile);
// Appends item (the lists grow geometrically) and indexes its key.
int32_t AppendItem(TMapGenerator& gen, genmapitem&& item);
// Drops every item and the index.
void ClearItems(TMapGenerator& gen);
// Stage 2: a key and an item for every map cell, TileGrid filled. Returns
// false when Idle was set (the run is abandoned).
[[nodiscard]] bool BuildTileItems(TMapGenerator& gen, IProgress* progress);

// ---------------------------------------------------------------------------
// Tile synthesis (stage 3) and de-repetition
// ---------------------------------------------------------------------------

struct TSpriteGenerator;

// Loads the item's key and context into sg, runs the coast tile synthesis
// with ts and stores the tile, class mask and kind; State := done.
void SynthesiseItem(TMapGenerator& gen, TSpriteGenerator& sg, const TTileset& ts, int32_t index);
// The body of one worker thread: claims pending items one at a time (atomic
// change of State from pending to claimed) and synthesises them with its own
// sprite generator until none is left or a stop is requested.
void GeneratorWorker(TMapGenerator& gen, const TTileset& ts, std::stop_token stop);
// The worker threads a run's options ask for: WorkerCountSetting + 1 (at
// most 16) with Multithreading, else 0 (the calling thread does the work).
int32_t WorkerCount(const TGeneratorOptions& options);
// Stage 3: every pending item gets its tile, made by `workers` threads of
// this call (then a sweep on the calling thread makes whatever they left),
// or on the calling thread when workers is 0. The calling thread shows
// progress and processes events meanwhile; the threads end before the call
// returns. ts, its shade tables and the items' keys are only read. Returns
// false when the run was stopped (Idle set or progress->StopRequested()).
[[nodiscard]] bool SynthesiseTiles(TMapGenerator& gen, const TTileset& ts, int32_t workers, IProgress* progress);
// Appends a finished item with the key (and context, when given) whose tile
// is a fresh composition of ts on classMask.
int32_t AddVariant(TMapGenerator& gen, const TTileset& ts, const TTileKey& key, const TSpriteTile& classMask,
                   const uint8_t* context = nullptr);
// Re-points each cell of TileGrid that holds from to to with chance 1/2.
void ReplaceHalf(TMapGenerator& gen, int32_t from, int32_t to);
// The de-repetition passes after stage 3 (6, or 4 with Options.LowQuality,
// or 8 with Options.HighQuality). Returns false when the run was stopped.
[[nodiscard]] bool DeRepeatTiles(TMapGenerator& gen, const TTileset& ts, IProgress* progress);

// ---------------------------------------------------------------------------
// Map sources, settings snapshots and the tile cache
// ---------------------------------------------------------------------------
// Files of the program folder. programDir ends with a separator. Writers build
// the whole file in memory and write it in one piece through an atomic
// replace; every function returns "" or a message saying what failed.

inline constexpr const char* kMapSourceHeader = "Quillarn's mapgenerator map source file. ver. 1.0";
inline constexpr const char* kSettingsSnapshotHeader = "Quillarn's mapgenerator settings file";
inline constexpr const char* kGenCacheFileName = "GenCache.res";
inline constexpr size_t kSettingsSnapshotBytes = 212;
inline constexpr size_t kGenCacheEntryBytes = 256 + sizeof(TSpriteTile);
// Largest bordered size (cells + 2) and scale a map source may declare.
inline constexpr uint16_t kMapSourceMaxBordered = 258;
inline constexpr uint8_t kMapSourceMaxScale = 16;

// Writes SketchGrid (scale SketchScale, (BorderedWidth * s + 1) x
// (BorderedHeight * s + 1) codes) as a map source. An empty name takes the
// next free "Backup_" + three or more digits + ".src" and numbers copies of
// an earlier backup's description; a given name writes programDir + name +
// ".src" with the name as label.
[[nodiscard]] std::string SaveMapSource(const TMapGenerator& gen, const std::string& programDir,
                                        const std::string& name);
// The description line of a map source without a copy number (UTF-8).
std::string MapSourceDescription(const TMapGenerator& gen, const std::string& name);

// A decoded map source.
struct TMapSource {
  std::string Description;  // UTF-8
  uint16_t BorderedWidth = 0, BorderedHeight = 0;
  uint8_t Scale = 0;
  TGeneratorGrid Grid;  // [x][y], (BorderedWidth * Scale + 1) x (BorderedHeight * Scale + 1)
};
// Codes a map source may hold (those of a drawn or compiled sketch).
bool IsMapSourceCode(uint8_t code);
// Decodes a whole map source file into out. Refuses a foreign header, sizes
// out of range, runs that do not cover the grid and codes that no sketch
// holds; on refusal out is untouched. Runs past the grid are dropped.
[[nodiscard]] std::string DecodeMapSource(std::span<const uint8_t> bytes, TMapSource& out);

// One listed map source: its file name and description line (UTF-8).
struct TMapSourceEntry {
  std::string FileName;
  std::string Description;
};
// The "*.src" files of programDir whose first line is the header, sorted by
// name ignoring case.
std::vector<TMapSourceEntry> ListMapSources(const std::string& programDir);
// Reads the first listed map source whose description equals description
// into BackupGrid, BackupWidth and BackupHeight. When none matches, or the
// matching file is damaged, the backup grid keeps its content.
[[nodiscard]] std::string LoadBakup(TMapGenerator& gen, const std::string& programDir,
                                    const std::string& description);

// Writes the 212-byte settings snapshot under the first free
// "Backup_" + two or more digits + ".bak".
[[nodiscard]] std::string SaveSettingsSnapshot(const TMapGenerator& gen, const std::string& programDir);
std::vector<uint8_t> SettingsSnapshotBytes(const TMapGenerator& gen);

// Reads the cache index of programDir + "GenCache.res": the keys of its
// entries and the positions of their tiles. Without the file the cache stays
// empty and CacheLoaded 0; a file whose count its length cannot hold leaves
// the cache empty, sets CacheLoaded and returns a message.
[[nodiscard]] std::string LoadGenCache(TMapGenerator& gen, const std::string& programDir);
// The entries of a cache index held in bytes; items and endOffset are
// untouched on refusal.
[[nodiscard]] std::string ParseGenCache(std::span<const uint8_t> bytes, std::vector<tcacheitem>& items,
                                        int32_t& endOffset);

// ---------------------------------------------------------------------------
// How a long operation ended
// ---------------------------------------------------------------------------

enum class TRunStatus : uint8_t {
  Completed,    // done: a compiled map to hand over, or the files written
  Stopped,      // the stop request ended it; nothing to hand over, nothing to say
  NothingToDo,  // nothing was done, for the reason the message gives
  Failed,       // it could not go on; the message says why
};
inline constexpr const char* kNoCurrentTileset = "No current tileset";

// ---------------------------------------------------------------------------
// Clone-game map export
// ---------------------------------------------------------------------------

struct TTilesetCollection;
struct TSpriteGenerator;
struct TKvoMap;

// The clone game's folders, from section "kvo" of programDir + "kvo.ini":
// programDir + the value of "terrain" (or "maps"), with a trailing separator.
// A missing file or key gives programDir. Values are relative paths below
// programDir: an absolute value or one with a ".." part is refused.
struct TJtFolders {
  std::string Terrain;
  std::string Maps;
};
[[nodiscard]] std::string ReadJtFolders(const std::string& programDir, TJtFolders& folders);
// The first "random_" + two or more digits for which the clone's maps folder
// holds no ".map" file; empty with a message when kvo.ini is refused.
[[nodiscard]] std::string FindFreeJtMapName(const std::string& programDir, std::string& name);

// What the export works with besides the generator.
struct TJtExportContext {
  std::string ProgramDir;                       // ends with a separator
  const TTilesetCollection* Tilesets = nullptr; // the export's tileset is its current one
  TSpriteGenerator* SpriteGenerator = nullptr;  // the program's shared sprite generator
  const TKvoMap* Map = nullptr;                 // supplies the minimap
  IQuestion* Question = nullptr;                // the size questions; none proceeds
};
inline constexpr uint8_t kJtAutomaticWater = 255;

// Writes every tile item of the last compile as a clone sprite (reusing the
// stored descriptions of the terrain folder), "terrain.ini", mapName + ".map"
// and mapName + ".bmp". Every file goes first into a work folder the export
// creates inside each target folder and is moved into place at the end; the
// export deletes or moves no file it did not create.
struct [[nodiscard]] TJtExportResult {
  // Completed: every file written. NothingToDo: nothing written, because
  // there is no current tileset (kNoCurrentTileset) or a size question was
  // declined (TMsg::JtDeclined). Failed: Message says what; no file was moved
  // into the target folders unless the failure came while moving them.
  TRunStatus Status = TRunStatus::Completed;
  std::string Message;
};
TJtExportResult ExportJtMap(TMapGenerator& gen, const TJtExportContext& ctx, IProgress* progress,
                            const std::string& mapName, bool hqGraphic, bool waterAnimation, bool hqAnimation,
                            uint8_t waterVariant);

// Obstacles, minimap, map text and the compile run
// ---------------------------------------------------------------------------

// What a compile run works with besides the generator.
struct TCompileEnvironment {
  // The run's tileset: the current one, else the first (CoastTileset). The
  // run holds it until it ends, so a change of the collection meanwhile does
  // not reach it; only its shade tables are rebuilt.
  TTilesetCollection* Tilesets = nullptr;
  std::string ProgramDir;                  // tile cache and backups, ends with '/'
  IProgress* Progress = nullptr;           // caption of the compile button, stop request
  ITextDrawer* Text = nullptr;             // the map text; none: no text is stamped
  TPalette* SharedPalette = nullptr;       // the shared sprite generator's palette
};

struct [[nodiscard]] TCompileResult {
  // Completed: a map to hand over. Stopped: Idle was set or a stop requested.
  // NothingToDo: no tileset (kNoCurrentTileset; the sketch stays at scale 16),
  // a tileset without land or water sprites (TilesetRefusesCompile; refused
  // before anything is drawn or written) or another run of this generator is
  // in progress (TMsg::CompileBusy).
  TRunStatus Status = TRunStatus::Completed;
  // Every message of the run, in order and each once: why nothing was done,
  // and the failures that did not end it (the tile cache index, the save
  // game of kind 2, a refused diagonal mirror, the map source backup, the
  // save-game obstacles).
  std::vector<std::string> Messages;
};

// The whole generation run: template at scale 16, coast bands, tile items,
// synthesis, de-repetition, obstacles, minimap and map text. It copies
// Settings and Options at its start and reads only the copy; it writes
// Settings.HandBack. The caller sets Idle to 0 before and to 1 after; while
// the run processes events the caller may set Idle but calls no other
// operation of the generator. Afterwards the sketch is back at scale 1.
TCompileResult CompileMap(TMapGenerator& gen, const TCompileEnvironment& env, bool rebuild, bool writeBackup);
// Why a compile writes nothing although tilesets holds its run tileset
// (CoastTileset): that tileset lacks land or water sprites. "" when it has
// both or there is none.
std::string TilesetRefusesCompile(const TTilesetCollection* tilesets);

// Places an obstacle of ts near cell (row, column) (see the stage-4 rules).
// index -1 picks one at random; sizeLimit > 0 prefers obstacles of at most
// sizeLimit + 1 tiles (strict: only those).
void PlaceObstacle(TMapGenerator& gen, const TTileset* ts, int32_t row, int32_t column, uint16_t radius,
                   int32_t index, bool requireFree, bool newItems, uint8_t sizeLimit, bool strict);
// Stage 4: the ring and the obstacles on land. Returns false when stopped.
[[nodiscard]] bool PlaceStageObstacles(TMapGenerator& gen, const TTileset& ts, IProgress* progress);
// The obstacles a save game asks for (kind 2): its cells other than 1, 2, 4
// get the last 1 x 1 obstacle. Returns "" or why the save file was not read.
[[nodiscard]] std::string PlaceSaveFileObstacles(TMapGenerator& gen, const TTileset& ts);
// MinimapGrid from the tiles and the tileset's land and water textures.
void ColourMinimap(TMapGenerator& gen, const TTileset& ts);
// MinimapGrid from the representative colours of the items' kinds.
void FlatMinimap(TMapGenerator& gen, const TRepresentativeColors& colors);
// Stamps Options.MapText into the last cells of the bottom row.
void StampMapText(TMapGenerator& gen, ITextDrawer& text);

// ---------------------------------------------------------------------------
// Hand-over and previews
// ---------------------------------------------------------------------------

struct TWRXMap;
class TByteWriter;

// gm := the compiled map: cells and minimap from TileGrid and MinimapGrid
// (rows and columns below 112), Width, Height and the working size from the
// generator, one sprite per item (the item's Tile with Pass := Kind, also in
// the pass table), the generator's palette; gm is marked loaded. Returns ""
// or why not (more items than a game map can count); gm is then unchanged.
[[nodiscard]] std::string ExportToKvoMap(const TMapGenerator& gen, TKvoMap& gm);
// Appends to root (cleared by the caller) a child with the compiled map:
// cells and minimap of Width x Height, one tile per item (64 x 64 pixels,
// generated items also their context as description, pass := Kind), the
// palette, and a collection of programDir's tilesets with an obstacle-free
// copy of the run's tileset appended (the current one of tilesets, else its
// first, as CoastTileset chooses; none: no copy, TilesetIndex 255).
// Then the child's tiles are merged into root.
void ExportToWrx(const TMapGenerator& gen, TWRXMap& root, const TTilesetCollection* tilesets,
                 const std::string& programDir);

// The sketch preview at scale (SketchGrid at that scale) as an 8-bit BMP
// (rows padded as BMP readers expect; a 112-cell map needs no padding):
// 2 x 2 pixels per subcell, palette from
// ts with the preview colours, grid lines in entry 5 when drawGrid and
// scale > 2. Writes nothing without a tileset. Sets Settings.HandBack's
// LandBrushColor and WaterBrushColor. The stream's content is replaced.
void WriteSketchBmp(TMapGenerator& gen, TByteWriter& stream, uint8_t scale, bool drawGrid, const TTileset* ts);
// Lets go of PreviewBitmap (stale after a change of a parameter, the tileset
// or the height-map option); the next GetPreview builds it again.
void ReleasePreview(TMapGenerator& gen);
// PreviewBitmap, built first when absent (the sketch at SketchScale; empty
// without a tileset).
const TBitmap8* GetPreview(TMapGenerator& gen, bool drawGrid, const TTileset* ts);
// The minimap as an 8-bit BMP of Width x Height pixels with the generator's
// palette. The stream's content is replaced.
void WriteMinimapBmp(const TMapGenerator& gen, TByteWriter& stream);
// PreviewBitmap := the minimap picture.
const TBitmap8* RebuildMinimapPreview(TMapGenerator& gen);
