// Tile composition from class masks, relief shading and the shade table.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/RunTimeRandom.h"
#include "tilesets/ComposeFixtures.h"
#include "tilesets/QTNSpriteGenerator.h"

using namespace fixtures;

namespace {

// A mask whose pixel p holds codes[p % codes.size()].
TSpriteTile MaskOf(const std::vector<int>& codes) {
  TSpriteTile mask = EmptySpriteTile();
  uint8_t* p = &mask.Pixels[0][0];
  for (int i = 0; i < kTilePixels; ++i) p[i] = static_cast<uint8_t>(codes[static_cast<size_t>(i) % codes.size()]);
  return mask;
}

struct TComposeCase {
  std::string Name;
  TListSizes Sizes;
  uint8_t FillMode;
  // Mask codes and the colour each must show.
  std::vector<std::pair<int, int>> CodeColours;
};

TEST(ComposeTile, EachCodeShowsItsSprite) {
  const uint8_t base = kWaterColour;
  const std::vector<TComposeCase> cases = {
      {"land and water", {1, 1, 0, 0, 0}, 0, {{0, kLandColour}, {1, base}}},
      {"code 5 with 3 beach sprites stays base", {1, 1, 3, 0, 0}, 0,
       {{2, BeachColour(0)}, {4, BeachColour(2)}, {5, base}}},
      {"code 5 with 4 beach sprites", {1, 1, 4, 0, 0}, 0, {{5, BeachColour(3)}}},
      {"one BandA sprite paints 50 only", {1, 1, 0, 1, 0}, 0, {{50, BandAColour(0)}, {51, base}}},
      {"BandB", {1, 1, 0, 0, 2}, 0, {{100, BandBColour(0)}, {101, BandBColour(1)}, {102, base}}},
      {"uncovered codes stay base", {1, 1, 2, 1, 1}, 0, {{20, base}, {49, base}, {99, base}, {255, base}}},
      {"BandA wins over a long beach list", {1, 1, 60, 1, 0}, 0, {{49, BeachColour(47)}, {50, BandAColour(0)}}},
      {"fill colour as base", {1, 1, 1, 0, 0}, 7, {{0, kLandColour}, {1, 10}, {2, BeachColour(0)}, {30, 10}}},
      {"no land sprite leaves the base", {0, 1, 0, 0, 0}, 0, {{0, base}}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.Name);
    PTileset ts = UniformTileset(tc.Sizes);
    std::vector<int> codes;
    for (const auto& [code, colour] : tc.CodeColours) codes.push_back(code);
    TSpriteTile mask = MaskOf(codes);
    TSpriteTile tile = EmptySpriteTile();
    ComposeTile(*ts, mask, tc.FillMode, 10, tile);
    const uint8_t* p = &tile.Pixels[0][0];
    for (int i = 0; i < kTilePixels; ++i) {
      int expected = tc.CodeColours[static_cast<size_t>(i) % tc.CodeColours.size()].second;
      ASSERT_EQ(p[i], expected) << "pixel " << i << " code " << codes[static_cast<size_t>(i) % codes.size()];
    }
  }
}

TEST(ComposeTile, RecordBytesFollowTheSprites) {
  PTileset ts = UniformTileset({1, 1, 0, 0, 0});
  ts->WaterList[0].Tile.Animate = 1;

  // All water: a copy of the raw water sprite with its Number and Animate.
  TSpriteTile tile = EmptySpriteTile();
  tile.Spare = 9, tile.Pass = 3, tile.Content = 4;
  ComposeTile(*ts, MaskOf({1}), 0, 0, tile);
  EXPECT_EQ(tile.Number, kWaterNumber);
  EXPECT_EQ(tile.Animate, 1);
  EXPECT_EQ(tile.Spare, 9);
  EXPECT_EQ(tile.Pass, 3);
  EXPECT_EQ(tile.Content, 4);

  // All land: the land sprite's Number; no water pixel, so Animate 0.
  ComposeTile(*ts, MaskOf({0}), 0, 0, tile);
  EXPECT_EQ(tile.Number, kLandNumber);
  EXPECT_EQ(tile.Animate, 0);

  // Fill mode 7: no sprite gives a Number, so it stays.
  tile.Number = 77;
  ComposeTile(*ts, MaskOf({1, 200}), 7, 10, tile);
  EXPECT_EQ(tile.Number, 77);
  EXPECT_EQ(tile.Animate, 0);

  // A colour-mix water sprite brings neither Number nor Animate.
  ts->WaterList[0] = MixSprite({0, 130, 135}, {1, 1000, 200}, 55);
  ComposeTile(*ts, MaskOf({1}), 0, 0, tile);
  EXPECT_EQ(tile.Number, 0);
  EXPECT_EQ(tile.Animate, 0);
  std::set<uint8_t> colours(&tile.Pixels[0][0], &tile.Pixels[0][0] + kTilePixels);
  EXPECT_EQ(colours, (std::set<uint8_t>{130, 135}));
}

TEST(ComposeTile, PixelsFormMatchesRecordFormAndMayComposeInPlace) {
  PTileset ts = MixedTileset();
  TSpriteTile mask = MaskOf({0, 1, 2, 3, 50, 100, 20});
  SeedRunTimeRandom(5);
  TSpriteTile tile = EmptySpriteTile();
  ComposeTile(*ts, mask, 0, 0, tile);
  SeedRunTimeRandom(5);
  uint8_t pixels[kTilePixels];
  ComposeTilePixels(*ts, &mask.Pixels[0][0], 0, 0, pixels);
  EXPECT_EQ(std::memcmp(pixels, tile.Pixels, kTilePixels), 0);
  SeedRunTimeRandom(5);
  ComposeTile(*ts, mask, 0, 0, mask);
  EXPECT_EQ(std::memcmp(mask.Pixels, tile.Pixels, kTilePixels), 0);
}

// A shade table whose row 70 holds 20 + column, so a pixel tells the step used.
PTileset ShadeMarkedTileset() {
  PTileset ts = UniformTileset({1, 1, 0, 0, 0});
  ts->LandList[0] = RawSprite(70, 1);
  CountShadeColors(*ts);
  for (int k = 1; k <= 9; ++k) ts->ShadeTable[70][static_cast<size_t>(k)] = 20 + k;
  ts->ShadeTable[70][5] = 70;
  return ts;
}

using TRelief = int8_t[kReliefSize][kReliefSize];

TEST(ComposeWithRelief, FlatReliefOrNoTableChangesNothing) {
  PTileset ts = MixedTileset();
  TSpriteTile mask = MaskOf({0, 1, 2, 50, 100});
  TRelief flat;
  std::memset(flat, 3, sizeof(flat));
  TRelief hill;
  for (int i = 0; i < kReliefSize; ++i) {
    for (int j = 0; j < kReliefSize; ++j) hill[i][j] = static_cast<int8_t>(i * j % 7 - 3);
  }
  for (TReliefNoise noise : {TReliefNoise::PerBlock, TReliefNoise::PerPixel}) {
    // Flat relief: only the per-pixel noise of dorwick's shading may move a colour by one step.
    SeedRunTimeRandom(11);
    TSpriteTile plain = EmptySpriteTile();
    ComposeTile(*ts, mask, 0, 0, plain);
    SeedRunTimeRandom(11);
    TSpriteTile shaded = EmptySpriteTile();
    ComposeWithRelief(*ts, mask, flat, 0, 0, shaded, noise);
    for (int r = 0; r < kTileSize; ++r) {
      for (int c = 0; c < kTileSize; ++c) {
        uint8_t p = plain.Pixels[r][c];
        uint8_t s = shaded.Pixels[r][c];
        if (noise == TReliefNoise::PerBlock) {
          ASSERT_EQ(s, p);
        } else {
          const auto& row = ts->ShadeTable[p];
          ASSERT_TRUE(s == row[4] || s == row[5] || s == row[6]) << int(p) << " -> " << int(s);
        }
      }
    }
    // No shade table: relief leaves the composed pixels.
    PTileset bare = MixedTileset();
    bare->ShadeTable.clear();
    SeedRunTimeRandom(12);
    ComposeTile(*bare, mask, 0, 0, plain);
    SeedRunTimeRandom(12);
    ComposeWithRelief(*bare, mask, hill, 0, 0, shaded, noise);
    EXPECT_EQ(std::memcmp(plain.Pixels, shaded.Pixels, kTilePixels), 0);
  }
}

TEST(ComposeWithRelief, BlockBelowItsNeighboursBrightensByFour) {
  PTileset ts = ShadeMarkedTileset();
  TSpriteTile mask = MaskOf({0});
  TRelief relief{};
  // Block (1, 1) at height 0; right, lower and lower-right neighbours higher.
  relief[1][2] = relief[2][1] = relief[2][2] = 5;
  int blocksAtZero = 0, shadedPixels = 0;
  const int runs = 60;
  for (int run = 0; run < runs; ++run) {
    SeedRunTimeRandom(100 + run);
    TSpriteTile tile = EmptySpriteTile();
    ComposeWithRelief(*ts, mask, relief, 0, 0, tile);
    std::set<uint8_t> seen;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        ASSERT_TRUE(tile.Pixels[r][c] == 70 || tile.Pixels[r][c] == 29) << int(tile.Pixels[r][c]);
        seen.insert(tile.Pixels[r][c]);
        shadedPixels += tile.Pixels[r][c] == 29;
      }
    }
    blocksAtZero += seen.count(29) == 0;
    // Blocks far from the hill stay unshaded.
    ASSERT_EQ(tile.Pixels[40][40], 70);
    EXPECT_EQ(tile.Spare, 0);
  }
  // About 1/3 of the blocks drop to step 0; about 2/3 of the other pixels shade.
  EXPECT_GT(blocksAtZero, runs / 8);
  EXPECT_LT(blocksAtZero, runs * 2 / 3);
  EXPECT_GT(shadedPixels, (runs - blocksAtZero) * 16 / 2);
}

