// Sprite, obstacle and tileset records: layout, round trips, numbering, the
// reader's handling of damaged records.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/CodePage1251.h"

#include "support/TestSupport.h"
#include "support/TilesetSupport.h"

namespace {

// Serializes sprites, obstacles and whole tilesets into byte vectors, reads them back, and checks
// both the bytes and the records that result. A tileset record is a zero-terminated name, the
// sprite lists each behind its last index, the obstacles behind theirs, and the palette. The
// helpers here wrap the writer and reader calls so that a test can go from a record to bytes and
// back in one expression. Tiles get running numbers as they are read, so a counter passes through
// the sprites and obstacles of one record. The later tests feed cut, miscounted or oversized
// records and expect the read to fail.
std::vector<uint8_t> SpriteBytes(const TSRCBitmap& bmp) {
  TByteWriter w;
  WriteSRCBitmap(bmp, w);
  return w.Take();
}

std::vector<uint8_t> ObstacleBytes(const TSRCObtacle& ob) {
  TByteWriter w;
  WriteObstacle(ob, w);
  return w.Take();
}

// The caller's counter gives the first tile its number and comes back advanced by each tile in the
// stream, including those the reader then drops. The end check catches a reader that consumes too
// little.
TSRCObtacle ReadObstacleBytes(const std::vector<uint8_t>& bytes, int32_t& counter) {
  TByteReader r(bytes);
  TSRCObtacle ob;
  EXPECT_TRUE(ReadObstacle(r, counter, ob));
  EXPECT_TRUE(r.AtEnd());
  return ob;
}

// True only when the read succeeds and uses up the bytes. A false result can therefore also mean
// that bytes were left over.
bool ReadRecord(const std::vector<uint8_t>& bytes, TTileset& ts, uint8_t version = 2) {
  TByteReader r(bytes);
  return ReadTileset(ts, r, version) && r.AtEnd();
}

}  // namespace

// The bytes are compared because the first write already cuts mix weights to one byte. After that
// loss, a second read and write must change nothing.
TEST(TilesetRecord, WriteReadWriteGivesIdenticalBytes) {
  TTileset original = MakeTestTileset(3);
  const std::vector<uint8_t> first = TilesetRecordBytes(original);
  TTileset back;
  ASSERT_TRUE(ReadRecord(first, back));
  EXPECT_EQ(TilesetRecordBytes(back), first);

  EXPECT_EQ(back.Name, original.Name);
  EXPECT_EQ(back.Palette, original.Palette);
  ASSERT_EQ(back.LandList.size(), 2u);
  EXPECT_EQ(back.LandList[1].Kind, kSpriteMix);
  EXPECT_EQ(back.LandList[1].Colors, original.LandList[1].Colors);
  // Each weight is stored in one byte: 4000 comes back as 160 and 300 as 44.
  EXPECT_EQ(back.LandList[1].Weights, (std::vector<uint16_t>{1, 4000 & 0xFF, 300 & 0xFF}));
  EXPECT_EQ(back.LandList[0].Tile.Animate, 0);
  EXPECT_EQ(back.WaterList[0].Tile.Animate, 1);
  EXPECT_EQ(back.WaterList[1].Tile.Animate, 1);
  EXPECT_EQ(0, std::memcmp(back.BandBList[1].Tile.Pixels.Data(), original.BandBList[1].Tile.Pixels.Data(), kTilePixels));
  ASSERT_EQ(back.Obstacles.size(), 2u);
  EXPECT_EQ(back.Obstacles[1].High, 3);
  EXPECT_EQ(back.Obstacles[1].Grid, original.Obstacles[1].Grid);
  EXPECT_EQ(back.ObstacleHigh, 1);
  EXPECT_EQ(back.BandBHigh, 1);
}

