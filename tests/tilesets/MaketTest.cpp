// The maket pipeline: stage entries and stops, the passes at every level
// derived by hand for small makets, the shore jitter, the composition and
// the pictures of the levels.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "support/TestSupport.h"
#include "tilesets/ComposeFixtures.h"
#include "tilesets/QTNSpriteGenerator.h"

using namespace fixtures;

namespace {

using TMaketAt = uint8_t (*)(int x, int y);

uint8_t AllWater(int, int) { return 1; }
uint8_t AllLand(int, int) { return 0; }
uint8_t OneWaterCell(int x, int y) { return x == 5 && y == 5 ? 1 : 0; }
// Land in columns 0..5, water in 6..11.
uint8_t LandLeft(int x, int) { return x < 6 ? 0 : 1; }
// Water in columns 0..5, land in 6..11.
uint8_t WaterLeft(int x, int) { return x < 6 ? 1 : 0; }
// Seven land cells in water: (5,6), (6,5..7), (7,5..7). Worked in place,
// (5,6) turns to water first and takes (6,5) and (6,7) with it, so only (6,6)
// stays land; a pass on a copy would keep (6,5), (6,6), (6,7) and (7,6).
uint8_t Cascade(int x, int y) {
  const bool land = (x == 5 && y == 6) || ((x == 6 || x == 7) && y >= 5 && y <= 7);
  return land ? 0 : 1;
}

PSpriteGenerator MaketOf(TMaketAt at) {
  PSpriteGenerator gen = NewSpriteGenerator();
  for (int x = 0; x < kMaketSize; ++x)
    for (int y = 0; y < kMaketSize; ++y) gen->Maket[x][y] = at(x, y);
  return gen;
}

// One row of a level as a text of codes ('0' + code).
template <int N>
std::string Row(const uint8_t (&level)[N][N], int y) {
  std::string s;
  for (int x = 0; x < N; ++x) s += static_cast<char>('0' + level[x][y]);
  return s;
}

std::string Cells(char c, int n) { return std::string(static_cast<size_t>(n), c); }

template <int N>
bool AllEqual(const uint8_t (&level)[N][N], uint8_t v) {
  for (const auto& column : level)
    for (uint8_t c : column)
      if (c != v) return false;
  return true;
}

bool AllPixels(const TSpriteTile& tile, uint8_t v) {
  const uint8_t* p = &tile.Pixels[0][0];
  return std::all_of(p, p + kTilePixels, [v](uint8_t x) { return x == v; });
}

TEST(Maket, FixturesThroughEveryLevel) {
  PTilesetCollection coll = CollectionOf(UniformTileset({1, 1, 0, 0, 0}));
  struct Case {
    const char* what;
    TMaketAt maket;
    uint8_t dominant;
    // Middle rows of Level24, Level48 and Level96 (hand-derived).
    std::string row24, row48, row96;
  };
  const Case cases[] = {
      {"all water", AllWater, 1, Cells('1', 24), Cells('1', 48), Cells('1', 96)},
      {"all land", AllLand, 0, Cells('0', 24), Cells('0', 48), Cells('0', 96)},
      // The water cell survives Level12 but not the first pass of Level24.
      {"one water cell", OneWaterCell, 0, Cells('0', 24), Cells('0', 48), Cells('0', 96)},
      // Level24: the land cell beside the water turns to water, the next one
      // to shore. Level48 keeps its doubled coast; Level96 loses the shore
      // cell beside the water (two water cells in its block).
      {"land | water", LandLeft, 1, Cells('0', 10) + "2" + Cells('1', 13), Cells('0', 20) + "22" + Cells('1', 26),
       Cells('0', 40) + "222" + Cells('1', 53)},
      // The mirror image; a pass working in place would carry the water
      // through all the land of Level24.
      {"water | land", WaterLeft, 1, Cells('1', 13) + "2" + Cells('0', 10), Cells('1', 26) + "22" + Cells('0', 20),
       Cells('1', 53) + "222" + Cells('0', 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PSpriteGenerator gen = MaketOf(c.maket);
    GenerateFromMaket(*gen, coll.get(), 7, 0, 1);
    EXPECT_EQ(gen->Dominant, c.dominant);
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 12; ++y) EXPECT_EQ(gen->Level12[x][y], c.maket(x, y)) << x << "," << y;
    EXPECT_EQ(Row(gen->Level24, 12), c.row24);
    EXPECT_EQ(Row(gen->Level48, 24), c.row48);
    EXPECT_EQ(Row(gen->Level96, 48), c.row96);
  }
  {
    SCOPED_TRACE("uniform makets give uniform tiles");
    PSpriteGenerator water = MaketOf(AllWater), land = MaketOf(AllLand);
    GenerateFromMaket(*water, coll.get(), 7, 0, 2);
    GenerateFromMaket(*land, coll.get(), 7, 0, 2);
    EXPECT_TRUE(AllEqual(water->Level192, 1));
    EXPECT_TRUE(AllEqual(land->Level192, 0));
    EXPECT_TRUE(AllPixels(water->TileA, kWaterColour));
    EXPECT_TRUE(AllPixels(land->TileA, kLandColour));
  }
}

TEST(Maket, Level12ErodesInPlace) {
  PSpriteGenerator gen = MaketOf(Cascade);
  GenerateFromMaket(*gen, nullptr, 1, 0, 1);
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y) EXPECT_EQ(gen->Level12[x][y], x == 6 && y == 6 ? 0 : 1) << x << "," << y;
  EXPECT_EQ(gen->Dominant, 1);
}

TEST(Maket, DominantAtEightAndEightIsWater) {
  // The central 4 x 4: columns 4 and 5 land, 6 and 7 water; and all land but
  // for seven water cells of the centre.
  PSpriteGenerator half = MaketOf(LandLeft);
  GenerateFromMaket(*half, nullptr, 1, 0, 1);
  EXPECT_EQ(half->Dominant, 1);
  PSpriteGenerator mostly = MaketOf(AllLand);
  for (int i = 0; i < 7; ++i) mostly->Maket[4 + i % 4][4 + i / 4] = 1;
  GenerateFromMaket(*mostly, nullptr, 1, 0, 1);
  EXPECT_EQ(mostly->Dominant, 0);
  // A code that is neither land nor water counts for neither.
  PSpriteGenerator coast = MaketOf(AllLand);
  for (int x = 4; x < 8; ++x)
    for (int y = 4; y < 8; ++y) coast->Maket[x][y] = x < 6 ? 2 : 1;
  GenerateFromMaket(*coast, nullptr, 1, 0, 1);
  EXPECT_EQ(coast->Dominant, 1);
  for (int y = 4; y < 8; ++y) coast->Maket[6][y] = 2;
  GenerateFromMaket(*coast, nullptr, 1, 0, 1);
  EXPECT_EQ(coast->Dominant, 2);
}

// The state a previous run left, chosen so that every step a run takes
// changes what it writes.
void LeavePreviousRun(TSpriteGenerator& gen) {
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y) gen.Level12[x][y] = WaterLeft(x, y);
  gen.Level12[2][5] = 0;  // eroded by stage 1
  for (int x = 0; x < 24; ++x)
    for (int y = 0; y < 24; ++y) gen.Level24[x][y] = x < 12 ? 1 : 0;
  gen.Level24[4][10] = 0;  // not what stage 1 doubles; eroded by stage 2
  for (int x = 0; x < 48; ++x)
    for (int y = 0; y < 48; ++y) gen.Level48[x][y] = x < 24 ? 1 : 0;
  // Shores that the passes of stages 4 and 5 move.
  for (int x = 0; x < 96; ++x)
    for (int y = 0; y < 96; ++y) gen.Level96[x][y] = x < 47 ? 1 : (x == 47 ? 2 : 0);
  for (int x = 0; x < 192; ++x)
    for (int y = 0; y < 192; ++y) gen.Level192[x][y] = x < 95 ? 1 : (x == 95 ? 2 : 0);
  gen.Dominant = 0xEE;
  std::memset(gen.TileA.Pixels, 0xEE, sizeof(gen.TileA.Pixels));
}

