// Picture import: 8-bit BMP loading, palette fitting, sprite cutting, the
// two-colour texture and the demonstration map.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/FileUtils.h"
#include "platform/RunTimeRandom.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kWrittenPixelOffset = 1078;

std::string Damaged(const std::string& what) { return "Damaged BMP file: " + what; }

// A picture parsed from a BMP, moved into the generator only when complete.
struct TLoadedPicture {
  TBitmapFileHeader File;
  TBitmapInfoHeader Info;
  TPalette Colours{};
  int32_t Width = 0, Height = 0;
  std::vector<std::vector<uint8_t>> Pixels;  // [x][y]
};

std::string ReadHeaders(TByteReader& in, TLoadedPicture& pic) {
  if (!in.Has(kFileHeaderBytes + kInfoHeaderBytes)) return kNot256ColorBmp;
  TBitmapFileHeader& f = pic.File;
  f.bfType = in.ReadU16();
  if (f.bfType != 0x4D42) return kNot256ColorBmp;  // "BM"
  f.bfSize = in.ReadU32();
  f.bfReserved1 = in.ReadU16();
  f.bfReserved2 = in.ReadU16();
  f.bfOffBits = in.ReadU32();
  TBitmapInfoHeader& h = pic.Info;
  h.biSize = in.ReadU32();
  h.biWidth = in.ReadI32();
  h.biHeight = in.ReadI32();
  h.biPlanes = in.ReadU16();
  h.biBitCount = in.ReadU16();
  h.biCompression = in.ReadU32();
  h.biSizeImage = in.ReadU32();
  h.biXPelsPerMeter = in.ReadI32();
  h.biYPelsPerMeter = in.ReadI32();
  h.biClrUsed = in.ReadU32();
  h.biClrImportant = in.ReadU32();
  if (h.biSize < kInfoHeaderBytes || h.biBitCount != 8 || h.biCompression != 0) return kNot256ColorBmp;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return Damaged("the picture has no size");
  if (h.biClrUsed > 256) return Damaged("more than 256 colours in the colour table");
  return "";
}

std::string ReadColourTable(TByteReader& in, TLoadedPicture& pic) {
  uint64_t tableAt = uint64_t{kFileHeaderBytes} + pic.Info.biSize;
  uint32_t entries = pic.Info.biClrUsed == 0 ? 256 : pic.Info.biClrUsed;
  if (tableAt + 4ull * entries > in.Size() || !in.Seek(static_cast<size_t>(tableAt))) {
    return Damaged("the colour table does not fit in the file");
  }
  for (uint32_t i = 0; i < entries; ++i) in.ReadBytes(&pic.Colours[i], 4);
  return "";
}

std::string ReadRows(TByteReader& in, TLoadedPicture& pic, IProgress* progress) {
  const bool topDown = pic.Info.biHeight < 0;
  const int64_t height = topDown ? -int64_t{pic.Info.biHeight} : pic.Info.biHeight;
  const int64_t width = (int64_t{pic.Info.biWidth} + 3) / 4 * 4;  // the padded row
  uint64_t offset = pic.File.bfOffBits;
  if (offset < uint64_t{kFileHeaderBytes} + pic.Info.biSize || offset > in.Size() ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > in.Size() - offset) {
    return Damaged("the pixel data does not fit in the file");
  }
  pic.Width = static_cast<int32_t>(width);
  pic.Height = static_cast<int32_t>(height);
  pic.Pixels.assign(static_cast<size_t>(width), std::vector<uint8_t>(static_cast<size_t>(height)));
  in.Seek(static_cast<size_t>(offset));
  for (int64_t k = 0; k < height; ++k) {
    int64_t y = topDown ? k : height - 1 - k;
    std::span<const uint8_t> row = in.Take(static_cast<size_t>(width));
    for (int64_t x = 0; x < width; ++x) pic.Pixels[static_cast<size_t>(x)][static_cast<size_t>(y)] = row[static_cast<size_t>(x)];
    if (progress != nullptr && (k + 1) % 11 == 0) {
      int64_t shown = height - 1 - k;  // the file row as a bottom-up file counts it
      progress->SetCaption("Loading " + std::to_string(100 - shown * 100 / std::max<int64_t>(height - 1, 1)) + " %");
      progress->ProcessMessages();
    }
  }
  return "";
}

int ProgressPercent(int64_t done, int64_t last) { return last > 0 ? static_cast<int>(done * 100 / last) : 100; }

bool SameColour(const TRGBQuad& a, const TRGBQuad& b) {
  return a.Blue == b.Blue && a.Green == b.Green && a.Red == b.Red;
}

// The slot colour c of the picture takes in mapPalette; -1 when none is left.
int FindSlot(const TSpriteGenerator& gen, const TPalette& mapPalette, const TRGBQuad& colour) {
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
  for (int i = 159; i >= 64; --i) {
    if (gen.Counts[static_cast<size_t>(i)] != 0) return i;
  }
  return -1;
}

void RebuildFittedPalette(TSpriteGenerator& gen, const TPalette& mapPalette) {
  gen.BmpPalette = TPalette{};
  for (int c = 0; c < 256; ++c) {
    uint16_t slot = gen.Colors[static_cast<size_t>(c)];
    if (slot < 256) gen.BmpPalette[slot] = gen.Palette[static_cast<size_t>(c)];
  }
  for (auto [first, last] : {std::pair{9, 31}, std::pair{96, 127}, std::pair{160, 255}}) {
    for (int i = first; i <= last; ++i) gen.BmpPalette[static_cast<size_t>(i)] = mapPalette[static_cast<size_t>(i)];
  }
  gen.Palette = gen.BmpPalette;
}

