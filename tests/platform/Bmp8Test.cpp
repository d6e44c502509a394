// The BMP unit: the 8-bit writer's bytes, and the header and 8-bit readers
// on good, top-down, later-version and damaged files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Bmp8.h"
#include "platform/FileUtils.h"
#include "support/BmpFiles.h"
#include "support/TestSupport.h"

namespace {

// Low byte first: 1078 is 0x0436 and is written as 36 04.
void Put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); }
void Put32(std::vector<uint8_t>& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// Pixel (x, y) is 10 * y + x + 1, never 0 at the sizes used here, so a pixel can't be mistaken for
// row padding. The palette fills all four channels, so a swapped or dropped one shows.
TBitmap8 Picture(int w, int h) {
  TBitmap8 b;
  b.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.At(x, y) = static_cast<uint8_t>(10 * y + x + 1);
  for (int i = 0; i < 256; ++i) b.Palette[i] = TRGBQuad{uint8_t(i), uint8_t(255 - i), uint8_t(i / 3), uint8_t(i % 2)};
  return b;
}

}  // namespace

TEST(Bmp8, WriterLaysOutHeadersPaletteAndPaddedRowsBottomUp) {
  const TBitmap8 pic = Picture(5, 2);
  TByteWriter out;
  out.WriteU8(0xEE);  // written pictures are appended
  WriteBmp8(out, pic);
  const std::vector<uint8_t>& b = out.Bytes();
  std::vector<uint8_t> expected = {0xEE, 'B', 'M'};
  // 1078 is 14 + 40 bytes of headers and 256 * 4 of palette. The 16 is two rows of 5 pixels, each
  // padded to 8. Both count from the picture's own start, not from the 0xEE byte before it.
  Put32(expected, 1078 + 16);
  Put32(expected, 0);
  Put32(expected, 1078);
  for (uint32_t v : {40u, 5u, 2u}) Put32(expected, v);
  Put16(expected, 1);
  Put16(expected, 8);
  for (uint32_t v : {0u, 16u, 0u, 0u, 256u, 256u}) Put32(expected, v);
  for (const TRGBQuad& q : pic.Palette) expected.insert(expected.end(), {q.Blue, q.Green, q.Red, q.Reserved});
  // The bottom row is stored first, and three zero bytes fill each row of 5 up to a multiple of
  // four.
  for (int y : {1, 0}) {
    for (int x = 0; x < 5; ++x) expected.push_back(pic.At(x, y));
    expected.insert(expected.end(), 3, 0);
  }
  EXPECT_EQ(b, expected);

  TTempDir dir;
  ASSERT_EQ(SaveBmp8(dir.File("p.bmp"), pic), "");
  EXPECT_EQ(ReadBytes(dir.File("p.bmp")), std::vector<uint8_t>(expected.begin() + 1, expected.end()));
  TBitmap8 empty;
  // A picture without a size has to be refused before the existing file is opened for writing.
  EXPECT_NE(SaveBmp8(dir.File("p.bmp"), empty), "");
  EXPECT_EQ(ReadBytes(dir.File("p.bmp")).size(), expected.size() - 1);  // the earlier file stays
}

TEST(Bmp8, WhatTheWriterWritesTheReaderReadsBack) {
  // The widths 1, 3, 4 and 65 need 3, 1, 0 and 3 bytes of padding.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 4}, std::pair{4, 2}, std::pair{65, 3}}) {
    const TBitmap8 pic = Picture(w, h);
    TByteWriter out;
    WriteBmp8(out, pic);
    TBitmap8 back;
    ASSERT_EQ(ReadBmp8(out.Bytes(), back), "") << w;
    EXPECT_EQ(back.Width, w);
    EXPECT_EQ(back.Height, h);
    EXPECT_EQ(back.Pixels, pic.Pixels) << w;
    EXPECT_EQ(back.Palette, pic.Palette) << w;
  }
}

TEST(Bmp8, LayoutOfTopDownLaterVersionAndTrueColourFiles) {
  // A negative height marks a file stored from the top row down.
  auto spec = [](int32_t w, int32_t h, uint16_t bits, uint32_t infoSize, uint32_t colours) {
    TBmpSpec s;
    s.Width = w, s.Height = h, s.BitCount = bits, s.InfoSize = infoSize, s.ColoursUsed = colours;
    return s;
  };
  // RowBytes rounds up to a multiple of four: 3 pixels of 24 bits are 9 bytes and take 12. TableAt
  // is 14 plus the info header, so 124 gives 138. A colour count of 0 means 256 entries at 8 bits
  // and none at 24.
  const struct {
    TBmpSpec Spec;
    bool TopDown;
    uint64_t RowBytes, TableAt, Entries;
  } cases[] = {
      {spec(5, 2, 8, 40, 0), false, 8, 54, 256},
      {spec(5, -2, 8, 40, 16), true, 8, 54, 16},
      {spec(3, 2, 8, 124, 0), false, 4, 138, 256},  // a version-5 header
      {spec(3, 2, 24, 40, 0), false, 12, 54, 0},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> file = MakeBmp(c.Spec);
    TBmpLayout b;
    ASSERT_EQ(ReadBmpHeaders(file, b), "");
    EXPECT_EQ(b.TopDown, c.TopDown);
    // Rows is 2 for a height of -2 as well; the sign is kept only in TopDown.
    EXPECT_EQ(b.Rows, 2);
    EXPECT_EQ(b.RowBytes, c.RowBytes);
    EXPECT_EQ(b.TableAt, c.TableAt);
    EXPECT_EQ(b.TableEntries, c.Entries);
    // The pixel data is the last thing in these files, so a correct end is the file's size.
    EXPECT_EQ(b.PixelsEnd, file.size());
    ASSERT_EQ(CheckBmpLayout(file, b), "");
    EXPECT_EQ(b.Row(file, 0)[1], 1);   // picture row 0, whichever way it is stored
    EXPECT_EQ(b.Row(file, 1)[2], 12);
  }
  // The 8-bit reader of a top-down file with 16 colours.
  TBitmap8 pic;
  ASSERT_EQ(ReadBmp8(MakeBmp(spec(5, -2, 8, 40, 16)), pic), "");
  // Column 4 of row 1 in the made file holds 10 * 1 + 4.
  EXPECT_EQ(pic.At(4, 1), 14);
  EXPECT_EQ(pic.Palette[15], (TRGBQuad{15, 240, 7, 0}));
  // Entries past the 16 in the file are left as default colours, not filled with the bytes that
  // follow the table.
  EXPECT_EQ(pic.Palette[16], TRGBQuad{});
}