std::string Changes(const TSpriteGenerator& before, const TSpriteGenerator& after) {
  std::string s;
  if (std::memcmp(before.Level12, after.Level12, sizeof(before.Level12))) s += 'a';
  if (std::memcmp(before.Level24, after.Level24, sizeof(before.Level24))) s += 'b';
  if (std::memcmp(before.Level48, after.Level48, sizeof(before.Level48))) s += 'c';
  if (std::memcmp(before.Level96, after.Level96, sizeof(before.Level96))) s += 'd';
  if (std::memcmp(before.Level192, after.Level192, sizeof(before.Level192))) s += 'e';
  if (before.Dominant != after.Dominant) s += 'D';
  if (std::memcmp(&before.TileA, &after.TileA, sizeof(before.TileA))) s += 'T';
  return s;
}

TEST(Maket, StageTable) {
  // What a run with (startStage, stopStage) changes: a Level12, b Level24,
  // c Level48, d Level96, e Level192, D Dominant, T TileA. Starting at a
  // stage passes over the stops that come before it; stage 6 has no stop.
  const std::string fromMaket[8] = {"aD", "aD", "abD", "abcD", "abcdD", "abcdD", "abcdeD", "abcdeDT"};
  struct Row {
    int start;
    std::string stops[8];
  };
  const Row table[] = {
      {0, {fromMaket[0], fromMaket[1], fromMaket[2], fromMaket[3], fromMaket[4], fromMaket[5], fromMaket[6],
           fromMaket[7]}},
      {1, {"aD", "aD", "abD", "abcD", "abcdD", "abcdD", "abcdeD", "abcdeDT"}},
      {2, {"bc", "bc", "bc", "bc", "bcd", "bcd", "bcde", "bcdeT"}},
      {3, {"", "", "", "", "d", "d", "de", "deT"}},
      {4, {"d", "d", "d", "d", "d", "d", "de", "deT"}},
      {5, {"e", "e", "e", "e", "e", "e", "e", "eT"}},
      {6, {"T", "T", "T", "T", "T", "T", "T", "T"}},
      {7, {"aD", "aD", "abD", "abcD", "abcdD", "abcdD", "abcdeD", "abcdeDT"}},
      {255, {"aD", "aD", "abD", "abcD", "abcdD", "abcdD", "abcdeD", "abcdeDT"}},
  };
  PTilesetCollection coll = CollectionOf(UniformTileset({1, 1, 2, 0, 0}));
  TTilesetCollection empty;
  for (const Row& row : table)
    for (int stop = 0; stop < 8; ++stop)
      for (bool withTileset : {true, false}) {
        SCOPED_TRACE("start " + std::to_string(row.start) + " stop " + std::to_string(stop) +
                     (withTileset ? "" : " without tileset"));
        PSpriteGenerator gen = MaketOf(LandLeft);
        LeavePreviousRun(*gen);
        const TSpriteGenerator before = *gen;
        GenerateFromMaket(*gen, withTileset ? coll.get() : &empty, static_cast<uint8_t>(stop),
                          static_cast<uint8_t>(row.start), 5);
        std::string expected = row.stops[stop];
        if (!withTileset) expected.erase(std::remove(expected.begin(), expected.end(), 'T'), expected.end());
        EXPECT_EQ(Changes(before, *gen), expected);
      }
  // A stop above 7 runs to the end.
  PSpriteGenerator gen = MaketOf(LandLeft);
  LeavePreviousRun(*gen);
  const TSpriteGenerator before = *gen;
  GenerateFromMaket(*gen, coll.get(), 200, 3, 5);
  EXPECT_EQ(Changes(before, *gen), "deT");
}

