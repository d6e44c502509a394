// The map viewer, map converter, tilesets and comparison pages as the window
// builds them: every control by name with its kind, container, page, text,
// range and start state; the docking and sizes the layout gives; the group
// heights, toggles and folding; the paint boxes' events; the popup menus and
// the editable tileset labels.
#include <QKeyEvent>
#include <QMenu>
#include <set>

#include "mainwindow/qt/ControlReadouts.h"
#include "mainwindow/qt/MainWindowFixture.h"

namespace {

// One row is what a control must be right after the window opens. Rows stand in creation order and
// the table test checks that order, so a new row goes where its control is made, not beside its
// neighbour on the page. kOurs is recognised by its address, so a string with the same content
// would not do.
struct TControlRow {
  // Find looks the control up by this name, and the same name proves that a control has a row, so
  // renaming a control means renaming it here as well.
  const char* Name;
  // Compared with the word KindOf gives. Which further checks apply depends on the widget's real
  // class, not on this word: ticks for checkable buttons, ranges for scroll bars.
  const char* Kind;
  // For a control inside a scroll box this is the scroll box itself, as CustomFormatBox is for
  // AttachedFilesGroup, and not the content widget that lies between them.
  const char* Container;
  // Null drops both text checks, whatever Russian holds. kOurs drops the English check alone:
  // CfgNameLabel has it here and must still read "Имя файла" at start-up.
  const char* Text;     // in English; null or kOurs: not compared
  // The window starts in Russian. ViewScaleGroup must first read "Масштаб" and "Scale" after the
  // switch. A null, as for CaptureXLabel, demands the same text both times, so it also states that
  // the language leaves the text alone.
  const char* Russian;  // at start-up; null: the English text, kOurs: not compared
  // The tab index, from 2 for the map viewer to 5 for the comparison, in the same numbering that
  // ShowPage takes.
  int Page;          // main tab page
  // Disabled means the effective state, so children of a disabled group carry the flag too, as
  // ColourFromEdit does. Hidden means the control's own state, so AttachedFilesList has no flag
  // although its group is hidden.
  uint8_t Flags = 0;
  // ViewScaleBar's {3, 64, 4} stands for minimum 3, maximum 64 and value 4, with the page step
  // left at zero and so not compared. The first three numbers are compared even when they are
  // zero.
  TRange Range{};    // bars: Min, Max, Position, Page (0: not compared)
};

// clang-format off
const TControlRow kControls[] = {
  // map viewer
  {"ViewerLeftPanel", "panel", "ViewerPage", "", nullptr, 2},
  {"ViewScaleGroup", "group", "ViewerLeftPanel", "Scale", "Масштаб", 2},
  {"ViewScaleHelpButton", "button", "ViewScaleGroup", "?", nullptr, 2},
  {"ViewScaleBar", "bar", "ViewScaleGroup", nullptr, nullptr, 2, 0, {3, 64, 4}},
  {"ViewScale50Button", "button", "ViewScaleGroup", "50% scale", kOurs, 2},
  {"ViewScale100Button", "button", "ViewScaleGroup", "100% scale", kOurs, 2},
  {"CaptureGroup", "group", "ViewerLeftPanel", "Load obtacle", "Создать препятствие", 2},
  {"CaptureHelpButton", "button", "CaptureGroup", "?", nullptr, 2},
  {"CaptureWidthEdit", "edit", "CaptureGroup", "2", nullptr, 2},
  {"CaptureHeightEdit", "edit", "CaptureGroup", "2", nullptr, 2},
  {"CaptureSizeLabel", "label", "CaptureGroup", "Size", kOurs, 2},
  {"CaptureXLabel", "label", "CaptureGroup", "x", nullptr, 2},
  {"CaptureCellLabel", "label", "CaptureGroup", "", nullptr, 2},
  {"CaptureCornerButton", "button", "CaptureGroup", "Set Left Up Corner", "Указать левый верх", 2},
  {"ShowPassCheck", "check", "ViewerLeftPanel", "Show passability", kOurs, 2},
  {"PassEditGroup", "group", "ViewerLeftPanel", "Set passability", "Изменить проходимость", 2},
  {"PassEditHelpButton", "button", "PassEditGroup", "?", nullptr, 2},
  {"PassSimilarCheck", "check", "PassEditGroup", "Set similar", kOurs, 2},
  {"PassCurrentCheck", "check", "PassEditGroup", "Set current", kOurs, 2},
  {"PassLandRadio", "radio", "PassEditGroup", "Set Land pass", kOurs, 2, kTicked},
  {"PassWaterRadio", "radio", "PassEditGroup", "Set Water pass", kOurs, 2},
  {"PassCoastRadio", "radio", "PassEditGroup", "Set Coast pass", kOurs, 2},
  {"PassBlockedRadio", "radio", "PassEditGroup", "Set Unpassable", kOurs, 2},
  {"PassSaveButton", "button", "PassEditGroup", "Update map file", "Обновить карту", 2},
  {"ViewerPreviewPanel", "panel", "ViewerLeftPanel", "", nullptr, 2},
  {"ViewerPreviewButton", "button", "ViewerPreviewPanel", "prv", nullptr, 2},
  {"ViewerPreviewHelpButton", "button", "ViewerPreviewPanel", "?", nullptr, 2},
  {"ViewerBox", "paint", "ViewerPage", nullptr, nullptr, 2},
  // map converter: folder, file list, convert, preview, additionals
  {"MapDirPanel", "panel", "ConverterPage", "", nullptr, 3},
  {"MapDirLabel", "label", "MapDirPanel", "Map directory", "Местонахождение карт КВО1", 3},
  {"MapDirBrowseButton", "button", "MapDirPanel", "Browse...", kOurs, 3},
  {"MapDirPathPanel", "panel", "MapDirPanel", "", nullptr, 3},
  {"ConvListPanel", "panel", "ConverterPage", "", nullptr, 3},
  {"MapListHeadPanel", "panel", "ConvListPanel", "", nullptr, 3},
  {"MapListLabel", "label", "MapListHeadPanel", "Map files", kOurs, 3},
  {"MapListHeadHelpButton", "button", "MapListHeadPanel", "?", nullptr, 3},
  {"MapListView", "listview", "ConvListPanel", nullptr, nullptr, 3},
  {"ConvMiddlePanel", "panel", "ConverterPage", "", nullptr, 3},
  {"ConvertGroup", "group", "ConvMiddlePanel", "Convert", "Направление преобразования", 3},
  {"ConvertModePanel", "panel", "ConvertGroup", "", nullptr, 3},
  {"ConvVrdCheck", "check", "ConvertModePanel", "K.V.O. -> VRD карта", nullptr, 3},
  {"ConvCustomCheck", "check", "ConvertModePanel", "K.V.O. -> Custom format", kOurs, 3, kTicked},
  {"ConvWrxCustomCheck", "check", "ConvertModePanel", "WRX -> Ручные настройки", nullptr, 3},
  {"ConvertButton", "button", "ConvertGroup", "Convert map", kOurs, 3},
  {"ConvPreviewGroup", "group", "ConvMiddlePanel", "Preview", "Карта", 3},
  {"ConvPreviewBox", "paint", "ConvPreviewGroup", nullptr, nullptr, 3},
  {"ConvExtraGroup", "group", "ConvMiddlePanel", "Additionals", "Дополнительно", 3},
  {"MoveMapsCheck", "check", "ConvExtraGroup", "Move processed maps in SubDirectory", "Переложить файлы карт в ПОДдиректорию", 3},
  {"MoveMapsDirEdit", "edit", "ConvExtraGroup", "KvoMaps\\", nullptr, 3},
  // map converter: WRX information and the custom format
  {"ConvRightPanel", "panel", "ConverterPage", "", nullptr, 3},
  {"WrxInfoBox", "richedit", "ConvRightPanel", nullptr, nullptr, 3, kHidden},
  {"CustomFormatGroup", "group", "ConvRightPanel", "Custom format", "Ручные настройки", 3},
  {"CustomFormatHelpButton", "button", "CustomFormatGroup", "?", nullptr, 3},
  {"CustomFormatBox", "scroll", "CustomFormatGroup", nullptr, nullptr, 3},
  {"AttachedFilesGroup", "group", "CustomFormatBox", "Attached files", "Вложенные файлы", 3, kHidden},
  {"AttachedFilesHelpButton", "button", "AttachedFilesGroup", "?", nullptr, 3},
  {"AttachedFilesList", "listbox", "AttachedFilesGroup", nullptr, nullptr, 3},
  {"AttachExtractButton", "button", "AttachedFilesGroup", "Extract", kOurs, 3},
  {"AttachRemoveButton", "button", "AttachedFilesGroup", "Remove", kOurs, 3, kDisabled},
  {"WrxExtractGroup", "group", "CustomFormatBox", "WRX->KVO extraction", nullptr, 3, kHidden},
  {"WrxMapList", "listbox", "WrxExtractGroup", nullptr, nullptr, 3},
  {"WrxExtractButton", "button", "WrxExtractGroup", "Extract selected map as K.V.O.", nullptr, 3},
  {"SpritesOutGroup", "group", "CustomFormatBox", "Process Sprites", "Спрайты", 3},
  {"SpritesDatCheck", "check", "SpritesOutGroup", "Save as Dat", kOurs, 3},
  {"SpritesBmpCheck", "check", "SpritesOutGroup", "Save as BMP", kOurs, 3},
  {"SpritesPngCheck", "check", "SpritesOutGroup", "Save as PNG", kOurs, 3, kTicked},
  {"SpritesGridCheck", "check", "SpritesOutGroup", "Split sprites by grid", kOurs, 3},
  {"SpritesGridPanel", "panel", "SpritesOutGroup", "", nullptr, 3},
  {"SpritesGridWidthLabel", "label", "SpritesGridPanel", "Width", "Ширина картинки", 3},
  {"SpritesGridWidthEdit", "edit", "SpritesGridPanel", "10", nullptr, 3},
  {"SpritesGridUnitLabel", "label", "SpritesGridPanel", "Sprites", kOurs, 3},
  {"MapBmpCheck", "check", "SpritesOutGroup", "Save as Single Bitmap", kOurs, 3},
  {"MapPngCheck", "check", "SpritesOutGroup", "Save as Single PNG", kOurs, 3},
  {"SpritesNamePanel", "panel", "SpritesOutGroup", "", nullptr, 3},
  {"SpritesNameLabel", "label", "SpritesNamePanel", "Filename", kOurs, 3},
  {"SpritesNameEdit", "edit", "SpritesNamePanel", "", nullptr, 3},
  {"MapPictureStepPanel", "panel", "SpritesOutGroup", "", nullptr, 3},
  {"MapPictureStepLowLabel", "label", "MapPictureStepPanel", "Size Min", nullptr, 3},
  {"MapPictureStepBar", "bar", "MapPictureStepPanel", nullptr, nullptr, 3, 0, {1, 64, 60}},
  {"MapPictureStepHighLabel", "label", "MapPictureStepPanel", "Max", nullptr, 3},
  {"MapJpegCheck", "check", "SpritesOutGroup", "Save as single Jpeg", kOurs, 3},
  {"MapJpegQualityPanel", "panel", "SpritesOutGroup", "", nullptr, 3},
  {"MapJpegQualityLowLabel", "label", "MapJpegQualityPanel", "Jpg Quality Min", nullptr, 3},
  {"MapJpegQualityBar", "bar", "MapJpegQualityPanel", nullptr, nullptr, 3, 0, {10, 100, 75}},
  {"MapJpegQualityHighLabel", "label", "MapJpegQualityPanel", "Max", nullptr, 3},
  {"HeaderOutGroup", "group", "CustomFormatBox", "Process Map Header", "Заголовок", 3},
  {"HeaderDatCheck", "check", "HeaderOutGroup", "Save as Dat", kOurs, 3},
  {"HeaderNameLabel", "label", "HeaderOutGroup", "Filename", kOurs, 3},
  {"HeaderNameEdit", "edit", "HeaderOutGroup", "", nullptr, 3},
  {"CellsOutGroup", "group", "CustomFormatBox", "Process Map Data", "Индексы клеток (сама карта)", 3},
  {"CellsDatCheck", "check", "CellsOutGroup", "Save as Dat", kOurs, 3},
  {"CellsTxtCheck", "check", "CellsOutGroup", "Save as TXT", kOurs, 3},
  {"CellsNameLabel", "label", "CellsOutGroup", "Filename", kOurs, 3},
  {"CellsNameEdit", "edit", "CellsOutGroup", "E", nullptr, 3},
  {"MinimapOutGroup", "group", "CustomFormatBox", "Process Minimap", "Миникарта", 3},
  {"MinimapDatCheck", "check", "MinimapOutGroup", "Save as Dat", kOurs, 3},
  {"MinimapBmpCheck", "check", "MinimapOutGroup", "Save as BMP", kOurs, 3},
  {"MinimapPngCheck", "check", "MinimapOutGroup", "Save as PNG", kOurs, 3},
  {"MinimapNameLabel", "label", "MinimapOutGroup", "Filename", kOurs, 3},
  {"MinimapNameEdit", "edit", "MinimapOutGroup", "", nullptr, 3},
  {"PassOutGroup", "group", "CustomFormatBox", "Process Passtable", "Таблица проходимости", 3},
  {"PassDatCheck", "check", "PassOutGroup", "Save as Dat", kOurs, 3},
  {"PassNameLabel", "label", "PassOutGroup", "Filename", kOurs, 3},
  {"PassNameEdit", "edit", "PassOutGroup", "", nullptr, 3},
  {"PaletteOutGroup", "group", "CustomFormatBox", "Палитра", nullptr, 3},
  {"PalettePalCheck", "check", "PaletteOutGroup", "Save as Pal (RGB)", kOurs, 3},
  {"PaletteNameLabel", "label", "PaletteOutGroup", "Имя файла", nullptr, 3},
  {"PaletteNameEdit", "edit", "PaletteOutGroup", "", nullptr, 3},
  {"CfgOutGroup", "group", "CustomFormatBox", "VRD cfg file", "VRD cfg - файл", 3},
  {"CfgCheck", "check", "CfgOutGroup", "Generate", kOurs, 3},
  {"CfgNameLabel", "label", "CfgOutGroup", kOurs, "Имя файла", 3},  // whether it follows the language is ours
  {"CfgNameEdit", "edit", "CfgOutGroup", "", nullptr, 3},
  {"NameSuffixGroup", "group", "CustomFormatBox", "Map converter. Filename modifier.", "Конвертер карт. Форматы имен", 3},
  {"NameSuffixHelpButton", "button", "NameSuffixGroup", "?", nullptr, 3},
  {"MinimapSuffixLabel", "label", "NameSuffixGroup", "Minimap. <Map name>", kOurs, 3},
  {"MinimapSuffixEdit", "edit", "NameSuffixGroup", ".minimap", nullptr, 3},
  {"CellsSuffixLabel", "label", "NameSuffixGroup", "Map data. <Map name>", kOurs, 3},
  {"CellsSuffixEdit", "edit", "NameSuffixGroup", ".map", nullptr, 3},
  {"SpritesSuffixLabel", "label", "NameSuffixGroup", "Map tiles. <Map name>", kOurs, 3},
  {"SpritesSuffixEdit", "edit", "NameSuffixGroup", ".sprites", nullptr, 3},
  {"HeaderSuffixLabel", "label", "NameSuffixGroup", "Header. <Map name>", kOurs, 3},
  {"HeaderSuffixEdit", "edit", "NameSuffixGroup", ".header", nullptr, 3},
  {"PassSuffixLabel", "label", "NameSuffixGroup", "Passtable. <Map name>", kOurs, 3},
  {"PassSuffixEdit", "edit", "NameSuffixGroup", ".passtable", nullptr, 3},
  {"PaletteSuffixLabel", "label", "NameSuffixGroup", "Palette (RGB). <Map name>.", kOurs, 3},
  {"PaletteSuffixEdit", "edit", "NameSuffixGroup", ".palette", nullptr, 3},
  // tilesets: map sprites and the tileset list
  {"TilesetLeftPanel", "panel", "TilesetsPage", "", nullptr, 4},
  {"MapSpritesGroup", "group", "TilesetLeftPanel", "Current map sprites.", "Текущая карта. Выберите спрайт", 4},
  {"MapSpritesHelpButton", "button", "MapSpritesGroup", "?", nullptr, 4},
  {"ShowSpritesCheck", "check", "MapSpritesGroup", "Show sprites", nullptr, 4},
  {"MapSpritesScroll", "scroll", "MapSpritesGroup", nullptr, nullptr, 4},
  {"MapSpritesBox", "paint", "MapSpritesScroll", nullptr, nullptr, 4},
  {"TilesetsGroup", "group", "TilesetLeftPanel", "Tilesets", "Базы спрайтов", 4},
  {"TilesetsHelpButton", "button", "TilesetsGroup", "?", nullptr, 4},
  {"TilesetList", "listview", "TilesetsGroup", nullptr, nullptr, 4},
  {"TilesetSpritesScroll", "scroll", "TilesetsGroup", nullptr, nullptr, 4},
  {"TilesetSpritesBox", "paint", "TilesetSpritesScroll", nullptr, nullptr, 4},
  {"TilesetToolsBox", "scroll", "TilesetsPage", nullptr, nullptr, 4},
  // tilesets: sprite editor
  {"SpriteEditorGroup", "group", "TilesetToolsBox", "Color statistic in sprite. Sprite editor.", "Статистика. Количество цветов в спрайтах. Редактор спрайта.", 4},
  {"SpriteEditorToggleButton", "button", "SpriteEditorGroup", "V", nullptr, 4},
  {"SpriteEditorHelpButton", "button", "SpriteEditorGroup", "?", nullptr, 4},
  {"SpriteNumberLabel", "label", "SpriteEditorGroup", "Sprite #", kOurs, 4},
  {"SpriteNumberEdit", "edit", "SpriteEditorGroup", "0", nullptr, 4},
  {"SpriteCountButton", "button", "SpriteEditorGroup", "Calc", kOurs, 4},
  {"TechDemoButton", "button", "SpriteEditorGroup", "TechnoDemo", kOurs, 4},
  {"SpriteColourList", "listview", "SpriteEditorGroup", nullptr, nullptr, 4},
  {"RemoveWaterButton", "button", "SpriteEditorGroup", "Remove water", kOurs, 4},
  {"RemoveAnimationButton", "button", "SpriteEditorGroup", "Удалить анимацию", nullptr, 4},
  {"RemoveLandButton", "button", "SpriteEditorGroup", "Remove land", kOurs, 4},
  {"RemoveColourButton", "button", "SpriteEditorGroup", "Remove current color", kOurs, 4},
  {"SpriteSourceLabel", "label", "SpriteEditorGroup", "Current sprite", "Исходный спрайт", 4},
  {"SpriteEditBox", "paint", "SpriteEditorGroup", nullptr, nullptr, 4},
  {"SpriteBmpButton", "button", "SpriteEditorGroup", "Save to file", kOurs, 4},
  {"SpritePcxButton", "button", "SpriteEditorGroup", "Pcx в файл", nullptr, 4},
  {"MixColoursLabel", "label", "SpriteEditorGroup", "Mixed Colors", kOurs, 4},
  {"MixPreviewBox", "paint", "SpriteEditorGroup", nullptr, nullptr, 4},
  {"CurrentColourLabel", "label", "SpriteEditorGroup", "CurColor", kOurs, 4},
  {"ColourIndexEdit", "edit", "SpriteEditorGroup", "EditBox20", nullptr, 4},
  {"MixRandomizeButton", "button", "SpriteEditorGroup", "Randomize", "Генерить", 4},
  {"NoAnimateCheck", "check", "SpriteEditorGroup", "No Animate", nullptr, 4},
  {"SpriteClassGroup", "group", "SpriteEditorGroup", "", nullptr, 4},
  {"ClassWaterRadio", "radio", "SpriteClassGroup", "Water", kOurs, 4},
  {"ClassBeachRadio", "radio", "SpriteClassGroup", "Beach", kOurs, 4},
  {"ClassLandRadio", "radio", "SpriteClassGroup", "Land", kOurs, 4},
  {"ClassMountainRadio", "radio", "SpriteClassGroup", "Mount", kOurs, 4, kDisabled},
  {"ClassBlackBeachRadio", "radio", "SpriteClassGroup", "ЧБерег", nullptr, 4},
  {"ClassGreenBeachRadio", "radio", "SpriteClassGroup", "ЗБерег", nullptr, 4},
  {"SpriteToTilesetButton", "button", "SpriteEditorGroup", "Sprite to Tileset", kOurs, 4},
  {"MixToTilesetButton", "button", "SpriteEditorGroup", "MixColors to Tileset", kOurs, 4},
  {"ColourToTilesetButton", "button", "SpriteEditorGroup", "Color as new sprite", kOurs, 4},
  {"ColourToLastButton", "button", "SpriteEditorGroup", "Add color to last sprite", kOurs, 4},
  {"SaveTilesetButton", "button", "SpriteEditorGroup", "Save Tileset", nullptr, 4},
  {"ColourReplaceGroup", "group", "SpriteEditorGroup", "Palette", nullptr, 4, kDisabled},
  {"ColourFromEdit", "edit", "ColourReplaceGroup", "0", nullptr, 4, kDisabled},
  {"ColourReplaceArrowLabel", "label", "ColourReplaceGroup", "->", nullptr, 4, kDisabled},
  {"ColourToEdit", "edit", "ColourReplaceGroup", "0", nullptr, 4, kDisabled},
  {"ColourReplaceButton", "button", "ColourReplaceGroup", "Change color", nullptr, 4, kDisabled},
  {"SpriteCursorLabel", "label", "SpriteEditorGroup", "Label17", nullptr, 4},
  // tilesets: sprite generator
  {"SpriteGenGroup", "group", "TilesetToolsBox", "Sprite Generator", "Генератор спрайтов", 4},
  {"SpriteGenToggleButton", "button", "SpriteGenGroup", "V", nullptr, 4},
  {"SpriteGenHelpButton", "button", "SpriteGenGroup", "?", nullptr, 4},
  {"MaketGroup", "group", "SpriteGenGroup", "", nullptr, 4},
  {"MaketLabel", "label", "MaketGroup", "MAKET", nullptr, 4},
  {"MaketBox", "paint", "MaketGroup", nullptr, nullptr, 4},
  {"MaketLayer1Label", "label", "MaketGroup", "L1", nullptr, 4},
  {"MaketLayer1Box", "paint", "MaketGroup", nullptr, nullptr, 4},
  {"MaketLayer2Label", "label", "MaketGroup", "L2", nullptr, 4},
  {"MaketLayer2Box", "paint", "MaketGroup", nullptr, nullptr, 4},
  {"MaketLayer3Label", "label", "MaketGroup", "L3", nullptr, 4},
  {"MaketLayer3Box", "paint", "MaketGroup", nullptr, nullptr, 4},
  {"MaketLayer4Label", "label", "MaketGroup", "L4", nullptr, 4},
  {"MaketLayer4Box", "paint", "MaketGroup", nullptr, nullptr, 4},
  {"MaketLayer5Label", "label", "MaketGroup", "L5", nullptr, 4},
  {"MaketLayer5Box", "paint", "MaketGroup", nullptr, nullptr, 4},
  {"MaketResultLabel", "label", "MaketGroup", "Result", nullptr, 4},
  {"MaketResultBox", "paint", "MaketGroup", nullptr, nullptr, 4},
  {"MaketInfoLabel", "label", "MaketGroup", nullptr, nullptr, 4},
  // tilesets: palette statistics
  {"PaletteStatGroup", "group", "TilesetToolsBox", "Map color palitre statistic", "Статистика. Цвета в карте", 4},
  {"PaletteStatToggleButton", "button", "PaletteStatGroup", "V", nullptr, 4},
  {"PaletteStatHelpButton", "button", "PaletteStatGroup", "?", nullptr, 4},
  {"PaletteStatPanel", "panel", "PaletteStatGroup", "", nullptr, 4},
  {"PaletteCountButton", "button", "PaletteStatPanel", "Calculate", kOurs, 4},
  {"PaletteCheckButton", "button", "PaletteStatPanel", "Check for optimization", "Сколько палитр влезет?", 4},
  {"EqualColoursButton", "button", "PaletteStatPanel", "EqCollBmps", nullptr, 4},
  {"PaletteStatList", "listview", "PaletteStatGroup", nullptr, nullptr, 4},
  // tilesets: obstacle editor
  {"ObstacleEditorGroup", "group", "TilesetToolsBox", "Obtacle editor", "Редактор препятствий", 4},
  {"ObstacleEditorToggleButton", "button", "ObstacleEditorGroup", "V", nullptr, 4},
  {"ObstacleEditorHelpButton", "button", "ObstacleEditorGroup", "?", nullptr, 4},
  {"ObstacleEditorPanel", "panel", "ObstacleEditorGroup", "", nullptr, 4},
  {"ObstacleWidthLabel", "label", "ObstacleEditorPanel", "Width", kOurs, 4},
  {"ObstacleWidthEdit", "edit", "ObstacleEditorPanel", "5", nullptr, 4},
  {"ObstacleHeightLabel", "label", "ObstacleEditorPanel", "Heigth", kOurs, 4},
  {"ObstacleHeightEdit", "edit", "ObstacleEditorPanel", "5", nullptr, 4},
  {"ObstacleClearButton", "button", "ObstacleEditorPanel", "Clear/Create", kOurs, 4},
  {"ObstacleToTilesetButton", "button", "ObstacleEditorPanel", "Save to curent tileset", "В базу", 4},
  {"ObstacleUpButton", "button", "ObstacleEditorPanel", "^", nullptr, 4},
  {"ObstacleDownButton", "button", "ObstacleEditorPanel", "v", nullptr, 4},
  {"ObstacleLeftButton", "button", "ObstacleEditorPanel", "<", nullptr, 4},
  {"ObstacleRightButton", "button", "ObstacleEditorPanel", ">", nullptr, 4},
  {"ObstacleSaveTilesetButton", "button", "ObstacleEditorPanel", "Save Tileset", nullptr, 4},
  {"ObstacleBmpButton", "button", "ObstacleEditorPanel", "SaveToFile", nullptr, 4},
  {"ObstacleRemoveLandButton", "button", "ObstacleEditorPanel", "Remove Land", nullptr, 4, kHidden},
  {"ObstacleShowPassCheck", "check", "ObstacleEditorPanel", "Show passability", kOurs, 4},
  {"ObstacleBlockedCheck", "check", "ObstacleEditorPanel", "Set \"non passable\"", nullptr, 4},
  {"ObstacleLandPassCheck", "check", "ObstacleEditorPanel", "Set \"passable as land\"", nullptr, 4},
  {"ObstacleEditScroll", "scroll", "ObstacleEditorGroup", nullptr, nullptr, 4},
  {"ObstacleEditBox", "paint", "ObstacleEditScroll", nullptr, nullptr, 4},
  // tilesets: picture loading
  {"PictureGroup", "group", "TilesetToolsBox", "Picture loading", "Загрузка картинок", 4},
  {"PictureToggleButton", "button", "PictureGroup", "V", nullptr, 4},
  {"PictureHelpButton", "button", "PictureGroup", "?", nullptr, 4},
  {"PicturePanel", "panel", "PictureGroup", "", nullptr, 4},
  {"PictureOpenButton", "button", "PicturePanel", "Open", kOurs, 4},
  {"PickWaterRadio", "radio", "PicturePanel", "Pick water to tileset", kOurs, 4, kTicked},
  {"PickLandRadio", "radio", "PicturePanel", "Pick land to tileset", kOurs, 4},
  {"PickObstacleRadio", "radio", "PicturePanel", "Pick obtacle to obtacle editor", "Загрузить в редактор препятствия", 4},
  {"PickBeachRadio", "radio", "PicturePanel", "Pick beach to sprite editor", "Загрузить в редактор спрайта", 4},
  {"PictureObstacleLabel", "label", "PicturePanel", "Obtacle params", nullptr, 4},
  {"PictureObstacleWidthEdit", "edit", "PicturePanel", "2", nullptr, 4},
  {"PictureObstacleXLabel", "label", "PicturePanel", "x", nullptr, 4},
  {"PictureObstacleHeightEdit", "edit", "PicturePanel", "2", nullptr, 4},
  {"PictureBox", "paint", "PictureGroup", nullptr, nullptr, 4},
  // tilesets: photo maps
  {"PhotoMapGroup", "group", "TilesetToolsBox", "Fotomaps", "Фотореалистичная карта", 4},
  {"PhotoMapToggleButton", "button", "PhotoMapGroup", "V", nullptr, 4},
  {"PhotoMapHelpButton", "button", "PhotoMapGroup", "?", nullptr, 4},
  {"PhotoLoadButton", "button", "PhotoMapGroup", "Open", kOurs, 4},
  {"PhotoOptimizeButton", "button", "PhotoMapGroup", "Optimize map", kOurs, 4},
  {"PhotoStopButton", "button", "PhotoMapGroup", "Stop", nullptr, 4, kDisabled},
  {"DecreaseQualityGroup", "group", "PhotoMapGroup", "Decrease quality", "Уменьшить качество", 4},
  {"DecreaseNoneRadio", "radio", "DecreaseQualityGroup", "No decrease", kOurs, 4, kTicked},
  {"Decrease2Radio", "radio", "DecreaseQualityGroup", "2x smooth", kOurs, 4},
  {"Decrease4Radio", "radio", "DecreaseQualityGroup", "4x smooth", kOurs, 4},
  {"Decrease8Radio", "radio", "DecreaseQualityGroup", "8x smooth", kOurs, 4},
  {"PhotoLogMemo", "memo", "PhotoMapGroup", "", nullptr, 4},
  // tilesets: tileset manager
  {"TilesetManagerGroup", "group", "TilesetToolsBox", "Tileset manager", "Менеджер тайлсетов", 4},
  {"TilesetManagerToggleButton", "button", "TilesetManagerGroup", "V", nullptr, 4},
  {"TilesetManagerHelpButton", "button", "TilesetManagerGroup", "?", nullptr, 4},
  {"TilesetManagerList", "listview", "TilesetManagerGroup", nullptr, nullptr, 4},
  {"TilesetNameEdit", "edit", "TilesetManagerGroup", "", nullptr, 4},
  {"TilesetFileEdit", "edit", "TilesetManagerGroup", "", nullptr, 4},
  {"TilesetSetButton", "button", "TilesetManagerGroup", "Set", nullptr, 4},
  {"TilesetLoadButton", "button", "TilesetManagerGroup", "Load", nullptr, 4},
  // comparison
  {"CheatGroup", "group", "ComparisonPage", "Cheat Detection", "Поиск следов взлома", 5},
  {"CheatHelpButton", "button", "CheatGroup", "?", nullptr, 5},
  {"CompareGroup", "group", "CheatGroup", "Compare resource tables", "Сравнение ресурсов", 5},
  {"CompareHelpButton", "button", "CompareGroup", "?", nullptr, 5},
  {"CompareSave1Label", "label", "CompareGroup", "Save #1", nullptr, 5},
  {"CompareBrowse1Button", "button", "CompareGroup", "Browse...", nullptr, 5},
  {"CompareSave2Label", "label", "CompareGroup", "Save #2", nullptr, 5},
  {"CompareBrowse2Button", "button", "CompareGroup", "Browse...", nullptr, 5},
  {"CompareResultMemo", "memo", "CompareGroup", "Results", nullptr, 5},
  {"ResourcesGroup", "group", "ComparisonPage", "Add additional resources to map", "Добавить ресурсы на карту", 5, kDisabled},
  {"ResourcesStartLabel", "label", "ResourcesGroup", "Starting positions", kOurs, 5, kDisabled},
  {"ResourcesSaveFileLabel", "label", "ResourcesGroup", "Save file", nullptr, 5, kDisabled},
  {"ResourcesBrowseButton", "button", "ResourcesGroup", "Browse...", nullptr, 5, kDisabled},
  {"ResourcesPlayer1Label", "label", "ResourcesGroup", "Player1", nullptr, 5, kDisabled},
  {"ResourcesPlayer1XEdit", "edit", "ResourcesGroup", "", nullptr, 5, kDisabled},
  {"ResourcesPlayer1YEdit", "edit", "ResourcesGroup", "", nullptr, 5, kDisabled},
  {"ResourcesPlayer2Label", "label", "ResourcesGroup", "Player2", nullptr, 5, kDisabled},
  {"ResourcesPlayer2XEdit", "edit", "ResourcesGroup", "", nullptr, 5, kDisabled},
  {"ResourcesPlayer2YEdit", "edit", "ResourcesGroup", "", nullptr, 5, kDisabled},
  {"ResourcesPlayer3Label", "label", "ResourcesGroup", "Player3", nullptr, 5, kDisabled},
  {"ResourcesPlayer3XEdit", "edit", "ResourcesGroup", "", nullptr, 5, kDisabled},
  {"ResourcesPlayer3YEdit", "edit", "ResourcesGroup", "", nullptr, 5, kDisabled},
  {"ResourcesPlayer4Label", "label", "ResourcesGroup", "Player4", nullptr, 5, kDisabled},
  {"ResourcesPlayer4XEdit", "edit", "ResourcesGroup", "", nullptr, 5, kDisabled},
  {"ResourcesPlayer4YEdit", "edit", "ResourcesGroup", "", nullptr, 5, kDisabled},
  {"ResourcesXLabel", "label", "ResourcesGroup", "x", nullptr, 5, kDisabled},
};
// clang-format on

class PagesLayout : public TMainWindowTest {
 protected:
  // The window shown with one main page in front, laid out.
  void ShowPage(int page) {
    // Window and page must both be visible before the events run, because the layout of a hidden
    // page does not get its real sizes. HeaderOutGroup, for example, goes from 14 to 52 pixels
    // once its page has been in front.
    Form->Form->show();
    Form->MainTabs->setCurrentIndex(page);
    Settle();
  }
  // Posted layout requests run (a scroll box's content follows its layout).
  static void Settle() {
    // Laying out one container can post a request for another inside it, so a single round may
    // leave inner sizes behind. Call this after a change of size or visibility and before reading
    // the places of other controls.
    for (int i = 0; i < 3; ++i) Pump();
  }
};

// Three passes: the table against the start-up state, the texts again in English, and the window's
// own list against the table. The switch to English has to wait for the end of the first pass,
// which compares the start-up captions.
TEST_F(PagesLayout, EveryControlHasItsKindContainerPageTextRangeAndStateInCreationOrder) {
  TMainForm& f = Open();
  std::set<std::string> names;
  // Where the previous row's control was found. Starting each search here instead of at the
  // beginning turns a test of presence into a test of order. With controls A, B, C, D and rows A,
  // C, B, D the search for B starts at C and fails, while D is still found.
  auto last = f.Controls.begin();
  for (const TControlRow& row : kControls) {
    SCOPED_TRACE(row.Name);
    names.insert(row.Name);
    auto* w = Find<QWidget>(row.Name);
    // Ends the test on an unknown name, since the checks below use the pointer. The trace set
    // above puts the row's name into the message.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(KindOf(w), row.Kind);
    EXPECT_EQ(ContainerOf(w), row.Container);
    EXPECT_EQ(PageOf(f.MainTabs, w), row.Page);
    // A null Text or a kOurs in Russian skips the comparison. Otherwise the Russian text is
    // expected or, where that is null, the English one.
    if (row.Text && row.Russian != kOurs) { EXPECT_EQ(TextOf(w), row.Russian ? row.Russian : row.Text); }
    // Push buttons are QAbstractButtons too, so isCheckable() keeps them out. A row without
    // kTicked demands an unticked control, so a changed default among radio buttons shows up in
    // two rows.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
      EXPECT_EQ(b->isChecked(), (row.Flags & kTicked) != 0);
    }
    EXPECT_EQ(!w->isEnabled(), (row.Flags & kDisabled) != 0);
    // isHidden() tells whether the control itself is hidden. isVisible() would not do, as it also
    // depends on the window, the page in front and the parents.
    EXPECT_EQ(w->isHidden(), (row.Flags & kHidden) != 0);
    if (auto* bar = qobject_cast<QScrollBar*>(w)) {
      EXPECT_EQ(bar->minimum(), row.Range.Min);
      EXPECT_EQ(bar->maximum(), row.Range.Max);
      EXPECT_EQ(bar->value(), row.Range.Position);
      if (row.Range.Page) { EXPECT_EQ(bar->pageStep(), row.Range.Page); }
    }
    // The window object lists its controls in the order they were made.
    const auto at = std::find(last, f.Controls.end(), w);
    // Reaching the end means that the control is not listed at all or stands before the previous
    // row's one; the search cannot tell which. Controls passed over between two rows are accepted
    // here and left to the last pass.
    EXPECT_NE(at, f.Controls.end()) << "missing or out of order";
    // Moves on success alone. With last at the end, each later row would fail too and hide which
    // one was really out of place.
    if (at != f.Controls.end()) last = at;
  }
  // In English every control shows its English text.
  f.LangEnglishRadio->click();
  // Rows with kOurs as their Russian text, skipped at start-up, are compared now:
  // ViewScale50Button must read "50% scale".
  for (const TControlRow& row : kControls)
    if (row.Text && row.Text != kOurs) { EXPECT_EQ(TextOf(Find<QWidget>(row.Name)), row.Text) << row.Name; }
  // No control of these pages is missing from the table.
  for (QObject* o : f.Controls) {
    auto* w = qobject_cast<QWidget*>(o);
    // The tab pages are containers in the table and have no rows, so they are passed over by the
    // ending of their names. A control that is to be covered must therefore not have a name that
    // ends in Page.
    if (!w || o->objectName().endsWith("Page")) continue;
    // Controls on pages 0 and 1 fall below the bound and need no row here.
    if (PageOf(f.MainTabs, w) >= 2) { EXPECT_TRUE(names.count(o->objectName().toStdString())) << o->objectName().toStdString(); }
  }
}

