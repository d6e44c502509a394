/*
 * Checks how a generated map leaves the generator: as a game map, as a WRX tree and as preview
 * bitmaps. Two tests fill small generators by hand to see a single rule alone; the others share
 * one compiled map held by Compiled(). The round trip writes that map to files, loads it back and
 * compares serialised images, while the preview tests read header, palette and pixels straight
 * from the BMP bytes. Because the compiled generator is shared and can be changed, a test that
 * switches one of its options has to switch it back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "generator/QKvoGMapGenerator.h"
#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "mapmodel/QWRXMap.h"
#include "platform/ImageFiles.h"
#include "platform/Streams.h"
#include "support/TestSupport.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

// One compile run of an islands map, shared by the tests of this file.
struct TCompiled {
  PTilesetCollection Tilesets = StarterCollectionFixture();
  std::unique_ptr<TMapGenerator> Gen = NewMapGenerator();
  TCompiled() {
    Gen->Settings.TemplateKind = 4;
    Gen->Settings.MapWidth = Gen->Settings.MapHeight = kMapSize;
    // Seed and table position are pinned with FixedSeed on, so that the shared map comes out the
    // same in each run.
    Gen->Options.FixedSeed = 1;
    Gen->Seed = Gen->RandomTablePos = 77;
    // ASSERT macros return from the function and so cannot be used in a constructor. EXPECT
    // records a failure and construction goes on; the round trip test checks the compile status
    // itself.
    EXPECT_EQ(PrepareShapes(*Gen), "");
    Gen->Options.ObstaclesOn = Gen->Options.ObstaclesOnLand = 1;
    Gen->Options.ObstacleAmount = 30;
    Gen->Idle = 0;
    TTempDir dir;
    TCompileEnvironment env{Tilesets.get(), dir.Path(), nullptr, nullptr, nullptr};
    Result = CompileMap(*Gen, env, true, false);
    Gen->Idle = 1;
  }
  TCompileResult Result;
};

TCompiled& Compiled() {
  // Built on the first call, so a test run alone pays for the compile too. Later callers get the
  // same object, with the state that earlier tests left in it.
  static TCompiled run;
  return run;
}

TEST(HandOver, KvoMapOfOneWaterItem) {
  auto gen = NewMapGenerator();
  gen->Width = gen->Height = kMapSize;
  gen->TileGrid.assign(kMapCells, 0);
  gen->MinimapGrid.assign(kMapCells, 9);
  gen->Items.resize(1);
  // The tile says land and the item says water. The exported Pass has to be water, so Kind wins
  // over the Pass stored in the tile.
  gen->Items[0].Tile = MakeTestTile(3, kPassLand);
  gen->Items[0].Kind = kPassWater;
  // ItemHigh is the last used index, not a count: 0 means one item, and SpriteCount becomes 1.
  gen->ItemHigh = 0;
  TKvoMap gm;
  ASSERT_EQ(ExportToKvoMap(*gen, gm), "");
  EXPECT_EQ(gm.SpriteCount, 1);
  EXPECT_EQ(gm.Sprites[0].Pass, kPassWater);
  EXPECT_EQ(gm.PassTable, std::vector<uint8_t>{kPassWater});
  for (uint16_t c : gm.Cells) ASSERT_EQ(c, 0);
  EXPECT_EQ(gm.Minimap[500], 9);
  EXPECT_TRUE(gm.Loaded);
}

// A generated item's description is its context; a tile item (the map text)
// has no context, so its description is all land (0).
TEST(HandOver, MapTextTilesCarryAnAllLandDescription) {
  auto gen = NewMapGenerator();
  gen->Width = gen->Height = kMapSize;
  gen->TileGrid.assign(kMapCells, 0);
  gen->MinimapGrid.assign(kMapCells, 0);
  uint8_t context[1024];
  // With the same value in each byte the test need not know how context positions map to the
  // description: 1 everywhere going in must give 1 everywhere coming out.
  std::memset(context, 1, sizeof context);
  const int32_t generated = AddItem(*gen, TTileKey{}, context);
  const int32_t text = AddTileItem(*gen, MakeTestTile(7, kPassLand));
  gen->TileGrid[kMapCells - 1] = static_cast<uint16_t>(text);
  PWRXMap root = NewWRXMap();
  TTempDir dir;
  ExportToWrx(*gen, *root, nullptr, dir.Path());
  // Two items give the tile indexes 0 and 1. They lie in the root, while the lookup below starts
  // from the child.
  ASSERT_EQ(root->TileHigh, 1);
  const struct {
    int32_t Item;
    uint8_t Class;
  } cases[] = {{generated, 1}, {text, 0}};
  for (const auto& c : cases) {
    const TWRXTile* rec = GetWRXTile(*root->Children[0], c.Item, 0);
    ASSERT_TRUE(rec && rec->Tile32) << c.Item;
    for (const auto& row : rec->Tile32->Classes)
      for (uint8_t v : row) ASSERT_EQ(v, c.Class) << c.Item;
  }
}

TEST(HandOver, CompiledMapSurvivesBothRoads) {
  TCompiled& run = Compiled();
  ASSERT_EQ(run.Result.Status, TRunStatus::Completed);
  const TMapGenerator& gen = *run.Gen;
  TTempDir dir;

  // Game map: ExportToKvoMap, SaveWRL, LoadWRL.
  TKvoMap gm;
  ASSERT_EQ(ExportToKvoMap(gen, gm), "");
  ASSERT_EQ(gm.SpriteCount, gen.ItemHigh + 1);
  // A cell passes if its sprite equals the item's tile or has the item's Kind as its Pass. The
  // second way is needed because the export may replace the tile's own Pass with Kind.
  for (size_t c = 0; c < gen.TileGrid.size(); ++c)
    ASSERT_TRUE(SpritesEqual(gm.Sprites[gm.Cells[c]], gen.Items[gen.TileGrid[c]].Tile) ||
                gm.Sprites[gm.Cells[c]].Pass == gen.Items[gen.TileGrid[c]].Kind);
  ASSERT_EQ(SaveWRL(gm, dir.Path(), "game", nullptr, false), "");
  TKvoMap loaded;
  ASSERT_EQ(LoadWRL(loaded, dir.Path(), "game.wrl"), "");
  EXPECT_EQ(MakeWrlImage(loaded, false), MakeWrlImage(gm, false));

  // WRX tree: ExportToWrx, SaveWRXtoFile, LoadWRX, BuildKvoMap; playable and not.
  PWRXMap root = NewWRXMap();
  ExportToWrx(gen, *root, run.Tilesets.get(), dir.Path());
  ASSERT_EQ(root->Children.size(), 1u);
  TWRXMap& child = *root->Children[0];
  EXPECT_EQ(child.TileHigh, -1);  // merged into the root
  ASSERT_TRUE(child.Tilesets);
  ASSERT_EQ(child.MapData->TilesetIndex, child.Tilesets->High);
  EXPECT_TRUE(child.Tilesets->Items.back()->Obstacles.empty());
  // Makes sure that the map holds at least one item with a SourceTile. Without one, the Tile32
  // check below would meet just one of its two outcomes.
  std::set<int32_t> obstacleTiles;
  for (int32_t i = 0; i <= gen.ItemHigh; ++i)
    if (gen.Items[i].SourceTile >= 0) obstacleTiles.insert(i);
  EXPECT_FALSE(obstacleTiles.empty());
  for (int32_t r = 0; r < gen.Height; ++r)
    for (int32_t c = 0; c < gen.Width; ++c) {
      const genmapitem& item = gen.Items[gen.TileGrid[r * gen.Width + c]];
      const TWRXTile* rec = GetWRXTile(child, (*child.MapData->Cells)[r][c], 0);
      ASSERT_TRUE(rec && rec->Tile64);
      ASSERT_EQ(0, std::memcmp(rec->Tile64->Pixels, item.Tile.Pixels, kTilePixels));
      ASSERT_EQ(rec->Pass, item.Kind);
      // An item with SourceTile -1 must have a Tile32 description and an item made from a source
      // tile must have none, so both sides are compared as truth values.
      ASSERT_EQ(static_cast<bool>(rec->Tile32), item.SourceTile == -1);
      ASSERT_EQ(child.MapData->Minimap->Cells[r][c], gen.MinimapGrid[r * gen.Width + c]);
    }
  // Built before the tree is saved, this is the reference for both reloaded trees.
  PKvoMap fromTree = BuildKvoMap(child, false);
  ASSERT_TRUE(fromTree);
  EXPECT_EQ(fromTree->Minimap, gm.Minimap);
  for (uint8_t playable : {1, 0}) {
    root->Playable = playable;
    // Drops the held game map, so that neither round can save one left from before.
    root->GameMap.reset();
    ASSERT_EQ(SaveWRXtoFile(*root, dir.Path(), "compiled"), "");
    PWRXMap back = NewWRXMap();
    ASSERT_EQ(LoadWRX(*back, dir.Path(), playable ? "compiled.wrl" : "compiled.wrx"), "");
    PKvoMap built = BuildKvoMap(*back->Children[0], false);
    ASSERT_TRUE(built) << int(playable);
    EXPECT_EQ(MakeWrlImage(*built, false), MakeWrlImage(*fromTree, false)) << int(playable);
  }
  if (const char* pictures = std::getenv("KVO_PICTURES")) {  // for a reviewer
    EXPECT_EQ(SaveMapPNG(*fromTree, std::string(pictures) + "/handed_over_wrx.png", 8), "");
  }
}

// Every pixel of a preview (rows top first) from its BMP bytes.
TBitmap8 DecodePreview(const std::vector<uint8_t>& bmp) {
  TBitmap8 pic;
  pic.Resize(static_cast<int>(GetU32(&bmp[18])), static_cast<int>(GetU32(&bmp[22])));
  // File rows run bottom first, so row 0 lands in row Height - 1. Pixels start at 1078 = 14 + 40 +
  // 256 * 4. Padding is not skipped, which is right for widths divisible by 4, such as 220, 440
  // and 660.
  for (int y = 0; y < pic.Height; ++y)
    std::memcpy(&pic.Pixels[static_cast<size_t>(pic.Height - 1 - y) * pic.Width], &bmp[1078 + static_cast<size_t>(y) * pic.Width],
                pic.Width);
  return pic;
}

TEST(HandOver, SketchPreviewSizesGridAndHeader) {
  TCompiled& run = Compiled();
  TMapGenerator& gen = *run.Gen;
  const TTileset* ts = run.Tilesets->Current;
  // The side is 220 pixels times the scale. A grid asked for at scale 1 or 2 must not show; at
  // scale 3 it follows the request.
  const struct {
    uint8_t Scale;
    bool Grid;
    int Side;
    bool GridSeen;
  } cases[] = {{1, true, 220, false}, {2, true, 440, false}, {3, false, 660, false}, {3, true, 660, true}};
  for (const auto& c : cases) {
    ASSERT_EQ(DrawTemplate(gen, c.Scale, nullptr), "");
    gen.Options.TilesetColoredPreview = 0;  // plain colours: the grid entry is the only 5
    TByteWriter stream;
    WriteSketchBmp(gen, stream, c.Scale, c.Grid, ts);
    const std::vector<uint8_t>& bmp = stream.Bytes();
    const uint32_t image = static_cast<uint32_t>(c.Side * c.Side);
    ASSERT_EQ(bmp.size(), image + 1078u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(GetU32(&bmp[2]), image + 1078u);
    EXPECT_EQ(GetU32(&bmp[10]), 1078u);
    EXPECT_EQ(GetU32(&bmp[18]), static_cast<uint32_t>(c.Side));
    EXPECT_EQ(GetU16(&bmp[28]), 8);
    EXPECT_EQ(GetU32(&bmp[34]), image);
    EXPECT_EQ(GetU32(&bmp[46]), 256u);
    EXPECT_EQ(bmp[54 + 4 * 5 + 1], 128);  // entry 5: green 128
    EXPECT_EQ(bmp[54 + 0], 54);           // entry 0: the land colour, blue byte
    const TBitmap8 pic = DecodePreview(bmp);
    const bool gridSeen = std::count(pic.Pixels.begin(), pic.Pixels.end(), 5) > 0;
    EXPECT_EQ(gridSeen, c.GridSeen) << int(c.Scale);
    EXPECT_EQ(gen.Settings.HandBack.LandBrushColor, RGBWord(67, 152, 54));
    if (std::getenv("KVO_PICTURES")) {  // for a reviewer
      TBitmap8 shown = pic;
      shown.Palette = {};
      for (int i = 0; i < 256; ++i) std::memcpy(&shown.Palette[i], &bmp[54 + 4 * i], 4);
      EXPECT_EQ(SavePNG8(std::string(std::getenv("KVO_PICTURES")) + "/sketch_preview_" + std::to_string(c.Scale) +
                             (c.Grid ? "_grid" : "") + ".png",
                         shown),
                "");
    }
  }
  // Puts the option back for tests that use the same generator after this one.
  gen.Options.TilesetColoredPreview = 1;
}

TEST(HandOver, HeightMapPreviewAndMinimapPreview) {
  TCompiled& run = Compiled();
  TMapGenerator& gen = *run.Gen;
  ASSERT_EQ(DrawTemplate(gen, 1, nullptr), "");
  gen.Options.ShowHeightMap = 1;
  TByteWriter stream;
  WriteSketchBmp(gen, stream, 1, false, run.Tilesets->Current);
  // Switched off before the first size assertion, so that a failing one cannot leave it on in the
  // shared generator.
  gen.Options.ShowHeightMap = 0;
  const std::vector<uint8_t>& bmp = stream.Bytes();
  ASSERT_EQ(bmp.size(), 220u * 220u + 1078u);
  EXPECT_EQ(GetU32(&bmp[54]), 0u);  // entry 0 black
  for (int i = 1; i <= 110; ++i) ASSERT_EQ(bmp[54 + 4 * i], 120 + i);
  const TBitmap8 pic = DecodePreview(bmp);
  for (int y = 0; y < 220; y += 7)
    for (int x = 0; x < 220; x += 7) {
      // Two pixels cover one subcell in each direction: x = 217 gives 217 / 2 + 3 = 111. The odd
      // step of 7 samples both pixels of a pair.
      const uint8_t code = gen.SketchGrid.At(x / 2 + 3, y / 2 + 3);  // subcells s + 2 .. s + w + 1
      if (code == 1) {
        ASSERT_EQ(pic.At(x, y), 0) << x << "," << y;  // water is black
      }
    }

  stream = TByteWriter();
  WriteMinimapBmp(gen, stream);
  ASSERT_EQ(stream.Size(), 112u * 112u + 1078u);
  EXPECT_EQ(stream.Bytes()[1078], gen.MinimapGrid[111 * 112]);  // the bottom row first
  auto narrow = NewMapGenerator();  // rows of 37 bytes are padded to 40, as BMP readers expect
  narrow->Width = 37;
  narrow->Height = 3;
  narrow->MinimapGrid.assign(37 * 3, 4);
  // The stream still holds the larger minimap, so the size checked next, 40 * 3 + 1078 = 1198,
  // also shows that the writer starts over instead of appending.
  WriteMinimapBmp(*narrow, stream);
  ASSERT_EQ(stream.Size(), 40u * 3u + 1078u);
  EXPECT_EQ(GetU32(&stream.Bytes()[18]), 37u);
  const TBitmap8* preview = RebuildMinimapPreview(gen);
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->Width, 112);
  EXPECT_EQ(preview->At(5, 0), gen.MinimapGrid[5]);
  EXPECT_EQ(GetPreview(gen, false, nullptr), preview);  // a preview that exists is returned as it is
  ReleasePreview(gen);
  // With neither a preview nor a tileset the result is an empty bitmap, not null. It has to be
  // released as well, or the next GetPreview would return it as it is.
  const TBitmap8* none = GetPreview(gen, false, nullptr);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Width, 0);
  ReleasePreview(gen);
  EXPECT_EQ(GetPreview(gen, false, run.Tilesets->Current)->Width, 220);
}

}  // namespace
