// Tileset files and the collection: loading a folder, damaged and foreign
// files, saving one file per name, selection, the list views.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileUtils.h"
#include "support/TestSupport.h"
#include "support/TilesetSupport.h"

namespace {

// Builds the opening bytes of a tileset file: the header text, a zero byte and, for version 2
// alone, the rest of the header line. With an empty lineEnd a version 2 header stops right after
// the zero byte, which the damaged-file cases use.
std::vector<uint8_t> FileHeader(int version, const std::string& lineEnd = "\r\n") {
  TByteWriter w;
  w.WriteString(version == 1 ? kTilesetHeaderV1 : kTilesetHeaderV2);
  w.WriteU8(0);
  if (version == 2) w.WriteString(lineEnd);
  return w.Take();
}

// Takes the first part by value and appends to that copy, so calls can be nested without changing
// the caller's vectors.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The file stores the highest index, not the number of tilesets: 1 announces two records, 0
// announces one and -1 announces none.
std::vector<uint8_t> Count(int32_t high) {
  TByteWriter w;
  w.WriteI32(high);
  return w.Take();
}

// A version-1 tileset record: three lists only.
std::vector<uint8_t> VersionOneRecord(const std::string& name) {
  TByteWriter w;
  w.WriteString(name);
  w.WriteU8(0);
  // Each list also starts with its highest index, so 0 is followed by exactly one sprite and -1 by
  // nothing.
  w.WriteI32(0);
  WriteSRCBitmap(MakeRawSprite(3, kClassLand, false), w);
  w.WriteI32(-1);
  w.WriteI32(-1);
  w.WriteI32(-1);
  // 256 palette entries of four bytes close the record.
  std::vector<uint8_t> palette(1024, 7);
  w.WriteBytes(palette);
  return w.Take();
}

// Wraps a tileset for a collection and gives it the file name by which SaveTilesets later chooses
// its target file.
PTileset Shared(TTileset ts, const std::string& fileName) {
  auto p = std::make_shared<TTileset>(std::move(ts));
  p->FileName = fileName;
  return p;
}

}  // namespace

TEST(TilesetFile, VersionOneFileGivesTilesetsWithEmptyBands) {
  TTempDir dir;
  const std::string path = dir.File("old.res");
  WriteBytes(path, Concat(Concat(Concat(FileHeader(1), Count(1)), VersionOneRecord("a")), VersionOneRecord("b")));
  TTilesetCollection coll;
  EXPECT_EQ(LoadTilesetFile(coll, path), "");
  ASSERT_EQ(coll.Items.size(), 2u);
  EXPECT_EQ(coll.High, 1);
  EXPECT_EQ(coll.Current, coll.Items[0].get());
  for (const PTileset& ts : coll.Items) {
    EXPECT_EQ(ts->FileName, path);
    EXPECT_TRUE(ts->BandAList.empty());
    EXPECT_TRUE(ts->BandBList.empty());
    EXPECT_EQ(ts->BandAHigh, -1);
    EXPECT_EQ(ts->LandList.size(), 1u);
  }
  EXPECT_EQ(coll.Items[1]->Name, "b");
  // Sprite numbers start again at 0 in each tileset; they don't run on from the first record of
  // the file.
  EXPECT_EQ(coll.Items[1]->LandList[0].Tile.Number, 0);
}

// The count must be found right behind the line end, whatever its length. A reader that skipped a
// fixed two bytes would take the lone LF and one byte of the count, and the record would then be
// read shifted.
TEST(TilesetFile, HeaderLineEnds) {
  const std::vector<uint8_t> record = TilesetRecordBytes(MakeTestTileset(2));
  struct Case {
    const char* what;
    std::string lineEnd;
  };
  // The zero byte is built with a length because the literal "\0" alone would convert to an empty
  // string.
  const Case cases[] = {{"CR LF", "\r\n"}, {"lone LF", "\n"}, {"text then CR LF", " x\r\n"}, {"zero byte", std::string(1, '\0')}};
  for (const Case& c : cases) {
    std::vector<PTileset> out;
    bool recognised = false;
    const std::string err = ParseTilesetFile(Concat(Concat(FileHeader(2, c.lineEnd), Count(0)), record), "f", out, &recognised);
    EXPECT_EQ(err, "") << c.what;
    EXPECT_TRUE(recognised);
    ASSERT_EQ(out.size(), 1u) << c.what;
    EXPECT_EQ(out[0]->BandBList.size(), 2u);
  }
}

