// The compile run and its stage 4: obstacles, minimap colours and map text.
#include <algorithm>
#include <cstring>

#include "generator/QKvoGMapGenerator.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "platform/RunTimeRandom.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

constexpr size_t kSaveGridOffset = 224;  // 112 rows of 112 bytes in a save game

// The reference points into Items, and several cells may hold the same index, so a write through
// it shows in each cell sharing that item. Row and column are not checked here; callers test
// InsideMap first or loop within the map's bounds.
genmapitem& CellItem(TMapGenerator& gen, int32_t row, int32_t column) {
  return gen.Items[gen.TileGrid[static_cast<size_t>(row) * gen.Width + column]];
}

bool InsideMap(const TMapGenerator& gen, int32_t row, int32_t column) {
  return row >= 0 && column >= 0 && row < gen.Height && column < gen.Width;
}

// A cell an obstacle may cover: a plain inland tile.
bool CellIsInland(TMapGenerator& gen, int32_t row, int32_t column) {
  // Kind alone is not enough: a land tile with even one key code other than kSketchLand is a
  // transition to other terrain, and an obstacle there would cut into it.
  const genmapitem& item = CellItem(gen, row, column);
  if (item.Kind != kPassLand) return false;
  for (uint8_t code : item.Key.Codes)
    if (code != kSketchLand) return false;
  return true;
}

// Tests one origin for the whole obstacle. Tiles after the first may hang over the map edge; they
// are skipped here and again by PlaceObstacle when it writes, so an obstacle at the border can be
// placed in part.
bool OriginFree(TMapGenerator& gen, const TSRCObtacle& ob, int32_t r0, int32_t c0) {
  for (size_t t = 0; t < ob.Tiles.size() && t < ob.Cells.size(); ++t) {
    int32_t row = r0 + ob.Cells[t].Y, column = c0 + ob.Cells[t].X;
    if (!InsideMap(gen, row, column)) {
      if (t == 0) return false;  // the obstacle's first tile must lie on the map
      continue;
    }
    if (!CellIsInland(gen, row, column)) return false;
  }
  return true;
}

int32_t TileCount(const TSRCObtacle& ob) { return static_cast<int32_t>(std::min(ob.Tiles.size(), ob.Cells.size())); }

// Picks the obstacle index: index itself, or random picks preferring small ones.
int32_t ChooseObstacle(const TTileset& ts, int32_t index, uint8_t sizeLimit, bool strict) {
  const int32_t count = static_cast<int32_t>(ts.Obstacles.size());
  // An explicit index skips the size limit; one past the end gives -1, which PlaceObstacle treats
  // as nothing to place. The random path needs a non-empty list, which PlaceObstacle has checked.
  if (index >= 0) return index < count ? index : -1;
  int32_t pick = RunTimeRandom(count);
  if (sizeLimit > 0) {
    // The limit is one below the largest size accepted: sizeLimit 6 lets through obstacles of up
    // to 7 tiles, and 4 up to 5.
    auto tooBig = [&](int32_t i) { return TileCount(ts.Obstacles[i]) > sizeLimit + 1; };
    // At most 11 redraws follow the first pick, so a tileset with only large obstacles cannot hang
    // the loop. If the last pick is still too big, strict gives up with -1, while otherwise it is
    // used anyway.
    for (int tries = 0; tries < 11 && tooBig(pick); ++tries) pick = RunTimeRandom(count);
    if (strict && tooBig(pick)) return -1;
  }
  return pick;
}

// A texture of w x h cells from the first sprite of list (mix expanded).
bool ListTexture(const std::vector<TSRCBitmap>& list, int32_t w, int32_t h, TSpriteGenerator& sg) {
  if (list.empty()) return false;
  GenLoadSRCBitmap(sg, list[0], true);
  sg.PictureWidth = w;
  sg.PictureHeight = h;
  MakeTwoColorTexture(sg);
  return !sg.Picture.Empty();
}

