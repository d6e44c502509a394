// The starter tileset: complete, deterministic, a palette the synthesis can
// shade and animate, seamless variants, and the file the build installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/FileUtils.h"
#include "starter/StarterTileset.h"
#include "support/TestSupport.h"
#include "support/TilesetSupport.h"

namespace {

bool InShadeRange(int c) { return (c >= 64 && c <= 95) || (c >= 128 && c <= 159); }

// The relief shading's colour search, written out: scale by percent, then
// the first entry of the shade ranges whose channels are each within tol.
bool Similar(uint8_t a, uint8_t b, double tol) {
  const double lo = std::min(a, b), hi = std::max(a, b);
  const double d = hi == 0 ? 0 : (lo == 0 ? hi / 255 : 1 - lo / hi);
  return d <= tol;
}

int FindShade(const TPalette& p, const TRGBQuad& colour, int percent) {
  auto scale = [&](uint8_t c) {
    return static_cast<uint8_t>(std::clamp(c + static_cast<int>(std::trunc(c * percent / 100.0)), 0, 255));
  };
  const TRGBQuad s{scale(colour.Blue), scale(colour.Green), scale(colour.Red), 0};
  for (int i = 0; i < 256; ++i)
    if (InShadeRange(i) && Similar(p[i].Red, s.Red, 0.1) && Similar(p[i].Green, s.Green, 0.1) &&
        Similar(p[i].Blue, s.Blue, 0.1))
      return i;
  return 0;
}

int Brightness(const TRGBQuad& q) { return q.Red + q.Green + q.Blue; }

std::set<int> ColoursOf(const std::vector<TSRCBitmap>& list) {
  std::set<int> used;
  for (const TSRCBitmap& bmp : list)
    used.insert(bmp.Tile.Pixels.Data(), bmp.Tile.Pixels.Data() + kTilePixels);
  return used;
}

std::set<int> AllColours(const TTileset& ts) {
  std::set<int> used;
  for (const auto* list : {&ts.LandList, &ts.WaterList, &ts.BeachList, &ts.BandAList, &ts.BandBList})
    for (int c : ColoursOf(*list)) used.insert(c);
  for (const TSRCObtacle& ob : ts.Obstacles)
    for (const TSpriteTile& t : ob.Tiles)
      for (const auto& row : t.Pixels) used.insert(row, row + kTileSize);
  return used;
}

}  // namespace

TEST(StarterTileset, IsCompleteAndDeterministic) {
  const TTileset& ts = StarterTilesetFixture();
  EXPECT_EQ(ts.Name, "Starter");
  struct List {
    const std::vector<TSRCBitmap>* Sprites;
    uint8_t Class;
    size_t AtLeast;
  };
  for (const List& l : {List{&ts.LandList, kClassLand, 2}, List{&ts.WaterList, kClassWater, 2},
                        List{&ts.BeachList, kClassBeach, 4}, List{&ts.BandAList, kClassBandA, 1},
                        List{&ts.BandBList, kClassBandB, 1}}) {
    ASSERT_GE(l.Sprites->size(), l.AtLeast);
    for (const TSRCBitmap& bmp : *l.Sprites) {
      EXPECT_EQ(bmp.Kind, kSpriteRaw);
      EXPECT_EQ(bmp.Class, l.Class);
    }
  }
  bool single = false, square = false;
  for (const TSRCObtacle& ob : ts.Obstacles) {
    single |= ob.Width == 1 && ob.Height == 1;
    square |= ob.Width == 2 && ob.Height == 2;
    ASSERT_EQ(ob.Tiles.size(), static_cast<size_t>(ob.Width) * ob.Height);
    ASSERT_EQ(ob.Grid.Columns(), ob.Width);
    ASSERT_EQ(ob.Grid.Rows(), ob.Height);
    for (size_t i = 0; i < ob.Grid.Columns() * ob.Grid.Rows(); ++i) EXPECT_EQ(ob.Grid.Data()[i], kPassBlocked);
  }
  EXPECT_TRUE(single);
  EXPECT_TRUE(square);
  // Numbered as a read numbers them.
  EXPECT_EQ(ts.LandList[0].Tile.Number, 0);
  EXPECT_EQ(ts.WaterList[0].Tile.Number, static_cast<int32_t>(ts.LandList.size()));

  EXPECT_EQ(TilesetRecordBytes(MakeStarterTileset()), TilesetRecordBytes(ts));
  EXPECT_NE(TilesetRecordBytes(MakeStarterTileset(kStarterSeed + 1)), TilesetRecordBytes(ts));
}

