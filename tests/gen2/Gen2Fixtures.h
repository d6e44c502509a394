#pragma once
// Small fixtures of dorwick's tests: a generated map with its tile types and
// a tileset that only carries a palette.
#include <cstdint>
#include <random>

#include "gen2/QMapGen2MapGenerator.h"
#include "support/TestSupport.h"

// A w x h map with `types` tile types (tile i from MakeTestTile(seed + i),
// pass type i % 4); cell (x, y) uses type (x + y * w) % types.
inline TMapGen2 MakeGen2Map(int w, int h, int types, uint32_t seed = 1) {
  TMapGen2 gen;
  gen.Width = w;
  gen.Height = h;
  for (int i = 0; i < types; ++i) {
    TMapGen2Items& item = gen.Items.emplace_back();
    item.PassType = static_cast<uint8_t>(i % 4);
    item.Tile = MakeTestTile(seed + static_cast<uint32_t>(i), item.PassType);
  }
  gen.ItemHigh = types - 1;
  gen.ItemCapacity = types - 1;
  gen.TileMap.assign(w + 1, std::vector<int32_t>(h + 1, 0));
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) gen.TileMap[x][y] = types ? (x + y * w) % types : 0;
  return gen;
}

inline TTileset MakePaletteTileset(uint32_t seed = 5) {
  TTileset ts;
  std::mt19937 rng(seed);
  for (auto& q : ts.Palette) q = MakeRGBQuad(rng() & 0xFF, rng() & 0xFF, rng() & 0xFF);
  return ts;
}
