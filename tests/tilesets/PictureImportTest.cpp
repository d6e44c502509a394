// Picture import: the 8-bit BMP reader, palette fitting, sprite cutting and
// the two-colour texture.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "mapmodel/QTNKvoMap.h"
#include "platform/RunTimeRandom.h"
#include "support/BmpFiles.h"
#include "support/TestSupport.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// Returns the reader's message; an empty string means the reader had nothing to report. The stream
// lives only for this call, so a temporary byte vector can be passed.
std::string Read(TSpriteGenerator& gen, const std::vector<uint8_t>& bytes, IProgress* progress = nullptr) {
  TByteReader stream(bytes);
  return ReadBmp256(gen, stream, progress);
}

TEST(ReadBmp256, ReadsPixelsPaletteAndHeaders) {
  PSpriteGenerator gen = NewSpriteGenerator();
  TBmpSpec spec;
  // A BMP row is padded to a multiple of four bytes, so 65 pixels take 68. The pixel function
  // gives the padding the values 250, 251 and 252, which lets the loop below check the padded
  // columns too.
  spec.Width = 65;
  spec.Height = 23;
  spec.Pixel = [](int x, int y) { return static_cast<uint8_t>(x >= 65 ? 250 + x - 65 : (x * 3 + y) % 256); };
  TFlagProgress progress;
  ASSERT_EQ(Read(*gen, MakeBmp(spec), &progress), "");
  EXPECT_EQ(gen->PictureLoaded, 1);
  EXPECT_EQ(gen->PictureWidth, 68);  // the padded row
  EXPECT_EQ(gen->PictureHeight, 23);
  for (int x = 0; x < 68; ++x) {
    for (int y = 0; y < 23; ++y) ASSERT_EQ(gen->Picture[x][y], spec.Pixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(gen->BmpFileHeader.bfOffBits, 1078u);
  // The header keeps the width without padding, while PictureWidth is 68. Whoever needs the true
  // width must take it from here.
  EXPECT_EQ(gen->BmpInfoHeader.biWidth, 65);
  EXPECT_EQ(gen->BmpPalette[200], (TRGBQuad{200, 55, 7, 0}));
  EXPECT_EQ(gen->Palette, gen->BmpPalette);
  // Every 11 rows: after rows 11 and 22 (file row 1 of 0..22 counted from the bottom).
  EXPECT_EQ(progress.Updates, 2);
  // The last update comes at row 22 of 23, which is 95.65 percent and is shown rounded.
  EXPECT_EQ(progress.Caption, "Loading 96 %");
}

TEST(ReadBmp256, ColoursUsedAndTopDownRows) {
  PSpriteGenerator gen = NewSpriteGenerator();
  TBmpSpec spec;
  // Only 16 entries stand in the file's colour table, so the other 240 palette entries must read
  // as zero.
  spec.ColoursUsed = 16;
  ASSERT_EQ(Read(*gen, MakeBmp(spec)), "");
  EXPECT_EQ(gen->Palette[15], (TRGBQuad{15, 240, 7, 0}));
  for (int i = 16; i < 256; ++i) ASSERT_EQ(gen->Palette[static_cast<size_t>(i)], TRGBQuad{});

  spec.Height = -3;  // rows stored top first
  ASSERT_EQ(Read(*gen, MakeBmp(spec)), "");
  EXPECT_EQ(gen->PictureHeight, 3);
  // Row 0 is the top row in memory for either storage order, and PictureHeight loses the sign.
  EXPECT_EQ(gen->Picture[1][0], spec.Pixel(1, 0));
  EXPECT_EQ(gen->Picture[2][2], spec.Pixel(2, 2));
}

TEST(ReadBmp256, RoundTripWithTheTileWriter) {
  PSpriteGenerator writer = NewSpriteGenerator();
  writer->TileB = MakeTestTile(17);
  for (int i = 0; i < 256; ++i) writer->Palette[static_cast<size_t>(i)] = MakeRGBQuad(i, i / 2, 255 - i);
  TByteWriter out;
  // Selector 1 writes TileB. Reading it back ties the two formats together, with the indexes
  // swapped in the comparison: the picture is [x][y], the tile [row][column].
  WriteTileBmp(*writer, out, 1);
  PSpriteGenerator gen = NewSpriteGenerator();
  ASSERT_EQ(Read(*gen, out.Bytes()), "");
  ASSERT_EQ(gen->PictureWidth, 64);
  ASSERT_EQ(gen->PictureHeight, 64);
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 64; ++y) ASSERT_EQ(gen->Picture[x][y], writer->TileB.Pixels[y][x]);
  }
  EXPECT_EQ(gen->Palette, writer->Palette);
}

