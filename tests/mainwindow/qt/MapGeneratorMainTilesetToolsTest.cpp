// The tileset page's tools used as a user uses them: the sprite editor
// with its colour commands and mouse, the class radios of the adds, the map
// sprites box, the tileset view's pick and delete, the obstacle editor's
// clicks, picture import with its pick radios, the palette report, the
// shared-sprites report, what the page's boxes paint, and the tools that
// wait while a long command works on their data.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <set>

#include "mainwindow/TilesetTools.h"
#include "mainwindow/qt/TilesetPageFixture.h"
#include "platform/Bmp8.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "support/BmpFiles.h"
#include "support/TilesetSupport.h"

namespace {

using SpriteEditor = TTilesetPageTest;
using TilesetView = TTilesetPageTest;
using ObstacleClicks = TTilesetPageTest;
using PictureImport = TTilesetPageTest;
using PageReports = TTilesetPageTest;
using PagePaint = TTilesetPageTest;
using PageWhileBusy = TTilesetPageTest;

// Only the pixels count here: two tiles with a different Pass or Animate still compare equal, so
// the tests look at those fields separately. The sizeof covers the whole tile because Pixels is an
// array member; with a pointer it would cover a few bytes only.
bool SameTile(const TSpriteTile& a, const TSpriteTile& b) {
  return std::memcmp(a.Pixels, b.Pixels, sizeof(a.Pixels)) == 0;
}

// Scans the whole tile and stops at the first hit, so a false result means that not one pixel of
// the colour is left. The tests rely on this after a colour was removed.
bool HasColour(const TSpriteTile& t, int colour) {
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x)
      if (t.Pixels[y][x] == colour) return true;
  return false;
}

// A tile of two colours: left half a, right half b.
TSpriteTile TwoColourTile(uint8_t a, uint8_t b, uint8_t pass) {
  // MakeTestTile supplies the fields other than the pixels, the pass among them; each pixel is
  // then overwritten, so its own pattern never shows. The halves meet at x = 32, which makes
  // column 31 colour a and column 32 colour b.
  TSpriteTile t = MakeTestTile(1, pass);
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x) t.Pixels[y][x] = x < 32 ? a : b;
  return t;
}

// qRgb gives an opaque colour, alpha 255, so the result can be compared directly with the value
// QImage::pixel returns for a painted box.
QRgb Rgb(const TRGBQuad& q) { return qRgb(q.Red, q.Green, q.Blue); }

// Copies only the part that bitmap and tile have in common. A smaller bitmap leaves the rest of
// the tile as EmptySpriteTile made it, and a larger one is cut off at kTileSize.
TSpriteTile TileOfBitmap(const TBitmap8& b) {
  TSpriteTile t = EmptySpriteTile();
  for (int y = 0; y < kTileSize && y < b.Height; ++y)
    for (int x = 0; x < kTileSize && x < b.Width; ++x) t.Pixels[y][x] = b.At(x, y);
  return t;
}

// ---------------------------------------------------------------- sprite editor

TEST_F(SpriteEditor, CalcLoadsTheMapSpriteAndTicksTheRadioOfItsPass) {
  TMainForm& f = OpenWithStarter();
  Type(f.SpriteNumberEdit, "1");
  SendClick(f.SpriteCountButton);  // no map: nothing
  // The editor's bitmap is made with the first sprite that loads, so without a map it must stay
  // null even though a number was typed.
  EXPECT_EQ(Globals.SpriteEditorBitmap, nullptr);
  const TKvoMap& map = LoadMap(6);  // passes 0, 1, 2, 3, 0, 1
  // The rows run in this order on the same form, and each refused number depends on the row before
  // it. "5a" counts as 5, so the text is read up to the first character that is no digit; 99 lies
  // past the 6 sprites of the map.
  const struct {
    const char* Number;
    QRadioButton* Radio;  // null: none of the four
    int Sprite;           // -1: the sprite before stays
  } rows[] = {{"0", f.ClassLandRadio, 0},     {"1", f.ClassWaterRadio, 1}, {"2", f.ClassBeachRadio, 2},
              {"3", f.ClassMountainRadio, 3}, {"5a", f.ClassWaterRadio, 5}, {"99", nullptr, -1},
              {"-1", nullptr, -1},            {"4", f.ClassLandRadio, 4}};
  // Holds the last sprite that loaded. After "5a" it is 5, and the rows "99" and "-1" leave it at
  // 5, so the comparison below proves that a refused number keeps the editor's tile.
  int shown = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Number);
    // Checking a fifth radio first clears the other four. An accepted row must then tick its own
    // radio, and a refused row must leave all four unchecked, which is what a null Radio expects.
    f.ClassGreenBeachRadio->setChecked(true);
    Type(f.SpriteNumberEdit, row.Number);
    // Calc, or a key released in the number edit.
    if (row.Sprite % 2 == 0) {
      SendClick(f.SpriteCountButton);
    } else {
      // The odd sprites come this way and so do both refused rows, because -1 % 2 is -1 in C++ and
      // not 0. The text is already in the edit; the released key only triggers the reading and
      // adds no digit.
      QKeyEvent up(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier);
      QCoreApplication::sendEvent(f.SpriteNumberEdit, &up);
    }
    if (row.Sprite >= 0) shown = row.Sprite;
    const TSpriteGenerator& gen = *Globals.SpriteGenerator;
    EXPECT_TRUE(SameTile(gen.TileA, map.Sprites[static_cast<size_t>(shown)]));
    for (QRadioButton* r : {f.ClassLandRadio, f.ClassWaterRadio, f.ClassBeachRadio, f.ClassMountainRadio})
      EXPECT_EQ(r->isChecked(), r == row.Radio) << r->objectName().toStdString();
    ASSERT_NE(Globals.SpriteEditorBitmap, nullptr);
    // The two sides take their coordinates in opposite order: At(x, y) on the bitmap, Pixels[y][x]
    // on the tile. The unequal values 7 and 9 would reveal a picture turned over its diagonal.
    EXPECT_EQ(Globals.SpriteEditorBitmap->At(7, 9), gen.TileA.Pixels[9][7]);
    EXPECT_EQ(Globals.SpriteEditorBitmap->Palette, map.Palette);
    // The list shows one row per colour that occurs, not per pixel, so the expected count is the
    // size of a set filled from the whole tile.
    std::set<int> colours;
    for (int i = 0; i < kTilePixels; ++i) colours.insert(gen.TileA.Pixels[i / kTileSize][i % kTileSize]);
    EXPECT_EQ(f.SpriteColourList->topLevelItemCount(), static_cast<int>(colours.size()));
    EXPECT_EQ(StillPictureOf(f.MixPreviewBox).size(), QSize(64, 64));
  }
}

