// Golden table of the tileset layer: tileset files, the sprite generator's
// picture writers, picture import and palette fitting, the demonstration
// map, and tiles composed with a fixed run-time seed.
#include <gtest/gtest.h>

#include "mapmodel/QTNKvoMapExports.h"
#include "platform/RunTimeRandom.h"
#include "support/BoxText.h"
#include "support/GoldenTable.h"
#include "support/TestSupport.h"
#include "support/TilesetSupport.h"
#include "tilesets/ComposeFixtures.h"

using namespace fixtures;

namespace {

using TBytes = std::vector<uint8_t>;

// A generator holding two test tiles and a palette of every colour.
PSpriteGenerator TileGenerator() {
  PSpriteGenerator g = NewSpriteGenerator();
  GenSetSprite(*g, MakeTestTile(50, kPassShore));
  g->TileB = MakeTestTile(51, kPassWater);
  // Red rises with i while blue falls, so no two entries are equal. Green wraps past 255: entry 52
  // is (52, 4, 203), because 260 is stored as 4.
  for (int i = 0; i < 256; ++i) g->Palette[i] = MakeRGBQuad(uint8_t(i), uint8_t(i * 5), uint8_t(255 - i));
  return g;
}

// A 100 x 70 picture of 40 colours in blocks of 10 x 10 pixels, with its own
// palette, as an 8-bit BMP file image.
TBytes PictureBmp() {
  TBitmap8 pic;
  pic.Resize(100, 70);
  // The checker term (x + y) % 2 adds 0 or 1 to the block's number, so neighbouring pixels inside
  // a block differ and indices run from 0 to 40. Pixel (25, 31) has block number 2 + 7 * 3 = 23
  // and an even sum, which gives 23; pixel (26, 31) gives 24.
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 100; ++x) pic.At(x, y) = static_cast<uint8_t>((x / 10 + 7 * (y / 10)) % 40 + (x + y) % 2);
  // For the indices the pixels use, blue alone wraps: entry 20 has 400 mod 256 = 144, with red 100
  // and green 180. Red differs for each of them, so no two of the picture's colours coincide.
  for (int i = 0; i < 256; ++i) pic.Palette[i] = MakeRGBQuad(uint8_t(40 + 3 * i), uint8_t(200 - i), uint8_t(i * i));
  TByteWriter w;
  WriteBmp8(w, pic);
  return w.Take();
}

PSpriteGenerator PictureGenerator() {
  PSpriteGenerator g = NewSpriteGenerator();
  const TBytes bmp = PictureBmp();
  // The bytes sit in a local that outlives the reader. An empty message from ReadBmp256 means
  // success; EXPECT_EQ records a failure without stopping, so the generator is returned either way
  // and the row's bytes are still compared.
  TByteReader r(bmp);
  EXPECT_EQ(ReadBmp256(*g, r), "");
  return g;
}

// Width and height go in ahead of the pixels, so two pictures with the same pixel bytes but
// different shapes give different results. The loop follows the stored column count, not
// PictureWidth.
TBytes PictureBytes(const TSpriteGenerator& g) {
  TGoldenBytes out;
  out.AddU32(static_cast<uint32_t>(g.PictureWidth)).AddU32(static_cast<uint32_t>(g.PictureHeight));
  for (size_t x = 0; x < g.Picture.Columns(); ++x) out.Add(g.Picture[x]);
  return out.Add(g.Palette).Take();
}

TBytes TilesBytes(const TSpriteGenerator& g) { return TGoldenBytes().Add(g.TileA).Add(g.TileB).Take(); }

// The callback runs before this returns, so lambdas passed here may capture locals by reference.
// Several writes in one callback follow one another in the same writer.
TBytes Written(const std::function<void(TByteWriter&)>& write) {
  TByteWriter w;
  write(w);
  return w.Take();
}

// The result points into the caller's vector, which must stay alive and must not grow while the
// pointers are in use. The non-const reference also keeps a temporary vector from being passed.
std::vector<const TTileset*> Pointers(std::vector<TTileset>& tilesets) {
  std::vector<const TTileset*> out;
  for (TTileset& ts : tilesets) out.push_back(&ts);
  return out;
}

