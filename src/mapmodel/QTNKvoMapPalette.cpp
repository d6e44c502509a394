/*
 * Counts how many sprite pixels use each palette entry and puts pale, red and blue shades of the
 * map's colours into entries that are blank. PrepareShadingPalette blanks a copy of the palette,
 * groups similar colours at a growing tolerance until the group roots fit three times into the
 * free entries, then stores one shade per root and kind and fills the remap tables. ColorCounts
 * changes meaning on the way: BuildSimilarColors leaves numbers of similar colours there,
 * ColorHistogram pixel counts, so the order of these calls matters. PaletteStatistics does the
 * same counting and comparing in local tables.
 */
#include "mapmodel/QTNKvoMapPalette.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace {

using TColorCounts = std::array<int32_t, 256>;

constexpr int kRootSlot = 255;  // entry of a SimilarColors row that holds the group root

bool IsBlank(const TRGBQuad& q) { return q.Blue == 0 && q.Green == 0 && q.Red == 0 && q.Reserved == 0; }

// An entry in PassTable takes precedence; the sprite's own Pass counts only for sprites the table
// is too short to cover.
uint8_t SpritePass(const TKvoMap& gm, size_t index) {
  return index < gm.PassTable.size() ? gm.PassTable[index] : gm.Sprites[index].Pass;
}

// The smaller of the two counts, so that an index below it is always inside Sprites.
size_t SpriteTotal(const TKvoMap& gm) { return std::min<size_t>(gm.SpriteCount, gm.Sprites.size()); }

int UsedColorCount(std::span<const int32_t> counts) {
  return static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int32_t c) { return c > 0; }));
}
int UsedColorCount(const TKvoMap& gm) { return UsedColorCount(gm.ColorCounts); }

// The pixel count per colour of the sprites first..last whose pass type is
// passFilter (kAllPassTypes: every sprite). The map must be Loaded.
TColorCounts CountColors(const TKvoMap& gm, uint8_t passFilter, uint16_t first, uint16_t last) {
  TColorCounts counts{};
  const size_t total = SpriteTotal(gm);
  // Without this return, total - 1 below would wrap round to a huge size_t.
  if (total == 0) return counts;
  const size_t from = first == kWholeSpriteRange ? 0 : first;
  const size_t to = last == kWholeSpriteRange ? total - 1 : std::min<size_t>(last, total - 1);
  // A first beyond the last sprite runs no round and gives all zeros, such as first 500 in a map
  // of 300 sprites.
  for (size_t s = from; s <= to; ++s) {
    if (passFilter != kAllPassTypes && SpritePass(gm, s) != passFilter) continue;
    const uint8_t* p = &gm.Sprites[s].Pixels[0][0];
    for (int i = 0; i < kTilePixels; ++i) ++counts[p[i]];
  }
  return counts;
}

// The palette with every entry that counts shows unused set to zero.
TPalette Blanked(const TPalette& palette, const TColorCounts& counts) {
  TPalette pal = palette;
  for (int c = 0; c < 256; ++c)
    if (counts[c] == 0) pal[c] = TRGBQuad{};
  return pal;
}

// The rows take 256 x 256 bytes, and clear alone would keep that memory reserved, hence the
// shrink.
void EmptyScratch(TKvoMap& gm) {
  gm.SimilarColors.clear();
  gm.SimilarColors.shrink_to_fit();
  gm.ColorCounts.clear();
}

bool ColorsSimilar(const TRGBQuad& a, const TRGBQuad& b, double tol) {
  return ChannelsSimilar(a.Red, b.Red, tol) && ChannelsSimilar(a.Green, b.Green, tol) &&
         ChannelsSimilar(a.Blue, b.Blue, tol);
}

int Pull(int x, int m) { return (x + 3 * m) / 4; }

