// Tileset records in memory and their serialised form: sprite, obstacle and
// tileset records, the copies made through them and the equal-sprite count.
#include <algorithm>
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

uint64_t GridBytes(const TSRCObtacle& obstacle) {
  return uint64_t{obstacle.Width} * (obstacle.Height + sizeof(std::vector<uint8_t>));
}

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

// Records are added as they are read: a record in memory is far larger than
// its smallest form in the file, so a damaged count must not decide how much
// is taken before the records are there.
constexpr size_t kReserveRecords = 256;

bool ReadSpriteList(TByteReader& stream, std::vector<TSRCBitmap>& list, int32_t& high, int32_t& counter) {
  list.clear();
  if (!ReadHighIndex(stream, kMinSpriteRecord, high)) return false;
  list.reserve(std::min<size_t>(static_cast<size_t>(high + 1), kReserveRecords));
  for (int32_t i = 0; i <= high; ++i) {
    TSRCBitmap& bmp = list.emplace_back();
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

}  // namespace

PTileset NewTileset() { return std::make_shared<TTileset>(); }

bool ReadSRCBitmap(TSRCBitmap& bmp, TByteReader& stream) {
  bmp.Colors.clear();
  bmp.Weights.clear();
  bmp.ColorHigh = -1;
  bmp.Tile = EmptySpriteTile();
  const uint8_t kind = stream.ReadU8();
  bmp.Tile.Animate = kind >= 100 ? 0 : 1;
  bmp.Kind = kind >= 100 ? static_cast<uint8_t>(kind - 100) : kind;
  bmp.Class = stream.ReadU8();
  if (stream.Failed()) return false;
  if (bmp.Kind == kSpriteRaw) return stream.ReadBytes(&bmp.Tile.Pixels[0][0], kTilePixels);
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
    stream.WriteBytes(&bmp.Tile.Pixels[0][0], kTilePixels);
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
  obstacle.Grid.assign(obstacle.Width, std::vector<uint8_t>(obstacle.Height, kObstacleNoTile));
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
  ReadObstacle(reader, counter, copy);
  dst = std::move(copy);
}

bool ReadTileset(TTileset& ts, TByteReader& stream, uint8_t version) {
  const size_t start = stream.Position();
  std::string name;
  if (!ReadZeroTerminated(stream, name)) return false;
  ts.Name = Cp1251ToUtf8(name);
  int32_t counter = 0;
  if (!ReadSpriteList(stream, ts.LandList, ts.LandHigh, counter) ||
      !ReadSpriteList(stream, ts.WaterList, ts.WaterHigh, counter) ||
      !ReadSpriteList(stream, ts.BeachList, ts.BeachHigh, counter))
    return false;
  if (version == 2 && (!ReadSpriteList(stream, ts.BandAList, ts.BandAHigh, counter) ||
                       !ReadSpriteList(stream, ts.BandBList, ts.BandBHigh, counter)))
    return false;
  if (!ReadHighIndex(stream, kMinObstacleRecord, ts.ObstacleHigh)) return false;
  ts.Obstacles.clear();
  ts.Obstacles.reserve(std::min<size_t>(static_cast<size_t>(ts.ObstacleHigh + 1), kReserveRecords));
  uint64_t gridBytes = 0;
  for (int32_t i = 0; i <= ts.ObstacleHigh; ++i) {
    TSRCObtacle& obstacle = ts.Obstacles.emplace_back();
    if (!ReadObstacle(stream, counter, obstacle)) return false;
    gridBytes += GridBytes(obstacle);
    if (gridBytes > kGridBytesPerRecordByte * (stream.Position() - start + kPaletteBytes)) return false;
  }
  ReadPalette(stream, ts.Palette);
  return !stream.Failed();
}

namespace {

// The tileset record with every count taken from its list.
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

}  // namespace

void WriteTileset(TTileset& ts, TByteWriter& stream, bool withObstacles) {
  ts.LandHigh = HighOf(ts.LandList);
  ts.WaterHigh = HighOf(ts.WaterList);
  ts.BeachHigh = HighOf(ts.BeachList);
  ts.BandAHigh = HighOf(ts.BandAList);
  ts.BandBHigh = HighOf(ts.BandBList);
  if (withObstacles) ts.ObstacleHigh = HighOf(ts.Obstacles);
  WriteTilesetRecord(ts, stream, withObstacles);
}

void CloneTileset(const TTileset* src, PTileset& dst, bool withObstacles) {
  if (!src) return;
  TByteWriter writer;
  WriteTilesetRecord(*src, writer, withObstacles);
  if (!dst) dst = NewTileset();
  TByteReader reader(writer.Bytes());
  ReadTileset(*dst, reader, 2);
}

int32_t CountEqualSprites(const TTileset& ts, const TSpriteTile& tile) {
  int32_t count = 0;
  for (const auto* list : {&ts.LandList, &ts.WaterList, &ts.BeachList})
    for (const TSRCBitmap& bmp : *list)
      if (bmp.Kind == kSpriteRaw && Tiles64Equal(&bmp.Tile.Pixels[0][0], &tile.Pixels[0][0])) ++count;
  return count;
}
