// The main tabs, the greetings page and the generator page as the window
// builds them: every control by name with its kind, container, page, text,
// range and start state; the group heights and toggles; the default radios;
// the docking of the groups.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <set>

#include "mainwindow/CaptionTable.h"
#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/ControlReadouts.h"
#include "mainwindow/qt/MainWindowFixture.h"

namespace {

// One expected control of the window. The first test finds the control by Name and compares the
// other fields with what the built window reports. It then walks the window's own list to check
// that the table leaves no control of the first two main pages out, so a control added to one of
// them needs a row here.
struct TControlRow {
  // Object name and key of the row: it finds the widget, looks up the Russian caption and is
  // collected for the reverse check.
  const char* Name;
  // Must equal what KindOf returns for the widget. The kind "page" has a second effect: it
  // switches off the comparison of the hidden flag.
  const char* Kind;
  // Name that ContainerOf must give for the widget. MainTabs has an empty one, and the three pages
  // inside GenTabs appear only here, as containers, without rows of their own.
  const char* Container;
  // Used only when the caption table has no Russian caption for the name, so a change here may not
  // alter what the test expects. An empty string is compared like any other text; only null skips
  // the check.
  const char* Text;  // null: not compared
  // Counted from 0 in tab order, so 1 is the generator page. The value -1, used by MainTabs
  // itself, means that the page is not compared.
  int Page;          // main tab page
  // Unlike Page, -1 is compared here as well: PageOf must return -1 for a control that lies
  // outside GenTabs.
  int Inner;         // page of GenTabs, -1 outside it
  // Bits kTicked, kHidden and kDisabled, joined with |. Each bit is checked both ways, so a row
  // without flags claims that the control is unticked, shown and enabled.
  uint8_t Flags = 0;
  // For a scroll bar Min, Max and Position are compared even when the row gives no range, and then
  // all three must be 0. A row with three numbers, such as {10, 150, 30}, leaves Page at 0, which
  // skips the page step.
  TRange Range{};    // bars: Min, Max, Position, Page (0: not compared)
};

// clang-format off
const TControlRow kControls[] = {
  {"MainTabs", "tabs", "", nullptr, -1, -1},
  {"GreetingsPage", "page", "MainTabs", nullptr, 0, -1},
  {"GeneratorPage", "page", "MainTabs", nullptr, 1, -1},
  {"ViewerPage", "page", "MainTabs", nullptr, 2, -1},
  {"ConverterPage", "page", "MainTabs", nullptr, 3, -1},
  {"TilesetsPage", "page", "MainTabs", nullptr, 4, -1},
  {"ComparisonPage", "page", "MainTabs", nullptr, 5, -1},
  // greetings
  {"GreetingPanel", "panel", "GreetingsPage", "", 0, -1},
  {"GraphicsHintRuLabel", "label", "GreetingPanel", nullptr, 0, -1},
  {"GraphicsHintEnLabel", "label", "GreetingPanel", nullptr, 0, -1},
  {"InstructionsButton", "button", "GreetingPanel", "How to make map", 0, -1},
  {"LanguagePanel", "panel", "GreetingPanel", "", 0, -1},
  {"LanguageBox", "scroll", "LanguagePanel", nullptr, 0, -1},
  {"LangRussianRadio", "radio", "LanguageBox", "Русский текст", 0, -1, kTicked},
  {"LangEnglishRadio", "radio", "LanguageBox", "English translation", 0, -1},
  {"LangSlangRadio", "radio", "LanguageBox", "Для Падонкофф", 0, -1},
  {"InfoPanel", "richedit", "GreetingsPage", nullptr, 0, -1},
  // generator page frame
  {"GenLeftPanel", "panel", "GeneratorPage", "", 1, -1},
  {"GenTabs", "tabs", "GenLeftPanel", nullptr, 1, -1},
  {"GenMapBox", "scroll", "GenMapPage", nullptr, 1, 0},
  {"GenEffectsBox", "scroll", "GenEffectsPage", nullptr, 1, 1},
  {"GenRightPanel", "panel", "GeneratorPage", "", 1, -1},
  // map: name and format
  {"MapNameGroup", "group", "GenMapBox", "Map name and format", 1, 0},
  {"MapNameToggleButton", "button", "MapNameGroup", "V", 1, 0},
  {"MapNameHelpButton", "button", "MapNameGroup", "?", 1, 0},
  {"MapNamePanel", "panel", "MapNameGroup", "", 1, 0},
  {"MapNameLabel", "label", "MapNamePanel", "Map filename", 1, 0},
  {"MapNameEdit", "edit", "MapNamePanel", "random_00", 1, 0},
  {"MapFormatPanel", "panel", "MapNameGroup", "", 1, 0, kHidden},
  {"FormatKvoRadio", "radio", "MapFormatPanel", "K.V.O. Map", 1, 0, kTicked},
  {"FormatWrxRadio", "radio", "MapFormatPanel", "Карта WRX", 1, 0},
  {"FormatJtRadio", "radio", "MapFormatPanel", "JT's KVO Clone map", 1, 0},
  {"JtInfoButton", "button", "MapFormatPanel", "Info", 1, 0},
  {"MapSizeLabel", "label", "MapFormatPanel", "Размер карты", 1, 0, kDisabled},
  {"MapWidthEdit", "edit", "MapFormatPanel", "112", 1, 0, kDisabled},
  {"MapSizeXLabel", "label", "MapFormatPanel", "X", 1, 0, kDisabled},
  {"MapHeightEdit", "edit", "MapFormatPanel", "112", 1, 0, kDisabled},
  {"FormatVrdRadio", "radio", "MapFormatPanel", "VRD map", 1, 0, kHidden | kDisabled},
  {"TransferMapCheck", "check", "MapFormatPanel", "Internet-transfer (QTN)", 1, 0, kHidden},
  // map: WRX options
  {"WrxOptionsGroup", "group", "GenMapBox", "WRX map options", 1, 0, kHidden},
  {"WrxOptionsToggleButton", "button", "WrxOptionsGroup", nullptr, 1, 0},
  {"WrxOptionsHelpButton", "button", "WrxOptionsGroup", "?", 1, 0},
  {"WrxPlayableCheck", "check", "WrxOptionsGroup", "KVO1 Playable", 1, 0, kTicked | kDisabled},
  {"WrxCompactCheck", "check", "WrxOptionsGroup", "Compact WRX", 1, 0},
  {"WrxAttachCheck", "check", "WrxOptionsGroup", "Attach file", 1, 0},
  {"WrxAttachGroup", "group", "WrxOptionsGroup", "Attached fle list", 1, 0, kHidden},
  {"WrxAttachPanel", "panel", "WrxAttachGroup", "", 1, 0},
  {"WrxAttachAddButton", "button", "WrxAttachPanel", "Add file", 1, 0},
  {"WrxAttachRemoveButton", "button", "WrxAttachPanel", "Remove file", 1, 0},
  {"WrxAttachCommentLabel", "label", "WrxAttachPanel", "FileComment", 1, 0},
  {"WrxAttachCommentEdit", "edit", "WrxAttachPanel", "", 1, 0},
  {"WrxAttachList", "listbox", "WrxAttachGroup", nullptr, 1, 0},
  {"WrxTextInfoCheck", "check", "WrxOptionsGroup", "Add text info", 1, 0},
  {"WrxMapInfoGroup", "group", "WrxOptionsGroup", "Map Info", 1, 0, kHidden},
  {"WrxNameLabel", "label", "WrxMapInfoGroup", "Name", 1, 0},
  {"WrxNameEdit", "edit", "WrxMapInfoGroup", "", 1, 0},
  {"WrxDescriptionLabel", "label", "WrxMapInfoGroup", "Description", 1, 0},
  {"WrxDescriptionEdit", "edit", "WrxMapInfoGroup", "", 1, 0},
  {"WrxCommentPanel", "panel", "WrxOptionsGroup", "", 1, 0},
  {"WrxCommentLabel", "label", "WrxCommentPanel", "Comment", 1, 0},
  {"WrxCommentEdit", "edit", "WrxCommentPanel", "", 1, 0},
  // map: clone options
  {"JtOptionsGroup", "group", "GenMapBox", "JT map options", 1, 0, kHidden},
  {"JtOptionsToggleButton", "button", "JtOptionsGroup", "V", 1, 0},
  {"JtOptionsHelpButton", "button", "JtOptionsGroup", "?", 1, 0},
  {"JtOwnWaterCheck", "check", "JtOptionsGroup", "Use only JT water", 1, 0, kTicked},
  {"JtWaterCombo", "combo", "JtOptionsGroup", "Blue water", 1, 0},
  {"JtWaterAnimationCheck", "check", "JtOptionsGroup", "Use water animation", 1, 0, kDisabled},
  {"JtHighQualityCheck", "check", "JtOptionsGroup", "High quality map graphic", 1, 0, kDisabled},
  {"JtHqAnimationCheck", "check", "JtOptionsGroup", "High quality animation", 1, 0, kDisabled},
  // map: tilesets, beach, obstacles, relief
  {"GenTilesetGroup", "group", "GenMapBox", "Tilesets", 1, 0},
  {"GenTilesetToggleButton", "button", "GenTilesetGroup", "V", 1, 0},
  {"GenTilesetHelpButton", "button", "GenTilesetGroup", "?", 1, 0},
  {"GenTilesetList", "listview", "GenTilesetGroup", nullptr, 1, 0},
  {"BeachQualityGroup", "group", "GenMapBox", "Beachline quality", 1, 0},
  {"BeachQualityToggleButton", "button", "BeachQualityGroup", "V", 1, 0},
  {"BeachQualityHelpButton", "button", "BeachQualityGroup", "?", 1, 0},
  {"FlatMinimapCheck", "check", "BeachQualityGroup", "Flat minimap", 1, 0},
  {"BeachHighRadio", "radio", "BeachQualityGroup", "High quality", 1, 0, kTicked},
  {"BeachNormalRadio", "radio", "BeachQualityGroup", "Normal quality", 1, 0},
  {"BeachLowRadio", "radio", "BeachQualityGroup", "Low quality", 1, 0},
  {"BeachVeryLowRadio", "radio", "BeachQualityGroup", "Very low quality", 1, 0},
  {"ObstaclesGroup", "group", "GenMapBox", "Obtacles options", 1, 0},
  {"ObstaclesToggleButton", "button", "ObstaclesGroup", "V", 1, 0},
  {"ObstaclesCheck", "check", "ObstaclesGroup", "Enable Obtacles", 1, 0, kTicked},
  {"ObstacleCornerRingCheck", "check", "ObstaclesGroup", "Ring on the map corners", 1, 0, kTicked},
  {"ObstaclesEverywhereCheck", "check", "ObstaclesGroup", "On entire land", 1, 0},
  {"ObstacleAmountLabel", "label", "ObstaclesGroup", "Amount of obtacles on land", 1, 0},
  {"ObstacleAmountBar", "bar", "ObstaclesGroup", nullptr, 1, 0, 0, {1, 200, 50, 30}},
  {"RoughnessGroup", "group", "GenMapBox", "Рельеф", 1, 0},
  {"RoughnessToggleButton", "button", "RoughnessGroup", "V", 1, 0},
  {"RoughnessHelpButton", "button", "RoughnessGroup", "?", 1, 0},
  {"RoughnessNoneRadio", "radio", "RoughnessGroup", "No roughness at all", 1, 0},
  {"RoughnessBeachRadio", "radio", "RoughnessGroup", "Roughness at beachline", 1, 0, kTicked},
  {"RoughnessAllRadio", "radio", "RoughnessGroup", "Roughness everywhere", 1, 0},
  // map: templates
  {"TemplateGroup", "group", "GenMapBox", "Generator Options", 1, 0},
  {"TemplateBox", "scroll", "TemplateGroup", nullptr, 1, 0},
  {"NonFlatBeachPanel", "panel", "TemplateBox", "", 1, 0},
  {"NonFlatBeachCheck", "check", "NonFlatBeachPanel", "Non flat beach", 1, 0, kTicked},
  {"NonFlatBeachHelpButton", "button", "NonFlatBeachPanel", "?", 1, 0},
  {"TemplateEmptyRadio", "radio", "TemplateBox", "Empty map", 1, 0},
  {"TemplateIronCrossRadio", "radio", "TemplateBox", "\"Iron Cross\"", 1, 0, kTicked},
  {"TemplateWheelRadio", "radio", "TemplateBox", "Wheel of war", 1, 0},
  {"TemplateArchipelagoRadio", "radio", "TemplateBox", "Archipelag of war", 1, 0},
  {"TemplateLakeRadio", "radio", "TemplateBox", "MiddleSea", 1, 0},
  {"TemplateIslandsRadio", "radio", "TemplateBox", "Islands mode", 1, 0},
  {"TemplateIslandsLakesRadio", "radio", "TemplateBox", "Islands And Lakes", 1, 0},
  {"TemplatePentagramRadio", "radio", "TemplateBox", "Pentagram", 1, 0},
  {"TemplateStripesRadio", "radio", "TemplateBox", "Stripes mode", 1, 0},
  {"TemplateChessRadio", "radio", "TemplateBox", "Chess table", 1, 0},
  {"TemplateBilliardsRadio", "radio", "TemplateBox", "Billiards", 1, 0},
  {"TemplateSpiralRadio", "radio", "TemplateBox", "Spiral", 1, 0},
  {"TemplateBackupRadio", "radio", "TemplateBox", "Map from backup", 1, 0},
  {"TemplateSaveFileRadio", "radio", "TemplateBox", "Map from KVO Savefile", 1, 0},
  {"TemplateSwampRadio", "radio", "TemplateBox", "Swamp", 1, 0},
  // map: template option groups
  {"StripesGroup", "group", "TemplateBox", "Stripes", 1, 0, kHidden},
  {"StripesCountLabel", "label", "StripesGroup", "Land stripes", 1, 0},
  {"StripesCountBar", "bar", "StripesGroup", nullptr, 1, 0, 0, {0, 100, 20, 10}},
  {"StripesLengthLabel", "label", "StripesGroup", "Length", 1, 0},
  {"StripesLengthBar", "bar", "StripesGroup", nullptr, 1, 0, 0, {0, 200, 14, 20}},
  {"StripesWidthLabel", "label", "StripesGroup", "Width", 1, 0},
  {"StripesWidthBar", "bar", "StripesGroup", nullptr, 1, 0, 0, {0, 40, 10, 5}},
  {"IslandsGroup", "group", "TemplateBox", "Islands", 1, 0, kHidden},
  {"IslandsSizeLabel", "label", "IslandsGroup", "Maximum size", 1, 0},
  {"IslandsSizeBar", "bar", "IslandsGroup", nullptr, 1, 0, 0, {10, 150, 30}},
  {"IslandsCountLabel", "label", "IslandsGroup", "Islands count", 1, 0},
  {"IslandsCountBar", "bar", "IslandsGroup", nullptr, 1, 0, 0, {1, 100, 10}},
  {"BilliardsGroup", "group", "TemplateBox", "Billiards", 1, 0, kHidden},
  {"BilliardsBallSizeLabel", "label", "BilliardsGroup", "Balls size", 1, 0},
  {"BilliardsBallSizeBar", "bar", "BilliardsGroup", nullptr, 1, 0, 0, {5, 50, 15}},
  {"BilliardsBallCountLabel", "label", "BilliardsGroup", "Balls count", 1, 0},
  {"BilliardsBallCountBar", "bar", "BilliardsGroup", nullptr, 1, 0, 0, {1, 200, 10}},
  {"IslandsLakesGroup", "group", "TemplateBox", "Islands And Lakes", 1, 0, kHidden},
  {"IslandsLakesIslandSizeLabel", "label", "IslandsLakesGroup", "Islands size", 1, 0},
  {"IslandsLakesIslandSizeBar", "bar", "IslandsLakesGroup", nullptr, 1, 0, 0, {10, 100, 30}},
  {"IslandsLakesIslandCountLabel", "label", "IslandsLakesGroup", "Islands count", 1, 0},
  {"IslandsLakesIslandCountBar", "bar", "IslandsLakesGroup", nullptr, 1, 0, 0, {5, 100, 10}},
  {"IslandsLakesLakeSizeLabel", "label", "IslandsLakesGroup", "Lakes size", 1, 0},
  {"IslandsLakesLakeSizeBar", "bar", "IslandsLakesGroup", nullptr, 1, 0, 0, {1, 50, 15}},
  {"IslandsLakesLakeCountLabel", "label", "IslandsLakesGroup", "Lakes count", 1, 0},
  {"IslandsLakesLakeCountBar", "bar", "IslandsLakesGroup", nullptr, 1, 0, 0, {0, 100, 5}},
  {"ChessGroup", "group", "TemplateBox", "Chess table", 1, 0, kHidden},
  {"ChessCellSizeLabel", "label", "ChessGroup", "Cell size", 1, 0},
  {"ChessCellSizeBar", "bar", "ChessGroup", nullptr, 1, 0, 0, {2, 100, 30}},
  {"PentagramGroup", "group", "TemplateBox", "Pentagram", 1, 0, kHidden},
  {"PentagramLineLabel", "label", "PentagramGroup", "Line thikness", 1, 0},
  {"PentagramLineBar", "bar", "PentagramGroup", nullptr, 1, 0, 0, {1, 9, 3}},
  {"SwampGroup", "group", "TemplateBox", "Swamp", 1, 0, kHidden},
  {"SwampWaterLabel", "label", "SwampGroup", "Water", 1, 0},
  {"SwampWaterBar", "bar", "SwampGroup", nullptr, 1, 0, 0, {0, 10, 5}},
  {"SwampStartSizeLabel", "label", "SwampGroup", "Size of starting places", 1, 0},
  {"SwampStartSizeBar", "bar", "SwampGroup", nullptr, 1, 0, 0, {8, 30, 10}},
  {"SwampInfoButton", "button", "SwampGroup", "INFO", 1, 0},
  {"SaveFileGroup", "group", "TemplateBox", "Map from KVO Savefile", 1, 0, kHidden},
  {"SaveFileLabel", "label", "SaveFileGroup", "Save filename", 1, 0},
  {"SaveFilePathEdit", "edit", "SaveFileGroup", "", 1, 0},
  {"SaveFileBrowseButton", "button", "SaveFileGroup", "Browse...", 1, 0},
  {"SpiralGroup", "group", "TemplateBox", "Spiral", 1, 0, kHidden},
  {"SpiralCornerLabel", "label", "SpiralGroup", "Size of corner squares", 1, 0},
  {"SpiralCornerBar", "bar", "SpiralGroup", nullptr, 1, 0, 0, {0, 40, 10}},
  {"SpiralStepLabel", "label", "SpiralGroup", "Spiral step", 1, 0},
  {"SpiralStepBar", "bar", "SpiralGroup", nullptr, 1, 0, 0, {1, 100, 15}},
  {"SpiralWidthLabel", "label", "SpiralGroup", "Spiral width", 1, 0},
  {"SpiralWidthBar", "bar", "SpiralGroup", nullptr, 1, 0, 0, {1, 10, 2}},
  {"SpiralRotationLabel", "label", "SpiralGroup", "Spiral rotate", 1, 0},
  {"SpiralRotationBar", "bar", "SpiralGroup", nullptr, 1, 0, 0, {0, 360, 0}},
  {"ArchipelagoGroup", "group", "TemplateBox", "Archipelag of war", 1, 0, kHidden},
  {"ArchipelagoSizeLabel", "label", "ArchipelagoGroup", "Archipelag size", 1, 0},
  {"ArchipelagoSizeBar", "bar", "ArchipelagoGroup", nullptr, 1, 0, 0, {5, 80, 30}},
  {"ArchipelagoStartCountLabel", "label", "ArchipelagoGroup", "Start positions count", 1, 0},
  {"ArchipelagoStartCountBar", "bar", "ArchipelagoGroup", nullptr, 1, 0, 0, {2, 9, 3, 1}},
  {"ArchipelagoStartSizeLabel", "label", "ArchipelagoGroup", "Start positions size", 1, 0},
  {"ArchipelagoStartSizeBar", "bar", "ArchipelagoGroup", nullptr, 1, 0, 0, {10, 70, 20, 10}},
  {"ArchipelagoWaterLabel", "label", "ArchipelagoGroup", "Water count", 1, 0},
  {"ArchipelagoWaterBar", "bar", "ArchipelagoGroup", nullptr, 1, 0, 0, {3, 40, 10}},
  {"ArchipelagoRotationLabel", "label", "ArchipelagoGroup", "Central island rotate", 1, 0},
  {"ArchipelagoRotationBar", "bar", "ArchipelagoGroup", nullptr, 1, 0, 0, {0, 360, 30}},
  {"ArchipelagoSideCountLabel", "label", "ArchipelagoGroup", "Boundary islands count", 1, 0},
  {"ArchipelagoSideCountBar", "bar", "ArchipelagoGroup", nullptr, 1, 0, 0, {0, 35, 0}},
  {"ArchipelagoSideSizeLabel", "label", "ArchipelagoGroup", "Boundary islands size", 1, 0},
  {"ArchipelagoSideSizeBar", "bar", "ArchipelagoGroup", nullptr, 1, 0, 0, {3, 40, 20}},
  {"ArchipelagoSideRotationLabel", "label", "ArchipelagoGroup", "Boundary islands rotate", 1, 0},
  {"ArchipelagoSideRotationBar", "bar", "ArchipelagoGroup", nullptr, 1, 0, 0, {0, 360, 0}},
  {"IronCrossGroup", "group", "TemplateBox", "Iron Cross", 1, 0},
  {"IronCrossSizeLabel", "label", "IronCrossGroup", "Cross Size", 1, 0},
  {"IronCrossSizeBar", "bar", "IronCrossGroup", nullptr, 1, 0, 0, {5, 50, 22}},
  {"IronCrossWidthLabel", "label", "IronCrossGroup", "Cross Width", 1, 0},
  {"IronCrossWidthBar", "bar", "IronCrossGroup", nullptr, 1, 0, 0, {10, 30, 17}},
  {"IronCrossCornerLabel", "label", "IronCrossGroup", "Size of corner islands", 1, 0},
  {"IronCrossCornerBar", "bar", "IronCrossGroup", nullptr, 1, 0, 0, {0, 40, 25}},
  {"WheelGroup", "group", "TemplateBox", "Citadels", 1, 0, kHidden},
  {"WheelCentreSizeLabel", "label", "WheelGroup", "Central island size", 1, 0},
  {"WheelCentreSizeBar", "bar", "WheelGroup", nullptr, 1, 0, 0, {5, 50, 10}},
  {"WheelStartCountLabel", "label", "WheelGroup", "Start positions", 1, 0},
  {"WheelStartCountBar", "bar", "WheelGroup", nullptr, 1, 0, 0, {2, 9, 3, 1}},
  {"WheelStartSizeLabel", "label", "WheelGroup", "Size of start islands", 1, 0},
  {"WheelStartSizeBar", "bar", "WheelGroup", nullptr, 1, 0, 0, {10, 90, 35, 10}},
  {"WheelConnectorLabel", "label", "WheelGroup", "Connectors size", 1, 0},
  {"WheelConnectorBar", "bar", "WheelGroup", nullptr, 1, 0, 0, {3, 30, 4}},
  {"WheelRotationLabel", "label", "WheelGroup", "Rotate map", 1, 0},
  {"WheelRotationBar", "bar", "WheelGroup", nullptr, 1, 0, 0, {0, 360, 0}},
  {"LakeGroup", "group", "TemplateBox", "MiddleSea", 1, 0, kHidden},
  {"LakeSizeLabel", "label", "LakeGroup", "Sea size", 1, 0},
  {"LakeSizeBar", "bar", "LakeGroup", nullptr, 1, 0, 0, {0, 100, 20, 10}},
  {"LakeRoundnessLabel", "label", "LakeGroup", "Sea round form", 1, 0},
  {"LakeRoundnessBar", "bar", "LakeGroup", nullptr, 1, 0, 0, {1, 120, 20, 10}},
  {"BackupGroup", "group", "TemplateBox", "Map from backup", 1, 0, kHidden},
  {"BackupList", "listbox", "BackupGroup", nullptr, 1, 0},
  // effects
  {"ManualPaintGroup", "group", "GenEffectsBox", "Manual paint", 1, 1},
  {"ManualPaintToggleButton", "button", "ManualPaintGroup", "^", 1, 1},
  {"ManualPaintHelpButton", "button", "ManualPaintGroup", "?", 1, 1},
  {"ManualPaintCheck", "check", "ManualPaintGroup", "Enable manual paint", 1, 1},
  {"PaintLandRadio", "radio", "ManualPaintGroup", "Рисовать землю", 1, 1, kTicked},
  {"PaintMountainRadio", "radio", "ManualPaintGroup", "Накладывать гору", 1, 1},
  {"LandBrushGroup", "group", "ManualPaintGroup", "Параметры рисования", 1, 1},
  {"LandBrushSizeLabel", "label", "LandBrushGroup", "PenWidth", 1, 1},
  {"LandBrushSizeBar", "bar", "LandBrushGroup", nullptr, 1, 1, 0, {5, 40, 10, 10}},
  {"LandStepBackButton", "button", "LandBrushGroup", "Шаг назад", 1, 1},
  {"LandResetButton", "button", "LandBrushGroup", "Reset", 1, 1},
  {"BrushContinuousRadio", "radio", "LandBrushGroup", "Continuous placing", 1, 1, kTicked},
  {"BrushSingleRadio", "radio", "LandBrushGroup", "One by one placing", 1, 1},
  {"BrushMirrorCheck", "check", "LandBrushGroup", "Can be mirrored", 1, 1, kTicked},
  {"MountainBrushGroup", "group", "ManualPaintGroup", "Параметры рисования", 1, 1, kHidden},
  {"MountainBrushSizeLabel", "label", "MountainBrushGroup", "PenWidth", 1, 1},
  {"MountainBrushSizeBar", "bar", "MountainBrushGroup", nullptr, 1, 1, 0, {5, 40, 10, 10}},
  {"MountainLevelLabel", "label", "MountainBrushGroup", "Уровень", 1, 1},
  {"MountainLevelBar", "vbar", "MountainBrushGroup", nullptr, 1, 1, 0, {1, 100, 1}},
  {"ReliefSmoothnessLabel", "label", "MountainBrushGroup", "Сглаживание", 1, 1},
  {"ReliefSmoothnessBar", "bar", "MountainBrushGroup", nullptr, 1, 1, 0, {3, 10, 10, 5}},
  {"MountainResetButton", "button", "MountainBrushGroup", "Сбросить", 1, 1},
  {"MountainStepBackButton", "button", "MountainBrushGroup", "Шаг назад", 1, 1},
  {"MirrorGroup", "group", "GenEffectsBox", "Mirror Effects", 1, 1},
  {"MirrorToggleButton", "button", "MirrorGroup", "^", 1, 1},
  {"MirrorHelpButton", "button", "MirrorGroup", "?", 1, 1},
  {"MirrorForwardLabel", "label", "MirrorGroup", "Forward mirror", 1, 1},
  {"MirrorOffRadio", "radio", "MirrorGroup", "OFF", 1, 1, kTicked},
  {"MirrorLeftRightRadio", "radio", "MirrorGroup", "Left Right", 1, 1},
  {"MirrorTopBottomRadio", "radio", "MirrorGroup", "Top Bottom", 1, 1},
  {"MirrorLeftRightBottomRadio", "radio", "MirrorGroup", "Left2Right then Bottom", 1, 1},
  {"MirrorTopBottomRightRadio", "radio", "MirrorGroup", "Top2Bottom then Right", 1, 1},
  {"MirrorDiagonalLabel", "label", "MirrorGroup", "Diagonal mirror", 1, 1},
  {"MirrorDiagonalRadio", "radio", "MirrorGroup", "LUp - RDown", 1, 1},
  {"MirrorAntiDiagonalRadio", "radio", "MirrorGroup", "Ldown - RUp", 1, 1},
  {"MirrorCrossLabel", "label", "MirrorGroup", "Cross mirror", 1, 1},
  {"MirrorLeftUpAllRadio", "radio", "MirrorGroup", "LeftUp to All", 1, 1},
  {"MirrorRightUpAllRadio", "radio", "MirrorGroup", "RidhtUp to All", 1, 1},
  {"MirrorHandPaintCheck", "check", "MirrorGroup", "Apply to hand drawing", 1, 1},
  {"EffectsGroup", "group", "GenEffectsBox", "Effects", 1, 1},
  {"EffectsToggleButton", "button", "EffectsGroup", "^", 1, 1},
  {"EffectsHelpButton", "button", "EffectsGroup", "?", 1, 1},
  {"NegativeMapCheck", "check", "EffectsGroup", "Negative map", 1, 1},
  {"MapTextGroup", "group", "GenEffectsBox", "Text on map", 1, 1},
  {"MapTextToggleButton", "button", "MapTextGroup", "^", 1, 1},
  {"MapTextHelpButton", "button", "MapTextGroup", "?", 1, 1},
  {"MapTextCheck", "check", "MapTextGroup", "Add text", 1, 1},
  {"MapTextFrameCheck", "check", "MapTextGroup", "Бо", 1, 1, kTicked},
  {"MapTextEdit", "edit", "MapTextGroup", "Made with the K.V.O. map generator", 1, 1},
  {"ReliefOptionsGroup", "group", "GenEffectsBox", "Relief options", 1, 1, kHidden},
  {"ReliefOptionsToggleButton", "button", "ReliefOptionsGroup", "^", 1, 1},
  {"ReliefOptionsHelpButton", "button", "ReliefOptionsGroup", "?", 1, 1},
  {"ReliefRandomRadio", "radio", "ReliefOptionsGroup", "Random relief", 1, 1, kTicked},
  // options
  {"PreviewFileGroup", "group", "GenOptionsPage", "Preview options", 1, 2},
  {"PreviewFileToggleButton", "button", "PreviewFileGroup", "^", 1, 2},
  {"PreviewFormatLabel", "label", "PreviewFileGroup", "File format", 1, 2},
  {"PreviewPngRadio", "radio", "PreviewFileGroup", "PNG", 1, 2},
  {"PreviewJpgRadio", "radio", "PreviewFileGroup", "JPG", 1, 2, kTicked},
  {"JpegQualityLabel", "label", "PreviewFileGroup", "Jpeg compression quality", 1, 2},
  {"JpegQualityLowLabel", "label", "PreviewFileGroup", "Min", 1, 2},
  {"JpegQualityBar", "bar", "PreviewFileGroup", nullptr, 1, 2, 0, {10, 100, 50}},
  {"JpegQualityHighLabel", "label", "PreviewFileGroup", "Max", 1, 2},
  {"PreviewSizeLabel", "label", "PreviewFileGroup", "Preview size", 1, 2},
  {"PreviewSizeCombo", "editcombo", "PreviewFileGroup", "112x112 (1%)", 1, 2},
  {"Preview3DGroup", "group", "GenOptionsPage", "3D preview options", 1, 2},
  {"Preview3DToggleButton", "button", "Preview3DGroup", "^", 1, 2},
  {"Preview3DHelpButton", "button", "Preview3DGroup", "?", 1, 2},
  {"WireframeCheck", "check", "Preview3DGroup", "Wireframe draw mode", 1, 2},
  {"TextureSizeGroup", "group", "Preview3DGroup", "Preview texture size", 1, 2},
  {"TextureSmallRadio", "radio", "TextureSizeGroup", "Very small (64х64)", 1, 2},
  {"TextureMediumRadio", "radio", "TextureSizeGroup", "Medium (128х128)", 1, 2},
  {"TextureLargeRadio", "radio", "TextureSizeGroup", "Large (256х256)", 1, 2, kTicked},
  {"VertexOptGroup", "group", "Preview3DGroup", "Vertex optimization", 1, 2},
  {"VertexOptNoneRadio", "radio", "VertexOptGroup", "No optimization", 1, 2, kTicked},
  {"VertexOptLightRadio", "radio", "VertexOptGroup", "Light optimization", 1, 2},
  {"VertexOptNormalRadio", "radio", "VertexOptGroup", "Normal optimization", 1, 2},
  {"PreviewExtraGroup", "group", "GenOptionsPage", "Preview options", 1, 2},
  {"PreviewExtraHelpButton", "button", "PreviewExtraGroup", "?", 1, 2},
  {"PreviewGridCheck", "check", "PreviewExtraGroup", "Draw grid", 1, 2},
  {"PreviewSaveButton", "button", "PreviewExtraGroup", "SaveToFile", 1, 2},
  {"ThreadsGroup", "group", "GenOptionsPage", "HW", 1, 2},
  {"ThreadsToggleButton", "button", "ThreadsGroup", "^", 1, 2},
  {"ThreadsHelpButton", "button", "ThreadsGroup", "?", 1, 2},
  {"ThreadsCheck", "check", "ThreadsGroup", "HWen", 1, 2, kTicked},
  {"ThreadsPanel", "panel", "ThreadsGroup", "", 1, 2},
  {"ThreadsLowLabel", "label", "ThreadsPanel", "Min", 1, 2},
  {"ThreadsBar", "bar", "ThreadsPanel", nullptr, 1, 2, 0, {0, 15, 15}},
  {"ThreadsHighLabel", "label", "ThreadsPanel", "Max", 1, 2},
  // right side
  {"GenButtonsPanel", "panel", "GenRightPanel", "", 1, -1},
  {"CompilerGroup", "group", "GenButtonsPanel", "Map compiler options", 1, -1},
  {"CompileButton", "button", "CompilerGroup", "Compile And Save Map", 1, -1},
  {"StopButton", "button", "CompilerGroup", "Stop compiling map", 1, -1, kDisabled},
  {"CreatePreviewCheck", "check", "CompilerGroup", "Create preview", 1, -1, kTicked},
  {"SaveBackupCheck", "check", "CompilerGroup", "Save Backup copy", 1, -1},
  {"CompilerHelpButton", "button", "CompilerGroup", "?", 1, -1},
  {"PreviewGroup", "group", "GenButtonsPanel", "Preview options", 1, -1},
  {"RegenerateButton", "button", "PreviewGroup", "Regenerate Preview", 1, -1},
  {"Switch3DCheck", "check", "PreviewGroup", "Switch to 3D mode", 1, -1},
  {"Info3DButton", "button", "PreviewGroup", "Info", 1, -1},
  {"Test3DButton", "button", "PreviewGroup", "Test 3D", 1, -1},
  {"PreviewZoomLabel", "label", "PreviewGroup", "Zoom", 1, -1},
  {"PreviewZoomBar", "bar", "PreviewGroup", nullptr, 1, -1, 0, {1, 8, 1, 3}},
  {"HeightMapCheck", "check", "PreviewGroup", "hmap", 1, -1},
  {"TilesetColouredCheck", "check", "PreviewGroup", "Tileset colored preview", 1, -1, kTicked},
  {"PreviewHelpButton", "button", "PreviewGroup", "?", 1, -1},
  {"CacheStatButton", "button", "GenButtonsPanel", nullptr, 1, -1, kHidden},
  {"FixedSeedButton", "button", "GenButtonsPanel", "Set", 1, -1, kHidden},
  {"FixedSeedEdit", "edit", "GenButtonsPanel", nullptr, 1, -1, kHidden},
  {"GenPreviewScroll", "scroll", "GenRightPanel", nullptr, 1, -1},
  {"GenPreviewBox", "paint", "GenPreviewScroll", nullptr, 1, -1},
};
// clang-format on

using GeneratorLayout = TMainWindowTest;

// Checks the table in two directions. The first loop takes each row and examines its widget; the
// second takes each registered control of the greetings and generator pages and looks for its row.
// Without the second loop a new control could be added with nothing here noticing.
TEST_F(GeneratorLayout, EveryControlHasItsKindContainerPageTextRangeAndState) {
  TMainForm& f = Open();
  // Filled by the first loop and read by the second, so the row loop has to run to its end before
  // the reverse check means anything.
  std::set<std::string> names;
  for (const TControlRow& row : kControls) {
    // The checks below are the same source lines for each row, so a failure could not be told
    // apart without the control's name in its message.
    SCOPED_TRACE(row.Name);
    names.insert(row.Name);
    // Looked up as a plain QWidget because the rows cover many classes; the parts that need a
    // button or a scroll bar cast further down.
    auto* w = Find<QWidget>(row.Name);
    // An ASSERT, since the lines below dereference the widget. It leaves the whole test, so the
    // rows after a name that is not found go unchecked in that run.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(KindOf(w), row.Kind);
    EXPECT_EQ(ContainerOf(w), row.Container);
    // Only MainTabs carries -1: it holds the pages and so lies on none of them.
    if (row.Page >= 0) { EXPECT_EQ(PageOf(f.MainTabs, w), row.Page); }
    // Compared without a guard, so that controls outside GenTabs are proved to be outside it. The
    // buttons on the right of the generator page, for example, have Page 1 and Inner -1.
    EXPECT_EQ(PageOf(f.GenTabs, w), row.Inner);
    // Start-up writes the Russian captions over the texts of the table below.
    if (row.Text) { EXPECT_EQ(TextOf(w), CaptionOf(row.Name, kLangRussian).value_or(row.Text)); }
    // Limits the tick check to radios, check boxes and other checkable buttons. A kTicked flag on
    // any other row would have no effect and raise no failure.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
      EXPECT_EQ(b->isChecked(), (row.Flags & kTicked) != 0);
    }
    // isEnabled is the effective state: in Qt a child of a disabled parent reads as disabled too.
    // If a group here ever starts disabled, the rows of its children need kDisabled as well.
    EXPECT_EQ(!w->isEnabled(), (row.Flags & kDisabled) != 0);
    // A tab widget hides the pages that are not current, so their hidden state follows the
    // selected tab and not the way the window was built.
    if (std::string(row.Kind) != "page") {  // the tabs show one page at a time
      // isHidden reads the widget's own flag, not whether it can be seen. WrxAttachCheck therefore
      // has no kHidden although its group WrxOptionsGroup has, and a control should get the flag
      // only when it is hidden itself.
      EXPECT_EQ(w->isHidden(), (row.Flags & kHidden) != 0);
    }
    // Chosen by class and not by the Kind text, so a bar is checked whatever its row calls it. A
    // range given to a control that is no scroll bar is ignored.
    if (auto* bar = qobject_cast<QScrollBar*>(w)) {
      EXPECT_EQ(bar->minimum(), row.Range.Min);
      EXPECT_EQ(bar->maximum(), row.Range.Max);
      EXPECT_EQ(bar->value(), row.Range.Position);
      // A page step of 0 stands for "not compared". StripesCountBar, with {0, 100, 20, 10}, must
      // have a step of 10, while SwampWaterBar, with {0, 10, 5}, may have any.
      if (row.Range.Page) { EXPECT_EQ(bar->pageStep(), row.Range.Page); }
    }
    // Being found by name is not enough: the control must also be registered in Controls, because
    // the reverse loop below sees only what that list holds.
    EXPECT_NE(std::find(f.Controls.begin(), f.Controls.end(), w), f.Controls.end());
  }
  // No control of these pages is missing from the table.
  for (QObject* o : f.Controls) {
    // Controls also holds objects that are no widgets, such as the timers. The cast gives null for
    // them and the next line skips them.
    auto* w = qobject_cast<QWidget*>(o);
    // The suffix test drops the tab pages. The main ones have rows above, but GenMapPage,
    // GenEffectsPage and GenOptionsPage do not and would otherwise fail the lookup.
    if (!w || o->objectName().endsWith("Page")) continue;
    const int page = PageOf(f.MainTabs, w);
    // Only main pages 0 and 1 are covered in full. A control on one of the later tabs passes
    // without a row. The object name is streamed because the row trace of the first loop no longer
    // applies here.
    if (page == 0 || page == 1) { EXPECT_TRUE(names.count(o->objectName().toStdString())) << o->objectName().toStdString(); }
  }
}

