/*
 * Tests how a loaded map becomes a picture. RenderMap2 and RenderMapPass2 draw the cells into a
 * rendering kept in the map, at ViewScale per cent, the second with outlines coloured by pass
 * type; they draw again when the scale or the outline choice has changed. The source is either
 * tile pixels seen through the palette or a BMP picture, and MapFileTileBitmap hands out both
 * kinds. Expected colours are worked out by hand for small maps and by the plain functions in the
 * literal namespace for larger ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <cstring>

#include "gen2/QMapGen2Picture.h"
#include "gen2/QlrnWRXfile.h"
#include "support/LiteralMapView.h"
#include "platform/Interfaces.h"
#include "platform/Streams.h"

namespace {

// A 2 x 2 map: tile 0 all colour 1 (pass 0), tile 1 a checker of colours 2
// and 4 (pass 3), tile 2 colour 5 with pass 9; cell (1, 1) names no tile.
TWrxMapFile MakeViewMap() {
  TWrxMapFile map;
  map.Width = map.Height = 2;
  map.TileMap.assign(3, std::vector<int32_t>(3, 0));
  map.TileMap[1][0] = 1;
  map.TileMap[0][1] = 2;
  map.TileMap[1][1] = 7;
  map.Palette[1] = MakeRGBQuad(10, 20, 30);
  map.Palette[2] = MakeRGBQuad(200, 0, 0);
  map.Palette[4] = MakeRGBQuad(0, 0, 100);
  map.Palette[5] = MakeRGBQuad(1, 2, 3);
  // The tiles must exist before their pixels are filled below. The list ends at index 2, so the 7
  // in cell (1, 1) points past it.
  for (int i = 0; i < 3; ++i) map.Tiles.push_back(NewMapFileTile());
  std::memset(map.Tiles[0]->OwnPixels(), 1, 4096);
  // An even r + c gives colour 4 and an odd one colour 2, so the top left pixel is 4 and each 2 x
  // 2 square holds two of both.
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) map.Tiles[1]->OwnPixels()[r][c] = (r + c) % 2 ? 2 : 4;
  std::memset(map.Tiles[2]->OwnPixels(), 5, 4096);
  map.Tiles[1]->Pass = 3;
  map.Tiles[2]->Pass = 9;
  return map;
}

// An uncompressed BMP of w x h pixels: 8-bit with a grey ramp when bits is
// 8 (pixel value x + y), else 24-bit with colour (x, y, 7).
std::vector<uint8_t> MakeBmp(int w, int h, int bits, bool topDown = false) {
  // BMP rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16
  // bytes, of which 15 are used.
  const size_t row = (static_cast<size_t>(w) * bits + 31) / 32 * 4;
  const size_t table = bits == 8 ? 1024 : 0;
  const size_t size = 54 + table + row * h;
  TByteWriter b;
  b.WriteBytes("BM", 2), b.WriteU32(static_cast<uint32_t>(size)), b.WriteU32(0), b.WriteU32(static_cast<uint32_t>(54 + table));
  b.WriteU32(40), b.WriteI32(w), b.WriteI32(topDown ? -h : h), b.WriteU16(1), b.WriteU16(static_cast<uint16_t>(bits));
  // The remaining fields of the info header. The first, at byte 30, is the compression, where 0
  // means none.
  for (int i = 0; i < 6; ++i) b.WriteU32(0);
  for (size_t i = 0; i < table / 4; ++i) b.WriteU8(static_cast<uint8_t>(i)), b.WriteU8(static_cast<uint8_t>(i)), b.WriteU8(static_cast<uint8_t>(i)), b.WriteU8(0);
  for (int r = 0; r < h; ++r) {
    // Rows lie bottom first unless topDown is set: with h = 3 the first stored row is y = 2.
    const int y = topDown ? r : h - 1 - r;
    for (int x = 0; x < w; ++x) {
      // 24-bit pixels are stored as blue, green, red, so 7 goes first and x last.
      if (bits == 8) b.WriteU8(static_cast<uint8_t>(x + y));
      else b.WriteU8(7), b.WriteU8(static_cast<uint8_t>(y)), b.WriteU8(static_cast<uint8_t>(x));
    }
    for (size_t pad = static_cast<size_t>(w) * bits / 8; pad < row; ++pad) b.WriteU8(0);
  }
  return b.Take();
}

}  // namespace

TEST(MapView, RendersTilesAtTheViewScaleAndLeavesMissingTilesBlack) {
  TWrxMapFile map = MakeViewMap();
  TFlagProgress progress;
  const TBitmapRGB* full = RenderMap2(map, &progress);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Width, 128);
  EXPECT_EQ(full->Height, 128);
  EXPECT_EQ(full->At(10, 10), RGBWord(10, 20, 30));
  EXPECT_EQ(full->At(64, 0), RGBWord(0, 0, 100));
  EXPECT_EQ(full->At(65, 0), RGBWord(200, 0, 0));
  EXPECT_EQ(full->At(3, 70), RGBWord(1, 2, 3));
  EXPECT_EQ(full->At(100, 100), 0u);
  // Two updates for a map of two columns, and the last of them says 50 %: no 100 % is reported at
  // the end.
  EXPECT_EQ(progress.Caption, "50 %");
  EXPECT_EQ(progress.Updates, 2);

  map.ViewScale = 50;
  const TBitmapRGB* half = RenderMap2(map, nullptr);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->Width, 64);
  EXPECT_EQ(half->At(40, 5), RGBWord(100, 0, 50));  // the checker averaged 2 x 2
  EXPECT_EQ(half->At(5, 5), RGBWord(10, 20, 30));

  map.ViewScale = 33;  // 21.12 pixels a cell: the picture is Trunc(2 * 64 * 0.33)
  const TBitmapRGB* odd = RenderMap2(map, nullptr);
  EXPECT_EQ(odd->Width, 42);
  EXPECT_EQ(odd->At(41, 41), 0u);
  // Cell 0 ends at Trunc(21.12) = 21, so pixel 20 is its last and pixel 21 the first of the next
  // cell, in both directions.
  EXPECT_EQ(odd->At(20, 20), RGBWord(10, 20, 30));
  EXPECT_EQ(odd->At(20, 21), RGBWord(1, 2, 3));
  EXPECT_EQ(odd->At(21, 20), RGBWord(100, 0, 50));
}

TEST(MapView, OutlinesShowThePassTypeAndKeepThePenForUnknownValues) {
  TWrxMapFile map = MakeViewMap();
  // Pass types 0 and 3 set a pen colour, 9 sets none. The order of drawing therefore shows: going
  // row by row, cell (0, 1) would come after the red tile 1 and not after the green tile 0.
  const TBitmapRGB* view = RenderMapPass2(map, nullptr);
  ASSERT_TRUE(view);
  EXPECT_EQ(map.RenderedPass, 1);
  EXPECT_EQ(view->At(2, 2), RGBWord(0, 128, 0));    // tile 0, land
  // The outline lies 2 pixels inside the tile, so its right side is at 63 - 2 = 61, and at 62 the
  // tile shows again.
  EXPECT_EQ(view->At(61, 30), RGBWord(0, 128, 0));  // its right edge, 2 pixels in
  EXPECT_EQ(view->At(62, 30), RGBWord(10, 20, 30));
  EXPECT_EQ(view->At(1, 1), RGBWord(10, 20, 30));
  EXPECT_EQ(view->At(3, 3), RGBWord(10, 20, 30));
  EXPECT_EQ(view->At(66, 66 - 64), RGBWord(255, 0, 0));  // tile 1, blocked
  // Column 0 is drawn first: cell (0, 1) with pass 9 keeps the land colour.
  EXPECT_EQ(view->At(2, 66), RGBWord(0, 128, 0));
  EXPECT_EQ(view->At(66, 66), 0u);  // no tile: no outline either
}

TEST(MapView, RenderingIsKeptUntilScaleOrOutlineChoiceChanges) {
  TWrxMapFile map = MakeViewMap();
  TFlagProgress progress;
  const TBitmapRGB* first = RenderMap2(map, &progress);
  EXPECT_EQ(RenderMap2(map, &progress), first);
  EXPECT_EQ(progress.Updates, 2);  // the second call drew nothing
  EXPECT_EQ(map.RenderedScale, 100);
  const TBitmapRGB* outlined = RenderMapPass2(map, &progress);
  // One drawing adds 2 updates, so the counter tells a new drawing from a kept one: 2 after the
  // plain view, 4 with outlines, 6 when they are off again.
  EXPECT_EQ(progress.Updates, 4);
  EXPECT_EQ(outlined->At(2, 2), RGBWord(0, 128, 0));
  EXPECT_EQ(RenderMapPass2(map, &progress), outlined);
  EXPECT_EQ(progress.Updates, 4);
  EXPECT_EQ(RenderMap2(map, &progress)->At(2, 2), RGBWord(10, 20, 30));
  EXPECT_EQ(progress.Updates, 6);
  map.ViewScale = 10;
  EXPECT_EQ(RenderMap2(map, &progress)->Width, 12);
  EXPECT_EQ(map.RenderedScale, 10);
  ClearWrxMapFile(map);
  EXPECT_FALSE(map.Rendering);
  EXPECT_EQ(map.RenderedScale, -6);
}

TEST(MapView, RefusesARenderingBeyondTheMemoryBound) {
  TWrxMapFile map;
  map.Width = map.Height = 512;
  // 512 cells of 128 pixels make 65,536 pixels a side, or 4,294,967,296 in all.
  map.ViewScale = 200;
  std::string err;
  EXPECT_EQ(RenderMap2(map, nullptr, &err), nullptr);
  EXPECT_NE(err, "");
  // Nothing but the scale changes and the same map is drawn: 512 * 6.4 = 3276.8, cut to 3276.
  map.ViewScale = 10;
  const TBitmapRGB* small = RenderMap2(map, nullptr, &err);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->Width, 3276);
  static_assert(uint64_t(112 * 128) * (112 * 128) <= kMaxRenderPixels, "a game map fits at 200 %");
}

TEST(MapView, BmpPicturesOfTilesAndMinimapAreShown) {
  TByteWriter tiles;
  // n = 1 announces two entries. Each is a kind byte, a length and the data: kind 0 is a BMP to
  // show, kind 1 is stepped over.
  tiles.WriteU16(1), tiles.WriteI32(0);
  auto picture = MakeBmp(64, 64, 24);
  tiles.WriteU8(0), tiles.WriteI32(static_cast<int32_t>(picture.size())), tiles.WriteBytes(picture.data(), picture.size());
  tiles.WriteU8(1), tiles.WriteI32(3), tiles.WriteBytes("abc", 3);  // skipped by its length
  auto mini = MakeBmp(5, 3, 8, true);
  // In block 31 the BMP follows the kind byte directly, with no length between them.
  std::vector<uint8_t> miniBlock = {0};
  miniBlock.insert(miniBlock.end(), mini.begin(), mini.end());
  TByteWriter f;
  f.WriteBytes("WRX\0\0", 5);
  auto block = [&](uint8_t type, const std::vector<uint8_t>& body) {
    f.WriteU8(type), f.WriteU32(static_cast<uint32_t>(body.size())), f.WriteBytes(body.data(), body.size());
  };
  block(41, tiles.Bytes());
  block(31, miniBlock);
  block(10, {1, 0, 1, 0, 0});
  block(1, {});
  TWrxMapFile map;
  ASSERT_EQ(LoadMapFileFromBytes(map, f.Bytes()), "");
  ASSERT_EQ(map.Tiles.size(), 2u);
  const TTilePicture shown = MapFileTileBitmap(map, 0);
  ASSERT_TRUE(shown.Rgb);
  EXPECT_EQ(shown.PixelRGB(10, 20), RGBWord(10, 20, 7));
  EXPECT_EQ(RenderMap2(map, nullptr)->At(63, 1), RGBWord(63, 1, 7));
  ASSERT_TRUE(map.Minimap);
  EXPECT_EQ(map.Minimap->Width(), 5);
  EXPECT_EQ(map.Minimap->Bitmap8.At(4, 2), 6);
  const TTilePicture plain = MapFileTileBitmap(map, 1);
  // The skipped picture still takes an index: tile 1 exists with ordinary pixels, but without Rgb.
  ASSERT_TRUE(plain.Image);
  EXPECT_FALSE(plain.Rgb);
  EXPECT_FALSE(MapFileTileBitmap(map, 2));
  EXPECT_FALSE(MapFileTileBitmap(map, -1));
}

TEST(MapView, BmpReaderFindsEachPicturesOwnEnd) {
  struct TCase { int W, H, Bits; bool TopDown; };
  for (TCase c : {TCase{3, 2, 8, false}, TCase{3, 2, 8, true}, TCase{5, 4, 24, false}, TCase{1, 1, 24, true}}) {
    auto bytes = MakeBmp(c.W, c.H, c.Bits, c.TopDown);
    const size_t own = bytes.size();
    // Bytes behind the picture, like the next entry in a tile block. used must stop before them so
    // that a caller can go on reading there.
    bytes.insert(bytes.end(), {9, 9, 9});
    TMapPicture pic;
    size_t used = 0;
    ASSERT_EQ(ReadBmpPicture(bytes, pic, &used), "");
    EXPECT_EQ(used, own);
    EXPECT_EQ(pic.Width(), c.W);
    EXPECT_EQ(pic.Height(), c.H);
    const int x = c.W - 1, y = c.H - 1;
    EXPECT_EQ(pic.PixelRGB(x, y), c.Bits == 8 ? RGBWord(x + y, x + y, x + y) : RGBWord(x, y, 7));
  }
  auto rle = MakeBmp(4, 4, 8);
  rle[30] = 1;  // RLE compression: not shown, but its extent is known
  TMapPicture pic;
  size_t used = 0;
  EXPECT_NE(ReadBmpPicture(rle, pic, &used), "");
  // The picture is refused but its size is still reported, so a caller can step over it. The cut
  // picture below has no such end, and used goes back to 0.
  EXPECT_EQ(used, rle.size());
  auto cut = MakeBmp(4, 4, 24);
  cut.resize(cut.size() - 1);
  EXPECT_NE(ReadBmpPicture(cut, pic, &used), "");
  EXPECT_EQ(used, 0u);
  auto wide = MakeBmp(4, 4, 24);
  // Bytes 18 to 21 are the width. At 24 bits a pixel, the size of a row no longer fits 32 bits.
  PutU32(&wide[18], 0x7FFFFFFF);
  EXPECT_NE(ReadBmpPicture(wide, pic, &used), "");
}


// A 112 x 112 map whose every cell shows one 600 x 400 picture: each cell
// used to average the whole picture again (minutes for one paint); the
// result must stay the literal average, also where cell sizes alternate.
TEST(MapView, APictureLargerThanATileIsStretchedOnceAndDrawnInEveryCell) {
  TByteWriter tiles;
  tiles.WriteU16(0), tiles.WriteI32(0);
  auto picture = MakeBmp(600, 400, 24);
  tiles.WriteU8(0), tiles.WriteI32(static_cast<int32_t>(picture.size())), tiles.WriteBytes(picture.data(), picture.size());
  TByteWriter cells;
  cells.WriteU16(112), cells.WriteU16(112);
  for (int i = 0; i < 112 * 112; ++i) cells.WriteU8(0);
  TByteWriter f;
  f.WriteBytes("WRX\0\0", 5);
  for (auto [type, body] : {std::pair{uint8_t{10}, &cells}, std::pair{uint8_t{41}, &tiles}})
    f.WriteU8(type), f.WriteU32(static_cast<uint32_t>(body->Size())), f.WriteBytes(body->Bytes().data(), body->Size());
  TWrxMapFile map;
  ASSERT_EQ(LoadMapFileFromBytes(map, f.Bytes()), "");
  const TTilePicture src = MapFileTileBitmap(map, 0);
  // At 50 % a cell is 32 pixels wide. At 33 % the step is 21.12 and the widths vary: cell 7 covers
  // pixels 147 to 167, which is 21, and cell 8 covers 168 to 189, which is 22.
  for (uint16_t scale : {uint16_t{50}, uint16_t{33}}) {
    map.ViewScale = scale;
    const TBitmapRGB* view = RenderMap2(map, nullptr);
    ASSERT_TRUE(view);
    // Rounded to float first and widened afterwards; edges taken from the unrounded double could
    // be cut to another pixel.
    const double p = static_cast<float>(64.0 * scale / 100.0);
    auto edge = [p](int k) { return static_cast<int>(k * p); };
    for (int cell : {0, 1, 2, 57, 111}) {
      const int x0 = edge(cell), dw = edge(cell + 1) - x0, y0 = edge(111 - cell), dh = edge(112 - cell) - y0;
      for (int j = 0; j < dh; j += 3)
        for (int i = 0; i < dw; i += 2)
          ASSERT_EQ(view->At(x0 + i, y0 + j), literal::BoxAverage(src, dw, dh, i, j)) << scale << " % cell " << cell;
    }
  }
}


// The view draws every picture once per cell size and copies it: the same
// picture as the literal cell-by-cell stretch, at every kind of scale, for
// tiles that share pixels, tiles of their own and tiles with pictures larger
// and smaller than a tile.
TEST(MapView, TheViewIsTheLiteralCellByCellStretch) {
  TWrxMapFile map;
  map.Width = 23;
  map.Height = 17;
  map.TileMap.assign(24, std::vector<int32_t>(18, 0));
  for (auto& q : map.Palette) q = MakeRGBQuad(static_cast<uint8_t>(&q - map.Palette.data()), 7, 200);
  auto shared = std::make_shared<TMapFileTileImage>();
  for (int i = 0; i < 9; ++i) {
    map.Tiles.push_back(i < 3 ? NewMapFileTile(shared) : NewMapFileTile());
    map.Tiles[i]->Pass = static_cast<uint8_t>(i % 6);
    if (i >= 3)
      for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) map.Tiles[i]->OwnPixels()[r][c] = static_cast<uint8_t>(r * i + c * c + i);
  }
  // Tile 7 gets a picture larger than 64 x 64 and tile 8 a smaller one, so that both shrinking and
  // enlarging occur.
  for (auto [i, w, h] : {std::tuple{7, 150, 90}, std::tuple{8, 5, 3}}) {
    map.Tiles[i]->Picture = std::make_unique<TBitmapRGB>();
    map.Tiles[i]->Picture->Resize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) map.Tiles[i]->Picture->At(x, y) = RGBWord(static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y));
  }
  map.Tiles.emplace_back();  // a tile index without a tile
  // The remainder runs from 0 to 10: 9 meets the empty entry and 10 lies past the list, two
  // different ways for a cell to have no tile.
  for (int x = 0; x < map.Width; ++x)
    for (int y = 0; y < map.Height; ++y) map.TileMap[x][y] = (x * 7 + y * 3) % 11;  // 10: no such tile
  for (uint16_t scale : {10, 15, 37, 100, 143, 200})
    for (bool outlines : {false, true}) {
      map.ViewScale = scale;
      const TBitmapRGB* view = outlines ? RenderMapPass2(map, nullptr) : RenderMap2(map, nullptr);
      ASSERT_TRUE(view);
      const TBitmapRGB expected = literal::MapView(map, outlines);
      ASSERT_EQ(view->Width, expected.Width);
      ASSERT_EQ(view->Height, expected.Height);
      // Compared as a bool, so that a mismatch does not print both pixel lists.
      EXPECT_TRUE(view->Pixels == expected.Pixels) << scale << " % outlines " << outlines;
    }
}
