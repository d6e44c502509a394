// Hand-over of a compiled map to the map model, and the preview pictures.
#include <cstring>

#include "generator/QKvoGMapGenerator.h"
#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "mapmodel/QWRXMap.h"
#include "platform/Messages.h"
#include "platform/RunTimeRandom.h"
#include "platform/Streams.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

constexpr uint8_t kGridEntry = 5;

// Returns 0 when the index lies past the grid, for example when it has not been built. Only the
// combined index is checked, so callers must keep column below Width; a larger one would land in
// the next row.
uint16_t CellAt(const TMapGenerator& gen, int32_t row, int32_t column) {
  const size_t i = static_cast<size_t>(row) * gen.Width + column;
  return i < gen.TileGrid.size() ? gen.TileGrid[i] : 0;
}

uint8_t MinimapAt(const TMapGenerator& gen, int32_t row, int32_t column) {
  const size_t i = static_cast<size_t>(row) * gen.Width + column;
  return i < gen.MinimapGrid.size() ? gen.MinimapGrid[i] : 0;
}

// The preview palette and the palette indexes of the codes 0 to 3.
void PreviewColours(TMapGenerator& gen, const TTileset& ts, TPalette& pal, uint8_t (&codeIndex)[4]) {
  const TGeneratorOptions& opt = gen.ActiveOptions();
  pal = ts.Palette;
  if (!opt.TilesetColoredPreview) {
    pal[0] = MakeRGBQuad(67, 152, 54);
    pal[1] = MakeRGBQuad(18, 166, 192);
    pal[2] = MakeRGBQuad(100, 100, 100);
    pal[3] = MakeRGBQuad(50, 50, 50);
  }
  pal[kGridEntry] = MakeRGBQuad(0, 128, 0);
  if (opt.ShowHeightMap) {
    for (int i = 0; i <= 128; ++i) {
      // A height is used directly as palette index, and its grey is 120 more: height 10 shows as
      // 130 and height 128 as 248. Entry 0 is set to black afterwards, so flat ground stands out
      // from the lowest relief.
      const uint8_t v = static_cast<uint8_t>(120 + i);
      pal[i] = MakeRGBQuad(v, v, v);
    }
    pal[0] = MakeRGBQuad(0, 0, 0);
  }
  if (opt.TilesetColoredPreview) {
    const TRepresentativeColors c = RepresentativeColors(ts);
    codeIndex[0] = c.Land;
    codeIndex[1] = c.Water;
    codeIndex[2] = c.Beach;
    codeIndex[3] = c.Beach2;
  } else {
    for (uint8_t i = 0; i < 4; ++i) codeIndex[i] = i;
  }
  // Taken from the finished palette, so the brush colours handed back match what the picture shows
  // for codes 0 and 1.
  gen.Settings.HandBack.LandBrushColor = QuadToRGB(pal[codeIndex[0]]);
  gen.Settings.HandBack.WaterBrushColor = QuadToRGB(pal[codeIndex[1]]);
}

// A random pixel of the first sprite of list (row drawn first), or fallback.
uint8_t TexturePixel(const std::vector<TSRCBitmap>& list, uint8_t fallback) {
  if (list.empty()) return fallback;
  const int row = 1 + RunTimeRandom(60);
  const int column = 1 + RunTimeRandom(60);
  return list[0].Tile.Pixels[row][column];
}

