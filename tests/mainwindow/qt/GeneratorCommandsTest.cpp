// The generator page's commands: the format groups and names, the map-name
// fold, the clone's water switch, map sources saved, listed and loaded, the
// scroll handler, the save-game choice and regeneration.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

#include "mainwindow/qt/CompileFixture.h"
#include "mainwindow/qt/DockLayout.h"
#include "platform/Messages.h"
#include "platform/Streams.h"

namespace {

using Strings = std::set<std::string>;

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

class GeneratorCommands : public TCompileTest {};

}  // namespace

TEST_F(GeneratorCommands, TheMapNameToggleFoldsTheFormatPanel) {
  TMainForm& f = Start();
  EXPECT_EQ(f.MapNameGroup->height(), 61);
  EXPECT_TRUE(f.MapFormatPanel->isHidden());
  struct TStep {
    int HeightBefore;  // -1: as the last click left it
    int Height;
    bool PanelShown;
    const char* Toggle;
  };
  const TStep steps[] = {{-1, 128, true, "^"}, {-1, 61, false, "V"}, {100, 128, true, "^"}, {-1, 61, false, "V"}};
  for (const TStep& s : steps) {
    if (s.HeightBefore >= 0) SetControlHeight(f.MapNameGroup, s.HeightBefore);
    f.MapNameToggleButton->click();
    EXPECT_EQ(f.MapNameGroup->height(), s.Height);
    EXPECT_EQ(f.MapFormatPanel->isHidden(), !s.PanelShown);
    EXPECT_EQ(f.MapNameToggleButton->text().toStdString(), s.Toggle);
  }
}

TEST_F(GeneratorCommands, EachFormatShowsItsOptionGroupAndTheCloneItsName) {
  WriteBytes(Dir.File("random_00.map"), {1});  // the clone's maps folder is the program folder
  TMainForm& f = Start();
  EXPECT_TRUE(f.WrxOptionsGroup->isHidden());
  EXPECT_TRUE(f.JtOptionsGroup->isHidden());

  f.FormatWrxRadio->click();
  EXPECT_FALSE(f.WrxOptionsGroup->isHidden());
  // Unfolded by its toggle's click to the height of what it shows.
  EXPECT_EQ(f.WrxOptionsGroup->height(), 28 + f.WrxPlayableCheck->height() + f.WrxAttachCheck->height() +
                                             f.WrxCompactCheck->height() + f.WrxTextInfoCheck->height() +
                                             f.WrxCommentPanel->height());
  EXPECT_EQ(f.WrxOptionsToggleButton->text().toStdString(), "^");
  EXPECT_TRUE(f.JtOptionsGroup->isHidden());

  f.FormatJtRadio->click();
  EXPECT_TRUE(f.WrxOptionsGroup->isHidden());
  EXPECT_FALSE(f.JtOptionsGroup->isHidden());
  EXPECT_EQ(f.JtOptionsGroup->height(), 109);
  EXPECT_EQ(f.JtOptionsToggleButton->text().toStdString(), "^");
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_01");
  // Shown already: the group keeps its height, folded or not.
  f.JtOptionsToggleButton->click();
  EXPECT_EQ(f.JtOptionsGroup->height(), 16);
  f.FormatJtRadio->click();
  EXPECT_EQ(f.JtOptionsGroup->height(), 16);
  EXPECT_EQ(f.JtOptionsToggleButton->text().toStdString(), "V");

  f.FormatKvoRadio->click();
  EXPECT_TRUE(f.WrxOptionsGroup->isHidden());
  EXPECT_TRUE(f.JtOptionsGroup->isHidden());

  // A maps folder outside the program folder is refused; the name stays.
  WriteText(Dir.File("kvo.ini"), "[kvo]\r\nmaps=..\\elsewhere\r\n");
  f.MapNameEdit->setText("mine");
  Messages.Messages.clear();
  f.FormatJtRadio->click();
  ASSERT_EQ(Messages.Messages.size(), 1u);
  EXPECT_EQ(Messages.Messages[0], Msg(TMsg::JtFolderOutside, {"kvo.ini", "../elsewhere", "maps"}));
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "mine");
  EXPECT_FALSE(f.JtOptionsGroup->isHidden());
}

