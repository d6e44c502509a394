// Hostile map files for dorwick's reader: each is read or refused within the
// memory and time a file of its size may claim, measured in a child process,
// and what the file says is read as it says it.
#include <gtest/gtest.h>

#include <functional>

#include "gen2/QlrnWRXfile.h"
#include "support/ChildRun.h"
#include "support/DorwickHostileFiles.h"

namespace {

// One hostile file and the verdict expected of it. Rows() fills the table, and the test loads each
// row's bytes in a child of its own.
struct TRow {
  const char* Name;
  std::vector<uint8_t> Bytes;
  // True means the loader returns an empty error string, which includes a file cut inside its
  // first block: that row counts as read and must leave no tiles and no cells.
  bool Read;                                        // read (true) or refused
  // Called only when Read is true, so a refused row can leave it null; on a row to be read, an
  // empty function would throw when called.
  std::function<bool(const TWrxMapFile&)> Result;  // what a read must hold
};

// The whole table is built before the first child starts, so all the files are in memory together
// while the loop runs.
std::vector<TRow> Rows() {
  using namespace hostile;
  return {
      {"one pass block for tile 65,535 only", PassBlockForTile65535(), true,
       [](const TWrxMapFile& m) {
         // The size is tested first because the indexing after it is unchecked. Tile 0 must exist
         // with pass 0 and blank pixels, since tiles below the block's first are filled in, not
         // left null.
         return m.Tiles.size() == 65536 && m.Tiles[65535]->Pass == 2 && m.Tiles[0]->Pass == 0 &&
                m.Tiles[0]->Pixels()[63][63] == 0;
       }},
      {"block 41 of 65,536 empty entries", EmptyPictureEntries(), true,
       [](const TWrxMapFile& m) { return m.Tiles.size() == 65536 && !m.Tiles[7]->Picture; }},
      {"block 20 of 65,536 pass types", PassTypes65536(), true,
       [](const TWrxMapFile& m) { return m.Tiles.size() == 65536 && m.Tiles[65535]->Pass == 3; }},
      {"65,536 pass blocks, each appending a tile", AppendingPassBlocks(), true,
       [](const TWrxMapFile& m) { return m.Tiles.size() == 65536 && m.Tiles[40000]->Pass == 1; }},
      {"block 41 of 65,536 one-pixel pictures", OnePixelPictures(65536), true,
       [](const TWrxMapFile& m) {
         return m.Tiles.size() == 65536 && m.Tiles[65535]->Picture &&
                m.Tiles[65535]->Picture->At(0, 0) == RGBWord(3, 2, 1);
       }},
      {"512 x 512 cells naming tile 65,535, and a minimap", Cells512NamingTile65535(), true,
       [](const TWrxMapFile& m) { return m.Width == 512 && m.TileMap[511][511] == 65535 && m.Minimap; }},
      {"twelve cell blocks of 512 x 512", CellBlocks512(12), true,
       [](const TWrxMapFile& m) { return m.TileMap[300][200] == 11; }},
      {"WRL of 512 x 512 cells and no tiles", Wrl512WithoutTiles(), true,
       [](const TWrxMapFile& m) { return m.Height == 512 && m.Tiles.size() == 1 && !m.Tiles[0]; }},
      {"minimap picture claiming 16,384 x 16,384 pixels", HugeMinimapPictureClaim(), false, nullptr},
      {"a length field of 4 GB: a file cut inside its first block", LengthOf4Gb(), true,
       [](const TWrxMapFile& m) { return m.Tiles.empty() && m.TileMap.empty(); }},
  };
}

}  // namespace

TEST(MapFileHostile, EveryFileIsReadOrRefusedWithinItsMemoryAndTime) {
  for (const TRow& row : Rows()) {
    const uint64_t size = row.Bytes.size();
    const TChildRun run = RunInChild([&row] {
      TWrxMapFile map;
      const std::string err = LoadMapFileFromBytes(map, row.Bytes);
      // An unexpected verdict ends here, before Result could look at a map that was not loaded.
      if (err.empty() != row.Read) return 1;
      if (row.Read && !row.Result(map)) return 2;
      return 0;
    });
    // ASSERT stops the whole table at a child that did not exit by itself; the EXPECTs below let
    // the remaining rows run.
    ASSERT_TRUE(run.Exited) << row.Name << ": signal " << run.Signal;
    EXPECT_EQ(run.ExitCode, 0) << row.Name << (run.ExitCode == 1 ? ": read or refused wrongly" : ": wrong result");
    EXPECT_LE(run.PeakGrowthKb, ReaderMemoryGoalKb(size)) << row.Name << " (" << size << " bytes)";
    EXPECT_LE(run.Seconds, ReaderTimeGoalSeconds(size)) << row.Name << " (" << size << " bytes)";
  }
}
