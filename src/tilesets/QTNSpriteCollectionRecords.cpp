// Tileset records in memory and their serialised form: sprite, obstacle and
// tileset records, the copies made through them and the equal-sprite count.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/CodePage1251.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

constexpr size_t kPaletteBytes = 1024;
// The smallest sprite record (a colour mix without entries) and obstacle
// record (no tile): no count may promise more records than this many bytes
// each would fill.
constexpr size_t kMinSpriteRecord = 2 + 4;
constexpr size_t kMinObstacleRecord = 2 + 4;
constexpr size_t kObstacleTileRecord = kTilePixels + 1 + 2;  // pixels, pass, cell
// What the heap adds to every block it hands out.
constexpr uint64_t kBlockOverhead = 16;

// Reads an int32 high index (entries - 1) and checks that its entries can
// fit in what the stream still holds, at least minBytes each. Fails the read
// on a count below -1 or beyond the stream.
bool ReadHighIndex(TByteReader& stream, size_t minBytes, int32_t& high) {
  high = stream.ReadI32();
  if (stream.Failed() || high < -1) return false;
  const uint64_t entries = static_cast<uint64_t>(high) + 1;
  return entries <= stream.Remaining() / minBytes;
}

// An obstacle's grid takes memory that its record does not pay for (up to
// 255 x 255 cells for six bytes). The grids of one tileset record together
// may take at most this many bytes for every byte the record has read so far,
// its palette included.
constexpr uint64_t kGridBytesPerRecordByte = 16;

uint64_t GridBytes(const TSRCObtacle& obstacle) { return uint64_t{obstacle.Width} * obstacle.Height; }

bool ReadZeroTerminated(TByteReader& stream, std::string& text) {
  const uint8_t* begin = stream.Remaining() ? stream.Data() + stream.Position() : nullptr;
  const void* zero = begin ? std::memchr(begin, 0, stream.Remaining()) : nullptr;
  if (!zero) {
    stream.Skip(stream.Remaining() + 1);  // a text without its end fails the read
    return false;
  }
  const size_t length = static_cast<const uint8_t*>(zero) - begin;
  text.assign(reinterpret_cast<const char*>(begin), length);
  return stream.Skip(length + 1);
}

// The heap bytes of a list of n values beyond the room TSmallArray keeps in place.
template <class T>
uint64_t ListHeapBytes(uint64_t n) {
  return n > TSmallArray<T>::kInline ? n * sizeof(T) + kBlockOverhead : 0;
}

// Walks the count and the records of a sprite list without keeping them:
// false when a record does not fit; else its high index and the memory its
// records take once read.
bool ScanSpriteList(TByteReader stream, int32_t& high, uint64_t& memory) {
  if (!ReadHighIndex(stream, kMinSpriteRecord, high)) return false;
  memory = static_cast<uint64_t>(high + 1) * sizeof(TSRCBitmap);
  for (int32_t i = 0; i <= high; ++i) {
    uint8_t kind = stream.ReadU8();
    stream.ReadU8();
    if (kind >= 100) kind = static_cast<uint8_t>(kind - 100);
    if (kind == kSpriteRaw) {
      if (!stream.Skip(kTilePixels)) return false;
      memory += kTilePixels + kBlockOverhead;
      continue;
    }
    int32_t entries = -1;
    if (!ReadHighIndex(stream, 2, entries) || !stream.Skip(2 * static_cast<size_t>(entries + 1))) return false;
    memory += ListHeapBytes<uint8_t>(static_cast<uint64_t>(entries + 1)) +
              ListHeapBytes<uint16_t>(static_cast<uint64_t>(entries + 1));
  }
  return !stream.Failed();
}

// The same walk over an obstacle list.
bool ScanObstacleList(TByteReader stream, int32_t& high, uint64_t& memory) {
  if (!ReadHighIndex(stream, kMinObstacleRecord, high)) return false;
  memory = static_cast<uint64_t>(high + 1) * sizeof(TSRCObtacle);
  for (int32_t i = 0; i <= high; ++i) {
    const uint64_t cells = uint64_t{stream.ReadU8()} * stream.ReadU8();
    int32_t tiles = -1;
    if (!ReadHighIndex(stream, kObstacleTileRecord, tiles) ||
        !stream.Skip(kObstacleTileRecord * static_cast<size_t>(tiles + 1)))
      return false;
    const uint64_t n = static_cast<uint64_t>(tiles + 1);
    if (cells) memory += cells + kBlockOverhead;
    if (n) memory += n * (sizeof(TSpriteTile) + sizeof(TGridPoint)) + 2 * kBlockOverhead;
  }
  return !stream.Failed();
}

