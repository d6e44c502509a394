// The map view of dorwick: a loaded map file drawn at a scale, with or
// without outlines that show each cell's pass type.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "gen2/QlrnWRXfile.h"

#include "platform/Messages.h"

namespace {

std::string Num(uint64_t v) { return std::to_string(v); }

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
uint32_t BoxAverage(const TTilePicture& src, const TSpan& sx, const TSpan& sy) {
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
std::vector<uint32_t> Stretched(const TTilePicture& src, int dw, int dh) {
  const std::vector<TSpan> columns = Spans(dw, src.Width()), rows = Spans(dh, src.Height());
  std::vector<uint32_t> out(static_cast<size_t>(dw) * static_cast<size_t>(dh));
  for (int j = 0; j < dh; ++j)
    for (int i = 0; i < dw; ++i) out[static_cast<size_t>(j) * dw + i] = BoxAverage(src, columns[i], rows[j]);
  return out;
}

// Stretching a picture costs a read of every source pixel it covers, and a
// map shows most pictures on many cells (every cell a tile, every tile on
// several cells, cells of only two or three sizes at a scale). So each
// picture is stretched once per cell size and then copied, as long as the
// stretched blocks stay within kBudget; past that the rest is stretched cell
// by cell, which draws the same pixels.
class TStretchCache {
 public:
  static constexpr size_t kBudget = size_t(64) << 20;

  const std::vector<uint32_t>* Find(const TTilePicture& src, int dw, int dh) {
    const TKey key{src.Key(), dw, dh};
    auto it = blocks_.find(key);
    if (it != blocks_.end()) return &it->second;
    const size_t bytes = size_t(dw) * size_t(dh) * sizeof(uint32_t);
    if (bytes > kBudget - std::min(kBudget, used_)) return nullptr;
    used_ += bytes;
    return &blocks_.emplace(key, Stretched(src, dw, dh)).first->second;
  }

 private:
  struct TKey {
    const void* Picture;
    int W, H;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    size_t operator()(const TKey& k) const {
      return std::hash<const void*>()(k.Picture) ^ (size_t(k.W) * 0x9E3779B97F4A7C15ull) ^ (size_t(k.H) << 20);
    }
  };
  std::unordered_map<TKey, std::vector<uint32_t>, THash> blocks_;
  size_t used_ = 0;
};

// Draws src stretched into [x0, x1) x [y0, y1) of dst, averaging the source
// pixels each destination pixel covers; clipped to dst.
void DrawStretched(TBitmapRGB& dst, TStretchCache& cache, const TTilePicture& src, int x0, int y0, int x1, int y1) {
  const int dw = x1 - x0, dh = y1 - y0, sw = src.Width(), sh = src.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int iFirst = std::max(0, -x0), iLast = std::min(dw, dst.Width - x0);
  if (iLast <= iFirst) return;
  if (const std::vector<uint32_t>* block = cache.Find(src, dw, dh)) {
    for (int j = std::max(0, -y0); j < dh && y0 + j < dst.Height; ++j) {
      uint32_t* out = &dst.At(0, y0 + j) + x0;
      const uint32_t* in = block->data() + static_cast<size_t>(j) * dw;
      std::memcpy(out + iFirst, in + iFirst, sizeof(uint32_t) * static_cast<size_t>(iLast - iFirst));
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
    if (error)
      *error = Msg(TMsg::MapViewTooLarge, {Num(map.ViewScale), Num(pw), Num(ph)});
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
    const int x0 = edge(x), x1 = edge(x + 1);
    for (int y = 0; y < map.Height; ++y) {
      const int32_t t = CellTile(map, x, y);
      const TTilePicture picture = MapFileTileBitmap(map, t);
      if (!picture) continue;
      const int y0 = edge(y), y1 = edge(y + 1);
      DrawStretched(*out, cache, picture, x0, y0, x1, y1);
      if (!outlines) continue;
      PassColour(map.Tiles[t]->Pass, pen);
      OutlineRect(*out, x0 + 2, y0 + 2, x1 - 2, y1 - 2, pen);
    }
  }
  map.Rendering = std::move(out);
  return map.Rendering.get();
}

}  // namespace

TTilePicture MapFileTileBitmap(const TWrxMapFile& map, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= map.Tiles.size() || !map.Tiles[index]) return {};
  const TMapFileTile& tile = *map.Tiles[index];
  if (tile.Picture) return {tile.Picture.get(), nullptr, nullptr};
  return {nullptr, tile.Image.get(), &map.Palette};
}

const TBitmapRGB* RenderMap2(TWrxMapFile& map, IProgress* progress, std::string* error) {
  return RenderView(map, progress, false, error);
}

const TBitmapRGB* RenderMapPass2(TWrxMapFile& map, IProgress* progress, std::string* error) {
  return RenderView(map, progress, true, error);
}
