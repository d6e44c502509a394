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

#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/ControlReadouts.h"
#include "mainwindow/qt/MainWindowFixture.h"

namespace {

// Drives the real main form and compares it with tables of expected values: a test opens the form
// through the TMainWindowTest fixture, finds widgets by object name and reads their state. The
// kControls table works in both directions, as its rows are looked up in the form and the form's
// Controls list is then checked against its names. The kTemplateGroups table serves both the
// start-height test and the test that clicks through the templates. Order matters inside a test:
// start-up texts are read before the language click, and stacked positions after the form is shown
// and events are pumped.
struct TControlRow {
  // Object name passed to Find. It also labels failures through SCOPED_TRACE and goes into the set
  // used for the reverse check, so a renamed control has to be renamed here as well.
  const char* Name;
  // Compared with the result of KindOf. The value "page" has a second effect: such a row skips the
  // hidden check.
  const char* Kind;
  // Name that ContainerOf must give for the control. MainTabs has the empty string here, and pages
  // name their tab control, as GreetingsPage does with MainTabs.
  const char* Container;
  // An empty string is not the same as null: "" demands that the control shows no text, as for the
  // panels, while null leaves the text alone, as for the bars.
  const char* Text;     // in English; null or kOurs: not compared
  // Has an effect on rows with a Text, because the start-up comparison is skipped when Text is
  // null. With kOurs the start-up text is left unchecked, but the English text is still compared
  // after the language switch.
  const char* Russian;  // at start-up; null: the English text, kOurs: not compared
  // Zero-based index in MainTabs. A negative value, used by the row of MainTabs itself, turns the
  // page check off.
  int Page;          // main tab page
  // Unlike Page, -1 is an expected result here and not a way to skip: PageOf must return -1 for a
  // control that does not lie on a page of GenTabs.
  int Inner;         // page of GenTabs, -1 outside it
  // Bits kTicked, kDisabled and kHidden may be combined, as in kHidden | kDisabled for
  // FormatVrdRadio. A missing bit is a statement too: with 0 a checkable button must be unticked
  // and the control must be enabled and, unless it is a page, not hidden.
  uint8_t Flags = 0;
  // For example {1, 200, 50, 30} means values from 1 to 200, a start position of 50 and a page
  // step of 30. {10, 150, 30} leaves Page at 0, so the page step of that bar is not looked at.
  TRange Range{};    // bars: Min, Max, Position, Page (0: not compared)
};

// clang-format off
const TControlRow kControls[] = {
  {"MainTabs", "tabs", "", nullptr, nullptr, -1, -1},
  {"GreetingsPage", "page", "MainTabs", nullptr, nullptr, 0, -1},
  {"GeneratorPage", "page", "MainTabs", nullptr, nullptr, 1, -1},
  {"ViewerPage", "page", "MainTabs", nullptr, nullptr, 2, -1},
  {"ConverterPage", "page", "MainTabs", nullptr, nullptr, 3, -1},
  {"TilesetsPage", "page", "MainTabs", nullptr, nullptr, 4, -1},
  {"ComparisonPage", "page", "MainTabs", nullptr, nullptr, 5, -1},
  // greetings
  {"GreetingPanel", "panel", "GreetingsPage", "", nullptr, 0, -1},
  {"GraphicsHintRuLabel", "label", "GreetingPanel", nullptr, nullptr, 0, -1},
  {"GraphicsHintEnLabel", "label", "GreetingPanel", nullptr, nullptr, 0, -1},
  {"InstructionsButton", "button", "GreetingPanel", "How to make map", "Инструкция по созданию карты", 0, -1},
  {"LanguagePanel", "panel", "GreetingPanel", "", nullptr, 0, -1},
  {"LanguageBox", "scroll", "LanguagePanel", nullptr, nullptr, 0, -1},
  {"LangRussianRadio", "radio", "LanguageBox", "Русский текст", nullptr, 0, -1, kTicked},
  {"LangEnglishRadio", "radio", "LanguageBox", "English translation", nullptr, 0, -1},
  {"LangSlangRadio", "radio", "LanguageBox", "Для Падонкофф", nullptr, 0, -1},
  {"InfoPanel", "richedit", "GreetingsPage", nullptr, nullptr, 0, -1},
  // generator page frame
  {"GenLeftPanel", "panel", "GeneratorPage", "", nullptr, 1, -1},
  {"GenTabs", "tabs", "GenLeftPanel", nullptr, nullptr, 1, -1},
  {"GenMapBox", "scroll", "GenMapPage", nullptr, nullptr, 1, 0},
  {"GenEffectsBox", "scroll", "GenEffectsPage", nullptr, nullptr, 1, 1},
  {"GenRightPanel", "panel", "GeneratorPage", "", nullptr, 1, -1},
  // map: name and format
  {"MapNameGroup", "group", "GenMapBox", "Map name and format", "Имя и тип карты", 1, 0},
  {"MapNameToggleButton", "button", "MapNameGroup", "V", nullptr, 1, 0},
  {"MapNameHelpButton", "button", "MapNameGroup", "?", nullptr, 1, 0},
  {"MapNamePanel", "panel", "MapNameGroup", "", nullptr, 1, 0},
  {"MapNameLabel", "label", "MapNamePanel", "Map filename", kOurs, 1, 0},
  {"MapNameEdit", "edit", "MapNamePanel", "random_00", nullptr, 1, 0},
  {"MapFormatPanel", "panel", "MapNameGroup", "", nullptr, 1, 0, kHidden},
  {"FormatKvoRadio", "radio", "MapFormatPanel", "K.V.O. Map", "Карта K.V.O. 1", 1, 0, kTicked},
  {"FormatWrxRadio", "radio", "MapFormatPanel", "Карта WRX", nullptr, 1, 0},
  {"FormatJtRadio", "radio", "MapFormatPanel", "JT's KVO Clone map", "Карта JT's KVO Clone", 1, 0},
  {"JtInfoButton", "button", "MapFormatPanel", "Info", nullptr, 1, 0},
  {"MapSizeLabel", "label", "MapFormatPanel", "Размер карты", nullptr, 1, 0, kDisabled},
  {"MapWidthEdit", "edit", "MapFormatPanel", "112", nullptr, 1, 0, kDisabled},
  {"MapSizeXLabel", "label", "MapFormatPanel", "X", nullptr, 1, 0, kDisabled},
  {"MapHeightEdit", "edit", "MapFormatPanel", "112", nullptr, 1, 0, kDisabled},
  {"FormatVrdRadio", "radio", "MapFormatPanel", "VRD map", kOurs, 1, 0, kHidden | kDisabled},
  {"TransferMapCheck", "check", "MapFormatPanel", "Internet-transfer (QTN)", kOurs, 1, 0, kHidden},
  // map: WRX options
  {"WrxOptionsGroup", "group", "GenMapBox", "WRX map options", "Параметры WRX карты", 1, 0, kHidden},
  {"WrxOptionsToggleButton", "button", "WrxOptionsGroup", nullptr, nullptr, 1, 0},
  {"WrxOptionsHelpButton", "button", "WrxOptionsGroup", "?", nullptr, 1, 0},
  {"WrxPlayableCheck", "check", "WrxOptionsGroup", "KVO1 Playable", "Готовая для КВО1", 1, 0, kTicked | kDisabled},
  {"WrxCompactCheck", "check", "WrxOptionsGroup", "Compact WRX", nullptr, 1, 0},
  {"WrxAttachCheck", "check", "WrxOptionsGroup", "Attach file", kOurs, 1, 0},
  {"WrxAttachGroup", "group", "WrxOptionsGroup", "Attached fle list", "Список вложенных файлов", 1, 0, kHidden},
  {"WrxAttachPanel", "panel", "WrxAttachGroup", "", nullptr, 1, 0},
  {"WrxAttachAddButton", "button", "WrxAttachPanel", "Add file", kOurs, 1, 0},
  {"WrxAttachRemoveButton", "button", "WrxAttachPanel", "Remove file", kOurs, 1, 0},
  {"WrxAttachCommentLabel", "label", "WrxAttachPanel", "FileComment", "Комментарий", 1, 0},
  {"WrxAttachCommentEdit", "edit", "WrxAttachPanel", "", nullptr, 1, 0},
  {"WrxAttachList", "listbox", "WrxAttachGroup", nullptr, nullptr, 1, 0},
  {"WrxTextInfoCheck", "check", "WrxOptionsGroup", "Add text info", "Добавить описание", 1, 0},
  {"WrxMapInfoGroup", "group", "WrxOptionsGroup", "Map Info", nullptr, 1, 0, kHidden},
  {"WrxNameLabel", "label", "WrxMapInfoGroup", "Name", kOurs, 1, 0},
  {"WrxNameEdit", "edit", "WrxMapInfoGroup", "", nullptr, 1, 0},
  {"WrxDescriptionLabel", "label", "WrxMapInfoGroup", "Description", kOurs, 1, 0},
  {"WrxDescriptionEdit", "edit", "WrxMapInfoGroup", "", nullptr, 1, 0},
  {"WrxCommentPanel", "panel", "WrxOptionsGroup", "", nullptr, 1, 0},
  {"WrxCommentLabel", "label", "WrxCommentPanel", "Comment", kOurs, 1, 0},
  {"WrxCommentEdit", "edit", "WrxCommentPanel", "", nullptr, 1, 0},
  // map: clone options
  {"JtOptionsGroup", "group", "GenMapBox", "JT map options", nullptr, 1, 0, kHidden},
  {"JtOptionsToggleButton", "button", "JtOptionsGroup", "V", nullptr, 1, 0},
  {"JtOptionsHelpButton", "button", "JtOptionsGroup", "?", nullptr, 1, 0},
  {"JtOwnWaterCheck", "check", "JtOptionsGroup", "Use only JT water", nullptr, 1, 0, kTicked},
  {"JtWaterCombo", "combo", "JtOptionsGroup", "Blue water", nullptr, 1, 0},
  {"JtWaterAnimationCheck", "check", "JtOptionsGroup", "Use water animation", kOurs, 1, 0, kDisabled},
  {"JtHighQualityCheck", "check", "JtOptionsGroup", "High quality map graphic", kOurs, 1, 0, kDisabled},
  {"JtHqAnimationCheck", "check", "JtOptionsGroup", "High quality animation", kOurs, 1, 0, kDisabled},
  // map: tilesets, beach, obstacles, relief
  {"GenTilesetGroup", "group", "GenMapBox", "Tilesets", "Базы спрайтов", 1, 0},
  {"GenTilesetToggleButton", "button", "GenTilesetGroup", "V", nullptr, 1, 0},
  {"GenTilesetHelpButton", "button", "GenTilesetGroup", "?", nullptr, 1, 0},
  {"GenTilesetList", "listview", "GenTilesetGroup", nullptr, nullptr, 1, 0},
  {"BeachQualityGroup", "group", "GenMapBox", "Beachline quality", "Настройки качества", 1, 0},
  {"BeachQualityToggleButton", "button", "BeachQualityGroup", "V", nullptr, 1, 0},
  {"BeachQualityHelpButton", "button", "BeachQualityGroup", "?", nullptr, 1, 0},
  {"FlatMinimapCheck", "check", "BeachQualityGroup", "Flat minimap", "Сглаженная миникарта", 1, 0},
  {"BeachHighRadio", "radio", "BeachQualityGroup", "High quality", kOurs, 1, 0, kTicked},
  {"BeachNormalRadio", "radio", "BeachQualityGroup", "Normal quality", kOurs, 1, 0},
  {"BeachLowRadio", "radio", "BeachQualityGroup", "Low quality", kOurs, 1, 0},
  {"BeachVeryLowRadio", "radio", "BeachQualityGroup", "Very low quality", kOurs, 1, 0},
  {"ObstaclesGroup", "group", "GenMapBox", "Obtacles options", "Накладывание препятствий", 1, 0},
  {"ObstaclesToggleButton", "button", "ObstaclesGroup", "V", nullptr, 1, 0},
  {"ObstaclesCheck", "check", "ObstaclesGroup", "Enable Obtacles", kOurs, 1, 0, kTicked},
  {"ObstacleCornerRingCheck", "check", "ObstaclesGroup", "Ring on the map corners", kOurs, 1, 0, kTicked},
  {"ObstaclesEverywhereCheck", "check", "ObstaclesGroup", "On entire land", kOurs, 1, 0},
  {"ObstacleAmountLabel", "label", "ObstaclesGroup", "Amount of obtacles on land", "Плотность разброса по площади", 1, 0},
  {"ObstacleAmountBar", "bar", "ObstaclesGroup", nullptr, nullptr, 1, 0, 0, {1, 200, 50, 30}},
  {"RoughnessGroup", "group", "GenMapBox", "Relief on map", "Рельеф на карте", 1, 0},
  {"RoughnessToggleButton", "button", "RoughnessGroup", "V", nullptr, 1, 0},
  {"RoughnessHelpButton", "button", "RoughnessGroup", "?", nullptr, 1, 0},
  {"RoughnessNoneRadio", "radio", "RoughnessGroup", "No roughness at all", "Никакого рельефа", 1, 0},
  {"RoughnessBeachRadio", "radio", "RoughnessGroup", "Roughness at beachline", "Рельефный берег", 1, 0, kTicked},
  {"RoughnessAllRadio", "radio", "RoughnessGroup", "Roughness everywhere", "Рельефная карта", 1, 0},
  // map: templates
  {"TemplateGroup", "group", "GenMapBox", "Generator Options", "Настройки генератора", 1, 0},
  {"TemplateBox", "scroll", "TemplateGroup", nullptr, nullptr, 1, 0},
  {"NonFlatBeachPanel", "panel", "TemplateBox", "", nullptr, 1, 0},
  {"NonFlatBeachCheck", "check", "NonFlatBeachPanel", "Non flat beach", kOurs, 1, 0, kTicked},
  {"NonFlatBeachHelpButton", "button", "NonFlatBeachPanel", "?", nullptr, 1, 0},
  {"TemplateEmptyRadio", "radio", "TemplateBox", "Empty map", kOurs, 1, 0},
  {"TemplateIronCrossRadio", "radio", "TemplateBox", "\"Iron Cross\"", kOurs, 1, 0, kTicked},
  {"TemplateWheelRadio", "radio", "TemplateBox", "Wheel of war", "Колесо войны", 1, 0},
  {"TemplateArchipelagoRadio", "radio", "TemplateBox", "Archipelag of war", "Архипелаг войны", 1, 0},
  {"TemplateLakeRadio", "radio", "TemplateBox", "MiddleSea", "Озеро", 1, 0},
  {"TemplateIslandsRadio", "radio", "TemplateBox", "Islands mode", kOurs, 1, 0},
  {"TemplateIslandsLakesRadio", "radio", "TemplateBox", "Islands And Lakes", kOurs, 1, 0},
  {"TemplatePentagramRadio", "radio", "TemplateBox", "Pentagram", nullptr, 1, 0},
  {"TemplateStripesRadio", "radio", "TemplateBox", "Stripes mode", kOurs, 1, 0},
  {"TemplateChessRadio", "radio", "TemplateBox", "Chess table", kOurs, 1, 0},
  {"TemplateBilliardsRadio", "radio", "TemplateBox", "Billiards", kOurs, 1, 0},
  {"TemplateSpiralRadio", "radio", "TemplateBox", "Spiral", kOurs, 1, 0},
  {"TemplateBackupRadio", "radio", "TemplateBox", "Map from backup", "Карта из черновика", 1, 0},
  {"TemplateSaveFileRadio", "radio", "TemplateBox", "Map from KVO Savefile", "Карта из KVO Savefile", 1, 0},
  {"TemplateSwampRadio", "radio", "TemplateBox", "Swamp", kOurs, 1, 0},
  // map: template option groups
  {"StripesGroup", "group", "TemplateBox", "Stripes", kOurs, 1, 0, kHidden},
  {"StripesCountLabel", "label", "StripesGroup", "Land stripes", "Кол-во лент", 1, 0},
  {"StripesCountBar", "bar", "StripesGroup", nullptr, nullptr, 1, 0, 0, {0, 100, 20, 10}},
  {"StripesLengthLabel", "label", "StripesGroup", "Length", kOurs, 1, 0},
  {"StripesLengthBar", "bar", "StripesGroup", nullptr, nullptr, 1, 0, 0, {0, 200, 14, 20}},
  {"StripesWidthLabel", "label", "StripesGroup", "Width", "Толщина ленты", 1, 0},
  {"StripesWidthBar", "bar", "StripesGroup", nullptr, nullptr, 1, 0, 0, {0, 40, 10, 5}},
  {"IslandsGroup", "group", "TemplateBox", "Islands", kOurs, 1, 0, kHidden},
  {"IslandsSizeLabel", "label", "IslandsGroup", "Maximum size", kOurs, 1, 0},
  {"IslandsSizeBar", "bar", "IslandsGroup", nullptr, nullptr, 1, 0, 0, {10, 150, 30}},
  {"IslandsCountLabel", "label", "IslandsGroup", "Islands count", kOurs, 1, 0},
  {"IslandsCountBar", "bar", "IslandsGroup", nullptr, nullptr, 1, 0, 0, {1, 100, 10}},
  {"BilliardsGroup", "group", "TemplateBox", "Billiards", kOurs, 1, 0, kHidden},
  {"BilliardsBallSizeLabel", "label", "BilliardsGroup", "Balls size", kOurs, 1, 0},
  {"BilliardsBallSizeBar", "bar", "BilliardsGroup", nullptr, nullptr, 1, 0, 0, {5, 50, 15}},
  {"BilliardsBallCountLabel", "label", "BilliardsGroup", "Balls count", kOurs, 1, 0},
  {"BilliardsBallCountBar", "bar", "BilliardsGroup", nullptr, nullptr, 1, 0, 0, {1, 200, 10}},
  {"IslandsLakesGroup", "group", "TemplateBox", "Islands And Lakes", "Острова и озера", 1, 0, kHidden},
  {"IslandsLakesIslandSizeLabel", "label", "IslandsLakesGroup", "Islands size", kOurs, 1, 0},
  {"IslandsLakesIslandSizeBar", "bar", "IslandsLakesGroup", nullptr, nullptr, 1, 0, 0, {10, 100, 30}},
  {"IslandsLakesIslandCountLabel", "label", "IslandsLakesGroup", "Islands count", kOurs, 1, 0},
  {"IslandsLakesIslandCountBar", "bar", "IslandsLakesGroup", nullptr, nullptr, 1, 0, 0, {5, 100, 10}},
  {"IslandsLakesLakeSizeLabel", "label", "IslandsLakesGroup", "Lakes size", kOurs, 1, 0},
  {"IslandsLakesLakeSizeBar", "bar", "IslandsLakesGroup", nullptr, nullptr, 1, 0, 0, {1, 50, 15}},
  {"IslandsLakesLakeCountLabel", "label", "IslandsLakesGroup", "Lakes count", kOurs, 1, 0},
  {"IslandsLakesLakeCountBar", "bar", "IslandsLakesGroup", nullptr, nullptr, 1, 0, 0, {0, 100, 5}},
  {"ChessGroup", "group", "TemplateBox", "Chess table", kOurs, 1, 0, kHidden},
  {"ChessCellSizeLabel", "label", "ChessGroup", "Cell size", kOurs, 1, 0},
  {"ChessCellSizeBar", "bar", "ChessGroup", nullptr, nullptr, 1, 0, 0, {2, 100, 30}},
  {"PentagramGroup", "group", "TemplateBox", "Pentagram", nullptr, 1, 0, kHidden},
  {"PentagramLineLabel", "label", "PentagramGroup", "Line thikness", kOurs, 1, 0},
  {"PentagramLineBar", "bar", "PentagramGroup", nullptr, nullptr, 1, 0, 0, {1, 9, 3}},
  {"SwampGroup", "group", "TemplateBox", "Swamp", kOurs, 1, 0, kHidden},
  {"SwampWaterLabel", "label", "SwampGroup", "Water", "Количество воды", 1, 0},
  {"SwampWaterBar", "bar", "SwampGroup", nullptr, nullptr, 1, 0, 0, {0, 10, 5}},
  {"SwampStartSizeLabel", "label", "SwampGroup", "Size of starting places", kOurs, 1, 0},
  {"SwampStartSizeBar", "bar", "SwampGroup", nullptr, nullptr, 1, 0, 0, {8, 30, 10}},
  {"SwampInfoButton", "button", "SwampGroup", "INFO", nullptr, 1, 0},
  {"SaveFileGroup", "group", "TemplateBox", "Map from KVO Savefile", kOurs, 1, 0, kHidden},
  {"SaveFileLabel", "label", "SaveFileGroup", "Save filename", "Файл отгрузки", 1, 0},
  {"SaveFilePathEdit", "edit", "SaveFileGroup", "", nullptr, 1, 0},
  {"SaveFileBrowseButton", "button", "SaveFileGroup", "Browse...", kOurs, 1, 0},
  {"SpiralGroup", "group", "TemplateBox", "Spiral", kOurs, 1, 0, kHidden},
  {"SpiralCornerLabel", "label", "SpiralGroup", "Size of corner squares", kOurs, 1, 0},
  {"SpiralCornerBar", "bar", "SpiralGroup", nullptr, nullptr, 1, 0, 0, {0, 40, 10}},
  {"SpiralStepLabel", "label", "SpiralGroup", "Spiral step", kOurs, 1, 0},
  {"SpiralStepBar", "bar", "SpiralGroup", nullptr, nullptr, 1, 0, 0, {1, 100, 15}},
  {"SpiralWidthLabel", "label", "SpiralGroup", "Spiral width", kOurs, 1, 0},
  {"SpiralWidthBar", "bar", "SpiralGroup", nullptr, nullptr, 1, 0, 0, {1, 10, 2}},
  {"SpiralRotationLabel", "label", "SpiralGroup", "Spiral rotate", kOurs, 1, 0},
  {"SpiralRotationBar", "bar", "SpiralGroup", nullptr, nullptr, 1, 0, 0, {0, 360, 0}},
  {"ArchipelagoGroup", "group", "TemplateBox", "Archipelag of war", "Архипелаг войны", 1, 0, kHidden},
  {"ArchipelagoSizeLabel", "label", "ArchipelagoGroup", "Archipelag size", kOurs, 1, 0},
  {"ArchipelagoSizeBar", "bar", "ArchipelagoGroup", nullptr, nullptr, 1, 0, 0, {5, 80, 30}},
  {"ArchipelagoStartCountLabel", "label", "ArchipelagoGroup", "Start positions count", kOurs, 1, 0},
  {"ArchipelagoStartCountBar", "bar", "ArchipelagoGroup", nullptr, nullptr, 1, 0, 0, {2, 9, 3, 1}},
  {"ArchipelagoStartSizeLabel", "label", "ArchipelagoGroup", "Start positions size", kOurs, 1, 0},
  {"ArchipelagoStartSizeBar", "bar", "ArchipelagoGroup", nullptr, nullptr, 1, 0, 0, {10, 70, 20, 10}},
  {"ArchipelagoWaterLabel", "label", "ArchipelagoGroup", "Water count", kOurs, 1, 0},
  {"ArchipelagoWaterBar", "bar", "ArchipelagoGroup", nullptr, nullptr, 1, 0, 0, {3, 40, 10}},
  {"ArchipelagoRotationLabel", "label", "ArchipelagoGroup", "Central island rotate", kOurs, 1, 0},
  {"ArchipelagoRotationBar", "bar", "ArchipelagoGroup", nullptr, nullptr, 1, 0, 0, {0, 360, 30}},
  {"ArchipelagoSideCountLabel", "label", "ArchipelagoGroup", "Boundary islands count", kOurs, 1, 0},
  {"ArchipelagoSideCountBar", "bar", "ArchipelagoGroup", nullptr, nullptr, 1, 0, 0, {0, 35, 0}},
  {"ArchipelagoSideSizeLabel", "label", "ArchipelagoGroup", "Boundary islands size", kOurs, 1, 0},
  {"ArchipelagoSideSizeBar", "bar", "ArchipelagoGroup", nullptr, nullptr, 1, 0, 0, {3, 40, 20}},
  {"ArchipelagoSideRotationLabel", "label", "ArchipelagoGroup", "Boundary islands rotate", kOurs, 1, 0},
  {"ArchipelagoSideRotationBar", "bar", "ArchipelagoGroup", nullptr, nullptr, 1, 0, 0, {0, 360, 0}},
  {"IronCrossGroup", "group", "TemplateBox", "Iron Cross", nullptr, 1, 0},
  {"IronCrossSizeLabel", "label", "IronCrossGroup", "Cross Size", kOurs, 1, 0},
  {"IronCrossSizeBar", "bar", "IronCrossGroup", nullptr, nullptr, 1, 0, 0, {5, 50, 22}},
  {"IronCrossWidthLabel", "label", "IronCrossGroup", "Cross Width", kOurs, 1, 0},
  {"IronCrossWidthBar", "bar", "IronCrossGroup", nullptr, nullptr, 1, 0, 0, {10, 30, 17}},
  {"IronCrossCornerLabel", "label", "IronCrossGroup", "Size of corner islands", kOurs, 1, 0},
  {"IronCrossCornerBar", "bar", "IronCrossGroup", nullptr, nullptr, 1, 0, 0, {0, 40, 25}},
  {"WheelGroup", "group", "TemplateBox", "Citadels", nullptr, 1, 0, kHidden},
  {"WheelCentreSizeLabel", "label", "WheelGroup", "Central island size", "Размер центра", 1, 0},
  {"WheelCentreSizeBar", "bar", "WheelGroup", nullptr, nullptr, 1, 0, 0, {5, 50, 10}},
  {"WheelStartCountLabel", "label", "WheelGroup", "Start positions", kOurs, 1, 0},
  {"WheelStartCountBar", "bar", "WheelGroup", nullptr, nullptr, 1, 0, 0, {2, 9, 3, 1}},
  {"WheelStartSizeLabel", "label", "WheelGroup", "Size of start islands", kOurs, 1, 0},
  {"WheelStartSizeBar", "bar", "WheelGroup", nullptr, nullptr, 1, 0, 0, {10, 90, 35, 10}},
  {"WheelConnectorLabel", "label", "WheelGroup", "Connectors size", kOurs, 1, 0},
  {"WheelConnectorBar", "bar", "WheelGroup", nullptr, nullptr, 1, 0, 0, {3, 30, 4}},
  {"WheelRotationLabel", "label", "WheelGroup", "Rotate map", kOurs, 1, 0},
  {"WheelRotationBar", "bar", "WheelGroup", nullptr, nullptr, 1, 0, 0, {0, 360, 0}},
  {"LakeGroup", "group", "TemplateBox", "MiddleSea", "Озеро", 1, 0, kHidden},
  {"LakeSizeLabel", "label", "LakeGroup", "Sea size", kOurs, 1, 0},
  {"LakeSizeBar", "bar", "LakeGroup", nullptr, nullptr, 1, 0, 0, {0, 100, 20, 10}},
  {"LakeRoundnessLabel", "label", "LakeGroup", "Sea round form", kOurs, 1, 0},
  {"LakeRoundnessBar", "bar", "LakeGroup", nullptr, nullptr, 1, 0, 0, {1, 120, 20, 10}},
  {"BackupGroup", "group", "TemplateBox", "Map from backup", "Карта из черновика", 1, 0, kHidden},
  {"BackupList", "listbox", "BackupGroup", nullptr, nullptr, 1, 0},
  // effects
  {"ManualPaintGroup", "group", "GenEffectsBox", "Manual paint", "Ручная правка", 1, 1},
  {"ManualPaintToggleButton", "button", "ManualPaintGroup", "^", nullptr, 1, 1},
  {"ManualPaintHelpButton", "button", "ManualPaintGroup", "?", nullptr, 1, 1},
  {"ManualPaintCheck", "check", "ManualPaintGroup", "Enable manual paint", kOurs, 1, 1},
  {"PaintLandRadio", "radio", "ManualPaintGroup", "Draw land", "Рисовать землю", 1, 1, kTicked},
  {"PaintMountainRadio", "radio", "ManualPaintGroup", "Raise height", "Накладывать гору", 1, 1},
  {"LandBrushGroup", "group", "ManualPaintGroup", "Options", "Параметры рисования", 1, 1},
  {"LandBrushSizeLabel", "label", "LandBrushGroup", "PenWidth", kOurs, 1, 1},
  {"LandBrushSizeBar", "bar", "LandBrushGroup", nullptr, nullptr, 1, 1, 0, {5, 40, 10, 10}},
  {"LandStepBackButton", "button", "LandBrushGroup", "Undo", "Шаг назад", 1, 1},
  {"LandResetButton", "button", "LandBrushGroup", "Reset", kOurs, 1, 1},
  {"BrushContinuousRadio", "radio", "LandBrushGroup", "Continuous placing", kOurs, 1, 1, kTicked},
  {"BrushSingleRadio", "radio", "LandBrushGroup", "One by one placing", kOurs, 1, 1},
  {"BrushMirrorCheck", "check", "LandBrushGroup", "Can be mirrored", kOurs, 1, 1, kTicked},
  {"MountainBrushGroup", "group", "ManualPaintGroup", "Options", "Параметры рисования", 1, 1, kHidden},
  {"MountainBrushSizeLabel", "label", "MountainBrushGroup", "PenWidth", kOurs, 1, 1},
  {"MountainBrushSizeBar", "bar", "MountainBrushGroup", nullptr, nullptr, 1, 1, 0, {5, 40, 10, 10}},
  {"MountainLevelLabel", "label", "MountainBrushGroup", "Level", "Уровень", 1, 1},
  {"MountainLevelBar", "vbar", "MountainBrushGroup", nullptr, nullptr, 1, 1, 0, {1, 100, 1}},
  {"ReliefSmoothnessLabel", "label", "MountainBrushGroup", "Smothness", "Сглаживание", 1, 1},
  {"ReliefSmoothnessBar", "bar", "MountainBrushGroup", nullptr, nullptr, 1, 1, 0, {3, 10, 10, 5}},
  {"MountainResetButton", "button", "MountainBrushGroup", "Reset", "Сбросить", 1, 1},
  {"MountainStepBackButton", "button", "MountainBrushGroup", "Undo", "Шаг назад", 1, 1},
  {"MirrorGroup", "group", "GenEffectsBox", "Mirror Effects", "Эффекты \"Калейдоскоп\"", 1, 1},
  {"MirrorToggleButton", "button", "MirrorGroup", "^", nullptr, 1, 1},
  {"MirrorHelpButton", "button", "MirrorGroup", "?", nullptr, 1, 1},
  {"MirrorForwardLabel", "label", "MirrorGroup", "Forward mirror", kOurs, 1, 1},
  {"MirrorOffRadio", "radio", "MirrorGroup", "OFF", nullptr, 1, 1, kTicked},
  {"MirrorLeftRightRadio", "radio", "MirrorGroup", "Left Right", kOurs, 1, 1},
  {"MirrorTopBottomRadio", "radio", "MirrorGroup", "Top Bottom", kOurs, 1, 1},
  {"MirrorLeftRightBottomRadio", "radio", "MirrorGroup", "Left2Right then Bottom", "Слева-направо потом вниз", 1, 1},
  {"MirrorTopBottomRightRadio", "radio", "MirrorGroup", "Top2Bottom then Right", "Сверху вниз потом вправо", 1, 1},
  {"MirrorDiagonalLabel", "label", "MirrorGroup", "Diagonal mirror", kOurs, 1, 1},
  {"MirrorDiagonalRadio", "radio", "MirrorGroup", "LUp - RDown", "Сикось", 1, 1},
  {"MirrorAntiDiagonalRadio", "radio", "MirrorGroup", "Ldown - RUp", "Накось", 1, 1},
  {"MirrorCrossLabel", "label", "MirrorGroup", "Cross mirror", kOurs, 1, 1},
  {"MirrorLeftUpAllRadio", "radio", "MirrorGroup", "LeftUp to All", "Сикось Накось", 1, 1},
  {"MirrorRightUpAllRadio", "radio", "MirrorGroup", "RidhtUp to All", "Накось Выкусь", 1, 1},
  {"MirrorHandPaintCheck", "check", "MirrorGroup", "Apply to hand drawing", kOurs, 1, 1},
  {"EffectsGroup", "group", "GenEffectsBox", "Effects", "Прочие эффекты", 1, 1},
  {"EffectsToggleButton", "button", "EffectsGroup", "^", nullptr, 1, 1},
  {"EffectsHelpButton", "button", "EffectsGroup", "?", nullptr, 1, 1},
  {"NegativeMapCheck", "check", "EffectsGroup", "Negative map", kOurs, 1, 1},
  {"MapTextGroup", "group", "GenEffectsBox", "Text on map", "Текст на карте", 1, 1},
  {"MapTextToggleButton", "button", "MapTextGroup", "^", nullptr, 1, 1},
  {"MapTextHelpButton", "button", "MapTextGroup", "?", nullptr, 1, 1},
  {"MapTextCheck", "check", "MapTextGroup", "Add text", "Добавить подпись", 1, 1},
  {"MapTextFrameCheck", "check", "MapTextGroup", "Large font", "Большой шрифт", 1, 1, kTicked},
  {"MapTextEdit", "edit", "MapTextGroup", "Made with the K.V.O. map generator", nullptr, 1, 1},
  {"ReliefOptionsGroup", "group", "GenEffectsBox", "Relief options", "Настройки рельефа", 1, 1, kHidden},
  {"ReliefOptionsToggleButton", "button", "ReliefOptionsGroup", "^", nullptr, 1, 1},
  {"ReliefOptionsHelpButton", "button", "ReliefOptionsGroup", "?", nullptr, 1, 1},
  {"ReliefRandomRadio", "radio", "ReliefOptionsGroup", "Random relief", "Случайный рельеф", 1, 1, kTicked},
  // options
  {"PreviewFileGroup", "group", "GenOptionsPage", "Preview options", "Предпросмотр карты", 1, 2},
  {"PreviewFileToggleButton", "button", "PreviewFileGroup", "^", nullptr, 1, 2},
  {"PreviewFormatLabel", "label", "PreviewFileGroup", "File format", kOurs, 1, 2},
  {"PreviewPngRadio", "radio", "PreviewFileGroup", "PNG", nullptr, 1, 2},
  {"PreviewJpgRadio", "radio", "PreviewFileGroup", "JPG", nullptr, 1, 2, kTicked},
  {"JpegQualityLabel", "label", "PreviewFileGroup", "Jpeg compression quality", kOurs, 1, 2},
  {"JpegQualityLowLabel", "label", "PreviewFileGroup", "Min", nullptr, 1, 2},
  {"JpegQualityBar", "bar", "PreviewFileGroup", nullptr, nullptr, 1, 2, 0, {10, 100, 50}},
  {"JpegQualityHighLabel", "label", "PreviewFileGroup", "Max", nullptr, 1, 2},
  {"PreviewSizeLabel", "label", "PreviewFileGroup", "Preview size", "Размер", 1, 2},
  {"PreviewSizeCombo", "editcombo", "PreviewFileGroup", "112x112 (1%)", nullptr, 1, 2},
  {"Preview3DGroup", "group", "GenOptionsPage", "3D preview options", "Настройки предпросмотра в 3д", 1, 2},
  {"Preview3DToggleButton", "button", "Preview3DGroup", "^", nullptr, 1, 2},
  {"Preview3DHelpButton", "button", "Preview3DGroup", "?", nullptr, 1, 2},
  {"WireframeCheck", "check", "Preview3DGroup", "Wireframe draw mode", "Режим отрисовки \"Сетка\"", 1, 2},
  {"TextureSizeGroup", "group", "Preview3DGroup", "Preview texture size", "Размер текстур на 3Д предпросмотре", 1, 2},
  {"TextureSmallRadio", "radio", "TextureSizeGroup", "Very small (64х64)", "Малый (64х64)", 1, 2},
  {"TextureMediumRadio", "radio", "TextureSizeGroup", "Medium (128х128)", kOurs, 1, 2},
  {"TextureLargeRadio", "radio", "TextureSizeGroup", "Large (256х256)", kOurs, 1, 2, kTicked},
  {"VertexOptGroup", "group", "Preview3DGroup", "Vertex optimization", "Оптимизация вершин", 1, 2},
  {"VertexOptNoneRadio", "radio", "VertexOptGroup", "No optimization", kOurs, 1, 2, kTicked},
  {"VertexOptLightRadio", "radio", "VertexOptGroup", "Light optimization", "Упрощенная оптимизация", 1, 2},
  {"VertexOptNormalRadio", "radio", "VertexOptGroup", "Normal optimization", kOurs, 1, 2},
  {"PreviewExtraGroup", "group", "GenOptionsPage", "Preview options", nullptr, 1, 2},
  {"PreviewExtraHelpButton", "button", "PreviewExtraGroup", "?", nullptr, 1, 2},
  {"PreviewGridCheck", "check", "PreviewExtraGroup", "Draw grid", "Сетка", 1, 2},
  {"PreviewSaveButton", "button", "PreviewExtraGroup", "SaveToFile", nullptr, 1, 2},
  {"ThreadsGroup", "group", "GenOptionsPage", "Hardware acceleration", "Аппаратное ускорение", 1, 2},
  {"ThreadsToggleButton", "button", "ThreadsGroup", "^", nullptr, 1, 2},
  {"ThreadsHelpButton", "button", "ThreadsGroup", "?", nullptr, 1, 2},
  {"ThreadsCheck", "check", "ThreadsGroup", "Enable acceleration", "Включить ускорение", 1, 2, kTicked},
  {"ThreadsPanel", "panel", "ThreadsGroup", "", nullptr, 1, 2},
  {"ThreadsLowLabel", "label", "ThreadsPanel", "Min", nullptr, 1, 2},
  {"ThreadsBar", "bar", "ThreadsPanel", nullptr, nullptr, 1, 2, 0, {0, 15, 15}},
  {"ThreadsHighLabel", "label", "ThreadsPanel", "Max", nullptr, 1, 2},
  // right side
  {"GenButtonsPanel", "panel", "GenRightPanel", "", nullptr, 1, -1},
  {"CompilerGroup", "group", "GenButtonsPanel", "Map compiler options", "Создание карты", 1, -1},
  {"CompileButton", "button", "CompilerGroup", "Compile And Save Map", "Сохранить карту", 1, -1},
  {"StopButton", "button", "CompilerGroup", "Stop compiling map", "Прервать", 1, -1, kDisabled},
  {"CreatePreviewCheck", "check", "CompilerGroup", "Create preview", kOurs, 1, -1, kTicked},
  {"SaveBackupCheck", "check", "CompilerGroup", "Save Backup copy", "Сохранить черновик", 1, -1},
  {"CompilerHelpButton", "button", "CompilerGroup", "?", nullptr, 1, -1},
  {"PreviewGroup", "group", "GenButtonsPanel", "Preview options", "Черновик карты", 1, -1},
  {"RegenerateButton", "button", "PreviewGroup", "Regenerate Preview", "Пересоздать", 1, -1},
  {"Switch3DCheck", "check", "PreviewGroup", "Switch to 3D mode", kOurs, 1, -1},
  {"Info3DButton", "button", "PreviewGroup", "Info", nullptr, 1, -1},
  {"Test3DButton", "button", "PreviewGroup", "Test 3D", nullptr, 1, -1},
  {"PreviewZoomLabel", "label", "PreviewGroup", "Zoom", nullptr, 1, -1},
  {"PreviewZoomBar", "bar", "PreviewGroup", nullptr, nullptr, 1, -1, 0, {1, 8, 1, 3}},
  {"HeightMapCheck", "check", "PreviewGroup", "Show heighmap", "Показать карту высот", 1, -1},
  {"TilesetColouredCheck", "check", "PreviewGroup", "Tileset colored preview", "Цвета из тайлсета", 1, -1, kTicked},
  {"PreviewHelpButton", "button", "PreviewGroup", "?", nullptr, 1, -1},
  {"CacheStatButton", "button", "GenButtonsPanel", nullptr, nullptr, 1, -1, kHidden},
  {"FixedSeedButton", "button", "GenButtonsPanel", "Set", nullptr, 1, -1, kHidden},
  {"FixedSeedEdit", "edit", "GenButtonsPanel", nullptr, nullptr, 1, -1, kHidden},
  {"GenPreviewScroll", "scroll", "GenRightPanel", nullptr, nullptr, 1, -1},
  {"GenPreviewBox", "paint", "GenPreviewScroll", nullptr, nullptr, 1, -1},
};
// clang-format on

using GeneratorLayout = TMainWindowTest;

// Makes three passes. The first compares the table with the form in its start-up language, the
// second compares captions after switching to English, and the third walks the form's Controls to
// find widgets that have no row. A new control on one of the first two main tabs therefore needs a
// row in kControls.
TEST_F(GeneratorLayout, EveryControlHasItsKindContainerPageTextRangeAndState) {
  TMainForm& f = Open();
  std::set<std::string> names;
  for (const TControlRow& row : kControls) {
    SCOPED_TRACE(row.Name);
    // Collected for the last pass, which asks whether a control found in the form has a row here.
    // As this is a set, a name entered twice in the table would go unnoticed.
    names.insert(row.Name);
    auto* w = Find<QWidget>(row.Name);
    // A fatal check, because the lines below dereference the pointer. One missing control ends the
    // whole test, and the rows after it are not examined.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(KindOf(w), row.Kind);
    EXPECT_EQ(ContainerOf(w), row.Container);
    // Guarded because the row of MainTabs itself has Page -1; a tab control is not on one of its
    // own pages.
    if (row.Page >= 0) { EXPECT_EQ(PageOf(f.MainTabs, w), row.Page); }
    // Runs for rows outside the generator page as well, where -1 has to come back. This catches a
    // control that was put on an inner tab by mistake.
    EXPECT_EQ(PageOf(f.GenTabs, w), row.Inner);
    // A null Russian falls back to Text, so MapNameEdit must show "random_00" in both languages.
    // MapNameLabel has kOurs and is passed over here. The test against kOurs compares pointers and
    // not characters, so a row must use the constant itself and not a literal with the same
    // letters.
    if (row.Text && row.Russian != kOurs) { EXPECT_EQ(TextOf(w), row.Russian ? row.Russian : row.Text); }
    // QAbstractButton covers check boxes, radio buttons and push buttons. Plain push buttons are
    // not checkable and drop out here, so kTicked on such a row would have no effect.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
      EXPECT_EQ(b->isChecked(), (row.Flags & kTicked) != 0);
    }
    // Qt's isEnabled is also false when a parent is disabled. If a group were disabled at
    // start-up, its children would need kDisabled in their rows too.
    EXPECT_EQ(!w->isEnabled(), (row.Flags & kDisabled) != 0);
    if (std::string(row.Kind) != "page") {  // the tabs show one page at a time
      // Qt's isHidden reports the widget's own hidden state, not whether it can be seen. Controls
      // inside a hidden group therefore carry no kHidden: MapFormatPanel has the flag, while
      // FormatKvoRadio in it has none. FormatVrdRadio has it because it is hidden by itself.
      EXPECT_EQ(w->isHidden(), (row.Flags & kHidden) != 0);
    }
    // Matches horizontal and vertical scroll bars alike, so MountainLevelBar with the kind "vbar"
    // is covered. A scroll area is another class, and rows of that kind get no range check.
    if (auto* bar = qobject_cast<QScrollBar*>(w)) {
      // The limits are compared as well as the position because Qt clamps a value to its range: a
      // wrong limit can alter the position without an error.
      EXPECT_EQ(bar->minimum(), row.Range.Min);
      EXPECT_EQ(bar->maximum(), row.Range.Max);
      EXPECT_EQ(bar->value(), row.Range.Position);
      // A zero Page leaves the step free. StripesCountBar gives 10 and is compared, while
      // IslandsSizeBar stops at its position and is not.
      if (row.Range.Page) { EXPECT_EQ(bar->pageStep(), row.Range.Page); }
    }
    // The control must also be registered in the form's Controls. The last pass walks that list,
    // so an unregistered widget would otherwise escape the search for controls without a row.
    EXPECT_NE(std::find(f.Controls.begin(), f.Controls.end(), w), f.Controls.end());
  }
  // In English every control shows its English text.
  f.LangEnglishRadio->click();
  // Has to come after the first pass, since the click has replaced the start-up captions. Find
  // needs no null check here, because a missing control has already ended the test above.
  for (const TControlRow& row : kControls)
    if (row.Text && row.Text != kOurs) { EXPECT_EQ(TextOf(Find<QWidget>(row.Name)), row.Text) << row.Name; }
  // No control of these pages is missing from the table.
  for (QObject* o : f.Controls) {
    // Controls also holds objects that are not widgets, such as timers, for which the cast gives
    // null. Names ending in "Page" are skipped because the pages of GenTabs, such as GenMapPage,
    // appear in the table as containers and have no row of their own.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || o->objectName().endsWith("Page")) continue;
    // The table covers the contents of main tabs 0 and 1. For the other four it lists just the
    // page, so controls found there are not required to have a row.
    const int page = PageOf(f.MainTabs, w);
    if (page == 0 || page == 1) { EXPECT_TRUE(names.count(o->objectName().toStdString())) << o->objectName().toStdString(); }
  }
}

