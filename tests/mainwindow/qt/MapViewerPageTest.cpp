// The map viewer page: the picture at its scales, where it sits in the box
// and how far it can be dragged, the pass colours, the captions while it
// renders, the previews and what the page shows.
#include <QPushButton>
#include <cstring>

#include "mainwindow/qt/MapPagesFixture.h"
#include "mapmodel/QTNKvoMapPalette.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "mapmodel/WrxFixtures.h"
#include "platform/FileUtils.h"
#include "support/ImageDecode.h"

namespace {

// A map whose sprites are each one colour: sprite k has colour 10 + k and
// pass type k % 4; cell (x, y) shows sprite (x + 3 y) % sprites. With 4
// sprites the colours are far apart: each is its own shade group.
TKvoMap UniformMap(int sprites) {
  TKvoMap gm = MakeTestMap(0);
  for (int k = 0; k < sprites; ++k) {
    TSpriteTile t = EmptySpriteTile();
    std::memset(t.Pixels, 10 + k, kTilePixels);
    t.Pass = static_cast<uint8_t>(k % 4);
    AddSprite(gm, t);
  }
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) gm.Cell(x, y) = static_cast<uint16_t>((x + 3 * y) % sprites);
  for (int i = 0; i < 256; ++i) gm.Palette[i] = MakeRGBQuad(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
  const TRGBQuad apart[4] = {MakeRGBQuad(200, 30, 30), MakeRGBQuad(30, 200, 30), MakeRGBQuad(30, 30, 200),
                             MakeRGBQuad(200, 200, 30)};
  if (sprites == 4)
    for (int k = 0; k < 4; ++k) gm.Palette[10 + k] = apart[k];
  gm.FileName = "uniform.wrl";
  return gm;
}

QRgb Rgb(const TRGBQuad& q) { return qRgb(q.Red, q.Green, q.Blue); }
QRgb CellColour(const TKvoMap& gm, int x, int y) { return Rgb(gm.Palette[10 + gm.Cell(x, y)]); }

// Records the caption of the two scale buttons whenever a message shows.
class TCaptionsAtMessages : public IMessageSink {
 public:
  explicit TCaptionsAtMessages(const TMainForm& f) : f_(f) {}
  void ShowMessage(const std::string& text) override {
    Seen.push_back(f_.ViewScale50Button->text().toStdString() + " | " + f_.ViewScale100Button->text().toStdString());
    Texts.push_back(text);
  }
  std::vector<std::string> Seen, Texts;

