#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gen2/Gen2Fixtures.h"
#include "gen2/QMapGen2MapGenerator.h"
#include "gen2/QlrnWRXfile.h"
#include "mapmodel/WrxFixtures.h"
#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QWRXMapBlocks.h"
#include "platform/Interfaces.h"
#include "platform/Messages.h"
#include "platform/Streams.h"

namespace {

// Builds WRX files block by block.
struct TWrxBytes {
  TByteWriter W;
  explicit TWrxBytes(uint8_t version = 0) { W.WriteBytes("WRX", 3), W.WriteU8(version), W.WriteU8(0); }
  // The length counts the body alone, without the 5 bytes of type and length. No end block is
  // added by itself, so a test that wants one must ask for Block(1, {}).
  TWrxBytes& Block(uint8_t type, const std::vector<uint8_t>& body) {
    W.WriteU8(type);
    W.WriteU32(static_cast<uint32_t>(body.size()));
    W.WriteBytes(body.data(), body.size());
    return *this;
  }
  std::vector<uint8_t> Bytes() const { return W.Bytes(); }
};

// Body of a block 20 or 40: n, first, then the entries.
std::vector<uint8_t> TileBlock(uint16_t n, int32_t first, const std::vector<uint8_t>& entries) {
  // n is the highest index counted from first, not a number of entries: two entries need n = 1.
  // Nothing here compares the two, which lets the tests build blocks with a wrong n.
  TByteWriter w;
  w.WriteU16(n);
  w.WriteI32(first);
  w.WriteBytes(entries.data(), entries.size());
  return w.Take();
}

std::vector<uint8_t> Pixels(uint8_t value, size_t tiles = 1) { return std::vector<uint8_t>(4096 * tiles, value); }

std::vector<uint8_t> CellBlock8(uint16_t w, uint16_t h, uint8_t value) {
  TByteWriter b;
  b.WriteU16(w);
  b.WriteU16(h);
  for (int i = 0; i < w * h; ++i) b.WriteU8(value);
  return b.Take();
}

// The whole state a load leaves, for comparing a refused load with before.
void ExpectSameMap(const TWrxMapFile& a, const TWrxMapFile& b) {
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.TileMap, b.TileMap);
  EXPECT_EQ(a.Palette, b.Palette);
  EXPECT_EQ(a.Comment, b.Comment);
  ASSERT_EQ(a.Tiles.size(), b.Tiles.size());
  for (size_t i = 0; i < a.Tiles.size(); ++i) {
    // An entry can be empty, and then it must be empty at the same index in both maps; the
    // dereferences below depend on that.
    ASSERT_EQ(!a.Tiles[i], !b.Tiles[i]) << i;
    if (!a.Tiles[i]) continue;
    EXPECT_EQ(0, std::memcmp(a.Tiles[i]->Pixels(), b.Tiles[i]->Pixels(), 4096)) << i;
    EXPECT_EQ(a.Tiles[i]->Pass, b.Tiles[i]->Pass) << i;
  }
}

// What a dorwick map must read back as.
void ExpectMapOf(const TWrxMapFile& map, const TMapGen2& gen, const TTileset& ts, size_t types) {
  ASSERT_EQ(map.Width, gen.Width);
  ASSERT_EQ(map.Height, gen.Height);
  // At least, not exactly: after a WRL file the list has one empty entry more than there are tile
  // types.
  ASSERT_GE(map.Tiles.size(), types);
  for (int x = 0; x < gen.Width; ++x)
    for (int y = 0; y < gen.Height; ++y) ASSERT_EQ(map.TileMap[x][y], gen.TileMap[x][y]) << x << "," << y;
  for (size_t i = 0; i < types; ++i) {
    ASSERT_TRUE(map.Tiles[i]);
    EXPECT_EQ(0, std::memcmp(map.Tiles[i]->Pixels(), gen.Items[i].Tile.Pixels, 4096)) << i;
    EXPECT_EQ(map.Tiles[i]->Pass, gen.Items[i].PassType) << i;
  }
  EXPECT_EQ(map.Palette, ts.Palette);
}

// A dorwick map with both of its files.
struct TDorwickFiles {
  TMapGen2 Gen;
  TTileset Ts = MakePaletteTileset();
  std::vector<uint8_t> Wrl, Wrx;
  // Ts is filled by its member initialiser before this body runs, so both writers can use it. The
  // checks are EXPECT because googletest's fatal checks do not work in a constructor.
  TDorwickFiles(int w, int h, int types) : Gen(MakeGen2Map(w, h, types)) {
    EXPECT_EQ(BuildWRL2(Gen, &Ts, Wrl), "");
    EXPECT_EQ(BuildWRX2(Gen, &Ts, Wrx), "");
  }
};

}  // namespace

