// Pictures of a tileset for looking at it: the contact sheet, a patch of
// terrain laid out like a generated coast.
#include <algorithm>
#include <cmath>

#include "starter/StarterNoise.h"
#include "starter/StarterTileset.h"

namespace {

// Renders a tileset into 8-bit bitmaps that carry its palette. The contact sheet copies whole
// tiles into rows. The preview goes through a land mask and a distance field: the mask picks land
// or water, the distance picks the band, and obstacles are stamped last. The mask then doubles as
// the record of occupied ground.
constexpr int kGap = 4;
constexpr uint8_t kSheetGround = 1;  // a palette entry no sprite uses

// Clips at the right and bottom only, so left and top must not be negative.
void Blit(TBitmap8& bmp, const TSpriteTile& tile, int left, int top) {
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x)
      if (left + x < bmp.Width && top + y < bmp.Height) bmp.At(left + x, top + y) = tile.Pixels[y][x];
}

// Chamfer distance (in pixels, 3-4 metric / 3) of every pixel to the nearest
// pixel where inside differs from its own value.
std::vector<double> DistanceToEdge(const std::vector<bool>& inside, int w, int h) {
  // Large enough to lose against any real distance, yet small enough that adding a step cost
  // cannot overflow. If the mask is all land or all water it remains everywhere, and every pixel
  // counts as far from the coast.
  const int far = 1 << 28;
  std::vector<int> d(inside.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      bool edge = false;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < w && ny < h && inside[static_cast<size_t>(ny) * w + nx] != inside[i]) edge = true;
        }
      // Pixels on both sides of the coast start at 3, which is distance 1 after the division, even
      // if they touch it only diagonally.
      d[i] = edge ? 3 : far;
    }
  auto relax = [&](int x, int y, int dx, int dy, int cost) {
    const int nx = x + dx, ny = y + dy;
    if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
    int& here = d[static_cast<size_t>(y) * w + x];
    here = std::min(here, d[static_cast<size_t>(ny) * w + nx] + cost);
  };
  // Two in-place sweeps suffice: this one carries distances right and down from neighbours already
  // visited, the next carries them back left and up. Each must keep its scan direction.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      relax(x, y, -1, 0, 3); relax(x, y, 0, -1, 3); relax(x, y, -1, -1, 4); relax(x, y, 1, -1, 4);
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      relax(x, y, 1, 0, 3); relax(x, y, 0, 1, 3); relax(x, y, 1, 1, 4); relax(x, y, -1, 1, 4);
    }
  std::vector<double> out(d.size());
  for (size_t i = 0; i < d.size(); ++i) out[i] = d[i] / 3.0;
  return out;
}

// Hashes the tile position, not the pixel, so all pixels of one tile come from the same variant.
// The list must not be empty, as its size is the divisor.
const TSRCBitmap& Pick(const std::vector<TSRCBitmap>& list, int tx, int ty, uint32_t seed) {
  return list[NoiseHash(static_cast<uint32_t>(tx), static_cast<uint32_t>(ty), seed) % list.size()];
}

}  // namespace

TBitmap8 StarterContactSheet(const TTileset& ts) {
  const std::vector<const std::vector<TSRCBitmap>*> rows = {&ts.LandList, &ts.WaterList, &ts.BeachList,
                                                            &ts.BandAList, &ts.BandBList};
  size_t widest = 0;
  for (const auto* r : rows) widest = std::max(widest, r->size());
  int obstacleWidth = kGap, obstacleHeight = 0;
  for (const TSRCObtacle& ob : ts.Obstacles) {
    obstacleWidth += ob.Width * kTileSize + kGap;
    obstacleHeight = std::max(obstacleHeight, ob.Height * kTileSize);
  }
  // Both widths already include the gaps on either side, so the wider of the sprite rows and the
  // obstacle row fits.
  const int w = std::max(kGap + static_cast<int>(widest) * (kTileSize + kGap), obstacleWidth);
  const int h = kGap + static_cast<int>(rows.size()) * (kTileSize + kGap) + obstacleHeight + kGap;
  TBitmap8 bmp;
  bmp.Resize(w, h, kSheetGround);
  bmp.Palette = ts.Palette;
  // Has to follow the palette assignment, which would otherwise overwrite the grey.
  bmp.Palette[kSheetGround] = MakeRGBQuad(72, 72, 72);
  int top = kGap;
  for (const auto* r : rows) {
    for (size_t i = 0; i < r->size(); ++i) Blit(bmp, (*r)[i].Tile, kGap + static_cast<int>(i) * (kTileSize + kGap), top);
    top += kTileSize + kGap;
  }
  int left = kGap;
  for (const TSRCObtacle& ob : ts.Obstacles) {
    // Tiles and Cells run in parallel: Cells[i] is the place of Tiles[i] within the obstacle, in
    // tiles.
    for (size_t i = 0; i < ob.Tiles.size(); ++i)
      Blit(bmp, ob.Tiles[i], left + ob.Cells[i].X * kTileSize, top + ob.Cells[i].Y * kTileSize);
    left += ob.Width * kTileSize + kGap;
  }
  return bmp;
}