// A raw sprite takes 2 bytes of kind and class plus 4096 pixels. A mix takes those 2, a 4-byte
// last index and 2 bytes per entry. An obstacle takes 6 bytes plus 4099 per tile: 4096 pixels, the
// pass and a 2-byte cell.
TEST(TilesetRecord, RecordSizes) {
  EXPECT_EQ(SpriteBytes(MakeRawSprite(1, kClassLand, true)).size(), 2u + 4096u);
  EXPECT_EQ(SpriteBytes(MakeMixSprite(kClassLand, {}, true)).size(), 2u + 4u);
  EXPECT_EQ(SpriteBytes(MakeMixSprite(kClassLand, {{0, 1}, {5, 6}, {7, 8}}, true)).size(), 2u + 4u + 3u * 2u);
  EXPECT_EQ(ObstacleBytes(MakeObstacle(0, 0, {}, 1)).size(), 6u);
  EXPECT_EQ(ObstacleBytes(MakeObstacle(2, 2, {{0, 0}, {1, 1}}, 1)).size(), 6u + 2u * 4097u + 2u * 2u);

  TTileset empty;
  empty.Name = "abc";
  EXPECT_EQ(TilesetRecordBytes(empty).size(), 4u + 5u * 4u + 4u + 1024u);
  // The fixture: 6 raw sprites, mixes of 3, 2 and 3 entries, obstacles of 1 and 4 tiles.
  TTileset ts = MakeTestTileset(1);
  const size_t name = std::string("Tect 1").size() + 1;  // code page 1251: one byte a letter
  // Five raw sprites of 2 + 4096 bytes, then the mixes, each 6 bytes plus 2 per entry.
  const size_t sprites = 5 * 4098 + (6 + 6) + (6 + 4) + (6 + 6);
  const size_t obstacles = (6 + 4099) + (6 + 4 * 4099);
  EXPECT_EQ(TilesetRecordBytes(ts).size(), name + 5 * 4 + sprites + 4 + obstacles + 1024);
}

TEST(TilesetRecord, KindByteCarriesTheAnimationFlag) {
  struct Case {
    uint8_t kind, animate, stored;
  };
  // A sprite without animation is stored with 100 added to its kind, so a still raw sprite is 101
  // and a still mix 102.
  const Case cases[] = {{1, 1, 1}, {1, 0, 101}, {2, 1, 2}, {2, 0, 102}};
  for (const Case& c : cases) {
    TSRCBitmap bmp = c.kind == kSpriteRaw ? MakeRawSprite(9, kClassWater, c.animate)
                                          : MakeMixSprite(kClassWater, {{0, 1}, {9, 9}}, c.animate);
    const std::vector<uint8_t> bytes = SpriteBytes(bmp);
    EXPECT_EQ(bytes[0], c.stored);
    EXPECT_EQ(bytes[1], kClassWater);
    TSRCBitmap back;
    TByteReader r(bytes);
    ASSERT_TRUE(ReadSRCBitmap(back, r));
    EXPECT_EQ(back.Kind, c.kind);
    EXPECT_EQ(back.Tile.Animate, c.animate);
  }
  // Any stored kind from 100 up is a sprite without animation.
  const std::vector<uint8_t> odd = {150, 4, 0xFF, 0xFF, 0xFF, 0xFF};
  TSRCBitmap back;
  TByteReader r(odd);
  ASSERT_TRUE(ReadSRCBitmap(back, r));
  // 150 - 100 leaves kind 50, which is read in the form of a mix: the four 0xFF bytes are a last
  // index of -1, so no entries follow.
  EXPECT_EQ(back.Kind, 50);
  EXPECT_EQ(back.Tile.Animate, 0);
  EXPECT_EQ(back.ColorHigh, -1);
}

