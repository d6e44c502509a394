// Map sources, the settings snapshot and the tile cache index.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "generator/GeneratorTestSupport.h"
#include "generator/QKvoGMapGenerator.h"
#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"
#include "support/TestSupport.h"

namespace {

// Paints every code a stored sketch may hold in bands and disks, so that
// runs of every length occur.
void PaintSketch(TMapGenerator& gen, uint32_t seed) {
  // The codes are listed here so that the index below can pick one by its remainder modulo 6;
  // adding a code means changing that 6 as well.
  const uint8_t codes[] = {kSketchLand, kSketchWater, kSketchShore, kSketchShallow, kSketchBeachMark,
                           kSketchLandByShore};
  TGeneratorGrid& g = gen.SketchGrid;
  uint32_t state = seed;
  for (int32_t x = 0; x < g.Columns; ++x)
    for (int32_t y = 0; y < g.Rows; ++y) {
      // The whole division y / 3 makes the condition hold for up to three rows in a row, so the
      // state may step three times at one spot. Unsigned arithmetic wraps on overflow, so a given
      // seed yields the same sketch on each run.
      if ((x * 7 + y / 3) % 97 == 0) state = state * 1103515245u + 12345u;
      g.At(x, y) = codes[((x / 40) + (y / 300) + (state >> 16)) % 6];
    }
}

// Returns the first line as raw bytes and puts the second, converted from code page 1251 to UTF-8,
// into second. Both lines must end in CR LF. The second search starts at a + 2 to step over the
// pair already found.
std::string FirstTwoLines(const std::string& path, std::string& second) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  std::string text(bytes.begin(), bytes.end());
  size_t a = text.find("\r\n");
  size_t b = text.find("\r\n", a + 2);
  second = Cp1251ToUtf8(text.substr(a + 2, b - a - 2));
  return text.substr(0, a);
}

std::string Description(const std::string& path) {
  std::string second;
  FirstTwoLines(path, second);
  return second;
}

// The body of a map source after its two lines.
std::vector<uint8_t> SourceBody(const std::vector<uint8_t>& file) {
  // The search runs forward from the start and stops at the second CR LF, because the binary body
  // may hold the bytes 13 and 10 side by side too, for instance in a size or a run.
  std::string text(file.begin(), file.end());
  size_t b = text.find("\r\n", text.find("\r\n") + 2) + 2;
  return {file.begin() + static_cast<ptrdiff_t>(b), file.end()};
}

// Builds a source by hand: header line, description line, width, height, scale, then pairs of
// count and code. Nothing is checked against the grid size, so callers can also make broken files.
// A sound body must cover (w * s + 1) * (h * s + 1) codes: 3 x 3 at scale 1 needs 4 * 4 = 16. The
// description is written as it stands, without conversion, so callers keep to ASCII.
std::vector<uint8_t> SourceBytes(const std::string& description, uint16_t w, uint16_t h, uint8_t s,
                                 std::initializer_list<std::pair<uint8_t, uint8_t>> runs) {
  TByteWriter out;
  out.WriteString(std::string(kMapSourceHeader) + "\r\n" + description + "\r\n");
  out.WriteU16(w);
  out.WriteU16(h);
  out.WriteU8(s);
  for (auto [count, code] : runs) {
    out.WriteU8(count);
    out.WriteU8(code);
  }
  return out.Take();
}

}  // namespace

// ---------------------------------------------------------------------------
// Map sources
// ---------------------------------------------------------------------------

TEST(MapSource, SaveThenLoadBakupGivesTheSketch) {
  TTempDir dir;
  auto gen = MakeSketchGenerator(16);
  gen->TemplateKind = 4;
  PaintSketch(*gen, 7);
  ASSERT_EQ(SaveMapSource(*gen, dir.Path(), ""), "");
  ASSERT_TRUE(FileExists(dir.File("Backup_000.src")));

  std::vector<TMapSourceEntry> list = ListMapSources(dir.Path());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].FileName, "Backup_000.src");
  EXPECT_EQ(list[0].Description, "112x112 Iron Cross");

  auto loaded = NewMapGenerator();
  // The source is looked up by its description, not by its file name, so the text that
  // ListMapSources returned must match the stored line after conversion.
  ASSERT_EQ(LoadBakup(*loaded, dir.Path(), list[0].Description), "");
  // The sizes include one border cell on each side: 112 + 2 = 114 cells, times the scale of 16,
  // gives 1824. The grid itself has one more column and row than that.
  EXPECT_EQ(loaded->BackupWidth, 114 * 16);
  EXPECT_EQ(loaded->BackupHeight, 114 * 16);
  EXPECT_TRUE(loaded->BackupGrid == gen->SketchGrid);
}

