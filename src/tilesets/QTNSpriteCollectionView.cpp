// The tileset view: the picture of a tileset's sprite lists and obstacles,
// and the points of it that pick or delete a sprite or an obstacle.
#include <algorithm>
#include <cstring>

#include "platform/Messages.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

constexpr int kLists = 5;
// In the column order of ListAt. A hit test turns a column into a class through this table, so the
// two must change together.
constexpr uint8_t kListClass[kLists] = {kClassLand, kClassWater, kClassBeach, kClassBandA, kClassBandB};
constexpr int64_t kObstacleGap = 4;  // rows between two obstacles
constexpr int64_t kSpriteAreaGap = 2;

const std::vector<TSRCBitmap>& ListAt(const TTileset& ts, int column) {
  switch (column) {
    case 0: return ts.LandList;
    case 1: return ts.WaterList;
    case 2: return ts.BeachList;
    case 3: return ts.BandAList;
    default: return ts.BandBList;
  }
}

// All columns share one area as tall as the longest list, which puts the obstacles below every
// sprite.
int64_t SpriteAreaHeight(const TTileset& ts) {
  size_t longest = 0;
  for (int c = 0; c < kLists; ++c) longest = std::max(longest, ListAt(ts, c).size());
  return kViewPitch * static_cast<int64_t>(longest);
}

// Without sprites the obstacles start at row 0, with no gap above.
int64_t FirstObstacleTop(int64_t spriteArea) { return spriteArea > 0 ? spriteArea + kSpriteAreaGap : 0; }

// Sizing, drawing and hit testing all step through the obstacles with this function, so a click
// finds the obstacle that was drawn there.
int64_t NextObstacleTop(int64_t top, const TSRCObtacle& obstacle) {
  return top + kViewPitch * obstacle.Height + kObstacleGap;
}

// The part of a 64 x 64 tile at (left, top) that lies inside a w x h picture.
// pixels: 64 rows of 64, the top row first.
void DrawTile(TBitmap8& bmp, int64_t left, int64_t top, const uint8_t* pixels) {
  // The range is cut to the picture first; for a tile wholly outside, the end isn't beyond the
  // start and the loops do nothing.
  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + kTileSize, bmp.Width);
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + kTileSize, bmp.Height);
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x)
      bmp.At(static_cast<int>(x), static_cast<int>(y)) = pixels[(y - top) * kTileSize + (x - left)];
}

}  // namespace

// Works in 64 bits and allocates nothing, so that BuildTilesetView can refuse a huge size before
// it asks for memory.
void TilesetViewSize(const TTileset& ts, int64_t& width, int64_t& height) {
  const int64_t area = SpriteAreaHeight(ts);
  int64_t widest = 0, heights = 0;
  for (const TSRCObtacle& ob : ts.Obstacles) {
    widest = std::max<int64_t>(widest, ob.Width);
    heights += ob.Height;
  }
  // The size the picture was always given, which its pixel positions assume.
  const int64_t wv = std::max<int64_t>(325, kViewPitch * widest);
  // Gives one less than a multiple of 4: the minimum 325 becomes 4 * 81 - 1 = 323. The lines below
  // can only widen it.
  width = 4 * ((wv + 1) / 4) - 1;
  height = area + 1 + 68 * heights;
  // What the picture draws: the sprite columns, every obstacle whole.
  if (area > 0) width = std::max<int64_t>(width, kViewColumnX[kLists - 1] + kTileSize);
  // The gap after the last cell isn't needed, hence the -1.
  width = std::max(width, kViewPitch * widest - 1);
  int64_t top = FirstObstacleTop(area);
  for (const TSRCObtacle& ob : ts.Obstacles) {
    // An obstacle of height 0 has no row to make room for, but it still moves the next one down by
    // the gap.
    if (ob.Height > 0) height = std::max(height, top + kViewPitch * ob.Height - 1);
    top = NextObstacleTop(top, ob);
  }
}

std::string BuildTilesetView(const TTileset& ts, TBitmap8& bitmap) {
  int64_t w = 0, h = 0;
  TilesetViewSize(ts, w, h);
  // On refusal the bitmap is left empty and the message names the size and the limit.
  if (w * h > kMaxTilesetViewPixels) {
    bitmap.Resize(0, 0);
    return Msg(TMsg::TilesetViewTooLarge, {ts.Name, w, h, kMaxTilesetViewPixels});
  }
  bitmap.Resize(static_cast<int>(w), static_cast<int>(h), 0);
  bitmap.Palette = ts.Palette;
  // Colour mixes are expanded in a generator of the view's own.
  PSpriteGenerator gen;
  for (int c = 0; c < kLists; ++c) {
    const std::vector<TSRCBitmap>& list = ListAt(ts, c);
    for (size_t i = 0; i < list.size(); ++i) {
      // The row is the index in the list. A sprite of a kind that isn't drawn still takes up its
      // row, which the hit test counts on.
      const int64_t top = kViewPitch * static_cast<int64_t>(i);
      if (list[i].Kind == kSpriteRaw) {
        DrawTile(bitmap, kViewColumnX[c], top, list[i].Tile.Pixels.Data());
      } else if (list[i].Kind == kSpriteMix) {
        // A mix of fewer than two entries expands to nothing: the background.
        if (!gen) gen = NewSpriteGenerator();
        // The generator is shared by all mixes, so without this a mix that expands to nothing
        // would show the one before it.
        std::memset(gen->TileB.Pixels, 0, sizeof(gen->TileB.Pixels));
        GenLoadSRCBitmap(*gen, list[i], false);
        DrawTile(bitmap, kViewColumnX[c], top, &gen->TileB.Pixels[0][0]);
      }
    }
  }
  int64_t top = FirstObstacleTop(SpriteAreaHeight(ts));
  for (const TSRCObtacle& ob : ts.Obstacles) {
    // Tiles are drawn in list order, so the last one in a cell covers the others. Cells lie
    // kViewPitch apart here, not edge to edge as in the obstacle editor.
    for (size_t i = 0; i < ob.Tiles.size() && i < ob.Cells.size(); ++i)
      DrawTile(bitmap, kViewPitch * int64_t{ob.Cells[i].X}, top + kViewPitch * int64_t{ob.Cells[i].Y},
               &ob.Tiles[i].Pixels[0][0]);
    top = NextObstacleTop(top, ob);
  }
  return "";
}

