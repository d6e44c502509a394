// WRX nodes, their records and the tile table.
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "mapmodel/QWRXMap.h"
#include "tilesets/QTNSpriteGenerator.h"

// Builds, empties and edits the nodes of a map tree and looks after their tile tables. Cells hold
// indexes that are resolved by walking from a node through Parent to the first table long enough,
// so a child without tiles of its own reads its ancestors' table. Merging works from the leaves
// upward: each child's records move into the node's table through a hash index, then the child's
// cells are renumbered to match. TileHigh has to stay in step with Tiles, since lookups test
// TileHigh and then index the vector unchecked.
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
    // Drops only this node's share: a sibling that shares the array keeps it intact.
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
  // The child keeps a raw pointer to node, so node must not move or die before it. The child
  // itself is held by pointer, so the returned reference survives later growth of Children.
  child.Parent = &node;
  node.ChildCount = static_cast<int32_t>(node.Children.size());
  return child;
}

void SetCellsSize(TWRXMapData& data, uint16_t w, uint16_t h) {
  data.Width = w;
  data.Height = h;
  // Makes a new array instead of resizing the old one, so a sibling still holding the old array is
  // unaffected.
  data.Cells = std::make_shared<TCellRows>(h, w);
}

void SetGridSize(TByteGrid& grid, uint16_t w, uint16_t h) {
  grid.Width = w;
  grid.Height = h;
  // Replaces the contents in place, so everyone sharing this grid sees the new size, unlike
  // SetCellsSize.
  grid.Cells = TRowGrid<uint8_t>(h, w);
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
  // A high below the current one changes nothing. Growth may move the records, so pointers from
  // GetWRXTile must not be kept across it.
  if (high + 1 > static_cast<int32_t>(node.Tiles.size())) node.Tiles.resize(static_cast<size_t>(high) + 1);
  if (high > node.TileHigh) node.TileHigh = high;
}

int32_t SetWRXTile(TWRXMap& node, int32_t index, TWRXTile&& rec) {
  if (index < 0) index = node.TileHigh + 1;
  // With TileHigh 4 and index 7 the table grows to 8 records, and 5 and 6 stay empty.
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
  // This changes the collection's current tileset for everyone who uses the same collection.
  SelectTileset(*node.Tilesets, index == kOwnIndex ? 0 : index);
  return node.Tilesets->Current;
}

}  // namespace

TWRXTile* GetWRXTile(TWRXMap& node, int32_t index, uint32_t flags) {
  if (index < 0) return nullptr;
  TWRXMap* holder = &node;
  while (holder && holder->TileHigh < index) holder = holder->Parent;
  if (!holder) return nullptr;
  // A record in a nearer table hides the same index further up, even when that record is empty.
  TWRXTile& rec = holder->Tiles[index];
  if ((flags & kRenderMissingTile) && !rec.Tile64 && rec.Tile32) {
    // The tileset comes from the node asked about, not from the table's holder. Without one the
    // record is returned still lacking its pixels.
    if (const TTileset* ts = NodeTileset(node)) {
      auto tile = NewTile64();
      MakeCoastTile(*ts, &rec.Tile32->Classes[0][0], 0, 0, &tile->Pixels[0][0]);
      rec.Tile64 = std::move(tile);
    }
  }
  return &rec;
}

int32_t TilesWithoutPicture(const TWRXMap& node, int32_t high) {
  int32_t missing = 0;
  for (int32_t i = 0; i <= high; ++i) {
    const TWRXMap* holder = &node;
    while (holder && holder->TileHigh < i) holder = holder->Parent;
    if (!holder) {
      // Higher indexes can't be found either, so they are counted at once: with high 10 and the
      // longest table ending at 7, i = 8 adds 3.
      missing += high - i + 1;  // past every table on the chain
      break;
    }
    const TWRXTile& rec = holder->Tiles[i];
    if (!rec.Tile64 && !rec.Tile32) ++missing;
  }
  return missing;
}

namespace {

// A part that only one side has is ignored, so matching is not transitive: a record with pixels
// only can match two records whose descriptions differ.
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
  // An array shared by several maps is visited once per seen set. A second renumbering with 1 to 4
  // and 4 to 7 would turn a 1 into 7.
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
    for (int32_t& v : rows.Cells())
      if (v == from) v = to;
  });
}

