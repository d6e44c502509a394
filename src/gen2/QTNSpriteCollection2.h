#pragma once
// dorwick's pictures of tileset sprites: a sprite as an 8-bit BMP with the
// marker colours in palette entries 0..4, and the painting of a rendered
// template picture with the textures of a tileset.
#include <cstdint>
#include <memory>

#include "gen2/QMapGen2Picture.h"
#include "platform/Bitmap.h"
#include "platform/Streams.h"
#include "tilesets/QTNSpriteCollection.h"

// Class lists by number.
enum : uint8_t { kListWater = 0, kListLand = 1, kListBandA = 2, kListBeach = 3, kListBandB = 4 };

// The tileset's palette with entries 0..4 replaced by the marker colours
// grey, green, blue, dark blue and red.
TPalette MarkerPalette(const TTileset& ts);

// Appends sprite index of list (a freshly expanded texture for a colour mix)
// to stream as a 5174-byte 8-bit BMP with the marker palette. False, writing
// nothing, when the list has no such entry.
bool SpriteToBmp(const TTileset& ts, TByteWriter& stream, uint8_t list, int32_t index);
// The same picture decoded; null when SpriteToBmp fails.
std::unique_ptr<TMapPicture> TilesetSpriteBitmap(const TTileset& ts, uint8_t list, int32_t index);
// The palette index standing for sprite 0 of a list: a raw sprite's centre
// pixel, a colour mix's second colour (its first when it has one only); 0
// when the list is empty.
uint8_t ListRepresentativeColour(const TTileset& ts, uint8_t list);

// Repaints a rendered template picture in place (water cyan 0x00FFFF, land
// green 0x008000, each also in the byte order with red and blue exchanged):
// water pixels with the first
// water sprite, land pixels with the first land sprite, and one edge pixel
// (first BandA sprite, else first beach sprite) where a row changes between
// water and land. Without a texture the plain colours of the lists are used.
void PaintTemplateTextures(TBitmapRGB& bitmap, const TTileset& ts);
