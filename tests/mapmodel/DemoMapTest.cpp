// The demonstration map built from the sprite editor's tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "support/TestSupport.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// Draws every text as a filled box of 5 pixels a character by font height.
class TBoxTextDrawer : public ITextDrawer {
 public:
  void Measure(const std::string& text, const TFont& font, int& width, int& height) override {
    width = 5 * static_cast<int>(text.size());
    height = font.PixelHeight;
  }
  void Draw(TIndexedImage& image, int x, int y, const std::string& text, const TFont& font, uint8_t colour) override {
    int w = 0, h = 0;
    Measure(text, font, w, h);
    for (int i = std::max(x, 0); i < std::min(x + w, image.Width); ++i) {
      for (int j = std::max(y, 0); j < std::min(y + h, image.Height); ++j) image.At(i, j) = colour;
    }
  }
};

TEST(MakeTechnoDemoMap, WritesTheDemonstrationMap) {
  TTempDir dir;
  PSpriteGenerator gen = NewSpriteGenerator();
  gen->TileA = MakeTestTile(5);
  TPalette palette{};
  for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(i)] = MakeRGBQuad(i, 255 - i, 9);
  TBoxTextDrawer drawer;
  TFlagProgress progress;
  ASSERT_EQ(MakeTechnoDemoMap(*gen, 3, palette, dir.Path(), drawer, &progress), "");
  EXPECT_EQ(progress.Caption, "98 %");
  TKvoMap gm;
  ASSERT_EQ(LoadWRL(gm, dir.Path(), "DemoMap3.wrl"), "");
  EXPECT_EQ(gm.SpriteCount, 258);
  EXPECT_EQ(gm.Palette, palette);
  EXPECT_EQ(gm.Cell(0, 0), 0);
  EXPECT_EQ(gm.Cell(15, 15), 255);
  EXPECT_EQ(gm.Cell(16, 0), 207);
  EXPECT_EQ(gm.Cell(20 + 7, 20 + 3), gen->TileA.Pixels[3][7]);
  EXPECT_EQ(gm.Cell(111, 9), 256);
  EXPECT_EQ(gm.Cell(111, 72), 256);
  EXPECT_EQ(gm.Cell(5, 40), 257);
  EXPECT_EQ(gm.Cell(5, 41), 207);
  EXPECT_EQ(std::memcmp(gm.Sprites[256].Pixels, gen->TileA.Pixels, kTilePixels), 0);
  // Number tile 100: text 207 on background 100.
  std::set<uint8_t> colours(&gm.Sprites[100].Pixels[0][0], &gm.Sprites[100].Pixels[0][0] + kTilePixels);
  EXPECT_EQ(colours, (std::set<uint8_t>{100, 207}));
  // Minimap: the text box (measured in the default font, drawn 15 high) on white, TileA in the middle.
  int w = 5 * 12;  // "TechnoDemo#3"
  EXPECT_EQ(gm.Minimap[static_cast<size_t>(16 * kMapSize + 66 - w / 2 + 1)], 103);
  EXPECT_EQ(gm.Minimap[static_cast<size_t>(2 * kMapSize + 2)], 160);
  EXPECT_EQ(gm.Minimap[static_cast<size_t>((30 + 5) * kMapSize + 30 + 6)], gen->TileA.Pixels[5][6]);
}

}  // namespace