// Builds the picture on first use and then hands out the cached one, until a change to the tileset
// resets ViewBitmap.
std::shared_ptr<TBitmap8> TilesetViewBitmap(TTileset& ts, std::string* refusal) {
  if (!ts.ViewBitmap) {
    auto bmp = std::make_shared<TBitmap8>();
    const std::string err = BuildTilesetView(ts, *bmp);
    // Written only when the picture is built, and set to empty on success. With a cached picture
    // the caller's string stays as it was. A refused view is cached as well, as an empty picture.
    if (refusal) *refusal = err;
    ts.ViewBitmap = std::move(bmp);
  }
  return ts.ViewBitmap;
}

TTilesetViewHit TilesetViewHitTest(const TTileset& ts, int32_t x, int32_t y) {
  TTilesetViewHit hit;
  if (x < 0 || y < 0) return hit;
  const int64_t area = SpriteAreaHeight(ts);
  if (y < area) {
    if (y % kViewPitch == kViewPitch - 1) return hit;  // the gap row below a sprite
    for (int c = 0; c < kLists; ++c) {
      // A point in the gap between two columns matches none of them and ends as no hit.
      if (x < kViewColumnX[c] || x >= kViewColumnX[c] + kTileSize) continue;
      const size_t i = static_cast<size_t>(y / kViewPitch);
      // Shorter lists leave empty rows at the foot of their column, and a point there hits
      // nothing.
      if (i < ListAt(ts, c).size()) hit = {TViewHitKind::Sprite, kListClass[c], static_cast<int32_t>(i)};
      return hit;
    }
    return hit;
  }
  int64_t top = FirstObstacleTop(area);
  // The loop stops at the first obstacle that starts below y, so a point in the gap above it gives
  // no hit.
  for (size_t i = 0; i < ts.Obstacles.size() && top <= y; ++i) {
    const TSRCObtacle& ob = ts.Obstacles[i];
    // Only the row counts: a point to the right of a narrow obstacle still picks it. An obstacle
    // of height 0 can't be hit, as its last row would lie above its top.
    if (y <= top + kViewPitch * ob.Height - 1) return {TViewHitKind::Obstacle, 0, static_cast<int32_t>(i)};
    top = NextObstacleTop(top, ob);
  }
  return hit;
}

TTilesetViewHit PickFromTilesetView(TTileset& ts, TSpriteGenerator& gen, int32_t x, int32_t y) {
  if (x < 0 || y < 0) return {};
  // The generator takes the tileset's palette even when the point then hits nothing.
  gen.Palette = ts.Palette;
  const TTilesetViewHit hit = TilesetViewHitTest(ts, x, y);
  if (hit.Kind == TViewHitKind::Sprite) {
    // The hit test reports only classes from kListClass, and SpriteListOf has a list for each of
    // them, so the pointer isn't null.
    GenLoadSRCBitmap(gen, (*SpriteListOf(ts, hit.Class))[static_cast<size_t>(hit.Index)], true);
  } else if (hit.Kind == TViewHitKind::Obstacle) {
    ResetTempObstacle(ts, 0, 0);
    // TempObstacle gets a copy of its own, so editing it doesn't alter the tileset's obstacle.
    CloneObstacle(ts.Obstacles[static_cast<size_t>(hit.Index)], ts.TempObstacle);
  }
  return hit;
}

TTilesetViewHit DeleteFromTilesetView(TTileset& ts, int32_t x, int32_t y) {
  if (x < 0 || y < 0) return {};
  // Dropped for any point with coordinates from 0 up, even one that hits nothing; the next
  // TilesetViewBitmap then builds the picture again.
  ts.ViewBitmap.reset();
  const TTilesetViewHit hit = TilesetViewHitTest(ts, x, y);
  if (hit.Kind == TViewHitKind::Sprite) {
    std::vector<TSRCBitmap>& list = *SpriteListOf(ts, hit.Class);
    // Later sprites of the list move up a row, so the same point then hits the next one.
    // Shortening the longest list also moves the obstacles up.
    list.erase(list.begin() + hit.Index);
    ts.LandHigh = static_cast<int32_t>(ts.LandList.size()) - 1;
    ts.WaterHigh = static_cast<int32_t>(ts.WaterList.size()) - 1;
    ts.BeachHigh = static_cast<int32_t>(ts.BeachList.size()) - 1;
    ts.BandAHigh = static_cast<int32_t>(ts.BandAList.size()) - 1;
    ts.BandBHigh = static_cast<int32_t>(ts.BandBList.size()) - 1;
  } else if (hit.Kind == TViewHitKind::Obstacle) {
    // Indices of the later obstacles drop by one, so an obstacle hit obtained earlier no longer
    // fits them.
    ts.Obstacles.erase(ts.Obstacles.begin() + hit.Index);
    ts.ObstacleHigh = static_cast<int32_t>(ts.Obstacles.size()) - 1;
  }
  return hit;
}
