// The converter page: its file list, opening every kind of file of a folder
// (or saying what is wrong with it and keeping the map shown), the WRX
// information box, converting, deleting a map with its previews,
// extracting a WRX map, and the caption and output names that follow the
// map in memory.
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <filesystem>
#include <functional>

#include "mainwindow/PhotoMap.h"
#include "mainwindow/qt/MapPagesFixture.h"
#include "mapmodel/QWRXMapBlocks.h"
#include "mapmodel/QWRXMapLists.h"
#include "mapmodel/WrxFixtures.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "support/PhotoPictures.h"

namespace {

using wrxfix::AttachmentOf;
using wrxfix::MakeTree;

// Saves under the fixed base name "saving", to which SaveWRL adds ".wrl", then renames, so a test
// can use names with "*", a backslash, Cyrillic letters or upper case. A folder inside the name,
// such as "maps/in.wrl", must exist already or the rename throws. A failed ASSERT leaves this
// helper only; the calling test runs on.
void SaveMap(const TTempDir& dir, const std::string& name, int sprites, uint32_t seed = 1) {
  TKvoMap gm = MakeTestMap(sprites, seed);
  ASSERT_EQ(SaveWRL(gm, dir.Path(), "saving", nullptr, false), "");
  std::filesystem::rename(dir.File("saving.wrl"), dir.File(name));
}

// The extension SaveWRXtoFile gives depends on Playable, so the rename has to pick its source by
// the same flag: a playable tree arrives as "saving.wrl" even when the test wants it called
// "img*.wrx".
void SaveTree(const TTempDir& dir, TWRXMap& tree, const std::string& name) {
  ASSERT_EQ(SaveWRXtoFile(tree, dir.Path(), "saving"), "");
  std::filesystem::rename(dir.File(tree.Playable ? "saving.wrl" : "saving.wrx"), dir.File(name));
}

// The sprites of the game map a WRX file gives, read the way the engine reads it.
int SpritesOfWrx(const TTempDir& dir, const std::string& name) {
  // Returns -1 when no game map can be built from the first map of the tree. The load is checked
  // with EXPECT because ASSERT needs a function returning void.
  PWRXMap node = NewWRXMap();
  EXPECT_EQ(LoadWRX(*node, dir.Path(), name), "");
  PKvoMap gm = BuildKvoMap(*node->Children.front(), false);
  return gm ? gm->SpriteCount : -1;
}

// An empty subclass gives these tests their own suite name; the shared set-up comes from
// TMapPagesTest.
class ConverterPage : public TMapPagesTest {};

// Fills the folder with good, cut and malformed files, then opens them one after another in a
// single window. State carries over from row to row, which is how a refused open can be checked
// against the map that was shown before it.
TEST_F(ConverterPage, EveryFileOfTheFolderOpensAsItsKindOrSaysWhatIsWrongAndTheMapShownStays) {
  SaveMap(Dir, "SAVED.WRL", 5);
  WriteSizedWrl(Dir.File("sized map.wrl"), 20, 20, 3);
  {
    // Name, description and comment are set, so the information box must appear for this file. The
    // Cyrillic file name also exercises the list and the caption.
    PWRXMap t = MakeTree(20, 20, 6);
    GetMapData(*t->Children.front()).Name = "Остров";
    GetMapData(*t->Children.front()).Description = "<b>not bold</b> & <i>plain</i>";
    t->Comment = "first\r\nsecond";
    SaveTree(Dir, *t, "карта.wrx");
  }
  {
    // A playable tree without name or comment: the information box stays hidden and the map is
    // listed under its number, "Map #0".
    PWRXMap t = MakeTree(112, 112, 10, 2);
    t->Playable = 1;
    SaveTree(Dir, *t, "img*.wrx");
  }
  {
    PWRXMap t = MakeTree(30, 30, 8, 3);
    // The second map gets only cells, a minimap and a palette, and no name, so the list falls back
    // to "Map #1" beside the named first map.
    TWRXMap& second = AddChildMap(*t);
    TWRXMapData& d = GetMapData(second);
    SetCellsSize(d, 16, 16);
    d.Minimap = NewByteGrid();
    SetGridSize(*d.Minimap, 16, 16);
    d.Palette = NewQuadPalette();
    GetMapData(*t->Children.front()).Name = "first";  // a file names its first map only
    ForceDirectories(Dir.File("src/"));
    WriteBytes(Dir.File("src/a.bin"), {0, 1, 0});
    // An attachment of zero bytes, next to one that itself contains zero bytes.
    WriteBytes(Dir.File("src/b.bin"), {});
    t->HasAttachments = 1;
    t->Attachments = {AttachmentOf(Dir.File("src/a.bin"), "one"), AttachmentOf(Dir.File("src/b.bin"), "two")};
    SaveTree(Dir, *t, "two maps\\x.wrx");
  }
  {
    SaveMap(Dir, "cut.wrl", 4);
    std::vector<uint8_t> b = ReadBytes(Dir.File("cut.wrl"));
    // Cuts the tail off a valid game map, so its start still looks right and only the length gives
    // it away.
    b.resize(b.size() - 100);
    WriteBytes(Dir.File("cut.wrl"), b);
  }
  WriteBytes(Dir.File("empty.wrl"), {});
  // The block structure is complete: a palette block of length 3 with its three bytes, then an end
  // block of length 0. It is the content that makes the file one to refuse, not a cut.
  WriteBytes(Dir.File("broken.wrx"), {'W', 'R', 'X', 0, 0, kWrxPaletteRGB, 3, 0, 0, 0, 1, 2, 3, kWrxEnd, 0, 0, 0, 0});
  size_t cutAt = 0, commentAt = 0;  // cut.wrx ends inside its comment block
  {
    PWRXMap t = MakeTree(20, 20, 6, 4);
    GetMapData(*t->Children.front()).Name = "half";
    t->Comment = "dropped";
    SaveTree(Dir, *t, "cut.wrx");
    std::vector<uint8_t> b = ReadBytes(Dir.File("cut.wrx"));
    // Counts back from the end, so it relies on the comment being the last block before the end
    // block, which is a bare header. The comment block is its own header plus the 7 bytes of
    // "dropped".
    commentAt = b.size() - kWrxBlockHeaderBytes - (kWrxBlockHeaderBytes + t->Comment.size());
    // Removes the end block and the last two bytes of the comment, so "dropp" is left of
    // "dropped". The blocks before it, the map name among them, stay whole.
    cutAt = b.size() - kWrxBlockHeaderBytes - 2;
    b.resize(cutAt);
    WriteBytes(Dir.File("cut.wrx"), b);
  }
  size_t paletteCutAt = 0, paletteAt = 0;  // nopalette.wrx ends inside its palette block
  {
    PWRXMap t = MakeTree(20, 20, 6);
    SaveTree(Dir, *t, "nopalette.wrx");
    std::vector<uint8_t> b = ReadBytes(Dir.File("nopalette.wrx"));
    ASSERT_EQ(b[3], 0);  // blocks from byte 5, no game-map image first
    // Takes the first palette block of either kind. Zero can stand for "not found yet" because no
    // block starts before byte 5.
    for (size_t at : wrxfix::WrxBlockStarts(b, 5))
      if (!paletteAt && (b[at] == kWrxPaletteQuad || b[at] == kWrxPaletteRGB)) paletteAt = at;
    ASSERT_NE(paletteAt, 0u);
    // Keeps the block's header and 10 bytes of its colours, so the palette is announced but
    // incomplete.
    paletteCutAt = paletteAt + kWrxBlockHeaderBytes + 10;
    b.resize(paletteCutAt);
    WriteBytes(Dir.File("nopalette.wrx"), b);
  }
  {
    // The file itself is well formed and loads as a WRX tree; only building a game map from it
    // fails. That separates this case from the refused files.
    PWRXMap t = MakeTree(10, 10, 3);
    (*GetMapData(*t->Children.front()).Cells)[2][3] = 70000;  // no game map counts so far
    SaveTree(Dir, *t, "huge.wrx");
  }
  // A folder with a map's extension and a file of another type: neither may turn up in the list
  // below.
  ForceDirectories(Dir.File("d.wrl/"));
  WriteBytes(Dir.File("notes.txt"), {'x'});

  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  // The expected order ignores case: "SAVED.WRL" stands between "nopalette.wrx" and "sized
  // map.wrl".
  EXPECT_EQ(ListedFiles(), (std::vector<std::string>{"broken.wrx", "cut.wrl", "cut.wrx", "empty.wrl", "huge.wrx",
                                                     "img*.wrx", "nopalette.wrx", "SAVED.WRL", "sized map.wrl", "two maps\\x.wrx",
                                                     "карта.wrx"}));
  EXPECT_EQ(f.MapDirPathPanel->Text().toStdString(), Globals.MapListDir);

  // Refused keeps the former map. The other outcomes replace it: Game and Wrx without a message,
  // CutWrx with one about the lost block. NoGameMap and CutNoGameMap leave the WRX tree loaded but
  // CurMap not loaded.
  enum TOutcome { Game, Wrx, CutWrx, Refused, NoGameMap, CutNoGameMap };
  // The order of rows matters. Refused files follow both a game map and a WRX map, so both kinds
  // are shown to survive. The last row opens a game map again, because "nopalette.wrx" leaves
  // CurMap unloaded and the preview check after the loop reads its minimap and palette.
  const struct {
    const char* Name;
    TOutcome Outcome;
    int Sprites;          // of CurMap; -1: as the engine builds the WRX map
    bool Attached, Info;  // groups shown
    std::vector<std::string> MapList;
  } cases[] = {
      {"SAVED.WRL", Game, 5, false, false, {}},
      {"cut.wrl", Refused, 0, false, false, {}},
      {"sized map.wrl", Game, 3, false, false, {}},
      {"empty.wrl", Refused, 0, false, false, {}},
      {"карта.wrx", Wrx, -1, false, true, {"Остров"}},
      {"broken.wrx", Refused, 0, false, false, {}},
      {"img*.wrx", Wrx, -1, false, false, {"Map #0"}},
      {"two maps\\x.wrx", Wrx, -1, true, true, {"first", "Map #1"}},
      {"huge.wrx", NoGameMap, 0, false, false, {"Map #0"}},
      {"cut.wrx", CutWrx, -1, false, true, {"half"}},
      {"nopalette.wrx", CutNoGameMap, 0, false, false, {"Map #0"}},
      {"SAVED.WRL", Game, 5, false, false, {}},
  };
  std::string shown;  // the file of the map in memory, which names the caption and the outputs
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // These are compared by identity, not content: a refused open must leave the very same objects
    // in place, not reload equal ones.
    const PKvoMap mapBefore = Globals.CurMap;
    const TWRXMap* wrxBefore = Globals.CurWRX.get();
    const uint8_t sourceBefore = f.MapSource;
    // Cleared for each row, so the message counts below belong to this open alone.
    Messages.Messages.clear();
    ASSERT_TRUE(ClickRow(c.Name));
    // A refused file does not take over the names. While "cut.wrl" is tried, the caption and the
    // output names must still say "SAVED.WRL".
    if (c.Outcome != Refused) shown = c.Name;
    EXPECT_EQ(f.ConvPreviewGroup->title().toStdString(), "Карта " + shown);
    EXPECT_EQ(f.HeaderNameEdit->text().toStdString(), shown + ".header");
    EXPECT_EQ(f.CfgNameEdit->text().toStdString(), shown);
    switch (c.Outcome) {
      case Refused:
        // ASSERT rather than EXPECT, since the next line indexes the first message.
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_NE(Messages.Messages[0].find(c.Name), std::string::npos) << Messages.Messages[0];
        EXPECT_EQ(Globals.CurMap, mapBefore);
        EXPECT_EQ(Globals.CurWRX.get(), wrxBefore);
        EXPECT_EQ(f.MapSource, sourceBefore);
        break;
      case Game:
        EXPECT_TRUE(Messages.Messages.empty());
        // MapSource is 0 after opening a game map and 2 after opening a WRX file, including one
        // that gives no game map.
        EXPECT_EQ(f.MapSource, 0);
        EXPECT_EQ(Globals.CurMap->SpriteCount, c.Sprites);
        EXPECT_EQ(Globals.CurMap->FileName, c.Name);
        EXPECT_FALSE(f.ConvWrxCustomCheck->isEnabled());
        break;
      case Wrx:
      case CutWrx:
        if (c.Outcome == Wrx) {
          EXPECT_TRUE(Messages.Messages.empty());
        } else {
          ASSERT_EQ(Messages.Messages.size(), 1u);
          // The message carries two offsets: where the file ends and where the block it ends in
          // begins.
          EXPECT_EQ(Messages.Messages[0], WrxEndsInsideBlock(c.Name, cutAt, commentAt));
          // The damaged comment is dropped whole instead of being shown in part. The information
          // box still appears, thanks to the map's name "half".
          EXPECT_EQ(Globals.CurWRX->Comment, "");
        }
        EXPECT_EQ(f.MapSource, 2);
        ASSERT_TRUE(Globals.CurMap->Loaded);
        // The expected count comes from reading the file afresh and building its first map, so the
        // table needs no number for WRX rows.
        EXPECT_EQ(Globals.CurMap->SpriteCount, SpritesOfWrx(Dir, c.Name));
        EXPECT_EQ(Globals.CurMap->FileName, c.Name);  // previews and the move find the file
        EXPECT_TRUE(f.ConvWrxCustomCheck->isEnabled());
        break;
      case CutNoGameMap:  // the cut took the palette: one box, the cut and that no game map comes of it
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_EQ(Messages.Messages[0], WrxEndsInsideBlock(c.Name, paletteCutAt, paletteAt) + "\n" +
                                            Msg(TMsg::NoGameMapOf, {c.Name}));
        EXPECT_FALSE(Globals.CurMap->Loaded);
        // With no game map loaded, the name the page shows has to come from the WRX tree.
        EXPECT_EQ(Globals.CurWRX->FileName, c.Name);
        break;
      case NoGameMap:
        ASSERT_EQ(Messages.Messages.size(), 1u);  // BuildKvoMap's reason
        EXPECT_EQ(f.MapSource, 2);
        EXPECT_FALSE(Globals.CurMap->Loaded);
        EXPECT_EQ(Globals.CurWRX->FileName, c.Name);
        break;
    }
    // After a refusal the groups still reflect the earlier file, so the flags in a Refused row
    // mean nothing and are not compared.
    if (c.Outcome == Refused) continue;
    EXPECT_TRUE(f.ConvCustomCheck->isChecked());
    EXPECT_FALSE(f.ConvVrdCheck->isChecked());
    EXPECT_EQ(!f.AttachedFilesGroup->isHidden(), c.Attached);
    // The extraction group goes with any opened WRX file, even one whose first map cannot become a
    // game map.
    EXPECT_EQ(!f.WrxExtractGroup->isHidden(), c.Outcome != Game);
    EXPECT_EQ(!f.WrxInfoBox->isHidden(), c.Info);
    if (c.Outcome != Game) {
      EXPECT_EQ(Items(f.WrxMapList), c.MapList);
    }
  }
  // The preview box shows the map's minimap (its top-left pixel, stretched).
  const QImage preview = f.ConvPreviewBox->grab().toImage();
  const TRGBQuad first = Globals.CurMap->Palette[Globals.CurMap->Minimap[0]];
  EXPECT_EQ(preview.pixelColor(0, 0), QColor(first.Red, first.Green, first.Blue));
}

