// Golden table of dorwick's engine: seeded generation runs and the files
// they write, the WRL and WRX writers, the maps both programs read from
// each other, the map view, the template pictures and the tileset pictures.
#include <gtest/gtest.h>

#include <functional>

#include "gen2/CommonProcs.h"
#include "gen2/Gen2Fixtures.h"
#include "gen2/QMapGen2MapPreview.h"
#include "gen2/QMapGen2MapGeneratorPipeline.h"
#include "gen2/QTNSpriteCollection2.h"
#include "gen2/QlrnWRXfile.h"
#include "mapmodel/WrxFixtures.h"
#include "platform/RunTimeRandom.h"
#include "support/GoldenTable.h"
#include "support/TilesetSupport.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Template indexes of a settings object: kinds 3, 4, 1, 2 and 0.
enum { kIronCross, kLake, kIslands, kIslandsLakes, kNoTemplate };

// A list of count shapes drawn from the calling thread's run-time generator
// around the given centres.
std::vector<TTemplateShape> Shapes(size_t count, const std::function<TGridPoint(size_t)>& centre, int32_t step,
                                   float rMin, float rMax, bool rotate = true) {
  // The random draws come in a fixed order per shape: centre, outline, then rotation. Changing
  // that order or the count shifts every later draw and with it the golden values.
  std::vector<TTemplateShape> shapes(count);
  for (size_t i = 0; i < count; ++i) {
    MakeBlob2(shapes[i], centre(i), step, rMin, rMax);
    // With rotate false no number is drawn at all, so the sequence moves on by less per shape.
    shapes[i].Rotation = rotate ? static_cast<float>(RunTimeRandom(360)) : 0;
  }
  return shapes;
}

TGridPoint AnyCentre(size_t) { return MakePoint(RunTimeRandom(1000), RunTimeRandom(1000)); }
TGridPoint MiddleCentre(size_t) { return MakePoint(500, 500); }
// Shapes 4 b .. 4 b + 3 of the cross lie 20 b thousandths out on its four arms.
TGridPoint CrossCentre(size_t i) {
  // The first four shapes share the middle, as c is 0. Shape 99 has c = 20 * 24 = 480 and arm 3,
  // which puts it at (500, 20).
  const int c = 20 * static_cast<int>(i / 4);
  const TGridPoint arms[4] = {MakePoint(500 + c, 500), MakePoint(500, 500 + c), MakePoint(500 - c, 500),
                              MakePoint(500, 500 - c)};
  return arms[i % 4];
}
TGridPoint CornerCentre(size_t i) {
  const TGridPoint corners[4] = {MakePoint(100, 100), MakePoint(900, 100), MakePoint(900, 900), MakePoint(100, 900)};
  // There is no wrap-around here, so i must stay below 4; the only list built with it has four
  // shapes.
  return corners[i];
}

// The five templates of a settings object in their fixed order (kinds 3, 4,
// 1, 2, 0), the one at index tpl with shapes drawn from a fixed seed. The
// shapes a new object gets are drawn from the clock, so they are made here
// the same way (list sizes, centres and radius ranges of each kind), seeded.
void SeededTemplates(TMapGen2& gen, int tpl, uint64_t seed) {
  gen.Templates.clear();
  // The order must match the enum of template indexes above, since tpl picks from this list.
  for (uint8_t kind : {kTemplateIronCross, kTemplateLake, kTemplateIslands, kTemplateIslandsLakes, kTemplateNone})
    gen.Templates.push_back(NewMapTemplate(kind));
  TMapTemplate& t = *gen.Templates[static_cast<size_t>(tpl)];
  // Seeded after the templates are made, so nothing drawn while making them can shift the shapes
  // below.
  SeedRunTimeRandom(seed);
  switch (t.Kind) {
    case kTemplateIslands:
      t.IslandShapes = Shapes(301, AnyCentre, 10, 5, 35);
      break;
    case kTemplateIslandsLakes:
      // Islands and lakes share one random sequence, islands first; swapping the two lines would
      // change both lists.
      t.IsLakesIslandShapes = Shapes(301, AnyCentre, 10, 5, 35);
      t.IsLakesLakeShapes = Shapes(301, AnyCentre, 8, 5, 30);
      break;
    case kTemplateIronCross: {
      t.CrossShapes = Shapes(100, CrossCentre, 5, 3, 20);
      t.CrossShapes.emplace_back();  // the last shape is empty
      const std::vector<TTemplateShape> corners = Shapes(4, CornerCentre, 10, 10, 30);
      // The copy writes over existing elements and does not grow the list, so CornerShapes must
      // already hold four shapes.
      std::copy(corners.begin(), corners.end(), t.CornerShapes.begin());
      break;
    }
    case kTemplateLake:
      t.LakeShapes = Shapes(51, MiddleCentre, 8, 3, 20, false);
      break;
    default:
      break;
  }
}

