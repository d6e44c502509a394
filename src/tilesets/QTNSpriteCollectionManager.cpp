// The tileset manager: names and file names of tilesets, deleting them, and
// keeping the folder's files in step with the collection.
#include <filesystem>
#include <system_error>

#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

// The first of name + ".bak", ".bak2", ".bak3", ... that does not exist.
std::string BackupName(const std::string& fileName) {
  // Only the number after ".bak" changes, so suffixes don't pile up: with a.res.bak and a.res.bak2
  // present the result is a.res.bak3. A folder of that name counts as taken too.
  std::string name = fileName + ".bak";
  for (int n = 2; FileExists(name) || DirectoryExists(name); ++n) name = fileName + ".bak" + std::to_string(n);
  return name;
}

}  // namespace

// Returns an empty string on success, else the message to show. Tilesets are compared by address,
// so giving ts the name it already has is accepted. Only memory changes here; no file is written.
std::string RenameTileset(const TTilesetCollection& coll, TTileset& ts, const std::string& name) {
  if (name.empty()) return Msg(TMsg::TilesetNeedsName);
  for (const PTileset& other : coll.Items)
    if (other.get() != &ts && other->Name == name) return Msg(TMsg::TilesetNameTaken, {name});
  ts.Name = name;
  return "";
}

// Keeps the folder of the tileset's present file and falls back to the program folder when there
// is none. "a" becomes "a.res", while "a.txt" becomes "a.txt.res".
std::string TilesetFileNameFor(const TTileset& ts, const std::string& typed, const std::string& programFolder) {
  std::string folder = ExtractFilePath(ts.FileName);
  if (folder.empty()) folder = IncludeTrailingSeparator(programFolder);
  return folder + typed + (ExtractFileExt(typed) == ".res" ? "" : ".res");
}

std::string SetTilesetFileName(TTilesetCollection& coll, TTileset& ts, const std::string& typed,
                               const std::string& programFolder) {
  if (typed.empty()) return Msg(TMsg::TilesetNeedsFileName);
  if (typed.find_first_of("/\\") != std::string::npos)
    return Msg(TMsg::TilesetFileNameHasFolder, {typed});
  const std::string old = ts.FileName;
  const std::string name = TilesetFileNameFor(ts, typed, programFolder);
  if (name == old) return "";
  // The name must change before the sync, because SyncTilesetFile finds a file's tilesets by their
  // FileName. If writing fails, the old name is put back.
  ts.FileName = name;
  const std::string err = SyncTilesetFile(coll, name);
  if (!err.empty()) {
    ts.FileName = old;
    return err;
  }
  // The old file comes second, once the new one holds the tileset. It is rewritten with the
  // tilesets that still name it, or moved to a backup when none does.
  return SyncTilesetFile(coll, old);
}

std::string DeleteTileset(TTilesetCollection& coll, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(coll.Items.size())) return "";
  // Copied before the erase, which may destroy the tileset that owns the string.
  const std::string fileName = coll.Items[static_cast<size_t>(index)]->FileName;
  coll.Current = nullptr;
  coll.Items.erase(coll.Items.begin() + index);
  coll.High = static_cast<int32_t>(coll.Items.size()) - 1;
  return SyncTilesetFile(coll, fileName);
}

// One file holds each tileset whose FileName equals fileName exactly. A file that no tileset names
// any more is renamed to a backup, not deleted.
std::string SyncTilesetFile(const TTilesetCollection& coll, const std::string& fileName) {
  std::vector<const TTileset*> tilesets;
  for (const PTileset& ts : coll.Items)
    if (ts->FileName == fileName) tilesets.push_back(ts.get());
  if (!tilesets.empty()) return WriteTilesetFile(fileName, tilesets);
  if (fileName.empty() || !FileExists(fileName)) return "";
  const std::string backup = BackupName(fileName);
  std::error_code ec;
  // The error_code form reports a failure through ec instead of throwing, so it can be returned as
  // a message.
  std::filesystem::rename(fileName, backup, ec);
  if (ec) return Msg(TMsg::TilesetCannotRename, {fileName, backup, SystemErrorText(ec)});
  return "";
}