namespace {

uint64_t HashBytes(const uint8_t* p, size_t n, uint64_t h) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint64_t v;
    std::memcpy(&v, p + i, 8);
    h = (h ^ (v * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
  }
  // Takes the bytes left after the last full group of 8; for the 1025 bytes of a TTile32 that is
  // the final one, Extra.
  for (size_t i = n & ~size_t(7); i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}

// FindWRXTile over a table that only grows, answered through hash buckets.
// A record compares pixels only with records that also have pixels, and
// descriptions only with records that also have one; so records are bucketed
// by their kind k (bit 0: pixels, bit 1: description) and, for every part set
// m of k, by pass plus the hashes of the parts in m. A query of kind q looks
// in bucket (k, k & q) for each k and takes the lowest index that matches.
class TTileIndex {
 public:
  explicit TTileIndex(const TWRXMap& node) : node_(node) {
    for (int32_t i = 0; i <= node.TileHigh; ++i) Add(i);
  }
  // Indexes must be added in ascending order, because Find relies on each bucket being sorted. A
  // record with both parts enters four buckets, one with pixels only enters two (m = 0 and 1).
  void Add(int32_t index) {
    const TWRXTile& rec = node_.Tiles[index];
    const THashes h = Hashes(rec);
    const int k = Kind(rec);
    for (int m = 0; m < 4; ++m)
      if ((m & k) == m) buckets_[k][m][Key(rec.Pass, h, m)].push_back(index);
  }
  int32_t Find(const TWRXTile& rec) const {
    const int q = Kind(rec);
    if (q == 0) return -1;
    const THashes h = Hashes(rec);
    int32_t best = -1;
    for (int k = 0; k < 4; ++k) {
      // For a query with pixels only (q = 1) and records with both parts (k = 3) this is bucket
      // (3, 1), keyed by pass and pixels alone.
      const auto& bucket = buckets_[k][k & q];
      auto it = bucket.find(Key(rec.Pass, h, k & q));
      if (it == bucket.end()) continue;
      for (int32_t i : it->second) {
        // The rest of this bucket is higher still and can't improve on best.
        if (best >= 0 && i >= best) break;
        // Different tiles can share a key, so the hash only proposes candidates and the full
        // comparison decides.
        if (TilesMatch(node_.Tiles[i], rec)) { best = i; break; }
      }
    }
    return best;
  }

 private:
  struct THashes {
    uint64_t Pixels = 0, Description = 0;
  };
  static int Kind(const TWRXTile& rec) { return (rec.Tile64 ? 1 : 0) | (rec.Tile32 ? 2 : 0); }
  static THashes Hashes(const TWRXTile& rec) {
    THashes h;
    if (rec.Tile64) h.Pixels = HashBytes(&rec.Tile64->Pixels[0][0], kTilePixels, 1);
    // Starts at Classes but runs over the whole struct, so Extra is hashed too, as TilesMatch
    // compares it.
    if (rec.Tile32) h.Description = HashBytes(&rec.Tile32->Classes[0][0], sizeof(TTile32), 2);
    return h;
  }
  static uint64_t Key(uint8_t pass, const THashes& h, int m) {
    uint64_t key = pass + 1;
    if (m & 1) key = (key ^ h.Pixels) * 0x9E3779B97F4A7C15ull;
    if (m & 2) key = (key ^ h.Description) * 0xC2B2AE3D27D4EB4Full;
    return key;
  }
  const TWRXMap& node_;
  std::unordered_map<uint64_t, std::vector<int32_t>> buckets_[4][4];
};

}  // namespace

void MergeWRXTiles(TWRXMap& node) {
  if (node.Children.empty()) return;
  // Children go first, so that each child's table already holds the tiles of everything below it.
  for (auto& child : node.Children) MergeWRXTiles(*child);
  TTileIndex index(node);
  for (auto& child : node.Children) {
    std::vector<int32_t> newIndex(static_cast<size_t>(child->TileHigh + 1));
    for (int32_t j = 0; j <= child->TileHigh; ++j) {
      int32_t k = index.Find(child->Tiles[j]);
      // Also taken by a record with neither pixels nor description, which Find never matches, so
      // such records are appended one by one.
      if (k < 0) {
        k = SetWRXTile(node, -1, std::move(child->Tiles[j]));
        // Indexed at once, so a later equal tile, in this child or the next, finds it.
        index.Add(k);
      }
      // If node ends at 9 and a child's tile 1 equals node's tile 4, the child's tiles 0, 1, 2
      // become 10, 4, 11.
      newIndex[j] = k;
    }
    std::unordered_set<const TCellRows*> seen;
    ForEachCellArray(*child, seen, [&](TCellRows& rows) {
      for (int32_t& v : rows.Cells())
        if (v >= 0 && v < static_cast<int32_t>(newIndex.size())) v = newIndex[v];
    });
    // The table must be emptied after renumbering: otherwise lookups from the child would stop at
    // its old records instead of reaching node's.
    child->Tiles.clear();
    child->TileHigh = -1;
  }
}
