// The main tab control, the greetings page and the map generator page: one
// row per control (name, container, place, text, range or start state), in
// creation order.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMain.h"

// Builds the controls of the greetings and generator pages and connects their events to handlers.
// The steps depend on each other: CreateMainTabs makes the outer pages, CreateGreetingsPage and
// CreateGeneratorPage fill two of them, and WireGreetingsAndGeneratorPages connects the finished
// controls, so it has to come last. The form f is the shared state: a row stores its control in a
// field of f, and later rows read that field as their parent. A row therefore has to stand below
// the row that makes its parent. C names the field for a row and needs a variable called f in
// scope.
#define C(field) KVO_CONTROL(f, field)

namespace {

// Template option groups: a label above each bar, 33 pixels apart.
constexpr int kBarX = 6, kBarW = 205, kBarPitch = 33;
// Place of the caption for bar row i, counted from 0. Row 2 gives y = 16 + 33 * 2 = 82, and the
// caption ends at 95, one pixel above its bar. The index is not checked, so the group has to be
// made tall enough for its last row.
TPlace BarLabelAt(int i) { return At(kBarX, 16 + kBarPitch * i, kBarW, 13); }
// Place of the bar in row i; pass the same index as for its caption. Row 0 covers y 30 to 46 and
// the next caption starts at 49, which leaves 3 pixels between rows. A group with n rows needs at
// least 46 + 33 * (n - 1) pixels: 46 for one row, 277 for eight.
TPlace BarAt(int i) { return At(kBarX, 30 + kBarPitch * i, kBarW, 16); }

// Colours a section heading. setStyleSheet replaces the whole sheet of the label, so any style set
// on it earlier is lost. The label has to exist already, because the pointer is used without a
// check.
void SetNavy(QLabel* label) { label->setStyleSheet("color: rgb(0, 0, 128);"); }

}  // namespace

// Makes the outer pages in the order their tabs appear. It has to run before CreateGreetingsPage
// and CreateGeneratorPage, which use f.GreetingsPage and f.GeneratorPage as parents. The other
// four pages are only created here and get no content from the methods below.
void CreateMainTabs(TMainForm& f) {
  TControlFactory b = MakeControlFactory(f);
  b.Tabs(C(MainTabs), f.Form, Client());
  b.Page(C(GreetingsPage), f.MainTabs, "Greetings");
  b.Page(C(GeneratorPage), f.MainTabs, "Map generator");
  b.Page(C(ViewerPage), f.MainTabs, "Map Viewer");
  b.Page(C(ConverterPage), f.MainTabs, "Map Converter");
  b.Page(C(TilesetsPage), f.MainTabs, "Tilesets");
  b.Page(C(ComparisonPage), f.MainTabs, "Cracks and Cheats");
}

// Fills the greetings page: a fixed strip docked at the top, then the text panel as client of what
// remains. Needs f.GreetingsPage from CreateMainTabs. The strip is 56 pixels high because its
// lowest control, the instructions button, ends at 32 + 22 = 54.
void CreateGreetingsPage(TMainForm& f) {
  TControlFactory b = MakeControlFactory(f);
  b.Panel(C(GreetingPanel), f.GreetingsPage, Top(56));
  b.Label(C(GraphicsHintRuLabel), f.GreetingPanel, At(4, 2, 450, 14),
          "Не запускается 3D-просмотр? Не включайте его: остальное работает без него.");
  b.Label(C(GraphicsHintEnLabel), f.GreetingPanel, At(4, 16, 450, 14),
          "If the 3D preview does not start, leave it off: everything else works without it.");
  b.Button(C(InstructionsButton), f.GreetingPanel, At(4, 32, 250, 22), "How to make map");
  // The language choice sits in its own panel docked to the right of the strip, so it keeps to the
  // right edge at any window width, while the hint labels have fixed places at the left. The
  // scroll box keeps the radio buttons reachable when the strip is too low for them.
  b.Panel(C(LanguagePanel), f.GreetingPanel, Right(200));
  b.ScrollBox(C(LanguageBox), f.LanguagePanel, Client());
  b.Radio(C(LangRussianRadio), f.LanguageBox, Top(15), "Русский текст");
  b.Radio(C(LangEnglishRadio), f.LanguageBox, Top(15), "English translation");
  b.Radio(C(LangSlangRadio), f.LanguageBox, Top(15), "Для Падонкофф");
  // Hidden but still created, because WireGreetingsAndGeneratorPages passes this pointer to
  // OnClick. An explicit hide in Qt also holds when the parent is shown later, so the button does
  // not appear together with the window.
  f.LangSlangRadio->hide();
  b.RichEdit(C(InfoPanel), f.GreetingsPage, Client());
  // The panel is for reading only. The sheet below gives it the window's own background, so it
  // looks like part of the page and not like an input field. Naming QTextBrowser in the selector
  // keeps the rule from spreading to child widgets of other classes.
  f.InfoPanel->setReadOnly(true);
  f.InfoPanel->setAutoFillBackground(true);
  f.InfoPanel->setStyleSheet("QTextBrowser { background-color: palette(window); }");
}