TEST(MapFileReader, ReadsDorwickWrlDmoAndWrxBack) {
  TDorwickFiles files(20, 20, 3);
  const TMapGen2& gen = files.Gen;
  const TTileset& ts = files.Ts;
  const std::vector<uint8_t>&wrl = files.Wrl, &wrx = files.Wrx;
  std::vector<uint8_t> dmo = wrl;
  std::memcpy(dmo.data(), "DMO", 3);
  dmo[3] = 7;  // any version

  for (const std::vector<uint8_t>& bytes : {wrl, dmo}) {
    TWrxMapFile map;
    ASSERT_EQ(LoadMapFileFromBytes(map, bytes), "");
    ExpectMapOf(map, gen, ts, 3);
    ASSERT_EQ(map.Tiles.size(), 4u);
    EXPECT_FALSE(map.Tiles[3]);  // one empty entry after the last tile
    EXPECT_FALSE(map.Minimap);
  }
  TWrxMapFile map;
  ASSERT_EQ(LoadMapFileFromBytes(map, wrx), "");
  ExpectMapOf(map, gen, ts, 3);
  EXPECT_EQ(map.Tiles.size(), 3u);
  ASSERT_TRUE(map.Minimap);
  ASSERT_TRUE(map.Minimap->Indexed);
  EXPECT_EQ(map.Minimap->Bitmap8.Width, 20);
  // A minimap pixel is the centre pixel, [32][32], of the tile in that cell. The check counts on
  // the fixture having type 1 at (1, 0).
  EXPECT_EQ(map.Minimap->Bitmap8.At(1, 0), gen.Items[1].Tile.Pixels[32][32]);
  EXPECT_EQ(map.Minimap->Bitmap8.Palette, ts.Palette);

  TTempDir dir;
  WriteBytes(dir.File("m.wrx"), wrx);
  TWrxMapFile fromFile;
  ASSERT_EQ(LoadMapFile(fromFile, dir.File("m.wrx")), "");
  ExpectMapOf(fromFile, gen, ts, 3);
}

TEST(MapFileReader, SmallestAndLargestAcceptedSizesRoundTrip) {
  TTileset ts = MakePaletteTileset();
  for (auto [w, h] : {std::pair{1, 1}, std::pair{kMapGen2MaxSide, 3}, std::pair{2, kMapGen2MaxSide}}) {
    TMapGen2 gen = MakeGen2Map(w, h, 3, static_cast<uint32_t>(w));
    for (bool wrx : {false, true}) {
      std::vector<uint8_t> bytes;
      ASSERT_EQ((wrx ? BuildWRX2 : BuildWRL2)(gen, &ts, bytes), "") << w << " x " << h;
      TWrxMapFile map;
      ASSERT_EQ(LoadMapFileFromBytes(map, bytes), "") << w << " x " << h;
      // The writers store types up to the highest one used, and a single cell can use just one:
      // for 1 x 1 the minimum is 1, for the other sizes 3.
      ExpectMapOf(map, gen, ts, std::min(3, w * h));
    }
  }
}

