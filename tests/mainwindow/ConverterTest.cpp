// The converter's outputs, names and deletions.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "mainwindow/Converter.h"
#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "support/ImageDecode.h"
#include "support/TestSupport.h"

namespace {

// "m.wrl" with 23 sprites, read back from its file as the converter has it.
TKvoMap MapM(const TTempDir& dir) {
  // The saved file stays in the folder, where the move tests need it as the file to be moved.
  TKvoMap gm = MakeTestMap(23);
  gm.FileName = "m.wrl";
  EXPECT_EQ(SaveWRL(gm, dir.Path(), "m", nullptr, false), "");
  TKvoMap loaded;
  EXPECT_EQ(LoadWRL(loaded, dir.Path(), "m.wrl"), "");
  return loaded;
}

// Filling Write also ticks kMoveMap, so a conversion with these settings takes the map file out of
// the folder unless that box is cleared again.
TConvertSettings EveryBoxTicked(const std::string& item) {
  TConvertSettings s;
  s.Write.fill(true);
  s.Names = OutputNames(item, TOutputSuffixes{});
  return s;
}

// Paths are made by plain joining, so dir has to end with a separator.
std::map<std::string, int64_t> FileSizes(const std::string& dir) {
  std::map<std::string, int64_t> sizes;
  for (const std::string& f : ListFiles(dir, "*")) sizes[f] = FileSize(dir + f);
  return sizes;
}

TEST(Converter, OutputNamesAreTheItemWithItsSuffixes) {
  TOutputSuffixes s;
  const TOutputNames n = OutputNames("a.wrl", s);
  EXPECT_EQ(n.Header, "a.wrl.header");
  EXPECT_EQ(n.Minimap, "a.wrl.minimap");
  EXPECT_EQ(n.Cells, "a.wrl.map");
  EXPECT_EQ(n.Pass, "a.wrl.passtable");
  EXPECT_EQ(n.Sprites, "a.wrl.sprites");
  // The default cfg suffix is empty; the writer adds the extension itself, which gives "m.wrl.cfg"
  // in the tests below.
  EXPECT_EQ(n.Cfg, "a.wrl");
  EXPECT_EQ(n.Palette, "a.wrl.palette");
  s.Sprites = "_t";
  EXPECT_EQ(OutputNames("b", s).Sprites, "b_t");
}

TEST(Converter, EveryBoxTickedWritesEachOutputInItsSize) {
  TTempDir dir;
  TKvoMap gm = MapM(dir);
  const TConvertSettings s = EveryBoxTicked("m.wrl");
  int asked = 0;
  EXPECT_TRUE(WriteCustomFormat(gm, s, dir.Path(), [&](const std::string&) { return ++asked, true; }).empty());
  // Nothing was in the way in the target folder, so the move had no reason to ask.
  EXPECT_EQ(asked, 0);

  std::map<std::string, int64_t> sizes = FileSizes(dir.Path());
  // The sizes follow from 112 x 112 cells and 23 sprites. The minimap BMP is 54 header bytes +
  // 1024 palette bytes + 12544 pixels = 13622; the cells take two bytes each, 25088; the raw
  // sprites are 23 * 4096 = 94208. The sheet is 640 x 192, so 1078 + 122880 = 123958.
  const std::map<std::string, int64_t> expected = {
      {"m.wrl.header.dat", 9},           {"m.wrl.minimap.dat", 12544},   {"m.wrl.minimap.bmp", 13622},
      {"m.wrl.map.dat", 25088},          {"m.wrl.passtable.dat", 23},    {"m.wrl.sprites.dat", 94208},
      {"m.wrl.sprites.bmp", 123958},     {"m.wrl.sprites.txt", 25312},   {"m.wrl.spritesMap.bmp", 3212342},
      {"m.wrl.palette.pal", 768},
  };
  // A missing file reads as size 0 through operator[], which fails the comparison instead of
  // throwing.
  for (const auto& [name, size] : expected) EXPECT_EQ(sizes[name], size) << name;
  // Compressed sizes depend on the encoder, and this cfg's text is compared below, so here it is
  // enough that the files aren't empty.
  for (const char* name : {"m.wrl.minimap.png", "m.wrl.sprites.png", "m.wrl.spritesMap.png", "m.wrl.spritesMap.Jpg",
                           "m.wrl.cfg"})
    EXPECT_GT(sizes[name], 0) << name;
  EXPECT_EQ(sizes.count("m.wrl"), 0u);  // moved
  EXPECT_TRUE(FileExists(dir.File("KvoMaps/m.wrl")));

  TBitmap8 png;
  ASSERT_EQ(LoadPNG8(dir.File("m.wrl.minimap.png"), png), "");
  EXPECT_EQ(png.Width, 112);
  EXPECT_EQ(png.Height, 112);
  ASSERT_EQ(LoadPNG8(dir.File("m.wrl.sprites.png"), png), "");
  // Ten sprites of 64 pixels in a row; 23 sprites need three rows, so the height is 3 * 64 = 192.
  EXPECT_EQ(png.Width, 640);
  EXPECT_EQ(png.Height, 192);
  ASSERT_EQ(LoadPNG8(dir.File("m.wrl.spritesMap.png"), png), "");
  // 112 cells of 16 pixels each, which is a step of 4 through the 64 pixel tiles.
  EXPECT_EQ(png.Width, 1792);
  TBitmapRGB jpeg;
  ASSERT_EQ(LoadJPEGRGB(dir.File("m.wrl.spritesMap.Jpg"), jpeg), "");
  EXPECT_EQ(jpeg.Width, 1792);
  EXPECT_EQ(jpeg.Height, 1792);

  const std::vector<uint8_t> cfg = ReadBytes(dir.File("m.wrl.cfg"));
  EXPECT_EQ(Cp1251ToUtf8(std::string(cfg.begin(), cfg.end())),
            "Размерx=112\r\nРазмерy=112\r\nКарта=m.wrl.map.dat\r\nБлоки=m.wrl.sprites.bmp\r\n"
            "Проходимость=m.wrl.passtable.dat\r\nМиникарта=m.wrl.minimap.bmp\r\n");
}

TEST(Converter, TheGridSheetTheStepBarAndAnUnwrittenSheetInTheCfg) {
  TTempDir dir;
  TKvoMap gm = MapM(dir);
  TConvertSettings s;
  s.Names = OutputNames("m.wrl", TOutputSuffixes{});
  s.SpritesGrid = true;
  s.Write[kSpritesBmp] = s.Write[kSpritesPng] = s.Write[kCfgFile] = true;
  EXPECT_TRUE(WriteCustomFormat(gm, s, dir.Path(), nullptr).empty());
  // The grid adds one pixel per sprite: 10 * 65 = 650 wide and 3 * 65 = 195 high. BMP rows are
  // padded to four bytes, 650 to 652, so the file is 1078 + 652 * 195 = 128218 bytes.
  EXPECT_EQ(FileSize(dir.File("m.wrl.sprites.bmp")), 128218);
  TBitmap8 png;
  ASSERT_EQ(LoadPNG8(dir.File("m.wrl.sprites.png"), png), "");
  EXPECT_EQ(png.Width, 650);
  EXPECT_EQ(png.Height, 195);
  EXPECT_FALSE(FileExists(dir.File("m.wrl.minimap.bmp")));  // named in the cfg all the same
  const std::vector<uint8_t> cfg = ReadBytes(dir.File("m.wrl.cfg"));
  EXPECT_NE(Cp1251ToUtf8(std::string(cfg.begin(), cfg.end())).find("Миникарта=m.wrl.minimap.bmp\r\n"),
            std::string::npos);

  // The step is 64 minus the bar and at least 1: bar 63 gives 1, bar 64 would give 0 and is raised
  // to 1, bar 1 gives 63. Step 1 keeps the full 112 * 64 = 7168 pixels, while step 63 leaves one
  // pixel per cell.
  const struct {
    int32_t Bar;
    uint8_t Step;
    int Side;
  } steps[] = {{63, 1, 7168}, {64, 1, 7168}, {1, 63, 112}};
  for (const auto& c : steps) {
    EXPECT_EQ(MapPictureStep(c.Bar), c.Step) << c.Bar;
    TConvertSettings p;
    p.Names = s.Names;
    p.MapPictureStepBar = c.Bar;
    p.Write[kMapPng] = p.Write[kMapJpeg] = true;
    ASSERT_TRUE(WriteCustomFormat(gm, p, dir.Path(), nullptr).empty());
    ASSERT_EQ(LoadPNG8(dir.File("m.wrl.spritesMap.png"), png), "");
    EXPECT_EQ(png.Width, c.Side) << c.Bar;
    TBitmapRGB jpeg;
    ASSERT_EQ(LoadJPEGRGB(dir.File("m.wrl.spritesMap.Jpg"), jpeg), "");
    EXPECT_EQ(jpeg.Height, c.Side) << c.Bar;
  }
  EXPECT_EQ(MapPictureStep(60), 4);
}

TEST(Converter, TheVrdSetWritesExactlyItsFiveFiles) {
  TTempDir dir;
  TKvoMap gm = MapM(dir);
  TConvertSettings s;
  s.Names = OutputNames("m.wrl", TOutputSuffixes{});
  EXPECT_TRUE(WriteVrdFileSet(gm, s, dir.Path()).empty());
  // Comparing the whole map of sizes also catches an extra file. The entry "m.wrl" is the source
  // map, which stays beside the five outputs; its size and that of the cfg are read from disk, so
  // for these two the test is about presence.
  const std::map<std::string, int64_t> expected = {{"m.wrl", FileSize(dir.File("m.wrl"))},
                                                   {"m.wrl.minimap.bmp", 13622},
                                                   {"m.wrl.map.dat", 25088},
                                                   {"m.wrl.passtable.dat", 23},
                                                   {"m.wrl.sprites.bmp", 123958},
                                                   {"m.wrl.cfg", FileSize(dir.File("m.wrl.cfg"))}};
  EXPECT_EQ(FileSizes(dir.Path()), expected);
}

TEST(Converter, FailuresAreReportedAndDoNotStopTheOtherOutputs) {
  TTempDir dir;
  TKvoMap gm = MapM(dir);
  TConvertSettings s = EveryBoxTicked("m.wrl");
  // Keeps m.wrl in place and leaves 15 file outputs ticked, the number of failures expected below
  // for the folder that doesn't exist.
  s.Write[kMoveMap] = false;
  s.SpritesPerRow = 0;  // "0" or letters in the width edit
  const std::vector<std::string> failures = WriteCustomFormat(gm, s, dir.Path(), nullptr);
  EXPECT_EQ(failures.size(), 2u);  // the two sheets; the pass grid takes no row width
  EXPECT_FALSE(FileExists(dir.File("m.wrl.sprites.bmp")));
  EXPECT_TRUE(FileExists(dir.File("m.wrl.sprites.txt")));
  EXPECT_TRUE(FileExists(dir.File("m.wrl.palette.pal")));

  s.SpritesPerRow = 10;
  EXPECT_EQ(WriteCustomFormat(gm, s, dir.File("no such folder/"), nullptr).size(), 15u);
  EXPECT_EQ(WriteVrdFileSet(gm, s, dir.File("no such folder/")).size(), 5u);
}

TEST(Converter, TheMoveAsksBeforeReplacingAndKeepsTypedBackslashesApart) {
  TTempDir dir;
  TKvoMap gm = MapM(dir);
  TConvertSettings s;
  s.Write[kMoveMap] = true;
  s.MoveFolder = MoveFolderName("out\\maps");
  ASSERT_EQ(s.MoveFolder, "out/maps/");
  std::filesystem::create_directories(dir.File("out/maps"));
  // Three bytes are enough to be in the way, and the size tells later whether this file or the
  // moved map is there.
  WriteBytes(dir.File("out/maps/m.wrl"), {1, 2, 3});
  std::vector<std::string> asked;
  // The comma expression records the path and then answers no; a declined move is not reported as
  // a failure.
  EXPECT_TRUE(WriteCustomFormat(gm, s, dir.Path(), [&](const std::string& t) { return asked.push_back(t), false; })
                  .empty());
  EXPECT_EQ(asked, std::vector<std::string>{dir.File("out/maps/m.wrl")});
  EXPECT_TRUE(FileExists(dir.File("m.wrl")));  // declined: both stay
  EXPECT_EQ(FileSize(dir.File("out/maps/m.wrl")), 3);
  EXPECT_TRUE(WriteCustomFormat(gm, s, dir.Path(), [](const std::string&) { return true; }).empty());
  EXPECT_FALSE(FileExists(dir.File("m.wrl")));
  // The size of a map with 23 sprites shows that the old three bytes were replaced.
  EXPECT_EQ(FileSize(dir.File("out/maps/m.wrl")), static_cast<int64_t>(WrlImageSize(23)));

  // A name with backslashes from a listing is one name inside the folder.
  WriteBytes(dir.File("..\\..\\x.wrl"), {7});
  gm.FileName = "..\\..\\x.wrl";
  EXPECT_TRUE(WriteCustomFormat(gm, s, dir.Path(), nullptr).empty());
  // Expects a platform where a backslash is an ordinary character in a file name. Turning it into
  // a slash, as MoveFolderName does for the typed folder, would make this name climb out of the
  // target folder.
  EXPECT_TRUE(FileExists(dir.File("out/maps/..\\..\\x.wrl")));
  // A map whose file is not in the folder is not moved; the folder is made.
  gm.FileName = "gone.wrl";
  s.MoveFolder = MoveFolderName("KvoMaps\\");
  EXPECT_TRUE(WriteCustomFormat(gm, s, dir.Path(), nullptr).empty());
  EXPECT_TRUE(DirectoryExists(dir.File("KvoMaps")));

  // A trailing slash is added where one is missing and not doubled where it is there; an empty
  // entry stays empty.
  const struct {
    const char* Typed;
    const char* Folder;
  } names[] = {{"KvoMaps\\", "KvoMaps/"}, {"a\\b", "a/b/"}, {"x/", "x/"}, {"", ""}};
  for (const auto& c : names) EXPECT_EQ(MoveFolderName(c.Typed), c.Folder) << c.Typed;
}

TEST(Converter, DeletingAMapTakesItsOwnFileAndItsPreviewsOnly) {
  // Holds near misses for "m.wrl": a longer stem, a longer word after the stem and a lower case
  // "preview". Names with *, ? and brackets must be taken literally, so "*.wrl" may not delete the
  // other maps.
  const std::vector<std::string> folder = {
      "*.wrl",        "*Preview.png", "a1.wrl",        "a?.wrl",        "a?Preview.Jpg", "ab.wrl", "aPreview.png",
      "m.wrl",        "m2Preview.png", "mm.wrl",       "mPreview.Jpg",  "mPreview.png",  "mPreviewer.png", "mpreview.png",
      "[ab].wrl",     "aPreview.Jpg"};
  const struct {
    const char* Name;
    std::vector<std::string> Deleted;
  } cases[] = {
      {"m.wrl", {"m.wrl", "mPreview.Jpg", "mPreview.png"}},
      {"*.wrl", {"*.wrl", "*Preview.png"}},
      {"a?.wrl", {"a?.wrl", "a?Preview.Jpg"}},
      {"[ab].wrl", {"[ab].wrl"}},
      {"gone.wrl", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(MapFilesToDelete(folder, c.Name), c.Deleted) << c.Name;
  EXPECT_EQ(NameStem("m.wrl"), "m");
  // The stem ends at the last dot, so "a.b.wrx" keeps "a.b"; a name whose sole dot comes first is
  // returned whole.
  EXPECT_EQ(NameStem("a.b.wrx"), "a.b");
  EXPECT_EQ(NameStem("plain"), "plain");
  EXPECT_EQ(NameStem(".wrl"), ".wrl");
}

}  // namespace