// The name contains tags and the comment an HTML entity. If either were inserted as markup, the
// tags would vanish and "&amp;" would become "&", so the plain text compared below would differ.
TEST_F(ConverterPage, TheInformationBoxShowsTheFilesTextsAsPlainTextUnderTheirHeadings) {
  PWRXMap t = MakeTree(20, 20, 6);
  GetMapData(*t->Children.front()).Name = "<b>Остров</b>";
  t->Comment = "line &amp; one\r\nline two";
  SaveTree(Dir, *t, "info.wrx");
  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  ASSERT_TRUE(ClickRow("info.wrx"));
  ASSERT_FALSE(f.WrxInfoBox->isHidden());
  const QTextDocument* doc = f.WrxInfoBox->document();
  // The "\r\n" inside the comment must give one line break, not two.
  EXPECT_EQ(doc->toPlainText().toStdString(), "Mapname:\n<b>Остров</b>\nMapcomments:\nline &amp; one\nline two\n");
  const QColor heading(76, 76, 0), text(0, 0, 255);
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    // The final newline leaves an empty block, which has no fragment whose format could be read.
    if (b.text().isEmpty()) continue;
    const QTextCharFormat format = b.begin().fragment().charFormat();
    // Headings are told apart by their closing colon alone, so the name and comment used here must
    // not have a line ending in one.
    const bool isHeading = b.text().endsWith(':');
    EXPECT_EQ(format.foreground().color(), isHeading ? heading : text) << b.text().toStdString();
    EXPECT_EQ(format.fontWeight() == QFont::Bold, isHeading) << b.text().toStdString();
  }
  // A game map hides it again.
  SaveMap(Dir, "g.wrl", 3);
  // "g.wrl" was written after the page had listed the folder; the click on the path panel has the
  // list read again so that its row can be found.
  ControlClick(f, f.MapDirPathPanel);
  ASSERT_TRUE(ClickRow("g.wrl"));
  EXPECT_TRUE(f.WrxInfoBox->isHidden());
  EXPECT_TRUE(f.WrxExtractGroup->isHidden());
}

