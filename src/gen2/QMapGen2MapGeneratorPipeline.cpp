/*
 * Renders the chosen template into a raster of 16 x 16 subcells per cell, with one border cell on
 * each side, and refines it into shore bands and relief. GenerateMap fixes the order: cells with
 * equal keys share a tile type, each type gets a coast tile, frequent types get variants,
 * obstacles cover inland cells, and a writer saves the map. The stages pass their results on
 * through gen's rasters, TileMap and Items, so each needs the ones before it. The stage reports
 * put the settings back and can end the run.
 */
#include "gen2/QMapGen2MapGeneratorPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gen2/QMapGen2MapPreview.h"
#include "platform/Messages.h"
#include "platform/RunTimeRandom.h"

namespace {

constexpr int kSub = 16;  // subcells per cell side

// Subcell classes of the class raster.
enum : uint8_t {
  kLand = 0,
  kWater = 1,
  kShoreLand = 2,
  kShoreWater = 3,
  // The temporary classes mark subcells changed during a pass, so the in-place scan does not count
  // them as the class it looks for; ReplaceClass2 merges them afterwards.
  kTemp4 = 4,
  kTemp5 = 5,
  kTemp6 = 6,
  kLandNearShore = 50,
};

using TClassRaster = std::vector<std::vector<uint8_t>>;
using TReliefRaster = std::vector<std::vector<int16_t>>;

void BitmapToClasses(TMapGen2& gen, const TBitmapRGB& bmp) {
  gen.RasterWidth = bmp.Width;
  gen.RasterHeight = bmp.Height;
  gen.ClassRaster.assign(static_cast<size_t>(bmp.Width), std::vector<uint8_t>(static_cast<size_t>(bmp.Height), 0));
  for (int x = 0; x < bmp.Width; ++x)
    for (int y = 0; y < bmp.Height; ++y) gen.ClassRaster[x][y] = IsTemplateWater(bmp.At(x, y)) ? kWater : kLand;
}

void ReplaceClass2(TClassRaster& raster, uint8_t from, uint8_t to) {
  for (auto& column : raster)
    for (uint8_t& c : column)
      if (c == from) c = to;
}

// A subcell of class a whose 3 x 3 block (itself included) holds at least n
// subcells of class b becomes c (Random(2) = 1) or d; in place, over the
// raster without its outermost ring.
void NeighbourRule2(TClassRaster& raster, uint8_t a, int n, uint8_t b, uint8_t c, uint8_t d) {
  const int rw = static_cast<int>(raster.size());
  const int rh = rw ? static_cast<int>(raster[0].size()) : 0;
  for (int x = 1; x < rw - 1; ++x) {
    for (int y = 1; y < rh - 1; ++y) {
      if (raster[x][y] != a) continue;
      int count = 0;
      for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) count += raster[x + i][y + j] == b;
      // The draw is made even where c equals d, as in all rules of ApplyClassRules; leaving it out
      // there would shift the random sequence for everything after it.
      if (count >= n) raster[x][y] = RunTimeRandom(2) == 1 ? c : d;
    }
  }
}

void ApplyClassRules(TClassRaster& raster) {
  // Water is written directly, so a subcell filled here already counts for the next ones in scan
  // order.
  NeighbourRule2(raster, kLand, 5, kWater, kWater, kWater);
  // Four of nine is a weaker condition, so its results wait as kTemp6 and cannot feed each other
  // within the pass.
  NeighbourRule2(raster, kLand, 4, kWater, kTemp6, kTemp6);
  ReplaceClass2(raster, kTemp6, kWater);
  // The land side comes first: land touching water becomes shore, and the next rule widens it
  // where three shore subcells are near.
  NeighbourRule2(raster, kLand, 1, kWater, kShoreLand, kShoreLand);
  NeighbourRule2(raster, kLand, 3, kShoreLand, kTemp5, kTemp5);
  ReplaceClass2(raster, kTemp5, kShoreLand);
  // Needs the finished kShoreLand band. The second water rule adds one more subcell of width;
  // without kTemp4 it would count its own results and run on across the open water.
  NeighbourRule2(raster, kWater, 1, kShoreLand, kShoreWater, kShoreWater);
  NeighbourRule2(raster, kWater, 1, kShoreWater, kTemp4, kTemp4);
  ReplaceClass2(raster, kTemp4, kShoreWater);
  // Marks the land just behind the shore. Its nonzero class makes PureInland refuse the cell,
  // which keeps obstacles away from the coast.
  NeighbourRule2(raster, kLand, 1, kShoreLand, kLandNearShore, kLandNearShore);
}

