#include <gtest/gtest.h>

#include <cstring>

#include "support/TestSupport.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// A generator whose palette entry i is (red i, green 255 - i, blue i / 2).
TSpriteGenerator PaletteGenerator() {
  TSpriteGenerator gen;
  for (int i = 0; i < 256; ++i)
    gen.Palette[i] = MakeRGBQuad(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2));
  return gen;
}

void FillTile(TSpriteTile& t, uint8_t colour) { std::memset(t.Pixels, colour, kTilePixels); }

std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t from, size_t n) {
  return std::vector<uint8_t>(v.begin() + static_cast<std::ptrdiff_t>(from),
                              v.begin() + static_cast<std::ptrdiff_t>(from + n));
}

// The PCX header of a picture 64 * frames wide, written out byte by byte.
std::vector<uint8_t> ExpectedPcxHeader(int frames) {
  std::vector<uint8_t> h(128, 0);
  const int right = 64 * frames - 1, line = 64 * frames;
  const uint8_t head[] = {10, 5, 1, 8, 0, 0, 0, 0, uint8_t(right & 0xFF), uint8_t(right >> 8), 63, 0, 144, 0, 144, 0};
  std::memcpy(h.data(), head, sizeof head);
  h[65] = 1;
  h[66] = static_cast<uint8_t>(line & 0xFF);
  h[67] = static_cast<uint8_t>(line >> 8);
  h[68] = 1;
  return h;
}

std::vector<uint8_t> ExpectedPcxPalette(const TSpriteGenerator& gen) {
  std::vector<uint8_t> p = {12};
  for (const TRGBQuad& q : gen.Palette) p.insert(p.end(), {q.Red, q.Green, q.Blue});
  return p;
}

// Pixel (x, y) of an uncompressed-pairs PCX image of the given width.
uint8_t PcxPixel(const std::vector<uint8_t>& pcx, int width, int x, int y) {
  size_t at = 128 + 2 * (static_cast<size_t>(y) * width + x);
  EXPECT_EQ(pcx[at], 0xC1);
  return pcx[at + 1];
}

}  // namespace

TEST(TileWriters, TileBmpExactBytes) {
  TSpriteGenerator gen = PaletteGenerator();
  gen.TileA = MakeTestTile(4);
  TByteWriter stream;
  stream.WriteString(std::string(9000, 'x'));  // earlier data is overwritten from position 0
  WriteTileBmp(gen, stream, 2);
  const std::vector<uint8_t>& b = stream.Bytes();
  ASSERT_EQ(b.size(), kTileBmpBytes);
  const std::vector<uint8_t> header = {
      'B', 'M', 0x36, 0x14, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0,  // size 5174, offset 1078
      40,  0,   0,    0,    64, 0, 0, 0, 64, 0, 0, 0,             // info size, width, height
      1,   0,   8,    0,    0, 0, 0, 0,                            // planes, bits, compression
      0,   0x10, 0,   0,                                           // image size 4096
      0,   0,   0,    0,    0, 0, 0, 0,                            // resolutions
      0,   1,   0,    0,    0, 1, 0, 0};                           // colours used and important 256
  EXPECT_EQ(Slice(b, 0, 54), header);
  for (int i = 0; i < 256; ++i) {
    const TRGBQuad& q = gen.Palette[i];
    ASSERT_EQ(Slice(b, 54 + 4 * i, 4), (std::vector<uint8_t>{q.Blue, q.Green, q.Red, 0}));
  }
  for (int row = 0; row < 64; ++row)
    ASSERT_EQ(std::memcmp(&b[1078 + (63 - row) * 64], gen.TileA.Pixels[row], 64), 0) << row;

  // which 1 is TileB; another which writes only the header and palette.
  gen.TileB = MakeTestTile(5);
  WriteTileBmp(gen, stream, 1);
  EXPECT_EQ(std::memcmp(&stream.Bytes()[1078], gen.TileB.Pixels[63], 64), 0);
  WriteTileBmp(gen, stream, 3);
  EXPECT_EQ(stream.Bytes().size(), kBmp8HeaderBytes);
  EXPECT_EQ(Slice(stream.Bytes(), 0, 54), header);
}