TEST(MapFileReader, KelvaneAndDorwickReadEachOthersMaps) {
  // kelvane's game map, 112 x 112, as a WRL and as the image of a playable
  // WRX file followed by kelvane's blocks.
  TKvoMap game = MakeTestMap(5, 3);
  std::vector<uint8_t> wrl = MakeWrlImage(game, false);
  // Used for both the WRL and the WRX load, since both files carry this game map. The 6 tiles are
  // the 5 sprites and the empty entry that a WRL body leaves.
  auto expectGame = [&](const TWrxMapFile& map) {
    ASSERT_EQ(map.Width, 112);
    ASSERT_EQ(map.Height, 112);
    for (int y = 0; y < 112; ++y)
      for (int x = 0; x < 112; ++x) ASSERT_EQ(map.TileMap[x][y], game.Cell(x, y));
    ASSERT_EQ(map.Tiles.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(0, std::memcmp(map.Tiles[i]->Pixels(), game.Sprites[i].Pixels, 4096));
      EXPECT_EQ(map.Tiles[i]->Pass, game.Sprites[i].Pass);
    }
    EXPECT_EQ(map.Palette, game.Palette);
  };
  TWrxMapFile fromWrl;
  ASSERT_EQ(LoadMapFileFromBytes(fromWrl, wrl), "");
  expectGame(fromWrl);

  TWrxBytes wrx(1);
  // MakeWrlImage brings a header of its own, so the 5 bytes written by the constructor are dropped
  // first. The builder then serves to append blocks after the image.
  wrx.W.Bytes().resize(0);
  std::vector<uint8_t> image = MakeWrlImage(game, true);
  wrx.W.WriteBytes(image.data(), image.size());
  std::vector<uint8_t> minimap = {112, 0, 112, 0};
  minimap.insert(minimap.end(), game.Minimap.begin(), game.Minimap.end());
  TByteWriter cells;
  cells.WriteU16(112), cells.WriteU16(112);
  for (int i = 0; i < kMapCells; ++i) cells.WriteU8(static_cast<uint8_t>(game.Cells[i]));
  std::vector<uint8_t> describe = {0, 3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0};
  wrx.Block(100, describe).Block(81, std::vector<uint8_t>(40, 9)).Block(80, {'n', 'o', 't', 'e'});
  wrx.Block(30, minimap).Block(10, cells.Take()).Block(1, {});
  TWrxMapFile fromWrx;
  ASSERT_EQ(LoadMapFileFromBytes(fromWrx, wrx.Bytes()), "");
  expectGame(fromWrx);
  EXPECT_EQ(fromWrx.Comment, "note");
  ASSERT_TRUE(fromWrx.Minimap);
  EXPECT_EQ(fromWrx.Minimap->Bitmap8.At(5, 7), game.Minimap[7 * 112 + 5]);
  EXPECT_EQ(fromWrx.Minimap->Bitmap8.Palette, game.Palette);

  // kelvane's reader takes dorwick's WRL with its sections sized by the map.
  for (int side : {20, 112}) {
    // 20 x 17 and 112 x 109: neither has the game's 112 x 112 grids, but the second shares their
    // width, so the width alone would not tell the two layouts apart.
    TMapGen2 gen = MakeGen2Map(side, side - 3, 4);
    TTileset ts = MakePaletteTileset();
    std::vector<uint8_t> mine;
    ASSERT_EQ(BuildWRL2(gen, &ts, mine), "");
    TKvoMap read;
    ASSERT_EQ(LoadWRLFromBytes(read, mine, "mine.wrl"), "");
    EXPECT_EQ(read.Width, side);
    EXPECT_EQ(read.Height, side - 3);
    ASSERT_EQ(read.SpriteCount, 4);
    for (int x = 0; x < side; ++x)
      for (int y = 0; y < side - 3; ++y) ASSERT_EQ(read.Cell(x, y), gen.TileMap[x][y]);
    EXPECT_EQ(read.Minimap[0], gen.Items[0].Tile.Pixels[32][32]);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SpritesEqual(read.Sprites[i], gen.Items[i].Tile));
    EXPECT_EQ(read.Palette, ts.Palette);
  }
}

TEST(MapFileReader, GameLayoutWithAnotherStoredSizeIsReadAsTheGameWritesIt) {
  TKvoMap game = MakeTestMap(2, 8);
  game.Width = 64;  // the grids stay 112 x 112
  std::vector<uint8_t> wrl = MakeWrlImage(game, false);
  TWrxMapFile map;
  ASSERT_EQ(LoadMapFileFromBytes(map, wrl), "");
  EXPECT_EQ(map.Width, 64);
  EXPECT_EQ(map.Height, 112);
  // The far corner of the stored size. A reader that stepped 64 cells a row instead of 112 would
  // be off by 48 cells for each of the 111 rows before it.
  EXPECT_EQ(map.TileMap[63][111], game.Cell(63, 111));
  ASSERT_EQ(map.Tiles.size(), 3u);
  EXPECT_EQ(map.Tiles[1]->Pass, game.Sprites[1].Pass);
  EXPECT_EQ(map.Palette, game.Palette);
}

TEST(MapFileReader, WrxVersionDecidesWhetherAWrlBodyComesFirst) {
  TMapGen2 gen = MakeGen2Map(6, 5, 2);
  TTileset ts = MakePaletteTileset();
  std::vector<uint8_t> wrl;
  ASSERT_EQ(BuildWRL2(gen, &ts, wrl), "");
  std::vector<uint8_t> v1 = wrl;
  std::memcpy(v1.data(), "WRX", 3);
  TWrxBytes tail;
  tail.Block(80, {'x'}).Block(1, {});
  auto blocks = tail.Bytes();
  v1.insert(v1.end(), blocks.begin() + 5, blocks.end());
  TWrxMapFile map;
  ASSERT_EQ(LoadMapFileFromBytes(map, v1), "");
  ExpectMapOf(map, gen, ts, 2);
  EXPECT_EQ(map.Comment, "x");

  // Version 0: the same bytes after the header are taken as blocks. The
  // first, of type 6 (the width's low byte), claims more bytes than follow.
  v1[3] = 0;
  TWrxMapFile blocksOnly;
  TRecordedMessages notes;
  ASSERT_EQ(LoadMapFileFromBytes(blocksOnly, v1, &notes), "");
  EXPECT_EQ(notes.Messages, std::vector<std::string>{WrxEndsInsideBlock("The map file", v1.size(), 5)});
  EXPECT_TRUE(blocksOnly.Tiles.empty());
  EXPECT_TRUE(blocksOnly.TileMap.empty());
  TWrxMapFile plain;
  ASSERT_EQ(LoadMapFileFromBytes(plain, TWrxBytes(0).Block(80, {'y'}).Bytes()), "");
  EXPECT_EQ(plain.Comment, "y");
  EXPECT_TRUE(plain.Tiles.empty());
}