// The test tileset with the high index of every list set (MakeTestTileset
// leaves them at -1, which hides every sprite from dorwick's pictures).
TTileset ListedTestTileset(uint32_t seed) {
  TTileset ts = MakeTestTileset(seed);
  // The high index is the last valid one, so an empty list gives -1.
  ts.LandHigh = static_cast<int32_t>(ts.LandList.size()) - 1;
  ts.WaterHigh = static_cast<int32_t>(ts.WaterList.size()) - 1;
  ts.BeachHigh = static_cast<int32_t>(ts.BeachList.size()) - 1;
  ts.BandAHigh = static_cast<int32_t>(ts.BandAList.size()) - 1;
  ts.BandBHigh = static_cast<int32_t>(ts.BandBList.size()) - 1;
  return ts;
}

using TSettings = std::function<void(TMapGen2&)>;

// A seeded generation run with the starter tileset; the file it writes.
TBytes Generated(int tpl, int w, int h, uint8_t format, const TSettings& settings = nullptr) {
  // The output goes to a temporary folder, and its bytes are read back before dir leaves scope.
  TTempDir dir;
  TMapGen2 gen;
  // The shapes have their own seed, apart from the one for the run: template 1 uses 1001 here and
  // 2001 below.
  SeededTemplates(gen, tpl, 1000 + tpl);
  gen.CurrentTemplate = tpl;
  gen.Width = w;
  gen.Height = h;
  gen.OutputFormat = format;
  gen.FileName = dir.File(format ? "map.wrx" : "map.wrl");
  // Applied after the common fields, so a row can override any of them; the default nullptr makes
  // an empty function, which is skipped.
  if (settings) settings(gen);
  PTilesetCollection tilesets = StarterCollectionFixture();
  PSpriteGenerator sprites;
  // Seeded directly before the run, so that loading the starter tilesets cannot influence the
  // numbers GenerateMap draws.
  SeedRunTimeRandom(2000 + tpl);
  const TGenerateResult result = GenerateMap(gen, tilesets.get(), sprites, nullptr);
  EXPECT_EQ(result.Outcome, TGenerateOutcome::Written) << result.Message;
  return ReadBytes(gen.FileName);
}

void AddPicture(TGoldenBytes& out, const TMapPicture& picture) {
  // Both bitmaps go in along with the flag, so a picture that fills the wrong one changes the
  // digest.
  out.AddU32(picture.Indexed).Add(picture.Bitmap8).Add(picture.BitmapRGB);
}

// A tile's picture as the view draws it: its pixels in the map's palette as
// an 8-bit picture, or its block 41 picture in true colour.
TMapPicture PictureOf(const TTilePicture& tile) {
  TMapPicture picture;
  // A true-colour picture takes precedence; Image and Palette are read only when Rgb is null.
  picture.Indexed = tile.Rgb == nullptr;
  if (tile.Rgb) {
    picture.BitmapRGB = *tile.Rgb;
  } else {
    picture.Bitmap8.Resize(kTileSize, kTileSize);
    // Copies the whole tile in one go, which relies on the bitmap having been resized to the
    // tile's size just before and on rows without padding.
    std::memcpy(picture.Bitmap8.Pixels.data(), &tile.Image->Pixels[0][0], kTilePixels);
    picture.Bitmap8.Palette = *tile.Palette;
  }
  return picture;
}