TEST(TilesetRecord, OnlyRawSpritesHoldAPixelBlock) {
  // A sprite record in memory costs what its file record carries: a raw
  // sprite its 4096 pixels, a colour mix none (its pixels read 0).
  const TSRCBitmap raw = MakeRawSprite(5, kClassLand, true);
  const TSRCBitmap mix = MakeMixSprite(kClassLand, {{0, 1}, {9, 9}}, true);
  TByteWriter w;
  WriteSRCBitmap(raw, w);
  WriteSRCBitmap(mix, w);
  TByteReader r(w.Bytes());
  TSRCBitmap back[2];
  ASSERT_TRUE(ReadSRCBitmap(back[0], r));
  ASSERT_TRUE(ReadSRCBitmap(back[1], r));
  EXPECT_TRUE(back[0].Tile.Pixels.Held());
  EXPECT_EQ(std::memcmp(back[0].Tile.Pixels.Data(), raw.Tile.Pixels.Data(), kTilePixels), 0);
  EXPECT_FALSE(back[1].Tile.Pixels.Held());
  // The const reference matters: indexing pixels through a non-const record takes a block, as the
  // write further down shows, and would spoil the check after it.
  const TSRCBitmap& readOnly = back[1];
  EXPECT_EQ(readOnly.Tile.Pixels[63][63], 0);
  EXPECT_FALSE(readOnly.Tile.Pixels.Held());  // reading takes no block
  // The whole record as the composers see it, and back.
  TSpriteTile whole = back[0].Tile;
  EXPECT_EQ(whole.Pixels[10][20], raw.Tile.Pixels[10][20]);
  EXPECT_EQ(whole.Animate, 1);
  whole.Pass = kPassShore;
  // Starts from the mix, which holds no block, so the block found after the assignment must have
  // come from the assigned tile.
  TSRCBitmap copy = back[1];
  copy.Tile = whole;
  EXPECT_TRUE(copy.Tile.Pixels.Held());
  EXPECT_EQ(copy.Tile.Pass, kPassShore);
  copy.Tile = EmptySpriteTile();  // all pixels 0: the block is given back
  EXPECT_FALSE(copy.Tile.Pixels.Held());
  copy.Tile.Pixels[1][2] = 7;  // writing takes one
  EXPECT_TRUE(copy.Tile.Pixels.Held());
  // Pixels lie row by row, so row 1, column 2 is at offset 64 + 2.
  EXPECT_EQ(copy.Tile.Pixels.Data()[kTileSize + 2], 7);
  EXPECT_FALSE(back[1].Tile.Pixels.Held());  // copies are their own
}

TEST(TilesetRecord, WeightsKeepTheirLowByte) {
  TSRCBitmap bmp = MakeMixSprite(kClassLand, {{0, 1}, {17, 300}}, false);
  const std::vector<uint8_t> bytes = SpriteBytes(bmp);
  TByteReader r(bytes);
  TSRCBitmap back;
  // Leftover colours from an earlier use: the reader has to replace them, not append to them.
  back.Colors = {1, 2, 3, 4};
  ASSERT_TRUE(ReadSRCBitmap(back, r));
  EXPECT_EQ(back.ColorHigh, 1);
  EXPECT_EQ(back.Colors, (std::vector<uint8_t>{0, 17}));
  // 300 - 256 = 44 is all that one byte keeps of the second weight.
  EXPECT_EQ(back.Weights, (std::vector<uint16_t>{1, 44}));
  EXPECT_EQ(bmp.Weights[1], 300);  // the writer leaves the record alone
}

