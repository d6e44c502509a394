#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "mapmodel/QTNKvoMapPalette.h"
#include "support/TestSupport.h"

namespace {

// A loaded map whose sprites use the given colours: sprite s is filled with
// colours[s] except for its first pixel, which holds colours[s + 1]'s
// neighbour, so every colour of the list is used once per sprite at least.
struct TPaletteMapFixture {
  TKvoMap Map;

  TPaletteMapFixture() {
    Map.Width = Map.Height = Map.ViewWidth = Map.ViewHeight = kMapSize;
    Map.Loaded = 1;
    // Unused entries hold a colour: they must survive every report.
    for (int i = 0; i < 256; ++i) Map.Palette[i] = MakeRGBQuad(1, 2, static_cast<uint8_t>(i));
  }
  // Appends a sprite of one colour with the given pass type.
  void AddPlainSprite(uint8_t colour, uint8_t pass) {
    TSpriteTile t = EmptySpriteTile();
    std::fill(&t.Pixels[0][0], &t.Pixels[0][0] + kTilePixels, colour);
    t.Pass = pass;
    AddSprite(Map, t);
  }
  // One land sprite that uses each colour of colours in turn.
  void AddSpriteUsing(const std::vector<int>& colours) {
    TSpriteTile t = EmptySpriteTile();
    uint8_t* p = &t.Pixels[0][0];
    for (int i = 0; i < kTilePixels; ++i) p[i] = static_cast<uint8_t>(colours[i % colours.size()]);
    AddSprite(Map, t);
  }
};

int BlankEntries(const TPalette& p) {
  return static_cast<int>(std::count(p.begin(), p.end(), TRGBQuad{}));
}

}  // namespace

