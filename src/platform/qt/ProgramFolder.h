#pragma once
// The program folder: where the running executable lies. Tilesets, the tile
// cache and the default map names live there.
#include <string>

// The folder of the running executable, with a trailing separator.
std::string ProgramFolder();