// Separates two outcomes: a foreign file is not recognised and gives no error, so a folder load
// can pass over it silently, while a recognised but damaged file gives an error naming its path.
// Neither leaves tilesets in out, even when the first record is whole.
TEST(TilesetFile, ForeignAndDamagedFiles) {
  std::vector<uint8_t> good = Concat(Concat(FileHeader(2), Count(1)), TilesetRecordBytes(MakeTestTileset(1)));
  good = Concat(good, TilesetRecordBytes(MakeTestTileset(2)));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool recognised;
  };
  std::vector<uint8_t> hugeCount = good;
  // The count sits directly behind the header, so its offset is the header's size. As a highest
  // index, 0x7FFFFFFF would also overflow a signed 32-bit number when 1 is added to get the size.
  PutU32(hugeCount.data() + FileHeader(2).size(), 0x7FFFFFFF);
  std::vector<uint8_t> negative = good;
  PutU32(negative.data() + FileHeader(2).size(), static_cast<uint32_t>(-5));
  std::vector<uint8_t> extraTileset = good;
  // A highest index of 2 announces three tilesets, but good holds two.
  PutU32(extraTileset.data() + FileHeader(2).size(), 2);
  const std::vector<Case> cases = {
      {"empty", {}, false},
      {"no zero byte", {'Q', 'M', 'a', 'p'}, false},
      {"other header", Concat({'G', 'e', 'n', 0}, good), false},
      {"header only", FileHeader(2), true},
      {"header without its line end", FileHeader(2, ""), true},
      {"cut in the count", Concat(FileHeader(2), {1, 0}), true},
      {"count beyond the bytes", hugeCount, true},
      {"count below -1", negative, true},
      {"one tileset more than stored", extraTileset, true},
      {"cut in the last record", std::vector<uint8_t>(good.begin(), good.end() - 100), true},
  };
  for (const Case& c : cases) {
    std::vector<PTileset> out;
    // Starts as the opposite of the expected value, so a parser that never sets the flag fails the
    // case.
    bool recognised = !c.recognised;
    const std::string err = ParseTilesetFile(c.bytes, "/x/bad.res", out, &recognised);
    EXPECT_EQ(recognised, c.recognised) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
    if (c.recognised)
      EXPECT_NE(err.find("/x/bad.res"), std::string::npos) << c.what << ": " << err;
    else
      EXPECT_EQ(err, "") << c.what;
  }
  std::vector<PTileset> out;
  // A highest index of -1 is a valid file without tilesets, unlike the -5 above.
  EXPECT_EQ(ParseTilesetFile(Concat(FileHeader(2), Count(-1)), "f", out), "");
  EXPECT_TRUE(out.empty());
}

TEST(TilesetFile, FolderLoadSkipsDamagedFilesWithAMessage) {
  TTempDir dir;
  TTilesetCollection one;
  // The collection is saved once to get a valid file, whose bytes are then reused for the cut and
  // renamed copies.
  one.Items = {Shared(MakeTestTileset(1), dir.File("a.res"))};
  ASSERT_EQ(SaveTilesets(one), "");
  const std::vector<uint8_t> good = ReadBytes(dir.File("a.res"));
  WriteBytes(dir.File("b.res"), std::vector<uint8_t>(good.begin(), good.end() - 1));
  WriteBytes(dir.File("GenCache.res"), {'G', 'e', 'n', 0, 1, 2, 3});
  WriteBytes(dir.File("c.RES"), good);
  WriteBytes(dir.File("d.txt"), good);

  TRecordedMessages messages;
  PTilesetCollection coll = NewTilesetCollection(dir.Path(), &messages);
  // Only a.res and c.RES load: the extension matches in either case, d.txt is ignored, and b.res
  // lacks its last byte. GenCache.res has a foreign header, so the single message is about b.res.
  ASSERT_EQ(coll->Items.size(), 2u);
  EXPECT_EQ(coll->Items[0]->FileName, dir.File("a.res"));
  EXPECT_EQ(coll->Items[1]->FileName, dir.File("c.RES"));
  EXPECT_EQ(coll->Current, coll->Items[0].get());
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_NE(messages.Messages[0].find(dir.File("b.res")), std::string::npos);

  PTilesetCollection none = NewTilesetCollection(dir.File("missing/"));
  EXPECT_TRUE(none->Items.empty());
  EXPECT_EQ(none->Current, nullptr);
  EXPECT_EQ(none->High, -1);
  // A file that does not exist is not an error for the loader; it adds nothing and returns an
  // empty string.
  EXPECT_EQ(LoadTilesetFile(*none, dir.File("nothing.res")), "");
}