// Picture is indexed column first, unlike the row * Width + column grids, so callers pass column
// as x. Points outside it give colour 0.
uint8_t PictureAt(const TSpriteGenerator& sg, int32_t x, int32_t y) {
  return sg.Picture.Inside(x, y) ? sg.Picture[static_cast<size_t>(x)][static_cast<size_t>(y)] : 0;
}

// The messages of one run: each kept once, in order.
class TRunMessages : public IMessageSink {
 public:
  explicit TRunMessages(std::vector<std::string>& out) : out_(out) {}
  void ShowMessage(const std::string& text) override { Add(text); }
  void Add(const std::string& text) {
    // Empty text means no error, so the result of a step can be passed straight in.
    if (!text.empty() && std::find(out_.begin(), out_.end(), text) == out_.end()) out_.push_back(text);
  }

 private:
  std::vector<std::string>& out_;
};

// The copy of Settings and Options a run reads, from its start to its end.
class TRunInputScope {
 public:
  // A non-null RunInput also marks a run as active, which CompileMap tests on entry. The
  // destructor clears it on each return path, so an early exit cannot leave the generator looking
  // busy.
  explicit TRunInputScope(TMapGenerator& gen) : gen_(gen) {
    gen_.RunInput = std::make_unique<const TGeneratorInput>(TGeneratorInput{gen.Settings, gen.Options});
  }
  TRunInputScope(const TRunInputScope&) = delete;
  TRunInputScope& operator=(const TRunInputScope&) = delete;
  ~TRunInputScope() { gen_.RunInput.reset(); }

 private:
  TMapGenerator& gen_;
};

}  // namespace

// The obstacle is chosen once, then origins are tried in squares growing from d = 0 to radius, and
// the first that fits wins; if none fits, nothing is placed. Without requireFree the given cell is
// taken at once, so radius has no effect.
void PlaceObstacle(TMapGenerator& gen, const TTileset* ts, int32_t row, int32_t column, uint16_t radius,
                   int32_t index, bool requireFree, bool newItems, uint8_t sizeLimit, bool strict) {
  if (!ts || ts->Obstacles.empty() || gen.TileGrid.empty()) return;
  const int32_t chosen = ChooseObstacle(*ts, index, sizeLimit, strict);
  if (chosen < 0) return;
  const TSRCObtacle& ob = ts->Obstacles[chosen];
  for (int32_t d = 0; d <= radius; ++d)
    for (int32_t r0 = row - d; r0 <= row + d; ++r0)
      for (int32_t c0 = column - d; c0 <= column + d; ++c0) {
        if (requireFree && !OriginFree(gen, ob, r0, c0)) continue;
        for (int32_t t = 0; t < TileCount(ob); ++t) {
          int32_t r = r0 + ob.Cells[t].Y, c = c0 + ob.Cells[t].X;
          if (!InsideMap(gen, r, c)) continue;
          const TSpriteTile& tile = ob.Tiles[t];
          uint16_t& cell = gen.TileGrid[static_cast<size_t>(r) * gen.Width + c];
          // This branch overwrites the item in place, so other cells with the same index change
          // too. The other branch points only this cell at a new item and leaves the old one to
          // its remaining users.
          if (!requireFree && !newItems) {
            genmapitem& item = gen.Items[cell];
            std::memcpy(item.Tile.Pixels, tile.Pixels, sizeof tile.Pixels);
            item.Kind = tile.Pass;
          } else {
            cell = static_cast<uint16_t>(AddTileItem(gen, tile));
          }
          // cell is read again here because AddTileItem may have given it a new index; either way
          // it now names the item holding this tile.
          gen.Items[cell].SourceTile = tile.Number;
        }
        // The record keeps the origin and the index into the tileset's obstacle list, not the
        // tiles. ObstacleHigh follows as the last valid index, -1 when the list is empty.
        gen.Obstacles.push_back({r0, c0, static_cast<uint16_t>(chosen)});
        gen.ObstacleHigh = static_cast<int32_t>(gen.Obstacles.size()) - 1;
        // An obstacle of 10 or more tiles draws up to five small companions around it. Limit 4
        // with strict allows at most 5 tiles, so a companion never reaches 10 and the recursion
        // ends after one level.
        if (TileCount(ob) >= 10 && requireFree)
          for (int k = 0; k < 5; ++k)
            PlaceObstacle(gen, ts, r0 + ob.Width / 2, c0 + ob.Height / 2, radius, -1, requireFree, newItems, 4, true);
        return;
      }
}