// A file read by dorwick's reader, then shown by its map view.
TBytes ViewOf(const TBytes& file, uint16_t scale, bool outlines) {
  TWrxMapFile map;
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns bytes.
  EXPECT_EQ(LoadMapFileFromBytes(map, file), "");
  map.ViewScale = scale;
  const TBitmapRGB* view = outlines ? RenderMapPass2(map, nullptr) : RenderMap2(map, nullptr);
  TGoldenBytes out;
  out.Add(*view);
  // The minimap is optional and adds nothing when absent, while the comment is part of the bytes
  // in either case.
  if (map.Minimap) AddPicture(out, *map.Minimap);
  return out.Add(map.Comment).Take();
}

TBytes Built(bool wrx, const TMapGen2& gen, const TTileset& ts) {
  TBytes out;
  // Both builders take the same arguments, so the flag only selects which one is called.
  EXPECT_EQ((wrx ? BuildWRX2 : BuildWRL2)(gen, &ts, out), "");
  return out;
}

TBytes TemplatePicture(int tpl, int w, int h, bool invert, uint8_t symmetry, bool textured = false) {
  TMapGen2 gen;
  SeededTemplates(gen, tpl, 77);
  PTilesetCollection tilesets = StarterCollectionFixture();
  // A second seed after the shapes are drawn, so that random numbers used while rendering do not
  // depend on how many the shapes took.
  SeedRunTimeRandom(78);
  // Without textured the renderer gets a null tileset; otherwise it gets the collection's current
  // one.
  return TGoldenBytes()
      .Add(RenderTemplate(*gen.Templates[tpl], w, h, invert, symmetry, textured ? tilesets->Current : nullptr))
      .Take();
}

}  // namespace

TEST(GoldenOutputs, GenerationRuns) {
  // A row is a name, a function that makes the bytes and the digest expected of them. Generated
  // seeds the generator itself, so the rows do not depend on each other or on their order.
  ExpectGoldenRows({
      {"GenerateMap WRL, islands 10 x 8, obstacles on the ring and scattered",
       [] {
         return Generated(kIslands, 10, 8, 0, [](TMapGen2& g) {
           g.ObstacleScatter = 1;
           g.ScatterDensity = 30;
         });
       },
       "73998d7dc97e0380"},
      {"GenerateMap WRX, iron cross 10 x 10, quality 1, symmetry 3",
       [] {
         return Generated(kIronCross, 10, 10, 1, [](TMapGen2& g) {
           g.Quality = 1;
           g.Symmetry = 3;
         });
       },
       "7d7495aac917af84"},
      {"GenerateMap WRL, lake 12 x 10, inverted, no shore relief, quality 0, no obstacles",
       [] {
         return Generated(kLake, 12, 10, 0, [](TMapGen2& g) {
           g.Invert = 1;
           g.ReliefShore = 0;
           g.Quality = 0;
           g.ObstaclesOn = 0;
         });
       },
       "593e5afbeee70e85"},
      {"GenerateMap WRX, islands and lakes 12 x 10, diagonal symmetry",
       [] { return Generated(kIslandsLakes, 12, 10, 1, [](TMapGen2& g) { g.Symmetry = 5; }); }, "16dddb403f7c6966"},
      {"GenerateMap WRL, no template 8 x 6", [] { return Generated(kNoTemplate, 8, 6, 0); }, "dbed292538cc1914"},
  });
}

TEST(GoldenOutputs, MapWriters) {
  // 260 tile types need indexes above 255, which one byte cannot hold, and the 30 x 12 = 360 cells
  // are enough to use every type.
  ExpectGoldenRows({
      {"BuildWRL2 of 20 x 20 over 3 tile types",
       [] { return Built(false, MakeGen2Map(20, 20, 3), MakePaletteTileset()); }, "38087d90d12885e2"},
      {"BuildWRX2 of 20 x 20 over 3 tile types",
       [] { return Built(true, MakeGen2Map(20, 20, 3), MakePaletteTileset()); }, "9a0897067a13248c"},
      {"BuildWRX2 of 30 x 12 over 260 tile types",
       [] { return Built(true, MakeGen2Map(30, 12, 260), MakePaletteTileset()); }, "82d05e65d0d6331b"},
      {"SaveWRL2 and SaveWRX2 files",
       [] {
         TTempDir dir;
         // One map is saved under two names in the same folder, so a single digest covers both
         // writers and their files.
         TMapGen2 gen = MakeGen2Map(9, 7, 5, 3);
         TTileset ts = MakePaletteTileset(8);
         gen.FileName = dir.File("a.wrl");
         EXPECT_EQ(SaveWRL2(gen, &ts), "");
         gen.FileName = dir.File("b.wrx");
         EXPECT_EQ(SaveWRX2(gen, &ts), "");
         return FolderBytes(dir.Path());
       },
       "bfc4cc646a264a37"},
  });
}

