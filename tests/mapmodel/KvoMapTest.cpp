/*
 * Checks the editing rules of the in-memory map and the small helpers around it. Adding, deleting
 * and renumbering sprites must keep Sprites, PassTable, SpriteCount and Cells in step, since a
 * cell is just an index into the sprite table. Further cases fix the comparison of sprites, the
 * clean-up of typed numbers and the handing of a loaded palette to the shared generator.
 */
#include <gtest/gtest.h>

#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "tilesets/QTNSpriteGenerator.h"
#include "support/TestSupport.h"

TEST(KvoMap, AddSpriteOnEmptyMap) {
  TKvoMap m;
  TSpriteTile t = MakeTestTile(3, kPassShore);
  EXPECT_EQ(AddSprite(m, t), 0);
  EXPECT_EQ(m.SpriteCount, 1);
  ASSERT_EQ(m.PassTable.size(), 1u);
  EXPECT_EQ(m.PassTable[0], kPassShore);
  EXPECT_TRUE(SpritesEqual(m.Sprites[0], t));
}

TEST(KvoMap, DeleteSpriteMovesLastIntoSlot) {
  TKvoMap m;
  // The view spans the whole map so that the corner cell (111, 111) lies within the working size
  // when cells are renumbered.
  m.ViewWidth = m.ViewHeight = kMapSize;
  for (int i = 0; i < 3; ++i) AddSprite(m, MakeTestTile(10 + i, static_cast<uint8_t>(i)));
  m.Cell(0, 0) = 2;
  m.Cell(111, 111) = 2;
  m.Cell(5, 5) = 1;
  // Copied before the deletion, because slot 2 is gone afterwards.
  TSpriteTile last = m.Sprites[2];

  DeleteSprite(m, 0);
  EXPECT_EQ(m.SpriteCount, 2);
  EXPECT_EQ(m.Sprites.size(), 2u);
  EXPECT_EQ(m.PassTable.size(), 2u);
  EXPECT_TRUE(SpritesEqual(m.Sprites[0], last));
  EXPECT_EQ(m.PassTable[0], 2);
  EXPECT_EQ(m.Cell(0, 0), 0);
  EXPECT_EQ(m.Cell(111, 111), 0);
  EXPECT_EQ(m.Cell(5, 5), 1);

  // Deleting the last sprite only shortens the tables.
  DeleteSprite(m, 1);
  EXPECT_EQ(m.SpriteCount, 1);
  EXPECT_EQ(m.Cell(5, 5), 1);
  // An index not below SpriteCount is ignored.
  DeleteSprite(m, 7);
  EXPECT_EQ(m.SpriteCount, 1);
}

TEST(KvoMap, ReplaceTileIndexStaysInsideWorkingSize) {
  TKvoMap m;
  m.ViewWidth = 20;
  m.ViewHeight = 10;
  for (auto& c : m.Cells) c = 4;
  // Replacing an index by itself must end and change nothing.
  ReplaceTileIndex(m, 4, 4);
  EXPECT_EQ(m.Cell(0, 0), 4);
  ReplaceTileIndex(m, 4, 9);
  EXPECT_EQ(m.Cell(19, 9), 9);
  EXPECT_EQ(m.Cell(20, 9), 4);
  EXPECT_EQ(m.Cell(19, 10), 4);
}

TEST(KvoMap, CellPass) {
  TKvoMap m = MakeTestMap(4);
  m.Cell(1, 1) = 2;
  EXPECT_EQ(CellPass(m, 1, 1), m.PassTable[2]);
  m.Cell(1, 1) = 4;  // not below SpriteCount
  EXPECT_EQ(CellPass(m, 1, 1), kPassBlocked);
  // Index 0 is valid again below, so the blocked result can come only from Loaded being 0.
  m.Loaded = 0;
  m.Cell(1, 1) = 0;
  EXPECT_EQ(CellPass(m, 1, 1), kPassBlocked);
}

