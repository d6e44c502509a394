#pragma once
// A text drawer for tests that need no fonts: every text is one solid box,
// 9 x 14 pixels a character at a font height of 20 pixels, scaled with the
// font's pixel height.
#include "platform/Interfaces.h"

class TBoxText : public ITextDrawer {
 public:
  void Measure(const std::string& text, const TFont& font, int& width, int& height) override {
    width = static_cast<int>(text.size()) * 9 * font.PixelHeight / 20;
    height = 14 * font.PixelHeight / 20;
  }
  void Draw(TIndexedImage& image, int x, int y, const std::string& text, const TFont& font, uint8_t colour) override {
    int w, h;
    Measure(text, font, w, h);
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (i >= 0 && j >= 0 && i < image.Width && j < image.Height) image.At(i, j) = colour;
  }
};