TEST(ComposeWithRelief, PerPixelNoiseUsesTheBlockStepOrOneStep) {
  PTileset ts = ShadeMarkedTileset();
  TRelief relief{};
  relief[1][2] = relief[2][1] = relief[2][2] = 5;
  std::set<uint8_t> seen;
  for (int run = 0; run < 40; ++run) {
    SeedRunTimeRandom(300 + run);
    TSpriteTile tile = EmptySpriteTile();
    ComposeWithRelief(*ts, MaskOf({0}), relief, 0, 0, tile, TReliefNoise::PerPixel);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) seen.insert(tile.Pixels[r][c]);
    }
  }
  // Step 4 (column 9), the noise steps -1 and +1 (columns 4, 6) and unchanged.
  EXPECT_EQ(seen, (std::set<uint8_t>{24, 26, 29, 70}));
}

TEST(ScaleColor, ScalesEachChannelWithTruncationAndClamp) {
  struct {
    TRGBQuad In;
    int32_t Percent;
    TRGBQuad Out;
  } cases[] = {
      {MakeRGBQuad(100, 200, 250), 40, MakeRGBQuad(140, 255, 255)},
      {MakeRGBQuad(100, 200, 250), -40, MakeRGBQuad(60, 120, 150)},
      {MakeRGBQuad(7, 9, 1), 10, MakeRGBQuad(7, 9, 1)},    // 0.7, 0.9, 0.1 truncate to 0
      {MakeRGBQuad(7, 9, 1), -10, MakeRGBQuad(7, 9, 1)},   // -0.7 truncates toward zero
      {MakeRGBQuad(50, 0, 255), 0, MakeRGBQuad(50, 0, 255)},
      {MakeRGBQuad(50, 10, 255), -200, MakeRGBQuad(0, 0, 0)},
  };
  for (const auto& tc : cases) {
    EXPECT_EQ(ScaleColor(tc.In, tc.Percent), tc.Out) << tc.Percent;
  }
}

