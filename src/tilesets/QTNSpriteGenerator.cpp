/*
 * Moves pixels between the generator's two tiles, its colour list and its picture. Raw sprites are
 * copied into both tiles, while a colour mix goes into Colors and Counts and GenMixFill expands it
 * with random specks. ColorStats works the other way, rebuilding the same list from TileA or
 * Picture. Because the list is shared, counting colours replaces a loaded mix, and a later sprite
 * preview expands whatever the list then holds. The preview functions copy into new bitmaps and
 * return null until HasSprite or PictureLoaded is set.
 */
#include "tilesets/QTNSpriteGenerator.h"

#include <algorithm>
#include <cstring>

#include "platform/RunTimeRandom.h"

TSpriteGenerator::TSpriteGenerator() { std::memset(Maket, 1, sizeof(Maket)); }

PSpriteGenerator NewSpriteGenerator() { return std::make_unique<TSpriteGenerator>(); }

// The tiles, Palette and Maket keep their contents; clearing the two flags is what makes the
// previews return null.
void DestroySpriteGenerator(TSpriteGenerator& gen) {
  gen.Picture.Clear();
  gen.PictureWidth = 0;
  gen.PictureHeight = 0;
  gen.Colors.clear();
  gen.Counts.clear();
  gen.ColorHigh = -1;
  gen.PictureLoaded = 0;
  gen.HasSprite = 0;
}

// ---- setters ----

void GenSetSprite(TSpriteGenerator& gen, const TSpriteTile& tile) {
  gen.TileA = tile;
  gen.TileB = tile;
  gen.HasSprite = 1;
}

// The buffer must hold kTilePixels bytes and must not overlap either tile, because memcpy does not
// allow overlap.
void GenSetPixels(TSpriteGenerator& gen, const uint8_t* pixels) {
  std::memcpy(gen.TileA.Pixels, pixels, kTilePixels);
  std::memcpy(gen.TileB.Pixels, pixels, kTilePixels);
  gen.HasSprite = 1;
}

void GenLoadSRCBitmap(TSpriteGenerator& gen, const TSRCBitmap& bmp, bool regenerate) {
  if (bmp.Kind == kSpriteRaw) {
    bmp.Tile.CopyTo(gen.TileA);  // GenSetSprite without a copy of the record between
    gen.TileB = gen.TileA;
    gen.HasSprite = 1;
    return;
  }
  if (bmp.Kind != kSpriteMix) return;
  gen.HasSprite = 1;
  // A record whose lists are shorter than its ColorHigh gives only the entries it has.
  size_t n = std::min({static_cast<size_t>(std::max(bmp.ColorHigh + 1, 0)), bmp.Colors.size(), bmp.Weights.size()});
  // With ColorHigh 5, four colours and three weights, n is 3: three pairs are kept and ColorHigh
  // becomes 2.
  gen.Colors.assign(bmp.Colors.begin(), bmp.Colors.begin() + static_cast<std::ptrdiff_t>(n));
  gen.Counts.assign(bmp.Weights.begin(), bmp.Weights.begin() + static_cast<std::ptrdiff_t>(n));
  gen.ColorHigh = static_cast<int32_t>(n) - 1;
  GenMixFill(gen, false);
  // The second expansion draws new random positions, so TileA and TileB share colours but not
  // speck placement. Without it TileA keeps its earlier pixels.
  if (regenerate) GenMixFill(gen, true);
}

// ---- colour statistics and colour mixes ----

