// Picture import: 8-bit BMP loading, palette fitting, sprite cutting, the
// two-colour texture and the demonstration map.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Bmp8.h"
#include "platform/FileUtils.h"
#include "platform/RunTimeRandom.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// Reads the rows of a checked layout into picture: the padded row length
// columns, the rows top row first.
void ReadRows(std::span<const uint8_t> bytes, const TBmpLayout& b, TColumnGrid& picture, IProgress* progress) {
  // BMP rows are padded to a multiple of four bytes, so a picture 10 pixels wide gets 12 columns
  // here, and ReadBmp256 then reports 12 as PictureWidth.
  const size_t width = static_cast<size_t>(b.RowBytes);
  const int64_t height = b.Rows;
  picture.Assign(width, static_cast<size_t>(height));
  uint8_t* cells = picture.Data();
  for (int64_t k = 0; k < height; ++k) {  // k counts the rows as the file stores them
    // y counts from the top. In a bottom-up file of 100 rows, k = 0 is the lowest row and lands at
    // y = 99.
    const int64_t y = b.TopDown ? k : height - 1 - k;
    const uint8_t* row = b.Row(bytes, y);
    // The grid stores column after column, so cell (x, y) sits at x * height + y and one file row
    // is spread over all columns.
    for (size_t x = 0; x < width; ++x) cells[x * static_cast<size_t>(height) + static_cast<size_t>(y)] = row[x];
    if (progress != nullptr && (k + 1) % 11 == 0) {
      const int64_t shown = height - 1 - k;  // the file row as a bottom-up file counts it
      // With 100 rows the first caption comes at k = 10: shown is 89, 8900 / 99 gives 89, and the
      // text reads 11 %.
      progress->SetCaption("Loading " + std::to_string(100 - shown * 100 / std::max<int64_t>(height - 1, 1)) + " %");
      progress->ProcessMessages();
    }
  }
}

// A picture of one column has last = 0 and counts as finished, which also avoids dividing by zero.
int ProgressPercent(int64_t done, int64_t last) { return last > 0 ? static_cast<int>(done * 100 / last) : 100; }

// The fourth byte of the quads is left out of the comparison.
bool SameColour(const TRGBQuad& a, const TRGBQuad& b) {
  return a.Blue == b.Blue && a.Green == b.Green && a.Red == b.Red;
}

// The slot colour c of the picture takes in mapPalette; -1 when none is left.
int FindSlot(const TSpriteGenerator& gen, const TPalette& mapPalette, const TRGBQuad& colour) {
  // Three passes, best match first: an exact colour in 33..63 or 160..223, then a similar one in
  // 160..223, then a slot of its own in 64..159. Each pass takes the highest index that fits.
  for (int i = 223; i >= 33; --i) {
    if ((i <= 63 || i >= 160) && SameColour(mapPalette[static_cast<size_t>(i)], colour)) return i;
  }
  for (int i = 223; i >= 160; --i) {
    const TRGBQuad& m = mapPalette[static_cast<size_t>(i)];
    if (GenChannelsSimilar(gen, m.Blue, colour.Blue, 0.05f) && GenChannelsSimilar(gen, m.Green, colour.Green, 0.05f) &&
        GenChannelsSimilar(gen, m.Red, colour.Red, 0.05f)) {
      return i;
    }
  }
  // A nonzero count marks a slot that can still be taken; FitPictureToPalette sets it to 0 when it
  // hands the slot out.
  for (int i = 159; i >= 64; --i) {
    if (gen.Counts[static_cast<size_t>(i)] != 0) return i;
  }
  return -1;
}

void RebuildFittedPalette(TSpriteGenerator& gen, const TPalette& mapPalette) {
  gen.BmpPalette = TPalette{};
  for (int c = 0; c < 256; ++c) {
    uint16_t slot = gen.Colors[static_cast<size_t>(c)];
    // Reads the picture's own colours from Palette, so Palette may only be replaced at the end.
    // Values of 256 and above would index past the palette and are skipped.
    if (slot < 256) gen.BmpPalette[slot] = gen.Palette[static_cast<size_t>(c)];
  }
  // These ranges take the map's colours last, so a picture colour that got a slot in 160..223 by
  // similarity ends with the map's exact shade.
  for (auto [first, last] : {std::pair{9, 31}, std::pair{96, 127}, std::pair{160, 255}}) {
    for (int i = first; i <= last; ++i) gen.BmpPalette[static_cast<size_t>(i)] = mapPalette[static_cast<size_t>(i)];
  }
  gen.Palette = gen.BmpPalette;
}

