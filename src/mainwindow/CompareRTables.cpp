/*
 * Builds the result memo in stages: open both saves, read a table from each, then count the
 * entries that differ. A stage that fails for either file ends the run with its own lines, after
 * both files have been looked at. The file handles close themselves on every return.
 */
#include "mainwindow/CompareRTables.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/Messages.h"

namespace {

struct TCloseFile {
  void operator()(FILE* f) const { std::fclose(f); }
};
using TFile = std::unique_ptr<FILE, TCloseFile>;

TFile OpenSave(const std::string& path) {
  if (!FileExists(path)) return nullptr;
  return TFile(std::fopen(path.c_str(), "rb"));
}

// The table's bytes that the file holds (fewer for a short file).
std::vector<uint8_t> ReadTable(FILE* f) {
  std::vector<uint8_t> table(kResourceTableBytes);
  size_t got = 0;
  // A failed seek leaves got at 0, so the table comes back empty and the caller reports the file
  // as too short.
  if (std::fseek(f, static_cast<long>(kResourceTableOffset), SEEK_SET) == 0)
    got = std::fread(table.data(), 1, table.size(), f);
  table.resize(got);
  return table;
}

}  // namespace

std::string CompareRTables(const std::string& file1, const std::string& file2) {
  std::string memo = "Results";
  const TFile a = OpenSave(file1), b = OpenSave(file2);
  if (!a) memo += "\r\nSelect save file #1";
  if (!b) memo += "\r\nSelect save file #2";
  if (!a || !b) return memo;
  const std::vector<uint8_t> ta = ReadTable(a.get()), tb = ReadTable(b.get());
  // A short save is named once, also when it is chosen twice.
  const bool short1 = ta.size() < kResourceTableBytes, short2 = tb.size() < kResourceTableBytes;
  auto tooShort = [](const std::string& file) {
    return "\r\n" + Msg(TMsg::SaveGameTooShortForTable,
                        {ExtractFileName(file), std::max<int64_t>(FileSize(file), 0), kResourceTableEnd});
  };
  if (short1) memo += tooShort(file1);
  // The paths are compared as typed, so two spellings of one file give two lines.
  if (short2 && !(short1 && file2 == file1)) memo += tooShort(file2);
  if (short1 || short2) return memo;
  int differences = 0;
  // Both tables are full here, so indexing stays in range; the step of 2 skips each entry's second
  // byte.
  for (size_t i = 0; i < kResourceTableBytes; i += 2)
    if (ta[i] != tb[i]) ++differences;
  memo += differences == 0 ? "\r\nResource tables is identical" : "\r\nWarning! Resource tables is NOT identical";
  if (differences > 100) memo += "\r\nThis may be different games, not a cheat";
  return memo;
}