TEST(GoldenOutputs, MapsReadAcross) {
  ExpectGoldenRows({
      {"kelvane reads a dorwick WRL and writes it again",
       [] {
         TKvoMap gm;
         // The map passes through both programs: written by BuildWRL2, read by the other reader
         // and written again, so the digest covers what survives the trip.
         EXPECT_EQ(LoadWRLFromBytes(gm, Built(false, MakeGen2Map(20, 20, 3), MakePaletteTileset()), "d.wrl"), "");
         return MakeWrlImage(gm, false);
       },
       "c8d97b47e0b25d42"},
      {"kelvane reads a dorwick WRX and builds its game map",
       [] {
         TTempDir dir;
         // LoadWRX takes a folder and a file name, so the built bytes have to be put on disk
         // first.
         WriteBytes(dir.File("d.wrx"), Built(true, MakeGen2Map(30, 12, 260), MakePaletteTileset()));
         PWRXMap root = NewWRXMap();
         EXPECT_EQ(LoadWRX(*root, dir.Path(), "d.wrx"), "");
         TBytes again;
         EXPECT_EQ(MakeWRXImage(*root, again), "");
         // The digest joins the rewritten WRX with the WRL image of its first child map.
         return TGoldenBytes().Add(again).Add(MakeWrlImage(*BuildKvoMap(*root->Children[0], false), false)).Take();
       },
       "ff91d66dc7951f43"},
      {"dorwick view of a kelvane WRL of 40 x 30 cells in the game layout at 15 %",
       [] {
         TKvoMap gm = MakeTestMap(12, 3);
         // Only the size fields are replaced; the rest of the map stays as MakeTestMap made it.
         gm.Width = 40;
         gm.Height = 30;
         return ViewOf(MakeWrlImage(gm, false), 15, false);
       },
       "da2d5ce743f4745d"},
      {"dorwick view of a kelvane WRX of blocks at 50 % with outlines",
       [] {
         PWRXMap root = wrxfix::MakeTree(20, 17, 300);
         // ViewOf adds the comment it reads to its bytes, so this text is checked on its way
         // through the file.
         root->Comment = "from kelvane";
         TBytes file;
         EXPECT_EQ(MakeWRXImage(*root, file), "");
         return ViewOf(file, 50, true);
       },
       "f2a9815a63e45150"},
      {"dorwick view of its own WRL at 15 %",
       [] { return ViewOf(Built(false, MakeGen2Map(20, 20, 3), MakePaletteTileset()), 15, false); },
       "c74ba022b995cb3c"},
      {"dorwick view of its own WRX at 100 % with outlines",
       [] { return ViewOf(Built(true, MakeGen2Map(9, 7, 12), MakePaletteTileset()), 100, true); }, "2c6ba20fa2b9a919"},
      {"dorwick tile pictures of its own WRX",
       [] {
         TWrxMapFile map;
         EXPECT_EQ(LoadMapFileFromBytes(map, Built(true, MakeGen2Map(9, 7, 12), MakePaletteTileset())), "");
         TGoldenBytes out;
         // Takes every third tile, 0, 3, 6 and 9 of a list of twelve, and leaves out tiles without
         // a picture.
         for (int32_t i = 0; i < static_cast<int32_t>(map.Tiles.size()); i += 3)
           if (const TTilePicture p = MapFileTileBitmap(map, i)) AddPicture(out, PictureOf(p));
         return out.Take();
       },
       "1a6c2da3995e4eff"},
  });
}

