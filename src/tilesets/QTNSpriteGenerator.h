#pragma once
// The sprite generator: the workbench of sprite synthesis. It holds the sprite
// being edited or generated (TileA), the target of colour-mix expansion
// (TileB), the inputs of the coast and maket generators, a colour list with
// counts, the palette of every picture it writes and a loaded picture.
//
// A generator is never shared between threads: the program owns its shared
// generator and passes it in; every worker and every composition makes a
// private one. Random draws come from the calling thread's run-time random
// generator (platform/RunTimeRandom.h).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Bmp8.h"
#include "platform/ColumnGrid.h"
#include "platform/QKvoGTypes.h"
#include "platform/Interfaces.h"
#include "platform/Streams.h"
#include "tilesets/QTNSpriteCollection.h"

inline constexpr int kMaketSize = 12;

struct TSpriteGenerator {
  TBitmapFileHeader BmpFileHeader;  // of the loaded picture
  TBitmapInfoHeader BmpInfoHeader;
  TPalette BmpPalette{};  // colour table of the picture; work area of palette fitting
  TSpriteTile TileA = EmptySpriteTile();  // the current sprite
  TSpriteTile TileB = EmptySpriteTile();  // source sprite and target of colour-mix expansion
  uint8_t CellGrid[16][16]{};             // cell classes of the tile to generate
  int8_t Relief[18][18]{};                // heights; first index the row of 4 x 4 pixel blocks
  uint8_t Neighbourhood[32][32]{};        // classes around the tile; first index the column
  uint8_t Maket[kMaketSize][kMaketSize]{};  // first index the column; all 1 (water) when created
  uint8_t Level12[12][12]{};                // maket pyramid, first index the column
  uint8_t Level24[24][24]{};
  uint8_t Level48[48][48]{};
  uint8_t Level96[96][96]{};
  uint8_t Level192[192][192]{};
  // Class mask of the last coast tile: pixels are class codes; Spare 1, Pass
  // the dominant class, Animate and Content those of TileA.
  TSpriteTile ClassMask = EmptySpriteTile();
  uint8_t Dominant = 0;       // 0 land, 1 water, 2 coast
  uint8_t PictureLoaded = 0;  // 1 once a picture was loaded
  uint8_t HasSprite = 0;      // 1 once TileA holds a sprite
  std::vector<uint16_t> Colors;  // palette indexes; a remap table while fitting a palette
  std::vector<uint16_t> Counts;  // counts or weights parallel to Colors; free-slot flags while fitting
  int32_t ColorHigh = -1;        // high index of Colors and Counts
  TPalette Palette{};            // palette of every picture the generator writes
  TColumnGrid Picture;             // [x][y], one block
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  int32_t CutX = 0;  // position of the last sprite cut from the picture
  int32_t CutY = 0;

  TSpriteGenerator();
};

using PSpriteGenerator = std::unique_ptr<TSpriteGenerator>;

// Every field zero or empty except Maket, whose cells are all 1.
PSpriteGenerator NewSpriteGenerator();
// Releases Picture, Colors and Counts and clears PictureLoaded and HasSprite
// (the object itself is freed by its owner).
void DestroySpriteGenerator(TSpriteGenerator& gen);

// ---- setters ----

// TileA := tile, TileB := tile, HasSprite := 1.
void GenSetSprite(TSpriteGenerator& gen, const TSpriteTile& tile);
// The pixels of TileA and TileB := pixels (4096 bytes, row by row); their
// other bytes stay. HasSprite := 1.
void GenSetPixels(TSpriteGenerator& gen, const uint8_t* pixels);
// Loads a tileset sprite: a raw sprite into both tiles; a colour mix into the
// colour list, expanded into TileB (and into TileA too when regenerate).
// Other kinds change nothing.
void GenLoadSRCBitmap(TSpriteGenerator& gen, const TSRCBitmap& bmp, bool regenerate);

