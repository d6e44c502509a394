#pragma once
// Palette statistics of a game map and the shading palette of the pass
// overlay: colour use, groups of similar colours, the pale, red and blue
// variants and their placement into the palette entries no sprite uses.
//
// ColorCounts and SimilarColors of the map hold what ColorHistogram and
// BuildSimilarColors find; PrepareShadingPalette uses them as scratch and
// empties them again. The reports (BlankedPalette, DerivedPalette,
// PaletteStatistics) read the map only.
#include <cstdint>

#include "mapmodel/QTNKvoMap.h"
#include "platform/Bitmap.h"
#include "platform/Interfaces.h"

// Pass filter of ColorHistogram that counts every sprite.
inline constexpr uint8_t kAllPassTypes = 10;
// "first" / "last" of ColorHistogram: the first or the last sprite.
inline constexpr uint16_t kWholeSpriteRange = 0xFFFF;

// Shade kinds of DerivedPalette.
enum : uint8_t { kShadeCopy = 0, kShadePale = 1, kShadeRed = 2, kShadeBlue = 3 };

// ColorCounts := the pixel count per colour of the sprites first..last whose
// pass type equals passFilter (kAllPassTypes: every sprite). Nothing when the
// map is not Loaded.
void ColorHistogram(TKvoMap& gm, uint8_t passFilter, uint16_t first, uint16_t last);

// The map's palette with every entry that no sprite pixel uses set to zero;
// the map is not changed.
TPalette BlankedPalette(const TKvoMap& gm);
// Sets every palette entry of the map that no sprite uses to zero: a later
// save writes those entries as black. ColorCounts is left holding the
// histogram of all sprites.
void BlankSpareColors(TKvoMap& gm);

// Groups similar colours of palette (the map's palette blanked as by
// BlankedPalette, passed in so the map's own palette stays): SimilarColors
// row j lists the colours similar to j, ColorCounts[j] counts them. Nothing
// when the map is not Loaded.
void BuildSimilarColors(TKvoMap& gm, double tol, const TPalette& palette);

// out := the map's palette (kind 0) or its pale (1), red (2) or blue (3)
// variant; the fourth byte of every entry is 0. Nothing when not Loaded.
void DerivedPalette(const TKvoMap& gm, uint8_t kind, TPalette& out);
// The variant of one colour (kinds 1 to 3; any other kind returns it as it is).
TRGBQuad DerivedColor(TRGBQuad c, uint8_t kind);

// Builds ShadePalette and the pale, red and blue remap tables once per
// loaded map. Returns true when they are ready; false (after the complaint
// through messages, when given) when the palette has too few free entries.
// ShadingReady is set by the first call, whatever comes of it: a failed map
// is not tried (nor complained about) again, and later calls return true
// with the tables the failure left (every remap entry 256 long, shades at
// entry 0, ShadePalette the map's palette). The map's own palette is not
// changed.
bool PrepareShadingPalette(TKvoMap& gm, IMessageSink* messages);

// The colour-usage report: 258 rows of 8 columns (used colours, an empty row,
// one row per palette entry with its total count, its counts on water,
// shore, land and blocked sprites, its similar colours). Nothing when the map
// is not Loaded. The map is not changed (its scratch tables neither).
void PaletteStatistics(const TKvoMap& gm, TTextTable& list);

// The complaint of PrepareShadingPalette.
inline constexpr const char* kShadingPaletteComplaint =
    "Что это за карта? кто вас блин учил карты КВО делать? она мне не нравится. Результат будет, но некрасивый";