// One docked control with the extent its side leaves fixed. A left or right dock fixes the width,
// a top dock the height, and a client takes what remains, so the other numbers stay zero: they
// follow from the parent's size.
struct TDockCase {
  const char* Name;
  TDock Dock;
  // MapDirLabel has two zeros although it is docked to the top; its height of 16 shows in the next
  // test, as the y of the path panel below it.
  int W, H;  // 0: not compared
};

// Reads the sizes without showing a page, so these are the extents given when the pages are built.
// Places and sizes that depend on the window are left to the next test.
TEST_F(PagesLayout, DockedControlsTakeTheirSidesAndSizes) {
  TMainForm& f = Open();
  // ViewerPreviewPanel shows the scheme: it is 22 pixels high, its help button takes 17 on the
  // right, and the preview button as client gets the rest.
  const TDockCase cases[] = {
      {"ViewerLeftPanel", TDock::Left, 159, 0},      {"ViewScaleGroup", TDock::Top, 0, 80},
      {"CaptureGroup", TDock::Top, 0, 88},           {"ShowPassCheck", TDock::Top, 0, 16},
      {"PassEditGroup", TDock::Top, 0, 132},         {"ViewerPreviewPanel", TDock::Top, 0, 22},
      {"ViewerPreviewButton", TDock::Client, 0, 0},  {"ViewerPreviewHelpButton", TDock::Right, 17, 0},
      {"ViewerBox", TDock::Client, 0, 0},            {"MapDirPanel", TDock::Top, 0, 46},
      {"MapDirLabel", TDock::Top, 0, 0},             {"MapDirBrowseButton", TDock::Right, 113, 0},
      {"MapDirPathPanel", TDock::Client, 0, 0},      {"ConvListPanel", TDock::Left, 135, 0},
      {"MapListHeadPanel", TDock::Top, 0, 17},       {"MapListView", TDock::Client, 0, 0},
      {"ConvMiddlePanel", TDock::Left, 262, 0},      {"ConvertGroup", TDock::Top, 0, 100},
      {"ConvertModePanel", TDock::Top, 0, 50},       {"ConvertButton", TDock::Client, 0, 0},
      {"ConvPreviewGroup", TDock::Top, 0, 249},      {"ConvPreviewBox", TDock::Client, 0, 0},
      {"ConvExtraGroup", TDock::Client, 0, 0},       {"ConvRightPanel", TDock::Client, 0, 0},
      {"WrxInfoBox", TDock::Top, 0, 52},             {"CustomFormatGroup", TDock::Client, 0, 0},
      {"CustomFormatBox", TDock::Client, 0, 0},      {"AttachedFilesList", TDock::Top, 0, 72},
      {"WrxMapList", TDock::Top, 0, 57},             {"HeaderNameLabel", TDock::Left, 69, 0},
      {"HeaderNameEdit", TDock::Client, 0, 0},       {"TilesetLeftPanel", TDock::Left, 231, 0},
      {"MapSpritesGroup", TDock::Top, 0, 223},       {"MapSpritesScroll", TDock::Client, 0, 0},
      {"TilesetsGroup", TDock::Client, 0, 0},        {"TilesetList", TDock::Top, 0, 97},
      {"TilesetSpritesScroll", TDock::Client, 0, 0}, {"TilesetToolsBox", TDock::Client, 0, 0},
      {"PaletteStatPanel", TDock::Top, 0, 31},       {"PaletteStatList", TDock::Client, 0, 0},
      {"ObstacleEditorPanel", TDock::Top, 0, 73},    {"ObstacleEditScroll", TDock::Client, 0, 0},
      {"PicturePanel", TDock::Top, 0, 65},           {"PictureBox", TDock::Client, 0, 0},
      {"TilesetManagerList", TDock::Top, 0, 121},
  };
  for (const TDockCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* w = Find<QWidget>(c.Name);
    ASSERT_NE(w, nullptr);
    // The parent's layout keeps the side, not the control, so a case may name only a control whose
    // parent has a dock layout.
    EXPECT_EQ(DockLayoutOf(w->parentWidget())->DockOf(w), c.Dock);
    if (c.W) { EXPECT_EQ(w->width(), c.W); }
    if (c.H) { EXPECT_EQ(w->height(), c.H); }
  }
  // Fixed sizes and places the pages give.
  EXPECT_EQ(f.CheatGroup->geometry(), QRect(8, 16, 305, 169));
  // The group above ends at 16 + 169 = 185, which leaves 15 free pixels between the two.
  EXPECT_EQ(f.ResourcesGroup->geometry(), QRect(8, 200, 305, 169));
  EXPECT_EQ(f.CompareResultMemo->size(), QSize(273, 81));
  EXPECT_EQ(f.PhotoLogMemo->size(), QSize(193, 153));
  EXPECT_EQ(f.SpriteEditBox->size(), QSize(128, 128));
  EXPECT_EQ(f.MixPreviewBox->size(), QSize(65, 65));
  EXPECT_EQ(f.MaketGroup->size(), QSize(393, 240));
  // The maket and its five layers must have one common size. The message names the box because
  // this loop sets no trace.
  for (TPaintBox* box : {f.MaketBox, f.MaketLayer1Box, f.MaketLayer2Box, f.MaketLayer3Box, f.MaketLayer4Box,
                         f.MaketLayer5Box})
    EXPECT_EQ(box->size(), QSize(97, 97)) << box->objectName().toStdString();
  EXPECT_EQ(f.MaketResultBox->size(), QSize(65, 65));
  // The start size, before a picture has set another. The place is relative to the content of the
  // scroll box, so (0, 0) means no margin at its top left.
  EXPECT_EQ(f.ObstacleEditBox->geometry(), QRect(0, 0, 281, 193));
}