// Checks the fixed facts of the window as a whole: caption, size, font, tab titles, the main panel
// sizes and the order in which the window-level objects are registered.
TEST_F(GeneratorLayout, TheWindowHasItsCaptionSizeTabsAndObjects) {
  TMainForm& f = Open();
  // The window starts with Russian captions, so the English radio is clicked before any text is
  // read. The title and the tab names below are the English ones.
  f.LangEnglishRadio->click();
  EXPECT_EQ(f.Form->windowTitle().toStdString(), "K.V.O. map generator by Quillarn");
  EXPECT_EQ(f.Form->size(), QSize(661, 534));
  // Also proves that the font was set in pixels: QFont returns -1 from pixelSize when its size was
  // given in points.
  EXPECT_EQ(f.Form->font().pixelSize(), 12);
  const char* tabs[] = {"Greetings", "Map generator", "Map Viewer", "Map Converter", "Tilesets", "Cracks and Cheats"};
  // Checked before the loop because the loop reads exactly six titles; a seventh tab would
  // otherwise go unnoticed. The order of the titles is the numbering that TControlRow uses for
  // Page.
  ASSERT_EQ(f.MainTabs->count(), 6);
  for (int i = 0; i < 6; ++i) { EXPECT_EQ(f.MainTabs->tabText(i).toStdString(), tabs[i]); }
  const char* inner[] = {"Map", "Effects", "Options"};
  // The same guard for the inner tabs, whose order gives the Inner numbers: 0 for the map, 1 for
  // the effects and 2 for the options.
  ASSERT_EQ(f.GenTabs->count(), 3);
  for (int i = 0; i < 3; ++i) { EXPECT_EQ(f.GenTabs->tabText(i).toStdString(), inner[i]); }
  // The window opens on the greetings and the generator page on its map tab, although neither was
  // selected here. The language click above must not change the page either.
  EXPECT_EQ(f.MainTabs->currentIndex(), 0);
  EXPECT_EQ(f.GenTabs->currentIndex(), 0);
  EXPECT_EQ(f.GenLeftPanel->width(), 247);
  // Just high enough for the two groups placed in it, which are 110 and 109 pixels high and start
  // at its top edge.
  EXPECT_EQ(f.GenButtonsPanel->height(), 111);
  EXPECT_EQ(f.GreetingPanel->height(), 56);
  EXPECT_EQ(f.LanguagePanel->width(), 200);
  // Geometry is relative to the parent widget, so these rectangles do not change when the window
  // or an outer panel moves.
  EXPECT_EQ(f.GenPreviewBox->geometry(), QRect(5, 5, 223, 223));
  EXPECT_EQ(f.CompilerGroup->geometry(), QRect(0, 0, 189, 110));
  // Starts 3 pixels to the right of the compiler group, which ends at 0 + 189 = 189. A change of
  // one group's width has to be matched by the other's position.
  EXPECT_EQ(f.PreviewGroup->geometry(), QRect(192, 0, 193, 109));
  EXPECT_TRUE(f.InfoPanel->isReadOnly());
  EXPECT_EQ(f.JtWaterCombo->count(), 3);
  EXPECT_EQ(f.PreviewSizeCombo->count(), 7);
  // Indexes count from 0, so 6 is the last of the seven sizes. Adding or removing an entry affects
  // the count and this index together.
  EXPECT_EQ(f.PreviewSizeCombo->currentIndex(), 6);
  // The window-level objects come first, in their order.
  const char* objects[] = {"FolderDialog",     "TilesetPopup",       "PreviewRegenTimer", "MapViewTimer",
                           "FileDialog",       "PictureRepaintTimer", "StrokeSettleTimer", "ResizeTimer",
                           "FilePopup",        "PreviewDrawTimer",   "Render3DTimer",     "FpsFrameTimer",
                           "FpsClockTimer",    "GeneratorWaitTimer", "MainTabs"};
  // Guards the loop below, which indexes Controls directly: a list shorter than the 15 names would
  // be read past its end.
  ASSERT_GE(f.Controls.size(), std::size(objects));
  // Compares position by position, so an object created earlier or later than its neighbours fails
  // even if it exists. MainTabs, at index 14, marks where the window-level objects end and the
  // visible controls begin.
  for (size_t i = 0; i < std::size(objects); ++i) { EXPECT_EQ(f.Controls[i]->objectName().toStdString(), objects[i]); }
}

