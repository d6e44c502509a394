/*
 * Turns an uncompressed BMP held in memory into a TMapPicture and recognises the two template
 * colours. ReadBmpPicture parses the headers, sorts out unsupported kinds, checks that the layout
 * fits the bytes and only then lets DecodeRows copy pixels.
 */
#include "gen2/QMapGen2Picture.h"

#include <algorithm>

#include "gen2/CommonProcs.h"
#include "platform/Bmp8.h"
#include "platform/Messages.h"
#include "platform/Streams.h"

namespace {

bool Supported(const TBmpLayout& b) {
  return b.Info.biCompression == 0 && b.Info.biPlanes == 1 &&
         (b.Info.biBitCount == 8 || b.Info.biBitCount == 24 || b.Info.biBitCount == 32) && b.Width >= 1 &&
         b.Width <= kMaxPictureSide && b.Rows >= 1 && b.Rows <= kMaxPictureSide;
}

void DecodeRows(std::span<const uint8_t> bytes, const TBmpLayout& b, TMapPicture& pic) {
  const int w = static_cast<int>(b.Width);
  const int rows = static_cast<int>(b.Rows);
  if (b.Info.biBitCount == 8) pic.Bitmap8.Resize(w, rows);
  else pic.BitmapRGB.Resize(w, rows);
  // This is 1, 3 or 4 bytes per pixel. The file stores blue, green, red, and the fourth byte of a
  // 32-bit pixel is ignored.
  const size_t step = b.Info.biBitCount / 8;
  for (int y = 0; y < rows; ++y) {
    const uint8_t* src = b.Row(bytes, y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* px = src + step * static_cast<size_t>(x);
      if (b.Info.biBitCount == 8) pic.Bitmap8.At(x, y) = px[0];
      else pic.BitmapRGB.At(x, y) = RGBWord(px[2], px[1], px[0]);
    }
  }
}

}  // namespace

std::string ReadBmpPicture(std::span<const uint8_t> bytes, TMapPicture& out, size_t* pictureBytes) {
  if (pictureBytes) *pictureBytes = 0;
  const size_t size = bytes.size();
  TBmpLayout b;
  if (std::string e = ReadBmpHeaders(bytes, b); !e.empty()) return e;
  if (!Supported(b)) {
    // The size field must cover both headers and fit in the bytes before it is reported as the
    // picture's length.
    if (b.File.bfSize < kBmpFileHeaderBytes + kBmpInfoHeaderBytes || b.File.bfSize > size)
      return Msg(TMsg::BmpDamaged, {Msg(TMsg::PictureKindUnknown)});
    if (pictureBytes) *pictureBytes = b.File.bfSize;
    return Msg(TMsg::PictureUnsupported);
  }
  const bool indexed = b.Info.biBitCount == 8;
  if (std::string e = indexed ? ReadBmp8Layout(bytes, b) : CheckBmpLayout(bytes, b); !e.empty()) return e;
  // The further end counts: a size field of 5000 with rows ending at 5174 gives 5174.
  const size_t end = std::max<uint64_t>(b.File.bfSize, b.PixelsEnd);
  if (end > size) return Msg(TMsg::BmpDamaged, {Msg(TMsg::PicturePastEnd)});

  // Decoding goes into a local picture, so out changes only on success.
  TMapPicture pic;
  pic.Indexed = indexed;
  if (indexed) {
    pic.Bitmap8.Palette = ReadBmpColourTable(bytes, b);
    for (TRGBQuad& q : pic.Bitmap8.Palette) q.Reserved = 0;
  }
  DecodeRows(bytes, b, pic);
  out = std::move(pic);
  if (pictureBytes) *pictureBytes = end;
  return "";
}

bool IsTemplateWater(uint32_t pixel) {
  // Swapping red and blue turns cyan 0x00FFFF into 0xFFFF00. The land green has just its middle
  // byte set, so it swaps to itself.
  return pixel == kTemplateWater || pixel == SwapRedBlue(kTemplateWater);
}

bool IsTemplateLand(uint32_t pixel) {
  return pixel == kTemplateLand || pixel == SwapRedBlue(kTemplateLand);
}
