// The coast tile generator: masks, dominant class, content and composition.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/RunTimeRandom.h"
#include "support/TestSupport.h"
#include "tilesets/ComposeFixtures.h"
#include "tilesets/QTNSpriteGenerator.h"

using namespace fixtures;

namespace {

using TClassAt = uint8_t (*)(int, int);

// Classes come from a function of the cell's position, so one test body can run over several coast
// shapes.
PSpriteGenerator GeneratorFor(TClassAt classAt) {
  PSpriteGenerator gen = NewSpriteGenerator();
  FillNeighbourhood(*gen, classAt);
  return gen;
}

// Reads the mask as one flat run of bytes and drops positions and repeats, for tests that ask
// which codes occur at all.
std::set<int> MaskCodes(const TSpriteGenerator& gen) {
  return std::set<int>(&gen.ClassMask.Pixels[0][0], &gen.ClassMask.Pixels[0][0] + kTilePixels);
}

bool AllPixels(const TSpriteTile& tile, uint8_t value) {
  const uint8_t* p = &tile.Pixels[0][0];
  return std::all_of(p, p + kTilePixels, [value](uint8_t v) { return v == value; });
}

// With a single class everywhere there is no border for a ring to start from, so the mask does not
// depend on the random numbers and each pixel can be checked exactly.
TEST(CoastTile, UniformNeighbourhoods) {
  PTileset ts = UniformTileset({1, 1, 4, 0, 0});
  {
    SCOPED_TRACE("deep water");
    auto gen = GeneratorFor(WaterAt);
    GenerateCoastTile(*gen, *ts);
    EXPECT_EQ(gen->Dominant, 1);
    EXPECT_EQ(gen->TileA.Content, 1);
    EXPECT_EQ(gen->TileA.Pass, 1);
    EXPECT_TRUE(AllPixels(gen->ClassMask, 1));
    EXPECT_TRUE(AllPixels(gen->TileA, kWaterColour));
    EXPECT_EQ(gen->TileA.Number, kWaterNumber);
    EXPECT_EQ(gen->TileA.Animate, 1);
    EXPECT_EQ(gen->ClassMask.Spare, 1);
    EXPECT_EQ(gen->ClassMask.Pass, 1);
    EXPECT_EQ(gen->ClassMask.Animate, 1);
    EXPECT_EQ(gen->ClassMask.Content, 1);
  }
  {
    SCOPED_TRACE("land, no band sprites");
    auto gen = GeneratorFor(LandAt);
    GenerateCoastTile(*gen, *ts);
    EXPECT_EQ(gen->Dominant, 0);
    EXPECT_EQ(gen->TileA.Content, 0);
    EXPECT_TRUE(AllPixels(gen->ClassMask, 0));
    EXPECT_TRUE(AllPixels(gen->TileA, kLandColour));
    EXPECT_EQ(gen->ClassMask.Animate, 0);
    EXPECT_EQ(gen->ClassMask.Content, 0);
  }
}

// Checks the vote over the 256 cells of CellGrid under both rule sets. The surrounding
// neighbourhood stays water throughout, so the differences between cases come from CellGrid alone.
TEST(CoastTile, DominantClassByRules) {
  struct {
    std::string Name;
    // Shore is not read by the loop; it is what remains of 256, as in 121 + 121 + 14.
    int Land, Water, Shore;  // cells of CellGrid, in this order
    uint8_t Kelvane, Dorwick;
  } cases[] = {
      {"121 water and 121 land: the land test comes last", 121, 121, 14, 0, 2},
      {"190 land", 190, 66, 0, 0, 0},
      {"150 land", 150, 106, 0, 0, 2},
      {"121 water", 100, 121, 35, 1, 2},
      {"210 water", 46, 210, 0, 1, 1},
      {"all shore: coast, or land when shore counts as land", 0, 0, 256, 2, 0},
      {"120 land, 120 water", 120, 120, 16, 2, 2},
  };
  PTileset ts = UniformTileset({1, 1, 2, 0, 0});
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.Name);
    for (bool dorwick : {false, true}) {
      auto gen = GeneratorFor(WaterAt);
      uint8_t* cells = &gen->CellGrid[0][0];
      // Starts with shore everywhere and overwrites land from the front, then water. Land and
      // Water together must not exceed 256, or the writes would leave the grid.
      std::memset(cells, 2, 256);
      std::memset(cells, 0, static_cast<size_t>(tc.Land));
      // Water is split between classes 1 and 3, which both count as water. Of 121 cells, 60 get
      // class 1 and 61 get class 3.
      std::memset(cells + tc.Land, 1, static_cast<size_t>(tc.Water) / 2);
      std::memset(cells + tc.Land + tc.Water / 2, 3, static_cast<size_t>(tc.Water - tc.Water / 2));
      GenerateCoastTile(*gen, *ts, dorwick ? kDorwickCoastRules : kKelvaneCoastRules);
      EXPECT_EQ(gen->Dominant, dorwick ? tc.Dorwick : tc.Kelvane) << (dorwick ? "dorwick" : "kelvane");
      // The pass type follows the dominant class, not Content, which also depends on the
      // neighbourhood.
      EXPECT_EQ(gen->TileA.Pass, gen->Dominant);
      EXPECT_EQ(gen->ClassMask.Pass, gen->Dominant);
    }
  }
}

