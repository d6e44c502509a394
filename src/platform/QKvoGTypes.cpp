/*
 * Small stateless helpers: building and comparing tiles and points, cleaning number text and
 * judging colour channels. Tile comparison runs over raw pixel bytes, and SpritesEqual adds Pass
 * to it.
 */
#include "platform/QKvoGTypes.h"

#include <algorithm>
#include <cstring>

TSpriteTile EmptySpriteTile() {
  TSpriteTile t;
  std::memset(&t, 0, sizeof t);
  return t;
}

uint8_t FlagOfIndex(uint8_t index) { return index <= 6 ? static_cast<uint8_t>(1u << index) : 16; }

TGridPoint MakePoint(int32_t x, int32_t y) { return TGridPoint{x, y}; }

bool PointsEqual(const TGridPoint& a, const TGridPoint& b) { return a.X == b.X && a.Y == b.Y; }

// At most 4096 * 255 = 1044480, so the sum cannot overflow. Different tiles can share a sum.
int32_t SpriteByteSum(const TSpriteTile& tile) {
  const uint8_t* p = &tile.Pixels[0][0];
  int32_t sum = 0;
  for (int i = 0; i < kTilePixels; ++i) sum += p[i];
  return sum;
}

bool Tiles64Equal(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, kTilePixels) == 0; }

bool Tiles32Equal(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 1024) == 0; }

bool SpritesEqual(const TSpriteTile& a, const TSpriteTile& b) {
  return a.Pass == b.Pass && Tiles64Equal(&a.Pixels[0][0], &b.Pixels[0][0]);
}

// "1.234,5" gives "1,2345", and "-" alone counts as a result, so def is not used.
std::string NumericText(const std::string& s, const std::string& def) {
  std::string out;
  bool separator = false;
  for (char c : s) {
    if (c == '.' || c == ',') {
      if (!separator) out += ',';
      separator = true;
    } else if (c >= '0' && c <= '9') {
      out += c;
    } else if (c == '-' && out.empty()) {
      out += c;
    }
  }
  return out.empty() ? def : out;
}

// 80 against 100 gives d = 0.2; 0 against 51 also gives 0.2.
bool ChannelsSimilar(uint8_t a, uint8_t b, double tol) {
  double lo = std::min(a, b), hi = std::max(a, b);
  double d;
  if (hi == 0) d = 0;
  else if (lo == 0) d = hi / 255.0;
  else d = 1.0 - lo / hi;
  return d <= tol;
}