TEST(MapFileReader, TileBlocksInEitherOrderAppendAndOverwrite) {
  // 40 then 20, and 20 then 40: the second completes the tiles of the first.
  for (bool pixelsFirst : {true, false}) {
    TWrxBytes f;
    auto pixels = TileBlock(1, 0, Pixels(9, 2));
    auto pass = TileBlock(1, 0, std::vector<uint8_t>{2, 3});
    if (pixelsFirst) f.Block(40, pixels).Block(20, pass);
    else f.Block(20, pass).Block(40, pixels);
    TWrxMapFile map;
    ASSERT_EQ(LoadMapFileFromBytes(map, f.Block(1, {}).Bytes()), "");
    ASSERT_EQ(map.Tiles.size(), 2u);
    EXPECT_EQ(map.Tiles[1]->Pixels()[63][63], 9);
    EXPECT_EQ(map.Tiles[0]->Pass, 2);
    EXPECT_EQ(map.Tiles[1]->Pass, 3);
  }
  // A negative first appends after the tiles held so far; first 0 overwrites.
  TWrxBytes f;
  // The first block makes tile 0, and -1 then appends tiles 1 and 2. On the next line -5 appends
  // in the same way and makes tile 3, so how far first is below zero does not matter. The last
  // block rewrites tile 0 and leaves the count at 4.
  f.Block(40, TileBlock(0, 0, Pixels(1))).Block(40, TileBlock(1, -1, Pixels(2, 2)));
  f.Block(20, TileBlock(0, -5, {3})).Block(40, TileBlock(0, 0, Pixels(4)));
  TWrxMapFile map;
  ASSERT_EQ(LoadMapFileFromBytes(map, f.Bytes()), "");
  ASSERT_EQ(map.Tiles.size(), 4u);
  EXPECT_EQ(map.Tiles[0]->Pixels()[0][0], 4);
  EXPECT_EQ(map.Tiles[1]->Pixels()[0][0], 2);
  EXPECT_EQ(map.Tiles[2]->Pixels()[0][0], 2);
  // Tile 3 came from a pass block alone, so its pixels are still 0.
  EXPECT_EQ(map.Tiles[3]->Pixels()[0][0], 0);
  EXPECT_EQ(map.Tiles[3]->Pass, 3);
  // A block that starts past the end fills the gap with empty tiles.
  TWrxMapFile gap;
  ASSERT_EQ(LoadMapFileFromBytes(gap, TWrxBytes().Block(20, TileBlock(0, 3, {1})).Bytes()), "");
  ASSERT_EQ(gap.Tiles.size(), 4u);
  // Indexes 0 to 2 were not in the file, yet they hold real tiles, unlike the empty entry after a
  // WRL.
  for (const auto& t : gap.Tiles) EXPECT_TRUE(t);
  EXPECT_EQ(gap.Tiles[3]->Pass, 1);
}

TEST(MapFileReader, OtherBlocksAndPalettesAreReadOrSkipped) {
  std::vector<uint8_t> quad(1024), rgb(768);
  // The fourth byte of each entry is 77 to show that it is dropped: entry 1 is stored as 4, 5, 6,
  // 77 and read as 4, 5, 6, 0.
  for (int i = 0; i < 1024; ++i) quad[i] = static_cast<uint8_t>(i % 4 == 3 ? 77 : i);
  for (int i = 0; i < 768; ++i) rgb[i] = static_cast<uint8_t>(255 - i);
  TWrxBytes f;
  f.Block(81, {1, 2, 3}).Block(100, std::vector<uint8_t>(30, 0)).Block(200, {});
  f.Block(10, CellBlock8(3, 2, 1)).Block(50, quad);
  TWrxMapFile map;
  ASSERT_EQ(LoadMapFileFromBytes(map, f.Bytes()), "");
  EXPECT_EQ(map.Width, 3);
  EXPECT_EQ(map.Height, 2);
  ASSERT_EQ(map.TileMap.size(), 4u);
  EXPECT_EQ(map.TileMap[2][1], 1);
  EXPECT_EQ(map.TileMap[3][2], 0);  // the spare column and row
  EXPECT_EQ(map.Palette[1], (TRGBQuad{4, 5, 6, 0}));
  // Loading a second file into the same map shows what a load resets: the old cells go, while the
  // size stays until a cell block sets it. Code that walks TileMap by Width must expect it to be
  // empty.
  ASSERT_EQ(LoadMapFileFromBytes(map, TWrxBytes().Block(51, rgb).Block(1, {}).Block(80, {'z'}).Bytes()), "");
  EXPECT_EQ(map.Palette[0], MakeRGBQuad(255, 254, 253));
  EXPECT_EQ(map.Comment, "");  // nothing after the end block is read
  EXPECT_EQ(map.Width, 3);     // kept from before: this file has no cell block
  EXPECT_TRUE(map.TileMap.empty());
}

