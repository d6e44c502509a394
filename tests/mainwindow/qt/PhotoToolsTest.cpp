// The photo map, the map optimisation and the save comparison as the window
// runs them: dialogs, the log, the buttons, what replaces the map shown and
// what other clicks may do while a run lets the window work.
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "mainwindow/CompareRTables.h"
#include "mainwindow/PhotoMap.h"
#include "mainwindow/qt/MapPagesFixture.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "support/PhotoPictures.h"

namespace {

// Each test opens the window through the fixture, queues file names in Chooser, clicks the real
// buttons and then reads the log box, Globals and the files in Dir. A click on the load or
// optimise button returns only when its run is over, so checks made in mid-run are queued with
// DuringTheRun before the click. Messages gathers the messages shown until a test clears it, so a
// test clears it before expecting a different list.
std::string Log(const TMainForm& f) { return f.PhotoLogMemo->toPlainText().toStdString(); }

// The zero-delay timer fires the first time events are processed after it is queued, so
// DuringTheRun has to stand directly before the click that starts the run. Any event processing in
// between would run the checks too early. The callbacks capture locals by reference and must
// therefore fire before the test body ends.
class PhotoTools : public TMapPagesTest {
 protected:
  // Runs what once the run under way lets the window process its events.
  static void DuringTheRun(std::function<void()> what) { QTimer::singleShot(0, std::move(what)); }
};

TEST_F(PhotoTools, APhotoMapReplacesTheMapShownAndOtherCommandsWaitMeanwhile) {
  photo::WritePicture(Dir.File("photo.bmp"), kPhotoSideHalf);
  TMainForm& f = OpenShown();
  // Without a loaded map: the message, no dialog.
  Click(f.PhotoLoadButton);
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{"Сначала откройте карту KVO (вкладка \"Конвертер\")\r\n"
                                                        "You need to open KVO map first (\"Converter\" tab)"});
  EXPECT_EQ(Chooser.Calls, 0);
  Messages.Messages.clear();

  ShowMap(f, MakeTestMap(3));
  ShowPage(f.ViewerPage);
  ASSERT_TRUE(Globals.MapViewBitmap);
  // Kept to tell the old map from its replacement, and to read the old map's Busy flag once the
  // run is over.
  const PKvoMap shown = Globals.CurMap;
  const QString caption = f.PhotoLoadButton->text();
  Chooser.Answers = {Dir.File("photo.bmp")};
  bool ran = false;
  DuringTheRun([&] {
    ran = true;
    EXPECT_FALSE(f.PhotoLoadButton->isEnabled());
    EXPECT_FALSE(f.PhotoOptimizeButton->isEnabled());
    EXPECT_TRUE(shown->Busy);
    // Nothing that replaces, frees or edits the map may run now.
    DoCommand(f, "OptimizeMap");
    DoCommand(f, "LoadFotoPic");
    ControlClick(f, f.MapListView);
    ShowPage(f.ConverterPage);
    ShowPage(f.ViewerPage);
    TickView();
    EXPECT_EQ(Globals.CurMap, shown);
  });
  Click(f.PhotoLoadButton);
  // Without this check a run that never processed events would pass, because the expectations in
  // the callback would simply not execute.
  EXPECT_TRUE(ran);
  // Only the click itself opened the dialog; the LoadFotoPic command sent in mid-run was refused
  // before it got that far.
  EXPECT_EQ(Chooser.Calls, 1);
  EXPECT_EQ(Chooser.LastFolder, Globals.StartDir);
  EXPECT_EQ(Chooser.LastFilter, "*.bmp 256 color BMP|*.bmp");
  EXPECT_TRUE(Messages.Messages.empty());
  EXPECT_EQ(Log(f), "Loading file photo.bmp ...\nLoad complete. Compiling map...\n"
                    "Map complete. Saved to file photo.wrl. File size: 51431179 bytes\n");
  ASSERT_NE(Globals.CurMap, shown);
  // The picture is cut into 112 x 112 tiles, one sprite each: 112 * 112 = 12544.
  EXPECT_EQ(Globals.CurMap->SpriteCount, 12544);
  EXPECT_TRUE(Globals.CurMap->Loaded);
  EXPECT_EQ(Globals.CurMap->FileName, "photo.wrl");
  EXPECT_EQ(f.MapSource, 0);
  EXPECT_FALSE(shown->Busy);
  EXPECT_FALSE(Globals.MapViewBitmap);  // the view of the old map is gone
  EXPECT_EQ(FileSize(Dir.File("photo.wrl")), 51431179);
  EXPECT_EQ(f.PhotoLoadButton->text(), caption);
  EXPECT_TRUE(f.PhotoLoadButton->isEnabled());
  EXPECT_TRUE(f.PhotoOptimizeButton->isEnabled());
  EXPECT_FALSE(f.PhotoStopButton->isEnabled());
}