// Covers what the control table has no column for: tab captions, sizes, geometry, item counts and
// the order of Controls. Numbers here are pixels relative to the parent widget, apart from the
// counts and indexes.
TEST_F(GeneratorLayout, TheWindowHasItsCaptionSizeTabsAndObjects) {
  TMainForm& f = Open();
  // The form starts in Russian, so the language has to be switched before the caption and the tab
  // texts below are compared with English strings.
  f.LangEnglishRadio->click();
  EXPECT_EQ(f.Form->windowTitle().toStdString(), "K.V.O. map generator by Quillarn");
  EXPECT_EQ(f.Form->size(), QSize(661, 534));
  EXPECT_EQ(f.Form->font().pixelSize(), 12);
  // The position in this array is the tab index, and it matches the Page column of kControls: "Map
  // generator" is tab 1, the page where the generator rows are expected.
  const char* tabs[] = {"Greetings", "Map generator", "Map Viewer", "Map Converter", "Tilesets", "Cracks and Cheats"};
  // Fatal, so that the loop does not ask for tabs that are not there. The 6 appears again as the
  // loop limit and must change together with the array.
  ASSERT_EQ(f.MainTabs->count(), 6);
  for (int i = 0; i < 6; ++i) { EXPECT_EQ(f.MainTabs->tabText(i).toStdString(), tabs[i]); }
  // These indexes correspond to the Inner column of kControls: 0 for the map groups, 1 for the
  // effects and 2 for the options.
  const char* inner[] = {"Map", "Effects", "Options"};
  ASSERT_EQ(f.GenTabs->count(), 3);
  for (int i = 0; i < 3; ++i) { EXPECT_EQ(f.GenTabs->tabText(i).toStdString(), inner[i]); }
  // The window opens on the greetings although the generator is the larger page. The stacking test
  // below has to select tab 1 for this reason.
  EXPECT_EQ(f.MainTabs->currentIndex(), 0);
  EXPECT_EQ(f.GenTabs->currentIndex(), 0);
  EXPECT_EQ(f.GenLeftPanel->width(), 247);
  // One pixel more than the taller of the two groups inside it: CompilerGroup is 110 high and
  // PreviewGroup is 109.
  EXPECT_EQ(f.GenButtonsPanel->height(), 111);
  EXPECT_EQ(f.GreetingPanel->height(), 56);
  EXPECT_EQ(f.LanguagePanel->width(), 200);
  EXPECT_EQ(f.GenPreviewBox->geometry(), QRect(5, 5, 223, 223));
  // The two groups stand side by side. This one covers x from 0 to 188 and the next begins at 192,
  // which leaves 3 pixels between them. Changing its width means moving PreviewGroup.
  EXPECT_EQ(f.CompilerGroup->geometry(), QRect(0, 0, 189, 110));
  EXPECT_EQ(f.PreviewGroup->geometry(), QRect(192, 0, 193, 109));
  EXPECT_TRUE(f.InfoPanel->isReadOnly());
  EXPECT_EQ(f.JtWaterCombo->count(), 3);
  EXPECT_EQ(f.PreviewSizeCombo->count(), 7);
  // Index 6 is the last of the 7 entries. The control table expects the text "112x112 (1%)" for
  // this combo at start-up, so the two expectations have to be kept in step if an entry is added.
  EXPECT_EQ(f.PreviewSizeCombo->currentIndex(), 6);
  // The window-level objects come first, in their order.
  const char* objects[] = {"FolderDialog",     "TilesetPopup",       "PreviewRegenTimer", "MapViewTimer",
                           "FileDialog",       "PictureRepaintTimer", "StrokeSettleTimer", "ResizeTimer",
                           "FilePopup",        "PreviewDrawTimer",   "Render3DTimer",     "FpsFrameTimer",
                           "FpsClockTimer",    "GeneratorWaitTimer", "MainTabs"};
  // Fatal, because the loop below indexes Controls with the positions of this array. The list may
  // be longer, as the rest of the controls follow.
  ASSERT_GE(f.Controls.size(), std::size(objects));
  // Compares by position, so an object created earlier or later than listed fails even if it
  // exists. MainTabs closes the array and marks where the 14 objects before it end.
  for (size_t i = 0; i < std::size(objects); ++i) { EXPECT_EQ(f.Controls[i]->objectName().toStdString(), objects[i]); }
}

