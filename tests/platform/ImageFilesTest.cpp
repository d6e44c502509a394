/*
 * Saves small computed pictures as PNG and JPEG, loads them back and compares them with the
 * source. The save and load calls return an error text, so an empty string means success. PNG has
 * to come back exact, while JPEG is held to a largest channel difference. The row forms take their
 * pixels from a callback, which can also end the save by returning false or throwing. Each test
 * works in a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include "platform/FileUtils.h"
#include "platform/ImageFiles.h"
#include "support/ImageDecode.h"
#include "support/TestSupport.h"

namespace {

TBitmap8 MakePicture8(int w, int h) {
  TBitmap8 b;
  b.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.At(x, y) = static_cast<uint8_t>((x * 7 + y * 13) ^ (x * y));
  for (int i = 0; i < 256; ++i)
    b.Palette[i] = MakeRGBQuad(uint8_t(i), uint8_t(255 - i), uint8_t(i * 3));
  return b;
}

// A smooth colour picture, the kind JPEG keeps close.
TBitmapRGB MakeSmoothRGB(int w, int h) {
  TBitmapRGB b;
  b.Resize(w, h);
  // Multiplying before dividing keeps red and green below 255: at width 96 the last column has red
  // 95 * 255 / 96 = 252.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.At(x, y) = RGBWord(uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(128 + (x - y) / 4));
  return b;
}

}  // namespace

TEST(ImageFiles, PalettedPngKeepsIndexesAndPalette) {
  TTempDir dir;
  const TBitmap8 picture = MakePicture8(37, 21);  // odd width: no row padding leaks in
  ASSERT_EQ(SavePNG8(dir.File("a.png"), picture), "");
  TBitmap8 back;
  ASSERT_EQ(LoadPNG8(dir.File("a.png"), back), "");
  EXPECT_EQ(back.Width, 37);
  EXPECT_EQ(back.Height, 21);
  EXPECT_EQ(back.Pixels, picture.Pixels);
  EXPECT_EQ(back.Palette, picture.Palette);
}

TEST(ImageFiles, RgbPngIsExact) {
  TTempDir dir;
  TBitmapRGB picture = MakeSmoothRGB(50, 30);
  picture.At(3, 4) = 0xFFFFFF;
  // The three channels differ, so a channel order changed on one side only would show.
  picture.At(0, 0) = 0x123456;
  ASSERT_EQ(SavePNGRGB(dir.File("b.png"), picture), "");
  TBitmapRGB back;
  ASSERT_EQ(LoadPNGRGB(dir.File("b.png"), back), "");
  EXPECT_EQ(back.Pixels, picture.Pixels);
}

TEST(ImageFiles, JpegDecodesCloseToThePictureAndFollowsQuality) {
  TTempDir dir;
  const TBitmapRGB picture = MakeSmoothRGB(96, 64);
  ASSERT_EQ(SaveJPEGRGB(dir.File("hi.jpg"), picture, 95), "");
  ASSERT_EQ(SaveJPEGRGB(dir.File("lo.jpg"), picture, 10), "");
  TBitmapRGB back;
  ASSERT_EQ(LoadJPEGRGB(dir.File("hi.jpg"), back), "");
  EXPECT_LE(MaxChannelDifference(back, picture), 12);
  // Both files hold the same picture, so only the quality can make the sizes differ.
  EXPECT_LT(FileSize(dir.File("lo.jpg")), FileSize(dir.File("hi.jpg")));

  // An 8-bit picture goes through its palette.
  TBitmap8 flat;
  // The third argument fills the picture with index 5, so palette entry 5 alone decides the colour
  // that is compared.
  flat.Resize(40, 24, 5);
  flat.Palette[5] = MakeRGBQuad(200, 40, 90);
  ASSERT_EQ(SaveJPEG8(dir.File("p.jpg"), flat, 90), "");
  ASSERT_EQ(LoadJPEGRGB(dir.File("p.jpg"), back), "");
  EXPECT_LE(MaxChannelDifference(back, ExpandToRGB(flat)), 6);
}

TEST(ImageFiles, RowFormsPullEveryRowOnceTopFirst) {
  TTempDir dir;
  const TBitmap8 picture = MakePicture8(20, 9);
  for (int format = 0; format < 2; ++format) {
    // Declared inside the loop, so each format starts with an empty list.
    std::vector<int> asked;
    auto rows = [&](int y, uint8_t* row) {
      asked.push_back(y);
      // Rows lie one after another without padding: row 8 starts at pixel 160 and ends at 180, the
      // size of the picture.
      std::copy_n(&picture.Pixels[size_t(y) * 20], 20, row);
      return true;
    };
    const std::string path = dir.File(format ? "r.jpg" : "r.png");
    ASSERT_EQ(format ? SaveJPEG8Rows(path, 20, 9, picture.Palette, 80, rows)
                     : SavePNG8Rows(path, 20, 9, picture.Palette, rows),
              "");
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  }
  TBitmap8 back;
  // Only the PNG is compared pixel by pixel, since JPEG is lossy.
  ASSERT_EQ(LoadPNG8(dir.File("r.png"), back), "");
  EXPECT_EQ(back.Pixels, picture.Pixels);
}

TEST(ImageFiles, FailuresAreReportedAndKeepThePreviousFile) {
  TTempDir dir;
  const std::string path = dir.File("keep.png");
  WriteBytes(path, {1, 2, 3});
  const TBitmapRGB picture = MakeSmoothRGB(16, 16);
  // Rows 0 to 4 are delivered; row 5 is copied too, but the false returned with it ends the save.
  auto stopAtRow5 = [&](int y, uint32_t* row) {
    std::copy_n(&picture.Pixels[size_t(y) * 16], 16, row);
    return y < 5;
  };
  // The return type is spelled out because a body that only throws would be deduced as void. The
  // exception has to come back as an error text, not leave the save call.
  auto throwing = [&](int, uint32_t*) -> bool { throw std::runtime_error("x"); };
  EXPECT_NE(SavePNGRGBRows(path, 16, 16, stopAtRow5), "");
  EXPECT_NE(SaveJPEGRGBRows(path, 16, 16, 75, stopAtRow5), "");
  EXPECT_NE(SaveJPEGRGBRows(path, 16, 16, 75, throwing), "");
  EXPECT_NE(SavePNGRGB(path, TBitmapRGB{}), "");
  TBitmap8 mismatched;
  // The sizes are set without Resize, so the picture claims 16 pixels and holds none.
  mismatched.Width = 4;
  mismatched.Height = 4;  // no pixels
  EXPECT_NE(SavePNG8(path, mismatched), "");
  // JPEG stores its sizes in 16 bits, so a width of 70000 cannot be written. With two rows the
  // callback would not refuse, so the error has to come from the size.
  EXPECT_NE(SaveJPEGRGBRows(path, 70000, 2, 75, stopAtRow5), "");
  // The failed saves above all aimed at this one path, so a single look at its bytes covers them.
  EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ListFiles(dir.Path(), "*").size(), 1u);  // no temporary file left

  const std::string err = SavePNGRGB(dir.File("no/such/folder/x.png"), picture);
  EXPECT_NE(err.find("x.png"), std::string::npos) << err;
}
