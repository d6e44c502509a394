/*
 * Reads PNG and JPEG files back through libpng and libjpeg, so that tests can compare pictures as
 * pixels. The Load functions open the file, let ReadPng or ReadJpeg fill plain buffers, and touch
 * the caller's bitmap only once decoding has succeeded. Both libraries report errors by a long
 * jump back into the reader, which frees its library state and returns false. ExpandToRGB and
 * MaxChannelDifference then bring a paletted picture to RGB and measure how far two pictures lie
 * apart.
 */
#include "support/ImageDecode.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Lets TFile close the file on each way out of a Load function.
struct TFileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using TFile = std::unique_ptr<FILE, TFileCloser>;

// Reads rows of a PNG after the transformations asked for by wantPalette:
// palette indexes (and the palette) or RGB. All state lives in the caller.
bool ReadPng(FILE* f, bool wantPalette, int* width, int* height, std::vector<uint8_t>* pixels,
             TPalette* palette) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below lands here. A long jump runs no destructors, so the buffers
  // belong to the caller and no local that needs one may be added below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  // Lower depths pack several indexes into a byte, while TBitmap8 is filled here with one byte a
  // pixel.
  if (wantPalette && (type != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Brings palette, grey, alpha and 16-bit pictures to three bytes a pixel, the form BytesToRGB
  // expects.
  if (!wantPalette) {
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_strip_16(png);
  }
  // Must follow the requests above: only then does the row size below describe the converted rows.
  png_read_update_info(png, info);
  *width = static_cast<int>(png_get_image_width(png, info));
  *height = static_cast<int>(png_get_image_height(png, info));
  const size_t rowBytes = png_get_rowbytes(png, info);
  pixels->assign(rowBytes * *height, 0);
  for (int y = 0; y < *height; ++y) png_read_row(png, pixels->data() + rowBytes * y, nullptr);
  if (wantPalette) {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    *palette = TPalette{};
    // A PNG may hold fewer than 256 colours; the rest stay zero.
    for (int i = 0; i < count && i < 256; ++i)
      (*palette)[i] = MakeRGBQuad(entries[i].red, entries[i].green, entries[i].blue);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Expects rows without padding: pixel i begins at byte 3 * i, so 5 x 2 pixels need 30 bytes.
void BytesToRGB(int width, int height, const std::vector<uint8_t>& bytes, TBitmapRGB& out) {
  out.Resize(width, height);
  for (size_t i = 0; i < out.Pixels.size(); ++i)
    out.Pixels[i] = RGBWord(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
}

// Base must stay the first member, since OnJpegError casts the library's pointer to it back to the
// whole struct.
struct TJpegErrors {
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
};
[[noreturn]] void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->Jump, 1);
}

bool ReadJpeg(FILE* f, int* width, int* height, std::vector<uint8_t>* bytes) {
  jpeg_decompress_struct info;
  TJpegErrors errors;
  info.err = jpeg_std_error(&errors.Base);
  // Replaces libjpeg's own handler, which would end the whole test process.
  errors.Base.error_exit = OnJpegError;
  if (setjmp(errors.Jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  // Set between the header, which chooses a default colour space, and the start of decompression,
  // which fixes it along with the output size read below.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  bytes->assign(static_cast<size_t>(*width) * *height * 3, 0);
  while (info.output_scanline < info.output_height) {
    // output_scanline counts the rows done, so it also gives the place of the next one.
    JSAMPROW row = bytes->data() + static_cast<size_t>(info.output_scanline) * *width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::string LoadPNG8(const std::string& path, TBitmap8& out) {
  TFile f(std::fopen(path.c_str(), "rb"));
  if (!f) return "cannot open " + path;
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  TPalette palette{};
  if (!ReadPng(f.get(), true, &w, &h, &pixels, &palette)) return "not an 8-bit paletted PNG";
  out.Width = w;
  out.Height = h;
  out.Pixels = std::move(pixels);
  out.Palette = palette;
  return "";
}

std::string LoadPNGRGB(const std::string& path, TBitmapRGB& out) {
  TFile f(std::fopen(path.c_str(), "rb"));
  if (!f) return "cannot open " + path;
  int w = 0, h = 0;
  std::vector<uint8_t> bytes;
  if (!ReadPng(f.get(), false, &w, &h, &bytes, nullptr)) return "not a PNG";
  BytesToRGB(w, h, bytes, out);
  return "";
}

std::string LoadJPEGRGB(const std::string& path, TBitmapRGB& out) {
  TFile f(std::fopen(path.c_str(), "rb"));
  if (!f) return "cannot open " + path;
  int w = 0, h = 0;
  std::vector<uint8_t> bytes;
  if (!ReadJpeg(f.get(), &w, &h, &bytes)) return "not a JPEG";
  BytesToRGB(w, h, bytes, out);
  return "";
}

// The largest difference in one of the three low bytes, or -1 when the sizes differ; a caller that
// checks only an upper limit would let -1 pass. 0x102030 against 0x102833 differs by 3, 8 and 0,
// so the result is 8.
int MaxChannelDifference(const TBitmapRGB& a, const TBitmapRGB& b) {
  if (a.Width != b.Width || a.Height != b.Height) return -1;
  int worst = 0;
  for (size_t i = 0; i < a.Pixels.size(); ++i)
    for (int shift : {0, 8, 16}) {
      const int d = std::abs(int((a.Pixels[i] >> shift) & 0xFF) - int((b.Pixels[i] >> shift) & 0xFF));
      if (d > worst) worst = d;
    }
  return worst;
}

// Looks each index up in the bitmap's own palette, so pictures with different palettes but the
// same colours come out equal.
TBitmapRGB ExpandToRGB(const TBitmap8& bitmap) {
  TBitmapRGB out;
  out.Resize(bitmap.Width, bitmap.Height);
  for (size_t i = 0; i < out.Pixels.size(); ++i)
    out.Pixels[i] = QuadToRGB(bitmap.Palette[bitmap.Pixels[i]]);
  return out;
}