// Checks each timer's interval and mode as the window sets them, then that StartTimer leaves a
// running timer alone.
TEST_F(GeneratorLayout, TimersHaveTheirIntervalsAndOnlyTheFrameRateTimersRepeat) {
  TMainForm& f = Open();
  struct TTimerCase {
    QTimer* Timer;
    // In milliseconds, the unit of QTimer.
    int Interval;
    // The opposite of Qt's single-shot flag: true for the two Fps timers, which fire until they
    // are stopped.
    bool Periodic;
  } cases[] = {{f.PreviewRegenTimer, 100, false}, {f.MapViewTimer, 100, false},  {f.PictureRepaintTimer, 10, false},
               {f.StrokeSettleTimer, 500, false}, {f.ResizeTimer, 200, false},   {f.PreviewDrawTimer, 200, false},
               {f.Render3DTimer, 10, false},      {f.FpsFrameTimer, 1, true},    {f.FpsClockTimer, 10, true},
               {f.GeneratorWaitTimer, 100, false}};
  // Only settings are compared in this loop, so no timer has to fire and the test does not wait.
  // The trace names the timer, since the checks are shared by all ten.
  for (const TTimerCase& c : cases) {
    SCOPED_TRACE(c.Timer->objectName().toStdString());
    EXPECT_EQ(c.Timer->interval(), c.Interval);
    // A timer that is meant to run once but repeats would do its work again after each interval
    // until something stopped it.
    EXPECT_EQ(c.Timer->isSingleShot(), !c.Periodic);
  }
  // Starting a running timer changes nothing.
  f.ResizeTimer->start();
  // The id serves as evidence. QTimer::start on a running timer stops it and registers it again
  // under a new id, which also begins the interval anew.
  const int id = f.ResizeTimer->timerId();
  // With the timer already running the call must leave the id as it is, so repeated requests do
  // not push the deadline back. For ResizeTimer the 200 milliseconds count from the first start.
  TMainForm::StartTimer(f.ResizeTimer);
  EXPECT_EQ(f.ResizeTimer->timerId(), id);
}