// Three conversions run on one map in memory. The first moves "m.wrl" away, and the later ones
// still work because they convert the loaded map, not the file.
TEST_F(ConverterPage, ConvertWritesTheTickedOutputsMovesTheMapAndReportsFailuresInOneMessage) {
  SaveMap(Dir, "m.wrl", 23);
  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  ASSERT_TRUE(ClickRow("m.wrl"));
  for (QCheckBox* box : {f.HeaderDatCheck, f.MinimapDatCheck, f.MinimapBmpCheck, f.MinimapPngCheck, f.CellsDatCheck,
                         f.PassDatCheck, f.SpritesDatCheck, f.SpritesBmpCheck, f.SpritesPngCheck, f.CfgCheck,
                         f.CellsTxtCheck, f.MapBmpCheck, f.MapPngCheck, f.MapJpegCheck, f.MoveMapsCheck,
                         f.PalettePalCheck})
    box->setChecked(true);
  // Kept to check that the button has its own caption back once the conversion is over.
  const QString caption = f.ConvertButton->text();
  Click(f.ConvertButton);
  EXPECT_TRUE(Messages.Messages.empty());
  EXPECT_EQ(f.ConvertButton->text(), caption);
  // The sizes follow from a map of 112 x 112 cells with 23 sprites. The minimap has 12544 bytes,
  // one a cell, and the cells take two bytes each. The pass table has one byte a sprite, the
  // sprite data 23 x 4096. A BMP adds 1078 bytes of headers and palette: the sheet is 10 sprites
  // wide, so 3 rows give 640 x 192 + 1078 = 123958.
  const std::pair<const char*, int64_t> sizes[] = {
      {"m.wrl.header.dat", 9},       {"m.wrl.minimap.dat", 12544},   {"m.wrl.minimap.bmp", 13622},
      {"m.wrl.map.dat", 25088},      {"m.wrl.passtable.dat", 23},    {"m.wrl.sprites.dat", 94208},
      {"m.wrl.sprites.bmp", 123958}, {"m.wrl.sprites.txt", 25312},   {"m.wrl.spritesMap.bmp", 3212342},
      {"m.wrl.palette.pal", 768}};
  for (const auto& [name, size] : sizes) EXPECT_EQ(FileSize(Dir.File(name)), size) << name;
  EXPECT_TRUE(FileExists(Dir.File("KvoMaps/m.wrl")));
  // The field shows a backslash, while the path checked above uses a slash for the same folder.
  EXPECT_EQ(f.MoveMapsDirEdit->text().toStdString(), "KvoMaps\\");
  EXPECT_EQ(ListedFiles(), std::vector<std::string>{});  // m.wrl left the list

  // Letters in the width of the sheets: the sheets are refused, in one message.
  f.SpritesGridWidthEdit->setText("abc");
  // Moving is switched off since the file has already left the folder; only the refused sheets
  // should be reported.
  f.MoveMapsCheck->setChecked(false);
  Click(f.ConvertButton);
  ASSERT_EQ(Messages.Messages.size(), 1u);
  EXPECT_EQ(std::count(Messages.Messages[0].begin(), Messages.Messages[0].end(), '\n'), 1);

  // The VRD box ticks the parts of the VRD set and writes them as well.
  for (const std::string& name : ListFiles(Dir.Path(), "m.wrl.*")) std::filesystem::remove(Dir.File(name));
  f.ConvCustomCheck->setChecked(false);
  // Restores a valid width; with "abc" left in the field the sprite sheet of the VRD set would be
  // refused again.
  f.SpritesGridWidthEdit->setText("10");
  // Unticked first, so that finding them ticked afterwards can only be the work of the VRD box.
  for (QCheckBox* box : {f.CfgCheck, f.PassDatCheck, f.CellsDatCheck, f.SpritesBmpCheck, f.MinimapBmpCheck})
    box->setChecked(false);
  Click(f.ConvVrdCheck);
  for (QCheckBox* box : {f.CfgCheck, f.PassDatCheck, f.CellsDatCheck, f.SpritesBmpCheck, f.MinimapBmpCheck})
    EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
  Click(f.ConvertButton);
  // Other boxes, such as the header and the palette, are still ticked from the first run, yet
  // write nothing while the custom box is off. The pattern would match "m.wrl" too, which is
  // absent because it was moved.
  EXPECT_EQ(ListFiles(Dir.Path(), "m.wrl*"),
            (std::vector<std::string>{"m.wrl.cfg", "m.wrl.map.dat", "m.wrl.minimap.bmp", "m.wrl.passtable.dat",
                                      "m.wrl.sprites.bmp"}));
}