namespace {

// A WRL image whose sections are sized by w x h, with one tile.
std::vector<uint8_t> SizedWrl(uint16_t w, uint16_t h) {
  TByteWriter b;
  b.WriteBytes("WRL\1\0", 5);
  b.WriteU16(w);
  b.WriteU16(h);
  for (size_t i = 0; i < 3 * size_t(w) * h; ++i) b.WriteU8(0);  // minimap, cells naming tile 0
  b.WriteU16(1);
  const std::vector<uint8_t> tile = Pixels(7);
  b.WriteBytes(tile.data(), tile.size());
  for (int i = 0; i < 768 + 1; ++i) b.WriteU8(0);  // palette, pass byte
  return b.Take();
}

// A game map of kelvane's (112 x 112 grids) whose stored size is w x h.
std::vector<uint8_t> GameMapSized(uint16_t w, uint16_t h, bool asWRX) {
  TKvoMap gm = MakeTestMap(2);
  gm.Cells.fill(0);
  gm.Width = w;
  gm.Height = h;
  std::vector<uint8_t> image = MakeWrlImage(gm, asWRX);
  if (asWRX) image.insert(image.end(), {1, 0, 0, 0, 0});  // the end block
  return image;
}

}  // namespace

// A damaged file is refused as damaged; a whole one whose map is larger than
// dorwick shows is refused as that, with the map's size. Either way the map
// in view stays as it was.
TEST(MapFileReader, DamagedAndTooLargeFilesAreRefusedAndLeaveTheMapAlone) {
  TDorwickFiles files(8, 8, 2);
  const std::vector<uint8_t>&wrl = files.Wrl, &wrx = files.Wrx;
  auto zeroWidthWrl = wrl;
  zeroWidthWrl[5] = zeroWidthWrl[6] = 0;
  auto hugeWrl = wrl;
  hugeWrl[5] = hugeWrl[6] = 0xFF;
  TByteWriter tallCells;
  tallCells.WriteU16(2);
  tallCells.WriteU16(513);
  for (int i = 0; i < 2 * 513; ++i) tallCells.WriteU16(0);
  const std::vector<uint8_t> wide = SizedWrl(600, 2);
  const std::string damaged = "Damaged map file: ";
  auto larger = [](int w, int h) { return MsgIn(TLanguage::English, TMsg::MapLargerThanShown, {w, h, 1, 512}); };
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    std::string Says = "Damaged map file: ";  // the message begins so
  };
  const std::vector<TCase> cases = {
      {"wrl cut in its tiles", std::vector<uint8_t>(wrl.begin(), wrl.begin() + 700)},
      {"wrl cut in its pass bytes", std::vector<uint8_t>(wrl.begin(), wrl.end() - 1)},
      {"wrl width 0", zeroWidthWrl},
      {"wrl width 65535", hugeWrl},
      {"cells of width 0", TWrxBytes().Block(10, CellBlock8(0, 5, 0)).Bytes()},
      {"cells of width 513", TWrxBytes().Block(10, {1, 2, 5, 0}).Bytes()},
      {"fewer cells than the size", TWrxBytes().Block(11, {4, 0, 4, 0, 1, 0}).Bytes()},
      {"minimap of height 0", TWrxBytes().Block(30, {4, 0, 0, 0}).Bytes()},
      {"tiles beyond 65536", TWrxBytes().Block(20, TileBlock(0, 65536, {1})).Bytes()},
      {"tile range beyond 65536", TWrxBytes().Block(20, TileBlock(10, 65530, std::vector<uint8_t>(11, 0))).Bytes()},
      {"fewer tiles than n", TWrxBytes().Block(40, TileBlock(1, 0, Pixels(0))).Bytes()},
      {"short palette", TWrxBytes().Block(51, std::vector<uint8_t>(767, 0)).Bytes()},
      {"tile picture past its block", TWrxBytes().Block(41, TileBlock(0, 0, {0, 0, 0, 0, 0, 'B', 'M'})).Bytes()},
      {"skipped tile picture longer than its block", TWrxBytes().Block(41, TileBlock(0, 0, {1, 9, 0, 0, 0})).Bytes()},
      {"negative skipped picture", TWrxBytes().Block(41, TileBlock(0, 0, {1, 0xFF, 0xFF, 0xFF, 0xFF})).Bytes()},
      {"wrl of 600 x 2", wide, larger(600, 2)},
      {"game map stored as 2 x 600", GameMapSized(2, 600, false), larger(2, 600)},
      {"wrx with a game map stored as 600 x 2", GameMapSized(600, 2, true), larger(600, 2)},
      {"wrx of 600 x 2",
       TWrxBytes()
           .Block(30, CellBlock8(600, 2, 5))
           .Block(10, CellBlock8(600, 2, 0))
           .Block(40, TileBlock(0, 0, Pixels(1)))
           .Block(1, {})
           .Bytes(),
       larger(600, 2)},
      {"wrx of 2 x 513 in 16-bit cells", TWrxBytes().Block(11, tallCells.Bytes()).Bytes(), larger(2, 513)},
      {"wrx whose minimap alone is 513 x 1", TWrxBytes().Block(30, CellBlock8(513, 1, 0)).Bytes(), larger(513, 1)},
      {"wrx of 600 x 2 with a short palette",
       TWrxBytes().Block(10, CellBlock8(600, 2, 0)).Block(51, std::vector<uint8_t>(767, 0)).Bytes(), damaged},
      {"wrl of 600 x 2 cut in its tile", std::vector<uint8_t>(wide.begin(), wide.end() - 900), damaged},
  };
  for (const auto& c : cases) {
    TWrxMapFile map;
    ASSERT_EQ(LoadMapFileFromBytes(map, wrx), "");
    map.ViewScale = 40;
    TWrxMapFile before;
    ASSERT_EQ(LoadMapFileFromBytes(before, wrx), "");
    std::string err = LoadMapFileFromBytes(map, c.Bytes);
    EXPECT_EQ(err.rfind(c.Says, 0), 0u) << c.Name << ": " << err;
    ExpectSameMap(map, before);
    EXPECT_TRUE(map.Minimap) << c.Name;
    EXPECT_EQ(map.ViewScale, 40);
  }
}