// Compares the whole item lists of both popup menus, so an item that is added, dropped or moved
// fails.
TEST_F(GeneratorLayout, PopupMenusHaveTheirItems) {
  TMainForm& f = Open();
  // The texts are collected first and compared as vectors, so a failure prints both complete lists
  // and not just the first difference.
  std::vector<std::string> tileset, file;
  // actions() returns the items in menu order. A separator is an action as well and would show up
  // here as an entry of its own.
  for (QAction* a : f.TilesetPopup->actions()) tileset.push_back(a->text().toStdString());
  for (QAction* a : f.FilePopup->actions()) file.push_back(a->text().toStdString());
  // These are the texts right after start-up, with no language radio clicked before.
  EXPECT_EQ(tileset, (std::vector<std::string>{"Добавить(Add) Empty Tileset", "Убрать(Delete) Selected Tileset",
                                               "LoadPalitreFromCurKvoMap", "Cancel"}));
  EXPECT_EQ(file, (std::vector<std::string>{"Удалить файл", "Cancel"}));
}

// Expected start state of one group box: its height, its fold button and whether it is hidden.
struct TGroupCase {
  const char* Group;
  // In pixels, as left by start-up. It is checked for hidden groups too, because hiding a widget
  // does not change its height.
  int Height;
  // Null is a claim of its own: ToggleButton() must then return null as well.
  const char* Toggle;  // caption of its toggle, null: it has none
  // The group's own flag. WrxAttachGroup is marked although the group around it is hidden too,
  // while LandBrushGroup is false whichever tab is selected.
  bool Hidden;
};