TEST(TilesetFile, SaveWritesOneFilePerName) {
  TTempDir dir;
  const std::string x = dir.File("X.res"), y = dir.File("Y.res");
  TTilesetCollection coll;
  coll.Items = {Shared(MakeTestTileset(1), x), Shared(MakeTestTileset(2), y), Shared(MakeTestTileset(3), x)};
  ASSERT_EQ(SaveTilesets(coll), "");
  // Items was filled directly, without AddTileset, so this High comes from the save.
  EXPECT_EQ(coll.High, 2);
  const std::vector<uint8_t> header = FileHeader(2);
  // X.res holds items 0 and 2, hence a highest index of 1; Y.res holds item 1 alone, hence 0.
  for (const auto& [path, count] : {std::pair{x, 1}, std::pair{y, 0}}) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), header.size() + 4);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin())) << path;
    EXPECT_EQ(static_cast<int32_t>(GetU32(bytes.data() + header.size())), count) << path;
  }

  TTilesetCollection back;
  EXPECT_EQ(LoadTilesetFile(back, x), "");
  EXPECT_EQ(LoadTilesetFile(back, y), "");
  ASSERT_EQ(back.Items.size(), 3u);
  // Reading X.res first brings back items 0 and 2 side by side, then Y.res adds item 1. Order is
  // kept within a file, not across the whole collection.
  const int order[] = {0, 2, 1};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(TilesetRecordBytes(*back.Items[i]), TilesetRecordBytes(*coll.Items[order[i]])) << i;
  // Saving what was read gives the same files.
  const std::vector<uint8_t> firstX = ReadBytes(x);
  ASSERT_EQ(SaveTilesets(back), "");
  EXPECT_EQ(ReadBytes(x), firstX);

  TTilesetCollection empty;
  EXPECT_EQ(SaveTilesets(empty), "");
}

TEST(TilesetFile, FailedSaveIsReportedAndKeepsThePreviousFile) {
  TTempDir dir;
  const std::string kept = dir.File("kept.res");
  WriteBytes(kept, {1, 2, 3});
  const std::string blocked = dir.File("blocked/");
  std::filesystem::create_directories(blocked + "t.res");  // a folder where the file should go
  TTilesetCollection coll;
  // The two failing targets come before the good one, so kept.res is written only if the save goes
  // on after a failure.
  coll.Items = {Shared(MakeTestTileset(1), blocked + "t.res"), Shared(MakeTestTileset(2), dir.File("none/x.res")),
                Shared(MakeTestTileset(3), kept)};
  const std::string err = SaveTilesets(coll);
  EXPECT_NE(err.find("t.res"), std::string::npos) << err;
  EXPECT_NE(err.find("x.res"), std::string::npos) << err;
  // Two failures are joined by a single newline, with none at the end.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  // The good file of the same save is written.
  TTilesetCollection back;
  EXPECT_EQ(LoadTilesetFile(back, kept), "");
  EXPECT_EQ(back.Items.size(), 1u);
}

TEST(TilesetCollection, AddAndSelect) {
  TTilesetCollection coll;
  // Selecting in an empty collection leaves Current null instead of indexing Items.
  SelectTileset(coll, 0);
  EXPECT_EQ(coll.Current, nullptr);
  for (int i = 0; i < 3; ++i) AddTileset(coll);
  PTileset given = Shared(MakeTestTileset(1), "given.res");
  // AddTileset returns the new index, makes the tileset current and overwrites the name and file
  // name it came with; the name is built from the index, here 3.
  EXPECT_EQ(AddTileset(coll, given), 3);
  EXPECT_EQ(given->Name, "Tileset #3");
  EXPECT_EQ(given->FileName, "NewTileset");
  EXPECT_EQ(coll.Current, given.get());
  EXPECT_EQ(coll.High, 3);
  EXPECT_EQ(coll.Items[0]->Name, "Tileset #0");

  struct Case {
    int32_t index, expected;
  };
  // An index out of range is clamped to the nearest end: -5 gives 0, and 99 gives 3, the last of
  // four.
  for (const Case& c : {Case{-5, 0}, Case{99, 3}, Case{2, 2}}) {
    SelectTileset(coll, c.index);
    EXPECT_EQ(coll.Current, coll.Items[c.expected].get()) << c.index;
  }
}