TEST(MapSource, RunsAreAtMost255CodesColumnByColumn) {
  // A 1 x 1 map at scale 16: 49 x 49 codes; the first 300 (column 0, then
  // the top of column 1 ...) water, the rest land.
  TTempDir dir;
  auto gen = NewMapGenerator();
  gen->Width = gen->Height = 1;
  gen->BorderedWidth = gen->BorderedHeight = 3;
  gen->SketchScale = 16;
  // Three bordered cells at scale 16 make 3 * 16 + 1 = 49 codes a side, 2401 in all. SaveMapSource
  // needs the grid to agree with the sizes and scale set above.
  gen->SketchGrid.Reset(49, 49, kSketchLand);
  for (size_t i = 0; i < 300; ++i) gen->SketchGrid.Cells[i] = kSketchWater;
  EXPECT_EQ(gen->SketchGrid.At(6, 5), kSketchWater);  // 6 * 49 + 5 = 299
  EXPECT_EQ(gen->SketchGrid.At(6, 6), kSketchLand);
  ASSERT_EQ(SaveMapSource(*gen, dir.Path(), ""), "");

  // Width 3 and height 3 as two bytes each, low byte first, then the scale 16. The 300 water codes
  // exceed one count byte, so they split into 255 and 45, each followed by code 1.
  std::vector<uint8_t> expected = {3, 0, 3, 0, 16, 255, 1, 45, 1};
  for (int i = 0; i < 8; ++i) expected.insert(expected.end(), {255, 0});  // 2040 of the 2101 land codes
  expected.insert(expected.end(), {61, 0});
  std::vector<uint8_t> file = ReadBytes(dir.File("Backup_000.src"));
  EXPECT_EQ(SourceBody(file), expected);
  std::string second;
  EXPECT_EQ(FirstTwoLines(dir.File("Backup_000.src"), second), kMapSourceHeader);
  EXPECT_EQ(second, "1x1 Empty map");
  // The header and its line end take 51 bytes. With the 13 characters of the description, 2 for
  // its line end and 27 of body, the file has 93 bytes. Measuring second in UTF-8 works because
  // this description is plain ASCII.
  EXPECT_EQ(file.size(), 51u + second.size() + 2 + expected.size());
}

TEST(MapSource, BackupNamesAndCopyNumbers) {
  TTempDir dir;
  auto gen = MakeSketchGenerator(1);
  struct TCase {
    uint8_t kind;
    const char* file;
    const char* description;
  };
  // The cases share one directory and depend on their order. The copy number counts earlier
  // backups with the same caption, not the file number: the third Iron Cross gets (3) although it
  // is the fourth file. Kind 14 has an empty caption, which leaves the space after the size in
  // place, and its second copy is still numbered.
  const TCase cases[] = {
      {4, "Backup_000.src", "112x112 Iron Cross"},    {4, "Backup_001.src", "112x112 Iron Cross(2)"},
      {10, "Backup_002.src", "112x112 Islands mode"}, {4, "Backup_003.src", "112x112 Iron Cross(3)"},
      {14, "Backup_004.src", "112x112 "},             {14, "Backup_005.src", "112x112 (2)"},
      {1, "Backup_006.src", "112x112 Pentagram"},
  };
  gen->Settings.TemplateCaptions[1] = "Пентаграмма";  // kind 1 keeps its English word
  for (const TCase& c : cases) {
    gen->TemplateKind = c.kind;
    ASSERT_EQ(SaveMapSource(*gen, dir.Path(), ""), "");
    EXPECT_EQ(Description(dir.File(c.file)), c.description) << c.file;
  }
  // Seven saves fill the numbers 000 to 006, so a save that wrote an extra file would show here.
  EXPECT_FALSE(FileExists(dir.File("Backup_007.src")));
}