TEST_F(GeneratorCommands, TheClonesOwnWaterGivesBackEachStateOfTheThreeBoxes) {
  TMainForm& f = Start();
  QCheckBox* boxes[] = {f.JtHighQualityCheck, f.JtWaterAnimationCheck, f.JtHqAnimationCheck};
  // At start: own water, the three boxes unticked and disabled.
  EXPECT_TRUE(f.JtOwnWaterCheck->isChecked());
  for (QCheckBox* b : boxes) EXPECT_FALSE(b->isChecked() || b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(f.JtWaterCombo->isEnabled());
  f.JtOwnWaterCheck->click();  // off: the design states come back
  EXPECT_TRUE(f.JtHighQualityCheck->isChecked());
  EXPECT_TRUE(f.JtWaterAnimationCheck->isChecked());
  EXPECT_FALSE(f.JtHqAnimationCheck->isChecked());
  EXPECT_FALSE(f.JtWaterCombo->isEnabled());
  for (int state = 0; state < 8; ++state) {
    SCOPED_TRACE(state);
    for (int i = 0; i < 3; ++i) SetTicked(boxes[i], (state >> i) & 1);
    f.JtOwnWaterCheck->click();  // on
    for (QCheckBox* b : boxes) EXPECT_FALSE(b->isChecked() || b->isEnabled());
    EXPECT_TRUE(f.JtWaterCombo->isEnabled());
    f.JtOwnWaterCheck->click();  // off
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(boxes[i]->isChecked(), ((state >> i) & 1) != 0);
      EXPECT_TRUE(boxes[i]->isEnabled());
    }
    EXPECT_FALSE(f.JtWaterCombo->isEnabled());
  }
}

// The backup group lists the map sources of the program folder, 12 pixels a
// source (at most 15) and 42 more.
TEST_F(GeneratorCommands, TheBackupGroupListsTheMapSourcesAndGrowsWithThem) {
  TMainForm& f = Start();
  TMapGenerator& gen = *Globals.Generator;
  WriteText(Dir.File("Foreign.src"), "Another program's file\r\nForeign\r\n");
  WriteText(Dir.File("Damaged.src"), std::string(kMapSourceHeader) + "\r\nDamaged one\r\n\x05");
  struct TCase {
    int Sources;  // written before the click
    int Height;
  };
  int written = 0;
  for (const TCase c : {TCase{0, 54}, TCase{1, 66}, TCase{20, 222}}) {
    for (; written < c.Sources; ++written) ASSERT_EQ(SaveMapSource(gen, Dir.Path(), "map " + std::to_string(written)), "");
    f.TemplateBackupRadio->click();
    EXPECT_EQ(f.BackupList->count(), c.Sources + 1);  // and the damaged one: its header is right
    EXPECT_EQ(f.BackupGroup->height(), c.Height);
    EXPECT_TRUE(f.BackupList->findItems("Foreign", Qt::MatchExactly).isEmpty());
    f.TemplateIronCrossRadio->click();
    EXPECT_TRUE(f.BackupGroup->isHidden());
  }
  // Sorted by file name: "Damaged.src" before "map 0.src".
  f.TemplateBackupRadio->click();
  EXPECT_EQ(f.BackupList->item(0)->text().toStdString(), "Damaged one");
  EXPECT_EQ(f.BackupList->item(1)->text().toStdString(), MapSourceDescription(gen, "map 0"));

  // The damaged source is refused and the loaded grid stays.
  f.BackupList->setCurrentRow(1);
  const TGeneratorGrid loaded = gen.BackupGrid;
  EXPECT_GT(loaded.Columns, 0);
  Messages.Messages.clear();
  f.BackupList->setCurrentRow(0);
  EXPECT_EQ(Messages.Messages.size(), 1u);
  EXPECT_EQ(gen.BackupGrid, loaded);

  // An empty folder: 42 pixels.
  for (const auto& e : std::filesystem::directory_iterator(Dir.Path()))
    if (e.path().extension() == ".src") std::filesystem::remove(e.path());
  f.TemplateIronCrossRadio->click();
  f.TemplateBackupRadio->click();
  EXPECT_EQ(f.BackupList->count(), 0);
  EXPECT_EQ(f.BackupGroup->height(), 42);
}