// The columns and rows of Picture that PictureWidth and PictureHeight cover.
int PictureColumns(const TSpriteGenerator& gen) {
  // The declared width and the stored grid can differ: MakeTwoColorTexture makes the grid one
  // column wider and leaves PictureWidth alone. The smaller of the two is used, and never less
  // than 0.
  return std::clamp<int64_t>(gen.PictureWidth, 0, static_cast<int64_t>(gen.Picture.Columns()));
}

int PictureRows(const TSpriteGenerator& gen) {
  return std::clamp<int64_t>(gen.PictureHeight, 0, static_cast<int64_t>(gen.Picture.Rows()));
}

// Whether the window x .. x + side - 1, y .. y + side - 1 lies in the picture.
bool WindowInside(const TSpriteGenerator& gen, int64_t x, int64_t y, int side) {
  // Tested against the declared size first and the stored cells second. The 64-bit x and y keep x
  // + side from overflowing when x is near the top of the int32 range.
  if (x < 0 || y < 0 || x + side - 1 >= gen.PictureWidth || y + side - 1 >= gen.PictureHeight) return false;
  return x + side <= PictureColumns(gen) && y + side <= PictureRows(gen);
}

// The 3 x 3 block around (x, y), cut at the edge: cells equal to c, and the others.
void CountBlock(const TColumnGrid& cells, int x, int y, uint8_t c, int& same, int& other) {
  // The centre cell is counted too, so in a grid of at least 2 x 2 cells the sum is 9 inside, 6 on
  // an edge and 4 in a corner.
  same = other = 0;
  int w = static_cast<int>(cells.Columns());
  int h = static_cast<int>(cells.Rows());
  for (int i = std::max(x - 1, 0); i <= std::min(x + 1, w - 1); ++i) {
    for (int j = std::max(y - 1, 0); j <= std::min(y + 1, h - 1); ++j) (cells[i][j] == c ? same : other)++;
  }
}

}  // namespace

// PictureLoaded turns 1 only after everything has been read. On a layout error the stream stays
// where it was and the old picture and palettes remain, with the flag at 0.
std::string ReadBmp256(TSpriteGenerator& gen, TByteReader& stream, IProgress* progress) {
  gen.PictureLoaded = 0;
  const std::span<const uint8_t> bytes(stream.Data() + stream.Position(), stream.Remaining());
  TBmpLayout layout;
  if (std::string err = ReadBmp8Layout(bytes, layout); !err.empty()) return err;
  TColumnGrid picture;
  ReadRows(bytes, layout, picture, progress);
  // The layout counts from the stream's current position, so this leaves the stream just behind
  // the pixels, ready for whatever follows the picture.
  stream.Skip(static_cast<size_t>(layout.PixelsEnd));
  gen.BmpFileHeader = layout.File;
  gen.BmpFileHeader.bfOffBits = kBmp8HeaderBytes;  // where the pixels lie when the picture is written back
  gen.BmpInfoHeader = layout.Info;
  gen.BmpPalette = ReadBmpColourTable(bytes, layout);
  gen.Palette = gen.BmpPalette;
  // The sizes must be taken before the grid is moved into gen.
  gen.PictureWidth = static_cast<int32_t>(picture.Columns());
  gen.PictureHeight = static_cast<int32_t>(picture.Rows());
  gen.Picture = std::move(picture);
  gen.PictureLoaded = 1;
  return "";
}

// A file that does not exist is not reported as an error: the result is empty and PictureLoaded
// stays 0, so callers have to look at the flag.
std::string LoadBmp256(TSpriteGenerator& gen, const std::string& fileName, IProgress* progress) {
  gen.PictureLoaded = 0;
  if (!FileExists(fileName)) return "";
  std::vector<uint8_t> bytes;
  std::string err = ReadWholeFile(fileName, bytes);
  if (!err.empty()) return err;
  TByteReader stream(bytes);
  return ReadBmp256(gen, stream, progress);
}