// Reads the settings of the timers without waiting for one to fire, so the intervals are checked
// exactly and the test does not depend on machine speed.
TEST_F(GeneratorLayout, TimersHaveTheirIntervalsAndOnlyTheFrameRateTimersRepeat) {
  TMainForm& f = Open();
  struct TTimerCase {
    QTimer* Timer;
    // In milliseconds, as QTimer counts them.
    int Interval;
    // The opposite of Qt's single-shot flag: true for a timer that goes on firing until it is
    // stopped, false for one that fires once per start.
    bool Periodic;
  } cases[] = {{f.PreviewRegenTimer, 100, false}, {f.MapViewTimer, 100, false},  {f.PictureRepaintTimer, 10, false},
               {f.StrokeSettleTimer, 500, false}, {f.ResizeTimer, 200, false},   {f.PreviewDrawTimer, 200, false},
               {f.Render3DTimer, 10, false},      {f.FpsFrameTimer, 1, true},    {f.FpsClockTimer, 10, true},
               {f.GeneratorWaitTimer, 100, false}};
  for (const TTimerCase& c : cases) {
    // Names the timer in a failure message; otherwise the cases that share an interval of 100 or
    // 200 could not be told apart.
    SCOPED_TRACE(c.Timer->objectName().toStdString());
    EXPECT_EQ(c.Timer->interval(), c.Interval);
    // A QTimer repeats unless told otherwise, so this catches a newly added timer whose
    // single-shot setting was forgotten.
    EXPECT_EQ(c.Timer->isSingleShot(), !c.Periodic);
  }
  // Starting a running timer changes nothing.
  f.ResizeTimer->start();
  // QTimer::start on a running timer stops it and starts it again, which gives a new timer id and
  // a full interval. The id is therefore a way to see a restart without waiting.
  const int id = f.ResizeTimer->timerId();
  TMainForm::StartTimer(f.ResizeTimer);
  // The same id shows that StartTimer left the running timer alone. With a restart, repeated calls
  // less than 200 ms apart would keep putting off the timeout of ResizeTimer; without it the first
  // deadline stands.
  EXPECT_EQ(f.ResizeTimer->timerId(), id);
}

