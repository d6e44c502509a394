/*
 * Exercises the sprite generator, a work area of two 64 x 64 tiles, TileA and TileB, with a colour
 * list, a palette and an optional picture. Raw sprites and colour mixes are loaded into the tiles,
 * colours are counted, replaced or removed in TileA, and the result is turned into preview
 * bitmaps. Statistics and mix expansion share Colors, Counts and ColorHigh, so counting overwrites
 * a mix loaded before. The specks of a mix come from the thread's random generator, so tests that
 * compare positions or numbers of draws seed it right before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "mapmodel/QTNKvoMap.h"
#include "platform/RunTimeRandom.h"
#include "support/TestSupport.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

TSpriteTile PlainTile(uint8_t colour) {
  TSpriteTile t = EmptySpriteTile();
  std::memset(t.Pixels, colour, kTilePixels);
  return t;
}

int CountPixels(const TSpriteTile& t, uint8_t colour) {
  return static_cast<int>(std::count(&t.Pixels[0][0], &t.Pixels[0][0] + kTilePixels, colour));
}

TSRCBitmap Mix(std::vector<uint8_t> colours, std::vector<uint16_t> weights) {
  TSRCBitmap b;
  b.Kind = kSpriteMix;
  // Taken before colours is moved away, since the moved-from vector can no longer be asked for its
  // size.
  b.ColorHigh = static_cast<int32_t>(colours.size()) - 1;
  b.Colors = std::move(colours);
  b.Weights = std::move(weights);
  return b;
}

void SetMix(TSpriteGenerator& gen, std::vector<uint16_t> colours, std::vector<uint16_t> counts) {
  gen.Colors = std::move(colours);
  gen.Counts = std::move(counts);
  gen.ColorHigh = static_cast<int32_t>(gen.Colors.size()) - 1;
}

}  // namespace

TEST(SpriteGenerator, NewGeneratorHasAWaterMaketAndDestroyReleasesThePicture) {
  PSpriteGenerator gen = NewSpriteGenerator();
  // The maket editor starts from all water.
  for (const auto& column : gen->Maket)
    for (uint8_t cell : column) EXPECT_EQ(cell, 1);
  // One block of about 64 KB: workers make and free it in one allocation.
  EXPECT_LT(sizeof(TSpriteGenerator), 70u * 1024);

  gen->HasSprite = gen->PictureLoaded = 1;
  gen->Picture.Assign(4, 4);
  SetMix(*gen, {1, 2}, {3, 4});
  DestroySpriteGenerator(*gen);
  EXPECT_EQ(gen->HasSprite, 0);
  EXPECT_EQ(gen->PictureLoaded, 0);
  EXPECT_TRUE(gen->Picture.Empty());
  EXPECT_TRUE(gen->Colors.empty());
  EXPECT_TRUE(gen->Counts.empty());
}

TEST(SpriteGenerator, SettersFillBothTiles) {
  TSpriteGenerator gen;
  TSpriteTile t = MakeTestTile(5, kPassShore);
  // Number lies outside the pixels, so the whole-tile comparison shows that more than the pixels
  // is copied. GenSetPixels further down copies pixels only and leaves the pass alone.
  t.Number = 77;
  GenSetSprite(gen, t);
  EXPECT_EQ(std::memcmp(&gen.TileA, &t, sizeof t), 0);
  EXPECT_EQ(std::memcmp(&gen.TileB, &t, sizeof t), 0);
  EXPECT_EQ(gen.HasSprite, 1);

  TSpriteGenerator g2;
  g2.TileA.Pass = 3;
  TSpriteTile p = MakeTestTile(6);
  GenSetPixels(g2, &p.Pixels[0][0]);
  EXPECT_TRUE(Tiles64Equal(&g2.TileA.Pixels[0][0], &p.Pixels[0][0]));
  EXPECT_TRUE(Tiles64Equal(&g2.TileB.Pixels[0][0], &p.Pixels[0][0]));
  EXPECT_EQ(g2.TileA.Pass, 3);  // the other bytes stay
  EXPECT_EQ(g2.HasSprite, 1);
}

TEST(SpriteGenerator, ColorStatsListsColoursInOrder) {
  TSpriteGenerator gen;
  gen.TileA = PlainTile(3);
  gen.TileA.Pixels[0][0] = 9;
  gen.TileA.Pixels[0][2] = 9;
  gen.TileA.Pixels[0][3] = 200;
  // Lists the colours in use by rising value, each with its count, and skips the rest. Three
  // pixels differ from the fill, so colour 3 has 4096 - 3 = 4093.
  ColorStats(gen, 0);
  EXPECT_EQ(gen.Colors, (std::vector<uint16_t>{3, 9, 200}));
  EXPECT_EQ(gen.Counts, (std::vector<uint16_t>{4093, 2, 1}));
  EXPECT_EQ(gen.ColorHigh, 2);

  // The picture: every cell inside PictureWidth x PictureHeight; counts wrap.
  gen.Picture.Assign(257, 256, 5);
  gen.Picture[0][0] = 250;
  gen.Picture[256][0] = 1;  // outside PictureWidth
  gen.PictureWidth = 256;
  // 256 x 256 is 65,536 cells, one more than a 16-bit count holds. The single cell of colour 250
  // keeps the count of 5 at 65,535.
  gen.PictureHeight = 256;
  ColorStats(gen, 1);
  EXPECT_EQ(gen.Colors, (std::vector<uint16_t>{5, 250}));
  EXPECT_EQ(gen.Counts, (std::vector<uint16_t>{65535, 1}));
  gen.Picture[0][0] = 5;
  ColorStats(gen, 1);
  EXPECT_EQ(gen.Counts, (std::vector<uint16_t>{0}));  // 65,536 wraps to 0
}

TEST(SpriteGenerator, MixExpansionCases) {
  SeedRunTimeRandom(11);
  struct Case {
    const char* what;
    std::vector<uint16_t> colours, counts;
    uint8_t fill;          // expected main colour (0: the tile stays as it was)
    uint8_t speck;         // a speck colour to count
    // Specks can fall on each other, so n of them colour between 1 and n pixels. For weights 4000
    // and 2000, n is Trunc(0.5 * 1096) + 1 = 549; for 100 and 1 it is Trunc(10.96) + 1 = 11.
    int minSpecks, maxSpecks;
  };
  // The main entry is the heaviest one from entry 1 on, and colour 0 never counts. In the third
  // case 42 weighs 6000 but stands at entry 0, so 17 becomes the fill and 42 is spread over it as
  // specks.
  const Case cases[] = {
      {"entry 0 of colour 0 is skipped", {0, 17}, {1, 4000}, 17, 0, 0, 0},
      {"speck count by weight", {0, 17, 42}, {1, 4000, 2000}, 17, 42, 1, 549},
      {"entry 0 never the main entry", {42, 17}, {6000, 10}, 17, 42, 3000, 4096},
      {"equal weights keep the earlier", {0, 17, 42}, {0, 100, 100}, 17, 42, 1, 1097},
      {"colour 0 entries elsewhere skipped", {3, 17, 0}, {1, 100, 5000}, 17, 3, 1, 11},
      {"main weight 0: one speck each", {0, 17, 42}, {0, 0, 0}, 17, 42, 1, 1},
      {"one entry: nothing", {17}, {100}, 0, 0, 0, 0},
      {"empty: nothing", {}, {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TSpriteGenerator gen;
    gen.TileB = PlainTile(99);
    SetMix(gen, c.colours, c.counts);
    GenMixFill(gen, false);
    SCOPED_TRACE(c.what);
    if (c.fill == 0) {
      EXPECT_EQ(CountPixels(gen.TileB, 99), kTilePixels);
      continue;
    }
    int specks = c.speck ? CountPixels(gen.TileB, c.speck) : 0;
    EXPECT_GE(specks, c.minSpecks);
    EXPECT_LE(specks, c.maxSpecks);
    EXPECT_EQ(CountPixels(gen.TileB, c.fill) + specks, kTilePixels);
    EXPECT_EQ(CountPixels(gen.TileA, 0), kTilePixels);  // TileA untouched
  }
}

// Each non-main entry draws Trunc(weight / main weight * 1096) + 1 specks of
// two draws each (row, column): the thread's generator continues right after
// the expected number of draws.
TEST(SpriteGenerator, MixSpeckCountsFollowTheWeights) {
  struct Case {
    std::vector<uint16_t> colours, counts;
    int specks;
  } cases[] = {
      {{0, 17, 42}, {1, 4000, 2000}, 549},
      {{0, 17, 42}, {1, 4000, 4}, 2},
      {{0, 17, 42}, {1, 3000, 1}, 1},
      {{0, 17, 42}, {0, 100, 100}, 1097},
      {{0, 17, 42, 43}, {1, 4000, 2000, 1000}, 549 + 275},
      {{0, 17, 42}, {0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    TSpriteGenerator gen;
    SetMix(gen, c.colours, c.counts);
    SeedRunTimeRandom(21);
    GenMixFill(gen, false);
    // The next draw after the fill is a fingerprint of how many numbers it used. After the same
    // seed and two draws for each expected speck, the generator must give the same value; the wide
    // range makes a chance match unlikely.
    const int32_t next = RunTimeRandom(1 << 30);
    SeedRunTimeRandom(21);
    for (int i = 0; i < 2 * c.specks; ++i) RunTimeRandom(kTileSize);
    EXPECT_EQ(RunTimeRandom(1 << 30), next) << c.specks << " specks";
  }
}

TEST(SpriteGenerator, MixSpeckPositionsComeFromTheThreadsGenerator) {
  // Same seed, same expansion; specks land at (Random row, then Random column).
  TSpriteGenerator a, b;
  // Weight 4 against 4000 gives Trunc(1.096) + 1 = 2 specks. Only the first is checked, and the
  // second cannot hide it, as both have colour 42.
  SetMix(a, {0, 17, 42}, {0, 4000, 4});
  SetMix(b, {0, 17, 42}, {0, 4000, 4});
  SeedRunTimeRandom(3);
  GenMixFill(a, true);
  SeedRunTimeRandom(3);
  // The initialisers of one declaration run from left to right, so row gets the first draw. As two
  // arguments of a single call the order would be open.
  int row = RunTimeRandom(64), column = RunTimeRandom(64);
  EXPECT_EQ(a.TileA.Pixels[row][column], 42);
  SeedRunTimeRandom(3);
  GenMixFill(b, true);
  EXPECT_EQ(std::memcmp(a.TileA.Pixels, b.TileA.Pixels, kTilePixels), 0);
}

TEST(SpriteGenerator, LoadSRCBitmapByKind) {
  TSpriteGenerator gen;
  gen.TileA = PlainTile(7);
  // A mix without regenerate: TileB only.
  GenLoadSRCBitmap(gen, Mix({0, 17}, {1, 4000}), false);
  EXPECT_EQ(gen.HasSprite, 1);
  EXPECT_EQ(CountPixels(gen.TileA, 7), kTilePixels);
  EXPECT_EQ(CountPixels(gen.TileB, 17), kTilePixels);
  EXPECT_EQ(gen.Colors, (std::vector<uint16_t>{0, 17}));
  EXPECT_EQ(gen.Counts, (std::vector<uint16_t>{1, 4000}));
  // With regenerate: both.
  GenLoadSRCBitmap(gen, Mix({0, 18}, {1, 4000}), true);
  EXPECT_EQ(CountPixels(gen.TileA, 18), kTilePixels);
  EXPECT_EQ(CountPixels(gen.TileB, 18), kTilePixels);
  // A raw sprite: both tiles, with its own trailing bytes.
  TSRCBitmap raw;
  raw.Tile = MakeTestTile(8, kPassWater);
  raw.Tile.Number = 12;
  GenLoadSRCBitmap(gen, raw, false);
  const TSpriteTile whole = raw.Tile;
  EXPECT_EQ(std::memcmp(&gen.TileB, &whole, sizeof whole), 0);
  EXPECT_EQ(std::memcmp(&gen.TileA, &whole, sizeof whole), 0);
  // Another kind: nothing.
  TSpriteGenerator other;
  TSRCBitmap odd = Mix({0, 17}, {1, 4000});
  odd.Kind = 3;
  GenLoadSRCBitmap(other, odd, true);
  EXPECT_EQ(other.HasSprite, 0);
  EXPECT_TRUE(other.Colors.empty());
  // A record whose ColorHigh runs past its lists gives the entries it has.
  TSRCBitmap damaged = Mix({0, 19}, {1, 4000});
  // 41 entries are claimed and two exist; the loader has to cut ColorHigh down to 1 or the fill
  // would read past the lists.
  damaged.ColorHigh = 40;
  GenLoadSRCBitmap(other, damaged, true);
  EXPECT_EQ(other.ColorHigh, 1);
  EXPECT_EQ(CountPixels(other.TileA, 19), kTilePixels);
}

TEST(SpriteGenerator, ReplaceAndRemoveColours) {
  TSpriteGenerator gen;
  gen.TileA = PlainTile(3);
  gen.TileA.Pixels[1][1] = 9;
  gen.TileA.Pixels[2][2] = 200;
  ColorStats(gen, 0);  // 3, 9, 200
  // With false the number is a position in the list ColorStats made, with true it is the colour
  // itself. The statistics therefore have to run first when positions are used.
  ReplaceColor(gen, 2, false, 50);  // the third colour of the list
  EXPECT_EQ(gen.TileA.Pixels[2][2], 50);
  EXPECT_EQ(CountPixels(gen.TileA, 3), kTilePixels - 2);
  ReplaceColor(gen, 9, true, 51);  // by colour value
  EXPECT_EQ(gen.TileA.Pixels[1][1], 51);
  ReplaceColor(gen, 7, false, 52);  // no such list entry
  EXPECT_EQ(CountPixels(gen.TileA, 52), 0);

  // Remove the colours of a "water sprite" holding 3 and 51.
  TSpriteTile water = PlainTile(51);
  water.Pixels[0][0] = 3;
  water.Pixels[0][1] = 77;  // not in TileA: nothing happens to it
  // Colours 3 and 51 go, which leaves the one pixel of 50. The list is counted again at once, so
  // positions taken from the old list no longer hold.
  RemoveSpriteColors(gen, water, 0);
  EXPECT_EQ(CountPixels(gen.TileA, 0), kTilePixels - 1);
  EXPECT_EQ(gen.TileA.Pixels[2][2], 50);
  EXPECT_EQ(gen.Colors, (std::vector<uint16_t>{0, 50}));  // statistics are fresh
}

TEST(SpriteGenerator, ColourListRows) {
  TSpriteGenerator gen;
  TTextTable list;
  list.Rows.push_back({"old"});
  FillColorList(gen, list);  // no sprite: cleared only
  EXPECT_TRUE(list.Rows.empty());
  EXPECT_TRUE(list.Columns.empty());

  TSpriteTile t = PlainTile(3);
  t.Pixels[5][5] = 200;
  GenSetSprite(gen, t);
  FillColorList(gen, list);
  ASSERT_EQ(list.Columns.size(), 1u);
  EXPECT_EQ(list.Columns[0].Width, 200);
  ASSERT_EQ(list.Rows.size(), 2u);
  EXPECT_EQ(list.Rows[0][0], "Цвет №3 - 4095 пикселов");
  EXPECT_EQ(list.Rows[1][0], "Цвет №200 - 1 пикселов");
  FillColorList(gen, list);
  EXPECT_EQ(list.Columns.size(), 1u);  // the column is added once
}

TEST(SpriteGenerator, PreviewBitmaps) {
  TSpriteGenerator gen;
  gen.TileB = PlainTile(4);
  SetMix(gen, {0, 17}, {1, 100});
  EXPECT_EQ(SpritePreviewBitmap(gen, 1), nullptr);
  EXPECT_EQ(CountPixels(gen.TileB, 4), kTilePixels);  // TileB untouched without a sprite

  gen.HasSprite = 1;
  gen.TileA = MakeTestTile(9);
  gen.Palette[17] = MakeRGBQuad(1, 2, 3);
  auto b = SpritePreviewBitmap(gen, 1);  // expands the mix into TileB first
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Width, 64);
  EXPECT_EQ(b->Height, 64);
  EXPECT_EQ(b->At(10, 20), 17);
  EXPECT_EQ(b->Palette, gen.Palette);
  auto a = SpritePreviewBitmap(gen, 2);
  ASSERT_NE(a, nullptr);
  // The picture is the one the BMP writer writes: bottom row first in the file.
  TByteWriter bmp;
  WriteTileBmp(gen, bmp, 2);
  // Row y of the bitmap is row 63 - y in the file, so y = 0 is read 63 * 64 bytes after the
  // header.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(a->At(x, y), bmp.Bytes()[kBmp8HeaderBytes + (63 - y) * 64 + x]);

  EXPECT_EQ(PicturePreviewBitmap(gen), nullptr);
  gen.PictureLoaded = 1;
  gen.PictureWidth = 68;  // a 65-pixel picture with its row padding
  gen.PictureHeight = 3;
  // The preview takes its width from here and so leaves out the padding columns 65 to 67.
  gen.BmpInfoHeader.biWidth = 65;
  gen.Picture.Assign(68, 3, 0);
  gen.Picture[64][2] = 8;
  auto p = PicturePreviewBitmap(gen);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width, 65);
  EXPECT_EQ(p->Height, 3);
  EXPECT_EQ(p->At(64, 2), 8);
}

TEST(SpriteGenerator, PaletteTestTileSquares) {
  TSpriteGenerator gen;
  PaletteTestTile(gen);
  // The tile is 16 x 16 squares of 4 x 4 pixels, with k running through the pixels of one square.
  // Row 9, column 14 lies in i = 2, j = 3 and has colour 35.
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j)
      for (int k = 0; k < 16; ++k) ASSERT_EQ(gen.TileB.Pixels[4 * i + k / 4][4 * j + k % 4], 16 * i + j);
}

namespace {

// Draws every text as a filled box of 6 pixels per character by 12.
class TBoxTextDrawer : public ITextDrawer {
 public:
  // A fixed size per character, whatever the font, lets the test work out the centre without a
  // real font.
  void Measure(const std::string& text, const TFont&, int& width, int& height) override {
    width = 6 * static_cast<int>(text.size());
    height = 12;
  }
  void Draw(TIndexedImage& image, int x, int y, const std::string& text, const TFont& font, uint8_t colour) override {
    int w, h;
    Measure(text, font, w, h);
    LastX = x;
    LastY = y;
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx)
        if (xx >= 0 && yy >= 0 && xx < image.Width && yy < image.Height) image.At(xx, yy) = colour;
  }
  int LastX = -1, LastY = -1;
};

}  // namespace

TEST(SpriteGenerator, NumberTileCentresTheText) {
  TSpriteGenerator gen;
  gen.TileB.Pass = 2;
  TBoxTextDrawer drawer;
  NumberTile(gen, 123, 207, 5, drawer);
  // Three characters are 18 wide, so the box starts at 32 - 9 = 23 and at 32 - 6 = 26. It covers
  // columns 23..40 and rows 26..37; the pixels just outside must show the background 5.
  EXPECT_EQ(drawer.LastX, 32 - 18 / 2);
  EXPECT_EQ(drawer.LastY, 32 - 12 / 2);
  EXPECT_EQ(gen.TileB.Pixels[26][23], 207);  // row y, column x
  EXPECT_EQ(gen.TileB.Pixels[37][40], 207);
  EXPECT_EQ(gen.TileB.Pixels[25][23], 5);
  EXPECT_EQ(gen.TileB.Pixels[26][41], 5);
  EXPECT_EQ(CountPixels(gen.TileB, 207), 18 * 12);
  EXPECT_EQ(gen.TileB.Pass, 0);
}

TEST(SpriteGenerator, SimilarityRuleOfThePaletteStatistics) {
  TSpriteGenerator gen;
  EXPECT_TRUE(GenChannelsSimilar(gen, 0, 0, 0.0f));
  EXPECT_FALSE(GenChannelsSimilar(gen, 0, 26, 0.1f));
  EXPECT_TRUE(GenChannelsSimilar(gen, 200, 180, 0.1f));
  // The tolerance is a fraction: near 100 at 0.05 a difference of 4 passes and one of 6 does not.
  EXPECT_TRUE(GenChannelsSimilar(gen, 100, 96, 0.05f));
  EXPECT_FALSE(GenChannelsSimilar(gen, 100, 94, 0.05f));
}
