// Files from outside that a small input turns into much work: each row is
// read or refused in a child process, within the memory and time the
// readers may claim for a file of its size, and what is read is right.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/ChildRun.h"
#include "support/HostileFiles.h"
#include "support/TestSupport.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// What a child reports through its exit code.
enum : int { kRead = 0, kRefused = 1, kWrong = 2 };

// One case of the table: the parent calls Make and writes the bytes to disk, the child calls Read,
// and the child's exit code is compared with Expected.
struct THostileRow {
  std::string Name;
  std::function<std::vector<uint8_t>()> Make;
  // Reads the file at path; kRead when read and right, kRefused, kWrong.
  std::function<int(const std::string& path)> Read;
  int Expected;
};

// The tileset reader as the program runs it at start: every file of the folder.
std::function<int(const std::string&)> TilesetRead(std::function<bool(const TTileset&)> right) {
  // The check is captured by copy because the returned function outlives the parameter.
  return [right](const std::string& path) {
    TTilesetCollection coll;
    // A refusal has to leave the collection empty; an error that still left a tileset behind
    // counts as kWrong, not kRefused.
    if (!LoadTilesetFile(coll, path).empty()) return coll.Items.empty() ? kRefused : kWrong;
    // The size is tested first, so Items[0] is touched only when it exists.
    return coll.Items.size() == 1 && right(*coll.Items[0]) ? kRead : kWrong;
  };
}

// Needs a count of at least 1, since back() on an empty list is undefined. Only the last sprite is
// examined: with 262,144 mixes its Number must be 262,143, the same value as LandHigh.
bool EmptyMixes(const TTileset& ts, size_t count) {
  if (ts.LandList.size() != count || ts.LandHigh != static_cast<int32_t>(count) - 1) return false;
  const TSRCBitmap& last = ts.LandList.back();
  // ColorHigh is the last index of the colours, so an empty list gives -1.
  return last.Kind == kSpriteMix && last.ColorHigh == -1 && last.Colors.empty() && !last.Tile.Pixels.Held() &&
         last.Tile.Number == static_cast<int32_t>(count) - 1 && last.Tile.Animate == 1;
}

std::function<int(const std::string&)> PictureRead(std::function<bool(const TSpriteGenerator&)> right) {
  return [right](const std::string& path) {
    PSpriteGenerator gen = NewSpriteGenerator();
    // PictureLoaded must agree with the returned text both ways: unset after an error, set after a
    // success.
    if (!LoadBmp256(*gen, path).empty()) return gen->PictureLoaded ? kWrong : kRefused;
    return gen->PictureLoaded && right(*gen) ? kRead : kWrong;
  };
}

}  // namespace

