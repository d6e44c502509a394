// The coast tile generator: class neighbourhood -> class mask -> composed,
// shaded tile.
#include <algorithm>
#include <cstring>

#include "platform/RunTimeRandom.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// Input classes of the neighbourhood and the cell grid.
enum : uint8_t { kInLand = 0, kInDeep = 1, kInShore = 2, kInShallow = 3, kInLandByShore = 50 };
// Work codes.
enum : uint8_t { kMarkA = 20, kMarkB = 30, kShoreByRings = 49, kLandUnassigned = 90 };

constexpr int kLastCode = 255;

// A square grid of codes, first index the column, with the number of cells
// of every code (a pass that cannot change a cell is skipped whole).
template <int N>
struct TCodeGrid {
  uint8_t C[N][N];
  int32_t Count[256];

  void Recount() {
    std::fill(std::begin(Count), std::end(Count), 0);
    for (const auto& column : C) {
      for (uint8_t c : column) ++Count[c];
    }
  }

  void Set(int x, int y, uint8_t value) {
    --Count[C[x][y]];
    ++Count[value];
    C[x][y] = value;
  }

  // Whether the 3 x 3 block around (x, y), cut at the edge, holds at least
  // need cells equal to value.
  bool HasAround(int x, int y, uint8_t value, int need) const {
    int n = 0;
    for (int i = std::max(x - 1, 0); i <= std::min(x + 1, N - 1); ++i) {
      const uint8_t* column = C[i];
      for (int j = std::max(y - 1, 0); j <= std::min(y + 1, N - 1); ++j) {
        if (column[j] == value && ++n >= need) return true;
      }
    }
    return false;
  }

  // A cell equal to from whose 3 x 3 block (cut at the edge) holds at least
  // need cells equal to neighbour becomes b when Random(100) < pct, else a
  // (drawn only with draw). need 0: every cell equal to from. In place.
  void Grow(int from, int need, int neighbour, int a, int b, int pct, bool draw) {
    if (std::max({from, neighbour, a, b}) > kLastCode) return;  // no such code in a byte grid
    if (Count[from] == 0 || (need > 0 && Count[neighbour] == 0)) return;  // no cell qualifies
    if (need > 0 && from != neighbour && a != neighbour && b != neighbour) {
      GrowBesideFixedNeighbours(from, need, neighbour, a, b, pct, draw);
      return;
    }
    // A change touches only the visited cell, so the cells equal to from
    // that lie ahead are the ones counted before the pass less those visited.
    int ahead = Count[from];
    for (int x = 0; x < N && ahead > 0; ++x) {
      for (int y = 0; y < N; ++y) {
        if (C[x][y] != from) continue;
        --ahead;
        if (need > 0 && !HasAround(x, y, static_cast<uint8_t>(neighbour), need)) continue;
        Set(x, y, static_cast<uint8_t>(draw && RunTimeRandom(100) < pct ? b : a));
      }
    }
  }

  // Grow when no change of the pass makes or removes a neighbour cell: then
  // whether a cell qualifies follows from the grid as it was before the pass,
  // so the blocks are counted once from the neighbour cells, and cells are
  // still visited (and draw) in the same order.
  void GrowBesideFixedNeighbours(int from, int need, int neighbour, int a, int b, int pct, bool draw) {
    static thread_local uint8_t around[N][N];
    std::memset(around, 0, sizeof(around));
    int firstX = N, lastX = -1, found = 0;
    for (int x = 0; x < N && found < Count[neighbour]; ++x) {
      for (int y = 0; y < N; ++y) {
        if (C[x][y] != neighbour) continue;
        ++found;
        firstX = std::min(firstX, x), lastX = x;
        for (int i = std::max(x - 1, 0); i <= std::min(x + 1, N - 1); ++i) {
          for (int j = std::max(y - 1, 0); j <= std::min(y + 1, N - 1); ++j) ++around[i][j];
        }
      }
    }
    for (int x = std::max(firstX - 1, 0); x <= std::min(lastX + 1, N - 1); ++x) {
      for (int y = 0; y < N; ++y) {
        if (C[x][y] != from || around[x][y] < need) continue;
        Set(x, y, static_cast<uint8_t>(draw && RunTimeRandom(100) < pct ? b : a));
      }
    }
  }

  void Replace(uint8_t x, uint8_t y) {
    if (Count[x] == 0 || x == y) return;
    for (auto& column : C) std::replace(std::begin(column), std::end(column), x, y);
    Count[y] += Count[x];
    Count[x] = 0;
  }
};

