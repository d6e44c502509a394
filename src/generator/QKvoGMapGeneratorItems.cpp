// Coast bands, the low-quality rebuild, tile keys and tile items (stage 2).
#include <algorithm>
#include <cstring>

#include "generator/QKvoGMapGenerator.h"
#include "platform/Messages.h"
#include "platform/RunTimeRandom.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

constexpr int32_t kSub = 16;  // subcells per cell at the fine scale

// 16 x 16 block of one cell of the low-quality rebuild, [a][b].
using TBlock = uint8_t[kSub][kSub];

// The first index a runs along x and b along y; both ends of the range are written.
void FillColumns(TBlock& blk, int32_t a0, int32_t a1, uint8_t v) {
  for (int32_t a = a0; a <= a1; ++a)
    for (int32_t b = 0; b < kSub; ++b) blk[a][b] = v;
}

void FillRows(TBlock& blk, int32_t b0, int32_t b1, uint8_t v) {
  for (int32_t a = 0; a < kSub; ++a)
    for (int32_t b = b0; b <= b1; ++b) blk[a][b] = v;
}

// Only b is clipped to the block, so a must already be 0 .. 15. A range with b0 above b1 writes
// nothing.
void SetRange(TBlock& blk, int32_t a, int32_t b0, int32_t b1, uint8_t v) {
  for (int32_t b = std::max(b0, 0); b <= std::min(b1, kSub - 1); ++b) blk[a][b] = v;
}

// The centre square a, b = 5 .. 10 becomes water or land by one run-time draw.
void CentreTrim(const TMapGenerator& gen, TBlock& blk) {
  // Leaves before the draw, so very low quality uses up no random number here.
  if (gen.ActiveOptions().VeryLowQuality) return;
  uint8_t v = RunTimeRandom(2) == 0 ? kSketchWater : kSketchLand;
  for (int32_t a = 5; a <= 10; ++a)
    for (int32_t b = 5; b <= 10; ++b) blk[a][b] = v;
}

// Expects blk filled with land and all eight neighbours inside c. Each side that faces water loses
// a strip 6 subcells wide, and where the diagonal neighbour is land a triangle of land is put
// back. The sides run right, left, top, bottom, and a later strip overwrites what earlier ones
// drew where they cross.
void ShapeLandBlock(const TMapGenerator& gen, const TGeneratorGrid& c, int32_t x, int32_t y, TBlock& blk) {
  auto n = [&](int32_t dx, int32_t dy) { return c.At(x + dx, y + dy); };
  auto land = [&](int32_t dx, int32_t dy) { return n(dx, dy) == kSketchLand; };
  if (n(+1, 0) == kSketchWater) {
    FillColumns(blk, 10, 15, kSketchWater);
    // At k = 0 column 10 gets land in rows 0 .. 5, at k = 5 column 15 gets only row 0, which
    // leaves a slanted coast instead of a square step.
    if (land(+1, -1))
      for (int32_t k = 0; k <= 5; ++k) SetRange(blk, 10 + k, 0, 5 - k, kSketchLand);
    if (land(+1, +1))
      for (int32_t k = 0; k <= 5; ++k) SetRange(blk, 10 + k, 10 + k, 15, kSketchLand);
    // The centre shares column 10 with the strip, so it has to follow the fill. Each water side
    // draws again, and the last draw decides the centre.
    CentreTrim(gen, blk);
  }
  if (n(-1, 0) == kSketchWater) {
    FillColumns(blk, 0, 5, kSketchWater);
    if (land(-1, -1))
      for (int32_t k = 0; k <= 5; ++k) SetRange(blk, k, 0, k, kSketchLand);
    if (land(-1, +1))
      for (int32_t k = 0; k <= 5; ++k) SetRange(blk, k, 15 - k, 15, kSketchLand);
    CentreTrim(gen, blk);
  }
  if (n(0, -1) == kSketchWater) {
    // This fill crosses the full width and wipes corner triangles set by the left and right sides;
    // the two checks below put back land in the shape that suits the top side.
    FillRows(blk, 0, 5, kSketchWater);
    if (land(-1, -1))
      for (int32_t k = 0; k <= 5; ++k) SetRange(blk, k, k, 5, kSketchLand);
    if (land(+1, -1))
      for (int32_t k = 0; k <= 5; ++k) SetRange(blk, 10 + k, 5 - k, 5, kSketchLand);
    CentreTrim(gen, blk);
  }
  if (n(0, +1) == kSketchWater) {
    FillRows(blk, 10, 15, kSketchWater);
    if (land(-1, +1))
      for (int32_t k = 0; k <= 5; ++k) SetRange(blk, k, 10, 15 - k, kSketchLand);
    if (land(+1, +1))
      for (int32_t k = 0; k <= 5; ++k) SetRange(blk, 10 + k, 10, 10 + k, kSketchLand);
    CentreTrim(gen, blk);
  }
}