// Pulls the two lower channels three quarters of the way to the highest, then darkens all three.
// (200, 100, 40) becomes (200, 175, 160), then (153, 134, 123). The tests run one after the other
// on changed values, so a tie can match twice: in (0, 0, 100) red and green go to 75 and then to
// 93.
TRGBQuad PaleColor(int r, int g, int b) {
  if (r <= g && g <= b) { r = Pull(r, b); g = Pull(g, b); }
  if (r <= b && b <= g) { r = Pull(r, g); b = Pull(b, g); }
  if (b <= g && g <= r) { b = Pull(b, r); g = Pull(g, r); }
  if (b <= r && r <= g) { b = Pull(b, g); r = Pull(r, g); }
  if (g <= r && r <= b) { g = Pull(g, b); r = Pull(r, b); }
  if (g <= b && b <= r) { g = Pull(g, r); b = Pull(b, r); }
  auto shrink = [](int v) { return static_cast<uint8_t>(static_cast<int>(v / 1.3)); };
  return MakeRGBQuad(shrink(r), shrink(g), shrink(b));
}

// rows[j] := the colours similar to j at tol (entries 0 to 254, the rest 0),
// counts[j] := how many; a blank entry has none.
void SimilarColorRows(const TPalette& palette, double tol, std::vector<std::array<uint8_t, 256>>& rows,
                      std::vector<int32_t>& counts) {
  // The zeros matter beyond the counted entries: GroupSimilarColors walks the whole row without
  // the count and skips zeros.
  rows.assign(256, {});
  counts.assign(256, 0);
  for (int j = 0; j < 256; ++j) {
    if (IsBlank(palette[j])) continue;
    int n = 0;
    for (int k = 0; k < 256; ++k) {
      // A row holds at most the 255 other colours, in entries 0 to 254.
      if (k != j && ColorsSimilar(palette[j], palette[k], tol)) rows[j][n++] = static_cast<uint8_t>(k);
    }
    counts[j] = n;
  }
}

}  // namespace

void ColorHistogram(TKvoMap& gm, uint8_t passFilter, uint16_t first, uint16_t last) {
  if (!gm.Loaded) return;
  const TColorCounts counts = CountColors(gm, passFilter, first, last);
  gm.ColorCounts.assign(counts.begin(), counts.end());
}

TPalette BlankedPalette(const TKvoMap& gm) {
  if (!gm.Loaded) return gm.Palette;
  return Blanked(gm.Palette, CountColors(gm, kAllPassTypes, kWholeSpriteRange, kWholeSpriteRange));
}

void BlankSpareColors(TKvoMap& gm) {
  if (!gm.Loaded) return;
  const TColorCounts counts = CountColors(gm, kAllPassTypes, kWholeSpriteRange, kWholeSpriteRange);
  gm.ColorCounts.assign(counts.begin(), counts.end());
  gm.Palette = Blanked(gm.Palette, counts);
}

// Overwrites any histogram in ColorCounts, so run ColorHistogram afterwards when pixel counts are
// needed.
void BuildSimilarColors(TKvoMap& gm, double tol, const TPalette& palette) {
  if (!gm.Loaded) return;
  SimilarColorRows(palette, tol, gm.SimilarColors, gm.ColorCounts);
}

TRGBQuad DerivedColor(TRGBQuad c, uint8_t kind) {
  int r = c.Red, g = c.Green, b = c.Blue;
  switch (kind) {
    case kShadePale:
      return PaleColor(r, g, b);
    case kShadeRed:
      return MakeRGBQuad(static_cast<uint8_t>(r), static_cast<uint8_t>(g / 2), static_cast<uint8_t>(b / 2));
    case kShadeBlue: {
      int g2 = g / 2, r2 = r / 2;
      // Blue is raised to at least the sum of the halved red and green: (200, 100, 40) gives (100,
      // 50, 150). The sum is at most 127 + 127 = 254, so it fits a byte.
      if (g2 + r2 > b) b = g2 + r2;
      return MakeRGBQuad(static_cast<uint8_t>(r2), static_cast<uint8_t>(g2), static_cast<uint8_t>(b));
    }
    default:
      return c;
  }
}