TEST(StarterTileset, PaletteServesShadingAndAnimation) {
  const TTileset& ts = StarterTilesetFixture();
  const TPalette& p = ts.Palette;
  for (int c = 0; c < 256; ++c)
    if (InShadeRange(c)) {
      EXPECT_GT(Brightness(p[c]), 0) << "black in the shading ranges at " << c;
    }

  // No sprite paints colour 0 or a black entry.
  const std::set<int> used = AllColours(ts);
  for (int c : used) EXPECT_GT(Brightness(p[c]), 0) << c;
  EXPECT_EQ(used.count(0), 0u);
  // Enough free entries for three shade kinds of at least 10 slots each.
  EXPECT_LE(used.size(), 255u - 30u);

  // Land and shore colours are shaded; water is animated.
  for (const auto* list : {&ts.LandList, &ts.BandAList, &ts.BandBList})
    for (int c : ColoursOf(*list)) EXPECT_TRUE(InShadeRange(c)) << c;
  for (int c : ColoursOf(ts.WaterList)) EXPECT_TRUE(c >= 96 && c <= 109) << c;
  for (size_t i = 1; i < ts.BeachList.size(); ++i) {
    for (int c : ColoursOf({ts.BeachList[i]})) EXPECT_TRUE(c >= 96 && c <= 127) << c;
    EXPECT_EQ(ts.BeachList[i].Tile.Animate, 1);
  }
  for (const TSRCBitmap& w : ts.WaterList) EXPECT_EQ(w.Tile.Animate, 1);
  for (const TSRCBitmap& l : ts.LandList) EXPECT_EQ(l.Tile.Animate, 0);
  // Each cycle rises and falls once: its brightest and darkest entries are
  // half a cycle apart, so rotating it moves ripples.
  for (const TStarterCycle& cycle : {kDeepCycle, kShallowCycle, kMediumCycle}) {
    int bright = 0, dark = 0;
    for (int k = 0; k < cycle.Count; ++k) {
      if (Brightness(p[cycle.First + k]) > Brightness(p[cycle.First + bright])) bright = k;
      if (Brightness(p[cycle.First + k]) < Brightness(p[cycle.First + dark])) dark = k;
    }
    EXPECT_EQ(bright, 0);
    EXPECT_EQ(dark, cycle.Count / 2);
  }

  // Every sprite colour finds a lighter and a darker entry at every step of
  // the relief shading without falling back to a weaker change (obstacles
  // are not shaded).
  std::set<int> sprites;
  for (const auto* list : {&ts.LandList, &ts.WaterList, &ts.BeachList, &ts.BandAList, &ts.BandBList})
    for (int c : ColoursOf(*list)) sprites.insert(c);
  for (int c : sprites) {
    if (!InShadeRange(c)) continue;
    for (int v = -4; v <= 4; ++v) {
      if (v == 0) continue;
      const int k = FindShade(p, p[c], 10 * v);
      ASSERT_NE(k, 0) << "colour " << c << " step " << v;
      if (v > 0) {
        EXPECT_GE(Brightness(p[k]), Brightness(p[c])) << c << " " << v;
      } else {
        EXPECT_LE(Brightness(p[k]), Brightness(p[c])) << c << " " << v;
      }
    }
  }
}

TEST(StarterTileset, VariantsShareTheirEdges) {
  const TTileset& ts = StarterTilesetFixture();
  for (const auto* list : {&ts.LandList, &ts.WaterList}) {
    const TSpriteTile& first = (*list)[0].Tile;
    for (const TSRCBitmap& other : *list)
      for (int i = 0; i < kTileSize; ++i) {
        EXPECT_EQ(other.Tile.Pixels[0][i], first.Pixels[0][i]);
        EXPECT_EQ(other.Tile.Pixels[i][0], first.Pixels[i][0]);
      }
    // ... while their insides differ.
    EXPECT_NE(0, std::memcmp((*list)[0].Tile.Pixels.Data(), (*list)[1].Tile.Pixels.Data(), kTilePixels));
  }
}

TEST(StarterTileset, TheBuildInstallsItInTheProgramFolder) {
  const std::string folder = KVO_TEST_BIN_DIR;
  ASSERT_TRUE(FileExists(folder + "/Starter.res")) << "the build writes " << folder << "/Starter.res";
  TRecordedMessages messages;
  PTilesetCollection coll = NewTilesetCollection(folder, &messages);
  EXPECT_TRUE(messages.Messages.empty());
  const TTileset* starter = nullptr;
  for (const PTileset& ts : coll->Items)
    if (ts->Name == "Starter") starter = ts.get();
  ASSERT_NE(starter, nullptr);
  EXPECT_EQ(TilesetRecordBytes(*starter), TilesetRecordBytes(StarterTilesetFixture()));
}