// The border of one cell around the map repeats the map's outer subcells.
void CopyBorder(TClassRaster& raster) {
  const int rw = static_cast<int>(raster.size());
  const int rh = rw ? static_cast<int>(raster[0].size()) : 0;
  // A raster without at least one subcell between its two borders is left as it is.
  if (rw < 2 * kSub + 1 || rh < 2 * kSub + 1) return;
  for (int x = 0; x < rw; ++x) {
    for (int j = 0; j < kSub; ++j) {
      raster[x][j] = raster[x][kSub];
      raster[x][rh - 1 - j] = raster[x][rh - 1 - kSub];
    }
  }
  // Whole columns are copied after their ends were filled above, so a corner of the border takes
  // the map's own corner subcell: [0][0] gets the value of [16][16].
  for (int j = 0; j < kSub; ++j) {
    raster[j] = raster[kSub];
    raster[rw - 1 - j] = raster[rw - 1 - kSub];
  }
}

// A subcell of level a with at least n subcells of level b in its 3 x 3 block
// (inside the raster) becomes d when Random(100) < p, else c; in place.
void ReliefRule(TReliefRaster& relief, int rw, int rh, int16_t a, int n, int16_t b, int16_t c, int16_t d, int p) {
  // The sizes are passed in because the relief raster has one column and one row more than the
  // scan covers. Edge subcells are visited too, with their block clipped.
  for (int x = 0; x < rw; ++x) {
    for (int y = 0; y < rh; ++y) {
      if (relief[x][y] != a) continue;
      int count = 0;
      for (int i = std::max(0, x - 1); i <= std::min(rw - 1, x + 1); ++i)
        for (int j = std::max(0, y - 1); j <= std::min(rh - 1, y + 1); ++j) count += relief[i][j] == b;
      if (count >= n) relief[x][y] = RunTimeRandom(100) < p ? d : c;
    }
  }
}

void ReliefFill(TReliefRaster& relief, int16_t from, int16_t to) {
  for (auto& column : relief)
    for (int16_t& v : column)
      if (v == from) v = to;
}

void BuildShoreRelief(TMapGen2& gen) {
  const int rw = gen.RasterWidth, rh = gen.RasterHeight;
  gen.ReliefRaster.assign(static_cast<size_t>(rw) + 1, std::vector<int16_t>(static_cast<size_t>(rh) + 1, 0));
  // Only kWater starts at level 0. kShoreWater is unset (-1) like land, so the rise begins inside
  // the shore water.
  for (int x = 0; x < rw; ++x)
    for (int y = 0; y < rh; ++y) gen.ReliefRaster[x][y] = gen.ClassRaster[x][y] == kWater ? 0 : -1;
  ReliefRule(gen.ReliefRaster, rw, rh, -1, 1, 0, 1, 1, 50);
  // Each round extends the slope by one subcell: an unset neighbour of level 3 becomes 5 with
  // chance 40 in 100, else 4. Level k + 2 waits until the round after next to spread, which makes
  // the slope uneven. The highest level reached here is 14.
  for (int16_t k = 1; k <= 12; ++k) ReliefRule(gen.ReliefRaster, rw, rh, -1, 1, k, k + 1, k + 2, 40);
  // What no round reached lies far from water and gets the plateau level 16.
  ReliefFill(gen.ReliefRaster, -1, 16);
}

// The settings a run works with, taken at its start. Whatever the caller's
// message processing changes in them during a report is put back before the
// run goes on, so the sizes and options stay those the run began with.
struct TRunSettings {
  int32_t Width, Height;
  int32_t CurrentTemplate;
  uint8_t Invert, Quality, ObstaclesOn, ObstacleRing, ObstacleScatter, ScatterDensity, Symmetry, ReliefShore,
      OutputFormat;
  std::string FileName;