// The border cells of level are those of the level it was made from.
template <int N, int M>
void ExpectBorderOf(const uint8_t (&level)[N][N], const uint8_t (&from)[M][M], int scale) {
  SCOPED_TRACE(N);
  for (int x = 0; x < N; ++x)
    for (int y = 0; y < N; ++y) {
      if (x != 0 && y != 0 && x != N - 1 && y != N - 1) continue;
      EXPECT_EQ(level[x][y], from[x / scale][y / scale]) << x << "," << y;
    }
}

TEST(Maket, BorderCellsNeverChange) {
  SeedRunTimeRandom(99);
  PSpriteGenerator gen = NewSpriteGenerator();
  for (auto& column : gen->Maket)
    for (uint8_t& c : column) c = static_cast<uint8_t>(RunTimeRandom(2));
  PTilesetCollection coll = CollectionOf(UniformTileset({1, 1, 4, 0, 0}));
  GenerateFromMaket(*gen, coll.get(), 7, 0, 3);
  ExpectBorderOf(gen->Level12, gen->Maket, 1);
  ExpectBorderOf(gen->Level24, gen->Level12, 2);
  ExpectBorderOf(gen->Level48, gen->Level24, 2);
  ExpectBorderOf(gen->Level96, gen->Level48, 2);
  ExpectBorderOf(gen->Level192, gen->Level96, 2);
}

