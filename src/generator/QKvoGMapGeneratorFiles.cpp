// Map sources, settings snapshots and the tile cache index.
#include <bit>
#include <cstdio>
#include <cstring>

#include "generator/QKvoGMapGenerator.h"
#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "platform/Streams.h"

namespace {

// Enough of a map source to hold its two text lines.
constexpr size_t kMapSourceHeadBytes = 64 * 1024;
// A map source of the largest declared size stored code by code, and its lines.
constexpr uint64_t kMapSourceMaxFileBytes =
    2ull * (kMapSourceMaxBordered * kMapSourceMaxScale + 1) * (kMapSourceMaxBordered * kMapSourceMaxScale + 1) +
    kMapSourceHeadBytes;
constexpr int32_t kMaxBackupNumber = 1000000;

// The first maxBytes bytes of a file (fewer when it is shorter); false when it
// cannot be opened.
bool ReadFileHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
  // Reads into a buffer sized for the limit, then shrinks it to what fread delivered. A read error
  // therefore looks like a shorter file, and only a failed open returns false.
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.resize(maxBytes);
  out.resize(std::fread(out.data(), 1, maxBytes, f));
  std::fclose(f);
  return true;
}

// Reads one line: the bytes up to a LF, without the LF and a CR before it.
// False when no byte is left.
bool ReadLine(TByteReader& reader, std::string& line) {
  if (reader.AtEnd()) return false;
  line.clear();
  while (!reader.AtEnd()) {
    auto b = static_cast<char>(reader.ReadU8());
    if (b == '\n') break;
    line.push_back(b);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The description line (code page 1251) of a map source whose first line is
// the header; false for any other file.
bool ReadSourceDescription(TByteReader& reader, std::string& description) {
  std::string first;
  // The header must match the whole first line, so an empty file or one with other text before the
  // line end is refused. A file that stops right after the header still counts as a map source,
  // with an empty description.
  if (!ReadLine(reader, first) || first != kMapSourceHeader) return false;
  if (!ReadLine(reader, description)) description.clear();
  return true;
}

// Reads the head of the file only, so that listing sources or numbering backups need not load
// whole sketches. The result stays in code page 1251; callers that show it convert it themselves.
bool FileSourceDescription(const std::string& path, std::string& description) {
  std::vector<uint8_t> head;
  if (!ReadFileHead(path, kMapSourceHeadBytes, head)) return false;
  TByteReader reader(head);
  return ReadSourceDescription(reader, description);
}

std::string Padded(int32_t n, size_t digits) {
  std::string s = std::to_string(n);
  // Digits is a minimum width, not a limit: 7 with 3 digits gives "007", while 1234 stays "1234".
  if (s.size() < digits) s.insert(0, digits - s.size(), '0');
  return s;
}

std::string BackupSourceName(int32_t k) { return "Backup_" + Padded(k, 3); }

// The next free backup name and the copy number of description among the
// backups before it.
std::string NextBackupName(const std::string& programDir, const std::string& descriptionCp1251,
                           int32_t& copyNumber) {
  copyNumber = 1;
  // Stops at the first number without a file, so a gap left by a deleted backup is filled again
  // and backups after the gap are not counted.
  for (int32_t k = 0; k <= kMaxBackupNumber; ++k) {
    std::string candidate = BackupSourceName(k);
    std::string path = programDir + candidate + ".src";
    if (!FileExists(path)) return candidate;
    std::string line;
    // Cuts the stored line at its first bracket before comparing, so "64x64 Pentagram" and "64x64
    // Pentagram(2)" both count as copies of "64x64 Pentagram". With those two on disk the copy
    // number goes from 1 to 3. Both sides must be in code page 1251 here.
    if (FileSourceDescription(path, line) && line.substr(0, line.find('(')) == descriptionCp1251) ++copyNumber;
  }
  // An empty name tells the caller that every number up to the limit is taken.
  return "";
}

// The runs of the sketch, column by column.
void WriteSketchRuns(const TGeneratorGrid& grid, TByteWriter& out) {
  // Needs a grid with at least one cell. Starting from the code of the first cell with a count of
  // 0 makes that cell extend the run, so no run of length 0 is written.
  uint8_t code = grid.Cells.front();
  uint32_t count = 0;
  for (uint8_t c : grid.Cells) {
    // The length is stored in one byte, so a longer run is split: 300 equal cells become the pairs
    // (255, code) and (45, code).
    if (c == code && count < 255) {
      ++count;
    } else {
      out.WriteU8(static_cast<uint8_t>(count));
      out.WriteU8(code);
      code = c;
      count = 1;
    }
  }
  // The loop writes a run only when the next one begins, so the last run is still pending here.
  out.WriteU8(static_cast<uint8_t>(count));
  out.WriteU8(code);
}

// Stores the bit pattern of the float unchanged, so no precision is lost to a text or integer
// conversion.
void WriteF32(TByteWriter& out, float v) { out.WriteU32(std::bit_cast<uint32_t>(v)); }

}  // namespace

// ---------------------------------------------------------------------------
// Map sources
// ---------------------------------------------------------------------------

std::string MapSourceDescription(const TMapGenerator& gen, const std::string& name) {
  std::string label = name;
  if (name.empty()) {
    // The template caption is used only for unnamed sources. Kind 1 has a fixed label that takes
    // precedence over the caption list, and a kind past the end of the list leaves the label
    // empty, so the text then ends with the space after the size.
    const uint8_t kind = gen.TemplateKind;
    const auto& captions = gen.ActiveSettings().TemplateCaptions;
    if (kind == 1)
      label = "Pentagram";
    else if (kind < captions.size())
      label = captions[kind];
  }
  // The bordered sizes include one border cell on each side, which the description leaves out: 66
  // by 66 is shown as "64x64".
  return std::to_string(gen.BorderedWidth - 2) + "x" + std::to_string(gen.BorderedHeight - 2) + " " + label;
}

std::string SaveMapSource(const TMapGenerator& gen, const std::string& programDir, const std::string& name) {
  // The sketch has one more line than its cells need on each axis: 66 bordered cells at scale 16
  // give 66 * 16 + 1 = 1057 columns. A grid of another size belongs to other settings and is
  // refused, because the file stores only sizes and scale and the reader works out the grid from
  // them.
  const int32_t s = gen.SketchScale;
  const int32_t columns = gen.BorderedWidth * s + 1, rows = gen.BorderedHeight * s + 1;
  if (s < 1 || gen.BorderedWidth < 3 || gen.BorderedHeight < 3 || gen.SketchGrid.Columns != columns ||
      gen.SketchGrid.Rows != rows)
    return Msg(TMsg::SourceNoSketch);

  // Converted before the backup search, since the descriptions read back from existing files are
  // compared as code page 1251 bytes.
  std::string description = Utf8ToCp1251(MapSourceDescription(gen, name));
  std::string fileName = name;
  if (name.empty()) {
    int32_t copyNumber = 1;
    fileName = NextBackupName(programDir, description, copyNumber);
    if (fileName.empty()) return Msg(TMsg::SourceNoBackupName, {programDir});
    // The first backup of a description carries no number; the second gets "(2)". The suffix keeps
    // descriptions distinct, which LoadBakup relies on to pick a file.
    if (copyNumber > 1) description.append("(").append(std::to_string(copyNumber)).append(")");
  }

  TByteWriter out;
  // Only an estimate that spares reallocations; the runs may take more or less room.
  out.Reserve(static_cast<size_t>(columns) * rows / 64 + 256);
  out.WriteString(std::string(kMapSourceHeader) + "\r\n");
  out.WriteString(description + "\r\n");
  out.WriteU16(gen.BorderedWidth);
  out.WriteU16(gen.BorderedHeight);
  out.WriteU8(gen.SketchScale);
  WriteSketchRuns(gen.SketchGrid, out);
  return WriteFileAtomic(programDir + fileName + ".src", out.Bytes());
}

bool IsMapSourceCode(uint8_t code) {
  return code == kSketchLand || code == kSketchWater || code == kSketchShore || code == kSketchShallow ||
         code == kSketchBeachMark || code == kSketchLandByShore;
}

std::string DecodeMapSource(std::span<const uint8_t> bytes, TMapSource& out) {
  // Everything is decoded into a local source and moved to out at the very end, so out is
  // unchanged whenever an error text is returned.
  TByteReader reader(bytes);
  TMapSource source;
  if (!ReadSourceDescription(reader, source.Description)) return Msg(TMsg::NotMapSource);
  source.Description = Cp1251ToUtf8(source.Description);
  source.BorderedWidth = reader.ReadU16();
  source.BorderedHeight = reader.ReadU16();
  source.Scale = reader.ReadU8();
  // One check after the three reads is enough: the values are not used before it.
  if (reader.Failed()) return Msg(TMsg::SourceEndsBeforeSizes);
  if (source.BorderedWidth < 1 || source.BorderedHeight < 1 || source.BorderedWidth > kMapSourceMaxBordered ||
      source.BorderedHeight > kMapSourceMaxBordered || source.Scale < 1 || source.Scale > kMapSourceMaxScale)
    return Msg(TMsg::SourceSizesOutOfRange, {source.BorderedWidth, source.BorderedHeight, source.Scale});

  const int32_t columns = source.BorderedWidth * source.Scale + 1;
  const int32_t rows = source.BorderedHeight * source.Scale + 1;
  // Widened to 64 bits before multiplying, so that the cell count does not depend on the range of
  // the 32-bit line counts.
  const uint64_t cells = static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows);
  // Runs are pairs of length and code, so an odd byte at the end is dropped; this lets the loops
  // below read i + 1 without a further check.
  std::span<const uint8_t> runs = reader.Take(reader.Remaining() & ~size_t(1));
  uint64_t covered = 0;
  // The first pass checks each code and adds up the lengths before any grid is allocated. A file
  // whose runs cover too few cells is refused; for sizes 1 by 1 at scale 1 they must cover 2 * 2 =
  // 4 cells.
  for (size_t i = 0; i < runs.size(); i += 2) {
    if (!IsMapSourceCode(runs[i + 1]))
      return Msg(TMsg::SourceBadCode, {runs[i + 1]});
    covered += runs[i];
  }
  if (covered < cells)
    return Msg(TMsg::SourceRunsCover, {covered, cells});

  source.Grid.Reset(columns, rows, 0);
  size_t cell = 0;
  for (size_t i = 0; i < runs.size() && cell < source.Grid.Cells.size(); i += 2) {
    // Runs may cover more than the grid, so the last one used is cut to the cells that are left:
    // with 4 cells, runs of 3 and 5 fill 3 and then 1.
    size_t n = std::min<size_t>(runs[i], source.Grid.Cells.size() - cell);
    std::memset(source.Grid.Cells.data() + cell, runs[i + 1], n);
    cell += n;
  }
  out = std::move(source);
  return "";
}

