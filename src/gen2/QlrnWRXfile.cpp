// The map file reader of dorwick.
#include "gen2/QlrnWRXfile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"

namespace {

constexpr size_t kGameSide = kMapSize;  // the grids of a game map's WRL layout

std::string Num(uint64_t v) { return std::to_string(v); }

// Grid sizes of a WRL body: sized by the stored width and height, or the
// game's 112 x 112 grids.
struct TWrlBodyLayout {
  size_t GridW = 0, GridH = 0;
  // Bytes after the width and height fields up to the tile count.
  size_t CountOffset() const { return 3 * GridW * GridH; }
  size_t BodyBytes(size_t n) const { return CountOffset() + 2 + 4097 * n + 768; }
};

// The tile count at the layout's count field, or -1 when the bytes end before it.
long long CountAt(const TByteReader& r, const TWrlBodyLayout& l) {
  if (!r.Has(l.CountOffset() + 2)) return -1;
  return GetU16(r.Data() + r.Position() + l.CountOffset());
}

// Picks the layout the remaining bytes hold: the sized layout when they match
// it exactly, else the game's layout when it fits, else the sized one when it
// fits (a WRX file has blocks after its body). "" or why neither fits.
std::string ChooseBodyLayout(const TByteReader& r, size_t w, size_t h, TWrlBodyLayout& out, size_t& count) {
  const TWrlBodyLayout sized{w, h}, game{kGameSide, kGameSide};
  const long long nSized = CountAt(r, sized), nGame = CountAt(r, game);
  auto fits = [&](const TWrlBodyLayout& l, long long n, bool exact) {
    if (n < 0) return false;
    size_t need = l.BodyBytes(static_cast<size_t>(n));
    return exact ? r.Remaining() == need : r.Remaining() >= need;
  };
  const TWrlBodyLayout* pick = nullptr;
  long long n = 0;
  if (fits(sized, nSized, true)) pick = &sized, n = nSized;
  else if (fits(game, nGame, false)) pick = &game, n = nGame;
  else if (fits(sized, nSized, false)) pick = &sized, n = nSized;
  if (!pick) {
    return "the WRL body of a " + Num(w) + " x " + Num(h) + " map does not fit in the " + Num(r.Remaining()) +
           " bytes after its header";
  }
  out = *pick;
  count = static_cast<size_t>(n);
  return "";
}

void SizeTileMap(TWrxMapFile& map, size_t w, size_t h) {
  map.TileMap.assign(w + 1, std::vector<int32_t>(h + 1, 0));
}

void ReadRgbPalette(TPalette& palette, TByteReader& r) {
  for (auto& e : palette) {
    uint8_t red = r.ReadU8(), green = r.ReadU8(), blue = r.ReadU8();
    e = MakeRGBQuad(red, green, blue);
  }
}

void PaletteChanged(TWrxMapFile& map) {
  if (map.Minimap && map.Minimap->Indexed) map.Minimap->Bitmap8.Palette = map.Palette;
}

// ---- blocks ----

std::string ReadCellBlock(TWrxMapFile& map, TByteReader& body, size_t cellBytes) {
  const uint16_t w = body.ReadU16(), h = body.ReadU16();
  if (body.Failed()) return "the cell block is shorter than its size fields";
  if (!MapSizeAccepted(w, h)) return MapSizeRefusal(w, h);
  if (!body.Has(cellBytes * w * h)) return "the cell block holds fewer than " + Num(size_t(w) * h) + " cells";
  map.Width = w;
  map.Height = h;
  SizeTileMap(map, w, h);
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x)
      map.TileMap[x][y] = cellBytes == 1 ? body.ReadU8() : cellBytes == 2 ? body.ReadU16() : body.ReadI32();
  return "";
}