namespace {

// Fills the scroll box of the "Map" page; f.GenMapBox has to exist. The groups are docked to the
// top, so their order here is their order on the page. Several start 16 pixels high although their
// fixed controls begin at y = 16: only the caption shows until the group is made taller. The beach
// quality group, for one, needs 78 + 15 = 93 pixels to show its last radio button.
void CreateMapPage(TMainForm& f, TControlFactory& b) {
  QScrollArea* page = f.GenMapBox;
  // 1. Map name and format.
  b.Group(C(MapNameGroup), page, Top(61), "Map name and format");
  b.Toggle(C(MapNameToggleButton), f.MapNameGroup, "V");
  b.Help(C(MapNameHelpButton), f.MapNameGroup);
  // Docked to the bottom, so the file name stays in view: 61 - 45 = 16 pixels remain above it,
  // just the caption. The format panel is the client of that remainder and has no room yet, so it
  // starts hidden.
  b.Panel(C(MapNamePanel), f.MapNameGroup, Bottom(45));
  b.Label(C(MapNameLabel), f.MapNamePanel, At(4, 4, 200, 13), "Map filename");
  b.Edit(C(MapNameEdit), f.MapNamePanel, At(4, 20, 205, 20), "");
  b.Panel(C(MapFormatPanel), f.MapNameGroup, Client());
  // To show this panel the group has to grow as well. The map size row ends at 48 + 19 = 67, so
  // the group needs about 16 + 67 + 45 = 128 pixels instead of 61.
  f.MapFormatPanel->hide();
  b.Radio(C(FormatKvoRadio), f.MapFormatPanel, At(4, 2, 160, 15), "K.V.O. Map");
  b.Radio(C(FormatWrxRadio), f.MapFormatPanel, At(4, 17, 160, 15), "Карта WRX");
  b.Radio(C(FormatJtRadio), f.MapFormatPanel, At(4, 32, 160, 15), "JT's KVO Clone map");
  b.Button(C(JtInfoButton), f.MapFormatPanel, At(168, 30, 42, 18), "Info");
  b.Label(C(MapSizeLabel), f.MapFormatPanel, At(4, 51, 90, 13), "Размер карты");
  b.Edit(C(MapWidthEdit), f.MapFormatPanel, At(98, 48, 34, 19), "112");
  b.Label(C(MapSizeXLabel), f.MapFormatPanel, At(136, 51, 10, 13), "X");
  b.Edit(C(MapHeightEdit), f.MapFormatPanel, At(148, 48, 34, 19), "112");
  // The map size row starts disabled with 112 in both fields. The casts are needed because a
  // braced list in a range-for must have one element type, and labels and edits are different
  // pointer types.
  for (QWidget* w : {static_cast<QWidget*>(f.MapSizeLabel), static_cast<QWidget*>(f.MapSizeXLabel),
                     static_cast<QWidget*>(f.MapWidthEdit), static_cast<QWidget*>(f.MapHeightEdit)})
    w->setEnabled(false);
  b.Radio(C(FormatVrdRadio), f.MapFormatPanel, At(120, 2, 90, 15), "VRD map");
  // Hidden and disabled, and not connected to a handler by the wiring method. Its place starts at
  // x = 120, while the format buttons at the left reach to 4 + 160 = 164, so showing it calls for
  // new places too. The same holds for the transfer check box one row lower.
  f.FormatVrdRadio->hide();
  f.FormatVrdRadio->setEnabled(false);
  b.Check(C(TransferMapCheck), f.MapFormatPanel, At(120, 17, 90, 15), "Internet-transfer (QTN)");
  f.TransferMapCheck->hide();

  // 2. WRX options.
  b.Group(C(WrxOptionsGroup), page, Top(118), "WRX map options");
  b.Toggle(C(WrxOptionsToggleButton), f.WrxOptionsGroup, "V");
  b.Help(C(WrxOptionsHelpButton), f.WrxOptionsGroup);
  // Checked and then disabled, so the user sees the setting but cannot change it. A disabled
  // button sends no clicks from the mouse or keyboard, so its entry in the click list takes effect
  // only if code enables it.
  b.Check(C(WrxPlayableCheck), f.WrxOptionsGroup, Top(17), "KVO1 Playable", true);
  f.WrxPlayableCheck->setEnabled(false);
  b.Check(C(WrxCompactCheck), f.WrxOptionsGroup, Top(17), "Compact WRX");
  b.Check(C(WrxAttachCheck), f.WrxOptionsGroup, Top(17), "Attach file");
  b.Group(C(WrxAttachGroup), f.WrxOptionsGroup, Top(113), "Attached fle list");
  b.Panel(C(WrxAttachPanel), f.WrxAttachGroup, Top(40));
  b.Button(C(WrxAttachAddButton), f.WrxAttachPanel, At(2, 0, 100, 19), "Add file");
  b.Button(C(WrxAttachRemoveButton), f.WrxAttachPanel, At(106, 0, 100, 19), "Remove file");
  b.Label(C(WrxAttachCommentLabel), f.WrxAttachPanel, At(2, 23, 70, 13), "FileComment");
  b.Edit(C(WrxAttachCommentEdit), f.WrxAttachPanel, At(76, 20, 130, 19), "");
  b.ListBox(C(WrxAttachList), f.WrxAttachGroup, Client());
  b.Check(C(WrxTextInfoCheck), f.WrxOptionsGroup, Top(17), "Add text info");
  b.Group(C(WrxMapInfoGroup), f.WrxOptionsGroup, Top(53), "Map Info");
  b.Label(C(WrxNameLabel), f.WrxMapInfoGroup, At(6, 17, 66, 13), "Name");
  b.Edit(C(WrxNameEdit), f.WrxMapInfoGroup, At(76, 14, 130, 18), "");
  b.Label(C(WrxDescriptionLabel), f.WrxMapInfoGroup, At(6, 35, 66, 13), "Description");
  b.Edit(C(WrxDescriptionEdit), f.WrxMapInfoGroup, At(76, 32, 130, 18), "");
  b.Panel(C(WrxCommentPanel), f.WrxOptionsGroup, Top(18));
  b.Label(C(WrxCommentLabel), f.WrxCommentPanel, At(4, 3, 66, 13), "Comment");
  b.Edit(C(WrxCommentEdit), f.WrxCommentPanel, At(74, 0, 130, 18), "");

  // 3. Options of the clone game's maps.
  b.Group(C(JtOptionsGroup), page, Top(16), "JT map options");
  b.Toggle(C(JtOptionsToggleButton), f.JtOptionsGroup, "V");
  b.Help(C(JtOptionsHelpButton), f.JtOptionsGroup);
  b.Check(C(JtOwnWaterCheck), f.JtOptionsGroup, At(6, 16, 205, 17), "Use only JT water");
  // The index 0 counts entries from the first, so the order of the texts matters to code that
  // works with the index. Add new entries at the end to keep the existing numbers.
  b.Combo(C(JtWaterCombo), f.JtOptionsGroup, At(6, 34, 160, 20), {"Blue water", "Light blue water", "Brown water"}, 0,
          false);
  b.Check(C(JtWaterAnimationCheck), f.JtOptionsGroup, At(6, 56, 205, 17), "Use water animation", true);
  b.Check(C(JtHighQualityCheck), f.JtOptionsGroup, At(6, 73, 205, 17), "High quality map graphic", true);
  b.Check(C(JtHqAnimationCheck), f.JtOptionsGroup, At(6, 90, 205, 17), "High quality animation");

  // 4. Tilesets.
  b.Group(C(GenTilesetGroup), page, Top(16), "Tilesets");
  b.Toggle(C(GenTilesetToggleButton), f.GenTilesetGroup, "V");
  b.Help(C(GenTilesetHelpButton), f.GenTilesetGroup);
  b.ListView(C(GenTilesetList), f.GenTilesetGroup, Client(), false);

  // 5. Beach line quality.
  b.Group(C(BeachQualityGroup), page, Top(16), "Beachline quality");
  b.Toggle(C(BeachQualityToggleButton), f.BeachQualityGroup, "V");
  b.Help(C(BeachQualityHelpButton), f.BeachQualityGroup);
  b.Check(C(FlatMinimapCheck), f.BeachQualityGroup, At(6, 16, 205, 17), "Flat minimap");
  // The four buttons share one parent, and Qt by default lets only one radio button per parent be
  // checked. The rows pass no start state, unlike the check boxes, which can pass true.
  b.Radio(C(BeachHighRadio), f.BeachQualityGroup, At(6, 33, 205, 15), "High quality");
  b.Radio(C(BeachNormalRadio), f.BeachQualityGroup, At(6, 48, 205, 15), "Normal quality");
  b.Radio(C(BeachLowRadio), f.BeachQualityGroup, At(6, 63, 205, 15), "Low quality");
  b.Radio(C(BeachVeryLowRadio), f.BeachQualityGroup, At(6, 78, 205, 15), "Very low quality");

  // 6. Obstacles.
  b.Group(C(ObstaclesGroup), page, Top(16), "Obtacles options");
  b.Toggle(C(ObstaclesToggleButton), f.ObstaclesGroup, "V");
  b.Check(C(ObstaclesCheck), f.ObstaclesGroup, At(6, 16, 205, 17), "Enable Obtacles", true);
  b.Check(C(ObstacleCornerRingCheck), f.ObstaclesGroup, At(6, 33, 205, 17), "Ring on the map corners", true);
  b.Check(C(ObstaclesEverywhereCheck), f.ObstaclesGroup, At(6, 50, 205, 17), "On entire land");
  b.Label(C(ObstacleAmountLabel), f.ObstaclesGroup, At(6, 68, 205, 13), "Amount of obtacles on land");
  b.Bar(C(ObstacleAmountBar), f.ObstaclesGroup, At(6, 82, 205, 16), {1, 200, 50, 30});

  // 7. Relief roughness.
  b.Group(C(RoughnessGroup), page, Top(16), "Рельеф");
  b.Toggle(C(RoughnessToggleButton), f.RoughnessGroup, "V");
  b.Help(C(RoughnessHelpButton), f.RoughnessGroup);
  // These buttons are docked and not placed by coordinates, so their order of creation is their
  // order on screen. Together they take 3 * 17 = 51 pixels below the caption, which the 16-pixel
  // group shows only after it has grown.
  b.Radio(C(RoughnessNoneRadio), f.RoughnessGroup, Top(17), "No roughness at all");
  b.Radio(C(RoughnessBeachRadio), f.RoughnessGroup, Top(17), "Roughness at beachline");
  b.Radio(C(RoughnessAllRadio), f.RoughnessGroup, Top(17), "Roughness everywhere");

  // 8. Templates.
  b.Group(C(TemplateGroup), page, Top(149), "Generator Options");
  // The scroll box is needed because the contents are taller than the group. The first panel takes
  // 17 pixels, the fifteen radio buttons 15 * 13 = 195 and the fourteen folded option groups 14,
  // in total 226 against 149. Opening one option group adds to that.
  b.ScrollBox(C(TemplateBox), f.TemplateGroup, Client());
  b.Panel(C(NonFlatBeachPanel), f.TemplateBox, Top(17));
  b.Check(C(NonFlatBeachCheck), f.NonFlatBeachPanel, At(2, 0, 170, 17), "Non flat beach", true);
  b.Button(C(NonFlatBeachHelpButton), f.NonFlatBeachPanel, At(176, 0, 17, 17), "?");
  // One place object serves all the template buttons. Top gives only a height, and the position
  // comes from docking order, so moving a row moves the button on screen.
  const TPlace radio = Top(13);
  b.Radio(C(TemplateEmptyRadio), f.TemplateBox, radio, "Empty map");
  b.Radio(C(TemplateIronCrossRadio), f.TemplateBox, radio, "\"Iron Cross\"");
  b.Radio(C(TemplateWheelRadio), f.TemplateBox, radio, "Wheel of war");
  b.Radio(C(TemplateArchipelagoRadio), f.TemplateBox, radio, "Archipelag of war");
  b.Radio(C(TemplateLakeRadio), f.TemplateBox, radio, "MiddleSea");
  b.Radio(C(TemplateIslandsRadio), f.TemplateBox, radio, "Islands mode");
  b.Radio(C(TemplateIslandsLakesRadio), f.TemplateBox, radio, "Islands And Lakes");
  b.Radio(C(TemplatePentagramRadio), f.TemplateBox, radio, "Pentagram");
  b.Radio(C(TemplateStripesRadio), f.TemplateBox, radio, "Stripes mode");
  b.Radio(C(TemplateChessRadio), f.TemplateBox, radio, "Chess table");
  b.Radio(C(TemplateBilliardsRadio), f.TemplateBox, radio, "Billiards");
  b.Radio(C(TemplateSpiralRadio), f.TemplateBox, radio, "Spiral");
  b.Radio(C(TemplateBackupRadio), f.TemplateBox, radio, "Map from backup");
  b.Radio(C(TemplateSaveFileRadio), f.TemplateBox, radio, "Map from KVO Savefile");
  b.Radio(C(TemplateSwampRadio), f.TemplateBox, radio, "Swamp");
  // Collects the buttons through the member pointers in TemplateRadios, so this loop has to run
  // after all the rows above: before that the fields do not yet point to the new buttons. The same
  // table drives the click wiring below. A new template button needs an entry there, or it gets
  // neither this grouping nor TemplateClick.
  std::vector<QRadioButton*> templates;
  for (const TTemplateRadio& r : TemplateRadios()) templates.push_back(f.*(r.Radio));
  MakeManualRadioGroup(templates);

  // 9. Template option groups, 1 pixel high until their template is chosen.
  const TPlace option = Top(1);
  b.Group(C(StripesGroup), f.TemplateBox, option, "Stripes");
  b.Label(C(StripesCountLabel), f.StripesGroup, BarLabelAt(0), "Land stripes");
  b.Bar(C(StripesCountBar), f.StripesGroup, BarAt(0), {0, 100, 20, 10});
  b.Label(C(StripesLengthLabel), f.StripesGroup, BarLabelAt(1), "Length");
  b.Bar(C(StripesLengthBar), f.StripesGroup, BarAt(1), {0, 200, 14, 20});
  b.Label(C(StripesWidthLabel), f.StripesGroup, BarLabelAt(2), "Width");
  b.Bar(C(StripesWidthBar), f.StripesGroup, BarAt(2), {0, 40, 10, 5});
  b.Group(C(IslandsGroup), f.TemplateBox, option, "Islands");
  b.Label(C(IslandsSizeLabel), f.IslandsGroup, BarLabelAt(0), "Maximum size");
  b.Bar(C(IslandsSizeBar), f.IslandsGroup, BarAt(0), {10, 150, 30});
  b.Label(C(IslandsCountLabel), f.IslandsGroup, BarLabelAt(1), "Islands count");
  b.Bar(C(IslandsCountBar), f.IslandsGroup, BarAt(1), {1, 100, 10});
  b.Group(C(BilliardsGroup), f.TemplateBox, option, "Billiards");
  b.Label(C(BilliardsBallSizeLabel), f.BilliardsGroup, BarLabelAt(0), "Balls size");
  b.Bar(C(BilliardsBallSizeBar), f.BilliardsGroup, BarAt(0), {5, 50, 15});
  b.Label(C(BilliardsBallCountLabel), f.BilliardsGroup, BarLabelAt(1), "Balls count");
  b.Bar(C(BilliardsBallCountBar), f.BilliardsGroup, BarAt(1), {1, 200, 10});
  b.Group(C(IslandsLakesGroup), f.TemplateBox, option, "Islands And Lakes");
  b.Label(C(IslandsLakesIslandSizeLabel), f.IslandsLakesGroup, BarLabelAt(0), "Islands size");
  b.Bar(C(IslandsLakesIslandSizeBar), f.IslandsLakesGroup, BarAt(0), {10, 100, 30});
  b.Label(C(IslandsLakesIslandCountLabel), f.IslandsLakesGroup, BarLabelAt(1), "Islands count");
  b.Bar(C(IslandsLakesIslandCountBar), f.IslandsLakesGroup, BarAt(1), {5, 100, 10});
  b.Label(C(IslandsLakesLakeSizeLabel), f.IslandsLakesGroup, BarLabelAt(2), "Lakes size");
  b.Bar(C(IslandsLakesLakeSizeBar), f.IslandsLakesGroup, BarAt(2), {1, 50, 15});
  b.Label(C(IslandsLakesLakeCountLabel), f.IslandsLakesGroup, BarLabelAt(3), "Lakes count");
  b.Bar(C(IslandsLakesLakeCountBar), f.IslandsLakesGroup, BarAt(3), {0, 100, 5});
  b.Group(C(ChessGroup), f.TemplateBox, option, "Chess table");
  b.Label(C(ChessCellSizeLabel), f.ChessGroup, BarLabelAt(0), "Cell size");
  b.Bar(C(ChessCellSizeBar), f.ChessGroup, BarAt(0), {2, 100, 30});
  b.Group(C(PentagramGroup), f.TemplateBox, option, "Pentagram");
  b.Label(C(PentagramLineLabel), f.PentagramGroup, BarLabelAt(0), "Line thikness");
  b.Bar(C(PentagramLineBar), f.PentagramGroup, BarAt(0), {1, 9, 3});
  b.Group(C(SwampGroup), f.TemplateBox, option, "Swamp");
  b.Label(C(SwampWaterLabel), f.SwampGroup, BarLabelAt(0), "Water");
  b.Bar(C(SwampWaterBar), f.SwampGroup, BarAt(0), {0, 10, 5});
  b.Label(C(SwampStartSizeLabel), f.SwampGroup, BarLabelAt(1), "Size of starting places");
  b.Bar(C(SwampStartSizeBar), f.SwampGroup, BarAt(1), {8, 30, 10});
  // Stands where a third bar row would begin. Row 1 ends at 30 + 33 + 16 = 79 and the caption of a
  // row 2 would start at 82, so adding a bar means moving this button down. The group needs 84 +
  // 20 = 104 pixels to show it.
  b.Button(C(SwampInfoButton), f.SwampGroup, At(kBarX, 84, 60, 20), "INFO");
  b.Group(C(SaveFileGroup), f.TemplateBox, option, "Map from KVO Savefile");
  b.Label(C(SaveFileLabel), f.SaveFileGroup, At(kBarX, 16, kBarW, 13), "Save filename");
  // The path field and the browse button share one line: the field ends at 6 + 140 = 146 and the
  // button runs from 150 to 211. That is the right edge of the bars in the other groups, 6 + 205.
  b.Edit(C(SaveFilePathEdit), f.SaveFileGroup, At(kBarX, 31, 140, 20), "");
  b.Button(C(SaveFileBrowseButton), f.SaveFileGroup, At(150, 31, 61, 20), "Browse...");
  b.Group(C(SpiralGroup), f.TemplateBox, option, "Spiral");
  b.Label(C(SpiralCornerLabel), f.SpiralGroup, BarLabelAt(0), "Size of corner squares");
  b.Bar(C(SpiralCornerBar), f.SpiralGroup, BarAt(0), {0, 40, 10});
  b.Label(C(SpiralStepLabel), f.SpiralGroup, BarLabelAt(1), "Spiral step");
  b.Bar(C(SpiralStepBar), f.SpiralGroup, BarAt(1), {1, 100, 15});
  b.Label(C(SpiralWidthLabel), f.SpiralGroup, BarLabelAt(2), "Spiral width");
  b.Bar(C(SpiralWidthBar), f.SpiralGroup, BarAt(2), {1, 10, 2});
  b.Label(C(SpiralRotationLabel), f.SpiralGroup, BarLabelAt(3), "Spiral rotate");
  b.Bar(C(SpiralRotationBar), f.SpiralGroup, BarAt(3), {0, 360, 0});
  // The tallest of the bar groups, with rows 0 to 7. The last caption is at 16 + 33 * 7 = 247 and
  // the last bar ends at 261 + 16 = 277, so the opened height has to be at least that.
  b.Group(C(ArchipelagoGroup), f.TemplateBox, option, "Archipelag of war");
  b.Label(C(ArchipelagoSizeLabel), f.ArchipelagoGroup, BarLabelAt(0), "Archipelag size");
  b.Bar(C(ArchipelagoSizeBar), f.ArchipelagoGroup, BarAt(0), {5, 80, 30});
  b.Label(C(ArchipelagoStartCountLabel), f.ArchipelagoGroup, BarLabelAt(1), "Start positions count");
  b.Bar(C(ArchipelagoStartCountBar), f.ArchipelagoGroup, BarAt(1), {2, 9, 3, 1});
  b.Label(C(ArchipelagoStartSizeLabel), f.ArchipelagoGroup, BarLabelAt(2), "Start positions size");
  b.Bar(C(ArchipelagoStartSizeBar), f.ArchipelagoGroup, BarAt(2), {10, 70, 20, 10});
  b.Label(C(ArchipelagoWaterLabel), f.ArchipelagoGroup, BarLabelAt(3), "Water count");
  b.Bar(C(ArchipelagoWaterBar), f.ArchipelagoGroup, BarAt(3), {3, 40, 10});
  b.Label(C(ArchipelagoRotationLabel), f.ArchipelagoGroup, BarLabelAt(4), "Central island rotate");
  b.Bar(C(ArchipelagoRotationBar), f.ArchipelagoGroup, BarAt(4), {0, 360, 30});
  b.Label(C(ArchipelagoSideCountLabel), f.ArchipelagoGroup, BarLabelAt(5), "Boundary islands count");
  b.Bar(C(ArchipelagoSideCountBar), f.ArchipelagoGroup, BarAt(5), {0, 35, 0});
  b.Label(C(ArchipelagoSideSizeLabel), f.ArchipelagoGroup, BarLabelAt(6), "Boundary islands size");
  b.Bar(C(ArchipelagoSideSizeBar), f.ArchipelagoGroup, BarAt(6), {3, 40, 20});
  b.Label(C(ArchipelagoSideRotationLabel), f.ArchipelagoGroup, BarLabelAt(7), "Boundary islands rotate");
  b.Bar(C(ArchipelagoSideRotationBar), f.ArchipelagoGroup, BarAt(7), {0, 360, 0});
  b.Group(C(IronCrossGroup), f.TemplateBox, option, "Iron Cross");
  b.Label(C(IronCrossSizeLabel), f.IronCrossGroup, BarLabelAt(0), "Cross Size");
  b.Bar(C(IronCrossSizeBar), f.IronCrossGroup, BarAt(0), {5, 50, 22});
  b.Label(C(IronCrossWidthLabel), f.IronCrossGroup, BarLabelAt(1), "Cross Width");
  b.Bar(C(IronCrossWidthBar), f.IronCrossGroup, BarAt(1), {10, 30, 17});
  b.Label(C(IronCrossCornerLabel), f.IronCrossGroup, BarLabelAt(2), "Size of corner islands");
  b.Bar(C(IronCrossCornerBar), f.IronCrossGroup, BarAt(2), {0, 40, 25});
  b.Group(C(WheelGroup), f.TemplateBox, option, "Citadels");
  b.Label(C(WheelCentreSizeLabel), f.WheelGroup, BarLabelAt(0), "Central island size");
  b.Bar(C(WheelCentreSizeBar), f.WheelGroup, BarAt(0), {5, 50, 10});
  b.Label(C(WheelStartCountLabel), f.WheelGroup, BarLabelAt(1), "Start positions");
  b.Bar(C(WheelStartCountBar), f.WheelGroup, BarAt(1), {2, 9, 3, 1});
  b.Label(C(WheelStartSizeLabel), f.WheelGroup, BarLabelAt(2), "Size of start islands");
  b.Bar(C(WheelStartSizeBar), f.WheelGroup, BarAt(2), {10, 90, 35, 10});
  b.Label(C(WheelConnectorLabel), f.WheelGroup, BarLabelAt(3), "Connectors size");
  b.Bar(C(WheelConnectorBar), f.WheelGroup, BarAt(3), {3, 30, 4});
  b.Label(C(WheelRotationLabel), f.WheelGroup, BarLabelAt(4), "Rotate map");
  b.Bar(C(WheelRotationBar), f.WheelGroup, BarAt(4), {0, 360, 0});
  b.Group(C(LakeGroup), f.TemplateBox, option, "MiddleSea");
  b.Label(C(LakeSizeLabel), f.LakeGroup, BarLabelAt(0), "Sea size");
  b.Bar(C(LakeSizeBar), f.LakeGroup, BarAt(0), {0, 100, 20, 10});
  b.Label(C(LakeRoundnessLabel), f.LakeGroup, BarLabelAt(1), "Sea round form");
  b.Bar(C(LakeRoundnessBar), f.LakeGroup, BarAt(1), {1, 120, 20, 10});
  b.Group(C(BackupGroup), f.TemplateBox, option, "Map from backup");
  // The list is the client of its group and has no height of its own. It grows with the group, so
  // here the opened height is a free choice and not the sum of bar rows.
  b.ListBox(C(BackupList), f.BackupGroup, Client());
}

// Fills the scroll box of the "Effects" page; f.GenEffectsBox has to exist. Unlike most groups of
// the map page, the groups here start tall enough for controls below the caption to show, and
// their toggle buttons carry "^" instead of "V".
void CreateEffectsPage(TMainForm& f, TControlFactory& b) {
  QScrollArea* page = f.GenEffectsBox;
  // 1. Manual paint with its two brush groups.
  b.Group(C(ManualPaintGroup), page, Top(183), "Manual paint");
  b.Toggle(C(ManualPaintToggleButton), f.ManualPaintGroup, "^");
  b.Help(C(ManualPaintHelpButton), f.ManualPaintGroup);
  b.Check(C(ManualPaintCheck), f.ManualPaintGroup, Top(20), "Enable manual paint");
  b.Radio(C(PaintLandRadio), f.ManualPaintGroup, Top(14), "Рисовать землю");
  b.Radio(C(PaintMountainRadio), f.ManualPaintGroup, Top(14), "Накладывать гору");
  // The land and mountain brushes have a group each, docked one below the other. All rows together
  // take 20 + 14 + 14 + 109 + 128 = 285 pixels, more than the starting 183, so both brush groups
  // cannot be fully visible at that height. The continuous and single buttons have this group as
  // parent, so by Qt's default their choice is independent of the land and mountain pair above.
  b.Group(C(LandBrushGroup), f.ManualPaintGroup, Top(109), "Параметры рисования");
  b.Label(C(LandBrushSizeLabel), f.LandBrushGroup, At(6, 15, 200, 13), "PenWidth");
  b.Bar(C(LandBrushSizeBar), f.LandBrushGroup, At(6, 28, 200, 15), {5, 40, 10, 10});
  b.Button(C(LandStepBackButton), f.LandBrushGroup, At(6, 45, 98, 20), "Шаг назад");
  b.Button(C(LandResetButton), f.LandBrushGroup, At(108, 45, 98, 20), "Reset");
  b.Radio(C(BrushContinuousRadio), f.LandBrushGroup, At(6, 66, 200, 14), "Continuous placing");
  b.Radio(C(BrushSingleRadio), f.LandBrushGroup, At(6, 79, 200, 14), "One by one placing");
  b.Check(C(BrushMirrorCheck), f.LandBrushGroup, At(6, 92, 200, 15), "Can be mirrored", true);
  b.Group(C(MountainBrushGroup), f.ManualPaintGroup, Top(128), "Параметры рисования");
  b.Label(C(MountainBrushSizeLabel), f.MountainBrushGroup, At(6, 15, 165, 13), "PenWidth");
  b.Bar(C(MountainBrushSizeBar), f.MountainBrushGroup, At(6, 28, 165, 15), {5, 40, 10, 10});
  b.Label(C(MountainLevelLabel), f.MountainBrushGroup, At(176, 15, 40, 13), "Уровень");
  // The upright bar stands in a column of its own. The other controls of this group end at 6 + 165
  // = 171, left of x = 184, which is why they are narrower than those of the land brush. The bar
  // ends at 30 + 84 = 114, inside the 128 pixels of the group.
  b.Bar(C(MountainLevelBar), f.MountainBrushGroup, At(184, 30, 16, 84), {1, 100, 1}, Qt::Vertical);
  b.Label(C(ReliefSmoothnessLabel), f.MountainBrushGroup, At(6, 47, 165, 13), "Сглаживание");
  b.Bar(C(ReliefSmoothnessBar), f.MountainBrushGroup, At(6, 60, 165, 15), {3, 10, 10, 5});
  b.Button(C(MountainResetButton), f.MountainBrushGroup, At(6, 80, 80, 20), "Сбросить");
  b.Button(C(MountainStepBackButton), f.MountainBrushGroup, At(90, 80, 80, 20), "Шаг назад");

  // 2. Mirror effects.
  b.Group(C(MirrorGroup), page, Top(210), "Mirror Effects");
  b.Toggle(C(MirrorToggleButton), f.MirrorGroup, "^");
  b.Help(C(MirrorHelpButton), f.MirrorGroup);
  b.Label(C(MirrorForwardLabel), f.MirrorGroup, At(6, 15, 205, 13), "Forward mirror");
  // The nine mirror buttons have the same parent, so by Qt's default they form one choice across
  // the three headings: picking a diagonal mirror clears a forward one. "OFF" is the way back to
  // no mirror. Moving a section into a panel of its own would split the choice.
  b.Radio(C(MirrorOffRadio), f.MirrorGroup, At(12, 28, 200, 14), "OFF");
  b.Radio(C(MirrorLeftRightRadio), f.MirrorGroup, At(12, 42, 200, 14), "Left Right");
  b.Radio(C(MirrorTopBottomRadio), f.MirrorGroup, At(12, 56, 200, 14), "Top Bottom");
  b.Radio(C(MirrorLeftRightBottomRadio), f.MirrorGroup, At(12, 70, 200, 14), "Left2Right then Bottom");
  b.Radio(C(MirrorTopBottomRightRadio), f.MirrorGroup, At(12, 84, 200, 14), "Top2Bottom then Right");
  b.Label(C(MirrorDiagonalLabel), f.MirrorGroup, At(6, 100, 205, 13), "Diagonal mirror");
  b.Radio(C(MirrorDiagonalRadio), f.MirrorGroup, At(12, 113, 200, 14), "LUp - RDown");
  b.Radio(C(MirrorAntiDiagonalRadio), f.MirrorGroup, At(12, 127, 200, 14), "Ldown - RUp");
  b.Label(C(MirrorCrossLabel), f.MirrorGroup, At(6, 143, 205, 13), "Cross mirror");
  b.Radio(C(MirrorLeftUpAllRadio), f.MirrorGroup, At(12, 156, 200, 14), "LeftUp to All");
  b.Radio(C(MirrorRightUpAllRadio), f.MirrorGroup, At(12, 170, 200, 14), "RidhtUp to All");
  b.Check(C(MirrorHandPaintCheck), f.MirrorGroup, At(6, 188, 205, 17), "Apply to hand drawing");
  // Runs after the headings are created, since SetNavy uses the pointers directly. No casts are
  // needed here because the three fields have the same type.
  for (QLabel* l : {f.MirrorForwardLabel, f.MirrorDiagonalLabel, f.MirrorCrossLabel}) SetNavy(l);

  // 3. Other effects.
  b.Group(C(EffectsGroup), page, Top(38), "Effects");
  b.Toggle(C(EffectsToggleButton), f.EffectsGroup, "^");
  b.Help(C(EffectsHelpButton), f.EffectsGroup);
  b.Check(C(NegativeMapCheck), f.EffectsGroup, At(6, 17, 205, 17), "Negative map");

  // 4. Text on the map.
  b.Group(C(MapTextGroup), page, Top(79), "Text on map");
  b.Toggle(C(MapTextToggleButton), f.MapTextGroup, "^");
  b.Help(C(MapTextHelpButton), f.MapTextGroup);
  // One check box a row: the Russian captions of both are too wide to share one.
  b.Check(C(MapTextCheck), f.MapTextGroup, At(6, 17, 205, 17), "Add text");
  b.Check(C(MapTextFrameCheck), f.MapTextGroup, At(6, 35, 205, 17), "Бо", true);
  b.Edit(C(MapTextEdit), f.MapTextGroup, At(6, 55, 205, 20), "Made with the K.V.O. map generator");

  // 5. Relief options, never shown.
  b.Group(C(ReliefOptionsGroup), page, Top(45), "Relief options");
  // Hiding the group hides its children as well, so they need no calls of their own. They are
  // still created, because the wiring method connects the toggle and help buttons of this group.
  f.ReliefOptionsGroup->hide();
  b.Toggle(C(ReliefOptionsToggleButton), f.ReliefOptionsGroup, "^");
  b.Help(C(ReliefOptionsHelpButton), f.ReliefOptionsGroup);
  b.Radio(C(ReliefRandomRadio), f.ReliefOptionsGroup, At(6, 18, 205, 15), "Random relief");
}

// Fills the "Options" page. It is the only inner page without a scroll box, so its groups sit
// directly on the page and take 91 + 206 + 70 + 57 = 424 pixels at their starting heights. Keep
// this sum in mind when adding a group.
void CreateOptionsPage(TMainForm& f, TControlFactory& b) {
  // The index 2 relies on CreateGeneratorPage adding "Map", "Effects" and "Options" in that order.
  // A page inserted before "Options" would send these groups to the wrong page, and an index past
  // the end makes QTabWidget return null.
  QWidget* page = f.GenTabs->widget(2);
  // 1. Preview pictures of a compile.
  b.Group(C(PreviewFileGroup), page, Top(91), "Preview options");
  b.Toggle(C(PreviewFileToggleButton), f.PreviewFileGroup, "^");
  b.Label(C(PreviewFormatLabel), f.PreviewFileGroup, At(6, 18, 80, 13), "File format");
  b.Radio(C(PreviewPngRadio), f.PreviewFileGroup, At(90, 17, 55, 15), "PNG");
  b.Radio(C(PreviewJpgRadio), f.PreviewFileGroup, At(150, 17, 55, 15), "JPG");
  b.Label(C(JpegQualityLabel), f.PreviewFileGroup, At(6, 33, 205, 13), "Jpeg compression quality");
  b.Label(C(JpegQualityLowLabel), f.PreviewFileGroup, At(6, 49, 26, 13), "Min");
  b.Bar(C(JpegQualityBar), f.PreviewFileGroup, At(34, 47, 146, 16), {10, 100, 50});
  b.Label(C(JpegQualityHighLabel), f.PreviewFileGroup, At(184, 49, 28, 13), "Max");
  b.Label(C(PreviewSizeLabel), f.PreviewFileGroup, At(6, 68, 80, 13), "Preview size");
  // Each entry halves the side of the one before, so entry i stands for 7168 >> i: entry 2 is 1792
  // and entry 6, passed below, is 7168 >> 6 = 112, the last of the seven. Code that works with the
  // index depends on this order.
  b.Combo(C(PreviewSizeCombo), f.PreviewFileGroup, At(88, 65, 124, 21),
          {"7168x7168 (100%)", "3584x3584 (50%)", "1792x1792 (25%)", "896x896 (12,5%)", "448x448 (6,7%)",
           "224x224 (3%)", "112x112 (1%)"},
          6, true);

  // 2. The 3D preview.
  b.Group(C(Preview3DGroup), page, Top(206), "3D preview options");
  b.Toggle(C(Preview3DToggleButton), f.Preview3DGroup, "^");
  b.Help(C(Preview3DHelpButton), f.Preview3DGroup);
  b.Check(C(WireframeCheck), f.Preview3DGroup, At(6, 17, 205, 17), "Wireframe draw mode");
  // The texture and vertex buttons each get an inner group as parent, which by Qt's default keeps
  // them two separate choices. Both inner groups have fixed places: the first ends at 36 + 78 =
  // 114, the second starts at 118 and ends at 196, inside the 206 pixels of the outer group.
  b.Group(C(TextureSizeGroup), f.Preview3DGroup, At(6, 36, 206, 78), "Preview texture size");
  b.Radio(C(TextureSmallRadio), f.TextureSizeGroup, At(8, 17, 190, 17), "Very small (64х64)");
  b.Radio(C(TextureMediumRadio), f.TextureSizeGroup, At(8, 36, 190, 17), "Medium (128х128)");
  b.Radio(C(TextureLargeRadio), f.TextureSizeGroup, At(8, 55, 190, 17), "Large (256х256)");
  b.Group(C(VertexOptGroup), f.Preview3DGroup, At(6, 118, 206, 78), "Vertex optimization");
  b.Radio(C(VertexOptNoneRadio), f.VertexOptGroup, At(8, 17, 190, 17), "No optimization");
  b.Radio(C(VertexOptLightRadio), f.VertexOptGroup, At(8, 36, 190, 17), "Light optimization");
  b.Radio(C(VertexOptNormalRadio), f.VertexOptGroup, At(8, 55, 190, 17), "Normal optimization");

  // 3. Extra preview options.
  b.Group(C(PreviewExtraGroup), page, Top(70), "Preview options");
  b.Help(C(PreviewExtraHelpButton), f.PreviewExtraGroup);
  b.Check(C(PreviewGridCheck), f.PreviewExtraGroup, At(6, 18, 205, 17), "Draw grid");
  b.Button(C(PreviewSaveButton), f.PreviewExtraGroup, At(6, 40, 100, 22), "SaveToFile");

  // 4. Worker threads.
  b.Group(C(ThreadsGroup), page, Top(57), "HW");
  b.Toggle(C(ThreadsToggleButton), f.ThreadsGroup, "^");
  b.Help(C(ThreadsHelpButton), f.ThreadsGroup);
  b.Check(C(ThreadsCheck), f.ThreadsGroup, At(6, 16, 205, 17), "HWen", true);
  // The bar and its two end labels share a panel, so the row can be shown, hidden or disabled as
  // one. Places inside are relative to the panel: the bar at y = 1 lies at 35 in the group.
  b.Panel(C(ThreadsPanel), f.ThreadsGroup, At(2, 34, 214, 20));
  b.Label(C(ThreadsLowLabel), f.ThreadsPanel, At(4, 3, 26, 13), "Min");
  b.Bar(C(ThreadsBar), f.ThreadsPanel, At(32, 1, 146, 16), {0, 15, 15});
  b.Label(C(ThreadsHighLabel), f.ThreadsPanel, At(182, 3, 28, 13), "Max");
}

// Fills the right half of the generator page; needs f.GenRightPanel. The button strip is docked
// first with a fixed height, and the preview scroll box takes the remaining space as client.
void CreateRightSide(TMainForm& f, TControlFactory& b) {
  b.Panel(C(GenButtonsPanel), f.GenRightPanel, Top(111));
  b.Group(C(CompilerGroup), f.GenButtonsPanel, At(0, 0, 189, 110), "Map compiler options");
  b.Button(C(CompileButton), f.CompilerGroup, At(6, 16, 177, 25), "Compile And Save Map");
  b.Button(C(StopButton), f.CompilerGroup, At(6, 44, 177, 22), "Stop compiling map");
  // Starts disabled because no compile is running when the window opens. Code that starts a
  // compile has to enable it, and disable it again at the end.
  f.StopButton->setEnabled(false);
  b.Check(C(CreatePreviewCheck), f.CompilerGroup, At(6, 70, 155, 17), "Create preview", true);
  b.Check(C(SaveBackupCheck), f.CompilerGroup, At(6, 88, 155, 17), "Save Backup copy");
  b.Button(C(CompilerHelpButton), f.CompilerGroup, At(166, 86, 17, 17), "?");
  // Stands 3 pixels to the right of the compiler group, which ends at x = 189. This group ends at
  // 192 + 193 = 385, and the small hidden controls further down start at 390, so widening either
  // group means moving what is to its right.
  b.Group(C(PreviewGroup), f.GenButtonsPanel, At(192, 0, 193, 109), "Preview options");
  // The 3D buttons at the right of the first two rows; below them the zoom
  // and the two check boxes, each across the group (the height map's
  // Russian caption needs the whole row).
  b.Button(C(RegenerateButton), f.PreviewGroup, At(6, 16, 120, 24), "Regenerate Preview");
  b.Check(C(Switch3DCheck), f.PreviewGroup, At(6, 41, 120, 16), "Switch to 3D mode");
  b.Button(C(Info3DButton), f.PreviewGroup, At(130, 16, 57, 20), "Info");
  b.Button(C(Test3DButton), f.PreviewGroup, At(130, 37, 57, 20), "Test 3D");
  b.Label(C(PreviewZoomLabel), f.PreviewGroup, At(6, 60, 34, 13), "Zoom");
  b.Bar(C(PreviewZoomBar), f.PreviewGroup, At(40, 58, 147, 16), {1, 8, 1, 3});
  b.Check(C(HeightMapCheck), f.PreviewGroup, At(6, 74, 181, 16), "hmap");
  b.Check(C(TilesetColouredCheck), f.PreviewGroup, At(6, 90, 160, 16), "Tileset colored preview", true);
  b.Button(C(PreviewHelpButton), f.PreviewGroup, At(170, 90, 17, 17), "?");
  b.Button(C(CacheStatButton), f.GenButtonsPanel, At(390, 4, 20, 20), "CacheStatistic");
  b.Button(C(FixedSeedButton), f.GenButtonsPanel, At(390, 28, 20, 20), "Set");
  b.Edit(C(FixedSeedEdit), f.GenButtonsPanel, At(390, 52, 20, 20), "");
  // These three sit directly on the button strip next to visible groups, so each is hidden by
  // itself and not through its parent. The two buttons stay connected to ControlClick and work as
  // soon as they are shown.
  for (QWidget* w : {static_cast<QWidget*>(f.CacheStatButton), static_cast<QWidget*>(f.FixedSeedButton),
                     static_cast<QWidget*>(f.FixedSeedEdit)})
    w->hide();
  b.ScrollBox(C(GenPreviewScroll), f.GenRightPanel, Client());
  // A fixed place inside the scroll box, not docked. If the box is made larger than the visible
  // area, the surrounding scroll box lets the user reach the rest.
  b.PaintBox(C(GenPreviewBox), f.GenPreviewScroll, At(5, 5, 223, 223));
}

}  // namespace

