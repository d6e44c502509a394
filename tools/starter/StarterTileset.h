#pragma once
// The starter tileset: a complete tileset for a fresh program folder, drawn
// from tileable procedural textures. The same seed always gives the same
// tileset, byte for byte.
//
// Palette layout (indexes):
//   0          black, used by no sprite
//   64..74     grass ramp        75..85   meadow (dark green) ramp
//   86..95     earth ramp
//   96..109    deep water, one colour cycle of 14
//   110..113   still deep water
//   114..116   surf cycle of 3   117..122 shallow water cycle of 6
//   123..127   medium water cycle of 5
//   128..138   sand ramp         139..149 rock ramp
//   150..159   dry grass ramp
//   160        red (map text outline), 207 white
//   every other entry black and unused, free for derived shades.
// Each ramp is one hue in brightness steps of 15 %; sprites use its entries
// from kStarterShadeMargin to Count - 1 - kStarterShadeMargin, so brightening
// or darkening by up to 40 % finds a close entry in 64..95 or 128..159. No
// ramp holds black.
#include <cstdint>
#include <string>

#include "platform/Bitmap.h"
#include "tilesets/QTNSpriteCollection.h"

inline constexpr uint32_t kStarterSeed = 1109;
inline constexpr const char* kStarterName = "Starter";

struct TStarterRamp {
  uint8_t First;  // palette index of the darkest entry
  uint8_t Count;
  uint8_t Base;   // offset of the entry the textures centre on
};

inline constexpr int kStarterShadeMargin = 3;
inline constexpr TStarterRamp kGrassRamp{64, 11, 6};
inline constexpr TStarterRamp kMeadowRamp{75, 11, 6};
inline constexpr TStarterRamp kEarthRamp{86, 10, 5};
inline constexpr TStarterRamp kSandRamp{128, 11, 7};
inline constexpr TStarterRamp kRockRamp{139, 11, 6};
inline constexpr TStarterRamp kDryGrassRamp{150, 10, 5};

// A run of palette entries that the water animation cycles.
struct TStarterCycle {
  uint8_t First;
  uint8_t Count;
};
inline constexpr TStarterCycle kDeepCycle{96, 14};
inline constexpr TStarterCycle kSurfCycle{114, 3};
inline constexpr TStarterCycle kShallowCycle{117, 6};
inline constexpr TStarterCycle kMediumCycle{123, 5};
inline constexpr uint8_t kStillWaterFirst = 110;  // 4 entries
inline constexpr uint8_t kTextRed = 160;
inline constexpr uint8_t kWhite = 207;

TPalette StarterPalette();
// The whole tileset; FileName is empty, sprites are numbered as a read numbers them.
TTileset MakeStarterTileset(uint32_t seed = kStarterSeed);
// The starter tileset with its shade tables built (CountShadeColors,
// BuildShadeTable), made once; for code that only reads it.
const TTileset& ShadedStarterTileset();

// For looking at it: every sprite list as a row of tiles and the obstacles
// in their cell layout, on a grey ground.
TBitmap8 StarterContactSheet(const TTileset& ts);
// A patch of terrain (tilesW x tilesH tiles) painted from the tileset the
// way the coast bands of a generated map lay out: water, shallow rings,
// beach, the two shore bands, land and a few obstacles.
TBitmap8 StarterTerrainPreview(const TTileset& ts, int tilesW, int tilesH, uint32_t seed);