TEST(MapSource, DescriptionsUseTheCurrentCaptionsInCodePage1251) {
  TTempDir dir;
  auto gen = MakeSketchGenerator(1);
  gen->TemplateKind = 4;
  gen->Settings.TemplateCaptions[4] = "Железный крест";
  ASSERT_EQ(SaveMapSource(*gen, dir.Path(), ""), "");
  std::vector<uint8_t> file = ReadBytes(dir.File("Backup_000.src"));
  // Skips the 51 bytes of the header line and takes 8 for the size with its space and 14 for the
  // caption. Code page 1251 uses one byte a character; in UTF-8 the same caption would take 27
  // bytes.
  std::string raw(file.begin() + 51, file.begin() + 51 + 8 + 14);
  EXPECT_EQ(raw, "112x112 " + Utf8ToCp1251("Железный крест"));
  ASSERT_EQ(ListMapSources(dir.Path()).size(), 1u);
  EXPECT_EQ(ListMapSources(dir.Path())[0].Description, "112x112 Железный крест");
}

TEST(MapSource, TheFirstGapIsTakenAndOnlyBackupsBeforeItCount) {
  TTempDir dir;
  auto gen = MakeSketchGenerator(1);
  gen->TemplateKind = 4;
  ASSERT_EQ(SaveMapSource(*gen, dir.Path(), ""), "");
  ASSERT_EQ(SaveMapSource(*gen, dir.Path(), ""), "");
  ASSERT_EQ(SaveMapSource(*gen, dir.Path(), ""), "");
  ASSERT_TRUE(DeleteFileIfExists(dir.File("Backup_001.src")));  // 000 and 002 stay
  ASSERT_EQ(SaveMapSource(*gen, dir.Path(), ""), "");
  // The search for a free number stops at 001, with just 000 before it, hence (2). Were Backup_002
  // counted as well, the result would be (3), the description that file already carries.
  EXPECT_EQ(Description(dir.File("Backup_001.src")), "112x112 Iron Cross(2)");
}

TEST(MapSource, AForeignFileOccupiesItsNameAndCountsForNothing) {
  TTempDir dir;
  // The second line looks like a valid size, but the first is not the expected header. The name is
  // therefore taken, while the file adds nothing to the copy number and is absent from the list.
  WriteBytes(dir.File("Backup_000.src"), {'n', 'o', 't', '\r', '\n', '1', '1', '2', 'x', '1', '1', '2', '\r', '\n'});
  auto gen = MakeSketchGenerator(1);
  gen->TemplateKind = 4;
  ASSERT_EQ(SaveMapSource(*gen, dir.Path(), ""), "");
  EXPECT_EQ(Description(dir.File("Backup_001.src")), "112x112 Iron Cross");
  std::vector<TMapSourceEntry> list = ListMapSources(dir.Path());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].FileName, "Backup_001.src");
}

TEST(MapSource, ANamedSourceCarriesTheNameAsLabel) {
  TTempDir dir;
  auto gen = MakeSketchGenerator(2);
  PaintSketch(*gen, 3);
  ASSERT_EQ(SaveMapSource(*gen, dir.Path(), "coast"), "");
  // A given name replaces both the numbered file name and the template caption; the size prefix
  // stays, so loading needs "112x112 coast" rather than "coast".
  EXPECT_EQ(Description(dir.File("coast.src")), "112x112 coast");
  auto loaded = NewMapGenerator();
  ASSERT_EQ(LoadBakup(*loaded, dir.Path(), "112x112 coast"), "");
  EXPECT_TRUE(loaded->BackupGrid == gen->SketchGrid);
  EXPECT_EQ(loaded->BackupWidth, 228);
}

