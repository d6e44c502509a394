// Golden table of the picture file writers of the platform layer.
#include <gtest/gtest.h>

#include "platform/ImageFiles.h"
#include "support/GoldenTable.h"

namespace {

// The expected strings in the golden table depend on these pixels and colours, so a change to
// either formula calls for new strings in the rows that use it.
TBitmap8 Picture8() {
  TBitmap8 b;
  b.Resize(37, 21);  // odd width
  // The cast keeps the low byte: at (20, 10) the value is 270 ^ 200 = 454, stored as 198.
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 37; ++x) b.At(x, y) = static_cast<uint8_t>((x * 7 + y * 13) ^ (x * y));
  // Blue wraps past entry 85: entry 100 has blue 300 - 256 = 44.
  for (int i = 0; i < 256; ++i) b.Palette[i] = MakeRGBQuad(uint8_t(i), uint8_t(255 - i), uint8_t(i * 3));
  return b;
}

TBitmapRGB PictureRGB() {
  TBitmapRGB b;
  b.Resize(45, 30);
  // No channel wraps here: red ends at 220, green at 232, and blue stays within 70..216.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 45; ++x) b.At(x, y) = RGBWord(uint8_t(x * 5), uint8_t(y * 8), uint8_t(128 + (x - y) * 2));
  return b;
}

}  // namespace

TEST(GoldenOutputs, PictureFiles) {
  ExpectGoldenRows({
      {"SavePNG8",
       [] { return WrittenFile("a.png", [](const std::string& d) { return SavePNG8(d + "a.png", Picture8()); }); },
       "865db3122d72d6a8"},
      {"SavePNGRGB",
       [] { return WrittenFile("a.png", [](const std::string& d) { return SavePNGRGB(d + "a.png", PictureRGB()); }); },
       "7646e01992e1bd9e"},
      {"SaveJPEG8 quality 90",
       [] { return WrittenFile("a.jpg", [](const std::string& d) { return SaveJPEG8(d + "a.jpg", Picture8(), 90); }); },
       "e11577f5fd0d3ff6"},
      {"SaveJPEGRGB quality 50",
       [] {
         return WrittenFile("a.jpg", [](const std::string& d) { return SaveJPEGRGB(d + "a.jpg", PictureRGB(), 50); });
       },
       "2356757500e07d41"},
  });
}
