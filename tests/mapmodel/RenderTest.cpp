/*
 * Renders made-up maps and compares the pictures, pixel by pixel, with a slow, literal second
 * implementation of the sampling rule. The BMP output is decoded back into indices and palette, so
 * that layout, sampling and colours are checked together. Pictures saved to disk are then held
 * against the in-memory render: byte for byte as BMP, by index as PNG, within a tolerance as JPEG.
 * The refusal tests depend on their order, because they reuse one map and one writer and expect
 * both to keep what earlier calls left there.
 */
#include <gtest/gtest.h>

#include "mapmodel/QTNKvoMapExports.h"
#include "mapmodel/QTNKvoMapPalette.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "platform/FileUtils.h"
#include "support/ImageDecode.h"
#include "support/TestSupport.h"

namespace {

// The rendering algorithm written out literally: every cell, every pixel of
// its square, the centre sample of its block, through the selected remap.
TBitmap8 ReferenceRender(const TKvoMap& gm, int step, const TMapGrid* overlay, int col0, int row0,
                         int cols, int rows) {
  // Step 0 counts as 1 and anything above 64 as 64, so a cell yields between 64 x 64 pixels and a
  // single one.
  int s = step;
  if (s == 0) s = 1;
  if (s > 64) s = 64;
  // A cell becomes p x p pixels, and h moves the sample to the middle of its s x s block. The
  // division drops the remainder: s = 3 gives p = 21 and h = 1, so the samples lie at 1, 4, ...
  // 61, and s = 33 gives one pixel, taken at 16.
  const int p = 64 / s, h = s / 2;
  TBitmap8 out;
  out.Resize(p * cols, p * rows);
  out.Palette = overlay ? gm.ShadePalette : gm.Palette;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      // The row stride is 112 whatever size the map states, since the grid is held whole.
      const int t = gm.Cells[(row0 + y) * 112 + col0 + x];
      // The overlay is indexed by column first, unlike the row-by-row cells. It may be smaller
      // than the map; cells beyond it count as 0, which means unshaded.
      int v = 0;
      if (overlay && col0 + x < overlay->Width() && row0 + y < overlay->Height())
        v = overlay->Cells[col0 + x][row0 + y];
      for (int j = 0; j < p; ++j)
        for (int i = 0; i < p; ++i) {
          // Index 0 remains for a cell number that names no sprite and for an overlay value above
          // 3.
          uint8_t px = 0;
          if (t < gm.SpriteCount) {
            const uint8_t c = gm.Sprites[t].Pixels[s * j + h][s * i + h];
            if (v == 0) px = c;
            else if (v == 1) px = gm.PaleRemap[c];
            else if (v == 2) px = gm.RedRemap[c];
            else if (v == 3) px = gm.BlueRemap[c];
          }
          out.At(p * x + i, p * y + j) = px;
        }
    }
  return out;
}

// A hand-made shading: distinct shade colours and remap tables.
void MakeShading(TKvoMap& gm) {
  gm.ShadePalette = gm.Palette;
  // Replacing every third entry lets a test tell the shading palette from the map's own.
  for (int i = 0; i < 256; i += 3) gm.ShadePalette[i] = MakeRGBQuad(uint8_t(i), 0, 200);
  gm.PaleRemap.resize(256);
  gm.RedRemap.resize(256);
  gm.BlueRemap.resize(256);
  for (int i = 0; i < 256; ++i) {
    // Each table is a permutation of 0..255: the first wraps 255 to 0, and since 7 is odd, i * 7
    // modulo 256 reaches every index once. Different source colours therefore stay different after
    // shading, and a wrong sample cannot hide behind a shared result.
    gm.PaleRemap[i] = uint8_t(i + 1);
    gm.RedRemap[i] = uint8_t(255 - i);
    gm.BlueRemap[i] = uint8_t(i * 7);
  }
  // Without this flag a render with an overlay would prepare its own tables in place of these.
  gm.ShadingReady = 1;
}

