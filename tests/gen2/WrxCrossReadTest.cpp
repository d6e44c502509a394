// kelvane and dorwick read each other's WRX files, each written by the
// other program's own writer.
#include <gtest/gtest.h>

#include <cstring>

#include "gen2/Gen2Fixtures.h"
#include "gen2/QMapGen2MapGenerator.h"
#include "gen2/QlrnWRXfile.h"
#include "mapmodel/QWRXMap.h"
#include "mapmodel/WrxFixtures.h"
#include "platform/FileUtils.h"

namespace {

// A kelvane tree of one w x h map over `tiles` tiles, with a name, a
// comment and one attachment, so that its file holds blocks 100, 81 and 80.
PWRXMap KelvaneTree(const TTempDir& dir, uint16_t w, uint16_t h, int tiles) {
  PWRXMap root = wrxfix::MakeTree(w, h, tiles, 7);
  GetMapData(*root).Name = "Island";
  root->Comment = "from kelvane";
  WriteBytes(dir.File("notes.txt"), {'a', 'b', 'c'});
  root->Attachments.push_back(wrxfix::AttachmentOf(dir.File("notes.txt"), "notes"));
  root->HasAttachments = 1;
  return root;
}

// What dorwick must show for the game map gm: its 112 x 112 cells over its sprites.
void ExpectGameMap(const TWrxMapFile& map, const TKvoMap& gm) {
  ASSERT_EQ(map.Width, kMapSize);
  ASSERT_EQ(map.Height, kMapSize);
  ASSERT_GE(map.Tiles.size(), gm.SpriteCount);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) ASSERT_EQ(map.TileMap[x][y], gm.Cell(x, y)) << x << "," << y;
  for (size_t i = 0; i < gm.SpriteCount; ++i) {
    ASSERT_TRUE(map.Tiles[i]) << i;
    EXPECT_EQ(0, std::memcmp(map.Tiles[i]->Pixels(), gm.Sprites[i].Pixels, kTilePixels)) << i;
    EXPECT_EQ(map.Tiles[i]->Pass, gm.PassTable[i]) << i;
  }
  EXPECT_EQ(map.Palette, gm.Palette);
}

}  // namespace

TEST(WrxCrossRead, DorwickReadsKelvanesWrxFiles) {
  TTempDir dir;
  constexpr uint16_t kW = 20, kH = 17;
  constexpr int kTiles = 300;  // cell indexes above 255: a 16-bit cell block

  // Without a game-map image: the map travels in blocks 30, 11, 51, 40 and 20.
  PWRXMap plain = KelvaneTree(dir, kW, kH, kTiles);
  ASSERT_EQ(SaveWRXtoFile(*plain, dir.Path(), "plain"), "");
  TWrxMapFile map;
  ASSERT_EQ(LoadMapFile(map, dir.File("plain.wrx")), "");
  const TWRXMapData& d = *plain->Children[0]->MapData;
  ASSERT_EQ(map.Width, kW);
  ASSERT_EQ(map.Height, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(map.TileMap[x][y], (*d.Cells)[y][x]) << x << "," << y;
  ASSERT_EQ(map.Tiles.size(), size_t(kTiles));
  for (int i = 0; i < kTiles; ++i) {
    ASSERT_TRUE(map.Tiles[i]) << i;
    EXPECT_EQ(0, std::memcmp(map.Tiles[i]->Pixels(), plain->Tiles[i].Tile64->Pixels, kTilePixels)) << i;
    EXPECT_EQ(map.Tiles[i]->Pass, plain->Tiles[i].Pass) << i;
  }
  EXPECT_EQ(map.Palette, d.Palette->Entries);
  ASSERT_TRUE(map.Minimap && map.Minimap->Indexed);
  EXPECT_EQ(map.Minimap->Bitmap8.Width, kW);
  EXPECT_EQ(map.Minimap->Bitmap8.Height, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(map.Minimap->Bitmap8.At(x, y), d.Minimap->Cells[y][x]);
  EXPECT_EQ(map.Minimap->Bitmap8.Palette, d.Palette->Entries);
  EXPECT_EQ(map.Comment, "from kelvane");

  // Playable, plain and compact: the game-map image (the map centred in
  // 112 x 112, simplified when compact) is what the game and dorwick show.
  for (uint8_t compact : {0, 1}) {
    SCOPED_TRACE(compact ? "compact" : "not compact");
    PWRXMap playable = KelvaneTree(dir, kW, kH, kTiles);
    playable->Playable = 1;
    playable->Compact = compact;
    ASSERT_EQ(SaveWRXtoFile(*playable, dir.Path(), "game"), "");
    ASSERT_TRUE(playable->GameMap);
    TWrxMapFile game;
    ASSERT_EQ(LoadMapFile(game, dir.File("game.wrl")), "");
    ExpectGameMap(game, *playable->GameMap);
    EXPECT_EQ(game.Comment, "from kelvane");
  }
}

TEST(WrxCrossRead, KelvaneReadsDorwicksWrxFiles) {
  TTileset ts = MakePaletteTileset();
  for (auto [w, h, types] : {std::tuple{20, 20, 3}, std::tuple{30, 12, 260}, std::tuple{112, 112, 5}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h << ", " << types << " tile types");
    TMapGen2 gen = MakeGen2Map(w, h, types);
    TTempDir dir;
    gen.FileName = dir.File("dorwick.wrx");
    ASSERT_EQ(SaveWRX2(gen, &ts), "");

    PWRXMap root = NewWRXMap();
    ASSERT_EQ(LoadWRX(*root, dir.Path(), "dorwick.wrx"), "");
    ASSERT_EQ(root->Children.size(), 1u);
    const TWRXMapData& d = *root->Children[0]->MapData;
    ASSERT_EQ(d.Width, w);
    ASSERT_EQ(d.Height, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ((*d.Cells)[y][x], gen.TileMap[x][y]) << x << "," << y;
    ASSERT_EQ(root->TileHigh, types - 1);
    for (int i = 0; i < types; ++i) {
      ASSERT_TRUE(root->Tiles[i].Tile64) << i;
      EXPECT_EQ(0, std::memcmp(root->Tiles[i].Tile64->Pixels, gen.Items[i].Tile.Pixels, kTilePixels)) << i;
      EXPECT_EQ(root->Tiles[i].Pass, gen.Items[i].PassType) << i;
    }
    ASSERT_TRUE(d.Palette);
    EXPECT_EQ(d.Palette->Entries, ts.Palette);
    ASSERT_TRUE(d.Minimap);
    EXPECT_EQ(d.Minimap->Cells[0][1], gen.Items[gen.TileMap[1][0]].Tile.Pixels[32][32]);

    // The game map kelvane builds from it shows dorwick's tiles, centred.
    std::string error;
    PKvoMap gm = BuildKvoMap(*root->Children[0], false, &error);
    ASSERT_TRUE(gm) << error;
    const int cx = (kMapSize - w) / 2, ry = (kMapSize - h) / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint16_t sprite = gm->Cell(cx + x, ry + y);
        ASSERT_LT(sprite, gm->SpriteCount);
        const TMapGen2Items& item = gen.Items[gen.TileMap[x][y]];
        ASSERT_EQ(0, std::memcmp(gm->Sprites[sprite].Pixels, item.Tile.Pixels, kTilePixels)) << x << "," << y;
        ASSERT_EQ(gm->PassTable[sprite], item.PassType) << x << "," << y;
      }
    EXPECT_EQ(gm->Palette, ts.Palette);
  }
}