// Returns false only when the run was stopped; obstacles placed by then stay in the grid.
bool PlaceStageObstacles(TMapGenerator& gen, const TTileset& ts, IProgress* progress) {
  const TGeneratorOptions& opt = gen.ActiveOptions();
  const int32_t W = gen.Width, H = gen.Height;
  // Each ring step handles two opposite cells, so the ring counts W + H steps: 224 for a map of
  // 112 by 112.
  const int32_t total = (opt.ObstacleRing ? W + H : 0) + (opt.ObstaclesOnLand ? opt.ObstacleAmount : 0);
  int32_t step = 0;
  auto ringCell = [&](int32_t row, int32_t column) {
    // The table is drawn from only for land cells, so the terrain along the edge affects how far
    // the random table has advanced for later draws. A result of 1 leaves the cell without an
    // obstacle.
    if (CellItem(gen, row, column).Kind == kPassLand && TableRandom(gen, 5) != 1)
      PlaceObstacle(gen, &ts, row, column, 10, -1, true, false, 6, false);
  };
  if (opt.ObstacleRing) {
    // The left and right columns, then the top and bottom rows.
    for (int32_t i = 0; i < H; ++i) {
      ringCell(i, 0);
      ringCell(i, W - 1);
      ShowStageProgress(progress, 4, ++step, total);
      if (RunStopped(gen, progress)) return false;
    }
    for (int32_t j = 0; j < W; ++j) {
      ringCell(0, j);
      ringCell(H - 1, j);
      ShowStageProgress(progress, 4, ++step, total);
      if (RunStopped(gen, progress)) return false;
    }
  }
  if (opt.ObstaclesOnLand)
    for (int32_t k = 0; k <= opt.ObstacleAmount; ++k) {
      // Row and column are drawn in separate statements because C++ does not fix the order in
      // which call arguments are evaluated; drawing inside the call could swap them between
      // compilers.
      int32_t row = TableRandom(gen, H);
      int32_t column = TableRandom(gen, W);
      PlaceObstacle(gen, &ts, row, column, 10, -1, true, false, 0, false);
      ShowStageProgress(progress, 4, ++step, total);
      if (RunStopped(gen, progress)) return false;
    }
  return true;
}

// Returns an error text, or an empty string on success and also when the tileset has no obstacle
// of 1 by 1. If there are several, the last one is used.
std::string PlaceSaveFileObstacles(TMapGenerator& gen, const TTileset& ts) {
  int32_t index = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(ts.Obstacles.size()); ++i)
    if (ts.Obstacles[i].Width == 1 && ts.Obstacles[i].Height == 1) index = i;
  if (index < 0) return "";
  std::vector<uint8_t> bytes;
  std::string err = ReadWholeFile(gen.SaveFilePath, bytes, uint64_t(64) << 20);
  if (!err.empty()) return err;
  // One check covers each read below: with 112 by 112 cells the last byte read is 224 + 111 * 112
  // + 111 = 12767, so 12768 bytes are enough.
  if (bytes.size() < kSaveGridOffset + static_cast<size_t>(kMapCells))
    return Msg(TMsg::SaveFileTooShort, {gen.SaveFilePath});
  for (int32_t row = 0; row < kMapSize; ++row)
    for (int32_t column = 0; column < kMapSize; ++column) {
      uint8_t b = bytes[kSaveGridOffset + static_cast<size_t>(row) * kMapSize + column];
      // The file's rows are always kMapSize long, whatever the map's width, so cells beyond a
      // smaller map are skipped here rather than by shortening the loops.
      if (b == 1 || b == 2 || b == 4 || !InsideMap(gen, row, column)) continue;
      // requireFree is false, so the obstacle goes at this cell whatever its terrain, and newItems
      // is true so that cells sharing the old tile keep it.
      PlaceObstacle(gen, &ts, row, column, 1, index, false, true, 0, false);
    }
  return "";
}