TEST(FindShadeColor, SearchesTheTerrainRangesInOrder) {
  PTileset ts = NewTileset();
  ts->Palette[10] = MakeRGBQuad(100, 100, 100);   // outside the ranges: never found
  ts->Palette[140] = MakeRGBQuad(100, 100, 100);
  ts->Palette[90] = MakeRGBQuad(105, 95, 100);
  ts->Palette[150] = MakeRGBQuad(30, 20, 10);
  EXPECT_EQ(FindShadeColor(*ts, MakeRGBQuad(100, 100, 100), 0.1f), 90);  // 64..95 before 128..159
  EXPECT_EQ(FindShadeColor(*ts, MakeRGBQuad(100, 100, 100), 0.01f), 140);
  EXPECT_EQ(FindShadeColor(*ts, MakeRGBQuad(200, 10, 10), 0.1f), 0);
  // Black: nothing under the plain search; the first dark entry (64, itself black) otherwise.
  EXPECT_EQ(FindShadeColor(*ts, MakeRGBQuad(0, 0, 0), 0.1f), 0);
  EXPECT_EQ(FindShadeColor(*ts, MakeRGBQuad(0, 0, 0), 0.1f, TBlackShade::DarkEntry), 64);
  for (int i = 64; i <= 95; ++i) ts->Palette[static_cast<size_t>(i)] = MakeRGBQuad(200, 200, 200);
  EXPECT_EQ(FindShadeColor(*ts, MakeRGBQuad(0, 0, 0), 0.1f, TBlackShade::DarkEntry), 128);
  ts->Palette[128] = MakeRGBQuad(26, 0, 0);  // Trunc(255 * 0.1) = 25 is the limit
  EXPECT_EQ(FindShadeColor(*ts, MakeRGBQuad(0, 0, 0), 0.1f, TBlackShade::DarkEntry), 129);
}

