// The obstacle editor: edits of TempObstacle, its picture, its refusals,
// and obstacles that go through the tileset file and come back the same.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "support/TestSupport.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// Map sprites 0..9: pixels from the seed 100 + i, pass i % 4.
std::vector<TSpriteTile> MapSprites() {
  std::vector<TSpriteTile> s;
  for (int i = 0; i < 10; ++i) s.push_back(MakeTestTile(100 + i, static_cast<uint8_t>(i % 4)));
  return s;
}

// A point inside cell (cx, cy) of the editor picture.
int32_t P(int32_t cell) { return 64 * cell + 17; }

// One tile an obstacle should hold. tile points into the caller's sprite list, which has to
// outlive the check, and pass stands apart from it because a cell's pass can be changed without
// touching the pixels.
struct TExpectedTile {
  int32_t x, y;
  const TSpriteTile* tile;
  uint8_t pass;
};

// Checks the tile list index by index, so the order of adding counts too. Tiles and Cells run in
// parallel, and High is the last index, -1 for an empty obstacle. The size assertions keep the
// loop inside both lists; a failed one leaves only this helper, not the test that called it.
void ExpectTiles(const TSRCObtacle& ob, const std::vector<TExpectedTile>& expected) {
  ASSERT_EQ(ob.Tiles.size(), expected.size());
  ASSERT_EQ(ob.Cells.size(), expected.size());
  EXPECT_EQ(ob.High, static_cast<int32_t>(expected.size()) - 1);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ob.Cells[i].X, expected[i].x);
    EXPECT_EQ(ob.Cells[i].Y, expected[i].y);
    EXPECT_TRUE(Tiles64Equal(&ob.Tiles[i].Pixels[0][0], &expected[i].tile->Pixels[0][0]));
    EXPECT_EQ(ob.Tiles[i].Pass, expected[i].pass);
  }
}

