/*
 * Checks the pictures, raw parts and texts exported from a map, largely byte by byte. The helpers
 * build the expected start of an 8-bit BMP independently and read single pixels back from the
 * finished bytes. The picture tests compare the in-memory writers with these, and the export tests
 * then use the same writers as the reference for files in a temporary folder. Most writers return
 * an error text that is empty on success. An unknown key also gives an empty text, so those tests
 * check that no file appeared as well.
 */
#include <gtest/gtest.h>

#include "mapmodel/QTNKvoMapExports.h"
#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "support/ImageDecode.h"
#include "support/TestSupport.h"

namespace {

// The lowest byte comes first, whatever the byte order of the machine: 1078 is 0x436 and gives 36
// 04 00 00 in hexadecimal.
std::vector<uint8_t> LE32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// The 1078 header and palette bytes written out field by field.
std::vector<uint8_t> ExpectedHeader(uint32_t w, uint32_t h, uint32_t rowBytes,
                                    const TPalette& pal) {
  std::vector<uint8_t> b = {'B', 'M'};
  auto add = [&](std::vector<uint8_t> v) { b.insert(b.end(), v.begin(), v.end()); };
  add(LE32(1078 + rowBytes * h));
  add({0, 0, 0, 0});
  // The pixels start after 14 bytes of file header, 40 of info header and 256 palette entries of 4
  // bytes: 14 + 40 + 1024 = 1078.
  add(LE32(1078));
  add(LE32(40));
  add(LE32(w));
  add(LE32(h));
  // Two 16-bit fields: one plane and 8 bits a pixel.
  add({1, 0, 8, 0});
  add(LE32(0));
  add(LE32(rowBytes * h));
  add(LE32(0));
  add(LE32(0));
  add(LE32(256));
  add(LE32(256));
  // A BMP palette stores blue before green and red, unlike the raw palette file tested further
  // down, which starts with red.
  for (const TRGBQuad& q : pal) add({q.Blue, q.Green, q.Red, q.Reserved});
  return b;
}

uint32_t FieldU32(const std::vector<uint8_t>& b, size_t at) { return GetU32(&b[at]); }

// Pixel (x, y) (y = 0 at the top) of an 8-bit BMP image.
uint8_t BmpPixel(const std::vector<uint8_t>& b, int x, int y) {
  // Width and height follow the 14-byte file header and the 4-byte size of the info header, hence
  // offsets 18 and 22.
  const int w = static_cast<int>(FieldU32(b, 18)), h = static_cast<int>(FieldU32(b, 22));
  // Rows are stored from the bottom up and padded to a multiple of 4 bytes. In a picture 64 high,
  // y = 0 is therefore the stored row 63.
  return b[1078 + Bmp8RowBytes(w) * (h - 1 - y) + x];
}

}  // namespace

TEST(MapPictures, MinimapBmpBytesAreExact) {
  TKvoMap gm = MakeTestMap(3);
  TByteWriter out;
  // The writer starts with other bytes to show that the picture replaces them; appending would
  // break the exact size 1078 + 112 * 112 = 13622.
  out.WriteString("old content");
  MinimapToBMP(gm, out);
  const std::vector<uint8_t>& b = out.Bytes();
  ASSERT_EQ(b.size(), 13622u);
  std::vector<uint8_t> expected = ExpectedHeader(112, 112, 112, gm.Palette);
  for (int row = 111; row >= 0; --row)  // minimap row 111 first
    expected.insert(expected.end(), gm.Minimap.begin() + row * 112,
                    gm.Minimap.begin() + row * 112 + 112);
  EXPECT_EQ(b, expected);

  std::shared_ptr<TBitmap8> picture = MinimapBitmap(gm);
  EXPECT_EQ(picture->Width, 112);
  EXPECT_EQ(picture->At(5, 7), gm.Minimap[7 * 112 + 5]);
  EXPECT_EQ(picture->Palette, gm.Palette);
  // Comparing shared pointers compares addresses, so the second call must return the very same
  // object, not an equal copy.
  EXPECT_EQ(MinimapBitmap(gm), picture);  // cached
}

