// Writes the starter tileset file.
// Usage: make_starter_tileset <output.res> [contact-sheet.bmp [terrain.bmp]]
// The pictures are for looking at the tileset.
#include <cstdio>

#include "platform/Bmp8.h"
#include "starter/StarterTileset.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output.res> [contact-sheet.bmp [terrain.bmp]]\n", argv[0]);
    return 2;
  }
  TTilesetCollection coll;
  PTileset ts = std::make_shared<TTileset>(MakeStarterTileset());
  coll.Items.push_back(ts);
  ts->FileName = argv[1];
  std::string err = SaveTilesets(coll);
  if (err.empty() && argc > 2) err = SaveBmp8(argv[2], StarterContactSheet(*ts));
  if (err.empty() && argc > 3) err = SaveBmp8(argv[3], StarterTerrainPreview(*ts, 10, 8, kStarterSeed));
  if (!err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  return 0;
}