TEST(ShadeTable, CountShadeColorsMakesIdentityRows) {
  PTileset ts = NewTileset();
  CountShadeColors(*ts);
  ASSERT_EQ(ts->ShadeTable.size(), 256u);
  for (int c : {0, 70, 200, 255}) {
    EXPECT_EQ(ts->ShadeTable[static_cast<size_t>(c)][0], 0);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(ts->ShadeTable[static_cast<size_t>(c)][static_cast<size_t>(k)], c);
  }
}

TEST(ShadeTable, WeakerChangeIsTriedWhenTheFullOneFindsNothing) {
  PTileset ts = NewTileset();  // every other terrain entry black, as in a new tileset
  ts->Palette[70] = MakeRGBQuad(50, 50, 50);
  ts->Palette[71] = MakeRGBQuad(62, 62, 62);  // like 50 + 30 %, not like 50 + 40 %
  CountShadeColors(*ts);
  BuildShadeTable(*ts);
  const auto& row = ts->ShadeTable[70];
  EXPECT_EQ(row[9], 71);  // +40 % finds nothing, +30 % finds 71
  EXPECT_EQ(row[8], 71);
  EXPECT_EQ(row[5], 70);
  EXPECT_EQ(row[1], 70);  // -40 % finds nothing, -10 % finds 70 itself
  EXPECT_EQ(ts->ShadeTable[71][1], 70);  // 62 - 20 % = 50
}

// The search ends for black terrain entries (the normal case of a new
// tileset) and gives them the first dark entry, in both programs' forms.
TEST(ShadeTable, BlackTerrainEntriesEndAtTheFirstDarkEntry) {
  for (TBlackShade black : {TBlackShade::None, TBlackShade::DarkEntry}) {
    PTileset ts = NewTileset();
    ts->Palette[64] = MakeRGBQuad(90, 60, 30);
    ts->Palette[65] = MakeRGBQuad(10, 20, 5);  // the first dark entry
    ts->Palette[150] = MakeRGBQuad(120, 200, 80);
    BuildShadeTable(*ts, black);  // sizes the table itself
    ASSERT_EQ(ts->ShadeTable.size(), 256u);
    for (int c : {66, 95, 128, 159}) {
      for (int k = 1; k <= 9; ++k) {
        int expected = k == 5 ? c : 65;
        EXPECT_EQ(ts->ShadeTable[static_cast<size_t>(c)][static_cast<size_t>(k)], expected) << c << " " << k;
      }
    }
    EXPECT_EQ(ts->ShadeTable[64][5], 64);
    EXPECT_EQ(ts->ShadeTable[40][9], 40);  // outside the ranges
  }
}

TEST(ShadeTable, BothFormsAgreeOnPalettesWithoutBlack) {
  PTileset plain = MixedTileset();
  PTileset dark = MixedTileset();
  BuildShadeTable(*dark, TBlackShade::DarkEntry);
  EXPECT_EQ(plain->ShadeTable, dark->ShadeTable);
  // Shading moves colours: the terrain ramps find brighter and darker neighbours.
  EXPECT_NE(plain->ShadeTable[80][9], 80);
  EXPECT_NE(plain->ShadeTable[80][1], 80);
  for (int c = 0; c < 256; ++c) {
    for (int k = 1; k <= 9; ++k) {
      int s = plain->ShadeTable[static_cast<size_t>(c)][static_cast<size_t>(k)];
      bool terrain = (c >= 64 && c <= 95) || (c >= 128 && c <= 159);
      if (terrain) {
        EXPECT_TRUE((s >= 64 && s <= 95) || (s >= 128 && s <= 159)) << c << " " << k << " " << s;
      } else {
        EXPECT_EQ(s, c);
      }
    }
  }
}

}  // namespace
