// Tile composition from class masks and relief shading.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/RunTimeRandom.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

constexpr int kShadeColumns = 10;
constexpr int kShadeMiddle = 5;  // column of the colour itself
constexpr float kShadeTolerance = 0.1f;

// The terrain colour ranges that shading changes.
constexpr int kShadeRanges[2][2] = {{64, 95}, {128, 159}};

// Number of usable entries of a class list (its high index bounded by its size).
int32_t ListCount(const std::vector<TSRCBitmap>& list, int32_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{high} + 1, 0, static_cast<int64_t>(list.size())));
}

// What composition left in the record bytes besides the pixels.
struct TComposeBytes {
  bool NumberSet = false;
  int32_t Number = 0;
  uint8_t Animate = 0;
};

class TComposer {
 public:
  TComposer(const TTileset& ts, const uint8_t* mask, uint8_t* pixels)
      : ts_(ts), gen_(NewSpriteGenerator()), pixels_(pixels) {
    std::memcpy(mask_, mask, kTilePixels);  // the target may be the mask itself
    for (uint8_t code : mask_) ++codeCount_[code];
  }

  TComposeBytes Run(uint8_t fillMode, uint8_t fillColor) {
    if (fillMode == 0) {
      LayWaterBase();
    } else {
      std::memset(pixels_, fillColor, kTilePixels);
    }
    PaintLand();
    PaintList(ts_.BeachList, ts_.BeachHigh, kMaskBeachFirst);
    PaintList(ts_.BandAList, ts_.BandAHigh, kMaskBandAFirst);
    PaintList(ts_.BandBList, ts_.BandBHigh, kMaskBandBFirst);
    return bytes_;
  }

 private:
  const TSpriteTile& Load(const TSRCBitmap& bmp) {
    GenLoadSRCBitmap(*gen_, bmp, false);
    return gen_->TileB;
  }

  // Random(high + 1) for a list whose high index matches its size.
  const TSpriteTile& LoadRandom(const std::vector<TSRCBitmap>& list, int32_t high) {
    return Load(list[static_cast<size_t>(RunTimeRandom(ListCount(list, high)))]);
  }

  void LayWaterBase() {
    if (ListCount(ts_.WaterList, ts_.WaterHigh) == 0) return;
    const TSpriteTile& water = LoadRandom(ts_.WaterList, ts_.WaterHigh);
    std::memcpy(pixels_, water.Pixels, kTilePixels);
    bytes_.NumberSet = true;
    bytes_.Number = water.Number;
    if (codeCount_[kMaskWater] > 0) bytes_.Animate = water.Animate;
  }

  void PaintLand() {
    if (ListCount(ts_.LandList, ts_.LandHigh) == 0) return;
    const TSpriteTile& land = LoadRandom(ts_.LandList, ts_.LandHigh);
    if (codeCount_[kMaskLand] == 0) return;
    Paint(kMaskLand, land);
    bytes_.NumberSet = true;
    bytes_.Number = land.Number;
  }

  // Sprite i of the list paints code first + i; codes past 255 do not exist.
  void PaintList(const std::vector<TSRCBitmap>& list, int32_t high, int first) {
    int32_t count = std::min<int32_t>(ListCount(list, high), 256 - first);
    for (int32_t i = 0; i < count; ++i) {
      const TSpriteTile& sprite = Load(list[static_cast<size_t>(i)]);
      Paint(static_cast<uint8_t>(first + i), sprite);
    }
  }

  void Paint(uint8_t code, const TSpriteTile& sprite) {
    if (codeCount_[code] == 0) return;
    const uint8_t* src = &sprite.Pixels[0][0];
    for (int p = 0; p < kTilePixels; ++p) {
      if (mask_[p] == code) pixels_[p] = src[p];
    }
  }

  const TTileset& ts_;
  PSpriteGenerator gen_;
  uint8_t* pixels_;
  uint8_t mask_[kTilePixels];
  int32_t codeCount_[256] = {};
  TComposeBytes bytes_;
};

// The shade step of block (i, j), i and j in 1..16, from its neighbours' heights.
int BlockShadeStep(const int8_t (&relief)[kReliefSize][kReliefSize], int i, int j) {
  int p = relief[i][j];
  auto compare = [p](int h, int weight) { return h > p ? weight : (h < p ? -weight : 0); };
  int v = compare(relief[i + 1][j], 1) + compare(relief[i][j + 1], 1) + compare(relief[i + 1][j + 1], 2);
  if (relief[i - 1][j] > p && p > relief[i + 1][j]) --v;
  if (relief[i][j - 1] > p && p > relief[i][j + 1]) --v;
  return std::clamp(v, -4, 4);
}

// The step of one pixel under per-pixel noise: Random(14) 0 darkens by one,
// 2 brightens by one, 1, 3 and 4 keep the colour, the rest take the block's step.
int PixelShadeStep(int blockStep) {
  switch (RunTimeRandom(14)) {
    case 0: return -1;
    case 2: return 1;
    case 1: case 3: case 4: return 0;
    default: return blockStep;
  }
}