// Reads n and first of a tile block and makes entries first .. first + n
// exist, each holding a tile. entryBytes is the least number of bytes one
// entry takes. "" or why the block cannot be read; *first receives the start.
std::string PrepareTileRange(TWrxMapFile& map, TByteReader& body, size_t entryBytes, size_t& first, size_t& count) {
  const uint16_t n = body.ReadU16();
  int64_t start = body.ReadI32();
  if (body.Failed()) return "the tile block is shorter than its index fields";
  if (start < 0) start = static_cast<int64_t>(map.Tiles.size());
  count = size_t(n) + 1;
  if (start + static_cast<int64_t>(count) > kMaxMapFileTiles)
    return "tiles " + Num(start) + " to " + Num(start + n) + " lie beyond the " + Num(kMaxMapFileTiles) + " tiles a map can hold";
  if (!body.Has(count * entryBytes)) return "the tile block holds fewer than " + Num(count) + " tiles";
  first = static_cast<size_t>(start);
  const size_t had = map.Tiles.size();
  if (had < first + count) {
    map.Tiles.resize(first + count);
    for (size_t i = had; i < first; ++i) map.Tiles[i] = NewMapFileTile();
  }
  for (size_t i = first; i < first + count; ++i)
    if (!map.Tiles[i]) map.Tiles[i] = NewMapFileTile();
  return "";
}

std::string ReadTileBlock(TWrxMapFile& map, TByteReader& body, uint8_t type) {
  size_t first = 0, count = 0;
  const size_t entryBytes = type == 20 ? 1 : type == 40 ? kTilePixels : 5;
  std::string err = PrepareTileRange(map, body, entryBytes, first, count);
  if (!err.empty()) return err;
  for (size_t i = first; i < first + count; ++i) {
    TMapFileTile& tile = *map.Tiles[i];
    if (type == 20) {
      tile.Pass = body.ReadU8();
    } else if (type == 40) {
      body.ReadBytes(&tile.Pixels[0][0], kTilePixels);
    } else {
      const uint8_t flag = body.ReadU8();
      const int32_t length = body.ReadI32();
      if (body.Failed()) return "tile picture " + Num(i) + " is cut short";
      if (flag != 0) {
        if (length < 0 || !body.Skip(static_cast<size_t>(length)))
          return "tile picture " + Num(i) + " declares " + std::to_string(length) + " bytes that are not there";
        continue;
      }
      auto picture = std::make_unique<TMapPicture>();
      size_t used = 0;
      auto rest = std::span<const uint8_t>(body.Data() + body.Position(), body.Remaining());
      std::string why = ReadBmpPicture(rest, *picture, &used);
      if (used == 0) return "tile picture " + Num(i) + ": " + why;
      if (why.empty()) tile.Bitmap = std::move(picture);
      body.Skip(used);
    }
    if (body.Failed()) return "the tile block is cut short at tile " + Num(i);
  }
  return "";
}

std::string ReadMinimapBlock(TWrxMapFile& map, TByteReader& body) {
  const uint16_t w = body.ReadU16(), h = body.ReadU16();
  if (body.Failed()) return "the minimap block is shorter than its size fields";
  if (!MapSizeAccepted(w, h)) return MapSizeRefusal(w, h);
  if (!body.Has(size_t(w) * h)) return "the minimap block holds fewer than " + Num(size_t(w) * h) + " bytes";
  auto mini = std::make_unique<TMapPicture>();
  mini->Bitmap8.Resize(w, h);
  body.ReadBytes(mini->Bitmap8.Pixels.data(), mini->Bitmap8.Pixels.size());
  mini->Bitmap8.Palette = map.Palette;
  map.Minimap = std::move(mini);
  return "";
}

std::string ReadMinimapPictureBlock(TWrxMapFile& map, TByteReader& body) {
  const uint8_t flag = body.ReadU8();
  if (body.Failed()) return "the minimap picture block is empty";
  if (flag != 0) return "";
  auto picture = std::make_unique<TMapPicture>();
  size_t used = 0;
  std::string why = ReadBmpPicture({body.Data() + body.Position(), body.Remaining()}, *picture, &used);
  if (used == 0) return "minimap picture: " + why;
  if (why.empty()) map.Minimap = std::move(picture);
  return "";
}

