#pragma once
// Small WRX trees and tilesets for the WRX tests.
#include <cstring>
#include <random>

#include "mapmodel/QWRXMap.h"
#include "mapmodel/QWRXMapBlocks.h"
#include "platform/Streams.h"
#include "support/TestSupport.h"

namespace wrxfix {

inline TWRXTile Tile64Of(uint32_t seed, uint8_t pass) {
  TWRXTile rec;
  rec.Tile64 = NewTile64();
  TSpriteTile t = MakeTestTile(seed, pass);
  std::memcpy(rec.Tile64->Pixels, t.Pixels, kTilePixels);
  rec.Pass = pass;
  return rec;
}

inline TWRXTile Tile32Of(uint8_t cls, uint8_t pass) {
  TWRXTile rec;
  rec.Tile32 = NewTile32();
  std::memset(rec.Tile32->Classes, cls, sizeof rec.Tile32->Classes);
  rec.Pass = pass;
  return rec;
}

inline TWRXTile CopyOf(const TWRXTile& t) {
  TWRXTile rec;
  if (t.Tile64) rec.Tile64 = std::make_unique<TTile64>(*t.Tile64);
  if (t.Tile32) rec.Tile32 = std::make_unique<TTile32>(*t.Tile32);
  rec.Pass = t.Pass;
  return rec;
}

// A root with one child map of w x h cells over `tiles` distinct tiles held
// by the root; cells, minimap and palette follow from seed.
inline PWRXMap MakeTree(uint16_t w, uint16_t h, int tiles, uint32_t seed = 1) {
  std::mt19937 rng(seed);
  PWRXMap root = NewWRXMap();
  for (int i = 0; i < tiles; ++i) SetWRXTile(*root, -1, Tile64Of(seed * 1000 + i, static_cast<uint8_t>(i % 4)));
  TWRXMap& child = AddChildMap(*root);
  TWRXMapData& d = GetMapData(child);
  SetCellsSize(d, w, h);
  for (auto& row : *d.Cells)
    for (auto& v : row) v = static_cast<int32_t>(rng() % tiles);
  d.Minimap = NewByteGrid();
  SetGridSize(*d.Minimap, w, h);
  for (auto& row : d.Minimap->Cells)
    for (auto& v : row) v = static_cast<uint8_t>(rng());
  d.Palette = NewQuadPalette();
  for (auto& q : d.Palette->Entries) q = MakeRGBQuad(rng() & 0xFF, rng() & 0xFF, rng() & 0xFF);
  return root;
}

inline TAttFList AttachmentOf(const std::string& path, const std::string& text) {
  TAttFList a;
  a.FileName = path;
  a.Text = text;
  return a;
}

// The bytes of the file the playable tree attaches.
inline const std::vector<uint8_t> kAttachedBytes = {0, 1, 2, 250, 13, 10, 'x'};

// A playable 112 x 112 tree over 40 tiles with a comment, a name and a
// description in Cyrillic and two attachments: folder + "notes.bin" (written
// here, kAttachedBytes) and folder + "gone.bin", which is missing.
inline PWRXMap PlayableTree(const TTempDir& folder) {
  WriteBytes(folder.File("notes.bin"), kAttachedBytes);
  PWRXMap root = MakeTree(kMapSize, kMapSize, 40);
  root->Playable = 1;
  root->HasAttachments = 1;
  root->Comment = "Первая строка\r\nsecond";
  root->Attachments.push_back(AttachmentOf(folder.File("notes.bin"), "заметки"));
  root->Attachments.push_back(AttachmentOf(folder.File("gone.bin"), "left out"));
  GetMapData(*root).Name = "Остров";
  GetMapData(*root).Description = "desc";
  return root;
}

inline constexpr uint8_t kLandColour = 10, kWaterColour = 20, kShoreColour = 30;

inline TSRCBitmap UniformSprite(uint8_t cls, uint8_t colour) {
  TSRCBitmap b;
  b.Kind = kSpriteRaw;
  b.Class = cls;
  std::memset(b.Tile.Pixels.Data(), colour, kTilePixels);
  return b;
}

// One tileset whose land, water and shore sprites are single colours.
inline PTilesetCollection PlainTilesets() {
  PTileset ts = NewTileset();
  ts->LandList = {UniformSprite(kClassLand, kLandColour)};
  ts->LandHigh = 0;
  ts->WaterList = {UniformSprite(kClassWater, kWaterColour)};
  ts->WaterHigh = 0;
  ts->BeachList = {UniformSprite(kClassBeach, kShoreColour)};
  ts->BeachHigh = 0;
  auto coll = std::make_shared<TTilesetCollection>();
  coll->Items.push_back(ts);
  coll->High = 0;
  coll->Current = ts.get();
  return coll;
}

// Where the block after the one at pos of a WRX file starts.
inline size_t NextWrxBlock(const std::vector<uint8_t>& file, size_t pos) {
  return pos + kWrxBlockHeaderBytes + GetU32(&file[pos + 1]);
}

// The starts of the blocks of a whole WRX file from byte from on.
inline std::vector<size_t> WrxBlockStarts(const std::vector<uint8_t>& file, size_t from) {
  std::vector<size_t> starts;
  for (size_t pos = from; pos < file.size(); pos = NextWrxBlock(file, pos)) starts.push_back(pos);
  return starts;
}

inline bool AllPixels(const uint8_t* p, uint8_t v) {
  for (int i = 0; i < kTilePixels; ++i)
    if (p[i] != v) return false;
  return true;
}

}  // namespace wrxfix