TEST_F(SpriteEditor, ColourZeroAndNumbersOutsideTheByteRangeChangeNothing) {
  TMainForm& f = OpenWithStarter();
  TKvoMap& map = LoadMap(2);
  // The sprite is replaced in the map before it is loaded into the editor. Editing works on the
  // generator's TileA, so a change here after the click would not show up until the next load.
  map.Sprites[0] = TwoColourTile(44, 200, 0);
  Type(f.SpriteNumberEdit, "0");
  SendClick(f.SpriteCountButton);
  f.ClassWaterRadio->setChecked(true);
  const TSpriteGenerator& gen = *Globals.SpriteGenerator;
  std::vector<TSRCBitmap>& water = Current().WaterList;
  const size_t sprites = water.size();
  // "300" would act on colour 44 as a byte; 0 is the blank colour.
  for (const char* ignored : {"300", "0", "-212"}) {
    // Each of the three texts goes through all four commands that take a colour number. As a byte,
    // 300 - 256 and -212 + 256 both give 44, a colour the tile really has, so a number cut down to
    // a byte would visibly remove it.
    SCOPED_TRACE(ignored);
    for (QPushButton* b : {f.ColourToTilesetButton, f.ColourToLastButton}) {
      Type(f.ColourIndexEdit, ignored);
      SendClick(b);
    }
    // Typed again so that the press below starts from the same text whatever the two buttons did
    // to the edit.
    Type(f.ColourIndexEdit, ignored);
    // The point (3, 3) lies on cell (1, 1), which has colour 44, yet 44 must survive. The press
    // therefore takes its colour from the edit and not from the pixel under the pointer.
    Press(f.SpriteEditBox, 3, 3, Qt::LeftButton);  // removes the colour shown
    Type(f.ColourFromEdit, ignored);
    Type(f.ColourToEdit, "7");
    DoCommand(f, "button77");
    EXPECT_EQ(water.size(), sprites);
    EXPECT_TRUE(HasColour(gen.TileA, 44));
    EXPECT_TRUE(HasColour(gen.TileA, 200));
  }
  // A colour as a new mix sprite, then into the last one; each leaves the sprite.
  Type(f.ColourIndexEdit, "44");
  SendClick(f.ColourToTilesetButton);
  ASSERT_EQ(water.size(), sprites + 1);
  EXPECT_EQ(water.back().Kind, kSpriteMix);
  // Entry 0 of a new mix is the blank colour 0 with weight 1, and the added colour takes the
  // remaining 255 of the 256 parts.
  EXPECT_EQ(std::vector<uint8_t>(water.back().Colors.begin(), water.back().Colors.end()),
            (std::vector<uint8_t>{0, 44}));
  EXPECT_EQ(std::vector<uint16_t>(water.back().Weights.begin(), water.back().Weights.end()),
            (std::vector<uint16_t>{1, 255}));
  EXPECT_FALSE(HasColour(gen.TileA, 44));
  // Removing the colour sets the edit back to 0, a number that the commands ignore. A second click
  // on the same button thus adds nothing.
  EXPECT_EQ(f.ColourIndexEdit->text(), "0");
  Type(f.ColourIndexEdit, "200");
  SendClick(f.ColourToLastButton);
  // The count stays where the first add left it: this button extends the newest sprite of the list
  // and must not append another one.
  ASSERT_EQ(water.size(), sprites + 1);
  EXPECT_EQ(std::vector<uint8_t>(water.back().Colors.begin(), water.back().Colors.end()),
            (std::vector<uint8_t>{0, 44, 200}));
  EXPECT_FALSE(HasColour(gen.TileA, 200));
  // "Change color" with two numbers in range.
  map.Sprites[0] = TwoColourTile(44, 200, 0);
  SendClick(f.SpriteCountButton);
  // Only the first edit is typed again; the second still holds the "7" from the loop above. The
  // command therefore turns 200 into 7.
  Type(f.ColourFromEdit, "200");
  DoCommand(f, "button77");
  // Row 0, column 40 is in the right half, x >= 32, and so had colour 200 before the change.
  EXPECT_EQ(gen.TileA.Pixels[0][40], 7);
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
}

TEST_F(SpriteEditor, TheClassRadiosSendTheSpriteToTheirListsInTheirOrder) {
  TMainForm& f = OpenWithStarter();
  LoadMap(3);
  SendClick(f.SpriteCountButton);
  TTileset& ts = Current();
  // Land, mountain and no radio at all share LandList, while the two band radios have a list each.
  // The table holds pointers to the vectors themselves, not to their elements, so they stay valid
  // while the lists grow.
  const struct {
    QRadioButton* Radio;  // null: none checked
    std::vector<TSRCBitmap>* List;
    bool NoAnimate;
  } rows[] = {{f.ClassWaterRadio, &ts.WaterList, false},      {f.ClassBeachRadio, &ts.BeachList, true},
              {f.ClassLandRadio, &ts.LandList, false},        {f.ClassMountainRadio, &ts.LandList, false},
              {f.ClassBlackBeachRadio, &ts.BandAList, false}, {f.ClassGreenBeachRadio, &ts.BandBList, true},
              {nullptr, &ts.LandList, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Radio ? row.Radio->objectName().toStdString() : "none");
    if (row.Radio) {
      row.Radio->setChecked(true);
    } else {
      // Qt does not let the checked button of an auto-exclusive group be unchecked. The
      // exclusivity is switched off for the moment of clearing and then put back, so the group
      // works as before.
      for (QRadioButton* r : f.SpriteClassGroup->findChildren<QRadioButton*>()) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
      }
    }
    // Set in each row, on or off, so that no row inherits the choice of the one before.
    f.NoAnimateCheck->setChecked(row.NoAnimate);
    const size_t before = row.List->size();
    SendClick(f.SpriteToTilesetButton);
    ASSERT_EQ(row.List->size(), before + 1);
    const TSpriteTile added = row.List->back().Tile;
    EXPECT_EQ(row.List->back().Kind, kSpriteRaw);
    EXPECT_TRUE(SameTile(added, Globals.SpriteGenerator->TileA));
    // The check box says "no animation" and the tile's field says "animate", so the value is
    // inverted: checked gives 0, unchecked gives 1.
    EXPECT_EQ(added.Animate, row.NoAnimate ? 0 : 1);
  }
  // The mix of the editor's colour statistics.
  f.ClassWaterRadio->setChecked(true);
  const size_t water = ts.WaterList.size();
  SendClick(f.MixToTilesetButton);
  ASSERT_EQ(ts.WaterList.size(), water + 1);
  EXPECT_EQ(ts.WaterList.back().Kind, kSpriteMix);
  // The mix must carry the generator's own ColorHigh, which shows that it was built from the
  // statistics of the sprite now in the editor.
  EXPECT_EQ(ts.WaterList.back().ColorHigh, Globals.SpriteGenerator->ColorHigh);
}

// Two conditions are kept apart here. A missing current tileset is made on the spot, and only then
// does the missing map stop the add, so the new tileset remains even though nothing went into it.
TEST_F(SpriteEditor, AddingWithoutATilesetMakesOneInTheProgramFolderAndWithoutAMapAddsNothing) {
  TMainForm& f = Open();
  Pump();
  SendClick(f.SpriteToTilesetButton);
  ASSERT_EQ(Tilesets().Items.size(), 1u);
  TTileset& made = Current();
  // The number in the name is the size of the collection before the add: #0 for the first tileset
  // here and #2 for the third one below.
  EXPECT_EQ(made.Name, "Tileset #0");
  EXPECT_EQ(made.FileName, Dir.File("NewTileset.res"));
  EXPECT_TRUE(made.LandList.empty());
  // Without a map there is no palette to take over, so all entries of the new one stay zero.
  EXPECT_EQ(made.Palette, TPalette{});
  EXPECT_EQ(f.TilesetList->topLevelItemCount(), 1);
  // The colour adds stop there too, and so does their removal of the colour.
  Tilesets().Current = nullptr;
  Type(f.ColourIndexEdit, "5");
  SendClick(f.ColourToTilesetButton);
  EXPECT_EQ(Tilesets().Items.size(), 2u);
  // A successful add would have set the edit to 0. The "5" still standing there proves that the
  // command stopped before it removed the colour.
  EXPECT_EQ(f.ColourIndexEdit->text(), "5");
  // With a map and no current tileset: a new one with the map's palette and the sprite.
  const TKvoMap& map = LoadMap(2);
  SendClick(f.SpriteCountButton);
  Tilesets().Current = nullptr;
  SendClick(f.SpriteToTilesetButton);
  ASSERT_EQ(Tilesets().Items.size(), 3u);
  EXPECT_EQ(Current().Name, "Tileset #2");
  EXPECT_EQ(Current().Palette, map.Palette);
  EXPECT_EQ(Current().LandList.size(), 1u);
  // Saved, the new tileset is found at the next start.
  SendClick(f.SaveTilesetButton);
  // A second collection is read from the folder, independent of the one in memory. It must find
  // all three tilesets, so the two that are no longer current have to be on disk as well.
  EXPECT_EQ(NewTilesetCollection(Dir.Path())->Items.size(), 3u);
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
}

