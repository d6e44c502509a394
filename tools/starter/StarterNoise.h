#pragma once
// Deterministic noise for the starter textures: every value follows from
// its arguments alone, and everything tiles with a period of one tile.
#include <cstdint>

uint32_t NoiseHash(uint32_t a, uint32_t b, uint32_t c);
// White noise in [0, 1) per pixel; x and y are taken modulo the tile size.
double PixelNoise(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1] with `period` lattice cells across one tile.
double TileValueNoise(double x, double y, int period, uint32_t seed);
// Sum of octaves of value noise, from firstPeriod cells upwards, each octave
// twice the cells at half the weight; in [0, 1].
double TileFbm(double x, double y, int firstPeriod, int octaves, uint32_t seed);
