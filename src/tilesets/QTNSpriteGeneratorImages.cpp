// The tile, water-strip and picture writers of the sprite generator.
#include <array>
#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/Bmp8.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// TileB for which 1, TileA for which 2, else none.
const TSpriteTile* TileOf(const TSpriteGenerator& gen, uint8_t which) {
  return which == 1 ? &gen.TileB : which == 2 ? &gen.TileA : nullptr;
}

// Fields not set here stay zero, among them the window's top-left corner at bytes 4 to 7.
void WritePcxHeader(TByteWriter& out, int frames) {
  uint8_t h[128] = {};
  h[0] = 10;  // manufacturer
  h[1] = 5;   // version
  h[2] = 1;   // run-length encoding
  h[3] = 8;   // bits per pixel
  // The window corners are inclusive, so the last column and row are stored: 14 frames of 64
  // pixels make 896 columns and store 895.
  PutU16(h + 8, static_cast<uint16_t>(kTileSize * frames - 1));
  PutU16(h + 10, kTileSize - 1);
  PutU16(h + 12, 144);
  PutU16(h + 14, 144);
  h[65] = 1;  // colour planes
  PutU16(h + 66, static_cast<uint16_t>(kTileSize * frames));
  PutU16(h + 68, 1);  // palette information
  out.WriteBytes(h, sizeof(h));
}

// Every pixel as a run of length 1.
void WritePcxPixels(TByteWriter& out, const uint8_t* pixels, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    // The two high bits mark a run and the low six hold its length, 1. A bare byte of 0xC0 or more
    // would be read as a run marker, so giving every pixel a marker keeps all colours valid and
    // the size at exactly two bytes per pixel.
    out.WriteU8(0xC1);
    out.WriteU8(pixels[i]);
  }
}

void WritePcxPalette(const TPalette& pal, TByteWriter& out) {
  // Readers find the 256-colour palette by this marker, 769 bytes before the end of the file, so
  // nothing may be written after the palette.
  out.WriteU8(12);
  for (const TRGBQuad& q : pal) {
    out.WriteU8(q.Red);
    out.WriteU8(q.Green);
    out.WriteU8(q.Blue);
  }
}

using TRemap = std::array<uint8_t, 256>;

// Seven frames show each pair of neighbouring cycle colours twice.
void PairCycleColors(TRemap& r) {
  for (int i = 96; i <= 108; i += 2) r[i + 1] = r[i];
  for (int i = 117; i <= 121; i += 2) r[i + 1] = r[i];
  r[124] = r[123];
  // Order matters: the next line copies the value just set here, so 125, 126 and 127 all end with
  // the colour of 125.
  r[126] = r[125];
  r[127] = r[126];
}

// Moves each ring one step down, both bounds included. From the identity map, one call makes index
// 96 show colour 97 and index 109 show colour 96.
void RotateCycleRings(TRemap& r) {
  static constexpr int kRings[4][2] = {{96, 109}, {114, 116}, {117, 122}, {123, 127}};
  for (const auto& ring : kRings) {
    uint8_t first = r[ring[0]];
    for (int i = ring[0]; i < ring[1]; ++i) r[i] = r[i + 1];
    r[ring[1]] = first;
  }
}

// The whole image is built in memory before the file is written, and the writer's result string
// goes back to the caller unchanged.
std::string SaveWith(const std::string& path, const std::function<void(TByteWriter&)>& write) {
  TByteWriter out;
  write(out);
  return WriteFileAtomic(path, out.Bytes());
}

}  // namespace

void WriteTileBmp(const TSpriteGenerator& gen, TByteWriter& stream, uint8_t which) {
  TByteWriter out;
  out.Reserve(kTileBmpBytes);
  if (const TSpriteTile* tile = TileOf(gen, which)) {
    WriteBmp8Image(out, kTileSize, kTileSize, gen.Palette,
                   [tile](int y, uint8_t* row) { std::memcpy(row, tile->Pixels[y], kTileSize); });
  } else {
    WriteBmp8Header(out, kTileSize, kTileSize, gen.Palette);  // the header of the whole picture, no pixels
  }
  // Replaces whatever the stream held, while the PCX writers append to it.
  stream.Bytes() = out.Take();
}

