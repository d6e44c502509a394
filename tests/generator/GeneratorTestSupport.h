#pragma once
// Fixtures and literal reference versions for the generator tests.
#include <cstdint>
#include <memory>
#include <string>

#include "generator/QKvoGMapGenerator.h"

// A generator with fixed seed and a sketch of the bordered 112 x 112 map at
// scale s, every subcell water.
std::unique_ptr<TMapGenerator> MakeSketchGenerator(uint8_t s, int32_t seed = 1);

// StampBrush as the plain per-subcell loop over the brush mask.
void LiteralStampBrush(TMapGenerator& gen, TGridPoint point, uint16_t radius, bool blockMode, uint8_t scale,
                       bool water);

// FNV-1a of a grid's bytes and size.
uint64_t GridHash(const TGeneratorGrid& grid);

// A generator with the default settings, seed fixed at seed, shapes prepared,
// relief off (NoRelief on, ReliefAtBeach off) unless relief is set.
std::unique_ptr<TMapGenerator> MakePreparedGenerator(int32_t seed, bool relief = false);

// Writes a save game whose resource bytes at offset 224 follow cellByte(x, y).
void WriteSaveGame(const std::string& path, uint8_t (*cellByte)(int x, int y), size_t totalSize = 12768);

// ReliefNeighbourRule as the plain in-place loop over the whole grid.
void LiteralReliefNeighbourRule(TMapGenerator& gen, uint8_t from, uint8_t need, uint8_t neighbour, uint8_t toBelow,
                                uint8_t toOtherwise, int32_t percent);

// DrawBlob as the plain sequence of literal stamps: the centre, then every ray.
void LiteralDrawBlob(TMapGenerator& gen, const TBlobOutline& blob, uint16_t sizePercent, bool water, uint8_t scale,
                     uint8_t brushRadius);