std::string ReadPaletteBlock(TWrxMapFile& map, TByteReader& body, bool fourBytes) {
  if (!body.Has(fourBytes ? 1024 : 768)) return "the palette block is shorter than 256 entries";
  if (fourBytes) {
    for (auto& e : map.Palette) {
      body.ReadBytes(&e, 4);
      e.Reserved = 0;
    }
  } else {
    ReadRgbPalette(map.Palette, body);
  }
  PaletteChanged(map);
  return "";
}

// afterImage: the file began with a game-map image (a WRX file of version
// 1, which kelvane writes). Its cells then stand: the cell blocks that follow
// are kelvane's compact copies of its maps, whose indexes name kelvane's own
// tile table, not the sprites of the image.
std::string ReadBlock(TWrxMapFile& map, uint8_t type, TByteReader& body, bool afterImage) {
  if (afterImage && (type == 10 || type == 11 || type == 12)) return "";
  switch (type) {
    case 10: return ReadCellBlock(map, body, 1);
    case 11: return ReadCellBlock(map, body, 2);
    case 12: return ReadCellBlock(map, body, 4);
    case 20:
    case 40:
    case 41: return ReadTileBlock(map, body, type);
    case 30: return ReadMinimapBlock(map, body);
    case 31: return ReadMinimapPictureBlock(map, body);
    case 50: return ReadPaletteBlock(map, body, true);
    case 51: return ReadPaletteBlock(map, body, false);
    case 80: {
      auto text = body.Take(body.Remaining());
      map.Comment = Cp1251ToUtf8({reinterpret_cast<const char*>(text.data()), text.size()});
      return "";
    }
    default: return "";  // blocks of other programs and the end block
  }
}

// ---- rendering ----

// The source pixels [first, last) that destination pixel i of d covers when
// s pixels are stretched over d.
struct TSpan {
  int First, Last;
};
std::vector<TSpan> Spans(int d, int s) {
  std::vector<TSpan> out(static_cast<size_t>(d));
  for (int i = 0; i < d; ++i) {
    const int a = static_cast<int>(int64_t(i) * s / d);
    out[i] = {a, std::max(a + 1, static_cast<int>(int64_t(i + 1) * s / d))};
  }
  return out;
}

// The average colour of the source pixels in the box.
uint32_t BoxAverage(const TMapPicture& src, const TSpan& sx, const TSpan& sy) {
  if (sx.Last - sx.First == 1 && sy.Last - sy.First == 1) return src.PixelRGB(sx.First, sy.First);
  uint32_t r = 0, g = 0, b = 0, n = 0;
  for (int y = sy.First; y < sy.Last; ++y)
    for (int x = sx.First; x < sx.Last; ++x, ++n) {
      const uint32_t c = src.PixelRGB(x, y);
      r += c >> 16, g += (c >> 8) & 0xFF, b += c & 0xFF;
    }
  return RGBWord(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n));
}

// src stretched to dw x dh pixels (row by row), each pixel the average of the
// source pixels it covers.
std::vector<uint32_t> Stretched(const TMapPicture& src, int dw, int dh) {
  const std::vector<TSpan> columns = Spans(dw, src.Width()), rows = Spans(dh, src.Height());
  std::vector<uint32_t> out(static_cast<size_t>(dw) * static_cast<size_t>(dh));
  for (int j = 0; j < dh; ++j)
    for (int i = 0; i < dw; ++i) out[static_cast<size_t>(j) * dw + i] = BoxAverage(src, columns[i], rows[j]);
  return out;
}