TEST(MapSource, ASketchOfAnotherSizeIsNotWritten) {
  TTempDir dir;
  auto gen = MakeSketchGenerator(16);
  // At scale 1 a map of 114 bordered cells needs 115 codes a side, while the grid still has 1825.
  // The mismatch must be found before the file is created, since the directory has to stay empty.
  gen->SketchScale = 1;  // the grid is still the scale-16 one
  EXPECT_NE(SaveMapSource(*gen, dir.Path(), ""), "");
  EXPECT_TRUE(ListFiles(dir.Path(), "*").empty());
}

TEST(MapSource, TheFirstMatchInNameOrderLoads) {
  TTempDir dir;
  // Both files carry the same description and differ in their code, which tells which one was
  // loaded. The later name is written first, so taking the files in order of creation would give
  // the wrong code.
  WriteBytes(dir.File("b.src"), SourceBytes("1x1 same", 3, 3, 1, {{16, kSketchLand}}));
  WriteBytes(dir.File("A.src"), SourceBytes("1x1 same", 3, 3, 1, {{16, kSketchShore}}));
  auto gen = NewMapGenerator();
  ASSERT_EQ(LoadBakup(*gen, dir.Path(), "1x1 same"), "");
  EXPECT_EQ(gen->BackupWidth, 3);
  EXPECT_EQ(gen->BackupGrid.Cells, std::vector<uint8_t>(16, kSketchShore));
}

