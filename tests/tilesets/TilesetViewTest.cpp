// The tileset view: its size, what it draws, the points that pick or delete,
// the cached picture, and the sprite editor's additions to a tileset.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <set>

#include "platform/FileUtils.h"
#include "support/TestSupport.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// A raw sprite of one colour.
TSRCBitmap Solid(uint8_t colour, uint8_t cls) {
  // The kind is not set here, so the helper depends on a new bitmap being raw by default.
  TSRCBitmap bmp;
  bmp.Class = cls;
  std::memset(bmp.Tile.Pixels.Data(), colour, kTilePixels);
  return bmp;
}

// Neighbours differ in colour, so a sprite drawn one place off is noticed. The colour is a byte
// and wraps: sprite 246 gets colour 0, and long lists repeat every 256 sprites.
std::vector<TSRCBitmap> Sprites(int n, uint8_t cls) {
  std::vector<TSRCBitmap> list;
  for (int i = 0; i < n; ++i) list.push_back(Solid(static_cast<uint8_t>(10 + i), cls));
  return list;
}

// A w x h obstacle with a tile in every cell, tile pixels from seed.
TSRCObtacle FullObstacle(uint16_t w, uint16_t h, uint32_t seed) {
  TSRCObtacle ob;
  ob.Width = w;
  ob.Height = h;
  // The grid is given the same pass as the tiles, so grid and tiles agree as they would after
  // reading a file.
  ob.Grid.Assign(w, h, kPassBlocked);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      // Tiles run column by column: (0, 0), (0, 1), (1, 0) and so on. Each takes the next seed,
      // and Tiles and Cells must stay the same length.
      ob.Tiles.push_back(MakeTestTile(seed++, kPassBlocked));
      ob.Cells.push_back(MakePoint(x, y));
    }
  ob.High = static_cast<int32_t>(ob.Tiles.size()) - 1;
  return ob;
}

// 3 land, 2 water, 10 beach, 1 BandA and 4 BandB sprites (A = 650); a 3 x 2
// obstacle (rows 652..781) and a 1 x 1 one (rows 786..850).
PTileset ClickTileset() {
  // The row numbers follow from the longest list: 10 sprites of 65 rows give A = 650, and the
  // first obstacle starts 2 rows lower at 652. It takes 2 * 65 rows, up to 781, and after 4 gap
  // rows the second starts at 786.
  PTileset ts = NewTileset();
  ts->LandList = Sprites(3, kClassLand);
  ts->WaterList = Sprites(2, kClassWater);
  ts->BeachList = Sprites(10, kClassBeach);
  ts->BandAList = Sprites(1, kClassBandA);
  ts->BandBList = Sprites(4, kClassBandB);
  ts->Obstacles = {FullObstacle(3, 2, 1), FullObstacle(1, 1, 50)};
  // The bytes are thrown away. Writing sets the High fields from the list lengths, which were
  // filled directly above.
  TByteWriter highsFromLengths;
  WriteTileset(*ts, highsFromLengths, true);
  // Each palette entry is different, so comparing palettes shows whether the whole palette
  // arrived.
  for (int i = 0; i < 256; ++i) ts->Palette[i] = MakeRGBQuad(static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i));
  return ts;
}

TTilesetViewHit Sprite(uint8_t cls, int32_t i) { return {TViewHitKind::Sprite, cls, i}; }
TTilesetViewHit Obstacle(int32_t i) { return {TViewHitKind::Obstacle, 0, i}; }
const TTilesetViewHit kNothing{};

// Hits are compared as text so that a failure reads clearly. The text leaves out the class of an
// obstacle hit, and both class and index of a miss, so those values are not checked.
std::string HitText(const TTilesetViewHit& h) {
  if (h.Kind == TViewHitKind::None) return "nothing";
  if (h.Kind == TViewHitKind::Obstacle) return "obstacle " + std::to_string(h.Index);
  return "class " + std::to_string(h.Class) + " sprite " + std::to_string(h.Index);
}

struct TClick {
  int32_t x, y;
  TTilesetViewHit hit;
};