void FlatMinimap(TMapGenerator& gen, const TRepresentativeColors& colors) {
  // The order must match the numeric values of Kind, and & 3 keeps the index within the four
  // entries.
  const uint8_t byKind[4] = {colors.Land, colors.Water, colors.Beach, colors.Beach2};
  for (size_t i = 0; i < gen.TileGrid.size(); ++i) gen.MinimapGrid[i] = byKind[gen.Items[gen.TileGrid[i]].Kind & 3];
}

// Paints in layers, each over the last: a pixel from the middle of each tile, the land texture, a
// shore line, then water. Cells of other kinds away from water keep their tile's pixel.
void ColourMinimap(TMapGenerator& gen, const TTileset& ts) {
  const int32_t W = gen.Width, H = gen.Height;
  auto kind = [&](int32_t row, int32_t column) { return CellItem(gen, row, column).Kind; };
  for (int32_t row = 0; row < H; ++row)
    for (int32_t column = 0; column < W; ++column)
      gen.MinimapGrid[static_cast<size_t>(row) * W + column] = CellItem(gen, row, column).Tile.Pixels[32][32];
  PSpriteGenerator sg = NewSpriteGenerator();
  if (ListTexture(ts.LandList, W, H, *sg)) {
    for (int32_t row = 0; row < H; ++row)
      for (int32_t column = 0; column < W; ++column)
        if (kind(row, column) == kPassLand) gen.MinimapGrid[static_cast<size_t>(row) * W + column] = PictureAt(*sg, column, row);
    // The whole shore gets this one colour. It has to be read before the water texture reuses sg.
    const uint8_t shore = PictureAt(*sg, 1, 1);
    for (int32_t row = 0; row < H; ++row)
      for (int32_t column = 0; column < W; ++column) {
        if (kind(row, column) == kPassWater) continue;
        bool byWater = false;
        // Looks at the eight neighbours, so water touching only at a corner counts. InsideMap must
        // come first, as kind indexes the grid unchecked.
        for (int32_t dr = -1; dr <= 1 && !byWater; ++dr)
          for (int32_t dc = -1; dc <= 1 && !byWater; ++dc)
            byWater = InsideMap(gen, row + dr, column + dc) && kind(row + dr, column + dc) == kPassWater;
        if (byWater) gen.MinimapGrid[static_cast<size_t>(row) * W + column] = shore;
      }
  }
  if (ListTexture(ts.WaterList, W, H, *sg))
    for (int32_t row = 0; row < H; ++row)
      for (int32_t column = 0; column < W; ++column)
        if (kind(row, column) == kPassWater) gen.MinimapGrid[static_cast<size_t>(row) * W + column] = PictureAt(*sg, column, row);
}