// "SaveToFile" writes the sketch as the next map source; loaded again and
// compiled from the backup template it gives the land and water it held.
TEST_F(GeneratorCommands, ASavedSketchComesBackThroughTheBackupTemplate) {
  TMainForm& f = Start();
  const std::string caption = f.RegenerateButton->text().toStdString();
  std::string shownMeanwhile;
  QTimer::singleShot(0, f.Form, [&] { shownMeanwhile = f.RegenerateButton->text().toStdString(); });
  f.PreviewSaveButton->click();
  EXPECT_EQ(shownMeanwhile, "Wait...");
  EXPECT_EQ(f.RegenerateButton->text().toStdString(), caption);
  EXPECT_EQ(Files(), Strings{"Backup_000.src"});
  f.PreviewSaveButton->click();
  EXPECT_EQ(Files(), (Strings{"Backup_000.src", "Backup_001.src"}));
  EXPECT_EQ(Globals.Generator->SketchScale, f.PreviewZoomBar->value());  // back at the preview's scale

  TMapSource saved;
  ASSERT_EQ(DecodeMapSource(ReadBytes(Dir.File("Backup_000.src")), saved), "");
  ASSERT_EQ(saved.Scale, 16);
  f.TemplateBackupRadio->click();
  ASSERT_EQ(f.BackupList->count(), 2);
  EXPECT_EQ(f.BackupList->item(0)->text().toStdString(), saved.Description);
  f.BackupList->setCurrentRow(0);
  EXPECT_EQ(Globals.Generator->BackupWidth, saved.BorderedWidth * saved.Scale);
  EXPECT_EQ(Globals.Generator->BackupGrid, saved.Grid);

  SetTicked(f.CreatePreviewCheck, false);
  SetTicked(f.ObstaclesCheck, false);
  Compile();
  TKvoMap map;
  ASSERT_EQ(LoadWRL(map, Dir.Path(), "random_00.wrl"), "");
  // A cell whose block of 3 x 3 cells is all land (or all water) in the
  // sketch is land (water) in the map.
  auto uniform = [&](int cx, int cy, uint8_t code) {
    for (int x = (cx) * 16; x <= (cx + 3) * 16; ++x)
      for (int y = (cy) * 16; y <= (cy + 3) * 16; ++y)
        if (saved.Grid.At(x, y) != code) return false;
    return true;
  };
  int land = 0, water = 0;
  for (int y = 1; y < 111; ++y)
    for (int x = 1; x < 111; ++x) {
      // Cell (x, y) is bordered cell (x + 1, y + 1): its 3 x 3 block starts at bordered (x, y).
      if (uniform(x, y, kSketchLand)) {
        ++land;
        EXPECT_EQ(CellPass(map, x, y), 0) << x << ", " << y;
      } else if (uniform(x, y, kSketchWater)) {
        ++water;
        EXPECT_EQ(CellPass(map, x, y), 1) << x << ", " << y;
      }
    }
  EXPECT_GT(land, 500);
  EXPECT_GT(water, 500);
}

