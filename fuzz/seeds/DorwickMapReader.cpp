// Writes the large seeds of the DorwickMapReader fuzz target into the folder
// named on the command line: the hostile files of dorwick's reader (many
// tiles named by a few bytes, tables of empty entries, many blocks, large
// grids), so that fuzzing starts from inputs of their size.
#include "seeds/SeedMain.h"
#include "support/DorwickHostileFiles.h"

int main(int argc, char** argv) {
  using namespace hostile;
  return WriteSeedFiles(argc, argv,
                        {
                            {"pass_block_for_tile_65535.wrx", PassBlockForTile65535()},
                            {"empty_picture_entries.wrx", EmptyPictureEntries()},
                            {"pass_types_65536.wrx", PassTypes65536()},
                            {"appending_pass_blocks.wrx", AppendingPassBlocks()},
                            {"one_pixel_pictures.wrx", OnePixelPictures(65536)},
                            {"cells_512_naming_tile_65535.wrx", Cells512NamingTile65535()},
                            {"cell_blocks_512.wrx", CellBlocks512(4)},
                            {"wrl_512_without_tiles.wrl", Wrl512WithoutTiles()},
                            {"huge_minimap_picture_claim.wrx", HugeMinimapPictureClaim()},
                        });
}