TEST(ObstacleEditor, Edits) {
  const std::vector<TSpriteTile> map = MapSprites();
  PTileset ts = NewTileset();
  ResetTempObstacle(*ts, 3, 2);
  EXPECT_EQ(ts->TempObstacle.Width, 3);
  EXPECT_EQ(ts->TempObstacle.Grid, TColumnGrid(3, 2, 0));
  EXPECT_EQ(ts->TempObstacle.High, -1);

  EXPECT_TRUE(AddMapCellToTempObstacle(*ts, map, P(0), P(0), 1));
  // Map edits take pixel positions and divide by 64. P(1) is 81 and the next call's 127 is the
  // last pixel of column 1, so both land in cell (1, 0) and the second sprite takes the place of
  // this one.
  EXPECT_TRUE(AddMapCellToTempObstacle(*ts, map, P(1), P(0), 2));
  // The same cell twice keeps one tile there, the second sprite.
  EXPECT_TRUE(AddMapCellToTempObstacle(*ts, map, 64 + 63, 0, 3));
  EXPECT_TRUE(AddMapCellToTempObstacle(*ts, map, P(2), P(1), 5));
  // Sprite numbers outside the map, or no map, add nothing.
  EXPECT_FALSE(AddMapCellToTempObstacle(*ts, map, P(0), P(1), 10));
  EXPECT_FALSE(AddMapCellToTempObstacle(*ts, map, P(0), P(1), -1));
  EXPECT_FALSE(AddMapCellToTempObstacle(*ts, {}, P(0), P(1), 0));
  ExpectTiles(ts->TempObstacle, {{0, 0, &map[1], 1}, {1, 0, &map[3], 3}, {2, 1, &map[5], 1}});

  // Only the pass changes: the tile at (1, 0) keeps the pixels of map[3] while its pass goes from
  // 3 to kPassLand, which the list below shows as 0.
  SetTempObstacleCellPass(*ts, P(1), P(0), kPassLand);
  SetTempObstacleCellPass(*ts, P(2), P(2), kPassBlocked);  // an empty cell
  EXPECT_TRUE(RemoveTempObstacleCell(*ts, P(0), P(0)));
  EXPECT_FALSE(RemoveTempObstacleCell(*ts, P(0), P(0)));
  AddTileToTempObstacle(*ts, 0, 1, map[7]);
  ExpectTiles(ts->TempObstacle, {{1, 0, &map[3], 0}, {2, 1, &map[5], 1}, {0, 1, &map[7], 3}});

  // Points left of or above the picture by less than a cell count for cell 0.
  EXPECT_TRUE(PointsEqual(TempObstacleCellAt(-10, 70), MakePoint(0, 1)));
  // Division by 64 drops the fraction toward zero: -10 gives 0, while -64 gives -1, the first
  // position that counts as outside.
  EXPECT_TRUE(PointsEqual(TempObstacleCellAt(-64, 0), MakePoint(-1, 0)));

  // The shift moves every cell and clips nothing, so row -1 and column 3 are kept here although
  // the size is 3 x 2. Tiles outside the size are refused later, when the obstacle is added to the
  // tileset.
  ShiftTempObstacle(*ts, 1, -1);
  ExpectTiles(ts->TempObstacle, {{2, -1, &map[3], 0}, {3, 0, &map[5], 1}, {1, 0, &map[7], 3}});
  // Cell 0 stands at (2, -1), so both sums leave the 32-bit range. The expected values are the
  // ends of that range: the shift stops there instead of wrapping round.
  ShiftTempObstacle(*ts, INT32_MAX, INT32_MIN);
  EXPECT_EQ(ts->TempObstacle.Cells[0].X, INT32_MAX);
  EXPECT_EQ(ts->TempObstacle.Cells[0].Y, INT32_MIN);

  // The size edits take 0..255 and leave Grid.
  PTileset sized = NewTileset();
  ResetTempObstacle(*sized, 1, 1);
  // Cut to a byte, 256 would become 0, 65535 would become 255 and 300 would become 44, so the
  // check has to come before any narrowing. The height setter runs only when the width setter has
  // refused, and then must refuse too.
  for (int32_t bad : {-1, 256, 65535, 300})
    EXPECT_FALSE(SetTempObstacleWidth(*sized, bad) || SetTempObstacleHeight(*sized, bad)) << bad;
  EXPECT_TRUE(SetTempObstacleWidth(*sized, 255));
  EXPECT_TRUE(SetTempObstacleHeight(*sized, 0));
  EXPECT_EQ(sized->TempObstacle.Width, 255);
  EXPECT_EQ(sized->TempObstacle.Height, 0);
  // The grid still has the single column the reset made, so Grid must not be indexed by Width
  // while the obstacle is being edited.
  EXPECT_EQ(sized->TempObstacle.Grid.Columns(), 1u);
  // A reset pulls sizes into 0..255 where the setters refuse them: -4 becomes 0 and 900 becomes
  // 255.
  ResetTempObstacle(*sized, -4, 900);
  EXPECT_EQ(sized->TempObstacle.Width, 0);
  EXPECT_EQ(sized->TempObstacle.Height, 255);
}