// Builds the frame of the generator page and then calls the four methods that fill it. Needs
// f.GeneratorPage from CreateMainTabs. The frame comes first because those methods read
// f.GenMapBox, f.GenEffectsBox, f.GenTabs and f.GenRightPanel without checking them.
void CreateGeneratorPage(TMainForm& f) {
  TControlFactory b = MakeControlFactory(f);
  b.Panel(C(GenLeftPanel), f.GeneratorPage, Left(247));
  b.Tabs(C(GenTabs), f.GenLeftPanel, Client());
  QWidget* mapPage = nullptr;
  QWidget* effectsPage = nullptr;
  QWidget* optionsPage = nullptr;
  // The inner pages are reached through GenTabs; they have no field.
  TControlFactory pages;
  // Page stores the new widget in the local pointer, which is used as a parent a few lines below.
  // These rows pass a pointer and a name by hand where the others write C(...). The order gives
  // the tab indexes 0, 1 and 2, and CreateOptionsPage relies on the last one.
  pages.Page(mapPage, "GenMapPage", f.GenTabs, "Map");
  pages.Page(effectsPage, "GenEffectsPage", f.GenTabs, "Effects");
  pages.Page(optionsPage, "GenOptionsPage", f.GenTabs, "Options");
  b.ScrollBox(C(GenMapBox), mapPage, Client());
  b.ScrollBox(C(GenEffectsBox), effectsPage, Client());
  b.Panel(C(GenRightPanel), f.GeneratorPage, Client());
  CreateMapPage(f, b);
  CreateEffectsPage(f, b);
  CreateOptionsPage(f, b);
  CreateRightSide(f, b);
}

