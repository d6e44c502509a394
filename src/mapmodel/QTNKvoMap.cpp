/*
 * Makes empty maps and grids, looks up a cell's pass type and edits the sprite table, keeping
 * Sprites, PassTable, SpriteCount and the cell indices in step.
 */
#include "mapmodel/QTNKvoMap.h"

PKvoMap NewKvoMap() { return std::make_shared<TKvoMap>(); }

uint8_t CellPass(const TKvoMap& gm, int x, int y) {
  if (!gm.Loaded || x < 0 || y < 0 || x >= kMapSize || y >= kMapSize) return kPassBlocked;
  uint16_t index = gm.Cell(x, y);
  if (index >= gm.SpriteCount || index >= gm.PassTable.size()) return kPassBlocked;
  return gm.PassTable[index];
}

int32_t AddSprite(TKvoMap& gm, const TSpriteTile& tile) {
  // Records beyond SpriteCount do not count: the new sprite takes slot SpriteCount and anything
  // after it is cut.
  size_t n = gm.SpriteCount;
  gm.Sprites.resize(n + 1);
  gm.PassTable.resize(n + 1);
  gm.Sprites[n] = tile;
  gm.PassTable[n] = tile.Pass;
  ++gm.SpriteCount;
  return static_cast<int32_t>(n);
}

void ReplaceTileIndex(TKvoMap& gm, uint16_t from, uint16_t to) {
  if (from == to) return;
  int w = std::min<int>(gm.ViewWidth, kMapSize), h = std::min<int>(gm.ViewHeight, kMapSize);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (gm.Cell(x, y) == from) gm.Cell(x, y) = to;
}

void DeleteSprite(TKvoMap& gm, uint16_t index) {
  if (index >= gm.SpriteCount) return;
  uint16_t last = --gm.SpriteCount;
  // With 10 sprites and index 3, cells holding 9 become 3 and sprite 9 moves to slot 3. Cells that
  // already held 3 now show the moved sprite.
  ReplaceTileIndex(gm, last, index);
  if (last < gm.Sprites.size()) gm.Sprites[index] = gm.Sprites[last];
  if (last < gm.PassTable.size()) gm.PassTable[index] = gm.PassTable[last];
  gm.Sprites.resize(last);
  gm.PassTable.resize(last);
}

std::unique_ptr<TMapGrid> NewMapGrid(int32_t w, int32_t h) {
  auto grid = std::make_unique<TMapGrid>();
  if (w > 0 && h > 0) grid->Cells.assign(static_cast<size_t>(w), std::vector<uint8_t>(static_cast<size_t>(h), 0));
  return grid;
}