// Client areas and places come from a layout that has run, so each block first shows its page. The
// sums name the neighbours that push a control aside; a panel that changes its size has to be
// changed in each sum it enters.
TEST_F(PagesLayout, PagesSplitIntoTheirAreasWhenShown) {
  TMainForm& f = Open();
  ShowPage(2);
  // The left panel takes 159 pixels over the full height, so the map box starts there and keeps
  // the page's whole height.
  EXPECT_EQ(f.ViewerBox->x(), 159);
  EXPECT_EQ(f.ViewerBox->width(), f.ViewerPage->width() - 159);
  EXPECT_EQ(f.ViewerBox->height(), f.ViewerPage->height());
  // Four controls are stacked above this panel: the scale group, the capture group, the
  // passability check and the passability group. Their heights put it at 316.
  EXPECT_EQ(f.ViewerPreviewPanel->y(), 80 + 88 + 16 + 132);
  EXPECT_EQ(f.ViewerPreviewButton->width(), f.ViewerPreviewPanel->width() - 17);

  ShowPage(3);
  // The label across the top takes 16 of the panel's 46 pixels and leaves 30. The browse button
  // takes 113 from the right of that strip, and the path panel gets the remainder.
  EXPECT_EQ(f.MapDirPathPanel->geometry(), QRect(0, 16, f.MapDirPanel->width() - 113, 30));
  // The directory panel spans the page, so the columns below start at 46 and share the height that
  // is left.
  EXPECT_EQ(f.ConvListPanel->geometry(), QRect(0, 46, 135, f.ConverterPage->height() - 46));
  EXPECT_EQ(f.ConvMiddlePanel->x(), 135);
  // The list takes 135 pixels and the middle column 262, so the right panel starts at 397. It has
  // no width of its own and takes up the changes when the window is resized.
  EXPECT_EQ(f.ConvRightPanel->x(), 135 + 262);
  EXPECT_EQ(f.ConvRightPanel->width(), f.ConverterPage->width() - 135 - 262);
  EXPECT_EQ(f.ConvExtraGroup->y(), 100 + 249);
  // The preview box keeps eight pixels to the group's sides and bottom.
  EXPECT_EQ(f.ConvPreviewBox->geometry(), QRect(8, kGroupCaptionHeight, 262 - 16, 249 - kGroupCaptionHeight - 8));
  // The hidden information box takes no space above the custom format.
  EXPECT_EQ(f.CustomFormatGroup->y(), 0);
  // Shown directly, without a map being loaded. The group below moves at the next layout, so
  // events have to run between this call and the check.
  f.WrxInfoBox->show();
  Settle();
  EXPECT_EQ(f.CustomFormatGroup->y(), 52);

  ShowPage(4);
  // The map sprites group above is 223 pixels high. In the same way the tools box starts at 231,
  // the width of the left panel.
  EXPECT_EQ(f.TilesetsGroup->y(), 223);
  EXPECT_EQ(f.TilesetToolsBox->x(), 231);
}

