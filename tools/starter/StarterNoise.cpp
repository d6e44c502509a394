/*
 * Computes repeatable noise that joins without a seam at the tile edges. An integer hash gives
 * each lattice point its value, interpolation fills the space between points, and octaves of that
 * are averaged. Lattice coordinates wrap before they are hashed, so opposite edges match.
 */
#include "starter/StarterNoise.h"

#include <cmath>

#include "platform/QKvoGTypes.h"

uint32_t NoiseHash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

namespace {

// Keeps the top 24 bits and divides by 2^24, so the result stays below 1.
double Unit(uint32_t h) { return (h >> 8) * (1.0 / 16777216.0); }

// % keeps the sign of v: -1 with period 8 gives -1, then 7.
int Wrap(int v, int period) { return ((v % period) + period) % period; }

// The slope is zero at 0 and 1, which hides creases at cell borders.
double Fade(double t) { return t * t * (3 - 2 * t); }

}  // namespace

double PixelNoise(int x, int y, uint32_t seed) {
  return Unit(NoiseHash(static_cast<uint32_t>(Wrap(x, kTileSize)), static_cast<uint32_t>(Wrap(y, kTileSize)), seed));
}

double TileValueNoise(double x, double y, int period, uint32_t seed) {
  const double cell = static_cast<double>(kTileSize) / period;
  const double gx = x / cell, gy = y / cell;
  const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
  const double fx = Fade(gx - ix), fy = Fade(gy - iy);
  auto corner = [&](int cx, int cy) {
    return Unit(NoiseHash(static_cast<uint32_t>(Wrap(cx, period)), static_cast<uint32_t>(Wrap(cy, period)),
                          seed * 31u + static_cast<uint32_t>(period)));
  };
  const double top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * fx;
  const double bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * fx;
  return top + (bottom - top) * fy;
}

double TileFbm(double x, double y, int firstPeriod, int octaves, uint32_t seed) {
  double sum = 0, weight = 1, total = 0;
  int period = firstPeriod;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * TileValueNoise(x, y, period, seed + static_cast<uint32_t>(o) * 1013u);
    total += weight;
    weight *= 0.5;
    period *= 2;
  }
  // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing by that keeps the range of one octave.
  // Needs octaves >= 1.
  return sum / total;
}