TEST(ReadBmp256, BadHeadersGiveAMessageAndKeepThePicture) {
  const std::string notBmp = kNot256ColorBmp;
  struct {
    std::string Name;
    // Each change is applied to a default spec, which reads without error, so a case differs from
    // a readable file only in what it names.
    std::function<void(TBmpSpec&)> Change;
    std::string Message;  // a prefix of the expected message
  } cases[] = {
      {"not BM", [](TBmpSpec& s) { s.Type = 0x4D43; }, notBmp},
      {"24 bits", [](TBmpSpec& s) { s.BitCount = 24; }, notBmp},
      {"run-length compressed", [](TBmpSpec& s) { s.Compression = 1; }, notBmp},
      {"core header", [](TBmpSpec& s) { s.InfoSize = 12; }, notBmp},
      {"shorter than the headers", [](TBmpSpec& s) { s.CutTo = 40; }, notBmp},
      {"zero width", [](TBmpSpec& s) { s.Width = 0; }, "Damaged BMP file"},
      {"negative width", [](TBmpSpec& s) { s.Width = -4; }, "Damaged BMP file"},
      {"zero height", [](TBmpSpec& s) { s.Height = 0; }, "Damaged BMP file"},
      {"colours used past the palette", [](TBmpSpec& s) { s.ColoursUsed = 300; }, "Damaged BMP file"},
      {"colour table cut", [](TBmpSpec& s) { s.CutTo = 14 + 40 + 100; }, "Damaged BMP file"},
      {"pixel data cut", [](TBmpSpec& s) { s.CutTo = 14 + 40 + 1024 + 5; }, "Damaged BMP file"},
      {"pixel offset past the end", [](TBmpSpec& s) { s.PixelOffset = 1 << 30; s.CutTo = 2000; }, "Damaged BMP file"},
      {"pixel offset inside the headers", [](TBmpSpec& s) { s.PixelOffset = 20; }, "Damaged BMP file"},
      {"pixel offset inside the colour table", [](TBmpSpec& s) { s.PixelOffset = 14 + 40 + 512; }, "Damaged BMP file"},
      {"huge width", [](TBmpSpec& s) { s.Width = 0x7FFFFFF0; s.Height = 1; s.CutTo = 2000; }, "Damaged BMP file"},
      {"huge height", [](TBmpSpec& s) { s.Width = 4; s.Height = -0x7FFFFFF0; s.CutTo = 2000; }, "Damaged BMP file"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.Name);
    PSpriteGenerator gen = NewSpriteGenerator();
    // A good picture is loaded first. After the failed read its size and pixels must still be
    // there, but PictureLoaded is 0, so the flag and not the array says whether there is a picture
    // to use.
    ASSERT_EQ(Read(*gen, MakeBmp(TBmpSpec{})), "");
    TBmpSpec spec;
    tc.Change(spec);
    std::string err = Read(*gen, MakeBmp(spec));
    EXPECT_EQ(err.substr(0, tc.Message.size()), tc.Message) << tc.Name << ": " << err;
    EXPECT_EQ(gen->PictureLoaded, 0);
    EXPECT_EQ(gen->PictureWidth, 4);  // the earlier picture stays
    EXPECT_EQ(gen->Picture[3][2], TBmpSpec{}.Pixel(3, 2));
  }
}

TEST(LoadBmp256, FilesAndMissingFiles) {
  TTempDir dir;
  PSpriteGenerator gen = NewSpriteGenerator();
  WriteBytes(dir.File("a.bmp"), MakeBmp(TBmpSpec{}));
  EXPECT_EQ(LoadBmp256(*gen, dir.File("a.bmp")), "");
  EXPECT_EQ(gen->PictureLoaded, 1);
  // A missing file gives no message, just as success does; only PictureLoaded tells the two apart.
  EXPECT_EQ(LoadBmp256(*gen, dir.File("missing.bmp")), "");
  EXPECT_EQ(gen->PictureLoaded, 0);
}