using TGrid64 = TCodeGrid<64>;
using TGrid128 = TCodeGrid<128>;

void CoastGrowCoarse(TGrid64& g, int from, int need, int neighbour, int a) {
  g.Grow(from, need, neighbour, a, a, 0, false);
}

void CoastGrowFine(TGrid128& g, int from, int need, int neighbour, int a, int b, int pct) {
  g.Grow(from, need, neighbour, a, b, pct, true);
}

void CoastReplace(TGrid128& g, uint8_t x, uint8_t y) { g.Replace(x, y); }

struct TCensus {
  int Land = 0, Water = 0, Coast = 0;
};

TCensus CellCensus(const TSpriteGenerator& gen, const TCoastRules& rules) {
  TCensus n;
  for (const auto& row : gen.CellGrid) {
    for (uint8_t c : row) {
      n.Land += c == kInLand || (rules.ShoreCountsAsLand && c == kInShore);
      n.Water += c == kInDeep || c == kInShallow;
      n.Coast += !rules.ShoreCountsAsLand && c == kInShore;
    }
  }
  return n;
}

void AddFineCensus(const TGrid128& g, TCensus& n) {
  for (int x = 32; x <= 95; ++x) {
    for (int y = 32; y <= 95; ++y) {
      uint8_t c = g.C[x][y];
      n.Land += c == 0 || c == 9;
      n.Water += c == 1;
      n.Coast += c >= 2;
    }
  }
}

void SpreadToFine(const TSpriteGenerator& gen, TGrid128& g128) {
  TGrid64 g64;
  for (int a = 0; a < 32; ++a) {
    for (int b = 0; b < 32; ++b) {
      uint8_t c = gen.Neighbourhood[a][b];
      g64.C[2 * a][2 * b] = g64.C[2 * a + 1][2 * b] = g64.C[2 * a][2 * b + 1] = g64.C[2 * a + 1][2 * b + 1] = c;
    }
  }
  g64.Recount();
  CoastGrowCoarse(g64, kInShore, 5, kInLand, kInLand);
  CoastGrowCoarse(g64, kInShore, 5, kInLandByShore, kInLandByShore);
  CoastGrowCoarse(g64, kInShallow, 5, kInShore, kInShore);
  CoastGrowCoarse(g64, kInShallow, 5, kInDeep, kInDeep);
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      uint8_t c = g64.C[a][b];
      g128.C[2 * a][2 * b] = g128.C[2 * a + 1][2 * b] = g128.C[2 * a][2 * b + 1] = g128.C[2 * a + 1][2 * b + 1] = c;
    }
  }
  g128.Recount();
}

// Roughens the coast line at the fine resolution.
void RoughenCoast(TGrid128& g) {
  CoastGrowFine(g, kInShore, 5, kInLand, kInLand, kInLand, 50);
  CoastGrowFine(g, kInShallow, 5, kInShore, kInShore, kInShore, 50);
  CoastGrowFine(g, kInShallow, 5, kInDeep, kInDeep, kInDeep, 50);
  for (int pass = 0; pass < 2; ++pass) {
    CoastGrowFine(g, kInShore, 1, kInShallow, kMarkA, kMarkB, 50);
    CoastReplace(g, kMarkB, kInShallow);
    CoastReplace(g, kMarkA, kInShore);
  }
}

// Rings 3..15 of shallow water counted outward from the shore.
void GrowWaterRings(TGrid128& g) {
  CoastReplace(g, kInShallow, kMarkA);
  for (int k = 3; k <= 15; ++k) CoastGrowFine(g, kMarkA, 2, k - 1, k, k, 50);
  for (int k = 3; k <= 11; ++k) CoastGrowFine(g, k, 0, k, k, k + 1, 50);
}

// Without band sprites the shore fades into land over about twenty rings.
void FadeShoreIntoLand(TGrid128& g) {
  for (int k = 50; k <= 70; ++k) CoastGrowFine(g, kLandUnassigned, 2, k - 1, k, k, 50);
  for (int k = 49; k <= 51; ++k) CoastGrowFine(g, k, 0, k, kInShore, kInShore, 50);
  for (int k = 3; k <= 29; ++k) CoastGrowFine(g, 49 + k, 0, 49 + k, kInShore, kInLand, 5 * k + 10);
}

