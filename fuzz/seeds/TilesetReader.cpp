// Writes the large seeds of the TilesetReader fuzz target: tileset files as
// large as the hostile ones the reader must stay bounded on (floods of empty
// or one-entry colour mixes, of empty obstacles, of full obstacle grids).
#include "seeds/SeedMain.h"
#include "support/HostileFiles.h"

int main(int argc, char** argv) {
  return WriteSeedFiles(argc, argv,
                        {
                            {"empty_mixes_1_57MB.res", TilesetFileOfMixes(262'144, 0)},
                            {"empty_mixes_12MB.res", TilesetFileOfMixes(2'097'152, 0)},
                            {"one_entry_mixes_12MB.res", TilesetFileOfMixes(1'572'864, 1)},
                            {"empty_obstacles_12MB.res", TilesetFileOfObstacles(2'097'152, 0)},
                            {"obstacle_grids_255_1MB.res", TilesetFileOfObstacles(200'000, 255)},
                        });
}