// A mask whose pixel p holds codes[(7 p / 5) mod the count]: runs of one and
// two pixels of each code in turn.
TSpriteTile MaskOf(std::initializer_list<uint8_t> codes) {
  // The list must not be empty, since its size is the divisor. Integer division moves the index on
  // by 1 or 2: pixels 0 to 5 get 0, 1, 2, 4, 5, 7 before the mod. With the codes {0, 0, 1, 2, 50}
  // they become 0, 0, 1, 50, 0, 1.
  TSpriteTile mask = EmptySpriteTile();
  const std::vector<uint8_t> c(codes);
  uint8_t* p = &mask.Pixels[0][0];
  for (int i = 0; i < kTilePixels; ++i) p[i] = c[static_cast<size_t>(i * 7 / 5) % c.size()];
  return mask;
}

// Heights stay in 0..4 and differ between direct neighbours in both directions: a step in i
// changes the height by 1 or -4, a step in j by 2 or -3. No part is flat, so shading has a slope
// to work on throughout. For example, relief[1][2] is 5 % 5 = 0 and relief[2][2] is 1.
void SlopedRelief(int8_t (&relief)[kReliefSize][kReliefSize]) {
  for (int i = 0; i < kReliefSize; ++i)
    for (int j = 0; j < kReliefSize; ++j) relief[i][j] = static_cast<int8_t>((i + 2 * j) % 5);
}

// The coast tile of a neighbourhood with a fixed seed and sloped relief.
TBytes CoastTile(const TTilesetCollection& tilesets, uint8_t (*classAt)(int, int), const TCoastRules& rules) {
  // Seeding here makes the tile independent of the random draws of rows that ran earlier. The
  // class cells and the relief are the inputs, so both are set before GenerateCoastTile is called;
  // the mask and the dominant class are kept along with the tile, so a change in classification
  // shows even where the pixels agree.
  SeedRunTimeRandom(99);
  PSpriteGenerator g = NewSpriteGenerator();
  FillNeighbourhood(*g, classAt);
  SlopedRelief(g->Relief);
  GenerateCoastTile(*g, *CoastTileset(&tilesets), rules);
  return TGoldenBytes().Add(g->TileA).Add(g->ClassMask).AddU32(g->Dominant).Take();
}

// Rows are colours and columns are shade steps, written in table order. The full 32-bit entries
// are kept, so a value outside the byte range would show as well.
TBytes ShadeTableBytes(const TTileset& ts) {
  TGoldenBytes out;
  for (const auto& row : ts.ShadeTable)
    for (int32_t v : row) out.AddU32(static_cast<uint32_t>(v));
  return out.Take();
}

}  // namespace

TEST(GoldenOutputs, TilesetFiles) {
  ExpectGoldenRows({
      {"MakeTilesetFileImage of two test tilesets",
       [] {
         std::vector<TTileset> sets = {MakeTestTileset(1), MakeTestTileset(2)};
         return MakeTilesetFileImage(Pointers(sets));
       },
       "163d7bf4887e7b38"},
      {"MakeTilesetFileImage of the starter tileset",
       [] {
         std::vector<TTileset> sets = {StarterTilesetFixture()};
         return MakeTilesetFileImage(Pointers(sets));
       },
       "c667b122cb8728ec"},
      {"WriteTileset record without obstacles",
       [] {
         TTileset ts = MakeTestTileset(3);
         return Written([&](TByteWriter& w) { WriteTileset(ts, w, false); });
       },
       "0d1c3e94e8484aae"},
      {"SaveTilesets into two files",
       [] {
         TTempDir dir;
         TTilesetCollection coll;
         // Tilesets 1 and 3 name the same file with tileset 2 between them, so saving has to bring
         // together entries that are not adjacent: three tilesets, two files.
         for (auto [seed, file] : {std::pair{1u, "a.res"}, std::pair{2u, "b.res"}, std::pair{3u, "a.res"}}) {
           coll.Items.push_back(std::make_shared<TTileset>(MakeTestTileset(seed)));
           coll.Items.back()->FileName = dir.File(file);
         }
         // High is the last index, not the count, and nothing updates it on push_back. Current is
         // a plain pointer; the shared pointer in Items keeps its tileset alive.
         coll.High = 2;
         coll.Current = coll.Items[0].get();
         EXPECT_EQ(SaveTilesets(coll), "");
         // The folder's bytes are taken before dir is destroyed at the end of the lambda.
         return FolderBytes(dir.Path());
       },
       "92b88bf72e458d21"},
      {"ParseTilesetFile then MakeTilesetFileImage",
       [] {
         std::vector<TTileset> sets = {MakeTestTileset(4), MakeTestTileset(5)};
         std::vector<PTileset> back;
         EXPECT_EQ(ParseTilesetFile(MakeTilesetFileImage(Pointers(sets)), "x.res", back), "");
         // The second image is made from the parsed tilesets alone, so whatever is lost or altered
         // in parsing changes the result. They are shared pointers, which Pointers does not
         // accept, hence the loop.
         std::vector<const TTileset*> again;
         for (const PTileset& ts : back) again.push_back(ts.get());
         return MakeTilesetFileImage(again);
       },
       "0d8c6fc6e53e2bd1"},
  });
}

