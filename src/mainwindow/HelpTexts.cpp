/*
 * Holds the help messages in a constant table and builds the text to show for a command name and a
 * language. HelpMessage is the full path: it finds the row, picks the language with HelpText and,
 * for one command, adds the current video memory figures. Those figures come from a small state
 * record that MemoryStateOf fills from the 3D preview, so the text functions themselves never
 * touch the preview. Nothing here changes shared data, and an unknown command or language ends in
 * an empty text rather than an error.
 */
#include "mainwindow/HelpTexts.h"

#include <algorithm>

#include "preview3d/Qlrn3dLite.h"

namespace {

// A named null for the slang column. HelpText sees the null and takes the Russian text of the same
// row, so the Russian wording is kept in one place and a correction to it reaches both languages.
constexpr const char* kAsRussian = nullptr;

// The texts of a row stand in the order English, Russian, slang, the same order as the language
// numbers used as index. A slang text left out altogether, as in "Hpropts", is null too and works
// like kAsRussian. Adjacent literals are joined with nothing between them, so a piece that ends
// inside a sentence has to bring its own space. Lines are parted by CR LF. The three "H3d" texts
// end with an empty line because the memory statistics are appended straight after them. Command
// names have to be unique, as the search stops at the first match.
constexpr THelpText kHelp[] = {
    {"HFlatMap",
     {"Remove relief from map.\r\n"
      "Map generation with relief take much more time and file become much larger.",
      "Убирает или ставит рельеф на карте. \r\n"
      "Наличие рельефа на карте сильно увеличивает размер файла и время генерации карты.",
      "Рельеф убрать или оставить - решай сам.\r\n"
      "С рильефом карта толстеет и генерится дольше."}},
    {"H3dPvOpts01",
     {"The options of the 3D preview are obvious enough.\r\n"
      "Vertex optimization shows in the speed of drawing and in the wireframe mode.\r\n"
      "Normal optimization is not faster than light optimization, but it uses less memory.",
      "Режим отрисовки \"Сетка\" - рельеф рисуется сеткой из треугольников, без текстур.\r\n"
      "Ровная суша - когда на карте нет рельефа (\"Никакого рельефа\"), суша в 3D лежит ровно.\r\n"
      "Размер текстур - из скольких спрайтов складываются текстуры суши и воды: малый (64\u0445"
      "64) - один спрайт, средний (128\u0445"
      "128) - 2 на 2, большой (256\u0445"
      "256) - 4 на 4. Большие текстуры красивее, но занимают больше видеопамяти.\r\n"
      "Оптимизация вершин - упрощает сетку рельефа на ровных местах. Упрощенная оптимизация рисует "
      "быстрее, обычная не быстрее упрощенной, но занимает меньше памяти.",
      kAsRussian}},
    {"H3d",
     {"The 3D preview draws the relief of the generated map with OpenGL.\r\n"
      "Keep the zoom low before you switch it on: a high zoom makes a very large mesh.\r\n"
      "Drag with the middle mouse button to move the view, with Shift held to rotate it, with Ctrl held "
      "to zoom.\r\n"
      "More options are on the tab \"Options\". Hand drawing works in 3D too.\r\n\r\n",
      "Предпросмотр в 3D рисует рельеф новой карты через OpenGL.\r\n"
      "Перед включением держите масштаб (Zoom) маленьким: при большом масштабе сетка рельефа очень "
      "велика.\r\n"
      "Средняя кнопка мыши двигает вид, вместе с Shift поворачивает его, с Ctrl приближает.\r\n"
      "Остальные настройки на вкладке \"Настройки\". Ручное рисование работает и в 3D.\r\n\r\n",
      "3D тут через OpenGL.\r\n"
      "Zoom перед включением не задирай, а то тормоза.\r\n"
      "Средняя кнопка мыши - таскать, с Shift - крутить, с Ctrl - приближать.\r\n"
      "Остальное на вкладке \"Настройки\". Рисовать ручками можно и в 3D.\r\n\r\n"}},
    {"HConvJTMP",
     {"Most options of the converter split a KVO map into its parts: header, minimap, map data, passtable, "
      "sprites and palette, each into a file of its own.\r\n"
      "\"Save as Single Bitmap\" makes one huge picture of the whole map.\r\n"
      "The palette is saved with 3 bytes per colour, not 4.",
      "Большинство настроек конвертера разбирают карту КВО на части: заголовок, миникарту, данные "
      "карты, таблицу проходимости, спрайты и палитру, каждую в свой файл.\r\n"
      "\"Одной картинкой BMP\" делает одну огромную картинку всей карты.\r\n"
      "Палитра сохраняется по 3 байта на цвет, а не по 4.",
      "Тут карта КВО разбирается на запчасти: заголовок, миникарта, данные, проходимость, спрайты, "
      "палитра - каждая в свой файл.\r\n"
      "\"Одной картинкой BMP\" - вся карта одной агромной картинкой.\r\n"
      "Палитра - по 3 байта на цвет, не по 4."}},
    {"HCrPreview",
     {"Instantly creating file with preview for current loaded map in the same folder.",
      "Создает рядом с файлом карты файл предпромотра.",
      "Щас же делает картинко-превью рядом с файлом карты."}},
    {"HAttachFileINMAP",
     {"List of attached files in map.\r\n"
      "Extract: decode and save file onto hard disk.\r\n"
      "Remove: just remove file from map (without save).",
      "Список файлов, вложенных в карту.\r\n"
      "Извлечь: раскодировать и сохранить файл на диск.\r\n"
      "Удалить: просто убрать файл из карты (без сохранения).",
      "Чо прицеплено к карте.\r\n"
      "Выковырять: достать файл и положить на диск.\r\n"
      "Удалить: выкинуть файл из карты (на диск не сохраняется)."}},
    {"HCheatDetect",
     {"Tools for detect inautorized save file modofications.\r\n"
      "For now there is only one tool: compare resources from 2 savefiles.",
      "Инструменты для поиска несанкционированных изменений файла сохранения.\r\n"
      "Пока инструмент один: сравнение ресурсов из двух файлов сохранения.",
      "Ловим читерофф за руку.\r\n"
      "Пока умеем одно: сравнить ресурсы в двух сейвах."}},
    {"HNFlatBeach",
     {"This option will make beachline non flat, make it look nice and realistic. But file size become much "
      "larger.",
      "Эта опция делает берег неровным. Работает нежно и красиво. Ощутимо увеличивает размер файла.",
      "Берег станет кривенький, зато как настоящий. Файл потолстеет."}},
    {"HResCompare",
     {"Compare resources form two version of savegame.\r\n"
      "Choose the first version (for example of turn 1) as file 1 and the current turn as file 2: the "
      "comparison runs by itself.",
      "Сравнение двух файлов.\r\n"
      "Загружаем первую версию файла (после моратория например) и текущую версию файла и смотрим "
      "результат.",
      kAsRussian}},
    {"HLoadBMP",
     {"Making a tileset from a BMP picture:\r\n"
      "1. Open a standard map of the game on the page \"Map Converter\": its palette is used.\r\n"
      "2. Choose a tileset, or create one with a right click on the list of tilesets.\r\n"
      "3. Open the BMP file: a picture of 256 colours that uses at most 64 of them.\r\n"
      "4. Drag the picture with the right mouse button; a left click picks the square under the mouse into "
      "the tileset or into the editors, as the radios say.\r\n"
      "A tileset is best made from one picture.",
      "Как сделать тайлсет из картинки BMP:\r\n"
      "1. Откройте стандартную карту игры на странице \"Конвертер карт\": берется ее палитра.\r\n"
      "2. Выберите тайлсет или создайте новый правым кликом по списку тайлсетов.\r\n"
      "3. Откройте файл BMP: картинка в 256 цветов, из которых заняты не больше 64.\r\n"
      "4. Правой кнопкой мыши двигайте картинку, левой берите квадрат под мышью.\r\n"
      "Куда идет квадрат, решают переключатели:\r\n"
      "\"Брать воду в базу\" - спрайтом воды в текущий тайлсет;\r\n"
      "\"Брать сушу в базу\" - спрайтом суши в текущий тайлсет;\r\n"
      "\"Загрузить в редактор препятствия\" - кусок размером с препятствие в редактор препятствий;\r\n"
      "\"Загрузить в редактор спрайта\" - спрайтом берега в редактор спрайта.\r\n"
      "Лучше всего делать тайлсет из одной картинки.",
      "Тайлсет из картинки BMP:\r\n"
      "1. Открой родную карту КВО в канвертере - палитра с нее.\r\n"
      "2. Выбери тайлсет или создай новый правым кликом по списку.\r\n"
      "3. Открой BMP: 256 цветов, из них занято не больше 64.\r\n"
      "4. Правой кнопкой таскай картинку, левой хватай квадратик туда, куда скажут переключатели.\r\n"
      "Лучше из адной картинки."}},
    {"HSwamp",
     {"1. Attention! Preview is wrong. True texture of the swamp will be much thinker.\r\n"
      "2. Map file size will be VERY LARGE and will take VERY much time to generate.",
      "1. Внимание! Черновик показывает болото неверно. Настоящее болото будет гораздо мельче.\r\n"
      "2. Файл карты будет ОЧЕНЬ БОЛЬШИМ, и создаваться карта будет ОЧЕНЬ долго.",
      "1. Черновик врет! Настоящее болото будет мельче и гуще.\r\n"
      "2. Файл будет ОГРОМНЫЙ, а ждать придется ОЧЕНЬ долго. Запасись чаем."}},
    {"HSelectMT",
     {"The format of the map file:\r\n"
      "K.V.O. Map - the game's own map format, ready to play.\r\n"
      "WRX - an extended format with a name, a description and attached files; it can be playable too.\r\n"
      "JT's KVO Clone map - the map format of JT's KVO Clone.",
      "Формат файла карты:\r\n"
      "Карта K.V.O. 1 - родной формат карт игры, готов к игре.\r\n"
      "WRX - расширенный формат с названием, описанием и вложенными файлами; тоже может быть готов к "
      "игре.\r\n"
      "Карта JT's KVO Clone - формат карт JT's KVO Clone.",
      "В чем сохранять:\r\n"
      "Карта K.V.O. 1 - родная, сразу играть.\r\n"
      "WRX - навороченная, с описанием и прицепленными файлами, тоже играбельная.\r\n"
      "Карта JT's KVO Clone - для клона от JT."}},
    {"HWRX",
     {"WRX map file options.\r\n"
      "1. KVO1 Playable - map file created with KVO1 compatible format. Ready to play.\r\n"
      "2. Attach file - any file (for example a photo of the map's author) can be attached to the map and "
      "got back on the page \"Map Converter\".",
      "Параметры файла карты WRX.\r\n"
      "1. Готовая для КВО1 - файл карты в формате, совместимом с КВО1. Можно сразу играть.\r\n"
      "2. Вложить файл - к карте можно приложить любой файл (например, фото автора карты) и достать его "
      "потом на странице \"Конвертер карт\".",
      kAsRussian}},
    {"HCHpass",
     {"Changing the passability of map cells: choose the kind of pass with the radios and click on the "
      "map.\r\n"
      "\"Set similar\" changes every cell that uses the same sprite.\r\n"
      "\"Set current\" changes only the cell under the cursor by making a copy of its sprite: the file grows, "
      "so avoid it on photo maps.\r\n"
      "\"Update map file\" writes the map; a small map is optimised first.",
      "Изменение проходимости клеток карты: выберите вид проходимости переключателем и щелкайте по "
      "карте.\r\n"
      "\"Менять похожие\" меняет все клетки с тем же спрайтом.\r\n"
      "\"Менять текущую\" меняет только клетку под курсором, делая копию ее спрайта: файл растет, "
      "поэтому на фотореалистичных картах лучше так не делать.\r\n"
      "\"Обновить карту\" записывает карту; маленькая карта сначала оптимизируется.",
      "Правим проходимость: выбери, чо ставить, и тыкай в карту.\r\n"
      "\"Менять похожие\" - все клетки с таким же спрайтом.\r\n"
      "\"Менять текущую\" - только эту клетку, спрайт копируется, файл толстеет. На фотокартах не "
      "балуйся.\r\n"
      "\"Обновить карту\" - записать карту; мелкую сначала ужмет."}},
    {"HOptimizeMap",
     {"Making a map from a picture:\r\n"
      "1. Take a BMP of 7168 x 7168 or 3584 x 3584 pixels with at most about 64 colours.\r\n"
      "2. Open a map of the game on the page \"Map Converter\": its palette is used.\r\n"
      "3. Press the open button and choose the picture.\r\n"
      "4. Set the passability in the map viewer and update the map file.\r\n"
      "\"Optimize map\" merges identical tiles without loss; it takes long.\r\n"
      "\"Decrease quality\" lowers the detail while optimising: 2x is recommended, 8x is nearly unplayable.",
      "Карта из картинки:\r\n"
      "1. Возьмите BMP размером 7168 x 7168 или 3584 x 3584 точек, примерно не больше чем с 64 "
      "цветами.\r\n"
      "2. Откройте карту игры на странице \"Конвертер карт\": берется ее палитра.\r\n"
      "3. Нажмите кнопку открытия и выберите картинку.\r\n"
      "4. Расставьте проходимость в просмотре карт и обновите файл карты.\r\n"
      "\"Оптимизировать\" без потерь объединяет одинаковые спрайты; это долго.\r\n"
      "\"Уменьшить качество\" снижает детальность при оптимизации: советуем 2 раза, 8 раз - почти "
      "неиграбельно.",
      kAsRussian}},
    {"HMView",
     {"The map viewer shows the map loaded on the page \"Map Converter\".\r\n"
      "The button \"100% scale\" takes a few seconds: the whole picture of the map is rendered.",
      "Просмотр показывает карту, загруженную на странице \"Конвертер карт\".\r\n"
      "Кнопка \"Масштаб 100%\" думает несколько секунд: рисуется вся картинка карты.",
      kAsRussian}},
    {"HMList",
     {"This is list of maps in current directory.\r\n"
      "Double click of right mouse button will show popup menu with some additional settings.",
      "Это список карт в текущей директории.\r\n"
      "Двойной правый клик покажет выпадающее меню.",
      kAsRussian}},
    {"HMirror",
     {"Some mirror-based efects can be applied on the map. Just click and go...\r\n"
      "Apply to hand paint - seems obvious, but there is one small trick/bug - manual map drawing oftenly "
      "overpaints by mirror map, so it may be useful idea to paint in right side on map for some mirror "
      "modes.",
      "К карте можно применить зеркальные эффекты. Просто выберите и смотрите...\r\n"
      "Применять к ручному рисунку - вроде бы понятно, но есть хитрость: зеркальная копия часто "
      "закрашивает ручной рисунок, поэтому при некоторых режимах лучше рисовать в правой части карты.",
      "Зеркальные фокусы для карты. Тыкай и смотри...\r\n"
      "Применять к ручному рисунку - есть подвох: зеркало часто закрашивает твой рисунок, так что в "
      "некоторых режимах рисуй справа."}},
    {"HHandM",
     {"Hand paint map. Left button - place land. Right button - place water. Enjoy.\r\n"
      "Continuos placing - draw land/water by pressed mouse button\r\n"
      "One by one placing - place square island/lake by each click of mouse button",
      "Ручное рисование карты. Левая кнопка - суша. Правая кнопка - вода.\r\n"
      "Рисовать непрерывно - суша/вода рисуется, пока нажата кнопка мыши\r\n"
      "Ставить по одному - каждый щелчок ставит квадратный остров/озеро",
      "Малюем карту ручками. Левая кнопка - суша, правая - вода. Наслаждайся.\r\n"
      "Малевать без отрыва - рисует, пока жмешь кнопку\r\n"
      "Тыкать по одному - каждый тык ставит квадратный остров/озеро"}},
    {"HComile",
     {"Save map - starts generator which compile and save map. This may take a time. Please be patient.\r\n"
      "Create preview - automatically create small map picture (about 48 kb PNG-file) for preview. "
      "Attention! Create preview works only with KVO and WRX map format.\r\n"
      "STOP - stop mapgenerating process.",
      "Сохранить карту - запускает генератор, который создает и сохраняет карту. Это может занять время, "
      "наберитесь терпения.\r\n"
      "Создать превью - рядом с картой пишется маленькая картинка (PNG около 48 кб). Внимание! Превью "
      "создается только для форматов KVO и WRX.\r\n"
      "Прервать - остановить создание карты.",
      "Сахранить карту - генератор пыхтит и сохраняет карту. Может быть долго, не нервничай.\r\n"
      "Превьюшку тоже - рядом ляжет картинко (PNG около 48 кб). Только для KVO и WRX!\r\n"
      "Стоп-кран! - хватит, останавливай."}},
    {"HPComile",
     {"Regenerate Preview - draws a new random preview; no map is made.\r\n"
      "Tileset colored preview - the preview takes its colours from the current tileset.\r\n"
      "Switch to 3D mode - shows the relief in 3D; the zoom bar then sets the detail of the terrain and can "
      "take much memory (see the button \"Info\").\r\n"
      "Test 3D - measures the speed of the 3D preview.",
      "Пересоздать - рисует новый случайный черновик, карта не создается.\r\n"
      "Цвета из тайлсета - черновик раскрашивается цветами текущего тайлсета.\r\n"
      "Включить 3D - показывает рельеф в 3D; ползунок Zoom тогда задает детальность рельефа и может "
      "занять много памяти (см. кнопку \"Info\").\r\n"
      "Test 3D - измеряет скорость 3D-просмотра.",
      "Ещё разок! - новый случайный черновик, карта не делается.\r\n"
      "Цвета из тайлсета - черновик в цветах тайлсета.\r\n"
      "Врубить 3D - рельеф в 3D; ползунок Zoom крутит детальность и может сожрать кучу памяти (жми "
      "\"Info\").\r\n"
      "Test 3D - сколько кадров выжмет 3D."}},
    {"HRenaming",
     {"Page for editing auto created filenames when splitting map file on the components.",
      "Набор приставок к имени файлов для разборки файла каты по кускам", kAsRussian}},
    {"HCurmapSpr",
     {"This is sprites from the current map. You can select one of them by mouse. But why?...",
      "Это спрайты текущей карты. Любой из них можно выбрать мышкой. Только зачем?...", kAsRussian}},
    {"HColls",
     {"This is list of available Tilesets. I hope it is enough to gereate all possible maps. Right click on "
      "the list show you some advanced options. DoubleClick on the any sprite in tileset will delete this "
      "sprite. DoubleClick on any sprite in the obtacle will delete this obtacle with all this sprites.",
      "Это список доступных тайлсетов. Надеюсь, их хватит для любых карт. Правый клик по списку покажет "
      "дополнительные команды. Двойной клик по спрайту тайлсета удалит этот спрайт. Двойной клик по "
      "спрайту препятствия удалит препятствие со всеми его спрайтами.",
      kAsRussian}},
    {"HJTmap",
     {"About the map format of JT's KVO Clone:\r\n"
      "Back up the whole \"terrain\" folder of the clone before you write maps into it.\r\n"
      "With less than 64 MB of video memory do not switch on \"High quality animation\".\r\n"
      "The option \"Use only JT water\" saves memory: the map takes the clone's own water.",
      "О формате карт JT's KVO Clone:\r\n"
      "Прежде чем писать карты, сохраните копию всей папки \"terrain\" клона.\r\n"
      "Если видеопамяти меньше 64 МБ, не включайте \"Анимация высокого качества\".\r\n"
      "Опция \"Use only JT water\" экономит память: карта берет собственную воду клона.",
      kAsRussian}},
    {"HObRed",
     {"The obstacle editor:\r\n"
      "1. Set the width and the height (10 x 10 is enough) and click \"Clear/Create\".\r\n"
      "2. Pick a sprite among the sprites of the current map; a left click places it, a right click removes "
      "it.\r\n"
      "3. The arrows move the whole obstacle.\r\n"
      "4. Set the final size and save the obstacle to the current tileset.\r\n"
      "\"SaveToFile\" writes the obstacle as a BMP picture into the folder of the program.",
      "Редактор препятствий:\r\n"
      "1. Задайте ширину и высоту (10 x 10 хватит) и нажмите \"Создать\".\r\n"
      "2. Выберите спрайт среди спрайтов текущей карты; левый клик ставит его, правый убирает.\r\n"
      "3. Стрелки сдвигают все препятствие.\r\n"
      "4. Задайте окончательный размер и сохраните препятствие в текущий тайлсет (\"В базу\").\r\n"
      "\"SaveToFile\" записывает препятствие картинкой BMP в папку программы.",
      kAsRussian}},
    {"HSprStatt",
     {"Colour statistics of the current map: load a map on the page \"Map Converter\", then click "
      "\"Calculate\".\r\n"
      "The button \"Check for optimization\" is for the author's own use only.",
      "Статистика цветов текущей карты: загрузите карту на странице \"Конвертер карт\" и нажмите "
      "\"Посчитать\".\r\n"
      "Кнопка \"Сколько палитр влезет?\" нужна только самому автору.",
      kAsRussian}},
    {"HSprStat",
     {"The sprite editor: load a map of the game, choose a sprite by its number or in the list of the map's "
      "sprites and click \"Calc\"; then use the other buttons.\r\n"
      "\"TechnoDemo\" builds a game map that shows the sprite.",
      "Редактор спрайта: загрузите карту игры, выберите спрайт по номеру или в списке спрайтов карты и "
      "нажмите \"Счёт\"; потом пользуйтесь остальными кнопками.\r\n"
      "\"Техно-демо\" строит карту игры, которая показывает этот спрайт.",
      kAsRussian}},
    // The tileset page's own help buttons (the obstacle capture of the map
    // viewer and the tileset manager).
    {"MakeOB",
     {"Auxillary tool for creating tileset. When you want to create obtacle you may combine it from tiles from "
      "map. Or you may use this tool and create obtacle directly from map.\r\n"
      "How it works: first set size of obtacle (no need to precision). After that click on the map on left up "
      "corner of obtacle. After that goto Tilesets->ObtacleEditor page and complete obtacle creating by usual way.",
      "Это вспомогательный инструмент для создания тайлсетов. Вместо чем выискивать куски препятствия в наборе "
      "спрайтов можно их загрузить прямо с карты.\r\n"
      "Как это работает. Сначала укажите приблизительный размер препятствия. Потом кликните где-то в левом "
      "верхнем углу препятствия прямо на карте. После этого перейдите на вкладку Базы спрайтов->Редактор "
      "препятствий и уберите лишнее.",
      kAsRussian}},
    {"TsetRnm",
     {"Tileset manager. You can rename tileset by this tool. Also you can rename file for each tileset.\r\n"
      "If you want to save several tilesets in one file just set them same filename.\r\n"
      "Warning! When modifiyng tileset make sure to backup existing tileset files.\r\n"
      "Note: tileset files not automatically updated. So you may cancel changes just by closing mapgenerator. To "
      "save tileset you need to click \"save tileset\" button on some tab in this mapgenerator.\r\n"
      "\"Load\" button - fill list with names of available tilesets.\r\n"
      "\"Set\" button - rewrite all filesets files. If some tileset have same filename they will be combined in "
      "one large file",
      "Здесь вы можете переименовать тайлсеты и указать имена файлов для сохранения.\r\n"
      "Если вы хотите чтобы несколько тайлсетов сохранялись в одном файле просто укажите им одно и то же имя "
      "файла.\r\n"
      "Внимание! Всегда храните запасную копию файлов тайлсетов если занимаетесь их модификацией.\r\n"
      "Кстати: сами по себе тайлсеты не сохраняются. Так что если вы производите измеения, то обязательно нажмите "
      "\"Сохранить тилесет\" на какой-нибудь вкладке, этих кнопочек несколько.\r\n"
      "Кнопка \"Load\" выведет список тайлсетов.\r\n"
      "Кнопка \"Set\" произведет перезапись всех тайлсетов в файлы указанные в списке. Если несколько тайлсетов "
      "имеют одинаковые имена они запишутся в один большой файл.",
      kAsRussian}},
    {"HSprGen",
     {"This is spritegenerator for mapgenerator. To realize how it works you may click under MAKET label",
      "Это генератор спрайтов для генератора карт. Чтобы понять, как он работает, щелкните под надписью "
      "MAKET",
      kAsRussian}},
    {"HHWacc",
     {"Enable multithreading map processing.\r\n"
      "This will increase speed of mapgenerating on multi core processors.",
      "Включает многопоточную обработку карты.\r\n"
      "На многоядерных процессорах карта создается быстрее.",
      "Врубает многопоточность.\r\n"
      "На многоядерном камне карта пекется быстрее."}},
    {"HRelief", {"Terrain relief options\r\n", "Настройки рельефа\r\n", "На стройке рельефа\r\n"}},
    {"Hpropts",
     {"Grid - draw grid onto preview (on big zoom only)\r\n"
      "Save to file - save preview to file for make use it again later",
      "Сетка - нанести сетку на предпросмотр (только на больших масштабах изображния).\r\n"
      "Save to file - сохранить предпросмотр в файл для последующего продолжения работы над картой",
      "Сетка - сетка на черновике (видно только на большом масштабе)\r\n"
      "SaveToFile - сохранить черновик в файл и доделать потом"}},
    // The generator page's own help buttons.
    {"TSts",
     {"List of available tilesets. You may choose any you wanted.\r\n"
      "You may download additional tilesets from KVO community web page.",
      "Список имеющихся в наличии Тайлсетов. Выбирайте любой. Черновик карты будет обновлен автоматически.\r\n"
      "На сайте клуба должны быть еще тайлсеты кроме зеленого, поставляемого по умолчанию",
      kAsRussian}},
    {"JTopts",
     {"JT's map format options\r\n"
      "   Use water animation: Make water animation or not. It will affect file size and memory consumption.\r\n"
      "   High quality map graphic: Make animated every cell with water. It make map file really big, but coast "
      "line looks really nice.\r\n"
      "   High quality animation: If checked ganerator ill create 14-frames animation instead simplified "
      "7-frames. Will affect on memory consumption and smooth of water animation.\r\n"
      "   Use only JT water: do not use mapgenerator water at all. You may choose one (from 3) water textures "
      "from JT's KVO clone terrain. It is recommended option for current JT's KVO build (ver 1.33).",
      "Настройки JT's map format наших германских друзей.\r\n"
      "   Анимировать воду: делать воду анимированной текстурой или нет. Соответственно это отразится на "
      "размере файла и потреблении видеопамяти.\r\n"
      "   Высококачественная графика: сделать каждую клетку с водой анимированной текстурой. Файл карты "
      "получается очень большим. Однако анимация береговой линии становится гораздо красивее.\r\n"
      "   High quality animation: делать высококачественную 14 кадрову анимацию или упрощенную 7 кадровую. "
      "Влияет на расход памяти и плавность изменения картинки с водой.\r\n"
      "   Use only JT water: не использовать водные клетки из карты вообще. Только три текстуры (на выбор) из "
      "набора JT's KVO map clone.",
      kAsRussian}},
    {"HMapText",
     {"Add text on map. On bottom right corner. Any text you wanted. In single line. Line may be long.\r\n"
      "This option may not works with JT's map format when writed on water.",
      "Добавить подпись в правый нижний угол карты. Любую какую хотите. В одну строчку. Можно длинную "
      "строчку.\r\n"
      "Эта опция может не работать для формата JT's map format если расположена над водой.",
      "Черкани в правом нижнем углу карты что душе угодно - хоть целую поэму, лишь бы в одну строчку."}},
    {"InvMap",
     {"Change water into land and vice versa.", "Поменять местами воду и землю на карте.", kAsRussian}},
    {"BQ",
     {"Beachline quality. As you know coasts make more than 80% of total file size. So if we make coasts coarse "
      "and stepped we can significally decrease file size. This is very effective on JT's map format\r\n"
      "\"Flat minimap\" - is visual effect trigger. To make minimap simple dividion of water/land (Checked) or "
      "make it looks like KVO minimap (but unfortunally with more noise). No effect on filesize at all... just "
      "visual effect.",
      "Качество береговой обводки. Берега формируют 80% размера файла. Если сделать их менее качественными "
      "файл уменьшится. Зато линия берега станет ступенчатой.\r\n"
      "\"Сглаженная миникарта\" - это важный параметр. Формирует представление генератора о том как должна "
      "выглядеть миникарта. Если включить эту опцию то миникарта превратится в простое разделение "
      "\"вода/берег\" если выключить то миникарта покроется крапинками и станет напоминать обычную KVO "
      "миникарту, только более шумную. В общем чисто визуальный эффект.",
      kAsRussian}},
};

// The pieces of wording for the memory statistics in one language. The numbers are put between
// them with no spacing added, so the blanks and brackets belong to the pieces. A translation that
// drops a trailing blank would run into the number beside it.
struct TStatisticsLabels {
  // Stands on a line of its own above both outcomes, the two size lines and the inactive notice;
  // the line break is added by the code.
  const char* Heading;
  // Opens the first size line and ends with a blank, since the byte count follows at once.
  const char* Vertices;
  // Opens the second size line, under the same rule for the trailing blank.
  const char* Textures;
  // Goes between the two numbers of a size line: it names the unit of the first and opens the
  // bracket around the second.
  const char* Bytes;
  // Closes a size line, including the bracket that Bytes opened.
  const char* Kilobytes;
  // Takes the place of both size lines when there is nothing to measure.
  const char* Inactive;
};

// One row per language, indexed directly by the language number, so the order English, Russian,
// slang is fixed. Unlike the help table this one has no fallback: the slang row repeats the
// Russian heading and units because a null here would be turned into a std::string, which is
// undefined. The values fill TStatisticsLabels by position, so a field added in the middle of that
// struct needs a value at the same place in all three rows.
constexpr TStatisticsLabels kStatistics[] = {
    {"Video memory consumption statictic:", "Vertex size ", "Texture size ", " bytes (", " kb)",
     "3D mode not active"},
    {"Статистика использования видеопамяти:", "Занято под вершины ", "Занято под текстуры ", " байт (", " кб)",
     "3D режим не активен"},
    {"Статистика использования видеопамяти:", "Вертексов ", "Текстур ", " байт (", " кб)",
     "Сначала 3D вруби, потом спрашивай"},
};

// Bytes per vertex of the preview's buffer.
constexpr int64_t kVertexBytes = sizeof(TTerrainVertex);

// Gives one line without a line end; the caller sets the break between two of them. In English,
// 2500 bytes with the vertex label read "Vertex size 2500 bytes (2 kb)".
std::string SizeLine(const TStatisticsLabels& l, const char* label, int64_t bytes) {
  // The division drops the remainder, so 1023 bytes show as 0 kb and 2047 as 1 kb; the exact count
  // in front keeps the line truthful. The chain has to begin with label plus a std::string,
  // because two plain character pointers cannot be added.
  return label + std::to_string(bytes) + l.Bytes + std::to_string(bytes / 1024) + l.Kilobytes;
}

}  // namespace