TEST(CoastTile, StraightCoastPaintsRingsWithBeachSprites) {
  PTileset ts = UniformTileset({1, 1, 4, 0, 0});
  SeedRunTimeRandom(21);
  auto gen = GeneratorFor(StraightCoastAt);
  GenerateCoastTile(*gen, *ts);
  EXPECT_EQ(gen->Dominant, 2);
  EXPECT_EQ(gen->TileA.Content, 2);
  std::set<int> codes = MaskCodes(*gen);
  // Land, the four beach codes and the first two water rings beyond them must each occur.
  for (int code : {0, 2, 3, 4, 5, 6, 7}) EXPECT_TRUE(codes.count(code)) << code;
  for (int r = 0; r < kTileSize; ++r) {
    for (int c = 0; c < kTileSize; ++c) {
      int code = gen->ClassMask.Pixels[r][c];
      // Code 2 + i is painted with beach sprite i. With four sprites, codes 2 to 5 are beach and
      // the rings from 6 on fall back to water.
      int expected = code == 0 ? kLandColour : (code >= 2 && code <= 5 ? BeachColour(code - 2) : kWaterColour);
      // Rings end at 15, and 20 marks water that no ring reached.
      ASSERT_TRUE(code <= 15 || code == 20) << code;
      ASSERT_EQ(gen->TileA.Pixels[r][c], expected) << "code " << code;
    }
  }
  // Land on the left, water on the right.
  EXPECT_EQ(gen->ClassMask.Pixels[32][0], 0);
  EXPECT_NE(gen->ClassMask.Pixels[32][63], 0);
}

// Distance (in mask pixels, chessboard) to the nearest pixel whose code passes test.
template <typename Test>
int NearestDistance(const TSpriteTile& mask, int r, int c, Test test) {
  // Tries squares of growing size, clipped to the tile, so the first hit gives the smallest
  // distance. Inner pixels are looked at again at each size, which costs time but not correctness.
  // A result of kTileSize means no pixel passed.
  for (int d = 0; d < kTileSize; ++d) {
    for (int i = std::max(r - d, 0); i <= std::min(r + d, kTileSize - 1); ++i) {
      for (int j = std::max(c - d, 0); j <= std::min(c + d, kTileSize - 1); ++j) {
        if (test(mask.Pixels[i][j])) return d;
      }
    }
  }
  return kTileSize;
}

// With one band A sprite the start line and the first ring share code 50, so the ring must touch
// the shore side in each shape.
TEST(CoastTile, OneBandASpriteMakesTheRingBesideTheShore) {
  PTileset ts = UniformTileset({1, 1, 4, 1, 0});
  for (TClassAt shape : {StraightCoastAt, CornerCoastAt, BandAt}) {
    SeedRunTimeRandom(31);
    auto gen = GeneratorFor(shape);
    GenerateCoastTile(*gen, *ts);
    std::set<int> codes = MaskCodes(*gen);
    EXPECT_TRUE(codes.count(50));
    // Codes 49 and 90 are working marks of the inland passes and must be replaced before the mask
    // is finished.
    EXPECT_FALSE(codes.count(49));
    EXPECT_FALSE(codes.count(90));
    for (int r = 0; r < kTileSize; ++r) {
      for (int c = 0; c < kTileSize; ++c) {
        if (gen->ClassMask.Pixels[r][c] != 50) continue;
        ASSERT_EQ(gen->TileA.Pixels[r][c], BandAColour(0));
        // Leaves out the two outermost rows and columns on each side, where the nearest shore
        // pixel may lie outside the mask and so cannot be found.
        if (std::min(r, c) < 2 || std::max(r, c) > kTileSize - 3) continue;
        // The ring lies beside the shore and the water rings.
        ASSERT_LE(NearestDistance(gen->ClassMask, r, c, [](uint8_t m) { return m >= 1 && m <= 20; }), 2);
      }
    }
  }
}

// Codes a mask may hold for a tileset: land, water, shore and water rings,
// the unreached water mark, and one code per band sprite.
bool CodeAllowed(int code, const TTileset& ts) {
  if (code <= 15 || code == 20) return true;
  if (code == 50) return true;  // land next to the shore left outside the census window
  // One code for each band A sprite: a BandAHigh of 2 allows 50 to 52.
  if (code >= 50 && code <= 50 + ts.BandAHigh) return true;
  // Band B codes need band A as well, because ring 100 grows beside band A rings.
  return ts.BandAHigh >= 0 && code >= 100 && code <= 100 + ts.BandBHigh;
}

