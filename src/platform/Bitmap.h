#pragma once
// In-memory pictures: the core draws into these and the windows show them.
#include <array>
#include <cstdint>
#include <vector>

// One palette entry as palettes are kept in memory and in tileset files.
struct TRGBQuad {
  uint8_t Blue = 0, Green = 0, Red = 0, Reserved = 0;
  bool operator==(const TRGBQuad&) const = default;
};
static_assert(sizeof(TRGBQuad) == 4);
using TPalette = std::array<TRGBQuad, 256>;

inline TRGBQuad MakeRGBQuad(uint8_t r, uint8_t g, uint8_t b) { return TRGBQuad{b, g, r, 0}; }

// 8-bit picture with its palette; row 0 is the top row.
struct TBitmap8 {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;
  TPalette Palette{};
  void Resize(int w, int h, uint8_t fill = 0) {
    Width = w; Height = h;
    Pixels.assign(static_cast<size_t>(w) * h, fill);
  }
  uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
  uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// 24-bit picture kept as 0x00RRGGBB words; row 0 is the top row.
struct TBitmapRGB {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  void Resize(int w, int h, uint32_t fill = 0) {
    Width = w; Height = h;
    Pixels.assign(static_cast<size_t>(w) * h, fill);
  }
  uint32_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

inline uint32_t RGBWord(uint8_t r, uint8_t g, uint8_t b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}
inline uint32_t QuadToRGB(const TRGBQuad& q) { return RGBWord(q.Red, q.Green, q.Blue); }
