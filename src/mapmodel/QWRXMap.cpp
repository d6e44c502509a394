// WRX nodes, their records and the tile table.
#include <cstring>
#include <unordered_set>

#include "mapmodel/QWRXMap.h"
#include "tilesets/QTNSpriteGenerator.h"

PWRXMap NewWRXMap() { return std::make_unique<TWRXMap>(); }

std::unique_ptr<TWRXMapData> NewWRXMapData() { return std::make_unique<TWRXMapData>(); }

TWRXMapData& GetMapData(TWRXMap& node) {
  if (!node.MapData) node.MapData = NewWRXMapData();
  return *node.MapData;
}

void ClearWRXMap(TWRXMap& node) {
  node.Comment.clear();
  node.FileName.clear();
  node.Folder.clear();
  if (node.MapData) {
    TWRXMapData& d = *node.MapData;
    d.Name.clear();
    d.Description.clear();
    d.Width = d.Height = 0;
    d.Cells.reset();
    d.Minimap.reset();
    d.MinimapPictures = {};
    d.RGBPalette.reset();
    d.Palette.reset();
    d.CellsFrom = d.MinimapFrom = d.TilesetIndex = kOwnIndex;
  }
  node.Tiles.clear();
  node.TileHigh = -1;
  node.Attachments.clear();
  node.GameMap.reset();
  node.GameMapBorrowed = 0;
  node.Blocks.clear();
  node.BlockCursor = -1;
  for (auto& child : node.Children) ClearWRXMap(*child);
  node.Children.clear();
  node.ChildCount = -1;
  node.Tilesets.reset();
}

TWRXMap& AddChildMap(TWRXMap& node) {
  node.Children.push_back(NewWRXMap());
  TWRXMap& child = *node.Children.back();
  child.Parent = &node;
  node.ChildCount = static_cast<int32_t>(node.Children.size());
  return child;
}

void SetCellsSize(TWRXMapData& data, uint16_t w, uint16_t h) {
  data.Width = w;
  data.Height = h;
  data.Cells = std::make_shared<TCellRows>(h, std::vector<int32_t>(w, 0));
}

void SetGridSize(TByteGrid& grid, uint16_t w, uint16_t h) {
  grid.Width = w;
  grid.Height = h;
  grid.Cells.assign(h, std::vector<uint8_t>(w, 0));
}

std::shared_ptr<TByteGrid> NewByteGrid() { return std::make_shared<TByteGrid>(); }

std::unique_ptr<TTile64> NewTile64() {
  auto t = std::make_unique<TTile64>();
  std::memset(t.get(), 0, sizeof(TTile64));
  return t;
}

std::unique_ptr<TTile32> NewTile32() {
  auto t = std::make_unique<TTile32>();
  std::memset(t.get(), 0, sizeof(TTile32));
  return t;
}

std::unique_ptr<TQuadPalette> NewQuadPalette() { return std::make_unique<TQuadPalette>(); }
std::unique_ptr<TRGBPalette> NewRGBPalette() { return std::make_unique<TRGBPalette>(); }

void ClearWRXTile(TWRXTile& rec) { rec = TWRXTile{}; }

void SetWRXTileHigh(TWRXMap& node, int32_t high) {
  if (high + 1 > static_cast<int32_t>(node.Tiles.size())) node.Tiles.resize(static_cast<size_t>(high) + 1);
  if (high > node.TileHigh) node.TileHigh = high;
}

int32_t SetWRXTile(TWRXMap& node, int32_t index, TWRXTile&& rec) {
  if (index < 0) index = node.TileHigh + 1;
  if (index > node.TileHigh) SetWRXTileHigh(node, index);
  node.Tiles[index] = std::move(rec);
  return index;
}

namespace {

// The tileset a node renders descriptions with: the one at its map's
// TilesetIndex (255: the first), selected as the collection's current one.
const TTileset* NodeTileset(TWRXMap& node) {
  if (!node.Tilesets || node.Tilesets->Items.empty()) return nullptr;
  const uint8_t index = node.MapData ? node.MapData->TilesetIndex : kOwnIndex;
  SelectTileset(*node.Tilesets, index == kOwnIndex ? 0 : index);
  return node.Tilesets->Current;
}

}  // namespace

TWRXTile* GetWRXTile(TWRXMap& node, int32_t index, uint32_t flags) {
  if (index < 0) return nullptr;
  TWRXMap* holder = &node;
  while (holder && holder->TileHigh < index) holder = holder->Parent;
  if (!holder) return nullptr;
  TWRXTile& rec = holder->Tiles[index];
  if ((flags & kRenderMissingTile) && !rec.Tile64 && rec.Tile32) {
    if (const TTileset* ts = NodeTileset(node)) {
      auto tile = NewTile64();
      MakeCoastTile(node.Tilesets.get(), *ts, &rec.Tile32->Classes[0][0], 0, 0, &tile->Pixels[0][0]);
      rec.Tile64 = std::move(tile);
    }
  }
  return &rec;
}

namespace {

bool TilesMatch(const TWRXTile& a, const TWRXTile& b) {
  if (a.Tile64 && b.Tile64 && !Tiles64Equal(&a.Tile64->Pixels[0][0], &b.Tile64->Pixels[0][0])) return false;
  if (a.Tile32 && b.Tile32 &&
      (!Tiles32Equal(&a.Tile32->Classes[0][0], &b.Tile32->Classes[0][0]) || a.Tile32->Extra != b.Tile32->Extra))
    return false;
  return a.Pass == b.Pass;
}

// Applies fn to every distinct cell array of node and its descendants.
template <typename Fn>
void ForEachCellArray(TWRXMap& node, std::unordered_set<const TCellRows*>& seen, const Fn& fn) {
  if (node.MapData && node.MapData->Cells && seen.insert(node.MapData->Cells.get()).second) fn(*node.MapData->Cells);
  for (auto& child : node.Children) ForEachCellArray(*child, seen, fn);
}

}  // namespace

int32_t FindWRXTile(const TWRXMap& node, const TWRXTile& rec) {
  if (!rec.Tile64 && !rec.Tile32) return -1;
  for (int32_t i = 0; i <= node.TileHigh; ++i)
    if (TilesMatch(node.Tiles[i], rec)) return i;
  return -1;
}

void ReplaceCellValue(TWRXMap& node, int32_t from, int32_t to) {
  std::unordered_set<const TCellRows*> seen;
  ForEachCellArray(node, seen, [&](TCellRows& rows) {
    for (auto& row : rows)
      for (auto& v : row)
        if (v == from) v = to;
  });
}

void MergeWRXTiles(TWRXMap& node) {
  if (node.Children.empty()) return;
  for (auto& child : node.Children) MergeWRXTiles(*child);
  for (auto& child : node.Children) {
    std::vector<int32_t> newIndex(static_cast<size_t>(child->TileHigh + 1));
    for (int32_t j = 0; j <= child->TileHigh; ++j) {
      int32_t k = FindWRXTile(node, child->Tiles[j]);
      if (k < 0) k = SetWRXTile(node, -1, std::move(child->Tiles[j]));
      newIndex[j] = k;
    }
    std::unordered_set<const TCellRows*> seen;
    ForEachCellArray(*child, seen, [&](TCellRows& rows) {
      for (auto& row : rows)
        for (auto& v : row)
          if (v >= 0 && v < static_cast<int32_t>(newIndex.size())) v = newIndex[v];
    });
    child->Tiles.clear();
    child->TileHigh = -1;
  }
}
