/*
 * Builds tilesets by hand from seeds and listed entries. MakeTestTileset combines the small
 * makers, giving them neighbouring seeds so that its raw sprites differ. The starter tileset is
 * built once and copied for each collection, so a test can change its collection without touching
 * the shared one. Current is a plain pointer to an entry that Items owns, so the entry must
 * outlive its use.
 */
#include "support/TilesetSupport.h"

#include <cstring>

#include "starter/StarterTileset.h"
#include "support/TestSupport.h"

TSRCBitmap MakeRawSprite(uint32_t seed, uint8_t cls, bool animated) {
  TSRCBitmap bmp;
  bmp.Kind = kSpriteRaw;
  bmp.Class = cls;
  bmp.Tile = MakeTestTile(seed);
  bmp.Tile.Pass = 0;
  // MakeTestTile leaves Animate at 1, so still sprites need it cleared.
  bmp.Tile.Animate = animated ? 1 : 0;
  return bmp;
}

TSRCBitmap MakeMixSprite(uint8_t cls, std::initializer_list<std::pair<uint8_t, uint16_t>> entries, bool animated) {
  TSRCBitmap bmp;
  bmp.Kind = kSpriteMix;
  bmp.Class = cls;
  bmp.Tile.Animate = animated ? 1 : 0;
  for (auto [colour, weight] : entries) {
    bmp.Colors.push_back(colour);
    bmp.Weights.push_back(weight);
  }
  // High is the last index, not the count: three entries give 2 and none give -1.
  bmp.ColorHigh = static_cast<int32_t>(bmp.Colors.size()) - 1;
  return bmp;
}

TSRCObtacle MakeObstacle(uint16_t w, uint16_t h, std::initializer_list<TGridPoint> cells, uint32_t seed) {
  TSRCObtacle ob;
  ob.Width = w;
  ob.Height = h;
  ob.Grid.Assign(w, h, kObstacleNoTile);
  for (const TGridPoint& c : cells) {
    ob.Tiles.push_back(MakeTestTile(seed++, kPassBlocked));
    ob.Tiles.back().Animate = 0;
    ob.Cells.push_back(c);
    // A cell outside w x h keeps its tile and its place in Cells but has no grid square to mark.
    if (c.X < w && c.Y < h) ob.Grid[c.X][c.Y] = kPassBlocked;
  }
  ob.High = static_cast<int32_t>(ob.Tiles.size()) - 1;
  return ob;
}

TTileset MakeTestTileset(uint32_t seed) {
  TTileset ts;
  ts.Name = "Тест " + std::to_string(seed);
  ts.LandList = {MakeRawSprite(seed, kClassLand, false), MakeMixSprite(kClassLand, {{0, 1}, {70, 4000}, {72, 300}}, false)};
  ts.WaterList = {MakeRawSprite(seed + 1, kClassWater, true), MakeMixSprite(kClassWater, {{0, 1}, {100, 900}}, true)};
  ts.BeachList = {MakeRawSprite(seed + 2, kClassBeach, false)};
  ts.BandAList = {MakeMixSprite(kClassBandA, {{0, 1}, {130, 50}, {131, 60}}, false)};
  ts.BandBList = {MakeRawSprite(seed + 3, kClassBandB, true), MakeRawSprite(seed + 4, kClassBandB, false)};
  ts.Obstacles = {MakeObstacle(1, 1, {{0, 0}}, seed + 10), MakeObstacle(2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, seed + 20)};
  // The casts wrap at 256: with seed 3, entry 100 gets 44, 103 and 155.
  for (int i = 0; i < 256; ++i)
    ts.Palette[i] = MakeRGBQuad(static_cast<uint8_t>(i * seed), static_cast<uint8_t>(i + seed), static_cast<uint8_t>(255 - i));
  return ts;
}

// The tileset is taken by value, so writing works on a copy and the caller's object stays as it
// was.
std::vector<uint8_t> TilesetRecordBytes(TTileset ts) {
  TByteWriter w;
  WriteTileset(ts, w, true);
  return w.Take();
}

const TTileset& StarterTilesetFixture() {
  static const TTileset starter = MakeStarterTileset();
  return starter;
}

PTilesetCollection StarterCollectionFixture() {
  auto coll = std::make_shared<TTilesetCollection>();
  coll->Items.push_back(std::make_shared<TTileset>(StarterTilesetFixture()));
  coll->High = 0;
  coll->Current = coll->Items[0].get();
  return coll;
}

void AddPlainTileset(TTilesetCollection& coll, TRGBQuad water, TRGBQuad land) {
  PTileset ts = NewTileset();
  ts->Palette[1] = water;
  ts->Palette[2] = land;
  TSRCBitmap w, l;
  // Each tile is filled with a single palette index, so entries 1 and 2 alone decide its colour.
  std::memset(w.Tile.Pixels.Data(), 1, kTilePixels);
  std::memset(l.Tile.Pixels.Data(), 2, kTilePixels);
  ts->WaterList = {w};
  ts->LandList = {l};
  coll.Items.push_back(ts);
  coll.Current = ts.get();
  coll.High = static_cast<int32_t>(coll.Items.size()) - 1;
}