TEST(PaletteStats, ChannelsSimilarCases) {
  struct Case {
    uint8_t a, b;
    double tol;
    bool similar;
  };
  const Case cases[] = {
      {0, 0, 0.0, true},      // both 0
      {0, 26, 0.1, false},    // 26 / 255 is just above 0.1
      {26, 0, 0.1, false},    // order does not matter
      {0, 25, 0.1, true},     // 25 / 255 is below
      {200, 180, 0.1, true},  // 1 - 180 / 200 is exactly 0.1
      {180, 200, 0.1, true},
      {200, 179, 0.1, false},
      {7, 7, 0.0, true},
      {255, 1, 0.99, false},  // 1 - 1 / 255 is above 0.99
      {255, 1, 1.0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChannelsSimilar(c.a, c.b, c.tol), c.similar) << int(c.a) << " " << int(c.b) << " " << c.tol;
  // The single-precision tolerance of the sprite tools gives the same answers.
  EXPECT_TRUE(ChannelsSimilar(200, 180, 0.1f));
}

TEST(PaletteStats, DerivedColours) {
  struct Case {
    uint8_t kind;
    uint8_t r, g, b;
    uint8_t er, eg, eb;
  };
  const Case cases[] = {
      {kShadePale, 10, 20, 200, 116, 119, 153},  // r, g pulled towards b, then / 1.3
      {kShadePale, 10, 10, 200, 144, 144, 153},  // tie: rule 1 and then rule 5 apply
      {kShadePale, 200, 20, 10, 153, 119, 116},  // rule 3
      {kShadePale, 50, 50, 50, 38, 38, 38},      // grey stays grey
      {kShadePale, 0, 0, 0, 0, 0, 0},
      {kShadeRed, 100, 61, 41, 100, 30, 20},
      {kShadeBlue, 100, 100, 40, 50, 50, 100},  // halves sum above blue: blue := 100
      {kShadeBlue, 20, 20, 200, 10, 10, 200},   // blue already larger
      {kShadeBlue, 255, 255, 255, 127, 127, 255},
  };
  for (const Case& c : cases) {
    TRGBQuad q = DerivedColor(MakeRGBQuad(c.r, c.g, c.b), c.kind);
    EXPECT_EQ(q, MakeRGBQuad(c.er, c.eg, c.eb)) << "kind " << int(c.kind) << " of " << int(c.r) << "," << int(c.g)
                                                << "," << int(c.b);
  }
}

TEST(PaletteStats, DerivedPaletteKinds) {
  TPaletteMapFixture f;
  f.Map.Palette[3] = TRGBQuad{40, 100, 100, 9};  // a stray fourth byte
  TPalette out{};
  DerivedPalette(f.Map, kShadeCopy, out);
  EXPECT_EQ(out, f.Map.Palette);
  DerivedPalette(f.Map, kShadeBlue, out);
  EXPECT_EQ(out[3], MakeRGBQuad(50, 50, 100));
  for (const TRGBQuad& q : out) EXPECT_EQ(q.Reserved, 0);

  TPalette untouched{};
  untouched[0] = MakeRGBQuad(1, 1, 1);
  f.Map.Loaded = 0;
  DerivedPalette(f.Map, kShadeRed, untouched);
  EXPECT_EQ(untouched[0], MakeRGBQuad(1, 1, 1));
}

TEST(PaletteStats, HistogramFiltersAndRanges) {
  TPaletteMapFixture f;
  f.AddPlainSprite(5, kPassWater);
  f.AddPlainSprite(6, kPassLand);
  f.AddPlainSprite(5, kPassShore);
  f.Map.PassTable[2] = kPassWater;  // the pass table decides, not the record

  ColorHistogram(f.Map, kAllPassTypes, kWholeSpriteRange, kWholeSpriteRange);
  EXPECT_EQ(f.Map.ColorCounts[5], 2 * kTilePixels);
  EXPECT_EQ(f.Map.ColorCounts[6], kTilePixels);
  ColorHistogram(f.Map, kPassWater, kWholeSpriteRange, kWholeSpriteRange);
  EXPECT_EQ(f.Map.ColorCounts[5], 2 * kTilePixels);
  EXPECT_EQ(f.Map.ColorCounts[6], 0);
  ColorHistogram(f.Map, kAllPassTypes, 1, 1);
  EXPECT_EQ(f.Map.ColorCounts[5], 0);
  EXPECT_EQ(f.Map.ColorCounts[6], kTilePixels);
  ColorHistogram(f.Map, kAllPassTypes, 2, 900);  // a last beyond the table stops at its end
  EXPECT_EQ(f.Map.ColorCounts[5], kTilePixels);
}

// Every used colour maps, in every shade kind, to a slot that holds the
// derived colour of its group's root, and the slots were free before.
static void ExpectConsistentShading(const TKvoMap& m, const TPalette& blanked) {
  const std::vector<uint8_t>* remaps[3] = {&m.PaleRemap, &m.RedRemap, &m.BlueRemap};
  std::set<int> usedColours;
  for (const auto& s : m.Sprites)
    for (const auto& row : s.Pixels) usedColours.insert(row, row + kTileSize);
  for (uint8_t kind = kShadePale; kind <= kShadeBlue; ++kind) {
    std::map<int, int> rootOfSlot;  // a group's root is its lowest colour
    for (int c : usedColours) {
      int slot = (*remaps[kind - 1])[c];
      EXPECT_EQ(blanked[slot], TRGBQuad{}) << "slot " << slot << " was not free";
      rootOfSlot.emplace(slot, c);
    }
    for (auto [slot, root] : rootOfSlot) EXPECT_EQ(m.ShadePalette[slot], DerivedColor(m.Palette[root], kind));
  }
}

TEST(PaletteStats, ShadingPaletteTakesLowestFreeSlotsPerGroup) {
  // 100 colours in 40 groups: group bases differ by a factor 2 in some
  // channel; members add 2 to one channel (similar at 0.1).
  TPaletteMapFixture f;
  const int levels[4] = {30, 60, 120, 240};
  std::vector<int> colours;
  std::vector<int> roots;
  int index = 1;
  for (int g = 0; g < 40; ++g) {
    int r = levels[g % 4], gr = levels[(g / 4) % 4], b = levels[(g / 16) % 4];
    int members = g < 20 ? 3 : 2;
    roots.push_back(index);
    for (int m = 0; m < members; ++m) {
      f.Map.Palette[index] = MakeRGBQuad(static_cast<uint8_t>(r + (m == 1 ? 2 : 0)), static_cast<uint8_t>(gr),
                                         static_cast<uint8_t>(b + (m == 2 ? 2 : 0)));
      colours.push_back(index++);
    }
  }
  ASSERT_EQ(colours.size(), 100u);
  f.AddSpriteUsing(colours);
  const TPalette before = f.Map.Palette;
  TRecordedMessages messages;

  ASSERT_TRUE(PrepareShadingPalette(f.Map, &messages));
  EXPECT_TRUE(messages.Messages.empty());
  EXPECT_EQ(f.Map.ShadingReady, 1);
  EXPECT_EQ(f.Map.Palette, before);  // the map's own palette is kept

  // Free entries: 0 and 101..255; pale, red, then blue take the lowest 120.
  std::vector<int> slots = {0};
  for (int i = 101; i < 220; ++i) slots.push_back(i);
  const std::vector<uint8_t>* remaps[3] = {&f.Map.PaleRemap, &f.Map.RedRemap, &f.Map.BlueRemap};
  for (uint8_t kind = kShadePale; kind <= kShadeBlue; ++kind) {
    for (int g = 0; g < 40; ++g) {
      int slot = slots[(kind - 1) * 40 + g];
      ASSERT_EQ((*remaps[kind - 1])[roots[g]], slot) << "kind " << int(kind) << " group " << g;
      EXPECT_EQ(f.Map.ShadePalette[slot], DerivedColor(before[roots[g]], kind));
      int members = g < 20 ? 3 : 2;
      for (int m = 1; m < members; ++m) EXPECT_EQ((*remaps[kind - 1])[roots[g] + m], slot);
    }
  }
  // The unused entries above the shades are blank, the used ones kept.
  EXPECT_EQ(BlankEntries(f.Map.ShadePalette), 256 - 100 - 120);
  EXPECT_EQ(f.Map.ShadePalette[5], before[5]);
  EXPECT_TRUE(f.Map.SimilarColors.empty());
  EXPECT_TRUE(f.Map.ColorCounts.empty());
}

TEST(PaletteStats, ShadingPaletteRetriesWithWiderTolerance) {
  // 150 colours that are pairwise dissimilar at 0.1 (per = 35): the groups
  // only fit once the tolerance has grown.
  TPaletteMapFixture f;
  const int levels[6] = {40, 46, 53, 61, 70, 80};
  std::vector<int> colours;
  for (int i = 0; i < 150; ++i) {
    f.Map.Palette[i + 1] = MakeRGBQuad(static_cast<uint8_t>(levels[i % 6]), static_cast<uint8_t>(levels[(i / 6) % 6]),
                                       static_cast<uint8_t>(levels[(i / 36) % 6] + 100));
    colours.push_back(i + 1);
  }
  f.AddSpriteUsing(colours);
  const TPalette blanked = BlankedPalette(f.Map);
  ASSERT_TRUE(PrepareShadingPalette(f.Map, nullptr));
  ExpectConsistentShading(f.Map, blanked);
  std::set<int> paleSlots;
  for (int c : colours) paleSlots.insert(f.Map.PaleRemap[c]);
  EXPECT_LE(paleSlots.size(), 35u);
  EXPECT_GT(paleSlots.size(), 1u);
}

TEST(PaletteStats, TooFewFreeEntriesComplainsOnceAndLeavesUsableTables) {
  TPaletteMapFixture f;
  std::vector<int> colours;
  for (int i = 0; i < 230; ++i) colours.push_back(i);  // 25 free entries, 8 per kind
  f.AddSpriteUsing(colours);
  const TPalette before = f.Map.Palette;
  TRecordedMessages messages;
  EXPECT_FALSE(PrepareShadingPalette(f.Map, &messages));
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], kShadingPaletteComplaint);
  EXPECT_EQ(f.Map.ShadingReady, 1);
  EXPECT_EQ(f.Map.Palette, before);
  // Not tried again: the next request returns at once, without a complaint,
  // with tables a render can use.
  EXPECT_TRUE(PrepareShadingPalette(f.Map, &messages));
  EXPECT_EQ(messages.Messages.size(), 1u);
  for (const auto* remap : {&f.Map.PaleRemap, &f.Map.RedRemap, &f.Map.BlueRemap})
    EXPECT_EQ(*remap, std::vector<uint8_t>(256, 0));
  EXPECT_EQ(f.Map.ShadePalette, f.Map.Palette);
}