// Level192 of the land | water maket before stage 5: land in columns 0..79,
// shore in 80..85, water from 86.
void StraightLevel192(TSpriteGenerator& gen) {
  for (int x = 0; x < 192; ++x)
    for (int y = 0; y < 192; ++y) gen.Level192[x][y] = x < 80 ? 0 : (x < 86 ? 2 : 1);
}

TEST(Maket, ShoreJitterIsRepeatableAndTakesAllowedOutcomes) {
  auto jitter = [](uint64_t seed) {
    PSpriteGenerator gen = NewSpriteGenerator();
    StraightLevel192(*gen);
    GenerateFromMaket(*gen, nullptr, 6, 5, seed);
    return gen;
  };
  PSpriteGenerator a = jitter(11), b = jitter(11), c = jitter(12);
  EXPECT_EQ(std::memcmp(a->Level192, b->Level192, sizeof(a->Level192)), 0);
  EXPECT_NE(std::memcmp(a->Level192, c->Level192, sizeof(a->Level192)), 0);

  const auto& g = a->Level192;
  std::set<int> seen79, seen85;
  int deepest = 0;
  for (int y = 1; y < 191; ++y) {
    // The land side: land touching shore may become shore, and shore
    // touching land land again; the shore beside the water may become water
    // and then shore or ring 3.
    for (int x = 0; x < 79; ++x) EXPECT_EQ(g[x][y], 0) << x << "," << y;
    for (int x : {79, 80}) EXPECT_TRUE(g[x][y] == 0 || g[x][y] == 2) << x << "," << y;
    for (int x = 81; x < 85; ++x) EXPECT_EQ(g[x][y], 2) << x << "," << y;
    EXPECT_TRUE(g[85][y] == 2 || g[85][y] == 3) << y;
    seen79.insert(g[79][y]);
    seen85.insert(g[85][y]);
    // The water side: a changed cell is shore beside shore, or ring v beside
    // ring v - 1 or v - 2 (ring 2 being the shore), never beyond ring 10.
    for (int x = 86; x < 191; ++x) {
      const int v = g[x][y];
      if (v == 1) continue;
      ASSERT_TRUE(v >= 2 && v <= 10) << x << "," << y << ": " << v;
      bool beside = false;
      for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
          if (i == x && j == y) continue;
          const int n = g[i][j];
          beside |= v == 2 ? n == 2 : (n >= 2 && (n == v - 1 || n == v - 2));
        }
      EXPECT_TRUE(beside) << x << "," << y << ": " << v;
      deepest = std::max(deepest, v);
    }
  }
  EXPECT_EQ(seen79, (std::set<int>{0, 2}));
  EXPECT_EQ(seen85, (std::set<int>{2, 3}));
  EXPECT_GE(deepest, 6);
  for (int y = 0; y < 192; ++y) EXPECT_EQ(g[191][y], 1);
}