// The sketch picture, top row first: subcells s + 2 .. s + w + 1 of each axis
// at 2 x 2 pixels, drawn bottom row first as the BMP stores it.
TBitmap8 SketchPicture(TMapGenerator& gen, uint8_t scale, bool drawGrid, const TTileset& ts) {
  const int s = scale ? scale : 1;
  // The border cell on each side is left out: a Width of 66 at scale 16 gives 64 * 16 = 1024
  // subcells, or 2048 pixels. Sizes below 2 are clamped to an empty picture.
  const int w = std::max(0, (gen.Width - 2) * s), h = std::max(0, (gen.Height - 2) * s);
  TBitmap8 pic;
  pic.Resize(2 * w, 2 * h);
  uint8_t codeIndex[4];
  PreviewColours(gen, ts, pic.Palette, codeIndex);
  const TGeneratorOptions& opt = gen.ActiveOptions();
  const bool textured = opt.TilesetColoredPreview && !opt.FlatMinimap && !opt.ShowHeightMap;
  const bool grid = drawGrid && s > 2;
  auto pixel = [&](int x, int y) -> uint8_t {
    if (opt.ShowHeightMap) {
      const uint8_t height = gen.ReliefGrid.Inside(x, y) ? gen.ReliefGrid.At(x, y) : 0;
      // The grey ramp serves heights below 128; higher values are drawn as entry 0.
      return height >= 128 ? 0 : height;
    }
    // Subcells outside the sketch count as code 1. Codes from 4 on have no entry in codeIndex and
    // are used as palette indexes themselves.
    const uint8_t code = gen.SketchGrid.Inside(x, y) ? gen.SketchGrid.At(x, y) : 1;
    if (textured && code == 0) return TexturePixel(ts.LandList, codeIndex[0]);
    if (textured && code == 1) return TexturePixel(ts.WaterList, codeIndex[1]);
    return code < 4 ? codeIndex[code] : code;
  };
  std::vector<uint8_t> row(static_cast<size_t>(2 * w));
  for (int j = 0; j < h; ++j) {  // j counts subcell rows in drawing order, from the bottom
    const int y = s + h - j;
    const bool gridRow = grid && j >= s && j % s == 0;
    for (int i = 0; i < w; ++i) {
      const int x = s + 1 + i;
      // The two calls are not redundant: with textures on, each one draws a new random pixel, so
      // the halves of a subcell may differ. Merging them would also change the sequence of random
      // draws.
      row[2 * i] = pixel(x + 1, y + 1);
      row[2 * i + 1] = pixel(x + 1, y + 1);
      if (grid && i >= s && i % s == 0) row[2 * i] = kGridEntry;
    }
    // Drawing starts at the bottom: with h = 4, j = 0 fills picture rows 7 and 6, and j = 3 fills
    // rows 1 and 0.
    uint8_t* lower = &pic.Pixels[static_cast<size_t>(2 * (h - 1 - j) + 1) * pic.Width];
    uint8_t* upper = lower - pic.Width;
    std::memcpy(upper, row.data(), row.size());
    // The upper row has already been copied, so a horizontal grid line is one pixel thick, like
    // the vertical ones that use only the left pixel of a pair.
    if (gridRow) std::fill(row.begin(), row.end(), kGridEntry);
    std::memcpy(lower, row.data(), row.size());
  }
  return pic;
}

TBitmap8 MinimapPicture(const TMapGenerator& gen) {
  TBitmap8 pic;
  pic.Resize(gen.Width, gen.Height);
  pic.Palette = gen.Palette;
  for (int32_t r = 0; r < gen.Height; ++r)
    for (int32_t c = 0; c < gen.Width; ++c) pic.At(c, r) = MinimapAt(gen, r, c);
  return pic;
}

}  // namespace

std::string ExportToKvoMap(const TMapGenerator& gen, TKvoMap& gm) {
  const int32_t count = gen.ItemHigh + 1;
  // Tile numbers and the sprite count are 16 bits wide in the map. The check comes first, so a
  // refused hand-over leaves gm untouched.
  if (count > 0xFFFF) return Msg(TMsg::HandOverTooManyTiles, {count});
  // A map larger than the fixed grid is cut to kMapSize on each axis. Width and Height below still
  // report the full size, while the view sizes hold the cut one.
  const int32_t rows = std::min<int32_t>(gen.Height, kMapSize), columns = std::min<int32_t>(gen.Width, kMapSize);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      gm.Cell(c, r) = CellAt(gen, r, c);
      gm.Minimap[static_cast<size_t>(r) * kMapSize + c] = MinimapAt(gen, r, c);
    }
  gm.Width = gen.Width;
  gm.Height = gen.Height;
  gm.ViewWidth = static_cast<uint16_t>(columns);
  gm.ViewHeight = static_cast<uint16_t>(rows);
  gm.SpriteCount = static_cast<uint16_t>(count);
  gm.Sprites.resize(count);
  gm.PassTable.resize(count);
  for (int32_t i = 0; i < count; ++i) {
    gm.Sprites[i] = gen.Items[i].Tile;
    // The item's kind replaces the pass value stored in the tile, and the table entry is kept
    // equal to it.
    gm.Sprites[i].Pass = gm.PassTable[i] = gen.Items[i].Kind;
  }
  gm.Palette = gen.Palette;
  gm.Loaded = 1;
  return "";
}