std::vector<TMapSourceEntry> ListMapSources(const std::string& programDir) {
  std::vector<TMapSourceEntry> list;
  for (const std::string& file : ListFiles(programDir, "*.src")) {
    std::string description;
    // Files with the right extension but another first line are left out silently, as are files
    // that cannot be opened.
    if (FileSourceDescription(programDir + file, description)) list.push_back({file, Cp1251ToUtf8(description)});
  }
  return list;
}

// Takes the first listed source whose UTF-8 description matches exactly, including a "(2)" suffix.
// An error in that file ends the search, and gen is changed only after decoding has succeeded.
std::string LoadBakup(TMapGenerator& gen, const std::string& programDir, const std::string& description) {
  for (const TMapSourceEntry& entry : ListMapSources(programDir)) {
    if (entry.Description != description) continue;
    std::vector<uint8_t> bytes;
    std::string err = ReadWholeFile(programDir + entry.FileName, bytes, kMapSourceMaxFileBytes);
    if (!err.empty()) return err;
    TMapSource source;
    err = DecodeMapSource(bytes, source);
    if (!err.empty()) return entry.FileName + ": " + err;
    gen.BackupGrid = std::move(source.Grid);
    // The sizes count subcells and are one less than the grid's columns and rows: 66 cells at
    // scale 16 give 1056 for a grid of 1057 columns.
    gen.BackupWidth = source.BorderedWidth * source.Scale;
    gen.BackupHeight = source.BorderedHeight * source.Scale;
    return "";
  }
  return Msg(TMsg::SourceNotFound, {description});
}

