#pragma once
// The lossy step of the map optimisation: coarser sprites, so that more of
// them become equal and merge.
#include <cstdint>

#include "mapmodel/QTNKvoMap.h"

// Cuts each of the first SpriteCount sprites of gm into blocks of block x
// block pixels and gives every pixel of a block the value of the block's
// top-left pixel. block is 2, 4 or 8; any other value changes nothing.
void CoarsenSprites(TKvoMap& gm, int block);
