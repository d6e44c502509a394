// The help of kelvane's "?" buttons, clicked as a user clicks them, in the
// three languages, and the 3D help's statistics of the window's preview.
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "mainwindow/HelpTexts.h"
#include "mainwindow/qt/MainWindowFixture.h"
#include "platform/CodePage1251.h"
#include "preview3d/Recording3DDevice.h"

namespace {

// Each help command with the button that runs it and its texts: the whole
// English and Russian texts where they are given (null: the wording is the
// program's own), and whether the slang shows the Russian text.
struct THelpCase {
  // Keys the collected texts in the main test and names the row in failure traces, so it has to be
  // unique: a second row with the same command would overwrite the first one's entry.
  const char* Command;
  // The object name under which the fixture looks up the QPushButton. A name that finds no button
  // doesn't stop the run: HelpOf returns a marker text for it, which the later checks reject.
  const char* Button;
  // Compared in full with the text shown for language 0, including spacing and a trailing CR LF as
  // in HRelief. Null skips only this comparison; the general checks still run on the row.
  const char* English;
  // The same for language 1. Either text may be given without the other, as in HAttachFileINMAP,
  // which has only the English one.
  const char* Russian;
  // Checked in both directions: true demands that languages 1 and 2 show identical text, false
  // demands that they differ. A wording change in just one of the two can therefore require this
  // flag to flip.
  bool SlangAsRussian;
};
// One row for each entry of HelpTexts(); the main test compares the two counts, so a help text
// added to or removed from the program needs the same change here. The order of the rows doesn't
// matter, since results are looked up by command.
const THelpCase kHelp[] = {
    {"HFlatMap", "RoughnessHelpButton",
     "Remove relief from map.\r\n"
     "Map generation with relief take much more time and file become much larger.",
     "Убирает или ставит рельеф на карте. \r\n"
     "Наличие рельефа на карте сильно увеличивает размер файла и время генерации карты.",
     false},
    {"H3dPvOpts01", "Preview3DHelpButton", nullptr, nullptr, true},
    {"H3d", "Info3DButton", nullptr, nullptr, false},
    {"HConvJTMP", "CustomFormatHelpButton", nullptr, nullptr, false},
    {"HCrPreview", "ViewerPreviewHelpButton",
     "Instantly creating file with preview for current loaded map in the same folder.",
     "Создает рядом с файлом карты файл предпромотра.",
     false},
    {"HAttachFileINMAP", "AttachedFilesHelpButton",
     "List of attached files in map.\r\n"
     "Extract: decode and save file onto hard disk.\r\n"
     "Remove: just remove file from map (without save).",
     nullptr,
     false},
    {"HCheatDetect", "CheatHelpButton",
     "Tools for detect inautorized save file modofications.\r\n"
     "For now there is only one tool: compare resources from 2 savefiles.",
     nullptr,
     false},
    {"HNFlatBeach", "NonFlatBeachHelpButton",
     "This option will make beachline non flat, make it look nice and realistic. But file size become much larger.",
     "Эта опция делает берег неровным. Работает нежно и красиво. Ощутимо увеличивает размер файла.",
     false},
    {"HResCompare", "CompareHelpButton",
     "Compare resources form two version of savegame.\r\n"
     "Choose the first version (for example of turn 1) as file 1 and the current turn as file 2: the comparison runs "
     "by itself.",
     "Сравнение двух файлов.\r\n"
     "Загружаем первую версию файла (после моратория например) и текущую версию файла и смотрим результат.",
     true},
    {"HLoadBMP", "PictureHelpButton", nullptr, nullptr, false},
    {"HSwamp", "SwampInfoButton",
     "1. Attention! Preview is wrong. True texture of the swamp will be much thinker.\r\n"
     "2. Map file size will be VERY LARGE and will take VERY much time to generate.",
     nullptr,
     false},
    {"HSelectMT", "MapNameHelpButton", nullptr, nullptr, false},
    {"HWRX", "WrxOptionsHelpButton",
     "WRX map file options.\r\n"
     "1. KVO1 Playable - map file created with KVO1 compatible format. Ready to play.\r\n"
     "2. Attach file - any file (for example a photo of the map's author) can be attached to the map and got back on "
     "the page \"Map Converter\".",
     nullptr,
     true},
    {"HCHpass", "PassEditHelpButton", nullptr, nullptr, false},
    {"HOptimizeMap", "PhotoMapHelpButton", nullptr, nullptr, true},
    {"HMView", "ViewScaleHelpButton", nullptr, nullptr, true},
    {"HMList", "MapListHeadHelpButton",
     "This is list of maps in current directory.\r\n"
     "Double click of right mouse button will show popup menu with some additional settings.",
     "Это список карт в текущей директории.\r\n"
     "Двойной правый клик покажет выпадающее меню.",
     true},
    {"HMirror", "MirrorHelpButton",
     "Some mirror-based efects can be applied on the map. Just click and go...\r\n"
     "Apply to hand paint - seems obvious, but there is one small trick/bug - manual map drawing oftenly overpaints "
     "by mirror map, so it may be useful idea to paint in right side on map for some mirror modes.",
     nullptr,
     false},
    {"HHandM", "ManualPaintHelpButton",
     "Hand paint map. Left button - place land. Right button - place water. Enjoy.\r\n"
     "Continuos placing - draw land/water by pressed mouse button\r\n"
     "One by one placing - place square island/lake by each click of mouse button",
     nullptr,
     false},
    {"HComile", "CompilerHelpButton",
     "Save map - starts generator which compile and save map. This may take a time. Please be patient.\r\n"
     "Create preview - automatically create small map picture (about 48 kb PNG-file) for preview. Attention! Create "
     "preview works only with KVO and WRX map format.\r\n"
     "STOP - stop mapgenerating process.",
     nullptr,
     false},
    {"HPComile", "PreviewHelpButton", nullptr, nullptr, false},
    {"HRenaming", "NameSuffixHelpButton",
     "Page for editing auto created filenames when splitting map file on the components.",
     "Набор приставок к имени файлов для разборки файла каты по кускам",
     true},
    {"HCurmapSpr", "MapSpritesHelpButton",
     "This is sprites from the current map. You can select one of them by mouse. But why?...",
     nullptr,
     true},
    {"HColls", "TilesetsHelpButton",
     "This is list of available Tilesets. I hope it is enough to gereate all possible maps. Right click on the list "
     "show you some advanced options. DoubleClick on the any sprite in tileset will delete this sprite. DoubleClick "
     "on any sprite in the obtacle will delete this obtacle with all this sprites.",
     nullptr,
     true},
    {"HJTmap", "JtInfoButton", nullptr, nullptr, true},
    {"HObRed", "ObstacleEditorHelpButton", nullptr, nullptr, true},
    {"HSprStatt", "PaletteStatHelpButton", nullptr, nullptr, true},
    {"HSprStat", "SpriteEditorHelpButton", nullptr, nullptr, true},
    {"HSprGen", "SpriteGenHelpButton",
     "This is spritegenerator for mapgenerator. To realize how it works you may click under MAKET label",
     nullptr,
     true},
    {"HHWacc", "ThreadsHelpButton",
     "Enable multithreading map processing.\r\n"
     "This will increase speed of mapgenerating on multi core processors.",
     nullptr,
     false},
    {"HRelief", "ReliefOptionsHelpButton",
     "Terrain relief options\r\n",
     "Настройки рельефа\r\n",
     false},
    {"Hpropts", "PreviewExtraHelpButton",
     "Grid - draw grid onto preview (on big zoom only)\r\n"
     "Save to file - save preview to file for make use it again later",
     "Сетка - нанести сетку на предпросмотр (только на больших масштабах изображния).\r\n"
     "Save to file - сохранить предпросмотр в файл для последующего продолжения работы над картой",
     false},
    {"TSts", "GenTilesetHelpButton",
     "List of available tilesets. You may choose any you wanted.\r\n"
     "You may download additional tilesets from KVO community web page.",
     "Список имеющихся в наличии Тайлсетов. Выбирайте любой. Черновик карты будет обновлен автоматически.\r\n"
     "На сайте клуба должны быть еще тайлсеты кроме зеленого, поставляемого по умолчанию",
     true},
    {"JTopts", "JtOptionsHelpButton",
     "JT's map format options\r\n"
     "   Use water animation: Make water animation or not. It will affect file size and memory consumption.\r\n"
     "   High quality map graphic: Make animated every cell with water. It make map file really big, but coast line "
     "looks really nice.\r\n"
     "   High quality animation: If checked ganerator ill create 14-frames animation instead simplified 7-frames. "
     "Will affect on memory consumption and smooth of water animation.\r\n"
     "   Use only JT water: do not use mapgenerator water at all. You may choose one (from 3) water textures from "
     "JT's KVO clone terrain. It is recommended option for current JT's KVO build (ver 1.33).",
     "Настройки JT's map format наших германских друзей.\r\n"
     "   Анимировать воду: делать воду анимированной текстурой или нет. Соответственно это отразится на размере файла "
     "и потреблении видеопамяти.\r\n"
     "   Высококачественная графика: сделать каждую клетку с водой анимированной текстурой. Файл карты получается "
     "очень большим. Однако анимация береговой линии становится гораздо красивее.\r\n"
     "   High quality animation: делать высококачественную 14 кадрову анимацию или упрощенную 7 кадровую. Влияет на "
     "расход памяти и плавность изменения картинки с водой.\r\n"
     "   Use only JT water: не использовать водные клетки из карты вообще. Только три текстуры (на выбор) из набора "
     "JT's KVO map clone.",
     true},
    {"HMapText", "MapTextHelpButton",
     "Add text on map. On bottom right corner. Any text you wanted. In single line. Line may be long.\r\n"
     "This option may not works with JT's map format when writed on water.",
     "Добавить подпись в правый нижний угол карты. Любую какую хотите. В одну строчку. Можно длинную строчку.\r\n"
     "Эта опция может не работать для формата JT's map format если расположена над водой.",
     false},
    {"InvMap", "EffectsHelpButton",
     "Change water into land and vice versa.",
     "Поменять местами воду и землю на карте.",
     true},
    {"BQ", "BeachQualityHelpButton",
     "Beachline quality. As you know coasts make more than 80% of total file size. So if we make coasts coarse and "
     "stepped we can significally decrease file size. This is very effective on JT's map format\r\n"
     "\"Flat minimap\" - is visual effect trigger. To make minimap simple dividion of water/land (Checked) or make it "
     "looks like KVO minimap (but unfortunally with more noise). No effect on filesize at all... just visual effect.",
     "Качество береговой обводки. Берега формируют 80% размера файла. Если сделать их менее качественными файл "
     "уменьшится. Зато линия берега станет ступенчатой.\r\n"
     "\"Сглаженная миникарта\" - это важный параметр. Формирует представление генератора о том как должна выглядеть "
     "миникарта. Если включить эту опцию то миникарта превратится в простое разделение \"вода/берег\" если выключить "
     "то миникарта покроется крапинками и станет напоминать обычную KVO миникарту, только более шумную. В общем чисто "
     "визуальный эффект.",
     true},
    {"MakeOB", "CaptureHelpButton",
     "Auxillary tool for creating tileset. When you want to create obtacle you may combine it from tiles from map. Or "
     "you may use this tool and create obtacle directly from map.\r\n"
     "How it works: first set size of obtacle (no need to precision). After that click on the map on left up corner "
     "of obtacle. After that goto Tilesets->ObtacleEditor page and complete obtacle creating by usual way.",
     "Это вспомогательный инструмент для создания тайлсетов. Вместо чем выискивать куски препятствия в наборе "
     "спрайтов можно их загрузить прямо с карты.\r\n"
     "Как это работает. Сначала укажите приблизительный размер препятствия. Потом кликните где-то в левом верхнем "
     "углу препятствия прямо на карте. После этого перейдите на вкладку Базы спрайтов->Редактор препятствий и уберите "
     "лишнее.",
     true},
    {"TsetRnm", "TilesetManagerHelpButton",
     "Tileset manager. You can rename tileset by this tool. Also you can rename file for each tileset.\r\n"
     "If you want to save several tilesets in one file just set them same filename.\r\n"
     "Warning! When modifiyng tileset make sure to backup existing tileset files.\r\n"
     "Note: tileset files not automatically updated. So you may cancel changes just by closing mapgenerator. To save "
     "tileset you need to click \"save tileset\" button on some tab in this mapgenerator.\r\n"
     "\"Load\" button - fill list with names of available tilesets.\r\n"
     "\"Set\" button - rewrite all filesets files. If some tileset have same filename they will be combined in one "
     "large file",
     "Здесь вы можете переименовать тайлсеты и указать имена файлов для сохранения.\r\n"
     "Если вы хотите чтобы несколько тайлсетов сохранялись в одном файле просто укажите им одно и то же имя файла.\r\n"
     "Внимание! Всегда храните запасную копию файлов тайлсетов если занимаетесь их модификацией.\r\n"
     "Кстати: сами по себе тайлсеты не сохраняются. Так что если вы производите измеения, то обязательно нажмите "
     "\"Сохранить тилесет\" на какой-нибудь вкладке, этих кнопочек несколько.\r\n"
     "Кнопка \"Load\" выведет список тайлсетов.\r\n"
     "Кнопка \"Set\" произведет перезапись всех тайлсетов в файлы указанные в списке. Если несколько тайлсетов имеют "
     "одинаковые имена они запишутся в один большой файл.",
     true},
};

// The window frees its preview when it closes.
class HelpButtons : public TMainWindowTest {
 protected:
  // The one message a click of the button shows.
  std::string HelpOf(const char* button) {
    // Drops what earlier clicks or the opening of the window left behind, so that the count below
    // belongs to this click alone.
    Messages.Messages.clear();
    auto* b = Find<QPushButton>(button);
    // Failures come back as text in angle brackets because gtest's ASSERT macros can't be used in
    // a function that returns a value. The caller treats a leading '<' as an error, and the marker
    // then appears in the failure output.
    if (!b) return "<no button " + std::string(button) + ">";
    b->click();
    // Both silence and a second message are errors. The test also guards the index below, which
    // would be out of range on an empty list.
    if (Messages.Messages.size() != 1) return "<" + std::to_string(Messages.Messages.size()) + " messages>";
    return Messages.Messages[0];
  }
};

// Works in two passes: the first clicks all buttons in all languages and stores the texts, the
// second checks them. The texts of one button can only be compared across languages once all three
// have been collected.
TEST_F(HelpButtons, EachButtonShowsItsOneTextInTheCurrentLanguage) {
  Open();
  Pump();
  // Command to its three texts, indexed by language number: 0 English, 1 Russian, 2 slang. A new
  // entry starts with three empty strings, so a slot that was never filled would fail the check
  // for empty text.
  std::map<std::string, std::array<std::string, 3>> shown;
  for (uint8_t lang : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
    // The language is switched while the window stays open, so the buttons have to follow the
    // current language at the time of the click and not the one the window was opened with.
    SelectLanguage(lang);
    for (const THelpCase& h : kHelp) shown[h.Command][lang] = HelpOf(h.Button);
  }
  // Catches a help text that has no row here, which the loop below could not notice. Repeating a
  // row to make up the count doesn't help: its English text would then be inserted twice and fail
  // the uniqueness check.
  EXPECT_EQ(HelpTexts().size(), std::size(kHelp));
  // Collects the English texts seen so far, to find two buttons that show the same help.
  std::set<std::string> english;
  for (const THelpCase& h : kHelp) {
    SCOPED_TRACE(h.Command);
    const std::array<std::string, 3>& text = shown[h.Command];
    // The std::string is compared with the literal by content. The null test has to come first,
    // because comparing a std::string with a null pointer is undefined.
    if (h.English) { EXPECT_EQ(text[0], h.English); }
    if (h.Russian) { EXPECT_EQ(text[1], h.Russian); }
    // Holds for the rows without given texts as well, and so catches a button that ignores the
    // language or an entry whose Russian text is just the English one.
    EXPECT_NE(text[0], text[1]);
    // Compares two truth values, not two texts, so gtest would print only true or false; the slang
    // text is appended to make a failure readable.
    EXPECT_EQ(text[2] == text[1], h.SlangAsRussian) << text[2];
    for (const std::string& t : text) {
      // Rejects the markers of HelpOf in each of the three languages. As a consequence no real
      // help text may begin with '<'.
      EXPECT_FALSE(t.empty() || t[0] == '<') << t;
      // The texts are UTF-8 but may use only characters that code page 1251 has. Any other
      // character has no byte there, so it can't come back unchanged from the round trip.
      EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251(t)), t);
      // Line breaks are CR LF pairs only.
      for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == '\n' || t[i] == '\r') {
          // A lone LF fails the first condition, a CR at the very end the second, and a CR before
          // another character the third. The bounds test must stand before the access to t[i + 1].
          // Being an ASSERT, a failure ends the whole test, and the remaining rows go unchecked.
          ASSERT_TRUE(t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') << i;
          // Steps onto the LF so that the loop's own increment leaves the pair. In "a\r\nb" the CR
          // at 1 is checked, i becomes 2 here and 3 in the loop; without this step the LF at 2
          // would be tested alone and fail.
          ++i;
        }
    }
    // The second member of the result is false when the set already held the text, which usually
    // means that a button is wired to another one's command.
    EXPECT_TRUE(english.insert(text[0]).second) << "shown by another button too";
  }
  // The map text's own slang is one line.
  EXPECT_EQ(shown["HMapText"][2].find('\n'), std::string::npos);
}