TEST_F(ConverterPage, MovingOntoAFileAsksFirst) {
  SaveMap(Dir, "m.wrl", 3);
  ForceDirectories(Dir.File("KvoMaps/"));
  // A single byte stands in the way, so the size tells whether the target was overwritten: 1 if
  // kept, the size of a map with 3 sprites if replaced.
  WriteBytes(Dir.File("KvoMaps/m.wrl"), {1});
  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  ASSERT_TRUE(ClickRow("m.wrl"));
  f.ConvCustomCheck->setChecked(true);
  f.MoveMapsCheck->setChecked(true);
  for (QCheckBox* box : {f.SpritesPngCheck}) box->setChecked(false);
  // Answers are button indexes: 1 declines, 0 agrees.
  Questions.Answers = {1};  // "Нет"
  Click(f.ConvertButton);
  ASSERT_EQ(Questions.Asked.size(), 1u);
  EXPECT_NE(Questions.Asked[0].find(Dir.File("KvoMaps/m.wrl")), std::string::npos);
  EXPECT_EQ(FileSize(Dir.File("KvoMaps/m.wrl")), 1);
  // Declining must leave both files alone: the target is not overwritten and the source is not
  // removed.
  EXPECT_TRUE(FileExists(Dir.File("m.wrl")));
  Questions.Answers = {0};
  Click(f.ConvertButton);
  EXPECT_EQ(FileSize(Dir.File("KvoMaps/m.wrl")), static_cast<int64_t>(WrlImageSize(3)));
  EXPECT_FALSE(FileExists(Dir.File("m.wrl")));
}

