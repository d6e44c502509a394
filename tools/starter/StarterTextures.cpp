// The sprites and obstacles of the starter tileset, drawn from tileable
// value noise. All variants of one texture share their edge pixels (the
// variant detail fades out towards the tile border), so any two sprites of a
// list lie seamlessly side by side.
#include <algorithm>
#include <cmath>
#include <functional>

#include "starter/StarterNoise.h"
#include "starter/StarterTileset.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kLandVariants = 6;
constexpr int kWaterVariants = 4;

using TPixels = uint8_t[kTileSize][kTileSize];

// Fades from 0 at the tile border to 1 in the middle.
double Window(int x, int y) {
  return std::pow(std::sin(kPi * x / kTileSize) * std::sin(kPi * y / kTileSize), 0.6);
}

// Sprites keep to the entries that relief shading can brighten and darken
// by 40 % (kStarterShadeMargin entries on either side); obstacles, which are
// never shaded, may use the whole ramp.
uint8_t RampIndex(const TStarterRamp& ramp, double offset, double threshold, bool shaded = true) {
  const int k = static_cast<int>(std::floor(ramp.Base + offset + threshold));
  const int margin = shaded ? kStarterShadeMargin : 0;
  return static_cast<uint8_t>(ramp.First + std::clamp(k, margin, ramp.Count - 1 - margin));
}

uint8_t CycleIndex(const TStarterCycle& cycle, double phase) {
  const double f = phase - std::floor(phase);
  return static_cast<uint8_t>(cycle.First + std::min(cycle.Count - 1, static_cast<int>(f * cycle.Count)));
}

// The texture generators, each from the tileset seed.
class TStarterPainter {
 public:
  explicit TStarterPainter(uint32_t seed) : seed_(seed) {}

  // Per-pixel dither threshold, the same for every sprite.
  double Threshold(int x, int y) const { return PixelNoise(x, y, seed_ + 1); }

  // Small features only: a pattern repeating every tile stays unremarkable.
  uint8_t Grass(int x, int y, int variant) const {
    const double w = Window(x, y);
    const double body = TileFbm(x, y, 8, 3, seed_ + 2) - 0.5;
    const double detail = (TileFbm(x, y, 4, 4, seed_ + 100 + variant) - 0.5) * w;
    const double clump = TileFbm(x, y, 4, 3, seed_ + 3) * (1 - w) + TileFbm(x, y, 4, 3, seed_ + 200 + variant) * w;
    const double tuft = PixelNoise(x, y, seed_ + 4 + (w > 0.2 ? variant : 0));
    double offset = body * 3.0 + detail * 3.0;
    if (tuft > 0.965) offset += 1.5;
    if (clump > 0.63) return RampIndex(kMeadowRamp, offset + (clump - 0.63) * 8, Threshold(x, y));
    if (clump < 0.31) return RampIndex(kDryGrassRamp, offset - 1.0, Threshold(x, y));
    return RampIndex(kGrassRamp, offset, Threshold(x, y));
  }

  uint8_t DryGrass(int x, int y) const {
    const double body = TileFbm(x, y, 4, 4, seed_ + 40) - 0.5;
    return RampIndex(kDryGrassRamp, body * 4.0 + (PixelNoise(x, y, seed_ + 41) - 0.5), Threshold(x, y));
  }

  // Sand; wetness darkens it by that many ramp steps.
  uint8_t Sand(int x, int y, double wetness) const {
    const double body = TileFbm(x, y, 4, 4, seed_ + 20) - 0.5;
    const double ripple = std::sin(2 * kPi * (2 * y + 4 * TileFbm(x, y, 2, 2, seed_ + 21)) / kTileSize);
    const double grain = PixelNoise(x, y, seed_ + 22) - 0.5;
    return RampIndex(kSandRamp, body * 2.5 + ripple * 0.5 + grain * 1.2 - wetness, Threshold(x, y));
  }

