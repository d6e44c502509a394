/*
 * Pins down the bytes that BuildWRL2 and BuildWRX2 produce and what SaveWRL2 and SaveWRX2 do to
 * the file on disk. The layout tests compare sizes, offsets and fields with numbers worked out by
 * hand, and Blocks walks a WRX file by its stored lengths to find the bodies. The save tests
 * compare the file with the built bytes, or check that a refused map leaves the old file as it
 * was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "gen2/Gen2Fixtures.h"
#include "gen2/QMapGen2MapGenerator.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"

namespace {

struct TBlock {
  uint8_t Type;
  uint32_t Length;
  size_t Body;  // offset of the body
};

// The blocks after the 5 header bytes, as a plain walk by their lengths.
std::vector<TBlock> Blocks(const std::vector<uint8_t>& b) {
  std::vector<TBlock> out;
  // The condition makes sure that a whole block header can be read. A length that runs past the
  // end stops the walk after that block, which is still listed.
  for (size_t p = 5; p + 5 <= b.size();) {
    out.push_back({b[p], GetU32(&b[p + 1]), p + 5});
    p += 5 + out.back().Length;
  }
  return out;
}

std::vector<uint8_t> Build(bool wrx, const TMapGen2& gen, const TTileset& ts) {
  std::vector<uint8_t> out;
  EXPECT_EQ((wrx ? BuildWRX2 : BuildWRL2)(gen, &ts, out), "");
  return out;
}

}  // namespace

TEST(MapWriters, TwentyByTwentyWithOneTileTypeHasTheExactLayout) {
  TMapGen2 gen = MakeGen2Map(20, 20, 1);
  gen.TileMap[3][4] = 0;
  TTileset ts = MakePaletteTileset();
  const uint8_t centre = gen.Items[0].Tile.Pixels[32][32];

  std::vector<uint8_t> wrl = Build(false, gen, ts);
  ASSERT_EQ(wrl.size(), 6076u);
  // Header with size, 400 minimap bytes and 800 of 16-bit cells, the count, one tile, the palette
  // and one pass byte. The offsets below are running sums of these: the palette starts at 1211 +
  // 4096 = 5307.
  EXPECT_EQ(wrl.size(), 9u + 1200 + 2 + 4096 + 768 + 1);
  EXPECT_EQ(std::vector<uint8_t>(wrl.begin(), wrl.begin() + 5), (std::vector<uint8_t>{'W', 'R', 'L', 1, 0}));
  EXPECT_EQ(GetU16(&wrl[5]), 20);
  EXPECT_EQ(GetU16(&wrl[7]), 20);
  for (size_t i = 0; i < 400; ++i) ASSERT_EQ(wrl[9 + i], centre);
  for (size_t i = 0; i < 400; ++i) ASSERT_EQ(GetU16(&wrl[409 + 2 * i]), 0);
  EXPECT_EQ(GetU16(&wrl[1209]), 1);  // n = m + 1
  EXPECT_EQ(0, std::memcmp(&wrl[1211], &gen.Items[0].Tile.Pixels[0][0], 4096));
  EXPECT_EQ(wrl[5307], ts.Palette[0].Red);
  EXPECT_EQ(wrl[5308], ts.Palette[0].Green);
  EXPECT_EQ(wrl[5309], ts.Palette[0].Blue);
  EXPECT_EQ(wrl[6075], gen.Items[0].PassType);

  std::vector<uint8_t> wrx = Build(true, gen, ts);
  // 5 header bytes, 6 block headers of 5 bytes, and bodies of 404 + 404 + 4102 + 7 + 768 = 5685.
  ASSERT_EQ(wrx.size(), 5720u);
  EXPECT_EQ(std::vector<uint8_t>(wrx.begin(), wrx.begin() + 5), (std::vector<uint8_t>{'W', 'R', 'X', 0, 0}));
  auto blocks = Blocks(wrx);
  ASSERT_EQ(blocks.size(), 6u);
  const std::vector<std::pair<uint8_t, uint32_t>> expected = {{30, 404}, {10, 404}, {40, 4102}, {20, 7}, {51, 768}, {1, 0}};
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].Type, expected[i].first) << i;
    EXPECT_EQ(blocks[i].Length, expected[i].second) << i;
  }
  EXPECT_EQ(GetU16(&wrx[blocks[2].Body]), 0);  // the highest index, not the count
  EXPECT_EQ(GetU32(&wrx[blocks[2].Body + 2]), 0u);
  EXPECT_EQ(wrx[blocks[3].Body + 6], gen.Items[0].PassType);
  EXPECT_EQ(wrx[blocks[1].Body], 20);  // width, low byte
  EXPECT_EQ(wrx[blocks[0].Body + 4], centre);
}

TEST(MapWriters, CellBlockWidthFollowsTheHighestUsedTileType) {
  TTileset ts = MakePaletteTileset();
  struct TCase { int Highest; uint8_t Type; uint32_t CellBytes; };
  // 255 is the last index that fits one byte, so the cell block changes from type 10 to 11 at 256.
  for (TCase c : {TCase{0, 10, 1}, TCase{255, 10, 1}, TCase{256, 11, 2}, TCase{1000, 11, 2}}) {
    TMapGen2 gen = MakeGen2Map(30, 40, c.Highest + 1);
    for (auto& col : gen.TileMap) std::fill(col.begin(), col.end(), 0);
    // The highest type goes into the last cell, number 39 * 30 + 29 = 1199 in row order, where the
    // check below looks for it.
    gen.TileMap[29][39] = c.Highest;
    std::vector<uint8_t> wrx = Build(true, gen, ts);
    auto blocks = Blocks(wrx);
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[1].Type, c.Type) << c.Highest;
    EXPECT_EQ(blocks[1].Length, c.CellBytes * 1200 + 4);
    EXPECT_EQ(blocks[2].Length, 4096u * (c.Highest + 1) + 6);
    EXPECT_EQ(blocks[3].Length, uint32_t(c.Highest + 1) + 6);
    const size_t last = blocks[1].Body + 4 + c.CellBytes * 1199;
    EXPECT_EQ(c.CellBytes == 1 ? wrx[last] : GetU16(&wrx[last]), c.Highest);
    EXPECT_EQ(Build(false, gen, ts).size(), WrlSizedImageSize(30, 40, c.Highest + 1));
  }
}

TEST(MapWriters, OnlyTileTypesUpToTheHighestUsedAreWritten) {
  TMapGen2 gen = MakeGen2Map(4, 3, 10);
  for (auto& col : gen.TileMap) std::fill(col.begin(), col.end(), 0);
  gen.TileMap[1][1] = 5;  // types 1..4 unused but below 5: written; 6..9 are left out
  gen.TileMap[4][3] = 9;  // the spare column and row are not part of the map
  TTileset ts = MakePaletteTileset();
  std::vector<uint8_t> wrl = Build(false, gen, ts);
  ASSERT_EQ(wrl.size(), WrlSizedImageSize(4, 3, 6));
  EXPECT_EQ(GetU16(&wrl[9 + 36]), 6);
  // The 36 bytes are 12 minimap pixels and 12 cells of 2 bytes, and the count makes them 38. Tile
  // 4 comes after four others, although no cell uses it.
  EXPECT_EQ(0, std::memcmp(&wrl[9 + 38 + 4 * 4096], &gen.Items[4].Tile.Pixels[0][0], 4096));
  std::vector<uint8_t> wrx = Build(true, gen, ts);
  EXPECT_EQ(GetU16(&wrx[Blocks(wrx)[2].Body]), 5);
}

TEST(MapWriters, RefuseMapsTheyCannotStoreAndKeepTheOldFile) {
  TTileset ts = MakePaletteTileset();
  struct TCase {
    const char* Name;
    std::function<void(TMapGen2&)> Spoil;
    const TTileset* Tileset;
    const char* Why;  // a part of the refusal that names this reason
  };
  // Each case but the last spoils a good 5 x 5 map of 3 types in one way; the last withholds the
  // tileset. With 65535 as the highest index the count would be 65536, which does not fit 16 bits.
  const std::vector<TCase> cases = {
      {"width 0", [](TMapGen2& g) { g.Width = 0; }, &ts, "0 x 5 is outside"},
      {"height 513", [](TMapGen2& g) { g.Height = 513; }, &ts, "5 x 513 is outside"},
      {"negative width", [](TMapGen2& g) { g.Width = -3; }, &ts, "-3 x 5 is outside"},
      {"short tile map", [](TMapGen2& g) { g.TileMap.resize(2); }, &ts, "smaller than the map"},
      {"short column", [](TMapGen2& g) { g.TileMap[1].resize(1); }, &ts, "smaller than the map"},
      {"negative cell", [](TMapGen2& g) { g.TileMap[0][0] = -1; }, &ts, "has no tile type"},
      {"type outside the table", [](TMapGen2& g) { g.TileMap[0][0] = 7; }, &ts, "the table lacks"},
      // Refused for the 16-bit count fields before the table is even looked at.
      {"65535 is the highest index", [](TMapGen2& g) { g.TileMap[0][0] = 65535; }, &ts, "at most 65535"},
      {"no tileset", [](TMapGen2&) {}, nullptr, "No current tileset"},
  };
  for (const auto& c : cases) {
    TTempDir dir;
    for (bool wrx : {false, true}) {
      TMapGen2 gen = MakeGen2Map(5, 5, 3);
      gen.FileName = dir.File(wrx ? "old.wrx" : "old.wrl");
      WriteBytes(gen.FileName, {1, 2, 3});
      // The old file is in place before the map is spoiled, so its three bytes show that a refused
      // save does not touch it.
      c.Spoil(gen);
      std::string err = wrx ? SaveWRX2(gen, c.Tileset) : SaveWRL2(gen, c.Tileset);
      EXPECT_NE(err, "") << c.Name;
      EXPECT_NE(err.find("not written"), std::string::npos) << err;
      EXPECT_NE(err.find(c.Why), std::string::npos) << err;
      EXPECT_EQ(ReadBytes(gen.FileName), (std::vector<uint8_t>{1, 2, 3})) << c.Name;
    }
  }
}

TEST(MapWriters, SaveReplacesTheFileAndReportsAFolderThatIsNotThere) {
  TTempDir dir;
  TMapGen2 gen = MakeGen2Map(20, 20, 2);
  TTileset ts = MakePaletteTileset();
  gen.FileName = dir.File("map.wrl");
  // The old content is 10,000 bytes of 7, so appending to it or overwriting it in part would show
  // in the comparison.
  WriteBytes(gen.FileName, std::vector<uint8_t>(10000, 7));
  ASSERT_EQ(SaveWRL2(gen, &ts), "");
  EXPECT_EQ(ReadBytes(gen.FileName), Build(false, gen, ts));
  gen.FileName = dir.File("map.wrx");
  ASSERT_EQ(SaveWRX2(gen, &ts), "");
  EXPECT_EQ(ReadBytes(gen.FileName), Build(true, gen, ts));
  // The missing folder is not created on the way: the save reports the failure and no file
  // appears.
  gen.FileName = dir.File("missing/map.wrl");
  EXPECT_NE(SaveWRL2(gen, &ts), "");
  EXPECT_FALSE(FileExists(gen.FileName));
}