// The H3d help has a part that depends on state: memory statistics follow the fixed text. The test
// takes the global preview through its states in order: no device, active without a buffer, active
// with a buffer, and inactive with the buffer still there.
TEST_F(HelpButtons, TheThreeDHelpReportsThePreviewOfTheWindow) {
  Open();
  Pump();
  SelectLanguage(0);
  // Taken from the program's own table, since the H3d row above gives no wording. What this test
  // pins down is the part appended to it.
  const std::string help = HelpText(*FindHelpText("H3d"), 0);
  const std::string heading = "Video memory consumption statictic:\r\n";
  // No preview yet.
  EXPECT_EQ(HelpOf("Info3DButton"), help + heading + "3D mode not active");
  // Active, without a vertex buffer.
  T3DPreview& p = Globals.Preview3D;
  // The preview takes ownership of the device, a recorder, so no graphics hardware is needed. The
  // record of calls is not kept here because the test reads none of them. It is an ASSERT because
  // the device pointer is dereferenced further down.
  ASSERT_TRUE(Init3D(p, std::make_unique<TRecording3DDevice>(std::make_shared<TRecorded3DCalls>())));
  // The state is set by hand instead of building a scene, which keeps the expected numbers
  // independent of any map.
  p.D3DActive = 1;
  // Chosen to give round results: the expected 320000 bytes are 10000 vertices of 32 bytes. In kb
  // that is 312.5, shown as 312, while the 131072 texture bytes make exactly 128.
  p.D3DVertexCount = 10000;
  p.D3DTextureBytes = 131072;
  // The active flag and non-zero counts are not enough: until vertices have been uploaded to the
  // device, the message is the same as without a preview.
  EXPECT_EQ(HelpOf("Info3DButton"), help + heading + "3D mode not active");
  // With a buffer, in every language.
  ASSERT_TRUE(p.D3DDevice->UploadVertices(std::vector<TTerrainVertex>(10000)));
  // Only the upload lies between this click and the previous one, so it alone switches the message
  // to the figures. The text has no line break after its last line.
  EXPECT_EQ(HelpOf("Info3DButton"),
            help + heading + "Vertex size 320000 bytes (312 kb)\r\nTexture size 131072 bytes (128 kb)");
  // From here on only the language changes; the byte counts must stay the same, which shows that
  // the figures are worked out afresh for each click.
  SelectLanguage(1);
  EXPECT_EQ(HelpOf("Info3DButton"), HelpText(*FindHelpText("H3d"), 1) +
                                        "Статистика использования видеопамяти:\r\nЗанято под вершины 320000 байт "
                                        "(312 кб)\r\nЗанято под текстуры 131072 байт (128 кб)");
  SelectLanguage(2);
  // The slang shares the Russian heading but has shorter lines of its own, in keeping with the H3d
  // row, whose flag says that the two languages differ.
  EXPECT_EQ(HelpOf("Info3DButton"), HelpText(*FindHelpText("H3d"), 2) +
                                        "Статистика использования видеопамяти:\r\nВертексов 320000 байт (312 кб)\r\n"
                                        "Текстур 131072 байт (128 кб)");
  // Switched off again.
  p.D3DActive = 0;
  // The counts and the uploaded buffer are still in place, so the cleared flag alone must bring
  // back the inactive message. The fixed help is cut off by its length, and the rest is compared
  // with the statistics of an empty value in language 2, which is still selected. A message
  // shorter than the help, such as a marker of HelpOf, would make substr throw.
  EXPECT_EQ(HelpOf("Info3DButton").substr(HelpText(*FindHelpText("H3d"), 2).size()),
            VideoMemoryStatistics(2, {}));
}

// Covers a language number beyond the three known ones: the click must be ignored, without a
// message and without reading past the texts.
TEST_F(HelpButtons, AnUnknownLanguageShowsNothing) {
  Open();
  Pump();
  // Written straight into the global instead of going through SelectLanguage; 3 is the first
  // number after the valid 0 to 2.
  Globals.Lang = 3;
  // Needed so that a message from opening the window can't be mistaken for one from the click.
  Messages.Messages.clear();
  // Clicked directly, not through HelpOf, because here no message is the expected result and
  // HelpOf would report it as "<0 messages>".
  Find<QPushButton>("MirrorHelpButton")->click();
  EXPECT_TRUE(Messages.Messages.empty());
}

}  // namespace
