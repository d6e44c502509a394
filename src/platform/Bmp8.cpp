/*
 * Writes 8-bit BMPs into a byte buffer and reads them back from a span of bytes. Writing goes from
 * the headers and palette to rows filled in place, and SaveBmp8 adds a check of the bitmap and the
 * file replacement. Reading runs in stages: ReadBmpHeaders works out a layout, CheckBmpLayout
 * holds it against the real size, and then the colour table and pixels are copied. That order
 * matters, because TBmpLayout::Row does no checking of its own. The functions that return a string
 * report success as an empty one.
 */
#include "platform/Bmp8.h"

#include <cstring>

#include "platform/FileUtils.h"
#include "platform/Messages.h"

// ---- writer ----

void WriteBmpHeaders(TByteWriter& out, const TBitmapFileHeader& file, const TBitmapInfoHeader& info,
                     const TPalette& palette) {
  // Written field by field because the structure in memory has padding after bfType that the 14
  // bytes in the file lack.
  out.WriteU16(file.bfType);
  out.WriteU32(file.bfSize);
  out.WriteU16(file.bfReserved1);
  out.WriteU16(file.bfReserved2);
  out.WriteU32(file.bfOffBits);
  out.WriteU32(info.biSize);
  out.WriteI32(info.biWidth);
  out.WriteI32(info.biHeight);
  out.WriteU16(info.biPlanes);
  out.WriteU16(info.biBitCount);
  out.WriteU32(info.biCompression);
  out.WriteU32(info.biSizeImage);
  out.WriteI32(info.biXPelsPerMeter);
  out.WriteI32(info.biYPelsPerMeter);
  out.WriteU32(info.biClrUsed);
  out.WriteU32(info.biClrImportant);
  for (const TRGBQuad& q : palette) {
    out.WriteU8(q.Blue);
    out.WriteU8(q.Green);
    out.WriteU8(q.Red);
    out.WriteU8(q.Reserved);
  }
}

void WriteBmp8Header(TByteWriter& out, int width, int height, const TPalette& palette) {
  // The size includes row padding: a 5 x 3 picture has rows of 8 bytes, an image size of 24 and a
  // file size of 1102.
  const uint32_t imageSize = static_cast<uint32_t>(Bmp8ImageSize(width, height));
  const TBitmapFileHeader file{kBmpSignature, kBmp8HeaderBytes + imageSize, 0, 0, kBmp8HeaderBytes};
  const TBitmapInfoHeader info{kBmpInfoHeaderBytes, width, height, 1, 8, 0, imageSize, 0, 0, 256, 256};
  WriteBmpHeaders(out, file, info, palette);
}

void WriteBmp8Image(TByteWriter& out, int width, int height, const TPalette& palette, const TBmpRowFill& fill) {
  WriteBmp8Header(out, width, height, palette);
  const size_t rowBytes = Bmp8RowBytes(width);
  std::vector<uint8_t>& bytes = out.Bytes();
  size_t at = bytes.size();
  // Growing by the whole picture at once zeroes the row padding. It may also move the buffer, so
  // fill must not append to out while it holds a row pointer.
  bytes.resize(at + rowBytes * height, 0);
  // y runs down while at runs up, which stores the bottom row first. For 5 x 3 in an empty buffer,
  // row 2 lands at 1078, row 1 at 1086 and row 0 at 1094.
  for (int y = height - 1; y >= 0; --y, at += rowBytes) fill(y, &bytes[at]);
}

// Pixels must hold Width x Height bytes. SaveBmp8 checks this beforehand; other callers have to
// see to it themselves.
void WriteBmp8(TByteWriter& out, const TBitmap8& bitmap) {
  WriteBmp8Image(out, bitmap.Width, bitmap.Height, bitmap.Palette, [&bitmap](int y, uint8_t* row) {
    std::memcpy(row, &bitmap.Pixels[static_cast<size_t>(y) * bitmap.Width], bitmap.Width);
  });
}

std::string SaveBmp8(const std::string& path, const TBitmap8& bitmap) {
  if (bitmap.Width <= 0 || bitmap.Height <= 0 ||
      bitmap.Pixels.size() != static_cast<size_t>(bitmap.Width) * bitmap.Height)
    return Msg(TMsg::CannotWriteFileBecause, {path, Msg(TMsg::PictureEmpty)});
  TByteWriter out;
  WriteBmp8(out, bitmap);
  return WriteFileAtomic(path, out.Bytes());
}

// ---- reader ----

namespace {

std::string Damaged(TMsg why) { return Msg(TMsg::BmpDamaged, {Msg(why)}); }

}  // namespace