// Whole rectangles are compared with a stack added up from the heights. A group of the wrong
// height therefore also fails the groups below it, and the first failing name is the one to look
// at.
TEST_F(PagesLayout, TheOutputGroupsStackThreePixelsInAndHiddenOnesTakeNoSpace) {
  TMainForm& f = Open();
  // The header group is 14 pixels high until the page has been shown once.
  EXPECT_EQ(f.HeaderOutGroup->height(), 14);
  ShowPage(3);
  // Taken from the content and not from the scroll box, since a scroll bar makes the content
  // narrower. The 6 are three pixels on each side. The value is read once and serves both stacks,
  // so the content has to keep its width when two more groups appear.
  const int width = f.CustomFormatBox->widget()->width() - 6;
  struct TStack {
    TGroupBox* Group;
    int Height;
  };
  // Takes the visible groups from top to bottom; y is the sum of the heights before each one.
  // Hidden groups are left out of the list, and the places of the others then prove that they take
  // no space.
  auto expectStack = [&](std::initializer_list<TStack> stack) {
    int y = 0;
    for (const TStack& s : stack) {
      SCOPED_TRACE(s.Group->objectName().toStdString());
      EXPECT_EQ(s.Group->geometry(), QRect(3, y, width, s.Height));
      y += s.Height;
    }
  };
  // The header group is expected at 205, the cells group at 205 + 52 = 257, and so on down to the
  // suffix group at 566, which ends at 725.
  expectStack({{f.SpritesOutGroup, 205}, {f.HeaderOutGroup, 52}, {f.CellsOutGroup, 69}, {f.MinimapOutGroup, 84},
               {f.PassOutGroup, 51}, {f.PaletteOutGroup, 52}, {f.CfgOutGroup, 53}, {f.NameSuffixGroup, 159}});
  // A WRX file with attachments shows its two groups on top.
  f.AttachedFilesGroup->show();
  f.WrxExtractGroup->show();
  Settle();
  // The two groups were shown last and still belong on top, so a group's place must not depend on
  // when it was shown. The sprites group moves from 0 to 113 + 100 = 213.
  expectStack({{f.AttachedFilesGroup, 113}, {f.WrxExtractGroup, 100}, {f.SpritesOutGroup, 205}, {f.HeaderOutGroup, 52},
               {f.CellsOutGroup, 69}, {f.MinimapOutGroup, 84}, {f.PassOutGroup, 51}, {f.PaletteOutGroup, 52},
               {f.CfgOutGroup, 53}, {f.NameSuffixGroup, 159}});
  // The box scrolls over all of them.
  EXPECT_EQ(f.CustomFormatBox->widget()->height(), 113 + 100 + 205 + 52 + 69 + 84 + 51 + 52 + 53 + 159);
  // The content is now 938 pixels high. The range is the part that does not fit into the viewport,
  // and that depends on the window, so no exact number is asked for.
  EXPECT_GT(f.CustomFormatBox->verticalScrollBar()->maximum(), 0);
}