TEST(MapSource, DamagedSourcesAreRefusedAndKeepTheBackupGrid) {
  struct TCase {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> foreign = SourceBytes("1x1 x", 3, 3, 1, {{16, 0}});
  foreign[0] = 'q';
  // With no runs the file ends in width, height and scale, five bytes. Removing two leaves the
  // width and half of the height.
  std::vector<uint8_t> shortSizes = SourceBytes("1x1 x", 3, 3, 1, {});
  shortSizes.resize(shortSizes.size() - 2);
  // A nonempty result is all that is asked for, not a particular message. The huge sizes give
  // 65535 * 255 + 1 codes a side, whose product does not fit 32 bits, so the size check must not
  // wrap. In the last case the 16 codes fill the grid, yet the run after them is still checked for
  // a known code.
  const TCase cases[] = {
      {"foreign header", foreign},
      {"sizes cut off", shortSizes},
      {"scale 0", SourceBytes("1x1 x", 3, 3, 0, {{1, 0}})},
      {"scale 17", SourceBytes("1x1 x", 3, 3, 17, {{255, 0}})},
      {"width 0", SourceBytes("1x1 x", 0, 3, 1, {{16, 0}})},
      {"huge sizes", SourceBytes("1x1 x", 65535, 65535, 255, {{255, 0}})},
      {"width past the limit", SourceBytes("1x1 x", kMapSourceMaxBordered + 1, 3, 1, {{255, 0}})},
      {"runs short of the grid", SourceBytes("1x1 x", 3, 3, 1, {{15, 0}})},
      {"unknown code", SourceBytes("1x1 x", 3, 3, 1, {{8, 0}, {8, 7}})},
      {"unknown code past the grid", SourceBytes("1x1 x", 3, 3, 1, {{16, 0}, {1, 255}})},
  };
  for (const TCase& c : cases) {
    TMapSource out;
    // A marker value: a refused source must leave the output as it was, so decoding may not fill
    // it in step by step and then fail.
    out.Description = "kept";
    EXPECT_NE(DecodeMapSource(c.bytes, out), "") << c.what;
    EXPECT_EQ(out.Description, "kept") << c.what;

    TTempDir dir;
    WriteBytes(dir.File("Backup_000.src"), c.bytes);
    auto gen = NewMapGenerator();
    // A 2 x 2 grid fits a size of 1 at scale 1 and differs from what any case describes, so a
    // partial load would change the cells or the width.
    gen->BackupGrid.Reset(2, 2, kSketchShore);
    gen->BackupWidth = gen->BackupHeight = 1;
    EXPECT_NE(LoadBakup(*gen, dir.Path(), "1x1 x"), "") << c.what;
    EXPECT_EQ(gen->BackupGrid.Cells, std::vector<uint8_t>(4, kSketchShore)) << c.what;
    EXPECT_EQ(gen->BackupWidth, 1) << c.what;
  }
}

TEST(MapSource, RunsPastTheGridAreDroppedAndAnOddLastByteIgnored) {
  // The two runs give 20 codes for 16 cells: ten of code 1, then six of code 0, and four are
  // dropped. The 9 added below is a count without its code.
  std::vector<uint8_t> bytes = SourceBytes("1x1 x", 3, 3, 1, {{10, 1}, {10, 0}});
  bytes.push_back(9);
  TMapSource out;
  ASSERT_EQ(DecodeMapSource(bytes, out), "");
  EXPECT_EQ(out.Description, "1x1 x");
  std::vector<uint8_t> expected(16, 0);
  std::fill(expected.begin(), expected.begin() + 10, 1);
  EXPECT_EQ(out.Grid.Cells, expected);
  EXPECT_EQ(out.Grid.Columns, 4);
}

TEST(MapSource, NoMatchingDescriptionKeepsTheBackupGrid) {
  TTempDir dir;
  WriteBytes(dir.File("Backup_000.src"), SourceBytes("1x1 one", 3, 3, 1, {{16, 0}}));
  auto gen = NewMapGenerator();
  gen->BackupGrid.Reset(2, 2, kSketchShore);
  // A failed lookup returns an error text and must not clear the grid first.
  EXPECT_NE(LoadBakup(*gen, dir.Path(), "1x1 two"), "");
  EXPECT_EQ(gen->BackupGrid.Cells, std::vector<uint8_t>(4, kSketchShore));
}

// ---------------------------------------------------------------------------
// Settings snapshot
// ---------------------------------------------------------------------------

TEST(SettingsSnapshot, FieldsStandAtTheirOffsets) {
  auto gen = NewMapGenerator();
  TMapGenerator& g = *gen;
  // A negative seed shows that the value is stored as its 32-bit pattern: -5 is expected as
  // 0xFFFFFFFB.
  g.Seed = -5;
  g.TemplateKind = 14;
  g.StripeCountMax = 100; g.StripeLengthMax = 200; g.StripeLength = 16; g.StripeWidthMax = 40;
  g.Width = 112; g.Height = 111;
  g.CrossSize = 50; g.IsLakesIslandCountMax = 101; g.IsLakesLakeCountMax = 102; g.IslandCountMax = 103;
  g.BallCountMax = 205; g.StripeCount = 22; g.PentagramLineWidth = 48;
  g.WheelCentreSize = 10; g.WheelStartCount = 7; g.WheelStartSize = 35; g.WheelConnectorSize = 4;
  g.WheelRotation = 1.5f;
  g.CrossWidth = 17; g.CrossCornerSize = 25;
  g.SpiralWidth = 32; g.SpiralStep = 240; g.SpiralStartAngle = 90; g.SpiralCornerSize = 11;
  g.SwampWaterLevel = 5; g.SwampStartSize = 12; g.ChessCellSize = 36;
  g.IsLakesIslandSize = 31; g.IsLakesIslandCount = 19; g.IsLakesLakeSize = 15; g.IsLakesLakeCount = 6;
  // Needs more than 16 bits on purpose: the snapshot keeps two bytes for it, so 0x12345 is
  // expected as 0x2345 at offset 149.
  g.LakeSize = 0x12345; g.LakeRoundness = 0.25f;
  g.IslandSize = 33; g.IslandCount = 8; g.BallRadius = 77; g.BallSize = 244;
  g.BallCount = 13; g.StripeWidth = 9;
  g.ArchipelagoSize = 30; g.ArchipelagoStartCount = 3; g.ArchipelagoStartSize = 20; g.ArchipelagoWater = 27;
  g.ArchipelagoSideCount = 2; g.ArchipelagoSideSize = 21;
  g.ArchipelagoRotation = 0.5f; g.ArchipelagoSideRotation = -2.0f;
  g.DrawnNonFlatBeach = 1;

  // Every field holds a value of its own (only the two copies of
  // StripeWidthMax agree), so a field written in another's place shows.
  std::vector<uint8_t> b = SettingsSnapshotBytes(g);
  ASSERT_EQ(b.size(), kSettingsSnapshotBytes);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 39), std::string(kSettingsSnapshotHeader) + "\r\n");
  // Floats are compared by their bits, because the snapshot stores them as four raw bytes.
  auto f32 = [](float v) { return std::bit_cast<uint32_t>(v); };
  struct TField {
    size_t offset, size;
    uint32_t value;
  };
  // The entries follow each other without padding, so many four-byte fields start at odd offsets,
  // such as 45. Changing the width of one field shifts the offsets of those after it.
  // StripeWidthMax stands at 57 and again at 171.
  const TField fields[] = {
      {39, 1, 1},     {40, 4, uint32_t(-5)}, {44, 1, 14},    {45, 4, 100},   {49, 4, 200},
      {53, 4, 16},    {57, 4, 40},           {61, 2, 112},   {63, 2, 111},   {65, 4, 50},
      {69, 4, 101},   {73, 4, 102},          {77, 4, 103},   {81, 4, 205},   {85, 4, 22},
      {89, 4, 48},    {93, 2, 10},           {95, 2, 7},     {97, 2, 35},    {99, 2, 4},
      {101, 4, f32(1.5f)}, {105, 2, 17},     {107, 2, 25},   {109, 4, 32},   {113, 4, 240},
      {117, 4, 90},   {121, 4, 11},          {125, 4, 5},    {129, 4, 12},   {133, 4, 36},
      {137, 2, 31},   {139, 4, 19},           {143, 2, 15},   {145, 4, 6},    {149, 2, 0x2345},
      {151, 4, f32(0.25f)}, {155, 2, 33},    {157, 4, 8},    {161, 4, 77},   {165, 2, 244},
      {167, 4, 13},   {171, 4, 40},          {175, 4, 9},    {179, 4, 30},   {183, 4, 3},
      {187, 4, 20},   {191, 4, 27},          {195, 4, 2},    {199, 4, 21},   {203, 4, f32(0.5f)},
      {207, 4, f32(-2.0f)}, {211, 1, 1},
  };
  for (const TField& f : fields) {
    uint32_t v = f.size == 1 ? b[f.offset] : f.size == 2 ? GetU16(&b[f.offset]) : GetU32(&b[f.offset]);
    EXPECT_EQ(v, f.value) << "offset " << f.offset;
  }
}

