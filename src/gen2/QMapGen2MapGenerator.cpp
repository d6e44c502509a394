#include "gen2/QMapGen2MapGenerator.h"

#include <algorithm>
#include <cstring>

#include "mapmodel/QTNKvoMap.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

constexpr int32_t kHighestStorableTile = 65534;  // the WRL count n = m + 1 is a u16
constexpr uint8_t kObstacleClass = 5;

// Raises ItemHigh by one, growing Items by 20 entries when full; returns the
// new entry, zeroed.
TMapGen2Items& AppendItem(TMapGen2& gen) {
  ++gen.ItemHigh;
  const int32_t allocatedHigh = static_cast<int32_t>(gen.Items.size()) - 1;
  if (allocatedHigh < gen.ItemHigh) {
    gen.ItemCapacity = allocatedHigh + 20;
    gen.Items.resize(static_cast<size_t>(gen.ItemCapacity) + 1);
  }
  TMapGen2Items& item = gen.Items[gen.ItemHigh];
  item = TMapGen2Items{};
  return item;
}

void CopyKey(TMapGen2Items& item, const TMapGen2Key& key) { static_cast<TMapGen2Key&>(item) = key; }

bool KeysEqual(const TMapGen2Key& a, const TMapGen2Key& b) {
  if (a.KeySum != b.KeySum || a.Classes != b.Classes) return false;
  for (int r = 0; r < 16; ++r)
    if (std::memcmp(&a.Relief[18 * r], &b.Relief[18 * r], 16) != 0) return false;
  return true;
}

// Checks what both writers need; m receives the highest used tile index.
std::string CheckWritable(const TMapGen2& gen, const TTileset* tileset, int32_t& m) {
  if (!tileset) return "No current tileset: the map was not written";
  if (!MapSizeAccepted(gen.Width, gen.Height)) return MapSizeRefusal(gen.Width, gen.Height) + ": the map was not written";
  if (gen.TileMap.size() < static_cast<size_t>(gen.Width)) return "The tile map is smaller than the map: the map was not written";
  m = 0;
  for (int x = 0; x < gen.Width; ++x) {
    if (gen.TileMap[x].size() < static_cast<size_t>(gen.Height))
      return "The tile map is smaller than the map: the map was not written";
    for (int y = 0; y < gen.Height; ++y) {
      const int32_t t = gen.TileMap[x][y];
      if (t < 0) return "Cell " + std::to_string(x) + ", " + std::to_string(y) + " has no tile type: the map was not written";
      m = std::max(m, t);
    }
  }
  if (m > kHighestStorableTile)
    return "The map uses " + std::to_string(int64_t(m) + 1) + " tile types; a map file holds at most 65535: the map was not written";
  if (m > gen.ItemHigh || static_cast<size_t>(m) >= gen.Items.size())
    return "The map uses tile type " + std::to_string(m) + " that the table lacks: the map was not written";
  return "";
}

template <typename Cell>
void WriteCells(TByteWriter& w, const TMapGen2& gen, Cell cell) {
  for (int y = 0; y < gen.Height; ++y)
    for (int x = 0; x < gen.Width; ++x) cell(w, gen.TileMap[x][y]);
}

void WriteMinimap(TByteWriter& w, const TMapGen2& gen) {
  WriteCells(w, gen, [&](TByteWriter& out, int32_t t) { out.WriteU8(gen.Items[t].Tile.Pixels[32][32]); });
}

void WriteRgbPalette(TByteWriter& w, const TPalette& palette) {
  for (const auto& e : palette) {
    w.WriteU8(e.Red);
    w.WriteU8(e.Green);
    w.WriteU8(e.Blue);
  }
}

void WriteTilePixels(TByteWriter& w, const TMapGen2& gen, int32_t m) {
  for (int32_t i = 0; i <= m; ++i) w.WriteBytes(&gen.Items[i].Tile.Pixels[0][0], kTilePixels);
}

void WritePassTypes(TByteWriter& w, const TMapGen2& gen, int32_t m) {
  for (int32_t i = 0; i <= m; ++i) w.WriteU8(gen.Items[i].PassType);
}

// A block: type, u32 length of the body, the body.
template <typename Body>
void WriteBlock(TByteWriter& w, uint8_t type, Body body) {
  w.WriteU8(type);
  const size_t lengthAt = w.Size();
  w.WriteU32(0);
  body();
  w.PatchU32(lengthAt, static_cast<uint32_t>(w.Size() - lengthAt - 4));
}

void WriteSize(TByteWriter& w, const TMapGen2& gen) {
  w.WriteU16(static_cast<uint16_t>(gen.Width));
  w.WriteU16(static_cast<uint16_t>(gen.Height));
}

std::string SaveImage(const TMapGen2& gen, const TTileset* tileset,
                      std::string (*build)(const TMapGen2&, const TTileset*, std::vector<uint8_t>&)) {
  std::vector<uint8_t> bytes;
  std::string err = build(gen, tileset, bytes);
  if (!err.empty()) return err;
  return WriteFileAtomic(gen.FileName, bytes);
}

}  // namespace