bool ReadSpriteList(TByteReader& stream, std::vector<TSRCBitmap>& list, int32_t& high, int32_t& counter,
                    TTilesetReadBudget& budget) {
  list.clear();
  uint64_t memory = 0;
  if (!ScanSpriteList(stream, high, memory) || !budget.Take(memory)) return false;
  stream.ReadI32();
  list.resize(static_cast<size_t>(high + 1));
  for (TSRCBitmap& bmp : list) {
    if (!ReadSRCBitmap(bmp, stream)) return false;
    bmp.Tile.Number = counter++;
  }
  return true;
}

template <class T>
int32_t HighOf(const std::vector<T>& list) {
  return static_cast<int32_t>(list.size()) - 1;
}

void WriteSpriteList(TByteWriter& stream, const std::vector<TSRCBitmap>& list) {
  stream.WriteI32(HighOf(list));
  for (const TSRCBitmap& bmp : list) WriteSRCBitmap(bmp, stream);
}

void ReadPalette(TByteReader& stream, TPalette& palette) {
  auto bytes = stream.Take(kPaletteBytes);
  if (bytes.size() == kPaletteBytes) std::memcpy(palette.data(), bytes.data(), kPaletteBytes);
}

// Of several tiles in one cell only the last one read stays; the order of
// the others is kept.
void DropDuplicateCells(TSRCObtacle& obstacle) {
  if (obstacle.Tiles.size() < 2) return;
  std::vector<bool> seen(256 * 256, false);
  std::vector<bool> keep(obstacle.Tiles.size(), false);
  for (size_t i = obstacle.Tiles.size(); i-- > 0;) {
    const TGridPoint& c = obstacle.Cells[i];
    const size_t key = static_cast<size_t>(c.Y) * 256 + static_cast<size_t>(c.X);
    keep[i] = !seen[key];
    seen[key] = true;
  }
  size_t kept = 0;
  for (size_t i = 0; i < keep.size(); ++i) {
    if (!keep[i]) continue;
    if (kept != i) {
      obstacle.Tiles[kept] = obstacle.Tiles[i];
      obstacle.Cells[kept] = obstacle.Cells[i];
    }
    ++kept;
  }
  obstacle.Tiles.resize(kept);
  obstacle.Cells.resize(kept);
  obstacle.High = static_cast<int32_t>(kept) - 1;
}

// A tile block that reads 0 everywhere, for records without pixels.
const std::array<uint8_t, kTilePixels> kZeroPixels{};

}  // namespace

// ---- sprite record tiles ----

const uint8_t* TRecordPixels::Data() const { return block_ ? block_->data() : kZeroPixels.data(); }

uint8_t* TRecordPixels::Data() {
  if (!block_) block_ = std::make_unique<TBlock>();
  return block_->data();
}

TSpriteRecordTile& TSpriteRecordTile::operator=(const TSpriteTile& tile) {
  Spare = tile.Spare;
  Pass = tile.Pass;
  Animate = tile.Animate;
  Content = tile.Content;
  Number = tile.Number;
  const uint8_t* pixels = &tile.Pixels[0][0];
  if (std::any_of(pixels, pixels + kTilePixels, [](uint8_t p) { return p != 0; }))
    std::memcpy(Pixels.Data(), pixels, kTilePixels);
  else
    Pixels.Release();
  return *this;
}

void TSpriteRecordTile::CopyTo(TSpriteTile& tile) const {
  std::memcpy(&tile.Pixels[0][0], Pixels.Data(), kTilePixels);
  tile.Spare = Spare;
  tile.Pass = Pass;
  tile.Animate = Animate;
  tile.Content = Content;
  tile.Number = Number;
}

TSpriteRecordTile::operator TSpriteTile() const {
  TSpriteTile tile;
  CopyTo(tile);
  return tile;
}

// ---- records ----

bool TTilesetReadBudget::Take(uint64_t bytes) {
  if (bytes > Left) {
    Exceeded = true;
    return false;
  }
  Left -= bytes;
  return true;
}

TTilesetReadBudget TTilesetReadBudget::For(uint64_t fileBytes) {
  TTilesetReadBudget budget;
  budget.Limit = budget.Left = kTilesetMemoryPerFileByte * fileBytes + kTilesetMemorySlack;
  return budget;
}

PTileset NewTileset() { return std::make_shared<TTileset>(); }