// Stretching a picture costs about one read per source pixel it covers. A
// picture larger than a tile (from a block 41) would cost that for every
// cell that shows it, so its stretched form is made once per tile and cell
// size and then copied; tiles of 64 x 64 pixels or less are drawn directly.
class TStretchCache {
 public:
  const std::vector<uint32_t>* Find(int32_t tile, const TMapPicture& src, int dw, int dh) {
    const int64_t direct = int64_t{std::max(src.Width(), dw)} * std::max(src.Height(), dh);
    if (direct <= int64_t{std::max(kTileSize, dw)} * std::max(kTileSize, dh)) return nullptr;
    const auto key = std::make_tuple(tile, dw, dh);
    auto it = blocks_.find(key);
    if (it == blocks_.end()) it = blocks_.emplace(key, Stretched(src, dw, dh)).first;
    return &it->second;
  }

 private:
  std::map<std::tuple<int32_t, int, int>, std::vector<uint32_t>> blocks_;
};

// Draws picture `tile` stretched into [x0, x1) x [y0, y1) of dst, averaging
// the source pixels each destination pixel covers; clipped to dst.
void DrawStretched(TBitmapRGB& dst, TStretchCache& cache, int32_t tile, const TMapPicture& src, int x0, int y0,
                   int x1, int y1) {
  const int dw = x1 - x0, dh = y1 - y0, sw = src.Width(), sh = src.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int iFirst = std::max(0, -x0), iLast = std::min(dw, dst.Width - x0);
  if (const std::vector<uint32_t>* block = cache.Find(tile, src, dw, dh)) {
    for (int j = std::max(0, -y0); j < dh && y0 + j < dst.Height; ++j) {
      uint32_t* out = &dst.At(0, y0 + j) + x0;
      const uint32_t* in = block->data() + static_cast<size_t>(j) * dw;
      for (int i = iFirst; i < iLast; ++i) out[i] = in[i];
    }
    return;
  }
  const std::vector<TSpan> columns = Spans(dw, sw), rows = Spans(dh, sh);
  for (int j = std::max(0, -y0); j < dh && y0 + j < dst.Height; ++j) {
    uint32_t* out = &dst.At(0, y0 + j) + x0;
    for (int i = iFirst; i < iLast; ++i) out[i] = BoxAverage(src, columns[i], rows[j]);
  }
}

void PutClipped(TBitmapRGB& dst, int x, int y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < dst.Width && y < dst.Height) dst.At(x, y) = colour;
}

// An unfilled one-pixel rectangle on [l, r) x [t, b).
void OutlineRect(TBitmapRGB& dst, int l, int t, int r, int b, uint32_t colour) {
  if (r <= l || b <= t) return;
  for (int x = l; x < r; ++x) PutClipped(dst, x, t, colour), PutClipped(dst, x, b - 1, colour);
  for (int y = t; y < b; ++y) PutClipped(dst, l, y, colour), PutClipped(dst, r - 1, y, colour);
}

bool PassColour(uint8_t pass, uint32_t& colour) {
  static constexpr uint32_t kColours[4] = {0x008000, 0x0000FF, 0xFFFF00, 0xFF0000};  // green, blue, yellow, red
  if (pass > 3) return false;
  colour = kColours[pass];
  return true;
}

int32_t CellTile(const TWrxMapFile& map, int x, int y) {
  if (static_cast<size_t>(x) >= map.TileMap.size() || static_cast<size_t>(y) >= map.TileMap[x].size()) return -1;
  return map.TileMap[x][y];
}