TEST(MapPictures, OneSpriteBmpBytesAndIndexes) {
  TKvoMap gm = MakeTestMap(4);
  TByteWriter out;
  ASSERT_TRUE(OneSpriteBMP(gm, 2, out));
  std::vector<uint8_t> expected = ExpectedHeader(64, 64, 64, gm.Palette);
  for (int row = 63; row >= 0; --row)
    expected.insert(expected.end(), gm.Sprites[2].Pixels[row], gm.Sprites[2].Pixels[row] + 64);
  EXPECT_EQ(out.Bytes().size(), 5174u);
  EXPECT_EQ(out.Bytes(), expected);

  TByteWriter none;
  // Valid sprites are 0 to 3 here. Of the negative indexes, -1 and -2 stand for the generator's
  // tiles and need a generator, while -3 is refused outright.
  EXPECT_FALSE(OneSpriteBMP(gm, 4, none));   // index == SpriteCount
  EXPECT_FALSE(OneSpriteBMP(gm, -3, none));
  EXPECT_FALSE(OneSpriteBMP(gm, -1, none));  // no generator given
  // A refused call leaves the writer untouched.
  EXPECT_TRUE(none.Bytes().empty());

  PSpriteGenerator generator = NewSpriteGenerator();
  generator->TileA = MakeTestTile(50);
  generator->TileB = MakeTestTile(51);
  // The writer still holds sprite 2 from above; the new picture takes its place. Index -1 selects
  // TileB and -2 selects TileA.
  ASSERT_TRUE(OneSpriteBMP(gm, -1, out, generator.get()));
  EXPECT_EQ(BmpPixel(out.Bytes(), 3, 9), generator->TileB.Pixels[9][3]);
  ASSERT_TRUE(OneSpriteBMP(gm, -2, out, generator.get()));
  EXPECT_EQ(BmpPixel(out.Bytes(), 3, 9), generator->TileA.Pixels[9][3]);
  EXPECT_EQ(std::vector<uint8_t>(out.Bytes().begin(), out.Bytes().begin() + 1078),
            ExpectedHeader(64, 64, 64, gm.Palette));  // in the map's palette

  // One sprite fills both tiles, and the map's palette comes with it.
  SpriteToGenerator(gm, 3, *generator);
  EXPECT_EQ(generator->Palette, gm.Palette);
  EXPECT_TRUE(Tiles64Equal(&generator->TileA.Pixels[0][0], &gm.Sprites[3].Pixels[0][0]));
  EXPECT_TRUE(Tiles64Equal(&generator->TileB.Pixels[0][0], &gm.Sprites[3].Pixels[0][0]));
  // TileA is changed first, because otherwise a wrong copy for index 4 could go unnoticed.
  generator->TileA = MakeTestTile(52);
  SpriteToGenerator(gm, 4, *generator);  // not a sprite: ignored
  EXPECT_EQ(generator->TileA.Pixels[1][1], MakeTestTile(52).Pixels[1][1]);
}