TEST_F(SpriteEditor, TheMouseShowsCellAndColourAndOnlyExactButtonsAct) {
  TMainForm& f = OpenWithStarter();
  TKvoMap& map = LoadMap(1);
  map.Sprites[0] = TwoColourTile(44, 200, 0);
  // Row 10, column 5. The box draws at zoom 2, so the pointer at (11, 21) falls on 11 / 2 = 5 and
  // 21 / 2 = 10, which the label shows as "5x10".
  map.Sprites[0].Pixels[10][5] = 77;
  SendClick(f.SpriteCountButton);
  f.ClassWaterRadio->setChecked(true);
  const TSpriteGenerator& gen = *Globals.SpriteGenerator;
  const size_t water = Current().WaterList.size();
  // Without a button, with the middle one, or with a modifier: shown only.
  const struct {
    Qt::MouseButtons Held;
    Qt::KeyboardModifiers Modifiers;
  } shows[] = {{Qt::NoButton, Qt::NoModifier},
               {Qt::MiddleButton, Qt::NoModifier},
               {Qt::LeftButton, Qt::ShiftModifier},
               {Qt::RightButton, Qt::ControlModifier},
               {Qt::LeftButton | Qt::RightButton, Qt::NoModifier}};
  for (const auto& s : shows) {
    // Emptied before each move, so the text checked below comes from this move and not from an
    // earlier row.
    f.SpriteCursorLabel->setText("");
    Move(f.SpriteEditBox, 11, 21, s.Held, s.Modifiers);
    EXPECT_EQ(f.SpriteCursorLabel->text(), "5x10");
    EXPECT_EQ(f.ColourIndexEdit->text(), "77");
  }
  // None of the five combinations may have edited the tile. Held together, the left and right
  // buttons are neither exactly left nor exactly right.
  EXPECT_TRUE(HasColour(gen.TileA, 77));
  // Outside the sprite nothing is shown.
  Move(f.SpriteEditBox, 128, 5);
  // At zoom 2 the 64 cells cover x = 0 to 127, so 128 is the first column outside. Label and edit
  // keep what the last inner point gave them.
  EXPECT_EQ(f.SpriteCursorLabel->text(), "5x10");
  // Exactly the left button removes the colour shown.
  Press(f.SpriteEditBox, 11, 21, Qt::LeftButton);
  EXPECT_FALSE(HasColour(gen.TileA, 77));
  EXPECT_EQ(f.ColourIndexEdit->text(), "0");
  // Exactly the right button adds it as a new mix sprite and removes it.
  Move(f.SpriteEditBox, 100, 3);
  // x = 100 is cell 50, in the right half, hence 200. The move has to come before the press,
  // because the press acts on the number that stands in the edit.
  EXPECT_EQ(f.ColourIndexEdit->text(), "200");
  Press(f.SpriteEditBox, 100, 3, Qt::RightButton);
  ASSERT_EQ(Current().WaterList.size(), water + 1);
  // Index 0 holds the blank colour, so the added one is at index 1.
  EXPECT_EQ(Current().WaterList.back().Colors[1], 200);
  EXPECT_FALSE(HasColour(gen.TileA, 200));
  EXPECT_TRUE(HasColour(gen.TileA, 44));
}

// The number comes from the position alone: column x / 65 plus 3 times row y / 65. No map is
// loaded, so the number is not compared with a count of sprites. (130, 65) gives 2 + 3 * 1 = 5,
// and x = 195 would be a fourth column and is refused. Negative points need a test of their own,
// because -1 / 65 is 0 in C++ and would pass for the first column.
TEST_F(SpriteEditor, TheMapSpritesBoxPutsTheNumberOfTheSpriteUnderThePoint) {
  TMainForm& f = OpenWithStarter();
  const struct {
    int X, Y;
    const char* Number;  // null: the edit keeps its text
  } rows[] = {{0, 0, "0"},     {64, 64, "0"},   {65, 0, "1"},      {194, 10, "2"}, {65, 65, "4"},
              {129, 129, "4"}, {10, 130, "6"},  {130, 65, "5"},    {195, 0, nullptr}, {250, 70, nullptr},
              {-1, 5, nullptr}, {5, -1, nullptr}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.X) + "," + std::to_string(row.Y));
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
      // "x" can never be a result, so finding it afterwards proves that the press wrote nothing.
      Type(f.SpriteNumberEdit, "x");
      Press(f.MapSpritesBox, row.X, row.Y, button);
      EXPECT_EQ(f.SpriteNumberEdit->text().toStdString(), row.Number ? row.Number : "x");
    }
  }
}

// ---------------------------------------------------------------- tileset view

