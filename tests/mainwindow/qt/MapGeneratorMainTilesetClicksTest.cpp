// The direct blocks of the tileset page and the map viewer's pass-map
// update, clicked as a user clicks them: the tileset manager and lists with
// the files they leave, the popup and renames, the save buttons, the
// obstacle editor's arrows, edits and commands, the sprite exports, the
// palette statistics, "Update map file", the cache statistics and the
// TechnoDemo map.
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "mainwindow/qt/TilesetPageFixture.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "platform/Bmp8.h"
#include "platform/FileUtils.h"
#include "support/GoldenTable.h"
#include "support/TilesetSupport.h"

namespace {

using TilesetManager = TTilesetPageTest;
using TilesetLists = TTilesetPageTest;
using ObstacleEditor = TTilesetPageTest;
using SpriteTools = TTilesetPageTest;

// Counts entries equal to the whole string; a longer entry that merely contains body is not
// counted. The cast turns the signed result of std::count into the type the callers compare with
// 1u and 0u.
size_t Count(const std::vector<std::string>& trace, const std::string& body) {
  return static_cast<size_t>(std::count(trace.begin(), trace.end(), body));
}

// One tileset goes through all the rows, so each row starts from the name and file the row before
// it stored. Every save is checked three ways: in memory, in the manager's list, and by reading
// the file back.
TEST_F(TilesetManager, TypedFileNamesFollowTheResRuleAndTheFolderHoldsWhatTheManagerShows) {
  TMainForm& f = OpenWithStarter();
  SendClick(f.TilesetLoadButton);
  ASSERT_EQ(f.TilesetManagerList->topLevelItemCount(), 1);
  EXPECT_EQ(f.TilesetManagerList->topLevelItem(0)->text(1).toStdString(), Dir.File("Starter.res"));
  ClickRow(f.TilesetManagerList, 0);
  EXPECT_EQ(f.TilesetNameEdit->text().toStdString(), Current().Name);
  EXPECT_EQ(f.TilesetFileEdit->text().toStdString(), "Starter.res");

  // The suffix test is case-sensitive: "forest.RES" does not count as ending in ".res" and gets it
  // appended, "forest" gets it too, and "forest.res" stays as typed. Left is the Stored name of
  // the row before, and null where the name does not change. The order of the rows matters for
  // this.
  const struct {
    const char* Typed;
    const char* Stored;
    const char* Left;  // the file the tileset left, now a backup
  } rows[] = {
      {"forest.RES", "forest.RES.res", "Starter.res"},
      {"forest", "forest.res", "forest.RES.res"},
      {"forest.res", "forest.res", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Typed);
    Type(f.TilesetNameEdit, "Лес");
    Type(f.TilesetFileEdit, row.Typed);
    SendClick(f.TilesetSetButton);
    EXPECT_EQ(Current().Name, "Лес");
    EXPECT_EQ(Current().FileName, Dir.File(row.Stored));
    EXPECT_EQ(f.TilesetManagerList->topLevelItem(0)->text(0).toStdString(), "Лес");
    EXPECT_EQ(f.TilesetManagerList->topLevelItem(0)->text(1).toStdString(), Dir.File(row.Stored));
    // A fresh collection, so the checks below see what the file holds and not what is still in
    // memory.
    TTilesetCollection reloaded;
    EXPECT_EQ(LoadTilesetFile(reloaded, Dir.File(row.Stored)), "");
    ASSERT_EQ(reloaded.Items.size(), 1u);
    EXPECT_EQ(reloaded.Items[0]->Name, "Лес");
    EXPECT_EQ(reloaded.Items[0]->BeachList.size(), Current().BeachList.size());
    // After a change of name the old file must not stay under ".res", or the next start would load
    // the same tileset from both files. It is kept with ".bak" added to its full name, as in
    // "Starter.res.bak".
    if (row.Left) {
      EXPECT_FALSE(FileExists(Dir.File(row.Left)));
      EXPECT_TRUE(FileExists(Dir.File(row.Left) + ".bak"));
    }
    // The next start finds the tileset once.
    EXPECT_EQ(NewTilesetCollection(Dir.Path())->Items.size(), 1u);
  }
  // The last row saved the tileset under the name it already had. Such a save must not turn the
  // tileset's own file into a backup.
  EXPECT_FALSE(FileExists(Dir.File("forest.res.bak")));
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
}

TEST_F(TilesetManager, RefusedNamesChangeNothingAndAFailedSaveIsShown) {
  TMainForm& f = OpenWithStarter();
  PopupItem(0);  // a second tileset, "Tileset #1"
  ClickRow(f.TilesetList, 0);
  // Taken once, before the loop, so damage done to the file by one row would also show in every
  // later row.
  const std::vector<uint8_t> before = ReadBytes(Dir.File("Starter.res"));
  const std::string name = Current().Name;
  // Each row has a single fault: an empty name, a name the second tileset already has, a file name
  // with a folder in it, an empty file name. The other field is acceptable, so the refusal can be
  // put down to that one fault.
  const struct {
    const char* Name;
    const char* File;
  } refused[] = {{"", "Starter.res"}, {"Tileset #1", "Starter.res"}, {"Лес", "sub/forest"}, {"Лес", ""}};
  for (const auto& row : refused) {
    SCOPED_TRACE(std::string(row.Name) + " / " + row.File);
    Messages.Messages.clear();
    Type(f.TilesetNameEdit, row.Name);
    Type(f.TilesetFileEdit, row.File);
    SendClick(f.TilesetSetButton);
    EXPECT_FALSE(Messages.Messages.empty());
    EXPECT_EQ(Current().FileName, Dir.File("Starter.res"));
    EXPECT_EQ(ReadBytes(Dir.File("Starter.res")), before);
  }
  // The second row typed this tileset's name for the first one; its owner must come out of that
  // unchanged.
  EXPECT_EQ(Tilesets().Items[1]->Name, "Tileset #1");
  // A file that cannot be written: the failure is shown, the old file stays.
  std::filesystem::create_directory(Dir.File("blocked.res"));
  // The name is set directly in the tileset, past the edit boxes and their checks. A directory
  // already stands under it, so the write fails without the test having to change file
  // permissions.
  Current().FileName = Dir.File("blocked.res");
  Messages.Messages.clear();
  SendClick(f.SaveTilesetButton);
  // The collection holds two tilesets, but just the one whose file is blocked may lead to a
  // message.
  ASSERT_EQ(Messages.Messages.size(), 1u);
  EXPECT_NE(LastMessage().find("blocked.res"), std::string::npos) << LastMessage();
  EXPECT_TRUE(std::filesystem::is_directory(Dir.File("blocked.res")));
  EXPECT_EQ(Current().Name, name);
}

TEST_F(TilesetManager, AClickOnAnEmptyCollectionDoesNothing) {
  TMainForm& f = Open();
  Pump();
  SendClick(f.TilesetLoadButton);
  ASSERT_EQ(f.TilesetManagerList->topLevelItemCount(), 1);
  // An empty collection shows one row of text in place of tilesets. That row can be clicked
  // although no tileset stands behind it, so a row number must not be used as an index into Items
  // unchecked.
  EXPECT_EQ(f.TilesetManagerList->topLevelItem(0)->text(0).toStdString(), "Базы не созданы");
  ClickRow(f.TilesetManagerList, 0);
  // The second click meets a row that is already the list's current one, which must be as harmless
  // as the first.
  ClickRow(f.TilesetManagerList, 0);
  EXPECT_EQ(Tilesets().Current, nullptr);
  EXPECT_TRUE(f.TilesetNameEdit->text().isEmpty());
  SendClick(f.TilesetSetButton);  // nothing current: nothing written
  EXPECT_TRUE(Messages.Messages.empty());
  // This is the file name a newly added tileset gets, so its presence would mean that the button
  // had created one.
  EXPECT_FALSE(FileExists(Dir.File("NewTileset.res")));
}

TEST_F(TilesetLists, ThePopupAddsDeletesTakesTheMapsPaletteAndCancelsAndADeleteWaitsForASave) {
  TMainForm& f = OpenWithStarter();
  // Without a map the new tileset's palette is all zero.
  PopupItem(0);
  ASSERT_EQ(Tilesets().Items.size(), 2u);
  // Items holds pointers, so these references survive the adding of a third tileset below. They
  // end with the tileset itself: the starter's name is copied before the starter is deleted, and
  // first is not used after that.
  TTileset& first = *Tilesets().Items[0];
  TTileset& added = *Tilesets().Items[1];
  EXPECT_EQ(Tilesets().Current, &added);
  EXPECT_EQ(added.Name, "Tileset #1");
  EXPECT_EQ(added.FileName, Dir.File("NewTileset.res"));
  EXPECT_EQ(added.Palette, TPalette{});
  EXPECT_EQ(f.TilesetList->topLevelItemCount(), 2);
  // With a map, the map's.
  const TKvoMap& map = LoadMap(3);
  PopupItem(0);
  ASSERT_EQ(Tilesets().Items.size(), 3u);
  EXPECT_EQ(Tilesets().Items[2]->Palette, map.Palette);
  EXPECT_EQ(Tilesets().Items[2]->Name, "Tileset #2");
  // Item 2: the current tileset takes the map's palette; its view follows.
  ClickRow(f.TilesetList, 0);
  ASSERT_EQ(Tilesets().Current, &first);
  ASSERT_NE(first.ViewBitmap, nullptr);
  // The two palettes have to differ before the command, or the comparison after it would pass even
  // if the view had not been drawn anew.
  EXPECT_NE(first.ViewBitmap->Palette, map.Palette);
  PopupItem(2);
  EXPECT_EQ(first.Palette, map.Palette);
  ASSERT_NE(first.ViewBitmap, nullptr);
  EXPECT_EQ(first.ViewBitmap->Palette, map.Palette);
  // Item 1 without a selected row: nothing.
  f.TilesetList->clearSelection();
  PopupItem(1);
  EXPECT_EQ(Tilesets().Items.size(), 3u);
  // Item 1 on row 2, then on the starter tileset: they go from the list and
  // nothing is written.
  const std::string starter = first.Name;
  // A picture of the whole folder before the deletes. It is compared after them and once more
  // after the window is closed, to show that a delete changes memory alone until a save.
  const std::vector<uint8_t> folder = FolderBytes(Dir.Path());
  // The last row goes first, so the starter tileset keeps row 0 for the second delete.
  ClickRow(f.TilesetList, 2);
  PopupItem(1);
  ASSERT_EQ(Tilesets().Items.size(), 2u);
  // A delete leaves no tileset current, and so a row is clicked again before the next delete. Code
  // that runs after a delete has to cope with a null Current.
  EXPECT_EQ(Tilesets().Current, nullptr);
  EXPECT_EQ(f.TilesetList->topLevelItemCount(), 2);
  ClickRow(f.TilesetList, 0);
  PopupItem(1);
  ASSERT_EQ(Tilesets().Items.size(), 1u);
  EXPECT_EQ(Tilesets().Items[0]->Name, "Tileset #1");
  EXPECT_EQ(FolderBytes(Dir.Path()), folder);
  // Closing without a save leaves the folder as it was: the next start
  // brings the starter back.
  Close();
  EXPECT_EQ(FolderBytes(Dir.Path()), folder);
  TMainForm& again = Open();
  Pump();
  ASSERT_EQ(Tilesets().Items.size(), 1u);
  EXPECT_EQ(Tilesets().Items[0]->Name, starter);
  // Deleted again and saved: the starter's file becomes a backup, so the
  // next start does not bring it back, and NewTileset.res holds the
  // tileset added meanwhile.
  PopupItem(0);
  ClickRow(again.TilesetList, 0);
  PopupItem(1);
  SendClick(again.SaveTilesetButton);
  EXPECT_FALSE(FileExists(Dir.File("Starter.res")));
  // The backup equals the starter file the tests ship with, byte for byte: the old file was set
  // aside as it was, not written again from memory.
  EXPECT_EQ(ReadBytes(Dir.File("Starter.res.bak")), ReadBytes(std::string(KVO_TEST_BIN_DIR) + "/Starter.res"));
  // Plays the next start by loading the folder into a separate collection, apart from the one the
  // open window uses.
  PTilesetCollection next = NewTilesetCollection(Dir.Path());
  ASSERT_EQ(next->Items.size(), 1u);
  EXPECT_EQ(next->Items[0]->Name, "Tileset #1");
  EXPECT_EQ(next->Items[0]->FileName, Dir.File("NewTileset.res"));
  // Item 3 cancels.
  PopupItem(3);
  EXPECT_EQ(Tilesets().Items.size(), 1u);
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
}

// A label edit is a second way to rename, beside the edit boxes of the manager, and it has to hold
// to the same rules: no empty name and no name that another tileset has.
TEST_F(TilesetLists, LabelEditsRenameAndARefusedNameKeepsTheOldOne) {
  TMainForm& f = OpenWithStarter();
  PopupItem(0);
  ShowTilesetsPage();
  const std::string starter = Tilesets().Items[0]->Name;
  EditLabel(f.TilesetList, 1, "Лес");
  EXPECT_EQ(Tilesets().Items[1]->Name, "Лес");
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
  for (const std::string& refused : {starter, std::string()}) {
    SCOPED_TRACE(refused);
    Messages.Messages.clear();
    EditLabel(f.TilesetList, 1, refused);
    EXPECT_EQ(Tilesets().Items[1]->Name, "Лес");
    // The row must show the old name again too. Otherwise the list would display the refused text
    // while the collection kept the old name.
    EXPECT_EQ(f.TilesetList->topLevelItem(1)->text(0).toStdString(), "Лес");
    EXPECT_EQ(Messages.Messages.size(), 1u);
  }
  EXPECT_EQ(Tilesets().Items[0]->Name, starter);
}

TEST_F(TilesetLists, BothSaveButtonsWriteEveryTilesetFile) {
  TMainForm& f = OpenWithStarter();
  for (QPushButton* button : {f.SaveTilesetButton, f.ObstacleSaveTilesetButton}) {
    SCOPED_TRACE(button->objectName().toStdString());
    // The sprite is added in memory alone. The count read back below can match it just if the
    // clicked button writes the file, so each button is tested on a change of its own.
    AddSpriteToTileset(Current(), MakeTestTile(7), kClassLand);
    const size_t land = Current().LandList.size();
    SendClick(button);
    TTilesetCollection reloaded;
    ASSERT_EQ(LoadTilesetFile(reloaded, Dir.File("Starter.res")), "");
    ASSERT_EQ(reloaded.Items.size(), 1u);
    EXPECT_EQ(reloaded.Items[0]->LandList.size(), land);
  }
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
}

TEST_F(TilesetLists, AClickOnTheTilesetListMakesItsRowCurrentAndShowsIt) {
  TMainForm& f = OpenWithStarter();
  PopupItem(0);
  ClickRow(f.TilesetList, 0);
  EXPECT_EQ(Tilesets().Current, Tilesets().Items[0].get());
  ASSERT_NE(Current().ViewBitmap, nullptr);
  // The box is two pixels wider and higher than the picture it shows.
  EXPECT_EQ(f.TilesetSpritesBox->size(), QSize(Current().ViewBitmap->Width + 2, Current().ViewBitmap->Height + 2));
  ClickRow(f.TilesetList, 1);
  EXPECT_EQ(Tilesets().Current, Tilesets().Items[1].get());
  // The added tileset has no sprites, but its view is still a picture of 323 x 1 pixels, so the
  // box becomes 325 x 3 and does not keep the size it had for the starter.
  EXPECT_EQ(f.TilesetSpritesBox->size(), QSize(323 + 2, 1 + 2));
}

// ---------------------------------------------------------------- obstacle editor

TEST_F(ObstacleEditor, ArrowsShiftTheCellsAndTheEditsApplyOnly0To255) {
  TMainForm& f = OpenWithStarter();
  TSRCObtacle& ob = Current().TempObstacle;
  // The steps build on each other. "12a" is read as 12 and an empty field as 0. "300" and "-1" lie
  // outside 0 to 255 and leave the 7 of the step before. 255 is the largest value taken, and the
  // closing 3 sets the width that the size check below relies on.
  const struct {
    const char* Text;
    uint16_t Width;
  } edits[] = {{"12a", 12}, {"", 0}, {"7", 7}, {"300", 7}, {"-1", 7}, {"255", 255}, {"3", 3}};
  for (const auto& e : edits) {
    SCOPED_TRACE(e.Text);
    Type(f.ObstacleWidthEdit, e.Text);
    EXPECT_EQ(ob.Width, e.Width);
  }
  Type(f.ObstacleHeightEdit, "2");
  EXPECT_EQ(ob.Height, 2);
  EXPECT_EQ(f.ObstacleEditBox->size(), QSize(3 * 64 + 2, 2 * 64 + 2));

  AddTileToTempObstacle(Current(), 0, 0, MakeTestTile(3));
  // The shifts add up from cell (0, 0): right to (1, 0), down to (1, 1), left to (0, 1), up to (0,
  // 0). The last one goes up to (0, -1), outside the obstacle: a shift is not clamped and the cell
  // is kept, so code that walks over Cells must allow for coordinates outside Width x Height.
  const struct {
    QPushButton* Arrow;
    TGridPoint Cell;
  } arrows[] = {{f.ObstacleRightButton, {1, 0}},
                {f.ObstacleDownButton, {1, 1}},
                {f.ObstacleLeftButton, {0, 1}},
                {f.ObstacleUpButton, {0, 0}},
                {f.ObstacleUpButton, {0, -1}}};
  for (const auto& a : arrows) {
    SendClick(a.Arrow);
    ASSERT_EQ(ob.Cells.size(), 1u);
    EXPECT_TRUE(PointsEqual(ob.Cells[0], a.Cell)) << a.Arrow->objectName().toStdString();
  }
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
}

TEST_F(ObstacleEditor, ThePassFramesFollowTheirCheckBoxAtOnce) {
  TMainForm& f = OpenWithStarter();
  ResetTempObstacle(Current(), 1, 1);
  AddTileToTempObstacle(Current(), 0, 0, MakeTestTile(3));
  // Qt sends no paint events to a hidden widget, so the window, the page and the editor must all
  // be showing before paints can be counted.
  f.Form->show();
  f.MainTabs->setCurrentIndex(4);
  SendClick(f.ObstacleEditorToggleButton);
  // Lets the paints caused by showing the editor run out before the counter is installed; they
  // would otherwise be counted as the check box's work.
  for (int i = 0; i < 3; ++i) Pump();
  ASSERT_TRUE(f.ObstacleEditBox->isVisible());
  struct TPaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      Paints += event->type() == QEvent::Paint;
      // False passes the event on to the box, so it still paints as usual while being watched.
      return false;
    }
  } counter;
  f.ObstacleEditBox->installEventFilter(&counter);
  f.ObstacleShowPassCheck->click();
  for (int i = 0; i < 3; ++i) Pump();
  f.ObstacleEditBox->removeEventFilter(&counter);
  // Qt may merge or split repaints, so the test asks for at least one and not for an exact number.
  EXPECT_GT(counter.Paints, 0);
}