std::string ReadBmpHeaders(std::span<const uint8_t> bytes, TBmpLayout& out) {
  // These 54 bytes cover the fixed fields read below, which must be read in file order.
  if (bytes.size() < kBmpFileHeaderBytes + kBmpInfoHeaderBytes) return Msg(TMsg::NotBmpShort);
  TByteReader in(bytes);
  TBmpLayout b;
  TBitmapFileHeader& f = b.File;
  f.bfType = in.ReadU16();
  if (f.bfType != kBmpSignature) return Msg(TMsg::NotBmpSignature);
  f.bfSize = in.ReadU32();
  f.bfReserved1 = in.ReadU16();
  f.bfReserved2 = in.ReadU16();
  f.bfOffBits = in.ReadU32();
  TBitmapInfoHeader& h = b.Info;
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
  // Added in 64 bits: a biSize of 0xFFFFFFFF would wrap to 13 in 32 bits and pass the size test
  // below.
  b.TableAt = uint64_t{kBmpFileHeaderBytes} + h.biSize;
  if (h.biSize < kBmpInfoHeaderBytes || b.TableAt > bytes.size())
    return Msg(TMsg::BmpHeaderUnsupported, {h.biSize});
  b.Width = h.biWidth;
  b.TopDown = h.biHeight < 0;
  // Widened before the sign changes, because the negative of INT32_MIN does not fit 32 bits.
  b.Rows = b.TopDown ? -int64_t{h.biHeight} : int64_t{h.biHeight};
  // Rounds the bits up to whole 32-bit words: 5 pixels of 8 bits give (40 + 31) / 32 * 4 = 8
  // bytes. A width of 0 or less gives 0, which CheckBmpLayout refuses.
  b.RowBytes = b.Width > 0 ? (static_cast<uint64_t>(b.Width) * h.biBitCount + 31) / 32 * 4 : 0;
  b.TableEntries = h.biBitCount == 8 ? (h.biClrUsed == 0 ? 256 : h.biClrUsed) : 0;
  b.PixelsAt = f.bfOffBits;
  // At most 2^33 bytes a row and 2^31 rows: the product cannot overflow.
  b.PixelsEnd = b.PixelsAt + b.RowBytes * static_cast<uint64_t>(b.Rows);
  // Assigned last, so a failure leaves out untouched.
  out = b;
  return "";
}

std::string CheckBmpLayout(std::span<const uint8_t> bytes, const TBmpLayout& b) {
  const uint64_t size = bytes.size();
  if (b.Width <= 0 || b.Rows <= 0 || b.Info.biHeight == INT32_MIN || b.RowBytes == 0)
    return Damaged(TMsg::BmpNoSize);
  const uint64_t tableEnd = b.TableAt + 4 * b.TableEntries;
  if (tableEnd > size) return Damaged(TMsg::BmpTableOutside);
  // A gap between table and pixels is accepted, an overlap is not: with a 40-byte information
  // header and 256 entries, bfOffBits must be at least 1078.
  if (b.PixelsAt < tableEnd) return Damaged(TMsg::BmpPixelsInsideHeaders);
  if (b.PixelsAt > size || b.PixelsEnd > size) return Damaged(TMsg::BmpPixelsOutside);
  return "";
}

std::string ReadBmp8Layout(std::span<const uint8_t> bytes, TBmpLayout& out) {
  TBmpLayout b;
  // A header failure of whatever kind is replaced by the one general message; the specific text
  // from ReadBmpHeaders is dropped.
  if (!ReadBmpHeaders(bytes, b).empty() || b.Info.biBitCount != 8 || b.Info.biCompression != 0)
    return kNot256ColorBmp;
  if (b.Info.biClrUsed > 256) return Damaged(TMsg::BmpTooManyColours);
  if (std::string e = CheckBmpLayout(bytes, b); !e.empty()) return e;
  out = b;
  return "";
}

TPalette ReadBmpColourTable(std::span<const uint8_t> bytes, const TBmpLayout& layout) {
  TPalette palette{};
  // Capped at the palette's 256 entries so the copy cannot run past it. A table that does not fit
  // in bytes is not copied at all, leaving the palette black.
  const uint64_t entries = layout.TableEntries < 256 ? layout.TableEntries : 256;
  if (layout.TableAt + 4 * entries <= bytes.size())
    std::memcpy(palette.data(), bytes.data() + layout.TableAt, 4 * entries);
  return palette;
}

std::string ReadBmp8(std::span<const uint8_t> bytes, TBitmap8& out) {
  TBmpLayout b;
  if (std::string e = ReadBmp8Layout(bytes, b); !e.empty()) return e;
  TBitmap8 picture;
  // Both casts fit an int: the values come from 32-bit fields, and CheckBmpLayout refused
  // INT32_MIN, whose size of 2^31 would not fit.
  picture.Resize(static_cast<int>(b.Width), static_cast<int>(b.Rows));
  // Row undoes the storage order: in a bottom-up picture of 3 rows, y = 0 reads stored row 2.
  for (int64_t y = 0; y < b.Rows; ++y)
    std::memcpy(&picture.Pixels[static_cast<size_t>(y * b.Width)], b.Row(bytes, y), static_cast<size_t>(b.Width));
  picture.Palette = ReadBmpColourTable(bytes, b);
  out = std::move(picture);
  return "";
}
