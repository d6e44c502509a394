#pragma once
// The tile record, grid points and the small shared routines of both programs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Bitmap.h"

inline constexpr int kMapSize = 112;           // cells per side of a game map
inline constexpr int kMapCells = kMapSize * kMapSize;
inline constexpr int kTileSize = 64;           // pixels per side of a tile
inline constexpr int kTilePixels = kTileSize * kTileSize;

// Pass types of a tile. The land, water and shore codes are the terrain
// codes of both programs: the sprite classes of a tileset and the codes of
// class masks take their values from these.
enum : uint8_t { kPassLand = 0, kPassWater = 1, kPassShore = 2, kPassBlocked = 3 };

// One 64 x 64 tile; files that store whole tile records store exactly this
// layout (4104 bytes, little-endian).
struct TSpriteTile {
  uint8_t Pixels[kTileSize][kTileSize];  // [row][column], row 0 at the top
  uint8_t Spare;
  uint8_t Pass;     // 0 land, 1 water, 2 shore, 3 blocked
  uint8_t Animate;  // 1 normal, 0 not animated
  uint8_t Content;  // 0 all land, 1 all water, 2 mixed; duplicate mark while optimising
  int32_t Number;   // running number inside a tileset; scratch while optimising
};
static_assert(sizeof(TSpriteTile) == 4104);
static_assert(offsetof(TSpriteTile, Spare) == 4096);
static_assert(offsetof(TSpriteTile, Pass) == 4097);
static_assert(offsetof(TSpriteTile, Animate) == 4098);
static_assert(offsetof(TSpriteTile, Content) == 4099);
static_assert(offsetof(TSpriteTile, Number) == 4100);

// A tile with every byte zero.
TSpriteTile EmptySpriteTile();

struct TGridPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// Selected item of a scale list to render step: 0->1, 1->2, ... 6->64, else 16.
uint8_t FlagOfIndex(uint8_t index);
TGridPoint MakePoint(int32_t x, int32_t y);
bool PointsEqual(const TGridPoint& a, const TGridPoint& b);

// Sum of the 4096 pixel bytes: a pre-filter for equality only.
int32_t SpriteByteSum(const TSpriteTile& tile);
bool Tiles64Equal(const uint8_t* a, const uint8_t* b);  // 4096 bytes each
bool Tiles32Equal(const uint8_t* a, const uint8_t* b);  // 1024 bytes each
// Equal pixels and equal Pass; the other bytes are not compared.
bool SpritesEqual(const TSpriteTile& a, const TSpriteTile& b);

// Whether two channel values are similar at tolerance tol: with lo <= hi,
// d = 0 when both are 0, hi / 255 when only lo is 0, else 1 - lo / hi; similar
// when d <= tol. Computed in double.
bool ChannelsSimilar(uint8_t a, uint8_t b, double tol);

// Cleans an edit's text into a number text: digits, the first '.' or ',' as
// ',', a '-' only while the result is empty; an empty result gives def.
std::string NumericText(const std::string& s, const std::string& def);