// ---------------------------------------------------------------------------
// Settings snapshot
// ---------------------------------------------------------------------------

std::vector<uint8_t> SettingsSnapshotBytes(const TMapGenerator& gen) {
  TByteWriter out;
  out.WriteString(std::string(kSettingsSnapshotHeader) + "\r\n");
  out.WriteU8(1);
  out.WriteI32(gen.Seed);
  out.WriteU8(gen.TemplateKind);
  // A braced list in a range loop needs elements of one type, which is why 32-bit and 16-bit
  // fields are written by separate loops wherever the order switches between them.
  for (int32_t v : {gen.StripeCountMax, gen.StripeLengthMax, gen.StripeLength, gen.StripeWidthMax}) out.WriteI32(v);
  out.WriteU16(gen.Width);
  out.WriteU16(gen.Height);
  for (int32_t v : {gen.CrossSize, gen.IsLakesIslandCountMax, gen.IsLakesLakeCountMax, gen.IslandCountMax,
                    gen.BallCountMax, gen.StripeCount, gen.PentagramLineWidth})
    out.WriteI32(v);
  for (uint16_t v : {gen.WheelCentreSize, gen.WheelStartCount, gen.WheelStartSize, gen.WheelConnectorSize})
    out.WriteU16(v);
  WriteF32(out, gen.WheelRotation);
  out.WriteU16(gen.CrossWidth);
  out.WriteU16(gen.CrossCornerSize);
  for (int32_t v : {gen.SpiralWidth, gen.SpiralStep, gen.SpiralStartAngle, gen.SpiralCornerSize,
                    gen.SwampWaterLevel, gen.SwampStartSize, gen.ChessCellSize})
    out.WriteI32(v);
  out.WriteU16(gen.IsLakesIslandSize);
  out.WriteI32(gen.IsLakesIslandCount);
  out.WriteU16(gen.IsLakesLakeSize);
  out.WriteI32(gen.IsLakesLakeCount);
  out.WriteU16(static_cast<uint16_t>(gen.LakeSize));
  WriteF32(out, gen.LakeRoundness);
  out.WriteU16(gen.IslandSize);
  out.WriteI32(gen.IslandCount);
  out.WriteI32(gen.BallRadius);
  out.WriteU16(gen.BallSize);
  for (int32_t v : {gen.BallCount, gen.StripeWidthMax, gen.StripeWidth, gen.ArchipelagoSize,
                    gen.ArchipelagoStartCount, gen.ArchipelagoStartSize, gen.ArchipelagoWater,
                    gen.ArchipelagoSideCount, gen.ArchipelagoSideSize})
    out.WriteI32(v);
  WriteF32(out, gen.ArchipelagoRotation);
  WriteF32(out, gen.ArchipelagoSideRotation);
  out.WriteU8(gen.DrawnNonFlatBeach);
  return out.Take();
}