  static TRunSettings Of(const TMapGen2& g) {
    return {g.Width,           g.Height,         g.CurrentTemplate, g.Invert,         g.Quality,
            g.ObstaclesOn,     g.ObstacleRing,   g.ObstacleScatter, g.ScatterDensity, g.Symmetry,
            g.ReliefShore,     g.OutputFormat,   g.FileName};
  }
  // Stop is not among these fields, so a stop set while messages are processed survives and ends
  // the run.
  void Restore(TMapGen2& g) const {
    g.Width = Width;
    g.Height = Height;
    g.CurrentTemplate = CurrentTemplate;
    g.Invert = Invert;
    g.Quality = Quality;
    g.ObstaclesOn = ObstaclesOn;
    g.ObstacleRing = ObstacleRing;
    g.ObstacleScatter = ObstacleScatter;
    g.ScatterDensity = ScatterDensity;
    g.Symmetry = Symmetry;
    g.ReliefShore = ReliefShore;
    g.OutputFormat = OutputFormat;
    g.FileName = FileName;
  }
};

// Progress of one stage; false when the run is to stop.
class TStageReport {
 public:
  TStageReport(TMapGen2& gen, IProgress* progress) : gen_(gen), progress_(progress), settings_(TRunSettings::Of(gen)) {}
  bool operator()(int stage, int64_t done, int64_t total) {
    // Without a progress the run cannot be stopped, not even by gen.Stop.
    if (!progress_) return true;
    // Rounds down, so 3 of 7 shows 42; a total of 0 shows 0 instead of dividing by it.
    const int64_t percent = total > 0 ? static_cast<int64_t>(std::trunc(100.0 * done / total)) : 0;
    progress_->SetCaption("Stage (" + std::to_string(stage) + "/4) " + std::to_string(percent) + " %");
    progress_->ProcessMessages();
    settings_.Restore(gen_);
    return !gen_.Stop && !progress_->StopRequested();
  }

 private:
  TMapGen2& gen_;
  IProgress* progress_;
  const TRunSettings settings_;
};

TMapGen2Key CellKey(const TMapGen2& gen, int x, int y) {
  TMapGen2Key key;
  // Relief is stored row by row and Classes column by column. SynthesiseTiles copies both as raw
  // bytes, so a changed index order here would transpose what the generator gets. With ReliefShore
  // off the raster is not read, and the constant 10 leaves only the classes to tell types apart.
  for (int j = 0; j < 18; ++j)
    for (int i = 0; i < 18; ++i)
      key.Relief[18 * j + i] =
          gen.ReliefShore ? static_cast<uint8_t>(gen.ReliefRaster[kSub * x + i][kSub * y + j] & 0xFF) : 10;
  for (int i = 0; i < kSub; ++i)
    for (int j = 0; j < kSub; ++j) key.Classes[kSub * i + j] = gen.ClassRaster[kSub * x + i][kSub * y + j];
  // Must follow the filling of both arrays, because KeysEqual compares the sums first.
  key.KeySum = MapGen2KeySum(key);
  return key;
}

TMapGen2Context CellContext(const TMapGen2& gen, int x, int y) {
  TMapGen2Context context{};
  // The window reaches 8 subcells beyond the cell on each side. For x = 1 it starts at subcell 8
  // and for x = Width it ends at 16 Width + 23, so the one-cell border is enough.
  for (int i = 0; i < 32; ++i)
    for (int j = 0; j < 32; ++j) context[32 * i + j] = gen.ClassRaster[kSub * x - 8 + i][kSub * y - 8 + j];
  return context;
}

// Stage 2: every cell gets the tile type of its key.
bool AssignTileTypes(TMapGen2& gen, TStageReport& report) {
  for (int x = 1; x <= gen.Width; ++x) {
    for (int y = 1; y <= gen.Height; ++y) {
      const TMapGen2Key key = CellKey(gen, x, y);
      int32_t t = FindTileType(gen, key);
      // The context comes from the first cell with this key; later cells share the type even if
      // their wider surroundings differ.
      if (t < 0) t = AddTileType(gen, key, CellContext(gen, x, y));
      // Raster cells count from 1 because of the border, map cells from 0.
      gen.TileMap[x - 1][y - 1] = t;
    }
    if (!report(2, x, gen.Width)) return false;
  }
  return true;
}

