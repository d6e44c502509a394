// The clone-game map export in a temporary program folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "generator/QKvoGMapGenerator.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "platform/Streams.h"
#include "support/TestSupport.h"
#include "starter/StarterTileset.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// Answers every question with a fixed button and keeps what was asked.
class TFixedAnswer : public IQuestion {
 public:
  explicit TFixedAnswer(int answer) : answer_(answer) {}
  // Texts grows with each question, so its size tells how often the export asked; Answers keeps
  // the buttons of the latest question alone. The returned number is a position in answers, 0 for
  // the first button.
  int Ask(const std::string& text, const std::vector<std::string>& answers) override {
    Texts.push_back(text);
    Answers = answers;
    return answer_;
  }
  std::vector<std::string> Texts;
  std::vector<std::string> Answers;

 private:
  int answer_;
};

// A class mask: land (0) left of column split, water (1) from it on.
TSpriteTile ClassMask(int split, uint8_t content, uint8_t animate, int32_t number) {
  TSpriteTile t = EmptySpriteTile();
  // Split 64 lies past the last column and gives a mask of land, split 0 gives a mask of water,
  // and split 20 leaves 20 columns of land and 44 of water, a coast.
  for (int r = 0; r < kTileSize; ++r)
    for (int c = 0; c < kTileSize; ++c) t.Pixels[r][c] = c >= split ? 1 : 0;
  t.Spare = 1;
  t.Content = content;
  t.Animate = animate;
  t.Number = number;
  return t;
}

genmapitem MakeItem(uint8_t kind, uint8_t content, int split, uint8_t animate, uint32_t seed) {
  genmapitem item{};
  // The codes repeat with a period of three in seed: 11, 12 and 13 give three different keys, but
  // 11 and 14 the same one. The Number in the class mask, which is also the seed, still keeps such
  // descriptions apart.
  for (int i = 0; i < 256; ++i) item.Key.Codes[i] = static_cast<uint8_t>((i + seed) % 3);
  item.Tile = MakeTestTile(seed, kind);
  item.ClassMask = ClassMask(split, content, animate, static_cast<int32_t>(seed));
  // ClassMask() takes no Pass, so it is filled in here to agree with the tile and with Kind.
  item.ClassMask.Pass = kind;
  item.Kind = kind;
  item.State = kItemDone;
  return item;
}

// A program folder with kvo.ini, a tileset, a shared sprite generator, a game
std::string Said(const TJtExportResult& r) {
  // A completed run gives "" only if its message is empty, so a test that compares with "" also
  // catches an unexpected message. The other statuses get a prefix of their own, which lets tests
  // tell a refusal from a failure.
  switch (r.Status) {
    case TRunStatus::Completed: return r.Message.empty() ? "" : "completed with a message: " + r.Message;
    case TRunStatus::NothingToDo: return "nothing: " + r.Message;
    case TRunStatus::Failed: return "failed: " + r.Message;
    case TRunStatus::Stopped: break;
  }
  return "stopped: " + r.Message;
}

// map for the minimap and a 3 x 2 compiled map of three items: land, water
// (animated), coast.
struct TExportFixture {
  TTempDir Dir;
  TTilesetCollection Tilesets;
  PSpriteGenerator Sprites = NewSpriteGenerator();
  TKvoMap Map = MakeTestMap(1);
  std::unique_ptr<TMapGenerator> Gen = NewMapGenerator();