// One group box as it stands when the window opens. Two tests use the rows: the start-up test
// takes them all, the folding test those with Toggle set.
struct TGroupCase {
  const char* Group;
  // Read before a page has been shown, hence 14 for HeaderOutGroup where the stack test expects
  // 52. A negative number is not compared: CustomFormatGroup and TilesetsGroup, for instance, fill
  // the rest of their parents and have no fixed height.
  int Height;
  bool Toggle;  // a "V" toggle on its caption line (the tileset tools)
  bool Help;
  bool Hidden;
  // Zero where there is no toggle, as it is not read then. SpriteEditorGroup has 311 here against
  // its folded 16 in Height.
  int Full;  // toggles: the unfolded height
};

// clang-format off
const TGroupCase kGroups[] = {
  {"ViewScaleGroup", 80, false, true, false, 0},
  {"CaptureGroup", 88, false, true, false, 0},
  {"PassEditGroup", 132, false, true, false, 0},
  {"ConvertGroup", 100, false, false, false, 0},
  {"ConvPreviewGroup", 249, false, false, false, 0},
  {"CustomFormatGroup", -1, false, true, false, 0},
  {"AttachedFilesGroup", 113, false, true, true, 0},
  {"WrxExtractGroup", 100, false, false, true, 0},
  {"SpritesOutGroup", 205, false, false, false, 0},
  {"HeaderOutGroup", 14, false, false, false, 0},
  {"CellsOutGroup", 69, false, false, false, 0},
  {"MinimapOutGroup", 84, false, false, false, 0},
  {"PassOutGroup", 51, false, false, false, 0},
  {"PaletteOutGroup", 52, false, false, false, 0},
  {"CfgOutGroup", 53, false, false, false, 0},
  {"NameSuffixGroup", 159, false, true, false, 0},
  {"MapSpritesGroup", 223, false, true, false, 0},
  {"TilesetsGroup", -1, false, true, false, 0},
  {"SpriteEditorGroup", 16, true, true, false, 311},
  {"SpriteGenGroup", 16, true, true, false, 262},
  {"PaletteStatGroup", 16, true, true, false, 238},
  {"ObstacleEditorGroup", 16, true, true, false, 400},
  {"PictureGroup", 16, true, true, false, 400},
  {"PhotoMapGroup", 16, true, true, false, 182},
  {"TilesetManagerGroup", 16, true, true, false, 199},
  {"CheatGroup", 169, false, true, false, 0},
  {"CompareGroup", -1, false, true, false, 0},
  {"ResourcesGroup", 169, false, false, false, 0},
};
// clang-format on