TEST(MapPictures, SpriteSheetLayout) {
  // The sheet has sprites / perRow + 1 rows in whole numbers, each 64 + gap high. For 10 sprites,
  // 5 a row and gap 1 that is 3 * 65 = 195 high and 5 * 65 = 325 wide, padded to 328 bytes a row.
  struct TCase {
    int sprites, perRow, gap, width, height, rowBytes;
  } cases[] = {
      {10, 5, 0, 320, 192, 320},  // three rows of cells, the last one empty
      {10, 5, 1, 325, 195, 328},
      {10, 10, 0, 640, 128, 640},  // a full row is followed by an empty one
      {0, 3, 1, 195, 65, 196},     // an empty map gives one empty row
      {7, 3, 1, 195, 195, 196},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sprites << " sprites, " << c.perRow << " a row, gap " << c.gap);
    TKvoMap gm = MakeTestMap(c.sprites);
    TByteWriter out;
    ASSERT_EQ(SpriteSheetBMP(gm, c.perRow, out, uint8_t(c.gap)), "");
    const std::vector<uint8_t>& b = out.Bytes();
    ASSERT_EQ(b.size(), 1078u + size_t(c.rowBytes) * c.height);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 1078),
              ExpectedHeader(c.width, c.height, c.rowBytes, gm.Palette));
    const int cell = 64 + c.gap;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // The gap lies above and to the right of each sprite, so j is negative in the gap rows and
        // i reaches 64 in the gap column. With 5 a row and gap 1, point (70, 66) gives k = 1 * 5 +
        // 1 = 6, i = 5, j = 0.
        const int k = (y / cell) * c.perRow + x / cell, i = x % cell, j = y % cell - c.gap;
        const bool inSprite = k < c.sprites && i < 64 && j >= 0;
        // Gaps and cells without a sprite have colour index 0. Sprites[k] is read only when
        // inSprite holds, which keeps k within the map.
        ASSERT_EQ(BmpPixel(b, x, y), inSprite ? gm.Sprites[k].Pixels[j][i] : 0) << x << "," << y;
      }
    for (int y = 0; y < c.height; ++y)  // row padding is zero
      for (int pad = c.width; pad < c.rowBytes; ++pad)
        ASSERT_EQ(b[1078 + size_t(y) * c.rowBytes + pad], 0);

    // The bitmap form must have the same layout, but its width carries no row padding.
    std::unique_ptr<TBitmap8> sheet = SpriteSheetBitmap(gm, c.perRow, uint8_t(c.gap));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Width, c.width);
    EXPECT_EQ(sheet->Height, c.height);
    EXPECT_EQ(sheet->At(c.width - 1, c.height - 1), BmpPixel(b, c.width - 1, c.height - 1));
  }
}

TEST(MapPictures, SheetRefusesZeroPerRowAndUnloadedMaps) {
  TKvoMap gm = MakeTestMap(10);
  TByteWriter out;
  EXPECT_NE(SpriteSheetBMP(gm, 0, out, 0), "");
  EXPECT_NE(SpriteSheetBMP(gm, -4, out, 1), "");
  std::string error;
  // The bitmap variant reports failure by a null pointer and puts the reason into the optional
  // error text.
  EXPECT_FALSE(SpriteSheetBitmap(gm, 0, 0, &error));
  EXPECT_NE(error.find("per row"), std::string::npos) << error;
  TTempDir dir;
  EXPECT_NE(ExportSprites(gm, "spritesPNG", 0, dir.File("s.png")), "");
  EXPECT_NE(ExportSprites(gm, "spritesBMP1", 0, dir.File("s.bmp")), "");
  // The count is refused before a file is created, so nothing is left behind.
  EXPECT_TRUE(ListFiles(dir.Path(), "*").empty());

  // A typed count so large that the sheet would pass the BMP's 32-bit sizes
  // (64e7 x 64 pixels here) is refused before anything is allocated.
  for (int perRow : {10'000'000, INT32_MAX}) {
    SCOPED_TRACE(perRow);
    EXPECT_NE(SpriteSheetBMP(gm, perRow, out, 1).find("more than a picture file can hold"), std::string::npos);
    EXPECT_FALSE(SpriteSheetBitmap(gm, perRow, 0, &error));
    EXPECT_NE(error, "");
    EXPECT_NE(ExportSprites(gm, "spritesBMP", perRow, dir.File("big.bmp")), "");
    EXPECT_NE(ExportSprites(gm, "spritesPNG1", perRow, dir.File("big.png")), "");
  }
  EXPECT_TRUE(ListFiles(dir.Path(), "*").empty());
  // A narrow sheet, one sprite a row, is still written.
  EXPECT_EQ(SpriteSheetBMP(gm, 1, out, 1), "");
  // One sprite a row gives 10 / 1 + 1 = 11 rows of 65 lines, and the width 65 is padded to 68
  // bytes.
  EXPECT_EQ(out.Size(), 1078u + 68u * 65 * 11);
  // The count 5 is valid, so this refusal comes from the Loaded flag alone.
  gm.Loaded = 0;
  EXPECT_FALSE(SpriteSheetBitmap(gm, 5, 0));
}

