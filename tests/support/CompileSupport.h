#pragma once
// A compiled-so-far generator for the stage tests: sketch, coast bands,
// border cells and stage-2 items over a small map of random islands.
#include <memory>

#include "generator/QKvoGMapGenerator.h"

std::unique_ptr<TMapGenerator> MakeFineSketch(int32_t w, int32_t h, uint32_t seed, bool relief = true);
// MakeFineSketch, then bands, border copy and stage 2.
std::unique_ptr<TMapGenerator> MakeItemGenerator(int32_t w, int32_t h, uint32_t seed);