std::unique_ptr<TMapGrid> MakeOverlay(int w, int h) {
  auto grid = NewMapGrid(w, h);
  // Along a row the values run 0, 1, 2, 3, 9: the 9 replaces 4 to include a value that has no
  // remap table. Cell (2, 0) holds 2 and cell (4, 0) holds 9.
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) grid->Cells[x][y] = uint8_t((x + 2 * y) % 5 == 4 ? 9 : (x + 2 * y) % 5);
  return grid;
}

// The pixels of a BMP image, top row first.
TBitmap8 DecodeBmp(const std::vector<uint8_t>& b) {
  TBitmap8 out;
  const int w = int(GetU32(&b[18])), h = int(GetU32(&b[22]));
  // The pixels begin at 1078, after 54 header bytes and 256 palette entries of 4 bytes. This is an
  // EXPECT because a gtest ASSERT needs a function that returns void.
  EXPECT_EQ(b.size(), 1078 + Bmp8RowBytes(w) * h);
  out.Resize(w, h);
  // BMP rows are stored bottom up, each padded to Bmp8RowBytes, so row y is copied from position h
  // - 1 - y without its padding.
  for (int y = 0; y < h; ++y)
    std::copy_n(&b[1078 + Bmp8RowBytes(w) * (h - 1 - y)], w, &out.Pixels[size_t(y) * w]);
  for (int i = 0; i < 256; ++i) out.Palette[i] = TRGBQuad{b[54 + 4 * i], b[55 + 4 * i], b[56 + 4 * i], b[57 + 4 * i]};
  return out;
}

TKvoMap MakeRenderMap() {
  TKvoMap gm = MakeTestMap(40, 3);
  // With 40 sprites the highest valid number is 39, so 40 tests the exact limit and 65535 the
  // largest value a cell can hold.
  gm.Cell(5, 0) = 40;     // not below SpriteCount: stays 0
  gm.Cell(111, 111) = 65535;
  return gm;
}

}  // namespace

TEST(MapRender, MatchesTheReferenceAtEveryStep) {
  TKvoMap gm = MakeRenderMap();
  MakeShading(gm);
  auto overlay = MakeOverlay(112, 112);
  // 3, 5 and 33 do not divide 64 and so test the dropped remainder; the other steps divide it
  // evenly.
  for (int step : {1, 2, 3, 5, 8, 16, 33, 64})
    for (bool withOverlay : {false, true}) {
      SCOPED_TRACE(testing::Message() << "step " << step << (withOverlay ? " with overlay" : ""));
      const TMapGrid* grid = withOverlay ? overlay.get() : nullptr;
      TByteWriter out;
      // A width and height of 0 ask for everything from the origin to the map's edge.
      ASSERT_EQ(RenderMap(gm, out, uint8_t(step), grid, 0, 0, 0, 0, nullptr), "");
      const TBitmap8 got = DecodeBmp(out.Bytes());
      const TBitmap8 want = ReferenceRender(gm, step, grid, 0, 0, 112, 112);
      ASSERT_EQ(got.Width, want.Width);
      ASSERT_EQ(got.Height, want.Height);
      EXPECT_EQ(got.Pixels, want.Pixels);
      EXPECT_EQ(got.Palette, want.Palette);
    }
}

