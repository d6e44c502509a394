#pragma once
// What kelvane's tileset page works out without its window: the sprite
// under a point of the map's sprite sheet, colour numbers typed into edits,
// the class the class radios give an added sprite, the palette report, the
// tile-cache statistics, the fitting tables of a picture import, the size up
// to which the obstacle editor draws its picture, and two of the page's
// messages.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bitmap.h"

struct TMapGenerator;
struct TSpriteGenerator;

// The map sprites box shows the map's sprite sheet: 3 sprites a row, each
// in a 65-pixel cell (the sprite and a one-pixel gap).
inline constexpr int32_t kSheetPerRow = 3;
inline constexpr int32_t kSheetPitch = 65;
// The number of the sprite whose cell holds (x, y): (x div 65) + 3 (y div
// 65). -1 for a negative point and for one right of the three columns
// (x >= 195), which would name the next row's first sprite.
int32_t MapSpriteAt(int32_t x, int32_t y);

// A colour number typed into an edit (read as EditNumber with default "0");
// none for a number outside 0..255.
std::optional<uint8_t> ColourNumber(const std::string& text);

// The sprite editor's class radios as they are checked.
struct TClassRadios {
  bool Water = false, Beach = false, Land = false, BlackBeach = false, GreenBeach = false;
};
// The class of an added sprite: 0, then, tested in this order, green beach
// 5, black beach 4, water 1, beach 2, land 0: the last checked one wins (the
// mountain radio leaves 0).
uint8_t AddedSpriteClass(const TClassRadios& radios);

// The entries of a palette whose four bytes are all 0.
int32_t FreePaletteEntries(const TPalette& palette);
// The palette report: the free entries of the map's palette and of its
// shading palette (the same Russian text in every language).
std::string PaletteReportText(int32_t mapFree, int32_t shadeFree);

// The tile-cache statistics of "CacheStatistic": five lines (the same text
// in every language).
std::string CacheStatisticText(const TMapGenerator& gen);

// The obstacle editor draws its picture (64 x 64 pixels a cell) only up to
// this many pixels; a larger obstacle is edited and saved all the same.
inline constexpr int64_t kMaxObstaclePicturePixels = int64_t(16) << 20;
bool ObstaclePictureFits(int32_t width, int32_t height);

// The fitting tables of a picture loader before FitPictureToPalette: no
// picture colour has a slot yet, slots 64..95 and 128..159 are free, the
// colour count is 255.
void PreparePictureFitting(TSpriteGenerator& loader);

// An obstacle too large to draw, in the message language.
std::string ObstacleTooLargeText(int32_t width, int32_t height);
// The picture import without a loaded map, in lang (0 English, 1 Russian,
// 2 slang, which reads the Russian text).
std::string OpenMapFirstText(uint8_t lang);