TEST_F(ObstacleEditor, TheFourCommandsClearSaveWriteAndRemoveLand) {
  TMainForm& f = OpenWithStarter();
  TTileset& ts = Current();
  TSRCObtacle& ob = ts.TempObstacle;
  // "SaveTmpOb2BMP" writes no file for an empty obstacle.
  Type(f.ObstacleWidthEdit, "0");
  SendClick(f.ObstacleBmpButton);
  EXPECT_FALSE(FileExists(Dir.File("CurObtacle.bmp")));
  // "NewTmpObtacle": the size of the edits, no tiles.
  Type(f.ObstacleWidthEdit, "3");
  Type(f.ObstacleHeightEdit, "2");
  // Gives the clear command something to remove; without this tile the check for empty Tiles would
  // prove nothing.
  AddTileToTempObstacle(ts, 0, 0, MakeTestTile(1));
  SendClick(f.ObstacleClearButton);
  EXPECT_EQ(ob.Width, 3);
  EXPECT_EQ(ob.Height, 2);
  EXPECT_TRUE(ob.Tiles.empty());
  // "SaveTmpObtacle2Tileset": refused without a tile, appended with one.
  const size_t obstacles = ts.Obstacles.size();
  Messages.Messages.clear();
  SendClick(f.ObstacleToTilesetButton);
  EXPECT_EQ(ts.Obstacles.size(), obstacles);
  EXPECT_EQ(Messages.Messages.size(), 1u);
  // A tile with a colour of the first land sprite and one no land sprite has.
  auto usedByLand = [&ts](int c) {
    for (const TSRCBitmap& land : ts.LandList) {
      const TSpriteTile t = land.Tile;
      for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x)
          if (t.Pixels[y][x] == c) return true;
    }
    return false;
  };
  // Zero is passed over because the removal command writes 0: a land colour of 0 would look the
  // same before and after. The loop below walks the tile row by row, so i = 130 is row 2, column
  // 2, and stops at the first pixel that is not 0.
  uint8_t landColour = 0;
  const TSpriteTile firstLand = ts.LandList[0].Tile;
  for (int i = 0; i < kTilePixels && !landColour; ++i) landColour = firstLand.Pixels[i / kTileSize][i % kTileSize];
  ASSERT_NE(landColour, 0);
  int ownColour = 1;
  while (usedByLand(ownColour)) ++ownColour;
  // The search ends at 256 at the latest, since no byte pixel equals that. Reaching it means that
  // land uses every colour from 1 to 255 and the test has no colour left to work with.
  ASSERT_LT(ownColour, 256);
  TSpriteTile tile = MakeTestTile(5, kPassBlocked);
  // Columns 0 to 31 get the land colour and columns 32 to 63 the colour no land sprite has, so one
  // tile shows both what the removal clears and what it must leave.
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x) tile.Pixels[y][x] = static_cast<uint8_t>(x < 32 ? landColour : ownColour);
  AddTileToTempObstacle(ts, 2, 1, tile);
  SendClick(f.ObstacleToTilesetButton);
  ASSERT_EQ(ts.Obstacles.size(), obstacles + 1);
  // Grid is indexed by column and then row. The tile was placed at column 2, row 1, the last cell
  // of the 3 x 2 obstacle, so swapped indices would be noticed.
  EXPECT_EQ(ts.Obstacles.back().Grid[2][1], kPassBlocked);
  // The view grew by the new obstacle and the box with it.
  ASSERT_NE(ts.ViewBitmap, nullptr);
  EXPECT_EQ(f.TilesetSpritesBox->height(), ts.ViewBitmap->Height + 2);
  // "SaveTmpOb2BMP": the obstacle's picture as "CurObtacle.bmp".
  SendClick(f.ObstacleBmpButton);
  TBitmap8 written;
  ASSERT_EQ(ReadBmp8(ReadBytes(Dir.File("CurObtacle.bmp")), written), "");
  EXPECT_EQ(written.Width, 3 * 64);
  EXPECT_EQ(written.Height, 2 * 64);
  // Pixel (168, 74) lies in cell (2, 1), at column 40 and row 10 of the tile. That is in the right
  // half, so it has the colour no land sprite uses.
  EXPECT_EQ(written.At(2 * 64 + 40, 64 + 10), static_cast<uint8_t>(ownColour));
  // "RemoveLandFTMPOb": land colours become 0 in the obstacle, the editor's sprite stays.
  const TSpriteTile editorBefore = Globals.SpriteGenerator->TileA;
  DoCommand2(f, "RemoveLandFTMPOb");
  ASSERT_EQ(ob.Tiles.size(), 1u);
  EXPECT_EQ(ob.Tiles[0].Pixels[5][5], 0);
  EXPECT_EQ(ob.Tiles[0].Pixels[5][40], static_cast<uint8_t>(ownColour));
  EXPECT_EQ(std::memcmp(&Globals.SpriteGenerator->TileA, &editorBefore, sizeof(TSpriteTile)), 0);
  // A failed write of the picture is shown; the old file stays.
  std::filesystem::remove(Dir.File("CurObtacle.bmp"));
  // A directory in place of the picture makes the next write fail.
  std::filesystem::create_directory(Dir.File("CurObtacle.bmp"));
  Messages.Messages.clear();
  SendClick(f.ObstacleBmpButton);
  EXPECT_EQ(Messages.Messages.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(Dir.File("CurObtacle.bmp")));
}

