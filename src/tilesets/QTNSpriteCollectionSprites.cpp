// The sprite editor's additions to a tileset: raw sprites, colour mixes from
// the generator's colour list and single colours.
#include <algorithm>

#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// The largest weight after scaling. It fits the single byte that WriteSRCBitmap keeps of a weight.
constexpr uint16_t kFullWeight = 255;

// Each high index is the list's size less one, so -1 stands for an empty list.
void RefreshHighs(TTileset& ts) {
  ts.LandHigh = static_cast<int32_t>(ts.LandList.size()) - 1;
  ts.WaterHigh = static_cast<int32_t>(ts.WaterList.size()) - 1;
  ts.BeachHigh = static_cast<int32_t>(ts.BeachList.size()) - 1;
  ts.BandAHigh = static_cast<int32_t>(ts.BandAList.size()) - 1;
  ts.BandBHigh = static_cast<int32_t>(ts.BandBList.size()) - 1;
}

// Appends an empty sprite of kind to the list of cls and drops the cached
// view; null for a class without a list.
TSRCBitmap* AppendSprite(TTileset& ts, uint8_t cls, uint8_t kind) {
  std::vector<TSRCBitmap>* list = SpriteListOf(ts, cls);
  // Leaves before the view is dropped, so a refused class changes nothing.
  if (!list) return nullptr;
  ts.ViewBitmap.reset();
  TSRCBitmap& bmp = list->emplace_back();
  bmp.Kind = kind;
  bmp.Class = cls;
  RefreshHighs(ts);
  // Points into the vector, so it holds only until the list next grows or shrinks.
  return &bmp;
}

}  // namespace

std::vector<TSRCBitmap>* SpriteListOf(TTileset& ts, uint8_t cls) {
  switch (cls) {
    case kClassLand: return &ts.LandList;
    case kClassWater: return &ts.WaterList;
    case kClassBeach: return &ts.BeachList;
    case kClassBandA: return &ts.BandAList;
    case kClassBandB: return &ts.BandBList;
    default: return nullptr;
  }
}

// Scales the weights so that the largest becomes 255, keeping their proportions apart from
// rounding: 10, 5, 0 become 255, 127, 0.
void ScaleMixWeights(TSRCBitmap& mix) {
  const uint16_t largest = mix.Weights.empty() ? 0 : *std::max_element(mix.Weights.begin(), mix.Weights.end());
  // Also keeps the division below from dividing by zero.
  if (largest == 0) return;
  for (uint16_t& w : mix.Weights) {
    if (w == 0) continue;
    // Rounding down could wipe out a small weight: 1 beside 1000 gives 0, and is raised to 1 so
    // the colour stays in the mix.
    w = static_cast<uint16_t>(std::max<uint32_t>(1, uint32_t{w} * kFullWeight / largest));
  }
}

bool AddSpriteToTileset(TTileset& ts, const TSpriteTile& tile, uint8_t cls) {
  TSRCBitmap* bmp = AppendSprite(ts, cls, kSpriteRaw);
  // Goes through the assignment of TSpriteRecordTile, which keeps a pixel block only if some pixel
  // isn't 0.
  if (bmp) bmp->Tile = tile;
  return bmp != nullptr;
}

bool AddGeneratorMix(TTileset& ts, const TSpriteGenerator& gen, uint8_t cls) {
  TSRCBitmap* mix = AppendSprite(ts, cls, kSpriteMix);
  if (!mix) return false;
  // Takes only entries that the high index and both lists cover: ColorHigh 4 with five colours but
  // three counts gives 3. A ColorHigh of -1 gives an empty mix.
  const size_t n = std::min({static_cast<size_t>(std::max(gen.ColorHigh + 1, 0)), gen.Colors.size(), gen.Counts.size()});
  for (size_t i = 0; i < n; ++i) {
    mix->Colors.push_back(static_cast<uint8_t>(gen.Colors[i] & 0xFF));
    mix->Weights.push_back(gen.Counts[i]);
  }
  mix->ColorHigh = static_cast<int32_t>(n) - 1;
  ScaleMixWeights(*mix);
  return true;
}

bool AddMixColor(TTileset& ts, uint8_t cls, uint8_t color, bool asNew) {
  std::vector<TSRCBitmap>* list = SpriteListOf(ts, cls);
  if (!list || color == 0) return false;
  if (asNew) {
    // Not null, since SpriteListOf has already found a list for cls.
    TSRCBitmap* mix = AppendSprite(ts, cls, kSpriteMix);
    mix->Tile = EmptySpriteTile();
    // A mix with fewer than two entries draws nothing in the tileset view, so colour 0 joins in
    // with the smallest weight.
    mix->Colors = {0, color};
    mix->Weights = {1, kFullWeight};
    mix->ColorHigh = 1;
    return true;
  }
  if (list->empty()) return false;
  ts.ViewBitmap.reset();
  TSRCBitmap& last = list->back();
  last.Colors.push_back(color);
  // With three colours now and one weight, the list is padded to two so that the new weight lands
  // beside the new colour.
  last.Weights.resize(last.Colors.size() - 1, 0);  // a record whose lists differ in length
  last.Weights.push_back(kFullWeight);
  last.ColorHigh = static_cast<int32_t>(last.Colors.size()) - 1;
  // The last sprite becomes a mix whatever its kind was.
  last.Kind = kSpriteMix;
  // Matters when an older weight exceeds 255: beside 510 the new 255 shrinks to 127 and the 510
  // becomes 255.
  ScaleMixWeights(last);
  return true;
}