// ---- colour statistics and colour mixes ----

// Expands the colour list (colours with weights) into TileA (intoA) or TileB:
// the heaviest entry of colour not 0 fills the tile, every other entry of
// colour not 0 is sprinkled on it in proportion to its weight. Fewer than
// two entries: nothing. When the main weight is 0, every other entry gets
// one speck.
void GenMixFill(TSpriteGenerator& gen, bool intoA);
// Colour statistics of TileA (source 0) or of Picture (source 1) into Colors,
// Counts and ColorHigh, sorted by colour. Counts wrap beyond 65,535.
void ColorStats(TSpriteGenerator& gen, uint8_t source);
// Colour c := item (byColor) or the low byte of Colors[item]; every pixel of
// TileA equal to c becomes newColor. An item outside the list does nothing.
void ReplaceColor(TSpriteGenerator& gen, uint8_t item, bool byColor, uint8_t newColor);
// Every colour of TileA that also occurs in tile becomes newColor in TileA;
// the colour statistics of TileA are fresh afterwards.
void RemoveSpriteColors(TSpriteGenerator& gen, const TSpriteTile& tile, uint8_t newColor);
// The sprite editor's colour list: one row per colour of TileA
// ("Цвет №" c " - " n " пикселов"); empty when there is no sprite.
void FillColorList(TSpriteGenerator& gen, TTextTable& list);
// The similarity rule of the palette statistics (see ChannelsSimilar).
bool GenChannelsSimilar(const TSpriteGenerator& gen, uint8_t a, uint8_t b, float tol);

// ---- preview pictures and test tiles ----

// Null unless HasSprite; else expands the colour list into TileB and returns
// the 64 x 64 picture of TileB (which 1) or TileA (which 2) with the
// generator's palette, as WriteTileBmp writes it; null for any other which.
// The caller owns it.
std::unique_ptr<TBitmap8> SpritePreviewBitmap(TSpriteGenerator& gen, uint8_t which);
// Null unless PictureLoaded is 1; else Picture with the generator's palette,
// as wide as the loaded file's rows (BmpInfoHeader.biWidth when it is between
// 1 and PictureWidth, else PictureWidth).
std::unique_ptr<TBitmap8> PicturePreviewBitmap(const TSpriteGenerator& gen);
// TileB's pixels := 16 x 16 squares of 4 x 4 pixels; square (row i, column j)
// has colour 16 i + j.
void PaletteTestTile(TSpriteGenerator& gen);
// Draws the decimal text of n centred on a 64 x 64 field in the drawer's
// default font: covered pixels textColor, the rest backColor, into TileB;
// TileB's Pass := 0.
void NumberTile(TSpriteGenerator& gen, int32_t n, uint8_t textColor, uint8_t backColor, ITextDrawer& drawer);

// ---- tile image writers (all use the generator's Palette) ----

inline constexpr size_t kTileBmpBytes = 5174;
inline constexpr size_t kTilePcxBytes = 9089;
// Size of a water strip PCX of frames frames.
inline constexpr size_t WaterStripPcxBytes(int frames) { return 128 + 2 * 4096 * static_cast<size_t>(frames) + 769; }

// The tile as an 8-bit BMP: TileB (which 1) or TileA (which 2); any other
// which writes the header and the palette only. The stream is overwritten
// from position 0 and holds exactly the picture afterwards.
void WriteTileBmp(const TSpriteGenerator& gen, TByteWriter& stream, uint8_t which);
// The tile as an 8-bit PCX appended to the stream; any other which writes no
// pixel data.
void WriteTilePcx(const TSpriteGenerator& gen, TByteWriter& stream, uint8_t which);
// The palette-cycled strip of 7 frames (14 with highQuality) as one PCX,
// appended to the stream.
void WriteWaterStripPcx(const TSpriteGenerator& gen, TByteWriter& stream, uint8_t which, bool highQuality);
// Picture as a BMP with the loaded headers, appended; nothing unless
// PictureLoaded is 1. The information header says what is written: 40
// bytes, a positive height (rows bottom row first) and, when the loaded one
// gave a number of colours, all 256 entries of Palette.
void WritePictureBmp(const TSpriteGenerator& gen, TByteWriter& stream);

