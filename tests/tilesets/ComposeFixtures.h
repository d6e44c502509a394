#pragma once
// Small tilesets and class neighbourhoods for the composition and coast tests.
// Every raw sprite is one uniform colour, so a composed pixel tells which
// sprite painted it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/RunTimeRandom.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace fixtures {

inline constexpr uint8_t kLandColour = 200;
inline constexpr uint8_t kWaterColour = 201;
inline constexpr int32_t kLandNumber = 1000;
inline constexpr int32_t kWaterNumber = 2000;
inline uint8_t BeachColour(int i) { return static_cast<uint8_t>(11 + i); }
inline uint8_t BandAColour(int i) { return static_cast<uint8_t>(72 + i); }
inline uint8_t BandBColour(int i) { return static_cast<uint8_t>(130 + i); }

inline TSRCBitmap RawSprite(uint8_t colour, int32_t number, uint8_t animate = 1) {
  TSRCBitmap bmp;
  bmp.Kind = kSpriteRaw;
  std::memset(bmp.Tile.Pixels.Data(), colour, kTilePixels);
  bmp.Tile.Number = number;
  bmp.Tile.Animate = animate;
  return bmp;
}

// A colour mix; its Tile keeps Number and Animate as given (they are not used
// when the mix is expanded).
inline TSRCBitmap MixSprite(std::vector<uint8_t> colours, std::vector<uint16_t> weights, int32_t number = 7) {
  TSRCBitmap bmp;
  bmp.Kind = kSpriteMix;
  bmp.Colors = std::move(colours);
  bmp.Weights = std::move(weights);
  bmp.ColorHigh = static_cast<int32_t>(bmp.Colors.size()) - 1;
  bmp.Tile.Number = number;
  bmp.Tile.Animate = 1;
  return bmp;
}

struct TListSizes {
  int Land = 1, Water = 1, Beach = 0, BandA = 0, BandB = 0;
};

inline void SetList(std::vector<TSRCBitmap>& list, int32_t& high, int n, uint8_t (*colour)(int), int numberBase) {
  list.clear();
  for (int i = 0; i < n; ++i) list.push_back(RawSprite(colour(i), numberBase + i));
  high = n - 1;
}

// A grey ramp palette: entry i is (i, i, i) except 0, which is (1, 1, 1).
inline TPalette GreyPalette() {
  TPalette p{};
  for (int i = 0; i < 256; ++i) {
    auto v = static_cast<uint8_t>(i == 0 ? 1 : i);
    p[static_cast<size_t>(i)] = MakeRGBQuad(v, v, v);
  }
  return p;
}

// Land sprites all of kLandColour, water sprites of kWaterColour, beach,
// BandA and BandB sprite i of BeachColour(i), BandAColour(i), BandBColour(i).
inline PTileset UniformTileset(const TListSizes& sizes) {
  PTileset ts = NewTileset();
  SetList(ts->LandList, ts->LandHigh, sizes.Land, [](int) { return kLandColour; }, kLandNumber);
  SetList(ts->WaterList, ts->WaterHigh, sizes.Water, [](int) { return kWaterColour; }, kWaterNumber);
  SetList(ts->BeachList, ts->BeachHigh, sizes.Beach, BeachColour, 3000);
  SetList(ts->BandAList, ts->BandAHigh, sizes.BandA, BandAColour, 4000);
  SetList(ts->BandBList, ts->BandBHigh, sizes.BandB, BandBColour, 5000);
  ts->Palette = GreyPalette();
  return ts;
}

// A tileset of colour mixes in every list, with a shade table built from a
// palette of terrain colours: every random draw of composition and shading
// is exercised.
inline PTileset MixedTileset() {
  PTileset ts = UniformTileset({2, 2, 6, 2, 3});
  ts->LandList[1] = MixSprite({0, 70, 75, 80}, {1, 900, 300, 100});
  ts->WaterList[1] = MixSprite({0, 130, 135}, {1, 1000, 200});
  ts->BeachList[0] = MixSprite({0, 140, 145, 150}, {1, 500, 400, 100});
  ts->BandAList[0] = MixSprite({0, 85, 90}, {1, 800, 300});
  for (int n = 0; n < 32; ++n) {
    int k = 40 + 6 * n;  // a brownish and a bluish ramp
    ts->Palette[static_cast<size_t>(64 + n)] = MakeRGBQuad(k, k * 4 / 5, k / 2);
    ts->Palette[static_cast<size_t>(128 + n)] = MakeRGBQuad(k / 2, k * 4 / 5, k);
  }
  CountShadeColors(*ts);
  BuildShadeTable(*ts);
  return ts;
}

inline PTilesetCollection CollectionOf(PTileset ts) {
  auto coll = std::make_shared<TTilesetCollection>();
  coll->Items.push_back(ts);
  coll->High = 0;
  coll->Current = ts.get();
  return coll;
}

// Input neighbourhoods, [x][y] over 32 x 32.
using TNeighbourhood = uint8_t[32][32];

inline void FillNeighbourhood(TSpriteGenerator& gen, uint8_t (*classAt)(int x, int y)) {
  for (int x = 0; x < 32; ++x) {
    for (int y = 0; y < 32; ++y) gen.Neighbourhood[x][y] = classAt(x, y);
  }
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) gen.CellGrid[r][c] = gen.Neighbourhood[8 + r][8 + c];
  }
}

// A coast at distance d from a line: land, land next to the shore, shore,
// three cells of shallow water, deep water.
inline uint8_t CoastClass(int d) {
  if (d < -2) return 0;
  if (d == -2) return 50;
  if (d == -1) return 2;
  if (d <= 2) return 3;
  return 1;
}

inline uint8_t WaterAt(int, int) { return 1; }
inline uint8_t LandAt(int, int) { return 0; }
// Land on the left (small x), water on the right; the line crosses the tile.
inline uint8_t StraightCoastAt(int x, int) { return CoastClass(x - 17); }
// Land in the top-left quadrant, the coast turning a corner inside the tile.
inline uint8_t CornerCoastAt(int x, int y) { return CoastClass(std::max(x, y) - 16); }
// A band of land crossing the tile diagonally with water on both sides.
inline uint8_t BandAt(int x, int y) { return CoastClass(std::abs(x - y) - 4); }

// One to four discs of land with shore and shallow rims, placed and sized by
// the thread's run-time generator.
inline void RandomBlobs(TSpriteGenerator& gen) {
  int discs = 1 + RunTimeRandom(4);
  int cx[4], cy[4], rad[4];
  for (int i = 0; i < discs; ++i) cx[i] = RunTimeRandom(32), cy[i] = RunTimeRandom(32), rad[i] = 1 + RunTimeRandom(16);
  for (int x = 0; x < 32; ++x) {
    for (int y = 0; y < 32; ++y) {
      int d = 99;
      for (int i = 0; i < discs; ++i) d = std::min(d, static_cast<int>(std::hypot(x - cx[i], y - cy[i])) - rad[i]);
      gen.Neighbourhood[x][y] = CoastClass(d);
    }
  }
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) gen.CellGrid[r][c] = gen.Neighbourhood[8 + r][8 + c];
  }
}

}  // namespace fixtures