TEST_F(PhotoTools, PicturesOfAnotherSizeOrKindLeaveTheMapShown) {
  // The first picture is 2 pixels narrower than it is high; the second is square but has 24 bits
  // per pixel, so each draws its own message.
  photo::WriteHeaders(Dir.File("wide.bmp"), 7166, 7168);
  photo::WriteHeaders(Dir.File("deep.bmp"), 3584, 3584, 24);
  TMainForm& f = OpenShown();
  ShowMap(f, MakeTestMap(3));
  const PKvoMap shown = Globals.CurMap;
  const QString caption = f.PhotoLoadButton->text();
  for (const auto& [file, message] :
       {std::pair{"wide.bmp", kPhotoSizeMessage}, std::pair{"deep.bmp", "File must be 256 color BMP"}}) {
    Messages.Messages.clear();
    Chooser.Answers = {Dir.File(file)};
    Click(f.PhotoLoadButton);
    EXPECT_EQ(Messages.Messages, std::vector<std::string>{message}) << file;
    EXPECT_EQ(Globals.CurMap, shown);
    EXPECT_EQ(f.PhotoLoadButton->text(), caption);
    EXPECT_TRUE(f.PhotoLoadButton->isEnabled());
    EXPECT_TRUE(f.PhotoOptimizeButton->isEnabled());
    // The comparison is exact, so the second pass also proves that a new load empties the log: the
    // line for wide.bmp is gone.
    EXPECT_EQ(Log(f), std::string("Loading file ") + file + " ...\n");
  }
  // No answer is left in Chooser, which counts as a cancel. The log is emptied even then.
  Click(f.PhotoLoadButton);  // cancelled
  EXPECT_EQ(Log(f), "");
}

// Sprites equal in the top-left pixel of every 8 x 8 block and different in
// the top-left pixels of some 2 x 2 blocks inside them.
TKvoMap AlikeInBlocks(int sprites) {
  TKvoMap gm = MakeTestMap(0);
  TSpriteTile base = MakeTestTile(5);
  for (int k = 0; k < sprites; ++k) {
    TSpriteTile t = base;
    // The row is 2, 4 or 6 and the column 4, so the pixel lies in the first 8 x 8 block but is not
    // its top-left one. Sprite 4, for example, gets the value 4 at row 4, column 4. Coarsening by
    // 2 keeps this difference, coarsening by 8 drops it.
    t.Pixels[2 + 2 * (k % 3)][4] = static_cast<uint8_t>(k);  // top-left pixels of 2 x 2 blocks
    // A second difference, inside the block that starts at row 56, column 56. The values k * 3
    // stay distinct modulo 256 for up to 256 sprites, so no two sprites are equal before
    // coarsening.
    t.Pixels[60][62] = static_cast<uint8_t>(k * 3);
    AddSprite(gm, t);
  }
  // Spreads the cells over all the sprites in turn; sprites must be above zero for the remainder
  // to exist.
  for (int i = 0; i < kMapCells; ++i) gm.Cells[i] = static_cast<uint16_t>(i % sprites);
  gm.FileName = "opt.wrl";
  return gm;
}

TEST_F(PhotoTools, TheOptimisationMergesWritesOrSaysWhyNot) {
  TMainForm& f = OpenShown();
  Click(f.PhotoOptimizeButton);
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{"Map not loaded"});
  Messages.Messages.clear();

  const struct {
    const char* Name;
    QRadioButton* TMainForm::*Radio;
    int SpritesAfter;
    std::string Last;  // line of the log
  } cases[] = {
      {"no decrease, nothing equal", &TMainForm::DecreaseNoneRadio, 10,
       "Unsucsess. Cannot optimize without losses of quality. :("},
      {"2x: the blocks still differ", &TMainForm::Decrease2Radio, 10,
       "Unsucsess. Cannot optimize without losses of quality. :("},
      {"8x: equal once coarsened", &TMainForm::Decrease8Radio, 1,
       "Success. File saved as opt.wrl. File size: " + std::to_string(WrlImageSize(1)) + " bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh map for each case, since a run changes the sprites of the map it works on.
    ShowMap(f, AlikeInBlocks(10));
    ShowPage(f.ViewerPage);
    ASSERT_TRUE(Globals.MapViewBitmap);
    Click(f.*c.Radio);
    const QString caption = f.PhotoOptimizeButton->text();
    Click(f.PhotoOptimizeButton);
    EXPECT_EQ(Globals.CurMap->SpriteCount, c.SpritesAfter);
    // Looks only at the text from the last start line on, so whatever was logged before this run
    // does not matter.
    EXPECT_EQ(Log(f).substr(Log(f).rfind("Optimizing map...")), "Optimizing map...\n" + c.Last + "\n");
    // Depends on the order of the cases: the one that writes opt.wrl comes last, otherwise its
    // file would still be there for the cases that expect none.
    EXPECT_EQ(FileExists(Dir.File("opt.wrl")), c.SpritesAfter == 1);
    EXPECT_FALSE(Globals.MapViewBitmap);  // the view shows the coarsened tiles once rendered anew
    EXPECT_EQ(f.PhotoOptimizeButton->text(), caption);
    EXPECT_FALSE(f.PhotoStopButton->isEnabled());
    ShowPage(f.ConverterPage);
  }
  EXPECT_TRUE(Messages.Messages.empty());

  // A write that fails is logged; the map stays loaded.
  ShowMap(f, AlikeInBlocks(10));
  Globals.CurMap->FileName = "blocked.wrl";
  // A folder of the same name keeps the file from being created. The 8x choice of the last case is
  // still set, so the ten sprites merge into one and the run gets as far as writing.
  ForceDirectories(Dir.File("blocked.wrl/"));
  Click(f.PhotoOptimizeButton);
  EXPECT_NE(Log(f).find(Msg(TMsg::OptimizedNotSaved, {""})), std::string::npos);
  EXPECT_TRUE(Globals.CurMap->Loaded);
  EXPECT_EQ(Globals.CurMap->SpriteCount, 1);
}