TEST(GoldenOutputs, TilePictures) {
  ExpectGoldenRows({
      {"WriteTileBmp of TileB, TileA and the header alone",
       [] {
         PSpriteGenerator g = TileGenerator();
         TGoldenBytes out;
         for (uint8_t which : {1, 2, 0}) out.Add(Written([&](TByteWriter& w) { WriteTileBmp(*g, w, which); }));
         return out.Take();
       },
       "05d0ad766df8499f"},
      {"WriteTilePcx of TileB and TileA",
       [] {
         PSpriteGenerator g = TileGenerator();
         return Written([&](TByteWriter& w) {
           // Both pictures go into one writer, so the second starts at a position other than zero.
           // The BMP row above gives each picture a writer of its own.
           WriteTilePcx(*g, w, 1);
           WriteTilePcx(*g, w, 2);
         });
       },
       "aac073cbb186566d"},
      {"WriteWaterStripPcx of 7 frames",
       [] {
         PSpriteGenerator g = TileGenerator();
         return Written([&](TByteWriter& w) { WriteWaterStripPcx(*g, w, 2, false); });
       },
       "4452a0a4f9855947"},
      {"WriteWaterStripPcx of 14 frames",
       [] {
         PSpriteGenerator g = TileGenerator();
         return Written([&](TByteWriter& w) { WriteWaterStripPcx(*g, w, 1, true); });
       },
       "a2569a282ea88424"},
      {"WritePictureBmp of a read picture",
       [] {
         PSpriteGenerator g = PictureGenerator();
         return Written([&](TByteWriter& w) { WritePictureBmp(*g, w); });
       },
       "d7865bb13d06583f"},
      {"SaveTileBmp, SaveTilePcx, SaveWaterStripPcx and SavePictureBmp files",
       [] {
         PSpriteGenerator g = TileGenerator();
         PSpriteGenerator picture = PictureGenerator();
         TTempDir dir;
         EXPECT_EQ(SaveTileBmp(*g, dir.File("a.bmp"), 2), "");
         EXPECT_EQ(SaveTilePcx(*g, dir.File("b.pcx"), 1), "");
         EXPECT_EQ(SaveWaterStripPcx(*g, dir.File("c.pcx"), 2, true), "");
         EXPECT_EQ(SavePictureBmp(*picture, dir.File("d.bmp")), "");
         return FolderBytes(dir.Path());
       },
       "c3ce75548dd66bfc"},
      {"SpritePreviewBitmap and PicturePreviewBitmap",
       [] {
         PSpriteGenerator g = PictureGenerator();
         // PictureGenerator reads a picture but sets no tile, so a test tile is loaded before the
         // sprite previews are drawn.
         GenSetSprite(*g, MakeTestTile(7));
         return TGoldenBytes()
             .Add(*SpritePreviewBitmap(*g, 1))
             .Add(*SpritePreviewBitmap(*g, 2))
             .Add(*PicturePreviewBitmap(*g))
             .Take();
       },
       "f31ac484f0b6a272"},
      {"PaletteTestTile and NumberTile",
       [] {
         PSpriteGenerator g = TileGenerator();
         TBoxText text;
         PaletteTestTile(*g);
         TGoldenBytes out;
         // TileB is added after each of the two calls, so a change in the palette picture shows
         // even where the number is painted over it.
         out.Add(g->TileB);
         NumberTile(*g, 1234, 207, 3, text);
         return out.Add(g->TileB).Take();
       },
       "fa34db4c09f195ca"},
  });
}

