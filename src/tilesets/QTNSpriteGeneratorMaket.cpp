// The maket pipeline: a 12 x 12 sketch refined through class grids of 24,
// 48, 96 and 192 cells a side into one composed tile, and the pictures of
// its levels.
#include <algorithm>
#include <cstring>

#include "platform/RunTimeRandom.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

enum : uint8_t { kCodeLand = 0, kCodeWater = 1, kCodeShore = 2, kCodeFirstRing = 3 };

// Whether the 3 x 3 block around the interior cell (x, y) holds at least
// need cells equal to value.
template <int N>
bool BlockHolds(const uint8_t (&level)[N][N], int x, int y, uint8_t value, int need) {
  int n = 0;
  for (int i = x - 1; i <= x + 1; ++i)
    for (int j = y - 1; j <= y + 1; ++j)
      if (level[i][j] == value) ++n;
  return n >= need;
}

// A cell equal to from whose block holds at least need cells equal to
// neighbour gets pick(); cells 1..N-2, first index in the outer loop. In
// place, decisions see the cells changed before them; otherwise every
// decision reads the level as it was before the pass.
template <int N, class Pick>
void MaketPass(uint8_t (&level)[N][N], bool inPlace, uint8_t from, int need, uint8_t neighbour, Pick pick) {
  static_assert(N >= 3);
  uint8_t before[N][N];
  std::memcpy(before, level, sizeof(before));
  const uint8_t (&source)[N][N] = inPlace ? level : before;
  for (int x = 1; x <= N - 2; ++x)
    for (int y = 1; y <= N - 2; ++y)
      if (source[x][y] == from && BlockHolds(source, x, y, neighbour, need)) level[x][y] = pick();
}

template <int N>
void Double(const uint8_t (&from)[N][N], uint8_t (&to)[2 * N][2 * N]) {
  for (int x = 0; x < 2 * N; ++x)
    for (int y = 0; y < 2 * N; ++y) to[x][y] = from[x / 2][y / 2];
}

struct TPassRule {
  uint8_t From, Need, Neighbour, To;
};

template <int N, size_t K>
void CopyPasses(uint8_t (&level)[N][N], const TPassRule (&rules)[K]) {
  for (const TPassRule& r : rules) MaketPass(level, false, r.From, r.Need, r.Neighbour, [&r] { return r.To; });
}

// [1] Land among at least five water cells becomes water (in place); the
// census of the central 4 x 4 gives Dominant (at 8 and 8, water wins).
void ErodeAndCensus(TSpriteGenerator& gen) {
  MaketPass12(gen, kCodeLand, 5, kCodeWater, kCodeWater);
  int land = 0, water = 0;
  for (int x = 4; x <= 7; ++x)
    for (int y = 4; y <= 7; ++y) {
      land += gen.Level12[x][y] == kCodeLand;
      water += gen.Level12[x][y] == kCodeWater;
    }
  gen.Dominant = 2;
  if (land >= 8) gen.Dominant = 0;
  if (water >= 8) gen.Dominant = 1;
}

// [5] Shore jitter and the rings of shallow water.
void JitterShore(TSpriteGenerator& gen) {
  MaketPass192(gen, kCodeLand, 1, kCodeShore, kCodeLand, kCodeShore);
  MaketPass192(gen, kCodeShore, 1, kCodeLand, kCodeShore, kCodeLand);
  MaketPass192(gen, kCodeShore, 1, kCodeWater, kCodeShore, kCodeWater);
  MaketPass192(gen, kCodeWater, 1, kCodeShore, kCodeShore, kCodeFirstRing);
  for (int k = 2; k <= 8; ++k)
    MaketPass192(gen, kCodeWater, 1, static_cast<uint8_t>(k), static_cast<uint8_t>(k + 1),
                 static_cast<uint8_t>(k + 2));
}

// Lays the pixels of the sprite's picture on the pixels of the work picture
// whose class is code (any class when code is negative).
void LaySprite(TSpriteGenerator& gen, const TSRCBitmap& sprite, int code, uint8_t (&work)[kTileSize][kTileSize]) {
  GenLoadSRCBitmap(gen, sprite, false);
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x)
      if (code < 0 || gen.Level192[64 + x][64 + y] == code) work[y][x] = gen.TileB.Pixels[y][x];
}

// [6] The central third of Level192 painted with the tileset's sprites into
// TileA's pixels; TileA's other bytes stay as they were before the stage.
void ComposeMaketTile(TSpriteGenerator& gen, const TTileset& ts) {
  uint8_t work[kTileSize][kTileSize] = {};
  const TSpriteTile before = gen.TileA;
  auto pick = [](const std::vector<TSRCBitmap>& list) -> const TSRCBitmap& {
    return list[static_cast<size_t>(RunTimeRandom(static_cast<int32_t>(list.size())))];
  };
  if (!ts.WaterList.empty()) LaySprite(gen, pick(ts.WaterList), -1, work);
  if (!ts.LandList.empty()) LaySprite(gen, pick(ts.LandList), kCodeLand, work);
  for (size_t i = 0; i < ts.BeachList.size() && kCodeShore + i <= 255; ++i)
    LaySprite(gen, ts.BeachList[i], static_cast<int>(kCodeShore + i), work);
  gen.TileA = before;
  std::memcpy(gen.TileA.Pixels, work, sizeof(work));
}