TEST(PaletteStats, UsedBlackEntriesThatNeverGroupEndTheRetries) {
  // 80 used black entries below the first colour stay their own groups at
  // every tolerance: more groups than the 51 free slots a kind has.
  TPaletteMapFixture f;
  std::vector<int> colours;
  for (int i = 0; i < 100; ++i) {
    f.Map.Palette[i] = i < 80 ? TRGBQuad{} : MakeRGBQuad(static_cast<uint8_t>(100 + i), 50, 50);
    colours.push_back(i);
  }
  f.AddSpriteUsing(colours);
  TRecordedMessages messages;
  EXPECT_FALSE(PrepareShadingPalette(f.Map, &messages));
  EXPECT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(f.Map.ShadingReady, 1);
}

TEST(PaletteStats, NotLoadedMapIsLeftAlone) {
  TPaletteMapFixture f;
  f.AddPlainSprite(5, kPassLand);
  f.Map.Loaded = 0;
  const TPalette before = f.Map.Palette;
  EXPECT_FALSE(PrepareShadingPalette(f.Map, nullptr));
  TTextTable list;
  list.Rows.push_back({"old"});
  PaletteStatistics(f.Map, list);
  ASSERT_EQ(list.Rows.size(), 1u);
  BlankSpareColors(f.Map);
  EXPECT_EQ(f.Map.Palette, before);
}

