// The tileset manager: names and file names of tilesets, and deleting them.
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "tilesets/QTNSpriteCollection.h"

// Names are compared exactly, so two that differ only in case can coexist; ts itself is skipped by
// address, so keeping its own name succeeds.
std::string RenameTileset(const TTilesetCollection& coll, TTileset& ts, const std::string& name) {
  if (name.empty()) return Msg(TMsg::TilesetNeedsName);
  for (const PTileset& other : coll.Items)
    if (other.get() != &ts && other->Name == name) return Msg(TMsg::TilesetNameTaken, {name});
  ts.Name = name;
  return "";
}

std::string TilesetFileNameFor(const TTileset& ts, const std::string& typed, const std::string& programFolder) {
  // The tileset's present folder wins; programFolder serves only when FileName has none.
  std::string folder = ExtractFilePath(ts.FileName);
  if (folder.empty()) folder = IncludeTrailingSeparator(programFolder);
  return folder + typed + (ExtractFileExt(typed) == ".res" ? "" : ".res");
}

std::string SetTilesetFileName(TTileset& ts, const std::string& typed, const std::string& programFolder) {
  if (typed.empty()) return Msg(TMsg::TilesetNeedsFileName);
  // TilesetFileNameFor joins typed to the folder unchecked, so a separator here could lead outside
  // it.
  if (typed.find_first_of("/\\") != std::string::npos)
    return Msg(TMsg::TilesetFileNameHasFolder, {typed});
  ts.FileName = TilesetFileNameFor(ts, typed, programFolder);
  return "";
}

void DeleteTileset(TTilesetCollection& coll, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(coll.Items.size())) return;
  // Cleared whichever entry goes, so a current tileset must be chosen again afterwards.
  coll.Current = nullptr;
  coll.Items.erase(coll.Items.begin() + index);
  // Deleting the only tileset leaves -1.
  coll.High = static_cast<int32_t>(coll.Items.size()) - 1;
}