TEST(MapRender, SizesAndSampling) {
  TKvoMap gm = MakeRenderMap();
  TByteWriter out;
  ASSERT_EQ(RenderMap(gm, out, 8, nullptr, 0, 0, 0, 0, nullptr), "");
  // Step 8 gives 8 pixels per cell, so 8 * 112 = 896 each way, after 1078 bytes of headers and
  // palette.
  EXPECT_EQ(out.Size(), 1078u + 802816u);  // 896 x 896
  EXPECT_EQ(GetU32(&out.Bytes()[18]), 896u);

  ASSERT_EQ(RenderMap(gm, out, 3, nullptr, 0, 0, 0, 0, nullptr), "");
  const TBitmap8 at3 = DecodeBmp(out.Bytes());
  EXPECT_EQ(at3.Width, 21 * 112);  // 21 pixels per cell
  const TSpriteTile& t = gm.Sprites[gm.Cell(2, 1)];
  for (int i = 0; i < 21; ++i) EXPECT_EQ(at3.At(2 * 21 + i, 21 + 20), t.Pixels[61][1 + 3 * i]);

  TByteWriter clamped;
  ASSERT_EQ(RenderMap(gm, clamped, 0, nullptr, 0, 0, 0, 0, nullptr), "");
  ASSERT_EQ(RenderMap(gm, out, 1, nullptr, 0, 0, 0, 0, nullptr), "");
  EXPECT_EQ(clamped.Bytes(), out.Bytes());  // step 0 renders as step 1
  ASSERT_EQ(RenderMap(gm, clamped, 64, nullptr, 0, 0, 0, 0, nullptr), "");
  ASSERT_EQ(RenderMap(gm, out, 200, nullptr, 0, 0, 0, 0, nullptr), "");
  EXPECT_EQ(clamped.Bytes(), out.Bytes());  // step 200 as step 64
  const TBitmap8 at64 = DecodeBmp(out.Bytes());
  EXPECT_EQ(at64.Width, 112);
  EXPECT_EQ(at64.At(7, 9), gm.Sprites[gm.Cell(7, 9)].Pixels[32][32]);
  EXPECT_EQ(at64.At(5, 0), 0);  // index 40 is not a sprite
}

TEST(MapRender, AreaStaysInsideTheGrids) {
  struct TCase {
    // The first four numbers are the stored and the working size, the next four the requested
    // origin and extent in cells.
    int width, height, viewW, viewH, col0, row0, w, h;
    int cols, rows;  // cells expected
  } cases[] = {
      {300, 500, 112, 112, 0, 0, 0, 0, 112, 112},  // stored size above the grid
      {50, 30, 50, 30, 0, 0, 0, 0, 50, 30},        // a smaller map: its working size
      {112, 112, 112, 112, 100, 90, 0, 0, 12, 22},  // origin: cut at the edge
      {112, 112, 112, 112, 10, 20, 500, 3, 102, 3},
      {112, 112, 112, 112, 0, 0, 1, 1, 1, 1},
  };
  TKvoMap gm = MakeRenderMap();
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " origin " << c.col0 << "," << c.row0);
    gm.Width = uint16_t(c.width);
    gm.Height = uint16_t(c.height);
    gm.ViewWidth = uint16_t(c.viewW);
    gm.ViewHeight = uint16_t(c.viewH);
    TByteWriter out;
    ASSERT_EQ(RenderMap(gm, out, 16, nullptr, uint16_t(c.col0), uint16_t(c.row0), uint16_t(c.w),
                        uint16_t(c.h), nullptr),
              "");
    const TBitmap8 got = DecodeBmp(out.Bytes());
    // Step 16 gives 64 / 16 = 4 pixels per cell. For the origin (100, 90) that leaves 12 x 22
    // cells, or 48 x 88 pixels.
    EXPECT_EQ(got.Width, 4 * c.cols);
    EXPECT_EQ(got.Height, 4 * c.rows);
    EXPECT_EQ(got.Pixels, ReferenceRender(gm, 16, nullptr, c.col0, c.row0, c.cols, c.rows).Pixels);
  }
  TByteWriter out;
  // Column 112 is one past the last, so no cell remains. The render reports this as an error
  // instead of writing an empty picture.
  EXPECT_NE(RenderMap(gm, out, 16, nullptr, 112, 0, 0, 0, nullptr), "");  // empty area
  EXPECT_EQ(out.Size(), 0u);
}