// Replaces each pixel by its slot number in place, choosing a slot when a colour first appears.
// Colours not yet fitted must hold kNoSlot in Colors; entries already set are reused. When no slot
// is left it returns false, with the pixels walked so far already converted and the palettes
// unchanged.
bool FitPictureToPalette(TSpriteGenerator& gen, const TPalette& mapPalette, IMessageSink* messages,
                         IProgress* progress) {
  if (gen.Colors.size() < 256) gen.Colors.resize(256, kNoSlot);
  if (gen.Counts.size() < 256) gen.Counts.resize(256, 0);
  int columns = PictureColumns(gen);
  int shown = -1;
  for (int x = 0; x < columns; ++x) {
    if (progress != nullptr) {
      int p = ProgressPercent(x, gen.PictureWidth - 1);
      // The caption is refreshed only when the whole percentage changes, not for each column.
      if (p != shown) {
        shown = p;
        progress->SetCaption("Processing " + std::to_string(p) + " %");
        progress->ProcessMessages();
      }
    }
    std::span<uint8_t> column = gen.Picture[static_cast<size_t>(x)];
    for (int y = 0, rows = PictureRows(gen); y < rows; ++y) {
      uint8_t c = column[static_cast<size_t>(y)];
      if (gen.Colors[c] == kNoSlot) {
        int slot = FindSlot(gen, mapPalette, gen.Palette[c]);
        if (slot < 0) {
          if (messages != nullptr) messages->ShowMessage(kPaletteFull);
          return false;
        }
        gen.Colors[c] = static_cast<uint16_t>(slot);
        // Takes the slot out of FindSlot's last pass, so no two colours share a slot given out
        // there.
        gen.Counts[static_cast<size_t>(slot)] = 0;
      }
      column[static_cast<size_t>(y)] = static_cast<uint8_t>(gen.Colors[c]);
    }
  }
  // Has to wait until all pixels are done, because FindSlot looks up the original colours in
  // gen.Palette.
  RebuildFittedPalette(gen, mapPalette);
  return true;
}

// Fills TileA from a window of kTileSize / scale pixels a side, each pixel becoming a scale x
// scale square; scale 0 works as 1. A scale that does not divide kTileSize leaves the last rows
// and columns of TileA as they were. CutX and CutY are stored even when the window is refused.
bool CutSpriteFromPicture(TSpriteGenerator& gen, int32_t x, int32_t y, uint8_t scale, IMessageSink* messages) {
  gen.CutX = x;
  gen.CutY = y;
  int s = std::max<int>(scale, 1);
  int side = kTileSize / s;
  if (!WindowInside(gen, x, y, side)) {
    if (messages != nullptr) messages->ShowMessage(kOutOfRange);
    return false;
  }
  for (int i = 0; i < side; ++i) {
    std::span<const uint8_t> column = gen.Picture[static_cast<size_t>(x + i)];
    for (int j = 0; j < side; ++j) {
      uint8_t p = column[static_cast<size_t>(y + j)];
      // Picture is indexed column first and TileA row first, hence the swapped order of i and j.
      for (int k = 0; k < s; ++k) std::memset(&gen.TileA.Pixels[s * j + k][s * i], p, static_cast<size_t>(s));
    }
  }
  return true;
}

void MakeTwoColorTexture(TSpriteGenerator& gen) {
  // The statistics must be taken before Picture is overwritten below.
  ColorStats(gen, 0);
  int best = 0;
  uint8_t c1 = 0, c2 = 0;
  // c2 ends as the colour with the highest count and c1 as the one that led before it: counts 5,
  // 9, 7 give the second entry for c2 and the first for c1.
  for (int i = 0; i <= gen.ColorHigh; ++i) {
    if (gen.Counts[static_cast<size_t>(i)] > best) {
      best = gen.Counts[static_cast<size_t>(i)];
      c1 = c2;
      c2 = static_cast<uint8_t>(gen.Colors[static_cast<size_t>(i)]);
    }
  }
  int w = std::max(gen.PictureWidth, 0) + 1;
  int h = std::max(gen.PictureHeight, 0) + 1;
  gen.Picture.Assign(static_cast<size_t>(w), static_cast<size_t>(h));
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) gen.Picture[x][y] = (x + y) % 2 == 0 ? c1 : c2;
  }
  // The sweep changes the grid in place, so a cell sees neighbours to its left and above that are
  // already decided. In the untouched checkerboard an inner c1 cell counts p = 5, q = 4 and is
  // drawn at random, while a c2 cell counts 4 and 5 and stays.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      int p = 0, q = 0;
      CountBlock(gen.Picture, x, y, c1, p, q);
      uint8_t& cell = gen.Picture[x][y];
      if (p > 5) cell = c2;
      if (q > 5) cell = c1;
      if (p >= q) cell = RunTimeRandom(11) > 5 ? c2 : c1;
    }
  }
}
