// Hostile WRX files, made here: each is read (or refused, with a message)
// within the memory and time a reader may claim for its size, measured in a
// child process; what a Part asks for of them is checked where it is small.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "mapmodel/QWRXMap.h"
#include "platform/FileUtils.h"
#include "support/ChildRun.h"
#include "support/TestSupport.h"
#include "support/WrxHostileFiles.h"

namespace {

using TBytes = std::vector<uint8_t>;
using namespace wrxhostile;

// Child exit codes.
enum : int { kAsAsked = 0, kWrongResult = 1, kNotRefused = 2 };

// One row of the table. Work runs in a child process, so nothing it builds comes back to the
// parent except its exit code.
struct THostileRow {
  const char* Name;
  std::string Folder;  // relative to the test's folder ("" for the folder itself)
  TBytes File;
  // Runs in the child on the file at dir + "hostile.wrx"; returns an exit code.
  std::function<int(const std::string& dir)> Work;
};

// A folder path of about 4,000 characters below base, created.
std::string LongFolder(const std::string& base) {
  // Fifteen names of 250 letters and a slash make 15 * 251 = 3765 characters, with each single
  // name still under the usual 255-byte limit of a file name.
  std::string folder;
  for (int i = 0; i < 15; ++i) folder += std::string(250, static_cast<char>('a' + i)) + "/";
  ForceDirectories(base + folder);
  return folder;
}

// Loads dir + "hostile.wrx" and expects one attachment and one block entry for each block in the
// file.
int LoadEmptyAttachments(const std::string& dir, size_t count) {
  PWRXMap node = NewWRXMap();
  if (!LoadWRX(*node, dir, "hostile.wrx").empty()) return kWrongResult;
  if (node->Attachments.size() != count || node->Blocks.size() != count) return kWrongResult;
  const TAttFList& first = node->Attachments.front();
  const TAttFList& last = node->Attachments.back();
  // SourceFile is compared as a pointer, not as text: the first and last attachment must share one
  // path string. A copy each would cost about 3.9 GB in the long folder (1,048,576 times 3,765
  // characters). An empty stored name is shown as "attachment".
  if (first.FileName != "attachment" || !first.SourceFile || first.SourceFile != last.SourceFile ||
      *first.SourceFile != dir + "hostile.wrx")
    return kWrongResult;
  return kAsAsked;
}

}  // namespace

TEST(WrxHostileFiles, EachIsReadOrRefusedWithinTheGoal) {
  // 17 bytes a block: the type, the block length and three zero lengths (1 + 4 + 3 * 4).
  constexpr size_t kAttachments = size_t(1) << 20;  // 17.8 MB of empty attachment blocks
  constexpr size_t kMaps = 255;
  constexpr uint16_t kTall = 65535;

  std::vector<THostileRow> rows;
  rows.push_back({"empty attachments, short folder", "", EmptyAttachments(kAttachments),
                  [&](const std::string& dir) { return LoadEmptyAttachments(dir, kAttachments); }});
  // "long" is only a marker: the loop below puts the path made by LongFolder in its place.
  rows.push_back({"empty attachments, long folder", "long", EmptyAttachments(kAttachments),
                  [&](const std::string& dir) { return LoadEmptyAttachments(dir, kAttachments); }});
  constexpr size_t kComments = size_t(4) << 20;  // 21 MB of empty comment blocks
  rows.push_back({"empty comments", "", EmptyComments(kComments), [&](const std::string& dir) {
                    PWRXMap node = NewWRXMap();
                    // Each empty block still gets its entry in Blocks, although the comment text
                    // stays empty.
                    if (!LoadWRX(*node, dir, "hostile.wrx").empty() || node->Blocks.size() != kComments ||
                        !node->Comment.empty())
                      return int(kWrongResult);
                    return int(kAsAsked);
                  }});
  {
    rows.push_back({"one-column grids in 255 maps", "", OneColumnGrids(kMaps), [&](const std::string& dir) {
                      PWRXMap node = NewWRXMap();
                      if (!LoadWRX(*node, dir, "hostile.wrx").empty() || node->Children.size() != kMaps)
                        return int(kWrongResult);
                      for (size_t m = 0; m < kMaps; ++m) {
                        const TWRXMapData& d = *node->Children[m]->MapData;
                        // The last minimap cell of map m must hold m, so data that slipped from
                        // one map into the next would show. With 255 maps, m fits in the one byte
                        // compared.
                        if (d.Width != 1 || d.Height != kTall || d.Cells->size() != kTall ||
                            d.Cells->Columns() != 1 || d.Minimap->Cells.size() != kTall ||
                            d.Minimap->Cells[kTall - 1][0] != static_cast<uint8_t>(m))
                          return int(kWrongResult);
                      }
                      return int(kAsAsked);
                    }});
  }
  {
    rows.push_back({"BuildKvoMap after a load", "", CellNamingTile65533(), [](const std::string& dir) {
                      PWRXMap node = NewWRXMap();
                      if (!LoadWRX(*node, dir, "hostile.wrx").empty() || node->Children.empty())
                        return int(kWrongResult);
                      std::string why;
                      // Getting a map back is the worst outcome and has its own exit code. A
                      // refusal counts only if its message names the missing tiles; another
                      // message is a wrong result.
                      if (BuildKvoMap(*node->Children[0], false, &why)) return int(kNotRefused);
                      return why.find("are missing") != std::string::npos ? int(kAsAsked) : int(kWrongResult);
                    }});
  }
  {
    rows.push_back({"WRX re-save after a load", "", PassTypesWithoutPixels(), [](const std::string& dir) {
                      PWRXMap node = NewWRXMap();
                      // TileHigh is the index of the last tile, so 65535 means 65536 records were
                      // loaded.
                      if (!LoadWRX(*node, dir, "hostile.wrx").empty() || node->TileHigh != 65535)
                        return int(kWrongResult);
                      const std::string why = SaveWRXtoFile(*node, dir, "again");
                      // A refused save must do both: return a message and leave no again.wrx
                      // behind.
                      if (why.empty() || FileExists(dir + "again.wrx")) return int(kNotRefused);
                      return why.find("are missing") != std::string::npos ? int(kAsAsked) : int(kWrongResult);
                    }});
  }

  for (THostileRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TTempDir temp;
    const std::string dir = temp.Path() + (row.Folder == "long" ? LongFolder(temp.Path()) : row.Folder);
    WriteBytes(dir + "hostile.wrx", row.File);
    const uint64_t size = row.File.size();
    // Assigning a new vector gives the buffer back, which clear() would not do. The size is taken
    // first, because both goals below depend on it.
    row.File = TBytes();
    const TChildRun run = RunInChild([&] { return row.Work(dir); });
    // A child ended by a signal has no exit code worth comparing, so the test stops at that row.
    ASSERT_TRUE(run.Exited) << "signal " << run.Signal;
    EXPECT_EQ(run.ExitCode, kAsAsked);
    EXPECT_LE(run.PeakGrowthKb, ReaderMemoryGoalKb(size)) << size << " bytes";
    EXPECT_LE(run.Seconds, ReaderTimeGoalSeconds(size)) << size << " bytes";
    std::printf("%-36s %10llu bytes  peak +%7lld KB (goal %7lld)  %.3f s\n", row.Name,
                static_cast<unsigned long long>(size), static_cast<long long>(run.PeakGrowthKb),
                static_cast<long long>(ReaderMemoryGoalKb(size)), run.Seconds);
  }
}