// The same pictures written to files through an atomic replace: "" on
// success, else the failure (the previous file stays). SavePictureBmp writes
// no file and fails when no picture is loaded.
[[nodiscard]] std::string SaveTileBmp(const TSpriteGenerator& gen, const std::string& path, uint8_t which);
[[nodiscard]] std::string SaveTilePcx(const TSpriteGenerator& gen, const std::string& path, uint8_t which);
[[nodiscard]] std::string SaveWaterStripPcx(const TSpriteGenerator& gen, const std::string& path, uint8_t which,
                                            bool highQuality);
[[nodiscard]] std::string SavePictureBmp(const TSpriteGenerator& gen, const std::string& path);

// ---- tile composition and relief shading ----
//
// A class mask is a 64 x 64 tile whose pixels are class codes; composition
// paints each code with a sprite of the tileset:
//   0        the land sprite chosen for the tile
//   1        nothing: the base stays (the water sprite chosen, or the fill colour)
//   2 + i    BeachList[i] (2 the shore, 3, 4, ... the rings of shallow water)
//   50 + i   BandAList[i]
//   100 + i  BandBList[i]
//   other    nothing: the base stays
// The lists are applied in the order land, beach, BandA, BandB, so the later
// list wins where code ranges overlap; entries whose code would pass 255 are
// never used. Random choices draw from the calling thread's run-time random
// generator, which is seeded once per thread (seed it for repeatable tiles).

inline constexpr uint8_t kMaskLand = kPassLand;
inline constexpr uint8_t kMaskWater = kPassWater;
inline constexpr uint8_t kMaskBeachFirst = kPassShore;
inline constexpr uint8_t kMaskBandAFirst = 50;
inline constexpr uint8_t kMaskBandBFirst = 100;
inline constexpr int kReliefSize = 18;

// How relief shading varies the shade step of a 4 x 4 block.
enum class TReliefNoise : uint8_t {
  // Each block's step becomes 0 with chance 1/3 (kelvane).
  PerBlock,
  // No block-wide draw; each pixel draws Random(14): 0 takes step -1, 2 step
  // +1, 1, 3 and 4 step 0, 5 and above the block's step (dorwick).
  PerPixel,
};

// What FindShadeColor returns for a black colour (all channels 0).
enum class TBlackShade : uint8_t {
  // 0: black matches nothing (kelvane).
  None,
  // The first entry of 64..95, then 128..159, whose channels are all at most
  // Trunc(255 * tol); 0 when none (dorwick).
  DarkEntry,
};

// Composes the pixels of tile from the mask. fillMode 0 lays a random water
// sprite as the base (its Number, and its Animate byte when the mask has a
// pixel of code 1, go to tile); any other fillMode fills the base with
// fillColor. A land sprite on code 0 gives tile its Number. Animate starts at
// 0; Spare, Pass and Content are not touched; Number stays when no sprite
// gives one. tile may be the mask itself.
void ComposeTile(const TTileset& ts, const TSpriteTile& mask, uint8_t fillMode, uint8_t fillColor, TSpriteTile& tile);
// ComposeTile on bare 4096-byte pixel buffers (row by row).
void ComposeTilePixels(const TTileset& ts, const uint8_t* mask, uint8_t fillMode, uint8_t fillColor, uint8_t* pixels);
// ComposeTile into a zeroed record, then relief shading: every 4 x 4 block
// (i, j), i, j = 1..16, relief's first index the block row, gets a step
// v in -4..4 from its neighbours' heights (right, lower: +-1; lower-right:
// +-2; a slope falling through it downward or rightward: -1 each), and each
// of its pixels c becomes ShadeTable[c][5 + v] with chance 2/3. Without a
// built ShadeTable the pixels stay. tile receives the whole record.
// ComposeWithRelief2 of dorwick is noise = TReliefNoise::PerPixel.
void ComposeWithRelief(const TTileset& ts, const TSpriteTile& mask, const int8_t (&relief)[kReliefSize][kReliefSize],
                       uint8_t fillMode, uint8_t fillColor, TSpriteTile& tile,
                       TReliefNoise noise = TReliefNoise::PerBlock);

