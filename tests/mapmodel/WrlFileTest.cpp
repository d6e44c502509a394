/*
 * Saves small generated maps as WRL or WRX images, reads them back, and compares both the bytes
 * and the maps. Some tests go through files in a temporary folder, while others work on images
 * held in memory, so that single bytes can be patched, cut or added before loading. Save and load
 * report through a string that is empty on success, and a failed call must leave the map it was
 * given as it was. The later tests cover the choice between the fixed 112 x 112 layout and one
 * sized by the stored width and height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "mapmodel/QTNKvoMap.h"
#include "platform/FileUtils.h"
#include "support/TestSupport.h"

namespace {

// Compares what the image carries for a map. Header, FileName, Loaded and the view size are left
// out, so tests that care about those check them separately.
bool SameMap(const TKvoMap& a, const TKvoMap& b) {
  // Equal counts have to be established first, because the loop below indexes the tables of both
  // maps with a's count.
  if (a.Width != b.Width || a.Height != b.Height || a.SpriteCount != b.SpriteCount) return false;
  if (a.Minimap != b.Minimap || a.Cells != b.Cells || a.Palette != b.Palette) return false;
  for (size_t i = 0; i < a.SpriteCount; ++i)
    if (!SpritesEqual(a.Sprites[i], b.Sprites[i]) || a.PassTable[i] != b.PassTable[i]) return false;
  return true;
}

}  // namespace

TEST(WrlFile, ImageSizeAndRoundTripAreByteExact) {
  // 0 covers an image with no sprite records at all, and 300 needs both bytes of the 16-bit count.
  for (int n : {0, 1, 7, 300}) {
    TTempDir dir;
    TKvoMap m = MakeTestMap(n, static_cast<uint32_t>(n + 1));
    int32_t length = 0;
    ASSERT_EQ(SaveWRL(m, dir.Path(), "a", nullptr, false, &length), "");
    auto first = ReadBytes(dir.File("a.wrl"));
    // The fixed part is 9 bytes of header and size, 12,544 of minimap, 25,088 of cells, 2 of
    // sprite count and 768 of palette, 38,411 together. Each sprite adds 4,096 pixels and one pass
    // byte, so 7 sprites give 67,090.
    EXPECT_EQ(first.size(), 38411u + 4097u * n);
    EXPECT_EQ(length, static_cast<int32_t>(first.size()));

    TKvoMap back;
    ASSERT_EQ(LoadWRL(back, dir.Path(), "a.wrl"), "");
    EXPECT_TRUE(back.Loaded);
    EXPECT_EQ(back.FileName, "a.wrl");
    EXPECT_EQ(back.Sprites.size(), static_cast<size_t>(n));
    EXPECT_TRUE(SameMap(m, back));
    ASSERT_EQ(SaveWRL(back, dir.Path(), "", nullptr, false), "");  // empty name: FileName without extension
    // The second save went over the same file, so it is compared with the bytes read before that
    // save.
    EXPECT_EQ(ReadBytes(dir.File("a.wrl")), first);
  }
}

TEST(WrlFile, KnownOffsets) {
  TKvoMap m = MakeTestMap(2);
  m.Width = 0x1234;
  // Cells are stored row by row, two bytes each, from byte 12,553. Column 3 of row 1 is therefore
  // at 12,553 + 2 * 115 = 12,783.
  m.Cell(3, 1) = 0xBEEF;
  m.Palette[5] = MakeRGBQuad(10, 20, 30);
  m.Sprites[1].Pixels[0][0] = 0x77;
  m.Sprites[1].Pass = 3;
  m.PassTable[1] = 0;  // pass bytes come from the sprite records
  auto img = MakeWrlImage(m, false);
  // The length is given because the fifth header byte is zero, where a string comparison would
  // stop.
  EXPECT_EQ(std::memcmp(img.data(), "WRL\1\0", 5), 0);
  EXPECT_EQ(GetU16(&img[5]), 0x1234);
  EXPECT_EQ(GetU16(&img[12553 + 2 * (112 + 3)]), 0xBEEF);
  EXPECT_EQ(GetU16(&img[37641]), 2);
  EXPECT_EQ(img[37643 + 4096], 0x77);
  // The palette follows the pixels of both sprites, at 37,643 + 8,192 = 45,835. An entry takes
  // three bytes, red first, so entry 5 starts 15 bytes in.
  size_t pal = 37643 + 2 * 4096;
  EXPECT_EQ(img[pal + 15], 10);
  EXPECT_EQ(img[pal + 16], 20);
  EXPECT_EQ(img[pal + 17], 30);
  // One pass byte per sprite follows the 768 palette bytes. The value is 3 from the sprite record,
  // not the 0 put in PassTable.
  EXPECT_EQ(img[pal + 768 + 1], 3);
}

TEST(WrlFile, WrxHeaderAndPaletteReservedByte) {
  TTempDir dir;
  TKvoMap m = MakeTestMap(3);
  // The image has room for three bytes per colour, so the fourth is lost on saving and must come
  // back as 0 rather than 99.
  for (auto& q : m.Palette) q.Reserved = 99;
  const TKvoMap before = m;
  ASSERT_EQ(SaveWRL(m, dir.Path(), "x", nullptr, true), "");
  EXPECT_EQ(m.PassTable, before.PassTable);
  TKvoMap back;
  ASSERT_EQ(LoadWRL(back, dir.Path(), "x.wrl"), "");
  EXPECT_EQ(back.Header, (std::array<uint8_t, 5>{'W', 'R', 'X', 1, 0}));
  for (auto& q : back.Palette) EXPECT_EQ(q.Reserved, 0);
  for (size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(back.Palette[i].Red, m.Palette[i].Red);
    EXPECT_EQ(back.Palette[i].Blue, m.Palette[i].Blue);
  }
  EXPECT_EQ(ProbeMapFile(dir.Path(), "x.wrl"), 1);
}

// A save leaves in the map the header it wrote, whatever the map held
// before (a generated map holds none), and changes nothing else of it; a
// failed save changes nothing.
TEST(WrlFile, ASaveLeavesTheHeaderItWroteInTheMap) {
  using THeader = std::array<uint8_t, 5>;
  // Before is the header the map holds when the save starts, After the one that must be in both
  // the map and the output. Name only labels a failing row.
  struct TCase {
    const char* Name;
    bool AsWRX, ToStream;
    THeader Before, After;
  } cases[] = {
      {"game map file", false, false, {}, {'W', 'R', 'L', 1, 0}},
      {"WRX image file", true, false, {}, {'W', 'R', 'X', 1, 0}},
      {"game map into a stream", false, true, {}, {'W', 'R', 'L', 1, 0}},
      {"WRX image into a stream", true, true, {}, {'W', 'R', 'X', 1, 0}},
      {"a read WRX saved as a game map", false, false, {'W', 'R', 'X', 1, 0}, {'W', 'R', 'L', 1, 0}},
      {"a read game map saved as WRX", true, false, {'W', 'R', 'L', 1, 0}, {'W', 'R', 'X', 1, 0}},
  };
  for (const TCase& c : cases) {
    TTempDir dir;
    TKvoMap m = MakeTestMap(3, 5);
    m.Header = c.Before;
    // The name differs from the one saved under, so a save that renamed the map would show.
    m.FileName = "old.wrl";
    // Copied before the save and changed in the header alone, so that it describes the full
    // permitted effect of the save.
    TKvoMap expected = m;
    expected.Header = c.After;
    TByteWriter stream;
    ASSERT_EQ(SaveWRL(m, dir.Path(), "saved", c.ToStream ? &stream : nullptr, c.AsWRX), "") << c.Name;
    EXPECT_EQ(m.Header, c.After) << c.Name;
    EXPECT_TRUE(SameMap(m, expected)) << c.Name;
    EXPECT_EQ(m.FileName, expected.FileName) << c.Name;
    EXPECT_EQ(m.PassTable, expected.PassTable) << c.Name;
    EXPECT_EQ(MakeWrlImage(m, c.AsWRX), MakeWrlImage(expected, c.AsWRX)) << c.Name;
    const std::vector<uint8_t> written = c.ToStream ? stream.Bytes() : ReadBytes(dir.File("saved.wrl"));
    // The comparison below reads five bytes, so a shorter output has to end the test here.
    ASSERT_GE(written.size(), 5u) << c.Name;
    EXPECT_TRUE(std::equal(c.After.begin(), c.After.end(), written.begin())) << c.Name;
  }
  TTempDir dir;
  TKvoMap m = MakeTestMap(1);
  m.Header = {};
  // The folder does not exist, so the save fails, and the header must still be all zeros: it may
  // be updated only once the output is written.
  EXPECT_NE(SaveWRL(m, dir.Path() + "no/such/folder/", "a", nullptr, false), "");
  EXPECT_EQ(m.Header, THeader());
}

TEST(WrlFile, StoredSizesSetWorkingSize) {
  // Sizes up to 112 are taken as the working size unchanged. In the 200 x 113 row both sides
  // exceed the grid and both come down to 112.
  struct Case { uint16_t w, h, vw, vh; } cases[] = {{64, 112, 64, 112}, {200, 113, 112, 112}, {112, 112, 112, 112}};
  for (const auto& c : cases) {
    TKvoMap m = MakeTestMap(1);
    m.Width = c.w;
    m.Height = c.h;
    // The image carries the full grids whatever Width and Height say; the two fields are merely
    // stored in it.
    auto img = MakeWrlImage(m, false);
    TKvoMap back;
    ASSERT_EQ(LoadWRLFromBytes(back, img, "m.wrl"), "");
    EXPECT_EQ(back.ViewWidth, c.vw);
    EXPECT_EQ(back.ViewHeight, c.vh);
    EXPECT_EQ(back.Cells, m.Cells);  // still the whole 112 x 112 grid
  }
}

TEST(WrlFile, ProbeMapFile) {
  TTempDir dir;
  // The kind comes from the first five bytes: WRX with a 1 gives 1, WRX with a 0 gives 2, and the
  // rest give 0. The four-byte file is too short to count as WRX.
  struct Case { std::vector<uint8_t> bytes; uint8_t kind; } cases[] = {
      {{'W', 'R', 'L', 1, 0}, 0}, {{'W', 'R', 'X', 1, 0}, 1}, {{'W', 'R', 'X', 0, 0}, 2},
      {{'W', 'R', 'X', 0}, 0},    {{}, 0},
  };
  int i = 0;
  for (const auto& c : cases) {
    std::string name = "p" + std::to_string(i++);
    WriteBytes(dir.File(name), c.bytes);
    EXPECT_EQ(ProbeMapFile(dir.Path(), name), c.kind) << name;
  }
  // A file that cannot be read gives the same answer as a game map, so 0 does not prove that a
  // file exists.
  EXPECT_EQ(ProbeMapFile(dir.Path(), "missing"), 0);
}

TEST(WrlFile, DamagedFilesAreRefusedAndLeaveTheMapAlone) {
  TKvoMap good = MakeTestMap(5, 42);
  auto img = MakeWrlImage(good, false);
  std::vector<std::vector<uint8_t>> bad = {
      {},
      {'W', 'R', 'L'},
      std::vector<uint8_t>(img.begin(), img.begin() + 38410),  // the fixed part minus one byte
      std::vector<uint8_t>(img.begin(), img.end() - 1),        // one pass byte short
  };
  // With 5 sprites the image has 58,896 bytes, but a count of 6 calls for 62,993. The count must
  // be checked against the length before any sprite is read.
  auto wrongCount = img;
  PutU16(&wrongCount[37641], 6);  // states one sprite more than the file holds
  bad.push_back(wrongCount);
  // Long enough for the fixed part, with every field at its largest value: the sprite count reads
  // 65,535.
  std::vector<uint8_t> garbage(50000, 0xFF);
  bad.push_back(garbage);

  for (size_t i = 0; i < bad.size(); ++i) {
    // The map held differs from the damaged one in sprite count and seed, so a partly applied load
    // would show up in the comparison.
    TKvoMap held = MakeTestMap(2, 7);
    TKvoMap before = held;
    std::string err = LoadWRLFromBytes(held, bad[i], "bad.wrl");
    EXPECT_FALSE(err.empty()) << i;
    EXPECT_TRUE(SameMap(held, before)) << i;
    EXPECT_TRUE(held.Loaded) << i;
    EXPECT_EQ(held.FileName, before.FileName) << i;
  }

  // Bytes after the layout are ignored.
  auto longer = img;
  // The layout is 100 bytes shorter than the data, so the length check has to be a minimum, not an
  // equality.
  longer.resize(longer.size() + 100, 0xAB);
  TKvoMap back;
  EXPECT_EQ(LoadWRLFromBytes(back, longer, "long.wrl"), "");
  EXPECT_TRUE(SameMap(back, good));
}

TEST(WrlFile, MissingFileGivesMessage) {
  TTempDir dir;
  TKvoMap m;
  EXPECT_NE(LoadWRL(m, dir.Path(), "none.wrl"), "");
  EXPECT_FALSE(m.Loaded);
}

// A map written with sections sized by its width and height (as the second
// program writes it) is read into the top-left of the grids.
TEST(WrlFile, ReadsSizedSections) {
  // The sizes are smaller than the grid and differ from each other, so swapped sides or a wrong
  // row length would be noticed.
  const uint16_t w = 20, h = 15;
  const uint16_t n = 2;
  TByteWriter out;
  out.WriteBytes("WRL\1\0", 5);
  out.WriteU16(w);
  out.WriteU16(h);
  // There are 300 cells, so the values start again from 0 after 255.
  for (int i = 0; i < w * h; ++i) out.WriteU8(static_cast<uint8_t>(i));
  for (int i = 0; i < w * h; ++i) out.WriteU16(static_cast<uint16_t>(i % n));
  out.WriteU16(n);
  for (int s = 0; s < n; ++s) {
    TSpriteTile t = MakeTestTile(100 + s);
    out.WriteBytes(&t.Pixels[0][0], 4096);
  }
  for (int i = 0; i < 768; ++i) out.WriteU8(static_cast<uint8_t>(i));
  out.WriteU8(1);
  out.WriteU8(2);
  // Checks the hand-made bytes before the reader sees them: 9 + 300 + 600 + 2 + 8,192 + 768 + 2 =
  // 9,873.
  ASSERT_EQ(out.Size(), WrlSizedImageSize(w, h, n));

  TKvoMap m;
  ASSERT_EQ(LoadWRLFromBytes(m, out.Bytes(), "small.wrl"), "");
  EXPECT_EQ(m.ViewWidth, w);
  EXPECT_EQ(m.ViewHeight, h);
  EXPECT_EQ(m.SpriteCount, n);
  // Row 1 starts at byte 20 of the minimap in the file but at index 112 in memory, so the reader
  // has to place each row separately.
  EXPECT_EQ(m.Minimap[1 * 112 + 0], static_cast<uint8_t>(w));
  EXPECT_EQ(m.Cell(1, 0), 1);
  EXPECT_EQ(m.Cell(0, 1), w % n);
  EXPECT_EQ(m.Cell(w, 0), 0);  // outside the map: empty
  EXPECT_EQ(m.PassTable[1], 2);
  // The expected tile is built with 2, the pass byte stored for sprite 1.
  EXPECT_TRUE(SpritesEqual(m.Sprites[1], MakeTestTile(100 + 1, 2)));
}

TEST(WrlFile, SaveIntoStreamAppends) {
  TKvoMap m = MakeTestMap(1);
  TByteWriter s;
  // A byte already in the stream shows that the save neither clears it nor counts it in the
  // returned length.
  s.WriteU8(9);
  int32_t len = 0;
  EXPECT_EQ(SaveWRL(m, "", "", &s, true, &len), "");
  EXPECT_EQ(len, 38411 + 4097);
  EXPECT_EQ(s.Size(), 1u + len);
  // The earlier byte takes index 0, so the letters W, R, X are at 1 to 3.
  EXPECT_EQ(s.Bytes()[3], 'X');
}

TEST(WrlFile, FailedSaveReportsAndKeepsOldFile) {
  TTempDir dir;
  TKvoMap m = MakeTestMap(1);
  EXPECT_NE(SaveWRL(m, dir.Path() + "no/such/folder/", "a", nullptr, false), "");
  // A target that cannot be replaced is reported and stays as it was.
  ASSERT_TRUE(ForceDirectories(dir.File("busy.wrl")));
  // A file inside makes the folder non-empty, so it cannot simply be replaced by the new file.
  WriteBytes(dir.File("busy.wrl/keep"), {1, 2, 3});
  EXPECT_NE(SaveWRL(m, dir.Path(), "busy", nullptr, false), "");
  EXPECT_EQ(ReadBytes(dir.File("busy.wrl/keep")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ListFiles(dir.Path(), "*"), std::vector<std::string>{});  // no temporary left
}

// The one layout chooser: which layout a file holds, by its length, its
// header and what follows the image.
TEST(WrlLayout, ChoosesTheLayoutTheFileHoldsWhole) {
  // A game map whose header says 20 x 20: its sized layout's count field lies
  // in the minimap, here 65,535, so the sized image would be far longer than
  // the file.
  TKvoMap small = MakeTestMap(3, 9);
  // In the 20 x 20 layout the count would be at 9 + 3 * 400 = 1,209, which is index 1,200 of this
  // map's minimap.
  small.Width = small.Height = 20;
  small.Minimap[1200] = small.Minimap[1201] = 0xFF;
  std::vector<uint8_t> smallImage = MakeWrlImage(small, false);
  TKvoMap full = MakeTestMap(2, 4);
  std::vector<uint8_t> fullImage = MakeWrlImage(full, false);
  std::vector<uint8_t> wrx = MakeWrlImage(full, true);
  for (uint8_t b : std::initializer_list<uint8_t>{80, 2, 0, 0, 0, 'h', 'i', 1, 0, 0, 0, 0}) wrx.push_back(b);  // a comment block, the end block
  std::vector<uint8_t> wrxGarbage = MakeWrlImage(full, true);
  wrxGarbage.resize(wrxGarbage.size() + 7, 0xEE);
  std::vector<uint8_t> outOfRange = smallImage;
  // Valid sprite numbers are 0 to 2, and (19, 19) is the last cell inside the stored size, so the
  // check has to reach that far.
  PutU16(&outOfRange[12553 + 2 * (19 * 112 + 19)], 3);  // cell (19, 19) names sprite 3 of 3
  std::vector<uint8_t> outsideTheSize = smallImage;
  PutU16(&outsideTheSize[12553 + 2 * (20 * 112 + 20)], 999);  // outside 20 x 20: not looked at

  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    bool Read;
    size_t GridW;
  };
  const std::vector<TCase> cases = {
      {"game map", fullImage, true, 112},
      {"game map with a 20 x 20 header", smallImage, true, 112},
      {"one of its cells names no sprite", outOfRange, false, 0},
      {"a cell outside the stored size", outsideTheSize, true, 112},
      {"WRX image and its blocks", wrx, true, 112},
      {"WRX image and garbage", wrxGarbage, true, 112},
  };
  for (const TCase& c : cases) {
    TWrlLayout layout;
    const std::string why = ChooseWrlLayout(c.Bytes, layout);
    EXPECT_EQ(why.empty(), c.Read) << c.Name << ": " << why;
    if (c.Read) {
      EXPECT_EQ(layout.GridW, c.GridW) << c.Name;
    }
    TKvoMap m;
    // The loader has to accept and refuse the same files as the chooser does.
    EXPECT_EQ(LoadWRLFromBytes(m, c.Bytes, "m.wrl").empty(), c.Read) << c.Name;
  }
}

TEST(WrlLayout, KelvaneRefusesASizedMapLargerThanAGameMap) {
  TByteWriter out;
  out.WriteBytes("WRL\1\0", 5);
  out.WriteU16(200);
  out.WriteU16(150);
  // Three bytes per cell: one for the minimap and two for the sprite number.
  out.WriteBytes(std::vector<uint8_t>(3 * 200 * 150, 0));
  out.WriteU16(1);
  out.WriteBytes(std::vector<uint8_t>(4096 + 768 + 1, 0));
  TWrlLayout layout;
  // The layout itself is sound, so the chooser accepts it. The refusal comes later, from the
  // loader, whose grids are 112 x 112.
  ASSERT_EQ(ChooseWrlLayout(out.Bytes(), layout), "");
  EXPECT_EQ(layout.GridW, 200u);
  TKvoMap m = MakeTestMap(1);
  const TKvoMap before = m;
  // A result of 0 from this search means that the message begins with the text.
  EXPECT_EQ(LoadWRLFromBytes(m, out.Bytes(), "big.wrl").rfind("Not a game map: big.wrl", 0), 0u);
  EXPECT_EQ(m.Cells, before.Cells);
}
