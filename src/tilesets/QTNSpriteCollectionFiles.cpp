// Tileset files (".res"): the header, the count and the chained tileset
// records; loading a whole folder, and saving one file per file name.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

// Tileset files are read whole; nothing a map maker keeps comes near this.
constexpr uint64_t kMaxTilesetFileBytes = uint64_t(1) << 30;

// Skips the rest of the header line: the bytes up to and including a line
// feed or a zero byte.
bool SkipHeaderLine(TByteReader& stream) {
  // Running out of bytes before either terminator gives false, which ParseTilesetFile reports as a
  // file that ends in its header.
  while (!stream.AtEnd()) {
    const uint8_t c = stream.ReadU8();
    if (c == '\n' || c == 0) return true;
  }
  return false;
}

// Keeps the list free of duplicates, in order of first appearance, so SaveTilesets handles each
// stored name once.
void Remember(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Names are compared exactly, the same way SaveTilesets groups tilesets into files.
bool Carried(const TTilesetCollection& coll, const std::string& fileName) {
  return std::any_of(coll.Items.begin(), coll.Items.end(),
                     [&fileName](const PTileset& ts) { return ts->FileName == fileName; });
}

// The first of name + ".bak", ".bak2", ".bak3", ... that does not exist.
std::string BackupName(const std::string& fileName) {
  std::string name = fileName + ".bak";
  // Numbering starts at 2 because the first candidate has no number, and a directory of that name
  // counts as taken too. With "a.res.bak" and "a.res.bak2" present the result is "a.res.bak3".
  for (int n = 2; FileExists(name) || DirectoryExists(name); ++n) name = fileName + ".bak" + std::to_string(n);
  return name;
}

// Renames an existing file to its backup name; anything else stays.
std::string MoveToBackup(const std::string& fileName) {
  // A stored file that is already gone counts as success, so the caller stops tracking it.
  if (!FileExists(fileName)) return "";
  const std::string backup = BackupName(fileName);
  std::error_code ec;
  // The error_code overload turns a failed rename into a message instead of an exception that
  // would cut the save short.
  std::filesystem::rename(fileName, backup, ec);
  if (ec) return Msg(TMsg::TilesetCannotRename, {fileName, backup, SystemErrorText(ec)});
  return "";
}

}  // namespace

std::string ParseTilesetFile(std::span<const uint8_t> bytes, const std::string& fileName,
                             std::vector<PTileset>& out, bool* recognised) {
  // Emptied first, so every early return below leaves the caller with no tilesets.
  out.clear();
  if (recognised) *recognised = false;
  // The header text ends at the first zero byte. The empty case is split off so that memchr isn't
  // given a null pointer.
  const void* zero = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
  if (!zero) return "";
  const std::string header(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<const uint8_t*>(zero) - bytes.data());
  uint8_t version = 0;
  if (header == kTilesetHeaderV1) version = 1;
  if (header == kTilesetHeaderV2) version = 2;
  if (!version) return "";
  if (recognised) *recognised = true;

  auto damaged = [&fileName](const std::string& why) { return Msg(TMsg::TilesetFileDamaged, {fileName, why}); };
  TByteReader stream(bytes);
  // Moves past the header text and its zero byte. Version 2 then has a line end, which must be
  // skipped too or the count would be read from the wrong bytes.
  stream.Skip(header.size() + 1);
  if (version == 2 && !SkipHeaderLine(stream)) return damaged(Msg(TMsg::TilesetEndsInHeader));
  // The file keeps the highest index, not the count: -1 means no tilesets, 0 means one.
  const int32_t high = stream.ReadI32();
  if (stream.Failed()) return damaged(Msg(TMsg::TilesetEndsBeforeCount));
  // Every tileset record needs at least its name's end, five counts and a palette.
  const uint64_t minRecord = 1 + 4 * 4 + 1024;
  // Bounds the count before anything is read, dividing so that no product can overflow. A minimum
  // record is 1041 bytes, so with 3000 bytes left at most 2 records pass: high 1 is accepted, high
  // 2 refused. For high -1 the unsigned sum wraps to 0 and passes.
  if (high < -1 || static_cast<uint64_t>(high) + 1 > stream.Remaining() / minRecord)
    return damaged(Msg(TMsg::TilesetClaimsCount, {int64_t(high) + 1}));
  std::vector<PTileset> read;
  TTilesetReadBudget budget = TTilesetReadBudget::For(bytes.size());
  for (int32_t i = 0; i <= high; ++i) {
    PTileset ts = NewTileset();
    // One budget serves all records of the file, and the tileset object itself is charged before
    // its lists are read.
    if (!budget.Take(sizeof(TTileset)) || !ReadTileset(*ts, stream, version, budget)) {
      // Tested first because running out of budget also makes the read fail, and it deserves its
      // own message.
      if (budget.Exceeded)
        return Msg(TMsg::TilesetFileTooMuchMemory, {fileName, i + 1, high + 1, budget.Limit >> 20, bytes.size()});
      return damaged(Msg(TMsg::TilesetRecordDamaged, {i + 1, high + 1}));
    }
    ts->FileName = fileName;
    read.push_back(std::move(ts));
  }
  // Handed over only after the last record has been read, so damage anywhere yields no tilesets
  // rather than some of them.
  out = std::move(read);
  return "";
}