TEST_F(ObstacleEditor, AnObstacleTooLargeToDrawIsSaidOnceAndNotWritten) {
  TMainForm& f = OpenWithStarter();
  Type(f.ObstacleHeightEdit, "255");
  Messages.Messages.clear();
  Type(f.ObstacleWidthEdit, "16");  // 1024 x 16320 pixels: drawn
  EXPECT_TRUE(Messages.Messages.empty());
  EXPECT_EQ(f.ObstacleEditBox->size(), QSize(16 * 64 + 2, 255 * 64 + 2));
  // 255 * 64 = 16320 pixels a side, which gives 16320 * 16320 = 266342400 in all.
  Type(f.ObstacleWidthEdit, "255");  // 266 million pixels: not
  ASSERT_EQ(Messages.Messages.size(), 1u);
  EXPECT_NE(LastMessage().find("255 x 255"), std::string::npos) << LastMessage();
  Type(f.ObstacleWidthEdit, "254");
  // At 254 x 255 the obstacle is still too large, and going from one such size to another does not
  // repeat the message. The width is stored all the same; just the drawing is left out.
  EXPECT_EQ(Messages.Messages.size(), 1u);
  EXPECT_EQ(Current().TempObstacle.Width, 254);
  // Drawn in full, the box would be 254 * 64 + 2 = 16258 pixels wide.
  EXPECT_LT(f.ObstacleEditBox->width(), 2000);
  const QImage painted = Painted(f.ObstacleEditBox);
  EXPECT_NE(painted.pixel(1, 1), QColor(Qt::magenta).rgb());  // filled
  SendClick(f.ObstacleBmpButton);
  // The button answers with a message of its own even though the size has been reported: here the
  // user asked for a file and gets none.
  EXPECT_EQ(Messages.Messages.size(), 2u);
  EXPECT_FALSE(FileExists(Dir.File("CurObtacle.bmp")));
}