TEST_F(TilesetView, ARightPressPicksAndADoubleClickDeletes) {
  TMainForm& f = OpenWithStarter();
  TTileset& ts = Current();
  // The five lists stand side by side as columns, so the longest of them decides how far down the
  // obstacles begin.
  size_t longest = 0;
  for (auto* list : {&ts.LandList, &ts.WaterList, &ts.BeachList, &ts.BandAList, &ts.BandBList})
    longest = std::max(longest, list->size());
  const int a = 65 * static_cast<int>(longest);
  // A raw sprite of the beach column.
  int beach = 0;
  // Stops at the first raw sprite, or at the last one of the list if none is raw; the assertion
  // after the loop tells the two cases apart.
  while (beach + 1 < static_cast<int>(ts.BeachList.size()) && ts.BeachList[static_cast<size_t>(beach)].Kind != kSpriteRaw)
    ++beach;
  ASSERT_EQ(ts.BeachList[static_cast<size_t>(beach)].Kind, kSpriteRaw);
  // A copy, not a reference: the sprite is deleted from the list further down, which would leave a
  // reference pointing at its neighbour or past the end.
  const TSpriteTile picked = ts.BeachList[static_cast<size_t>(beach)].Tile;
  // The sprite edited before has two colours the picked one lacks.
  int a1 = 1, a2 = 0;
  while (HasColour(picked, a1)) ++a1;
  for (a2 = a1 + 1; HasColour(picked, a2); ++a2) {
  }
  // Both numbers are cast to uint8_t next, and 256 would wrap to 0, the blank colour.
  ASSERT_LT(a2, 256);
  LoadMap(1).Sprites[0] = TwoColourTile(static_cast<uint8_t>(a1), static_cast<uint8_t>(a2), 0);
  SendClick(f.SpriteCountButton);
  // The map sprite is in the editor now. The presses in the loop must leave it there, since only
  // the right button without a modifier picks.
  const TSpriteTile before = Globals.SpriteGenerator->TileA;
  for (auto [button, modifiers] : {std::pair{Qt::LeftButton, Qt::NoModifier}, {Qt::RightButton, Qt::ShiftModifier}}) {
    Press(f.TilesetSpritesBox, 135, 65 * beach + 5, button, modifiers);
    EXPECT_TRUE(SameTile(Globals.SpriteGenerator->TileA, before));
  }
  Press(f.TilesetSpritesBox, 135, 65 * beach + 5, Qt::RightButton);
  EXPECT_TRUE(SameTile(Globals.SpriteGenerator->TileA, picked));
  // The pixels are only indices, so the pick has to bring the tileset's palette along; with the
  // map's palette the same sprite could show other colours.
  EXPECT_EQ(Globals.SpriteGenerator->Palette, ts.Palette);
  ASSERT_NE(Globals.SpriteEditorBitmap, nullptr);
  EXPECT_TRUE(SameTile(TileOfBitmap(*Globals.SpriteEditorBitmap), picked));
  EXPECT_GT(f.SpriteColourList->topLevelItemCount(), 0);
  // The mix shown is made of the picked sprite's colours.
  const QImage mix = StillPictureOf(f.MixPreviewBox);
  ASSERT_EQ(mix.size(), QSize(64, 64));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_TRUE(HasColour(picked, mix.pixelIndex(x, y))) << x << "," << y;
  // A picked colour mix shows its own mix.
  ts.WaterList.push_back(MakeMixSprite(kClassWater, {{0, 1}, {static_cast<uint8_t>(a1), 255}}, false));
  // The sprite was pushed straight into the list, past the page's commands. Dropping the cached
  // view makes the update draw it again, now with the new last row of the water column.
  ts.ViewBitmap.reset();
  UpdateTilesetPageBoxes(f);
  Press(f.TilesetSpritesBox, 70, 65 * static_cast<int>(ts.WaterList.size() - 1) + 5, Qt::RightButton);
  const QImage ownMix = StillPictureOf(f.MixPreviewBox);
  // Colour a1 does not occur in the sprite picked before, so this pixel cannot be left over from
  // the earlier preview.
  EXPECT_EQ(ownMix.pixelIndex(5, 5), a1);
  // Taking the extra sprite out restores the column lengths from which the obstacle positions
  // below are worked out.
  ts.WaterList.pop_back();
  ts.ViewBitmap.reset();
  UpdateTilesetPageBoxes(f);
  // Below the sprites: the obstacle into the editor, its size into the edits.
  ASSERT_GE(ts.Obstacles.size(), 3u);
  // Each obstacle takes 65 pixels per cell of height and 4 more, and the first starts 2 below the
  // columns. With 10 sprites in the longest column and heights 2 and 1, the third would start at
  // 650 + 2 + 134 + 69 = 855.
  const int top2 = a + 2 + 65 * ts.Obstacles[0].Height + 4 + 65 * ts.Obstacles[1].Height + 4;
  Press(f.TilesetSpritesBox, 300, top2 + 3, Qt::RightButton);
  EXPECT_EQ(ts.TempObstacle.Width, ts.Obstacles[2].Width);
  EXPECT_EQ(ts.TempObstacle.Tiles.size(), ts.Obstacles[2].Tiles.size());
  EXPECT_EQ(f.ObstacleWidthEdit->text().toInt(), ts.Obstacles[2].Width);
  EXPECT_EQ(f.ObstacleHeightEdit->text().toInt(), ts.Obstacles[2].Height);
  EXPECT_EQ(f.ObstacleEditBox->size(), QSize(64 * ts.Obstacles[2].Width + 2, 64 * ts.Obstacles[2].Height + 2));
  // A double click in the gap row deletes nothing; on a sprite, that sprite.
  const size_t beaches = ts.BeachList.size();
  // Sprites repeat every 65 rows but fill only rows 0 to 64 - 1, so offset 64 is the gap. Unlike
  // the map sprites box, which counts its gap to the sprite before it, this view finds nothing
  // there.
  DoubleClick(f.TilesetSpritesBox, 135, 65 * beach + 64);
  EXPECT_EQ(ts.BeachList.size(), beaches);
  DoubleClick(f.TilesetSpritesBox, 135, 65 * beach + 5);
  EXPECT_EQ(ts.BeachList.size(), beaches - 1);
  // The delete has to leave a freshly drawn view and a box that fits it, not merely a shorter
  // list.
  ASSERT_NE(ts.ViewBitmap, nullptr);
  EXPECT_EQ(f.TilesetSpritesBox->height(), ts.ViewBitmap->Height + 2);
  // An obstacle goes whole.
  int obstacleRow = 0;
  while (TilesetViewHitTest(ts, 5, obstacleRow).Kind != TViewHitKind::Obstacle) ++obstacleRow;
  const size_t obstacles = ts.Obstacles.size();
  // The row was searched with the hit test and not taken from the offsets above: the deleted beach
  // sprite may have shortened the longest column, which moves all obstacles up.
  DoubleClick(f.TilesetSpritesBox, 5, obstacleRow);
  EXPECT_EQ(ts.Obstacles.size(), obstacles - 1);
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
}

TEST_F(TilesetView, ADoubleClickFarDownTheListTakesTheEventsOwnPosition) {
  TMainForm& f = OpenWithStarter();
  AddEmptyTileset(*Form);
  TTileset& ts = Current();
  // Each tile gets its own seed, and there are enough of them to push y beyond the 16-bit range.
  for (uint32_t i = 0; i < 1100; ++i) AddSpriteToTileset(ts, MakeTestTile(1000 + i), kClassLand);
  // Copies of both neighbours, taken before the delete. Afterwards the one above must still be at
  // 1049 and the one below must have moved up to 1050.
  const TSpriteTile before = ts.LandList[1049].Tile, after = ts.LandList[1051].Tile;
  // The stale 16-bit position of the last move (65 * 1050 + 10 wraps to row 2724, sprite 41).
  f.TilesetMouseX = 10;
  f.TilesetMouseY = static_cast<int16_t>(65 * 1050 + 10);
  const TSpriteTile wrapped = ts.LandList[41].Tile;
  // The event's own y is 68260, which needs more than 16 bits. A delete that used the stored
  // position would hit sprite 41 instead, so that one is compared as well.
  DoubleClick(f.TilesetSpritesBox, 10, 65 * 1050 + 10);
  ASSERT_EQ(ts.LandList.size(), 1099u);
  EXPECT_TRUE(SameTile(ts.LandList[1049].Tile, before));
  EXPECT_TRUE(SameTile(ts.LandList[1050].Tile, after));
  EXPECT_TRUE(SameTile(ts.LandList[41].Tile, wrapped));
}

TEST_F(TilesetView, AViewTooLargeToDrawIsRefusedWithAMessage) {
  TMainForm& f = OpenWithStarter();
  // The list and the test share ownership, so the pointer compared below stays valid whatever
  // happens to the collection.
  auto huge = std::make_shared<TTileset>();
  huge->Name = "huge";
  huge->FileName = Dir.File("huge.res");
  // 16384 obstacles of 255 cells in height stacked below each other give the height in the
  // message. Its product with the width 323 is about 9.2e10, so an area computed in 32 bits would
  // wrap and could look small.
  for (int i = 0; i < 16384; ++i) huge->Obstacles.push_back(MakeObstacle(1, 255, {}, 1));
  Tilesets().Items.push_back(huge);
  ShowTilesetList(f.TilesetList, false);
  const QSize box = f.TilesetSpritesBox->size();
  ClickRow(f.TilesetList, 1);
  ASSERT_EQ(Tilesets().Current, huge.get());
  ASSERT_EQ(Messages.Messages.size(), 1u);
  EXPECT_EQ(LastMessage(), Msg(TMsg::TilesetViewTooLarge, {"huge", 323, 284098561, 67108864}));
  // A refused view must not resize the box: it keeps the size it had for the tileset shown before.
  EXPECT_EQ(f.TilesetSpritesBox->size(), box);
  EXPECT_NE(Painted(f.TilesetSpritesBox).pixel(1, 1), QColor(Qt::magenta).rgb());
  UpdateTilesetPageBoxes(f);  // said once
  EXPECT_EQ(Messages.Messages.size(), 1u);
}