TEST(GoldenOutputs, SpriteEdits) {
  ExpectGoldenRows({
      {"GenLoadSRCBitmap of a colour mix, regenerated",
       [] {
         SeedRunTimeRandom(17);
         PSpriteGenerator g = TileGenerator();
         GenLoadSRCBitmap(*g, MakeMixSprite(kClassLand, {{0, 1}, {70, 4000}, {72, 300}, {75, 20}}, false), true);
         return TilesBytes(*g);
       },
       "7aec00ee02727d26"},
      {"ColorStats and FillColorList",
       [] {
         PSpriteGenerator g = TileGenerator();
         ColorStats(*g, 0);
         TGoldenBytes out;
         // ColorHigh is the index of the last slot in the list, hence the <=. Slots above it are
         // left out of the bytes.
         for (int32_t i = 0; i <= g->ColorHigh; ++i) out.AddU32(g->Colors[i]).AddU32(g->Counts[i]);
         TTextTable list;
         FillColorList(*g, list);
         for (const auto& row : list.Rows)
           for (const auto& cell : row) out.Add(cell);
         return out.Take();
       },
       "416e5f91d12b0374"},
      {"ReplaceColor and RemoveSpriteColors",
       [] {
         PSpriteGenerator g = TileGenerator();
         ColorStats(*g, 0);
         ReplaceColor(*g, 3, false, 9);
         ReplaceColor(*g, 200, true, 8);
         // The remainder folds the second tile's colours into 0..39, for example 207 into 7, so
         // the removal works with a limited set of colours instead of the full range.
         TSpriteTile other = MakeTestTile(60);
         for (auto& row : other.Pixels)
           for (auto& px : row) px = static_cast<uint8_t>(px % 40);
         RemoveSpriteColors(*g, other, 250);
         return TilesBytes(*g);
       },
       "056bf10ec3d40019"},
  });
}