TEST_F(PhotoTools, AStoppedOptimisationWritesNothingAndOtherCommandsWaitMeanwhile) {
  TMainForm& f = OpenShown();
  TKvoMap gm = MakeTestMap(3000);
  // Sprites 1000 to 2999 repeat the first thousand, for example 2500 equals 500, so there is
  // something to merge without any coarsening.
  for (int k = 1000; k < 3000; ++k) gm.Sprites[k] = gm.Sprites[k % 1000];  // work for the merge
  gm.FileName = "stop.wrl";
  ShowMap(f, gm);
  const PKvoMap shown = Globals.CurMap;
  bool ran = false;
  DuringTheRun([&] {
    ran = true;
    EXPECT_TRUE(f.PhotoStopButton->isEnabled());
    EXPECT_FALSE(f.PhotoOptimizeButton->isEnabled());
    DoCommand(f, "LoadFotoPic");
    ControlClick(f, f.MapListView);
    EXPECT_EQ(Chooser.Calls, 0);
    EXPECT_EQ(Globals.CurMap, shown);
    Click(f.PhotoStopButton);
  });
  Click(f.PhotoOptimizeButton);
  ASSERT_TRUE(ran);
  EXPECT_TRUE(Globals.OptimizeAbort);
  // Neither a success nor a failure line follows the start line when the run is stopped.
  EXPECT_EQ(Log(f), "Optimizing map...\n");
  EXPECT_FALSE(FileExists(Dir.File("stop.wrl")));
  EXPECT_FALSE(f.PhotoStopButton->isEnabled());
  EXPECT_TRUE(f.PhotoOptimizeButton->isEnabled());
  EXPECT_FALSE(shown->Busy);
  // The next run starts without the old stop.
  Click(f.PhotoOptimizeButton);
  EXPECT_FALSE(Globals.OptimizeAbort);
  EXPECT_TRUE(FileExists(Dir.File("stop.wrl")));
}

TEST_F(PhotoTools, TwoChosenSavesAreComparedAndChoosingOneAgainComparesAnew) {
  // The buffer ends exactly where the resource table ends, and every byte is 3, so the first two
  // saves are equal throughout.
  std::vector<uint8_t> save(kResourceTableOffset + kResourceTableBytes, 3);
  WriteBytes(Dir.File("a.hot"), save);
  WriteBytes(Dir.File("b.hot"), save);
  // Changes the first byte of 101 two-byte steps, at table offsets 0, 2 and so on up to 200.
  for (int e = 0; e < 101; ++e) save[kResourceTableOffset + 2 * e] = 4;
  WriteBytes(Dir.File("c.hot"), save);
  TMainForm& f = OpenShown();
  EXPECT_EQ(f.CompareResultMemo->toPlainText(), "Results");
  Chooser.Answers = {Dir.File("a.hot")};
  Click(f.CompareBrowse1Button);
  EXPECT_EQ(Chooser.LastFilter, "Hot seat KVO savegames (*.hot)|*.hot");
  EXPECT_EQ(f.CompareSave1Label->text(), "Save #1: a.hot");
  EXPECT_EQ(f.CompareResultMemo->toPlainText(), "Results");  // the second is not chosen yet
  Chooser.Answers = {Dir.File("b.hot")};
  Click(f.CompareBrowse2Button);
  EXPECT_EQ(f.CompareSave2Label->text(), "Save #2: b.hot");
  EXPECT_EQ(f.CompareResultMemo->toPlainText(), "Results\nResource tables is identical");
  Chooser.Answers = {Dir.File("c.hot")};
  Click(f.CompareBrowse2Button);
  EXPECT_EQ(f.CompareResultMemo->toPlainText(),
            "Results\nWarning! Resource tables is NOT identical\nThis may be different games, not a cheat");
  // The window still holds the name of the first save. Choosing the second one reads both again,
  // so the missing file is noticed and the earlier result is not reused.
  std::filesystem::remove(Dir.File("a.hot"));
  Chooser.Answers = {Dir.File("b.hot")};
  Click(f.CompareBrowse2Button);
  EXPECT_EQ(f.CompareResultMemo->toPlainText(), "Results\nSelect save file #1");
  Click(f.CompareBrowse1Button);  // cancelled: the names stay
  EXPECT_EQ(Globals.CompareFile1, Dir.File("a.hot"));
}

}  // namespace