// Connects the controls of both pages; call it once, after CreateGreetingsPage and
// CreateGeneratorPage, because the lists copy the pointers held by the form at that moment. A
// second call could connect the handlers again. A control that is not listed gets no handler from
// here, so its state matters only to code that reads it, as with the obstacle amount bar. Give a
// new control one entry, under the handler that suits it.
void WireGreetingsAndGeneratorPages(TMainForm& f) {
  // Clicks that reach the shared handler, which acts or runs a command.
  for (QObject* c : std::initializer_list<QObject*>{
           f.InstructionsButton, f.LangRussianRadio, f.LangEnglishRadio, f.LangSlangRadio,
           f.MapNameToggleButton, f.MapNameHelpButton, f.FormatKvoRadio, f.FormatWrxRadio, f.FormatJtRadio,
           f.JtInfoButton, f.WrxOptionsToggleButton, f.WrxOptionsHelpButton, f.WrxPlayableCheck, f.WrxAttachCheck,
           f.WrxAttachAddButton, f.WrxAttachRemoveButton, f.WrxAttachList, f.WrxTextInfoCheck,
           f.JtOptionsToggleButton, f.JtOptionsHelpButton, f.JtOwnWaterCheck, f.GenTilesetToggleButton,
           f.GenTilesetHelpButton, f.GenTilesetList, f.BeachQualityToggleButton, f.BeachQualityHelpButton,
           f.FlatMinimapCheck, f.BeachHighRadio, f.BeachNormalRadio, f.BeachLowRadio, f.BeachVeryLowRadio,
           f.ObstaclesToggleButton, f.RoughnessToggleButton, f.RoughnessHelpButton, f.RoughnessNoneRadio,
           f.RoughnessBeachRadio, f.RoughnessAllRadio, f.NonFlatBeachCheck, f.NonFlatBeachHelpButton,
           f.SwampInfoButton, f.SaveFileBrowseButton, f.BackupList, f.ManualPaintToggleButton,
           f.ManualPaintHelpButton, f.PaintLandRadio, f.PaintMountainRadio, f.LandStepBackButton,
           f.LandResetButton, f.MountainResetButton, f.MountainStepBackButton, f.MirrorToggleButton,
           f.MirrorHelpButton, f.EffectsToggleButton, f.EffectsHelpButton, f.MapTextToggleButton,
           f.MapTextHelpButton, f.MapTextCheck, f.ReliefOptionsToggleButton, f.ReliefOptionsHelpButton,
           f.PreviewFileToggleButton, f.Preview3DToggleButton, f.Preview3DHelpButton, f.WireframeCheck,
           f.TextureSmallRadio, f.TextureMediumRadio, f.TextureLargeRadio, f.VertexOptNoneRadio,
           f.VertexOptLightRadio, f.VertexOptNormalRadio, f.PreviewExtraHelpButton, f.PreviewSaveButton,
           f.ThreadsToggleButton, f.ThreadsHelpButton, f.ThreadsCheck, f.CompileButton, f.StopButton,
           f.CompilerHelpButton, f.RegenerateButton, f.Info3DButton, f.Test3DButton, f.HeightMapCheck,
           f.PreviewHelpButton, f.CacheStatButton, f.FixedSeedButton})
    OnClick(f, c, ControlClick);
  // The list is also in the click list above, so choosing an entry with the mouse can reach
  // ControlClick through both events, while the keyboard reaches it through this one. The handling
  // of this control has to bear being run twice for one choice.
  OnSelectionChange(f, f.BackupList, ControlClick);
  OnFocus(f, f.MapTextEdit, ControlClick);
  // AttachCommentChar has an empty body, so typing in these two fields changes only their text.
  // The description and comment fields of the same group are not connected.
  OnTextEdited(f, f.WrxAttachCommentEdit, AttachCommentChar);
  OnTextEdited(f, f.WrxNameEdit, AttachCommentChar);
  // Kept out of the shared click list because it has its own handler. Toggle3DPreview does
  // nothing, so a click changes only the check mark.
  OnClick(f, f.Switch3DCheck, Toggle3DPreview);
  // Uses the same table as the grouping in CreateMapPage, so a template added to it is connected
  // without a change here. The template buttons are absent from the list above, which gives each
  // of them one click handler.
  for (const TTemplateRadio& r : TemplateRadios()) OnClick(f, f.*(r.Radio), TemplateClick);
  // The nine mirror buttons and the negative map box go to EffectClick instead of the shared
  // handler. The box that applies mirrors to hand drawing is not among them.
  for (QObject* c : std::initializer_list<QObject*>{
           f.MirrorOffRadio, f.MirrorLeftRightRadio, f.MirrorTopBottomRadio, f.MirrorLeftRightBottomRadio,
           f.MirrorTopBottomRightRadio, f.MirrorDiagonalRadio, f.MirrorAntiDiagonalRadio, f.MirrorLeftUpAllRadio,
           f.MirrorRightUpAllRadio, f.NegativeMapCheck})
    OnClick(f, c, EffectClick);
  // Holds every bar of the template option groups plus the preview zoom. A bar added to an option
  // group has to be added here too, or its moves reach no handler. ParamScroll is empty, so for
  // now a move changes only the value of the bar itself.
  for (QScrollBar* bar : std::initializer_list<QScrollBar*>{
           f.StripesCountBar, f.StripesLengthBar, f.StripesWidthBar, f.IslandsSizeBar, f.IslandsCountBar,
           f.BilliardsBallSizeBar, f.BilliardsBallCountBar, f.IslandsLakesIslandSizeBar,
           f.IslandsLakesIslandCountBar, f.IslandsLakesLakeSizeBar, f.IslandsLakesLakeCountBar, f.ChessCellSizeBar,
           f.PentagramLineBar, f.SwampWaterBar, f.SwampStartSizeBar, f.SpiralCornerBar, f.SpiralStepBar,
           f.SpiralWidthBar, f.SpiralRotationBar, f.ArchipelagoSizeBar, f.ArchipelagoStartCountBar,
           f.ArchipelagoStartSizeBar, f.ArchipelagoWaterBar, f.ArchipelagoRotationBar, f.ArchipelagoSideCountBar,
           f.ArchipelagoSideSizeBar, f.ArchipelagoSideRotationBar, f.IronCrossSizeBar, f.IronCrossWidthBar,
           f.IronCrossCornerBar, f.WheelCentreSizeBar, f.WheelStartCountBar, f.WheelStartSizeBar,
           f.WheelConnectorBar, f.WheelRotationBar, f.LakeSizeBar, f.LakeRoundnessBar, f.PreviewZoomBar})
    OnScroll(f, bar, ParamScroll);
  OnScroll(f, f.ThreadsBar, ScaleScroll);
  OnMouseDown(f, f.GenPreviewBox, PreviewMouseDown);
  // Qt normally sends move events only while a button is held down. The mouse tracking switched on
  // at the end of this method makes them arrive without a press as well, so the handler has to
  // expect moves with no button down.
  OnMouseMove(f, f.GenPreviewBox, PreviewMouseMove);
  OnMouseUp(f, f.GenPreviewBox, PreviewMouseUp);
  // PaintBoxes has an empty body, so this connection adds no drawing to the preview box.
  OnPaint(f, f.GenPreviewBox, PaintBoxes);
  // The camera drag takes its start from the moves before the press.
  f.GenPreviewBox->setMouseTracking(true);
}