const TBitmapRGB* RenderView(TWrxMapFile& map, IProgress* progress, bool outlines, std::string* error) {
  const uint8_t pass = outlines ? 1 : 0;
  const auto scale = static_cast<int16_t>(map.ViewScale);
  if (map.Rendering && (map.RenderedScale != scale || map.RenderedPass != pass)) map.Rendering.reset();
  map.RenderedScale = scale;
  map.RenderedPass = pass;
  if (map.Rendering) return map.Rendering.get();

  const int64_t pw = static_cast<int64_t>(std::max(0, map.Width) * 64.0 * map.ViewScale / 100.0);
  const int64_t ph = static_cast<int64_t>(std::max(0, map.Height) * 64.0 * map.ViewScale / 100.0);
  if (static_cast<uint64_t>(pw) * static_cast<uint64_t>(ph) > kMaxRenderPixels) {
    if (error) *error = "The map view at " + Num(map.ViewScale) + " % would be " + Num(pw) + " x " + Num(ph) + " pixels: choose a smaller scale";
    return nullptr;
  }
  auto out = std::make_unique<TBitmapRGB>();
  out->Resize(static_cast<int>(pw), static_cast<int>(ph), 0);
  const auto p = static_cast<float>(64.0 * map.ViewScale / 100.0);
  auto edge = [p](int i) { return static_cast<int>(static_cast<double>(i) * static_cast<double>(p)); };
  uint32_t pen = 0;
  TStretchCache cache;
  for (int x = 0; x < map.Width; ++x) {
    if (progress) {
      progress->SetCaption(std::to_string(static_cast<int>(static_cast<double>(x) / map.Width * 100)) + " %");
      progress->ProcessMessages();
    }
    for (int y = 0; y < map.Height; ++y) {
      const int32_t t = CellTile(map, x, y);
      const TMapPicture* picture = MapFileTileBitmap(map, t);
      if (!picture) continue;
      const int x0 = edge(x), y0 = edge(y), x1 = edge(x + 1), y1 = edge(y + 1);
      DrawStretched(*out, cache, t, *picture, x0, y0, x1, y1);
      if (!outlines) continue;
      PassColour(map.Tiles[t]->Pass, pen);
      OutlineRect(*out, x0 + 2, y0 + 2, x1 - 2, y1 - 2, pen);
    }
  }
  map.Rendering = std::move(out);
  return map.Rendering.get();
}

}  // namespace

bool MapSizeAccepted(int64_t width, int64_t height) {
  return width >= kMapGen2MinSide && width <= kMapGen2MaxSide && height >= kMapGen2MinSide && height <= kMapGen2MaxSide;
}

std::string MapSizeRefusal(int64_t width, int64_t height) {
  return "Map size " + std::to_string(width) + " x " + std::to_string(height) + " is outside " +
         std::to_string(kMapGen2MinSide) + ".." + std::to_string(kMapGen2MaxSide) + " cells";
}

std::unique_ptr<TMapFileTile> NewMapFileTile() { return std::make_unique<TMapFileTile>(); }

void FreeMapFileTile(std::unique_ptr<TMapFileTile>& tile) { tile.reset(); }

std::unique_ptr<TWrxMapFile> NewWrxMapFile() { return std::make_unique<TWrxMapFile>(); }

void ClearWrxMapFile(TWrxMapFile& map) {
  map.Tiles.clear();
  map.TileMap.clear();
  map.Minimap.reset();
  map.Rendering.reset();
  map.Comment.clear();
  map.RenderedScale = -6;
  map.RenderedPass = 0;
}

std::string ReadWrlBody(TWrxMapFile& map, TByteReader& stream) {
  const uint16_t w = stream.ReadU16(), h = stream.ReadU16();
  if (stream.Failed()) return "the file ends inside its size fields";
  if (!MapSizeAccepted(w, h)) return MapSizeRefusal(w, h);
  TWrlBodyLayout layout;
  size_t n = 0;
  std::string err = ChooseBodyLayout(stream, w, h, layout, n);
  if (!err.empty()) return err;
  map.Width = static_cast<int32_t>(std::min<size_t>(w, layout.GridW));
  map.Height = static_cast<int32_t>(std::min<size_t>(h, layout.GridH));
  stream.Skip(layout.GridW * layout.GridH);  // the minimap
  SizeTileMap(map, layout.GridW, layout.GridH);
  for (size_t y = 0; y < layout.GridH; ++y)
    for (size_t x = 0; x < layout.GridW; ++x) map.TileMap[x][y] = stream.ReadU16();
  stream.ReadU16();  // the count, known already
  map.Tiles.clear();
  map.Tiles.resize(n + 1);
  for (size_t i = 0; i < n; ++i) {
    map.Tiles[i] = NewMapFileTile();
    stream.ReadBytes(&map.Tiles[i]->Pixels[0][0], kTilePixels);
  }
  ReadRgbPalette(map.Palette, stream);
  PaletteChanged(map);
  for (size_t i = 0; i < n; ++i) map.Tiles[i]->Pass = stream.ReadU8();
  return stream.Failed() ? "the WRL body ends early" : "";
}