// Stage 3: one coast tile per tile type.
bool SynthesiseTiles(TMapGen2& gen, const TTileset& tileset, TSpriteGenerator& sg, TStageReport& report) {
  for (int32_t i = 0; i <= gen.ItemHigh; ++i) {
    if (!report(3, i, int64_t(gen.ItemHigh) + 1)) return false;
    TMapGen2Items& item = gen.Items[i];
    static_assert(sizeof(sg.CellGrid) == sizeof(item.Classes));
    static_assert(sizeof(sg.Relief) == sizeof(item.Relief));
    static_assert(sizeof(sg.Neighbourhood) == sizeof(item.Context));
    // The shared generator is loaded anew for each type, and its results are copied out before the
    // next round overwrites them.
    std::memcpy(sg.CellGrid, item.Classes.data(), sizeof(sg.CellGrid));
    std::memcpy(sg.Relief, item.Relief.data(), sizeof(sg.Relief));
    std::memcpy(sg.Neighbourhood, item.Context.data(), sizeof(sg.Neighbourhood));
    GenerateCoastTile(sg, tileset, kDorwickCoastRules);
    item.Tile = sg.TileA;
    // Kept because AddVariationPasses composes the variants from this mask.
    item.ClassMask = sg.ClassMask;
    item.PassType = sg.Dominant;
    item.Tile.Pass = sg.Dominant;
    item.SourceTile = -1;
    item.Generated = 1;
  }
  return true;
}

// Each cell of tile type from takes type to with chance 1/2.
void SwapTileHalf(TMapGen2& gen, int32_t from, int32_t to) {
  // Only cells holding from cost a random draw. The extra last column and row of TileMap are not
  // visited.
  for (int x = 0; x < gen.Width; ++x)
    for (int y = 0; y < gen.Height; ++y)
      if (gen.TileMap[x][y] == from && RunTimeRandom(2) == 1) gen.TileMap[x][y] = to;
}

// Adds to Uses without clearing it, so the caller has to reset the counters between counts.
void CountUses(TMapGen2& gen) {
  for (int x = 0; x < gen.Width; ++x)
    for (int y = 0; y < gen.Height; ++y) {
      const int32_t t = gen.TileMap[x][y];
      if (t >= 0 && t <= gen.ItemHigh) ++gen.Items[t].Uses;
    }
}

}  // namespace

void AddVariationPasses(TMapGen2& gen, const TTileset& tileset) {
  const int passes = gen.Quality == 0 ? 4 : gen.Quality == 1 ? 6 : 8;
  const TTileComposer compose = [&tileset](const TSpriteTile& mask, TSpriteTile& tile) {
    ComposeTile(tileset, mask, 0, 0, tile);
  };
  for (int pass = 0; pass < passes; ++pass) {
    // In the first pass Uses still holds the hits FindTileType counted, one less than the type's
    // cells: 11 cells give 10 + 11 = 21 and earn a variant. Later passes need 21 cells.
    CountUses(gen);
    // Fixed before the table grows, so variants added in this pass are first counted, and perhaps
    // split again, in the next one.
    const int32_t high = gen.ItemHigh;
    for (int32_t i = 0; i <= high; ++i) {
      if (gen.Items[i].Uses > 20) {
        const TMapGen2Key key = gen.Items[i];  // copies: the table may grow
        const TSpriteTile mask = gen.Items[i].ClassMask;
        const int32_t j = AddTileVariant(gen, key, mask, compose);
        SwapTileHalf(gen, i, j);
      }
      gen.Items[i].Uses = 0;
    }
  }
}