// ---------------------------------------------------------------- obstacle editor clicks

TEST_F(ObstacleClicks, ClicksPlaceMapSpritesOrPassTypesAndARightPressRemoves) {
  TMainForm& f = OpenWithStarter();
  // Bound to the member of the tileset, so the reference follows each change that the clicks below
  // make to the obstacle being edited.
  TSRCObtacle& ob = Current().TempObstacle;
  Type(f.ObstacleWidthEdit, "2");
  Type(f.ObstacleHeightEdit, "2");
  SendClick(f.ObstacleClearButton);
  // Without a map no sprite is placed.
  Type(f.SpriteNumberEdit, "3");
  Move(f.ObstacleEditBox, 70, 10);
  Click(f.ObstacleEditBox, 70, 10);
  EXPECT_TRUE(ob.Tiles.empty());
  const TKvoMap& map = LoadMap(5);
  Click(f.ObstacleEditBox, 70, 10);
  ASSERT_EQ(ob.Tiles.size(), 1u);
  // Cells here are 64 pixels wide with no gap: 70 / 64 = 1 and 10 / 64 = 0, so the cell is (1, 0).
  // The later click at (100, 60) gives the same result.
  EXPECT_TRUE(PointsEqual(ob.Cells[0], MakePoint(1, 0)));
  EXPECT_TRUE(SameTile(ob.Tiles[0], map.Sprites[3]));
  Type(f.SpriteNumberEdit, "4");
  Click(f.ObstacleEditBox, 100, 60);  // the same cell: replaced
  ASSERT_EQ(ob.Tiles.size(), 1u);
  EXPECT_TRUE(SameTile(ob.Tiles[0], map.Sprites[4]));
  // With both boxes ticked land wins over blocked, as the third row shows.
  const struct {
    bool Blocked, Land;
    uint8_t Pass;
  } passes[] = {{true, false, kPassBlocked}, {false, true, kPassLand}, {true, true, kPassLand}};
  for (const auto& p : passes) {
    f.ObstacleBlockedCheck->setChecked(p.Blocked);
    f.ObstacleLandPassCheck->setChecked(p.Land);
    Click(f.ObstacleEditBox, 70, 10);
    ASSERT_EQ(ob.Tiles.size(), 1u);
    EXPECT_EQ(ob.Tiles[0].Pass, p.Pass);
    // A ticked box serves one click and then clears itself, so the next click places sprites again
    // unless a box is ticked anew. The loop sets both boxes in each round for this reason.
    EXPECT_FALSE(f.ObstacleBlockedCheck->isChecked());
    EXPECT_FALSE(f.ObstacleLandPassCheck->isChecked());
  }
  // With a modifier held the right button is ignored here as well, so the tile survives this press
  // and goes with the next one.
  Press(f.ObstacleEditBox, 70, 10, Qt::RightButton, Qt::ShiftModifier);
  EXPECT_EQ(ob.Tiles.size(), 1u);
  Press(f.ObstacleEditBox, 70, 10, Qt::RightButton);
  EXPECT_TRUE(ob.Tiles.empty());
}

// ---------------------------------------------------------------- picture import

class PictureImportTest : public TTilesetPageTest {
 protected:
  // A 240 x 200 picture of 30 colours, none in the map's palette.
  std::string WritePicture(const char* name, int colours = 30) {
    TBmpSpec spec;
    spec.Width = 240;
    spec.Height = 200;
    // Blocks of 7 x 5 pixels in indices 1 to `colours`, never 0. At (14, 10) this is 1 + (2 + 3 *
    // 2) % 30 = 9. Neighbouring blocks differ, so a square cut at the wrong place is likely to be
    // noticed.
    spec.Pixel = [colours](int x, int y) { return static_cast<uint8_t>(1 + (x / 7 + 3 * (y / 5)) % colours); };
    WriteBytes(Dir.File(name), MakeBmp(spec));
    return Dir.File(name);
  }
  TKvoMap& LoadPlainMap() {
    TKvoMap& map = LoadMap(3);
    // Together the two ranges turn 31 + 64 = 95 entries into the same white. The picture of 30
    // colours loads with this map, while the one of 100 is refused with kPaletteFull.
    for (int i = 33; i <= 63; ++i) map.Palette[i] = MakeRGBQuad(255, 255, 255);
    for (int i = 160; i <= 223; ++i) map.Palette[i] = MakeRGBQuad(255, 255, 255);
    return map;
  }
  // The picture's square at (x, y), as the fitted loader holds it.
  static bool IsSquare(const TSpriteTile& tile, int x, int y) {
    // Picture is indexed by column first and Pixels by row first. The loader must exist and the
    // whole square must lie inside the picture, since neither is checked here.
    const TSpriteGenerator& loader = *Globals.PictureLoader;
    for (int j = 0; j < kTileSize; ++j)
      for (int i = 0; i < kTileSize; ++i)
        if (tile.Pixels[j][i] != loader.Picture[x + i][y + j]) return false;
    return true;
  }
};

TEST_F(PictureImportTest, LoadingNeedsAMapAndAFailedOpenKeepsThePictureShown) {
  TMainForm& f = OpenWithStarter();
  SendClick(f.PictureOpenButton);
  EXPECT_EQ(LastMessage(), "Сначала откройте карту KVO (вкладка \"Конвертер\")");
  SelectLanguage(0);
  SendClick(f.PictureOpenButton);
  EXPECT_EQ(LastMessage(), "You need to open KVO map first (\"Converter\" tab)");
  // The map is asked for before the dialog opens, so neither of the two clicks may have reached
  // the chooser.
  EXPECT_EQ(Chooser.Calls, 0);
  LoadPlainMap();
  Messages.Messages.clear();
  Chooser.Answers = {WritePicture("a.bmp")};
  SendClick(f.PictureOpenButton);
  EXPECT_EQ(Chooser.LastFolder, Dir.Path());
  EXPECT_EQ(Chooser.LastFilter, "*.bmp 256 color BMP|*.bmp");
  ASSERT_NE(Globals.PictureLoader, nullptr);
  ASSERT_NE(Globals.LoadedPictureBitmap, nullptr);
  EXPECT_EQ(Globals.LoadedPictureBitmap->Width, 240);
  EXPECT_EQ(Globals.LoadedPictureBitmap->Height, 200);
  EXPECT_TRUE(f.PictureRepaintTimer->isActive());
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
  // The addresses are kept to compare identity: after a failed load the very same objects must
  // still be in place, not merely equal ones.
  const TSpriteGenerator* loader = Globals.PictureLoader.get();
  const TBitmap8* shown = Globals.LoadedPictureBitmap.get();
  // Not a BMP; more colours than free slots; a file gone; a cancelled dialog.
  WriteBytes(Dir.File("text.bmp"), {'h', 'e', 'l', 'l', 'o'});
  const struct {
    std::string File;
    std::string Message;
  } failures[] = {{Dir.File("text.bmp"), kNot256ColorBmp},
                  {WritePicture("many.bmp", 100), kPaletteFull},
                  {Dir.File("gone.bmp"), "The picture " + Dir.File("gone.bmp") + " cannot be read."},
                  {"", ""}};
  // No round loads a good picture, so all four failures meet the same one. An empty answer stands
  // for a cancelled dialog and must pass without a message; the others give exactly one.
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.File);
    Messages.Messages.clear();
    Chooser.Answers = {failure.File};
    SendClick(f.PictureOpenButton);
    EXPECT_EQ(Messages.Messages.size(), failure.Message.empty() ? 0u : 1u);
    if (!failure.Message.empty()) {
      EXPECT_EQ(LastMessage(), failure.Message);
    }
    EXPECT_EQ(Globals.PictureLoader.get(), loader);
    EXPECT_EQ(Globals.LoadedPictureBitmap.get(), shown);
  }
}