// Reads the menus straight after opening, so the expected captions are those of the start-up
// language. Some of them mix Russian and English.
TEST_F(GeneratorLayout, PopupMenusHaveTheirItems) {
  TMainForm& f = Open();
  // Whole vectors are compared at the end, so an extra item, a missing one or a changed order
  // fails. A separator would count too, because Qt lists it among the actions.
  std::vector<std::string> tileset, file;
  for (QAction* a : f.TilesetPopup->actions()) tileset.push_back(a->text().toStdString());
  for (QAction* a : f.FilePopup->actions()) file.push_back(a->text().toStdString());
  EXPECT_EQ(tileset, (std::vector<std::string>{"Добавить(Add) Empty Tileset", "Убрать(Delete) Selected Tileset",
                                               "LoadPalitreFromCurKvoMap", "Cancel"}));
  // The expected first entry is Russian because nothing has switched the language before this
  // point.
  EXPECT_EQ(file, (std::vector<std::string>{"Удалить файл", "Cancel"}));
}

// Each template radio with the option group it shows and that group's
// height; the backup group is 12 pixels per listed source + 42.
struct TTemplateGroupCase {
  // Object name of a radio button in TemplateBox. It is clicked by name and also serves as the
  // failure label.
  const char* Radio;
  // Must be unique among the rows, since the click test expects each group to be visible for its
  // own row and hidden for the others.
  const char* Group;  // null: none
  // Height once the radio has been clicked, not the height at creation. StripesGroup, for example,
  // is 1 pixel high at start-up and 118 after its radio is clicked. Not read when Group is null.
  int Height;
};
// Needs one row per template with an option group; a group left out would not be checked for
// staying hidden. The backup height works out as 12 * 3 + 42 = 78 and depends on the click test
// saving three sources first. The row for the empty map has no group and so expects the groups of
// the other rows to be hidden.
const TTemplateGroupCase kTemplateGroups[] = {
    {"TemplateStripesRadio", "StripesGroup", 118},
    {"TemplateIslandsRadio", "IslandsGroup", 94},
    {"TemplateBilliardsRadio", "BilliardsGroup", 94},
    {"TemplateIslandsLakesRadio", "IslandsLakesGroup", 157},
    {"TemplateChessRadio", "ChessGroup", 58},
    {"TemplateSwampRadio", "SwampGroup", 111},
    {"TemplateSpiralRadio", "SpiralGroup", 148},
    {"TemplateIronCrossRadio", "IronCrossGroup", 121},
    {"TemplateSaveFileRadio", "SaveFileGroup", 63},
    {"TemplateLakeRadio", "LakeGroup", 82},
    {"TemplateWheelRadio", "WheelGroup", 180},
    {"TemplatePentagramRadio", "PentagramGroup", 58},
    {"TemplateArchipelagoRadio", "ArchipelagoGroup", 280},
    {"TemplateBackupRadio", "BackupGroup", 12 * 3 + 42},  // three sources listed
    {"TemplateEmptyRadio", nullptr, 0},
};

