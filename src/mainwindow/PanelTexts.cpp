/*
 * Keeps the panel's wording in constant tables of styled runs, picks a table by language number
 * and turns a run's style into a colour and a weight. A caller such as AddTextRuns walks the
 * returned view in order, asks FormatOf about each run and appends its text to the box. Nothing is
 * put between two runs, so the spaces and line breaks a reader sees must be inside the texts. The
 * tables are constants that live as long as the program, so a view of one has no owner and may be
 * kept.
 */
#include "mainwindow/PanelTexts.h"

namespace {

// One-letter names keep the tables below readable: the text comes first and the letter after it is
// its style. A run has exactly one style, so a sentence with a bold phrase in the middle takes
// three runs: plain, key, plain.
constexpr TRunStyle P = TRunStyle::Plain, K = TRunStyle::Key, N = TRunStyle::AlertNew,
                    W = TRunStyle::AlertWarning;

// Literals that follow one another without a comma are joined into one text; the comma before the
// style ends it. A sentence may cross runs: the quote opened at the end of one run is closed at
// the start of the run after " ? ", so these must stay neighbours. Keep CR and LF of a line break
// in the same run: line breaks are converted run by run, and a pair split over two runs would give
// two breaks. Button labels and counts such as "Fifteen" are plain text that does not follow a
// change in the program.
constexpr TTextRun kWelcomeEnglish[] = {
    {"Welcome to Quillarn's map generator for KVO.", K},
    {"\r\n\r\n"
     "  This program makes maps for the strategy game KVO, for its variant Veridane and for JT's KVO Clone.\r\n"
     "  It is a single program file, but it needs tileset files: the sprites the maps are made of. You can "
     "obtain them from the community of the game's players and put them beside the program.\r\n\r\n"
     "  For now it's known these tilesets:\r\n",
     P},
    {"    GreenTileset.res ", K},
    {" - just one green planet (without obtacles).\r\n", P},
    {"    Sprites.res ", K},
    {" - (or StandartTileset) all 4 KVO planet (also without obtacles)\r\n", P},
    {"    EXSprites.res ", K},
    {" - almost full KVO maps graphics for all 4 planet (it's big file).\r\n", P},
    {"   If you want more - you may make it by youself. Just read instructions for toolset and go ahead.\r\n\r\n"
     "  Look at the buttons marked with the symbol \"",
     P},
    {" ? ", K},
    {"\": they give context help about the functions of the program.\r\n\r\n"
     "   Now let me introduce ",
     P},
    {"features of mapgenerator", K},
    {":\r\n  Fifteen templates of maps, each with its own options, an ", P},
    {"ideal coastline", K},
    {" of adjustable quality and mirroring of the whole map.\r\n  You can ", P},
    {"save source", K},
    {" of a map (a copy of its sketch) and build the map from it again later.\r\n"
     "  Obstacles are placed as ",
     P},
    {"A ring around the Map", K},
    {" and as ", P},
    {"Random placement over Map ", K},
    {"with a density of your choice.\r\n  Mirror effects give the map a ", P},
    {"Kaleidoscope appearance", K},
    {" and ", P},
    {"equal tactical conditions", K},
    {" for every player.\r\n", P},
    {"  You can add text to map", K},
    {": a line of your own is stamped onto the land.\r\n  A small ", P},
    {"preview of map", K},
    {" (a PNG or JPEG picture) can be written beside the map file.\r\n  \"Foto maps\": do you want to ", P},
    {"make map from foto?", K},
    {" One large picture of 256 colours becomes a whole map.\r\n  You can ", P},
    {"save maps as picture", K},
    {": BMP, PNG or JPEG, at full size or smaller.\r\n  The ", P},
    {"WRX map format", K},
    {" keeps a map ", P},
    {"compatible and playable", K},
    {" and adds a name, a description and a comment; you may even ", P},
    {"attach any file", K},
    {" to the map.\r\n", P},
    {"  Now mapgenerator have support of JT's KVO Clone map format", K},
    {". With the option \"Use only JT water\" the map takes the clone's own water.\r\n\r\n", P},
    {"NEW!!! ", N},
    {"The relief of the generated map can be seen in 3D: tick \"Switch to 3D mode\" on the generator "
     "page.\r\n\r\n"
     "   Now let me notice you about NONfeatures:\r\n"
     "  Maps with relief and a non flat beach make large files. Lower the quality in \"Beachline quality\" "
     "when the file must be small.\r\n"
     "  Warning! When creating maps for JT's KVO clone ",
     P},
    {"Do not overwrite maps files", W},
    {"\r\n\r\nP.S. Also you can split KVO maps by component (in BMP and PNG format). \r\n"
     "------------------\r\n\r\n",
     P},
};

// Not a run-for-run translation: the phrases are split differently and there is no AlertNew run,
// so entry i here does not match entry i of the English table. A Cyrillic letter takes two bytes
// in UTF-8 ("КВО" is 6 bytes), so a text may be divided only between whole letters; half a letter
// at the end of a run would be decoded as a broken character. The part order given for joining
// .Dat files is an instruction to the user and has to agree with what the converter writes.
constexpr TTextRun kWelcomeRussian[] = {
    {"Добро пожаловать в генератор карт КВО от Quillarn.", K},
    {"\r\n\r\n"
     "  Программа создаёт карты для стратегии КВО, для её варианта Veridane и для JT's KVO Clone.\r\n"
     "  Это один файл программы, но ей нужны файлы тайлсетов: спрайты, из которых складываются карты. Их "
     "можно получить у сообщества игроков КВО и положить рядом с программой.\r\n\r\n"
     "  Известные на сегодня тайлсеты:\r\n",
     P},
    {"    GreenTileset.res ", K},
    {" - одна зелёная планета (без препятствий).\r\n", P},
    {"    Sprites.res ", K},
    {" - (или StandartTileset) все 4 планеты КВО (тоже без препятствий)\r\n", P},
    {"    EXSprites.res ", K},
    {" - почти вся графика карт КВО для всех 4 планет (большой файл).\r\n", P},
    {"   Хотите больше - сделайте сами: прочитайте справку к инструментам тайлсетов и вперёд.\r\n\r\n"
     "  Обратите внимание на кнопки со значком \"",
     P},
    {" ? ", K},
    {"\": они подсказывают, как работают функции программы.\r\n\r\n"
     "   Что умеет генератор:\r\n",
     P},
    {"  Идеальный обвод берегов", K},
    {" - пятнадцать шаблонов карт со своими настройками и гладкий берег настраиваемого качества.\r\n", P},
    {"  Разброс препятствий", K},
    {" - кольцом по углам карты или случайно по всей суше, с нужной плотностью.\r\n", P},
    {"  Можно сохранить черновик", K},
    {" карты и потом собрать из него карту снова.\r\n", P},
    {"  Калейдоскоп", K},
    {" - зеркальные эффекты дают всем игрокам равные условия.\r\n"
     "  На карту можно нанести свою подпись.\r\n",
     P},
    {"  Фотореалистичная карта", K},
    {" - карта из одной большой картинки в 256 цветов.\r\n", P},
    {"  Предпросмотр карты", K},
    {" - рядом с файлом карты пишется маленькая картинка PNG или JPEG.\r\n", P},
    {"  Скриншот карты", K},
    {" - вся карта одной картинкой BMP, PNG или JPEG.\r\n", P},
    {"  Формат WRX", K},
    {" - файл карты, совместимый с КВО, с названием, описанием, комментарием и вложенными файлами.\r\n"
     "  Генератор умеет делать карты для JT's KVO Clone, а рельеф новой карты можно посмотреть в 3D "
     "(\"Включить 3D\" на странице генератора).\r\n"
     "  Внимание! Создавая карты для JT's KVO Clone, ",
     P},
    {"не перезаписывайте файлы карт, которые хотите сохранить", W},
    {".\r\n", P},
    {"  Можно разобрать карту", K},
    {" на части на странице конвертера. Части в формате .Dat складываются обратно в файл карты простым "
     "соединением в таком порядке: заголовок, миникарта, карта, спрайты, палитра, таблица проходимости.\r\n"
     "------------------\r\n\r\n",
     P},
};

// The odd spellings ("делаюца", "праграмма") are the slang itself; correcting them would turn the
// table into a second Russian text. Its AlertNew run announces the saved sketch, while the English
// one announces the 3D view, so news has to be edited per language. Like the other two welcome
// texts it ends with a dashed line and an empty line, which separates it from text appended later.
constexpr TTextRun kWelcomeSlang[] = {
    {"Превед! Тут генератор карт КВО от Quillarn.", K},
    {"\r\n\r\n"
     "  Тут делаюца карты для КВО, для Veridane и для JT's KVO Clone.\r\n"
     "  Праграмма адна, но без тайлсетов никуда: в них спрайты, из которых карта лепится. Спроси их у "
     "народа, который в КВО рубится, и кинь рядом с праграммой.\r\n\r\n"
     "  Тайлсеты, какие знаем:\r\n",
     P},
    {"    GreenTileset.res ", K},
    {" - адна зелёная планетко (без припятствий).\r\n", P},
    {"    Sprites.res ", K},
    {" - (или StandartTileset) все 4 планеты КВО (тоже без припятствий)\r\n", P},
    {"    EXSprites.res ", K},
    {" - почти вся графика КВО на все 4 планеты (файл тяжелый).\r\n", P},
    {"   Мало? Сделай сам, справка в помощь.\r\n\r\n"
     "  Жми кнопки \"",
     P},
    {" ? ", K},
    {"\" - там подсказки.\r\n\r\n"
     "   Чо умеет:\r\n",
     P},
    {"  Идеальный обвод берегов", K},
    {" - берега как по линеечке, качество крутится.\r\n", P},
    {"  Разброс препятствий", K},
    {" - колечком по углам или где попало по суше.\r\n", P},
    {"  Калейдоскоп", K},
    {" - всем поровну, никому не обидно.\r\n", P},
    {"  Фотореалистичная карта", K},
    {" - карта из фотки.\r\n", P},
    {"  Предпросмотр карты", K},
    {" - картинко рядом с картой.\r\n", P},
    {"  Формат WRX", K},
    {" - карта с описанием и прицепленными файлами.\r\n", P},
    {"NEW!!! ", N},
    {"Сахрани черновик! Галочка \"Сохранить черновик\" - и карту можно пересобрать патом.\r\n"
     "  Асторожно! Для JT's KVO Clone ",
     P},
    {"не затри нужные файлы карт", W},
    {".\r\n", P},
    {"  Можно разобрать карту", K},
    {" на кусочки на странице канвертера, а кусочки .Dat склеить обратно.\r\n"
     "------------------\r\n\r\n",
     P},
};

// Built from pairs: a Key heading, then a Plain body that begins and ends with two line breaks.
// The first break ends the heading's line and the second leaves an empty line; the two at the end
// do the same before the next heading. A new topic should keep this pattern or it will stick to
// its neighbour. The К.В.О. in the first heading is in Cyrillic letters, so this table needs UTF-8
// as well and a search for Latin letters misses it.
constexpr TTextRun kInstructionsEnglish[] = {
    {"   How to create map for К.В.О.", K},
    {"\r\n\r\n"
     "Go to the tab \"Map generator\" and click \"Compile And Save Map\". Wait until the map is made.\r\n"
     "To play it, copy the map file over one of the standard maps of the game (keep a copy of the "
     "original).\r\n"
     "Before compiling you may change the options of the generator.\r\n\r\n",
     P},
    {"   How to make different looking map.", K},
    {"\r\n\r\n"
     "Choose a template on the tab \"Map\" of the generator, in the group \"Generator Options\".\r\n"
     "Most templates have options of their own, shown below the list of templates.\r\n\r\n",
     P},
    {"   Manual drawing on map. How it is possible.", K},
    {"\r\n\r\n"
     "On the tab \"Effects\" tick \"Enable manual paint\" and draw on the preview:\r\n"
     "the left mouse button places land, the right button places water.\r\n\r\n",
     P},
    {"   How to use mirror effects.", K},
    {"\r\n\r\n"
     "Choose a mirror effect in the group \"Mirror Effects\" on the tab \"Effects\".\r\n"
     "Your manual drawing is mirrored too when \"Can be mirrored\" is ticked.\r\n\r\n",
     P},
    {"   How to add text on map.", K},
    {"\r\n\r\n"
     "Tick \"Add text\" in the group \"Text on map\" on the tab \"Effects\" and type the text below it.\r\n\r\n",
     P},
    {"   How to create map with specified filename.", K},
    {"\r\n\r\n"
     "Type the name in the group \"Map name and format\" on the tab \"Map\".\r\n"
     "The map is written into the folder of the program; the folder cannot be chosen.\r\n\r\n",
     P},
    {"   How to create KVO Clone map.", K},
    {"\r\n\r\n"
     "The program must sit in the \"bin\" folder of JT's KVO Clone, so that it can read \"kvo.ini\": the "
     "map files go into the folders named there.\r\n"
     "Choose the format \"JT's KVO Clone map\" in the group \"Map name and format\".\r\n\r\n",
     P},
};

// Follows the same heading and body pattern with five topics against seven in English: choosing a
// file name and making a KVO Clone map have no section here. A change to the English instructions
// therefore may have no counterpart to update.
constexpr TTextRun kInstructionsRussian[] = {
    {"   Как создать карту К.В.О.", K},
    {"\r\n\r\n"
     "Откройте вкладку \"Генератор карт\" и нажмите \"Сохранить карту\". Дождитесь окончания.\r\n"
     "Новый файл карты виден на странице \"Конвертер карт\". Скопируйте его вместо одной из стандартных "
     "карт игры (оригинал сохраните).\r\n\r\n",
     P},
    {"   Как создать уникальную карту К.В.О.", K},
    {"\r\n\r\n"
     "Выберите шаблон на вкладке \"Карта\" в группе \"Настройки генератора\": у большинства шаблонов "
     "есть свои настройки.\r\n"
     "Шаблон \"Пустая карта\" даёт чистое поле для свободного рисования.\r\n\r\n",
     P},
    {"   Как нарисовать карту произвольно.", K},
    {"\r\n\r\n"
     "На вкладке \"Эффекты\" поставьте галочку \"Включить ручное рисование\" и рисуйте на черновике: "
     "левая кнопка мыши кладёт сушу, правая - воду.\r\n"
     "Для мелкой работы увеличьте масштаб черновика ползунком \"Zoom\".\r\n\r\n",
     P},
    {"   Как использовать эффекты.", K},
    {"\r\n\r\n"
     "Выберите зеркальный эффект в группе \"Эффекты \"Калейдоскоп\"\" на вкладке \"Эффекты\": карта "
     "станет симметричной.\r\n"
     "Ручной рисунок отражается тоже, если стоит галочка \"Отражать зеркально\".\r\n\r\n",
     P},
    {"   Как добавить подпись на карту.", K},
    {"\r\n\r\n"
     "Поставьте галочку \"Добавить подпись\" в группе \"Текст на карте\" и впишите текст под ней.\r\n\r\n",
     P},
};

// A single plain run without headings; it is still an array, so it converts to a view of length 1
// like the longer tables. It ends with one line break, so text appended next starts on the
// following line with no empty line between.
constexpr TTextRun kInstructionsSlang[] = {
    {"Жми вкладку \"Генератар карт\", там кнопку \"Сахранить карту\" - и жди. Остальное методом "
     "тыка.\r\n",
     P},
};

}  // namespace