TEST(ObstacleEditor, Picture) {
  PTileset ts = NewTileset();
  for (int i = 0; i < 256; ++i) ts->Palette[i] = MakeRGBQuad(static_cast<uint8_t>(i), 7, 7);
  ResetTempObstacle(*ts, 0, 0);
  // Without a width or a height there is no picture: the bitmap call returns null, and the build
  // call below returns false and leaves the given bitmap alone.
  EXPECT_EQ(TempObstacleBitmap(*ts, true), nullptr);
  ResetTempObstacle(*ts, 3, 0);
  EXPECT_EQ(TempObstacleBitmap(*ts, true), nullptr);
  ResetTempObstacle(*ts, 0, 3);
  TBitmap8 untouched;
  EXPECT_FALSE(BuildTempObstacleView(*ts, untouched, false));
  EXPECT_EQ(untouched.Width, 0);

  // 2 x 2 cells: blocked tile at (0, 0), water at (1, 0), (0, 1) and (1, 1)
  // empty; two tiles outside the size are not drawn.
  ResetTempObstacle(*ts, 2, 2);
  TSpriteTile blocked, water, half;
  std::memset(blocked.Pixels, 200, sizeof(blocked.Pixels));
  std::memset(water.Pixels, 201, sizeof(water.Pixels));
  std::memset(half.Pixels, 202, sizeof(half.Pixels));
  blocked.Pass = kPassBlocked;
  water.Pass = kPassWater;
  half.Pass = kPassShore;
  AddTileToTempObstacle(*ts, 0, 0, blocked);
  AddTileToTempObstacle(*ts, 1, 0, water);
  AddTileToTempObstacle(*ts, 2, 1, half);
  AddTileToTempObstacle(*ts, -1, 1, half);  // wholly outside on the left

  const std::unique_ptr<TBitmap8> framed = TempObstacleBitmap(*ts, true);
  ASSERT_TRUE(framed);
  ASSERT_EQ(framed->Width, 128);
  ASSERT_EQ(framed->Height, 128);
  // Entries 0 to 4 are set by the picture and hide the tileset's own, so tile pixels with these
  // values appear in the fixed colours. Entry 5 is the tileset's again.
  EXPECT_EQ(framed->Palette[0], MakeRGBQuad(128, 128, 128));
  EXPECT_EQ(framed->Palette[1], MakeRGBQuad(0, 128, 0));
  EXPECT_EQ(framed->Palette[2], MakeRGBQuad(0, 0, 255));
  EXPECT_EQ(framed->Palette[3], MakeRGBQuad(0, 0, 128));
  EXPECT_EQ(framed->Palette[4], MakeRGBQuad(255, 0, 0));
  EXPECT_EQ(framed->Palette[5], ts->Palette[5]);
  const uint8_t kRed = 4, kBlue = 2, kLine = 1, kBackground = 0;
  // A frame is two lines on each side, at offsets 0 and 2 from one edge and 61 and 63 from the
  // other, each running the full 64 pixels. Offsets 1 and 62 between them keep the tile's pixels,
  // as the reads after the loop check.
  for (int k = 0; k < 64; ++k)
    for (int edge : {0, 2, 61, 63}) {
      EXPECT_EQ(framed->At(edge, k), kRed);
      EXPECT_EQ(framed->At(k, edge), kRed);
      EXPECT_EQ(framed->At(64 + edge, k), kBlue);
      EXPECT_EQ(framed->At(64 + k, edge), kBlue);
    }
  EXPECT_EQ(framed->At(1, 30), 200);
  EXPECT_EQ(framed->At(30, 62), 200);
  EXPECT_EQ(framed->At(100, 30), 201);
  // The empty cell: the grid lines of row 64 and column 0, the rest background.
  EXPECT_EQ(framed->At(30, 64), kLine);
  EXPECT_EQ(framed->At(0, 100), kLine);
  EXPECT_EQ(framed->At(30, 100), kBackground);
  // Lines lie only on the left and top side of a cell; its last column and last row, here x 63 and
  // y 127, stay background.
  EXPECT_EQ(framed->At(63, 127), kBackground);
  // Cell (1, 1) holds only the grid lines.
  EXPECT_EQ(framed->At(64, 100), kLine);
  EXPECT_EQ(framed->At(100, 64), kLine);
  EXPECT_EQ(framed->At(127, 127), kBackground);

  const std::unique_ptr<TBitmap8> plain = TempObstacleBitmap(*ts, false);
  EXPECT_EQ(plain->At(0, 10), 200);
  EXPECT_EQ(plain->At(66, 2), 201);
  EXPECT_EQ(plain->At(64, 100), kLine);

  // A land tile is framed in green.
  ResetTempObstacle(*ts, 1, 1);
  TSpriteTile corner;
  std::memset(corner.Pixels, 9, sizeof(corner.Pixels));
  corner.Pass = kPassLand;
  AddTileToTempObstacle(*ts, 0, 0, corner);
  const std::unique_ptr<TBitmap8> one = TempObstacleBitmap(*ts, true);
  EXPECT_EQ(one->At(0, 0), 1);    // green frame
  EXPECT_EQ(one->At(1, 1), 9);
  EXPECT_EQ(one->At(2, 10), 1);
}

// Appends a test tileset that is saved to path.
TTileset& AddTestTileset(TTilesetCollection& coll, const std::string& path, uint32_t seed) {
  AddTileset(coll, std::make_shared<TTileset>(MakeTestTileset(seed)));
  coll.Items.back()->FileName = path;
  return *coll.Items.back();
}

// A tileset file holding one tileset: the bytes of its file after a save.
std::vector<uint8_t> SavedBytes(TTilesetCollection& coll, const std::string& path) {
  // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has to
  // return one.
  EXPECT_EQ(SaveTilesets(coll), "");
  return ReadBytes(path);
}