// Checks hits on both sides of each edge. The columns start at x = 0, 65, 130, 194 and 258 and are
// 64 wide, with a gap column only after land and water. The row divided by 65 gives the sprite:
// 640 / 65 is 9 with remainder 55, while 649 has remainder 64, the gap row.
TEST(TilesetView, ClickTable) {
  PTileset ts = ClickTileset();
  const TClick clicks[] = {
      {140, 640, Sprite(kClassBeach, 9)},  // A = 650
      {10, 200, kNothing},                 // the land list has 3 sprites
      {10, 130, Sprite(kClassLand, 2)},
      // Gap rows and columns.
      {10, 129, kNothing}, {10, 64, kNothing}, {140, 649, kNothing},
      {64, 10, kNothing}, {65, 10, Sprite(kClassWater, 0)}, {128, 10, Sprite(kClassWater, 0)},
      {129, 10, kNothing}, {130, 10, Sprite(kClassBeach, 0)},
      // Beach and BandA touch.
      {193, 10, Sprite(kClassBeach, 0)}, {194, 10, Sprite(kClassBandA, 0)}, {194, 70, kNothing},
      {257, 10, Sprite(kClassBandA, 0)}, {258, 10, Sprite(kClassBandB, 0)}, {321, 200, Sprite(kClassBandB, 3)},
      {322, 10, kNothing}, {5000, 10, kNothing},
      // Negative points.
      {-1, 10, kNothing}, {10, -1, kNothing}, {INT32_MIN, INT32_MIN, kNothing}, {-65, 700, kNothing},
      // Between the sprites and the first obstacle, the obstacles, the gaps.
      {10, 650, kNothing}, {10, 651, kNothing}, {10, 652, Obstacle(0)}, {200, 781, Obstacle(0)},
      {10, 782, kNothing}, {10, 785, kNothing}, {10, 786, Obstacle(1)}, {10, 850, Obstacle(1)},
      // Right of an obstacle is still its rows.
      {300, 700, Obstacle(0)}, {5000, 800, Obstacle(1)},
      // Beyond the lists.
      {10, 851, kNothing}, {10, INT32_MAX, kNothing}, {INT32_MAX, 10, kNothing},
  };
  for (const TClick& c : clicks)
    EXPECT_EQ(HitText(TilesetViewHitTest(*ts, c.x, c.y)), HitText(c.hit)) << c.x << "," << c.y;

  // Two obstacles of heights 2 and 1 below A = 130: rows 132..261, then from 266.
  PTileset two = NewTileset();
  // Two sprites make A = 2 * 65 = 130, so the first obstacle starts at 132 and, being two cells
  // high, ends at 261.
  two->LandList = Sprites(2, kClassLand);
  two->Obstacles = {FullObstacle(1, 2, 1), FullObstacle(1, 1, 9)};
  for (const TClick& c : {TClick{10, 131, kNothing}, TClick{10, 132, Obstacle(0)}, TClick{10, 261, Obstacle(0)},
                          TClick{10, 262, kNothing}, TClick{10, 265, kNothing}, TClick{10, 266, Obstacle(1)},
                          TClick{10, 330, Obstacle(1)}, TClick{10, 331, kNothing}})
    EXPECT_EQ(HitText(TilesetViewHitTest(*two, c.x, c.y)), HitText(c.hit)) << c.x << "," << c.y;

  // Without sprites the first obstacle starts at row 0.
  PTileset bare = NewTileset();
  // The 2 rows between sprites and obstacles exist only when there are sprites.
  bare->Obstacles = {FullObstacle(2, 1, 1)};
  EXPECT_EQ(HitText(TilesetViewHitTest(*bare, 0, 0)), HitText(Obstacle(0)));
  EXPECT_EQ(HitText(TilesetViewHitTest(*bare, 0, 65)), HitText(kNothing));

  // Positions beyond 16 bits: sprite 1050 of a long list.
  PTileset tall = NewTileset();
  tall->LandList = Sprites(1100, kClassLand);
  // Row 68255 does not fit in 16 bits. Cut to 2719 it would find sprite 41 instead of 1050.
  EXPECT_EQ(HitText(TilesetViewHitTest(*tall, 10, 65 * 1050 + 5)), HitText(Sprite(kClassLand, 1050)));
}

// Whether every tile of every sprite and obstacle lies whole in the picture
// at its place.
void ExpectDrawnWhole(const TTileset& ts, const TBitmap8& bmp) {
  // A failed ASSERT leaves only this lambda, so the remaining tiles are still checked. The size
  // checks come first so that the pixel loop stays inside the picture.
  auto expectTile = [&](int64_t left, int64_t top, const TSpriteTile& tile, const std::string& what) {
    ASSERT_LE(left + 64, bmp.Width) << what;
    ASSERT_LE(top + 64, bmp.Height) << what;
    for (int r = 0; r < 64; ++r)
      for (int c = 0; c < 64; ++c)
        ASSERT_EQ(bmp.At(static_cast<int>(left + c), static_cast<int>(top + r)), tile.Pixels[r][c])
            << what << " " << r << "," << c;
  };
  // The order must match kViewColumnX, because the list's index also picks its column.
  const std::vector<TSRCBitmap>* lists[] = {&ts.LandList, &ts.WaterList, &ts.BeachList, &ts.BandAList,
                                            &ts.BandBList};
  size_t longest = 0;
  for (int l = 0; l < 5; ++l) {
    longest = std::max(longest, lists[l]->size());
    // Mixes are skipped: they hold no pixels of their own to compare with, as theirs are made when
    // the view is drawn.
    for (size_t i = 0; i < lists[l]->size(); ++i)
      if ((*lists[l])[i].Kind == kSpriteRaw)
        expectTile(kViewColumnX[l], 65 * int64_t(i), (*lists[l])[i].Tile, "list " + std::to_string(l));
  }
  // Ten sprites give 652. Without sprites the obstacles start at row 0.
  int64_t top = longest ? 65 * int64_t(longest) + 2 : 0;
  for (size_t o = 0; o < ts.Obstacles.size(); ++o) {
    const TSRCObtacle& ob = ts.Obstacles[o];
    for (size_t i = 0; i < ob.Tiles.size(); ++i)
      expectTile(65 * ob.Cells[i].X, top + 65 * ob.Cells[i].Y, ob.Tiles[i], "obstacle " + std::to_string(o));
    // Each obstacle takes its height in 65-row cells plus 4 gap rows, so one of height 2 moves the
    // next down by 134.
    top += 65 * ob.Height + 4;
  }
}