uint8_t SpriteColor(const TSRCBitmap& s) {
  // Raw sprites give their pixel at [32][32]. Others give their second colour, the first if there
  // is only one, and 0 without colours.
  if (s.Kind == kSpriteRaw) return s.Tile.Pixels[32][32];
  return s.Colors.size() > 1 ? s.Colors[1] : (s.Colors.empty() ? 0 : s.Colors[0]);
}

// Hash of exactly the parts FindItem compares.
uint64_t KeyHash(const TTileKey& key) {
  uint64_t h = 0xcbf29ce484222325ull ^ static_cast<uint32_t>(key.Sum);
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
  for (int i = 0; i < 256; i += 8) {
    uint64_t v;
    std::memcpy(&v, key.Codes + i, 8);
    mix(v);
  }
  // Relief rows are 18 bytes long, but only the first 16 bytes of the first 16 rows are mixed, the
  // same bytes KeysMatch compares. If the two methods differed, equal keys could fall into
  // different buckets and FindItem would miss them.
  for (int b = 0; b < 16; ++b) {
    uint64_t v0, v1;
    std::memcpy(&v0, key.Relief + b * 18, 8);
    std::memcpy(&v1, key.Relief + b * 18 + 8, 8);
    mix(v0);
    mix(v1);
  }
  return h;
}

bool KeysMatch(const TTileKey& a, const TTileKey& b) {
  // Sum is the cheap test and goes first. It also counts the relief bytes that the row loop below
  // skips, so a difference there that changes the total still separates two keys.
  if (a.Sum != b.Sum || std::memcmp(a.Codes, b.Codes, 256) != 0) return false;
  for (int r = 0; r < 16; ++r)
    if (std::memcmp(a.Relief + r * 18, b.Relief + r * 18, 16) != 0) return false;
  return true;
}

}  // namespace

int32_t AppendItem(TMapGenerator& gen, genmapitem&& item) {
  // The hash is taken before the item is moved into the list.
  uint64_t h = KeyHash(item.Key);
  gen.Items.push_back(std::move(item));
  // ItemUses runs parallel to Items. It starts at 0 and FindItem raises it, so it counts reuses
  // and not the first use.
  gen.ItemUses.push_back(0);
  gen.ItemHigh = static_cast<int32_t>(gen.Items.size()) - 1;
  gen.ItemCapacityHigh = static_cast<int32_t>(gen.Items.capacity()) - 1;
  // Different keys may share a hash, so each bucket holds a list of item indices.
  gen.ItemIndex[h].push_back(gen.ItemHigh);
  return gen.ItemHigh;
}

void ExpandCoarseMap(TMapGenerator& gen, const TGeneratorGrid& coarse) {
  TGeneratorGrid& s = gen.SketchGrid;
  for (int32_t x = 1; x <= gen.Width; ++x)
    for (int32_t y = 1; y <= gen.Height; ++y) {
      // Testing two opposite corners covers the whole 3 x 3 neighbourhood that ShapeLandBlock
      // reads.
      if (!coarse.Inside(x + 1, y + 1) || !coarse.Inside(x - 1, y - 1)) continue;
      uint8_t code = coarse.At(x, y);
      // Cells with any other code leave their part of the sketch unchanged.
      if (code != kSketchLand && code != kSketchWater) continue;
      TBlock blk;
      // The block must be filled first, as ShapeLandBlock changes only parts of it. Water cells
      // stay flat.
      std::memset(blk, code, sizeof blk);
      if (code == kSketchLand) ShapeLandBlock(gen, coarse, x, y, blk);
      for (int32_t a = 0; a < kSub; ++a)
        for (int32_t b = 0; b < kSub; ++b)
          if (s.Inside(x * kSub + a, y * kSub + b)) s.At(x * kSub + a, y * kSub + b) = blk[a][b];
    }
}