// Each edit leaves the working obstacle in a state that must not enter the tileset. The edits
// themselves go through; AddTempObstacleToTileset is the one gate, and a refusal has to leave the
// obstacle list, the cached view, the working obstacle and the saved file as they were.
TEST(ObstacleEditor, RefusalsAppendNothing) {
  const std::vector<TSpriteTile> map = MapSprites();
  struct Case {
    const char* what;
    std::function<void(TTileset&)> edit;
    const char* message;  // a part of the refusal
  };
  const Case cases[] = {
      {"no width", [&](TTileset& t) { ResetTempObstacle(t, 0, 2); AddTileToTempObstacle(t, 0, 0, map[0]); },
       "width and a height"},
      {"no height", [&](TTileset& t) { ResetTempObstacle(t, 2, 0); AddTileToTempObstacle(t, 0, 0, map[0]); },
       "width and a height"},
      {"width edited to 0", [&](TTileset& t) {
         ResetTempObstacle(t, 2, 2);
         AddTileToTempObstacle(t, 0, 0, map[0]);
         SetTempObstacleWidth(t, 0);
       }, "width and a height"},
      {"no tile", [&](TTileset& t) { ResetTempObstacle(t, 2, 2); }, "no tile"},
      {"all tiles removed", [&](TTileset& t) {
         ResetTempObstacle(t, 2, 2);
         AddMapCellToTempObstacle(t, map, 10, 10, 1);
         RemoveTempObstacleCell(t, 10, 10);
       }, "no tile"},
      {"a side above 255", [&](TTileset& t) {
         ResetTempObstacle(t, 2, 2);
         AddTileToTempObstacle(t, 0, 0, map[0]);
         // Written straight into the field, because the setter refuses 300 and the check in the
         // add would never be reached.
         t.TempObstacle.Width = 300;
       }, "300 x 2"},
      {"a tile right of the size", [&](TTileset& t) {
         ResetTempObstacle(t, 2, 2);
         AddTileToTempObstacle(t, 0, 0, map[0]);
         AddMapCellToTempObstacle(t, map, P(2), P(0), 1);
       }, "cell (2, 0)"},
      {"a tile shifted out", [&](TTileset& t) {
         ResetTempObstacle(t, 2, 2);
         AddTileToTempObstacle(t, 1, 1, map[0]);
         AddTileToTempObstacle(t, 0, 1, map[1]);
         ShiftTempObstacle(t, -1, 0);
       }, "cell (-1, 1)"},
      {"a tile far below", [&](TTileset& t) {
         ResetTempObstacle(t, 2, 2);
         AddTileToTempObstacle(t, 0, 300, map[0]);
       }, "cell (0, 300)"},
      {"a height edited below a tile", [&](TTileset& t) {
         ResetTempObstacle(t, 3, 3);
         AddTileToTempObstacle(t, 2, 2, map[0]);
         SetTempObstacleHeight(t, 2);
       }, "cell (2, 2) lies outside its size of 3 x 2"},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTilesetCollection coll;
    TTileset& ts = AddTestTileset(coll, dir.File("refusals.res"), 3);
    // The file before the edit is the measure for the one after the refusal. Equal bytes also show
    // that the working obstacle is not part of the file, since the edit did change it.
    const std::vector<uint8_t> before = SavedBytes(coll, ts.FileName);
    c.edit(ts);
    // Builds the view so that ViewBitmap is set; otherwise the check below could not tell whether
    // the refusal dropped it.
    TilesetViewBitmap(ts);
    const TSRCObtacle temp = ts.TempObstacle;
    const std::string message = AddTempObstacleToTileset(ts);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(ts.Obstacles.size(), 2u);
    EXPECT_TRUE(ts.ViewBitmap);
    EXPECT_EQ(ts.TempObstacle.Width, temp.Width);
    EXPECT_EQ(ts.TempObstacle.Height, temp.Height);
    EXPECT_EQ(ts.TempObstacle.Grid, temp.Grid);
    EXPECT_EQ(ts.TempObstacle.Cells.size(), temp.Cells.size());
    EXPECT_EQ(SavedBytes(coll, ts.FileName), before);
  }
}

