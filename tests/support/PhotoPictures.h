#pragma once
// Pictures for the photo-map tests: a 256-colour BMP of a pattern that
// differs inside every square and between squares, and BMP headers alone.
#include <cstring>
#include <string>
#include <vector>

#include "mapmodel/QTNKvoMapExports.h"
#include "support/TestSupport.h"

namespace photo {

// The picture's colour table: 16 colours that a test map's palette lacks.
inline TPalette Colours() {
  TPalette p{};
  for (int i = 0; i < 16; ++i) p[i] = MakeRGBQuad(uint8_t(17 * i), uint8_t(200 - 9 * i), uint8_t(40 + 11 * i));
  return p;
}

// The picture index at (x, y).
inline uint8_t Index(int x, int y) { return static_cast<uint8_t>(((x * 7 + y * 3) / 5 + (x / 64) * 3 + y / 32) % 16); }

// A side x side 8-bit BMP of the pattern (stored top row first when asked).
inline void WritePicture(const std::string& path, int side, bool topDown = false) {
  TByteWriter out;
  WriteBmp8Image(out, side, side, Colours(), [&](int y, uint8_t* row) {
    for (int x = 0; x < side; ++x) row[x] = Index(x, y);
  });
  std::vector<uint8_t> bytes = out.Bytes();
  if (topDown) {
    const int32_t negative = -side;
    std::memcpy(&bytes[22], &negative, 4);
    std::vector<uint8_t> flipped(bytes.begin(), bytes.begin() + 1078);
    for (int k = side - 1; k >= 0; --k)
      flipped.insert(flipped.end(), bytes.begin() + 1078 + static_cast<size_t>(k) * side,
                     bytes.begin() + 1078 + static_cast<size_t>(k + 1) * side);
    bytes.swap(flipped);
  }
  WriteBytes(path, bytes);
}

// The headers alone, claiming a picture of w x h at bits per pixel.
inline void WriteHeaders(const std::string& path, int32_t w, int32_t h, uint16_t bits = 8) {
  std::vector<uint8_t> b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  b[10] = 54;
  b[14] = 40;
  std::memcpy(&b[18], &w, 4);
  std::memcpy(&b[22], &h, 4);
  b[26] = 1;
  std::memcpy(&b[28], &bits, 2);
  WriteBytes(path, b);
}

}  // namespace photo
