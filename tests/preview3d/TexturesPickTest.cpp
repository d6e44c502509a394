// Terrain texture mosaics and the picking texture with its id table.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <set>

#include "Preview3DFixtures.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

// A collection holding ts as its current tileset; palette entry k is (k, 255 − k, k / 2).
struct TOneTileset {
  // Collection.Current is a plain pointer to the tileset that Items and Tileset hold, so it stays
  // valid as long as this object does.
  TTilesetCollection Collection;
  PTileset Tileset = NewTileset();
  TOneTileset() {
    // The red value equals the index, so no two entries share a colour and a texel names the
    // palette index it came from.
    for (int k = 0; k < 256; ++k)
      Tileset->Palette[static_cast<size_t>(k)] =
          MakeRGBQuad(static_cast<uint8_t>(k), static_cast<uint8_t>(255 - k), static_cast<uint8_t>(k / 2));
    Collection.Items.push_back(Tileset);
    // High is the last valid index, not the number of items.
    Collection.High = 0;
    Collection.Current = Tileset.get();
  }
};

// Fills the sprite with one palette index. A single texel is then enough to tell which sprite a
// tile was made of.
TSRCBitmap PlainSprite(uint8_t cls, uint8_t colour) {
  TSRCBitmap s;
  s.Kind = kSpriteRaw;
  s.Class = cls;
  std::memset(s.Tile.Pixels.Data(), colour, kTilePixels);
  return s;
}