TEST_F(PictureImportTest, AClickCutsTheSquareUnderItAndThePickRadiosUseIt) {
  TMainForm& f = OpenWithStarter();
  LoadPlainMap();
  Chooser.Answers = {WritePicture("a.bmp")};
  SendClick(f.PictureOpenButton);
  TTileset& ts = Current();
  // Dragged 10 right and 20 up: the click at (70, 70) cuts at (54, 84).
  Globals.PictureOffsetX = 10;
  // The grid belongs to the box, not to the picture. The click at (70, 70) lies in the box square
  // that starts at (64, 64), and taking off the offset gives 64 - 10 = 54 and 64 + 20 = 84.
  Globals.PictureOffsetY = -20;
  const size_t water = ts.WaterList.size(), land = ts.LandList.size();
  ASSERT_TRUE(f.PickWaterRadio->isChecked());
  Press(f.PictureBox, 70, 70, Qt::RightButton);  // only the left button cuts
  EXPECT_EQ(ts.WaterList.size(), water);
  Press(f.PictureBox, 70, 70, Qt::LeftButton);
  EXPECT_EQ(Globals.PictureLoader->CutX, 54);
  EXPECT_EQ(Globals.PictureLoader->CutY, 84);
  ASSERT_EQ(ts.WaterList.size(), water + 1);
  EXPECT_TRUE(IsSquare(ts.WaterList.back().Tile, 54, 84));
  // The new sprite's pixels are indices into the loader's palette, so the tileset has to take that
  // palette over together with the sprite.
  EXPECT_EQ(ts.Palette, Globals.PictureLoader->Palette);
  ASSERT_NE(ts.ViewBitmap, nullptr);  // drawn again in the new palette
  EXPECT_EQ(ts.ViewBitmap->Palette, ts.Palette);
  f.PickLandRadio->setChecked(true);
  Press(f.PictureBox, 70, 70, Qt::LeftButton);
  ASSERT_EQ(ts.LandList.size(), land + 1);
  EXPECT_TRUE(IsSquare(ts.LandList.back().Tile, 54, 84));
  f.PickBeachRadio->setChecked(true);
  f.ClassLandRadio->setChecked(true);
  // With this radio the square goes into the sprite editor. The box square starts at (128, 0),
  // hence 128 - 10 = 118 and 0 + 20 = 20. Land was checked beforehand so that the switch to the
  // beach class can be seen.
  Press(f.PictureBox, 130, 10, Qt::LeftButton);  // (118, 20)
  EXPECT_TRUE(IsSquare(Globals.SpriteGenerator->TileA, 118, 20));
  EXPECT_EQ(Globals.SpriteGenerator->Palette, Globals.PictureLoader->Palette);
  EXPECT_TRUE(f.ClassBeachRadio->isChecked());
  EXPECT_FALSE(f.ClassLandRadio->isChecked());
  ASSERT_NE(Globals.SpriteEditorBitmap, nullptr);
  // A 2 x 2 obstacle from the last cut on, every tile blocked.
  Globals.PictureOffsetX = Globals.PictureOffsetY = 0;
  f.PickObstacleRadio->setChecked(true);
  Press(f.PictureBox, 70, 70, Qt::LeftButton);  // (64, 64)
  const TSRCObtacle& ob = ts.TempObstacle;
  EXPECT_EQ(ob.Width, 2);
  EXPECT_EQ(ob.Height, 2);
  ASSERT_EQ(ob.Tiles.size(), 4u);
  // Each tile is compared at the place its own cell names, so the test does not depend on the
  // order in which the tiles were stored.
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(ob.Tiles[k].Pass, kPassBlocked);
    EXPECT_TRUE(IsSquare(ob.Tiles[k], 64 + 64 * ob.Cells[k].X, 64 + 64 * ob.Cells[k].Y)) << k;
  }
  EXPECT_EQ(f.ObstacleWidthEdit->text(), "2");
  EXPECT_EQ(f.ObstacleHeightEdit->text(), "2");
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
  // Its right column lies outside the picture: one message, those squares empty.
  Press(f.PictureBox, 130, 70, Qt::LeftButton);  // (128, 64): 192..255 is outside
  // The picture is 240 wide, so the squares that start at x = 192 would need columns up to 255.
  // Both rows fit, as 64 + 128 = 192 is within 200, which leaves 2 of the 4 squares.
  EXPECT_EQ(ob.Tiles.size(), 2u);
  ASSERT_EQ(Messages.Messages.size(), 1u);
  EXPECT_EQ(LastMessage(), Msg(TMsg::ObstacleSquaresOutside, {2, 4}));
  // Sizes outside 1..255 are refused: the obstacle and the edits stay.
  for (const char* size : {"0", "256"}) {
    Messages.Messages.clear();
    f.PictureObstacleWidthEdit->setText(size);
    Press(f.PictureBox, 70, 70, Qt::LeftButton);
    EXPECT_EQ(Messages.Messages.size(), 1u);
    // Both the old width and the tiles of the previous cut are still there, so the size is checked
    // before the obstacle is cleared. Kept in a byte, 256 would turn into 0.
    EXPECT_EQ(ob.Width, 2);
    EXPECT_EQ(ob.Tiles.size(), 2u);
    EXPECT_EQ(f.ObstacleWidthEdit->text(), "2");
  }
  // A square outside the picture: "Out of range", nothing added.
  f.PickWaterRadio->setChecked(true);
  // The obstacle width still reads "256", but a water pick does not look at it. Only the offset
  // matters now: square (0, 0) of the box minus 50 puts the cut at x = -50.
  Globals.PictureOffsetX = 50;
  const size_t waterNow = ts.WaterList.size();
  Press(f.PictureBox, 10, 10, Qt::LeftButton);  // (-50, 0)
  EXPECT_EQ(LastMessage(), "Out of range");
  EXPECT_EQ(ts.WaterList.size(), waterNow);
}

