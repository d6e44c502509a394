/*
 * Checks how BuildKvoMap turns a child map's cells, minimap and palette, with the tiles held by
 * the root, into a game map of kMapSize by kMapSize cells. The tests build a tree in memory, bend
 * a few cells or tiles, and then look up sprites through the game map's cells to compare them with
 * the tree. They go from a map that fills the whole area to one that needs a filler, then to
 * repeated calls, simplification and refusals. A built map stays attached to its child, so cases
 * that need a fresh result start from a fresh tree.
 */
#include <gtest/gtest.h>

#include "WrxFixtures.h"
#include "platform/RunTimeRandom.h"

using namespace wrxfix;

namespace {

TEST(BuildKvoMap, FullMapWithoutHolesHasNoFiller) {
  PWRXMap root = MakeTree(kMapSize, kMapSize, 100);
  TWRXMapData& d = GetMapData(*root->Children[0]);
  (*d.Cells)[5][7] = 99;  // the largest index is 99
  PKvoMap gm = BuildKvoMap(*root->Children[0], false);
  ASSERT_TRUE(gm);
  // The sprite count is the largest index plus one, 99 + 1. The cells cover the whole area, so no
  // filler is added.
  EXPECT_EQ(gm->SpriteCount, 100);
  EXPECT_EQ(gm->Cell(7, 5), 99);
  EXPECT_EQ(gm->ViewWidth, kMapSize);
  EXPECT_TRUE(gm->Loaded);
  EXPECT_EQ(gm->Palette, d.Palette->Entries);
  EXPECT_EQ(gm->ShadePalette, d.Palette->Entries);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      const int32_t v = (*d.Cells)[y][x];
      ASSERT_EQ(gm->Cell(x, y), v);
      ASSERT_EQ(0, std::memcmp(gm->Sprites[v].Pixels, root->Tiles[v].Tile64->Pixels, kTilePixels));
      ASSERT_EQ(gm->PassTable[v], root->Tiles[v].Pass);
      ASSERT_EQ(gm->Minimap[y * kMapSize + x], d.Minimap->Cells[y][x]);
    }
}

// A 20 x 20 map lies centred; the cells around it show a black blocked
// filler; optimising the game map keeps every centred cell's picture.
TEST(BuildKvoMap, SmallMapIsCentredAndOptimisedWhereItLies) {
  PWRXMap root = MakeTree(20, 20, 30);
  // CopyOf copies the pass value along with the pixels, so tile 20 + i matches tile i in full and
  // the two can be merged.
  for (int i = 0; i < 10; ++i) root->Tiles[20 + i] = CopyOf(root->Tiles[i]);  // a third are duplicates
  TWRXMap& child = *root->Children[0];
  const TCellRows cells = *GetMapData(child).Cells;
  PKvoMap gm = BuildKvoMap(child, false);
  ASSERT_TRUE(gm);
  ASSERT_EQ(gm->SpriteCount, 31);
  const TSpriteTile& filler = gm->Sprites[30];
  EXPECT_EQ(filler.Pass, kPassBlocked);
  EXPECT_TRUE(AllPixels(&filler.Pixels[0][0], 0));
  EXPECT_EQ(gm->Cell(0, 0), 30);
  // The margin is (112 - 20) / 2 = 46, so the map covers 46 to 65 on both axes: column 45 is still
  // filler, and 65 is the last cell.
  EXPECT_EQ(gm->Cell(45, 46), 30);
  EXPECT_EQ(gm->Cell(46, 46), cells[0][0]);
  EXPECT_EQ(gm->Cell(65, 65), cells[19][19]);
  EXPECT_EQ(gm->Minimap[46 * kMapSize + 46], GetMapData(child).Minimap->Cells[0][0]);
  EXPECT_EQ(gm->Minimap[0], 0);  // the filler's centre pixel

  ASSERT_EQ(OptimizeSprites(*gm, nullptr, nullptr), TOptimizeResult::Completed);
  // 30 tiles and the filler make 31 sprites; merging the ten duplicates leaves 21.
  EXPECT_EQ(gm->SpriteCount, 21);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const TWRXTile& want = root->Tiles[cells[y][x]];
      const TSpriteTile& got = gm->Sprites[gm->Cell(x + 46, y + 46)];
      ASSERT_EQ(0, std::memcmp(got.Pixels, want.Tile64->Pixels, kTilePixels)) << x << "," << y;
      ASSERT_EQ(got.Pass, want.Pass);
    }
  EXPECT_EQ(gm->Sprites[gm->Cell(0, 0)].Pass, kPassBlocked);
}

TEST(BuildKvoMap, SecondCallReturnsTheFirstMap) {
  PWRXMap root = MakeTree(10, 10, 5);
  TWRXMap& child = *root->Children[0];
  // With tilesets present the second call could simplify, so the count of 6 below (five tiles and
  // a filler) shows that its flag had no effect.
  child.Tilesets = PlainTilesets();
  PKvoMap first = BuildKvoMap(child, false);
  EXPECT_EQ(BuildKvoMap(child, true), first);
  EXPECT_EQ(first->SpriteCount, 6);  // not simplified
  EXPECT_TRUE(child.GameMapBorrowed);
}