TEST(MapFileReader, MissingAndForeignFilesFollowTheirRules) {
  TMapGen2 gen = MakeGen2Map(4, 4, 1);
  TTileset ts = MakePaletteTileset();
  std::vector<uint8_t> wrx;
  ASSERT_EQ(BuildWRX2(gen, &ts, wrx), "");
  TTempDir dir;
  TWrxMapFile map;
  ASSERT_EQ(LoadMapFileFromBytes(map, wrx), "");
  EXPECT_NE(LoadMapFile(map, dir.File("none.wrl")), "");
  EXPECT_EQ(map.Tiles.size(), 1u);  // untouched
  // Five bytes are enough for a header, so this is a file of another kind and the map is emptied,
  // not a damaged one that leaves it alone.
  WriteBytes(dir.File("note.txt"), {'h', 'e', 'l', 'l', 'o'});
  EXPECT_NE(LoadMapFile(map, dir.File("note.txt")), "");
  EXPECT_TRUE(map.Tiles.empty());  // cleared, with size and palette kept
  EXPECT_TRUE(map.TileMap.empty());
  EXPECT_FALSE(map.Minimap);
  EXPECT_EQ(map.Width, 4);
  EXPECT_EQ(map.Palette, ts.Palette);
  // The same value that ClearWrxMapFile leaves. No percentage equals it, so it cannot pass for the
  // scale of a finished rendering.
  EXPECT_EQ(map.RenderedScale, -6);
}