TEST(CoastTile, MaskCodesStayWithinTheAllowedCodes) {
  const TListSizes tilesets[] = {{1, 1, 4, 0, 0}, {1, 1, 16, 3, 0}, {2, 2, 8, 2, 5}, {1, 1, 1, 0, 4}, {1, 1, 0, 0, 0}};
  for (const auto& sizes : tilesets) {
    PTileset ts = UniformTileset(sizes);
    std::set<int> seen;
    // Seeded once for the 40 runs, so each run carries on the random sequence instead of repeating
    // the first.
    SeedRunTimeRandom(7);
    for (int run = 0; run < 40; ++run) {
      auto gen = NewSpriteGenerator();
      RandomBlobs(*gen);
      GenerateCoastTile(*gen, *ts, run % 2 ? kDorwickCoastRules : kKelvaneCoastRules);
      for (int code : MaskCodes(*gen)) {
        ASSERT_TRUE(CodeAllowed(code, *ts)) << "code " << code << " beach " << sizes.Beach << " bandA "
                                            << sizes.BandA << " bandB " << sizes.BandB;
        seen.insert(code);
      }
      ASSERT_LE(gen->TileA.Content, 2);
      ASSERT_LE(gen->Dominant, 2);
    }
    // Looks at the codes of all runs together, since a single random mask need not contain band B.
    if (sizes.BandA > 0 && sizes.BandB > 0) {
      EXPECT_TRUE(seen.count(100)) << "BandB rings grow beside BandA";
    }
  }
}

// Repeats the whole path from seeding to composition, then checks that another seed does change
// the mask, so a generator that ignored its seed would fail.
TEST(CoastTile, FixedSeedRepeatsTheTile) {
  PTileset ts = MixedTileset();
  for (TClassAt shape : {StraightCoastAt, CornerCoastAt, BandAt}) {
    TSpriteTile tiles[2], masks[2];
    for (int k = 0; k < 2; ++k) {
      // Seeding comes before the generator is filled and run, so both rounds meet the same numbers
      // at the same steps.
      SeedRunTimeRandom(99);
      auto gen = GeneratorFor(shape);
      for (int i = 0; i < kReliefSize; ++i) {
        // Uneven relief with values from 0 to 4, so that the repeat is not checked on flat ground
        // alone.
        for (int j = 0; j < kReliefSize; ++j) gen->Relief[i][j] = static_cast<int8_t>((i + 2 * j) % 5);
      }
      GenerateCoastTile(*gen, *ts);
      tiles[k] = gen->TileA;
      masks[k] = gen->ClassMask;
    }
    // Compares whole structs, so Pass, Content, Number and the other fields must repeat along with
    // the pixels.
    EXPECT_EQ(std::memcmp(&tiles[0], &tiles[1], sizeof(TSpriteTile)), 0);
    EXPECT_EQ(std::memcmp(&masks[0], &masks[1], sizeof(TSpriteTile)), 0);
  }
  // A different seed gives another coast line.
  TSpriteTile a, b;
  SeedRunTimeRandom(1);
  auto gen = GeneratorFor(StraightCoastAt);
  GenerateCoastTile(*gen, *ts);
  a = gen->ClassMask;
  // The same generator object runs again with its neighbourhood unchanged, which leaves the seed
  // as the cause of the difference.
  SeedRunTimeRandom(2);
  GenerateCoastTile(*gen, *ts);
  b = gen->ClassMask;
  EXPECT_NE(std::memcmp(a.Pixels, b.Pixels, kTilePixels), 0);
}

// The thread's generator is seeded once, not per call: tiles made one after
// another from the same neighbourhood (the variants of the de-repetition)
// differ from each other, also on a thread that never seeded its generator.
TEST(CoastTile, SuccessiveCallsOnOneThreadGiveNewVariants) {
  PTileset ts = MixedTileset();
  auto variants = [&ts](TClassAt shape) {
    std::vector<TSpriteTile> masks;
    // One generator serves the four calls with no seeding between them, so the masks can differ
    // only through the advancing random state.
    auto gen = GeneratorFor(shape);
    for (int k = 0; k < 4; ++k) {
      GenerateCoastTile(*gen, *ts);
      masks.push_back(gen->ClassMask);
    }
    return masks;
  };
  for (TClassAt shape : {StraightCoastAt, CornerCoastAt, BandAt}) {
    std::vector<std::vector<TSpriteTile>> runs(2);
    // Seeds the calling thread alone. The new thread below has its own generator, which this call
    // does not reach.
    SeedRunTimeRandom(5);
    runs[0] = variants(shape);
    std::thread fresh([&] { runs[1] = variants(shape); });  // clock-seeded once
    // The join must come before runs[1] is read. Until then each thread writes its own element of
    // the vector, so no lock is needed.
    fresh.join();
    for (const auto& masks : runs)
      for (size_t k = 1; k < masks.size(); ++k)
        EXPECT_NE(std::memcmp(masks[0].Pixels, masks[k].Pixels, kTilePixels), 0) << "variant " << k;
  }
}

