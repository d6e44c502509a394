#pragma once
// The literal form of dorwick's map view, the oracle of its tests and the
// reference of its benchmark: every cell's picture stretched on its own,
// each destination pixel the average of the source box it covers, then the
// cell's outline in the colour of its pass type (the pen kept for unknown
// values).
#include <algorithm>
#include <array>
#include <cstdint>

#include "gen2/QlrnWRXfile.h"

namespace literal {

// Destination pixel (i, j) of src stretched to dw x dh.
template <typename TPicture>
uint32_t BoxAverage(const TPicture& src, int dw, int dh, int i, int j) {
  const int sw = src.Width(), sh = src.Height();
  const int x0 = static_cast<int>(int64_t(i) * sw / dw), x1 = std::max(x0 + 1, static_cast<int>(int64_t(i + 1) * sw / dw));
  const int y0 = static_cast<int>(int64_t(j) * sh / dh), y1 = std::max(y0 + 1, static_cast<int>(int64_t(j + 1) * sh / dh));
  uint32_t r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const uint32_t c = src.PixelRGB(x, y);
      r += c >> 16, g += (c >> 8) & 0xFF, b += c & 0xFF;
    }
  return RGBWord(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n));
}

inline TBitmapRGB MapView(const TWrxMapFile& map, bool outlines) {
  TBitmapRGB out;
  out.Resize(static_cast<int>(map.Width * 64.0 * map.ViewScale / 100.0),
             static_cast<int>(map.Height * 64.0 * map.ViewScale / 100.0), 0);
  const double p = static_cast<float>(64.0 * map.ViewScale / 100.0);
  auto edge = [p](int k) { return static_cast<int>(k * p); };
  auto put = [&out](int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < out.Width && y < out.Height) out.At(x, y) = c;
  };
  uint32_t pen = 0;
  for (int x = 0; x < map.Width; ++x)
    for (int y = 0; y < map.Height; ++y) {
      const int32_t t = map.TileMap[x][y];
      const TTilePicture src = MapFileTileBitmap(map, t);
      if (!src) continue;
      const int x0 = edge(x), x1 = edge(x + 1), y0 = edge(y), y1 = edge(y + 1);
      for (int j = 0; j < y1 - y0; ++j)
        for (int i = 0; i < x1 - x0; ++i) put(x0 + i, y0 + j, BoxAverage(src, x1 - x0, y1 - y0, i, j));
      if (!outlines) continue;
      const uint8_t pass = map.Tiles[t]->Pass;
      if (pass <= 3) pen = std::array<uint32_t, 4>{0x008000, 0x0000FF, 0xFFFF00, 0xFF0000}[pass];
      const int l = x0 + 2, r = x1 - 2, tp = y0 + 2, b = y1 - 2;
      if (r <= l || b <= tp) continue;
      for (int k = l; k < r; ++k) put(k, tp, pen), put(k, b - 1, pen);
      for (int k = tp; k < b; ++k) put(l, k, pen), put(r - 1, k, pen);
    }
  return out;
}

}  // namespace literal