std::vector<uint8_t> MakeTilesetFileImage(const std::vector<const TTileset*>& tilesets) {
  TByteWriter stream;
  stream.WriteString(kTilesetHeaderV2);
  stream.WriteU8(0);
  stream.WriteU8('\r');
  stream.WriteU8('\n');
  // Stored as the highest index, as ParseTilesetFile expects; an empty list writes -1.
  stream.WriteI32(static_cast<int32_t>(tilesets.size()) - 1);
  for (const TTileset* ts : tilesets) WriteTilesetRecord(*ts, stream, true);
  return stream.Take();
}

PTilesetCollection NewTilesetCollection(const std::string& folder, IMessageSink* messages) {
  auto coll = std::make_shared<TTilesetCollection>();
  const std::string dir = IncludeTrailingSeparator(folder);
  for (const std::string& name : ListFiles(dir, "*.res")) {
    // A damaged file only produces a message; the loop goes on with the remaining files.
    const std::string err = LoadTilesetFile(*coll, dir + name);
    if (!err.empty() && messages) messages->ShowMessage(err);
  }
  return coll;
}

std::string LoadTilesetFile(TTilesetCollection& coll, const std::string& fileName) {
  if (!FileExists(fileName)) return "";
  std::vector<uint8_t> bytes;
  std::string err = ReadWholeFile(fileName, bytes, kMaxTilesetFileBytes);
  if (!err.empty()) return Msg(TMsg::TilesetFileSkipped, {err});
  std::vector<PTileset> read;
  err = ParseTilesetFile(bytes, fileName, read);
  if (!err.empty()) return err;
  // Only a file that gave tilesets is remembered, so loading a foreign or empty one does not put
  // it up for renaming at the next save.
  if (!read.empty()) Remember(coll.StoredFiles, fileName);
  for (PTileset& ts : read) coll.Items.push_back(std::move(ts));
  coll.High = static_cast<int32_t>(coll.Items.size()) - 1;
  // Every successful load selects the first tileset again. The raw pointer survives growth of
  // Items because the vector holds shared pointers, not the tilesets themselves.
  if (!coll.Items.empty()) coll.Current = coll.Items[0].get();
  return "";
}

std::string SaveTilesets(TTilesetCollection& coll) {
  coll.High = static_cast<int32_t>(coll.Items.size()) - 1;
  // Distinct file names in collection order, each with its tilesets.
  std::vector<std::pair<std::string, std::vector<const TTileset*>>> files;
  for (const PTileset& ts : coll.Items) {
    // Done here because the writing path takes the tilesets as const and cannot store the indexes
    // back.
    RefreshTilesetHighs(*ts, true);
    auto it = files.begin();
    while (it != files.end() && it->first != ts->FileName) ++it;
    // The iterator is taken from insert, since growing the vector invalidates the old one. File
    // names a, b, a give two files: a with the first and third tileset, b with the second.
    if (it == files.end()) it = files.insert(files.end(), {ts->FileName, {}});
    it->second.push_back(ts.get());
  }
  std::string failures;
  auto fail = [&failures](const std::string& err) { failures += (failures.empty() ? "" : "\n") + err; };
  // A failed file doesn't stop the others; its message is collected and the loop continues.
  for (auto& [name, tilesets] : files) {
    const std::string err = WriteTilesetFile(name, tilesets);
    if (err.empty())
      Remember(coll.StoredFiles, name);
    else
      fail(err);
  }
  // The tilesets a file no longer carries are safe in their new files only
  // when every file is written.
  if (!failures.empty()) return failures;
  std::vector<std::string> stored;
  for (const std::string& name : coll.StoredFiles) {
    if (Carried(coll, name)) {
      stored.push_back(name);
    } else if (const std::string err = MoveToBackup(name); !err.empty()) {
      // A file that could not be renamed stays on the list, so the next save tries again.
      stored.push_back(name);
      fail(err);
    }
  }
  coll.StoredFiles = std::move(stored);
  return failures;
}

std::string WriteTilesetFile(const std::string& fileName, const std::vector<const TTileset*>& tilesets) {
  const std::vector<uint8_t> image = MakeTilesetFileImage(tilesets);
  auto refused = [&fileName](const std::string& why) { return Msg(TMsg::TilesetNotSaved, {fileName, why}); };
  // The same limit applies when loading, so a larger file could not be read back.
  if (image.size() > kMaxTilesetFileBytes) return refused(Msg(TMsg::TilesetNotSavedTooLarge));
  std::vector<PTileset> check;
  if (ParseTilesetFile(image, fileName, check).empty() && check.size() == tilesets.size())
    return WriteFileAtomic(fileName, image);
  // Name the tilesets whose own record the reader refuses.
  std::string names;
  // Each tileset is tried in an image of its own. When all pass alone but the joint image was
  // refused, names stays empty and the general message is used.
  for (const TTileset* ts : tilesets) {
    if (!ParseTilesetFile(MakeTilesetFileImage({ts}), fileName, check).empty())
      names += (names.empty() ? "\"" : ", \"") + ts->Name + "\"";
  }
  return refused(names.empty() ? Msg(TMsg::AllTilesetsWouldNotLoad) : Msg(TMsg::TilesetsWouldNotLoad, {names}));
}

