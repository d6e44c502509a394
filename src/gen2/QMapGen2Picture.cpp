#include "gen2/QMapGen2Picture.h"

#include <algorithm>
#include <cstdlib>

#include "gen2/CommonProcs.h"
#include "platform/Streams.h"

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;

struct TBmpHeader {
  uint32_t FileSize = 0, PixelOffset = 0, InfoSize = 0, Compression = 0, ColorsUsed = 0;
  int32_t Width = 0, Height = 0;
  uint16_t Planes = 0, BitCount = 0;
};

TBmpHeader ParseHeader(const uint8_t* p) {
  TBmpHeader h;
  h.FileSize = GetU32(p + 2);
  h.PixelOffset = GetU32(p + 10);
  h.InfoSize = GetU32(p + 14);
  h.Width = static_cast<int32_t>(GetU32(p + 18));
  h.Height = static_cast<int32_t>(GetU32(p + 22));
  h.Planes = GetU16(p + 26);
  h.BitCount = GetU16(p + 28);
  h.Compression = GetU32(p + 30);
  h.ColorsUsed = GetU32(p + 46);
  return h;
}

bool Supported(const TBmpHeader& h) {
  int64_t height = std::llabs(static_cast<int64_t>(h.Height));
  return h.Compression == 0 && h.Planes == 1 && (h.BitCount == 8 || h.BitCount == 24 || h.BitCount == 32) &&
         h.Width >= 1 && h.Width <= kMaxPictureSide && height >= 1 && height <= kMaxPictureSide;
}

void DecodeRows(std::span<const uint8_t> bytes, const TBmpHeader& h, size_t rowBytes, TMapPicture& pic) {
  const int w = h.Width;
  const int rows = static_cast<int>(std::llabs(static_cast<int64_t>(h.Height)));
  const bool bottomUp = h.Height > 0;
  if (h.BitCount == 8) pic.Bitmap8.Resize(w, rows);
  else pic.BitmapRGB.Resize(w, rows);
  const size_t step = h.BitCount / 8;
  for (int r = 0; r < rows; ++r) {
    const uint8_t* src = bytes.data() + h.PixelOffset + rowBytes * static_cast<size_t>(r);
    const int y = bottomUp ? rows - 1 - r : r;
    for (int x = 0; x < w; ++x) {
      const uint8_t* px = src + step * static_cast<size_t>(x);
      if (h.BitCount == 8) pic.Bitmap8.At(x, y) = px[0];
      else pic.BitmapRGB.At(x, y) = RGBWord(px[2], px[1], px[0]);
    }
  }
}

}  // namespace

std::string ReadBmpPicture(std::span<const uint8_t> bytes, TMapPicture& out, size_t* pictureBytes) {
  if (pictureBytes) *pictureBytes = 0;
  const size_t size = bytes.size();
  if (size < kFileHeaderBytes + kInfoHeaderBytes) return "Damaged picture: too short for a BMP header";
  const uint8_t* p = bytes.data();
  if (p[0] != 'B' || p[1] != 'M') return "Damaged picture: no BMP signature";
  const TBmpHeader h = ParseHeader(p);
  if (h.InfoSize < kInfoHeaderBytes || h.InfoSize > size - kFileHeaderBytes)
    return "Damaged picture: BMP header size " + std::to_string(h.InfoSize);
  if (!Supported(h)) {
    if (h.FileSize < kFileHeaderBytes + kInfoHeaderBytes || h.FileSize > size)
      return "Damaged picture: BMP of an unknown kind and size";
    if (pictureBytes) *pictureBytes = h.FileSize;
    return "Unsupported picture: only uncompressed 8, 24 and 32-bit BMP pictures are shown";
  }
  const size_t rows = static_cast<size_t>(std::llabs(static_cast<int64_t>(h.Height)));
  const size_t rowBytes = (static_cast<size_t>(h.Width) * h.BitCount + 31) / 32 * 4;
  const size_t tableStart = kFileHeaderBytes + h.InfoSize;
  const size_t colours = h.BitCount == 8 ? (h.ColorsUsed == 0 ? 256 : h.ColorsUsed) : 0;
  if (colours > 256) return "Damaged picture: " + std::to_string(h.ColorsUsed) + " colours in an 8-bit BMP";
  if (h.PixelOffset < tableStart + 4 * colours || h.PixelOffset > size)
    return "Damaged picture: BMP pixels start inside its header";
  const size_t dataEnd = h.PixelOffset + rowBytes * rows;
  const size_t end = std::max<size_t>(h.FileSize, dataEnd);
  if (end > size) return "Damaged picture: BMP pixels run past the end of the data";

  TMapPicture pic;
  pic.Indexed = h.BitCount == 8;
  for (size_t i = 0; i < colours; ++i) {
    const uint8_t* q = p + tableStart + 4 * i;
    pic.Bitmap8.Palette[i] = TRGBQuad{q[0], q[1], q[2], 0};
  }
  DecodeRows(bytes, h, rowBytes, pic);
  out = std::move(pic);
  if (pictureBytes) *pictureBytes = end;
  return "";
}

bool IsTemplateWater(uint32_t pixel) {
  return pixel == kTemplateWater || pixel == SwapRedBlue(kTemplateWater);
}

bool IsTemplateLand(uint32_t pixel) {
  return pixel == kTemplateLand || pixel == SwapRedBlue(kTemplateLand);
}