  // The phase of the water ripples: the colour cycles run along it.
  double WaterPhase(int x, int y, int variant) const {
    const double detail = (TileFbm(x, y, 2, 4, seed_ + 60 + variant) - 0.5) * Window(x, y);
    return 1.2 * TileFbm(x, y, 4, 3, seed_ + 61) + detail * 2.5;
  }

  // Water between two cycles: from nearer the shore to further out, with the
  // share of the further one.
  uint8_t WaterBlend(int x, int y, const TStarterCycle& nearer, const TStarterCycle& further, double share) const {
    const double phase = WaterPhase(x, y, 0);
    const double pick = 0.6 * Threshold(x, y) + 0.4 * TileFbm(x, y, 8, 2, seed_ + 62);
    return CycleIndex(pick < share ? further : nearer, phase);
  }

  // Where grass shows through sand in the shore bands.
  double GrassShare(int x, int y) const {
    return 0.7 * TileFbm(x, y, 8, 3, seed_ + 30) + 0.3 * Threshold(x, y);
  }

 private:
  uint32_t seed_;
};

TSRCBitmap Sprite(uint8_t cls, bool animated, const std::function<uint8_t(int, int)>& pixel) {
  TSRCBitmap bmp;
  bmp.Kind = kSpriteRaw;
  bmp.Class = cls;
  bmp.Tile = EmptySpriteTile();
  bmp.Tile.Animate = animated ? 1 : 0;
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x) bmp.Tile.Pixels[y][x] = pixel(x, y);
  return bmp;
}

// One step of the water from the shore outwards: the shallow rings of the
// beach list end in the deep water.
struct TRingStep {
  const TStarterCycle* Nearer;
  const TStarterCycle* Further;
  double Share;
};
const TRingStep kRings[] = {
    {&kSurfCycle, &kShallowCycle, 0.35},   {&kSurfCycle, &kShallowCycle, 0.75},
    {&kShallowCycle, &kMediumCycle, 0.0},  {&kShallowCycle, &kMediumCycle, 0.3},
    {&kShallowCycle, &kMediumCycle, 0.65}, {&kMediumCycle, &kDeepCycle, 0.0},
    {&kMediumCycle, &kDeepCycle, 0.3},     {&kMediumCycle, &kDeepCycle, 0.6},
    {&kMediumCycle, &kDeepCycle, 0.85},
};

// Shore bands on the land side: sand with a growing share of grass.
const double kBandAGrass[] = {0.0, 0.0, 0.2, 0.4};
const double kBandBDry[] = {0.55, 0.3};

void AddLists(TTileset& ts, const TStarterPainter& paint) {
  for (int v = 0; v < kLandVariants; ++v)
    ts.LandList.push_back(Sprite(kClassLand, false, [&](int x, int y) { return paint.Grass(x, y, v); }));
  for (int v = 0; v < kWaterVariants; ++v)
    ts.WaterList.push_back(Sprite(kClassWater, true, [&](int x, int y) {
      return CycleIndex(kDeepCycle, paint.WaterPhase(x, y, v));
    }));
  ts.BeachList.push_back(Sprite(kClassBeach, false, [&](int x, int y) { return paint.Sand(x, y, 0); }));
  for (const TRingStep& ring : kRings)
    ts.BeachList.push_back(Sprite(kClassBeach, true, [&](int x, int y) {
      return paint.WaterBlend(x, y, *ring.Nearer, *ring.Further, ring.Share);
    }));
  for (size_t i = 0; i < std::size(kBandAGrass); ++i)
    ts.BandAList.push_back(Sprite(kClassBandA, false, [&](int x, int y) {
      const double wet = i == 0 ? 1.5 : 0.0;
      return paint.GrassShare(x, y) < kBandAGrass[i] ? paint.Grass(x, y, 0) : paint.Sand(x, y, wet);
    }));
  for (double dry : kBandBDry)
    ts.BandBList.push_back(Sprite(kClassBandB, false, [&](int x, int y) {
      return paint.GrassShare(x, y) < dry ? paint.DryGrass(x, y) : paint.Grass(x, y, 0);
    }));
}

// ---- Obstacles: drawn on a canvas of whole tiles over the first land sprite.

