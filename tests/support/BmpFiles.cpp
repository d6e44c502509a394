/*
 * Assembles a BMP in memory field by field from a TBmpSpec, so a test can make each header value
 * disagree with the data behind it. MakeBmp writes the headers, the table and the rows in file
 * order, then applies the cut; the header fields are worked out beforehand and ignore the cut.
 */
#include "support/BmpFiles.h"

#include <algorithm>
#include <cstddef>

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); }
void Put32(std::vector<uint8_t>& b, uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

}  // namespace

std::vector<uint8_t> MakeBmp(const TBmpSpec& s) {
  const uint32_t entries = s.BitCount != 8 ? 0 : s.ColoursUsed == 0 ? 256 : std::min<uint32_t>(s.ColoursUsed, 256);
  // Rows are padded to 4 bytes: 5 pixels of 8 bits give (40 + 31) / 32 * 4 = 8.
  const int64_t rowBytes = (int64_t{s.Width} * s.BitCount + 31) / 32 * 4;
  const int64_t rows = s.Height < 0 ? -int64_t{s.Height} : s.Height;
  const uint32_t offset = s.PixelOffset >= 0 ? static_cast<uint32_t>(s.PixelOffset) : 14 + s.InfoSize + 4 * entries;
  std::vector<uint8_t> b;
  Put16(b, s.Type);
  Put32(b, static_cast<uint32_t>(offset + rowBytes * rows));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, s.InfoSize);
  Put32(b, static_cast<uint32_t>(s.Width));
  Put32(b, static_cast<uint32_t>(s.Height));
  Put16(b, 1);
  Put16(b, s.BitCount);
  Put32(b, s.Compression);
  for (int i = 0; i < 3; ++i) Put32(b, 0);
  Put32(b, s.ColoursUsed);
  Put32(b, 0);
  b.resize(14 + s.InfoSize, 0);
  for (uint32_t i = 0; i < entries; ++i) {
    b.push_back(static_cast<uint8_t>(i)), b.push_back(static_cast<uint8_t>(255 - i)), b.push_back(7), b.push_back(0);
  }
  const size_t limit = s.CutTo >= 0 ? static_cast<size_t>(s.CutTo) : SIZE_MAX;
  // Fills with zeros up to the pixel offset, but not past the cut; the table already written is
  // kept here.
  b.resize(std::min(std::max<size_t>(b.size(), offset), std::max(limit, b.size())), 0);
  if (rowBytes > 0 && limit != SIZE_MAX) b.reserve(limit);
  for (int64_t k = 0; k < rows && b.size() < limit; ++k) {
    // For a positive height the bottom row is stored first: of 3 rows, k = 0 is y = 2.
    const int y = static_cast<int>(s.Height < 0 ? k : rows - 1 - k);
    for (int64_t x = 0; x < rowBytes && b.size() < limit; ++x) b.push_back(s.Pixel(static_cast<int>(x), y));
  }
  if (s.CutTo >= 0) b.resize(static_cast<size_t>(s.CutTo));
  return b;
}