// A 20 x 20 dorwick WRL of ten tile types is 42,949 bytes. Cut anywhere, it
// is refused by both programs' readers, also where the game's 112 x 112
// layout would seem to fit (from 38,411 bytes on, when the cut map's tile
// bytes read as a small sprite count): with blank tiles (count 0 there) and
// with patterned ones.
TEST(MapFileReader, ACutDorwickWrlIsRefusedByBothPrograms) {
  for (bool blank : {true, false}) {
    TMapGen2 gen = MakeGen2Map(20, 20, 10);
    if (blank)
      for (TMapGen2Items& item : gen.Items) std::memset(item.Tile.Pixels, 0, kTilePixels);
    TTileset ts = MakePaletteTileset();
    std::vector<uint8_t> wrl;
    ASSERT_EQ(BuildWRL2(gen, &ts, wrl), "");
    // 9 bytes of header and size, 400 of minimap, 800 of cells, 2 of count, 40,960 of tiles, 768
    // of palette and 10 pass bytes.
    ASSERT_EQ(wrl.size(), 42949u);
    // Cuts at the edges of sections: 9 ends the size, 1209 the cells and 1211 the count. The
    // game's layout takes 9 + 3 * 12,544 + 2 + 768 = 38,411 bytes without sprites and 4,097 more
    // for each one, so 42,508 fits exactly one. 42,948 lacks the last pass byte.
    std::vector<size_t> cuts = {5, 9, 1209, 1211, 38410, 38411, 38412, 42508, 42948};
    for (size_t cut = 38411; cut < 42949; cut += 97) cuts.push_back(cut);
    for (size_t cut : cuts) {
      const std::span<const uint8_t> bytes(wrl.data(), cut);
      TWrxMapFile dorwick;
      ASSERT_EQ(LoadMapFileFromBytes(dorwick, wrl), "");
      const std::string dorwickSays = LoadMapFileFromBytes(dorwick, bytes);
      EXPECT_EQ(dorwickSays.rfind("Damaged map file: ", 0), 0u) << cut << ": " << dorwickSays;
      EXPECT_EQ(dorwick.Width, 20) << cut;
      TKvoMap kelvane = MakeTestMap(1);
      const std::string kelvaneSays = LoadWRLFromBytes(kelvane, bytes, "cut.wrl");
      EXPECT_NE(kelvaneSays, "") << cut << (blank ? " blank" : " patterned");
      EXPECT_EQ(kelvane.SpriteCount, 1) << cut;
    }
    TKvoMap whole;
    ASSERT_EQ(LoadWRLFromBytes(whole, wrl, "whole.wrl"), "");
    EXPECT_EQ(whole.SpriteCount, 10);
  }
}

// Cut anywhere after its header, a WRX file shows every block before the
// cut, drops a block it is cut inside, and says once where it ends; cut
// inside its header it is refused and the map shown stays. The whole file
// says nothing.
TEST(MapFileReader, EveryPrefixOfAWrxShowsTheBlocksBeforeItsCutOrIsRefused) {
  TDorwickFiles files(6, 4, 2);
  const std::vector<uint8_t>& wrx = files.Wrx;
  const std::vector<size_t> starts = wrxfix::WrxBlockStarts(wrx, 5);
  ASSERT_EQ(starts.size(), 6u);  // minimap, cells, tiles, pass types, palette, end
  enum { kMinimap, kCells, kTiles, kPass, kPalette };
  TRecordedMessages notes;
  TWrxMapFile shown, before;
  ASSERT_EQ(LoadMapFileFromBytes(shown, wrx, &notes), "");
  EXPECT_TRUE(notes.Messages.empty());
  ASSERT_EQ(LoadMapFileFromBytes(before, wrx), "");
  for (size_t cut = 0; cut < 5; ++cut) {
    const std::string err = LoadMapFileFromBytes(shown, {wrx.data(), cut}, &notes);
    EXPECT_EQ(err.rfind("Damaged map file: ", 0), 0u) << cut << ": " << err;
    EXPECT_TRUE(notes.Messages.empty()) << cut;
  }
  ExpectSameMap(shown, before);
  for (size_t cut = 5; cut < wrx.size(); ++cut) {
    SCOPED_TRACE(cut);
    notes.Messages.clear();
    TWrxMapFile map;
    ASSERT_EQ(LoadMapFileFromBytes(map, {wrx.data(), cut}, &notes), "");
    const size_t in = std::upper_bound(starts.begin(), starts.end(), cut) - starts.begin() - 1;
    ASSERT_EQ(notes.Messages.size(), 1u);
    EXPECT_EQ(notes.Messages[0], cut == starts[in] ? WrxEndBlockMissing("The map file", cut)
                                                    : WrxEndsInsideBlock("The map file", cut, starts[in]));
    auto has = [&](size_t block) { return in > block; };  // the file holds that block whole
    EXPECT_EQ(map.Minimap != nullptr, has(kMinimap));
    EXPECT_EQ(map.Width, has(kCells) ? 6 : 0);
    ASSERT_EQ(map.Tiles.size(), has(kTiles) ? 2u : 0u);
    if (has(kTiles)) {
      EXPECT_EQ(map.Tiles[1]->Pass, has(kPass) ? files.Gen.Items[1].PassType : 0);
    }
    EXPECT_EQ(map.Palette, has(kPalette) ? files.Ts.Palette : TPalette{});
  }
  TTempDir dir;
  const size_t cut = starts[kTiles] + 100;
  WriteBytes(dir.File("cut.wrx"), std::vector<uint8_t>(wrx.begin(), wrx.begin() + cut));
  TWrxMapFile fromFile;
  notes.Messages.clear();
  ASSERT_EQ(LoadMapFile(fromFile, dir.File("cut.wrx"), &notes), "");
  ASSERT_EQ(notes.Messages.size(), 1u);
  EXPECT_EQ(notes.Messages[0].rfind(dir.File("cut.wrx") + " ends at byte " + std::to_string(cut) +
                                        " inside the block that starts at byte " + std::to_string(starts[kTiles]),
                                    0),
            0u)
      << notes.Messages[0];
}