void DerivedPalette(const TKvoMap& gm, uint8_t kind, TPalette& out) {
  if (!gm.Loaded) return;
  if (kind == kShadeCopy) {
    out = gm.Palette;
    return;
  }
  for (int i = 0; i < 256; ++i) {
    out[i] = DerivedColor(gm.Palette[i], kind);
    // An unknown kind returns the colour with its fourth byte untouched, so it is cleared here for
    // that case too.
    out[i].Reserved = 0;
  }
}

namespace {

// Steps 4 to 7 of the preparation: group roots by index order; returns the
// number of used colours that are their own root.
int GroupSimilarColors(TKvoMap& gm) {
  // Zero means "no root yet" in this entry.
  for (int j = 0; j < 256; ++j) gm.SimilarColors[j][kRootSlot] = 0;
  int roots = 0;
  for (int j = 0; j < 256; ++j) {
    if (gm.ColorCounts[j] <= 0) continue;
    auto& row = gm.SimilarColors[j];
    if (row[kRootSlot] == 0) row[kRootSlot] = static_cast<uint8_t>(j);
    // Only roots gather members, so similarity is not passed on through a member: if 5 is similar
    // to 9 and 9 to 12, but 5 not to 12, then 9 joins 5 and 12 becomes a root.
    if (row[kRootSlot] != j) continue;
    ++roots;
    for (int i = 0; i < kRootSlot; ++i) {
      int k = row[i];
      // Zero is also the row's padding, so colour 0 is never taken into a group, and when used it
      // is its own root.
      if (k == 0) continue;
      // The first root to claim a colour keeps it. As j rises, a used colour's root never has a
      // higher index than the colour itself.
      if (gm.SimilarColors[k][kRootSlot] == 0) gm.SimilarColors[k][kRootSlot] = static_cast<uint8_t>(j);
    }
  }
  return roots;
}

// The lowest entry whose four bytes are all zero, or -1 when there is none.
int LowestBlankSlot(const TPalette& pal) {
  for (int i = 0; i < 256; ++i)
    if (IsBlank(pal[i])) return i;
  return -1;
}

}  // namespace

bool PrepareShadingPalette(TKvoMap& gm, IMessageSink* messages) {
  if (gm.ShadingReady) return true;
  if (!gm.Loaded) return false;
  // Prepared once per loaded map: a map that cannot get its shades is told
  // so once, and its later overlay renders use the tables as they are left.
  gm.ShadingReady = 1;
  auto complain = [&] {
    if (messages) messages->ShowMessage(kShadingPaletteComplaint);
    EmptyScratch(gm);
    gm.PaleRemap.resize(256, 0);
    gm.RedRemap.resize(256, 0);
    gm.BlueRemap.resize(256, 0);
    gm.ShadePalette = gm.Palette;  // unshaded cells keep their colours
    return false;
  };
  // The blanked copy keeps colours that no sprite uses out of the comparison as row owners.
  const TPalette palette = BlankedPalette(gm);
  double tol = 0.1;
  for (;;) {
    BuildSimilarColors(gm, tol, palette);
    // Must follow BuildSimilarColors: the grouping below tests ColorCounts for used colours and
    // needs pixel counts there.
    ColorHistogram(gm, kAllPassTypes, kWholeSpriteRange, kWholeSpriteRange);
    gm.PaleRemap.assign(256, 0);
    gm.RedRemap.assign(256, 0);
    gm.BlueRemap.assign(256, 0);
    // Three shade kinds share the free entries, and each needs room for at least 10. With 225 used
    // colours, 30 are free and per is 10; with 226, per is 9 and the map is refused.
    int freeEntries = std::max(0, 255 - UsedColorCount(gm));
    int per = freeEntries / 3;
    if (per < 10) return complain();
    int roots = GroupSimilarColors(gm);
    // Too many roots means the groups are too small; a higher tolerance merges more colours in the
    // next round, while per stays the same.
    if (roots <= per) break;
    // At tolerance 1 every colour is similar to every other except for used
    // black entries, which never join a group: give up instead of looping.
    if (tol >= 1.0) return complain();
    tol += 0.05;
  }
  // Used colours keep their index here, so cells without a tint can be drawn without a remap
  // table.
  gm.ShadePalette = palette;
  std::vector<uint8_t>* remaps[3] = {&gm.PaleRemap, &gm.RedRemap, &gm.BlueRemap};
  for (uint8_t kind = kShadePale; kind <= kShadeBlue; ++kind) {
    std::vector<uint8_t>& remap = *remaps[kind - 1];
    for (int j = 0; j < 256; ++j) {
      if (gm.ColorCounts[j] <= 0) continue;
      int root = gm.SimilarColors[j][kRootSlot];
      // The root's index is lower than j, so its remap entry for this kind is already filled and
      // the whole group shares one shade.
      if (root != j) {
        remap[j] = remap[root];
        continue;
      }
      int slot = LowestBlankSlot(gm.ShadePalette);
      if (slot < 0) return complain();
      remap[j] = static_cast<uint8_t>(slot);
      // Storing the shade also takes the slot, as the next search looks for an all-zero entry.
      gm.ShadePalette[slot] = DerivedColor(gm.Palette[j], kind);
    }
  }
  EmptyScratch(gm);
  return true;
}

