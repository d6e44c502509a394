/*
 * Blocks are flattened in place, sprite by sprite, so the detail lost here cannot be restored from
 * gm afterwards.
 */
#include "mainwindow/CoarsenSprites.h"

#include <algorithm>
#include <cstring>

void CoarsenSprites(TKvoMap& gm, int block) {
  if (block != 2 && block != 4 && block != 8) return;
  // The smaller bound keeps the loop inside Sprites when SpriteCount is larger.
  const size_t n = std::min<size_t>(gm.SpriteCount, gm.Sprites.size());
  for (size_t k = 0; k < n; ++k) {
    auto& pixels = gm.Sprites[k].Pixels;
    for (int y = 0; y < kTileSize; y += block)
      for (int x = 0; x < kTileSize; x += block) {
        const uint8_t v = pixels[y][x];
        for (int j = 0; j < block; ++j) std::memset(&pixels[y + j][x], v, static_cast<size_t>(block));
      }
  }
}