int32_t AddTileset(TTilesetCollection& coll, PTileset ts) {
  if (!ts) ts = NewTileset();
  const int32_t index = static_cast<int32_t>(coll.Items.size());
  auto taken = [&coll](const std::string& name) {
    for (const PTileset& other : coll.Items)
      if (other->Name == name) return true;
    return false;
  };
  // The search starts at the new index: with two tilesets named "A" and "Tileset #2", n starts at
  // 2, finds it taken and gives "Tileset #3".
  int64_t n = index;
  while (taken("Tileset #" + std::to_string(n))) ++n;
  ts->Name = "Tileset #" + std::to_string(n);
  // Tilesets that keep this name share one file at the next save, because SaveTilesets groups by
  // FileName.
  ts->FileName = "NewTileset";
  // Must come before the move below, which leaves ts null.
  coll.Current = ts.get();
  coll.Items.push_back(std::move(ts));
  coll.High = index;
  return index;
}

void SelectTileset(TTilesetCollection& coll, int32_t index) {
  coll.High = static_cast<int32_t>(coll.Items.size()) - 1;
  if (coll.Items.empty()) {
    coll.Current = nullptr;
    return;
  }
  // Out-of-range indexes are clamped: -5 selects the first tileset, anything above High the last.
  // High was refreshed above for this.
  index = index < 0 ? 0 : (index > coll.High ? coll.High : index);
  coll.Current = coll.Items[index].get();
}

void SelectTilesetFromList(TTilesetCollection& coll, const TTextTable& list, TPalette* generatorPalette) {
  const int32_t i = list.Selected;
  if (i >= 0 && i < static_cast<int32_t>(coll.Items.size())) {
    coll.Current = coll.Items[i].get();
    return;
  }
  std::string text;
  if (i >= 0 && i < static_cast<int32_t>(list.Rows.size()) && !list.Rows[i].empty()) text = list.Rows[i][0];
  // There is no early exit, so the last tileset of that name wins; without a match the current
  // selection stays.
  for (const PTileset& ts : coll.Items)
    if (ts->Name == text) coll.Current = ts.get();
  if (coll.Current && generatorPalette) *generatorPalette = coll.Current->Palette;
  if (!coll.Current && !coll.Items.empty()) coll.Current = coll.Items[0].get();
}

void FillTilesetList(const TTilesetCollection& coll, TTextTable& list, bool withFiles) {
  list.Clear();
  list.Columns.push_back({"SpriteCollections", 200});
  if (withFiles) list.Columns.push_back({"Filenames", 200});
  // Rows follow the order of Items, which lets SelectTilesetFromList use the selected row as an
  // index.
  for (const PTileset& ts : coll.Items) {
    list.Rows.push_back({ts->Name});
    if (withFiles) list.Rows.back().push_back(ts->FileName);
  }
  if (coll.Items.empty()) {
    // A placeholder row, so the list isn't blank. Selecting it finds no item at that index.
    list.Rows.push_back({"Базы не созданы"});
    if (withFiles) list.Rows.back().push_back("");
  }
}

void TilesetDuplicatesReport(const TTilesetCollection& coll, TTextTable& list) {
  list.Clear();
  list.Columns.push_back({"SpriteCollections", 200});
  struct TListOf {
    std::vector<TSRCBitmap> TTileset::*List;
    const char* Caption;
  };
  // Member pointers let one loop serve three lists; rows come out grouped by list, then tileset,
  // then sprite.
  const TListOf lists[] = {{&TTileset::LandList, " Land #"},
                           {&TTileset::WaterList, " Water #"},
                           {&TTileset::BeachList, " Beach #"}};
  for (const TListOf& of : lists)
    for (const PTileset& t : coll.Items) {
      const std::vector<TSRCBitmap>& sprites = (*t).*of.List;
      for (size_t j = 0; j < sprites.size(); ++j) {
        // Colour mixes are passed over, since their picture is generated and their record holds no
        // pixels to compare.
        if (sprites[j].Kind != kSpriteRaw) continue;
        for (const PTileset& k : coll.Items) {
          // Repeats inside one tileset are not reported. Each pair of tilesets is visited from
          // both sides, so a match can appear twice.
          if (k == t) continue;
          // The argument is expanded into a full 4104-byte tile on each call, once per sprite and
          // other tileset.
          const int32_t n = CountEqualSprites(*k, sprites[j].Tile);
          if (n != 0)
            list.Rows.push_back({t->Name + of.Caption + std::to_string(j) + " = " + k->Name + " " +
                                 std::to_string(n) + " times"});
        }
      }
    }
}