TEST(TilesetView, SizeAndDrawing) {
  struct Case {
    const char* what;
    int sprites;  // land sprites
    std::vector<std::pair<uint16_t, uint16_t>> obstacles;
    int width, height;
  };
  std::vector<std::pair<uint16_t, uint16_t>> five(5, {1, 1}), seventy(70, {1, 1});
  // The width is at least 323, and the height at least 1 row plus 65 per sprite of the longest
  // list and 68 per obstacle cell. What is drawn can need more: six cells across take 6 * 65 - 1 =
  // 389 columns, and five one-high obstacles below a sprite take 407 rows where the old rule gives
  // 406.
  const Case cases[] = {
      {"empty", 0, {}, 323, 1},
      {"one sprite", 1, {}, 323, 66},
      // The picture's old size where it holds everything: 1 + 68 * 3 rows.
      {"a 1 x 3 obstacle", 0, {{1, 3}}, 323, 205},
      {"a 4-wide obstacle", 0, {{4, 1}}, 323, 69},
      // Wider or longer than the old size: as large as what is drawn.
      {"a 5-wide obstacle", 0, {{5, 1}}, 324, 69},
      {"a 6-wide obstacle", 0, {{6, 1}}, 389, 69},
      {"five one-high obstacles below a sprite", 1, five, 323, 66 + 5 * 65 + 4 * 4},
      {"seventy one-high obstacles below a sprite", 1, seventy, 323, 66 + 70 * 65 + 69 * 4},
      {"seventy one-high obstacles", 0, seventy, 323, 70 * 65 + 69 * 4 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PTileset ts = NewTileset();
    ts->LandList = Sprites(c.sprites, kClassLand);
    uint32_t seed = 1;
    // The seed moves on by 100 per obstacle, more than the tiles any of them has, so no two tiles
    // share a seed and a swapped obstacle is noticed.
    for (auto [w, h] : c.obstacles) ts->Obstacles.push_back(FullObstacle(w, h, seed += 100));
    ts->Palette[3] = MakeRGBQuad(1, 2, 3);
    int64_t w = 0, h = 0;
    TilesetViewSize(*ts, w, h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    const std::shared_ptr<TBitmap8> bmp = TilesetViewBitmap(*ts);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->Width, c.width);
    EXPECT_EQ(bmp->Height, c.height);
    EXPECT_EQ(bmp->Palette, ts->Palette);
    ExpectDrawnWhole(*ts, *bmp);
  }
}

TEST(TilesetView, MixesAndBackground) {
  PTileset ts = NewTileset();
  // Entry 0 of a mix is not painted. The second sprite can only show colour 40, and the third has
  // nothing left to show.
  ts->LandList = {Solid(7, kClassLand), MakeMixSprite(kClassLand, {{0, 1}, {40, 255}}, true),
                  MakeMixSprite(kClassLand, {{0, 1}}, true)};
  ts->WaterList = {MakeMixSprite(kClassWater, {{0, 1}, {50, 255}, {51, 100}}, true)};
  const std::shared_ptr<TBitmap8> bmp = TilesetViewBitmap(*ts);
  // Collects the distinct colours of one tile area, since the arrangement of a mix's pixels is not
  // what is tested here.
  auto colours = [&](int left, int top) {
    std::set<int> s;
    for (int r = 0; r < 64; ++r)
      for (int c = 0; c < 64; ++c) s.insert(bmp->At(left + c, top + r));
    return s;
  };
  EXPECT_EQ(colours(0, 0), std::set<int>{7});
  EXPECT_EQ(colours(0, 65), std::set<int>{40});
  EXPECT_EQ(colours(0, 130), std::set<int>{0});  // a one-entry mix expands to nothing
  // Colour 0 is absent, so the mix covers its whole tile.
  EXPECT_EQ(colours(65, 0), (std::set<int>{50, 51}));
  EXPECT_EQ(colours(130, 0), std::set<int>{0});  // background
  // Column 64 is the gap between land and water and stays background.
  EXPECT_EQ(bmp->At(64, 10), 0);
}

TEST(TilesetView, CachedUntilAChange) {
  PTileset ts = ClickTileset();
  // Starts with text in it to show that a successful build clears the refusal.
  std::string refusal = "x";
  const std::shared_ptr<TBitmap8> first = TilesetViewBitmap(*ts, &refusal);
  EXPECT_EQ(refusal, "");
  // The pointers are compared, not the pixels: the second call has to return the same picture
  // object.
  EXPECT_EQ(TilesetViewBitmap(*ts), first);
  EXPECT_EQ(ts->ViewBitmap, first);

  // Every change drops it; the next call builds it anew.
  PSpriteGenerator gen = NewSpriteGenerator();
  struct Change {
    const char* what;
    std::function<void(TTileset&)> apply;
  };
  // The changes run in order on one tileset. The colour joined to the last land sprite lands in
  // the mix that the change before it appended. A valid point that hits only a gap still drops the
  // picture.
  const Change changes[] = {
      {"sprite added", [](TTileset& t) { AddSpriteToTileset(t, MakeTestTile(1), kClassWater); }},
      {"mix added", [&](TTileset& t) { AddGeneratorMix(t, *gen, kClassBeach); }},
      {"colour as new", [](TTileset& t) { AddMixColor(t, kClassLand, 9, true); }},
      {"colour to last", [](TTileset& t) { AddMixColor(t, kClassLand, 8, false); }},
      {"deleted", [](TTileset& t) { DeleteFromTilesetView(t, 10, 10); }},
      {"point deleting nothing", [](TTileset& t) { DeleteFromTilesetView(t, 64, 10); }},
      {"obstacle added", [](TTileset& t) {
         ResetTempObstacle(t, 1, 1);
         AddTileToTempObstacle(t, 0, 0, MakeTestTile(3));
         ASSERT_EQ(AddTempObstacleToTileset(t), "");
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Builds the picture again, since the previous change dropped it and there must be one to
    // lose.
    TilesetViewBitmap(*ts);
    ASSERT_TRUE(ts->ViewBitmap);
    c.apply(*ts);
    EXPECT_FALSE(ts->ViewBitmap);
    int64_t w = 0, h = 0;
    TilesetViewSize(*ts, w, h);
    const std::shared_ptr<TBitmap8> rebuilt = TilesetViewBitmap(*ts);
    // A stale picture would still have the height from before the change.
    EXPECT_EQ(rebuilt->Height, h);
  }
  // What changes nothing keeps the picture.
  TilesetViewBitmap(*ts);
  const std::shared_ptr<TBitmap8> kept = ts->ViewBitmap;
  // No list belongs to class 3, colour 0 is refused, a negative point is ignored, and picking a
  // sprite only reads the tileset. None of these may cost a rebuild.
  AddSpriteToTileset(*ts, MakeTestTile(1), 3);
  AddMixColor(*ts, kClassLand, 0, true);
  DeleteFromTilesetView(*ts, -1, 10);
  PickFromTilesetView(*ts, *gen, 10, 10);
  EXPECT_EQ(ts->ViewBitmap, kept);
}

// A tileset file the reader accepts whose view would take 271 million rows:
// 16,384 obstacles of 1 x 255 cells without tiles, behind 64 raw sprites.
std::vector<uint8_t> OversizedViewFile() {
  TTileset ts;
  ts.Name = "tall";
  // The grid cells a reader accepts are bounded by the record's bytes. These sprites add 64 * 4098
  // bytes to cover the 16,384 grids of 255 cells, whose own records take 6 bytes each.
  for (int i = 0; i < 64; ++i) ts.LandList.push_back(Solid(static_cast<uint8_t>(i), kClassLand));
  TSRCObtacle ob;
  ob.Width = 1;
  ob.Height = 255;
  // Each obstacle takes 65 * 255 + 4 = 16,579 rows in the view, though it has no tile to draw.
  ts.Obstacles.assign(16384, ob);
  return MakeTilesetFileImage({&ts});
}

TEST(TilesetView, OversizedViewRefused) {
  TTempDir dir;
  const std::string path = dir.File("tall.res");
  WriteBytes(path, OversizedViewFile());
  TTilesetCollection coll;
  ASSERT_EQ(LoadTilesetFile(coll, path), "");
  ASSERT_EQ(coll.Items.size(), 1u);
  TTileset& ts = *coll.Items[0];
  int64_t w = 0, h = 0;
  TilesetViewSize(ts, w, h);
  // The product is taken in 64 bits: 323 columns times more than 271 million rows is far beyond
  // 32.
  EXPECT_GT(w * h, kMaxTilesetViewPixels);

  std::string refusal;
  std::shared_ptr<TBitmap8> bmp = TilesetViewBitmap(ts, &refusal);
  // The message has to name the tileset and the height, so the user can tell which one is too
  // large.
  EXPECT_NE(refusal.find("\"tall\""), std::string::npos) << refusal;
  EXPECT_NE(refusal.find(std::to_string(h)), std::string::npos) << refusal;
  // A refusal gives an empty picture, not a null pointer.
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->Width, 0);
  EXPECT_EQ(bmp->Height, 0);
  // The refusal is given once; the empty picture stays until a change.
  refusal.clear();
  // The empty picture is cached like any other, so this call returns the same object and leaves
  // the message empty.
  EXPECT_EQ(TilesetViewBitmap(ts, &refusal), bmp);
  EXPECT_EQ(refusal, "");
  // The points still find the obstacles.
  EXPECT_EQ(HitText(TilesetViewHitTest(ts, 0, 65 * 64 + 2 + 100 * (65 * 255 + 4))), HitText(Obstacle(100)));
  // Deleting all but a few obstacles makes the view fit again.
  ts.Obstacles.resize(3);
  // Shrinking the list directly leaves the cached empty picture in place. The delete, at the first
  // obstacle's top row, takes one more obstacle and drops the picture.
  DeleteFromTilesetView(ts, 0, 65 * 64 + 2);
  bmp = TilesetViewBitmap(ts, &refusal);
  EXPECT_EQ(refusal, "");
  EXPECT_EQ(ts.Obstacles.size(), 2u);
  // Two obstacles of 255 cells count 68 rows per cell here, which is more than their drawn 65 rows
  // per cell and the gap between them.
  EXPECT_EQ(bmp->Height, 65 * 64 + 1 + 68 * 2 * 255);
}

TEST(TilesetView, PickLoadsTheGenerator) {
  PTileset ts = ClickTileset();
  // A sprite with varied pixels replaces the plain one, so that a tile copied only in part would
  // not compare equal.
  ts->BeachList[9] = MakeRawSprite(9, kClassBeach, false);
  ts->WaterList[1] = MakeMixSprite(kClassWater, {{0, 1}, {30, 255}, {31, 50}}, true);
  {
    SCOPED_TRACE("a raw sprite");
    PSpriteGenerator gen = NewSpriteGenerator();
    EXPECT_EQ(HitText(PickFromTilesetView(*ts, *gen, 140, 640)), HitText(Sprite(kClassBeach, 9)));
    EXPECT_EQ(gen->Palette, ts->Palette);
    EXPECT_TRUE(SpritesEqual(gen->TileA, ts->BeachList[9].Tile));
    EXPECT_TRUE(SpritesEqual(gen->TileB, ts->BeachList[9].Tile));
    EXPECT_EQ(gen->HasSprite, 1);
  }
  {
    SCOPED_TRACE("a colour mix: expanded into both tiles");
    PSpriteGenerator gen = NewSpriteGenerator();
    // Point (70, 70) is in the water column, which starts at 65, and in its second row of sprites,
    // so it picks the mix set above.
    PickFromTilesetView(*ts, *gen, 70, 70);
    for (const TSpriteTile* tile : {&gen->TileA, &gen->TileB}) {
      // The pixels are one continuous block, so a pointer range covers all 64 rows.
      std::set<int> s(&tile->Pixels[0][0], &tile->Pixels[0][0] + kTilePixels);
      EXPECT_EQ(s, (std::set<int>{30, 31}));
    }
    // The generator takes over the whole colour list, including entry 0, which does not appear in
    // the tiles.
    EXPECT_EQ(gen->Colors, (std::vector<uint16_t>{0, 30, 31}));
  }
  {
    SCOPED_TRACE("an obstacle: TempObstacle becomes its copy");
    PSpriteGenerator gen = NewSpriteGenerator();
    // Gives the temporary obstacle another size and a tile, so that anything left over after the
    // pick would show.
    ResetTempObstacle(*ts, 4, 4);
    AddTileToTempObstacle(*ts, 3, 3, MakeTestTile(99));
    const TSpriteTile editorTile = gen->TileA;
    EXPECT_EQ(HitText(PickFromTilesetView(*ts, *gen, 999, 700)), HitText(Obstacle(0)));
    const TSRCObtacle& temp = ts->TempObstacle;
    const TSRCObtacle& ob = ts->Obstacles[0];
    EXPECT_EQ(temp.Width, 3);
    EXPECT_EQ(temp.Height, 2);
    EXPECT_EQ(temp.Grid, ob.Grid);
    ASSERT_EQ(temp.Tiles.size(), ob.Tiles.size());
    for (size_t i = 0; i < ob.Tiles.size(); ++i) {
      EXPECT_TRUE(SpritesEqual(temp.Tiles[i], ob.Tiles[i]));
      EXPECT_TRUE(PointsEqual(temp.Cells[i], ob.Cells[i]));
    }
    // Picking an obstacle must leave the tile in the editor as it was.
    EXPECT_EQ(std::memcmp(&gen->TileA, &editorTile, sizeof(editorTile)), 0);
    // The copy is independent.
    ShiftTempObstacle(*ts, 1, 0);
    EXPECT_EQ(ts->Obstacles[0].Cells[0].X, 0);
  }
  {
    SCOPED_TRACE("nothing there: the palette only; a negative point: nothing at all");
    PSpriteGenerator gen = NewSpriteGenerator();
    // A gap point is still a valid point, so the palette is loaded even though there is no sprite.
    // The negative point below does not get that far.
    PickFromTilesetView(*ts, *gen, 64, 10);
    EXPECT_EQ(gen->Palette, ts->Palette);
    EXPECT_EQ(gen->HasSprite, 0);
    PSpriteGenerator untouched = NewSpriteGenerator();
    PickFromTilesetView(*ts, *untouched, -5, 10);
    EXPECT_EQ(untouched->Palette, TPalette{});
  }
}

TEST(TilesetView, ViewLeavesTheEditorsMixAlone) {
  // The sprite editor holds a picked mix; drawing the view, whose last mix
  // is another, does not change what "MixColors to Tileset" then adds.
  PTileset ts = NewTileset();
  ts->LandList = {MakeMixSprite(kClassLand, {{0, 1}, {60, 255}, {61, 80}}, true)};
  ts->WaterList = {MakeMixSprite(kClassWater, {{0, 1}, {90, 255}}, true)};
  PSpriteGenerator gen = NewSpriteGenerator();
  PickFromTilesetView(*ts, *gen, 10, 10);
  // Both tiles are saved after the pick and before the drawing, so that any change comes from the
  // drawing alone.
  const TSpriteTile tileA = gen->TileA, tileB = gen->TileB;
  TilesetViewBitmap(*ts);
  EXPECT_EQ(std::memcmp(&gen->TileA, &tileA, sizeof(tileA)), 0);
  EXPECT_EQ(std::memcmp(&gen->TileB, &tileB, sizeof(tileB)), 0);
  ASSERT_TRUE(AddGeneratorMix(*ts, *gen, kClassBeach));
  // The colours come from the picked land mix. If drawing used the editor's generator, the water
  // mix's colour 90 would stand here.
  EXPECT_EQ(ts->BeachList[0].Colors, (std::vector<uint8_t>{0, 60, 61}));
}

TEST(TilesetView, DeleteTable) {
  struct Case {
    int32_t x, y;
    size_t land, beach, bandB, obstacles;
  };
  // Each row gives a point and the list sizes expected after deleting there. The starting sizes
  // are 3, 10, 4 and 2, so at most one of them drops by one; the rows of gaps, empty places and
  // negative points keep all four.
  const Case cases[] = {
      {10, 10, 2, 10, 4, 2},     {140, 640, 3, 9, 4, 2},   {300, 200, 3, 10, 3, 2}, {10, 700, 3, 10, 4, 1},
      {4000, 700, 3, 10, 4, 1},  {10, 200, 3, 10, 4, 2},   {64, 10, 3, 10, 4, 2},   {10, 651, 3, 10, 4, 2},
      {-1, 10, 3, 10, 4, 2},     {10, 900, 3, 10, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    PTileset ts = ClickTileset();
    // Copied before the delete, because the lists shift afterwards and the old positions then hold
    // other items.
    const TSpriteTile second = ts->LandList[1].Tile;
    const TSpriteTile lastObstacleTile = ts->Obstacles[1].Tiles[0];
    TilesetViewBitmap(*ts);
    DeleteFromTilesetView(*ts, c.x, c.y);
    EXPECT_EQ(ts->LandList.size(), c.land);
    EXPECT_EQ(ts->BeachList.size(), c.beach);
    EXPECT_EQ(ts->BandBList.size(), c.bandB);
    EXPECT_EQ(ts->Obstacles.size(), c.obstacles);
    EXPECT_EQ(ts->LandHigh, static_cast<int32_t>(ts->LandList.size()) - 1);
    EXPECT_EQ(ts->ObstacleHigh, static_cast<int32_t>(ts->Obstacles.size()) - 1);
    // The picture goes for any point with no negative coordinate, even when nothing was hit there.
    EXPECT_EQ(ts->ViewBitmap == nullptr, c.x >= 0 && c.y >= 0);
    if (c.land == 2) {
      EXPECT_TRUE(SpritesEqual(ts->LandList[0].Tile, second));  // the rest moved up
    }
    if (c.obstacles == 1) {
      EXPECT_TRUE(SpritesEqual(ts->Obstacles[0].Tiles[0], lastObstacleTile));
    }
  }
  // The only sprite of a list: empty with high index -1, and the next
  // picture is rebuilt without it.
  PTileset ts = NewTileset();
  ts->WaterList = Sprites(1, kClassWater);
  TilesetViewBitmap(*ts);
  DeleteFromTilesetView(*ts, 70, 5);
  EXPECT_TRUE(ts->WaterList.empty());
  EXPECT_EQ(ts->WaterHigh, -1);
  // With no sprites and no obstacles left, only the base row remains.
  EXPECT_EQ(TilesetViewBitmap(*ts)->Height, 1);
}

TEST(TilesetView, StarterTileset) {
  TTilesetCollection coll;
  ASSERT_EQ(LoadTilesetFile(coll, std::string(KVO_TEST_BIN_DIR) + "/Starter.res"), "");
  ASSERT_FALSE(coll.Items.empty());
  for (const PTileset& ts : coll.Items) {
    std::string refusal;
    const std::shared_ptr<TBitmap8> bmp = TilesetViewBitmap(*ts, &refusal);
    EXPECT_EQ(refusal, "");
    // Mixes are passed over in this check, so it covers the raw sprites and obstacle tiles of the
    // file.
    ExpectDrawnWhole(*ts, *bmp);
  }
}

// ---- the sprite editor's additions ----

TEST(SpriteEditorAdds, RawSpritesByClass) {
  const TSpriteTile tile = MakeTestTile(4, kPassWater);
  for (int cls = 0; cls < 8; ++cls) {
    SCOPED_TRACE(cls);
    PTileset ts = NewTileset();
    // Only these five class values have a list. For the others the add has to return false and
    // SpriteListOf null.
    const bool listed = cls == 0 || cls == 1 || cls == 2 || cls == 4 || cls == 5;
    EXPECT_EQ(AddSpriteToTileset(*ts, tile, static_cast<uint8_t>(cls)), listed);
    std::vector<TSRCBitmap>* list = SpriteListOf(*ts, static_cast<uint8_t>(cls));
    ASSERT_EQ(list != nullptr, listed);
    if (!listed) continue;
    ASSERT_EQ(list->size(), 1u);
    const TSRCBitmap& bmp = list->front();
    EXPECT_EQ(bmp.Kind, kSpriteRaw);
    EXPECT_EQ(bmp.Class, cls);
    // Converted to a whole tile first, since the sprite holds its pixels in a separate block. The
    // comparison then covers the pass and animation values too.
    const TSpriteTile held = bmp.Tile;
    EXPECT_EQ(std::memcmp(&held, &tile, sizeof(tile)), 0);
    EXPECT_TRUE(bmp.Colors.empty());
    EXPECT_EQ(bmp.ColorHigh, -1);
    int32_t highs = ts->LandHigh + ts->WaterHigh + ts->BeachHigh + ts->BandAHigh + ts->BandBHigh;
    // An empty list has high index -1. Four empty lists and one with a single sprite at 0 add up
    // to -4, so no other list has grown.
    EXPECT_EQ(highs, -4);
  }
}

// Weights are scaled so that the largest count becomes 255 and the rest are rounded down: with
// 4000 as largest, 256 gives 16 and 3000 gives 191. A count above 0 never falls below 1, as 2
// beside 65535 shows, and counts that are all 0 stay 0 instead of being divided by 0.
TEST(SpriteEditorAdds, MixWeightsFitTheFile) {
  struct Case {
    const char* what;
    std::vector<uint16_t> counts, weights;
  };
  const Case cases[] = {
      {"measured", {1, 4000, 256, 3000}, {1, 255, 16, 191}},
      {"the mix of three colours", {1, 3000, 1000, 4000}, {1, 191, 63, 255}},
      {"small counts grow", {0, 10, 5, 1}, {0, 255, 127, 25}},
      {"no non-zero weight becomes 0", {1, 65535, 2, 0}, {1, 255, 1, 0}},
      {"all zero", {0, 0}, {0, 0}},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PSpriteGenerator gen = NewSpriteGenerator();
    gen->Counts = c.counts;
    // Colours above 255 check that only the low byte is stored: the second entry is 256 + 20 and
    // must come out as 20.
    for (size_t i = 0; i < c.counts.size(); ++i) gen->Colors.push_back(static_cast<uint16_t>(i == 0 ? 0 : 256 + 20 * i));
    gen->ColorHigh = static_cast<int32_t>(c.counts.size()) - 1;
    TTilesetCollection coll;
    AddTileset(coll);
    coll.Items[0]->FileName = dir.File("mix.res");
    ASSERT_TRUE(AddGeneratorMix(*coll.Items[0], *gen, kClassBandA));
    const TSRCBitmap& mix = coll.Items[0]->BandAList[0];
    EXPECT_EQ(mix.Kind, kSpriteMix);
    EXPECT_EQ(mix.Class, kClassBandA);
    EXPECT_EQ(mix.Weights, c.weights);
    EXPECT_EQ(mix.Colors[1], 20);  // the low byte
    ASSERT_EQ(SaveTilesets(coll), "");
    TTilesetCollection back;
    ASSERT_EQ(LoadTilesetFile(back, dir.File("mix.res")), "");
    // The scaled weights fit the single byte the file has for each, so they come back unchanged.
    EXPECT_EQ(back.Items[0]->BandAList[0].Weights, c.weights);
    EXPECT_EQ(back.Items[0]->BandAList[0].Colors, mix.Colors);
  }
  // After a reload, the heaviest colour still fills the tile.
  PSpriteGenerator gen = NewSpriteGenerator();
  gen->Colors = {0, 20, 30, 40};
  // Storing only the low bytes of these counts would give 184, 232 and 160, making colour 30 the
  // heaviest. Scaling keeps colour 40 on top with 255, beside 191 and 63.
  gen->Counts = {1, 3000, 1000, 4000};
  gen->ColorHigh = 3;
  PTileset ts = NewTileset();
  AddGeneratorMix(*ts, *gen, kClassLand);
  GenLoadSRCBitmap(*gen, ts->LandList[0], true);
  int forty = 0;
  for (const auto& row : gen->TileA.Pixels) forty += static_cast<int>(std::count(row, row + 64, 40));
  // The tile has 4096 pixels, so this asks for nearly half of them. Colour 40 holds 255 of the 509
  // parts of weight.
  EXPECT_GT(forty, 2000);
}

TEST(SpriteEditorAdds, SingleColours) {
  PTileset ts = NewTileset();
  // Colour 0 is refused whether it should start a mix or join one, and class 3 has no list to add
  // to.
  EXPECT_FALSE(AddMixColor(*ts, kClassBeach, 0, true));
  EXPECT_FALSE(AddMixColor(*ts, kClassBeach, 0, false));
  EXPECT_FALSE(AddMixColor(*ts, kClassBeach, 12, false));  // an empty list stays empty
  EXPECT_FALSE(AddMixColor(*ts, 3, 12, true));
  EXPECT_TRUE(ts->BeachList.empty());

  ASSERT_TRUE(AddMixColor(*ts, kClassBeach, 12, true));
  ASSERT_TRUE(AddMixColor(*ts, kClassBeach, 13, false));
  ASSERT_EQ(ts->BeachList.size(), 1u);
  // The reference stays valid to the end of the test because only the land list grows after this.
  const TSRCBitmap& mix = ts->BeachList[0];
  EXPECT_EQ(mix.Kind, kSpriteMix);
  EXPECT_EQ(mix.Class, kClassBeach);
  // A mix started with a single colour gets entry 0 with weight 1 in front, and the joined colour
  // is appended behind.
  EXPECT_EQ(mix.Colors, (std::vector<uint8_t>{0, 12, 13}));
  EXPECT_EQ(mix.Weights, (std::vector<uint16_t>{1, 255, 255}));  // the two colours weigh the same
  EXPECT_EQ(mix.ColorHigh, 2);
  const TSpriteTile zero = EmptySpriteTile();
  const TSpriteTile held = mix.Tile;
  EXPECT_EQ(std::memcmp(&held, &zero, sizeof(zero)), 0);  // not animated

  // A colour joining a raw sprite makes it a mix.
  AddSpriteToTileset(*ts, MakeTestTile(2), kClassLand);
  ASSERT_TRUE(AddMixColor(*ts, kClassLand, 77, false));
  EXPECT_EQ(ts->LandList[0].Kind, kSpriteMix);
  // The converted sprite starts without an entry 0, so its only colour is at index 0 and its high
  // index is 0.
  EXPECT_EQ(ts->LandList[0].Colors, std::vector<uint8_t>{77});
  EXPECT_EQ(ts->LandList[0].Weights, std::vector<uint16_t>{255});
  EXPECT_EQ(ts->LandList[0].ColorHigh, 0);

  // They survive the file as they are.
  TByteWriter w;
  WriteTileset(*ts, w, true);
  TTileset back;
  TByteReader r(w.Bytes());
  ASSERT_TRUE(ReadTileset(back, r, 2));
  EXPECT_EQ(back.BeachList[0].Weights, mix.Weights);
  // The missing animation survives through the stored kind, which is 102 for a still mix.
  EXPECT_EQ(back.BeachList[0].Tile.Animate, 0);
}

}  // namespace