// Sizes ShadeTable to 256 rows of 10 and makes every row 0, c, c, ..., c
// (shading changes nothing).
void CountShadeColors(TTileset& ts);
// Fills columns 1..9 of rows 64..95 and 128..159: column 5 + v holds the
// terrain colour that stands for c changed by 10 v per cent, found with
// FindShadeColor at tolerance 0.1 and weaker changes towards 0 per cent when
// none is found. The search always ends: a colour that finds nothing even at
// 0 per cent (a black entry under TBlackShade::None) takes the first dark
// terrain entry (as TBlackShade::DarkEntry finds it), or itself. Column 5 of
// every row is c. Sizes the table first when CountShadeColors has not.
// BuildShadeTable2 of dorwick is black = TBlackShade::DarkEntry.
void BuildShadeTable(TTileset& ts, TBlackShade black = TBlackShade::None);
// Each channel c becomes c + Trunc(c * percent / 100), clamped to 0..255.
TRGBQuad ScaleColor(const TRGBQuad& color, int32_t percent);
// The first palette index in 64..95, then 128..159, whose three channels are
// each ChannelsSimilar to color's at tol; 0 when none. A black colour gives 0
// or the first dark entry (see TBlackShade). FindShadeColor2 of dorwick is
// black = TBlackShade::DarkEntry.
uint8_t FindShadeColor(const TTileset& ts, const TRGBQuad& color, float tol, TBlackShade black = TBlackShade::None);

// ---- coast tile generator ----

// The rules in which the two programs' coast tiles differ; the defaults are
// kelvane's. dorwick's GenerateCoastTile2 is kDorwickCoastRules.
struct TCoastRules {
  // The census of CellGrid counts class 2 as land instead of coast.
  bool ShoreCountsAsLand = false;
  // Dominant is 1 when more than WaterOver cells of CellGrid are water (1 or
  // 3), then 0 when more than LandOver are land; else 2.
  int32_t WaterOver = 120;
  int32_t LandOver = 120;
  TReliefNoise Noise = TReliefNoise::PerBlock;
};
inline constexpr TCoastRules kKelvaneCoastRules{};
inline constexpr TCoastRules kDorwickCoastRules{true, 200, 180, TReliefNoise::PerPixel};

// The tileset a caller with a collection generates coast tiles with: the
// collection's current one, else its first; null when there is none.
const TTileset* CoastTileset(const TTilesetCollection* tilesets);
// The same tileset as the collection holds it, so that a run can keep it
// while the collection changes; null when there is none.
PTileset CoastTilesetEntry(const TTilesetCollection* tilesets);

// Turns gen's Neighbourhood (32 x 32 input classes, first index the column:
// 0 land, 1 deep water, 2 shore, 3 shallow water, 50 land next to the shore),
// CellGrid (its central 16 x 16) and Relief into ClassMask (codes: 0 land,
// 1 deep water, 2 shore, 3..15 water rings, 20 water no ring reached,
// 50 + i / 100 + i land bands when ts has band sprites), TileA (the mask
// composed with ts over a water sprite and shaded with Relief; Content 0 all
// land, 1 all water, 2 mixed; Pass := Dominant) and Dominant. ClassMask's
// Spare is 1, Pass Dominant, Animate and Content those of TileA. ts's
// ShadeTable should be built (CountShadeColors, BuildShadeTable) before tiles
// are generated; ts is only read. Safe to run in several threads at once,
// each with its own gen.
void GenerateCoastTile(TSpriteGenerator& gen, const TTileset& ts, const TCoastRules& rules = kKelvaneCoastRules);