TEST(SettingsSnapshot, NamesRunFrom00To99ThenOn) {
  TTempDir dir;
  auto gen = NewMapGenerator();
  ASSERT_EQ(SaveSettingsSnapshot(*gen, dir.Path()), "");
  ASSERT_EQ(SaveSettingsSnapshot(*gen, dir.Path()), "");
  EXPECT_EQ(ReadBytes(dir.File("Backup_00.bak")).size(), kSettingsSnapshotBytes);
  EXPECT_TRUE(FileExists(dir.File("Backup_01.bak")));
  // Empty files are enough to occupy the names 02 to 99, since a name counts as taken by its
  // existence. Numbers below 10 need the leading zero; after 99 the number simply grows to three
  // digits.
  for (int i = 2; i < 100; ++i) WriteBytes(dir.File("Backup_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".bak"), {});
  ASSERT_EQ(SaveSettingsSnapshot(*gen, dir.Path()), "");
  EXPECT_EQ(ReadBytes(dir.File("Backup_100.bak")).size(), kSettingsSnapshotBytes);
}

// ---------------------------------------------------------------------------
// Tile cache index
// ---------------------------------------------------------------------------

namespace {

// The count field holds the highest index, one less than the number of entries, and is passed
// apart from the entries written so that the two can disagree. An entry is 256 key bytes, all i +
// 1, followed by the raw memory of a tile, 4360 bytes together.
std::vector<uint8_t> CacheBytes(int32_t countField, int entries) {
  TByteWriter out;
  out.WriteI32(countField);
  for (int i = 0; i < entries; ++i) {
    std::vector<uint8_t> key(256, static_cast<uint8_t>(i + 1));
    out.WriteBytes(key);
    TSpriteTile tile = MakeTestTile(static_cast<uint32_t>(i));
    out.WriteBytes(&tile, sizeof(tile));
  }
  return out.Take();
}

}  // namespace

TEST(GenCache, WithoutTheFileTheCacheStaysEmpty) {
  TTempDir dir;
  auto gen = NewMapGenerator();
  // Leftovers of an earlier cache, which loading has to clear even when there is no file. A
  // missing file is no error.
  gen->CacheItems.resize(3);
  gen->CacheHigh = 2;
  gen->CacheHits = 4;
  EXPECT_EQ(LoadGenCache(*gen, dir.Path()), "");
  EXPECT_EQ(gen->CacheHigh, -1);
  EXPECT_EQ(gen->CacheCount, 0);
  EXPECT_EQ(gen->CacheHits, 0);
  EXPECT_TRUE(gen->CacheItems.empty());
  EXPECT_EQ(gen->CacheLoaded, 0);
}

TEST(GenCache, EntriesHoldTheirKeysAndTilePositions) {
  TTempDir dir;
  WriteBytes(dir.File(kGenCacheFileName), CacheBytes(2, 3));
  auto gen = NewMapGenerator();
  ASSERT_EQ(LoadGenCache(*gen, dir.Path()), "");
  EXPECT_EQ(gen->CacheLoaded, 1);
  EXPECT_EQ(gen->CacheHigh, 2);
  EXPECT_EQ(gen->CacheCount, 3);
  ASSERT_EQ(gen->CacheItems.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const tcacheitem& e = gen->CacheItems[i];
    // Points at the tile, past the 4-byte count and the entry's own 256 key bytes: 260, 4620 and
    // 8980. The tile pixels are not read in, so Tiles stays empty, and Relief and Sum stay zero
    // because the file holds just the codes.
    EXPECT_EQ(e.Offset, 4 + i * 4360 + 256);
    EXPECT_EQ(e.Key.Codes[0], i + 1);
    EXPECT_EQ(e.Key.Codes[255], i + 1);
    EXPECT_EQ(e.Key.Relief[0], 0);
    EXPECT_EQ(e.Key.Sum, 0);
    EXPECT_TRUE(e.Tiles.empty());
  }
  EXPECT_EQ(gen->CacheEndOffset, 4 + 3 * 4360);
}

TEST(GenCache, ACountTheFileCannotHoldLeavesTheCacheEmpty) {
  struct TCase {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t entries;  // -1: refused
  };
  // A field of n announces n + 1 entries: -1 is a valid empty cache, and 3 with three entries is
  // one short. For 0x7FFFFFFF the sum n + 1 overflows a signed 32-bit integer, so the check needs
  // a wider type. Bytes after the last announced entry are accepted.
  const TCase cases[] = {
      {"count -1", CacheBytes(-1, 0), 0},
      {"one entry short", CacheBytes(3, 3), -1},
      {"huge count", CacheBytes(0x7FFFFFFF, 1), -1},
      {"negative count", CacheBytes(-7, 1), -1},
      {"count field cut", {1, 0}, -1},
      {"entry cut short", [] { auto b = CacheBytes(0, 1); b.pop_back(); return b; }(), -1},
      {"trailing bytes", [] { auto b = CacheBytes(0, 1); b.push_back(1); return b; }(), 1},
  };
  for (const TCase& c : cases) {
    TTempDir dir;
    WriteBytes(dir.File(kGenCacheFileName), c.bytes);
    auto gen = NewMapGenerator();
    std::string err = LoadGenCache(*gen, dir.Path());
    EXPECT_EQ(err.empty(), c.entries >= 0) << c.what;
    // Set even when the file is refused, unlike the case without a file, where it stays 0.
    EXPECT_EQ(gen->CacheLoaded, 1) << c.what;
    EXPECT_EQ(gen->CacheCount, std::max(c.entries, 0)) << c.what;
    EXPECT_EQ(gen->CacheHigh, std::max(c.entries, 0) - 1) << c.what;
    EXPECT_EQ(gen->CacheItems.size(), static_cast<size_t>(std::max(c.entries, 0))) << c.what;
  }
}