int32_t MapGen2KeySum(const TMapGen2Key& key) {
  int32_t sum = 0;
  for (uint8_t c : key.Classes) sum += c;
  for (uint8_t r : key.Relief) sum += static_cast<int8_t>(r);
  return sum;
}

TMapGen2Hooks& MapGen2Hooks() {
  static TMapGen2Hooks hooks;
  return hooks;
}

std::unique_ptr<TMapGen2> NewMapGen2() {
  auto gen = std::make_unique<TMapGen2>();
  if (MapGen2Hooks().CreateTemplates) MapGen2Hooks().CreateTemplates(*gen);
  return gen;
}

TMapGen2& GetMapGen2() {
  static std::unique_ptr<TMapGen2> mapGen2;
  if (!mapGen2) {
    mapGen2 = NewMapGen2();
    if (MapGen2Hooks().StartPreviewTimer) MapGen2Hooks().StartPreviewTimer();
  }
  return *mapGen2;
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
  TMapGen2Items& item = AppendItem(gen);
  CopyKey(item, key);
  if (compose) compose(classMask, item.Tile);
  item.ClassMask = classMask;
  item.PassType = classMask.Pass;
  item.Tile.Pass = classMask.Pass;
  return gen.ItemHigh;
}

int32_t AddTileVariant(TMapGen2& gen, const TMapGen2Key& key, const TSpriteTile& classMask, const TTileset& tileset) {
  return AddTileVariant(gen, key, classMask, [&](const TSpriteTile& mask, TSpriteTile& tile) {
    ComposeTile(tileset, mask, 0, 0, tile);
  });
}

int32_t FindOrAddObstacleTile(TMapGen2& gen, const TSpriteTile& tile) {
  for (int32_t i = gen.ItemHigh; i >= 0; --i) {
    const TMapGen2Items& item = gen.Items[i];
    if (item.PassType == tile.Pass && Tiles64Equal(&item.Tile.Pixels[0][0], &tile.Pixels[0][0])) return i;
  }
  TMapGen2Items& item = AppendItem(gen);
  item.Classes.fill(kObstacleClass);
  item.Tile = tile;
  item.ClassMask = tile;
  item.PassType = tile.Pass;
  return gen.ItemHigh;
}

std::string BuildWRL2(const TMapGen2& gen, const TTileset* tileset, std::vector<uint8_t>& out) {
  int32_t m = 0;
  std::string err = CheckWritable(gen, tileset, m);
  if (!err.empty()) return err;
  TByteWriter w;
  w.Reserve(WrlSizedImageSize(gen.Width, gen.Height, size_t(m) + 1));
  w.WriteBytes("WRL\1\0", 5);
  WriteSize(w, gen);
  WriteMinimap(w, gen);
  WriteCells(w, gen, [](TByteWriter& o, int32_t t) { o.WriteU16(static_cast<uint16_t>(t)); });
  w.WriteU16(static_cast<uint16_t>(m + 1));
  WriteTilePixels(w, gen, m);
  WriteRgbPalette(w, tileset->Palette);
  WritePassTypes(w, gen, m);
  out = w.Take();
  return "";
}

std::string BuildWRX2(const TMapGen2& gen, const TTileset* tileset, std::vector<uint8_t>& out) {
  int32_t m = 0;
  std::string err = CheckWritable(gen, tileset, m);
  if (!err.empty()) return err;
  TByteWriter w;
  w.WriteBytes("WRX\0\0", 5);
  WriteBlock(w, 30, [&] { WriteSize(w, gen); WriteMinimap(w, gen); });
  if (m < 256) {
    WriteBlock(w, 10, [&] {
      WriteSize(w, gen);
      WriteCells(w, gen, [](TByteWriter& o, int32_t t) { o.WriteU8(static_cast<uint8_t>(t)); });
    });
  } else {
    WriteBlock(w, 11, [&] {
      WriteSize(w, gen);
      WriteCells(w, gen, [](TByteWriter& o, int32_t t) { o.WriteU16(static_cast<uint16_t>(t)); });
    });
  }
  auto tileHeader = [&] { w.WriteU16(static_cast<uint16_t>(m)); w.WriteI32(0); };
  WriteBlock(w, 40, [&] { tileHeader(); WriteTilePixels(w, gen, m); });
  WriteBlock(w, 20, [&] { tileHeader(); WritePassTypes(w, gen, m); });
  WriteBlock(w, 51, [&] { WriteRgbPalette(w, tileset->Palette); });
  WriteBlock(w, 1, [] {});
  out = w.Take();
  return "";
}

std::string SaveWRL2(const TMapGen2& gen, const TTileset* tileset) { return SaveImage(gen, tileset, BuildWRL2); }

std::string SaveWRX2(const TMapGen2& gen, const TTileset* tileset) { return SaveImage(gen, tileset, BuildWRX2); }