TEST(Bmp8, DamagedAndForeignFilesAreRefusedBeforeAPixelIsRead) {
  const std::string notBmp = kNot256ColorBmp;
  // Change damages one thing in a good file, so the message can be traced to that one field.
  struct TCase {
    std::string Name;
    std::function<void(std::vector<uint8_t>&)> Change;
    std::string Message;  // a prefix of what ReadBmp8 says
  };
  // The offsets are those of a 40-byte info header that starts at 14. The lowest height,
  // 0x80000000, has no positive counterpart in 32 bits, so it counts as no size. The width
  // 0x7FFFFFFF would overflow a signed 32-bit value once rounded up to a multiple of four.
  const TCase cases[] = {
      {"shorter than the headers", [](auto& b) { b.resize(53); }, notBmp},
      {"no signature", [](auto& b) { b[1] = 'N'; }, notBmp},
      {"core header", [](auto& b) { PutU32(&b[14], 12); }, notBmp},
      {"header past the end", [](auto& b) { PutU32(&b[14], 5000); }, notBmp},
      {"24 bits", [](auto& b) { PutU16(&b[28], 24); }, notBmp},
      {"compressed", [](auto& b) { PutU32(&b[30], 1); }, notBmp},
      {"no width", [](auto& b) { PutU32(&b[18], 0); }, "Damaged BMP file: the picture has no size"},
      {"negative width", [](auto& b) { PutU32(&b[18], uint32_t(-5)); }, "Damaged BMP file: the picture has no size"},
      {"no height", [](auto& b) { PutU32(&b[22], 0); }, "Damaged BMP file: the picture has no size"},
      {"lowest height", [](auto& b) { PutU32(&b[22], 0x80000000u); }, "Damaged BMP file: the picture has no size"},
      {"300 colours", [](auto& b) { PutU32(&b[46], 300); }, "Damaged BMP file: more than 256"},
      {"colour table cut", [](auto& b) { b.resize(54 + 1000); }, "Damaged BMP file: the colour table"},
      {"pixels inside the headers", [](auto& b) { PutU32(&b[10], 20); }, "Damaged BMP file: the pixel data starts"},
      {"pixels inside the colour table", [](auto& b) { PutU32(&b[10], 1000); },
       "Damaged BMP file: the pixel data starts"},
      {"pixels past the end", [](auto& b) { PutU32(&b[10], 1u << 31); }, "Damaged BMP file: the pixel data does"},
      {"last row cut", [](auto& b) { b.pop_back(); }, "Damaged BMP file: the pixel data does"},
      {"huge width", [](auto& b) { PutU32(&b[18], 0x7FFFFFFF); }, "Damaged BMP file: the pixel data does"},
      {"huge height", [](auto& b) { PutU32(&b[22], 0x7FFFFFFF); }, "Damaged BMP file: the pixel data does"},
  };
  for (const TCase& c : cases) {
    std::vector<uint8_t> file = MakeBmp(TBmpSpec{});
    c.Change(file);
    // Filled beforehand so that a refused read can be seen to leave the caller's picture as it
    // was.
    TBitmap8 pic = Picture(2, 2);
    const std::string err = ReadBmp8(file, pic);
    // Only the start is compared, so the rest of a message may change; the failure text prints it
    // whole.
    EXPECT_EQ(err.substr(0, c.Message.size()), c.Message) << c.Name << ": " << err;
    EXPECT_EQ(pic.Width, 2) << c.Name;  // untouched
  }
  // The header reader alone says what kind of file it is not.
  TBmpLayout b;
  EXPECT_EQ(ReadBmpHeaders(std::vector<uint8_t>(10, 'B'), b).substr(0, 10), "Not a BMP ");
  std::vector<uint8_t> core = MakeBmp(TBmpSpec{});
  // A 12-byte header gets its own message here, where ReadBmp8 gives one message for every file
  // that isn't a plain 8-bit BMP.
  PutU32(&core[14], 12);
  EXPECT_EQ(ReadBmpHeaders(core, b).substr(0, 16), "Unsupported BMP ");
}