// One land ring per BandA sprite, then BandB rings beside them that turn
// into land more often the farther they are.
void GrowBands(TGrid128& g, const TTileset& ts) {
  // Rings past code 255 do not exist: the loops stop there.
  const int lastA = 50 + std::min(ts.BandAHigh, kLastCode - 50);
  const int lastB = 100 + std::min(ts.BandBHigh, kLastCode - 100);
  for (int k = 50; k <= lastA; ++k) CoastGrowFine(g, kLandUnassigned, 2, k - 1, k, k, 50);
  if (ts.BandBHigh < 0) return;
  for (int k = 50; k <= lastA; ++k) CoastGrowFine(g, kLandUnassigned, 2, k, 100, 100, 50);
  for (int k = 101; k <= lastB; ++k) CoastGrowFine(g, kLandUnassigned, 2, k - 1, k, k, 50);
  for (int i = 0; i <= lastB - 100; ++i) CoastGrowFine(g, 100 + i, 0, 100 + i, 100 + i, kInLand, 5 * i + 10);
}

void GrowLandSide(TGrid128& g, const TTileset& ts) {
  CoastReplace(g, kInLand, kInLandByShore);
  for (int k = 3; k <= 5; ++k) CoastGrowFine(g, kInShore, 1, k, kShoreByRings, kShoreByRings, 50);
  CoastReplace(g, kInShore, kLandUnassigned);
  CoastReplace(g, kInLandByShore, kLandUnassigned);
  if (ts.BandAHigh < 0 && ts.BandBHigh < 0) {
    FadeShoreIntoLand(g);
  } else {
    GrowBands(g, ts);
  }
  CoastReplace(g, kLandUnassigned, kInLand);
  CoastReplace(g, kShoreByRings, ts.BandAHigh < 0 ? uint8_t{kInShore} : kMaskBandAFirst);
}

uint8_t MixedContent(const TCensus& n) {
  if (n.Land == 0 && n.Coast == 0) return 1;
  if (n.Water == 0 && n.Coast == 0) return 0;
  return 2;
}

}  // namespace

PTileset CoastTilesetEntry(const TTilesetCollection* tilesets) {
  if (tilesets == nullptr) return nullptr;
  if (tilesets->Current == nullptr) return tilesets->Items.empty() ? nullptr : tilesets->Items.front();
  for (const PTileset& item : tilesets->Items)
    if (item.get() == tilesets->Current) return item;
  // A current tileset the collection does not own: shared without an owner.
  return PTileset(PTileset(), tilesets->Current);
}

const TTileset* CoastTileset(const TTilesetCollection* tilesets) { return CoastTilesetEntry(tilesets).get(); }

void GenerateCoastTile(TSpriteGenerator& gen, const TTileset& ts, const TCoastRules& rules) {
  TGrid128 g;
  SpreadToFine(gen, g);
  TCensus n = CellCensus(gen, rules);
  gen.Dominant = 2;
  if (n.Water > rules.WaterOver) gen.Dominant = 1;
  if (n.Land > rules.LandOver) gen.Dominant = 0;
  RoughenCoast(g);
  AddFineCensus(g, n);
  uint8_t content = MixedContent(n);
  if (n.Coast > 0) GrowWaterRings(g);
  if (n.Land > 0 || n.Coast > 0) GrowLandSide(g, ts);
  for (int r = 0; r < kTileSize; ++r) {
    for (int c = 0; c < kTileSize; ++c) gen.ClassMask.Pixels[r][c] = g.C[31 + c][31 + r];
  }
  ComposeWithRelief(ts, gen.ClassMask, gen.Relief, 0, 0, gen.TileA, rules.Noise);
  gen.TileA.Content = content;
  gen.ClassMask.Spare = 1;
  gen.ClassMask.Pass = gen.Dominant;
  gen.ClassMask.Animate = gen.TileA.Animate;
  gen.ClassMask.Content = content;
  gen.TileA.Pass = gen.Dominant;
}

void MakeCoastTile(const TTileset& ts, const uint8_t* classes, uint8_t mode, uint8_t fillColor, uint8_t* pixels) {
  PSpriteGenerator gen = NewSpriteGenerator();
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) gen->CellGrid[r][c] = classes[(8 + r) * 32 + 8 + c];
  }
  std::memcpy(gen->Neighbourhood, classes, sizeof(gen->Neighbourhood));
  GenerateCoastTile(*gen, ts);
  if (mode == 0) {
    std::memcpy(pixels, gen->TileA.Pixels, kTilePixels);
  } else if (mode == kMakeCoastMaskMode) {
    std::memcpy(pixels, gen->ClassMask.Pixels, kTilePixels);
  } else {
    ComposeTilePixels(ts, &gen->ClassMask.Pixels[0][0], mode, fillColor, pixels);
  }
}