void ShadeWithRelief(const TTileset& ts, const int8_t (&relief)[kReliefSize][kReliefSize], TReliefNoise noise,
                     uint8_t (&pixels)[kTileSize][kTileSize]) {
  bool built = ts.ShadeTable.size() == 256;
  for (int i = 1; i <= 16; ++i) {
    for (int j = 1; j <= 16; ++j) {
      int v = BlockShadeStep(relief, i, j);
      if (noise == TReliefNoise::PerBlock && RunTimeRandom(3) == 1) v = 0;
      for (int y = 4 * (i - 1); y < 4 * i; ++y) {
        for (int x = 4 * (j - 1); x < 4 * j; ++x) {
          int step = noise == TReliefNoise::PerPixel ? PixelShadeStep(v) : v;
          if (RunTimeRandom(3) > 0 && built) {
            pixels[y][x] = static_cast<uint8_t>(ts.ShadeTable[pixels[y][x]][kShadeMiddle + step]);
          }
        }
      }
    }
  }
}

bool ColorSimilar(const TRGBQuad& a, const TRGBQuad& b, float tol) {
  return ChannelsSimilar(a.Red, b.Red, tol) && ChannelsSimilar(a.Green, b.Green, tol) &&
         ChannelsSimilar(a.Blue, b.Blue, tol);
}

// The first terrain entry of the palette that passes test; 0 when none.
template <typename Test>
uint8_t FirstTerrainEntry(const TTileset& ts, Test test) {
  for (const auto& range : kShadeRanges) {
    for (int i = range[0]; i <= range[1]; ++i) {
      if (test(ts.Palette[static_cast<size_t>(i)])) return static_cast<uint8_t>(i);
    }
  }
  return 0;
}

uint8_t DarkEntry(const TTileset& ts, float tol) {
  int limit = static_cast<int>(std::trunc(255.0f * tol));
  return FirstTerrainEntry(ts, [limit](const TRGBQuad& q) {
    return q.Red <= limit && q.Green <= limit && q.Blue <= limit;
  });
}

// Shade of colour c by step v: the weakest change from 10 v per cent towards
// 0 that finds a similar terrain colour. When even 0 per cent finds none
// (a black entry under the plain search), the first dark terrain entry
// stands for it, and c itself when there is none.
int32_t SearchShade(const TTileset& ts, int c, int v, TBlackShade black) {
  int n = 10 * v;
  while (true) {
    TRGBQuad s = ScaleColor(ts.Palette[static_cast<size_t>(c)], n);
    bool last = n == 0;
    n += n > 0 ? -10 : (n < 0 ? 10 : 0);
    uint8_t k = FindShadeColor(ts, s, kShadeTolerance, black);
    if (k != 0) return k;
    if (last) {
      k = DarkEntry(ts, kShadeTolerance);
      return k != 0 ? k : c;
    }
  }
}

}  // namespace

void ComposeTilePixels(const TTileset& ts, const uint8_t* mask, uint8_t fillMode, uint8_t fillColor,
                       uint8_t* pixels) {
  TComposer(ts, mask, pixels).Run(fillMode, fillColor);
}

void ComposeTile(const TTileset& ts, const TSpriteTile& mask, uint8_t fillMode, uint8_t fillColor,
                 TSpriteTile& tile) {
  TComposeBytes bytes = TComposer(ts, &mask.Pixels[0][0], &tile.Pixels[0][0]).Run(fillMode, fillColor);
  tile.Animate = bytes.Animate;
  if (bytes.NumberSet) tile.Number = bytes.Number;
}

void ComposeWithRelief(const TTileset& ts, const TSpriteTile& mask, const int8_t (&relief)[kReliefSize][kReliefSize],
                       uint8_t fillMode, uint8_t fillColor, TSpriteTile& tile, TReliefNoise noise) {
  TSpriteTile work = EmptySpriteTile();
  ComposeTile(ts, mask, fillMode, fillColor, work);
  ShadeWithRelief(ts, relief, noise, work.Pixels);
  tile = work;
}

void CountShadeColors(TTileset& ts) {
  if (ts.ShadeTable.size() != 256) ts.ShadeTable.assign(256, {});
  for (int c = 0; c < 256; ++c) {
    auto& row = ts.ShadeTable[static_cast<size_t>(c)];
    row.fill(c);
    row[0] = 0;
  }
}

void BuildShadeTable(TTileset& ts, TBlackShade black) {
  if (ts.ShadeTable.size() != 256) CountShadeColors(ts);
  for (const auto& range : kShadeRanges) {
    for (int c = range[0]; c <= range[1]; ++c) {
      for (int v = -4; v <= 4; ++v) {
        ts.ShadeTable[static_cast<size_t>(c)][static_cast<size_t>(kShadeMiddle + v)] = SearchShade(ts, c, v, black);
      }
    }
  }
  for (int c = 0; c < 256; ++c) ts.ShadeTable[static_cast<size_t>(c)][kShadeMiddle] = c;
}

TRGBQuad ScaleColor(const TRGBQuad& color, int32_t percent) {
  auto scale = [percent](uint8_t c) {
    int64_t v = c + static_cast<int64_t>(c) * percent / 100;  // truncates toward zero
    return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255));
  };
  return TRGBQuad{scale(color.Blue), scale(color.Green), scale(color.Red), 0};
}

uint8_t FindShadeColor(const TTileset& ts, const TRGBQuad& color, float tol, TBlackShade black) {
  if (color.Red == 0 && color.Green == 0 && color.Blue == 0) {
    return black == TBlackShade::DarkEntry ? DarkEntry(ts, tol) : 0;
  }
  return FirstTerrainEntry(ts, [&](const TRGBQuad& q) { return ColorSimilar(q, color, tol); });
}