TEST(BuildKvoMap, SimplifyTurnsGeneratedTilesIntoPlainOnes) {
  SeedRunTimeRandom(5);
  PWRXMap root = NewWRXMap();
  for (uint8_t pass = 0; pass < 3; ++pass)
    for (int variant = 0; variant < 2; ++variant) {
      // The seeds 0, 1, 10, 11, 20 and 21 give six different pictures, stored as tiles pass * 2 +
      // variant.
      TWRXTile rec = Tile64Of(pass * 10 + variant, pass);  // generated: pixels and a description
      rec.Tile32 = std::move(Tile32Of(static_cast<uint8_t>(variant), pass).Tile32);
      SetWRXTile(*root, -1, std::move(rec));
    }
  SetWRXTile(*root, -1, Tile64Of(77, kPassBlocked));  // 6: an obstacle tile, no description
  TWRXTile marked = Tile64Of(78, kPassLand);          // 7: a description marked as obstacle
  marked.Tile32 = std::move(Tile32Of(5, kPassLand).Tile32);
  SetWRXTile(*root, -1, std::move(marked));
  // These are copies because building with simplification rewrites tiles in the tree itself.
  const TTile64 obstacle = *root->Tiles[6].Tile64, markedPixels = *root->Tiles[7].Tile64;
  TWRXMap& child = AddChildMap(*root);
  TWRXMapData& d = GetMapData(child);
  SetCellsSize(d, kMapSize, kMapSize);
  for (int i = 0; i < kMapCells; ++i) (*d.Cells)[i / kMapSize][i % kMapSize] = i % 8;
  d.Palette = NewQuadPalette();
  child.Tilesets = PlainTilesets();

  PKvoMap gm = BuildKvoMap(child, true);
  ASSERT_TRUE(gm);
  ASSERT_EQ(gm->SpriteCount, 5);  // land, water, shore, the obstacle and the marked tile
  const uint8_t colours[3] = {kLandColour, kWaterColour, kShoreColour};
  for (int i = 0; i < 6; ++i) {
    // Merging renumbers the sprites, so they are found through the cells. The first eight cells
    // named tiles 0 to 7, and i / 2 gives the pass value: tiles 2 and 3 are water.
    const TSpriteTile& s = gm->Sprites[gm->Cells[i]];
    EXPECT_TRUE(AllPixels(&s.Pixels[0][0], colours[i / 2])) << i;
    EXPECT_EQ(s.Pass, i / 2);
  }
  EXPECT_EQ(0, std::memcmp(gm->Sprites[gm->Cells[6]].Pixels, obstacle.Pixels, kTilePixels));
  EXPECT_EQ(0, std::memcmp(gm->Sprites[gm->Cells[7]].Pixels, markedPixels.Pixels, kTilePixels));
  EXPECT_TRUE(AllPixels(&root->Tiles[2].Tile64->Pixels[0][0], kWaterColour));  // the tree's tile changed too
}

TEST(BuildKvoMap, RefusesWhatCannotBeAGameMap) {
  PWRXMap root = MakeTree(4, 4, 2);
  TWRXMap& child = *root->Children[0];
  child.MapData->Palette.reset();
  EXPECT_FALSE(BuildKvoMap(child, false));

  struct TCase {
    int32_t Value;
    uint16_t Size;
    const char* Why;
  } cases[] = {
      {-1, 4, "holds tile -1"},
      {65535, 4, "holds tile 65535"},
      {70000, 4, "holds tile 70000"},
      {65534, 4, "needs 65536 sprites"},  // 65,535 tiles and a filler for the cells around the map
      // 4,097 indexes without a tile (the tree holds 2): 16 MB of black sprites made from nothing.
      {kMaxTilesWithoutPicture + 2, 4, "4097 of the 4099 tiles its cells name are missing"},
      {65533, 112, "65532 of the 65534 tiles its cells name are missing"},
  };
  // The size decides which check a value meets. 65533 in a full map needs 65,534 sprites and no
  // filler, so it gets past the sprite limit and fails on its missing tiles.
  for (const auto& c : cases) {
    PWRXMap tree = MakeTree(c.Size, c.Size, 2);
    TWRXMap& map = *tree->Children[0];
    (*map.MapData->Cells)[1][1] = c.Value;
    std::string error;
    EXPECT_FALSE(BuildKvoMap(map, false, &error));
    EXPECT_NE(error.find(c.Why), std::string::npos) << error;
    EXPECT_FALSE(map.GameMap);
  }
  // Up to 4,096 missing tiles still make a game map; they are black sprites.
  PWRXMap full = MakeTree(kMapSize, kMapSize, 2);
  (*full->Children[0]->MapData->Cells)[0][0] = kMaxTilesWithoutPicture + 1;
  PKvoMap gm = BuildKvoMap(*full->Children[0], false);
  ASSERT_TRUE(gm);
  // The largest index is 4,097, so there are 4,098 sprites: two from the tree and 4,096 missing,
  // exactly the limit.
  EXPECT_EQ(gm->SpriteCount, kMaxTilesWithoutPicture + 2);
  EXPECT_TRUE(AllPixels(&gm->Sprites[kMaxTilesWithoutPicture].Pixels[0][0], 0));
}

}  // namespace