void StampMapText(TMapGenerator& gen, ITextDrawer& text) {
  enum : uint8_t { kWhite = 0, kBlack = 1, kRed = 2, kBlue = 3 };
  const TGeneratorOptions& opt = gen.ActiveOptions();
  const int32_t W = gen.Width, H = gen.Height;
  // On a map one cell wide or high the cap on w below would be 0, leaving no strip to draw on.
  if (W < 2 || H < 2) return;
  ITextDrawer::TFont font;
  font.Bold = true;
  font.PixelHeight = opt.LargeFont ? 60 : 20;
  int32_t tw = 0, th = 0;
  text.Measure(opt.MapText, font, tw, th);
  // Rounds up to whole cells with at least one pixel to spare: a text 130 wide gives (2 + 1) * 64
  // = 192, and so does one of exactly 128. The cap keeps the strip at least one cell narrower than
  // the map.
  int32_t w = (std::max(tw, 0) / 64 + 1) * 64;
  w = std::min({w, (W - 1) * 64, (H - 1) * 64});

  TIndexedImage strip;
  strip.Width = w;
  strip.Height = 64;
  strip.Pixels.assign(static_cast<size_t>(w) * 64, kWhite);
  // Centres the text: with w 192 and a text of 130 by 20, it starts at x = 96 - 65 = 31 and y = 32
  // - 10 = 22.
  text.Draw(strip, w / 2 - tw / 2, 32 - th / 2, opt.MapText, font, kBlack);
  // Marks white pixels touching target, so the letters themselves are never overwritten. The scan
  // leaves out the outermost pixels, which keeps the neighbour reads inside the strip.
  auto ringAround = [&strip, w](uint8_t target, uint8_t mark) {
    for (int32_t x = 1; x < w - 1; ++x)
      for (int32_t y = 1; y <= 62; ++y) {
        if (strip.At(x, y) != kWhite) continue;
        bool near = false;
        for (int32_t i = -1; i <= 1 && !near; ++i)
          for (int32_t j = -1; j <= 1 && !near; ++j) near = strip.At(x + i, y + j) == target;
        if (near) strip.At(x, y) = mark;
      }
  };
  ringAround(kBlack, kRed);
  if (opt.LargeFont) {
    // The second ring needs its own mark: written as red at once, new pixels would match the
    // target and the ring would spread along the scan. Blue is turned into red once the ring is
    // finished.
    ringAround(kRed, kBlue);
    for (auto& p : strip.Pixels)
      if (p == kBlue) p = kRed;
  }

  const int32_t cells = w / 64, row = H - 1;
  for (int32_t k = 0; k < cells; ++k) {
    // The strip ends at the right edge of the bottom row: three cells on a map 112 wide cover
    // columns 109 to 111.
    int32_t column = W - cells + k;
    uint16_t& cell = gen.TileGrid[static_cast<size_t>(row) * W + column];
    // Works on a copy because other cells may share the item; AddTileItem then gives this cell its
    // own tile. White strip pixels leave the map picture as it was.
    gen.TileScratch = gen.Items[cell].Tile;
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x) {
        uint8_t p = strip.At(k * 64 + x, y);
        if (p == kRed) gen.TileScratch.Pixels[y][x] = 160;
        else if (p == kBlack) gen.TileScratch.Pixels[y][x] = 100;
      }
    cell = static_cast<uint16_t>(AddTileItem(gen, gen.TileScratch));
  }
}

// An empty string means the compile may go on. That includes having no tileset at all, which
// CompileMap reports later by itself.
std::string TilesetRefusesCompile(const TTilesetCollection* tilesets) {
  const TTileset* ts = CoastTileset(tilesets);
  if (!ts) return "";
  const std::string lack = MissingTerrainSprites(*ts);
  return lack.empty() ? "" : Msg(TMsg::MapNotWrittenBecause, {lack});
}

