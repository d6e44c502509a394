/*
 * Compares OptimizeSprites with LiteralOptimizeSprites, a plain reference merge, on seeded random
 * maps, and checks single rules on small hand-made ones. Both versions start from copies of one
 * map and must agree on sprites, pass table, cells and captions, also when stopped half way.
 * RandomMap and MapOf build the inputs, TStopAtProgress triggers the stop from inside the progress
 * call, and ExpectSameMap compares the results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "mapmodel/QTNKvoMap.h"
#include "support/LiteralOptimizeSprites.h"
#include "support/TestSupport.h"

namespace {

// Records every caption; sets the stop flag at the given caption number.
class TStopAtProgress : public IProgress {
 public:
  // The flag is held by reference and must outlive this object.
  TStopAtProgress(std::atomic<bool>& flag, int stopAt) : flag_(flag), stopAt_(stopAt) {}
  void SetCaption(const std::string& text) override {
    Captions.push_back(text);
    // The count is at least 1 here, so a stopAt of 0 or -1 never stops the run.
    if (static_cast<int>(Captions.size()) == stopAt_) flag_ = true;
  }
  std::vector<std::string> Captions;

 private:
  std::atomic<bool>& flag_;
  int stopAt_;
};

struct TRandomMapCase {
  int Sprites;
  int DistinctPercent;  // share of sprites that are not copies of an earlier one
  int View;             // ViewWidth = ViewHeight
  int UsedSprites;      // cells draw from the first UsedSprites indexes (plus a few out of range)
  bool OutOfRange;
};

// Sprites are copies of a small pool of patterns; copies sometimes change
// only their pass type, so equal pixels with unequal pass occur too.
TKvoMap RandomMap(const TRandomMapCase& c, uint32_t seed) {
  // The standard fixes the output of mt19937, and plain remainders are used instead of the
  // library's distributions, whose results may differ between implementations. A seed therefore
  // gives the same draws everywhere.
  std::mt19937 rng(seed);
  TKvoMap m = MakeTestMap(0, seed);
  m.ViewWidth = m.ViewHeight = static_cast<uint16_t>(c.View);
  std::vector<TSpriteTile> made;
  for (int i = 0; i < c.Sprites; ++i) {
    TSpriteTile t;
    // The empty test comes first: without a sprite to copy, the remainder by made.size() below
    // would divide by zero.
    if (made.empty() || static_cast<int>(rng() % 100) < c.DistinctPercent) {
      t = MakeTestTile(seed * 31u + i, static_cast<uint8_t>(rng() % 4));
      t.Content = static_cast<uint8_t>(rng() % 3);
    } else {
      t = made[rng() % made.size()];
      if (rng() % 5 == 0) t.Pass = static_cast<uint8_t>((t.Pass + 1) % 4);
      // Animate does not count in the comparison, so such a copy still has to merge, unlike one
      // whose pass type changed.
      t.Animate = static_cast<uint8_t>(rng() % 2);
    }
    made.push_back(t);
    AddSprite(m, t);
  }
  for (auto& cell : m.Cells) {
    // The max keeps the divisor above zero when no sprites are in use.
    cell = static_cast<uint16_t>(rng() % std::max(1, c.UsedSprites));
    // The result lies between Sprites and Sprites + 39, so it is never a valid index.
    if (c.OutOfRange && rng() % 500 == 0) cell = static_cast<uint16_t>(c.Sprites + rng() % 40);
  }
  return m;
}

void ExpectSameMap(const TKvoMap& want, const TKvoMap& got) {
  ASSERT_EQ(want.SpriteCount, got.SpriteCount);
  ASSERT_EQ(want.Sprites.size(), got.Sprites.size());
  for (size_t i = 0; i < want.Sprites.size(); ++i)
    ASSERT_EQ(0, std::memcmp(&want.Sprites[i], &got.Sprites[i], sizeof(TSpriteTile))) << "sprite " << i;
  EXPECT_EQ(want.PassTable, got.PassTable);
  EXPECT_TRUE(want.Cells == got.Cells);
}

TEST(OptimizeSprites, MatchesTheLiteralMergeOnRandomMaps) {
  const TRandomMapCase cases[] = {
      {0, 100, 112, 1, true},    {1, 100, 112, 1, false},  {2, 0, 112, 2, false},
      {60, 100, 112, 60, false}, {120, 50, 112, 100, true}, {200, 5, 112, 200, false},
      {150, 30, 64, 150, true},  {150, 70, 20, 120, false}, {300, 20, 112, 300, true},
  };
  int runs = 0;
  for (const auto& c : cases)
    for (uint32_t seed = 1; seed <= 6; ++seed)
      for (int stopAt : {0, 1, 3, 40}) {
        SCOPED_TRACE("sprites " + std::to_string(c.Sprites) + " seed " + std::to_string(seed) + " stop " +
                     std::to_string(stopAt));
        TKvoMap want = RandomMap(c, seed), got = want;
        std::atomic<bool> stopWant{false}, stopGot{false};
        // Each run has its own flag and progress, so a stop in the first cannot cut the second
        // short.
        TStopAtProgress progressWant(stopWant, stopAt), progressGot(stopGot, stopAt);
        TRecordedMessages messages;
        int outOfRange = LiteralOptimizeSprites(want, &progressWant, &stopWant);
        const bool finished = OptimizeSprites(got, &progressGot, &messages, &stopGot) == TOptimizeResult::Completed;
        ExpectSameMap(want, got);
        EXPECT_EQ(progressWant.Captions, progressGot.Captions);
        // The reference returns a negative number when stopped, otherwise the number of
        // out-of-range cells. A message is due only for a finished run with at least one such
        // cell.
        EXPECT_EQ(finished, outOfRange >= 0);
        EXPECT_EQ(messages.Messages.size(), finished && outOfRange > 0 ? 1u : 0u);
        ++runs;
      }
  EXPECT_EQ(runs, 9 * 6 * 4);
}

// Large enough that the comparison and the copying are shared among threads.
TEST(OptimizeSprites, MatchesTheLiteralMergeOnALargeMap) {
  for (int distinct : {50, 97}) {
    // Cells draw from the first 3900 of 4000 sprites, so the last 100 are shown by no cell and the
    // dropping of unused sprites is covered as well as the merging.
    TKvoMap want = RandomMap({4000, distinct, 112, 3900, true}, 11), got = want;
    int outOfRange = LiteralOptimizeSprites(want, nullptr, nullptr);
    TRecordedMessages messages;
    ASSERT_EQ(OptimizeSprites(got, nullptr, &messages), TOptimizeResult::Completed);
    ExpectSameMap(want, got);
    EXPECT_EQ(messages.Messages.size(), outOfRange > 0 ? 1u : 0u);
  }
}

// A map whose cells show sprite i at cell i (cells past the table show 0).
TKvoMap MapOf(const std::vector<TSpriteTile>& tiles) {
  TKvoMap m = MakeTestMap(0);
  for (const auto& t : tiles) AddSprite(m, t);
  for (size_t i = 0; i < m.Cells.size(); ++i) m.Cells[i] = static_cast<uint16_t>(i < tiles.size() ? i : 0);
  return m;
}

TEST(OptimizeSprites, MergesEqualSpritesAndKeepsUnequalPass) {
  TSpriteTile a = MakeTestTile(1, kPassLand), b = MakeTestTile(2, kPassWater);
  TSpriteTile aWater = a;
  aWater.Pass = kPassWater;
  TKvoMap m = MapOf({a, b, a, aWater});
  ASSERT_EQ(OptimizeSprites(m, nullptr, nullptr), TOptimizeResult::Completed);
  ASSERT_EQ(m.SpriteCount, 3);  // the second a merged into the first; aWater moved into slot 2
  EXPECT_TRUE(SpritesEqual(m.Sprites[0], a));
  EXPECT_TRUE(SpritesEqual(m.Sprites[1], b));
  EXPECT_TRUE(SpritesEqual(m.Sprites[2], aWater));
  EXPECT_EQ(m.PassTable, (std::vector<uint8_t>{kPassLand, kPassWater, kPassWater}));
  EXPECT_EQ(m.Cells[2], 0);
  EXPECT_EQ(m.Cells[3], 2);
  EXPECT_EQ(m.Sprites[0].Number, static_cast<int32_t>(kMapCells - 2));  // usage count: cells 0, 2 and 4 on
}

TEST(OptimizeSprites, DropsUnusedSpritesAndKeepsAUsedUniqueTable) {
  std::vector<TSpriteTile> tiles = {MakeTestTile(1), MakeTestTile(2, 1), MakeTestTile(3, 2)};
  TKvoMap used = MapOf(tiles);
  ASSERT_EQ(OptimizeSprites(used, nullptr, nullptr), TOptimizeResult::Completed);
  ASSERT_EQ(used.SpriteCount, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SpritesEqual(used.Sprites[i], tiles[i]));

  TKvoMap unused = MapOf(tiles);
  // The cells that showed 0 now show 2. With sprite 0 unused, sprite 2 moves into its slot and
  // those cells go back to 0, while cell 1 keeps showing sprite 1.
  for (auto& c : unused.Cells)
    if (c == 0) c = 2;  // sprite 0 is unique but shown nowhere: the last sprite takes its slot
  ASSERT_EQ(OptimizeSprites(unused, nullptr, nullptr), TOptimizeResult::Completed);
  ASSERT_EQ(unused.SpriteCount, 2);
  EXPECT_TRUE(SpritesEqual(unused.Sprites[0], tiles[2]));
  EXPECT_EQ(unused.Cells[1], 1);
  EXPECT_EQ(unused.Cells[0], 0);
}

TEST(OptimizeSprites, StopBeforeTheFirstStepMergesOnlySpriteZero) {
  TSpriteTile a = MakeTestTile(1), b = MakeTestTile(2);
  TKvoMap m = MapOf({a, b, a, b});
  m.Cells[5] = 1;  // would be dropped by a full run if unused; here nothing is counted
  // The flag is up before the call. The second a still merges into sprite 0, and the last sprite,
  // the copy of b, moves from slot 3 into slot 2, so cell 3 changes from 3 to 2. No caption is
  // sent.
  std::atomic<bool> stop{true};
  TFlagProgress progress;
  EXPECT_EQ(OptimizeSprites(m, &progress, nullptr, &stop), TOptimizeResult::Stopped);
  ASSERT_EQ(m.SpriteCount, 3);  // the copy of b is still there
  EXPECT_TRUE(SpritesEqual(m.Sprites[2], b));
  EXPECT_EQ(m.Cells[2], 0);
  EXPECT_EQ(m.Cells[3], 2);
  EXPECT_EQ(progress.Updates, 0);
  // Number serves two purposes: during the merge it holds the pixel sum plus Pass, and only a
  // completed run replaces it with the usage count.
  EXPECT_EQ(m.Sprites[1].Number, SpriteByteSum(b) + b.Pass);  // content sums stay
}

TEST(OptimizeSprites, CaptionsStartAtZeroAndNeverRepeat) {
  TKvoMap m = MakeTestMap(250, 3);
  std::atomic<bool> never{false};
  TStopAtProgress progress(never, -1);
  ASSERT_EQ(OptimizeSprites(m, &progress, nullptr), TOptimizeResult::Completed);
  ASSERT_FALSE(progress.Captions.empty());
  EXPECT_EQ(progress.Captions.front(), "Optimize... 0 %");
  // The percentage ends at 99 even for a completed run.
  EXPECT_EQ(progress.Captions.back(), "Optimize... 99 %");
  for (size_t i = 1; i < progress.Captions.size(); ++i) EXPECT_NE(progress.Captions[i], progress.Captions[i - 1]);
}

TEST(OptimizeSprites, ReportsOnceForAllOutOfRangeCellsAndNotLoadedMaps) {
  TKvoMap m = MapOf({MakeTestTile(1), MakeTestTile(2)});
  // These 300 cells give a single message, and their value stays 9 instead of being mapped to a
  // sprite.
  for (int i = 100; i < 400; ++i) m.Cells[i] = 9;
  TRecordedMessages messages;
  ASSERT_EQ(OptimizeSprites(m, nullptr, &messages), TOptimizeResult::Completed);
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"Out of range. Something wrong in this map."});
  EXPECT_EQ(m.Cells[100], 9);
  EXPECT_EQ(m.SpriteCount, 2);

  TKvoMap empty;
  messages.Messages.clear();
  EXPECT_EQ(OptimizeSprites(empty, nullptr, &messages), TOptimizeResult::NotLoaded);
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"Map not loaded"});
}

}  // namespace
