// The table of tile types of a generation: keys, variants, obstacle tiles.
#include <cstring>

#include "gen2/QMapGen2MapGenerator.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// Any value but 0 makes PureInland refuse a cell that carries an obstacle.
constexpr uint8_t kObstacleClass = 5;

// Raises ItemHigh by one, growing Items by 20 entries when full; returns the
// new entry, zeroed.
TMapGen2Items& AppendItem(TMapGen2& gen) {
  ++gen.ItemHigh;
  const int32_t allocatedHigh = static_cast<int32_t>(gen.Items.size()) - 1;
  if (allocatedHigh < gen.ItemHigh) {
    // An empty table goes to 20 entries (highest index 19), a full one of 20 to 40. The resize can
    // move all entries, so references into Items taken before the call must not be used after it.
    gen.ItemCapacity = allocatedHigh + 20;
    gen.Items.resize(static_cast<size_t>(gen.ItemCapacity) + 1);
  }
  TMapGen2Items& item = gen.Items[gen.ItemHigh];
  item = TMapGen2Items{};
  return item;
}

// Assigns only the key part; tile, context and counters keep their values.
void CopyKey(TMapGen2Items& item, const TMapGen2Key& key) { static_cast<TMapGen2Key&>(item) = key; }

bool KeysEqual(const TMapGen2Key& a, const TMapGen2Key& b) {
  // The cheap sum comparison rejects most pairs before the arrays are read.
  if (a.KeySum != b.KeySum || a.Classes != b.Classes) return false;
  for (int r = 0; r < 16; ++r)
    if (std::memcmp(&a.Relief[18 * r], &b.Relief[18 * r], 16) != 0) return false;
  return true;
}

}  // namespace

int32_t MapGen2KeySum(const TMapGen2Key& key) {
  int32_t sum = 0;
  for (uint8_t c : key.Classes) sum += c;
  for (uint8_t r : key.Relief) sum += static_cast<int8_t>(r);
  return sum;
}

void ClearTileTypes(TMapGen2& gen) {
  gen.Items.clear();
  gen.ItemCapacity = -1;
  gen.ItemHigh = -1;
}

int32_t AddTileType(TMapGen2& gen, const TMapGen2Key& key, const TMapGen2Context& context) {
  TMapGen2Items& item = AppendItem(gen);
  CopyKey(item, key);
  item.Context = context;
  return gen.ItemHigh;
}

int32_t FindTileType(TMapGen2& gen, const TMapGen2Key& key) {
  for (int32_t i = 0; i <= gen.ItemHigh; ++i) {
    if (!KeysEqual(gen.Items[i], key)) continue;
    ++gen.Items[i].Uses;
    return i;
  }
  return -1;
}

int32_t AddTileVariant(TMapGen2& gen, const TMapGen2Key& key, const TSpriteTile& classMask,
                       const TTileComposer& compose) {
  // key and classMask must not refer into gen.Items, because this call may move the entries before
  // they are read.
  TMapGen2Items& item = AppendItem(gen);
  CopyKey(item, key);
  if (compose) compose(classMask, item.Tile);
  item.ClassMask = classMask;
  item.PassType = classMask.Pass;
  // Set after composing, so the mask's pass byte wins over whatever compose left there.
  item.Tile.Pass = classMask.Pass;
  return gen.ItemHigh;
}

int32_t AddTileVariant(TMapGen2& gen, const TMapGen2Key& key, const TSpriteTile& classMask, const TTileset& tileset) {
  return AddTileVariant(gen, key, classMask, [&](const TSpriteTile& mask, TSpriteTile& tile) {
    ComposeTile(tileset, mask, 0, 0, tile);
  });
}

int32_t FindOrAddObstacleTile(TMapGen2& gen, const TSpriteTile& tile) {
  // New types are appended, so going backwards meets the recently added obstacle tiles first.
  for (int32_t i = gen.ItemHigh; i >= 0; --i) {
    const TMapGen2Items& item = gen.Items[i];
    if (item.PassType == tile.Pass && Tiles64Equal(&item.Tile.Pixels[0][0], &tile.Pixels[0][0])) return i;
  }
  TMapGen2Items& item = AppendItem(gen);
  item.Classes.fill(kObstacleClass);
  item.Tile = tile;
  // The tile stands in for a mask here; its pixels are not class codes.
  item.ClassMask = tile;
  item.PassType = tile.Pass;
  return gen.ItemHigh;
}