namespace {

std::string ReadBlocks(TWrxMapFile& map, TByteReader& stream, bool afterImage) {
  while (!stream.AtEnd()) {
    const size_t at = stream.Position();
    if (!stream.Has(5)) return "the block at offset " + Num(at) + " ends inside its type and length";
    const uint8_t type = stream.ReadU8();
    const uint32_t length = stream.ReadU32();
    if (length > stream.Remaining()) {
      return "block " + Num(type) + " at offset " + Num(at) + " declares " + Num(length) + " bytes, only " +
             Num(stream.Remaining()) + " follow";
    }
    TByteReader body(stream.Data() + stream.Position(), length);
    std::string err = ReadBlock(map, type, body, afterImage);
    if (!err.empty()) return "block " + Num(type) + " at offset " + Num(at) + ": " + err;
    stream.Skip(length);  // every block ends where its length says
    if (type == 1) break;
  }
  return "";
}

}  // namespace

std::string ReadWrxChunks(TWrxMapFile& map, TByteReader& stream) { return ReadBlocks(map, stream, false); }

std::string LoadMapFileFromBytes(TWrxMapFile& map, std::span<const uint8_t> bytes) {
  const bool wrl = bytes.size() >= 5 && (std::memcmp(bytes.data(), "WRL", 3) == 0 || std::memcmp(bytes.data(), "DMO", 3) == 0);
  const bool wrx = bytes.size() >= 5 && std::memcmp(bytes.data(), "WRX", 3) == 0;
  if (!wrl && !wrx) {
    ClearWrxMapFile(map);
    return "Not a WRL, DMO or WRX map file";
  }
  TWrxMapFile fresh;
  fresh.Width = map.Width;
  fresh.Height = map.Height;
  fresh.Palette = map.Palette;
  fresh.ViewScale = map.ViewScale;
  TByteReader r(bytes);
  r.Skip(5);
  std::string err;
  const bool image = wrl || bytes[3] == 1;
  if (image) err = ReadWrlBody(fresh, r);
  if (err.empty() && wrx) err = ReadBlocks(fresh, r, image);
  if (!err.empty()) return "Damaged map file: " + err;
  map = std::move(fresh);
  return "";
}

std::string LoadMapFile(TWrxMapFile& map, const std::string& fileName) {
  if (!FileExists(fileName)) return "File not found: " + fileName;
  std::vector<uint8_t> bytes;
  std::string err = ReadWholeFile(fileName, bytes, kMaxMapFileBytes);
  if (!err.empty()) return err;
  err = LoadMapFileFromBytes(map, bytes);
  return err.empty() ? "" : err + " (" + fileName + ")";
}

const TMapPicture* MapFileTileBitmap(TWrxMapFile& map, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= map.Tiles.size() || !map.Tiles[index]) return nullptr;
  TMapFileTile& tile = *map.Tiles[index];
  if (!tile.Bitmap) {
    tile.Bitmap = std::make_unique<TMapPicture>();
    TBitmap8& b = tile.Bitmap->Bitmap8;
    b.Resize(kTileSize, kTileSize);
    std::memcpy(b.Pixels.data(), &tile.Pixels[0][0], kTilePixels);
    b.Palette = map.Palette;
  }
  return tile.Bitmap.get();
}

const TBitmapRGB* RenderMap2(TWrxMapFile& map, IProgress* progress, std::string* error) {
  return RenderView(map, progress, false, error);
}

const TBitmapRGB* RenderMapPass2(TWrxMapFile& map, IProgress* progress, std::string* error) {
  return RenderView(map, progress, true, error);
}