void BuildCoastBands(TMapGenerator& gen) {
  auto rule = [&gen](uint8_t from, uint8_t need, uint8_t neighbour, uint8_t to) {
    // Both outcomes are the same code, so the random draw in NeighbourRule cannot affect the
    // bands.
    NeighbourRule(gen, from, need, neighbour, to, to, kSub);
  };
  // The order of the rules matters, since each one reads codes left by those before it. Here new
  // water counts at once for subcells visited later in the same sweep, so a narrow spit can vanish
  // in one pass.
  rule(kSketchLand, 5, kSketchWater, kSketchWater);
  // Code 6 is a temporary mark: it does not count as water during the sweep, so the change cannot
  // spread. Codes 5 and 4 below serve the same way.
  rule(kSketchLand, 4, kSketchWater, 6);
  ReplaceClass(gen, 6, kSketchWater, kSub);
  rule(kSketchLand, 1, kSketchWater, kSketchShore);
  rule(kSketchLand, 3, kSketchShore, 5);
  ReplaceClass(gen, 5, kSketchShore, kSub);
  rule(kSketchWater, 1, kSketchShore, kSketchShallow);
  if (!gen.ActiveOptions().VeryLowQuality) {
    // Widens the shallow band by one subcell. Very low quality skips this and the land band next
    // to the shore.
    rule(kSketchWater, 1, kSketchShallow, 4);
    ReplaceClass(gen, 4, kSketchShallow, kSub);
    rule(kSketchLand, 1, kSketchShore, kSketchLandByShore);
  }
}

void CopyBorderCells(TMapGenerator& gen) {
  TGeneratorGrid& S = gen.SketchGrid;
  const int32_t s = kSub, W = gen.Width, H = gen.Height;
  auto copy = [&S](int32_t x, int32_t y, int32_t fx, int32_t fy) {
    if (S.Inside(x, y) && S.Inside(fx, fy)) S.At(x, y) = S.At(fx, fy);
  };
  // Rows 0 .. 15 repeat row 16. At the far side row (H + 1) * 16 fills its whole border cell: with
  // H = 10, row 176 is copied down to 191.
  for (int32_t x = 0; x <= W * s + 2; ++x)
    for (int32_t y = 0; y <= s - 1; ++y) {
      copy(x, y, x, s);
      copy(x, (H + 2) * s - y - 1, x, (H + 2) * s - s);
    }
  // Runs after the row loop and reads its results, so the corner at the origin repeats the value
  // of (16, 16).
  for (int32_t x = 0; x <= s - 1; ++x)
    for (int32_t y = 0; y <= H * s + 2; ++y) {
      copy(x, y, s, y);
      copy((W + 2) * s - x - 1, y, (W + 2) * s - s, y);
    }
}

TRepresentativeColors RepresentativeColors(const TTileset& ts) {
  TRepresentativeColors c;
  bool hasLand = !ts.LandList.empty(), hasWater = !ts.WaterList.empty();
  if (hasLand) c.Land = SpriteColor(ts.LandList[0]);
  if (hasWater) c.Water = SpriteColor(ts.WaterList[0]);
  // A tileset without one of the two lists shows the other colour for both.
  if (!hasLand && hasWater) c.Land = c.Water;
  if (!hasWater && hasLand) c.Water = c.Land;
  c.Beach = ts.BeachList.empty() ? c.Land : SpriteColor(ts.BeachList[0]);
  c.Beach2 = ts.BeachList.size() < 2 ? c.Water : SpriteColor(ts.BeachList[1]);
  return c;
}

std::string MissingTerrainSprites(const TTileset& ts) {
  const bool land = !ts.LandList.empty(), water = !ts.WaterList.empty();
  if (land && water) return "";
  // At least one list is empty here, so land being present means that water is the one lacking.
  const TMsg lack = land ? TMsg::TilesetNoWaterSprites : water ? TMsg::TilesetNoLandSprites : TMsg::TilesetNoTerrainSprites;
  return Msg(lack, {ts.Name});
}

void BuildTileKey(const TMapGenerator& gen, int32_t X, int32_t Y, TTileKey& key) {
  const TGeneratorGrid& S = gen.SketchGrid;
  const TGeneratorGrid& R = gen.ReliefGrid;
  int32_t sum = 0;
  // Relief is read with a rim of one subcell: for X = 1 that is x = 15 .. 32, while the codes
  // below cover 16 .. 31. Relief outside its grid counts as 0 and missing sketch as water. Relief
  // is stored row by row, codes column by column.
  for (int32_t a = 0; a < 18; ++a)
    for (int32_t b = 0; b < 18; ++b) {
      int32_t x = X * kSub - 1 + a, y = Y * kSub - 1 + b;
      uint8_t v = R.Inside(x, y) ? R.At(x, y) : 0;
      key.Relief[b * 18 + a] = v;
      sum += v;
    }
  for (int32_t a = 0; a < kSub; ++a)
    for (int32_t b = 0; b < kSub; ++b) {
      int32_t x = X * kSub + a, y = Y * kSub + b;
      uint8_t v = S.Inside(x, y) ? S.At(x, y) : uint8_t{kSketchWater};
      key.Codes[a * 16 + b] = v;
      sum += v;
    }
  key.Sum = sum;
}