TEST(MapRender, OverlayShadingAndRefusals) {
  TKvoMap gm = MakeRenderMap();  // its sprites use every colour: no room for shades
  auto overlay = MakeOverlay(20, 10);  // smaller than the map: the rest is drawn unchanged
  TByteWriter out;
  // These four bytes show that a refused render leaves the writer's content alone, while a later
  // successful one replaces it.
  out.WriteString("keep");
  TFlagProgress progress;
  progress.Caption = "Rendering";
  TRecordedMessages messages;
  EXPECT_NE(RenderMap(gm, out, 8, overlay.get(), 0, 0, 0, 0, &progress, &messages), "");
  EXPECT_EQ(out.Size(), 4u);
  EXPECT_EQ(progress.Caption, "");
  EXPECT_EQ(messages.Messages, std::vector<std::string>{kShadingPaletteComplaint});
  // Not prepared again: the next render complains no more and draws the
  // shaded cells at entry 0, the others unchanged.
  const std::unique_ptr<TBitmap8> again = RenderMapBitmap(gm, 8, overlay.get(), nullptr, &messages);
  ASSERT_TRUE(again);
  EXPECT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(again->Palette, gm.Palette);
  EXPECT_EQ(again->Pixels, ReferenceRender(gm, 8, overlay.get(), 0, 0, 112, 112).Pixels);
  EXPECT_EQ(gm.Busy, 0);

  // A map with room for shades gets its shading palette prepared by the render.
  TKvoMap few = MakeRenderMap();
  // Folds the sprites onto colours 16 to 55. That frees 216 palette entries, enough for three
  // shades of 40 colours even if no two of them are grouped.
  for (int k = 0; k < few.SpriteCount; ++k)
    for (auto& row : few.Sprites[k].Pixels)
      for (auto& px : row) px = uint8_t(16 + px % 40);
  ASSERT_EQ(RenderMap(few, out, 8, overlay.get(), 0, 0, 0, 0, nullptr, &messages), "");
  EXPECT_EQ(few.ShadingReady, 1);
  TBitmap8 got = DecodeBmp(out.Bytes());
  EXPECT_EQ(got.Pixels, ReferenceRender(few, 8, overlay.get(), 0, 0, 112, 112).Pixels);
  EXPECT_EQ(got.Palette, few.ShadePalette);
  ASSERT_EQ(overlay->Cells[2][0], 2);  // a red cell: the red shade of every sampled pixel
  // Step 8 samples at offset 4, so pixel (3, 5) of the cell comes from sprite row 5 * 8 + 4 = 44
  // and column 3 * 8 + 4 = 28.
  const uint8_t sample = few.Sprites[few.Cell(2, 0)].Pixels[5 * 8 + 4][3 * 8 + 4];
  EXPECT_EQ(got.At(2 * 8 + 3, 5), few.RedRemap[sample]);
  // Shades go into entries that no sprite uses, so a shaded index must differ from the index it
  // came from.
  EXPECT_NE(few.RedRemap[sample], sample);

  // A shading palette made beforehand is used as it is.
  MakeShading(gm);
  ASSERT_EQ(RenderMap(gm, out, 4, overlay.get(), 0, 0, 0, 0, nullptr), "");
  got = DecodeBmp(out.Bytes());
  EXPECT_EQ(got.Pixels, ReferenceRender(gm, 4, overlay.get(), 0, 0, 112, 112).Pixels);
  EXPECT_EQ(got.Palette, gm.ShadePalette);

  TKvoMap empty = MakeTestMap(0);
  EXPECT_NE(RenderMap(empty, out, 8, nullptr, 0, 0, 0, 0, nullptr), "");
  gm.Loaded = 0;
  EXPECT_EQ(RenderMap(gm, out, 8, nullptr, 0, 0, 0, 0, nullptr), "Map not loaded");
  // Bytes 2 to 5 of a BMP hold its file size; a match with the writer's size means that the two
  // refusals above changed nothing.
  EXPECT_EQ(out.Size(), GetU32(&out.Bytes()[2]));  // the last good picture is still there
}