// A view of the constant table in its written order, with the length taken from the array, so a
// new row shows up here without further change. The table lives as long as the program, so the
// span and pointers to its rows stay valid and nobody has to free them.
std::span<const THelpText> HelpTexts() { return kHelp; }

// Walks the table from the top and returns the address of the row itself, not a copy. The whole
// name has to match, case included: "HSprStat" and "HSprStatt" are two different rows, "H3d" does
// not find "H3dPvOpts01", and "h3d" finds nothing.
const THelpText* FindHelpText(std::string_view command) {
  // The left side is a string_view, so the characters are compared and not the addresses of two
  // literals. That lets a caller pass a name built at run time.
  const auto* it = std::find_if(std::begin(kHelp), std::end(kHelp),
                                [&](const THelpText& h) { return command == h.Command; });
  // The end pointer must not leave this function, since it points past the last row; callers test
  // for null before they use the result.
  return it == std::end(kHelp) ? nullptr : it;
}

// Resolves the slang column for one row and returns a copy the caller may extend. "HFlatMap" has a
// slang text of its own, while "HMView" in slang gives its Russian text.
std::string HelpText(const THelpText& row, uint8_t lang) {
  // This has to stand before the text is picked, as lang is used as an index right after it. lang
  // is unsigned, so the one comparison covers both ends of the range.
  if (lang > 2) return "";
  // The test is for a null pointer, not for an empty text: an empty literal in the table would be
  // returned as it is. Index 1 is Russian, the column that the slang falls back on. The expression
  // does not ask which language is missing, so a row without an English text would show the
  // Russian one as well.
  const char* text = row.Text[lang] ? row.Text[lang] : row.Text[1];
  // Covers a row with no Russian text to fall back on. Building a std::string from a null pointer
  // is undefined, so the null is replaced before the return value is made.
  return text ? text : "";
}