TEST_F(ObstacleEditor, WithoutACurrentTilesetTheEditorDoesNothing) {
  TMainForm& f = Open();
  Pump();
  Type(f.ObstacleWidthEdit, "4");
  // These commands work on the current tileset, which is null here, so each has to check for it
  // before touching the obstacle.
  for (QPushButton* b : {f.ObstacleUpButton, f.ObstacleClearButton, f.ObstacleToTilesetButton, f.ObstacleBmpButton,
                         f.ObstacleRemoveLandButton})
    SendClick(b);
  EXPECT_EQ(Tilesets().Items.size(), 0u);
  EXPECT_FALSE(FileExists(Dir.File("CurObtacle.bmp")));
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
}

// ---------------------------------------------------------------- sprite and map tools

TEST_F(SpriteTools, TheSpriteExportsWriteOneBmpAndOnePcxOnlyWithALoadedMap) {
  TMainForm& f = OpenWithStarter();
  Type(f.SpriteNumberEdit, "3");
  SendClick(f.SpriteBmpButton);
  SendClick(f.SpritePcxButton);
  EXPECT_FALSE(FileExists(Dir.File("3.bmp")));
  EXPECT_FALSE(FileExists(Dir.File("3.Pcx")));
  // Five sprites, numbered 0 to 4. That makes 5 the first number past the end in the table below.
  const TKvoMap& map = LoadMap(5);
  DoCommand(f, "B3Click");
  SendClick(f.SpritePcxButton);
  EXPECT_EQ(ReadBytes(Dir.File("3.Pcx")).size(), 9089u);
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();

  // The BMP of a map sprite, and -1 and -2 the sprite editor's TileB and
  // TileA, each with its own pattern; a number that names none writes nothing.
  TSpriteGenerator& editor = *Globals.SpriteGenerator;
  // Both patterns stay within a byte: TileA reaches at most 63 + 64 * 3 = 255, and TileB goes down
  // to 255 - 63 - 3 * 63 = 3. They differ from each other and change along both axes, so swapped
  // tiles or a flipped picture would show as differing pixels.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      editor.TileA.Pixels[y][x] = static_cast<uint8_t>(x + 64 * (y % 4));
      editor.TileB.Pixels[y][x] = static_cast<uint8_t>(255 - y - 3 * x);
    }
  const struct {
    const char* Number;
    const TSpriteTile* Tile;  // null: nothing written
  } rows[] = {{"3", &map.Sprites[3]}, {"-1", &editor.TileB}, {"-2", &editor.TileA}, {"5", nullptr}, {"-3", nullptr}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Number);
    Messages.Messages.clear();
    Type(f.SpriteNumberEdit, row.Number);
    SendClick(f.SpriteBmpButton);
    const std::string file = Dir.File(std::string(row.Number) + ".bmp");
    if (!row.Tile) {
      EXPECT_EQ(Messages.Messages.size(), 1u);
      EXPECT_FALSE(FileExists(file));
      continue;
    }
    EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
    const std::vector<uint8_t> bytes = ReadBytes(file);
    // 14 + 40 bytes of headers, 256 palette entries of 4 bytes and 64 * 64 pixels of one byte: 54
    // + 1024 + 4096 = 5174.
    EXPECT_EQ(bytes.size(), 5174u);
    TBitmap8 sprite;
    ASSERT_EQ(ReadBmp8(bytes, sprite), "");
    ASSERT_EQ(sprite.Width, 64);
    ASSERT_EQ(sprite.Height, 64);
    EXPECT_EQ(sprite.Palette, map.Palette);
    // Counting the differences gives one failure with a number instead of up to 4096 separate
    // ones.
    int differing = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) differing += sprite.At(x, y) != row.Tile->Pixels[y][x];
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(SpriteTools, ThePaletteStatisticsFillTheirListWith258Rows) {
  TMainForm& f = OpenWithStarter();
  SendClick(f.PaletteCountButton);
  // Without a map the click leaves the list empty, so the rows counted further down must come from
  // the second click.
  EXPECT_EQ(f.PaletteStatList->topLevelItemCount(), 0);
  LoadMap(20);
  SendClick(f.PaletteCountButton);
  EXPECT_EQ(f.PaletteStatList->topLevelItemCount(), 258);
  EXPECT_GE(f.PaletteStatList->columnCount(), 8);
}

