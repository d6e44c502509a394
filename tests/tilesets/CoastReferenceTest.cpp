// The coast generator's passes against a literal reference version: plain
// nested loops over the work grids, every pass over every cell, exactly as
// the algorithm is stated. Both draw from the thread's run-time generator, so
// with one seed they must give the same class mask, dominant class and content.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/RunTimeRandom.h"
#include "tilesets/ComposeFixtures.h"
#include "tilesets/QTNSpriteGenerator.h"

using namespace fixtures;

namespace reference {

// Work grids at two and four times the 32 x 32 neighbourhood. Generate refills both before reading
// them, so nothing carries over between calls, but two calls must not run at once.
uint8_t G64[64][64];
uint8_t G128[128][128];

// Counts matches in the 3 x 3 square round (x, y), centre included. Squares past the edge add
// nothing, so a corner sees four cells at most.
template <int N>
int Count(uint8_t (&g)[N][N], int x, int y, int value) {
  int n = 0;
  for (int i = x - 1; i <= x + 1; ++i) {
    for (int j = y - 1; j <= y + 1; ++j) {
      if (i >= 0 && i < N && j >= 0 && j < N && g[i][j] == value) ++n;
    }
  }
  return n;
}

// Changes the grid while scanning it, so a cell turned earlier counts for its later neighbours.
// The scan order is part of the result.
void CoastGrowCoarse(int from, int need, int neighbour, int a) {
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 64; ++y) {
      if (G64[x][y] == from && Count(G64, x, y, neighbour) >= need) G64[x][y] = static_cast<uint8_t>(a);
    }
  }
}

// Draws one number for each cell that qualifies, even when a equals b, and none for the others.
// Skipping a needless draw would shift the random sequence for the passes that follow. A need of 0
// takes every cell of class from.
void CoastGrowFine(int from, int need, int neighbour, int a, int b, int pct) {
  // Larger codes would wrap in a grid byte. With 220 band A sprites the ring codes run past 255,
  // and those passes end here without drawing.
  if (from > 255 || neighbour > 255 || a > 255 || b > 255) return;
  for (int x = 0; x < 128; ++x) {
    for (int y = 0; y < 128; ++y) {
      if (G128[x][y] == from && (need == 0 || Count(G128, x, y, neighbour) >= need)) {
        G128[x][y] = static_cast<uint8_t>(RunTimeRandom(100) < pct ? b : a);
      }
    }
  }
}

void CoastReplace(int x, int y) {
  for (auto& column : G128) {
    for (uint8_t& c : column) {
      if (c == x) c = static_cast<uint8_t>(y);
    }
  }
}

struct TOut {
  uint8_t Mask[64][64];
  uint8_t Dominant;
  uint8_t Content;
};

// Doubles the classes to 64 x 64 and smooths them, doubles again to 128 x 128, grows rings at
// random and cuts the mask from the middle. Each pass reads codes left by earlier ones, so their
// order matters.
TOut Generate(const TSpriteGenerator& gen, const TTileset& ts, const TCoastRules& rules) {
  for (int a = 0; a < 32; ++a) {
    for (int b = 0; b < 32; ++b) {
      for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) G64[2 * a + i][2 * b + j] = gen.Neighbourhood[a][b];
      }
    }
  }
  CoastGrowCoarse(2, 5, 0, 0);
  CoastGrowCoarse(2, 5, 50, 50);
  CoastGrowCoarse(3, 5, 2, 2);
  CoastGrowCoarse(3, 5, 1, 1);
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) G128[2 * a + i][2 * b + j] = G64[a][b];
      }
    }
  }
  int land = 0, water = 0, coast = 0;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      uint8_t v = gen.CellGrid[r][c];
      if (v == 0) ++land;
      if (v == 1 || v == 3) ++water;
      if (v == 2) {
        if (rules.ShoreCountsAsLand) {
          ++land;
        } else {
          ++coast;
        }
      }
    }
  }
  TOut out{};
  out.Dominant = 2;
  if (water > rules.WaterOver) out.Dominant = 1;
  // Tested last, so land wins when both counts exceed their limits.
  if (land > rules.LandOver) out.Dominant = 0;
  CoastGrowFine(2, 5, 0, 0, 0, 50);
  CoastGrowFine(3, 5, 2, 2, 2, 50);
  CoastGrowFine(3, 5, 1, 1, 1, 50);
  for (int pass = 0; pass < 2; ++pass) {
    // Shore touching water 3 becomes 20 or 30 by chance, and is renamed to shore or water after
    // the scan. The temporary codes keep a fresh water cell from spreading further within the same
    // scan.
    CoastGrowFine(2, 1, 3, 20, 30, 50);
    CoastReplace(30, 3);
    CoastReplace(20, 2);
  }
  // Adds the middle 64 x 64 cells to the counts already taken from CellGrid. A pure land or water
  // Content therefore needs both to agree.
  for (int x = 32; x <= 95; ++x) {
    for (int y = 32; y <= 95; ++y) {
      uint8_t v = G128[x][y];
      if (v == 0 || v == 9) ++land;
      if (v == 1) ++water;
      if (v >= 2) ++coast;
    }
  }
  out.Content = 2;
  if (land == 0 && coast == 0) out.Content = 1;
  if (water == 0 && coast == 0) out.Content = 0;
  if (coast > 0) {
    // Water not yet reached is marked 20. Ring k grows from ring k - 1, beginning at shore 2, and
    // what stays unreached keeps 20.
    CoastReplace(3, 20);
    for (int k = 3; k <= 15; ++k) CoastGrowFine(20, 2, k - 1, k, k, 50);
    // Roughens the borders between rings. As k rises, one cell can move on repeatedly, from 3 as
    // far as 12.
    for (int k = 3; k <= 11; ++k) CoastGrowFine(k, 0, k, k, k + 1, 50);
  }
  if (land > 0 || coast > 0) {
    CoastReplace(0, 50);
    // Shore touching water rings 3 to 5 becomes 49, the start line of the inland rings. The
    // remaining shore and the land then merge into 90, the ground not yet reached.
    for (int k = 3; k <= 5; ++k) CoastGrowFine(2, 1, k, 49, 49, 50);
    CoastReplace(2, 90);
    CoastReplace(50, 90);
    if (ts.BandAHigh < 0 && ts.BandBHigh < 0) {
      for (int k = 50; k <= 70; ++k) CoastGrowFine(90, 2, k - 1, k, k, 50);
      for (int k = 49; k <= 51; ++k) CoastGrowFine(k, 0, k, 2, 2, 50);
      // Beach thins out inland: code 52 turns to land on 25 draws in 100, and from code 67 on the
      // chance is full.
      for (int k = 3; k <= 29; ++k) CoastGrowFine(49 + k, 0, 49 + k, 2, 0, 5 * k + 10);
    } else {
      if (ts.BandAHigh >= 0) {
        for (int k = 50; k <= 50 + ts.BandAHigh; ++k) CoastGrowFine(90, 2, k - 1, k, k, 50);
      }
      if (ts.BandBHigh >= 0) {
        // Band B starts beside band A rings. Without band A this loop is empty, so no 100 appears
        // and the next loop has nothing to grow from.
        for (int k = 50; k <= 50 + ts.BandAHigh; ++k) CoastGrowFine(90, 2, k, 100, 100, 50);
        for (int k = 101; k <= 100 + ts.BandBHigh; ++k) CoastGrowFine(90, 2, k - 1, k, k, 50);
        for (int i = 0; i <= ts.BandBHigh; ++i) CoastGrowFine(100 + i, 0, 100 + i, 100 + i, 0, 5 * i + 10);
      }
    }
    CoastReplace(90, 0);
    if (ts.BandAHigh < 0) {
      CoastReplace(49, 2);
    } else {
      CoastReplace(49, 50);
    }
  }
  for (int r = 0; r < 64; ++r) {
    // Swaps the axes and starts at 31, one cell before the census window, so edge codes may belong
    // to cells that were not counted.
    for (int c = 0; c < 64; ++c) out.Mask[r][c] = G128[31 + c][31 + r];
  }
  return out;
}

}  // namespace reference