class TCanvas {
 public:
  TCanvas(int cellsW, int cellsH, const TStarterPainter& paint)
      : w_(cellsW * kTileSize), h_(cellsH * kTileSize), px_(static_cast<size_t>(w_) * h_) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) At(x, y) = paint.Grass(x % kTileSize, y % kTileSize, 0);
  }
  int Width() const { return w_; }
  int Height() const { return h_; }
  uint8_t& At(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

  // Darkens every pixel of a ramp by steps, keeping it in its ramp.
  void Darken(int x, int y, int steps) {
    if (!Inside(x, y)) return;
    uint8_t& p = At(x, y);
    for (const TStarterRamp* r : {&kGrassRamp, &kMeadowRamp, &kEarthRamp, &kRockRamp, &kDryGrassRamp})
      if (p >= r->First && p < r->First + r->Count) {
        p = static_cast<uint8_t>(std::max<int>(r->First, p - steps));
        return;
      }
  }

  TSRCObtacle Cut() const {
    TSRCObtacle ob;
    ob.Width = static_cast<uint16_t>(w_ / kTileSize);
    ob.Height = static_cast<uint16_t>(h_ / kTileSize);
    ob.Grid.Assign(ob.Width, ob.Height, kPassBlocked);
    for (int cy = 0; cy < ob.Height; ++cy)
      for (int cx = 0; cx < ob.Width; ++cx) {
        TSpriteTile t = EmptySpriteTile();
        t.Pass = kPassBlocked;
        for (int y = 0; y < kTileSize; ++y)
          for (int x = 0; x < kTileSize; ++x)
            t.Pixels[y][x] = px_[static_cast<size_t>(cy * kTileSize + y) * w_ + cx * kTileSize + x];
        ob.Tiles.push_back(t);
        ob.Cells.push_back(MakePoint(cx, cy));
      }
    ob.High = static_cast<int32_t>(ob.Tiles.size()) - 1;
    return ob;
  }

 private:
  int w_, h_;
  std::vector<uint8_t> px_;
};

// Soft shadow cast to the lower right by a round thing of radius r at (cx, cy).
void Shadow(TCanvas& c, double cx, double cy, double r, uint32_t seed) {
  const double sx = cx + r * 0.45, sy = cy + r * 0.55;
  for (int y = static_cast<int>(sy - r * 1.2); y <= sy + r * 1.2; ++y)
    for (int x = static_cast<int>(sx - r * 1.4); x <= sx + r * 1.4; ++x) {
      const double dx = (x - sx) / (r * 1.25), dy = (y - sy) / (r * 0.95);
      const double d = dx * dx + dy * dy;
      if (d < 1 - 0.25 * PixelNoise(x & 63, y & 63, seed)) c.Darken(x, y, d < 0.6 ? 3 : 2);
    }
}

// A lit ball of ramp colours whose outline wobbles with noise; the light
// comes from the upper left.
void Ball(TCanvas& c, double cx, double cy, double r, const TStarterRamp& ramp, double wobble, double rough,
          uint32_t seed) {
  for (int y = static_cast<int>(cy - r * 1.3); y <= cy + r * 1.3; ++y)
    for (int x = static_cast<int>(cx - r * 1.3); x <= cx + r * 1.3; ++x) {
      if (!c.Inside(x, y)) continue;
      const double dx = (x - cx) / r, dy = (y - cy) / r;
      const double angle = std::atan2(dy, dx);
      const double edge = 1 + wobble * (std::sin(3 * angle + seed) * 0.5 + std::sin(7 * angle + 2 * seed) * 0.3 +
                                        (PixelNoise(x & 63, y & 63, seed) - 0.5) * 0.4);
      const double d2 = (dx * dx + dy * dy) / (edge * edge);
      if (d2 >= 1) continue;
      const double nz = std::sqrt(1 - d2);
      const double light = (-0.55 * dx / edge - 0.6 * dy / edge + 0.58 * nz);
      const double grain = (TileFbm(x & 63, y & 63, 16, 2, seed + 7) - 0.5) * rough;
      c.At(x, y) = RampIndex(ramp, -2.5 + light * 4.5 + grain, PixelNoise(x & 63, y & 63, seed + 9), false);
    }
}