TEST_F(SpriteTools, UpdateMapFileRefusesWrxMapsAndUnnamedMapsAndMergesSmallMapsFirst) {
  TMainForm& f = OpenWithStarter();
  // The rows 999 and 1000 stand on either side of the limit for merging. Besides a sprite count
  // and -1, Written can be -2: the write is tried and fails because a directory has the file's
  // name.
  const struct {
    const char* Name;
    int Sprites;
    uint8_t Source;
    const char* FileName;
    int Written;  // sprites in the file, -1 none written
  } rows[] = {
      {"from a WRX file", 999, 2, "test.wrl", -1},
      {"999 sprites: merged first", 999, 0, "test.wrl", 998},
      {"1000 sprites: as they are", 1000, 0, "test.wrl", 1000},
      {"no file name", 999, 0, "", -1},
      {"a file that cannot be written", 1000, 0, "test.wrl", -2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    // Clears what the row before left behind; an old test.wrl would make a row that writes nothing
    // look as if it had written. This call also removes an empty directory.
    std::filesystem::remove(Dir.File("test.wrl"));
    if (row.Written == -2) std::filesystem::create_directory(Dir.File("test.wrl"));
    TKvoMap& map = LoadMap(row.Sprites);
    map.Sprites[1] = map.Sprites[0];  // one pair of equal sprites
    // The pair has equal pass values as well as equal pixels, so nothing set here tells the two
    // apart. Merging them takes 999 sprites to 998, while the map of 1000 is written with both.
    map.PassTable[1] = map.PassTable[0];
    map.FileName = row.FileName;
    f.MapSource = row.Source;
    Messages.Messages.clear();
    SendClick(f.PassSaveButton);
    if (row.Written == -2) {
      ASSERT_EQ(Messages.Messages.size(), 1u);
      EXPECT_NE(LastMessage().find("test.wrl"), std::string::npos) << LastMessage();
      EXPECT_TRUE(std::filesystem::is_directory(Dir.File("test.wrl")));
      continue;
    }
    if (row.Written < 0) {
      EXPECT_FALSE(FileExists(Dir.File("test.wrl")));
      // An empty name with the extension added would end up as a file called ".wrl".
      EXPECT_FALSE(FileExists(Dir.File(".wrl")));
      ASSERT_EQ(Messages.Messages.size(), 1u);
      if (row.Source == 2) {
        EXPECT_EQ(LastMessage(), "This version of mapgenerator not support update WRX map. Convert WRX->WRL first");
      }
      // A refusal has to come before the merge: the map in memory still has all 999 sprites, not
      // 998.
      EXPECT_EQ(map.SpriteCount, row.Sprites);
      continue;
    }
    EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
    TKvoMap written;
    ASSERT_EQ(LoadWRL(written, Dir.Path(), "test.wrl"), "");
    EXPECT_EQ(written.SpriteCount, row.Written);
  }
}

TEST_F(SpriteTools, CacheStatisticShowsTheFiveLines) {
  TMainForm& f = OpenWithStarter();
  TMapGenerator& gen = *Globals.Generator;
  // The numbers all differ, so a value shown on the wrong line would change the text.
  gen.CacheCount = 12;
  gen.CacheRequests = 340;
  gen.CacheHits = 5;
  gen.CacheAdditions = 7;
  gen.CacheLog = "log";
  SendClick(f.CacheStatButton);
  EXPECT_EQ(LastMessage(),
            "Элементов в кэше 12\r\nОбращений в кэш  340\r\nУдачных запросов 5\r\nДополнений в кэш 7\r\nlog");
}

TEST_F(SpriteTools, TechnoDemoWritesItsMapAndRefusesWhatTouchesItsDataMeanwhile) {
  TMainForm& f = OpenWithStarter();
  LoadMap(10);
  Type(f.SpriteNumberEdit, "7");
  DoCommand(f, "B3Click");
  // A copy taken before the run; the whole tile is compared with it afterwards to show that the
  // sprite command sent meanwhile did not reach it.
  const TSpriteTile edited = Globals.SpriteGenerator->TileA;
  const size_t tilesets = Tilesets().Items.size();
  QString captionMeanwhile;
  bool busyMeanwhile = false;
  // A timer of zero fires as soon as events are next processed, which is inside the run started
  // further down. What it does therefore reaches the window halfway through that run. If the run
  // handled no events, busyMeanwhile would stay false and the test would fail.
  QTimer::singleShot(0, f.Form, [&] {
    busyMeanwhile = f.Busy.Busy();
    captionMeanwhile = f.TechDemoButton->text();
    SendClick(f.TechDemoButton);  // a second run
    Type(f.SpriteNumberEdit, "2");
    DoCommand(f, "B3Click");  // the sprite the run draws from
    PopupItem(0);             // the tilesets
    SendClick(f.ObstacleClearButton);
  });
  // Kept from before the run, because the button shows the progress in per cent while it lasts and
  // has to get its own text back.
  const QString caption = f.TechDemoButton->text();
  SendClick(f.TechDemoButton);
  EXPECT_TRUE(busyMeanwhile);
  EXPECT_TRUE(captionMeanwhile.endsWith(" %")) << captionMeanwhile.toStdString();
  EXPECT_EQ(f.TechDemoButton->text(), caption);
  // One entry is the click that started the run; the second click left none. In the same way the
  // single B3Click below is the one sent before the run.
  EXPECT_EQ(Count(Trace, "ControlClick:TechDemoButton"), 1u);
  EXPECT_EQ(Count(Trace, "DoCommand:B3Click"), 1u);
  EXPECT_EQ(Count(Trace, "DoCommand2:NewTmpObtacle"), 0u);
  EXPECT_EQ(Tilesets().Items.size(), tilesets);
  EXPECT_EQ(std::memcmp(&Globals.SpriteGenerator->TileA, &edited, sizeof(TSpriteTile)), 0);
  TKvoMap demo;
  // The file carries the number 7 that was in the field when the run began, although the timer
  // types a 2 during it.
  ASSERT_EQ(LoadWRL(demo, Dir.Path(), "DemoMap7.wrl"), "");
  EXPECT_EQ(demo.SpriteCount, 258);
  EXPECT_EQ(demo.Palette, Globals.CurMap->Palette);
  EXPECT_TRUE(Messages.Messages.empty()) << LastMessage();
  // A failed write is shown.
  std::filesystem::create_directory(Dir.File("DemoMap8.wrl"));
  Type(f.SpriteNumberEdit, "8");
  SendClick(f.TechDemoButton);
  EXPECT_EQ(Messages.Messages.size(), 1u);
}

}  // namespace
