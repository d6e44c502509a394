/*
 * Checks how a sketch becomes tile items, with each stage working on the generator's shared
 * SketchGrid. BuildCoastBands rewrites the sketch codes in place, CopyBorderCells then fills the
 * outer cells from their inner neighbours, and BuildTileItems turns each map cell into a key and
 * stores one item for each different key. The helpers compare keys on their own, so that the
 * generator's lookup is measured against a plain scan. Further tests cover the expansion of a
 * coarse map into the sketch and the choice of one colour for each kind of ground.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "generator/QKvoGMapGenerator.h"
#include "platform/RunTimeRandom.h"
#include "tilesets/QTNSpriteCollection.h"
#include "support/CompileSupport.h"

namespace {

// What FindItem compares, as a value.
std::vector<uint8_t> Compared(const TTileKey& k) {
  // Relief is laid out in rows of 18, of which the first 16 entries count; the last two of each
  // row are left out, so keys that differ there are equal. The result has 256 + 256 + 2 bytes and
  // can serve as a map key.
  std::vector<uint8_t> v(k.Codes, k.Codes + 256);
  for (int b = 0; b < 16; ++b) v.insert(v.end(), k.Relief + b * 18, k.Relief + b * 18 + 16);
  v.push_back(static_cast<uint8_t>(k.Sum));
  v.push_back(static_cast<uint8_t>(k.Sum >> 8));
  return v;
}

// FindItem as the plain scan in index order.
int32_t LiteralFindItem(const TMapGenerator& gen, const TTileKey& key) {
  // ItemHigh is the last valid index, hence <=, and -1 skips the loop. The lowest matching index
  // is returned, which lets a caller notice a duplicate stored later.
  for (int32_t i = 0; i <= gen.ItemHigh; ++i) {
    const TTileKey& k = gen.Items[i].Key;
    if (k.Sum != key.Sum || std::memcmp(k.Codes, key.Codes, 256) != 0) continue;
    bool same = true;
    for (int b = 0; b < 16 && same; ++b)
      for (int a = 0; a < 16 && same; ++a) same = k.Relief[b * 18 + a] == key.Relief[b * 18 + a];
    if (same) return i;
  }
  return -1;
}

std::set<uint8_t> CodesIn(const TGeneratorGrid& g) { return std::set<uint8_t>(g.Cells.begin(), g.Cells.end()); }

}  // namespace

TEST(CoastBands, OnlyBandCodesRemain) {
  for (bool veryLow : {false, true}) {
    auto gen = MakeFineSketch(12, 10, 3);
    gen->Options.VeryLowQuality = veryLow;
    BuildCoastBands(*gen);
    std::set<uint8_t> allowed = {kSketchLand, kSketchWater, kSketchShore, kSketchShallow};
    if (!veryLow) allowed.insert(kSketchLandByShore);
    for (uint8_t c : CodesIn(gen->SketchGrid)) EXPECT_TRUE(allowed.count(c)) << int(c) << " veryLow " << veryLow;
    // Without this a sketch with no coast would pass, as plain land and water are allowed codes.
    EXPECT_TRUE(CodesIn(gen->SketchGrid).count(kSketchShore));
  }
}

TEST(CoastBands, BandOrderAroundAStraightCoast) {
  // Land on the left, water from x = 64: along a row the bands run land,
  // land by shore, shore (two wide), shallow (two wide), deep water; the
  // rules work in place with x ascending, so each band grows by one step.
  for (bool veryLow : {false, true}) {
    auto gen = MakeFineSketch(6, 6, 1, false);
    for (int32_t x = 0; x < gen->SketchGrid.Columns; ++x)
      for (int32_t y = 0; y < gen->SketchGrid.Rows; ++y) gen->SketchGrid.At(x, y) = x < 64 ? kSketchLand : kSketchWater;
    gen->Options.VeryLowQuality = veryLow;
    BuildCoastBands(*gen);
    std::vector<uint8_t> row;
    // Samples x = 58 to 69 on one row, so entry 6 is the first former water column, x = 64.
    for (int32_t x = 58; x < 70; ++x) row.push_back(gen->SketchGrid.At(x, 50));
    // Shore replaces the land columns 62 and 63 in both modes. Very low quality leaves out code 50
    // at x = 61 and has one shallow column instead of two.
    std::vector<uint8_t> expected = veryLow
        ? std::vector<uint8_t>{0, 0, 0, 0, 2, 2, 3, 1, 1, 1, 1, 1}
        : std::vector<uint8_t>{0, 0, 0, 50, 2, 2, 3, 3, 1, 1, 1, 1};
    EXPECT_EQ(row, expected) << "veryLow " << veryLow;
  }
}

TEST(TileItems, OneItemPerDistinctKeyAndCellsInRange) {
  auto gen = MakeFineSketch(20, 14, 9);
  BuildCoastBands(*gen);
  CopyBorderCells(*gen);
  ASSERT_TRUE(BuildTileItems(*gen, nullptr));

  std::map<std::vector<uint8_t>, int32_t> distinct;
  TTileKey key;
  for (int32_t X = 1; X <= gen->Width; ++X)
    for (int32_t Y = 1; Y <= gen->Height; ++Y) {
      BuildTileKey(*gen, X, Y, key);
      distinct.emplace(Compared(key), 0);
      // Map cells count from 1, TileGrid from 0 and row by row: with a width of 20, cell (3, 2) is
      // at 1 * 20 + 2 = 22.
      uint16_t i = gen->TileGrid[static_cast<size_t>(Y - 1) * gen->Width + (X - 1)];
      ASSERT_LE(i, gen->ItemHigh);
      // The scan returns the lowest match, so equality also proves that no earlier item has the
      // same key.
      EXPECT_EQ(LiteralFindItem(*gen, key), i);
      EXPECT_EQ(Compared(gen->Items[i].Key), Compared(key));
    }
  EXPECT_EQ(static_cast<size_t>(gen->ItemHigh + 1), distinct.size());
  // Guards against a sketch so plain that the comparisons above would prove little.
  EXPECT_GT(gen->ItemHigh, 3);
  // Hits counted by stage 2: every cell but the first of its item.
  int64_t hits = 0;
  for (int32_t u : gen->ItemUses) hits += u;
  EXPECT_EQ(hits, gen->Width * gen->Height - (gen->ItemHigh + 1));
}

TEST(TileItems, OpenSeaIsOneItem) {
  auto gen = MakeFineSketch(8, 8, 1, false);
  gen->SketchGrid.Reset(gen->SketchGrid.Columns, gen->SketchGrid.Rows, kSketchWater);
  BuildCoastBands(*gen);
  ASSERT_TRUE(BuildTileItems(*gen, nullptr));
  EXPECT_EQ(gen->ItemHigh, 0);
  // All 64 cells share one key: the first creates the item and the other 63 count as uses.
  EXPECT_EQ(gen->ItemUses[0], 63);
}

TEST(TileItems, StopAbandonsStageTwo) {
  auto gen = MakeFineSketch(8, 8, 1);
  TFlagProgress progress;
  progress.Stop = true;
  EXPECT_FALSE(BuildTileItems(*gen, &progress));
  // The same generator is used again after the stop, so an abandoned stage must not keep a later
  // run from reaching 100 %.
  gen->Idle = 0;
  progress.Stop = false;
  EXPECT_TRUE(BuildTileItems(*gen, &progress));
  EXPECT_EQ(progress.Caption, "Stage (2/4) 100 %");
}

TEST(TileItems, AddTileItemReusesSameImageAndKind) {
  auto gen = NewMapGenerator();
  TSpriteTile a = EmptySpriteTile();
  a.Pixels[3][4] = 9;
  a.Pass = kPassBlocked;
  int32_t i = AddTileItem(*gen, a);
  EXPECT_EQ(gen->Items[i].Kind, kPassBlocked);
  // An added tile has no sketch cell behind it, so its key carries a marker code and its source
  // tile is -1. Any position in Codes would do as a sample.
  EXPECT_EQ(gen->Items[i].Key.Codes[17], kTileItemCode);
  EXPECT_EQ(gen->Items[i].SourceTile, -1);
  EXPECT_EQ(AddTileItem(*gen, a), i);
  TSpriteTile b = a;
  b.Pass = kPassLand;  // same picture, other kind: a new item
  EXPECT_EQ(AddTileItem(*gen, b), i + 1);
  // Adding the second item must not hide the first: the lookup has to compare both picture and
  // kind.
  EXPECT_EQ(AddTileItem(*gen, a), i);
}

TEST(BorderCells, RepeatFirstRowsAndColumns) {
  auto gen = MakeFineSketch(6, 5, 4);
  BuildCoastBands(*gen);
  CopyBorderCells(*gen);
  const TGeneratorGrid& S = gen->SketchGrid;
  const int32_t W = gen->Width, H = gen->Height;
  // With H = 5 the top rows 0 to 15 repeat row 16 and the bottom rows 96 to 111 repeat row 96.
  // Together with the column loop below, this makes the top left corner one single value, that of
  // (16, 16).
  for (int32_t x = 0; x <= W * 16 + 2; ++x)
    for (int32_t y = 0; y < 16; ++y) {
      EXPECT_EQ(S.At(x, y), S.At(x, 16));
      EXPECT_EQ(S.At(x, (H + 2) * 16 - y - 1), S.At(x, (H + 1) * 16));
    }
  for (int32_t y = 0; y <= H * 16 + 2; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      EXPECT_EQ(S.At(x, y), S.At(16, y));
      EXPECT_EQ(S.At((W + 2) * 16 - x - 1, y), S.At((W + 1) * 16, y));
    }
}

TEST(CoarseMap, LandCellInOpenWaterKeepsCornerTriangles) {
  for (bool veryLow : {false, true}) {
    auto gen = MakeFineSketch(3, 3, 1, false);
    gen->Options.VeryLowQuality = veryLow;
    TGeneratorGrid coarse;
    // Three cells and a border on each side. Coarse cell (2, 2) covers the fine codes from 32 to
    // 47 in both directions.
    coarse.Reset(5, 5, kSketchWater);
    coarse.At(2, 2) = kSketchLand;
    coarse.At(1, 1) = kSketchShore;  // any other code keeps the fine drawing
    gen->SketchGrid.At(16 + 3, 16 + 3) = 7;
    ExpandCoarseMap(*gen, coarse);
    EXPECT_EQ(gen->SketchGrid.At(16 + 3, 16 + 3), 7);
    // Water all round: the sides take everything but the centre; the centre
    // square is one draw of land or water, and without the trim (very low
    // quality) its inner 4 x 4 stays land.
    uint8_t centreValue = gen->SketchGrid.At(32 + 7, 32 + 7);
    for (int32_t a = 0; a < 16; ++a)
      for (int32_t b = 0; b < 16; ++b) {
        uint8_t v = gen->SketchGrid.At(32 + a, 32 + b);
        bool inner = a >= 6 && a <= 9 && b >= 6 && b <= 9;
        bool centre = a >= 5 && a <= 10 && b >= 5 && b <= 10;
        if (veryLow) {
          EXPECT_EQ(v, inner ? uint8_t{kSketchLand} : uint8_t{kSketchWater}) << a << "," << b;
        } else {
          EXPECT_EQ(v, centre ? centreValue : uint8_t{kSketchWater}) << a << "," << b;
        }
      }
    // A land neighbour at a corner brings back a land triangle there.
    coarse.At(3, 1) = kSketchLand;  // (+1, -1)
    // Back to water, so that land found at the corner comes from the second expansion. The
    // neighbour touches the cell at high x and low y, which is the fine code (47, 32).
    gen->SketchGrid.Reset(gen->SketchGrid.Columns, gen->SketchGrid.Rows, kSketchWater);
    ExpandCoarseMap(*gen, coarse);
    EXPECT_EQ(gen->SketchGrid.At(32 + 15, 32 + 0), kSketchLand);
  }
}

TEST(RepresentativeColors, FromRawAndMixedSprites) {
  TTileset ts;
  TSRCBitmap land;
  // For a raw sprite the colour comes from this middle pixel.
  land.Tile.Pixels[32][32] = 40;
  ts.LandList.push_back(land);
  TSRCBitmap water;
  water.Kind = kSpriteMix;
  water.Colors = {0, 77, 78};
  // 77 and 78 share the greatest weight, and the earlier entry is expected to win. ColorHigh is
  // the last index, not the count.
  water.Weights = {1, 5, 5};
  water.ColorHigh = 2;
  ts.WaterList.push_back(water);
  TRepresentativeColors c = RepresentativeColors(ts);
  EXPECT_EQ(c.Land, 40);
  EXPECT_EQ(c.Water, 77);
  EXPECT_EQ(c.Beach, 40);   // no beach sprite: the land colour
  EXPECT_EQ(c.Beach2, 77);  // fewer than two: the water colour
  TSRCBitmap beach;
  beach.Tile.Pixels[32][32] = 12;
  ts.BeachList = {beach, beach};
  // The two beach sprites start as copies; changing the second shows that Beach2 is read from it
  // and not from the first.
  ts.BeachList[1].Tile.Pixels[32][32] = 13;
  c = RepresentativeColors(ts);
  EXPECT_EQ(c.Beach, 12);
  EXPECT_EQ(c.Beach2, 13);
}
