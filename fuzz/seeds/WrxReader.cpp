// Writes the large seeds of the WrxReader fuzz target: the hostile WRX files
// of the map model (many empty attachments, one-column grids in 255 maps, a
// cell naming a missing tile, pass types without pixels), so that fuzzing
// starts from inputs of their size.
#include "seeds/SeedMain.h"
#include "support/WrxHostileFiles.h"

int main(int argc, char** argv) {
  using namespace wrxhostile;
  return WriteSeedFiles(argc, argv,
                        {
                            {"empty_attachments_1048576.wrx", EmptyAttachments(size_t(1) << 20)},
                            {"one_column_grids_255_maps.wrx", OneColumnGrids(255)},
                            {"cell_naming_tile_65533.wrx", CellNamingTile65533()},
                            {"pass_types_without_pixels.wrx", PassTypesWithoutPixels()},
                        });
}
