#pragma once
// Pictures of dorwick's map view and template textures: an 8-bit picture
// with its colour table, or a true-colour one, a bounded reader for the
// uncompressed BMP pictures that map files and tileset sprites carry, and
// the two colours of a rendered template picture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/Bitmap.h"

struct TMapPicture {
  bool Indexed = true;  // true: Bitmap8 holds the picture, else BitmapRGB
  TBitmap8 Bitmap8;
  TBitmapRGB BitmapRGB;

  int Width() const { return Indexed ? Bitmap8.Width : BitmapRGB.Width; }
  int Height() const { return Indexed ? Bitmap8.Height : BitmapRGB.Height; }
  // The colour of pixel (x, y) as 0x00RRGGBB; x and y must lie inside.
  uint32_t PixelRGB(int x, int y) const {
    return Indexed ? QuadToRGB(Bitmap8.Palette[Bitmap8.At(x, y)]) : BitmapRGB.At(x, y);
  }
};

// Largest width or height of a picture read from a file.
inline constexpr int kMaxPictureSide = 16384;

// Reads one BMP picture (BITMAPINFOHEADER or later, uncompressed, 8, 24 or
// 32 bits per pixel, bottom-up or top-down) from the start of bytes.
// *pictureBytes receives the picture's own length: its file size field, or
// the end of its pixel rows when that lies further. Returns "" on success;
// otherwise a message, and out is untouched. Pictures whose structure does
// not fit inside bytes are refused as damaged; *pictureBytes is set only when
// the structure fits, also for a picture of an unsupported kind.
[[nodiscard]] std::string ReadBmpPicture(std::span<const uint8_t> bytes, TMapPicture& out, size_t* pictureBytes);

// The colours of a rendered template picture as 0x00RRGGBB words (the
// template renderer draws them, the generation and the texture painting read
// them), and the colour table by entry.
inline constexpr uint32_t kTemplateWater = 0x0000FFFFu;  // cyan
inline constexpr uint32_t kTemplateLand = 0x00008000u;   // green
inline constexpr std::array<uint32_t, 4> kTemplateColourTable = {
    kTemplateWater, kTemplateLand, 0x00FF0000u, 0x00000000u};
enum : uint8_t { kEntryWater = 0, kEntryLand = 1 };

// True when the pixel is the water (land) colour in either byte order.
bool IsTemplateWater(uint32_t pixel);
bool IsTemplateLand(uint32_t pixel);