inline constexpr uint8_t kMakeCoastMaskMode = 200;

// Renders a stored tile description: classes is 32 x 32 bytes (the
// neighbourhood, first index the column), its central 16 x 16 the cell grid;
// the relief is flat; the tile is generated with ts. mode 0: pixels := the
// generated tile; mode 200: the class mask; any other mode:
// ComposeTilePixels(ts, mask, mode, fillColor).
void MakeCoastTile(const TTileset& ts, const uint8_t* classes, uint8_t mode, uint8_t fillColor, uint8_t* pixels);

// ---- maket pipeline ----
//
// The maket (12 x 12, 0 land and 1 water) is refined through Level12,
// Level24, Level48, Level96 and Level192 (each doubled from the one before:
// a cell becomes a 2 x 2 block) into one composed tile. Level codes: 0 land,
// 1 water, 2 shore, 3..10 rings of shallow water. The central third of each
// level (indexes n/3 .. 2n/3 - 1) is the part that becomes the tile.
//
// The passes visit the cells whose two indexes lie in 1..n - 2, first index
// in the outer loop: a cell equal to from whose 3 x 3 block (the cell
// included) holds at least need cells equal to neighbour changes.
// MaketPass12 works in place (a changed cell counts for the cells visited
// after it); the others read the level as it was before the pass.
void MaketPass12(TSpriteGenerator& gen, uint8_t from, int need, uint8_t neighbour, uint8_t to);
void MaketPass24(TSpriteGenerator& gen, uint8_t from, int need, uint8_t neighbour, uint8_t to);
void MaketPass48(TSpriteGenerator& gen, uint8_t from, int need, uint8_t neighbour, uint8_t to);
void MaketPass96(TSpriteGenerator& gen, uint8_t from, int need, uint8_t neighbour, uint8_t to);
// A qualifying cell becomes a when RunTimeRandom(2) is 0, else b.
void MaketPass192(TSpriteGenerator& gen, uint8_t from, int need, uint8_t neighbour, uint8_t a, uint8_t b);

// Runs the pipeline from startStage to stopStage. Stages:
//   [1] Level12 eroded (land among five or more water cells becomes water)
//       and Dominant from the central 4 x 4 (0 with 8 or more land cells,
//       then 1 with 8 or more water cells, else 2); stop when stopStage <= 1;
//       Level24 doubled; stop when stopStage <= 2;
//   [2] Level24's three passes, Level48 doubled and its seven passes;
//   [3] stop when stopStage <= 3; Level96 doubled;
//   [4] Level96's five passes; stop when stopStage <= 5; Level192 doubled;
//   [5] the shore jitter and the rings 3..10; stop when stopStage <= 6;
//   [6] TileA's pixels from the central third of Level192, painted with the
//       sprites of CoastTileset(tilesets): a random water sprite everywhere,
//       a random land sprite on class 0, BeachList[i] on class 2 + i (each
//       loaded with GenLoadSRCBitmap without regeneration and read from
//       TileB); TileA's other bytes stay. Skipped without a tileset.
// startStage 1..6 enters at that stage (later entries pass over the earlier
// stops); any other value first copies Maket into Level12 and enters at 1.
// The random generator of the thread is reseeded from the clock, or with
// seed when one is given (repeatable runs).
void GenerateFromMaket(TSpriteGenerator& gen, const TTilesetCollection* tilesets, uint8_t stopStage,
                       uint8_t startStage, std::optional<uint64_t> seed = std::nullopt);