// Two parts: the groups with a known start height, then the option groups of the templates, which
// get their height only when their template is chosen.
TEST_F(GeneratorLayout, GroupsStartAtTheirHeightsWithTheirToggleCaptions) {
  // The returned form is not needed, since this test reaches the controls through Find and the
  // fixture's Form.
  Open();
  // A caption of "^" goes with an unfolded group and "V" with a folded one, but "V" does not
  // always mean 16 pixels: MapNameGroup keeps 61, enough for the file name, and the hidden
  // WrxOptionsGroup is still 118.
  const TGroupCase cases[] = {
      {"MapNameGroup", 61, "V", false},        {"WrxOptionsGroup", 118, "V", true},
      {"WrxAttachGroup", 113, nullptr, true},  {"WrxMapInfoGroup", 53, nullptr, true},
      {"JtOptionsGroup", 16, "V", true},       {"GenTilesetGroup", 16, "V", false},
      {"BeachQualityGroup", 16, "V", false},   {"ObstaclesGroup", 16, "V", false},
      {"RoughnessGroup", 16, "V", false},      {"TemplateGroup", 149, nullptr, false},
      {"IronCrossGroup", 121, nullptr, false}, {"ManualPaintGroup", 183, "^", false},
      {"LandBrushGroup", 108, nullptr, false}, {"MountainBrushGroup", 128, nullptr, true},
      {"MirrorGroup", 210, "^", false},        {"EffectsGroup", 38, "^", false},
      {"MapTextGroup", 79, "^", false},        {"ReliefOptionsGroup", 45, "^", true},
      {"PreviewFileGroup", 91, "^", false},    {"Preview3DGroup", 206, "^", false},
      {"PreviewExtraGroup", 70, nullptr, false}, {"ThreadsGroup", 57, "^", false},
  };
  for (const TGroupCase& c : cases) {
    SCOPED_TRACE(c.Group);
    auto* g = Find<TGroupBox>(c.Group);
    // The height and flag checks below would dereference a null pointer if the name were not found
    // or the object were not a TGroupBox.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->height(), c.Height);
    EXPECT_EQ(g->isHidden(), c.Hidden);
    if (c.Toggle) {
      // Stops the test before the button is dereferenced, should a group lose its toggle.
      ASSERT_NE(g->ToggleButton(), nullptr);
      EXPECT_EQ(g->ToggleButton()->text().toStdString(), c.Toggle);
      EXPECT_EQ(g->ToggleButton()->size(), QSize(kCaptionButtonSize, kCaptionButtonSize));
      EXPECT_TRUE(g->ToggleButton()->font().bold());
    } else {
      // A group that gains a toggle fails here until its row says so.
      EXPECT_EQ(g->ToggleButton(), nullptr);
    }
  }
  // The other template option groups stay hidden at their creation height.
  for (const TTemplateOptionGroup& g : TemplateOptionGroups()) {
    // Each entry holds a pointer to a member of the form, which ->* resolves on the form opened
    // above. A group added to TemplateOptionGroups() is covered without any change here.
    TGroupBox* group = Form->*(g.Group);
    // Iron Cross is the template selected at start, so its group is already shown; its 121 pixels
    // are in the table above.
    if (group == Form->IronCrossGroup) continue;
    EXPECT_TRUE(group->isHidden()) << group->objectName().toStdString();
    // A height of 1 shows that nothing has sized the group yet. The click on its template radio
    // does that, as the test of the option groups below checks.
    EXPECT_EQ(group->height(), 1) << group->objectName().toStdString();
  }
}