TEST(KvoGTypes, SpriteComparisons) {
  TSpriteTile a = EmptySpriteTile();
  for (auto& row : a.Pixels)
    for (auto& px : row) px = 255;
  // 64 x 64 pixels of 255 each give 4096 * 255 = 1044480.
  EXPECT_EQ(SpriteByteSum(a), 1044480);

  TSpriteTile b = EmptySpriteTile(), c = EmptySpriteTile();
  // Both sums are 2, once as a single 2 and once as 1 + 1. Equal sums are thus only a hint, and
  // the pixels must still be compared.
  b.Pixels[0][0] = 2;
  c.Pixels[0][0] = 1;
  c.Pixels[0][1] = 1;
  EXPECT_EQ(SpriteByteSum(b), SpriteByteSum(c));
  EXPECT_FALSE(SpritesEqual(b, c));

  TSpriteTile d = b;
  d.Pass = 1;
  EXPECT_FALSE(SpritesEqual(b, d));
  d = b;
  // Only pixels and Pass decide equality; these four fields may differ.
  d.Animate = 1;
  d.Number = 5;
  d.Content = 2;
  d.Spare = 9;
  EXPECT_TRUE(SpritesEqual(b, d));
}

TEST(KvoGTypes, FlagOfIndex) {
  // Indexes 0 to 6 give 1 << i, and from 7 upwards the answer is 16, so 128 never comes out.
  const uint8_t expected[] = {1, 2, 4, 8, 16, 32, 64, 16, 16};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(FlagOfIndex(static_cast<uint8_t>(i)), expected[i]) << i;
  EXPECT_EQ(FlagOfIndex(255), 16);
}

TEST(KvoGTypes, NumericText) {
  // The first dot or comma stays, as a comma, and later ones go: "1.2.3" gives "1,23". A minus
  // survives only as the first character kept. The default steps in when nothing is left, so a
  // lone "-" is returned as it is.
  struct Case { const char* in; const char* def; const char* out; } cases[] = {
      {"12.5", "0", "12,5"}, {"1.2.3", "0", "1,23"}, {"a-5", "0", "-5"}, {"5-", "0", "5"},
      {"", "16", "16"},      {"--3", "0", "-3"},     {",5", "0", ",5"},  {"abc", "7", "7"},
      {"-", "1", "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumericText(c.in, c.def), c.out) << c.in;
}

TEST(KvoGTypes, Points) {
  EXPECT_TRUE(PointsEqual(MakePoint(3, -4), MakePoint(3, -4)));
  EXPECT_FALSE(PointsEqual(MakePoint(3, 4), MakePoint(4, 3)));
}

TEST(MapGrid, SizedColumnsFirst) {
  auto g = NewMapGrid(5, 3);
  EXPECT_EQ(g->Width(), 5);
  EXPECT_EQ(g->Height(), 3);
  EXPECT_EQ(g->Cells[4][2], 0);
  EXPECT_EQ(NewMapGrid(0, 3)->Width(), 0);
}

TEST(SharedGenerator, TakesALoadedMapsPaletteOnlyWhenTheWindowHandsItOver) {
  TKvoMap source = MakeTestMap(2);
  std::vector<uint8_t> image = MakeWrlImage(source, false);
  PSpriteGenerator shared = NewSpriteGenerator();
  shared->HasSprite = 1;
  const TPalette before = shared->Palette;
  TKvoMap loaded;
  ASSERT_EQ(LoadWRLFromBytes(loaded, image, "a.wrl"), "");
  EXPECT_EQ(shared->Palette, before);  // the loader touches nothing but the map
  GeneratorTakesMapPalette(loaded, shared.get());
  EXPECT_EQ(shared->Palette, source.Palette);
  EXPECT_EQ(shared->HasSprite, 1);
  GeneratorTakesMapPalette(loaded, nullptr);  // no generator yet: nothing to do
}