// The colour of a maket code.
uint32_t MaketColour(uint8_t code) {
  switch (code) {
    case kCodeLand: return RGBWord(0, 128, 0);
    case kCodeWater: return RGBWord(0, 255, 255);
    case kCodeShore: return RGBWord(128, 0, 0);
    case kCodeFirstRing: return RGBWord(0, 0, 255);
    default: return RGBWord(255, 255, 0);
  }
}

}  // namespace

void MaketPass12(TSpriteGenerator& gen, uint8_t from, int need, uint8_t neighbour, uint8_t to) {
  MaketPass(gen.Level12, true, from, need, neighbour, [to] { return to; });
}

void MaketPass24(TSpriteGenerator& gen, uint8_t from, int need, uint8_t neighbour, uint8_t to) {
  MaketPass(gen.Level24, false, from, need, neighbour, [to] { return to; });
}

void MaketPass48(TSpriteGenerator& gen, uint8_t from, int need, uint8_t neighbour, uint8_t to) {
  MaketPass(gen.Level48, false, from, need, neighbour, [to] { return to; });
}

void MaketPass96(TSpriteGenerator& gen, uint8_t from, int need, uint8_t neighbour, uint8_t to) {
  MaketPass(gen.Level96, false, from, need, neighbour, [to] { return to; });
}

void MaketPass192(TSpriteGenerator& gen, uint8_t from, int need, uint8_t neighbour, uint8_t a, uint8_t b) {
  MaketPass(gen.Level192, false, from, need, neighbour, [a, b] { return RunTimeRandom(2) == 0 ? a : b; });
}

void GenerateFromMaket(TSpriteGenerator& gen, const TTilesetCollection* tilesets, uint8_t stopStage,
                       uint8_t startStage, std::optional<uint64_t> seed) {
  const TTileset* ts = CoastTileset(tilesets);
  if (seed) SeedRunTimeRandom(*seed);
  else RandomizeRunTimeRandom();
  if (startStage < 1 || startStage > 6) {
    std::memcpy(gen.Level12, gen.Maket, sizeof(gen.Level12));
    startStage = 1;
  }
  // Each stage falls through into the next; the stops lie where they lie in
  // the sequence, so a later entry passes over the earlier stops.
  switch (startStage) {
    case 1:
      ErodeAndCensus(gen);
      if (stopStage <= 1) return;
      Double(gen.Level12, gen.Level24);
      if (stopStage <= 2) return;
      [[fallthrough]];
    case 2:
      CopyPasses(gen.Level24, {TPassRule{1, 5, 0, 0}, {0, 1, 1, 1}, {0, 1, 1, 2}});
      Double(gen.Level24, gen.Level48);
      CopyPasses(gen.Level48, {TPassRule{0, 5, 1, 1}, {0, 1, 1, 1}, {2, 4, 1, 1}, {2, 4, 1, 1}, {1, 5, 2, 2},
                               {2, 5, 0, 0}, {0, 5, 2, 2}});
      [[fallthrough]];
    case 3:
      if (stopStage <= 3) return;
      Double(gen.Level48, gen.Level96);
      [[fallthrough]];
    case 4:
      CopyPasses(gen.Level96, {TPassRule{2, 5, 1, 1}, {1, 5, 2, 2}, {2, 5, 0, 0}, {0, 5, 2, 2}, {2, 2, 1, 1}});
      if (stopStage <= 5) return;
      Double(gen.Level96, gen.Level192);
      [[fallthrough]];
    case 5:
      JitterShore(gen);
      if (stopStage <= 6) return;
      [[fallthrough]];
    case 6:
      if (ts) ComposeMaketTile(gen, *ts);
  }
}

TBitmapRGB DrawMaketLevel(const TSpriteGenerator& gen, int level, int width, int height) {
  TBitmapRGB bmp;
  if (width <= 0 || height <= 0) return bmp;
  bmp.Resize(width, height, MaketColour(kCodeWater));
  if (level < 0 || level > 5) return bmp;
  const int n = level == 0 ? kMaketSize : 4 << (level - 1);  // cells a side of the window
  const int first = level == 0 ? 0 : n;                      // the central third starts one window in
  auto code = [&](int a, int b) -> uint8_t {
    switch (level) {
      case 0: return gen.Maket[a][b];
      case 1: return gen.Level12[first + a][first + b];
      case 2: return gen.Level24[first + a][first + b];
      case 3: return gen.Level48[first + a][first + b];
      case 4: return gen.Level96[first + a][first + b];
      default: return gen.Level192[first + a][first + b];
    }
  };
  auto edge = [](int64_t size, int k, int cells) { return static_cast<int>(size * k / cells); };
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      const uint32_t colour = MaketColour(code(a, b));
      for (int y = edge(height, b, n); y < edge(height, b + 1, n); ++y)
        for (int x = edge(width, a, n); x < edge(width, a + 1, n); ++x) bmp.At(x, y) = colour;
    }
  if (level > 3) return bmp;
  for (int k = 0; k < n; ++k) {
    const uint32_t colour = level == 0 && (k == 4 || k == 8) ? RGBWord(0, 0, 255) : RGBWord(0, 0, 0);
    const int y = edge(height - 1, k, n);
    for (int x = 0; x < width; ++x) bmp.At(x, y) = colour;
    const int x = edge(width - 1, k, n);
    for (int yy = 0; yy < height; ++yy) bmp.At(x, yy) = colour;
  }
  return bmp;
}