// Checks the selected radio of each choice together with the effects of its handler. The tick
// alone would not show that the handler ran, and the settings it makes could then disagree with
// what the page displays.
TEST_F(GeneratorLayout, TheDefaultRadiosAreSelectedAndTheirHandlersRan) {
  TMainForm& f = Open();
  for (QRadioButton* r : {f.MirrorOffRadio, f.PreviewJpgRadio, f.LangRussianRadio, f.VertexOptNoneRadio,
                          f.ReliefRandomRadio, f.TextureLargeRadio, f.FormatKvoRadio, f.RoughnessBeachRadio,
                          f.PaintLandRadio, f.TemplateIronCrossRadio, f.BeachHighRadio, f.BrushContinuousRadio})
    EXPECT_TRUE(r->isChecked()) << r->objectName().toStdString();
  // EffectClick and the vertex radio started their timers; the texture
  // radio set the texture size; the format radio hid both option groups;
  // the paint radio showed the land brushes only; Iron Cross shows its options.
  EXPECT_TRUE(f.PreviewRegenTimer->isActive());
  // Active although the test started nothing: a single-shot timer that was started but has not
  // fired yet still counts as active.
  EXPECT_TRUE(f.GeneratorWaitTimer->isActive());
  // The value that goes with the ticked TextureLargeRadio. It lives in the global preview settings
  // and not in the window, so it shows that the choice reached the code outside the page.
  EXPECT_EQ(Globals.Preview3D.D3DTextureTiles, 4);
  EXPECT_EQ(Globals.Preview3D.D3DVertexOptimization, 0);
  EXPECT_TRUE(f.WrxOptionsGroup->isHidden());
  EXPECT_TRUE(f.JtOptionsGroup->isHidden());
  // The two brush groups exclude each other: the land radio is ticked, so the land brushes are
  // shown and the mountain brushes are not.
  EXPECT_FALSE(f.LandBrushGroup->isHidden());
  EXPECT_TRUE(f.MountainBrushGroup->isHidden());
  EXPECT_FALSE(f.IronCrossGroup->isHidden());
  // Index 1 is Russian, in agreement with the ticked LangRussianRadio. The help texts follow the
  // same numbering, with English at 0.
  EXPECT_EQ(Globals.Lang, 1);
  // No other timer runs before the message loop.
  for (QTimer* t : f.Timers())
    if (t != f.PreviewRegenTimer && t != f.GeneratorWaitTimer) { EXPECT_FALSE(t->isActive()) << t->objectName().toStdString(); }
}

