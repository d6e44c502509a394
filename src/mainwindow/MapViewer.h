#pragma once
// The map viewer's rules that need no window: where the picture sits in its
// box, which cell a box position shows, the pass-colour overlay and the
// preview sizes.
#include <cstdint>
#include <memory>

#include "mapmodel/QTNKvoMap.h"

// How far the picture may be pulled away from an edge of the box.
inline constexpr int32_t kMapViewMargin = 50;

// Where the picture starts in one direction of the box: centred when the box
// is larger than the picture, else offset kept within
// [box - picture - 50, 50], so at most 50 pixels of background show beside
// either edge. The drag and the paint both place the picture by this rule.
int32_t MapViewOffset(int32_t offset, int32_t box, int32_t picture);

// The cell under box position pos in one direction: trunc((pos - offset) *
// cells / picture), cells being the map's working size (ViewWidth or
// ViewHeight). 0 for a picture without pixels.
int32_t MapViewCell(int32_t pos, int32_t offset, int32_t cells, int32_t picture);

// The shade variant of a pass type in the overlay: land 0 -> 0, water 1 ->
// 3 (blue), shore 2 -> 1 (pale), blocked 3 -> 2 (red); anything else 0.
uint8_t PassShade(uint8_t pass);

// Fills overlay, made anew when missing or not ViewWidth x ViewHeight, with
// the shade of every cell's sprite (x outer, y inner); a cell whose sprite
// has no pass-table entry, or is not below SpriteCount, gets 0.
void FillPassOverlay(const TKvoMap& gm, std::unique_ptr<TMapGrid>& overlay);

// The step of a preview size item: 1, 2, 4, 8, 16, 32 or 64 for the items
// 0 to 6 ("7168x7168 (100%)" ... "112x112 (1%)"); any other item (none
// selected) 64, the smallest.
uint8_t PreviewStep(int32_t item);