TEST(MapExports, KeyedExportsWriteTheirFiles) {
  TTempDir dir;
  TKvoMap gm = MakeTestMap(10);
  // The digit 1 at the end of the key selects a gap of 1; the key without it means no gap.
  ASSERT_EQ(ExportSprites(gm, "spritesBMP1", 5, dir.File("s1.bmp")), "");
  TByteWriter sheet;
  ASSERT_EQ(SpriteSheetBMP(gm, 5, sheet, 1), "");
  EXPECT_EQ(ReadBytes(dir.File("s1.bmp")), sheet.Bytes());

  ASSERT_EQ(ExportSprites(gm, "spritesPNG1", 5, dir.File("s1.png")), "");
  TBitmap8 png;
  ASSERT_EQ(LoadPNG8(dir.File("s1.png"), png), "");
  std::unique_ptr<TBitmap8> expected = SpriteSheetBitmap(gm, 5, 1);
  EXPECT_EQ(png.Pixels, expected->Pixels);
  EXPECT_EQ(png.Palette, gm.Palette);
  ASSERT_EQ(ExportSprites(gm, "spritesPNG", 4, dir.File("s0.png")), "");
  ASSERT_EQ(LoadPNG8(dir.File("s0.png"), png), "");
  // Without a gap, 4 a row gives 4 * 64 = 256 wide, and 10 / 4 + 1 = 3 rows give 192 high.
  EXPECT_EQ(png.Width, 256);
  EXPECT_EQ(png.Height, 192);

  ASSERT_EQ(ExportSprites(gm, "oneSprite", 3, dir.File("one.bmp")), "");
  TByteWriter one;
  ASSERT_TRUE(OneSpriteBMP(gm, 3, one));
  EXPECT_EQ(ReadBytes(dir.File("one.bmp")), one.Bytes());
  // Index 10 equals the sprite count and is one past the last sprite.
  EXPECT_NE(ExportSprites(gm, "oneSprite", 10, dir.File("none.bmp")), "");
  EXPECT_FALSE(FileExists(dir.File("none.bmp")));

  PSpriteGenerator generator = NewSpriteGenerator();
  generator->TileA = MakeTestTile(60);
  ASSERT_EQ(ExportSprites(gm, "oneSpritePCX", 0, dir.File("a.pcx"), generator.get()), "");
  TByteWriter pcx;
  WriteTilePcx(*generator, pcx, 2);
  EXPECT_EQ(ReadBytes(dir.File("a.pcx")), pcx.Bytes());
  EXPECT_NE(ExportSprites(gm, "oneSpritePCX", 0, dir.File("b.pcx")), "");  // no generator
  EXPECT_FALSE(FileExists(dir.File("b.pcx")));

  // An unknown key is no error: the text is empty and no file is written. The same holds for a
  // known key on an unloaded map.
  EXPECT_EQ(ExportSprites(gm, "sprites", 5, dir.File("unknown")), "");
  gm.Loaded = 0;
  EXPECT_EQ(ExportSprites(gm, "spritesBMP", 5, dir.File("unloaded")), "");
  EXPECT_FALSE(FileExists(dir.File("unknown")));
  EXPECT_FALSE(FileExists(dir.File("unloaded")));
}