// Shows that a click on a template radio clears the others, while a tick set from code leaves them
// alone. The buttons therefore do not rely on Qt's automatic exclusivity, which would clear the
// old one in both cases.
TEST_F(GeneratorLayout, TemplateRadiosSelectOnClickAndMayBeTickedTogether) {
  TMainForm& f = Open();
  f.TemplateSpiralRadio->click();
  // Goes through all template radios, so it also catches one that stays ticked: Iron Cross was
  // selected at start and must be cleared by the click on Spiral.
  for (const TTemplateRadio& r : TemplateRadios())
    EXPECT_EQ((f.*(r.Radio))->isChecked(), f.*(r.Radio) == f.TemplateSpiralRadio);
  // The click must swap the option groups along with the ticks: Spiral's group appears at its full
  // height and that of Iron Cross goes away.
  EXPECT_FALSE(f.SpiralGroup->isHidden());
  EXPECT_EQ(f.SpiralGroup->height(), 148);
  EXPECT_TRUE(f.IronCrossGroup->isHidden());
  // Worth its own check because a checkable button without automatic exclusivity toggles on each
  // click. The second click would clear the tick and leave no template selected.
  f.TemplateSpiralRadio->click();  // a click on the selected one keeps it
  EXPECT_TRUE(f.TemplateSpiralRadio->isChecked());
  // Ticked without a click, so nothing clears Spiral and both stay ticked. Code that selects a
  // template this way cannot count on the former one being cleared.
  SetTicked(f.TemplateChessRadio, true);
  EXPECT_TRUE(f.TemplateSpiralRadio->isChecked());
  EXPECT_TRUE(f.TemplateChessRadio->isChecked());
}