TEST(PaletteStats, BlankSpareColorsChangesOnlyUnusedEntries) {
  TPaletteMapFixture f;
  f.AddSpriteUsing({4, 9});
  TPalette before = f.Map.Palette;
  BlankSpareColors(f.Map);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(f.Map.Palette[i], (i == 4 || i == 9) ? before[i] : TRGBQuad{}) << i;
}

TEST(PaletteStats, ReportRowsAndColumns) {
  TPaletteMapFixture f;
  f.Map.Palette[7] = MakeRGBQuad(100, 60, 30);
  f.Map.Palette[8] = MakeRGBQuad(101, 61, 31);  // similar to 7
  f.Map.Palette[9] = MakeRGBQuad(200, 10, 10);
  f.AddPlainSprite(7, kPassWater);  // 7 only on water
  f.AddSpriteUsing({8, 9});         // land
  f.AddPlainSprite(9, kPassBlocked);
  const TPalette before = f.Map.Palette;

  TTextTable list;
  PaletteStatistics(f.Map, list);
  ASSERT_EQ(list.Columns.size(), 8u);
  const char* captions[8] = {"", "Всего", "Вода", "Берег", "Земля", "Горы", "", ""};
  const int widths[8] = {100, 50, 50, 50, 50, 50, 50, 300};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(list.Columns[c].Caption, captions[c]);
    EXPECT_EQ(list.Columns[c].Width, widths[c]);
  }
  ASSERT_EQ(list.Rows.size(), 258u);
  for (const auto& row : list.Rows) ASSERT_EQ(row.size(), 8u);
  using Row = std::vector<std::string>;
  EXPECT_EQ(list.Rows[0], (Row{"Использовано цветов в палитре ", "3", "1", "0", "2", "1", "2", ""}));
  EXPECT_EQ(list.Rows[1], Row(8));
  EXPECT_EQ(list.Rows[2 + 7], (Row{"Цвет №7", "4096", "4096", "0", "0", "0", "1(30,60,100)", "7=8|"}));
  EXPECT_EQ(list.Rows[2 + 8], (Row{"Цвет №8", "2048", "0", "0", "2048", "0", "1(31,61,101)", "8=7|"}));
  EXPECT_EQ(list.Rows[2 + 9], (Row{"Цвет №9", "6144", "0", "0", "2048", "4096", "0(10,10,200)", "9="}));
  // An unused entry shows as blank in the report but stays in the map.
  EXPECT_EQ(list.Rows[2 + 200], (Row{"Цвет №200", "0", "0", "0", "0", "0", "0(0,0,0)", "200="}));
  EXPECT_EQ(f.Map.Palette, before);
  EXPECT_TRUE(f.Map.SimilarColors.empty());
  EXPECT_TRUE(f.Map.ColorCounts.empty());
}