TEST(TileWriters, TilePcxExactBytes) {
  TSpriteGenerator gen = PaletteGenerator();
  FillTile(gen.TileB, 5);
  TByteWriter stream;
  stream.WriteU8(0xEE);  // the PCX goes at the current position
  WriteTilePcx(gen, stream, 1);
  std::vector<uint8_t> b(stream.Bytes().begin() + 1, stream.Bytes().end());
  ASSERT_EQ(b.size(), kTilePcxBytes);
  EXPECT_EQ(stream.Bytes()[0], 0xEE);
  EXPECT_EQ(Slice(b, 0, 128), ExpectedPcxHeader(1));
  for (int i = 0; i < 4096; ++i) {
    ASSERT_EQ(b[128 + 2 * i], 0xC1);
    ASSERT_EQ(b[129 + 2 * i], 5);
  }
  EXPECT_EQ(Slice(b, 128 + 8192, 769), ExpectedPcxPalette(gen));

  // Rows top to bottom, left to right, of TileA for which 2.
  gen.TileA = MakeTestTile(6);
  TByteWriter a;
  WriteTilePcx(gen, a, 2);
  EXPECT_EQ(PcxPixel(a.Bytes(), 64, 3, 0), gen.TileA.Pixels[0][3]);
  EXPECT_EQ(PcxPixel(a.Bytes(), 64, 0, 63), gen.TileA.Pixels[63][0]);
  // Another which: no pixel data.
  TByteWriter none;
  WriteTilePcx(gen, none, 0);
  EXPECT_EQ(none.Size(), 128u + 769u);
}

TEST(TileWriters, WaterStripSizesAndHeaders) {
  TSpriteGenerator gen = PaletteGenerator();
  for (bool high : {false, true}) {
    const int frames = high ? 14 : 7;
    TByteWriter s;
    WriteWaterStripPcx(gen, s, 1, high);
    ASSERT_EQ(s.Size(), WaterStripPcxBytes(frames));
    EXPECT_EQ(s.Size(), high ? 115585u : 58241u);
    EXPECT_EQ(Slice(s.Bytes(), 0, 128), ExpectedPcxHeader(frames));
    EXPECT_EQ(Slice(s.Bytes(), s.Size() - 769, 769), ExpectedPcxPalette(gen));
  }
}

TEST(TileWriters, WaterStripCyclesTheRings) {
  struct Case {
    bool high;
    uint8_t colour;
    std::vector<uint8_t> frames;  // colour of each frame
  };
  std::vector<Case> cases = {
      {false, 100, {100, 100, 102, 102, 104, 104, 106}},
      {false, 110, {110, 110, 110, 110, 110, 110, 110}},  // between the rings: never moves
      {false, 96, {96, 96, 98, 98, 100, 100, 102}},
      {false, 127, {125, 123, 123, 125, 125, 125, 123}},  // last ring after pairing: 123 123 125 125 125
      {false, 50, {50, 50, 50, 50, 50, 50, 50}},
      {true, 114, {114, 115, 116, 114, 115, 116, 114, 115, 116, 114, 115, 116, 114, 115}},
  };
  Case fourteen{true, 100, {}};
  for (int f = 0; f < 14; ++f) fourteen.frames.push_back(static_cast<uint8_t>(96 + (f + 4) % 14));
  cases.push_back(fourteen);
  EXPECT_EQ(fourteen.frames[0], 100);
  EXPECT_EQ(fourteen.frames[9], 109);
  EXPECT_EQ(fourteen.frames[10], 96);

  for (const Case& c : cases) {
    TSpriteGenerator gen;
    FillTile(gen.TileA, c.colour);
    gen.TileA.Pixels[0][0] = 1;  // the frame layout: column 64 f + x
    TByteWriter s;
    WriteWaterStripPcx(gen, s, 2, c.high);
    const int width = 64 * static_cast<int>(c.frames.size());
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE(testing::Message() << "colour " << int(c.colour) << " frame " << f);
      EXPECT_EQ(PcxPixel(s.Bytes(), width, 64 * static_cast<int>(f) + 5, 7), c.frames[f]);
      EXPECT_EQ(PcxPixel(s.Bytes(), width, 64 * static_cast<int>(f), 0), 1);
    }
  }
  // Another which leaves every frame 0.
  TSpriteGenerator gen;
  FillTile(gen.TileA, 100);
  TByteWriter s;
  WriteWaterStripPcx(gen, s, 0, false);
  EXPECT_EQ(PcxPixel(s.Bytes(), 448, 300, 30), 0);
}