TEST_F(ConverterPage, DeletingAMapTakesItsPreviewsAndNoOtherFile) {
  // "*" and "?" are ordinary characters in these names. Used as patterns, "*.wrl" would take every
  // map and "a?.wrl" would take "ab.wrl" and "a1.wrl" as well. "mm.wrl" and "m2Preview.png" catch
  // a match by prefix.
  for (const char* name : {"m.wrl", "mPreview.png", "mPreview.Jpg", "mm.wrl", "m2Preview.png", "*.wrl",
                           "*Preview.png", "a?.wrl", "ab.wrl", "a1.wrl", "a?Preview.Jpg", "abPreview.Jpg"})
    WriteBytes(Dir.File(name), {0});
  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  QAction* remove = f.FilePopup->actions().front();
  // Without a selection the item is disabled.
  f.MapListView->clearSelection();
  // The menu's item is brought up to date when the menu is about to show; emitting the signal does
  // that without opening a popup.
  emit f.FilePopup->aboutToShow();
  EXPECT_FALSE(remove->isEnabled());

  const struct {
    const char* Name;
    std::vector<std::string> Gone;
  } cases[] = {{"m.wrl", {"m.wrl", "mPreview.png", "mPreview.Jpg"}},
               {"*.wrl", {"*.wrl", "*Preview.png"}},
               {"a?.wrl", {"a?.wrl", "a?Preview.Jpg"}}};
  // Grows from case to case, so each pass also confirms that files deleted earlier have not come
  // back.
  std::vector<std::string> gone;
  for (const auto& c : cases) {
    ASSERT_TRUE(ClickRow(c.Name)) << c.Name;
    emit f.FilePopup->aboutToShow();
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(remove->text().toStdString(), std::string("Удалить файл: ") + c.Name);
    remove->trigger();
    gone.insert(gone.end(), c.Gone.begin(), c.Gone.end());
    for (const std::string& file : gone) EXPECT_FALSE(FileExists(Dir.File(file))) << c.Name << ": " << file;
  }
  for (const char* kept : {"mm.wrl", "m2Preview.png", "ab.wrl", "a1.wrl", "abPreview.Jpg"})
    EXPECT_TRUE(FileExists(Dir.File(kept))) << kept;
  EXPECT_EQ(ListedFiles(), (std::vector<std::string>{"a1.wrl", "ab.wrl", "mm.wrl"}));

  ASSERT_TRUE(ClickRow("ab.wrl"));
  // Language 2 has no words for this command, so the bare file name is left. Language 1 comes
  // last, which puts back the one the captions above were in.
  for (const auto& [lang, caption] : {std::pair{0, "Delete file: ab.wrl"}, std::pair{2, "ab.wrl"},
                                      std::pair{1, "Удалить файл: ab.wrl"}}) {
    Globals.Lang = static_cast<uint8_t>(lang);
    emit f.FilePopup->aboutToShow();
    EXPECT_EQ(remove->text().toStdString(), caption);
  }
}