void GenMixFill(TSpriteGenerator& gen, bool intoA) {
  gen.ColorHigh = static_cast<int32_t>(gen.Colors.size()) - 1;
  int high = std::min(gen.ColorHigh, static_cast<int32_t>(gen.Counts.size()) - 1);
  // Also guards the read of Counts[1] below, which needs two entries in both lists.
  if (high <= 0) return;
  int main = 1;
  int w = gen.Counts[1];
  for (int i = 1; i <= high; ++i) {
    // The strict comparison keeps the earlier entry on a tie.
    if (gen.Counts[i] > w && gen.Colors[i] != 0) {
      main = i;
      w = gen.Counts[i];
    }
  }
  TSpriteTile& tile = intoA ? gen.TileA : gen.TileB;
  std::memset(tile.Pixels, static_cast<uint8_t>(gen.Colors[main]), kTilePixels);
  for (int i = 0; i <= high; ++i) {
    if (gen.Colors[i] == 0 || i == main) continue;
    // The division is done in double because integer division would drop the fraction. A weight of
    // 500 against a main weight of 2000 gives 274 + 1 = 275 specks. Draws may hit the same pixel,
    // so this is an upper limit on the pixels coloured, and later entries can cover earlier ones.
    int specks = (w > 0 ? static_cast<int>(static_cast<double>(gen.Counts[i]) / w * 1096) : 0) + 1;
    uint8_t colour = static_cast<uint8_t>(gen.Colors[i]);
    for (int s = 0; s < specks; ++s) {
      int row = RunTimeRandom(kTileSize);
      int column = RunTimeRandom(kTileSize);
      tile.Pixels[row][column] = colour;
    }
  }
}

void ColorStats(TSpriteGenerator& gen, uint8_t source) {
  uint16_t counts[256] = {};
  // Kept apart from the counts because a colour found exactly 65,536 times wraps to 0 and would
  // otherwise drop out of the list.
  bool seen[256] = {};
  auto visit = [&](uint8_t p) {
    ++counts[p];  // 16-bit: wraps beyond 65,535
    seen[p] = true;
  };
  if (source == 0) {
    const uint8_t* p = &gen.TileA.Pixels[0][0];
    for (int i = 0; i < kTilePixels; ++i) visit(p[i]);
  } else if (source == 1) {
    // Negative sizes become 0 before the cast, which would turn them into huge values; the grid's
    // own size then bounds the reads.
    const size_t w = std::min<size_t>(static_cast<size_t>(std::max(gen.PictureWidth, 0)), gen.Picture.Columns());
    const size_t h = std::min<size_t>(static_cast<size_t>(std::max(gen.PictureHeight, 0)), gen.Picture.Rows());
    for (size_t x = 0; x < w; ++x) {
      std::span<const uint8_t> column = gen.Picture[x];
      for (size_t y = 0; y < h; ++y) visit(column[y]);
    }
  }
  // Listed in ascending colour order, as the sort of the list leaves them.
  gen.Colors.clear();
  gen.Counts.clear();
  for (int c = 0; c < 256; ++c) {
    if (!seen[c]) continue;
    gen.Colors.push_back(static_cast<uint16_t>(c));
    gen.Counts.push_back(counts[c]);
  }
  gen.ColorHigh = static_cast<int32_t>(gen.Colors.size()) - 1;
}

void ReplaceColor(TSpriteGenerator& gen, uint8_t item, bool byColor, uint8_t newColor) {
  if (!byColor && item >= gen.Colors.size()) return;
  uint8_t c = byColor ? item : static_cast<uint8_t>(gen.Colors[item]);
  uint8_t* p = &gen.TileA.Pixels[0][0];
  for (int i = 0; i < kTilePixels; ++i)
    if (p[i] == c) p[i] = newColor;
}

void RemoveSpriteColors(TSpriteGenerator& gen, const TSpriteTile& tile, uint8_t newColor) {
  constexpr uint16_t kMarked = 50000;  // no real count of one tile reaches it
  ColorStats(gen, 0);
  bool inTile[256] = {};
  const uint8_t* p = &tile.Pixels[0][0];
  for (int i = 0; i < kTilePixels; ++i) inTile[p[i]] = true;
  for (size_t i = 0; i < gen.Colors.size(); ++i)
    if (inTile[gen.Colors[i] & 0xFF]) gen.Counts[i] = kMarked;
  // ReplaceColor changes pixels only, so the indexes stay valid throughout the loop. If newColor
  // is itself marked, its turn replaces it with itself and the result is the same in any order.
  for (size_t i = 0; i < gen.Colors.size(); ++i)
    if (gen.Counts[i] == kMarked) ReplaceColor(gen, static_cast<uint8_t>(i), false, newColor);
  // Needed because Counts still holds marks and Colors still lists the replaced colours.
  ColorStats(gen, 0);
}