TEST(HostileFiles, TilesetsAndPicturesAreReadOrRefusedWithinTheGoal) {
  constexpr size_t kMixes157 = 262'144;    // 6 bytes each: 1.57 MB
  constexpr size_t kMixes12 = 2'097'152;   // 12.6 MB
  // 1,572,864 x 8 and 2,097,152 x 6 both come to 12,582,912 bytes, so the entries of the two large
  // mix rows take equal space.
  constexpr size_t kOneEntry12 = 1'572'864;  // 8 bytes each: 12.6 MB
  // Rows that expect a refusal pass a check returning false, so a file that is read after all ends
  // as kWrong.
  const THostileRow rows[] = {
      {"tileset: 262,144 empty colour mixes", [] { return TilesetFileOfMixes(kMixes157, 0); },
       TilesetRead([](const TTileset& ts) { return EmptyMixes(ts, kMixes157); }), kRead},
      {"tileset: 2,097,152 empty colour mixes", [] { return TilesetFileOfMixes(kMixes12, 0); },
       TilesetRead([](const TTileset& ts) { return EmptyMixes(ts, kMixes12); }), kRead},
      {"tileset: 1,572,864 colour mixes of one entry", [] { return TilesetFileOfMixes(kOneEntry12, 1); },
       TilesetRead([](const TTileset& ts) {
         const TSRCBitmap& s = ts.LandList.back();
         return ts.LandList.size() == kOneEntry12 && s.Colors == std::vector<uint8_t>{64} &&
                s.Weights == std::vector<uint16_t>{10};
       }),
       kRead},
      {"tileset: 2,097,152 obstacles without a tile", [] { return TilesetFileOfObstacles(kMixes12, 0); },
       TilesetRead([](const TTileset&) { return false; }), kRefused},
      {"tileset: 200,000 obstacles of 255 x 255 cells", [] { return TilesetFileOfObstacles(200'000, 255); },
       TilesetRead([](const TTileset&) { return false; }), kRefused},
      {"8-bit BMP: 16,777,216 x 1 picture", [] { return Bmp8FileOfSize(1 << 24, 1); },
       PictureRead([](const TSpriteGenerator& gen) {
         // Picture is indexed column first. The expected value is x mod 256: 255 at x = 16,777,215
         // and 44 at x = 300.
         return gen.PictureWidth == 1 << 24 && gen.PictureHeight == 1 && gen.Picture.Columns() == 1u << 24 &&
                gen.Picture[(1 << 24) - 1][0] == 255 && gen.Picture[300][0] == 300 % 256;
       }),
       kRead},
      {"8-bit BMP: 1 x 4,194,304 picture", [] { return Bmp8FileOfSize(1, 1 << 22); },
       PictureRead([](const TSpriteGenerator& gen) {
         // The width comes out as 4, not 1, because BMP rows are padded to four bytes; column 3 is
         // padding. The sum is 12,582,912, whose low byte is 0.
         return gen.PictureWidth == 4 && gen.PictureHeight == 1 << 22 && gen.Picture[3][(1 << 22) - 1] == static_cast<uint8_t>(3 + 3 * ((1 << 22) - 1));
       }),
       kRead},
      {"8-bit BMP: 65,535 x 65,535 claimed by 2 kB", [] { return Bmp8FileOfSize(65535, 65535, 0); },
       PictureRead([](const TSpriteGenerator&) { return false; }), kRefused},
  };
  TTempDir dir;
  for (const THostileRow& row : rows) {
    const std::string path = dir.File("hostile");
    const std::vector<uint8_t> bytes = row.Make();
    WriteBytes(path, bytes);
    // Each row gets its own child, so a crash ends only that child and is reported here as a
    // signal.
    const TChildRun run = RunInChild([&] { return row.Read(path); });
    // Without a normal exit there is no exit code to judge, so the test stops here and later rows
    // do not run.
    ASSERT_TRUE(run.Exited) << row.Name << ": signal " << run.Signal;
    EXPECT_EQ(run.ExitCode, row.Expected) << row.Name;
    // Both goals follow from the bytes in the file, not from the size it claims: 65,535 x 65,535
    // pixels in 2 kB earn only the allowance of 2 kB.
    EXPECT_LE(run.PeakGrowthKb, ReaderMemoryGoalKb(bytes.size())) << row.Name << ", " << bytes.size() << " bytes";
    EXPECT_LE(run.Seconds, ReaderTimeGoalSeconds(bytes.size())) << row.Name << ", " << bytes.size() << " bytes";
  }
}

TEST(HostileFiles, ATilesetFileThatWouldClaimTooMuchSaysSo) {
  // The same obstacles as in the refused row above, parsed from memory in this process so that the
  // error text can be inspected.
  const std::vector<uint8_t> bytes = TilesetFileOfObstacles(2'097'152, 0);
  std::vector<PTileset> out;
  const std::string err = ParseTilesetFile(bytes, "/x/many.res", out);
  // Position 0 means that the message starts with this text; what follows the tileset count is
  // left open.
  EXPECT_EQ(err.find("Tileset file skipped: /x/many.res (at tileset 1 of 1"), 0u) << err;
  EXPECT_NE(err.find("more memory than"), std::string::npos) << err;
  EXPECT_TRUE(out.empty());
  // The same obstacles, fewer of them: read.
  EXPECT_EQ(ParseTilesetFile(TilesetFileOfObstacles(1000, 0), "/x/some.res", out), "");
  // out is reused from the refused call, so a size of 1 also confirms that nothing was left from
  // it. The assertion guards out[0] below.
  ASSERT_EQ(out.size(), 1u);
  // Obstacles without a tile are valid in themselves: all 1000 are kept, and only the large number
  // was refused.
  EXPECT_EQ(out[0]->Obstacles.size(), 1000u);
}