void PaletteStatistics(const TKvoMap& gm, TTextTable& list) {
  if (!gm.Loaded) return;
  const TColorCounts all = CountColors(gm, kAllPassTypes, kWholeSpriteRange, kWholeSpriteRange);
  list.Clear();
  static const char* const kCaptions[8] = {"", "Всего", "Вода", "Берег", "Земля", "Горы", "", ""};
  for (int c = 0; c < 8; ++c) list.Columns.push_back({kCaptions[c], c == 0 ? 100 : c == 7 ? 300 : 50});
  // Row 0 holds the totals, row 1 stays empty and colour j is in row j + 2.
  list.Rows.assign(258, std::vector<std::string>(8));
  auto& head = list.Rows[0];
  head[0] = "Использовано цветов в палитре ";
  head[1] = std::to_string(UsedColorCount(all));
  for (int j = 0; j < 256; ++j) {
    list.Rows[j + 2][0] = "Цвет №" + std::to_string(j);
    list.Rows[j + 2][1] = std::to_string(all[j]);
  }
  const uint8_t passes[4] = {kPassWater, kPassShore, kPassLand, kPassBlocked};
  // The order of passes matches captions 2 to 5. A colour used on several pass types counts under
  // each, so these head figures can add up to more than the total in column 1.
  for (int p = 0; p < 4; ++p) {
    const TColorCounts ofPass = CountColors(gm, passes[p], kWholeSpriteRange, kWholeSpriteRange);
    head[2 + p] = std::to_string(UsedColorCount(ofPass));
    for (int j = 0; j < 256; ++j) list.Rows[j + 2][2 + p] = std::to_string(ofPass[j]);
  }
  const TPalette palette = Blanked(gm.Palette, all);
  std::vector<std::array<uint8_t, 256>> similar;
  std::vector<int32_t> similarCounts;
  // The same tolerance the shading preparation starts with; local tables leave the map's scratch
  // alone.
  SimilarColorRows(palette, 0.1, similar, similarCounts);
  int withSimilar = 0;
  for (int j = 0; j < 256; ++j) {
    int n = similarCounts[j];
    if (n > 0) ++withSimilar;
    const TRGBQuad& q = palette[j];
    auto& row = list.Rows[j + 2];
    // Similar-colour count, then blue, green and red in that order: "2(30,20,10)" has red 10.
    row[6] = std::to_string(n) + "(" + std::to_string(q.Blue) + "," + std::to_string(q.Green) + "," +
             std::to_string(q.Red) + ")";
    // Colour 7 with similar colours 9 and 12 reads "7=9|12|".
    row[7] = std::to_string(j) + "=";
    for (int i = 0; i < n; ++i) row[7] += std::to_string(similar[j][i]) + "|";
  }
  head[6] = std::to_string(withSimilar);
}