// The two maps differ in size and content, so extracting the first one by mistake would show up in
// the cells compared at the end.
TEST_F(ConverterPage, TheChosenMapOfAWrxFileIsExtractedAsAGameMap) {
  PWRXMap t = MakeTree(30, 30, 8, 3);
  {
    TWRXMap& second = AddChildMap(*t);
    TWRXMapData& d = GetMapData(second);
    SetCellsSize(d, 16, 16);
    for (auto& row : *d.Cells)
      for (auto& v : row) v = 5;
    d.Minimap = NewByteGrid();
    SetGridSize(*d.Minimap, 16, 16);
    d.Palette = NewQuadPalette();
  }
  SaveTree(Dir, *t, "two.wrx");
  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  ASSERT_TRUE(ClickRow("two.wrx"));
  EXPECT_EQ(Items(f.WrxMapList), (std::vector<std::string>{"Map #0", "Map #1"}));
  // The second entry is chosen on purpose: opening the file builds the game map from the first.
  SelectItem(f.WrxMapList, "Map #1");
  ForceDirectories(Dir.File("out/"));
  Chooser.Answers = {Dir.File("out/got.wrl")};
  Click(f.WrxExtractButton);
  // The dialog starts in the program's start folder, not in the folder listed, and proposes "WRL"
  // followed by the whole WRX file name.
  EXPECT_EQ(Chooser.LastFolder, Globals.StartDir);
  EXPECT_EQ(Chooser.LastName, "WRLtwo.wrx");
  EXPECT_EQ(Chooser.LastFilter, "KVO maps (*.wrl)|*.wrl");
  // The save mode has to be on while the dialog is asked and off again afterwards, because the
  // dialog state outlives the command and would otherwise affect the next open.
  EXPECT_TRUE(Chooser.LastSaveMode);
  EXPECT_FALSE(f.FileDialogState.SaveMode);
  TKvoMap got;
  ASSERT_EQ(LoadWRL(got, Dir.File("out/"), "got.wrl"), "");
  PWRXMap read = NewWRXMap();
  ASSERT_EQ(LoadWRX(*read, Dir.Path(), "two.wrx"), "");
  // The reference is built from the file on disk and not from the tree in the test, so both sides
  // have gone through saving and loading.
  PKvoMap want = BuildKvoMap(*read->Children[1], false);
  ASSERT_TRUE(want);
  EXPECT_EQ(got.SpriteCount, want->SpriteCount);
  EXPECT_EQ(got.Cells, want->Cells);
  // A cancelled dialog writes nothing and leaves the dialog in open mode.
  Click(f.WrxExtractButton);
  // The one prepared answer was used up by the first extraction, so this click meets a cancelled
  // dialog; the mode must be reset on that path too.
  EXPECT_FALSE(f.FileDialogState.SaveMode);
  EXPECT_TRUE(Messages.Messages.empty());
}