// The sketch that "SaveToFile" draws hands its values back to the page once
// the page is unlocked again: drawing the save-game template disables the
// backup copy.
TEST_F(GeneratorCommands, SavingTheSketchHandsItsValuesBackToTheUnlockedPage) {
  TMainForm& f = Start();
  ASSERT_TRUE(f.SaveBackupCheck->isEnabled());
  f.TemplateSaveFileRadio->click();
  f.PreviewRegenTimer->stop();  // the redraw it asks for has not come yet
  f.PreviewSaveButton->click();
  EXPECT_FALSE(f.SaveBackupCheck->isEnabled());
  f.TemplateIronCrossRadio->click();
  f.PreviewRegenTimer->stop();
  f.PreviewSaveButton->click();
  EXPECT_TRUE(f.SaveBackupCheck->isEnabled());
}

TEST_F(GeneratorCommands, AScrollAsksForOneRedrawPerChangeOfEachBar) {
  TMainForm& f = Start();
  TMapGenerator& gen = *Globals.Generator;
  const TTileset* ts = Globals.Tilesets->Current;
  QScrollBar* size = f.IronCrossSizeBar;
  QScrollBar* width = f.IronCrossWidthBar;
  struct TCase {
    const char* What;
    QScrollBar* Bar;
    int Position;
    bool TimerRunning;  // before the scroll
    bool Redraws;
  };
  const TCase cases[] = {
      {"a new position", size, 30, false, true},
      {"while a redraw is pending", size, 31, true, false},
      {"back at the position seen last", size, 30, false, false},
      {"another bar at that position", width, 30, false, true},
      {"the zoom bar", f.PreviewZoomBar, 3, false, true},
      {"a first move to 1", f.PreviewZoomBar, 1, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.TimerRunning)
      f.PreviewRegenTimer->start();
    else
      f.PreviewRegenTimer->stop();
    ASSERT_NE(GetPreview(gen, false, ts), nullptr);
    const int32_t last = LastParamPositionOf(c.Bar);
    c.Bar->setValue(c.Position);
    EXPECT_EQ(gen.PreviewBitmap == nullptr, c.Redraws);
    EXPECT_EQ(LastParamPositionOf(c.Bar), c.Redraws ? c.Position : last);
    EXPECT_EQ(f.PreviewRegenTimer->isActive(), c.Redraws || c.TimerRunning);
  }
  EXPECT_EQ(LastParamPositionOf(size), 30);
  EXPECT_EQ(LastParamPositionOf(width), 30);
}

TEST_F(GeneratorCommands, TheSaveGameIsChosenInTheProgramFolderOrEmptied) {
  TMainForm& f = Start();
  f.PreviewRegenTimer->stop();
  Chooser.Answers = {"/games/kvo/first.hot"};
  f.SaveFileBrowseButton->click();
  EXPECT_EQ(f.SaveFilePathEdit->text().toStdString(), "/games/kvo/first.hot");
  EXPECT_EQ(Chooser.LastFolder, Dir.Path());
  EXPECT_EQ(Chooser.LastFilter, "*.hot HotSeat save files|*.hot");
  EXPECT_TRUE(f.PreviewRegenTimer->isActive());
  f.PreviewRegenTimer->stop();
  f.SaveFileBrowseButton->click();  // cancelled
  EXPECT_EQ(f.SaveFilePathEdit->text().toStdString(), "");
  EXPECT_FALSE(f.PreviewRegenTimer->isActive());
}

TEST_F(GeneratorCommands, RegenerationDrawsNewShapesUnlessTheSeedIsFixed) {
  TMainForm& f = Start();
  TMapGenerator& gen = *Globals.Generator;
  f.PreviewRegenTimer->stop();
  const int32_t seed = gen.Seed;
  f.RegenerateButton->click();
  EXPECT_NE(gen.Seed, seed);
  EXPECT_TRUE(f.PreviewRegenTimer->isActive());
  gen.Options.FixedSeed = 1;
  const int32_t fixed = gen.Seed;
  f.RegenerateButton->click();
  EXPECT_EQ(gen.Seed, fixed);
}