TEST(MapExports, PassGridText) {
  TTempDir dir;
  TKvoMap gm = MakeTestMap(4);  // sprite i has pass i % 4
  gm.Cell(0, 0) = 3;
  gm.Cell(1, 0) = 1;
  gm.Cell(2, 0) = 60000;  // no such sprite: blocked
  ASSERT_EQ(ExportSprites(gm, "PassGrid", 10, dir.File("pass.txt")), "");
  const std::vector<uint8_t> bytes = ReadBytes(dir.File("pass.txt"));
  const std::string text(bytes.begin(), bytes.end());
  // Each cell writes its digit twice and each row ends in CR LF, so a row takes 2 * 112 + 2 = 226
  // characters.
  ASSERT_EQ(text.size(), 112u * 226);
  // The three cells have passes 3, 1 and 3, the last because a missing sprite counts as blocked;
  // doubled, they read 331133.
  EXPECT_EQ(text.substr(0, 6), "331133");
  for (int y = 0; y < 112; ++y) {
    ASSERT_EQ(text.substr(y * 226 + 224, 2), "\r\n");
    for (int x = 0; x < 112; ++x) {
      const char digit = char('0' + CellPass(gm, x, y));
      ASSERT_EQ(text[y * 226 + 2 * x], digit);
      ASSERT_EQ(text[y * 226 + 2 * x + 1], digit);
    }
  }
  // The text covers the view size, not the whole map. Three cells give 6 digits and a line end, so
  // the second row starts at offset 8.
  gm.ViewWidth = 3;
  gm.ViewHeight = 2;
  EXPECT_EQ(PassGridText(gm), "331133\r\n" + PassGridText(gm).substr(8, 6) + "\r\n");
}

