// The obstacle editor: TempObstacle assembled from map sprites and picture
// squares, its picture with pass frames, and its way into the tileset.
#include <algorithm>
#include <limits>

#include "platform/Messages.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

int32_t ClampSide(int32_t side) { return std::clamp(side, 0, kMaxObstacleSide); }

// The last tile of TempObstacle in cell c, or -1.
int32_t LastTileIn(const TSRCObtacle& ob, const TGridPoint& c) {
  // The lists may differ in length, so only indices present in both are searched. Going backwards
  // finds the tile that BuildTempObstacleView paints last, the one seen on top.
  for (size_t i = std::min(ob.Tiles.size(), ob.Cells.size()); i-- > 0;)
    if (PointsEqual(ob.Cells[i], c)) return static_cast<int32_t>(i);
  return -1;
}

// Replaces the tile on top of the cell, or appends one if the cell is empty, so adding twice to a
// cell doesn't pile up tiles. The cell isn't checked against the obstacle's size;
// AddTempObstacleToTileset does that.
void PutTile(TSRCObtacle& ob, const TGridPoint& cell, const TSpriteTile& tile) {
  const int32_t i = LastTileIn(ob, cell);
  if (i >= 0) {
    ob.Tiles[static_cast<size_t>(i)] = tile;
    return;
  }
  ob.Tiles.resize(ob.Cells.size());  // keeps the two lists parallel
  ob.Tiles.push_back(tile);
  ob.Cells.push_back(cell);
  ob.High = static_cast<int32_t>(ob.Tiles.size()) - 1;
}

// Adds in 64 bits and stops at the int32 limits: 2147483647 + 1 stays 2147483647 instead of
// overflowing, which is undefined for signed integers.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t s = int64_t{a} + b;
  return static_cast<int32_t>(
      std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string CellText(const TGridPoint& c) {
  std::string text = "(";
  text += std::to_string(c.X);
  text += ", ";
  text += std::to_string(c.Y);
  text += ")";
  return text;
}

}  // namespace

// Starts an empty obstacle. A size out of range is pulled to the nearest limit here, whereas the
// two setters below refuse it.
void ResetTempObstacle(TTileset& ts, int32_t w, int32_t h) {
  TSRCObtacle& ob = ts.TempObstacle;
  ob = TSRCObtacle{};
  ob.Width = static_cast<uint16_t>(ClampSide(w));
  ob.Height = static_cast<uint16_t>(ClampSide(h));
  ob.Grid.Assign(ob.Width, ob.Height, 0);
}

// Changes the width alone. Tiles beyond a smaller width stay in the lists, so widening again
// brings them back into the picture; until then AddTempObstacleToTileset refuses the obstacle.
bool SetTempObstacleWidth(TTileset& ts, int32_t w) {
  if (w != ClampSide(w)) return false;
  ts.TempObstacle.Width = static_cast<uint16_t>(w);
  return true;
}

bool SetTempObstacleHeight(TTileset& ts, int32_t h) {
  if (h != ClampSide(h)) return false;
  ts.TempObstacle.Height = static_cast<uint16_t>(h);
  return true;
}

// Cells touch each other in this picture, with no gap as in the tileset view: with tiles of 64
// pixels, px 130 lies in column 2.
TGridPoint TempObstacleCellAt(int32_t px, int32_t py) { return MakePoint(px / kTileSize, py / kTileSize); }

