// The map text with Qt's fonts on the offscreen platform: hard-edged glyphs,
// outlined, stamped into the last cells of the bottom row.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>
#include <set>

#include "generator/QKvoGMapGenerator.h"
#include "platform/qt/QtInterfaces.h"

namespace {

class TQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_generator_qt";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> app_;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

// A w x h map of one plain tile (colour 7).
std::unique_ptr<TMapGenerator> MakePlainMap(int32_t w, int32_t h) {
  auto gen = NewMapGenerator();
  gen->Width = static_cast<uint16_t>(w);
  gen->Height = static_cast<uint16_t>(h);
  genmapitem item;
  std::memset(&item.Key, 0, sizeof item.Key);
  item.Tile = EmptySpriteTile();
  std::memset(item.Tile.Pixels, 7, sizeof item.Tile.Pixels);
  item.ClassMask = item.Tile;
  item.State = kItemDone;
  AppendItem(*gen, std::move(item));
  gen->TileGrid.assign(static_cast<size_t>(w) * h, 0);
  return gen;
}

}  // namespace

TEST(QtTextDrawer, DrawsHardEdgedGlyphs) {
  TQtTextDrawer drawer;
  ITextDrawer::TFont font;
  font.Bold = true;
  font.PixelHeight = 20;
  int w = 0, h = 0;
  drawer.Measure("Map 1", font, w, h);
  EXPECT_GT(w, 20);
  EXPECT_GE(h, 14);
  TIndexedImage image;
  image.Width = 128;
  image.Height = 64;
  image.Pixels.assign(128 * 64, 0);
  drawer.Draw(image, 4, 4, "Map 1", font, 9);
  std::set<uint8_t> values(image.Pixels.begin(), image.Pixels.end());
  EXPECT_EQ(values, (std::set<uint8_t>{0, 9}));  // no anti-aliased shades
  // Drawing partly outside the picture stays inside it.
  drawer.Draw(image, 120, 60, "Map 1", font, 9);
}

TEST(QtTextDrawer, MapTextGetsOutlineInTheBottomRight) {
  TQtTextDrawer drawer;
  for (uint8_t large : {0, 1}) {
    auto gen = MakePlainMap(12, 10);
    gen->MapText = "Quillarn";
    gen->LargeFont = large;
    StampMapText(*gen, drawer);
    const uint16_t last = gen->TileGrid[9 * 12 + 11];
    ASSERT_NE(last, 0);
    std::set<uint8_t> colours;
    for (int32_t column = 0; column < 12; ++column) {
      const TSpriteTile& t = gen->Items[gen->TileGrid[9 * 12 + column]].Tile;
      colours.insert(&t.Pixels[0][0], &t.Pixels[0][0] + 4096);
    }
    EXPECT_EQ(colours, (std::set<uint8_t>{7, 100, 160})) << "large " << int(large);
    for (int32_t row = 0; row < 9; ++row) EXPECT_EQ(gen->TileGrid[row * 12], 0);
  }
}