// Clicks each template radio in turn on the same window, so each step also proves that the group
// shown by the step before is hidden again.
TEST_F(GeneratorLayout, EachTemplateRadioShowsOnlyItsOptionGroupAtItsHeight) {
  TMainForm& f = Open();
  // Saved before the loop because the backup group takes its height from the sources in the folder
  // when its radio is clicked. Three sources give 12 * 3 + 42 = 78 pixels.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(SaveMapSource(*Globals.Generator, Dir.Path(), ""), "");  // listed by the backup radio
  for (const TTemplateRadio& r : TemplateRadios()) {
    // Names the radio clicked last; the messages inside the inner loop add the group, so a failure
    // gives both halves of the pair.
    SCOPED_TRACE((f.*(r.Radio))->objectName().toStdString());
    (f.*(r.Radio))->click();
    // Looks at all groups and not only the one expected to appear, which catches a second group
    // left open.
    for (const TTemplateOptionGroup& g : TemplateOptionGroups()) {
      TGroupBox* group = f.*(g.Group);
      // Entries and radios are matched by their member pointers. For a radio that no entry names,
      // this is false throughout and all the groups must be hidden.
      const bool own = g.Radio == r.Radio;
      EXPECT_EQ(group->isHidden(), !own) << group->objectName().toStdString();
      // A Height of 0 in an entry means that the group has no fixed height and grows with its
      // list. The expected value is then 78, from the three sources saved above.
      if (own) { EXPECT_EQ(group->height(), g.Height ? g.Height : 12 * 3 + 42); }
    }
  }
}

// Checks positions on a shown window: the groups lie one below the other, hidden ones leave no
// gap, and a change of height or visibility moves what comes after.
TEST_F(GeneratorLayout, GroupsStackInOrderAndHiddenOnesTakeNoSpace) {
  TMainForm& f = Open();
  // The window has to be shown, because Qt puts off the layout of widgets that are not visible.
  // The two tab selections below bring the map tab to the front for the same reason.
  f.Form->show();
  f.GenTabs->setCurrentIndex(0);
  f.MainTabs->setCurrentIndex(1);
  // Layout work is delivered through events, so positions are read after Pump and not straight
  // after a change.
  Pump();
  // Distance from the top of the parent widget. The groups share one parent and their values can
  // be added up; those inside the template box count from that box's content instead.
  auto y = [](QWidget* w) { return w->geometry().y(); };
  // The starting point of the sums below: each group begins where the one before it ends.
  EXPECT_EQ(y(f.MapNameGroup), 0);
  EXPECT_EQ(y(f.GenTilesetGroup), 61);  // the WRX and clone groups are hidden
  // 61 + 16 = 77. Each folded group adds 16 pixels, which gives 93, 109 and 125 for the next
  // three.
  EXPECT_EQ(y(f.BeachQualityGroup), 77);
  EXPECT_EQ(y(f.ObstaclesGroup), 93);
  EXPECT_EQ(y(f.RoughnessGroup), 109);
  EXPECT_EQ(y(f.TemplateGroup), 125);
  // Two changes before one Pump: the tileset group becomes 184 pixels high, and the clone's group,
  // still folded at 16, comes into the stack above it. The expected values hold only with both
  // applied.
  SetControlHeight(f.GenTilesetGroup, 184);
  f.JtOptionsGroup->show();
  Pump();
  // Takes the place the tileset group had, directly below the 61 pixels of the name group. A group
  // shown again returns to its fixed position in the order and is not added at the end.
  EXPECT_EQ(y(f.JtOptionsGroup), 61);
  // Moved down by the 16 pixels of the clone's group: 61 + 16 = 77.
  EXPECT_EQ(y(f.GenTilesetGroup), 77);
  // 77 + 184 = 261, so the new height of the tileset group is counted in full.
  EXPECT_EQ(y(f.BeachQualityGroup), 77 + 184);
  // The beach, obstacle and roughness groups are still folded and add 3 * 16 = 48, which puts the
  // templates at 309.
  EXPECT_EQ(y(f.TemplateGroup), 77 + 184 + 48);
  // The scroll box's content grows with the groups.
  EXPECT_GE(f.GenMapBox->widget()->height(), 77 + 184 + 48 + 149);
  // Inside the template box: the beach panel, the radios, then Iron Cross.
  EXPECT_EQ(y(f.TemplateEmptyRadio), 17);
  // The radios are 13 pixels apart and Swamp is the last of 15, so it lies 14 steps below the
  // first: 17 + 182 = 199.
  EXPECT_EQ(y(f.TemplateSwampRadio), 17 + 14 * 13);
  // Directly below the last radio, at 17 + 195 = 212. The option groups of the other templates are
  // hidden and take no room in between.
  EXPECT_EQ(y(f.IronCrossGroup), 17 + 15 * 13);
}

}  // namespace