// What a reloaded obstacle must equal: size, grid, every tile's pixels, pass and cell.
void ExpectSameObstacle(const TSRCObtacle& a, const TSRCObtacle& b) {
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.Grid, b.Grid);
  EXPECT_EQ(a.High, b.High);
  ASSERT_EQ(a.Tiles.size(), b.Tiles.size());
  ASSERT_EQ(a.Cells.size(), b.Cells.size());
  for (size_t i = 0; i < a.Tiles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(SpritesEqual(a.Tiles[i], b.Tiles[i]));
    EXPECT_TRUE(PointsEqual(a.Cells[i], b.Cells[i]));
  }
}

// A loaded 300 x 200 picture whose pixel (x, y) is (x + 3 y) mod 256.
PSpriteGenerator PictureLoaderFixture() {
  PSpriteGenerator loader = NewSpriteGenerator();
  loader->PictureWidth = 300;
  loader->PictureHeight = 200;
  loader->Picture.Assign(300, 200);
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 200; ++y) loader->Picture[x][y] = static_cast<uint8_t>(x + 3 * y);
  loader->PictureLoaded = 1;
  return loader;
}

TEST(ObstacleEditor, RoundTrips) {
  const std::vector<TSpriteTile> map = MapSprites();
  struct Case {
    const char* what;
    std::function<void(TTileset&)> edit;
    TColumnGrid grid;  // expected [x][y]
  };
  const Case cases[] = {
      {"add, replace, remove, pass, size edit, shift",
       [&](TTileset& t) {
         ResetTempObstacle(t, 3, 2);
         AddMapCellToTempObstacle(t, map, P(0), P(0), 0);
         AddMapCellToTempObstacle(t, map, P(1), P(0), 1);
         AddMapCellToTempObstacle(t, map, P(1), P(0), 2);
         AddMapCellToTempObstacle(t, map, P(2), P(1), 3);
         SetTempObstacleCellPass(t, P(2), P(1), kPassBlocked);
         RemoveTempObstacleCell(t, P(0), P(0));
         AddMapCellToTempObstacle(t, map, P(0), P(1), 4);
         // The fourth column has to exist before the shift moves the tile at (2, 1) to (3, 1).
         // Tiles then stand at (1, 1), (2, 0) and (3, 1) with passes 0, 2 and 3, and 5 marks cells
         // without a tile. The setter left Grid at three columns, so the expected four show that
         // the add builds the grid anew.
         SetTempObstacleWidth(t, 4);
         ShiftTempObstacle(t, 1, 0);
       },
       {{5, 5}, {5, 0}, {2, 5}, {5, 3}}},
      {"a large obstacle", [&](TTileset& t) {
         ResetTempObstacle(t, 255, 3);
         AddTileToTempObstacle(t, 254, 2, map[9]);
         AddTileToTempObstacle(t, 0, 0, map[8]);
       }, {}},
      {"picture tiles", [&](TTileset& t) {
         PSpriteGenerator loader = PictureLoaderFixture();
         // Sets the corner (10, 20) from which the obstacle is cut. The tiles hold their own
         // pixels, so the generator can go at the end of the lambda.
         ASSERT_TRUE(CutSpriteFromPicture(*loader, 10, 20, 1));
         ASSERT_EQ(CutObstacleFromPicture(t, *loader, 2, 2), "");
       }, {{3, 3}, {3, 3}}},
  };
  TTempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTilesetCollection coll;
    TTileset& ts = AddTestTileset(coll, dir.File("trip.res"), 5);
    c.edit(ts);
    ASSERT_EQ(AddTempObstacleToTileset(ts), "");
    // Mixes made by the editor, whose weights must come back equal.
    AddMixColor(ts, kClassBeach, 44, true);
    AddMixColor(ts, kClassBeach, 45, false);
    PSpriteGenerator gen = NewSpriteGenerator();
    gen->Colors = {0, 20, 30, 40};
    gen->Counts = {1, 3000, 1000, 4000};
    gen->ColorHigh = 3;
    AddGeneratorMix(ts, *gen, kClassBandB);
    ASSERT_EQ(ts.Obstacles.size(), 3u);
    const TSRCObtacle& added = ts.Obstacles[2];
    if (!c.grid.Empty()) {
      EXPECT_EQ(added.Grid, c.grid);
    }
    ASSERT_EQ(SaveTilesets(coll), "");
    TTilesetCollection back;
    ASSERT_EQ(LoadTilesetFile(back, ts.FileName), "");
    ASSERT_EQ(back.Items.size(), 1u);
    ASSERT_EQ(back.Items[0]->Obstacles.size(), 3u);
    for (size_t i = 0; i < 3; ++i) ExpectSameObstacle(back.Items[0]->Obstacles[i], ts.Obstacles[i]);
    const TTileset& r = *back.Items[0];
    ASSERT_EQ(r.BeachList.size(), 2u);
    ASSERT_EQ(r.BandBList.size(), 3u);
    EXPECT_EQ(r.BeachList[1].Weights, ts.BeachList[1].Weights);
    EXPECT_EQ(r.BeachList[1].Colors, ts.BeachList[1].Colors);
    EXPECT_EQ(r.BandBList[2].Weights, ts.BandBList[2].Weights);
    EXPECT_EQ(r.BandBList[2].Colors, ts.BandBList[2].Colors);
  }
}