TEST(TileWriters, PictureBmp) {
  TSpriteGenerator gen = PaletteGenerator();
  TByteWriter s;
  WritePictureBmp(gen, s);
  EXPECT_EQ(s.Size(), 0u);  // no picture loaded

  gen.PictureLoaded = 1;
  gen.PictureWidth = 68;
  gen.PictureHeight = 2;
  gen.BmpFileHeader = {0x4D42, 1214, 0, 0, 1078};
  gen.BmpInfoHeader = {40, 65, 2, 1, 8, 0, 136, 7, 9, 0, 0};
  gen.Picture.Assign(68, 2, 0);
  for (int x = 0; x < 68; ++x) {
    gen.Picture[x][0] = static_cast<uint8_t>(x);
    gen.Picture[x][1] = static_cast<uint8_t>(100 + x);
  }
  WritePictureBmp(gen, s);
  const std::vector<uint8_t>& b = s.Bytes();
  ASSERT_EQ(b.size(), 14u + 40u + 1024u + 2u * 68u);
  EXPECT_EQ(Slice(b, 0, 14), (std::vector<uint8_t>{'B', 'M', 0xBE, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0}));
  EXPECT_EQ(Slice(b, 14, 12), (std::vector<uint8_t>{40, 0, 0, 0, 65, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(Slice(b, 38, 8), (std::vector<uint8_t>{7, 0, 0, 0, 9, 0, 0, 0}));
  EXPECT_EQ(Slice(b, 54, 4), (std::vector<uint8_t>{0, 255, 0, 0}));
  EXPECT_EQ(b[1078], 100);       // the bottom row (y = 1) first
  EXPECT_EQ(b[1078 + 67], 167);
  EXPECT_EQ(b[1078 + 68], 0);    // then y = 0
  EXPECT_EQ(b[1078 + 68 + 67], 67);
}

TEST(TileWriters, PictureWrittenBackReadsBackTheSame) {
  // The loaded headers are written back, but saying what follows them: a
  // top-down file, a later header version or a short colour table would
  // otherwise come back upside down, shifted or with colours lost.
  const struct {
    std::string Name;
    uint32_t InfoSize;
    int32_t Height;
    uint32_t ColoursUsed;
  } cases[] = {{"plain", 40, 3, 0}, {"top-down", 40, -3, 0}, {"version 5 header", 124, 3, 0}, {"16 colours", 40, 3, 16}};
  for (const auto& c : cases) {
    TByteWriter file;
    TBitmapFileHeader fh{kBmpSignature, 0, 0, 0, 14 + c.InfoSize + 4 * (c.ColoursUsed ? c.ColoursUsed : 256)};
    TBitmapInfoHeader ih{c.InfoSize, 6, c.Height, 1, 8, 0, 0, 0, 0, c.ColoursUsed, 0};
    WriteBmpHeaders(file, fh, ih, {});
    file.Bytes().resize(14 + c.InfoSize);
    for (uint32_t i = 0; i < (c.ColoursUsed ? c.ColoursUsed : 256); ++i) file.WriteU32(0x010203 * i);
    for (int i = 0; i < 3 * 8; ++i) file.WriteU8(static_cast<uint8_t>(i * 7));
    PSpriteGenerator loaded = NewSpriteGenerator();
    TByteReader in(file.Bytes());
    ASSERT_EQ(ReadBmp256(*loaded, in), "") << c.Name;
    loaded->Palette[200] = MakeRGBQuad(1, 2, 3);  // palette fitting fills entries past the table
    TByteWriter written;
    WritePictureBmp(*loaded, written);
    PSpriteGenerator back = NewSpriteGenerator();
    TByteReader again(written.Bytes());
    ASSERT_EQ(ReadBmp256(*back, again), "") << c.Name;
    EXPECT_EQ(back->Picture, loaded->Picture) << c.Name;
    EXPECT_EQ(back->Palette, loaded->Palette) << c.Name;
    if (c.Name == "plain") {
      EXPECT_EQ(Slice(written.Bytes(), 14, 40), Slice(file.Bytes(), 14, 40));  // as it stands
    }
  }
}

TEST(TileWriters, FilesAreWrittenWholeOrNotAtAll) {
  TTempDir dir;
  TSpriteGenerator gen = PaletteGenerator();
  gen.TileA = MakeTestTile(1);
  ASSERT_EQ(SaveTileBmp(gen, dir.File("t.bmp"), 2), "");
  TByteWriter bmp;
  WriteTileBmp(gen, bmp, 2);
  EXPECT_EQ(ReadBytes(dir.File("t.bmp")), bmp.Bytes());
  ASSERT_EQ(SaveTilePcx(gen, dir.File("t.pcx"), 2), "");
  EXPECT_EQ(ReadBytes(dir.File("t.pcx")).size(), kTilePcxBytes);
  ASSERT_EQ(SaveWaterStripPcx(gen, dir.File("w.pcx"), 2, true), "");
  EXPECT_EQ(ReadBytes(dir.File("w.pcx")).size(), WaterStripPcxBytes(14));

  // A folder that does not exist: the failure is reported.
  EXPECT_NE(SaveTileBmp(gen, dir.File("missing/t.bmp"), 2), "");
  EXPECT_NE(SaveWaterStripPcx(gen, dir.File("missing/w.pcx"), 2, false), "");
  // No picture: no file, a failure, and an existing file stays.
  WriteBytes(dir.File("p.bmp"), {1, 2, 3});
  EXPECT_NE(SavePictureBmp(gen, dir.File("p.bmp")), "");
  EXPECT_EQ(ReadBytes(dir.File("p.bmp")), (std::vector<uint8_t>{1, 2, 3}));
}