// A generator holding a w x h picture of the given colours and the slot
// preparation of the tileset page (64..95 and 128..159 free).
PSpriteGenerator PictureOf(const TColumnGrid& cells, const TPalette& colours) {
  PSpriteGenerator gen = NewSpriteGenerator();
  gen->Picture = cells;
  gen->PictureWidth = static_cast<int32_t>(cells.Columns());
  gen->PictureHeight = static_cast<int32_t>(cells.Rows());
  gen->Palette = colours;
  gen->Colors.assign(256, kNoSlot);
  gen->Counts.assign(256, 0);
  // A count of 1 marks a free slot and 0 a taken one, 64 free slots in all. Fitting sets a slot to
  // 0 when it gives it to a new colour.
  for (int i = 64; i <= 95; ++i) gen->Counts[static_cast<size_t>(i)] = 1;
  for (int i = 128; i <= 159; ++i) gen->Counts[static_cast<size_t>(i)] = 1;
  gen->ColorHigh = 255;
  return gen;
}

TEST(FitPictureToPalette, ExactCloseAndFreeSlots) {
  TPalette map{};
  for (int i = 0; i < 256; ++i) map[static_cast<size_t>(i)] = MakeRGBQuad(i, 3, 5);
  map[40] = MakeRGBQuad(10, 20, 30);
  map[50] = MakeRGBQuad(10, 20, 30);   // the last equal entry wins
  map[200] = MakeRGBQuad(100, 150, 200);
  TPalette colours{};
  colours[1] = MakeRGBQuad(10, 20, 30);     // exact: 50
  colours[2] = MakeRGBQuad(10, 20, 30);     // the same map entry
  colours[3] = MakeRGBQuad(103, 152, 198);  // close to 200 (within 5 %)
  colours[4] = MakeRGBQuad(1, 250, 1);      // free: the last free slot, 159
  colours[5] = MakeRGBQuad(2, 250, 2);      // then 158
  PSpriteGenerator gen = PictureOf({{1, 2, 3}, {4, 5, 1}}, colours);
  TRecordedMessages messages;
  TFlagProgress progress;
  ASSERT_TRUE(FitPictureToPalette(*gen, map, &messages, &progress));
  EXPECT_TRUE(messages.Messages.empty());
  EXPECT_EQ(gen->Picture, (TColumnGrid{{50, 50, 200}, {159, 158, 50}}));
  EXPECT_EQ(gen->Counts[159], 0);
  EXPECT_EQ(gen->Counts[158], 0);
  // Two colours found no match and took 159 and 158, working down; 157 is the next one to be given
  // out.
  EXPECT_EQ(gen->Counts[157], 1);
  EXPECT_EQ(progress.Caption, "Processing 100 %");
  // The rebuilt palette: fitted colours in their slots, fixed ranges from the map.
  EXPECT_EQ(gen->Palette[159], colours[4]);
  EXPECT_EQ(gen->Palette[158], colours[5]);
  EXPECT_EQ(gen->Palette[50], colours[1]);
  EXPECT_EQ(gen->Palette[100], map[100]);
  EXPECT_EQ(gen->Palette[9], map[9]);
  // Entry 8 lies outside the fixed ranges and 70 is a free slot nobody took, so both are zero
  // rather than copied from the map.
  EXPECT_EQ(gen->Palette[8], TRGBQuad{});
  EXPECT_EQ(gen->Palette[70], TRGBQuad{});
  EXPECT_EQ(gen->BmpPalette, gen->Palette);
}

TEST(FitPictureToPalette, ColoursInTheFixedEntriesUseNoFreeSlot) {
  TPalette map{};
  TPalette colours{};
  for (int i = 0; i < 8; ++i) {
    // Neighbours differ by one step of red, so the result shows that each colour goes to its equal
    // entry and not to a close one beside it.
    map[static_cast<size_t>(33 + i)] = MakeRGBQuad(40 + i, 80, 120);
    colours[static_cast<size_t>(i)] = map[static_cast<size_t>(33 + i)];
  }
  PSpriteGenerator gen = PictureOf({{0, 1, 2, 3}, {4, 5, 6, 7}}, colours);
  std::vector<uint16_t> freeBefore = gen->Counts;
  ASSERT_TRUE(FitPictureToPalette(*gen, map));
  EXPECT_EQ(gen->Picture, (TColumnGrid{{33, 34, 35, 36}, {37, 38, 39, 40}}));
  EXPECT_EQ(gen->Counts, freeBefore);
}

TEST(FitPictureToPalette, NoFreeSlotFailsWithTheMessage) {
  TPalette map{};
  TPalette colours{};
  colours[1] = MakeRGBQuad(100, 2, 3);  // like no entry: far from black in red
  PSpriteGenerator gen = PictureOf({{0, 1}}, colours);
  std::fill(gen->Counts.begin(), gen->Counts.end(), 0);
  map[63] = TRGBQuad{};  // colour 0 (black) matches entry 63 exactly
  TRecordedMessages messages;
  // Fitting rewrites the picture pixel by pixel and stops at the first colour without a slot. The
  // picture is then partly converted: column 0 holds its new number, column 1 the old one.
  EXPECT_FALSE(FitPictureToPalette(*gen, map, &messages));
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], kPaletteFull);
  EXPECT_EQ(gen->Picture[0][0], 223);  // black: the last equal entry of 160..223
  EXPECT_EQ(gen->Picture[0][1], 1);    // the failing pixel stays
}