std::array<uint8_t, 4> Texel(const TTexture3DImage& t, int x, int y) {
  // The image is stored row by row with 4 bytes per texel. With Side 64, texel (2, 1) starts at
  // (64 + 2) * 4 = 264. The cast comes before the multiplication, so the offset is computed in
  // size_t.
  const uint8_t* p = &t.Rgba[(static_cast<size_t>(y) * t.Side + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Puts a palette entry in the byte order of the texture, red first, with full alpha.
std::array<uint8_t, 4> PaletteTexel(const TTileset& ts, uint8_t index) {
  const TRGBQuad& c = ts.Palette[index];
  return {c.Red, c.Green, c.Blue, 255};
}

// With a single sprite in each list the random choice has one outcome, so every texel is
// predictable whatever the seed. The pattern differs along rows and columns: pixel [1][0] is 3 and
// pixel [0][1] is 105, so a mosaic that is not transposed fails.
TEST(Textures3D, OneSpriteFillsEveryTileTransposed) {
  TOneTileset one;
  TSRCBitmap sprite = PlainSprite(kClassLand, 0);
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) sprite.Tile.Pixels[r][c] = static_cast<uint8_t>(r * 3 + c * 5 + (r == 0 ? 100 : 0));
  one.Tileset->LandList = {sprite};
  one.Tileset->WaterList = {PlainSprite(kClassWater, 7)};
  // The bytes cover land and water together: 2 * (64 * n)² * 4. For n = 2 that is 2 * 16384 * 4 =
  // 131072.
  const std::pair<uint8_t, int32_t> sizes[] = {{1, 32768}, {2, 131072}, {4, 524288}};
  for (auto [n, bytes] : sizes) {
    TRecordedPreview r;
    r.Preview.D3DTextureTiles = n;
    r.Preview.TextureSeed = 5;
    ASSERT_TRUE(LoadTextures3D(r.Preview, &one.Collection, nullptr));
    EXPECT_EQ(r.Preview.D3DTextureBytes, bytes);
    const TTexture3DImage& land = r.Record->Textures[kLandTextureSlot];
    const TTexture3DImage& water = r.Record->Textures[kWaterTextureSlot];
    ASSERT_EQ(land.Side, 64 * n);
    ASSERT_EQ(water.Side, 64 * n);
    for (int x = 0; x < land.Side; ++x)
      for (int y = 0; y < land.Side; ++y) {
        // Texel column x is the sprite's row.
        ASSERT_EQ(Texel(land, x, y), PaletteTexel(*one.Tileset, sprite.Tile.Pixels[x % 64][y % 64])) << x << "," << y;
        ASSERT_EQ(Texel(water, x, y), PaletteTexel(*one.Tileset, 7));
      }
  }
}

TEST(Textures3D, AColourMixShowsItsColoursOnly) {
  TOneTileset one;
  // Three entries go into the mix, but only the colours 10 and 20 may appear. Their shares of 90
  // and 10 decide which is the more frequent.
  one.Tileset->LandList = {MakeMixSprite(kClassLand, {{0, 1}, {10, 90}, {20, 10}}, false)};
  one.Tileset->WaterList = {PlainSprite(kClassWater, 3)};
  TRecordedPreview r;
  r.Preview.TextureSeed = 9;
  ASSERT_TRUE(LoadTextures3D(r.Preview, &one.Collection, nullptr));
  std::map<std::array<uint8_t, 4>, int> seen;
  const TTexture3DImage& land = r.Record->Textures[kLandTextureSlot];
  for (int x = 0; x < land.Side; ++x)
    for (int y = 0; y < land.Side; ++y) ++seen[Texel(land, x, y)];
  // This must stop the test before the lookups below, because operator[] on a map inserts a
  // missing key with count 0.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_GT(seen[PaletteTexel(*one.Tileset, 10)], seen[PaletteTexel(*one.Tileset, 20)]);
  EXPECT_GT(seen[PaletteTexel(*one.Tileset, 20)], 0);
}

TEST(Textures3D, AnEmptyListGivesAPlainTileOfTheRepresentativeColour) {
  TOneTileset one;
  one.Tileset->LandList = {PlainSprite(kClassLand, 42)};
  // Land keeps a sprite, so only water takes the path for an empty list.
  one.Tileset->WaterList.clear();
  TRecordedPreview r;
  r.Preview.D3DTextureTiles = 2;
  ASSERT_TRUE(LoadTextures3D(r.Preview, &one.Collection, nullptr));
  const TTexture3DImage& water = r.Record->Textures[kWaterTextureSlot];
  const uint8_t plain = RepresentativeColors(*one.Tileset).Water;
  ASSERT_EQ(water.Side, 128);
  for (int x = 0; x < water.Side; ++x)
    for (int y = 0; y < water.Side; ++y) ASSERT_EQ(Texel(water, x, y), PaletteTexel(*one.Tileset, plain));
  // The plain tile fills a mosaic of the usual size, so the byte count is the same as with
  // sprites: 2 * 128 * 128 * 4.
  EXPECT_EQ(r.Preview.D3DTextureBytes, 131072);
}

TEST(Textures3D, EverySpriteOfSeveralAppearsOverSeededBuilds) {
  TOneTileset one;
  one.Tileset->LandList = {PlainSprite(kClassLand, 11), PlainSprite(kClassLand, 12), PlainSprite(kClassLand, 13)};
  one.Tileset->WaterList = {PlainSprite(kClassWater, 21), PlainSprite(kClassWater, 22)};
  std::set<std::array<uint8_t, 4>> land, water;
  // The seeds are fixed, so the sprites drawn are the same on each run. Thirty builds give each of
  // the three land sprites ample chance to land on the first tile.
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    TRecordedPreview r;
    r.Preview.TextureSeed = seed;
    ASSERT_TRUE(LoadTextures3D(r.Preview, &one.Collection, nullptr));
    // Texel (0, 0) lies in the first tile, and the sprites are plain, so its colour identifies the
    // sprite chosen there.
    land.insert(Texel(r.Record->Textures[kLandTextureSlot], 0, 0));
    water.insert(Texel(r.Record->Textures[kWaterTextureSlot], 0, 0));
  }
  EXPECT_EQ(land, (std::set<std::array<uint8_t, 4>>{PaletteTexel(*one.Tileset, 11), PaletteTexel(*one.Tileset, 12),
                                                    PaletteTexel(*one.Tileset, 13)}));
  EXPECT_EQ(water.size(), 2u);
  // The same seed draws the same mosaic.
  TRecordedPreview a, b;
  a.Preview.TextureSeed = b.Preview.TextureSeed = 4;
  // Four tiles per side make 16 choices, so equal images are no accident of a single draw.
  a.Preview.D3DTextureTiles = b.Preview.D3DTextureTiles = 4;
  ASSERT_TRUE(LoadTextures3D(a.Preview, &one.Collection, nullptr));
  ASSERT_TRUE(LoadTextures3D(b.Preview, &one.Collection, nullptr));
  EXPECT_EQ(a.Record->Textures[kLandTextureSlot].Rgba, b.Record->Textures[kLandTextureSlot].Rgba);
}

TEST(Textures3D, NoCurrentTilesetAndRefusedTextures) {
  TOneTileset one;
  one.Tileset->LandList = {PlainSprite(kClassLand, 1)};
  one.Tileset->WaterList = {PlainSprite(kClassWater, 2)};
  TRecordedPreview r;
  // A successful load comes first, so the failing calls below have a byte count to reset.
  ASSERT_TRUE(LoadTextures3D(r.Preview, &one.Collection, nullptr));
  TRecordedMessages messages;
  TTilesetCollection none;
  EXPECT_FALSE(LoadTextures3D(r.Preview, &none, &messages));
  EXPECT_FALSE(LoadTextures3D(r.Preview, nullptr, &messages));
  // Both a collection without a current tileset and a null collection report the same message,
  // once per call.
  EXPECT_EQ(messages.Messages, (std::vector<std::string>{"No current tileset", "No current tileset"}));
  EXPECT_EQ(r.Preview.D3DTextureBytes, 0);
  // The count is still 1 from the first load: the two failed calls must return before they upload
  // anything.
  EXPECT_EQ(r.Record->Count("UploadTexture 0"), 1);
  // Released slots are counted.
  EXPECT_EQ(ReleaseTextures3D(r.Preview), 2);
  EXPECT_EQ(ReleaseTextures3D(r.Preview), 0);
  r.Record->RefuseTextures = true;
  EXPECT_FALSE(LoadTextures3D(r.Preview, &one.Collection, &messages));
  EXPECT_EQ(r.Preview.D3DTextureBytes, 0);
}

// The cell of every id the table holds, found by walking the table in its
// order (the search the lookup replaces).
std::map<uint32_t, TGridPoint> LiteralPickTable(const T3DPreview& p) {
  std::map<uint32_t, TGridPoint> cells;
  for (int32_t i = 0; i < p.D3DPickWidth; ++i)
    for (int32_t j = 0; j < p.D3DPickHeight; ++j)
      cells.emplace(static_cast<uint32_t>(p.D3DPickIds[static_cast<size_t>(i) * p.D3DPickHeight + j]),
                    MakePoint(i / p.D3DPickSubdivision - 1, j / p.D3DPickSubdivision - 1));
  return cells;
}

TEST(PickTexture, TablesAndTexelsForEachScale) {
  struct TCase {
    uint8_t Scale;
    int32_t Sub, Used, Size;
  };
  // The texture side is the next power of two that holds the used texels: 114 fits in 128 and 228
  // in 256. Scale 8 keeps the subdivision of scale 2.
  for (const TCase c : {TCase{1, 1, 114, 128}, TCase{2, 2, 228, 256}, TCase{8, 2, 228, 256}}) {
    auto gen = MakeReliefGenerator(112, 112, c.Scale, [](int, int) { return 0; });
    TRecordedPreview r;
    ASSERT_TRUE(BuildPickTexture(r.Preview, *gen));
    const T3DPreview& p = r.Preview;
    EXPECT_EQ(p.D3DPickSubdivision, c.Sub);
    EXPECT_EQ(p.D3DPickWidth, c.Used);
    EXPECT_EQ(p.D3DPickHeight, c.Used);
    EXPECT_EQ(p.D3DPickTextureSize, c.Size);
    const TTexture3DImage& t = r.Record->PickTexture;
    ASSERT_EQ(t.Side, c.Size);
    for (int y = 0; y < c.Size; ++y)
      for (int x = 0; x < c.Size; ++x) {
        // Ids count row by row over the whole texture, unused texels included, and start at 2
        // because 0 and 1 stand for no cell.
        const uint32_t id = 2 + static_cast<uint32_t>(y * c.Size + x);
        const auto texel = Texel(t, x, y);
        // Red holds the lowest byte. The last id of a 256 texture is 65537, stored as red 1, green
        // 0, blue 1, so the blue byte is needed too.
        ASSERT_EQ(uint32_t{texel[0]} | uint32_t{texel[1]} << 8 | uint32_t{texel[2]} << 16, id);
        if (x < c.Used && y < c.Used) {
          // The texture counts along rows, but the table is indexed by column first, so x and y
          // change places here.
          ASSERT_EQ(p.D3DPickIds[static_cast<size_t>(x) * c.Used + y], static_cast<int32_t>(id));
        }
      }
    // Every value a pixel can hold: the lookup agrees with the search.
    const std::map<uint32_t, TGridPoint> literal = LiteralPickTable(p);
    // One entry per used texel proves that no id occurs twice in the table.
    ASSERT_EQ(literal.size(), static_cast<size_t>(c.Used * c.Used));
    // The largest id is Size² + 1, so the loop also tries two values past the end of the texture.
    for (uint32_t value = 0; value < static_cast<uint32_t>(c.Size * c.Size + 4); ++value) {
      // The lookup needs a point to write to; (−9, −9) lies outside the cells −1 to 112, so it
      // can't pass for a real answer.
      TGridPoint a{-9, -9};
      const bool found = PickIdToCell(p, value, a);
      const auto it = literal.find(value);
      ASSERT_EQ(found, it != literal.end()) << value;
      if (found) {
        ASSERT_TRUE(PointsEqual(a, it->second)) << value;
      }
    }
    TGridPoint cell;
    EXPECT_FALSE(PickIdToCell(p, 0, cell));
    EXPECT_FALSE(PickIdToCell(p, 1, cell));
    EXPECT_FALSE(PickIdToCell(p, 2 + c.Used, cell));  // first unused texel of row 0
    ASSERT_TRUE(PickIdToCell(p, 2, cell));
    EXPECT_TRUE(PointsEqual(cell, MakePoint(-1, -1)));
    ASSERT_TRUE(PickIdToCell(p, 2 + static_cast<uint32_t>((c.Used - 1) * c.Size + c.Used - 1), cell));
    EXPECT_TRUE(PointsEqual(cell, MakePoint(112, 112)));
    // Both texels of a cell (s' = 2) give that cell.
    const int32_t x0 = (40 + 1) * c.Sub, y0 = (70 + 1) * c.Sub;
    for (int dx = 0; dx < c.Sub; ++dx)
      for (int dy = 0; dy < c.Sub; ++dy) {
        ASSERT_TRUE(PickIdToCell(p, 2 + static_cast<uint32_t>((y0 + dy) * c.Size + x0 + dx), cell));
        EXPECT_TRUE(PointsEqual(cell, MakePoint(40, 70)));
      }
  }
}

TEST(PickTexture, ARefusedTextureFindsNoCell) {
  auto gen = MakeReliefGenerator(112, 112, 2, [](int, int) { return 0; });
  TRecordedPreview r;
  r.Record->RefusePickTexture = true;
  EXPECT_FALSE(BuildPickTexture(r.Preview, *gen));
  TGridPoint cell;
  // With a table in place this id would mean texel (100, 100), which is cell (49, 49). The refusal
  // must leave nothing to find.
  EXPECT_FALSE(PickIdToCell(r.Preview, 2 + 256 * 100 + 100, cell));
  // The mesh is built all the same.
  EXPECT_TRUE(BuildTerrainMesh(r.Preview, *gen));
  EXPECT_GT(r.Preview.D3DDrawRangeHigh, 0);
}

TEST(PickTexture, PickCellReadsTheDeviceUnderTheMouse) {
  auto gen = MakeReliefGenerator(112, 112, 2, [](int, int) { return 0; });
  TRecordedPreview r;
  // BuildPickTexture isn't called here, so building the mesh has to provide the id table as well.
  ASSERT_TRUE(BuildTerrainMesh(r.Preview, *gen));
  // The id at (10, 20) encodes column 7 and row 13, so the cell is (7 / 2 − 1, 13 / 2 − 1) = (2,
  // 5). Everywhere else the device reports 0, which is no cell.
  r.Record->PickId = [](int32_t x, int32_t y) { return x == 10 && y == 20 ? 2u + 256 * 13 + 7 : 0u; };
  TGridPoint cell;
  ASSERT_TRUE(PickCell3D(r.Preview, 10, 20, cell));
  EXPECT_TRUE(PointsEqual(cell, MakePoint(2, 5)));
  EXPECT_FALSE(PickCell3D(r.Preview, 11, 20, cell));
  // A preview that was never given a device finds no cell.
  T3DPreview off;
  EXPECT_FALSE(PickCell3D(off, 10, 20, cell));
}

}  // namespace
