// What the tileset page works out without its window: the sprite under a
// point of the sprite sheet, colour numbers, the class of an added sprite,
// free palette entries and the obstacle picture's budget.
#include <gtest/gtest.h>

#include "mainwindow/TilesetTools.h"

namespace {

// The sheet has three columns, and sprites repeat every 65 pixels both ways. Point (129, 129) is
// column 1, row 1, so sprite 1 * 3 + 1 = 4; x = 195 would be column 3 and names none. The last row
// reaches 2000000000 / 65 = 30769230, times 3 plus 2 = 92307692, without overflow.
TEST(TilesetTools, ThePointsOfTheSpriteSheetNameTheirSprites) {
  const struct {
    int32_t X, Y, Sprite;
  } rows[] = {{0, 0, 0},     {64, 64, 0},  {65, 0, 1},     {129, 129, 4}, {194, 64, 2},
              {195, 0, -1},  {10, 130, 6}, {-1, 0, -1},    {0, -65, -1},  {194, 2000000000, 92307692}};
  for (const auto& r : rows) EXPECT_EQ(MapSpriteAt(r.X, r.Y), r.Sprite) << r.X << "," << r.Y;
}

TEST(TilesetTools, ColourNumbersOutsideTheByteRangeAreNone) {
  const struct {
    const char* Text;
    int Colour;  // -1: none
  } rows[] = {{"0", 0}, {"255", 255}, {"44", 44}, {"12a", 12}, {"", 0}, {"EditBox20", 20},
              {"256", -1}, {"300", -1}, {"-1", -1}, {"99999999999", -1}};
  // Text around the digits is passed over and empty text counts as 0, but a number outside 0 to
  // 255 gives no colour: 256 must not wrap to 0.
  for (const auto& r : rows) {
    const std::optional<uint8_t> c = ColourNumber(r.Text);
    EXPECT_EQ(c ? int{*c} : -1, r.Colour) << r.Text;
  }
}

// The cases fix the order green beach, black beach, water, beach, land, where a later checked
// radio overrides an earlier one. Land gives 0, the same as no radio at all.
TEST(TilesetTools, TheLastCheckedClassRadioInTheirOrderWins) {
  const struct {
    TClassRadios Radios;
    uint8_t Class;
  } rows[] = {
      {{}, 0},
      {{.GreenBeach = true}, 5},
      {{.BlackBeach = true, .GreenBeach = true}, 4},
      {{.Water = true, .BlackBeach = true}, 1},
      {{.Water = true, .Beach = true}, 2},
      {{.Beach = true, .Land = true}, 0},
  };
  for (const auto& r : rows) EXPECT_EQ(AddedSpriteClass(r.Radios), r.Class);
}

TEST(TilesetTools, FreeEntriesAreThoseWithFourZeroBytes) {
  TPalette palette{};
  EXPECT_EQ(FreePaletteEntries(palette), 256);
  palette[3] = MakeRGBQuad(0, 0, 1);
  // Entry 4 stays black, yet its Reserved byte makes it used; together with entry 3 that leaves
  // 256 - 2 = 254.
  palette[4].Reserved = 1;
  EXPECT_EQ(FreePaletteEntries(palette), 254);
  EXPECT_EQ(PaletteReportText(254, 0),
            "Начальная палитра - 254 цветов свободно\r\nИзмененная палитра (+3 цвета окраски) - 0 цветов свободно");
}

// The limit is on the number of cells, 64 * 64 = 4096, and not on either side: 16 * 255 = 4080
// fits, 17 * 255 = 4335 does not, and an empty picture fits.
TEST(TilesetTools, TheObstaclePictureIsDrawnUpTo64By64Cells) {
  EXPECT_TRUE(ObstaclePictureFits(64, 64));
  EXPECT_TRUE(ObstaclePictureFits(16, 255));
  EXPECT_FALSE(ObstaclePictureFits(17, 255));
  EXPECT_FALSE(ObstaclePictureFits(255, 255));
  EXPECT_TRUE(ObstaclePictureFits(0, 255));
}

}  // namespace