TEST(Maket, CompositionPaintsEachClassWithItsSprite) {
  // Level192's central third holds every code 0..11 in 4 x 4 squares.
  auto prepared = [] {
    PSpriteGenerator gen = NewSpriteGenerator();
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 64; ++y) gen->Level192[64 + x][64 + y] = static_cast<uint8_t>((x / 4 + y / 4) % 12);
    gen->TileA = MakeTestTile(5, kPassBlocked);
    gen->TileA.Number = 12345;
    return gen;
  };
  auto codeAt = [](int row, int column) { return (column / 4 + row / 4) % 12; };
  {
    SCOPED_TRACE("one land, one water and four beach sprites");
    PTilesetCollection coll = CollectionOf(UniformTileset({1, 1, 4, 2, 2}));
    PSpriteGenerator gen = prepared();
    GenerateFromMaket(*gen, coll.get(), 7, 6, 1);
    for (int r = 0; r < 64; ++r)
      for (int c = 0; c < 64; ++c) {
        const int code = codeAt(r, c);
        const uint8_t expected = code == 0 ? kLandColour : (code >= 2 && code <= 5 ? BeachColour(code - 2) : kWaterColour);
        ASSERT_EQ(gen->TileA.Pixels[r][c], expected) << r << "," << c;
      }
    // The bytes after the pixels stay.
    const TSpriteTile before = prepared()->TileA;
    EXPECT_EQ(std::memcmp(&gen->TileA.Spare, &before.Spare, sizeof(TSpriteTile) - kTilePixels), 0);
  }
  {
    SCOPED_TRACE("no water sprite: the rest stays 0; a water mix lands through TileB");
    PTileset ts = UniformTileset({1, 0, 1, 0, 0});
    PSpriteGenerator gen = prepared();
    GenerateFromMaket(*gen, CollectionOf(ts).get(), 7, 6, 1);
    for (int r = 0; r < 64; ++r)
      for (int c = 0; c < 64; ++c) {
        const int code = codeAt(r, c);
        ASSERT_EQ(gen->TileA.Pixels[r][c], code == 0 ? kLandColour : (code == 2 ? BeachColour(0) : 0));
      }
    ts->WaterList = {MixSprite({0, 130}, {1, 255})};
    GenerateFromMaket(*gen, CollectionOf(ts).get(), 7, 6, 1);
    EXPECT_EQ(gen->TileA.Pixels[0][4], 130);  // code 1
    EXPECT_EQ(gen->TileA.Pixels[0][0], kLandColour);
  }
  {
    SCOPED_TRACE("random picks cover the whole list");
    PTileset ts = UniformTileset({2, 1, 0, 0, 0});
    ts->LandList[1] = RawSprite(210, 1001);
    std::set<int> landColours;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      PSpriteGenerator gen = prepared();
      GenerateFromMaket(*gen, CollectionOf(ts).get(), 7, 6, seed);
      std::set<int> inTile;
      for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
          if (codeAt(r, c) == 0) inTile.insert(gen->TileA.Pixels[r][c]);
      EXPECT_EQ(inTile.size(), 1u);
      landColours.insert(*inTile.begin());
    }
    EXPECT_EQ(landColours, (std::set<int>{kLandColour, 210}));
  }
  {
    SCOPED_TRACE("without a tileset TileA stays");
    const TTilesetCollection empty;
    for (const TTilesetCollection* coll : {static_cast<const TTilesetCollection*>(nullptr), &empty}) {
      PSpriteGenerator gen = MaketOf(LandLeft);
      std::memset(gen->TileA.Pixels, 77, sizeof(gen->TileA.Pixels));
      const TSpriteTile before = gen->TileA;
      GenerateFromMaket(*gen, coll, 7, 0, 1);
      EXPECT_EQ(std::memcmp(&before, &gen->TileA, sizeof(before)), 0);
      EXPECT_EQ(gen->Dominant, 1);
    }
  }
}