// The -1 cannot be mistaken for a colour, because the colours used lie between 0 and 0xFFFFFF;
// AddColoredText tests for a negative value and then takes the box's own text colour. The alert
// colours are set here alone, so a new shade needs no change in the tables.
TRunFormat FormatOf(TRunStyle style) {
  switch (style) {
    case TRunStyle::Key:
      return {kKeyColour, true};
    case TRunStyle::AlertNew:
      return {kAlertNewColour, true};
    case TRunStyle::AlertWarning:
      return {kAlertWarningColour, true};
    // Plain leaves the switch and shares the last return with values outside the enumeration.
    // Without a default label, a compiler that checks switches can report a style added later but
    // not handled here.
    case TRunStyle::Plain:
      break;
  }
  return {-1, false};
}

// The array converts to a span that carries its length, so adding or removing runs needs no count
// to be updated, and no text is copied.
std::span<const TTextRun> WelcomeText(uint8_t lang) {
  switch (lang) {
    case 0:
      return kWelcomeEnglish;
    case 1:
      return kWelcomeRussian;
    case 2:
      return kWelcomeSlang;
  }
  // A loop over the empty view runs zero times, so an unknown language such as 3 adds nothing to
  // the panel. OpenMapFirstText differs: there, any language but 0 reads the Russian text.
  return {};
}

// Uses the same language numbers as WelcomeText; a new language needs a case in both, or one of
// the two texts comes out empty.
std::span<const TTextRun> InstructionsText(uint8_t lang) {
  switch (lang) {
    case 0:
      return kInstructionsEnglish;
    case 1:
      return kInstructionsRussian;
    case 2:
      return kInstructionsSlang;
  }
  return {};
}