  // An empty ini string writes no kvo.ini at all; a test uses it to export without that file.
  explicit TExportFixture(const std::string& ini = "[kvo]\r\nterrain=data\\terrain\r\nmaps=maps\r\n") {
    if (!ini.empty()) WriteBytes(Dir.File("kvo.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
    auto ts = std::make_shared<TTileset>(MakeTestTileset(1));
    // The High fields hold the last index of a list, so an empty list gives -1. They are set by
    // hand here and must follow the lists.
    ts->LandHigh = static_cast<int32_t>(ts->LandList.size()) - 1;
    ts->WaterHigh = static_cast<int32_t>(ts->WaterList.size()) - 1;
    ts->BeachHigh = static_cast<int32_t>(ts->BeachList.size()) - 1;
    ts->BandAHigh = static_cast<int32_t>(ts->BandAList.size()) - 1;
    ts->BandBHigh = static_cast<int32_t>(ts->BandBList.size()) - 1;
    Tilesets.Items.push_back(ts);
    // Current is a plain pointer to an object that Items owns, so it is valid only while Items
    // keeps that entry.
    Tilesets.Current = Tilesets.Items[0].get();
    Tilesets.High = 0;
    Gen->Width = 3;
    Gen->Height = 2;
    // The tests rely on these positions: item 0 is land, item 1 is the all-water item and item 2
    // has water from column 20 on.
    Gen->Items = {MakeItem(0, 0, 64, 0, 11), MakeItem(1, 1, 0, 1, 12), MakeItem(2, 2, 20, 1, 13)};
    Gen->ItemHigh = 2;
    // Row by row, three cells to a row: 0 1 2, then 2 1 0.
    Gen->TileGrid = {0, 1, 2, 2, 1, 0};
  }
  // The context borrows pointers to the fixture's members, so the fixture must outlive the export
  // that uses it.
  TJtExportContext Context(IQuestion* question = nullptr) {
    return {Dir.Path(), &Tilesets, Sprites.get(), &Map, question};
  }
  // "" when every file was written, else "nothing: " or "failed: " and the message.
  std::string Export(const std::string& name, bool hq, bool anim, bool hqAnim, uint8_t water,
                     IProgress* progress = nullptr, IQuestion* question = nullptr) {
    return Said(ExportJtMap(*Gen, Context(question), progress, name, hq, anim, hqAnim, water));
  }
  // Dir.Path() already ends in a slash. Terrain() and Maps() spell out the folders of the default
  // ini, so they do not fit a fixture made with other folders.
  std::string Terrain() const { return Dir.Path() + "data/terrain/"; }
  std::string Maps() const { return Dir.Path() + "maps/"; }
};

void PutI32(std::vector<uint8_t>& b, int32_t v) {
  // Low byte first. The value is made unsigned before the shift, so a negative number would be
  // split by its bit pattern.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void PutText(std::vector<uint8_t>& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
void PutEntry(std::vector<uint8_t>& b, int32_t index, const std::string& name) {
  PutI32(b, index);
  PutText(b, name);
  b.push_back(0);
}
// The head is 21 signature bytes, the width and the water index, so the first cell starts at byte
// 29. The height has no field of its own. The sprite entries follow the cells and are added by the
// caller with PutEntry.
std::vector<uint8_t> MapHead(int32_t width, int32_t water, std::initializer_list<int32_t> cells) {
  std::vector<uint8_t> b;
  PutText(b, "[JTs K.V.O.-Map-File]");
  PutI32(b, width);
  PutI32(b, water);
  for (int32_t c : cells) PutI32(b, c);
  return b;
}

std::string Text(const std::string& path) {
  std::vector<uint8_t> b = ReadBytes(path);
  return {b.begin(), b.end()};
}

// Every file below folder, relative, sorted.
std::vector<std::string> AllFiles(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    out.push_back(std::filesystem::relative(e.path(), folder).generic_string() + (e.is_directory() ? "/" : ""));
  // Directory iteration has no fixed order. The sort goes by byte value, which puts capitals
  // first: Qlrn0003.sps stands before terrain.ini in the expected lists.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(JtExport, WritesSpritesDescriptionsIniMapAndMinimap) {
  TExportFixture f;
  TFlagProgress progress;
  ASSERT_EQ(f.Export("random_00", false, true, false, kJtAutomaticWater, &progress), "");

  // Comparing the whole tree also shows that the export leaves no temporary file or folder behind.
  EXPECT_EQ(AllFiles(f.Dir.Path()),
            (std::vector<std::string>{"data/", "data/terrain/", "data/terrain/Qlrn0001.pcx",
                                      "data/terrain/Qlrn0001.sps", "data/terrain/Qlrn0002.pcx",
                                      "data/terrain/Qlrn0002.sps", "data/terrain/Qlrn0003.pcx",
                                      "data/terrain/Qlrn0003.sps", "data/terrain/terrain.ini", "kvo.ini", "maps/",
                                      "maps/random_00.bmp", "maps/random_00.map"}));
  EXPECT_EQ(f.Gen->Items[0].SpriteName, "Qlrn0001");
  EXPECT_EQ(f.Gen->Items[2].SpriteName, "Qlrn0003");

  // Automatic water: cells are item indexes, item 1 is the first all-water item.
  std::vector<uint8_t> map = MapHead(3, 1, {0, 1, 2, 2, 1, 0});
  PutEntry(map, 0, "Qlrn0001");
  PutEntry(map, 1, "Qlrn0002");
  PutEntry(map, 2, "Qlrn0003");
  EXPECT_EQ(ReadBytes(f.Maps() + "random_00.map"), map);

  // The coast item's description.
  const genmapitem& coast = f.Gen->Items[2];
  std::vector<uint8_t> sps = {'Z', 'o', 'r', 'q', 0};
  sps.insert(sps.end(), coast.Key.Codes, coast.Key.Codes + 256);
  // The description holds the mask as it lies in memory, 4104 bytes: 64 * 64 pixels and 8 bytes of
  // other fields. Changing the layout of TSpriteTile would therefore change the file format.
  const auto* mask = reinterpret_cast<const uint8_t*>(&coast.ClassMask);
  sps.insert(sps.end(), mask, mask + sizeof(TSpriteTile));
  // The tileset name is stored in code page 1251, one byte for each character: 6 bytes here, where
  // UTF-8 takes 10.
  PutText(sps, Utf8ToCp1251("Тест 1"));
  // A zero ends the name, and three option bytes follow. The middle one is the animation, the one
  // graphic option that this export switches on.
  sps.insert(sps.end(), {0, 0, 1, 0});
  EXPECT_EQ(ReadBytes(f.Terrain() + "Qlrn0003.sps"), sps);
  // 4365 = 5 signature bytes + 256 codes + 4104 bytes of mask. The name, its zero and the options
  // bring the file to 4375.
  EXPECT_EQ(sps.size(), 4365u + 6 + 1 + 3);

  // A land sprite gets a file entry alone, the all-water sprite also water=1, and the coast, saved
  // here as an overlay, coast=1 and overlay=1.
  EXPECT_EQ(Text(f.Terrain() + "terrain.ini"),
            "[Qlrn0001]\r\nfile=Qlrn0001.pcx\r\n[Qlrn0002]\r\nfile=Qlrn0002.pcx\r\nwater=1\r\n"
            "[Qlrn0003]\r\nfile=Qlrn0003.pcx\r\ncoast=1\r\noverlay=1\r\n");

  TByteWriter minimap;
  // The expected picture is made from the game map in the context, not from the generator's grid.
  MinimapToBMP(f.Map, minimap);
  EXPECT_EQ(ReadBytes(f.Maps() + "random_00.bmp"), minimap.Bytes());

  EXPECT_EQ(progress.Caption, "Saving JT...100 %");
  EXPECT_EQ(progress.Updates, 4);  // "Saving JT..." and one per item
}

TEST(JtExport, PicturesFollowTheGraphicOptions) {
  struct TCase {
    bool hq, anim, hqAnim;
    size_t waterBytes, coastBytes;
    bool coastOverlay;
  };
  // Animation turns the water picture into a strip, of 7 or, with hqAnim, of 14. With hq the coast
  // becomes a strip as well and is no overlay any more. The land picture stays a single tile in
  // these cases.
  const TCase cases[] = {
      {false, false, false, kTilePcxBytes, kTilePcxBytes, true},
      {false, true, false, WaterStripPcxBytes(7), kTilePcxBytes, true},
      {false, true, true, WaterStripPcxBytes(14), kTilePcxBytes, true},
      {true, true, false, WaterStripPcxBytes(7), WaterStripPcxBytes(7), false},
  };
  for (const TCase& c : cases) {
    // A fresh fixture for each case: an export with an overlay changes the item's own pixels, and
    // sprites already stored in the folder could affect the next run.
    TExportFixture f;
    ASSERT_EQ(f.Export("m", c.hq, c.anim, c.hqAnim, kJtAutomaticWater), "");
    std::vector<uint8_t> land = ReadBytes(f.Terrain() + "Qlrn0001.pcx");
    std::vector<uint8_t> water = ReadBytes(f.Terrain() + "Qlrn0002.pcx");
    std::vector<uint8_t> coast = ReadBytes(f.Terrain() + "Qlrn0003.pcx");
    EXPECT_EQ(land.size(), kTilePcxBytes);
    EXPECT_EQ(water.size(), c.waterBytes);
    EXPECT_EQ(coast.size(), c.coastBytes);
    // Palette entry 10 of the picture (the last 768 bytes): magenta only for
    // an overlay, whose water pixels are all 10.
    const TRGBQuad& tilesetTen = f.Tilesets.Current->Palette[10];
    const uint8_t* ten = coast.data() + coast.size() - 768 + 30;
    if (c.coastOverlay) {
      EXPECT_EQ(std::vector<uint8_t>(ten, ten + 3), (std::vector<uint8_t>{255, 0, 255}));
      // Looks at the item in the generator, not at the file: the export itself has set the water
      // pixels, from column 20 on, to 10.
      for (int r = 0; r < kTileSize; ++r)
        for (int col = 20; col < kTileSize; ++col) ASSERT_EQ(f.Gen->Items[2].Tile.Pixels[r][col], 10);
    } else {
      EXPECT_EQ(std::vector<uint8_t>(ten, ten + 3),
                (std::vector<uint8_t>{tilesetTen.Red, tilesetTen.Green, tilesetTen.Blue}));
    }
    // Land is not an overlay, so its entry 10 must keep the tileset's colour.
    const uint8_t* landTen = land.data() + land.size() - 768 + 30;
    EXPECT_EQ(landTen[0], tilesetTen.Red);
  }
}

TEST(JtExport, FixedWaterVariants) {
  struct TCase {
    uint8_t variant;
    const char* name;
  };
  for (const TCase& c : {TCase{0, "water_blue"}, TCase{1, "water_lblue"}, TCase{2, "water_brown"}}) {
    TExportFixture f;
    ASSERT_EQ(f.Export("m", false, false, false, c.variant), "");
    const int32_t v = c.variant;
    // Item indexes move up by 100 to stay clear of the water numbers 0 to 2. The all-water item 1
    // is replaced by the variant, so 0 1 2 becomes 100 v 102, and its own sprite is not listed.
    std::vector<uint8_t> map = MapHead(3, v, {100, v, 102, 102, v, 100});
    PutEntry(map, 100, "Qlrn0001");
    PutEntry(map, 102, "Qlrn0003");
    PutEntry(map, v, c.name);
    EXPECT_EQ(ReadBytes(f.Maps() + "m.map"), map) << c.name;
  }
}

TEST(JtExport, AutomaticWaterWithoutAWaterItem) {
  TExportFixture f;
  f.Gen->Items[1] = MakeItem(0, 0, 64, 0, 14);
  ASSERT_EQ(f.Export("m", false, false, false, kJtAutomaticWater), "");
  // No item is all water now, so the water index is the first one after the items, 3, and the
  // entry for it names the stock sprite water_blue.
  std::vector<uint8_t> map = MapHead(3, 3, {0, 1, 2, 2, 1, 0});
  PutEntry(map, 0, "Qlrn0001");
  PutEntry(map, 1, "Qlrn0002");
  PutEntry(map, 2, "Qlrn0003");
  PutEntry(map, 3, "water_blue");
  EXPECT_EQ(ReadBytes(f.Maps() + "m.map"), map);

  // A later map without water items names a stored all-water sprite of the
  // same tileset.
  TExportFixture g;
  ASSERT_EQ(g.Export("first", false, false, false, kJtAutomaticWater), "");
  // Seed 21 was not in the first export, so this item needs a new sprite and gets the next free
  // number, 4. The water index is again one past the last item, here 1.
  g.Gen->Items = {MakeItem(0, 0, 64, 0, 21)};
  g.Gen->ItemHigh = 0;
  g.Gen->TileGrid.assign(6, 0);
  ASSERT_EQ(g.Export("second", false, false, false, kJtAutomaticWater), "");
  std::vector<uint8_t> second = MapHead(3, 1, {0, 0, 0, 0, 0, 0});
  PutEntry(second, 0, "Qlrn0004");
  PutEntry(second, 1, "Qlrn0002");
  EXPECT_EQ(ReadBytes(g.Maps() + "second.map"), second);
}

TEST(JtExport, AnExistingSpriteFileMovesTheNumbering) {
  TExportFixture f;
  ASSERT_TRUE(ForceDirectories(f.Terrain()));
  WriteBytes(f.Terrain() + "Qlrn0001.pcx", {1, 2, 3});
  WriteBytes(f.Terrain() + "Qlrn0003.sps", {1, 2, 3});  // not a description; still takes its name
  ASSERT_EQ(f.Export("m", false, false, false, kJtAutomaticWater), "");
  // A number is taken if either its .pcx or its .sps exists. 1 is blocked by a picture and 3 by a
  // description, so the items get 2, 4 and 5.
  EXPECT_EQ(f.Gen->Items[0].SpriteName, "Qlrn0002");
  EXPECT_EQ(f.Gen->Items[1].SpriteName, "Qlrn0004");
  EXPECT_EQ(f.Gen->Items[2].SpriteName, "Qlrn0005");
  EXPECT_EQ(ReadBytes(f.Terrain() + "Qlrn0001.pcx"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(JtExport, ARepeatedExportReusesEverySprite) {
  TExportFixture f;
  ASSERT_EQ(f.Export("one", false, true, false, kJtAutomaticWater), "");
  const std::string ini = Text(f.Terrain() + "terrain.ini");
  auto pictures = ListFiles(f.Terrain(), "*.pcx");
  // Without the old names in the items, the second export has to find them through the stored
  // descriptions.
  for (auto& item : f.Gen->Items) item.SpriteName.clear();
  ASSERT_EQ(f.Export("two", false, true, false, kJtAutomaticWater), "");
  EXPECT_EQ(ListFiles(f.Terrain(), "*.pcx"), pictures);
  EXPECT_EQ(Text(f.Terrain() + "terrain.ini"), ini);
  EXPECT_EQ(f.Gen->Items[0].SpriteName, "Qlrn0001");
  EXPECT_EQ(f.Gen->Items[2].SpriteName, "Qlrn0003");
  // Three stored descriptions, with indexes 0 to 2: the second export has added none.
  EXPECT_EQ(f.Gen->CacheHigh, 2);
  EXPECT_EQ(f.Gen->CacheLoaded, 0);
  EXPECT_EQ(ReadBytes(f.Maps() + "two.map").size(), ReadBytes(f.Maps() + "one.map").size());

  // Another water animation option: a new sprite for every item.
  ASSERT_EQ(f.Export("three", false, false, false, kJtAutomaticWater), "");
  EXPECT_EQ(ListFiles(f.Terrain(), "*.pcx").size(), 6u);
  EXPECT_EQ(f.Gen->Items[0].SpriteName, "Qlrn0004");

  // Another tileset name: new sprites again.
  f.Tilesets.Current->Name = "Other";
  ASSERT_EQ(f.Export("four", false, false, false, kJtAutomaticWater), "");
  EXPECT_EQ(ListFiles(f.Terrain(), "*.pcx").size(), 9u);
}

TEST(JtExport, TheTerrainIniKeepsItsEntries) {
  TExportFixture f;
  ASSERT_TRUE(ForceDirectories(f.Terrain()));
  // Has bare line feeds, a comment, a foreign section and a section for a sprite name that the
  // export is going to use. A name in the ini alone does not take the number; only files do.
  const std::string old = "; clone terrain\n[water_blue]\nfile=wb.pcx\nwater=1\n\n[Qlrn0002]\nfile=old.pcx\nwater=1\n";
  WriteBytes(f.Terrain() + "terrain.ini", std::vector<uint8_t>(old.begin(), old.end()));
  ASSERT_EQ(f.Export("m", false, false, false, kJtAutomaticWater), "");
  // The known section is updated where it stands, with old.pcx replaced, and new sections go to
  // the end. Comment, blank line and foreign section stay, while line ends become CR LF.
  EXPECT_EQ(Text(f.Terrain() + "terrain.ini"),
            "; clone terrain\r\n[water_blue]\r\nfile=wb.pcx\r\nwater=1\r\n\r\n[Qlrn0002]\r\nfile=Qlrn0002.pcx\r\n"
            "water=1\r\n[Qlrn0001]\r\nfile=Qlrn0001.pcx\r\n[Qlrn0003]\r\nfile=Qlrn0003.pcx\r\ncoast=1\r\n"
            "overlay=1\r\n");
}

TEST(JtExport, SizeQuestions) {
  struct TCase {
    int32_t items;
    const char* starts;
    std::vector<std::string> answers;
  };
  // The limits lie at 501 and 1001 items: up to 501 nothing is asked, from 502 to 1001 the first
  // question comes, and from 1002 on the stronger one.
  const TCase cases[] = {
      {501, "", {}},
      {502, "Attention!\r\nMap file is big.", {"Yes make map", "No. Stop"}},
      {1001, "Attention!\r\n", {"Yes make map", "No. Stop"}},
      {1002, "Warning!\r\nMap file is VERY BIG.", {"Yes i want to make this map", "No.(Strongly recommended)"}},
  };
  for (const TCase& c : cases) {
    TExportFixture f;
    // The added items are copies of item 0 and no cell uses them. The question depends on the
    // number of items, not on how many of them are used.
    f.Gen->Items.resize(static_cast<size_t>(c.items), f.Gen->Items[0]);
    f.Gen->ItemHigh = c.items - 1;
    // Button 1 is the second answer, which declines in both questions.
    TFixedAnswer no(1);
    const std::string said = f.Export("m", false, false, false, kJtAutomaticWater, nullptr, &no);
    EXPECT_EQ(said, c.answers.empty() ? "" : "nothing: " + Msg(TMsg::JtDeclined)) << c.items;
    if (c.answers.empty()) {
      EXPECT_TRUE(no.Texts.empty());
      EXPECT_TRUE(FileExists(f.Maps() + "m.map"));
      continue;
    }
    ASSERT_EQ(no.Texts.size(), 1u);
    EXPECT_EQ(no.Texts[0].rfind(c.starts, 0), 0u) << no.Texts[0];
    EXPECT_EQ(no.Answers, c.answers);
    // Declining must come before any writing: not even the terrain and maps folders exist.
    EXPECT_EQ(AllFiles(f.Dir.Path()), std::vector<std::string>{"kvo.ini"});
  }
  TExportFixture f;
  f.Gen->Items.resize(502, f.Gen->Items[0]);
  f.Gen->ItemHigh = 501;
  // Button 0 accepts. The export then runs to its end after a single question.
  TFixedAnswer yes(0);
  ASSERT_EQ(f.Export("m", false, false, false, kJtAutomaticWater, nullptr, &yes), "");
  EXPECT_EQ(yes.Texts.size(), 1u);
  EXPECT_EQ(ListFiles(f.Terrain(), "*.pcx").size(), 502u);  // only earlier exports are reused
  EXPECT_TRUE(FileExists(f.Maps() + "m.map"));
}

TEST(JtExport, NoTilesetWritesNothing) {
  TExportFixture f;
  // The collection still holds its tileset; a missing Current alone is enough for the export to
  // report that there is nothing to do.
  f.Tilesets.Current = nullptr;
  EXPECT_EQ(f.Export("m", false, false, false, kJtAutomaticWater), std::string("nothing: ") + kNoCurrentTileset);
  EXPECT_EQ(AllFiles(f.Dir.Path()), std::vector<std::string>{"kvo.ini"});
}

TEST(JtExport, FoldersOutsideTheProgramFolderAreRefused) {
  // Covers climbing out directly, climbing out from inside a path (data/../../x ends one level
  // above the program folder), rooted paths with either slash, and a drive letter.
  for (const char* value : {"..\\terrain", "data/../../x", "..", "/tmp/kvo", "\\games\\kvo", "C:\\kvo\\maps"}) {
    for (const char* key : {"terrain", "maps"}) {
      // The other key gets a valid folder, so a refusal can come only from the value under test.
      const std::string other = std::string(key) == "maps" ? "terrain" : "maps";
      TExportFixture f("[kvo]\r\n" + std::string(key) + "=" + value + "\r\n" + other + "=ok\r\n");
      std::string err = f.Export("m", false, false, false, kJtAutomaticWater);
      EXPECT_EQ(err.rfind("failed: kvo.ini", 0), 0u) << key << "=" << value << ": " << err;
      EXPECT_EQ(AllFiles(f.Dir.Path()), std::vector<std::string>{"kvo.ini"}) << key << "=" << value;
      // The name search refuses the same folders, even if just the terrain key is bad, and it
      // clears the name so that a caller cannot go on with the old one.
      std::string name = "x";
      EXPECT_NE(FindFreeJtMapName(f.Dir.Path(), name), "");
      EXPECT_EQ(name, "");
    }
  }
}

TEST(JtExport, FilesOfAnExistingTmpFolderAreLeftAlone) {
  TExportFixture f;
  ASSERT_TRUE(ForceDirectories(f.Terrain() + "tmp/"));
  ASSERT_TRUE(ForceDirectories(f.Maps() + "tmp/"));
  WriteBytes(f.Terrain() + "tmp/notes.txt", {'a'});
  // This file has the same name as one the export writes itself, so a mix-up with the export's own
  // files would show as changed content.
  WriteBytes(f.Maps() + "tmp/terrain.ini", {'b'});
  ASSERT_EQ(f.Export("m", false, false, false, kJtAutomaticWater), "");
  EXPECT_EQ(ReadBytes(f.Terrain() + "tmp/notes.txt"), std::vector<uint8_t>{'a'});
  EXPECT_EQ(ReadBytes(f.Maps() + "tmp/terrain.ini"), std::vector<uint8_t>{'b'});
  // Nor may the foreign files be moved up into the target folders.
  EXPECT_FALSE(FileExists(f.Terrain() + "notes.txt"));
  EXPECT_FALSE(FileExists(f.Maps() + "terrain.ini"));
  EXPECT_EQ(ListFiles(f.Terrain() + "tmp/", "*"), std::vector<std::string>{"notes.txt"});
  // No second temporary folder may be left beside the existing one.
  EXPECT_FALSE(DirectoryExists(f.Terrain() + "tmp1/"));
  EXPECT_TRUE(FileExists(f.Maps() + "m.map"));
}

TEST(JtExport, WithoutKvoIniEverythingGoesIntoTheProgramFolder) {
  TExportFixture f("");
  WriteBytes(f.Dir.File("random_00.map"), {1});
  std::string name;
  // Both folders fall back to the program folder without an ini, so the random_00.map there counts
  // as taken and the search goes on to 01.
  ASSERT_EQ(FindFreeJtMapName(f.Dir.Path(), name), "");
  EXPECT_EQ(name, "random_01");
  ASSERT_EQ(f.Export(name, false, false, false, kJtAutomaticWater), "");
  EXPECT_EQ(AllFiles(f.Dir.Path()),
            (std::vector<std::string>{"Qlrn0001.pcx", "Qlrn0001.sps", "Qlrn0002.pcx", "Qlrn0002.sps", "Qlrn0003.pcx",
                                      "Qlrn0003.sps", "random_00.map", "random_01.bmp", "random_01.map",
                                      "terrain.ini"}));
}

TEST(JtExport, TheFreeMapNameIsLookedForInTheMapsFolder) {
  // One line tries several freedoms of the ini format: letter case of section and key, spaces
  // around the parts, quotes, backslashes and a trailing separator.
  TExportFixture f("[KVO]\r\n  Maps = \"game\\maps\\\" \r\n");
  WriteBytes(f.Dir.File("random_00.map"), {1});  // the program folder does not count
  ASSERT_TRUE(ForceDirectories(f.Dir.Path() + "game/maps/"));
  // Only .map files block a name, so random_02 is free although random_02.wrl exists.
  for (const char* taken : {"random_00.map", "random_01.map", "random_02.wrl"})
    WriteBytes(f.Dir.Path() + "game/maps/" + taken, {1});
  std::string name;
  ASSERT_EQ(FindFreeJtMapName(f.Dir.Path(), name), "");
  EXPECT_EQ(name, "random_02");
  TJtFolders folders;
  ASSERT_EQ(ReadJtFolders(f.Dir.Path(), folders), "");
  EXPECT_EQ(folders.Maps, f.Dir.Path() + "game/maps/");
  // A missing terrain key means the program folder, even when the maps key is set.
  EXPECT_EQ(folders.Terrain, f.Dir.Path());
}

TEST(JtExport, ADamagedGridIsRefused) {
  TExportFixture f;
  // The items have indexes 0 to 2, so 3 is the first value out of range.
  f.Gen->TileGrid[4] = 3;
  EXPECT_EQ(f.Export("m", false, false, false, kJtAutomaticWater),
            "failed: ExportJtMap: a map cell names tile 3 of none");
  // The bad cell 4 is still in the grid, now with five cells instead of six. The size message
  // shows that the size is checked before the cells.
  f.Gen->TileGrid.pop_back();
  EXPECT_EQ(f.Export("m", false, false, false, kJtAutomaticWater),
            "failed: ExportJtMap: the tile grid does not match the map size");
  EXPECT_EQ(AllFiles(f.Dir.Path()), std::vector<std::string>{"kvo.ini"});
}

TEST(JtExport, ACompiledMapWithItsBackupAndTwoExports) {
  auto coll = std::make_shared<TTilesetCollection>();
  coll->Items.push_back(std::make_shared<TTileset>(MakeStarterTileset()));
  coll->High = 0;
  coll->Current = coll->Items[0].get();
  auto gen = NewMapGenerator();
  gen->Settings.TemplateKind = 4;
  gen->Settings.MapWidth = gen->Settings.MapHeight = 24;
  gen->Options.FixedSeed = 1;
  gen->Seed = gen->RandomTablePos = 77;
  ASSERT_EQ(PrepareShapes(*gen), "");
  gen->Idle = 0;
  TTempDir dir;
  const std::string ini = "[kvo]\r\nterrain=terrain\r\nmaps=maps\r\n";
  WriteBytes(dir.File("kvo.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
  TCompileEnvironment env{coll.get(), dir.Path(), nullptr, nullptr, nullptr};
  ASSERT_EQ(CompileMap(*gen, env, true, true).Status, TRunStatus::Completed);

  // The compile's backup draws the template again as kind 13.
  std::vector<TMapSourceEntry> sources = ListMapSources(dir.Path());
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].Description, "24x24 Iron Cross");
  auto backup = NewMapGenerator();
  // The description from the list is also the key by which the backup is loaded.
  ASSERT_EQ(LoadBakup(*backup, dir.Path(), sources[0].Description), "");
  // 26 is the map's width of 24 plus 2, and each of these cells counts 16: 416 in all.
  EXPECT_EQ(backup->BackupWidth, 26 * 16);

  PSpriteGenerator sprites = NewSpriteGenerator();
  // This test map supplies the minimap picture only; it is not the compiled map.
  TKvoMap map = MakeTestMap(1);
  TJtExportContext ctx{dir.Path(), coll.get(), sprites.get(), &map, nullptr};
  ASSERT_EQ(Said(ExportJtMap(*gen, ctx, nullptr, "first", false, true, true, kJtAutomaticWater)), "");
  const size_t sprites1 = ListFiles(dir.Path() + "terrain/", "*.pcx").size();
  // In the first export each item gets its own picture, even when two descriptions agree, because
  // sprites are matched with earlier exports only.
  EXPECT_EQ(sprites1, static_cast<size_t>(gen->ItemHigh) + 1);
  EXPECT_EQ(ListFiles(dir.Path() + "terrain/", "*.sps").size(), sprites1);
  std::vector<uint8_t> first = ReadBytes(dir.Path() + "maps/first.map");
  // 29 head bytes and 4 for each of the 24 * 24 cells make 2333. The sprite entries follow, so the
  // file may be longer.
  ASSERT_GE(first.size(), 29u + 4 * 24 * 24);
  for (size_t c = 0; c < gen->TileGrid.size(); ++c)
    ASSERT_EQ(GetU32(&first[29 + 4 * c]), gen->TileGrid[c]) << c;

  // Items whose descriptions agree (their relief differs, which a description
  // does not hold) share the first stored sprite of that description.
  ASSERT_EQ(Said(ExportJtMap(*gen, ctx, nullptr, "second", false, true, true, kJtAutomaticWater)), "");
  EXPECT_EQ(ListFiles(dir.Path() + "terrain/", "*.pcx").size(), sprites1);
  std::map<std::vector<uint8_t>, std::string> firstOfDescription;
  for (const genmapitem& item : gen->Items) {
    std::vector<uint8_t> description(item.Key.Codes, item.Key.Codes + 256);
    const auto* mask = reinterpret_cast<const uint8_t*>(&item.ClassMask);
    description.insert(description.end(), mask, mask + sizeof(TSpriteTile));
    // emplace leaves an existing entry alone, so it->second is the name held by the first item
    // with this description. Options and tileset name are the same for all items here and can stay
    // out of the key.
    auto [it, added] = firstOfDescription.emplace(description, item.SpriteName);
    EXPECT_EQ(item.SpriteName, it->second);
    EXPECT_TRUE(FileExists(dir.Path() + "terrain/" + item.SpriteName + ".pcx"));
  }
  std::vector<uint8_t> second = ReadBytes(dir.Path() + "maps/second.map");
  ASSERT_GE(second.size(), 29u + 4 * 24 * 24);
  // Head and cells must agree byte for byte. The entries after them are left out, because the
  // second map may name shared sprites where the first named separate ones.
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 29 + 4 * 24 * 24, second.begin()));
}