void FillColorList(TSpriteGenerator& gen, TTextTable& list) {
  list.Rows.clear();
  list.Selected = -1;
  if (!gen.HasSprite) return;
  ColorStats(gen, 0);
  if (list.Columns.empty()) list.Columns.push_back({"", 200});
  for (size_t i = 0; i < gen.Colors.size(); ++i) {
    list.Rows.push_back({"Цвет №" + std::to_string(gen.Colors[i]) + " - " + std::to_string(gen.Counts[i]) +
                         " пикселов"});
  }
}

bool GenChannelsSimilar(const TSpriteGenerator&, uint8_t a, uint8_t b, float tol) {
  return ChannelsSimilar(a, b, tol);
}

// ---- preview pictures and test tiles ----

std::unique_ptr<TBitmap8> SpritePreviewBitmap(TSpriteGenerator& gen, uint8_t which) {
  if (!gen.HasSprite) return nullptr;
  // Runs for either tile, so previewing TileA also redraws TileB with fresh specks when the list
  // has at least two entries.
  GenMixFill(gen, false);
  if (which != 1 && which != 2) return nullptr;
  const TSpriteTile& tile = which == 1 ? gen.TileB : gen.TileA;
  auto bmp = std::make_unique<TBitmap8>();
  bmp->Resize(kTileSize, kTileSize);
  bmp->Palette = gen.Palette;
  std::memcpy(bmp->Pixels.data(), tile.Pixels, kTilePixels);
  return bmp;
}

std::unique_ptr<TBitmap8> PicturePreviewBitmap(const TSpriteGenerator& gen) {
  if (gen.PictureLoaded != 1) return nullptr;
  int w = gen.PictureWidth;
  // Drops the columns that came from row padding: a biWidth of 61 with a PictureWidth of 64 gives
  // a bitmap 61 wide.
  if (gen.BmpInfoHeader.biWidth > 0 && gen.BmpInfoHeader.biWidth <= w) w = gen.BmpInfoHeader.biWidth;
  int h = std::max(gen.PictureHeight, 0);
  auto bmp = std::make_unique<TBitmap8>();
  bmp->Resize(std::max(w, 0), h);
  bmp->Palette = gen.Palette;
  const int rows = std::min<int64_t>(h, static_cast<int64_t>(gen.Picture.Rows()));
  for (int x = 0; x < bmp->Width && x < static_cast<int64_t>(gen.Picture.Columns()); ++x) {
    std::span<const uint8_t> column = gen.Picture[static_cast<size_t>(x)];
    for (int y = 0; y < rows; ++y) bmp->At(x, y) = column[static_cast<size_t>(y)];
  }
  return bmp;
}

// Pixel x = 7, y = 10 gets 16 * 2 + 1 = 33; the last square gets 255, so every value fits a byte.
void PaletteTestTile(TSpriteGenerator& gen) {
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x) gen.TileB.Pixels[y][x] = static_cast<uint8_t>(16 * (y / 4) + x / 4);
}

void NumberTile(TSpriteGenerator& gen, int32_t n, uint8_t textColor, uint8_t backColor, ITextDrawer& drawer) {
  // Drawing with two fixed values first keeps text and background distinct whatever colours the
  // caller passes, even equal ones.
  constexpr uint8_t kBlank = 0, kInk = 1;
  TIndexedImage image;
  image.Width = kTileSize;
  image.Height = kTileSize;
  image.Pixels.assign(kTilePixels, kBlank);
  const std::string text = std::to_string(n);
  const ITextDrawer::TFont font;
  int w = 0, h = 0;
  drawer.Measure(text, font, w, h);
  // A text 20 wide and 12 high starts at (22, 26); one wider than 64 starts at a negative x.
  drawer.Draw(image, 32 - w / 2, 32 - h / 2, text, font, kInk);
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x) gen.TileB.Pixels[y][x] = image.At(x, y) == kBlank ? backColor : textColor;
  gen.TileB.Pass = 0;
}