TEST_F(PagesLayout, GroupsStartAtTheirHeightsWithTheirCaptionButtons) {
  Open();
  for (const TGroupCase& c : kGroups) {
    SCOPED_TRACE(c.Group);
    auto* g = Find<TGroupBox>(c.Group);
    ASSERT_NE(g, nullptr);
    if (c.Height >= 0) { EXPECT_EQ(g->height(), c.Height); }
    EXPECT_EQ(g->isHidden(), c.Hidden);
    // Compared both ways, so a toggle that turns up on a group without one in the table fails as
    // well.
    EXPECT_EQ(g->ToggleButton() != nullptr, c.Toggle);
    if (c.Toggle) {
      EXPECT_EQ(g->ToggleButton()->text().toStdString(), "V");
      EXPECT_EQ(g->ToggleButton()->size(), QSize(kCaptionButtonSize, kCaptionButtonSize));
      EXPECT_TRUE(g->ToggleButton()->font().bold());
    }
    // Ends the test on a mismatch, since the lines below use the button.
    ASSERT_EQ(g->HelpButton() != nullptr, c.Help);
    if (c.Help) {
      EXPECT_EQ(g->HelpButton()->text().toStdString(), "?");
      EXPECT_TRUE(g->HelpButton()->font().bold());
    }
  }
}