TEST(TilesetRecord, ObstacleCells) {
  // Two tiles in one cell: only the second stays, and the grid holds its pass.
  TSRCObtacle twice = MakeObstacle(2, 1, {{1, 0}, {1, 0}}, 5);
  twice.Tiles[0].Pass = kPassLand;
  twice.Tiles[1].Pass = kPassShore;
  int32_t counter = 10;
  TSRCObtacle back = ReadObstacleBytes(ObstacleBytes(twice), counter);
  // Both tiles used up a number, 10 and 11, although the first was dropped. Numbers therefore can
  // have gaps after a read.
  EXPECT_EQ(counter, 12);
  EXPECT_EQ(back.High, 0);
  ASSERT_EQ(back.Tiles.size(), 1u);
  EXPECT_EQ(back.Tiles[0].Number, 11);
  EXPECT_EQ(0, std::memcmp(back.Tiles[0].Pixels, twice.Tiles[1].Pixels, kTilePixels));
  // The grid is indexed by column first, so the outer braces hold x = 0 and x = 1, with one row
  // each.
  EXPECT_EQ(back.Grid, (TColumnGrid{{kObstacleNoTile}, {kPassShore}}));

  // A cell outside the obstacle keeps its tile but marks nothing.
  TSRCObtacle outside = MakeObstacle(2, 2, {{0, 0}, {3, 1}}, 7);
  outside.Tiles[0].Pass = kPassLand;
  counter = 0;
  back = ReadObstacleBytes(ObstacleBytes(outside), counter);
  EXPECT_EQ(back.High, 1);
  EXPECT_EQ(back.Cells[1].X, 3);
  // Only cell (0, 0) gets the pass of its tile. The tile at x = 3 lies beyond the width of 2, so
  // the other cells keep the value for no tile.
  EXPECT_EQ(back.Grid, (TColumnGrid{{kPassLand, 5}, {5, 5}}));

  // Several duplicates among others: the last of each cell stays, in order.
  TSRCObtacle mixed = MakeObstacle(3, 1, {{0, 0}, {1, 0}, {0, 0}, {2, 0}, {1, 0}, {0, 0}}, 9);
  counter = 0;
  back = ReadObstacleBytes(ObstacleBytes(mixed), counter);
  ASSERT_EQ(back.Tiles.size(), 3u);
  // Cell (2, 0) was last written by tile 3, (1, 0) by tile 4 and (0, 0) by tile 5. The survivors
  // keep stream order, not cell order.
  EXPECT_EQ(back.Tiles[0].Number, 3);
  EXPECT_EQ(back.Tiles[1].Number, 4);
  EXPECT_EQ(back.Tiles[2].Number, 5);

  // The copy is independent and starts its numbering at the source's first tile.
  mixed.Tiles[0].Number = 40;
  TSRCObtacle copy;
  CloneObstacle(mixed, copy);
  EXPECT_EQ(copy.High, 2);
  // Cloning drops duplicates as reading does: the source's tiles count as 40 to 45, and the first
  // survivor is the fourth of them, 43.
  EXPECT_EQ(copy.Tiles[0].Number, 43);
  copy.Tiles[0].Pixels[0][0] ^= 1;
  EXPECT_EQ(mixed.Tiles.size(), 6u);
  // The writer returns the number of the obstacle's first tile, or 0 when it has no tiles, as the
  // next check shows.
  EXPECT_EQ(WriteObstacle(mixed, *std::make_unique<TByteWriter>()), 40);
  EXPECT_EQ(WriteObstacle(MakeObstacle(1, 1, {}, 1), *std::make_unique<TByteWriter>()), 0);
}

TEST(TilesetRecord, VersionOneThenVersionTwoInOneStream) {
  TTileset v2 = MakeTestTileset(2);
  // A version-1 record: name, three lists, obstacles, palette.
  TByteWriter w;
  w.WriteString("old");
  // The name's terminating zero, written by hand here.
  w.WriteU8(0);
  // The land list's last index: 0 means one sprite follows, and -1 below means an empty list.
  w.WriteI32(0);
  WriteSRCBitmap(MakeRawSprite(4, kClassLand, false), w);
  w.WriteI32(-1);
  w.WriteI32(0);
  WriteSRCBitmap(MakeMixSprite(kClassBeach, {{0, 1}, {130, 20}}, false), w);
  w.WriteI32(-1);
  w.WriteBytes(v2.Palette.data(), 1024);
  const size_t firstEnd = w.Size();
  WriteTileset(v2, w, true);

  TTileset ts;
  // A version-1 record carries no BandA or BandB lists, so this sprite shows whether the reader
  // leaves those lists as they were.
  ts.BandAList = {MakeRawSprite(8, kClassBandA, true)};
  ts.BandAHigh = 0;
  TByteReader r(w.Bytes());
  ASSERT_TRUE(ReadTileset(ts, r, 1));
  // The reader must stop exactly at the record's end, because the version-2 record is read from
  // the same position.
  EXPECT_EQ(r.Position(), firstEnd);
  EXPECT_EQ(ts.Name, "old");
  EXPECT_EQ(ts.LandHigh, 0);
  EXPECT_EQ(ts.WaterHigh, -1);
  // The land sprite took number 0 and the empty water list none, so the beach sprite is number 1.
  EXPECT_EQ(ts.BeachList[0].Tile.Number, 1);
  EXPECT_EQ(ts.BandAList.size(), 1u);  // left alone
  EXPECT_EQ(ts.BandAHigh, 0);
  ASSERT_TRUE(ReadTileset(ts, r, 2));
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(ts.BandAList.size(), v2.BandAList.size());
  EXPECT_EQ(ts.BandBList.size(), v2.BandBList.size());
  EXPECT_EQ(ts.Name, v2.Name);
}