TEST(MapRender, BitmapRespectsBusy) {
  TKvoMap gm = MakeRenderMap();
  std::unique_ptr<TBitmap8> bitmap = RenderMapBitmap(gm, 4, nullptr, nullptr);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->Pixels, ReferenceRender(gm, 4, nullptr, 0, 0, 112, 112).Pixels);
  EXPECT_EQ(bitmap->Palette, gm.Palette);
  EXPECT_EQ(gm.Busy, 0);
  // A busy map is refused and its flag stays set, because it belongs to whoever set it. The render
  // clears the flag after its own work.
  gm.Busy = 1;
  EXPECT_FALSE(RenderMapBitmap(gm, 4, nullptr, nullptr));
  EXPECT_EQ(gm.Busy, 1);
  gm.Busy = 0;
  gm.Loaded = 0;
  EXPECT_FALSE(RenderMapBitmap(gm, 4, nullptr, nullptr));
  EXPECT_EQ(gm.Busy, 0);
}

TEST(MapRender, SavedFilesHoldTheRenderedPixels) {
  TTempDir dir;
  TKvoMap gm = MakeRenderMap();
  TByteWriter bmp;
  ASSERT_EQ(RenderMap(gm, bmp, 4, nullptr, 0, 0, 0, 0, nullptr), "");
  ASSERT_EQ(SaveMapBMP(gm, dir.File("m.bmp"), 4), "");
  EXPECT_EQ(ReadBytes(dir.File("m.bmp")), bmp.Bytes());

  ASSERT_EQ(SaveMapPNG(gm, dir.File("m.png"), 4), "");
  TBitmap8 png;
  ASSERT_EQ(LoadPNG8(dir.File("m.png"), png), "");
  const TBitmap8 rendered = DecodeBmp(bmp.Bytes());
  EXPECT_EQ(png.Pixels, rendered.Pixels);
  EXPECT_EQ(png.Palette, gm.Palette);

  // JPEG: a map of flat sprites in a smooth palette, compared within tolerance.
  TKvoMap flat = MakeRenderMap();
  for (int k = 0; k < flat.SpriteCount; ++k) std::fill_n(&flat.Sprites[k].Pixels[0][0], 4096, uint8_t(k * 6));
  for (int i = 0; i < 256; ++i) flat.Palette[i] = MakeRGBQuad(uint8_t(i), uint8_t(i / 2 + 60), uint8_t(255 - i));
  // x + y is at most 222, so the sprite number ends at 37 and the modulo does not wrap.
  // Neighbouring cells differ by at most one sprite, or 6 palette steps, which keeps the edges
  // soft enough for JPEG. The two cells without a sprite are overwritten too.
  for (int y = 0; y < 112; ++y)
    for (int x = 0; x < 112; ++x) flat.Cell(x, y) = uint16_t((x + y) / 6 % 40);  // a gentle slope
  ASSERT_EQ(SaveMapJPEG(flat, dir.File("map1Preview"), 4, 95), "");
  // The save appends ".Jpg" to the name it is given.
  EXPECT_TRUE(FileExists(dir.File("map1Preview.Jpg")));
  TBitmapRGB jpeg;
  ASSERT_EQ(LoadJPEGRGB(dir.File("map1Preview.Jpg"), jpeg), "");
  TByteWriter flatBmp;
  ASSERT_EQ(RenderMap(flat, flatBmp, 4, nullptr, 0, 0, 0, 0, nullptr), "");
  const TBitmapRGB expected = ExpandToRGB(DecodeBmp(flatBmp.Bytes()));
  ASSERT_EQ(jpeg.Width, 1792);
  // The mean over all three channels catches a general shift in colour, the largest single
  // difference a local error that the mean would hide.
  double total = 0;
  for (size_t i = 0; i < jpeg.Pixels.size(); ++i)
    for (int shift : {0, 8, 16})
      total += std::abs(int((jpeg.Pixels[i] >> shift) & 255) - int((expected.Pixels[i] >> shift) & 255));
  EXPECT_LT(total / (3.0 * jpeg.Pixels.size()), 2.0);
  EXPECT_LE(MaxChannelDifference(jpeg, expected), 48);

  EXPECT_NE(SaveMapPNG(gm, dir.File("no/folder/m.png"), 4), "");
  gm.Loaded = 0;
  EXPECT_EQ(SaveMapJPEG(gm, dir.File("gone"), 4, 50), "Map not loaded");
  EXPECT_FALSE(FileExists(dir.File("gone.Jpg")));
}
