#pragma once
// Tileset fixtures shared by the tests.
#include <cstdint>

#include "tilesets/QTNSpriteCollection.h"

// A raw sprite of class cls whose pixels follow from seed.
TSRCBitmap MakeRawSprite(uint32_t seed, uint8_t cls, bool animated);
// A colour mix of class cls with the given entries (colour, weight).
TSRCBitmap MakeMixSprite(uint8_t cls, std::initializer_list<std::pair<uint8_t, uint16_t>> entries, bool animated);
// An obstacle of w x h cells with one tile per listed cell (pass 3).
TSRCObtacle MakeObstacle(uint16_t w, uint16_t h, std::initializer_list<TGridPoint> cells, uint32_t seed);
// A tileset with sprites in every list (raw and mixed, animated and not),
// two obstacles and a palette that follows from seed.
TTileset MakeTestTileset(uint32_t seed = 1);
// The bytes of one tileset record.
std::vector<uint8_t> TilesetRecordBytes(TTileset ts);
// The starter tileset (made once per test program; the same as the one the
// build writes into the program folder).
const TTileset& StarterTilesetFixture();
// A one-tileset collection holding a fresh copy of the starter tileset, its
// current tileset.
PTilesetCollection StarterCollectionFixture();
// Appends a tileset of one plain water sprite of colour water and one plain
// land sprite of colour land to coll and makes it current.
void AddPlainTileset(TTilesetCollection& coll, TRGBQuad water, TRGBQuad land);
