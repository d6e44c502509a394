/*
 * Encodes pictures as PNG or JPEG through libpng and libjpeg, one row at a time. Each whole-bitmap
 * function checks its pixel count and wraps the bitmap in a row source for the matching row
 * function. That one checks the size, builds a TEncodeJob and hands Encode a callback producing
 * packed bytes. Encode owns the row buffer and the TSafeFileWriter, runs one encoder on the
 * writer's FILE and commits only if it succeeded. The job carries everything between these layers,
 * including the failure text or the Stopped mark on the way back.
 */
#include "platform/ImageFiles.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Messages.h"

namespace {

// Fills one encoder row (packed bytes) for row y; false stops the write.
using TByteRowFill = std::function<bool(int y, uint8_t* row)>;

// What one encoding needs. The encoders below use setjmp/longjmp for the
// libraries' error exits, so they hold no objects with destructors
// themselves: everything that owns memory lives in the caller.
struct TEncodeJob {
  FILE* File = nullptr;
  int Width = 0, Height = 0;
  int Components = 1;               // 1 = palette index (PNG only), 3 = RGB
  const TPalette* Palette = nullptr;  // for Components == 1
  int Quality = 75;                 // JPEG only
  const TByteRowFill* Fill = nullptr;
  uint8_t* Row = nullptr;           // Width * Components bytes
  bool Stopped = false;
  // At least JMSG_LENGTH_MAX long because libjpeg's format_message writes here without being told
  // the size.
  char Message[JMSG_LENGTH_MAX > 256 ? JMSG_LENGTH_MAX : 256] = {};
};

void CopyMessage(TEncodeJob* job, const char* text) {
  std::snprintf(job->Message, sizeof job->Message, "%s", text ? text : Msg(TMsg::EncoderFailure).c_str());
}

// Calls the row source, turning an escaping exception into a stop.
bool FillRow(TEncodeJob* job, int y) {
  // An exception leaving this function would skip the encoder's call that destroys the library's
  // struct. Stopped lets Encode tell a missing row from a library error, which fills Message
  // instead.
  try {
    if ((*job->Fill)(y, job->Row)) return true;
  } catch (...) {
  }
  job->Stopped = true;
  return false;
}

// ---- PNG ----

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  // The text is copied before the jump because nothing after it runs here. libpng requires that an
  // error handler does not return.
  CopyMessage(static_cast<TEncodeJob*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}
// An empty handler replaces libpng's default one, which prints warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

bool EncodePng(TEncodeJob* job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, OnPngError, OnPngWarning);
  if (!png) {
    CopyMessage(job, Msg(TMsg::EncoderOutOfMemory).c_str());
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    CopyMessage(job, Msg(TMsg::EncoderOutOfMemory).c_str());
    return false;
  }
  // A libpng error in any later call lands here with a nonzero value, and the message is already
  // in the job. png and info are both set before this point and not changed afterwards, so their
  // values are still valid after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, job->File);
  const bool paletted = job->Components == 1;
  png_set_IHDR(png, info, job->Width, job->Height, 8,
               paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (paletted) {
    png_color entries[256];
    for (int i = 0; i < 256; ++i) {
      const TRGBQuad& q = (*job->Palette)[i];
      entries[i] = png_color{q.Red, q.Green, q.Blue};
    }
    // The palette must be set before png_write_info, since a paletted PNG stores it ahead of the
    // pixel data.
    png_set_PLTE(png, info, entries, 256);
  }
  png_write_info(png, info);
  for (int y = 0; y < job->Height; ++y) {
    if (!FillRow(job, y)) {
      png_destroy_write_struct(&png, &info);
      return false;
    }
    png_write_row(png, job->Row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---- JPEG ----

struct TJpegErrorManager {
  // Must stay the first member: libjpeg only knows the address of Base, and OnJpegError casts that
  // address back to the whole struct.
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
  TEncodeJob* Job;
};

// Replaces libjpeg's default error exit, which ends the process.
[[noreturn]] void OnJpegError(j_common_ptr info) {
  auto* manager = reinterpret_cast<TJpegErrorManager*>(info->err);
  info->err->format_message(info, manager->Job->Message);
  std::longjmp(manager->Jump, 1);
}
void OnJpegMessage(j_common_ptr) {}

bool EncodeJpeg(TEncodeJob* job) {
  jpeg_compress_struct info;
  TJpegErrorManager errors;
  info.err = jpeg_std_error(&errors.Base);
  errors.Base.error_exit = OnJpegError;
  errors.Base.output_message = OnJpegMessage;
  errors.Job = job;
  // Set before jpeg_create_compress because creation itself can raise an error, and the handler
  // needs a valid place to jump to.
  if (setjmp(errors.Jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, job->File);
  info.image_width = static_cast<JDIMENSION>(job->Width);
  info.image_height = static_cast<JDIMENSION>(job->Height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Reads in_color_space, so that must be set first. The defaults include quantization tables,
  // which is why the quality is applied only after this call.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, job->Quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, so the library's own counter gives the row to ask
  // for.
  while (info.next_scanline < info.image_height) {
    if (!FillRow(job, static_cast<int>(info.next_scanline))) {
      jpeg_destroy_compress(&info);
      return false;
    }
    JSAMPROW row = job->Row;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// ---- shared driver ----

enum class TFormat { Png, Jpeg };

// "" when width x height can be written in format, else the message.
std::string SizeError(const std::string& path, TFormat format, int width, int height) {
  // Runs before a file is opened, so a refused size creates no temporary file. A width of 70000
  // passes for PNG and is refused for JPEG.
  const int most = format == TFormat::Png ? kMaxPngSide : kMaxJpegSide;
  if (width > 0 && height > 0 && width <= most && height <= most) return "";
  return Msg(TMsg::CannotWriteFileBecause, {path, Msg(TMsg::PictureSizeUnsupported, {width, height})});
}

// Encodes job (whose size SizeError has accepted) into path.
std::string Encode(const std::string& path, TFormat format, TEncodeJob& job,
                   const TByteRowFill& fill) {
  // One row, reused for the whole picture: 7168 RGB pixels take 21504 bytes. It lives here,
  // outside the frames that longjmp abandons, so it is released on every path.
  std::vector<uint8_t> row(static_cast<size_t>(job.Width) * job.Components);
  TSafeFileWriter out(path);
  if (!out.Ok()) return out.Error();
  job.File = out.Handle();
  job.Fill = &fill;
  job.Row = row.data();
  const bool done = format == TFormat::Png ? EncodePng(&job) : EncodeJpeg(&job);
  // Returning without Commit lets the destructor of out delete the partial temporary file.
  if (!done) {
    if (job.Stopped) return Msg(TMsg::CannotWriteFileBecause, {path, Msg(TMsg::PictureRowsMissing)});
    return Msg(TMsg::CannotWriteFileBecause, {path, job.Message});
  }
  return out.Commit();
}

// Packs 0x00RRGGBB words into R, G, B bytes.
void PackRGB(const uint32_t* words, int width, uint8_t* bytes) {
  for (int x = 0; x < width; ++x) {
    // For 0x00FF8040 the shifts and casts give the bytes FF, 80, 40; the top byte is dropped.
    const uint32_t w = words[x];
    bytes[3 * x] = static_cast<uint8_t>(w >> 16);
    bytes[3 * x + 1] = static_cast<uint8_t>(w >> 8);
    bytes[3 * x + 2] = static_cast<uint8_t>(w);
  }
}

// Expands palette indexes into R, G, B bytes.
void ExpandPalette(const uint8_t* indexes, int width, const TPalette& palette, uint8_t* bytes) {
  for (int x = 0; x < width; ++x) {
    const TRGBQuad& q = palette[indexes[x]];
    bytes[3 * x] = q.Red;
    bytes[3 * x + 1] = q.Green;
    bytes[3 * x + 2] = q.Blue;
  }
}

// The returned callback refers to rows and words instead of copying them, so both must outlive the
// encoding. The callers keep words as a local variable for that reason, and it is allocated once
// for all rows.
TByteRowFill RGBFill(int width, const TRowSourceRGB& rows, std::vector<uint32_t>& words) {
  words.assign(static_cast<size_t>(width), 0);
  return [&rows, &words, width](int y, uint8_t* bytes) {
    if (!rows(y, words.data())) return false;
    PackRGB(words.data(), width, bytes);
    return true;
  };
}

// Keeps references to palette, rows and indexes, under the same lifetime rule as RGBFill.
TByteRowFill PaletteFill(int width, const TPalette& palette, const TRowSource8& rows,
                         std::vector<uint8_t>& indexes) {
  indexes.assign(static_cast<size_t>(width), 0);
  return [&rows, &indexes, &palette, width](int y, uint8_t* bytes) {
    if (!rows(y, indexes.data())) return false;
    ExpandPalette(indexes.data(), width, palette, bytes);
    return true;
  };
}

// The signs are tested first because a negative side would become a huge number in the cast. A 4 x
// 3 picture needs exactly 12 pixels; RowsOf relies on this check, as it copies rows without
// testing bounds.
bool SizeMatches(int width, int height, size_t pixels) {
  return width > 0 && height > 0 &&
         pixels == static_cast<size_t>(width) * static_cast<size_t>(height);
}

std::string BadBitmap(const std::string& path) {
  return Msg(TMsg::CannotWriteFileBecause, {path, Msg(TMsg::PictureSizeMismatch)});
}

// Holds a reference to the bitmap, so the source is usable only while the bitmap exists. Row y
// starts at pixel y * Width.
TRowSource8 RowsOf(const TBitmap8& bitmap) {
  return [&bitmap](int y, uint8_t* row) {
    std::memcpy(row, &bitmap.Pixels[static_cast<size_t>(y) * bitmap.Width], bitmap.Width);
    return true;
  };
}

TRowSourceRGB RowsOf(const TBitmapRGB& bitmap) {
  return [&bitmap](int y, uint32_t* row) {
    std::memcpy(row, &bitmap.Pixels[static_cast<size_t>(y) * bitmap.Width],
                sizeof(uint32_t) * bitmap.Width);
    return true;
  };
}

int ClampQuality(int quality) { return quality < 0 ? 0 : quality > 100 ? 100 : quality; }

// Leaves File, Fill and Row null for Encode to set; Palette is set only by the caller that writes
// palette indexes.
TEncodeJob MakeJob(int width, int height, int components, int quality) {
  TEncodeJob job;
  job.Width = width;
  job.Height = height;
  job.Components = components;
  job.Quality = ClampQuality(quality);
  return job;
}

}  // namespace

std::string SavePNG8Rows(const std::string& path, int width, int height,
                         const TPalette& palette, const TRowSource8& rows) {
  if (std::string e = SizeError(path, TFormat::Png, width, height); !e.empty()) return e;
  TEncodeJob job = MakeJob(width, height, 1, 0);
  job.Palette = &palette;
  // TRowSource8 and TByteRowFill are the same function type, so the source writes its indexes
  // straight into the encoder's row with no conversion step.
  return Encode(path, TFormat::Png, job, rows);
}

std::string SavePNGRGBRows(const std::string& path, int width, int height,
                           const TRowSourceRGB& rows) {
  if (std::string e = SizeError(path, TFormat::Png, width, height); !e.empty()) return e;
  TEncodeJob job = MakeJob(width, height, 3, 0);
  std::vector<uint32_t> words;
  return Encode(path, TFormat::Png, job, RGBFill(width, rows, words));
}

std::string SaveJPEG8Rows(const std::string& path, int width, int height,
                          const TPalette& palette, int quality, const TRowSource8& rows) {
  if (std::string e = SizeError(path, TFormat::Jpeg, width, height); !e.empty()) return e;
  // Three components although the source is 8-bit: JPEG has no palette form, so PaletteFill looks
  // up each index first.
  TEncodeJob job = MakeJob(width, height, 3, quality);
  std::vector<uint8_t> indexes;
  return Encode(path, TFormat::Jpeg, job,
                PaletteFill(width, palette, rows, indexes));
}

std::string SaveJPEGRGBRows(const std::string& path, int width, int height, int quality,
                            const TRowSourceRGB& rows) {
  if (std::string e = SizeError(path, TFormat::Jpeg, width, height); !e.empty()) return e;
  TEncodeJob job = MakeJob(width, height, 3, quality);
  std::vector<uint32_t> words;
  return Encode(path, TFormat::Jpeg, job, RGBFill(width, rows, words));
}

std::string SavePNG8(const std::string& path, const TBitmap8& bitmap) {
  if (!SizeMatches(bitmap.Width, bitmap.Height, bitmap.Pixels.size())) return BadBitmap(path);
  return SavePNG8Rows(path, bitmap.Width, bitmap.Height, bitmap.Palette, RowsOf(bitmap));
}

std::string SavePNGRGB(const std::string& path, const TBitmapRGB& bitmap) {
  if (!SizeMatches(bitmap.Width, bitmap.Height, bitmap.Pixels.size())) return BadBitmap(path);
  return SavePNGRGBRows(path, bitmap.Width, bitmap.Height, RowsOf(bitmap));
}

std::string SaveJPEG8(const std::string& path, const TBitmap8& bitmap, int quality) {
  if (!SizeMatches(bitmap.Width, bitmap.Height, bitmap.Pixels.size())) return BadBitmap(path);
  return SaveJPEG8Rows(path, bitmap.Width, bitmap.Height, bitmap.Palette, quality,
                       RowsOf(bitmap));
}

std::string SaveJPEGRGB(const std::string& path, const TBitmapRGB& bitmap, int quality) {
  if (!SizeMatches(bitmap.Width, bitmap.Height, bitmap.Pixels.size())) return BadBitmap(path);
  return SaveJPEGRGBRows(path, bitmap.Width, bitmap.Height, quality, RowsOf(bitmap));
}