// Expected start state of one group box, a local counterpart to TTemplateGroupCase for groups that
// are measured without a click.
struct TGroupCase {
  // Looked up as a TGroupBox and not as a plain QWidget, because the toggle button is reached
  // through that class.
  const char* Group;
  // Height in pixels at start-up. It is compared for hidden groups as well, such as
  // WrxOptionsGroup with 118.
  int Height;
  const char* Toggle;  // caption of its toggle, null: it has none
  // The group's own hidden state. A group that is merely on a tab not being shown still counts as
  // not hidden.
  bool Hidden;
};

// Measures the form without a click, so the values are those the form has set up by itself.
TEST_F(GeneratorLayout, GroupsStartAtTheirHeightsWithTheirToggleCaptions) {
  Open();
  // The caption does not follow from the height: MapNameGroup is 61 pixels high with "V", just
  // like the 16-pixel groups. Both columns have to be kept up separately. WrxOptionsGroup also
  // makes up for the control table, where the text of its toggle button is left uncompared.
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
    // Fatal, since the next lines read through the pointer.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->height(), c.Height);
    EXPECT_EQ(g->isHidden(), c.Hidden);
    // Both branches check something: a caption demands a toggle button with that text, and null
    // demands that ToggleButton returns null. A group that gains a button must therefore gain a
    // caption here.
    if (c.Toggle) {
      ASSERT_NE(g->ToggleButton(), nullptr);
      EXPECT_EQ(g->ToggleButton()->text().toStdString(), c.Toggle);
      // The button is square, with kCaptionButtonSize for both sides. Using the shared constant
      // lets the size change without an edit here.
      EXPECT_EQ(g->ToggleButton()->size(), QSize(kCaptionButtonSize, kCaptionButtonSize));
      EXPECT_TRUE(g->ToggleButton()->font().bold());
    } else {
      EXPECT_EQ(g->ToggleButton(), nullptr);
    }
  }
  // The other template option groups stay hidden at their creation height.
  for (const TTemplateGroupCase& c : kTemplateGroups) {
    // The empty map has no group to look at. Iron Cross is the default template, so its group is
    // already open at 121 pixels and is covered by the case list above.
    if (!c.Group || std::string(c.Group) == "IronCrossGroup") continue;
    EXPECT_TRUE(Find<QWidget>(c.Group)->isHidden()) << c.Group;
    // The full height in kTemplateGroups is reached when the radio is clicked. A value above 1
    // here would mean that a template's group had been opened during start-up.
    EXPECT_EQ(Find<QWidget>(c.Group)->height(), 1) << c.Group;
  }
}