TEST(GoldenOutputs, TemplatePictures) {
  ExpectGoldenRows({
      {"RenderTemplate iron cross 200 x 150", [] { return TemplatePicture(kIronCross, 200, 150, false, 0); },
       "5fbb47374d672705"},
      {"RenderTemplate lake 120 x 120", [] { return TemplatePicture(kLake, 120, 120, false, 0); }, "3ce7267e30509bc5"},
      {"RenderTemplate islands 160 x 100 inverted", [] { return TemplatePicture(kIslands, 160, 100, true, 0); },
       "6c3a208cf0b1eea3"},
      {"RenderTemplate islands and lakes 130 x 90", [] { return TemplatePicture(kIslandsLakes, 130, 90, false, 0); },
       "231436f35fe73dbb"},
      {"RenderTemplate no template 50 x 40", [] { return TemplatePicture(kNoTemplate, 50, 40, false, 0); },
       "081e0f3e77c4777f"},
      {"RenderTemplate islands 144 x 96 with the starter textures",
       [] { return TemplatePicture(kIslands, 144, 96, false, 0, true); }, "26f2bc2f9b49fa0c"},
      {"RenderTemplate islands 110 x 80, every symmetry",
       [] {
         TGoldenBytes out;
         // TemplatePicture seeds afresh on each call, so the pictures start from the same shapes
         // and differ only by the symmetry mode.
         for (uint8_t mode : {1, 2, 3, 5, 6, 7, 8}) out.Add(TemplatePicture(kIslands, 110, 80, false, mode));
         return out.Take();
       },
       "170e1acb4ba876e4"},
  });
}

TEST(GoldenOutputs, TilesetPictures) {
  ExpectGoldenRows({
      {"SpriteToBmp of sprite 0 of every list of the starter tileset",
       [] {
         // Seeded once for the whole row: numbers drawn for one list move the sequence on for the
         // next, so the order of the lists is part of the expected result.
         SeedRunTimeRandom(31);
         TByteWriter w;
         for (uint8_t list : {kListWater, kListLand, kListBandA, kListBeach, kListBandB})
           EXPECT_TRUE(SpriteToBmp(StarterTilesetFixture(), w, list, 0));
         return w.Take();
       },
       "1fe45c93ff2a82e6"},
      {"SpriteToBmp of colour mixes of the test tileset",
       [] {
         SeedRunTimeRandom(32);
         TTileset ts = ListedTestTileset(6);
         // Both pictures are appended to the same writer and hashed as one run of bytes.
         TByteWriter w;
         EXPECT_TRUE(SpriteToBmp(ts, w, kListLand, 1));
         EXPECT_TRUE(SpriteToBmp(ts, w, kListBandA, 0));
         return w.Take();
       },
       "a799eb3683de4346"},
      {"TilesetSpriteBitmap, MarkerPalette and representative colours",
       [] {
         SeedRunTimeRandom(33);
         const TTileset& ts = StarterTilesetFixture();
         TGoldenBytes out;
         // The returned picture is used without a null check, so the starter tileset must have a
         // beach sprite 1.
         out.Add(TilesetSpriteBitmap(ts, kListBeach, 1)->Bitmap8).Add(MarkerPalette(ts));
         for (uint8_t list : {kListWater, kListLand, kListBandA, kListBeach, kListBandB})
           out.AddU32(ListRepresentativeColour(ts, list));
         return out.Take();
       },
       "4a6e2d0e33f38794"},
      {"PaintTemplateTextures with textures and with plain colours",
       [] {
         TGoldenBytes out;
         // The listed tileset has its high indexes set and gives textures; the plain one keeps
         // them at -1 and gives plain colours. Seeding inside the loop starts both from the same
         // numbers.
         for (const TTileset& ts : {ListedTestTileset(7), MakeTestTileset(7)}) {
           SeedRunTimeRandom(34);
           TBitmapRGB bmp;
           bmp.Resize(70, 50, kTemplateWater);
           // Draws a disc of radius 20 around (35, 25) on the water. Its odd columns are land and
           // its even ones land with red and blue exchanged, so the painter meets both byte
           // orders.
           for (int y = 0; y < 50; ++y)
             for (int x = 0; x < 70; ++x)
               if ((x - 35) * (x - 35) + (y - 25) * (y - 25) < 400)
                 bmp.At(x, y) = x % 2 ? kTemplateLand : SwapRedBlue(kTemplateLand);
           PaintTemplateTextures(bmp, ts);
           out.Add(bmp);
         }
         return out.Take();
       },
       "58da4ee6f1f30db0"},
  });
}
