// Writes the large seeds of the fuzz targets into <folder>/<target>/: inputs
// as large as the hostile files the readers must stay within bounds on, too
// large to keep in the source tree. The replay tests and libFuzzer runs read
// them beside fuzz/corpus/<target>/.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/HostileFiles.h"
#include "support/TestSupport.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const auto put = [&root](const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(root / target);
    WriteBytes((root / target / name).string(), bytes);
  };
  put("TilesetReader", "empty_mixes_1_57MB.res", TilesetFileOfMixes(262'144, 0));
  put("TilesetReader", "empty_mixes_12MB.res", TilesetFileOfMixes(2'097'152, 0));
  put("TilesetReader", "one_entry_mixes_12MB.res", TilesetFileOfMixes(1'572'864, 1));
  put("TilesetReader", "empty_obstacles_12MB.res", TilesetFileOfObstacles(2'097'152, 0));
  put("TilesetReader", "obstacle_grids_255_1MB.res", TilesetFileOfObstacles(200'000, 255));
  put("Bmp256Reader", "wide_16777216x1.bmp", Bmp8FileOfSize(1 << 24, 1));
  put("Bmp256Reader", "tall_1x4194304.bmp", Bmp8FileOfSize(1, 1 << 22));
  put("Bmp256Reader", "claims_65535x65535.bmp", Bmp8FileOfSize(65535, 65535, 0));
  return 0;
}