// Returns false and leaves bitmap alone when either side is 0. Otherwise it paints in layers:
// background, grid lines, tiles, then the pass frames.
bool BuildTempObstacleView(const TTileset& ts, TBitmap8& bitmap, bool showPass) {
  const TSRCObtacle& ob = ts.TempObstacle;
  if (ob.Width == 0 || ob.Height == 0) return false;
  const int w = kTileSize * ob.Width, h = kTileSize * ob.Height;
  bitmap.Resize(w, h, 0);
  bitmap.Palette = ts.Palette;
  // The marks take over palette entries 0 to 4 of the picture's copy: 0 is the background, 1 the
  // grid lines, and 1 to 4 the frames. Tile pixels with these values show in the mark colours too.
  const TRGBQuad marks[] = {MakeRGBQuad(128, 128, 128), MakeRGBQuad(0, 128, 0), MakeRGBQuad(0, 0, 255),
                            MakeRGBQuad(0, 0, 128), MakeRGBQuad(255, 0, 0)};
  std::copy(std::begin(marks), std::end(marks), bitmap.Palette.begin());
  constexpr uint8_t kLine = 1;
  // Lines go in before the tiles, so they stay visible only in cells without a tile.
  for (int k = 0; k < ob.Height; ++k)
    for (int x = 0; x < w; ++x) bitmap.At(x, kTileSize * k) = kLine;
  for (int k = 0; k < ob.Width; ++k)
    for (int y = 0; y < h; ++y) bitmap.At(kTileSize * k, y) = kLine;
  auto inside = [&](int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < w && y < h; };
  for (size_t i = 0; i < ob.Tiles.size() && i < ob.Cells.size(); ++i) {
    const TSpriteTile& tile = ob.Tiles[i];
    // ShiftTempObstacle can push a cell as far as the int32 limits, and that times the tile size
    // needs 64 bits.
    const int64_t left = int64_t{kTileSize} * ob.Cells[i].X, top = int64_t{kTileSize} * ob.Cells[i].Y;
    // Tiles start at whole multiples of the tile size, so one that passes this test lies wholly
    // inside the picture.
    if (left >= w || top >= h || left + kTileSize <= 0 || top + kTileSize <= 0) continue;
    for (int r = 0; r < kTileSize; ++r)
      for (int c = 0; c < kTileSize; ++c)
        if (inside(left + c, top + r)) bitmap.At(static_cast<int>(left + c), static_cast<int>(top + r)) = tile.Pixels[r][c];
    if (!showPass) continue;
    // Pass 0 takes palette entry 1 and pass 3 takes entry 4. The order of marks above therefore
    // decides the frame colour of each pass value.
    const uint8_t frame = static_cast<uint8_t>(tile.Pass + 1);
    // For a tile of 64 pixels the lines run at offsets 0, 2, 61 and 63 both ways, a double frame
    // with a line of the tile showing in between.
    for (int edge : {0, 2, kTileSize - 3, kTileSize - 1})
      for (int k = 0; k < kTileSize; ++k) {
        if (inside(left + edge, top + k)) bitmap.At(static_cast<int>(left + edge), static_cast<int>(top + k)) = frame;
        if (inside(left + k, top + edge)) bitmap.At(static_cast<int>(left + k), static_cast<int>(top + edge)) = frame;
      }
  }
  return true;
}

std::unique_ptr<TBitmap8> TempObstacleBitmap(const TTileset& ts, bool showPass) {
  auto bmp = std::make_unique<TBitmap8>();
  if (!BuildTempObstacleView(ts, *bmp, showPass)) return nullptr;
  return bmp;
}

bool AddMapCellToTempObstacle(TTileset& ts, std::span<const TSpriteTile> mapSprites, int32_t px, int32_t py,
                              int32_t index) {
  // Checked before PutTile, so a bad index leaves the obstacle as it was.
  if (index < 0 || static_cast<size_t>(index) >= mapSprites.size()) return false;
  PutTile(ts.TempObstacle, TempObstacleCellAt(px, py), mapSprites[static_cast<size_t>(index)]);
  return true;
}

void AddTileToTempObstacle(TTileset& ts, int32_t x, int32_t y, const TSpriteTile& tile) {
  PutTile(ts.TempObstacle, MakePoint(x, y), tile);
}

// Takes away only the last tile of the cell. If the lists hold an earlier one for the same cell,
// it comes into view and a second call removes it.
bool RemoveTempObstacleCell(TTileset& ts, int32_t px, int32_t py) {
  TSRCObtacle& ob = ts.TempObstacle;
  const int32_t i = LastTileIn(ob, TempObstacleCellAt(px, py));
  if (i < 0) return false;
  // Both lists lose the same index, or every later tile would move to its neighbour's cell.
  // LastTileIn returns only indices valid in both.
  ob.Tiles.erase(ob.Tiles.begin() + i);
  ob.Cells.erase(ob.Cells.begin() + i);
  ob.High = static_cast<int32_t>(ob.Tiles.size()) - 1;
  return true;
}

// Sets all tiles of the cell, not just the top one. Grid isn't touched, since
// AddTempObstacleToTileset rebuilds it from the tiles.
void SetTempObstacleCellPass(TTileset& ts, int32_t px, int32_t py, uint8_t pass) {
  TSRCObtacle& ob = ts.TempObstacle;
  const TGridPoint cell = TempObstacleCellAt(px, py);
  for (size_t i = 0; i < ob.Tiles.size() && i < ob.Cells.size(); ++i)
    if (PointsEqual(ob.Cells[i], cell)) ob.Tiles[i].Pass = pass;
}

// Tiles may be moved outside the obstacle and back again. Only a shift that reaches the int32
// limits loses their relative positions.
void ShiftTempObstacle(TTileset& ts, int32_t dx, int32_t dy) {
  for (TGridPoint& c : ts.TempObstacle.Cells) c = MakePoint(SaturatingAdd(c.X, dx), SaturatingAdd(c.Y, dy));
}