TEST(ObstacleEditor, PictureObstacle) {
  PSpriteGenerator loader = PictureLoaderFixture();
  PTileset ts = NewTileset();
  {
    SCOPED_TRACE("inside the picture: every square, blocked");
    // The cut sets the corner that CutObstacleFromPicture starts from. Three by two squares from
    // (10, 20) end at x 202 and y 148, inside 300 x 200.
    ASSERT_TRUE(CutSpriteFromPicture(*loader, 10, 20, 1));
    EXPECT_EQ(CutObstacleFromPicture(*ts, *loader, 3, 2), "");
    const TSRCObtacle& ob = ts->TempObstacle;
    EXPECT_EQ(ob.Width, 3);
    EXPECT_EQ(ob.Height, 2);
    ASSERT_EQ(ob.Tiles.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
      const int i = static_cast<int>(k) / 2, j = static_cast<int>(k) % 2;  // i outer, j inner
      EXPECT_TRUE(PointsEqual(ob.Cells[k], MakePoint(i, j)));
      EXPECT_EQ(ob.Tiles[k].Pass, kPassBlocked);
      EXPECT_EQ(ob.Tiles[k].Pixels[5][7], loader->Picture[10 + 64 * i + 7][20 + 64 * j + 5]);
    }
  }
  {
    SCOPED_TRACE("squares outside the picture get no tile and one message");
    ASSERT_TRUE(CutSpriteFromPicture(*loader, 150, 100, 1));
    // Column 2 would end at 278 + 64 = 342 and row 1 at 164 + 64 = 228. That drops two squares in
    // column 2 and two more in row 1, four of six. The message is not empty although the two tiles
    // that fit are kept, so it does not mean that nothing was made.
    const std::string message = CutObstacleFromPicture(*ts, *loader, 3, 2);
    // x 150, 214, 278 and y 100, 164: only (0, 0) and (1, 0) lie inside 300 x 200.
    EXPECT_NE(message.find("Out of range"), std::string::npos) << message;
    EXPECT_NE(message.find("4 of the 6"), std::string::npos) << message;
    // Two tiles, not eight: a new cut replaces the obstacle of the earlier one.
    ASSERT_EQ(ts->TempObstacle.Tiles.size(), 2u);
    EXPECT_TRUE(PointsEqual(ts->TempObstacle.Cells[0], MakePoint(0, 0)));
    EXPECT_TRUE(PointsEqual(ts->TempObstacle.Cells[1], MakePoint(1, 0)));
    EXPECT_EQ(ts->TempObstacle.Tiles[0].Pixels[0][0], loader->Picture[150][100]);
  }
  {
    SCOPED_TRACE("sizes outside 1..255 are refused");
    const TSRCObtacle before = ts->TempObstacle;
    // The product of the last pair, 10,000,000,000, does not fit in 32 bits, so the sides have to
    // be checked before they are multiplied.
    for (auto [w, h] : {std::pair{0, 2}, {2, 0}, {256, 1}, {1, 256}, {-1, 3}, {100000, 100000}}) {
      EXPECT_NE(CutObstacleFromPicture(*ts, *loader, w, h), "") << w << " x " << h;
      EXPECT_EQ(ts->TempObstacle.Width, before.Width);
      EXPECT_EQ(ts->TempObstacle.Tiles.size(), before.Tiles.size());
    }
  }
}

