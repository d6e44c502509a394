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
#include <string>
#include <vector>

#include "mapmodel/QKvoGTypes.h"
#include "platform/Bitmap.h"
#include "platform/Interfaces.h"
#include "platform/Streams.h"
#include "tilesets/QTNSpriteCollection.h"

// File header of an 8-bit BMP as the picture loader keeps it (14 bytes in files).
struct TBitmapFileHeader {
  uint16_t bfType = 0;
  uint32_t bfSize = 0;
  uint16_t bfReserved1 = 0;
  uint16_t bfReserved2 = 0;
  uint32_t bfOffBits = 0;
};

// Information header of a BMP (40 bytes in files).
struct TBitmapInfoHeader {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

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
  std::vector<std::vector<uint8_t>> Picture;  // [x][y]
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
inline constexpr size_t kBmpHeaderBytes = 1078;  // file header, information header and palette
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
// Picture as a BMP with the loaded headers, appended; nothing unless PictureLoaded is 1.
void WritePictureBmp(const TSpriteGenerator& gen, TByteWriter& stream);

// The same pictures written to files through an atomic replace: "" on
// success, else the failure (the previous file stays). SavePictureBmp writes
// no file and fails when no picture is loaded.
std::string SaveTileBmp(const TSpriteGenerator& gen, const std::string& path, uint8_t which);
std::string SaveTilePcx(const TSpriteGenerator& gen, const std::string& path, uint8_t which);
std::string SaveWaterStripPcx(const TSpriteGenerator& gen, const std::string& path, uint8_t which,
                              bool highQuality);
std::string SavePictureBmp(const TSpriteGenerator& gen, const std::string& path);

// ---- the program's shared generator ----

// Plugs the program's shared generator into the map model's hooks: NewKvoMap
// with a generator replaces shared by a new one, and a loaded WRL's palette
// becomes its Palette. shared must outlive the hooks (or be unplugged by
// clearing KvoMapHooks()).
void PlugSharedSpriteGenerator(PSpriteGenerator& shared);
