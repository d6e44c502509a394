#pragma once
// BMP files for the reader tests, every field of the headers written out
// by hand (not by the writer under test).
#include <cstdint>
#include <functional>
#include <vector>

struct TBmpSpec {
  int32_t Width = 4, Height = 3;  // a negative height: rows stored top first
  uint16_t Type = 0x4D42;
  uint32_t InfoSize = 40;
  uint16_t BitCount = 8;
  uint32_t Compression = 0;
  uint32_t ColoursUsed = 0;
  int64_t PixelOffset = -1;  // -1: right after the colour table
  int64_t CutTo = -1;        // -1: the whole file
  // Byte x of picture row y (0 the top); the row padding included.
  std::function<uint8_t(int x, int y)> Pixel = [](int x, int y) { return static_cast<uint8_t>(10 * y + x); };
};

// The file: headers, a colour table for 8 bits (colours used entries, 256
// when 0; entry i is blue i, green 255 - i, red 7), then the rows. A pixel
// offset inside the headers or the table puts the rows right after the table.
std::vector<uint8_t> MakeBmp(const TBmpSpec& spec);