TEST(TilesetRecord, WriterTakesCountsFromTheLists) {
  TTileset ts = MakeTestTileset(4);
  // High fields that disagree with the lists. Trusting them would write a wrong count and make the
  // rest of the record unreadable.
  ts.LandHigh = 7;
  ts.BandBHigh = -1;
  ts.ObstacleHigh = 0;
  const std::vector<uint8_t> bytes = TilesetRecordBytes(ts);
  const size_t afterName = Utf8ToCp1251(ts.Name).size() + 1;
  // The land list's last index follows the name and its zero byte. Two sprites give 1, whatever
  // LandHigh said.
  EXPECT_EQ(static_cast<int32_t>(GetU32(bytes.data() + afterName)), 1);
  TByteWriter w;
  WriteTileset(ts, w, true);
  EXPECT_EQ(ts.LandHigh, 1);
  EXPECT_EQ(ts.BandBHigh, 1);
  EXPECT_EQ(ts.ObstacleHigh, 1);

  // Without obstacles the count is -1 and the field is left as it was.
  ts.ObstacleHigh = 5;
  TByteWriter without;
  WriteTileset(ts, without, false);
  EXPECT_EQ(ts.ObstacleHigh, 5);
  TTileset back;
  ASSERT_TRUE(ReadRecord(without.Bytes(), back));
  EXPECT_EQ(back.ObstacleHigh, -1);
  EXPECT_TRUE(back.Obstacles.empty());
}

TEST(TilesetRecord, CloneTileset) {
  TTileset src = MakeTestTileset(5);
  src.FileName = "a.res";
  PTileset dst;
  // An empty destination pointer gets a new tileset. Without the obstacle flag the obstacles stay
  // out, and the file name is not copied in either case.
  CloneTileset(&src, dst, false);
  ASSERT_TRUE(dst);
  EXPECT_EQ(dst->BandAList.size(), 1u);
  EXPECT_EQ(dst->BandBList.size(), 2u);
  EXPECT_EQ(dst->LandList.size(), 2u);
  EXPECT_EQ(dst->Palette, src.Palette);
  EXPECT_TRUE(dst->Obstacles.empty());
  EXPECT_EQ(dst->ObstacleHigh, -1);
  EXPECT_EQ(dst->FileName, "");

  dst->FileName = "keep.res";
  // The destination now exists, so it is filled again and keeps its own file name.
  CloneTileset(&src, dst, true);
  EXPECT_EQ(dst->Obstacles.size(), 2u);
  EXPECT_EQ(dst->FileName, "keep.res");

  PTileset untouched;
  CloneTileset(nullptr, untouched, true);
  EXPECT_FALSE(untouched);
}

TEST(TilesetRecord, NumberingRunsAcrossListsAndObstacles) {
  TTileset ts;
  for (int i = 0; i < 3; ++i) ts.LandList.push_back(MakeRawSprite(i, kClassLand, false));
  for (int i = 0; i < 2; ++i) ts.WaterList.push_back(MakeMixSprite(kClassWater, {{0, 1}, {100, 5}}, true));
  ts.Obstacles = {MakeObstacle(2, 1, {{0, 0}, {1, 0}}, 3)};
  TTileset back;
  ASSERT_TRUE(ReadRecord(TilesetRecordBytes(ts), back));
  // Numbers are handed out in stream order: land 0 to 2, water 3 and 4, then the obstacle's tiles
  // 5 and 6. Mixes use a number as well.
  EXPECT_EQ(back.LandList[0].Tile.Number, 0);
  EXPECT_EQ(back.LandList[2].Tile.Number, 2);
  EXPECT_EQ(back.WaterList[0].Tile.Number, 3);
  EXPECT_EQ(back.WaterList[1].Tile.Number, 4);
  EXPECT_EQ(back.Obstacles[0].Tiles[0].Number, 5);
  EXPECT_EQ(back.Obstacles[0].Tiles[1].Number, 6);
}

TEST(TilesetRecord, CountEqualSpritesLooksAtRawSpritesOfThreeLists) {
  TTileset ts;
  const TSRCBitmap sprite = MakeRawSprite(42, kClassLand, false);
  TSRCBitmap other = sprite;
  other.Tile.Pass = 3;      // only the pixels count
  other.Tile.Animate = 1;
  ts.LandList = {sprite};
  ts.WaterList = {other, MakeRawSprite(43, kClassWater, true)};
  ts.BeachList = {other};
  ts.BandAList = {sprite};
  ts.BandBList = {sprite};
  TSRCBitmap mix = MakeMixSprite(kClassLand, {{0, 1}}, false);
  // The mix gets the same pixels as the raw sprite, so only its kind can keep it out of the count.
  mix.Tile = sprite.Tile;
  ts.LandList.push_back(mix);
  // One match each in land, water and beach. The mix and the two band sprites do not count.
  EXPECT_EQ(CountEqualSprites(ts, sprite.Tile), 3);
  EXPECT_EQ(CountEqualSprites(ts, MakeTestTile(99)), 0);
}