namespace {

// The neighbourhood of tile (tx, ty) of a 6 x 5 tile patch holding one large
// island with a wavy rim.
void IslandWindow(TSpriteGenerator& gen, int tx, int ty) {
  const int fw = 6 * 16 + 32, fh = 5 * 16 + 32;
  for (int a = 0; a < 32; ++a) {
    for (int b = 0; b < 32; ++b) {
      int x = tx * 16 + 8 + a, y = ty * 16 + 8 + b;
      // An ellipse with half-axes of 40 and 28 cells; r is 1 on its rim before the waves are
      // added.
      double dx = (x - fw / 2.0) / 40.0, dy = (y - fh / 2.0) / 28.0;
      double r = std::sqrt(dx * dx + dy * dy) + 0.12 * std::sin(x * 0.21) * std::cos(y * 0.17);
      gen.Neighbourhood[a][b] = CoastClass(static_cast<int>((r - 1.0) * 30));
    }
  }
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) gen.CellGrid[r][c] = gen.Neighbourhood[8 + r][8 + c];
  }
}

TEST(CoastTileReference, SameMasksAsTheLiteralPasses) {
  // Covers no bands, band A alone, both, band B alone, and ring codes too large for a byte.
  const TListSizes tilesets[] = {{1, 1, 4, 0, 0}, {1, 1, 6, 2, 0}, {1, 1, 8, 3, 4}, {1, 1, 2, 0, 3}, {1, 1, 3, 220, 0}};
  int compared = 0;
  for (const auto& sizes : tilesets) {
    PTileset ts = UniformTileset(sizes);
    for (int run = 0; run < 24; ++run) {
      SCOPED_TRACE("bandA " + std::to_string(sizes.BandA) + " bandB " + std::to_string(sizes.BandB) + " run " +
                   std::to_string(run));
      PSpriteGenerator gen = NewSpriteGenerator();
      SeedRunTimeRandom(500 + static_cast<uint64_t>(run));
      // Runs 0 to 2 use plain shapes, 3 to 11 island tiles and the rest random blobs. Run 7 is
      // island tile (1, 1).
      if (run < 3) {
        FillNeighbourhood(*gen, run == 0 ? StraightCoastAt : (run == 1 ? CornerCoastAt : BandAt));
      } else if (run < 12) {
        IslandWindow(*gen, (run - 3) % 3, (run - 3) / 3);
      } else {
        RandomBlobs(*gen);
      }
      const TCoastRules& rules = run % 2 ? kDorwickCoastRules : kKelvaneCoastRules;
      uint64_t seed = 900 + static_cast<uint64_t>(run);
      // Both sides start from the same random state. The reference takes the generator as const,
      // so the second call sees unchanged input.
      SeedRunTimeRandom(seed);
      reference::TOut expected = reference::Generate(*gen, *ts, rules);
      SeedRunTimeRandom(seed);
      GenerateCoastTile(*gen, *ts, rules);
      ASSERT_EQ(std::memcmp(gen->ClassMask.Pixels, expected.Mask, kTilePixels), 0);
      ASSERT_EQ(gen->Dominant, expected.Dominant);
      ASSERT_EQ(gen->TileA.Content, expected.Content);
      ++compared;
    }
  }
  EXPECT_EQ(compared, 120);
}

}  // namespace
