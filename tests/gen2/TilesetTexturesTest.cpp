/*
 * Checks how tileset sprites turn into pictures: a single sprite written as a BMP stream or held
 * as a bitmap, and template bitmaps whose water and land pixels are replaced by sprite colours.
 * The painting tests use a hand-built tileset with one single-coloured sprite in each of four
 * lists, so the colour of an output pixel tells which list it came from. Expected colours are
 * looked up in the tileset's palette, and input pictures are drawn as rows of letters.
 */
#include <gtest/gtest.h>

#include "gen2/Gen2Fixtures.h"
#include "gen2/QMapGen2MapPreview.h"
#include "gen2/QTNSpriteCollection2.h"
#include "platform/Streams.h"

namespace {

// One colour fills the whole tile, so an expected pixel does not depend on which spot of the
// texture was read.
TSRCBitmap RawSprite(uint8_t colour, uint8_t cls) {
  TSRCBitmap s;
  s.Kind = kSpriteRaw;
  s.Class = cls;
  std::fill_n(s.Tile.Pixels.Data(), kTilePixels, colour);
  return s;
}

// high is the index of the last sprite in use and has to follow the push: a sprite beyond it
// counts as missing, even if the vector holds it.
void Add(std::vector<TSRCBitmap>& list, int32_t& high, const TSRCBitmap& s) {
  list.push_back(s);
  high = static_cast<int32_t>(list.size()) - 1;
}

void Empty(std::vector<TSRCBitmap>& list, int32_t& high) {
  list.clear();
  high = -1;
}

// Land sprite colour 10, water 11, BandA 12, beach 13, with palette entries
// that match neither template colour.
TTileset TextureTileset() {
  TTileset ts = MakePaletteTileset(9);
  for (int i = 10; i <= 14; ++i) ts.Palette[i] = MakeRGBQuad(static_cast<uint8_t>(i), 50, 60);
  Add(ts.LandList, ts.LandHigh, RawSprite(10, kClassLand));
  Add(ts.WaterList, ts.WaterHigh, RawSprite(11, kClassWater));
  Add(ts.BandAList, ts.BandAHigh, RawSprite(12, kClassBandA));
  Add(ts.BeachList, ts.BeachHigh, RawSprite(13, kClassBeach));
  return ts;
}

uint32_t Colour(const TTileset& ts, int i) { return QuadToRGB(ts.Palette[i]); }

// The rows must be of one length, as the first sets the width. Letters other than W, w and L give
// red, which is neither water nor land.
TBitmapRGB Picture(const std::vector<std::string>& rows) {
  TBitmapRGB b;
  b.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x)
      b.At(x, y) = rows[y][x] == 'W' ? 0x00FFFFu : rows[y][x] == 'w' ? 0xFFFF00u : rows[y][x] == 'L' ? 0x008000u : 0xFF0000u;
  return b;
}

}  // namespace

TEST(TilesetTextures, SpriteToBmpWritesTheTileWithTheMarkerPalette) {
  TTileset ts = MakePaletteTileset(3);
  TSRCBitmap sprite = RawSprite(0, kClassLand);
  // Values run up to 63 * 3 + 63 = 252, so none wraps in a byte, and swapped axes or flipped rows
  // would show.
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) sprite.Tile.Pixels[r][c] = static_cast<uint8_t>(r * 3 + c);
  Add(ts.LandList, ts.LandHigh, sprite);

  // The reference picture, field by field.
  TByteWriter ref;
  // 5174 bytes are 14 of file header, 40 of info header, 256 * 4 of palette and 64 * 64 of pixels;
  // the pixels start at 14 + 40 + 1024 = 1078.
  ref.WriteBytes("BM", 2), ref.WriteU32(5174), ref.WriteU16(0), ref.WriteU16(0), ref.WriteU32(1078);
  ref.WriteU32(40), ref.WriteU32(64), ref.WriteU32(64), ref.WriteU16(1), ref.WriteU16(8), ref.WriteU32(0);
  ref.WriteU32(4096), ref.WriteU32(0), ref.WriteU32(0), ref.WriteU32(256), ref.WriteU32(256);
  const uint8_t markers[5][3] = {{128, 128, 128}, {0, 128, 0}, {0, 0, 255}, {0, 0, 128}, {255, 0, 0}};
  for (int i = 0; i < 256; ++i) {
    const TRGBQuad q = ts.Palette[i];
    // The marker table is in red, green, blue order, while a BMP palette stores blue first and
    // ends each entry with a zero byte.
    if (i < 5) ref.WriteU8(markers[i][2]), ref.WriteU8(markers[i][1]), ref.WriteU8(markers[i][0]);
    else ref.WriteU8(q.Blue), ref.WriteU8(q.Green), ref.WriteU8(q.Red);
    ref.WriteU8(0);
  }
  // A BMP of positive height stores its bottom row first.
  for (int r = 63; r >= 0; --r) ref.WriteBytes(sprite.Tile.Pixels[r], 64);
  ASSERT_EQ(ref.Size(), 5174u);

  TByteWriter stream;
  // Bytes already in the stream must stay, and the offsets in the header count from the picture's
  // start, not the stream's.
  stream.WriteBytes("abc", 3);
  ASSERT_TRUE(SpriteToBmp(ts, stream, kListLand, 0));
  ASSERT_EQ(stream.Size(), 5177u);
  EXPECT_EQ(std::vector<uint8_t>(stream.Bytes().begin() + 3, stream.Bytes().end()), ref.Bytes());

  // Marker colours show whatever the tileset's palette holds there.
  auto picture = TilesetSpriteBitmap(ts, kListLand, 0);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->PixelRGB(2, 0), RGBWord(0, 0, 255));
  EXPECT_EQ(picture->PixelRGB(4, 0), RGBWord(255, 0, 0));
  // This pixel holds 2 * 3 + 5 = 11, above the five markers, so the tileset's own palette decides.
  EXPECT_EQ(picture->PixelRGB(5, 2), QuadToRGB(ts.Palette[11]));
}

