#include <gtest/gtest.h>

#include "gen2/Gen2Fixtures.h"
#include "gen2/QMapGen2MapGenerator.h"
#include "support/ChildRun.h"

namespace {

TMapGen2Key MakeKey(uint8_t cls, int8_t relief) {
  TMapGen2Key key;
  key.Classes.fill(cls);
  key.Relief.fill(static_cast<uint8_t>(relief));
  key.KeySum = MapGen2KeySum(key);
  return key;
}

}  // namespace

// The program's one object: made by the first call, with the templates it
// is given and the defaults of a new object, which then reports that it
// exists (the window starts its preview timer there); later calls return it
// and neither make nor report. In a child process, so that the object is the
// test's own.
TEST(MapGen2Object, TheFirstCallMakesItAndReportsItOnce) {
  const TChildRun run = RunInChild([] {
    int made = 0, reported = 0;
    auto make = [&made] {
      ++made;
      return std::vector<std::shared_ptr<TMapTemplate>>(2);
    };
    TMapGen2& first = GetMapGen2(make, [&] { reported += made == 1 ? 1 : 100; });
    first.Width = 77;
    TMapGen2& again = GetMapGen2(make, [&] { ++reported; });
    if (made != 1) return 1;
    if (reported != 1) return 2;  // once, after the object was made
    if (&again != &first || again.Width != 77) return 3;
    if (first.Templates.size() != 2 || first.Height != 20 || first.ItemHigh != -1) return 4;
    return 0;
  });
  ASSERT_TRUE(run.Exited);
  EXPECT_EQ(run.ExitCode, 0);
}

TEST(TileTypes, KeySumCountsReliefSigned) {
  TMapGen2Key key = MakeKey(2, -1);
  EXPECT_EQ(key.KeySum, 256 * 2 - 324);
}

TEST(TileTypes, FindComparesClassesAndTheFirstSixteenReliefRowsAndColumns) {
  TMapGen2 gen;
  TMapGen2Context context{};
  context[5] = 9;
  TMapGen2Key a = MakeKey(1, 3);
  ASSERT_EQ(AddTileType(gen, a, context), 0);
  EXPECT_EQ(gen.Items[0].Context[5], 9);
  EXPECT_EQ(gen.Items[0].SourceTile, -1);

  // Relief bytes outside the first 16 rows and columns, sum kept: the same type.
  TMapGen2Key b = a;
  b.Relief[18 * 16 + 3] = 5, b.Relief[18 * 2 + 17] = 1;
  b.KeySum = MapGen2KeySum(b);
  EXPECT_EQ(b.KeySum, a.KeySum);
  EXPECT_EQ(FindTileType(gen, b), 0);
  EXPECT_EQ(gen.Items[0].Uses, 1);

  TMapGen2Key c = a;  // inside the compared square, same sum
  c.Relief[18 * 3 + 4] = 4, c.Relief[18 * 3 + 5] = 2;
  c.KeySum = MapGen2KeySum(c);
  EXPECT_EQ(c.KeySum, a.KeySum);
  EXPECT_EQ(FindTileType(gen, c), -1);
  TMapGen2Key d = a;  // equal bytes, another sum: the sum decides first
  d.KeySum += 1;
  EXPECT_EQ(FindTileType(gen, d), -1);
  TMapGen2Key e = a;
  e.Classes[255] = 2, e.Classes[254] = 0;
  EXPECT_EQ(FindTileType(gen, e), -1);
  EXPECT_EQ(gen.Items[0].Uses, 1);

  ASSERT_EQ(AddTileType(gen, c, context), 1);
  EXPECT_EQ(FindTileType(gen, c), 1);
}

TEST(TileTypes, TableGrowsTwentyEntriesAtATime) {
  TMapGen2 gen;
  TMapGen2Context context{};
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(AddTileType(gen, MakeKey(static_cast<uint8_t>(i), 0), context), i);
    EXPECT_EQ(gen.ItemCapacity, i < 20 ? 19 : 39) << i;
    EXPECT_EQ(gen.Items.size(), size_t(gen.ItemCapacity) + 1);
  }
  EXPECT_EQ(gen.ItemHigh, 20);
  EXPECT_EQ(FindTileType(gen, MakeKey(20, 0)), 20);
  ClearTileTypes(gen);
  EXPECT_EQ(gen.ItemHigh, -1);
  EXPECT_EQ(gen.ItemCapacity, -1);
  EXPECT_TRUE(gen.Items.empty());
}