void Tree(TCanvas& c, double cx, double cy, double r, uint32_t seed) {
  Shadow(c, cx, cy, r, seed);
  for (int y = static_cast<int>(cy + r * 0.3); y < cy + r * 0.95; ++y)
    for (int x = static_cast<int>(cx - r * 0.12); x <= cx + r * 0.12; ++x)
      if (c.Inside(x, y)) c.At(x, y) = RampIndex(kEarthRamp, x < cx ? -2 : -3.5, 0, false);
  // Clumps of leaves, back to front, lit ones last.
  const double clumps[][3] = {{0.35, 0.25, 0.55}, {-0.35, 0.2, 0.55}, {0.0, 0.3, 0.6}, {-0.2, -0.25, 0.55},
                              {0.25, -0.2, 0.55}, {0.0, -0.05, 0.6}};
  for (const auto& k : clumps)
    Ball(c, cx + k[0] * r, cy + k[1] * r - r * 0.15, k[2] * r, kMeadowRamp, 0.25, 3.0, seed++);
}

void Rock(TCanvas& c, double cx, double cy, double r, uint32_t seed) {
  Shadow(c, cx, cy + r * 0.2, r * 0.9, seed);
  Ball(c, cx, cy, r, kRockRamp, 0.22, 2.0, seed);
  // Cracks: dark lines along a noise ridge inside the rock.
  for (int y = static_cast<int>(cy - r); y <= cy + r; ++y)
    for (int x = static_cast<int>(cx - r); x <= cx + r; ++x) {
      if (!c.Inside(x, y)) continue;
      const uint8_t p = c.At(x, y);
      if (p < kRockRamp.First || p >= kRockRamp.First + kRockRamp.Count) continue;
      const double ridge = std::fabs(TileFbm(x & 63, y & 63, 4, 2, seed + 11) - 0.5);
      if (ridge < 0.018) c.Darken(x, y, 3);
    }
}

void AddObstacles(TTileset& ts, const TStarterPainter& paint, uint32_t seed) {
  {
    TCanvas c(1, 1, paint);
    Tree(c, 31, 30, 22, seed + 1);
    ts.Obstacles.push_back(c.Cut());
  }
  {
    TCanvas c(1, 1, paint);
    Rock(c, 30, 32, 19, seed + 2);
    Rock(c, 46, 44, 9, seed + 3);
    ts.Obstacles.push_back(c.Cut());
  }
  {
    TCanvas c(2, 2, paint);
    const double trees[][3] = {{34, 30, 21}, {88, 26, 23}, {60, 58, 22}, {26, 86, 20}, {94, 84, 24}, {58, 104, 18}};
    uint32_t s = seed + 20;
    for (const auto& t : trees) Tree(c, t[0], t[1], t[2], s += 10);
    ts.Obstacles.push_back(c.Cut());
  }
  {
    TCanvas c(2, 2, paint);
    const double rocks[][3] = {{56, 50, 34}, {92, 76, 22}, {36, 92, 17}, {82, 34, 14}, {70, 102, 11}};
    uint32_t s = seed + 90;
    for (const auto& k : rocks) Rock(c, k[0], k[1], k[2], s += 10);
    ts.Obstacles.push_back(c.Cut());
  }
}

}  // namespace

TTileset MakeStarterTileset(uint32_t seed) {
  TTileset ts;
  ts.Name = kStarterName;
  ts.Palette = StarterPalette();
  const TStarterPainter paint(seed);
  AddLists(ts, paint);
  AddObstacles(ts, paint, seed);
  // Through the record form, so the sprites are numbered as a read numbers them.
  PTileset numbered;
  CloneTileset(&ts, numbered, true);
  return *numbered;
}

const TTileset& ShadedStarterTileset() {
  static const TTileset ts = [] {
    TTileset t = MakeStarterTileset();
    CountShadeColors(t);
    BuildShadeTable(t);
    return t;
  }();
  return ts;
}