// The loop takes each tool group alone; the part after it opens two together and looks at the
// neighbours and the scroll range.
TEST_F(PagesLayout, ToolGroupsUnfoldToTheirFullHeightAndFoldingTwiceRestores) {
  TMainForm& f = Open();
  ShowPage(4);
  for (const TGroupCase& c : kGroups) {
    if (!c.Toggle) continue;
    SCOPED_TRACE(c.Group);
    auto* g = Find<TGroupBox>(c.Group);
    // Unfold, fold, unfold: the third click shows that folding leaves the group able to open to
    // the same height again. The sign on the button goes along, "^" when open and "V" when folded.
    ToggleGroup(g, c.Full);
    EXPECT_EQ(g->height(), c.Full);
    EXPECT_EQ(g->ToggleButton()->text().toStdString(), "^");
    ToggleGroup(g, c.Full);
    EXPECT_EQ(g->height(), 16);
    EXPECT_EQ(g->ToggleButton()->text().toStdString(), "V");
    ToggleGroup(g, c.Full);
    EXPECT_EQ(g->height(), c.Full);
    // A height set elsewhere: the next click unfolds to the full height.
    SetControlHeight(g, 50);
    // The group was open before its height was set to 50. A toggle that merely remembered "open"
    // would fold it now, so the click has to go by the present height, and anything but the full
    // height must lead to unfolding.
    ToggleGroup(g, c.Full);
    EXPECT_EQ(g->height(), c.Full);
    EXPECT_EQ(g->ToggleButton()->text().toStdString(), "^");
    // Leaves the group folded; the places checked after the loop count 16 pixels for each group.
    ToggleGroup(g, c.Full);
  }
  // Unfolding moves the groups below down, folding moves them up again; the
  // scroll range follows.
  QScrollBar* range = f.TilesetToolsBox->verticalScrollBar();
  Settle();
  EXPECT_EQ(f.SpriteGenGroup->y(), 16);
  // Six folded groups stand above the last one, so it starts at 96. With its own 16 the content is
  // 112 pixels high, which fits the viewport and leaves nothing to scroll.
  EXPECT_EQ(f.TilesetManagerGroup->y(), 6 * 16);
  EXPECT_EQ(range->maximum(), 0);
  // The first and the fifth group are opened, with three folded ones between them, so the groups
  // at the end must take both heights into account.
  ToggleGroup(f.SpriteEditorGroup, 311);
  ToggleGroup(f.PictureGroup, 400);
  Settle();
  EXPECT_EQ(f.SpriteGenGroup->y(), 311);
  // Above stand the open sprite editor, three folded groups and the open picture group: 311 + 48 +
  // 400 = 759. The manager follows one folded height lower, at 775.
  EXPECT_EQ(f.PhotoMapGroup->y(), 311 + 3 * 16 + 400);
  EXPECT_EQ(f.TilesetManagerGroup->y(), 311 + 4 * 16 + 400);
  // Two open groups and five folded ones make 791 pixels, less the part in view. A viewport 500
  // pixels high would give a range of 291.
  EXPECT_EQ(range->maximum(), 311 + 400 + 5 * 16 - f.TilesetToolsBox->viewport()->height());
  // Folding both must bring back the very numbers from before, so no height may add up from click
  // to click.
  ToggleGroup(f.SpriteEditorGroup, 311);
  ToggleGroup(f.PictureGroup, 400);
  Settle();
  EXPECT_EQ(f.SpriteGenGroup->y(), 16);
  EXPECT_EQ(f.TilesetManagerGroup->y(), 6 * 16);
  EXPECT_EQ(range->maximum(), 0);
}