TCompileResult CompileMap(TMapGenerator& gen, const TCompileEnvironment& env, bool rebuild, bool writeBackup) {
  TCompileResult result;
  // Must come before TRunInputScope: a second scope would replace the running compile's input and
  // clear it on leaving.
  if (gen.RunInput) {
    result.Status = TRunStatus::NothingToDo;
    result.Messages.push_back(Msg(TMsg::CompileBusy));
    return result;
  }
  if (std::string refused = TilesetRefusesCompile(env.Tilesets); !refused.empty()) {
    result.Status = TRunStatus::NothingToDo;
    result.Messages.push_back(std::move(refused));
    return result;
  }
  TRunInputScope input(gen);
  // Taken after the scope is set up, so that the run reads its own copy and later changes to
  // Options do not reach it.
  const TGeneratorOptions& opt = gen.ActiveOptions();
  TRunMessages messages(result.Messages);
  IProgress* progress = env.Progress;
  auto draw = [&](uint8_t scale, IProgress* p) { messages.Add(DrawTemplate(gen, scale, p, &messages)); };
  auto ended = [&](TRunStatus status) {
    // Must run before the return, which copies result: messages from this last draw would
    // otherwise be missing from the caller's copy.
    draw(1, nullptr);  // the preview shows the template again at scale 1
    result.Status = status;
    return result;
  };

  if (progress) {
    progress->SetCaption("Preparing...");
    progress->ProcessMessages();
  }
  if (!gen.CacheLoaded) messages.Add(LoadGenCache(gen, env.ProgramDir));
  gen.CacheRequests = gen.CacheHits = gen.CacheAdditions = 0;
  gen.CacheLog.clear();
  // Restarting the table at the seed makes TableRandom give the same sequence for the same seed.
  gen.RandomTablePos = gen.Seed;

  const bool lowQuality = opt.LowQuality || opt.VeryLowQuality;
  TGeneratorGrid coarse;
  if (lowQuality) {
    draw(1, nullptr);
    // Copied because the draw at scale 16 follows and works on the same generator; ExpandCoarseMap
    // needs both results.
    coarse = gen.SketchGrid;
  }
  draw(16, progress);
  if (RunStopped(gen, progress)) return ended(TRunStatus::Stopped);
  if (lowQuality) ExpandCoarseMap(gen, coarse);
  if (writeBackup) messages.Add(SaveMapSource(gen, env.ProgramDir, ""));
  // Without rebuild, the items and obstacle records of earlier runs stay and this run adds to
  // them.
  if (rebuild) {
    gen.Obstacles.clear();
    gen.ObstacleHigh = -1;
    ClearItems(gen);
  }

  // The run holds its tileset; only its shade tables change.
  const PTileset held = CoastTilesetEntry(env.Tilesets);
  if (!held) {
    messages.Add(kNoCurrentTileset);
    result.Status = TRunStatus::NothingToDo;
    return result;
  }
  TTileset& ts = *held;
  gen.Palette = ts.Palette;
  if (env.SharedPalette) *env.SharedPalette = ts.Palette;
  const TRepresentativeColors colors = RepresentativeColors(ts);

  gen.TileGrid.assign(static_cast<size_t>(gen.Width) * gen.Height, 0);
  gen.MinimapGrid.assign(static_cast<size_t>(gen.Width) * gen.Height, 0);
  BuildCoastBands(gen);
  CopyBorderCells(gen);
  CountShadeColors(ts);
  BuildShadeTable(ts);

  // The order matters, as each stage works on the tiles left by the one before; a false result
  // from any of them means the run was stopped, and the later ones are not started.
  if (!BuildTileItems(gen, progress) || !SynthesiseTiles(gen, ts, WorkerCount(opt), progress) ||
      !DeRepeatTiles(gen, ts, progress))
    return ended(TRunStatus::Stopped);

  // The flat minimap is taken before obstacles, so it shows bare terrain, while ColourMinimap runs
  // after them and picks up their pixels. Text comes last so that it lies over obstacles and stays
  // out of the minimap.
  if (opt.FlatMinimap) FlatMinimap(gen, colors);
  if (opt.SaveFileTemplate && !gen.SaveFilePath.empty()) messages.Add(PlaceSaveFileObstacles(gen, ts));
  if (opt.ObstaclesOn && !PlaceStageObstacles(gen, ts, progress)) return ended(TRunStatus::Stopped);
  if (!opt.FlatMinimap) ColourMinimap(gen, ts);
  if (opt.AddText && env.Text) StampMapText(gen, *env.Text);
  if (RunStopped(gen, progress)) return ended(TRunStatus::Stopped);
  return ended(TRunStatus::Completed);
}