TEST_F(PictureImportTest, RefusalsAndFailedLoadsSpeakTheLanguageOfTheGreetingsRadios) {
  TMainForm& f = OpenWithStarter();
  LoadPlainMap();
  Chooser.Answers = {WritePicture("a.bmp")};
  SendClick(f.PictureOpenButton);
  ASSERT_NE(Globals.PictureLoader, nullptr);
  f.PickObstacleRadio->setChecked(true);
  // Only the width is out of range. The refusal still names both numbers as typed, which is why
  // the height is set to a value that is easy to recognise.
  f.PictureObstacleWidthEdit->setText("0");
  f.PictureObstacleHeightEdit->setText("20");
  const std::string gone = Dir.File("gone.bmp");
  const struct {
    uint8_t Lang;
    std::string Size;  // an obstacle of width 0 cut from the picture
    std::string Load;  // a picture that is not there
  } cases[] = {
      {0, "An obstacle from a picture takes 1 to 255 cells a side, not 0 x 20", "The picture " + gone + " cannot be read."},
      {1, "Препятствие из картинки бывает от 1 до 255 клеток по стороне, а не 0 x 20",
       "Не удаётся прочитать картинку " + gone + "."},
      {2, "Препятствие из картинки бывает от 1 до 255 клеток по стороне, а не 0 x 20",
       "Не удаётся прочитать картинку " + gone + "."},
      {0, "An obstacle from a picture takes 1 to 255 cells a side, not 0 x 20", "The picture " + gone + " cannot be read."},
  };
  // Languages 1 and 2 both answer in Russian. The last row goes back to 0 to show that the texts
  // follow the current choice and do not stay with an earlier one.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Lang));
    SelectLanguage(c.Lang);
    Messages.Messages.clear();
    Press(f.PictureBox, 70, 70, Qt::LeftButton);
    // Comparing the whole list checks the text and, at the same time, that there was just one
    // message.
    EXPECT_EQ(Messages.Messages, std::vector<std::string>{c.Size});
    Messages.Messages.clear();
    Chooser.Answers = {gone};
    SendClick(f.PictureOpenButton);
    EXPECT_EQ(Messages.Messages, std::vector<std::string>{c.Load});
  }
}

// ---------------------------------------------------------------- reports

TEST_F(PageReports, ThePaletteReportCountsFreeEntriesOfBothPalettes) {
  TMainForm& f = OpenWithStarter();
  SendClick(f.PaletteCheckButton);
  EXPECT_EQ(LastMessage(), "Map not loaded");
  for (int zero : {10, 0}) {
    SCOPED_TRACE(zero);
    TKvoMap& map = LoadMap(3);
    // Red runs from 1 to 200 and is never 0, so no entry is all zero. Entries from 200 on repeat
    // earlier colours, and these duplicates must not be counted as free.
    for (int i = 0; i < 256; ++i) map.Palette[i] = MakeRGBQuad(1 + i % 200, 2, 3);
    // An all-zero entry is what the report counts as free, so the number of cleared entries is
    // exactly the number expected in its first line.
    for (int i = 0; i < zero; ++i) map.Palette[i] = TRGBQuad{};
    Messages.Messages.clear();
    SendClick(f.PaletteCheckButton);
    ASSERT_FALSE(Messages.Messages.empty());
    const std::string first = "Начальная палитра - " + std::to_string(zero) + " цветов свободно\r\n";
    EXPECT_EQ(LastMessage().substr(0, first.size()), first) << LastMessage();
    // Only the presence of the second line is checked; its count is left open.
    EXPECT_NE(LastMessage().find("Измененная палитра (+3 цвета окраски) - "), std::string::npos);
  }
}

TEST_F(PageReports, SharedSpritesAreListedOnlyWithTwoTilesets) {
  TMainForm& f = OpenWithStarter();
  SendClick(f.EqualColoursButton);
  EXPECT_EQ(f.PaletteStatList->topLevelItemCount(), 0);
  const std::string starter = Current().Name;
  // Finds the first raw sprite. Its index becomes part of the expected text, so the test works
  // wherever the starter tileset keeps that sprite.
  size_t raw = 0;
  while (raw + 1 < Current().LandList.size() && Current().LandList[raw].Kind != kSpriteRaw) ++raw;
  ASSERT_EQ(Current().LandList[raw].Kind, kSpriteRaw);
  // Copied before the second tileset is added, because Current() may mean another tileset from
  // then on.
  const TSpriteTile shared = Current().LandList[raw].Tile;
  TTileset* copy = AddEmptyTileset(f);
  AddSpriteToTileset(*copy, shared, kClassLand);
  // Added twice on purpose of the count: the starter's sprite then has 2 matches, while each of
  // the two copies finds 1 in the starter. One row per sprite makes three rows.
  AddSpriteToTileset(*copy, shared, kClassLand);
  SendClick(f.EqualColoursButton);
  std::vector<std::string> rows;
  for (int i = 0; i < f.PaletteStatList->topLevelItemCount(); ++i)
    rows.push_back(f.PaletteStatList->topLevelItem(i)->text(0).toStdString());
  EXPECT_EQ(rows, (std::vector<std::string>{starter + " Land #" + std::to_string(raw) + " = Tileset #1 2 times",
                                            "Tileset #1 Land #0 = " + starter + " 1 times",
                                            "Tileset #1 Land #1 = " + starter + " 1 times"}));
}

// ---------------------------------------------------------------- paint