// A ticked radio alone does not prove that its click handler ran. After the ticks come the effects
// of the handlers: running timers, global settings and shown or hidden groups.
TEST_F(GeneratorLayout, TheDefaultRadiosAreSelectedAndTheirHandlersRan) {
  TMainForm& f = Open();
  // Twelve radios, the same ones that carry kTicked in the control table. A new radio set with a
  // default needs an entry in both places.
  for (QRadioButton* r : {f.MirrorOffRadio, f.PreviewJpgRadio, f.LangRussianRadio, f.VertexOptNoneRadio,
                          f.ReliefRandomRadio, f.TextureLargeRadio, f.FormatKvoRadio, f.RoughnessBeachRadio,
                          f.PaintLandRadio, f.TemplateIronCrossRadio, f.BeachHighRadio, f.BrushContinuousRadio})
    EXPECT_TRUE(r->isChecked()) << r->objectName().toStdString();
  // EffectClick and the vertex radio started their timers; the texture
  // radio set the texture size; the format radio hid both option groups;
  // the paint radio showed the land brushes only; Iron Cross shows its options.
  EXPECT_TRUE(f.PreviewRegenTimer->isActive());
  // Both timers are single-shot with an interval of 100 ms, so isActive is true just while the
  // timeout is pending. Running the event loop long enough before these lines would let them fire
  // and turn the result to false.
  EXPECT_TRUE(f.GeneratorWaitTimer->isActive());
  // Value expected while TextureLargeRadio is ticked. It is read from the global settings because
  // the radio's own state says nothing about what was stored.
  EXPECT_EQ(Globals.Preview3D.D3DTextureTiles, 4);
  // Zero belongs to VertexOptNoneRadio, the choice without optimization.
  EXPECT_EQ(Globals.Preview3D.D3DVertexOptimization, 0);
  // FormatKvoRadio is the ticked format, and neither the WRX options nor the JT options belong to
  // it, so both groups have to be out of the way.
  EXPECT_TRUE(f.WrxOptionsGroup->isHidden());
  EXPECT_TRUE(f.JtOptionsGroup->isHidden());
  // The two brush groups go with the two paint radios. Land is ticked, so the land brushes are
  // showing and the mountain brushes are not; checking both catches a handler that shows one but
  // forgets to hide the other.
  EXPECT_FALSE(f.LandBrushGroup->isHidden());
  EXPECT_TRUE(f.MountainBrushGroup->isHidden());
  // Checked by the group's own state, since the generator page is not the current tab at this
  // point.
  EXPECT_FALSE(f.IronCrossGroup->isHidden());
  // The number stored while LangRussianRadio is ticked, in line with the Russian start-up captions
  // in the control table.
  EXPECT_EQ(Globals.Lang, 1);
  // No other timer runs before the message loop.
  for (QTimer* t : f.Timers())
    if (t != f.PreviewRegenTimer && t != f.GeneratorWaitTimer) { EXPECT_FALSE(t->isActive()) << t->objectName().toStdString(); }
}