TEST(ObstacleEditor, RemoveLandColours) {
  PTileset ts = NewTileset();
  TSRCBitmap land;
  std::memset(land.Tile.Pixels.Data(), 5, kTilePixels);
  // One pixel is enough to make 6 a land colour. The removal goes by the set of colours in the
  // land list, not by position.
  land.Tile.Pixels[0][0] = 6;
  ts->LandList = {land};
  ResetTempObstacle(*ts, 2, 1);
  TSpriteTile a, b;
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) {
      a.Pixels[r][c] = static_cast<uint8_t>(c % 2 ? 5 : 7);
      b.Pixels[r][c] = static_cast<uint8_t>(r % 2 ? 6 : 8);
    }
  a.Pass = kPassBlocked;
  AddTileToTempObstacle(*ts, 0, 0, a);
  AddTileToTempObstacle(*ts, 1, 0, b);
  PTileset noLand = NewTileset();
  noLand->TempObstacle = ts->TempObstacle;

  RemoveLandFromTempObstacle(*ts);
  const TSRCObtacle& ob = ts->TempObstacle;
  EXPECT_EQ(ob.Tiles[0].Pixels[3][1], 0);
  EXPECT_EQ(ob.Tiles[0].Pixels[3][2], 7);
  EXPECT_EQ(ob.Tiles[1].Pixels[1][3], 0);
  EXPECT_EQ(ob.Tiles[1].Pixels[2][3], 8);
  EXPECT_EQ(ob.Tiles[0].Pass, kPassBlocked);

  // An empty land list leaves the tiles as they were.
  RemoveLandFromTempObstacle(*noLand);
  EXPECT_EQ(std::memcmp(&noLand->TempObstacle.Tiles[0], &a, sizeof(a)), 0);
  EXPECT_EQ(std::memcmp(&noLand->TempObstacle.Tiles[1], &b, sizeof(b)), 0);
}

TEST(ObstacleEditor, SaveRefusesAFileTheReaderRefuses) {
  // A thousand empty 255 x 255 obstacles: six bytes each in the file, but a
  // 65,025-byte grid each once read, more memory than the reader grants a
  // file of that size.
  TTempDir dir;
  TTilesetCollection coll;
  AddTileset(coll);
  AddTileset(coll, std::make_shared<TTileset>(MakeTestTileset(2)));
  coll.Items[0]->FileName = dir.File("big.res");
  coll.Items[1]->FileName = dir.File("other.res");
  ASSERT_EQ(SaveTilesets(coll), "");
  const std::vector<uint8_t> before = ReadBytes(dir.File("big.res"));
  TTileset& big = *coll.Items[0];
  TSRCObtacle empty;
  empty.Width = empty.Height = 255;
  // Put straight into the list, since the editor refuses an obstacle without tiles. The records
  // take about 6,000 bytes in the file but 65,025,000 bytes of grids once read.
  big.Obstacles.assign(1000, empty);
  // Changes the second tileset, so its land count shows whether the failing save still wrote it.
  AddSpriteToTileset(*coll.Items[1], MakeTestTile(9), kClassLand);
  const std::string err = SaveTilesets(coll);
  EXPECT_NE(err.find("big.res"), std::string::npos) << err;
  EXPECT_NE(err.find("\"" + big.Name + "\""), std::string::npos) << err;
  EXPECT_EQ(err.find("other.res"), std::string::npos) << err;
  // The refused file keeps the bytes of the first save, so a refusal does not cost the user the
  // last good file.
  EXPECT_EQ(ReadBytes(dir.File("big.res")), before);
  // The other file of the same save is written.
  TTilesetCollection other;
  ASSERT_EQ(LoadTilesetFile(other, dir.File("other.res")), "");
  EXPECT_EQ(other.Items[0]->LandList.size(), coll.Items[1]->LandList.size());
  // Obstacles made in the editor, even of the largest size, save and load.
  big.Obstacles.clear();
  for (int i = 0; i < 2; ++i) {
    ResetTempObstacle(big, 255, 255);
    AddTileToTempObstacle(big, i, i, MakeTestTile(i));
    ASSERT_EQ(AddTempObstacleToTileset(big), "");
  }
  EXPECT_EQ(SaveTilesets(coll), "");
  TTilesetCollection back;
  ASSERT_EQ(LoadTilesetFile(back, dir.File("big.res")), "");
  EXPECT_EQ(back.Items[0]->Obstacles.size(), 2u);
}

}  // namespace
