#pragma once
// PNG and JPEG writers for the in-memory pictures of platform/Bitmap.h.
//
// Every writer goes through TSafeFileWriter: the target is replaced only when
// the whole picture has been encoded and flushed, so a failed write leaves the
// previous file untouched. Each returns "" on success, else a message naming
// the file.
//
// The row forms pull the picture one row at a time, top row first, from a
// callback, so a large picture (a whole map at 7168 x 7168) never has to be
// held in memory by the writer. A callback that returns false stops the
// write; the writer then reports a failure and writes nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Bitmap.h"

// Fills row y (0 = top) of an 8-bit picture: width palette indexes.
using TRowSource8 = std::function<bool(int y, uint8_t* row)>;
// Fills row y (0 = top) of a 24-bit picture: width 0x00RRGGBB words.
using TRowSourceRGB = std::function<bool(int y, uint32_t* row)>;

// Largest width or height each format accepts.
constexpr int kMaxPngSide = 1000000;
constexpr int kMaxJpegSide = 65500;

// 8-bit paletted PNG (all 256 palette entries written; Reserved is ignored).
[[nodiscard]] std::string SavePNG8(const std::string& path, const TBitmap8& bitmap);
[[nodiscard]] std::string SavePNG8Rows(const std::string& path, int width, int height,
                                       const TPalette& palette, const TRowSource8& rows);

// 24-bit RGB PNG.
[[nodiscard]] std::string SavePNGRGB(const std::string& path, const TBitmapRGB& bitmap);
[[nodiscard]] std::string SavePNGRGBRows(const std::string& path, int width, int height,
                                         const TRowSourceRGB& rows);

// Baseline JPEG in full colour; quality 0..100 (values above 100 count as
// 100, 0 as the encoder's lowest quality). 8-bit pictures are expanded
// through their palette row by row.
[[nodiscard]] std::string SaveJPEG8(const std::string& path, const TBitmap8& bitmap, int quality);
[[nodiscard]] std::string SaveJPEG8Rows(const std::string& path, int width, int height,
                                        const TPalette& palette, int quality, const TRowSource8& rows);
[[nodiscard]] std::string SaveJPEGRGB(const std::string& path, const TBitmapRGB& bitmap, int quality);
[[nodiscard]] std::string SaveJPEGRGBRows(const std::string& path, int width, int height, int quality,
                                          const TRowSourceRGB& rows);
