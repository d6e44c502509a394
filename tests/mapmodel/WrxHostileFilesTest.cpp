// Hostile WRX files, made here: each is read (or refused, with a message)
// within the memory and time a reader may claim for its size, measured in a
// child process; what a Part asks for of them is checked where it is small.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "mapmodel/QWRXMap.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"
#include "support/ChildRun.h"
#include "support/TestSupport.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A WRX file without a map image: the blocks, then the end block.
class TWrxBuilder {
 public:
  TWrxBuilder() {
    w_.WriteString("WRX");
    w_.WriteU8(0);
    w_.WriteU8(0);
  }
  TWrxBuilder& Block(uint8_t type, const TBytes& body) {
    w_.WriteU8(type);
    w_.WriteU32(static_cast<uint32_t>(body.size()));
    w_.WriteBytes(body.data(), body.size());
    return *this;
  }
  TBytes Take() {
    w_.WriteU8(kWrxEnd);
    w_.WriteU32(0);
    return w_.Take();
  }

 private:
  TByteWriter w_;
};

// A grid block (30 or 10/11/12): width, height, then the entries.
TBytes GridBody(uint16_t w, uint16_t h, size_t entryBytes, uint32_t value) {
  TByteWriter b;
  b.WriteU16(w);
  b.WriteU16(h);
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    if (entryBytes == 1) b.WriteU8(static_cast<uint8_t>(value));
    else if (entryBytes == 2) b.WriteU16(static_cast<uint16_t>(value));
    else b.WriteU32(value);
  }
  return b.Take();
}

TBytes PaletteBody() { return TBytes(768, 40); }

// Child exit codes.
enum : int { kAsAsked = 0, kWrongResult = 1, kNotRefused = 2 };

struct THostileRow {
  const char* Name;
  std::string Folder;  // relative to the test's folder ("" for the folder itself)
  TBytes File;
  // Runs in the child on the file at dir + "hostile.wrx"; returns an exit code.
  std::function<int(const std::string& dir)> Work;
};

// A folder path of about 4,000 characters below base, created.
std::string LongFolder(const std::string& base) {
  std::string folder;
  for (int i = 0; i < 15; ++i) folder += std::string(250, static_cast<char>('a' + i)) + "/";
  ForceDirectories(base + folder);
  return folder;
}

int LoadEmptyAttachments(const std::string& dir, size_t count) {
  PWRXMap node = NewWRXMap();
  if (!LoadWRX(*node, dir, "hostile.wrx").empty()) return kWrongResult;
  if (node->Attachments.size() != count || node->Blocks.size() != count) return kWrongResult;
  const TAttFList& first = node->Attachments.front();
  const TAttFList& last = node->Attachments.back();
  if (first.FileName != "attachment" || !first.SourceFile || first.SourceFile != last.SourceFile ||
      *first.SourceFile != dir + "hostile.wrx")
    return kWrongResult;
  return kAsAsked;
}

TBytes EmptyAttachments(size_t count) {
  TWrxBuilder b;
  const TBytes empty(12, 0);  // text, name and contents of length 0
  for (size_t i = 0; i < count; ++i) b.Block(kWrxAttachment, empty);
  return b.Take();
}

}  // namespace

TEST(WrxHostileFiles, EachIsReadOrRefusedWithinTheGoal) {
  constexpr size_t kAttachments = size_t(1) << 20;  // 17.8 MB of empty attachment blocks
  constexpr size_t kMaps = 255;
  constexpr uint16_t kTall = 65535;

  std::vector<THostileRow> rows;
  rows.push_back({"empty attachments, short folder", "", EmptyAttachments(kAttachments),
                  [&](const std::string& dir) { return LoadEmptyAttachments(dir, kAttachments); }});
  rows.push_back({"empty attachments, long folder", "long", EmptyAttachments(kAttachments),
                  [&](const std::string& dir) { return LoadEmptyAttachments(dir, kAttachments); }});
  {
    TWrxBuilder b;
    for (size_t m = 0; m < kMaps; ++m) {
      b.Block(kWrxMinimap, GridBody(1, kTall, 1, m));
      b.Block(kWrxCells8, GridBody(1, kTall, 1, 0));
    }
    rows.push_back({"one-column grids in 255 maps", "", b.Take(), [&](const std::string& dir) {
                      PWRXMap node = NewWRXMap();
                      if (!LoadWRX(*node, dir, "hostile.wrx").empty() || node->Children.size() != kMaps)
                        return int(kWrongResult);
                      for (size_t m = 0; m < kMaps; ++m) {
                        const TWRXMapData& d = *node->Children[m]->MapData;
                        if (d.Width != 1 || d.Height != kTall || d.Cells->size() != kTall ||
                            d.Cells->Columns() != 1 || d.Minimap->Cells.size() != kTall ||
                            d.Minimap->Cells[kTall - 1][0] != static_cast<uint8_t>(m))
                          return int(kWrongResult);
                      }
                      return int(kAsAsked);
                    }});
  }
  {
    // One cell naming tile 65,533 of a table that holds none: a game map of
    // 65,535 sprites (268 MB) would be made of nothing.
    TWrxBuilder b;
    b.Block(kWrxMinimap, GridBody(1, 1, 1, 0)).Block(kWrxCells16, GridBody(1, 1, 2, 65533));
    b.Block(kWrxPaletteRGB, PaletteBody());
    rows.push_back({"BuildKvoMap after a load", "", b.Take(), [](const std::string& dir) {
                      PWRXMap node = NewWRXMap();
                      if (!LoadWRX(*node, dir, "hostile.wrx").empty() || node->Children.empty())
                        return int(kWrongResult);
                      std::string why;
                      if (BuildKvoMap(*node->Children[0], false, &why)) return int(kNotRefused);
                      return why.find("are missing") != std::string::npos ? int(kAsAsked) : int(kWrongResult);
                    }});
  }
  {
    // 65,536 pass types and no pixels: a re-save would write 268 MB of black tiles.
    TByteWriter pass;
    pass.WriteU16(65535);
    pass.WriteI32(0);
    for (int i = 0; i < 65536; ++i) pass.WriteU8(1);
    TWrxBuilder b;
    b.Block(kWrxMinimap, GridBody(1, 1, 1, 0)).Block(kWrxCells8, GridBody(1, 1, 1, 0));
    b.Block(kWrxPaletteRGB, PaletteBody()).Block(kWrxPass, pass.Take());
    rows.push_back({"WRX re-save after a load", "", b.Take(), [](const std::string& dir) {
                      PWRXMap node = NewWRXMap();
                      if (!LoadWRX(*node, dir, "hostile.wrx").empty() || node->TileHigh != 65535)
                        return int(kWrongResult);
                      const std::string why = SaveWRXtoFile(*node, dir, "again");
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
    row.File = TBytes();
    const TChildRun run = RunInChild([&] { return row.Work(dir); });
    ASSERT_TRUE(run.Exited) << "signal " << run.Signal;
    EXPECT_EQ(run.ExitCode, kAsAsked);
    EXPECT_LE(run.PeakGrowthKb, ReaderMemoryGoalKb(size)) << size << " bytes";
    EXPECT_LE(run.Seconds, ReaderTimeGoalSeconds(size)) << size << " bytes";
    std::printf("%-36s %10llu bytes  peak +%7lld KB (goal %7lld)  %.3f s\n", row.Name,
                static_cast<unsigned long long>(size), static_cast<long long>(run.PeakGrowthKb),
                static_cast<long long>(ReaderMemoryGoalKb(size)), run.Seconds);
  }
}
