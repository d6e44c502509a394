/*
 * Holds the window's captions in English, Russian and slang as one constant table, and turns a row
 * and a language number into the finished string. Small constexpr builders fill the table. A text
 * is either written out or names another row whose caption it borrows, and that borrowing is
 * worked out anew at each request, not when the table is built. Callers either walk all rows and
 * ask for the text of each, or ask by control name; both ways end in the same recursive resolver,
 * which goes back to the name lookup for borrowed texts. Nothing here changes after compilation,
 * so there is no call order to keep.
 */
#include "mainwindow/CaptionTable.h"

#include <algorithm>

namespace {

// A control of the main set; a slang text left out is the Russian one.
constexpr TCaptionRow Main(const char* control, TCaptionText en, TCaptionText ru, TCaptionText sl = {}) {
  // The position inside the inner braces is the language: Resolve indexes this array with the
  // language number, so English, Russian, slang must stay in the order of the kLang constants. An
  // omitted sl arrives here with neither a text nor a row to copy, and that state is what Resolve
  // recognises as left out. Storing an empty string instead would give a blank slang caption.
  return {control, TCaptionTarget::Control, TCaptionSet::Main, {en, ru, sl}};
}
// The tab text of a page.
constexpr TCaptionRow Tab(const char* page, TCaptionText en, TCaptionText ru, TCaptionText sl = {}) {
  // The page name goes into the same field as a control name, and FindCaptionRow doesn't look at
  // the target. Pages and controls therefore share one set of names, and a page must not be called
  // the same as a control. Tab texts belong to the main set; only the target tells them from its
  // controls.
  return {page, TCaptionTarget::TabPage, TCaptionSet::Main, {en, ru, sl}};
}
// Takes the same texts as Main and follows the same slang rule; the set tag is the only
// difference. Resolving a caption ignores that tag, so a row of one set may copy from a row of
// another. The tag matters only to code that walks the rows and picks by set.
constexpr TCaptionRow Further(const char* control, TCaptionText en, TCaptionText ru, TCaptionText sl = {}) {
  return {control, TCaptionTarget::Control, TCaptionSet::Further, {en, ru, sl}};
}
// Repeats one text in all three slots, so the caption stays the same whichever language is chosen:
// LangSlangRadio reads "Для Падонкофф" in English too. With every slot filled, the step from slang
// to Russian is never taken. The parameter is a plain string, so a fixed row can't borrow from
// another row.
constexpr TCaptionRow Fixed(const char* control, const char* text) {
  // Note the order: the suffix lands in the Text field and the row name in CopyOf. Only the name
  // is kept, so a later change to the source row's caption is followed by itself.
  // Copy("SpiralGroup", " width") in the English slot gives "Spiral" + " width" = "Spiral width";
  // the suffix must bring its own leading space. The default suffix is an empty string, not null,
  // and adds nothing. The name is not checked when compiling: a misspelt one leaves just the
  // suffix as the caption.
  return {control, TCaptionTarget::Control, TCaptionSet::Fixed, {text, text, text}};
}
// The text of another row in the same language, then suffix.
constexpr TCaptionText Copy(const char* row, const char* suffix = "") { return {suffix, row}; }

// Being constexpr, the table is complete before any code runs, so start-up code elsewhere may
// already read it. Its length comes from the rows, and a new row needs no count adjusted. Copies
// are found by name, so a row may borrow from one above or below it, and moving rows between
// sections doesn't change a caption. Names must be unique: of two rows with one name, a lookup by
// name sees only the first. Renaming a row means renaming it in each Copy that mentions it as
// well.
constexpr TCaptionRow kRows[] = {
    // ---- tab texts (page 5 of the main tabs keeps its own) ----
    Tab("GreetingsPage", "Greetings", "Приветствие", "Превед!"),
    Tab("GeneratorPage", "Map generator", "Генератор карт", "Генератар карт"),
    Tab("ViewerPage", "Map Viewer", "Просмотр карт", "Позырить карты"),
    Tab("ConverterPage", "Map Converter", "Конвертер карт", "Канвертер карт"),
    Tab("TilesetsPage", "Tilesets", "Базы спрайтов", "Базы спрайтофф"),
    Tab("GenMapPage", "Map", "Карта"),
    Tab("GenEffectsPage", "Effects", "Эффекты", "Фишки"),
    Tab("GenOptionsPage", "Options", "Настройки"),

    // ---- greetings page ----
    Main("InstructionsButton", "How to make map", "Инструкция по созданию карты", "Мануал: как замутить карту"),

    // ---- generator page, outside its tabs ----
    Main("RegenerateButton", "Regenerate Preview", "Пересоздать", "Ещё разок!"),
    Main("CompileButton", "Compile And Save Map", "Сохранить карту", "Сахранить карту"),
    Main("TilesetColouredCheck", "Tileset colored preview", "Цвета из тайлсета", "Красим тайлсетом"),
    Main("CreatePreviewCheck", "Create preview", "Создать превью", "Превьюшку тоже"),
    Main("StopButton", "Stop compiling map", "Прервать", "Стоп-кран!"),
    Main("CompilerGroup", "Map compiler options", "Создание карты", "Карта-строилка"),
    Main("PreviewGroup", "Preview options", "Черновик карты", "Черновичок"),
    Main("SaveBackupCheck", "Save Backup copy", "Сохранить черновик", "Заныкать черновик"),
    Main("Switch3DCheck", "Switch to 3D mode", "Включить 3D", "Врубить 3D"),

    // ---- generator page, tab "Map" ----
    Main("MapNameGroup", "Map name and format", "Имя и тип карты", "Как назавём карту?"),
    Main("FormatKvoRadio", "K.V.O. Map", "Карта K.V.O. 1", "Труъ карта K.V.O. 1"),
    Main("FormatVrdRadio", "VRD map", "Карта VRD"),
    Main("GenTilesetGroup", "Tilesets", "Базы спрайтов", "Базы спрайтофф"),
    Main("MapNameLabel", "Map filename", "Имя файла карты", "Обзови файл карты"),
    Main("TemplateGroup", "Generator Options", "Настройки генератора", "Настройки генератара"),
    Main("StripesCountLabel", "Land stripes", "Кол-во лент"),
    Main("StripesLengthLabel", "Length", "Длина"),
    Main("StripesWidthLabel", "Width", "Толщина ленты"),
    Main("ObstaclesCheck", "Enable Obtacles", "Включить препятствия", "Врубить припятствия"),
    Main("ObstacleCornerRingCheck", "Ring on the map corners", "Кольцо по углам карты"),
    Main("ObstaclesEverywhereCheck", "On entire land", "По всей суше", "Везде, где суша"),
    Main("ObstacleAmountLabel", "Amount of obtacles on land", "Плотность разброса по площади"),
    Main("TransferMapCheck", "Internet-transfer (QTN)", "Сеть (QTN)"),
    Main("BeachNormalRadio", "Normal quality", "Обычное качество", "Нармальное качество"),
    Main("NonFlatBeachCheck", "Non flat beach", "Неровный берег", "Кривой бережок"),
    Main("BeachLowRadio", "Low quality", "Низкое качество", "Так сибе качество"),
    Main("BeachVeryLowRadio", "Very low quality", "Очень низкое качество", "Савсем никакое"),
    Main("BeachQualityGroup", "Beachline quality", "Настройки качества", "Качество бережка"),
    Main("BeachHighRadio", "High quality", "Высокое качество", "Зачотное качество"),
    Main("ObstaclesGroup", "Obtacles options", "Накладывание препятствий", "Расстановка припятствий"),
    Main("TemplateStripesRadio", "Stripes mode", "Полосы", "Полосатая"),
    Main("TemplateIslandsRadio", "Islands mode", "Острова", "Астрава"),
    Main("StripesGroup", "Stripes", "Полосы"),
    Main("IslandsGroup", "Islands", "Острова", "Астрава"),
    Main("IslandsSizeLabel", "Maximum size", "Наибольший размер"),
    Main("IslandsCountLabel", "Islands count", "Кол-во островов"),
    Main("IslandsLakesGroup", "Islands And Lakes", "Острова и озера", "Астрава и азёра"),
    Main("IslandsLakesIslandSizeLabel", "Islands size", "Размер островов"),
    Main("IslandsLakesIslandCountLabel", "Islands count", "Кол-во островов"),
    Main("IslandsLakesLakeSizeLabel", "Lakes size", "Размер озер"),
    Main("IslandsLakesLakeCountLabel", "Lakes count", "Кол-во озер"),
    Main("TemplateIslandsLakesRadio", "Islands And Lakes", "Острова и озера", "Астрава и азёра"),
    Main("BilliardsGroup", "Billiards", "Бильярд", "Катай шары"),
    Main("TemplateBilliardsRadio", Copy("BilliardsGroup"), "Бильярд", "Катай шары"),
    Main("BilliardsBallSizeLabel", "Balls size", "Размер шаров"),
    Main("BilliardsBallCountLabel", "Balls count", "Кол-во шаров"),
    Main("ChessGroup", "Chess table", "Шахматная доска"),
    Main("ChessCellSizeLabel", "Cell size", "Размер клетки"),
    Main("FlatMinimapCheck", "Flat minimap", "Сглаженная миникарта", "Миникарта-блинчик"),
    Main("FormatJtRadio", "JT's KVO Clone map", "Карта JT's KVO Clone"),
    Main("JtHighQualityCheck", "High quality map graphic", "Графика высокого качества"),
    Main("JtWaterAnimationCheck", "Use water animation", "Анимация воды", "Вода шевелится"),
    Main("JtHqAnimationCheck", "High quality animation", "Анимация высокого качества"),
    Main("TemplateEmptyRadio", "Empty map", "Пустая карта", "Пустая, как кошелёк"),
    Main("TemplateChessRadio", "Chess table", "Шахматная доска", "Шахматко"),
    Main("TemplateIronCrossRadio", "\"Iron Cross\"", "\"Железный крест\""),
    Main("SpiralGroup", "Spiral", "Спираль"),
    Main("TemplateSpiralRadio", "Spiral", "Спираль", "Улитко"),
    Main("TemplateSwampRadio", "Swamp", "Болото", "Болотко"),
    Main("IronCrossSizeLabel", "Cross Size", "Размер креста", "Размерчик креста"),
    Main("IronCrossWidthLabel", "Cross Width", "Ширина креста", "Жирность креста"),
    Main("IronCrossCornerLabel", "Size of corner islands", "Размер угловых островов", "Размер угловых астравов"),
    Main("SpiralCornerLabel", "Size of corner squares", "Размер угловых квадратов"),
    Main("SpiralStepLabel", Copy("SpiralGroup", " step"), "Шаг спирали"),
    Main("SpiralWidthLabel", Copy("SpiralGroup", " width"), "Ширина спирали"),
    Main("SpiralRotationLabel", Copy("SpiralGroup", " rotate"), "Поворот спирали"),
    Main("SwampGroup", "Swamp", "Болото"),
    Main("SwampWaterLabel", "Water", "Количество воды", "Сколько водички"),
    Main("SwampStartSizeLabel", "Size of starting places", "Размер стартовых мест"),
    Main("TemplateSaveFileRadio", "Map from KVO Savefile", "Карта из KVO Savefile", "Карта из сейва KVO"),
    Main("SaveFileGroup", "Map from KVO Savefile", "Карта из KVO Savefile", "Карта из сейва KVO"),
    Main("SaveFileLabel", "Save filename", "Файл отгрузки"),
    Main("SaveFileBrowseButton", "Browse...", "Обзор..."),
    Main("TemplateLakeRadio", "MiddleSea", "Озеро", "Лужа"),
    Main("LakeGroup", "MiddleSea", "Озеро", "Лужа"),
    Main("LakeSizeLabel", "Sea size", "Размер моря"),
    Main("LakeRoundnessLabel", "Sea round form", "Округлость моря"),
    Main("WheelCentreSizeLabel", "Central island size", "Размер центра"),
    Main("WheelStartCountLabel", "Start positions", "Стартовые позиции"),
    Main("WheelStartSizeLabel", "Size of start islands", "Размер стартовых островов"),
    Main("WheelConnectorLabel", "Connectors size", "Размер перемычек"),
    Main("WheelRotationLabel", "Rotate map", "Поворот карты", "Крутануть карту"),
    Main("TemplateWheelRadio", "Wheel of war", "Колесо войны", "Калесо войны"),
    Main("PentagramLineLabel", "Line thikness", "Толщина линии"),
    Main("WrxAttachCommentLabel", "FileComment", "Комментарий"),
    Main("WrxOptionsGroup", "WRX map options", "Параметры WRX карты"),
    Main("WrxPlayableCheck", "KVO1 Playable", "Готовая для КВО1"),
    Main("WrxAttachCheck", "Attach file", "Вложить файл", "Прицепить файл"),
    Main("WrxAttachGroup", "Attached fle list", "Список вложенных файлов", "Чо прицепили"),
    Main("WrxAttachAddButton", "Add file", "Добавить файл", "Прицепить"),
    Main("WrxAttachRemoveButton", "Remove file", "Убрать файл"),
    Main("WrxCommentLabel", "Comment", "Пометка"),
    Main("WrxNameLabel", "Name", "Название"),
    Main("WrxDescriptionLabel", "Description", "Описание"),
    Main("WrxTextInfoCheck", "Add text info", "Добавить описание"),
    Main("TemplateBackupRadio", "Map from backup", "Карта из черновика", "Карта из заначки"),
    Main("BackupGroup", "Map from backup", "Карта из черновика", "Карта из заначки"),
    Main("ArchipelagoSizeLabel", "Archipelag size", "Размер архипелага"),
    Main("ArchipelagoStartCountLabel", "Start positions count", "Кол-во стартовых позиций"),
    Main("ArchipelagoStartSizeLabel", "Start positions size", "Размер стартовых позиций"),
    Main("ArchipelagoWaterLabel", "Water count", "Количество воды", "Сколько водички"),
    Main("ArchipelagoRotationLabel", "Central island rotate", "Поворот центрального острова"),
    Main("ArchipelagoSideCountLabel", "Boundary islands count", "Кол-во крайних островов"),
    Main("ArchipelagoSideSizeLabel", "Boundary islands size", "Размер крайних островов"),
    Main("ArchipelagoSideRotationLabel", "Boundary islands rotate", "Поворот крайних островов"),
    Main("ArchipelagoGroup", "Archipelag of war", "Архипелаг войны"),
    Main("TemplateArchipelagoRadio", "Archipelag of war", "Архипелаг войны", "Архипелаг войнушки"),
    Main("RoughnessNoneRadio", "No roughness at all", "Никакого рельефа", "Ровно как блин"),
    Main("RoughnessBeachRadio", "Roughness at beachline", "Рельефный берег", "Берег в кочках"),
    Main("RoughnessAllRadio", "Roughness everywhere", "Рельефная карта", "Горы везде"),

    // ---- generator page, tab "Effects" ----
    Main("MirrorGroup", "Mirror Effects", "Эффекты \"Калейдоскоп\"", "Зеркальные фокусы"),
    Main("ManualPaintGroup", "Manual paint", "Ручная правка", "Рисуй сам"),
    Main("ManualPaintCheck", "Enable manual paint", "Включить ручное рисование", "Рисовать ручками"),
    Main("LandResetButton", "Reset", "Сбросить"),
    Main("MirrorForwardLabel", "Forward mirror", "Прямое зеркало"),
    Main("MirrorDiagonalLabel", "Diagonal mirror", "Диагональное зеркало"),
    Main("MirrorCrossLabel", "Cross mirror", "Крестовое зеркало"),
    Main("MirrorLeftRightRadio", "Left Right", "Слева направо"),
    Main("MirrorTopBottomRadio", "Top Bottom", "Сверху вниз"),
    Main("MirrorDiagonalRadio", "LUp - RDown", "Сикось"),
    Main("MirrorAntiDiagonalRadio", "Ldown - RUp", "Накось"),
    Main("MirrorLeftUpAllRadio", "LeftUp to All", "Сикось Накось"),
    Main("MirrorRightUpAllRadio", "RidhtUp to All", "Накось Выкусь"),
    Main("NegativeMapCheck", "Negative map", "Негатив карты", "Всё наоборот"),
    Main("EffectsGroup", "Effects", "Прочие эффекты", "Всякие фишки"),
    Main("MirrorHandPaintCheck", "Apply to hand drawing", "Применять к ручному рисунку"),
    Main("MapTextGroup", "Text on map", "Текст на карте", "Аффтар, подпиши карту!"),
    Main("MapTextCheck", "Add text", "Добавить подпись", "Подписаться"),
    Main("LandBrushSizeLabel", "PenWidth", "Толщина кисти"),
    Main("MountainBrushSizeLabel", "PenWidth", "Толщина кисти"),
    Main("BrushMirrorCheck", "Can be mirrored", "Отражать зеркально"),
    Main("BrushSingleRadio", "One by one placing", "Ставить по одному", "Тыкать по одному"),
    Main("BrushContinuousRadio", "Continuous placing", "Рисовать непрерывно", "Малевать без отрыва"),

    // ---- generator page, tab "Options" ----
    Main("PreviewFileGroup", "Preview options", "Предпросмотр карты"),
    Main("JpegQualityLabel", "Jpeg compression quality", "Качество сжатия Jpeg"),
    Main("PreviewSizeLabel", "Preview size", "Размер"),
    Main("PreviewFormatLabel", "File format", "Тип файла"),
    Main("PreviewGridCheck", "Draw grid", "Сетка"),
    Main("Preview3DGroup", "3D preview options", "Настройки предпросмотра в 3д", "Настройки 3D-красоты"),
    Main("WireframeCheck", "Wireframe draw mode", "Режим отрисовки \"Сетка\""),
    Main("TextureSizeGroup", "Preview texture size", "Размер текстур на 3Д предпросмотре"),
    Main("TextureSmallRadio", "Very small (64\u0445" "64)", "Малый (64\u0445" "64)"),
    Main("TextureMediumRadio", "Medium (128\u0445" "128)", "Средний (128\u0445" "128)"),
    Main("TextureLargeRadio", "Large (256\u0445" "256)", "Большой (256\u0445" "256)"),
    Main("VertexOptGroup", "Vertex optimization", "Оптимизация вершин"),
    Main("VertexOptNoneRadio", "No optimization", "Без оптимизации"),
    Main("VertexOptLightRadio", "Light optimization", "Упрощенная оптимизация"),
    Main("VertexOptNormalRadio", "Normal optimization", "Обычная оптимизация"),

    // ---- map viewer page ----
    Main("ViewScaleGroup", "Scale", "Масштаб"),
    Main("ViewScale100Button", "100% scale", "Вид 100%"),
    Main("ViewScale50Button", "50% scale", "Вид 50%"),
    Main("ShowPassCheck", "Show passability", "Показать проходимость"),
    Main("CaptureGroup", "Load obtacle", "Создать препятствие", "Слепить припятствие"),
    Main("CaptureSizeLabel", "Size", "Разм."),
    Main("CaptureCornerButton", "Set Left Up Corner", "Указать левый верх"),
    Main("PassEditGroup", "Set passability", "Изменить проходимость"),
    Main("PassSimilarCheck", "Set similar", "Менять похожие"),
    Main("PassCurrentCheck", "Set current", "Менять текущую"),
    Main("PassWaterRadio", "Set Water pass", "Вода"),
    Main("PassLandRadio", "Set Land pass", "Суша"),
    Main("PassCoastRadio", "Set Coast pass", "Берег"),
    Main("PassBlockedRadio", "Set Unpassable", "Непроходимо", "Ни прайти"),
    Main("PassSaveButton", "Update map file", "Обновить карту"),

    // ---- converter page ----
    Main("MapDirLabel", "Map directory", "Местонахождение карт КВО1", "Где живут карты КВО1"),
    Main("MapListLabel", "Map files", "Файлы карт", "Файлики карт"),
    Main("ConvPreviewGroup", "Preview", "Карта", "Превьюшка"),
    Main("ConvertGroup", "Convert", "Направление преобразования", "Куда переделываем?"),
    Main("ConvertButton", "Convert map", "Преобразовать", "Переделать"),
    Main("ConvExtraGroup", "Additionals", "Дополнительно", "Всякое разное"),
    Main("MoveMapsCheck", "Move processed maps in SubDirectory", "Переложить файлы карт в ПОДдиректорию", "Заныкать готовые карты в ПОДпапку"),
    Main("MinimapBmpCheck", "Save as BMP", "Сохранить в BMP"),
    Main("SpritesBmpCheck", "Save as BMP", "Сохранить в BMP"),
    Main("HeaderDatCheck", "Save as Dat", "Сохранить в Dat"),
    Main("MinimapDatCheck", "Save as Dat", "Сохранить в Dat"),
    Main("CellsDatCheck", "Save as Dat", "Сохранить в Dat"),
    Main("PassDatCheck", "Save as Dat", "Сохранить в Dat"),
    Main("SpritesDatCheck", "Save as Dat", "Сохранить в Dat"),
    Main("HeaderOutGroup", "Process Map Header", "Заголовок"),
    Main("MinimapOutGroup", "Process Minimap", "Миникарта"),
    Main("HeaderNameLabel", "Filename", "Имя файла"),
    Main("MinimapNameLabel", "Filename", "Имя файла"),
    Main("CellsNameLabel", "Filename", "Имя файла"),
    Main("PassNameLabel", "Filename", "Имя файла"),
    Main("SpritesNameLabel", "Filename", "Имя файла"),
    Main("CellsOutGroup", "Process Map Data", "Индексы клеток (сама карта)"),
    Main("PassOutGroup", "Process Passtable", "Таблица проходимости"),
    Main("SpritesOutGroup", "Process Sprites", "Спрайты", "Спрайтики"),
    Main("MapDirBrowseButton", "Browse...", "Обзор...", "Пошарить..."),
    Main("SpritesGridWidthLabel", "Width", "Ширина картинки"),
    Main("SpritesGridUnitLabel", "Sprites", "спрайтов"),
    Main("CfgOutGroup", "VRD cfg file", "VRD cfg - файл"),
    Main("CfgCheck", "Generate", "Создать"),
    // The description file's name label follows the language as the other five do.
    Main("CfgNameLabel", "Filename", "Имя файла"),
    Main("NameSuffixGroup", "Map converter. Filename modifier.", "Конвертер карт. Форматы имен"),
    Main("MinimapSuffixLabel", "Minimap. <Map name>", "Миникарта. <Карта>"),
    Main("CellsSuffixLabel", "Map data. <Map name>", "Данные карты. <Карта>"),
    Main("SpritesSuffixLabel", "Map tiles. <Map name>", "Спрайты карты. <Карта>"),
    Main("HeaderSuffixLabel", "Header. <Map name>", "Заголовок. <Карта>"),
    Main("PassSuffixLabel", "Passtable. <Map name>", "Проходимость. <Карта>"),
    Main("ConvCustomCheck", "K.V.O. -> Custom format", "K.V.O. -> Ручные настройки"),
    Main("CellsTxtCheck", "Save as TXT", "Сохранить в TXT"),
    Main("SpritesGridCheck", "Split sprites by grid", "Разложить спрайты сеткой"),
    Main("CustomFormatGroup", "Custom format", "Ручные настройки", "Всё ручками"),
    Main("MinimapPngCheck", "Save as PNG", "Сохранить в PNG"),
    Main("SpritesPngCheck", "Save as PNG", "Сохранить в PNG"),
    Main("MapBmpCheck", "Save as Single Bitmap", "Одной картинкой BMP"),
    Main("MapPngCheck", "Save as Single PNG", "Одной картинкой PNG"),
    Main("PaletteSuffixLabel", "Palette (RGB). <Map name>.", "Палитра (RGB). <Карта>."),
    Main("MapJpegCheck", "Save as single Jpeg", "Одной картинкой Jpeg"),
    Main("PalettePalCheck", "Save as Pal (RGB)", "Сохранить в Pal (RGB)"),
    Main("AttachedFilesGroup", "Attached files", "Вложенные файлы", "Прицепы"),
    Main("AttachExtractButton", "Extract", "Извлечь", "Выковырять"),
    Main("AttachRemoveButton", "Remove", "Удалить"),

    // ---- tilesets page ----
    Main("MapSpritesGroup", "Current map sprites.", "Текущая карта. Выберите спрайт", "Текущая карта. Тыкни спрайт"),
    Main("TilesetsGroup", "Tilesets", "Базы спрайтов", "Базы спрайтофф"),
    Main("ObstacleEditorGroup", "Obtacle editor", "Редактор препятствий", "Лепилка припятствий"),
    Main("ObstacleWidthLabel", "Width", "Шир."),
    Main("ObstacleHeightLabel", "Heigth", "Выс."),
    Main("ObstacleClearButton", "Clear/Create", "Создать"),
    Main("ObstacleToTilesetButton", "Save to curent tileset", "В базу"),
    Main("PaletteStatGroup", "Map color palitre statistic", "Статистика. Цвета в карте", "Скока цветов в карте"),
    Main("PaletteCountButton", "Calculate", "Посчитать", "Пасчитать"),
    Main("PaletteCheckButton", "Check for optimization", "Сколько палитр влезет?"),
    Main("SpriteGenGroup", "Sprite Generator", "Генератор спрайтов", "Спрайтогенератор"),
    Main("SpriteEditorGroup", "Color statistic in sprite. Sprite editor.",
         "Статистика. Количество цветов в спрайтах. Редактор спрайта."),
    Main("SpriteNumberLabel", "Sprite #", "Номер"),
    Main("SpriteCountButton", "Calc", "Счёт"),
    Main("SpriteBmpButton", "Save to file", "В файл"),
    Main("MixColoursLabel", "Mixed Colors", "Смесь цветов", "Цветастая смесь"),
    Main("MixRandomizeButton", "Randomize", "Генерить"),
    Main("SpriteSourceLabel", "Current sprite", "Исходный спрайт"),
    Main("CurrentColourLabel", "CurColor", "Цвет"),
    Main("RemoveWaterButton", "Remove water", "Убрать воду", "Асушить"),
    Main("RemoveLandButton", "Remove land", "Убрать сушу", "Затопить"),
    Main("SpriteToTilesetButton", "Sprite to Tileset", "Спрайт в базу", "Спрайт в копилку"),
    Main("MixToTilesetButton", "MixColors to Tileset", "Смесь в базу", "Смесь в копилку"),
    Main("RemoveColourButton", "Remove current color", "Убрать текущий цвет"),
    Main("ClassWaterRadio", "Water", "Вода", "Вадичка"),
    Main("ClassBeachRadio", "Beach", "Берег"),
    Main("ClassLandRadio", "Land", "Суша"),
    Main("ClassMountainRadio", "Mount", "Горы"),
    Main("TechDemoButton", "TechnoDemo", "Техно-демо"),
    Main("ColourToTilesetButton", "Color as new sprite", "Цвет новым спрайтом"),
    Main("ColourToLastButton", "Add color to last sprite", "Цвет в последний спрайт"),
    Main("ObstacleShowPassCheck", "Show passability", "Проходимость"),
    Main("PictureGroup", "Picture loading", "Загрузка картинок", "Картинки в дом"),
    Main("PictureOpenButton", "Open", "Открыть"),
    Main("PhotoLoadButton", "Open", "Открыть"),
    Main("PhotoMapGroup", "Fotomaps", "Фотореалистичная карта", "Карта из фотки"),
    Main("PhotoOptimizeButton", "Optimize map", "Оптимизировать", "Ужать карту"),
    Main("DecreaseQualityGroup", "Decrease quality", "Уменьшить качество"),
    Main("DecreaseNoneRadio", "No decrease", "Как есть"),
    Main("Decrease2Radio", "2x smooth", "В 2 раза"),
    Main("Decrease4Radio", "4x smooth", "В 4 раза"),
    Main("Decrease8Radio", "8x smooth", "В 8 раз", "Мыло x8"),
    Main("TilesetManagerGroup", "Tileset manager", "Менеджер тайлсетов", "Завхоз тайлсетов"),
    Main("PickWaterRadio", "Pick water to tileset", "Брать воду в базу"),
    Main("PickLandRadio", "Pick land to tileset", "Брать сушу в базу"),
    Main("PickObstacleRadio", "Pick obtacle to obtacle editor", "Загрузить в редактор препятствия"),
    Main("PickBeachRadio", "Pick beach to sprite editor", "Загрузить в редактор спрайта"),

    // ---- save-game comparison page ----
    Main("CheatGroup", "Cheat Detection", "Поиск следов взлома", "Ловим читерофф"),
    Main("CompareGroup", "Compare resource tables", "Сравнение ресурсов"),
    Main("ResourcesGroup", "Add additional resources to map", "Добавить ресурсы на карту"),
    Main("ResourcesStartLabel", "Starting positions", "Стартовые позиции"),

    // ---- the further captions ----
    Further("MapTextFrameCheck", "Large font", "Большой шрифт"),
    Further("HeightMapCheck", "Show heighmap", "Показать карту высот", "Карта высот"),
    Further("ReliefRandomRadio", "Random relief", "Случайный рельеф", "Случаный рильеф"),
    Further("ReliefOptionsGroup", "Relief options", "Настройки рельефа", "На стройке рельефа"),
    Further("RoughnessGroup", "Relief on map", "Рельеф на карте", "Рильеф на карте"),
    Further("ThreadsGroup", "Hardware acceleration", "Аппаратное ускорение", "Аппаратное ускарение"),
    Further("ThreadsCheck", "Enable acceleration", "Включить ускорение"),
    Further("LandBrushGroup", "Options", "Параметры рисования"),
    Further("MountainBrushGroup", Copy("LandBrushGroup"), Copy("LandBrushGroup"), Copy("LandBrushGroup")),
    Further("MountainLevelLabel", "Level", "Уровень"),
    Further("ReliefSmoothnessLabel", "Smothness", "Сглаживание"),
    Further("MountainResetButton", "Reset", "Сбросить"),
    Further("LandStepBackButton", "Undo", "Шаг назад"),
    Further("MountainStepBackButton", Copy("LandStepBackButton"), Copy("LandStepBackButton"),
            Copy("LandStepBackButton")),
    Further("PaintLandRadio", "Draw land", "Рисовать землю"),
    Further("PaintMountainRadio", "Raise height", "Накладывать гору"),
    Further("MirrorLeftRightBottomRadio", "Left2Right then Bottom", "Слева-направо потом вниз"),
    Further("MirrorTopBottomRightRadio", "Top2Bottom then Right", "Сверху вниз потом вправо"),

    // ---- fixed texts ----
    Fixed("LangSlangRadio", "Для Падонкофф"),
};

// Copies nest at most this deep (a longer chain is a loop).
constexpr int kMaxCopyDepth = 4;

// Builds the caption by recursion, where each copy and each step from slang to Russian costs one
// level of depth. MountainStepBackButton in slang, for example: at depth 0 it copies
// LandStepBackButton, at depth 1 that row has no slang text, and at depth 2 its Russian one gives
// "Шаг назад". The language is handed on unchanged to the copied row, so a borrowed caption is in
// the language asked for, and the source row applies the slang rule for itself.
std::string Resolve(const TCaptionRow& row, uint8_t lang, int depth) {
  // The language test has to come before the array access below, as a number out of range would
  // read past the texts. Depths 0 to 4 are worked on and depth 5 gives an empty string. Two rows
  // copying each other therefore end the recursion instead of exhausting the stack, though the
  // result is then only the suffixes gathered on the way. A legitimate chain counts its slang
  // steps against the same limit.
  if (lang >= kLanguageCount || depth > kMaxCopyDepth) return "";
  const TCaptionText& t = row.Text[lang];
  // Left out means that both fields are null. A copy with an empty suffix, or a text written as
  // "", counts as present and stops the fallback. Slang goes to the Russian slot of the same row,
  // never to the English one: SpiralStepLabel in slang gives "Шаг спирали", and its English copy
  // of SpiralGroup plays no part. A missing English or Russian text has no substitute and yields
  // an empty string, which also means that this step can't repeat on one row.
  if (!t.Text && !t.CopyOf) return lang == kLangSlang ? Resolve(row, kLangRussian, depth + 1) : "";
  std::string text;
  // The borrowed part is fetched first because the row's own text is a suffix to it. An unknown
  // source name is no error: text simply stays empty and the suffix follows alone, so a wrong name
  // shows up as a caption such as " step". The source is resolved in full, not just read, and may
  // itself be a copy or lack a slang text.
  if (t.CopyOf)
    if (const TCaptionRow* source = FindCaptionRow(t.CopyOf)) text = Resolve(*source, lang, depth + 1);
  // Serves both kinds of row. For a plain text nothing was borrowed, so this makes the whole
  // caption; for a copy it adds the suffix. The null test is needed because appending a null
  // character pointer to a std::string is undefined.
  if (t.Text) text += t.Text;
  return text;
}

}  // namespace