TEST_F(PagePaint, EachBoxDrawsItsPictureAndTakesItsSize) {
  TMainForm& f = OpenWithStarter();
  // Without a map the check box of large maps hides once the box was painted.
  f.ShowSpritesCheck->show();
  Painted(f.MapSpritesBox);
  // The check box is hidden as a result of the painting, so pending events get a chance to run
  // before it is looked at.
  Pump();
  EXPECT_TRUE(f.ShowSpritesCheck->isHidden());
  // With no sprite loaded the box shows nothing but its background. This colour is the reference
  // for the empty areas of the other boxes further down.
  const QRgb fill = Painted(f.SpriteEditBox).pixel(3, 3);
  EXPECT_NE(fill, QColor(Qt::magenta).rgb());
  // The sprite editor: TileA at zoom 2.
  TKvoMap& map = LoadMap(5);
  SendClick(f.SpriteCountButton);
  const TSpriteTile& tile = Globals.SpriteGenerator->TileA;
  // At zoom 2 cell (5, 7) covers pixels 10 to 11 across and 14 to 15 down; the point tested, (11,
  // 15), is its last one.
  EXPECT_EQ(Painted(f.SpriteEditBox).pixel(2 * 5 + 1, 2 * 7 + 1), Rgb(map.Palette[tile.Pixels[7][5]]));
  // The mix preview: the still picture of the last mix, the rest filled.
  const QImage mix = StillPictureOf(f.MixPreviewBox);
  const QImage mixPainted = Painted(f.MixPreviewBox);
  EXPECT_EQ(mixPainted.pixel(5, 5), mix.pixel(5, 5));
  EXPECT_EQ(mixPainted.pixel(64, 64), fill);
  // The map sprites box: the sheet, 3 a row, the box 2 pixels higher.
  UpdateTilesetPageBoxes(f);
  ASSERT_NE(Globals.SpriteSheetCache, nullptr);
  EXPECT_EQ(f.MapSpritesBox->height(), Globals.SpriteSheetCache->Height + 2);
  EXPECT_TRUE(f.ShowSpritesCheck->isHidden());
  // Sprite 4 is in column 1 of row 1, so both coordinates begin at 65. The extra 1 in y is there
  // because the sheet is painted one pixel down in the box.
  EXPECT_EQ(Painted(f.MapSpritesBox).pixel(65 + 10, 65 + 1 + 3), Rgb(map.Palette[map.Sprites[4].Pixels[3][10]]));
  // A map put in place by another command, the cached sheet left behind: the
  // sheet follows the map.
  auto other = std::make_shared<TKvoMap>(MakeTestMap(12, 9));
  // Only the map pointer changes; the cached sheet still shows the old map. The update has to
  // notice this by itself, without a command that drops the cache first.
  Globals.CurMap = other;
  UpdateTilesetPageBoxes(f);
  ASSERT_NE(Globals.SpriteSheetCache, nullptr);
  // The sheet has one row more than 12 / 3 = 4, even though the last row is full: 5 * 65 + 2 =
  // 327.
  EXPECT_EQ(f.MapSpritesBox->height(), (12 / 3 + 1) * 65 + 2);
  EXPECT_EQ(Painted(f.MapSpritesBox).pixel(10, 1 + 3), Rgb(other->Palette[other->Sprites[0].Pixels[3][10]]));
  // Above 1000 sprites the sheet waits for ShowSpritesCheck.
  LoadMap(1001);
  UpdateTilesetPageBoxes(f);
  EXPECT_FALSE(f.ShowSpritesCheck->isHidden());
  // The sheet of the previous map has to go even though no new one is drawn yet, or the box would
  // show sprites of a map that is no longer loaded.
  EXPECT_EQ(Globals.SpriteSheetCache, nullptr);
  EXPECT_EQ(Painted(f.MapSpritesBox).pixel(10, 10), fill);
  SendClick(f.ShowSpritesCheck);
  ASSERT_NE(Globals.SpriteSheetCache, nullptr);
  EXPECT_EQ(f.MapSpritesBox->height(), Globals.SpriteSheetCache->Height + 2);
  // The tileset view at (0, 0), the box 2 pixels larger.
  TTileset& ts = Current();
  ASSERT_NE(ts.ViewBitmap, nullptr);
  EXPECT_EQ(f.TilesetSpritesBox->size(), QSize(ts.ViewBitmap->Width + 2, ts.ViewBitmap->Height + 2));
  // The same point is read in the box and in the bitmap, because this view is painted without an
  // offset, unlike the map's sheet. x = 131 falls in the third column, which starts at 130.
  EXPECT_EQ(Painted(f.TilesetSpritesBox).pixel(131, 5), Rgb(ts.Palette[ts.ViewBitmap->At(131, 5)]));
  // The obstacle editor: a blocked tile framed in red, a water tile in blue.
  ResetTempObstacle(ts, 2, 1);
  AddTileToTempObstacle(ts, 0, 0, TwoColourTile(9, 9, kPassBlocked));
  AddTileToTempObstacle(ts, 1, 0, TwoColourTile(9, 9, kPassWater));
  f.ObstacleShowPassCheck->setChecked(true);
  UpdateTilesetPageBoxes(f);
  EXPECT_EQ(f.ObstacleEditBox->size(), QSize(2 * 64 + 2, 64 + 2));
  const QImage obstacle = Painted(f.ObstacleEditBox);
  // Both tiles have the single colour 9, so another colour near an edge can only come from the
  // pass frame. The points lie 2 pixels in from the left edge of the first tile and at column 61
  // of the second; the middle still shows colour 9.
  EXPECT_EQ(obstacle.pixel(2, 30), qRgb(255, 0, 0));
  EXPECT_EQ(obstacle.pixel(64 + 61, 30), qRgb(0, 0, 255));
  EXPECT_EQ(obstacle.pixel(30, 30), Rgb(ts.Palette[9]));
  // The maket: all water (aqua), grid lines black.
  const QImage maket = Painted(f.MaketBox);
  EXPECT_EQ(maket.pixel(5, 5), qRgb(0, 255, 255));
  EXPECT_EQ(maket.pixel(0, 5), qRgb(0, 0, 0));
  // The picture at its drag offset, the box's grid over it.
  LoadMap(3);
  TBmpSpec spec;
  spec.Width = 100;
  spec.Height = 80;
  spec.Pixel = [](int x, int y) { return static_cast<uint8_t>(1 + (x + y) % 20); };
  WriteBytes(Dir.File("p.bmp"), MakeBmp(spec));
  Chooser.Answers = {Dir.File("p.bmp")};
  SendClick(f.PictureOpenButton);
  ASSERT_NE(Globals.LoadedPictureBitmap, nullptr);
  Globals.PictureOffsetX = 10;
  Globals.PictureOffsetY = 20;
  // The picture covers x = 10 to 109 and y = 20 to 99 at this offset. A box of 200 x 200 leaves
  // room on all sides for the background and the grid.
  f.PictureBox->resize(200, 200);
  const QImage picture = Painted(f.PictureBox);
  const TBitmap8& shown = *Globals.LoadedPictureBitmap;
  EXPECT_EQ(picture.pixel(10 + 3, 20 + 5), Rgb(shown.Palette[shown.At(3, 5)]));
  // Grid lines run at multiples of 64 in the box and ignore the drag offset. This point lies on
  // the picture and the next one, at y = 128, beside it, so the grid is drawn over both.
  EXPECT_EQ(picture.pixel(64, 33), qRgb(0, 128, 0));
  EXPECT_EQ(picture.pixel(150, 128), qRgb(0, 128, 0));
  EXPECT_EQ(picture.pixel(5, 5), fill);      // left of the picture
  EXPECT_EQ(picture.pixel(150, 150), fill);  // right of and below it
}

// ---------------------------------------------------------------- busy

TEST_F(PageWhileBusy, WhileACompileRunsTheToolsThatChangeTilesetsOrTheMapWait) {
  TMainForm& f = OpenWithStarter();
  LoadMap(5);
  Chooser.Answers = {};
  const size_t tilesets = Tilesets().Items.size();
  const size_t land = Current().LandList.size();
  bool ranToTheEnd = false;
  // Takes the place of the real compile, so the busy time lasts exactly as long as the test needs.
  // It runs inside the click on the compile button, just as the long command would.
  CommandSeam().Replace["DoCommand:compilemap"] = [&](TMainForm& form) {
    TMapGenerator& gen = *Globals.Generator;
    gen.Idle = 0;
    // Queued rather than called, so the clicks arrive through the event loop while the command is
    // still on the stack. The lambda refers to locals of this function and must run before it
    // returns; the loop below waits for that.
    QTimer::singleShot(0, form.Form, [&] {
      PopupItem(0);
      SendClick(f.SpriteToTilesetButton);
      SendClick(f.ObstacleClearButton);
      Press(f.TilesetSpritesBox, 5, 5, Qt::RightButton);
      DoubleClick(f.TilesetSpritesBox, 5, 5);
      SendClick(f.PaletteCheckButton);
      SendClick(f.TilesetSetButton);
      SendClick(f.PassSaveButton);
      // Ends the busy state and with it the waiting loop. It comes last, so each tool above was
      // tried while Idle was 0.
      gen.Idle = 1;
    });
    // The limit of 2000 rounds keeps the test from hanging if the queued clicks never finish;
    // ranToTheEnd then stays false and the test fails instead.
    for (int i = 0; i < 2000 && gen.Idle == 0; ++i) QCoreApplication::processEvents();
    ranToTheEnd = gen.Idle != 0;
    return false;
  };
  // With the form's timers stopped, the events handled during the busy loop come from the clicks
  // of this test and not from periodic work of the page.
  for (QTimer* t : f.Timers()) t->stop();
  SendClick(f.CompileButton);
  EXPECT_TRUE(ranToTheEnd);
  EXPECT_EQ(Tilesets().Items.size(), tilesets);
  EXPECT_EQ(Current().LandList.size(), land);
  for (const char* refused : {"DoCommand:SpriteToCurCollection", "DoCommand2:NewTmpObtacle",
                              "ControlClick:TilesetSetButton", "ControlClick:PassSaveButton"})
    EXPECT_EQ(std::count(Trace.begin(), Trace.end(), refused), 0) << refused;
  // The tools wait without a word. The palette check in particular would have reported something,
  // since a map is loaded.
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
  EXPECT_FALSE(FileExists(Dir.File("test.wrl")));
}

}  // namespace