TBitmap8 StarterTerrainPreview(const TTileset& ts, int tilesW, int tilesH, uint32_t seed) {
  const int w = tilesW * kTileSize, h = tilesH * kTileSize;
  std::vector<bool> land(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5) / w - 0.5, v = (y + 0.5) / h - 0.5;
      // The whole picture spans just one noise period, so the coastline does not repeat.
      const double shape = TileFbm(u * kTileSize + 32, v * kTileSize + 32, 2, 5, seed);
      // Noise shifts the coast radius between 0.195 and 0.645 of the picture size: the centre is
      // always land, the corners always water.
      land[static_cast<size_t>(y) * w + x] = 0.42 - std::sqrt(u * u + v * v) + 0.45 * (shape - 0.5) > 0;
    }
  const std::vector<double> dist = DistanceToEdge(land, w, h);
  TBitmap8 bmp;
  bmp.Resize(w, h);
  bmp.Palette = ts.Palette;
  const int bandA = static_cast<int>(ts.BandAList.size()), bandB = static_cast<int>(ts.BandBList.size());
  // Entry 0 of the beach list is plain sand, so the water rings start at entry 1.
  const int rings = static_cast<int>(ts.BeachList.size()) - 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const int tx = x / kTileSize, ty = y / kTileSize, px = x % kTileSize, py = y % kTileSize;
      const double jitter = (PixelNoise(x, y, seed + 5) - 0.5) * 2.0;
      // Jitter from -1 up to 1 ragges the band borders: distance 5 gives ring 3 or 4. Distance 1
      // can give -1, hence the max.
      const int ring = std::max(0, static_cast<int>(std::floor(dist[i] - 1 + jitter)));
      const TSRCBitmap* s = nullptr;
      if (land[i]) {
        // Lets land show through the outer band more often further inland: with four A and two B
        // bands, 10 % of ring 4 and 15 % of ring 5.
        const bool fade = ring >= bandA && PixelNoise(x, y, seed + 6) * 100 < 5.0 * (ring - bandA) + 10;
        if (ring < bandA) s = &ts.BandAList[ring];
        else if (ring < bandA + bandB && !fade) s = &ts.BandBList[ring - bandA];
        else s = &Pick(ts.LandList, tx, ty, seed);
      } else {
        s = ring < rings ? &ts.BeachList[1 + ring] : &Pick(ts.WaterList, tx, ty, seed);
      }
      bmp.At(x, y) = s->Tile.Pixels[py][px];
    }
  // Obstacles on tiles well inside the land.
  size_t next = 0;
  for (int ty = 0; ty + 1 < tilesH && !ts.Obstacles.empty(); ++ty)
    for (int tx = 0; tx + 1 < tilesW; ++tx) {
      // Obstacles take turns, and next advances only on placement, so one that does not fit is
      // tried again at the following tile.
      const TSRCObtacle& ob = ts.Obstacles[next % ts.Obstacles.size()];
      bool clear = true;
      // The footprint plus 8 pixels around it must be land at least 12 pixels from the coast.
      for (int y = ty * kTileSize - 8; y < (ty + ob.Height) * kTileSize + 8 && clear; ++y)
        for (int x = tx * kTileSize - 8; x < (tx + ob.Width) * kTileSize + 8 && clear; ++x)
          if (x < 0 || y < 0 || x >= w || y >= h || !land[static_cast<size_t>(y) * w + x] ||
              dist[static_cast<size_t>(y) * w + x] < 12)
            clear = false;
      if (!clear || NoiseHash(static_cast<uint32_t>(tx), static_cast<uint32_t>(ty), seed + 8) % 3 != 0) continue;
      for (size_t k = 0; k < ob.Tiles.size(); ++k)
        Blit(bmp, ob.Tiles[k], (tx + ob.Cells[k].X) * kTileSize, (ty + ob.Cells[k].Y) * kTileSize);
      // Marks the footprint as taken. dist is not recomputed, so this mask alone keeps later
      // obstacles, with their 8-pixel margin, from touching this one.
      for (int y = ty * kTileSize; y < (ty + ob.Height) * kTileSize; ++y)
        for (int x = tx * kTileSize; x < (tx + ob.Width) * kTileSize; ++x) land[static_cast<size_t>(y) * w + x] = false;
      ++next;
    }
  return bmp;
}