TEST(TilesetTextures, MissingSpritesWriteNothing) {
  TTileset ts = TextureTileset();
  ts.WaterList.push_back(RawSprite(1, kClassWater));  // beyond WaterHigh
  struct TCase { uint8_t List; int32_t Index; };
  // In turn: past the one land sprite, past WaterHigh, an empty list, a negative index, and a
  // number that names no list.
  for (TCase c : {TCase{kListLand, 1}, TCase{kListWater, 1}, TCase{kListBandB, 0}, TCase{kListLand, -1}, TCase{9, 0}}) {
    TByteWriter stream;
    EXPECT_FALSE(SpriteToBmp(ts, stream, c.List, c.Index)) << int(c.List) << " " << c.Index;
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(TilesetSpriteBitmap(ts, c.List, c.Index), nullptr);
  }
}

TEST(TilesetTextures, ColourMixSpritesAreExpandedAfresh) {
  TTileset ts = TextureTileset();
  TSRCBitmap mix;
  mix.Kind = kSpriteMix;
  mix.Class = kClassBandB;
  // The sprite's own Tile is not filled here, so the 17s expected below have to come from these
  // colours and weights.
  mix.Colors = {0, 17};
  mix.Weights = {1, 4000};
  mix.ColorHigh = 1;
  Add(ts.BandBList, ts.BandBHigh, mix);
  auto picture = TilesetSpriteBitmap(ts, kListBandB, 0);
  ASSERT_TRUE(picture);
  ASSERT_TRUE(picture->Indexed);
  for (uint8_t px : picture->Bitmap8.Pixels) ASSERT_EQ(px, 17);
  EXPECT_EQ(ListRepresentativeColour(ts, kListBandB), 17);
  EXPECT_EQ(ListRepresentativeColour(ts, kListLand), 10);
}

TEST(TilesetTextures, PaintingUsesTexturesAndMarksEachChangeInARow) {
  TTileset ts = TextureTileset();
  const uint32_t W = Colour(ts, 11), L = Colour(ts, 10), E = Colour(ts, 12), R = 0xFF0000u;
  struct TCase {
    std::vector<std::string> Rows;
    std::vector<std::vector<uint32_t>> Expected;
  };
  // In the first row, x 2 is land after water and x 4 is water after land, so both become the edge
  // colour E; the other pixels take the texture of their own kind.
  const std::vector<TCase> cases = {
      {{"WWLLWw", "WWWWWW"}, {{W, W, E, L, E, W}, {W, W, W, W, W, W}}},
      {{"WWWW"}, {{W, W, W, W}}},  // all water: no edge
      {{"wLw"}, {{W, E, E}}},      // cyan with red and blue exchanged is water too
      // Other colours stay; the kind of the last water or land pixel carries on, also into the next row.
      {{"LRW", "RWL"}, {{L, R, E}, {R, W, E}}},
  };
  for (const auto& c : cases) {
    TBitmapRGB b = Picture(c.Rows);
    PaintTemplateTextures(b, ts);
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x) EXPECT_EQ(b.At(x, y), c.Expected[y][x]) << c.Rows[y] << " x " << x;
  }
}

TEST(TilesetTextures, PlainColoursStandInForMissingTextures) {
  // With land and BandA empty, the edge falls back to the beach sprite and land to the water
  // sprite.
  TTileset ts = TextureTileset();
  Empty(ts.LandList, ts.LandHigh);
  Empty(ts.BandAList, ts.BandAHigh);
  TBitmapRGB b = Picture({"WLL"});
  PaintTemplateTextures(b, ts);
  EXPECT_EQ(b.At(0, 0), Colour(ts, 11));
  EXPECT_EQ(b.At(1, 0), Colour(ts, 13));  // the edge: the beach sprite's texture
  EXPECT_EQ(b.At(2, 0), Colour(ts, 11));  // land in the water sprite's colour

  Empty(ts.BeachList, ts.BeachHigh);
  Empty(ts.WaterList, ts.WaterHigh);
  TBitmapRGB bare = Picture({"WL"});
  PaintTemplateTextures(bare, ts);
  EXPECT_EQ(bare.At(0, 0), Colour(ts, 0));  // no lists at all: the fixed colour 0
  EXPECT_EQ(bare.At(1, 0), Colour(ts, 0));
}

TEST(TilesetTextures, TemplateRenderingPaintsWithTheTilesetWhenAsked) {
  TTileset ts = TextureTileset();
  auto tpl = NewMapTemplate(kTemplateNone);
  // The empty template is water throughout and inverting makes it land throughout, so one colour
  // is expected in the whole bitmap.
  for (bool invert : {false, true}) {
    TBitmapRGB& bmp = RenderTemplate(*tpl, 9, 4, invert, 0, &ts);
    const uint32_t expected = Colour(ts, invert ? 10 : 11);  // all land or all water: no edge
    for (uint32_t px : bmp.Pixels) ASSERT_EQ(px, expected);
  }
  EXPECT_EQ(RenderTemplate(*tpl, 9, 4, false, 0, nullptr).At(0, 0), 0x00FFFFu);
}