bool ReadSRCBitmap(TSRCBitmap& bmp, TByteReader& stream) {
  bmp.Colors.clear();
  bmp.Weights.clear();
  bmp.ColorHigh = -1;
  bmp.Tile = TSpriteRecordTile{};
  const uint8_t kind = stream.ReadU8();
  bmp.Tile.Animate = kind >= 100 ? 0 : 1;
  bmp.Kind = kind >= 100 ? static_cast<uint8_t>(kind - 100) : kind;
  bmp.Class = stream.ReadU8();
  if (stream.Failed()) return false;
  if (bmp.Kind == kSpriteRaw) {
    std::span<const uint8_t> pixels = stream.Take(kTilePixels);
    if (pixels.empty()) return false;
    std::memcpy(bmp.Tile.Pixels.Data(), pixels.data(), kTilePixels);
    return true;
  }
  int32_t high = -1;
  if (!ReadHighIndex(stream, 2, high)) return false;
  bmp.ColorHigh = high;
  bmp.Colors.resize(static_cast<size_t>(high + 1));
  bmp.Weights.resize(static_cast<size_t>(high + 1));
  for (int32_t i = 0; i <= high; ++i) {
    bmp.Colors[i] = stream.ReadU8();
    bmp.Weights[i] = stream.ReadU8();
  }
  return !stream.Failed();
}

void WriteSRCBitmap(const TSRCBitmap& bmp, TByteWriter& stream) {
  stream.WriteU8(static_cast<uint8_t>(bmp.Tile.Animate == 0 ? bmp.Kind + 100 : bmp.Kind));
  stream.WriteU8(bmp.Class);
  if (bmp.Kind == kSpriteRaw) {
    stream.WriteBytes(bmp.Tile.Pixels.Data(), kTilePixels);
    return;
  }
  stream.WriteI32(static_cast<int32_t>(bmp.Colors.size()) - 1);
  for (size_t i = 0; i < bmp.Colors.size(); ++i) {
    stream.WriteU8(bmp.Colors[i]);
    stream.WriteU8(static_cast<uint8_t>(i < bmp.Weights.size() ? bmp.Weights[i] & 0xFF : 0));
  }
}

bool ReadObstacle(TByteReader& stream, int32_t& counter, TSRCObtacle& obstacle) {
  obstacle = TSRCObtacle{};
  obstacle.Width = stream.ReadU8();
  obstacle.Height = stream.ReadU8();
  if (stream.Failed()) return false;
  obstacle.Grid.Assign(obstacle.Width, obstacle.Height, kObstacleNoTile);
  int32_t high = -1;
  if (!ReadHighIndex(stream, kObstacleTileRecord, high)) return false;
  obstacle.High = high;
  const size_t count = static_cast<size_t>(high + 1);
  obstacle.Tiles.assign(count, EmptySpriteTile());
  obstacle.Cells.assign(count, TGridPoint{});
  for (TSpriteTile& tile : obstacle.Tiles) {
    stream.ReadBytes(&tile.Pixels[0][0], kTilePixels);
    tile.Pass = stream.ReadU8();
    tile.Number = counter++;
  }
  for (size_t i = 0; i < count; ++i) {
    TGridPoint& cell = obstacle.Cells[i];
    cell.X = stream.ReadU8();
    cell.Y = stream.ReadU8();
    if (cell.X < obstacle.Width && cell.Y < obstacle.Height) obstacle.Grid[cell.X][cell.Y] = obstacle.Tiles[i].Pass;
  }
  if (stream.Failed()) return false;
  DropDuplicateCells(obstacle);
  return true;
}

int32_t WriteObstacle(const TSRCObtacle& obstacle, TByteWriter& stream) {
  // The tiles are authoritative: the count always matches the records that follow.
  stream.WriteU8(static_cast<uint8_t>(obstacle.Width & 0xFF));
  stream.WriteU8(static_cast<uint8_t>(obstacle.Height & 0xFF));
  stream.WriteI32(static_cast<int32_t>(obstacle.Tiles.size()) - 1);
  for (const TSpriteTile& tile : obstacle.Tiles) {
    stream.WriteBytes(&tile.Pixels[0][0], kTilePixels);
    stream.WriteU8(tile.Pass);
  }
  for (size_t i = 0; i < obstacle.Tiles.size(); ++i) {
    const TGridPoint cell = i < obstacle.Cells.size() ? obstacle.Cells[i] : TGridPoint{};
    stream.WriteU8(static_cast<uint8_t>(cell.X & 0xFF));
    stream.WriteU8(static_cast<uint8_t>(cell.Y & 0xFF));
  }
  return obstacle.Tiles.empty() ? 0 : obstacle.Tiles[0].Number;
}