// Cuts 32 x 32 codes, the cell with 8 subcells around it: x = 8 .. 39 for X = 1. Subcells outside
// the sketch count as water.
void CutContext(const TMapGenerator& gen, int32_t X, int32_t Y, uint8_t* context) {
  const TGeneratorGrid& S = gen.SketchGrid;
  for (int32_t a = 0; a < 32; ++a)
    for (int32_t b = 0; b < 32; ++b) {
      int32_t x = X * kSub - 8 + a, y = Y * kSub - 8 + b;
      context[a * 32 + b] = S.Inside(x, y) ? S.At(x, y) : uint8_t{kSketchWater};
    }
}

int32_t FindItem(TMapGenerator& gen, const TTileKey& key) {
  // The hash only narrows the search; KeysMatch decides. A hit also raises the use count, so this
  // is not a pure query.
  auto it = gen.ItemIndex.find(KeyHash(key));
  if (it == gen.ItemIndex.end()) return -1;
  for (int32_t i : it->second)
    if (KeysMatch(gen.Items[i].Key, key)) {
      ++gen.ItemUses[i];
      return i;
    }
  return -1;
}

int32_t AddItem(TMapGenerator& gen, const TTileKey& key, const uint8_t* context) {
  genmapitem item;
  item.Key = key;
  std::memcpy(item.Context, context, sizeof item.Context);
  item.Tile = EmptySpriteTile();
  item.ClassMask = EmptySpriteTile();
  return AppendItem(gen, std::move(item));
}

int32_t AddTileItem(TMapGenerator& gen, const TSpriteTile& tile) {
  // Tile items all carry the same key, so they are told apart by pass and pixels, newest first. A
  // match returns its index without raising ItemUses.
  for (int32_t i = gen.ItemHigh; i >= 0; --i) {
    const genmapitem& it = gen.Items[i];
    if (it.Kind == tile.Pass && Tiles64Equal(&it.Tile.Pixels[0][0], &tile.Pixels[0][0])) return i;
  }
  genmapitem item;
  std::memset(item.Key.Codes, kTileItemCode, sizeof item.Key.Codes);
  std::memset(item.Key.Relief, 0, sizeof item.Key.Relief);
  // Relief is zero, so the sum is just the 256 equal codes, in line with how BuildTileKey adds up
  // a key.
  item.Key.Sum = 256 * kTileItemCode;
  std::memset(item.Context, 0, sizeof item.Context);  // a tile item has no context
  item.Tile = tile;
  item.ClassMask = tile;
  item.Kind = tile.Pass;
  item.State = kItemDone;
  return AppendItem(gen, std::move(item));
}

// The containers and both high indices are reset together, because ItemIndex holds positions in
// Items that would point nowhere after a partial clear.
void ClearItems(TMapGenerator& gen) {
  gen.Items.clear();
  gen.ItemUses.clear();
  gen.ItemIndex.clear();
  gen.ItemHigh = -1;
  gen.ItemCapacityHigh = -1;
}

bool BuildTileItems(TMapGenerator& gen, IProgress* progress) {
  const int32_t W = gen.Width, H = gen.Height;
  // Map cells count from 1, but this grid is row by row from 0: cell (X, Y) sits at (Y - 1) * W +
  // X - 1. A stopped run returns false with zeros in the cells not reached.
  gen.TileGrid.assign(static_cast<size_t>(W) * H, 0);
  TTileKey key;
  uint8_t context[1024];
  for (int32_t X = 1; X <= W; ++X) {
    ShowStageProgress(progress, 2, X, W);
    for (int32_t Y = 1; Y <= H; ++Y) {
      BuildTileKey(gen, X, Y, key);
      if (RunStopped(gen, progress)) return false;
      int32_t i = FindItem(gen, key);
      if (i < 0) {
        // The context is not part of the key. It is cut for new items only, so an item shared by
        // several cells keeps the surroundings of the first one.
        CutContext(gen, X, Y, context);
        i = AddItem(gen, key, context);
      }
      gen.TileGrid[static_cast<size_t>(Y - 1) * W + (X - 1)] = static_cast<uint16_t>(i);
    }
  }
  return true;
}