TEST(GoldenOutputs, PictureImport) {
  ExpectGoldenRows({
      {"ReadBmp256 picture", [] { return PictureBytes(*PictureGenerator()); }, "f7fd640f984271c7"},
      {"FitPictureToPalette into the starter palette",
       [] {
         PSpriteGenerator g = PictureGenerator();
         // The lists are set by hand in place of a ColorStats call. Slots 64..95 and 128..159, the
         // terrain ranges that the shade table also uses, get a count of 1; the other 192 stay at
         // 0. ColorHigh is 255 because the lists have 256 slots.
         g->Colors.assign(256, kNoSlot);
         g->Counts.assign(256, 0);
         for (int i = 64; i <= 95; ++i) g->Counts[i] = 1;
         for (int i = 128; i <= 159; ++i) g->Counts[i] = 1;
         g->ColorHigh = 255;
         TRecordedMessages messages;
         const bool fitted = FitPictureToPalette(*g, StarterTilesetFixture().Palette, &messages);
         EXPECT_TRUE(fitted);
         TGoldenBytes out;
         out.Add(PictureBytes(*g)).Add(g->BmpPalette).AddU32(fitted);
         // Counts and the recorded messages are part of the result, so rewording a message changes
         // the expected value just as a different fit does.
         for (uint16_t c : g->Counts) out.AddU32(c);
         for (const std::string& m : messages.Messages) out.Add(m);
         return out.Take();
       },
       "da460ba9cc651669"},
      {"CutSpriteFromPicture at scales 1 and 3",
       [] {
         PSpriteGenerator g = PictureGenerator();
         TGoldenBytes out;
         EXPECT_TRUE(CutSpriteFromPicture(*g, 30, 4, 1));
         // TileA is added between the cuts because the second cut writes to the same tile.
         out.Add(g->TileA);
         EXPECT_TRUE(CutSpriteFromPicture(*g, 50, 40, 3));
         return out.Add(g->TileA).Take();
       },
       "e6dd41c81c97b7a7"},
      {"MakeTwoColorTexture",
       [] {
         SeedRunTimeRandom(3);
         PSpriteGenerator g = TileGenerator();
         // Pixels at multiples of 7 get colour 5, about one in seven, and the others 9, 10 or 11:
         // pixel 14 gets 5, pixel 8 gets 9 + 2 = 11. Colour 5 is thus the rarest of four.
         for (int i = 0; i < kTilePixels; ++i)
           (&g->TileA.Pixels[0][0])[i] = static_cast<uint8_t>(i % 7 == 0 ? 5 : 9 + i % 3);
         g->PictureWidth = 30;
         g->PictureHeight = 20;
         MakeTwoColorTexture(*g);
         return PictureBytes(*g);
       },
       "5cf4ef2a87377f09"},
      {"MakeTechnoDemoMap file",
       [] {
         PSpriteGenerator g = NewSpriteGenerator();
         g->TileA = MakeTestTile(5);
         TPalette palette{};
         for (int i = 0; i < 256; ++i) palette[i] = MakeRGBQuad(uint8_t(i), uint8_t(255 - i), 9);
         TBoxText text;
         return WrittenFile("DemoMap3.wrl",
                            [&](const std::string& dir) { return MakeTechnoDemoMap(*g, 3, palette, dir, text); });
       },
       "2356d11c11b7b90b"},
  });
}