TEST(Maket, LevelPictures) {
  const uint32_t green = RGBWord(0, 128, 0), aqua = RGBWord(0, 255, 255), maroon = RGBWord(128, 0, 0),
                 blue = RGBWord(0, 0, 255), yellow = RGBWord(255, 255, 0), black = 0;
  const uint32_t colourOf[] = {green, aqua, maroon, blue, yellow, yellow};
  {
    SCOPED_TRACE("level 5 on 256 x 256: 4 x 4 cells, no lines");
    PSpriteGenerator gen = NewSpriteGenerator();
    for (int x = 0; x < 192; ++x)
      for (int y = 0; y < 192; ++y) gen->Level192[x][y] = static_cast<uint8_t>((x * 7 + y * 3) % 6);
    const TBitmapRGB bmp = DrawMaketLevel(*gen, 5, 256, 256);
    ASSERT_EQ(bmp.Width, 256);
    ASSERT_EQ(bmp.Height, 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        ASSERT_EQ(bmp.At(x, y), colourOf[gen->Level192[64 + x / 4][64 + y / 4]]) << x << "," << y;
  }
  {
    SCOPED_TRACE("level 0 on 97 x 97: black lines every 8 pixels, blue at 32 and 64");
    PSpriteGenerator gen = MaketOf([](int x, int y) { return static_cast<uint8_t>((x + 2 * y) % 4); });
    const TBitmapRGB bmp = DrawMaketLevel(*gen, 0, 97, 97);
    struct Point {
      int x, y;
      uint32_t colour;
    };
    const Point points[] = {
        {20, 32, blue},  {32, 20, blue},  {20, 64, blue},  {64, 20, blue},  {64, 32, blue},   {32, 64, blue},
        {20, 8, black},  {8, 20, black},  {20, 0, black},  {0, 20, black},  {20, 88, black},  {88, 20, black},
        // Lines are drawn in k order, the row before the column: later ones cross earlier ones.
        {40, 32, black}, {32, 40, black}, {32, 8, blue},   {8, 32, blue},
        // Cell interiors: cell (a, b) spans Trunc(97 a / 12) .. Trunc(97 (a + 1) / 12) - 1.
        {4, 4, colourOf[gen->Maket[0][0]]}, {12, 4, colourOf[gen->Maket[1][0]]},
        {4, 12, colourOf[gen->Maket[0][1]]}, {96, 96, colourOf[gen->Maket[11][11]]},
        {92, 4, colourOf[gen->Maket[11][0]]},
    };
    for (const Point& p : points) EXPECT_EQ(bmp.At(p.x, p.y), p.colour) << p.x << "," << p.y;
    for (int x = 0; x < 97; ++x) {
      const bool crossing = x % 8 == 0 && x <= 88 && x > 32;
      EXPECT_EQ(bmp.At(x, 32), crossing && x != 64 ? black : blue) << x;
    }
  }
  {
    SCOPED_TRACE("lines on levels 1 to 3 only, all black");
    PSpriteGenerator gen = NewSpriteGenerator();
    for (int level = 1; level <= 4; ++level) {
      const TBitmapRGB bmp = DrawMaketLevel(*gen, level, 40, 40);
      const int n = 2 << level;
      int lines = 0;
      for (int x = 0; x < 40; ++x) lines += bmp.At(x, 20) == black;
      EXPECT_EQ(lines, level <= 3 ? n : 0) << level;
      EXPECT_EQ(bmp.At(39, 39), green);
    }
    EXPECT_EQ(DrawMaketLevel(*gen, 6, 10, 10).Pixels, std::vector<uint32_t>(100, aqua));
    EXPECT_EQ(DrawMaketLevel(*gen, 0, 0, 10).Width, 0);
  }
}

}  // namespace
