// Writes the large seeds of the WrxReader fuzz target into the folder named
// on the command line: the hostile WRX files of the map model (many empty
// attachments, one-column grids in 255 maps, a cell naming a missing tile,
// pass types without pixels), so that fuzzing starts from inputs of their size.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/WrxHostileFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::filesystem::create_directories(dir);
  using namespace wrxhostile;
  const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
      {"empty_attachments_1048576.wrx", EmptyAttachments(size_t(1) << 20)},
      {"one_column_grids_255_maps.wrx", OneColumnGrids(255)},
      {"cell_naming_tile_65533.wrx", CellNamingTile65533()},
      {"pass_types_without_pixels.wrx", PassTypesWithoutPixels()},
  };
  for (const auto& [name, bytes] : seeds) {
    FILE* f = std::fopen((dir / name).c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
      std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
      return 1;
    }
  }
  return 0;
}