TEST(CutSpriteFromPicture, FullSizeEnlargedAndOutside) {
  PSpriteGenerator gen = NewSpriteGenerator();
  gen->PictureWidth = 100;
  gen->PictureHeight = 70;
  gen->Picture.Assign(100, 70);
  for (int x = 0; x < 100; ++x) {
    for (int y = 0; y < 70; ++y) gen->Picture[x][y] = static_cast<uint8_t>(x + 3 * y);
  }
  // 36 + 64 = 100 and 6 + 64 = 70, so the square touches the right and bottom edge and still fits.
  ASSERT_TRUE(CutSpriteFromPicture(*gen, 36, 6, 1));
  EXPECT_EQ(gen->TileA.Pixels[0][0], gen->Picture[36][6]);
  EXPECT_EQ(gen->TileA.Pixels[63][10], gen->Picture[46][69]);

  // At scale 2 each picture pixel fills a 2 x 2 block, so the tile needs only 32 x 32 picture
  // pixels.
  ASSERT_TRUE(CutSpriteFromPicture(*gen, 0, 0, 2));
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 64; ++c) ASSERT_EQ(gen->TileA.Pixels[r][c], gen->Picture[c / 2][r / 2]);
  }

  TSpriteTile before = gen->TileA;
  TRecordedMessages messages;
  // Each of the four misses by one pixel: 37 + 64 = 101, 7 + 64 = 71, x = -1, and 69 + 32 = 101 at
  // scale 2. CutX and CutY take the refused position all the same, while TileA keeps its old
  // contents.
  for (auto [x, y, s] : {std::tuple{37, 6, 1}, std::tuple{0, 7, 1}, std::tuple{-1, 0, 2}, std::tuple{69, 0, 2}}) {
    EXPECT_FALSE(CutSpriteFromPicture(*gen, x, y, static_cast<uint8_t>(s), &messages));
    EXPECT_EQ(gen->CutX, x);
    EXPECT_EQ(gen->CutY, y);
  }
  EXPECT_EQ(messages.Messages, std::vector<std::string>(4, kOutOfRange));
  EXPECT_EQ(std::memcmp(&before, &gen->TileA, sizeof(TSpriteTile)), 0);
  EXPECT_TRUE(CutSpriteFromPicture(*gen, 68, 38, 2));  // 32 x 32 from (68, 38) fits
}

TEST(MakeTwoColorTexture, DithersTheTwoLeadingColours) {
  PSpriteGenerator gen = NewSpriteGenerator();
  // Counts 10 (colour 1), 50 (colour 2), 30 (colour 3); the other pixels
  // spread over colours 4..255 with fewer than 50 each.
  uint8_t* p = &gen->TileA.Pixels[0][0];
  std::memset(p, 1, 10);
  std::memset(p + 10, 2, 50);
  std::memset(p + 60, 3, 30);
  for (int i = 90; i < kTilePixels; ++i) p[i] = static_cast<uint8_t>(4 + (i - 90) % 252);
  gen->PictureWidth = 20;
  gen->PictureHeight = 10;
  // A fixed seed makes the dither, and with it the count below, the same in every run.
  SeedRunTimeRandom(3);
  MakeTwoColorTexture(*gen);
  // The texture has one column and one row more than PictureWidth and PictureHeight, 231 pixels
  // here.
  ASSERT_EQ(gen->Picture.Columns(), 21u);
  ASSERT_EQ(gen->Picture.Rows(), 11u);
  // Counts the pixels of colour 2. The bounds at the end are wide, more than 46 and fewer than 184
  // of 231, so they prove a mixture and not a ratio.
  int twos = 0;
  for (size_t x = 0; x < gen->Picture.Columns(); ++x) {
    std::span<const uint8_t> column = gen->Picture[x];
    for (uint8_t c : column) {
      ASSERT_TRUE(c == 1 || c == 2) << int(c);
      twos += c == 2;
    }
  }
  // Both colours remain in the dither.
  EXPECT_GT(twos, 21 * 11 / 5);
  EXPECT_LT(twos, 21 * 11 * 4 / 5);
}

}  // namespace