// Takes a snapshot of the preview's figures for the statistics. It is filled once and does not
// follow the preview, so it has to be taken again for each message that is to show current
// numbers. The preview is only read, never started or changed.
T3DMemoryState MemoryStateOf(const T3DPreview* preview) {
  // Starts with the record's own default values, which are also the answer when there is no
  // preview to ask.
  T3DMemoryState s;
  // The order of the two tests matters: the preview is checked before its device is looked at, and
  // the device has to exist before it is asked for its vertices below. A preview object without a
  // device therefore gives the same answer as no preview at all, whatever its D3DActive holds.
  if (!preview || !preview->D3DDevice) return s;
  // The preview keeps this as a number; any value but zero counts as active.
  s.Active = preview->D3DActive != 0;
  // Recorded apart from Active because the two can differ: the preview may be switched on while
  // its device holds no vertices yet. The statistics ask for both.
  s.HasVertexBuffer = preview->D3DDevice->HasVertices();
  // A number of vertices, not of bytes; VideoMemoryStatistics multiplies it by the vertex size.
  // The texture figure on the next line is in bytes already and is shown unchanged.
  s.VertexCount = preview->D3DVertexCount;
  s.TextureBytes = preview->D3DTextureBytes;
  return s;
}

// Builds the heading and then either two size lines or the inactive notice, with CR LF between the
// lines and none after the last. With 65536 texture bytes the last English line reads "Texture
// size 65536 bytes (64 kb)". The function works from the record alone, so it can be called with
// made-up figures and without any 3D device.
std::string VideoMemoryStatistics(uint8_t lang, const T3DMemoryState& state) {
  // Guards the index into kStatistics, which has rows for 0, 1 and 2. It is needed here even
  // though HelpMessage tests lang too, because this function can be called by itself.
  if (lang > 2) return "";
  // A reference into the constant table; nothing is copied, and the row outlives the call.
  const TStatisticsLabels& l = kStatistics[lang];
  // The heading is made a std::string first, since two character pointers cannot be joined with a
  // plus sign.
  std::string text = std::string(l.Heading) + "\r\n";
  // Both flags have to be set: an active preview without a vertex buffer is reported as inactive,
  // even if its texture bytes are not zero. The vertex size is worked out in 64 bits, so a very
  // large mesh does not overflow a 32-bit product.
  if (state.Active && state.HasVertexBuffer)
    return text + SizeLine(l, l.Vertices, int64_t{state.VertexCount} * kVertexBytes) + "\r\n" +
           SizeLine(l, l.Textures, state.TextureBytes);
  // The heading stays in front of the notice, so the message keeps the same first line in both
  // cases.
  return text + l.Inactive;
}

// The entry for a help command as a whole. The state matters for "H3d" alone and is ignored for
// the other commands, so a caller may fill it in every case without looking at the name. With the
// preview off, the English "H3d" message ends with an empty line, the statistics heading and "3D
// mode not active".
std::string HelpMessage(std::string_view command, uint8_t lang, const T3DMemoryState& state) {
  const THelpText* row = FindHelpText(command);
  // The row has to be tested before it is dereferenced on the next line. An empty result means
  // that there is nothing to show, be it for an unknown command or for a language outside 0 to 2.
  if (!row || lang > 2) return "";
  // A string of its own, so the addition below changes this message and not the table.
  std::string text = HelpText(*row, lang);
  // The match is on the full name, which leaves "H3dPvOpts01" without statistics. The same lang is
  // passed on, so the figures come in the language of the help above them; in slang they have
  // their own labels, with no detour over the Russian row. No separator is added here: the empty
  // line at the end of the "H3d" texts does that.
  if (command == "H3d") text += VideoMemoryStatistics(lang, state);
  return text;
}