// Selecting one template and clearing the others is the work of the click path. Setting a tick
// directly leaves the others as they are, so code that ticks a template radio without a click must
// clear the rest itself.
TEST_F(GeneratorLayout, TemplateRadiosSelectOnClickAndMayBeTickedTogether) {
  TMainForm& f = Open();
  // Chosen because it is not the default: the click has to clear Iron Cross and swap the option
  // groups.
  f.TemplateSpiralRadio->click();
  // TemplateRadios yields entries holding a pointer to a member of the form. Applying it to f
  // gives the button, and comparing that pointer with the clicked one gives the expected tick,
  // true for the spiral and false for the rest.
  for (const TTemplateRadio& r : TemplateRadios())
    EXPECT_EQ((f.*(r.Radio))->isChecked(), f.*(r.Radio) == f.TemplateSpiralRadio);
  // The click has to open the new group and set its height as well as hide the old one. The 148 is
  // the same number as in kTemplateGroups and changes with it.
  EXPECT_FALSE(f.SpiralGroup->isHidden());
  EXPECT_EQ(f.SpiralGroup->height(), 148);
  EXPECT_TRUE(f.IronCrossGroup->isHidden());
  f.TemplateSpiralRadio->click();  // a click on the selected one keeps it
  // Outside an exclusive group, a checkable Qt button flips its state on a click, so a second
  // click would leave no template selected. The form has to keep the tick.
  EXPECT_TRUE(f.TemplateSpiralRadio->isChecked());
  SetTicked(f.TemplateChessRadio, true);
  // Qt makes sibling radio buttons exclude each other by default, and both of these sit in
  // TemplateBox. Two ticks at once are possible only with that behaviour off; switching it on
  // would clear the spiral here.
  EXPECT_TRUE(f.TemplateSpiralRadio->isChecked());
  EXPECT_TRUE(f.TemplateChessRadio->isChecked());
}