// All checks come before the first change, so a refusal leaves both the tileset and TempObstacle
// untouched. The reason is wrapped in the ObstacleNotAdded message; an empty string means success.
std::string AddTempObstacleToTileset(TTileset& ts) {
  TSRCObtacle& ob = ts.TempObstacle;
  auto refused = [](const std::string& why) { return Msg(TMsg::ObstacleNotAdded, {why}); };
  if (ob.Width == 0 || ob.Height == 0) return refused(Msg(TMsg::ObstacleNeedsSize));
  if (ob.Width > kMaxObstacleSide || ob.Height > kMaxObstacleSide)
    return refused(Msg(TMsg::ObstacleTooLarge, {ob.Width, ob.Height}));
  const size_t tiles = std::min(ob.Tiles.size(), ob.Cells.size());
  if (tiles == 0) return refused(Msg(TMsg::ObstacleNoTile));
  for (size_t i = 0; i < tiles; ++i) {
    const TGridPoint& c = ob.Cells[i];
    if (c.X < 0 || c.Y < 0 || c.X >= ob.Width || c.Y >= ob.Height)
      return refused(Msg(TMsg::ObstacleTileOutside, {CellText(c), ob.Width, ob.Height}));
  }
  // The cached picture doesn't show the new obstacle; dropping it makes TilesetViewBitmap build
  // another.
  ts.ViewBitmap.reset();
  // Entries without a partner in the other list are cut off, so the stored obstacle has parallel
  // lists.
  ob.Tiles.resize(tiles);
  ob.Cells.resize(tiles);
  ob.High = static_cast<int32_t>(tiles) - 1;
  ob.Grid.Assign(ob.Width, ob.Height, kObstacleNoTile);
  // Cells without a tile keep kObstacleNoTile. The cell check above keeps these indices inside the
  // grid, and of two tiles in one cell the later one decides.
  for (size_t i = 0; i < tiles; ++i) ob.Grid[ob.Cells[i].X][ob.Cells[i].Y] = ob.Tiles[i].Pass;
  // Stores a copy, so TempObstacle can be edited further and added again.
  ts.Obstacles.push_back(ob);
  ts.ObstacleHigh = static_cast<int32_t>(ts.Obstacles.size()) - 1;
  return "";
}

std::string CutObstacleFromPicture(TTileset& ts, TSpriteGenerator& loader, int32_t w, int32_t h) {
  if (w < 1 || h < 1 || w > kMaxObstacleSide || h > kMaxObstacleSide)
    return Msg(TMsg::ObstacleFromPictureSize, {w, h});
  // Read once, so that all squares are measured from the same corner whatever the cuts do to
  // loader.
  const int32_t x0 = loader.CutX, y0 = loader.CutY;
  ResetTempObstacle(ts, w, h);
  TQuietMessages quiet;
  int32_t outside = 0;
  for (int32_t i = 0; i < w; ++i)
    for (int32_t j = 0; j < h; ++j) {
      // The position is worked out in 64 bits: from x0 = 2147483600 the second column starts at
      // 2147483664, past the int32 limit, and counts as outside instead of overflowing.
      const int64_t x = x0 + int64_t{kTileSize} * i, y = y0 + int64_t{kTileSize} * j;
      if (x > std::numeric_limits<int32_t>::max() || y > std::numeric_limits<int32_t>::max() ||
          !CutSpriteFromPicture(loader, static_cast<int32_t>(x), static_cast<int32_t>(y), 1, &quiet)) {
        // A square that can't be cut leaves its cell empty and the rest go on. The obstacle is
        // kept even when the message reports squares outside.
        ++outside;
        continue;
      }
      // Each square starts out blocked; SetTempObstacleCellPass can change it afterwards.
      loader.TileA.Pass = kPassBlocked;
      AddTileToTempObstacle(ts, i, j, loader.TileA);
    }
  if (outside == 0) return "";
  return Msg(TMsg::ObstacleSquaresOutside, {outside, w * h});
}

void RemoveLandFromTempObstacle(TTileset& ts) {
  PSpriteGenerator gen = NewSpriteGenerator();
  // Each tile is loaded into the generator, loses the colours of one land sprite after another,
  // and is read back from TileA. The removals add up because the tile isn't reloaded between them.
  for (TSpriteTile& tile : ts.TempObstacle.Tiles) {
    GenSetSprite(*gen, tile);
    for (const TSRCBitmap& land : ts.LandList) RemoveSpriteColors(*gen, land.Tile, 0);
    tile = gen->TileA;
  }
}