// The picture of level 0 (all of Maket) or of the central window of Level12
// (1), Level24 (2), Level48 (3), Level96 (4) or Level192 (5), width x height
// pixels: aqua, then every cell of the n x n window filled over
// [W a / n, W (a + 1) / n) x [H b / n, H (b + 1) / n) in its class colour
// (0 green, 1 aqua, 2 maroon, 3 blue, others yellow); levels 0..3 also get
// black grid lines at (W - 1) k / n and (H - 1) k / n, k = 0..n - 1, drawn
// in k order, each row before its column; on level 0 the lines k = 4 and
// k = 8 are blue. Other levels give the aqua picture; a size below 1 gives
// an empty one.
TBitmapRGB DrawMaketLevel(const TSpriteGenerator& gen, int level, int width, int height);

// ---- picture import and palette fitting ----

inline constexpr const char* kOutOfRange = "Out of range";
inline constexpr const char* kPaletteFull =
    "Не получается. В картинке больше цветов цем свободных мест в палитре данной карты. Уменьште число цветов в "
    "картинке (хотя бы до 64-70 штук).\r\nNot possible. Bitmap has more colors than free cells in KVO palette. You "
    "may load other KVO map or decrease colors in BMP file (no more than 64, but i think you may try 75).";
// Value of Colors[c] for a picture colour that has no slot yet.
inline constexpr uint16_t kNoSlot = 300;

// Reads an uncompressed 8-bit BMP from the stream's remaining bytes
// (ReadBmp8Layout, platform/Bmp8.h) into gen's Picture ([x][y],
// PictureWidth the row length padded to a multiple of 4, so the padding
// bytes become columns), BmpFileHeader (pixel offset stored as 1078),
// BmpInfoHeader, BmpPalette and Palette (the colour table: colours-used
// entries, 256 when 0; the rest black). Bottom-up and top-down (negative
// height) files are read. The layout is checked before anything is read: a
// file that is not a BMP, not 8 bits per pixel or compressed gives
// kNot256ColorBmp; a colour table or pixel data that does not lie in the
// bytes gives a message saying so. PictureLoaded := 0 first and 1 on
// success; on failure the other fields are left as they were. progress
// (optional) shows "Loading n %" every 11 rows.
[[nodiscard]] std::string ReadBmp256(TSpriteGenerator& gen, TByteReader& stream, IProgress* progress = nullptr);
// ReadBmp256 of a file; a missing file only clears PictureLoaded and gives "".
[[nodiscard]] std::string LoadBmp256(TSpriteGenerator& gen, const std::string& fileName,
                                     IProgress* progress = nullptr);

// Remaps Picture's colours into slots of mapPalette and rebuilds Palette.
// The caller prepares Colors[c] = kNoSlot for the 256 picture colours and
// Counts[s] != 0 for every free slot s (64..159). A colour takes the last
// entry of 33..63 or 160..223 equal to it, else the last of 160..223 similar
// to it (tolerance 0.05), else the last free slot. Out of slots: the message
// kPaletteFull goes to messages and the result is false (the pixels and
// slots assigned so far stay). Missing entries of Colors and Counts count as
// kNoSlot and not free. progress (optional) shows "Processing n %".
[[nodiscard]] bool FitPictureToPalette(TSpriteGenerator& gen, const TPalette& mapPalette,
                                       IMessageSink* messages = nullptr, IProgress* progress = nullptr);

// Copies the window at (x, y) of Picture into TileA: 64 x 64 pixels with
// scale 1; with scale s >= 2, 64 div s pixels a side, each enlarged to s x s
// (pixels beyond s * (64 div s) stay). CutX := x, CutY := y always. A window
// outside the picture leaves TileA, gives kOutOfRange to messages and false.
bool CutSpriteFromPicture(TSpriteGenerator& gen, int32_t x, int32_t y, uint8_t scale,
                          IMessageSink* messages = nullptr);

// Fills Picture ((PictureWidth + 1) x (PictureHeight + 1) cells, the sizes
// set by the caller) with a dithered texture of TileA's most frequent colour
// and the colour that led before it.
void MakeTwoColorTexture(TSpriteGenerator& gen);

