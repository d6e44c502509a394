#pragma once
// Files that a small input turns into much work for a reader: made by the
// hostile-file tests and by the tool that writes the large fuzz seeds.
#include <cstddef>
#include <cstdint>
#include <vector>

// A version-2 tileset file of one tileset whose land list holds count colour
// mixes of entries entries each (6 + 2 * entries bytes a record).
std::vector<uint8_t> TilesetFileOfMixes(size_t count, int entries);
// A version-2 tileset file of one tileset with count obstacles of side x side
// cells and no tile (6 bytes a record).
std::vector<uint8_t> TilesetFileOfObstacles(size_t count, uint8_t side);
// An 8-bit BMP of width x height pixels (rows bottom-up, padded), pixel
// (x, y) = x + 3 y. Its header may claim more rows than keepRows gives.
std::vector<uint8_t> Bmp8FileOfSize(int32_t width, int32_t height, int64_t keepRows = -1);