// A WRX file cut inside a block, opened by kelvane and saved again, reads
// back in both programs without a message, and dorwick shows it as it showed
// the cut file: kelvane's playable map cut inside each block after its
// image, and dorwick's map cut inside each block after its cells.
TEST(MapFileReader, ACutWrxSavedAgainByKelvaneReadsBackInBothPrograms) {
  TTempDir dir;
  PWRXMap tree = wrxfix::MakeTree(8, 8, 2);
  tree->Playable = tree->Compact = tree->HasAttachments = 1;
  tree->Comment = "c";
  WriteBytes(dir.File("notes.bin"), {1, 2, 3});
  tree->Attachments.push_back(wrxfix::AttachmentOf(dir.File("notes.bin"), "t"));
  GetMapData(*tree).Name = "n";
  std::vector<uint8_t> kelvanes;
  ASSERT_EQ(MakeWRXImage(*tree, kelvanes), "");
  const TDorwickFiles files(6, 4, 2);
  const struct {
    const char* Name;
    const std::vector<uint8_t>& Bytes;
    size_t FirstCut;  // the first block cut inside
    size_t Cuts;      // blocks from there on
    bool Playable;    // saved again as kelvane saves a playable map
  } rows[] = {
      // description, minimap, cells, attachment, comment, end
      {"kelvane's", kelvanes, WrlImageSize(tree->GameMap->SpriteCount), 6, true},
      // tiles, pass types, palette, end
      {"dorwick's", files.Wrx, wrxfix::NextWrxBlock(files.Wrx, wrxfix::NextWrxBlock(files.Wrx, 5)), 4, false},
  };
  for (const auto& row : rows) {
    size_t cuts = 0;
    for (size_t pos = row.FirstCut; pos < row.Bytes.size(); pos = wrxfix::NextWrxBlock(row.Bytes, pos), ++cuts) {
      const size_t cut = (pos + wrxfix::NextWrxBlock(row.Bytes, pos)) / 2;
      SCOPED_TRACE(std::string(row.Name) + " cut at " + std::to_string(cut));
      const std::span<const uint8_t> bytes(row.Bytes.data(), cut);
      TRecordedMessages notes;
      TWrxMapFile shown;
      ASSERT_EQ(LoadMapFileFromBytes(shown, bytes, &notes), "");
      PWRXMap opened = NewWRXMap();
      ASSERT_EQ(LoadWRXFromBytes(*opened, bytes, dir.Path(), "cut.wrx", &notes), "");
      ASSERT_EQ(notes.Messages.size(), 2u);  // one from each program
      opened->Playable = row.Playable;
      std::vector<uint8_t> again;
      ASSERT_EQ(MakeWRXImage(*opened, again, &notes), "");
      TWrxMapFile dorwick;
      ASSERT_EQ(LoadMapFileFromBytes(dorwick, again, &notes), "");
      ExpectSameMap(shown, dorwick);
      PWRXMap kelvane = NewWRXMap();
      ASSERT_EQ(LoadWRXFromBytes(*kelvane, again, dir.Path(), "again.wrx", &notes), "");
      EXPECT_EQ(kelvane->Children.size(), opened->Children.size());
      EXPECT_EQ(kelvane->Comment, opened->Comment);
      EXPECT_EQ(notes.Messages.size(), 2u);
    }
    EXPECT_EQ(cuts, row.Cuts) << row.Name;
  }
}

// A file too short to hold a signature is damaged, not of another kind: the
// map in view stays as it was.
TEST(MapFileReader, AFileTooShortForAHeaderLeavesTheMapAlone) {
  TDorwickFiles files(5, 5, 2);
  // Sizes 3 and 4 do hold the whole WRX signature and are refused all the same, because the header
  // takes 5 bytes. Size 0 is an empty span.
  for (size_t size = 0; size <= 4; ++size) {
    TWrxMapFile map, before;
    ASSERT_EQ(LoadMapFileFromBytes(map, files.Wrx), "");
    ASSERT_EQ(LoadMapFileFromBytes(before, files.Wrx), "");
    const std::string err = LoadMapFileFromBytes(map, {files.Wrx.data(), size});
    EXPECT_EQ(err.rfind("Damaged map file: ", 0), 0u) << size << ": " << err;
    ExpectSameMap(map, before);
    EXPECT_TRUE(map.Minimap) << size;
  }
}
