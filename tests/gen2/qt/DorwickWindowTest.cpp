/*
 * Drives the real main window in process: tests click its widgets, then look at its public fields,
 * the shared settings object, the recorded messages and the files in a temporary folder. The
 * fixture puts the settings back to fresh values before each test, and most tests then get a shown
 * window from MakeForm. A click on the save button returns only when the run is over, so whatever
 * has to happen in the middle of a run is done from a zero-interval timer that the run's own event
 * processing fires. Message boxes are normally replaced by a recorder; one test lets them appear
 * and answers them itself. The last test needs no window and checks the setters that change a
 * widget without firing its signals.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>
#include <memory>
#include <set>

#include "gen2/QMapGen2MapPreview.h"
#include "gen2/qt/CommonProcsQt.h"
#include "gen2/qt/QMapGen2Main.h"
#include "mapmodel/QTNKvoMap.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "support/QtTestApplication.h"
#include "support/TestSupport.h"
#include "tilesets/ComposeFixtures.h"

namespace {

// The save button's caption when idle. A run replaces it with "Stage (n/4)" texts, so comparing
// with it shows that the button was restored.
const QString kSaveCaption = QString::fromUtf8("Сохранить карту в файл");

// Writes one tileset file into dir.
void WriteTilesetFile(const TTempDir& dir, const std::string& name = "Test tiles",
                      const std::string& file = "Test.res") {
  // SaveTilesets gets only the collection, so the target path travels in the tileset's FileName,
  // which has to be set before the call. Setting the fields after AddTileset still works because
  // ts and the collection refer to the same object.
  TTilesetCollection coll;
  PTileset ts = fixtures::UniformTileset({1, 1, 1, 1, 1});
  AddTileset(coll, ts);
  ts->Name = name;
  ts->FileName = dir.File(file);
  // A fatal failure here leaves only this helper; the calling test runs on.
  ASSERT_EQ(SaveTilesets(coll), "");
}

// The settings live in one object for the whole process, so a value left by one test would reach
// the next without the reset in SetUp.
class DorwickWindow : public ::testing::Test {
 protected:
  // The program's settings object, as the window reaches it.
  static TMapGen2& Settings() { return GetMapGen2(NewMapGen2Templates, {}); }

  // The new settings are moved into the existing object instead of replacing it, so references
  // handed out by GetMapGen2 stay valid. This call also comes before any window exists, so the
  // object is already made when a window asks for it.
  void SetUp() override {
    // Each test starts from fresh settings, as the program does.
    Settings() = std::move(*NewMapGen2(NewMapGen2Templates()));
  }

  // The tileset file is written before the window is built, so that the window can find it, and
  // the recorder is attached before show(), so that messages go there instead of opening a box
  // that would block the test. With withTileset false the folder gets no tileset.
  std::unique_ptr<TMainForm2> MakeForm(bool withTileset = true) {
    if (withTileset) WriteTilesetFile(dir);
    auto form = std::make_unique<TMainForm2>(dir.Path());
    form->Messages = &messages;
    form->show();
    QApplication::processEvents();
    return form;
  }

  // Calls action at every pass of the event loop while `form` runs, until
  // action returns true.
  static void DuringRun(QTimer& timer, TMainForm2& form, std::function<bool()> action) {
    // An interval of 0 fires at every pass of the event loop. The handler holds the timer and the
    // window by reference, so both must outlive the run. Outside a run Running() is false and
    // action isn't called. If action never returns true, the run simply finishes and the caller's
    // expectations have to notice.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&timer, &form, action] {
      if (form.Running() && action()) timer.stop();
    });
    timer.start();
  }

  // Saves a 20 x 20 WRX map as Random_01.wrx.
  static void SaveWrxMap(TMainForm2& form) {
    // WRL is the format chosen at start-up, so the WRX radio has to be clicked before the save.
    form.WrxRadio->click();
    form.SaveButton->click();
    ASSERT_TRUE(FileExists(form.StartDir() + "Random_01.wrx"));
  }

  // The window keeps a plain pointer to messages. As fixture members, both objects outlive the
  // windows, which are locals of the test bodies.
  TTempDir dir;
  TRecordedMessages messages;
};

// y is measured in the visible box, not in the scrolled bitmap, so the thumbnail hit depends on
// the scroll position set beforehand. sendEvent delivers the press before it returns, so callers
// can check the result at once.
void PressOnTemplateList(TMainForm2& form, int y) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, y), form.TemplateListBox->mapToGlobal(QPointF(20, y)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.TemplateListBox, &press);
}

}  // namespace

TEST_F(DorwickWindow, StartUpShowsTheSettingsAndTheIronCrossFrame) {
  auto form = MakeForm();
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Генератор карт для Веридейн от Quillarn"));
  EXPECT_EQ(form->WidthEdit->text(), "20");
  EXPECT_EQ(form->HeightEdit->text(), "20");
  EXPECT_EQ(form->FileNameEdit->text(), "Random_01");
  EXPECT_EQ(form->Tabs->currentIndex(), 0);
  EXPECT_EQ(Settings().CurrentTemplate, 0);
  // Template kinds count from 1 and the frame arrays from 0, hence the "- 1" here and below.
  ASSERT_NE(form->Frames[kTemplateIronCross - 1], nullptr);
  for (uint8_t kind = 1; kind <= 4; ++kind)
    EXPECT_EQ(form->FramePlaceholders[kind - 1]->isVisible(), kind == kTemplateIronCross) << int(kind);
  EXPECT_TRUE(form->WrlRadio->isChecked());
  EXPECT_TRUE(form->QualityHighRadio->isChecked());  // hidden: eight variation passes
  EXPECT_TRUE(form->ReliefCheck->isChecked());
  EXPECT_TRUE(form->ObstaclesCheck->isChecked() && form->RingCheck->isChecked());
  EXPECT_FALSE(form->ScatterCheck->isChecked());
  EXPECT_EQ(form->DensityScroll->value(), 10);
  EXPECT_TRUE(form->SymmetryRadios[0]->isChecked());
  EXPECT_FALSE(form->StopButton->isEnabled());
  EXPECT_FALSE(form->KvoCompatibleCheck->isVisible());
  EXPECT_FALSE(form->CompactFileCheck->isVisible());
  ASSERT_EQ(form->TilesetList->count(), 1);
  EXPECT_EQ(form->TilesetList->item(0)->text(), "Test tiles");
  EXPECT_EQ(form->ScaleScroll->value(), 15);
  // The iron cross frame shows the current template's values.
  const TTemplateFrame* frame = form->Frames[kTemplateIronCross - 1];
  EXPECT_EQ(frame->Bar(0)->value(), 60);
  EXPECT_EQ(frame->Bar(1)->value(), 100);
}

TEST_F(DorwickWindow, EditsAndBarsWriteTheSettingsAndStartTheTimers) {
  auto form = MakeForm();
  // Building and showing the window may have started the timers; they are stopped so that
  // isActive() below can only be the work of the edit.
  form->PreviewTimer->stop();
  form->ListTimer->stop();
  form->WidthEdit->setText("3x4,7");  // cleaned: 34.7
  // The fraction is cut off, not rounded: 34.7 gives 34, where rounding would give 35.
  EXPECT_EQ(Settings().Width, 34);
  EXPECT_TRUE(form->PreviewTimer->isActive());
  EXPECT_TRUE(form->ListTimer->isActive());
  // The symmetry setting counts from 1, so the radio at index 5 stores 6.
  form->SymmetryRadios[5]->click();
  EXPECT_EQ(Settings().Symmetry, 6);
  EXPECT_TRUE(form->SymmetryRadios[5]->font().bold());

  // A refresh of the frame fires nothing; a moved bar writes the template.
  form->PreviewTimer->stop();
  form->ShowTemplateFrame();
  EXPECT_FALSE(form->PreviewTimer->isActive());
  // 33 has to differ from the 60 the bar shows, because a scroll bar signals only a real change.
  form->Frames[kTemplateIronCross - 1]->Bar(0)->setValue(33);
  EXPECT_EQ(form->CurrentTemplate()->CrossLength, 33);
  EXPECT_TRUE(form->PreviewTimer->isActive());
}

TEST_F(DorwickWindow, TheTemplateListSelectsTheTemplateAndItsFrame) {
  auto form = MakeForm();
  // Called directly so that the test needn't wait for ListTimer.
  form->BuildTemplateList();
  ASSERT_FALSE(form->TemplateListBitmap.isNull());
  // The bitmap stacks five thumbnails, so a fifth of its height is one row.
  const int row = form->TemplateListBitmap.height() / 5;  // square map: rows as high as the box is wide
  EXPECT_EQ(row, form->TemplateListBox->width());
  form->TemplateListScroll->setValue(0);
  // With the scroll at 0, row + 2 lies two pixels below the top of the second row, which is index
  // 1.
  PressOnTemplateList(*form, row + 2);  // the second thumbnail: the lake
  EXPECT_EQ(Settings().CurrentTemplate, 1);
  EXPECT_TRUE(form->FramePlaceholders[kTemplateLake - 1]->isVisible());
  EXPECT_FALSE(form->FramePlaceholders[kTemplateIronCross - 1]->isVisible());
  // The empty template shows no frame: scroll to the end, press the last row.
  form->TemplateListScroll->setValue(1000);
  // At the end of the scroll range the bottom of the box shows the last of the five rows, index 4.
  PressOnTemplateList(*form, form->TemplateListBox->height() - 2);
  EXPECT_EQ(Settings().CurrentTemplate, 4);
  for (QWidget* placeholder : form->FramePlaceholders) EXPECT_FALSE(placeholder->isVisible());
}

TEST_F(DorwickWindow, ASecondSaveClickDuringARunIsIgnored) {
  auto form = MakeForm();
  int nestedClicks = 0;
  bool stillRunningAfterNestedClick = false;
  QString captionAfterNestedClick;
  QTimer timer;
  // The state is sampled inside the action, since the run is over by the time the outer click
  // returns. Returning true stops the timer, so exactly one nested click is made.
  DuringRun(timer, *form, [&] {
    if (!form->SaveButton->text().startsWith("Stage (2/4)")) return false;
    ++nestedClicks;
    form->SaveButton->click();
    stillRunningAfterNestedClick = form->Running();
    captionAfterNestedClick = form->SaveButton->text();
    return true;
  });
  // This click blocks until the run ends; the nested one arrives while it is still on the stack.
  form->SaveButton->click();
  EXPECT_EQ(nestedClicks, 1);
  EXPECT_TRUE(stillRunningAfterNestedClick);
  EXPECT_TRUE(captionAfterNestedClick.startsWith("Stage (2/4)"));
  EXPECT_FALSE(form->Running());
  EXPECT_EQ(form->SaveButton->text(), kSaveCaption);
  EXPECT_TRUE(FileExists(dir.File("Random_01.wrl")));
  EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(DorwickWindow, StopEndsTheRunWithoutAFileAndRestoresTheCaption) {
  auto form = MakeForm();
  bool controlsLocked = false;
  QTimer timer;
  DuringRun(timer, *form, [&] {
    if (!form->SaveButton->text().startsWith("Stage (3/4)")) return false;
    // The locks are read before the stop click, while the run still holds them.
    controlsLocked = !form->WidthEdit->isEnabled() && !form->TilesetList->isEnabled() &&
                     !form->RecreateButton->isEnabled() && form->StopButton->isEnabled();
    form->StopButton->click();
    return true;
  });
  form->SaveButton->click();
  EXPECT_TRUE(controlsLocked);
  EXPECT_EQ(form->SaveButton->text(), kSaveCaption);
  EXPECT_FALSE(form->StopButton->isEnabled());
  EXPECT_TRUE(form->WidthEdit->isEnabled());
  // The stop came in stage 3 of 4, and no map file may be left behind.
  EXPECT_FALSE(FileExists(dir.File("Random_01.wrl")));
  EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(DorwickWindow, ClosingDuringARunStopsItFirst) {
  auto form = MakeForm();
  // Starts as true so that the test fails if the action never ran.
  bool closedAtOnce = true;
  QTimer timer;
  DuringRun(timer, *form, [&] {
    if (!form->SaveButton->text().startsWith("Stage (2/4)")) return false;
    closedAtOnce = form->close();
    return true;
  });
  form->SaveButton->click();
  // close() is refused while the run is active. The request isn't lost: once the run has stopped,
  // the window is hidden without a second close().
  EXPECT_FALSE(closedAtOnce);
  EXPECT_FALSE(form->Running());
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(FileExists(dir.File("Random_01.wrl")));
}

// Every caption is shown whole, a box or radio bound to a setting also in the
// bold font it takes when checked.
TEST_F(DorwickWindow, EveryButtonCaptionFitsItsButton) {
  auto form = MakeForm();
  // These two boxes aren't bound to a setting and keep their normal font, so they are measured in
  // it.
  const std::set<QAbstractButton*> neverBold = {form->TilesetColoursCheck, form->PassCheck};
  for (int page = 0; page < form->Tabs->count(); ++page) {
    // Only widgets on the current page are visible, so each page is opened in turn and its events
    // processed before anything is measured.
    form->Tabs->setCurrentIndex(page);
    QApplication::processEvents();
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
      if (!b->isVisible() || b->text().isEmpty()) continue;
      QFont font = b->font();
      font.setBold(!neverBold.count(b) && qobject_cast<QPushButton*>(b) == nullptr);
      const int text = QFontMetrics(font).horizontalAdvance(b->text());
      // A push button gives up 8 pixels for its edges. For a box or radio, the part beside the
      // text is its size hint less the text width in the present font. For example, with a hint of
      // 100, a text of 80 and a width of 110, the indicator takes 20 and 90 remain for the bold
      // text.
      const int room = qobject_cast<QPushButton*>(b)
                           ? b->width() - 8
                           : b->width() - (b->sizeHint().width() - b->fontMetrics().horizontalAdvance(b->text()));
      EXPECT_LE(text, room) << b->text().toStdString();
    }
  }
}

// The highlighted line of the tileset list is the current tileset, however
// it was chosen.
TEST_F(DorwickWindow, TheTilesetListLineIsTheCurrentTileset) {
  // MakeForm adds its own Test.res, so the window finds two tileset files.
  WriteTilesetFile(dir, "Second tiles", "Second.res");
  auto form = MakeForm();
  ASSERT_EQ(form->TilesetList->count(), 2);
  ASSERT_NE(form->Tilesets, nullptr);
  EXPECT_EQ(form->Tilesets->Current, form->Tilesets->Items[0].get());
  form->TilesetList->setFocus();
  // Changes the row without a mouse click, so a window that reacted only to clicks would fail
  // here.
  form->TilesetList->setCurrentRow(1);  // as the arrow keys do
  EXPECT_EQ(form->Tilesets->Current, form->Tilesets->Items[1].get());
  form->TilesetList->setCurrentRow(0);
  EXPECT_EQ(form->Tilesets->Current, form->Tilesets->Items[0].get());
}

TEST_F(DorwickWindow, WithoutATilesetSavingSaysSoAndWritesNothing) {
  auto form = MakeForm(false);
  EXPECT_EQ(form->TilesetList->count(), 0);
  form->SaveButton->click();
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], MsgIn(TLanguage::Russian, TMsg::NoCurrentTilesetNotWritten));
  EXPECT_EQ(form->SaveButton->text(), kSaveCaption);
  // The pattern covers every extension, so a partly written map or any other leftover would be
  // seen too.
  EXPECT_TRUE(ListFiles(dir.Path(), "*.*").empty());
}

TEST_F(DorwickWindow, ASavedMapOpensOnTheViewPage) {
  auto form = MakeForm();
  SaveWrxMap(*form);
  form->Tabs->setCurrentIndex(1);
  form->ScaleScroll->setValue(50);
  // No name is typed before this click, so the window has to offer the map just saved by itself.
  form->LoadButton->click();
  ASSERT_NE(form->ViewedMapFile, nullptr);
  EXPECT_EQ(form->ViewedMapFile->Width, 20);
  // A tile is 64 pixels wide at full scale, so 50 % gives 32 per cell and 640 for the 20 columns.
  EXPECT_EQ(form->MapViewBox->width(), 20 * 32);
  EXPECT_EQ(form->LoadButton->text(), QString::fromUtf8("Загрузить"));
  EXPECT_EQ(form->ScaleLabel->text(), QString::fromUtf8("Масштаб"));
  // Moving the scale redraws the loaded map without another click on the load button.
  form->ScaleScroll->setValue(100);
  EXPECT_EQ(form->MapViewBox->width(), 20 * 64);
  EXPECT_TRUE(messages.Messages.empty());
  // A missing file says so and leaves the map in view.
  form->ViewFileEdit->setText("Missing.wrx");
  form->LoadButton->click();
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], MsgIn(TLanguage::Russian, TMsg::FileNotFound, {dir.File("Missing.wrx")}));
  EXPECT_EQ(form->ViewedMapFile->Width, 20);
  EXPECT_EQ(form->MapViewBox->width(), 20 * 64);
  // So does a map larger than the window shows, in Russian.
  TKvoMap wide = MakeTestMap(1);
  // Only the width breaks the limit of 512; the height of 2 is allowed, so one side out of range
  // is enough for the refusal.
  wide.Cells.fill(0);
  wide.Width = 600;
  wide.Height = 2;
  WriteBytes(dir.File("wide.wrl"), MakeWrlImage(wide, false));
  // The recorder is emptied before each further case, so that a size of 1 counts only the message
  // of that load.
  messages.Messages.clear();
  form->ViewFileEdit->setText("wide.wrl");
  form->LoadButton->click();
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], "Карта 600 x 2 клеток больше, чем показывает эта программа: стороны от 1 до 512 клеток (" +
                                      dir.File("wide.wrl") + ")");
  EXPECT_EQ(form->ViewedMapFile->Width, 20);
  EXPECT_EQ(form->MapViewBox->width(), 20 * 64);
  messages.Messages.clear();
  // So does a file too short to hold a signature: the view stays as it was.
  const QImage shown = form->MapViewBox->grab().toImage();
  const size_t tiles = form->ViewedMapFile->Tiles.size();
  const std::vector<uint8_t> saved = ReadBytes(dir.File("Random_01.wrx"));
  // Starts with an empty file and goes up to four bytes; each must give one message and leave both
  // the tiles and the picture alone.
  for (size_t size = 0; size <= 4; ++size) {
    messages.Messages.clear();
    WriteBytes(dir.File("short.wrx"), std::vector<uint8_t>(saved.begin(), saved.begin() + size));
    form->ViewFileEdit->setText("short.wrx");
    form->LoadButton->click();
    ASSERT_EQ(messages.Messages.size(), 1u) << size;
    // rfind with position 0 matches only at the start, so just the beginning of the message is
    // compared and the reason after it may differ.
    EXPECT_EQ(messages.Messages[0].rfind(MsgIn(TLanguage::Russian, TMsg::MapFileDamagedBecause, {""}), 0), 0u) << size;
    EXPECT_EQ(form->ViewedMapFile->Tiles.size(), tiles) << size;
    EXPECT_EQ(form->MapViewBox->grab().toImage(), shown) << size;
  }
  // A file cut at a block boundary is shown as far as it goes, and the
  // window says that it ends before its end block.
  messages.Messages.clear();
  // The end block is the last 5 bytes. Without it the map data is still complete, which is why the
  // picture must equal the earlier one.
  WriteBytes(dir.File("cut.wrx"), std::vector<uint8_t>(saved.begin(), saved.end() - 5));  // without the end block
  form->ViewFileEdit->setText("cut.wrx");
  form->LoadButton->click();
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], MsgIn(TLanguage::Russian, TMsg::WrxEndBlockMissing,
                                        {dir.File("cut.wrx"), saved.size() - 5}));
  EXPECT_EQ(form->MapViewBox->grab().toImage(), shown);
  // So is a file cut inside a block, here inside its end block.
  messages.Messages.clear();
  // Two of the end block's five bytes remain. The message names the file's size and the start of
  // the broken block: for a saved file of 1000 bytes, 997 and 995.
  WriteBytes(dir.File("cut.wrx"), std::vector<uint8_t>(saved.begin(), saved.end() - 3));
  form->LoadButton->click();
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], MsgIn(TLanguage::Russian, TMsg::WrxEndsInsideBlock,
                                        {dir.File("cut.wrx"), saved.size() - 3, saved.size() - 5}));
  EXPECT_EQ(form->MapViewBox->grab().toImage(), shown);
}

// The message boxes a window shows while this object lives: their texts and
// whether they show them as plain text; each box is answered with OK.
class TShownBoxes {
 public:
  // A modal box runs its own event loop, in which this timer still fires. The text and format are
  // copied before OK is clicked, because the box may be gone afterwards. While no box is open, the
  // handler does nothing.
  TShownBoxes() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      Texts.push_back(box->text().toStdString());
      Plain.push_back(box->textFormat() == Qt::PlainText);
      box->button(QMessageBox::Ok)->click();
    });
    timer_.start();
  }
  std::vector<std::string> Texts;
  std::vector<bool> Plain;

 private:
  // Declared last and so destroyed first, before the vectors its handler writes to.
  QTimer timer_;
};

TEST_F(DorwickWindow, ItsMessagesAreRussianAndPlainText) {
  WriteTilesetFile(dir);
  SetMessageLanguage(TLanguage::English);  // whatever ran before, the window speaks Russian
  // Built without MakeForm, so no recorder is attached and the window shows real message boxes.
  TMainForm2 form(dir.Path());
  form.show();
  // Has to exist before the first click, since nobody else would answer the box and the click
  // would never return.
  TShownBoxes boxes;
  // A width of 0 is refused before anything is written.
  form.WidthEdit->setText("0");
  form.SaveButton->click();
  // A folder that does not exist: the write fails.
  form.WidthEdit->setText("20");
  form.FileNameEdit->setText("no such folder/map");
  form.SaveButton->click();
  // A file that is not there, named like markup: shown as it is.
  form.Tabs->setCurrentIndex(1);
  form.ViewFileEdit->setText("<b>Missing</b>.wrx");
  form.LoadButton->click();
  // In the order of the clicks, one box for each.
  const std::vector<std::string> expected = {
      "Размер карты 0 x 20 вне пределов 1..512 клеток: карта не записана",
      "Не удалось записать " + dir.File("no such folder/map.wrl") + ": нет такого файла или папки",
      "Файл не найден: " + dir.File("<b>Missing</b>.wrx"),
  };
  EXPECT_EQ(boxes.Texts, expected);
  // Qt's automatic text format could take the <b> in the file name for markup and hide the tags;
  // plain text shows the name exactly.
  EXPECT_EQ(boxes.Plain, std::vector<bool>(expected.size(), true));
  EXPECT_TRUE(ListFiles(dir.Path(), "*.wrl").empty());
}

TEST_F(DorwickWindow, AScaleChangeWithoutAMapChangesNothing) {
  auto form = MakeForm();
  form->Tabs->setCurrentIndex(1);
  const QSize box = form->MapViewBox->size();
  form->ScaleScroll->setValue(80);
  // Lets a redraw that was put off to the event loop run, so that it would be noticed below.
  QApplication::processEvents();
  EXPECT_EQ(form->ViewedMapFile, nullptr);
  EXPECT_EQ(form->MapViewBox->size(), box);
  EXPECT_EQ(form->ScaleLabel->text(), QString::fromUtf8("Масштаб"));
  EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(DorwickWindow, AScaleChangeDuringARenderingRendersAgainAfterwards) {
  auto form = MakeForm();
  SaveWrxMap(*form);
  form->ScaleScroll->setValue(100);
  bool changed = false;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // The label ends in a percentage only while a rendering is under way, so this waits for its
    // middle. DuringRun doesn't fit here, as it waits for Running().
    if (!form->ScaleLabel->text().endsWith(" %")) return;
    form->ScaleScroll->setValue(40);    // re-enters the rendering: deferred
    form->PassCheck->setChecked(true);  // read by the deferred rendering
    // click() on a disabled button does nothing, so no second load starts inside the first.
    form->LoadButton->click();          // disabled meanwhile
    changed = true;
    timer.stop();
  });
  timer.start();
  // Returns after both renderings: the one at 100 that was interrupted and the deferred one at 40.
  form->LoadButton->click();
  EXPECT_TRUE(changed);
  EXPECT_EQ(form->ViewedMapFile->RenderedScale, 40);
  EXPECT_EQ(form->ViewedMapFile->RenderedPass, 1);
  // 1280 pixels at full scale, 512 at 40 %.
  EXPECT_EQ(form->MapViewBox->width(), 20 * 64 * 40 / 100);
  EXPECT_EQ(form->ScaleLabel->text(), QString::fromUtf8("Масштаб"));
  EXPECT_TRUE(form->LoadButton->isEnabled());
}

TEST_F(DorwickWindow, ThePreviewKeepsTheMapsProportions) {
  auto form = MakeForm();
  form->PreviewBox->resize(400, 300);
  struct TCase {
    const char* Width;
    const char* Height;
    int ExpectedWidth, ExpectedHeight;
  };
  // The smaller of the two ratios decides. For 40 x 10 they are 400/40 = 10 and 300/10 = 30, so
  // the picture is 400 x 100; for 10 x 20 they are 40 and 15, giving 150 x 300. With a side of
  // zero or less there is no proportion to keep and the picture fills the box.
  const TCase cases[] = {
      {"20", "20", 300, 300}, {"40", "10", 400, 100}, {"10", "20", 150, 300},
      {"20", "0", 400, 300},  {"0", "20", 400, 300},  {"-5", "20", 400, 300},
  };
  for (const TCase& c : cases) {
    form->WidthEdit->setText(c.Width);
    form->HeightEdit->setText(c.Height);
    // Passing the timer as the sender draws the preview now instead of when the timer fires.
    form->ControlClick2(form->PreviewTimer);
    EXPECT_EQ(form->PreviewPicture.width(), c.ExpectedWidth) << c.Width << " x " << c.Height;
    EXPECT_EQ(form->PreviewPicture.height(), c.ExpectedHeight) << c.Width << " x " << c.Height;
  }
}

TEST_F(DorwickWindow, TheWheelScrollsTheThumbnailsByAThirdOfItsDelta) {
  auto form = MakeForm();
  auto wheel = [&](QObject* target, int delta) {
    // The delta goes in as the angle, 120 for one notch of a common wheel; the pixel delta stays
    // null.
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  };
  form->TemplateListScroll->setValue(0);
  wheel(form->TemplatePanel, -120);
  EXPECT_EQ(form->TemplateListScroll->value(), 40);
  // Two notches up from 40 would give -40; the bar stops at 0.
  wheel(form->TemplateListBox, 120);
  wheel(form->TemplateListBox, 120);
  EXPECT_EQ(form->TemplateListScroll->value(), 0);
  form->TemplateListScroll->setValue(990);
  // The bar itself must follow the same rule as the panel and the box, not its built-in wheel
  // step. 990 + 40 passes the end, so the value stops at 1000.
  wheel(form->TemplateListScroll, -120);
  EXPECT_EQ(form->TemplateListScroll->value(), 1000);
}

TEST(CommonProcsQt, QuietSettersFireNothing) {
  QLineEdit edit("20");
  // One counter serves all three widgets, so a signal from any of them shows up in the single
  // check below.
  int changes = 0;
  QObject::connect(&edit, &QLineEdit::textChanged, [&] { ++changes; });
  SetTextQuiet(&edit, "20");
  SetTextQuiet(&edit, "35");
  EXPECT_EQ(edit.text(), "35");
  QScrollBar bar(Qt::Horizontal);
  bar.setRange(0, 100);
  QObject::connect(&bar, &QScrollBar::valueChanged, [&] { ++changes; });
  SetScrollPosQuiet(&bar, 40);
  EXPECT_EQ(bar.value(), 40);
  QCheckBox check("x");
  QObject::connect(&check, &QCheckBox::toggled, [&] { ++changes; });
  SetCheckedQuiet(&check, true);
  EXPECT_TRUE(check.isChecked());
  // The font has to be set by the quiet setter itself, since no toggled handler runs to do it.
  EXPECT_TRUE(check.font().bold());
  EXPECT_EQ(changes, 0);
  check.setChecked(false);
  // An ordinary setChecked leaves the bold font in place; CheckedBold returns the state and brings
  // the font in line with it.
  EXPECT_FALSE(CheckedBold(&check));
  EXPECT_FALSE(check.font().bold());
  // Null widgets are accepted: the query answers false, and the setters below need only return
  // without a crash.
  EXPECT_FALSE(CheckedBold(nullptr));
  SetTextQuiet(nullptr, "x");
  SetCheckedQuiet(nullptr, true);
  SetScrollPosQuiet(nullptr, 1);
}
