// A WRX map turned into a game map.
#include <cstring>

#include "mapmodel/QWRXMap.h"
#include "platform/Messages.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

constexpr int32_t kMaxSprites = 0xFFFF;
constexpr int kDescriptionCentre = 3 * 32 + 3;  // the class at row 3, column 3 of a description
constexpr uint8_t kObstacleClass = 5;

// Plain land, water and shore tiles composed from uniform class masks with
// the map's tileset; false when the node has no tileset to compose with.
bool MakePlainTiles(TWRXMap& node, uint8_t (&plain)[3][kTilePixels]) {
  if (!node.Tilesets || node.Tilesets->Items.empty()) return false;
  const uint8_t index = node.MapData->TilesetIndex;
  SelectTileset(*node.Tilesets, index == kOwnIndex ? 0 : index);
  const TTileset* ts = node.Tilesets->Current;
  if (!ts) return false;
  uint8_t mask[kTilePixels];
  for (uint8_t cls = 0; cls < 3; ++cls) {
    std::memset(mask, cls, sizeof mask);
    ComposeTilePixels(*ts, mask, 0, 0, plain[cls]);
  }
  return true;
}

// The minimap from the map's grid: a 112 x 112 grid is copied; a grid of the
// map's own size is copied where the map lies, and the cells around it take
// the centre pixel of their sprite (the filler's: 0); a grid of any other
// size gives every cell the centre pixel of its own sprite. Without a grid
// the minimap stays 0.
void FillMinimap(TKvoMap& gm, const TWRXMapData& d, int cx, int ry) {
  const TByteGrid* grid = d.Minimap.get();
  if (!grid) return;
  auto centre = [&](int x, int y) -> uint8_t {
    uint16_t s = gm.Cell(x, y);
    return s < gm.Sprites.size() ? gm.Sprites[s].Pixels[32][32] : 0;
  };
  const bool full = grid->Width == kMapSize && grid->Height == kMapSize;
  const bool own = grid->Width == d.Width && grid->Height == d.Height;
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      uint8_t& px = gm.Minimap[static_cast<size_t>(y) * kMapSize + x];
      int mx = full ? x : x - cx, my = full ? y : y - ry;
      bool inGrid = (full || own) && mx >= 0 && my >= 0 && mx < grid->Width && my < grid->Height &&
                    static_cast<size_t>(my) < grid->Cells.size() && static_cast<size_t>(mx) < grid->Cells.Columns();
      px = inGrid ? grid->Cells[my][mx] : centre(x, y);
    }
}

}  // namespace

PKvoMap BuildKvoMap(TWRXMap& node, bool simplify, std::string* error) {
  if (node.GameMap) return node.GameMap;
  if (!node.MapData || !node.MapData->Cells || node.MapData->Cells->empty() || !node.MapData->Palette) return nullptr;
  TWRXMapData& d = *node.MapData;
  const TCellRows& rows = *d.Cells;

  // Offsets of a centred map; a centred map makes the game map cover the grid.
  const int cx = d.Width < kMapSize ? (kMapSize - d.Width) / 2 : 0;
  const int ry = d.Height < kMapSize ? (kMapSize - d.Height) / 2 : 0;
  const int vw = std::min<int>(d.Width, kMapSize), vh = std::min<int>(d.Height, kMapSize);

  auto fresh = NewKvoMap();
  TKvoMap& gm = *fresh;
  gm.Width = d.Width < kMapSize ? kMapSize : d.Width;
  gm.Height = d.Height < kMapSize ? kMapSize : d.Height;
  gm.ViewWidth = gm.ViewHeight = kMapSize;
  if (d.Width >= kMapSize) gm.ViewWidth = static_cast<uint16_t>(vw);
  if (d.Height >= kMapSize) gm.ViewHeight = static_cast<uint16_t>(vh);

  std::vector<uint8_t> placed(kMapCells, 0);
  int32_t top = 0;
  for (int y = 0; y < vh && static_cast<size_t>(y) < rows.size(); ++y)
    for (int x = 0; x < vw && static_cast<size_t>(x) < rows[y].size(); ++x) {
      const int32_t v = rows[y][x];
      if (v < 0 || v >= kMaxSprites) {
        if (error)
          *error = Msg(TMsg::GameMapCellTile, {x, y, v});
        return nullptr;
      }
      const size_t at = static_cast<size_t>(y + ry) * kMapSize + (x + cx);
      gm.Cells[at] = static_cast<uint16_t>(v);
      placed[at] = 1;
      top = std::max(top, v);
    }
  bool filler = false;
  for (size_t i = 0; i < kMapCells; ++i)
    if (!placed[i]) {
      gm.Cells[i] = static_cast<uint16_t>(top + 1);
      filler = true;
    }
  const int32_t count = top + 1 + (filler ? 1 : 0);
  if (count > kMaxSprites) {
    if (error) *error = Msg(TMsg::GameMapTooManySprites, {count});
    return nullptr;
  }
  if (const int32_t missing = TilesWithoutPicture(node, top); missing > kMaxTilesWithoutPicture) {
    if (error) *error = Msg(TMsg::GameMapTilesMissing, {missing, top + 1});
    return nullptr;
  }

  uint8_t plain[3][kTilePixels];
  const bool plainMade = simplify && MakePlainTiles(node, plain);
  gm.Sprites.assign(count, EmptySpriteTile());
  gm.PassTable.assign(count, 0);
  for (int32_t i = 0; i <= top; ++i) {
    TWRXTile* rec = GetWRXTile(node, i, kRenderMissingTile);
    if (!rec) continue;
    if (plainMade && rec->Tile64 && rec->Tile32 && (&rec->Tile32->Classes[0][0])[kDescriptionCentre] != kObstacleClass &&
        rec->Pass <= kPassShore)
      std::memcpy(rec->Tile64->Pixels, plain[rec->Pass], kTilePixels);
    TSpriteTile& s = gm.Sprites[i];
    if (rec->Tile64) std::memcpy(s.Pixels, rec->Tile64->Pixels, kTilePixels);
    s.Pass = gm.PassTable[i] = rec->Pass;
    s.Spare = 0;
  }
  if (filler) gm.Sprites[top + 1].Pass = gm.PassTable[top + 1] = kPassBlocked;
  gm.SpriteCount = static_cast<uint16_t>(count);

  gm.Palette = d.Palette->Entries;
  gm.ShadePalette = gm.Palette;
  FillMinimap(gm, d, cx, ry);
  gm.Loaded = 1;
  // A loaded map that nothing stops is always optimised to its end.
  if (simplify) static_cast<void>(OptimizeSprites(gm, nullptr, nullptr));
  node.GameMap = fresh;
  node.GameMapBorrowed = 1;
  return fresh;
}