TEST(GoldenOutputs, ComposedTiles) {
  ExpectGoldenRows({
      {"ComposeTile over a water sprite",
       [] {
         SeedRunTimeRandom(21);
         TSpriteTile tile = EmptySpriteTile();
         // MixedTileset has 6 beach, 2 BandA and 3 BandB sprites, so codes 2..7, 50..51 and
         // 100..102 have a sprite. Code 102 is the last of its band, while 20 has none and keeps
         // the water base.
         ComposeTile(*MixedTileset(), MaskOf({0, 1, 2, 3, 5, 50, 51, 100, 102, 20}), 0, 0, tile);
         return TGoldenBytes().Add(tile).Take();
       },
       "bd5efc7f064d78a8"},
      {"ComposeTile over a fill colour",
       [] {
         SeedRunTimeRandom(22);
         TSpriteTile tile = EmptySpriteTile();
         // With a fill mode the base is colour 7 instead of a water sprite, so pixels of code 1
         // show 7.
         ComposeTile(*MixedTileset(), MaskOf({0, 1, 4, 50, 101}), 1, 7, tile);
         return TGoldenBytes().Add(tile).Take();
       },
       "d75fe3849cf3099a"},
      {"ComposeWithRelief, noise per block and per pixel",
       [] {
         PTileset ts = MixedTileset();
         int8_t relief[kReliefSize][kReliefSize];
         SlopedRelief(relief);
         TGoldenBytes out;
         for (TReliefNoise noise : {TReliefNoise::PerBlock, TReliefNoise::PerPixel}) {
           // Seeding inside the loop starts both noise forms from the same state; otherwise the
           // number of draws in the first would shift the second.
           SeedRunTimeRandom(23);
           TSpriteTile tile = EmptySpriteTile();
           ComposeWithRelief(*ts, MaskOf({0, 0, 1, 2, 50}), relief, 0, 0, tile, noise);
           out.Add(tile);
         }
         return out.Take();
       },
       "4d6b7bcc3d917d21"},
      {"BuildShadeTable of the starter palette, both black rules",
       [] {
         TGoldenBytes out;
         for (TBlackShade black : {TBlackShade::None, TBlackShade::DarkEntry}) {
           // A new tileset has no shade table, and BuildShadeTable sizes it itself. Entry 70 lies
           // in the terrain range 64..95 and is made black so that both rules meet a black terrain
           // colour.
           TTileset ts;
           ts.Palette = StarterTilesetFixture().Palette;
           ts.Palette[70] = MakeRGBQuad(0, 0, 0);
           BuildShadeTable(ts, black);
           out.Add(ShadeTableBytes(ts));
         }
         return out.Take();
       },
       "2685f6e09c3080c5"},
  });
  std::vector<TGoldenRow> rows;
  const struct {
    const char* Name;
    uint8_t (*ClassAt)(int, int);
  } shapes[] = {{"straight coast", StraightCoastAt}, {"corner", CornerCoastAt}, {"band", BandAt}};
  const struct {
    const char* Name;
    TCoastRules Rules;
  } rules[] = {{"kelvane", kKelvaneCoastRules}, {"dorwick", kDorwickCoastRules}};
  // Rules and Shape are indices into the two arrays above, so reordering those arrays pairs the
  // expected values with the wrong cases. The 12 entries cover 2 tilesets, 2 rule sets and 3
  // shapes.
  const struct {
    bool Starter;
    int Rules, Shape;
    const char* Expected;
  } coasts[] = {
      {false, 0, 0, "05d14ec51be8333f"}, {false, 0, 1, "55d5bc922f4f51ba"}, {false, 0, 2, "70d6093620c7f5a8"},
      {false, 1, 0, "ae0245697d231d0d"}, {false, 1, 1, "52ee9c64eaa26265"}, {false, 1, 2, "d6e1db9f592b338d"},
      {true, 0, 0, "234cd8b1aba5a396"},  {true, 0, 1, "a5b1fc5af32c549f"},  {true, 0, 2, "9c6644ec4ba71148"},
      {true, 1, 0, "c1db357be42fa7aa"},  {true, 1, 1, "c4f0a0e04c42d440"},  {true, 1, 2, "0dc9e11ea9860ed9"},
  };
  // The lambdas run later, in the final ExpectGoldenRows call, so they capture copies of the flag,
  // the rules and the class function rather than a reference to the loop variable.
  for (const auto& c : coasts)
    rows.push_back({std::string("GenerateCoastTile, ") + (c.Starter ? "starter" : "mixed") + " tileset, " +
                        rules[c.Rules].Name + " rules, " + shapes[c.Shape].Name,
                    [starter = c.Starter, rule = rules[c.Rules].Rules, classAt = shapes[c.Shape].ClassAt] {
                      PTilesetCollection coll = starter ? StarterCollectionFixture() : CollectionOf(MixedTileset());
                      // MixedTileset builds its own shade table; for the starter it is built here.
                      // CountShadeColors comes first, since it lays down identity rows that
                      // BuildShadeTable then fills with shades.
                      if (starter) {
                        CountShadeColors(*coll->Current);
                        BuildShadeTable(*coll->Current);
                      }
                      return CoastTile(*coll, classAt, rule);
                    },
                    c.Expected});
  rows.push_back({"MakeCoastTile tile, mask and recomposition",
                  [] {
                    PTileset ts = MixedTileset();
                    PTilesetCollection coll = CollectionOf(ts);
                    uint8_t classes[32 * 32];
                    // The flat array is x-major, matching the [x][y] order of Neighbourhood. Cell
                    // (14, 3) lands at 14 * 32 + 3 = 451 and has class 50, because max(14, 3) - 16
                    // = -2 is the cell next to the shore.
                    for (int x = 0; x < 32; ++x)
                      for (int y = 0; y < 32; ++y) classes[x * 32 + y] = CornerCoastAt(x, y);
                    TGoldenBytes out;
                    for (uint8_t mode : {uint8_t(0), kMakeCoastMaskMode, uint8_t(7)}) {
                      // The same seed for each mode means that differences between the three
                      // outputs come from the mode and not from the random state.
                      SeedRunTimeRandom(8);
                      uint8_t pixels[kTilePixels];
                      MakeCoastTile(*ts, classes, mode, 10, pixels);
                      out.Add(std::span<const uint8_t>(pixels, kTilePixels));
                    }
                    return out.Take();
                  },
                  "584f016403b2c774"});
  ExpectGoldenRows(rows);
}