TEST(TilesetRecord, DamagedRecordsFailTheRead) {
  const std::vector<uint8_t> good = TilesetRecordBytes(MakeTestTileset(6));
  // Every cut of a record fails it; nothing is read beyond the end.
  for (size_t cut = 0; cut < good.size(); cut += (cut < 64 ? 1 : 509)) {
    // The first 64 bytes are cut one by one because the name and first count lie there. After
    // that, steps of 509 keep the test short.
    std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<long>(cut));
    TTileset ts;
    EXPECT_FALSE(ReadRecord(part, ts)) << cut;
  }

  struct Case {
    const char* what;
    int32_t landCount;
  };
  const Case counts[] = {{"below -1", -2}, {"hugely negative", INT32_MIN}, {"beyond the bytes", 1000}, {"huge", INT32_MAX}};
  for (const Case& c : counts) {
    std::vector<uint8_t> bytes = good;
    // The first zero byte ends the name, so the land list's last index starts right after it. Only
    // -1 and above can be valid there.
    const size_t afterName = static_cast<size_t>(std::find(good.begin(), good.end(), 0) - good.begin()) + 1;
    PutU32(bytes.data() + afterName, static_cast<uint32_t>(c.landCount));
    TTileset ts;
    EXPECT_FALSE(ReadRecord(bytes, ts)) << c.what;
  }

  // A colour mix or obstacle claiming more entries than the stream holds.
  const std::vector<uint8_t> mix = {2, 0, 0x10, 0x27, 0, 0, 1, 2};
  // The four bytes after kind and class are a last index of 10000, while only one entry follows.
  TSRCBitmap bmp;
  TByteReader r1(mix);
  EXPECT_FALSE(ReadSRCBitmap(bmp, r1));
  const std::vector<uint8_t> ob = {1, 1, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0};
  // The last index here is INT32_MAX, so the number of tiles, one more, does not even fit in 32
  // signed bits.
  TSRCObtacle obstacle;
  int32_t counter = 0;
  TByteReader r2(ob);
  EXPECT_FALSE(ReadObstacle(r2, counter, obstacle));
  // A name without its zero byte.
  const std::vector<uint8_t> name = {'a', 'b', 'c'};
  TTileset ts;
  EXPECT_FALSE(ReadRecord(name, ts));
}

TEST(TilesetRecord, ObstacleGridsAreBoundedByTheBytesOfTheirRecord) {
  // Six bytes of obstacle record may declare a 255 x 255 grid: a 60 kB file
  // of such records once took more than 2 GB.
  auto record = [](size_t obstacles, uint16_t side, bool withRawSprite) {
    TTileset ts;
    if (withRawSprite) ts.LandList.push_back(MakeRawSprite(3, kClassLand, false));
    ts.Obstacles.assign(obstacles, MakeObstacle(side, side, {}, 1));
    return TilesetRecordBytes(ts);
  };
  // The allowance grows with the record's bytes. A single 255 x 255 grid has 65,025 cells and
  // passes only with a raw sprite's 4098 bytes beside it; 2000 of them would need about 130
  // million cells from 12,000 obstacle bytes.
  const struct {
    size_t Obstacles;
    uint16_t Side;
    bool WithRawSprite, Read;
  } cases[] = {
      {1, 4, false, true}, {200, 4, false, true}, {1, 255, true, true}, {1, 255, false, false}, {2000, 255, true, false},
  };
  for (const auto& c : cases) {
    TTileset ts;
    EXPECT_EQ(ReadRecord(record(c.Obstacles, c.Side, c.WithRawSprite), ts), c.Read) << c.Obstacles << " x " << c.Side;
    if (c.Read) {
      EXPECT_EQ(ts.Obstacles.back().Grid.Columns(), c.Side);
    }
  }
}
