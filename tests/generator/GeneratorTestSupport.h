#pragma once
// Fixtures and literal reference versions for the generator tests.
#include <cstdint>
#include <memory>

#include "generator/QKvoGMapGenerator.h"

// A generator with fixed seed and a sketch of the bordered 112 x 112 map at
// scale s, every subcell water.
std::unique_ptr<TMapGenerator> MakeSketchGenerator(uint8_t s, int32_t seed = 1);

// StampBrush as the plain per-subcell loop over the brush mask.
void LiteralStampBrush(TMapGenerator& gen, TGridPoint point, uint16_t radius, bool blockMode, uint8_t scale,
                       bool water);