namespace {

bool OnMap(const TMapGen2& gen, int x, int y) { return x >= 0 && y >= 0 && x < gen.Width && y < gen.Height; }

// A cell that holds pure inland: pass type land and every class 0.
bool PureInland(const TMapGen2& gen, int x, int y) {
  // Indexes TileMap unchecked, so the position must be on the map; ObstacleFits tests OnMap first.
  const int32_t t = gen.TileMap[x][y];
  if (t < 0 || t > gen.ItemHigh) return false;
  const TMapGen2Items& item = gen.Items[t];
  if (item.PassType != kPassLand) return false;
  // This also refuses cells under newly added obstacle types, whose classes are all 5, so
  // obstacles do not overlap there.
  return std::all_of(item.Classes.begin(), item.Classes.end(), [](uint8_t c) { return c == 0; });
}

// Every tile of the obstacle at (x, y) lands on the map, on pure inland.
bool ObstacleFits(const TMapGen2& gen, const TSRCObtacle& o, size_t tiles, int x, int y) {
  for (size_t k = 0; k < tiles; ++k) {
    const int cx = x + o.Cells[k].X, cy = y + o.Cells[k].Y;
    if (!OnMap(gen, cx, cy) || !PureInland(gen, cx, cy)) return false;
  }
  return true;
}

// Looser than PureInland: the pass type alone decides, so a land cell beside the shore can still
// start a search.
bool LandCell(const TMapGen2& gen, int x, int y) {
  const int32_t t = gen.TileMap[x][y];
  return t >= 0 && t <= gen.ItemHigh && gen.Items[t].PassType == kPassLand;
}

// Stage 4: obstacles along the edges and at random cells.
bool PlaceObstacles(TMapGen2& gen, const TTileset& tileset, TStageReport& report) {
  const int w = gen.Width, h = gen.Height;
  // Matches the reports below: a 20 x 20 map with ring and scatter at density 10 makes 20 + 20 +
  // 11 = 51 steps.
  const int64_t total = (gen.ObstacleRing ? int64_t(w) + h : 0) + (gen.ObstacleScatter ? gen.ScatterDensity + 1 : 0);
  int64_t done = 0;
  auto tryRing = [&](int x, int y) {
    // A land cell is tried with chance 4 in 5; other cells use no draw.
    if (LandCell(gen, x, y) && RunTimeRandom(5) != 1) PlaceObstacle2(gen, tileset, MakePoint(x, y), 10, 6);
  };
  if (gen.ObstacleRing) {
    for (int x = 0; x < w; ++x) {
      tryRing(x, 0);
      tryRing(x, h - 1);
      if (!report(4, ++done, total)) return false;
    }
    for (int y = 0; y < h; ++y) {
      tryRing(0, y);
      tryRing(w - 1, y);
      if (!report(4, ++done, total)) return false;
    }
  }
  if (gen.ObstacleScatter) {
    // Runs ScatterDensity + 1 times, so density 0 still makes one attempt.
    for (int n = 0; n <= gen.ScatterDensity; ++n) {
      const int x = RunTimeRandom(w);
      const int y = RunTimeRandom(h);
      // The drawn cell need not be land, since the search covers 10 cells around it; an attempt
      // that finds no room places nothing.
      PlaceObstacle2(gen, tileset, MakePoint(x, y), 10, 0);
      if (!report(4, ++done, total)) return false;
    }
  }
  return true;
}

TGenerateResult Failed(std::string why) { return {TGenerateOutcome::Failed, std::move(why)}; }
TGenerateResult NotWritten(const std::string& why) { return Failed(Msg(TMsg::MapNotWrittenBecause, {why})); }

// The tileset a run works with: the current one, else the first; held by
// the run, so it outlives any change of the collection meanwhile.
PTileset GenerationTileset(TTilesetCollection* tilesets) {
  if (!tilesets || tilesets->Items.empty()) return nullptr;
  // A Current that matches no item falls through to the first tileset.
  for (const PTileset& ts : tilesets->Items)
    if (ts.get() == tilesets->Current) return ts;
  return tilesets->Items.front();
}

}  // namespace