void CloneObstacle(const TSRCObtacle& src, TSRCObtacle& dst) {
  TByteWriter writer;
  int32_t counter = WriteObstacle(src, writer);
  TByteReader reader(writer.Bytes());
  TSRCObtacle copy;
  // A record just written always reads back: its counts match its bytes.
  [[maybe_unused]] const bool read = ReadObstacle(reader, counter, copy);
  dst = std::move(copy);
}

bool ReadTileset(TTileset& ts, TByteReader& stream, uint8_t version, TTilesetReadBudget& budget) {
  const size_t start = stream.Position();
  std::string name;
  if (!ReadZeroTerminated(stream, name)) return false;
  ts.Name = Cp1251ToUtf8(name);
  int32_t counter = 0;
  if (!ReadSpriteList(stream, ts.LandList, ts.LandHigh, counter, budget) ||
      !ReadSpriteList(stream, ts.WaterList, ts.WaterHigh, counter, budget) ||
      !ReadSpriteList(stream, ts.BeachList, ts.BeachHigh, counter, budget))
    return false;
  if (version == 2 && (!ReadSpriteList(stream, ts.BandAList, ts.BandAHigh, counter, budget) ||
                       !ReadSpriteList(stream, ts.BandBList, ts.BandBHigh, counter, budget)))
    return false;
  uint64_t memory = 0;
  ts.Obstacles.clear();
  if (!ScanObstacleList(stream, ts.ObstacleHigh, memory) || !budget.Take(memory)) return false;
  stream.ReadI32();
  ts.Obstacles.resize(static_cast<size_t>(ts.ObstacleHigh + 1));
  uint64_t gridBytes = 0;
  for (TSRCObtacle& obstacle : ts.Obstacles) {
    if (!ReadObstacle(stream, counter, obstacle)) return false;
    gridBytes += GridBytes(obstacle);
    if (gridBytes > kGridBytesPerRecordByte * (stream.Position() - start + kPaletteBytes)) return false;
  }
  ReadPalette(stream, ts.Palette);
  return !stream.Failed();
}

bool ReadTileset(TTileset& ts, TByteReader& stream, uint8_t version) {
  TTilesetReadBudget budget = TTilesetReadBudget::For(stream.Size());
  return ReadTileset(ts, stream, version, budget);
}

void WriteTilesetRecord(const TTileset& ts, TByteWriter& stream, bool withObstacles) {
  const std::string name = Utf8ToCp1251(ts.Name);
  // A zero inside the name would end it early in the file.
  stream.WriteString(name.substr(0, name.find('\0')));
  stream.WriteU8(0);
  for (const auto* list : {&ts.LandList, &ts.WaterList, &ts.BeachList, &ts.BandAList, &ts.BandBList})
    WriteSpriteList(stream, *list);
  stream.WriteI32(withObstacles ? HighOf(ts.Obstacles) : -1);
  if (withObstacles)
    for (const TSRCObtacle& obstacle : ts.Obstacles) WriteObstacle(obstacle, stream);
  stream.WriteBytes(ts.Palette.data(), kPaletteBytes);
}

void RefreshTilesetHighs(TTileset& ts, bool withObstacles) {
  ts.LandHigh = HighOf(ts.LandList);
  ts.WaterHigh = HighOf(ts.WaterList);
  ts.BeachHigh = HighOf(ts.BeachList);
  ts.BandAHigh = HighOf(ts.BandAList);
  ts.BandBHigh = HighOf(ts.BandBList);
  if (withObstacles) ts.ObstacleHigh = HighOf(ts.Obstacles);
}

void WriteTileset(TTileset& ts, TByteWriter& stream, bool withObstacles) {
  RefreshTilesetHighs(ts, withObstacles);
  WriteTilesetRecord(ts, stream, withObstacles);
}

void CloneTileset(const TTileset* src, PTileset& dst, bool withObstacles) {
  if (!src) return;
  TByteWriter writer;
  WriteTilesetRecord(*src, writer, withObstacles);
  if (!dst) dst = NewTileset();
  TByteReader reader(writer.Bytes());
  // The copy is what a save and a load give, refusals included.
  [[maybe_unused]] const bool read = ReadTileset(*dst, reader, 2);
}

int32_t CountEqualSprites(const TTileset& ts, const TSpriteTile& tile) {
  int32_t count = 0;
  for (const auto* list : {&ts.LandList, &ts.WaterList, &ts.BeachList})
    for (const TSRCBitmap& bmp : *list)
      if (bmp.Kind == kSpriteRaw && Tiles64Equal(bmp.Tile.Pixels.Data(), &tile.Pixels[0][0])) ++count;
  return count;
}