int PictureColumns(const TSpriteGenerator& gen) {
  return std::clamp<int>(gen.PictureWidth, 0, static_cast<int>(gen.Picture.size()));
}

int PictureRows(const TSpriteGenerator& gen, int x) {
  return std::clamp<int>(gen.PictureHeight, 0, static_cast<int>(gen.Picture[static_cast<size_t>(x)].size()));
}

// Whether every column of the window x .. x + side - 1 holds rows y .. y + side - 1.
bool WindowInside(const TSpriteGenerator& gen, int64_t x, int64_t y, int side) {
  if (x < 0 || y < 0 || x + side - 1 >= gen.PictureWidth || y + side - 1 >= gen.PictureHeight) return false;
  if (x + side > PictureColumns(gen)) return false;
  for (int64_t i = x; i < x + side; ++i) {
    if (y + side > PictureRows(gen, static_cast<int>(i))) return false;
  }
  return true;
}

// The 3 x 3 block around (x, y), cut at the edge: cells equal to c, and the others.
void CountBlock(const std::vector<std::vector<uint8_t>>& cells, int x, int y, uint8_t c, int& same, int& other) {
  same = other = 0;
  int w = static_cast<int>(cells.size());
  int h = static_cast<int>(cells[0].size());
  for (int i = std::max(x - 1, 0); i <= std::min(x + 1, w - 1); ++i) {
    for (int j = std::max(y - 1, 0); j <= std::min(y + 1, h - 1); ++j) (cells[i][j] == c ? same : other)++;
  }
}

}  // namespace

std::string ReadBmp256(TSpriteGenerator& gen, TByteReader& stream, IProgress* progress) {
  gen.PictureLoaded = 0;
  TLoadedPicture pic;
  std::string err = ReadHeaders(stream, pic);
  if (err.empty()) err = ReadColourTable(stream, pic);
  if (err.empty()) err = ReadRows(stream, pic, progress);
  if (!err.empty()) return err;
  pic.File.bfOffBits = kWrittenPixelOffset;
  gen.BmpFileHeader = pic.File;
  gen.BmpInfoHeader = pic.Info;
  gen.BmpPalette = pic.Colours;
  gen.Palette = pic.Colours;
  gen.Picture = std::move(pic.Pixels);
  gen.PictureWidth = pic.Width;
  gen.PictureHeight = pic.Height;
  gen.PictureLoaded = 1;
  return "";
}

std::string LoadBmp256(TSpriteGenerator& gen, const std::string& fileName, IProgress* progress) {
  gen.PictureLoaded = 0;
  if (!FileExists(fileName)) return "";
  std::vector<uint8_t> bytes;
  std::string err = ReadWholeFile(fileName, bytes);
  if (!err.empty()) return err;
  TByteReader stream(bytes);
  return ReadBmp256(gen, stream, progress);
}

bool FitPictureToPalette(TSpriteGenerator& gen, const TPalette& mapPalette, IMessageSink* messages,
                         IProgress* progress) {
  if (gen.Colors.size() < 256) gen.Colors.resize(256, kNoSlot);
  if (gen.Counts.size() < 256) gen.Counts.resize(256, 0);
  int columns = PictureColumns(gen);
  int shown = -1;
  for (int x = 0; x < columns; ++x) {
    if (progress != nullptr) {
      int p = ProgressPercent(x, gen.PictureWidth - 1);
      if (p != shown) {
        shown = p;
        progress->SetCaption("Processing " + std::to_string(p) + " %");
        progress->ProcessMessages();
      }
    }
    auto& column = gen.Picture[static_cast<size_t>(x)];
    for (int y = 0, rows = PictureRows(gen, x); y < rows; ++y) {
      uint8_t c = column[static_cast<size_t>(y)];
      if (gen.Colors[c] == kNoSlot) {
        int slot = FindSlot(gen, mapPalette, gen.Palette[c]);
        if (slot < 0) {
          if (messages != nullptr) messages->ShowMessage(kPaletteFull);
          return false;
        }
        gen.Colors[c] = static_cast<uint16_t>(slot);
        gen.Counts[static_cast<size_t>(slot)] = 0;
      }
      column[static_cast<size_t>(y)] = static_cast<uint8_t>(gen.Colors[c]);
    }
  }
  RebuildFittedPalette(gen, mapPalette);
  return true;
}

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
    const auto& column = gen.Picture[static_cast<size_t>(x + i)];
    for (int j = 0; j < side; ++j) {
      uint8_t p = column[static_cast<size_t>(y + j)];
      for (int k = 0; k < s; ++k) std::memset(&gen.TileA.Pixels[s * j + k][s * i], p, static_cast<size_t>(s));
    }
  }
  return true;
}

void MakeTwoColorTexture(TSpriteGenerator& gen) {
  ColorStats(gen, 0);
  int best = 0;
  uint8_t c1 = 0, c2 = 0;
  for (int i = 0; i <= gen.ColorHigh; ++i) {
    if (gen.Counts[static_cast<size_t>(i)] > best) {
      best = gen.Counts[static_cast<size_t>(i)];
      c1 = c2;
      c2 = static_cast<uint8_t>(gen.Colors[static_cast<size_t>(i)]);
    }
  }
  int w = std::max(gen.PictureWidth, 0) + 1;
  int h = std::max(gen.PictureHeight, 0) + 1;
  gen.Picture.assign(static_cast<size_t>(w), std::vector<uint8_t>(static_cast<size_t>(h)));
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) gen.Picture[x][y] = (x + y) % 2 == 0 ? c1 : c2;
  }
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