TEST(TileTypes, VariantTakesTheKeyAFreshTileAndTheMasksPass) {
  TMapGen2 gen;
  TMapGen2Context context{};
  context.fill(4);
  TMapGen2Key key = MakeKey(1, 2);
  AddTileType(gen, key, context);
  TSpriteTile mask = MakeTestTile(3, 2);
  int calls = 0;
  auto compose = [&](const TSpriteTile& m, TSpriteTile& out) {
    ++calls;
    out = MakeTestTile(m.Pixels[0][0] + 100u, 0);
  };
  ASSERT_EQ(AddTileVariant(gen, key, mask, compose), 1);
  const TMapGen2Items& v = gen.Items[1];
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(v.Classes, key.Classes);
  EXPECT_EQ(v.KeySum, key.KeySum);
  EXPECT_EQ(v.Context[0], 0);  // not the context
  EXPECT_TRUE(SpritesEqual(v.ClassMask, mask));
  EXPECT_EQ(v.PassType, 2);
  EXPECT_EQ(v.Tile.Pass, 2);
  const TSpriteTile composed = MakeTestTile(mask.Pixels[0][0] + 100u);
  EXPECT_TRUE(Tiles64Equal(&v.Tile.Pixels[0][0], &composed.Pixels[0][0]));
  EXPECT_EQ(v.Generated, 0);
  EXPECT_EQ(v.SourceTile, -1);
  EXPECT_EQ(FindTileType(gen, key), 0);  // the first equal key wins
}

TEST(TileTypes, VariantOfATilesetIsComposedFromItsSprites) {
  TTileset ts = MakePaletteTileset();
  TSRCBitmap land, water;
  land.Tile = MakeTestTile(1);
  water.Tile = MakeTestTile(2);
  water.Class = kClassWater;
  ts.LandList = {land}, ts.LandHigh = 0;
  ts.WaterList = {water}, ts.WaterHigh = 0;
  TSpriteTile mask = EmptySpriteTile();
  for (int r = 0; r < 64; ++r)
    for (int c = 32; c < 64; ++c) mask.Pixels[r][c] = 1;  // left half land, right half water
  mask.Pass = 2;
  TMapGen2 gen;
  ASSERT_EQ(AddTileVariant(gen, MakeKey(0, 0), mask, ts), 0);
  const TSpriteTile& tile = gen.Items[0].Tile;
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c)
      ASSERT_EQ(tile.Pixels[r][c], (c < 32 ? land : water).Tile.Pixels[r][c]) << r << "," << c;
  EXPECT_EQ(tile.Pass, 2);
  EXPECT_EQ(gen.Items[0].PassType, 2);
}

TEST(TileTypes, ObstacleTilesAreFoundByPixelsAndPassOrAppended) {
  TMapGen2 gen = MakeGen2Map(2, 2, 3);
  TSpriteTile rock = MakeTestTile(77, 3);
  EXPECT_EQ(FindOrAddObstacleTile(gen, rock), 3);
  const TMapGen2Items& item = gen.Items[3];
  for (uint8_t c : item.Classes) ASSERT_EQ(c, 5);
  EXPECT_TRUE(SpritesEqual(item.Tile, rock));
  EXPECT_TRUE(SpritesEqual(item.ClassMask, rock));
  EXPECT_EQ(item.PassType, 3);
  EXPECT_EQ(item.SourceTile, -1);
  EXPECT_EQ(FindOrAddObstacleTile(gen, rock), 3);
  TSpriteTile sameLand = rock;
  sameLand.Pass = 0;
  EXPECT_EQ(FindOrAddObstacleTile(gen, sameLand), 4);  // the pass type differs
  EXPECT_EQ(FindOrAddObstacleTile(gen, gen.Items[1].Tile), 1);
  EXPECT_EQ(gen.ItemHigh, 4);
}