// Clicks through the templates on one open form, so each step also proves that the group of the
// step before has been hidden again. The final row, the empty map, has to leave all groups hidden.
TEST_F(GeneratorLayout, EachTemplateRadioShowsOnlyItsOptionGroupAtItsHeight) {
  Open();
  // Has to run before the loop, so that the backup radio finds the sources when it is clicked.
  // Three saves give 12 * 3 + 42 = 78 pixels, the height in the table; another number of saves
  // would need another factor there. The check is fatal, as a failed save would make that height
  // wrong.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(SaveMapSource(*Globals.Generator, Dir.Path(), ""), "");  // listed by the backup radio
  for (const TTemplateGroupCase& c : kTemplateGroups) {
    SCOPED_TRACE(c.Radio);
    // A real click and not a set tick, because the click handler is what shows the group and sets
    // its height.
    Find<QRadioButton>(c.Radio)->click();
    // The inner loop goes over the same array for each click, so a group left open by mistake is
    // reported by name together with the radio that was clicked.
    for (const TTemplateGroupCase& g : kTemplateGroups) {
      // The empty map's row has no group name, so there is nothing to find.
      if (!g.Group) continue;
      QWidget* group = Find<QWidget>(g.Group);
      // Compares the addresses of the rows, which tells whether both loops stand on the same
      // entry. This works because both loop variables are references into kTemplateGroups; as
      // copies they would have different addresses and each group would be expected hidden.
      EXPECT_EQ(group->isHidden(), &g != &c) << g.Group;
      // Only the open group is measured. The others are hidden, and their height depends on
      // whether they were opened earlier in the loop.
      if (&g == &c) { EXPECT_EQ(group->height(), g.Height); }
    }
  }
}

// The expected positions are running sums of the heights above a group, so a changed start height
// in the groups test shifts the numbers below it here as well.
TEST_F(GeneratorLayout, GroupsStackInOrderAndHiddenOnesTakeNoSpace) {
  TMainForm& f = Open();
  // Qt lays out widgets when they are shown, so the form has to be visible before positions mean
  // anything.
  f.Form->show();
  f.GenTabs->setCurrentIndex(0);
  // The generator tab must be current, or its page stays hidden and is not laid out. The inner tab
  // is set to 0 so that the map groups are on show.
  f.MainTabs->setCurrentIndex(1);
  // Lets pending events run, so that the layout is done before geometry is read. It is needed
  // again after the later changes to heights and visibility.
  Pump();
  // The position is relative to the parent, so values can be compared between groups in the same
  // box but not between different boxes.
  auto y = [](QWidget* w) { return w->geometry().y(); };
  EXPECT_EQ(y(f.MapNameGroup), 0);
  // MapNameGroup starts at 0 and is 61 high. WrxOptionsGroup comes next but adds nothing while
  // hidden, although its height is 118.
  EXPECT_EQ(y(f.GenTilesetGroup), 61);  // the WRX and clone groups are hidden
  // 61 plus the 16 pixels of the tileset group. The next three follow the same step of 16: 93, 109
  // and 125.
  EXPECT_EQ(y(f.BeachQualityGroup), 77);
  EXPECT_EQ(y(f.ObstaclesGroup), 93);
  EXPECT_EQ(y(f.RoughnessGroup), 109);
  EXPECT_EQ(y(f.TemplateGroup), 125);
  // Changes one group in the middle of the stack. The groups above it must stay put and those
  // below must move down.
  SetControlHeight(f.GenTilesetGroup, 184);
  // Shown directly, without choosing the JT format, so that just the stacking is tested and not
  // the format handler.
  f.JtOptionsGroup->show();
  Pump();
  // The group takes its place between the name group and the tilesets instead of going to the end,
  // so the stack keeps its order whenever a hidden group appears.
  EXPECT_EQ(y(f.JtOptionsGroup), 61);
  EXPECT_EQ(y(f.GenTilesetGroup), 77);
  // The tilesets now begin at 77, which is 61 plus the 16 pixels of the JT group, and are 184
  // high, so the next group starts at 261.
  EXPECT_EQ(y(f.BeachQualityGroup), 77 + 184);
  // The 48 stands for the beach, obstacle and relief groups at 16 pixels each, which gives 309.
  // Adding the template group's own 149 makes 458, the least height the scroll content needs to
  // reach its bottom edge.
  EXPECT_EQ(y(f.TemplateGroup), 77 + 184 + 48);
  // The scroll box's content grows with the groups.
  EXPECT_GE(f.GenMapBox->widget()->height(), 77 + 184 + 48 + 149);
  // Inside the template box: the beach panel, the radios, then Iron Cross.
  EXPECT_EQ(y(f.TemplateEmptyRadio), 17);
  // Radios are 13 pixels apart. Swamp is the fifteenth and last, with 14 above it, so it lies at
  // 17 + 182 = 199.
  EXPECT_EQ(y(f.TemplateSwampRadio), 17 + 14 * 13);
  // Directly below the fifteen radios, at 17 + 195 = 212. The other option groups share the same
  // box but are hidden and take no room, which is why the open group follows the radios at once.
  EXPECT_EQ(y(f.IronCrossGroup), 17 + 15 * 13);
}

}  // namespace