// The caption and the output names name the map in memory: every command
// that replaces it renames them, one that keeps it (a refused open, an
// optimisation, a delete) leaves them, and Convert writes under them.
TEST_F(ConverterPage, TheCaptionAndTheOutputNamesFollowTheMapInMemory) {
  std::filesystem::copy_file(std::string(KVO_TEST_BIN_DIR) + "/Starter.res", Dir.File("Starter.res"));
  SaveMap(Dir, "g_arch.wrl", 5);
  SaveMap(Dir, "other.wrl", 3);
  // Only the first bytes of a map, enough to be listed by its extension but not to be opened.
  WriteBytes(Dir.File("broken.wrl"), {'W', 'R', 'L', 1, 0});
  photo::WritePicture(Dir.File("photo.bmp"), kPhotoSideHalf);
  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  auto deleteRow = [&](const char* name) {
    QTreeWidget* list = f.MapListView;
    const auto rows = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
    // Guards the front() below: with no matching row there would be nothing to take.
    ASSERT_EQ(rows.size(), 1) << name;
    list->setCurrentItem(rows.front());  // selected by the menu's click, not opened
    emit f.FilePopup->aboutToShow();
    f.FilePopup->actions().front()->trigger();
  };
  // The steps form one chain and cannot be reordered: each starts from the map the one before
  // left. The numbered names depend on it too. "random_01" comes after "random_00.wrl" has been
  // written, while the clone starts at "random_00" again because its files end in ".map".
  const struct {
    const char* Command;
    std::function<void()> Run;
    const char* Shown;  // the map in memory afterwards
    bool Refused;
  } steps[] = {
      {"open", [&] { ASSERT_TRUE(ClickRow("g_arch.wrl")); }, "g_arch.wrl", false},
      {"optimisation", [&] { Click(f.PhotoOptimizeButton); }, "g_arch.wrl", false},
      {"photo map",
       [&] {
         Chooser.Answers = {Dir.File("photo.bmp")};
         Click(f.PhotoLoadButton);
       },
       "photo.wrl", false},
      {"convert",
       [&] {
         // Leaves the minimap PNG as the only output, so the files checked at the end can come
         // from this step alone.
         for (QCheckBox* box : {f.HeaderDatCheck, f.MinimapDatCheck, f.MinimapBmpCheck, f.CellsDatCheck,
                                f.PassDatCheck, f.SpritesDatCheck, f.SpritesBmpCheck, f.SpritesPngCheck, f.CfgCheck,
                                f.CellsTxtCheck, f.MapBmpCheck, f.MapPngCheck, f.MapJpegCheck, f.MoveMapsCheck,
                                f.PalettePalCheck})
           box->setChecked(false);
         f.MinimapPngCheck->setChecked(true);
         Click(f.ConvertButton);
       },
       "photo.wrl", false},
      {"refused open", [&] { ASSERT_TRUE(ClickRow("broken.wrl")); }, "photo.wrl", true},
      {"game-map compile", [&] { Click(f.CompileButton); }, "random_00.wrl", false},
      {"WRX compile",
       [&] {
         Click(f.FormatWrxRadio);
         Click(f.CompileButton);
       },
       "random_01.wrl", false},
      {"viewer building the WRX map",
       [&] {
         // Visiting the viewer makes it build the game map from the WRX tree in memory; the map
         // built must keep the compiled file's name.
         ShowPage(f.ViewerPage);
         ShowPage(f.ConverterPage);
       },
       "random_01.wrl", false},
      {"clone compile",
       [&] {
         Click(f.FormatJtRadio);
         Questions.Answers = {0};  // yes to the size warning
         Click(f.CompileButton);
       },
       "random_00.map", false},
      {"delete of another file", [&] { deleteRow("other.wrl"); }, "random_00.map", false},
      {"open of a WRX file", [&] { ASSERT_TRUE(ClickRow("random_01.wrl")); }, "random_01.wrl", false},
      {"delete of the map's own file", [&] { deleteRow("random_01.wrl"); }, "random_01.wrl", false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Command);
    Messages.Messages.clear();
    // Remembered so that a refused open can be shown to keep the same map object, not just the
    // same name.
    const PKvoMap before = Globals.CurMap;
    step.Run();
    EXPECT_EQ(Messages.Messages.size(), step.Refused ? 1u : 0u);
    if (step.Refused) {
      EXPECT_EQ(Globals.CurMap, before);
    }
    const std::string shown = step.Shown;
    EXPECT_EQ(f.ConvPreviewGroup->title().toStdString(), "Карта " + shown);
    // Each output has its own suffix after the full file name, extension included: "photo.wrl"
    // gives "photo.wrl.minimap". The configuration name is the exception and has no suffix.
    const std::pair<QLineEdit*, std::string> names[] = {
        {f.HeaderNameEdit, shown + ".header"}, {f.MinimapNameEdit, shown + ".minimap"},
        {f.CellsNameEdit, shown + ".map"},     {f.PassNameEdit, shown + ".passtable"},
        {f.SpritesNameEdit, shown + ".sprites"}, {f.CfgNameEdit, shown},
        {f.PaletteNameEdit, shown + ".palette"}};
    for (const auto& [edit, name] : names) EXPECT_EQ(edit->text().toStdString(), name) << edit->objectName().toStdString();
  }
  EXPECT_TRUE(Globals.CurMap->Loaded);  // the deleted file's map stays in memory
  // Conversion ran after the photo map had replaced "g_arch.wrl", so its output must carry the new
  // name and none may exist under the old one.
  EXPECT_TRUE(FileExists(Dir.File("photo.wrl.minimap.png")));
  EXPECT_FALSE(FileExists(Dir.File("g_arch.wrl.minimap.png")));
}

TEST_F(ConverterPage, BrowsingChoosesTheFolderListed) {
  ForceDirectories(Dir.File("maps/"));
  // The folder is created first because SaveMap moves its file there with a plain rename.
  SaveMap(Dir, "maps/in.wrl", 2);
  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  // The answer has no closing slash; the stored folder and the panel must both have one.
  Chooser.Answers = {Dir.File("maps")};
  Click(f.MapDirBrowseButton);
  EXPECT_EQ(Globals.MapListDir, Dir.File("maps/"));
  EXPECT_EQ(f.MapDirPathPanel->Text().toStdString(), Dir.File("maps/"));
  EXPECT_EQ(ListedFiles(), std::vector<std::string>{"in.wrl"});
  // No answer is left, so the dialog counts as cancelled and the folder chosen before must stay.
  Click(f.MapDirBrowseButton);  // cancelled
  EXPECT_EQ(Globals.MapListDir, Dir.File("maps/"));
}

}  // namespace