TEST(MapExports, RawPartsPaletteAndDescription) {
  TTempDir dir;
  TKvoMap gm = MakeTestMap(5);
  gm.Width = 0x0170;
  gm.Height = 0x20;
  ASSERT_EQ(WriteHeaderFile(gm, {'W', 'R', 'L', 1, 0}, dir.File("h.dat")), "");
  // The five given bytes come first, then the map's width and height as 16-bit values with the low
  // byte first: 0x0170 becomes 70 01.
  EXPECT_EQ(ReadBytes(dir.File("h.dat")), (std::vector<uint8_t>{'W', 'R', 'L', 1, 0, 0x70, 1, 0x20, 0}));

  ASSERT_EQ(WriteMinimapFile(gm, gm.Minimap, dir.File("m.dat")), "");
  EXPECT_EQ(ReadBytes(dir.File("m.dat")), std::vector<uint8_t>(gm.Minimap.begin(), gm.Minimap.end()));

  gm.Cells[0] = 0x0102;
  gm.Cells[kMapCells - 1] = 0xA0B0;
  ASSERT_EQ(WriteCellsFile(gm, gm.Cells, dir.File("c.dat")), "");
  const std::vector<uint8_t> cells = ReadBytes(dir.File("c.dat"));
  // Each of the 112 * 112 cells takes 2 bytes, so the last one starts at 25086.
  ASSERT_EQ(cells.size(), 25088u);
  EXPECT_EQ(cells[0], 0x02);
  EXPECT_EQ(cells[1], 0x01);
  EXPECT_EQ(cells[25086], 0xB0);
  EXPECT_EQ(cells[25087], 0xA0);
  EXPECT_EQ(GetU16(&cells[2 * 300]), gm.Cells[300]);

  // The table now has 6 entries, but only the first 5, one for each sprite, may reach the file.
  gm.PassTable.push_back(9);  // longer than SpriteCount
  ASSERT_EQ(WriteDatPart(gm, "passtable", dir.File("p.dat")), "");
  EXPECT_EQ(ReadBytes(dir.File("p.dat")), (std::vector<uint8_t>{0, 1, 2, 3, 0}));
  ASSERT_EQ(WriteDatPart(gm, "spritesDAT", dir.File("s.dat")), "");
  const std::vector<uint8_t> sprites = ReadBytes(dir.File("s.dat"));
  ASSERT_EQ(sprites.size(), 5u * 4096);
  // Sprites follow each other without headers: 3 whole sprites of 4096 bytes, 2 rows of 64 and 7
  // columns lead to this pixel.
  EXPECT_EQ(sprites[4096 * 3 + 64 * 2 + 7], gm.Sprites[3].Pixels[2][7]);
  EXPECT_EQ(WriteDatPart(gm, "other", dir.File("o.dat")), "");
  EXPECT_FALSE(FileExists(dir.File("o.dat")));

  TPalette pal{};
  // The braces fill blue, green, red and reserved in that order, whereas MakeRGBQuad takes red
  // first. The file stores red, green, blue without the reserved byte, so this entry reads 3, 2,
  // 1, and 256 entries take 768 bytes.
  pal[0] = TRGBQuad{1, 2, 3, 0};
  pal[255] = MakeRGBQuad(10, 20, 30);
  ASSERT_EQ(WritePaletteFile(gm, pal, dir.File("pal.dat")), "");
  const std::vector<uint8_t> palBytes = ReadBytes(dir.File("pal.dat"));
  ASSERT_EQ(palBytes.size(), 768u);
  EXPECT_EQ(std::vector<uint8_t>(palBytes.begin(), palBytes.begin() + 3), (std::vector<uint8_t>{3, 2, 1}));
  EXPECT_EQ(std::vector<uint8_t>(palBytes.end() - 3, palBytes.end()), (std::vector<uint8_t>{10, 20, 30}));

  ASSERT_EQ(WriteDescriptionFile(gm, "112", "112", "a_cells.dat", "a_blocks.dat", "a_pass.dat",
                                 "a_mini.dat", dir.File("d.txt")),
            "");
  const std::vector<uint8_t> desc = ReadBytes(dir.File("d.txt"));
  // The key names are given as escaped bytes, so the comparison does not depend on the encoding of
  // this source file.
  const std::string expected =
      "\xD0\xE0\xE7\xEC\xE5\xF0x=112\r\n\xD0\xE0\xE7\xEC\xE5\xF0y=112\r\n\xCA\xE0\xF0\xF2\xE0=a_cells.dat\r\n"
      "\xC1\xEB\xEE\xEA\xE8=a_blocks.dat\r\n\xCF\xF0\xEE\xF5\xEE\xE4\xE8\xEC\xEE\xF1\xF2\xFC=a_pass.dat\r\n"
      "\xCC\xE8\xED\xE8\xEA\xE0\xF0\xF2\xE0=a_mini.dat\r\n";
  EXPECT_EQ(std::string(desc.begin(), desc.end()), expected);
}

TEST(MapExports, SavedBitmapsMatchTheirSources) {
  TTempDir dir;
  TKvoMap gm = MakeTestMap(2);
  std::shared_ptr<TBitmap8> mini = MinimapBitmap(gm);
  ASSERT_EQ(SaveBitmapFile(gm, *mini, dir.File("mini.bmp")), "");
  TByteWriter direct;
  MinimapToBMP(gm, direct);
  // Saving the minimap as a bitmap must give the same bytes as writing it straight from the map.
  EXPECT_EQ(ReadBytes(dir.File("mini.bmp")), direct.Bytes());
  ASSERT_EQ(SaveBitmapPNG(gm, *mini, dir.File("mini.png")), "");
  TBitmap8 back;
  ASSERT_EQ(LoadPNG8(dir.File("mini.png"), back), "");
  EXPECT_EQ(back.Pixels, mini->Pixels);
  // A bitmap without pixels is refused, and so is a path whose folder does not exist; the folder
  // is not created for it.
  EXPECT_NE(SaveBitmapFile(gm, TBitmap8{}, dir.File("empty.bmp")), "");
  EXPECT_NE(SaveBitmapFile(gm, *mini, dir.File("no/folder/x.bmp")), "");
}