void WriteTilePcx(const TSpriteGenerator& gen, TByteWriter& stream, uint8_t which) {
  stream.Reserve(stream.Size() + kTilePcxBytes);
  WritePcxHeader(stream, 1);
  if (const TSpriteTile* tile = TileOf(gen, which)) WritePcxPixels(stream, &tile->Pixels[0][0], kTilePixels);
  WritePcxPalette(gen.Palette, stream);
}

void WriteWaterStripPcx(const TSpriteGenerator& gen, TByteWriter& stream, uint8_t which, bool highQuality) {
  const int frames = highQuality ? 14 : 7;
  const size_t lineBytes = static_cast<size_t>(kTileSize) * frames;
  // Zero-filled, so without a tile the strip still gets its full count of pixels, all of index 0.
  std::vector<uint8_t> buffer(lineBytes * kTileSize, 0);
  TRemap r;
  for (int i = 0; i < 256; ++i) r[i] = static_cast<uint8_t>(i);
  if (!highQuality) PairCycleColors(r);
  const TSpriteTile* tile = TileOf(gen, which);
  for (int f = 0; f < frames; ++f) {
    if (tile)
      for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) buffer[y * lineBytes + kTileSize * f + x] = r[tile->Pixels[y][x]];
    // The map is carried over between frames, so frame f shows the cycle colours after f steps and
    // frame 0 shows them unturned.
    RotateCycleRings(r);
  }
  stream.Reserve(stream.Size() + WaterStripPcxBytes(frames));
  WritePcxHeader(stream, frames);
  WritePcxPixels(stream, buffer.data(), buffer.size());
  WritePcxPalette(gen.Palette, stream);
}

void WritePictureBmp(const TSpriteGenerator& gen, TByteWriter& stream) {
  if (gen.PictureLoaded != 1) return;
  // The headers as they stand, but saying what follows them: a 40-byte
  // information header, all 256 palette entries and the rows bottom row
  // first (a top-down or later-version file is written back in that form).
  TBitmapInfoHeader info = gen.BmpInfoHeader;
  info.biSize = kBmpInfoHeaderBytes;
  // INT32_MIN has no positive counterpart in 32 bits, so negating it would overflow.
  if (info.biHeight < 0 && info.biHeight != INT32_MIN) info.biHeight = -info.biHeight;
  // Zero already means the full palette for the bit depth, so it is kept.
  if (info.biClrUsed != 0) info.biClrUsed = 256;
  WriteBmpHeaders(stream, gen.BmpFileHeader, info, gen.Palette);
  const size_t w = static_cast<size_t>(std::max(gen.PictureWidth, 0));
  const size_t columns = std::min(w, gen.Picture.Columns());
  std::vector<uint8_t> row(w);
  for (int y = gen.PictureHeight - 1; y >= 0; --y) {
    const bool present = static_cast<size_t>(y) < gen.Picture.Rows();
    // Cells outside the stored picture are written as 0, which keeps every row at the declared
    // width.
    for (size_t x = 0; x < w; ++x) row[x] = present && x < columns ? gen.Picture[x][static_cast<size_t>(y)] : 0;
    stream.WriteBytes(row.data(), row.size());
  }
}

std::string SaveTileBmp(const TSpriteGenerator& gen, const std::string& path, uint8_t which) {
  return SaveWith(path, [&](TByteWriter& out) { WriteTileBmp(gen, out, which); });
}

std::string SaveTilePcx(const TSpriteGenerator& gen, const std::string& path, uint8_t which) {
  return SaveWith(path, [&](TByteWriter& out) { WriteTilePcx(gen, out, which); });
}

std::string SaveWaterStripPcx(const TSpriteGenerator& gen, const std::string& path, uint8_t which,
                              bool highQuality) {
  return SaveWith(path, [&](TByteWriter& out) { WriteWaterStripPcx(gen, out, which, highQuality); });
}

std::string SavePictureBmp(const TSpriteGenerator& gen, const std::string& path) {
  // Checked before saving because the writer emits nothing in this state, and an empty file would
  // be written.
  if (gen.PictureLoaded != 1) return Msg(TMsg::NoPictureLoaded);
  return SaveWith(path, [&](TByteWriter& out) { WritePictureBmp(gen, out); });
}
