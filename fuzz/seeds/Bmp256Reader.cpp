// Writes the large seeds of the Bmp256Reader fuzz target: 8-bit pictures of
// extreme shapes and one that claims far more pixels than it holds.
#include "seeds/SeedMain.h"
#include "support/HostileFiles.h"

int main(int argc, char** argv) {
  return WriteSeedFiles(argc, argv,
                        {
                            {"wide_16777216x1.bmp", Bmp8FileOfSize(1 << 24, 1)},
                            {"tall_1x4194304.bmp", Bmp8FileOfSize(1, 1 << 22)},
                            {"claims_65535x65535.bmp", Bmp8FileOfSize(65535, 65535, 0)},
                        });
}