// Builds the map as a new child of root with its own cells, minimap, tiles and palette, and then
// has the tiles merged into root. Without a coast tileset the child gets no tileset collection.
void ExportToWrx(const TMapGenerator& gen, TWRXMap& root, const TTilesetCollection* tilesets,
                 const std::string& programDir) {
  TWRXMap& child = AddChildMap(root);
  TWRXMapData& d = GetMapData(child);
  if (!d.Minimap) d.Minimap = NewByteGrid();
  SetGridSize(*d.Minimap, gen.Width, gen.Height);
  SetCellsSize(d, gen.Width, gen.Height);
  for (int32_t r = 0; r < gen.Height; ++r)
    for (int32_t c = 0; c < gen.Width; ++c) {
      (*d.Cells)[r][c] = CellAt(gen, r, c);
      d.Minimap->Cells[r][c] = MinimapAt(gen, r, c);
    }
  // Sets the tile range before the loop below indexes child.Tiles up to ItemHigh.
  SetWRXTileHigh(child, gen.ItemHigh);
  for (int32_t i = 0; i <= gen.ItemHigh; ++i) {
    const genmapitem& item = gen.Items[i];
    TWRXTile& rec = child.Tiles[i];
    rec.Tile64 = NewTile64();
    std::memcpy(rec.Tile64->Pixels, item.Tile.Pixels, kTilePixels);
    // Only items with SourceTile -1 hand over their 32 x 32 class context; other tiles go without
    // a Tile32 record.
    if (item.SourceTile == -1) {
      rec.Tile32 = NewTile32();
      std::memcpy(rec.Tile32->Classes, item.Context, sizeof rec.Tile32->Classes);
    }
    rec.Pass = item.Kind;
  }
  if (!d.Palette) d.Palette = NewQuadPalette();
  d.Palette->Entries = gen.Palette;
  if (const TTileset* ts = CoastTileset(tilesets)) {
    PTileset copy;
    CloneTileset(ts, copy, false);
    // The obstacles are removed from the copy, with ObstacleHigh set to match the empty list; the
    // source collection is only read.
    copy->Obstacles.clear();
    copy->ObstacleHigh = -1;
    child.Tilesets = NewTilesetCollection(programDir);
    child.Tilesets->Items.push_back(copy);
    child.Tilesets->High = static_cast<int32_t>(child.Tilesets->Items.size()) - 1;
    // Capped one below kOwnIndex, so that a tileset index cannot be confused with that marker
    // value, which the next assignment uses.
    d.TilesetIndex = static_cast<uint8_t>(std::min<int32_t>(child.Tilesets->High, kOwnIndex - 1));
  }
  d.CellsFrom = d.MinimapFrom = kOwnIndex;
  MergeWRXTiles(root);
}

void WriteSketchBmp(TMapGenerator& gen, TByteWriter& stream, uint8_t scale, bool drawGrid, const TTileset* ts) {
  // Discards what the stream held, so without a tileset the caller gets an empty stream and not a
  // stale picture.
  stream = TByteWriter();
  if (ts) WriteBmp8(stream, SketchPicture(gen, scale, drawGrid, *ts));
}

void ReleasePreview(TMapGenerator& gen) { gen.PreviewBitmap.reset(); }

// The picture is built once and kept: later calls return it even if drawGrid or ts differ, until
// ReleasePreview drops it. A null ts stores an empty bitmap, which is kept as well. The generator
// owns the result, so the pointer ends with the next release or rebuild.
const TBitmap8* GetPreview(TMapGenerator& gen, bool drawGrid, const TTileset* ts) {
  if (!gen.PreviewBitmap) {
    gen.PreviewBitmap = std::make_unique<TBitmap8>();
    if (ts) *gen.PreviewBitmap = SketchPicture(gen, gen.SketchScale, drawGrid, *ts);
  }
  return gen.PreviewBitmap.get();
}

void WriteMinimapBmp(const TMapGenerator& gen, TByteWriter& stream) {
  stream = TByteWriter();
  WriteBmp8(stream, MinimapPicture(gen));
}

const TBitmap8* RebuildMinimapPreview(TMapGenerator& gen) {
  // Uses the same slot as the sketch preview, so GetPreview returns the minimap from here on until
  // the preview is released.
  gen.PreviewBitmap = std::make_unique<TBitmap8>(MinimapPicture(gen));
  return gen.PreviewBitmap.get();
}