// Gives a view of the table itself, without a copy; it stays valid as long as the program runs,
// and the rows are read-only. All sets and both targets come mixed, in table order, so a caller
// that wants only some of them must test the row's set and target. The texts in the rows are raw:
// an entry may be left out or be a copy, so they should be read through CaptionText.
std::span<const TCaptionRow> CaptionRows() { return kRows; }

// Starts the resolver at depth 0, which gives every request the full copy depth. The row need not
// come from a lookup, since only the rows it copies from are searched by name. The caller gets a
// string of its own. An unknown language gives an empty string here, which can't be told apart
// from an empty caption; CaptionOf makes that distinction.
std::string CaptionText(const TCaptionRow& row, uint8_t lang) { return Resolve(row, lang, 0); }

// Finds a row by its exact name, upper and lower case included, or returns null. The pointer leads
// into the constant table: it never goes stale and must not be freed. Both outside callers and
// Resolve depend on it, so a change in how names match also changes which rows the copies find.
const TCaptionRow* FindCaptionRow(std::string_view control) {
  // A plain scan from the top, so the first match wins and the table needs no sorting. The
  // comparison goes by characters, not by pointer, so the name may come from any string. Each
  // lookup costs up to one pass over the table, and each copy that is followed costs another.
  const auto* it = std::find_if(std::begin(kRows), std::end(kRows),
                                [&](const TCaptionRow& r) { return control == r.Control; });
  // The end position is one past the last row and must not be dereferenced, hence the change to
  // null, which callers can test. For a built-in array the iterator is already a plain pointer, so
  // it's returned as it is.
  return it == std::end(kRows) ? nullptr : it;
}

// Joins lookup and resolving for callers that have only a name. An empty optional means there is
// no such row or no such language, so the caller can leave the control's text alone; a value, even
// an empty one, means that the row exists. CaptionOf("StopButton", kLangSlang) gives "Стоп-кран!",
// while GenMapPage, which has no slang text, gives the Russian "Карта".
std::optional<std::string> CaptionOf(std::string_view control, uint8_t lang) {
  const TCaptionRow* row = FindCaptionRow(control);
  // The language is tested here although Resolve tests it too: Resolve would answer with an empty
  // string, and the optional would then hold a blank caption instead of reporting that there is
  // none. The null test must stay ahead of the dereference in the next line.
  if (!row || lang >= kLanguageCount) return std::nullopt;
  return CaptionText(*row, lang);
}