TEST(TilesetCollection, SelectFromList) {
  TTilesetCollection coll;
  for (int i = 0; i < 3; ++i) AddTileset(coll, Shared(MakeTestTileset(i + 1), "f"));
  // Names are set after adding, since AddTileset would replace them.
  coll.Items[1]->Name = "Same";
  coll.Items[2]->Name = "Same";
  TTextTable list;
  FillTilesetList(coll, list, false);
  TPalette generator{};
  const TPalette untouched = generator;

  list.Selected = 1;  // a valid row: no palette copy
  SelectTilesetFromList(coll, list, &generator);
  EXPECT_EQ(coll.Current, coll.Items[1].get());
  EXPECT_EQ(generator, untouched);

  // A row beyond the tilesets is found by its text; the last equal name wins.
  list.Rows.push_back({"Same"});
  // Row 3 lies past tilesets 0 to 2, so its text "Same" is looked up. It matches items 1 and 2,
  // and item 2 is taken. On this path the palette is copied too.
  list.Selected = 3;
  SelectTilesetFromList(coll, list, &generator);
  EXPECT_EQ(coll.Current, coll.Items[2].get());
  EXPECT_EQ(generator, coll.Items[2]->Palette);

  // No selection and no name: the current one stays; with none, the first.
  list.Selected = -1;
  // Clearing Current leaves nothing to keep, which forces the fallback to the first tileset. The
  // palette pointer may be null here.
  coll.Current = nullptr;
  SelectTilesetFromList(coll, list, nullptr);
  EXPECT_EQ(coll.Current, coll.Items[0].get());
}

TEST(TilesetCollection, Lists) {
  TTilesetCollection coll;
  TTextTable list;
  FillTilesetList(coll, list, true);
  ASSERT_EQ(list.Columns.size(), 2u);
  EXPECT_EQ(list.Columns[0].Caption, "SpriteCollections");
  EXPECT_EQ(list.Columns[1].Caption, "Filenames");
  EXPECT_EQ(list.Columns[1].Width, 200);
  // An empty collection still gets one row, a placeholder text instead of a tileset name.
  ASSERT_EQ(list.Rows.size(), 1u);
  EXPECT_EQ(list.Rows[0][0], "Базы не созданы");

  AddTileset(coll);
  coll.Items[0]->FileName = "/p/a.res";
  FillTilesetList(coll, list, false);
  // Filling again replaces the earlier columns and rows, so the file name column and the
  // placeholder are gone.
  ASSERT_EQ(list.Columns.size(), 1u);
  EXPECT_EQ(list.Columns[0].Width, 200);
  EXPECT_EQ(list.Rows, (std::vector<std::vector<std::string>>{{"Tileset #0"}}));
  FillTilesetList(coll, list, true);
  EXPECT_EQ(list.Rows, (std::vector<std::vector<std::string>>{{"Tileset #0", "/p/a.res"}}));
}

TEST(TilesetCollection, DuplicatesReport) {
  const TSRCBitmap shared = MakeRawSprite(77, kClassLand, false);
  TTilesetCollection coll;
  PTileset a = NewTileset(), b = NewTileset(), c = NewTileset();
  a->Name = "A";
  b->Name = "B";
  c->Name = "C";
  TSRCBitmap mix = MakeMixSprite(kClassLand, {{0, 1}, {5, 5}}, false);
  // The mix sprite carries the same pixels as shared but is not a raw sprite, so it must neither
  // get a row nor add to a count.
  mix.Tile = shared.Tile;
  a->LandList = {MakeRawSprite(1, kClassLand, false), shared, mix};
  b->BandAList = {shared};  // bands are not compared
  c->WaterList = {shared, MakeRawSprite(2, kClassWater, true), shared};
  coll.Items = {a, b, c};
  TTextTable list;
  TilesetDuplicatesReport(coll, list);
  ASSERT_EQ(list.Columns.size(), 1u);
  EXPECT_EQ(list.Columns[0].Caption, "SpriteCollections");
  // Each row names one sprite, another tileset and the number of equal sprites there. A's land
  // sprite 1 matches C's water sprites 0 and 2, so it reports 2 times, and land is compared with
  // water. Each of those two finds one match in A; their equality with each other inside C is not
  // reported. Sprites without a match get no row.
  const std::vector<std::vector<std::string>> expected = {
      {"A Land #1 = C 2 times"}, {"C Water #0 = A 1 times"}, {"C Water #2 = A 1 times"}};
  EXPECT_EQ(list.Rows, expected);
}