void PlaceObstacle2(TMapGen2& gen, const TTileset& tileset, TGridPoint cell, int32_t radius, int32_t sizeLimit) {
  // Bounded by both the stated high index and the real size, so each draw below is a valid index.
  const int32_t count = std::min<int32_t>(tileset.ObstacleHigh + 1, static_cast<int32_t>(tileset.Obstacles.size()));
  if (count <= 0) return;
  const TSRCObtacle* o = &tileset.Obstacles[RunTimeRandom(count)];
  // High is the last tile index, so a limit of 6 admits seven tiles. After 11 redraws the last
  // obstacle is used even if it is too large.
  for (int redraw = 0; sizeLimit > 0 && o->High > sizeLimit && redraw < 11; ++redraw)
    o = &tileset.Obstacles[RunTimeRandom(count)];
  // The smallest of the three counts keeps k valid in both Tiles and Cells.
  const size_t tiles = std::min({static_cast<size_t>(std::max(o->High + 1, 0)), o->Tiles.size(), o->Cells.size()});
  if (tiles == 0) return;
  for (int r = 0; r <= radius; ++r) {
    // Each r scans the whole square again, but the inner positions have already failed, so the
    // first fit lies on the new ring; within it low x, then low y, wins.
    for (int x = cell.X - r; x <= cell.X + r; ++x) {
      for (int y = cell.Y - r; y <= cell.Y + r; ++y) {
        // The whole obstacle is tested before its first tile is written, so none is placed in
        // part.
        if (!ObstacleFits(gen, *o, tiles, x, y)) continue;
        for (size_t k = 0; k < tiles; ++k) {
          const int32_t t = FindOrAddObstacleTile(gen, o->Tiles[k]);
          gen.TileMap[x + o->Cells[k].X][y + o->Cells[k].Y] = t;
          gen.Items[t].SourceTile = o->Tiles[k].Number;
        }
        return;
      }
    }
  }
}

TGenerateResult GenerateMap(TMapGen2& gen, TTilesetCollection* tilesets, PSpriteGenerator& spriteGenerator,
                            IProgress* progress) {
  const PTileset heldTileset = GenerationTileset(tilesets);
  TTileset* tileset = heldTileset.get();
  if (!tileset) return Failed(Msg(TMsg::NoCurrentTilesetNotWritten));
  if (!MapSizeAccepted(gen.Width, gen.Height)) return NotWritten(MapSizeRefusal(gen.Width, gen.Height));
  if (gen.CurrentTemplate < 0 || gen.CurrentTemplate >= static_cast<int32_t>(gen.Templates.size()) ||
      !gen.Templates[static_cast<size_t>(gen.CurrentTemplate)])
    return NotWritten(Msg(TMsg::NoTemplateSelected));
  const int w = gen.Width, h = gen.Height;
  TStageReport report(gen, progress);

  // The refusals above leave gen untouched. From here the previous table and map are gone, even if
  // the run is stopped later.
  ClearTileTypes(gen);
  gen.TileMap.assign(static_cast<size_t>(w) + 1, std::vector<int32_t>(static_cast<size_t>(h) + 1, 0));
  const std::shared_ptr<TMapTemplate> tpl = gen.Templates[static_cast<size_t>(gen.CurrentTemplate)];
  // The border cells are rendered as well: a 20 x 20 map gives 352 x 352 subcells.
  BitmapToClasses(gen, RenderTemplate(*tpl, (w + 2) * kSub, (h + 2) * kSub, gen.Invert != 0, gen.Symmetry, nullptr));
  ApplyClassRules(gen.ClassRaster);
  // Follows the class rules, which skip the outermost ring, and precedes the relief, which is
  // derived from the final classes.
  CopyBorder(gen.ClassRaster);
  if (gen.ReliefShore) BuildShoreRelief(gen);

  if (!spriteGenerator) spriteGenerator = NewSpriteGenerator();
  spriteGenerator->Palette = tileset->Palette;
  BuildShadeTable(*tileset, TBlackShade::DarkEntry);

  const TGenerateResult stopped{TGenerateOutcome::Stopped, ""};
  if (!AssignTileTypes(gen, report)) return stopped;
  if (!SynthesiseTiles(gen, *tileset, *spriteGenerator, report)) return stopped;
  // Has to come before the obstacles: their types keep the tile itself as ClassMask, not class
  // codes, so composing variants from it would give wrong pixels.
  AddVariationPasses(gen, *tileset);
  if (gen.ObstaclesOn && !PlaceObstacles(gen, *tileset, report)) return stopped;

  if (gen.OutputFormat != 0 && gen.OutputFormat != 1) return {TGenerateOutcome::NoOutputFormat, ""};
  std::string failed = gen.OutputFormat == 1 ? SaveWRX2(gen, tileset) : SaveWRL2(gen, tileset);
  if (!failed.empty()) return Failed(std::move(failed));
  return {};
}
