#pragma once
// BMP pictures: the one writer of 8-bit BMPs and the one reader of BMP
// headers and 8-bit pixel data that both programs use.
//
// Written layout, little-endian: "BM", u32 file size, two u16 0, u32 pixel
// offset 1078; a 40-byte information header (width, positive height, 1
// plane, 8 bits, no compression, image size, resolution 0 and 0, 256
// colours used and important); 256 palette entries as stored (blue, green,
// red, reserved); then the pixel rows, bottom row first, each padded with
// zeros to a multiple of 4 bytes. The file size is 1078 + image size.
//
// Read: an information header of 40 bytes or more (later header versions
// are read as their first 40 bytes), bottom-up or top-down rows. Every
// reader checks that the colour table and every pixel row lie inside the
// bytes before a pixel is taken, so a picture never claims more memory than
// its file holds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Streams.h"

// File header of a BMP (14 bytes in files).
struct TBitmapFileHeader {
  uint16_t bfType = 0;
  uint32_t bfSize = 0;
  uint16_t bfReserved1 = 0;
  uint16_t bfReserved2 = 0;
  uint32_t bfOffBits = 0;
};

// Information header of a BMP (40 bytes in files).
struct TBitmapInfoHeader {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

inline constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"
inline constexpr uint32_t kBmpFileHeaderBytes = 14;
inline constexpr uint32_t kBmpInfoHeaderBytes = 40;
// File header, information header and 256-entry palette of a written picture.
inline constexpr uint32_t kBmp8HeaderBytes = 1078;
// Bytes of one padded 8-bit pixel row.
inline constexpr size_t Bmp8RowBytes(size_t width) { return (width + 3) & ~size_t(3); }
inline constexpr size_t Bmp8ImageSize(size_t width, size_t height) { return Bmp8RowBytes(width) * height; }

// What the reader says of a file that is no uncompressed 8-bit BMP.
inline constexpr const char* kNot256ColorBmp = "File must be 256 color BMP";

// ---- writer ----

// Appends the two headers as they stand and the palette (1078 bytes).
void WriteBmpHeaders(TByteWriter& out, const TBitmapFileHeader& file, const TBitmapInfoHeader& info,
                     const TPalette& palette);
// Appends the 1078 bytes of headers and palette of a width x height picture.
void WriteBmp8Header(TByteWriter& out, int width, int height, const TPalette& palette);
// Fills row y (0 = top) of a picture: width palette indexes (the padding
// after them is already zero).
using TBmpRowFill = std::function<void(int y, uint8_t* row)>;
// Appends a whole BMP: headers and palette, then the rows bottom row first,
// each filled in place by fill.
void WriteBmp8Image(TByteWriter& out, int width, int height, const TPalette& palette, const TBmpRowFill& fill);
// The whole BMP of bitmap (its own palette), appended to out.
void WriteBmp8(TByteWriter& out, const TBitmap8& bitmap);
// The BMP of bitmap written to path through an atomic replace: "" or the
// failure (the previous file stays). An empty bitmap, or one whose pixels do
// not match its size, writes nothing.
[[nodiscard]] std::string SaveBmp8(const std::string& path, const TBitmap8& bitmap);

// ---- reader ----

// A BMP as its headers lay it out in a block of bytes.
struct TBmpLayout {
  TBitmapFileHeader File;
  TBitmapInfoHeader Info;
  int64_t Width = 0;       // columns (biWidth)
  int64_t Rows = 0;        // rows (the size of biHeight)
  bool TopDown = false;    // biHeight < 0: the top row is stored first
  uint64_t RowBytes = 0;   // one stored row: biWidth pixels of biBitCount bits, padded to 4 bytes
  uint64_t TableAt = 0;    // the colour table follows the information header
  uint64_t TableEntries = 0;  // 8 bits or fewer: colours used, 2^bits when 0; else 0
  uint64_t PixelsAt = 0;   // bfOffBits
  uint64_t PixelsEnd = 0;  // PixelsAt + RowBytes * Rows

  // The stored row of picture row y (0 = top); only after a check that the
  // pixel rows lie inside bytes.
  const uint8_t* Row(std::span<const uint8_t> bytes, int64_t y) const {
    const int64_t k = TopDown ? y : Rows - 1 - y;
    return bytes.data() + PixelsAt + static_cast<uint64_t>(k) * RowBytes;
  }
};

// Reads the file and information headers at the start of bytes and works out
// the layout. "" when bytes start with "BM" and hold an information header
// of at least 40 bytes; nothing past the headers is checked.
[[nodiscard]] std::string ReadBmpHeaders(std::span<const uint8_t> bytes, TBmpLayout& out);
// "" when the picture of layout has a size, its colour table lies inside
// bytes and its pixel rows lie inside bytes, after the colour table;
// otherwise the message "Damaged BMP file: " and what is wrong.
[[nodiscard]] std::string CheckBmpLayout(std::span<const uint8_t> bytes, const TBmpLayout& layout);
// ReadBmpHeaders and CheckBmpLayout for an uncompressed 8-bit picture with
// at most 256 colours. A file without the headers, of another bit count or
// compressed gives kNot256ColorBmp; a damaged one what is wrong.
[[nodiscard]] std::string ReadBmp8Layout(std::span<const uint8_t> bytes, TBmpLayout& out);
// The colour table of a checked 8-bit layout; entries past the table are black.
TPalette ReadBmpColourTable(std::span<const uint8_t> bytes, const TBmpLayout& layout);
// The whole 8-bit picture: Width x Rows pixels (the row padding dropped) and
// its colour table. On failure out is untouched.
[[nodiscard]] std::string ReadBmp8(std::span<const uint8_t> bytes, TBitmap8& out);