// Takes one paint box through three sizes: the first fits, the second exceeds the view in both
// directions, the third fits again. The last step shows that the ranges shrink as well as grow.
TEST_F(PagesLayout, AScrollBoxScrollsOverItsPaintBoxAsTheBoxGrows) {
  TMainForm& f = Open();
  ShowPage(4);
  // Folded, the group is 16 pixels high and has no room for the scroll box. At 400 there is enough
  // below the 73 pixels of the tool panel for the start size of 281 by 193, so both ranges begin
  // at zero.
  ToggleGroup(f.ObstacleEditorGroup, 400);
  Settle();
  QScrollArea* scroll = f.ObstacleEditScroll;
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
  // The paint handler sizes the box to its picture.
  f.ObstacleEditBox->resize(700, 600);
  Settle();
  // The content must take the size of the box with no margin, which makes each range the box less
  // the viewport: 700 against a view of 400 gives 300.
  EXPECT_EQ(scroll->widget()->size(), QSize(700, 600));
  // The viewport is read after the resize, because scroll bars that appear take room from it.
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 700 - scroll->viewport()->width());
  EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 600 - scroll->viewport()->height());
  f.ObstacleEditBox->resize(100, 100);
  Settle();
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
}

// Which of its events each paint box passes on.
enum : uint8_t { kPaint = 1, kDown = 2, kMove = 4, kUp = 8, kDouble = 16 };

// Looks at which handlers are set and calls none of them. A box must have just the handlers its
// mask names; one too many fails as one too few does.
TEST_F(PagesLayout, PaintBoxesPassOnTheEventsTheirTablesGive) {
  Open();
  // Each event is one bit. TilesetSpritesBox has 1 + 2 + 4 + 16 = 23, so of the five its release
  // handler alone must be empty.
  const std::pair<const char*, uint8_t> cases[] = {
      {"ViewerBox", kPaint | kDown | kMove},
      {"ConvPreviewBox", kPaint},
      {"MapSpritesBox", kPaint | kDown},
      {"TilesetSpritesBox", kPaint | kDown | kMove | kDouble},
      {"SpriteEditBox", kPaint | kDown | kMove},
      {"MaketBox", kPaint | kDown},
      // They show what the last mix or maket click drew.
      {"MixPreviewBox", kPaint},
      {"MaketLayer1Box", kPaint},
      {"MaketLayer5Box", kPaint},
      {"MaketResultBox", kPaint},
      // Its click is the left button released over it.
      {"ObstacleEditBox", kPaint | kDown | kMove | kUp | kDouble},
      {"PictureBox", kPaint | kDown | kMove},
  };
  for (const auto& [name, events] : cases) {
    SCOPED_TRACE(name);
    auto* box = Find<TPaintBox>(name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(static_cast<bool>(box->OnPaint), (events & kPaint) != 0);
    EXPECT_EQ(static_cast<bool>(box->OnMousePress), (events & kDown) != 0);
    EXPECT_EQ(static_cast<bool>(box->OnMouseMove), (events & kMove) != 0);
    EXPECT_EQ(static_cast<bool>(box->OnMouseRelease), (events & kUp) != 0);
    EXPECT_EQ(static_cast<bool>(box->OnDoubleClick), (events & kDouble) != 0);
  }
}

TEST_F(PagesLayout, ListsAndMemosHaveTheirLook) {
  TMainForm& f = Open();
  // Report views: headers only where the tables give one.
  EXPECT_TRUE(f.MapListView->isHeaderHidden());
  EXPECT_TRUE(f.TilesetList->isHeaderHidden());
  EXPECT_TRUE(f.SpriteColourList->isHeaderHidden());
  EXPECT_TRUE(f.TilesetManagerList->isHeaderHidden());
  EXPECT_FALSE(f.PaletteStatList->isHeaderHidden());
  // A click on one column marks the whole row, so name and file of a tileset are selected
  // together.
  EXPECT_EQ(f.TilesetManagerList->selectionBehavior(), QAbstractItemView::SelectRows);
  // Read-only texts.
  EXPECT_TRUE(f.WrxInfoBox->isReadOnly());
  EXPECT_TRUE(f.PhotoLogMemo->isReadOnly());
  EXPECT_TRUE(f.CompareResultMemo->isReadOnly());
  // Qt gives -1 here for a font set in points, so the check also demands a size set in pixels.
  EXPECT_EQ(f.PhotoLogMemo->font().pixelSize(), 8);
  // Every control of the comparison's second group stays disabled, also
  // after the captions of another language.
  f.LangEnglishRadio->click();
  // The window starts in Russian, so a click on this button alone would change nothing. Going to
  // English and back sets the captions twice.
  f.LangRussianRadio->click();
  // Qt reports a child of a disabled parent as disabled whatever is set on the child, so the
  // group's own state decides for the fields inside it.
  EXPECT_FALSE(f.ResourcesGroup->isEnabled());
  for (QWidget* w : f.ResourcesGroup->findChildren<QWidget*>())
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

// Raises the signal of a context request directly, without a mouse event. The tileset list is on a
// page that is not in front, and its menu has to open all the same.
TEST_F(PagesLayout, TheFileAndTilesetListsOpenTheirPopupMenus) {
  TMainForm& f = Open();
  ShowPage(3);
  const std::pair<QTreeWidget*, QMenu*> cases[] = {{f.MapListView, f.FilePopup}, {f.TilesetList, f.TilesetPopup}};
  for (const auto& [view, menu] : cases) {
    SCOPED_TRACE(view->objectName().toStdString());
    // With this policy Qt answers a right click by sending the signal used below. Without it the
    // emit here would still open the menu, but a user's click would not.
    EXPECT_EQ(view->contextMenuPolicy(), Qt::CustomContextMenu);
    // Counts the openings, which isVisible() cannot do: a menu opened twice by one request would
    // look the same there.
    int shown = 0;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&shown] { ++shown; });
    emit view->customContextMenuRequested(QPoint(5, 5));
    // Runs while the menu is open, so the handler must return at once, as QMenu::popup does.
    // QMenu::exec would hold the test inside the emit until the menu closed.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
  }
}

// Edits one item twice, first accepted and then given up. The accepted edit comes first so that
// "Winter" in the last check means a name that an edit had set and the escaped one did not touch.
TEST_F(PagesLayout, TilesetLabelsAreEditableAndAnEscapedEditKeepsTheName) {
  TMainForm& f = Open();
  ShowPage(4);
  QTreeWidget* list = f.TilesetList;
  auto* item = new QTreeWidgetItem(list, QStringList{"Summer"});
  // Qt creates a tree item without this flag and the test does not set it, so it has to be added
  // as the item enters the list. Without it editItem() would open no editor.
  EXPECT_TRUE(item->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(list->editTriggers() & QAbstractItemView::SelectedClicked);
  // One edit through the real editor: open it, replace the text, press a key, let the events run.
  // The key decides whether the text is stored or dropped.
  auto edit = [&](const QString& text, int key) {
    list->setCurrentItem(item);
    list->editItem(item);
    // The delegate makes its line edit a child of the viewport. The search takes the first one it
    // finds, so no editor from an earlier edit may be left there.
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    // Leaves the lambda and not the test, so the comparison after the call still runs.
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    // Sent straight to the editor, so keyboard focus does not matter. The delegate filters the
    // editor's events and there tells Return from Escape. sendEvent delivers at once, which is why
    // the event may live on the stack.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &press);
    // After Return the delegate stores the text through a queued call, so the item keeps its old
    // name until events have run.
    Settle();
  };
  edit("Winter", Qt::Key_Return);
  EXPECT_EQ(item->text(0).toStdString(), "Winter");
  // The editor already holds "Autumn" when Escape arrives; that text must be dropped and the item
  // stay as it was.
  edit("Autumn", Qt::Key_Escape);
  EXPECT_EQ(item->text(0).toStdString(), "Winter");
}

}  // namespace