// Uses the first free number, so existing snapshots are not overwritten. Numbers here have at
// least two digits, as in "Backup_00.bak", unlike the three of the map source backups.
std::string SaveSettingsSnapshot(const TMapGenerator& gen, const std::string& programDir) {
  for (int32_t i = 0; i <= kMaxBackupNumber; ++i) {
    std::string path = programDir + "Backup_" + Padded(i, 2) + ".bak";
    if (!FileExists(path)) return WriteFileAtomic(path, SettingsSnapshotBytes(gen));
  }
  return Msg(TMsg::SnapshotNoBackupName, {programDir});
}

// ---------------------------------------------------------------------------
// Tile cache index
// ---------------------------------------------------------------------------

std::string ParseGenCache(std::span<const uint8_t> bytes, std::vector<tcacheitem>& items, int32_t& endOffset) {
  TByteReader reader(bytes);
  // The file stores the highest index, not the count: -1 means an empty cache and 9 means ten
  // entries. The addition is done in 64 bits so that the largest stored value cannot overflow.
  const int64_t count = static_cast<int64_t>(reader.ReadI32()) + 1;
  if (reader.Failed()) return Msg(TMsg::CacheShorterThanCount, {kGenCacheFileName});
  // Dividing the remaining bytes avoids a multiplication by an unchecked count, and the test comes
  // before the vector is sized, so a damaged count cannot cause a huge allocation.
  if (count < 0 || static_cast<uint64_t>(count) > reader.Remaining() / kGenCacheEntryBytes)
    return Msg(TMsg::CacheEntriesDoNotFit, {kGenCacheFileName, count, bytes.size()});
  std::vector<tcacheitem> fresh(static_cast<size_t>(count));
  // With no entries the loop does not run and the caller's end offset stays as it was.
  int32_t end = endOffset;
  for (tcacheitem& item : fresh) {
    reader.ReadBytes(item.Key.Codes, sizeof(item.Key.Codes));
    // Only the key codes are kept in memory; for the tile itself its byte position in the file is
    // noted and the data skipped. Entries follow each other without gaps, so the last tile's end
    // is also the end of the entries.
    item.Offset = static_cast<int32_t>(reader.Position());
    end = item.Offset + static_cast<int32_t>(sizeof(TSpriteTile));
    reader.Skip(sizeof(TSpriteTile));
  }
  items = std::move(fresh);
  endOffset = end;
  return "";
}

std::string LoadGenCache(TMapGenerator& gen, const std::string& programDir) {
  // Counters and items are reset before the file is looked for, so nothing from an earlier load
  // survives. A missing index is not an error and leaves an empty cache with CacheHigh at -1.
  gen.CacheCount = gen.CacheRequests = gen.CacheHits = gen.CacheAdditions = 0;
  gen.CacheHigh = -1;
  gen.CacheItems.clear();
  gen.CacheLoaded = 0;
  const std::string path = programDir + kGenCacheFileName;
  if (!FileExists(path)) return "";

  gen.CacheLoaded = 1;
  std::vector<uint8_t> bytes;
  std::string err = ReadWholeFile(path, bytes);
  if (err.empty()) err = ParseGenCache(bytes, gen.CacheItems, gen.CacheEndOffset);
  if (!err.empty()) return err;
  gen.CacheHigh = static_cast<int32_t>(gen.CacheItems.size()) - 1;
  gen.CacheCount = gen.CacheHigh + 1;
  return "";
}