 private:
  const TMainForm& f_;
};

class MapViewerPage : public TMapPagesTest {};

TEST_F(MapViewerPage, AtScale64ThePictureIsCentredAndADragDoesNotMoveIt) {
  TMainForm& f = OpenShown();
  const TKvoMap gm = UniformMap(40);
  ShowMap(f, gm);
  ShowPage(f.ViewerPage);
  ASSERT_TRUE(Globals.MapViewBitmap);
  EXPECT_EQ(Globals.MapViewBitmap->Width, 1792);  // the start scale 4
  f.ViewScaleBar->setValue(64);
  EXPECT_FALSE(Globals.MapViewBitmap);
  EXPECT_TRUE(f.MapViewTimer->isActive());
  TickView();
  EXPECT_FALSE(f.MapViewTimer->isActive());
  ASSERT_TRUE(Globals.MapViewBitmap);
  ASSERT_EQ(Globals.MapViewBitmap->Width, 112);
  for (int drag = 0; drag < 2; ++drag) {
    const QImage shown = ViewPicture();
    const int x0 = (shown.width() - 112) / 2, y0 = (shown.height() - 112) / 2;
    ASSERT_GT(x0, 50);
    EXPECT_EQ(shown.pixel(x0, y0), CellColour(gm, 0, 0)) << drag;
    EXPECT_EQ(shown.pixel(x0 + 111, y0 + 111), CellColour(gm, 111, 111)) << drag;
    EXPECT_EQ(shown.pixel(x0 + 40, y0 + 7), CellColour(gm, 40, 7)) << drag;
    EXPECT_EQ(shown.pixel(x0 - 1, y0), Background()) << drag;
    EXPECT_EQ(shown.pixel(x0 + 112, y0 + 111), Background()) << drag;
    DragView(300, -200);
  }
}

TEST_F(MapViewerPage, ALargePictureIsDraggedUntilFiftyPixelsOfBackgroundShowAndTheCaptureCellFollows) {
  TMainForm& f = OpenShown();
  TKvoMap gm = UniformMap(40);
  gm.Width = 120;  // as stored; 112 cells exist
  ShowMap(f, gm);
  ShowPage(f.ViewerPage);
  ASSERT_EQ(Globals.MapViewBitmap->Width, 1792);
  DragView(5000, 4000);
  QImage shown = ViewPicture();
  EXPECT_EQ(Globals.MapViewOffsetX, 50);
  EXPECT_EQ(Globals.MapViewOffsetY, 50);
  EXPECT_EQ(shown.pixel(49, 60), Background());
  EXPECT_EQ(shown.pixel(60, 49), Background());
  EXPECT_EQ(shown.pixel(50, 50), CellColour(gm, 0, 0));
  EXPECT_EQ(shown.pixel(50 + 16 * 3, 50 + 16 * 2), CellColour(gm, 3, 2));

  DragView(-9000, -9000);
  shown = ViewPicture();
  const int w = shown.width(), h = shown.height();
  EXPECT_EQ(Globals.MapViewOffsetX, w - 1792 - 50);
  EXPECT_EQ(shown.pixel(w - 51, h - 51), CellColour(gm, 111, 111));
  EXPECT_EQ(shown.pixel(w - 50, h - 51), Background());
  EXPECT_EQ(shown.pixel(w - 51, h - 50), Background());

  // Only one of the three buttons, without Shift or Ctrl, drags.
  const int x = Globals.MapViewOffsetX;
  MoveOverView(100, 100, Qt::NoButton);
  for (const auto& [buttons, modifiers] : {std::pair{Qt::MouseButtons(Qt::LeftButton | Qt::RightButton), Qt::NoModifier},
                                           std::pair{Qt::MouseButtons(Qt::LeftButton), Qt::ShiftModifier},
                                           std::pair{Qt::MouseButtons(Qt::MiddleButton), Qt::ControlModifier},
                                           std::pair{Qt::MouseButtons(Qt::NoButton), Qt::NoModifier}})
    MoveOverView(150, 120, buttons, modifiers), MoveOverView(100, 100, buttons, modifiers);
  EXPECT_EQ(Globals.MapViewOffsetX, x);
  MoveOverView(130, 100, Qt::RightButton);
  EXPECT_EQ(Globals.MapViewOffsetX, x + 30);

  // "Set Left Up Corner": the label names the cell under the mouse.
  Click(f.CaptureCornerButton);
  EXPECT_EQ(f.PickCornerMode, 1);
  const int ox = Globals.MapViewOffsetX, oy = Globals.MapViewOffsetY;
  MoveOverView(ox + 1792 - 1, oy + 16 * 7 + 3, Qt::NoButton);
  EXPECT_EQ(f.CaptureCellLabel->text().toStdString(), "111x7");
  ShowPage(f.ConverterPage);
  ShowPage(f.ViewerPage);
  EXPECT_EQ(f.PickCornerMode, 0);
}

TEST_F(MapViewerPage, TheScaleButtonsShowWaitWhileTheyRenderAndAComplaintComesOnce) {
  TMainForm& f = OpenShown();
  TKvoMap gm = MakeTestMap(60);  // its sprites use every colour: no room for shades
  ShowMap(f, gm);
  TCaptionsAtMessages sink(f);
  f.Messages = &sink;
  ShowPage(f.ViewerPage);
  Click(f.ShowPassCheck);
  ASSERT_TRUE(f.PassOverlay);
  const std::string at50 = f.ViewScale50Button->text().toStdString(), at100 = f.ViewScale100Button->text().toStdString();
  Click(f.ViewScale50Button);
  ASSERT_EQ(sink.Texts, std::vector<std::string>{kShadingPaletteComplaint});
  EXPECT_EQ(sink.Seen, std::vector<std::string>{"Wait... | " + at100});
  EXPECT_EQ(f.ViewScale50Button->text().toStdString(), at50);
  EXPECT_EQ(f.MapViewScale, 2);
  // Prepared once: no second complaint, and the view has its picture.
  Click(f.ViewScale100Button);
  EXPECT_EQ(sink.Texts.size(), 1u);
  EXPECT_EQ(f.ViewScale100Button->text().toStdString(), at100);
  ASSERT_TRUE(Globals.MapViewBitmap);
  EXPECT_EQ(Globals.MapViewBitmap->Width, 7168);
  EXPECT_EQ(f.MapViewScale, 1);
  EXPECT_EQ(f.ViewScaleBar->value(), 4);  // the bar keeps its position
  f.Messages = &Messages;
}

TEST_F(MapViewerPage, PassColoursShowAWaterCellInItsBlueShadeAndUntickingRemovesThem) {
  TMainForm& f = OpenShown();
  const TKvoMap gm = UniformMap(4);
  ShowMap(f, gm);
  ShowPage(f.ViewerPage);
  DragView(5000, 5000);  // the picture at (50, 50), 16 pixels a cell
  auto centre = [](int cell) { return 50 + 16 * cell + 8; };
  // Cell (1, 0) shows sprite 1 (water), cell (0, 0) sprite 0 (land), cell (2, 0) shore, (3, 0) blocked.
  EXPECT_EQ(ViewPicture().pixel(centre(1), centre(0)), CellColour(gm, 1, 0));
  Click(f.ShowPassCheck);
  ASSERT_TRUE(f.PassOverlay);
  EXPECT_EQ(f.PassOverlay->Cells[1][0], 3);
  EXPECT_TRUE(f.MapViewTimer->isActive());
  TickView();
  QImage shown = ViewPicture();
  EXPECT_EQ(shown.pixel(centre(1), centre(0)), Rgb(DerivedColor(gm.Palette[11], kShadeBlue)));
  EXPECT_EQ(shown.pixel(centre(2), centre(0)), Rgb(DerivedColor(gm.Palette[12], kShadePale)));
  EXPECT_EQ(shown.pixel(centre(3), centre(0)), Rgb(DerivedColor(gm.Palette[13], kShadeRed)));
  EXPECT_EQ(shown.pixel(centre(0), centre(0)), CellColour(gm, 0, 0));
  Click(f.ShowPassCheck);
  EXPECT_FALSE(f.PassOverlay);
  TickView();
  shown = ViewPicture();
  EXPECT_EQ(shown.pixel(centre(1), centre(0)), CellColour(gm, 1, 0));
  EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(MapViewerPage, AWrxMapStoredWiderThan112CellsGetsAnOverlayOfItsWorkingCells) {
  PWRXMap tree = wrxfix::MakeTree(120, 120, 5);
  ASSERT_EQ(SaveWRXtoFile(*tree, Dir.Path(), "wide"), "");
  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  ASSERT_TRUE(ClickRow("wide.wrx"));
  ASSERT_TRUE(Globals.CurMap->Loaded);
  EXPECT_GE(Globals.CurMap->Width, 112);
  ShowPage(f.ViewerPage);
  Click(f.ShowPassCheck);
  ASSERT_TRUE(f.PassOverlay);
  EXPECT_EQ(f.PassOverlay->Width(), 112);
  EXPECT_EQ(f.PassOverlay->Height(), 112);
  // Its tiles use every colour: the first render with pass colours complains
  // and shows nothing; the next one draws what the tables give.
  TickView();
  EXPECT_FALSE(Globals.MapViewBitmap);
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{kShadingPaletteComplaint});
  Click(f.ShowPassCheck);
  Click(f.ShowPassCheck);
  TickView();
  EXPECT_TRUE(Globals.MapViewBitmap);
  EXPECT_EQ(Messages.Messages.size(), 1u);
}

TEST_F(MapViewerPage, PreviewsAreWrittenIntoTheProgramFolderUnderTheMapsName) {
  ForceDirectories(Dir.File("maps/"));
  {
    TKvoMap lake = MakeTestMap(7);
    ASSERT_EQ(SaveWRL(lake, Dir.File("maps/"), "lake", nullptr, false), "");
    PWRXMap tree = wrxfix::MakeTree(40, 40, 5);
    ASSERT_EQ(SaveWRXtoFile(*tree, Dir.File("maps/"), "isle"), "");
  }
  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  Chooser.Answers = {Dir.File("maps")};
  Click(f.MapDirBrowseButton);
  ASSERT_TRUE(ClickRow("lake.wrl"));
  ASSERT_TRUE(f.PreviewJpgRadio->isChecked());  // the default, at the smallest size
  Click(f.ViewerPreviewButton);
  EXPECT_TRUE(FileExists(Dir.File("lakePreview.Jpg")));
  EXPECT_FALSE(FileExists(Dir.File("maps/lakePreview.Jpg")));
  Click(f.PreviewPngRadio);
  f.PreviewSizeCombo->setCurrentIndex(5);
  Click(f.ViewerPreviewButton);
  TBitmapRGB png;
  ASSERT_EQ(LoadPNGRGB(Dir.File("lakePreview.png"), png), "");
  EXPECT_EQ(png.Width, 224);
  // A map of a WRX file is named after the file.
  ASSERT_TRUE(ClickRow("isle.wrx"));
  Click(f.ViewerPreviewButton);
  EXPECT_TRUE(FileExists(Dir.File("islePreview.png")));
  EXPECT_FALSE(FileExists(Dir.File("Preview.png")));
  EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(MapViewerPage, ThePagesShowTheMapsSpriteCountTheTilesetsAndTheWorkerCount) {
  TMainForm& f = OpenShown();
  ShowMap(f, MakeTestMap(345));
  ShowPage(f.TilesetsPage);
  EXPECT_EQ(f.SpriteCursorLabel->text().toStdString(), "В карте 345 спрайтов");
  ASSERT_TRUE(Globals.Tilesets);
  EXPECT_EQ(f.TilesetList->topLevelItemCount(), 1);  // "Базы не созданы" in an empty folder
  ShowPage(f.GeneratorPage);
  EXPECT_EQ(f.GenTilesetList->topLevelItemCount(), 1);
  f.ThreadsBar->setValue(3);
  EXPECT_EQ(GeneratorOptions(*Globals.Generator).WorkerCountSetting, 3);
}

TEST_F(MapViewerPage, AMapFromCurWrxIsBuiltWhenTheViewerShowsOrItsReasonIsShown) {
  TMainForm& f = OpenShown();
  Globals.CurWRX = wrxfix::MakeTree(30, 30, 4);
  Globals.CurMap = NewKvoMap();  // a WRX compile leaves it not loaded
  f.MapSource = 2;
  ShowPage(f.ViewerPage);
  ASSERT_TRUE(Globals.CurMap->Loaded);
  EXPECT_TRUE(Globals.MapViewBitmap);
  EXPECT_TRUE(Messages.Messages.empty());

  ShowPage(f.ConverterPage);
  Globals.CurWRX = wrxfix::MakeTree(10, 10, 3);
  (*GetMapData(*Globals.CurWRX->Children.front()).Cells)[1][1] = 70000;
  Globals.CurMap = NewKvoMap();
  ShowPage(f.ViewerPage);
  EXPECT_FALSE(Globals.CurMap->Loaded);
  EXPECT_FALSE(Globals.MapViewBitmap);
  EXPECT_EQ(Messages.Messages.size(), 1u);
  // The commands of the view do nothing without a loaded map.
  Click(f.ViewScale50Button);
  Click(f.ViewerPreviewButton);
  Click(f.ShowPassCheck);
  EXPECT_FALSE(f.PassOverlay);
  EXPECT_EQ(Messages.Messages.size(), 1u);
}

}  // namespace
