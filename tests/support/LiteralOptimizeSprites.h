#pragma once
// The sprite merge written step by step on the map itself: the reference
// that OptimizeSprites must match exactly (tests and benchmarks).
#include <atomic>
#include <string>
#include <vector>

#include "mapmodel/QTNKvoMap.h"
#include "platform/Interfaces.h"

// Returns the number of cells whose index was out of range (each of which
// the literal merge reports on its own), or -1 when the stop request ended it.
inline int LiteralOptimizeSprites(TKvoMap& gm, IProgress* progress, const std::atomic<bool>* abort) {
  if (!gm.Loaded) return 0;
  gm.SpriteCount = static_cast<uint16_t>(gm.Sprites.size());
  for (size_t i = 0; i < gm.SpriteCount; ++i) gm.Sprites[i].Number = SpriteByteSum(gm.Sprites[i]) + gm.Sprites[i].Pass;
  const int start = gm.SpriteCount;
  int lastShown = -1;
  for (int s = 0; s < start; ++s) {
    if (s >= gm.SpriteCount) continue;
    bool any = false;
    for (int j = s + 1; j < gm.SpriteCount; ++j) {
      gm.Sprites[j].Content = 0;
      if (gm.Sprites[j].Number == gm.Sprites[s].Number && SpritesEqual(gm.Sprites[s], gm.Sprites[j])) {
        gm.Sprites[j].Content = 1;
        any = true;
      }
    }
    if (any) {
      for (int j = gm.SpriteCount - 1; j >= s + 1; --j) {
        if (gm.Sprites[j].Content != 1) continue;
        ReplaceTileIndex(gm, static_cast<uint16_t>(j), static_cast<uint16_t>(s));
        DeleteSprite(gm, static_cast<uint16_t>(j));
      }
    }
    if (abort && abort->load()) return -1;
    if (progress) {
      int p = s * 100 / gm.SpriteCount;
      if (p != lastShown) {
        lastShown = p;
        progress->SetCaption("Optimize... " + std::to_string(p) + " %");
        progress->ProcessMessages();
      }
    }
  }
  for (size_t i = 0; i < gm.SpriteCount; ++i) gm.Sprites[i].Number = 0;
  int outOfRange = 0;
  for (int y = 0; y < std::min<int>(gm.ViewHeight, kMapSize); ++y)
    for (int x = 0; x < std::min<int>(gm.ViewWidth, kMapSize); ++x) {
      if (gm.Cell(x, y) < gm.SpriteCount) ++gm.Sprites[gm.Cell(x, y)].Number;
      else ++outOfRange;
    }
  for (int i = gm.SpriteCount - 1; i >= 0; --i)
    if (gm.Sprites[i].Number == 0) DeleteSprite(gm, static_cast<uint16_t>(i));
  return outOfRange;
}
