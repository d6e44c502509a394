// The help texts of kelvane's "?" buttons and the 3D help's video-memory
// statistics, without the window.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "mainwindow/HelpTexts.h"
#include "platform/CodePage1251.h"
#include "preview3d/Recording3DDevice.h"

namespace {

// Checks the help table against a list of commands, in English (0), Russian (1) and slang (2), and
// the video-memory statistics that are appended to the 3D help. Help looks a text up by command
// and language, and the tests compare it with rules that hold for the whole table and with quoted
// texts. The statistics are first tested on hand-made T3DMemoryState values, then MemoryStateOf is
// tested on a preview with a recording device. A command added to the table has to be added here
// too, since the sizes are compared.
const char* const kCommands[] = {
    "HFlatMap",   "H3dPvOpts01", "H3d",        "HConvJTMP", "HCrPreview", "HAttachFileINMAP", "HCheatDetect",
    "HNFlatBeach", "HResCompare", "HLoadBMP",  "HSwamp",    "HSelectMT",  "HWRX",             "HCHpass",
    "HOptimizeMap", "HMView",    "HMList",     "HMirror",   "HHandM",     "HComile",          "HPComile",
    "HRenaming",  "HCurmapSpr",  "HColls",     "HJTmap",    "HObRed",     "HSprStatt",        "HSprStat",
    "HSprGen",    "HHWacc",      "HRelief",    "Hpropts",   "TSts",       "JTopts",           "HMapText",
    "InvMap",     "BQ",         "MakeOB",    "TsetRnm"};

// The slang texts that are the Russian ones.
const std::set<std::string> kSlangAsRussian = {"H3dPvOpts01", "HResCompare", "HWRX",      "HOptimizeMap", "HMView",
                                               "HMList",      "HRenaming",   "HCurmapSpr", "HColls",      "HJTmap",
                                               "HObRed",      "HSprStatt",   "HSprStat",  "HSprGen",
                                               "TSts",        "JTopts",      "InvMap",    "BQ",
                                               "MakeOB",      "TsetRnm"};

// An unknown command gives a visible marker instead of a null access. The marker is not empty, so
// the emptiness check lets it through; the comparison of English with Russian is what fails then,
// as both would be the marker.
std::string Help(const char* command, uint8_t lang) {
  const THelpText* row = FindHelpText(command);
  return row ? HelpText(*row, lang) : "<no row>";
}

TEST(HelpTexts, EveryCommandHasThreeTextsAndTheSlangFollowsRussianWhereItShould) {
  // Together with the lookups below this shows that the table has no commands beyond the listed
  // ones.
  EXPECT_EQ(HelpTexts().size(), std::size(kCommands));
  for (const char* command : kCommands) {
    SCOPED_TRACE(command);
    for (uint8_t lang = 0; lang < 3; ++lang) {
      const std::string text = Help(command, lang);
      EXPECT_FALSE(text.empty());
      // A character that code page 1251 lacks would not come back the same from the round trip.
      EXPECT_EQ(Cp1251ToUtf8(Utf8ToCp1251(text)), text);
      // Line breaks are CR LF pairs only.
      for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || text[i] == '\r') {
          // A CR has to be followed by LF. The extra step after it jumps over that LF, so an LF
          // met by the loop itself has no CR before it and fails here.
          ASSERT_TRUE(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') << i;
          ++i;
        }
    }
    EXPECT_NE(Help(command, 0), Help(command, 1));
    // Works in both directions: a slang text listed as Russian must equal it, and one not listed
    // must differ, so giving a command its own slang text means taking it out of the set.
    if (kSlangAsRussian.count(command)) {
      EXPECT_EQ(Help(command, 2), Help(command, 1));
    } else {
      EXPECT_NE(Help(command, 2), Help(command, 1));
    }
    // A language past the last one gives an empty text, not a read beyond the row.
    EXPECT_EQ(Help(command, 3), "");
  }
  // The lookup is case sensitive.
  EXPECT_EQ(FindHelpText("hflatmap"), nullptr);
  // A command without a row gives an empty message.
  EXPECT_EQ(HelpMessage("Inctructions", 0), "");
}

TEST(HelpTexts, QuotedTextsStandAsGiven) {
  // The expected texts are compared character by character, with their spelling and the space
  // before a line break as they stand. A change to a text in the table needs the same change here.
  const struct {
    const char* Command;
    uint8_t Lang;
    const char* Text;
    bool Whole;  // false: the text starts so
  } cases[] = {
      {"HFlatMap", 0,
       "Remove relief from map.\r\nMap generation with relief take much more time and file become much larger.", true},
      {"HCrPreview", 0, "Instantly creating file with preview for current loaded map in the same folder.", true},
      {"HAttachFileINMAP", 0,
       "List of attached files in map.\r\nExtract: decode and save file onto hard disk.\r\nRemove: just remove file "
       "from map (without save).",
       true},
      {"HCheatDetect", 0,
       "Tools for detect inautorized save file modofications.\r\nFor now there is only one tool: compare resources "
       "from 2 savefiles.",
       true},
      {"HNFlatBeach", 0,
       "This option will make beachline non flat, make it look nice and realistic. But file size become much larger.",
       true},
      {"HResCompare", 0, "Compare resources form two version of savegame.\r\n", false},
      {"HSwamp", 0,
       "1. Attention! Preview is wrong. True texture of the swamp will be much thinker.\r\n2. Map file size will be "
       "VERY LARGE and will take VERY much time to generate.",
       true},
      {"HWRX", 0,
       "WRX map file options.\r\n1. KVO1 Playable - map file created with KVO1 compatible format. Ready to play.\r\n",
       false},
      {"HMList", 0,
       "This is list of maps in current directory.\r\nDouble click of right mouse button will show popup menu with "
       "some additional settings.",
       true},
      {"HMirror", 0,
       "Some mirror-based efects can be applied on the map. Just click and go...\r\nApply to hand paint - seems "
       "obvious, but there is one small trick/bug - manual map drawing oftenly overpaints by mirror map, so it may be "
       "useful idea to paint in right side on map for some mirror modes.",
       true},
      {"HHandM", 0,
       "Hand paint map. Left button - place land. Right button - place water. Enjoy.\r\nContinuos placing - draw "
       "land/water by pressed mouse button\r\nOne by one placing - place square island/lake by each click of mouse "
       "button",
       true},
      {"HComile", 0,
       "Save map - starts generator which compile and save map. This may take a time. Please be patient.\r\nCreate "
       "preview - automatically create small map picture (about 48 kb PNG-file) for preview. Attention! Create "
       "preview works only with KVO and WRX map format.\r\nSTOP - stop mapgenerating process.",
       true},
      {"HRenaming", 0, "Page for editing auto created filenames when splitting map file on the components.", true},
      {"HCurmapSpr", 0, "This is sprites from the current map. You can select one of them by mouse. But why?...", true},
      {"HColls", 0,
       "This is list of available Tilesets. I hope it is enough to gereate all possible maps. Right click on the list "
       "show you some advanced options. DoubleClick on the any sprite in tileset will delete this sprite. DoubleClick "
       "on any sprite in the obtacle will delete this obtacle with all this sprites.",
       true},
      {"HSprGen", 0,
       "This is spritegenerator for mapgenerator. To realize how it works you may click under MAKET label", true},
      {"HHWacc", 0,
       "Enable multithreading map processing.\r\nThis will increase speed of mapgenerating on multi core processors.",
       true},
      {"HRelief", 0, "Terrain relief options\r\n", true},
      {"Hpropts", 0,
       "Grid - draw grid onto preview (on big zoom only)\r\nSave to file - save preview to file for make use it again "
       "later",
       true},
      {"MakeOB", 0,
       "Auxillary tool for creating tileset. When you want to create obtacle you may combine it from "
       "tiles from map. Or you may use this tool and create obtacle directly from map.\r\nHow it "
       "works: first set size of obtacle (no need to precision). After that click on the map on left "
       "up corner of obtacle. After that goto Tilesets->ObtacleEditor page and complete obtacle "
       "creating by usual way.",
       true},
      {"TsetRnm", 1,
       "Здесь вы можете переименовать тайлсеты и указать имена файлов для сохранения.\r\nЕсли вы "
       "хотите чтобы несколько тайлсетов сохранялись в одном файле просто укажите им одно и то же имя "
       "файла.\r\nВнимание! Всегда храните запасную копию файлов тайлсетов если занимаетесь их "
       "модификацией.\r\nКстати: сами по себе тайлсеты не сохраняются. Так что если вы производите "
       "измеения, то обязательно нажмите \"Сохранить тилесет\" на какой-нибудь вкладке, этих кнопочек "
       "несколько.\r\nКнопка \"Load\" выведет список тайлсетов.\r\nКнопка \"Set\" произведет "
       "перезапись всех тайлсетов в файлы указанные в списке. Если несколько тайлсетов имеют "
       "одинаковые имена они запишутся в один большой файл.",
       true},
      {"HFlatMap", 1,
       "Убирает или ставит рельеф на карте. \r\nНаличие рельефа на карте сильно увеличивает размер файла и время "
       "генерации карты.",
       true},
      {"HCrPreview", 1, "Создает рядом с файлом карты файл предпромотра.", true},
      {"HNFlatBeach", 1,
       "Эта опция делает берег неровным. Работает нежно и красиво. Ощутимо увеличивает размер файла.", true},
      {"HResCompare", 1,
       "Сравнение двух файлов.\r\nЗагружаем первую версию файла (после моратория например) и текущую версию файла "
       "и смотрим результат.",
       true},
      {"HMList", 1, "Это список карт в текущей директории.\r\nДвойной правый клик покажет выпадающее меню.", true},
      {"HRenaming", 1, "Набор приставок к имени файлов для разборки файла каты по кускам", true},
      {"HRelief", 1, "Настройки рельефа\r\n", true},
      {"Hpropts", 1,
       "Сетка - нанести сетку на предпросмотр (только на больших масштабах изображния).\r\nSave to file - сохранить "
       "предпросмотр в файл для последующего продолжения работы над картой",
       true},
  };
  for (const auto& c : cases) {
    const std::string text = Help(c.Command, c.Lang);
    if (c.Whole) {
      EXPECT_EQ(text, c.Text) << c.Command << " " << int(c.Lang);
    } else {
      // Cuts the text to the length of the quoted start; a shorter text stays shorter and fails
      // the comparison.
      EXPECT_EQ(text.substr(0, std::string(c.Text).size()), c.Text) << c.Command << " " << int(c.Lang);
      // A row marked as a start must really go on after the quoted part; a complete quote belongs
      // under Whole = true.
      EXPECT_GT(text.size(), std::string(c.Text).size()) << c.Command;
    }
  }
}

TEST(HelpTexts, TheThreeDHelpEndsWithTheVideoMemoryStatistics) {
  T3DMemoryState active;
  active.Active = active.HasVertexBuffer = true;
  // At 32 bytes per vertex this makes 320000 bytes. Divided by 1024 that is 312.5, which is shown
  // as 312 kb, so the fraction is dropped. The texture's 131072 bytes are exactly 128 kb.
  active.VertexCount = 10000;
  active.TextureBytes = 131072;
  // Keeps its counts and its active flag, yet must be reported as not active: the statistics need
  // the vertex buffer as well.
  T3DMemoryState noBuffer = active;
  noBuffer.HasVertexBuffer = false;
  const struct {
    uint8_t Lang;
    T3DMemoryState State;
    const char* Statistics;
  } cases[] = {
      {0, {}, "Video memory consumption statictic:\r\n3D mode not active"},
      {0, noBuffer, "Video memory consumption statictic:\r\n3D mode not active"},
      {1, {}, "Статистика использования видеопамяти:\r\n3D режим не активен"},
      {0, active,
       "Video memory consumption statictic:\r\nVertex size 320000 bytes (312 kb)\r\nTexture size 131072 bytes (128 kb)"},
      {1, active,
       "Статистика использования видеопамяти:\r\nЗанято под вершины 320000 байт (312 кб)\r\nЗанято под текстуры "
       "131072 байт (128 кб)"},
      {2, active,
       "Статистика использования видеопамяти:\r\nВертексов 320000 байт (312 кб)\r\nТекстур 131072 байт (128 кб)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VideoMemoryStatistics(c.Lang, c.State), c.Statistics) << int(c.Lang);
    // The 3D help is the table's text with the statistics directly behind it, so any break between
    // the two has to be part of the table's text.
    EXPECT_EQ(HelpMessage("H3d", c.Lang, c.State), Help("H3d", c.Lang) + c.Statistics) << int(c.Lang);
  }
  // The slang says in its own words that the 3D mode is off.
  const std::string off = VideoMemoryStatistics(2, {});
  // Searching backwards from position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(off.rfind("Статистика использования видеопамяти:\r\n", 0), 0u);
  EXPECT_NE(off, VideoMemoryStatistics(1, {}));
  // Large counts neither wrap nor lose digits.
  T3DMemoryState big = active;
  // 100000000 * 32 = 3200000000 is above 2147483647, the largest signed 32-bit value, so the
  // product needs a wider type. Divided by 1024 it is exactly 3125000 kb.
  big.VertexCount = 100000000;
  EXPECT_NE(VideoMemoryStatistics(0, big).find("Vertex size 3200000000 bytes (3125000 kb)"), std::string::npos);
  // Other help commands add nothing.
  EXPECT_EQ(HelpMessage("HSwamp", 0, active), Help("HSwamp", 0));
}

TEST(HelpTexts, ThePreviewStateIsReadFromTheDeviceAndItsCounters) {
  // Without a preview the state is simply inactive, so callers may ask before one exists.
  EXPECT_FALSE(MemoryStateOf(nullptr).Active);
  T3DPreview preview;
  // The flag alone does not count; a device has to be there too.
  preview.D3DActive = 1;  // no device: nothing runs
  EXPECT_FALSE(MemoryStateOf(&preview).Active);
  auto record = std::make_shared<TRecorded3DCalls>();
  // The device is handed over to Init3D, while the record stays shared with the test.
  ASSERT_TRUE(Init3D(preview, std::make_unique<TRecording3DDevice>(record)));
  preview.D3DVertexCount = 7;
  // Set by hand with no texture uploaded, so finding 9 in the state shows that the size comes from
  // the preview's counter.
  preview.D3DTextureBytes = 9;
  T3DMemoryState s = MemoryStateOf(&preview);
  EXPECT_TRUE(s.Active);
  // The vertex counter is already 7, but nothing has been uploaded; whether a buffer exists is
  // asked of the device, not worked out from the counter.
  EXPECT_FALSE(s.HasVertexBuffer);
  ASSERT_TRUE(preview.D3DDevice->UploadVertices(std::vector<TTerrainVertex>(7)));
  // The state is a snapshot, so it has to be read again after the upload.
  s = MemoryStateOf(&preview);
  EXPECT_TRUE(s.HasVertexBuffer);
  EXPECT_EQ(s.VertexCount, 7);
  EXPECT_EQ(s.TextureBytes, 9);
  Release3D(preview);
}

}  // namespace