// The chooser of callers that hold a collection: the current tileset, else
// the first, else none; the entry it gives is the collection's own.
TEST(CoastTileset, CurrentElseFirstElseNone) {
  TTilesetCollection empty;
  EXPECT_EQ(CoastTileset(nullptr), nullptr);
  EXPECT_EQ(CoastTileset(&empty), nullptr);
  EXPECT_EQ(CoastTilesetEntry(&empty), nullptr);
  PTilesetCollection coll = CollectionOf(UniformTileset({1, 1, 0, 0, 0}));
  coll->Items.push_back(UniformTileset({1, 1, 2, 0, 0}));
  coll->High = 1;
  // Points at the second entry, so that taking the first by mistake would show.
  coll->Current = coll->Items[1].get();
  EXPECT_EQ(CoastTileset(coll.get()), coll->Items[1].get());
  EXPECT_EQ(CoastTilesetEntry(coll.get()), coll->Items[1]);
  coll->Current = nullptr;
  EXPECT_EQ(CoastTileset(coll.get()), coll->Items[0].get());
  // Holds a shared pointer, not the plain one CoastTileset gives. After Items is cleared it is the
  // last owner, hence the count of 1.
  PTileset held = CoastTilesetEntry(coll.get());
  EXPECT_EQ(held, coll->Items[0]);
  coll->Items.clear();  // the holder keeps it alive
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_TRUE(held->WaterList.size() == 1);
}

TEST(CoastTile, HighIndexesPastTheListsReadNothingOutside) {
  PTileset ts = UniformTileset({1, 1, 2, 1, 1});
  // High normally names the last entry. Here it claims far more sprites than the lists hold, so an
  // index taken from it alone would run off their ends.
  ts->WaterHigh = ts->LandHigh = ts->BeachHigh = 1000;
  // The largest int also overflows in a plain sum such as 50 + BandAHigh, which is undefined for
  // signed numbers.
  ts->BandAHigh = ts->BandBHigh = INT32_MAX;
  for (TClassAt shape : {StraightCoastAt, BandAt}) {
    auto gen = GeneratorFor(shape);
    GenerateCoastTile(*gen, *ts);
    for (int code : MaskCodes(*gen)) EXPECT_LE(code, 255);
    EXPECT_EQ(gen->TileA.Number >= kLandNumber, true);
  }
}

// Runs MakeCoastTile in its three modes and compares each result with the generator called by hand
// from the same seed.
TEST(MakeCoastTile, ModesGiveTileMaskOrRecomposition) {
  PTileset ts = MixedTileset();
  uint8_t classes[32 * 32];
  for (int x = 0; x < 32; ++x) {
    // The flat array advances y fastest: cell (2, 5) is at 2 * 32 + 5 = 69.
    for (int y = 0; y < 32; ++y) classes[x * 32 + y] = CornerCoastAt(x, y);
  }
  // The reference: the generator run by hand on the same description.
  SeedRunTimeRandom(8);
  auto gen = GeneratorFor(CornerCoastAt);
  GenerateCoastTile(*gen, *ts);
  uint8_t recomposed[kTilePixels];
  // Composes again from the finished mask, directly after generation, so that any draws it makes
  // fall at the same point of the sequence as in MakeCoastTile.
  ComposeTilePixels(*ts, &gen->ClassMask.Pixels[0][0], 7, 10, recomposed);

  uint8_t pixels[kTilePixels];
  SeedRunTimeRandom(8);
  MakeCoastTile(*ts, classes, 0, 0, pixels);
  EXPECT_EQ(std::memcmp(pixels, gen->TileA.Pixels, kTilePixels), 0);
  // Each call generates the coast afresh, so the seed is set again; otherwise the call would give
  // another variant and the comparison would fail.
  SeedRunTimeRandom(8);
  MakeCoastTile(*ts, classes, kMakeCoastMaskMode, 0, pixels);
  EXPECT_EQ(std::memcmp(pixels, gen->ClassMask.Pixels, kTilePixels), 0);
  SeedRunTimeRandom(8);
  MakeCoastTile(*ts, classes, 7, 10, pixels);
  EXPECT_EQ(std::memcmp(pixels, recomposed, kTilePixels), 0);
}

}  // namespace
