// The clone-game map export: sprites, sprite descriptions, "terrain.ini",
// the ".map" file and its minimap.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "generator/QKvoGMapGenerator.h"
#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "platform/Streams.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace fs = std::filesystem;

namespace {

// Turns a generated map into files for the clone game, built in work folders and moved into place
// as the last step. ExportJtMap checks its input, finds the two target folders through
// ReadJtFolders, then runs ExportSprites, ExportMapFiles and TExportWork::MoveAll in that order.
// ExportSprites gives every item a sprite name, reusing a stored description when one matches and
// writing a new picture otherwise; the map file then refers to the sprites by those names. TJtRun
// carries the shared state between the steps. Errors travel as strings, and an empty string means
// success.
constexpr const char* kJtIniName = "kvo.ini";
constexpr const char* kTerrainIniName = "terrain.ini";
constexpr const char* kJtMapSignature = "[JTs K.V.O.-Map-File]";
constexpr const char* kSpriteSignature = "Zorq";
// The four characters and their closing zero, which is why a usable description has Offset 5.
constexpr size_t kSpriteSignatureBytes = 5;
constexpr size_t kMaxIniBytes = 16u << 20;
constexpr size_t kMaxSpriteFileBytes = 64 * 1024;
constexpr int32_t kMaxSpriteNumber = 10000000;
constexpr int32_t kMaxMapNameNumber = 1000000;

// ---- ini text ----

std::string LowerAscii(std::string s) {
  // Only the bytes A to Z change, so code page 1251 letters above 127 keep their case and must
  // match exactly.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The lines of an ini file (code page 1251 bytes), without line ends.
using TIniLines = std::vector<std::string>;

TIniLines SplitLines(const std::vector<uint8_t>& bytes) {
  TIniLines lines;
  std::string line;
  for (uint8_t b : bytes) {
    if (b == '\n') {
      // The '\r' is dropped just before '\n', so both styles of line end give the same lines.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      // A moved-from string has unspecified contents; clearing it makes the next line start empty.
      line.clear();
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  // A last line without a line end still counts, while a file ending in '\n' gives no extra empty
  // line.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The section a line opens ("[name]"), lower case; false for other lines.
bool SectionOf(const std::string& line, std::string& section) {
  std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  // Text after the bracket is ignored, so "[ Terrain ] x" gives "terrain". A line without a
  // closing bracket is no header and leaves section unchanged.
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  section = LowerAscii(Trim(t.substr(1, close - 1)));
  return true;
}

// The key of a "key=value" line, lower case; false for other lines.
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
  std::string t = Trim(line);
  if (t.empty() || t.front() == ';') return false;
  // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c". The value keeps its
  // case.
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = LowerAscii(Trim(t.substr(0, eq)));
  value = Trim(t.substr(eq + 1));
  return true;
}

// The first value of key in the first section named section (names ignore
// case); a value in matching quotes loses them. Empty when absent.
std::string IniValue(const TIniLines& lines, const std::string& section, const std::string& key) {
  std::string current, k, v;
  bool inside = false;
  for (const std::string& line : lines) {
    if (SectionOf(line, current)) {
      // Set anew at each header, so the search goes on in a later section of the same name when
      // the key was not found before.
      inside = current == LowerAscii(section);
      continue;
    }
    if (inside && KeyOf(line, k, v) && k == LowerAscii(key)) {
      // The size test keeps a single quote character from being taken as both the opening and the
      // closing one.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      return v;
    }
  }
  return "";
}

// Sets key = value in section: replaces the key's line, else adds the line
// after the section's last entry, else appends the section.
void SetIniValue(TIniLines& lines, const std::string& section, const std::string& key, const std::string& value) {
  const std::string entry = key + "=" + value;
  std::string current, k, v;
  // sectionLine == lines.size() means the section was not found yet. lastEntry follows its last
  // non-blank line, so a new entry goes above the blank lines before the next header: with "[a]",
  // "x=1", "", "[b]" a new key of a lands at index 2, right after "x=1".
  size_t sectionLine = lines.size(), lastEntry = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (SectionOf(lines[i], current)) {
      // The next header ends the scan, so a second section of the same name is left alone.
      if (sectionLine < lines.size()) break;
      if (current == LowerAscii(section)) sectionLine = lastEntry = i;
      continue;
    }
    if (sectionLine == lines.size()) continue;
    if (!Trim(lines[i]).empty()) lastEntry = i;
    if (KeyOf(lines[i], k, v) && k == LowerAscii(key)) {
      lines[i] = entry;
      return;
    }
  }
  if (sectionLine < lines.size()) {
    lines.insert(lines.begin() + static_cast<ptrdiff_t>(lastEntry) + 1, entry);
    return;
  }
  lines.push_back("[" + section + "]");
  lines.push_back(entry);
}

std::vector<uint8_t> JoinLines(const TIniLines& lines) {
  std::vector<uint8_t> out;
  // Every line gets "\r\n", whatever the file used before, because SplitLines does not keep the
  // style.
  for (const std::string& line : lines) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

// An ini file's lines; a missing file has none.
std::string ReadIniLines(const std::string& path, TIniLines& lines) {
  lines.clear();
  // Not an error: IniValue then finds no key, and SetIniValue builds the file up from nothing.
  if (!FileExists(path)) return "";
  std::vector<uint8_t> bytes;
  std::string err = ReadWholeFile(path, bytes, kMaxIniBytes);
  if (err.empty()) lines = SplitLines(bytes);
  return err;
}

// ---- folders ----

// programDir + value as a folder; refuses values that leave programDir.
std::string ResolveJtFolder(const std::string& programDir, const std::string& key, std::string value,
                            std::string& folder) {
  // Done first, so that the tests and the splitting below have one separator to deal with.
  std::replace(value.begin(), value.end(), '\\', '/');
  const bool absolute = (!value.empty() && value.front() == '/') || (value.size() >= 2 && value[1] == ':');
  bool parent = false;
  // Each path part is compared as a whole, so "maps/../x" is refused while "a..b" passes. For the
  // last part find returns npos, which min turns into the length; start then passes the end and
  // the loop stops.
  for (size_t start = 0; start <= value.size();) {
    size_t end = std::min(value.find('/', start), value.size());
    parent = parent || value.compare(start, end - start, "..") == 0;
    start = end + 1;
  }
  if (absolute || parent)
    return Msg(TMsg::JtFolderOutside, {kJtIniName, Cp1251ToUtf8(value), key});
  // A plain joining of strings, so programDir must end with a separator. An empty value gives
  // programDir itself.
  folder = IncludeTrailingSeparator(programDir + Cp1251ToUtf8(value));
  return "";
}

std::string Padded(int32_t n, size_t digits) {
  std::string s = std::to_string(n);
  // Pads but never cuts: 7 with 4 digits gives "0007", 12345 stays "12345".
  if (s.size() < digits) s.insert(0, digits - s.size(), '0');
  return s;
}

// ---- the export's own files ----

// Work folders the export creates inside its target folders, and the files
// it writes into them. Only these files are ever moved or deleted; whatever
// was not moved is deleted when the object ends.
class TExportWork {
 public:
  TExportWork() = default;
  // Two copies would both delete the same files when they end, so copying is ruled out.
  TExportWork(const TExportWork&) = delete;
  TExportWork& operator=(const TExportWork&) = delete;
  ~TExportWork() { Discard(); }

  // Creates a new work folder ("tmp", else "tmp1", "tmp2", ...) in target
  // (created when missing); index names it in later calls.
  std::string Open(const std::string& target, size_t& index) {
    if (!ForceDirectories(target)) return Msg(TMsg::CannotCreateFolder, {target});
    for (int n = 0; n < 1000; ++n) {
      std::string path = target + (n == 0 ? std::string("tmp") : "tmp" + std::to_string(n)) + "/";
      std::error_code ec;
      // A name already in use is passed over, not shared, so Discard works in folders this object
      // created itself. A failed test counts as in use.
      if (fs::exists(fs::path(path), ec) || ec) continue;
      if (!fs::create_directory(fs::path(path), ec) || ec) return Msg(TMsg::CannotCreateFolder, {path});
      // The index stays valid until Discard empties folders_.
      index = folders_.size();
      folders_.push_back({target, path, {}});
      return "";
    }
    return Msg(TMsg::NoWorkFolderName, {target});
  }

  // The reference points into folders_, so do not keep it across a call of Open, which may move
  // the elements, or of MoveAll.
  const std::string& Path(size_t index) const { return folders_[index].Path; }

  // Writes a new file into a work folder. Nothing stands in place yet, so a
  // plain write will do; MoveAll makes the contents durable before placing.
  std::string Write(size_t index, const std::string& name, const std::vector<uint8_t>& bytes) {
    TFolder& folder = folders_[index];
    const std::string path = folder.Path + name;
    // The name is noted before the file is opened, so Discard also removes a half-written one. It
    // is noted once even when written twice, because MoveAll renames once per entry.
    if (std::find(folder.Files.begin(), folder.Files.end(), name) == folder.Files.end())
      folder.Files.push_back(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return Msg(TMsg::CannotWriteFile, {path});
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that it runs even after a short write. Its result
    // counts too, since buffered bytes may fail to reach the file until then.
    ok = std::fclose(f) == 0 && ok;
    return ok ? "" : Msg(TMsg::CannotWriteFile, {path});
  }

  // Flushes the written files to the disk, moves each into its target
  // folder, replacing a file of the same name, then removes the work folders.
  std::string MoveAll() {
    // All work folders are flushed before the first rename, so no target name is given to contents
    // still waiting in memory. syncfs covers the whole file system of the folder, which saves a
    // flush per file.
    for (TFolder& folder : folders_) {
      int fd = ::open(folder.Path.c_str(), O_RDONLY | O_DIRECTORY);
      bool synced = fd >= 0 && ::syncfs(fd) == 0;
      if (fd >= 0) ::close(fd);
      if (!synced) return Msg(TMsg::CannotFlushFolder, {folder.Path});
    }
    for (TFolder& folder : folders_) {
      // Folders go in the order they were opened and files in the order they were first written.
      // For an export that means sprites, "terrain.ini", the map and the minimap, so the map is
      // not placed before the sprites it names. When a move fails, the files already placed stay
      // there.
      while (!folder.Files.empty()) {
        const std::string& name = folder.Files.front();
        std::error_code ec;
        fs::rename(fs::path(folder.Path + name), fs::path(folder.Target + name), ec);
        if (ec) return Msg(TMsg::CannotMoveFile, {folder.Path + name, SystemErrorText(ec)});
        // name refers to this element, so the erase must follow its last use. What remains in the
        // list is what Discard has to delete.
        folder.Files.erase(folder.Files.begin());
      }
    }
    Discard();
    return "";
  }

 private:
  struct TFolder {
    std::string Target, Path;
    std::vector<std::string> Files;
  };
  void Discard() {
    for (TFolder& folder : folders_) {
      for (const std::string& name : folder.Files) DeleteFileIfExists(folder.Path + name);
      std::error_code ec;
      fs::remove(fs::path(folder.Path), ec);  // only when empty
    }
    // Makes a second call do nothing; the destructor calls Discard again after MoveAll has done
    // so.
    folders_.clear();
  }
  std::vector<TFolder> folders_;
};

// ---- stored sprite descriptions ----

// One ".sps" file as a cache entry: Offset 5 with its fields when it starts
// with the signature and holds every field, else Offset 0 and nothing else.
tcacheitem ReadStoredSprite(const std::string& path) {
  tcacheitem entry;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, kMaxSpriteFileBytes).empty()) return entry;
  TByteReader reader(bytes);
  // Returns false when the bytes run out before a zero, so a string that was cut off makes the
  // whole entry unusable.
  auto readString = [&reader](std::string& s) {
    s.clear();
    while (!reader.AtEnd()) {
      auto c = static_cast<char>(reader.ReadU8());
      if (c == '\0') return true;
      s.push_back(c);
    }
    return false;
  };
  std::string signature, tilesetName;
  if (!readString(signature) || signature != kSpriteSignature) return entry;
  tcacheitem read;
  TSpriteTile tile;
  read.Offset = static_cast<int32_t>(reader.Position());
  // The order of the reads must mirror SpriteDescriptionBytes: signature, key codes, tile, tileset
  // name, three option bytes.
  if (!reader.ReadBytes(read.Key.Codes, sizeof(read.Key.Codes)) || !reader.ReadBytes(&tile, sizeof(tile)) ||
      !readString(tilesetName))
    return entry;
  read.Tiles.push_back(tile);
  read.TilesetName = Cp1251ToUtf8(tilesetName);
  read.HighQualityGraphic = reader.ReadU8();
  read.WaterAnimation = reader.ReadU8();
  read.HighQualityAnimation = reader.ReadU8();
  // The option bytes are read without tests of their own; this one check catches a file that ends
  // among them.
  return reader.Failed() ? entry : read;
}

// Fills CacheItems from the "*.sps" files of the terrain folder; names gets
// the file names, entry by entry.
void ReadStoredSprites(TMapGenerator& gen, const std::string& terrain, std::vector<std::string>& names) {
  gen.CacheHigh = -1;
  gen.CacheItems.clear();
  gen.CacheLoaded = 0;
  names = ListFiles(terrain, "*.sps");
  // An unusable file gets an entry too, so the same index means the same file in CacheItems and in
  // names. ExportSprites and FindAutomaticWater rely on that.
  for (const std::string& name : names) gen.CacheItems.push_back(ReadStoredSprite(terrain + name));
  gen.CacheHigh = static_cast<int32_t>(gen.CacheItems.size()) - 1;
}

struct TJtOptions {
  bool HighQualityGraphic = false, WaterAnimation = false, HighQualityAnimation = false;
};

int32_t FindStoredSprite(const TMapGenerator& gen, const genmapitem& item, const std::string& tilesetName,
                         const TJtOptions& options) {
  for (size_t i = 0; i < gen.CacheItems.size(); ++i) {
    const tcacheitem& e = gen.CacheItems[i];
    // Offset 0 marks an unusable entry. The cheap comparisons come first and the pixels last.
    if (e.Offset == 0 || e.Tiles.empty() || e.TilesetName != tilesetName) continue;
    if (e.Tiles[0].Number != item.ClassMask.Number) continue;
    // The options belong to the match because they change the picture made from the same tile. The
    // stored bytes are compared with bools as numbers, so a byte other than 0 or 1 matches
    // nothing.
    if (e.HighQualityGraphic != options.HighQualityGraphic || e.WaterAnimation != options.WaterAnimation ||
        e.HighQualityAnimation != options.HighQualityAnimation)
      continue;
    if (std::memcmp(e.Key.Codes, item.Key.Codes, sizeof(e.Key.Codes)) != 0) continue;
    if (Tiles64Equal(&e.Tiles[0].Pixels[0][0], &item.ClassMask.Pixels[0][0])) return static_cast<int32_t>(i);
  }
  return -1;
}

std::vector<uint8_t> SpriteDescriptionBytes(const genmapitem& item, const std::string& tilesetName,
                                            const TJtOptions& options) {
  TByteWriter out;
  out.WriteBytes(kSpriteSignature, kSpriteSignatureBytes);
  out.WriteBytes(item.Key.Codes, sizeof(item.Key.Codes));
  // ClassMask is stored rather than Tile: WriteNewSprite may have replaced Tile by now, and
  // FindStoredSprite compares ClassMask in a later run.
  out.WriteBytes(&item.ClassMask, sizeof(item.ClassMask));
  out.WriteString(Utf8ToCp1251(tilesetName));
  // Ends the name for the string reader in ReadStoredSprite.
  out.WriteU8(0);
  out.WriteU8(options.HighQualityGraphic ? 1 : 0);
  out.WriteU8(options.WaterAnimation ? 1 : 0);
  out.WriteU8(options.HighQualityAnimation ? 1 : 0);
  return out.Take();
}

// ---- the steps ----

// The size questions; false when the second answer was chosen (or the
// question dismissed).
bool ConfirmMapSize(int32_t itemHigh, IQuestion* question) {
  // Without anyone to ask, the answer is yes. itemHigh is the last index, not a count: up to 500
  // passes unasked, 501 to 1000 gets the second question, 1001 and above the first.
  if (!question || itemHigh <= 500) return true;
  if (itemHigh > 1000)
    return question->Ask("Warning!\r\nMap file is VERY BIG. JT's KVO clone may crush when process it.(And this "
                         "mapgenerator too).Make sure to backup original game files!.\r\nI recommend you to "
                         "regenerate this map with decreased beachline quality.\r\n\r\nProceed creating map?",
                         {"Yes i want to make this map", "No.(Strongly recommended)"}) == 0;
  return question->Ask("Attention!\r\nMap file is big. JT's KVO clone may be unstable when process it. Make sure "
                       "to backup original game files!.\r\nProceed creating map?",
                       {"Yes make map", "No. Stop"}) == 0;
}

// Items and TileGrid as the export needs them.
std::string CheckCompiledMap(const TMapGenerator& gen) {
  if (gen.ItemHigh < 0 || static_cast<size_t>(gen.ItemHigh) >= gen.Items.size())
    return Msg(TMsg::JtNoCompiledMap);
  // The cast makes the product a size_t, so a large width and height do not overflow int.
  if (gen.TileGrid.size() != static_cast<size_t>(gen.Width) * gen.Height || gen.Width == 0)
    return Msg(TMsg::JtGridMismatch);
  // Tested once here so that JtMapBytes can use the cells as indexes into Items without checks.
  for (uint16_t index : gen.TileGrid)
    if (index > gen.ItemHigh) return Msg(TMsg::JtCellNamesNoTile, {index});
  return "";
}

bool IsAllWater(const genmapitem& item) { return item.ClassMask.Content == 1; }

// The water entry of automatic water: the first all-water item; else a
// stored all-water description of the tileset, else "water_blue", both with
// index ItemHigh + 1.
void FindAutomaticWater(const TMapGenerator& gen, const std::vector<tcacheitem>& stored,
                        const std::vector<std::string>& storedNames, const std::string& tilesetName,
                        int32_t& waterIndex, std::string& waterName) {
  for (int32_t i = 0; i <= gen.ItemHigh; ++i)
    if (IsAllWater(gen.Items[i])) {
      waterIndex = i;
      // The names must be set by now, so this runs after ExportSprites.
      waterName = gen.Items[i].SpriteName;
      return;
    }
  // An index past the last item tells JtMapBytes that the water still needs an entry of its own.
  waterIndex = gen.ItemHigh + 1;
  waterName = "water_blue";
  for (size_t i = 0; i < stored.size(); ++i)
    if (stored[i].Offset != 0 && !stored[i].Tiles.empty() && stored[i].Tiles[0].Content == 1 &&
        stored[i].TilesetName == tilesetName) {
      waterName = ChangeFileExt(storedNames[i], "");
      return;
    }
}

void WriteNamedEntry(TByteWriter& out, int32_t index, const std::string& name) {
  out.WriteI32(index);
  out.WriteString(Utf8ToCp1251(name));
  out.WriteU8(0);
}

std::vector<uint8_t> JtMapBytes(const TMapGenerator& gen, uint8_t waterVariant, int32_t waterIndex,
                                const std::string& waterName) {
  const bool automatic = waterVariant == kJtAutomaticWater;
  TByteWriter out;
  // The layout is signature, width, water index, one number per cell, then the named entries.
  // Neither the height nor a count of entries is written.
  out.WriteString(kJtMapSignature);
  out.WriteI32(gen.Width);
  out.WriteI32(waterIndex);
  // With a fixed variant the item numbers move up by 100 to make room for the variant's own low
  // number. For variant 2, a cell of item 7 is written as 107 and an all-water cell as 2; with
  // automatic water item 7 stays 7.
  for (uint16_t index : gen.TileGrid)
    out.WriteI32(automatic ? index : IsAllWater(gen.Items[index]) ? waterVariant : index + 100);
  // The entries need the same numbering as the cells. With a fixed variant the all-water items are
  // left out, since their cells point to the variant's entry.
  for (int32_t i = 0; i <= gen.ItemHigh; ++i)
    if (automatic || !IsAllWater(gen.Items[i])) WriteNamedEntry(out, automatic ? i : i + 100, gen.Items[i].SpriteName);
  // With automatic water this entry is needed when no item is all water; otherwise the loop above
  // has already written it.
  if (!automatic || waterIndex > gen.ItemHigh) WriteNamedEntry(out, waterIndex, waterName);
  return out.Take();
}

std::string FixedWaterName(uint8_t variant) {
  // Any variant other than 1 and 2 falls back to "water_blue".
  return variant == 1 ? "water_lblue" : variant == 2 ? "water_brown" : "water_blue";
}

void ShowItemProgress(IProgress* progress, int32_t i, int32_t itemHigh) {
  if (!progress) return;
  // A map with a single item has itemHigh 0 and would divide by zero. Otherwise item 2 of itemHigh
  // 3 shows 66.
  int p = itemHigh == 0 ? 100 : static_cast<int>(std::trunc(static_cast<double>(i) / itemHigh * 100.0));
  progress->SetCaption("Saving JT..." + std::to_string(p) + " %");
  progress->ProcessMessages();
}

// Everything of one export run.
struct TJtRun {
  // ExportJtMap fills this struct by position, so a change in the order of the fields must be made
  // there as well. The three references must outlive the run.
  TMapGenerator& Gen;
  const TTileset& Tileset;
  TSpriteGenerator& Sprites;
  TJtOptions Options;
  TJtFolders Folders;
  // Owned by the run, so every early return of ExportJtMap cleans up the work folders through its
  // destructor.
  TExportWork Work;
  size_t TerrainWork = 0, MapsWork = 0;
  std::vector<std::string> StoredNames;
  int32_t Counter = 0;
};

std::string NextSpriteName(TJtRun& run, std::string& name) {
  const std::string& work = run.Work.Path(run.TerrainWork);
  // Counter lives in the run, so a number once tried is not tried again. Either extension in
  // either folder blocks a number: with just "Qlrn0001.sps" present, the first name is "Qlrn0002".
  while (run.Counter < kMaxSpriteNumber) {
    name = "Qlrn" + Padded(++run.Counter, 4);
    bool taken = false;
    for (const std::string& folder : {run.Folders.Terrain, work})
      for (const char* ext : {".pcx", ".sps"}) taken = taken || FileExists(folder + name + ext);
    if (!taken) return "";
  }
  return Msg(TMsg::JtNoSpriteName, {run.Folders.Terrain});
}

// Steps d to g for a new sprite: the picture and the description.
std::string WriteNewSprite(TJtRun& run, genmapitem& item, const std::string& name, IProgress* progress) {
  TSpriteGenerator& sg = run.Sprites;
  GenSetSprite(sg, item.Tile);
  // The sprite generator is shared by all items, and the item before may have left entry 10
  // magenta, so the palette is set afresh each time.
  sg.Palette = run.Tileset.Palette;
  const uint8_t content = item.ClassMask.Content;
  if (!run.Options.HighQualityGraphic && content >= 2) {
    TSpriteTile overlay = item.Tile;
    ComposeTile(run.Tileset, item.ClassMask, 1, 10, overlay);
    item.Tile = overlay;
    // The sprite generator was given the old tile above, so the composed one has to be set again
    // before the picture is written.
    GenSetSprite(sg, item.Tile);
    sg.Palette[10] = MakeRGBQuad(255, 0, 255);
  }
  // With high quality graphics, Content 1 and up can become a strip; without, just Content 1,
  // because higher values were composed as overlays above. An animated tile with Content 3 gives a
  // strip in the first case and a single picture in the second.
  const bool strip = item.ClassMask.Animate == 1 && run.Options.WaterAnimation &&
                     (run.Options.HighQualityGraphic ? content >= 1 : content == 1);
  TByteWriter picture;
  if (strip)
    WriteWaterStripPcx(sg, picture, 2, run.Options.HighQualityAnimation);
  else
    WriteTilePcx(sg, picture, 2);
  std::string err = run.Work.Write(run.TerrainWork, name + ".pcx", picture.Bytes());
  if (progress) progress->ProcessMessages();
  // Written after the picture and skipped when that failed, so MoveAll also places a description
  // after its picture.
  if (err.empty())
    err = run.Work.Write(run.TerrainWork, name + ".sps", SpriteDescriptionBytes(item, run.Tileset.Name, run.Options));
  return err;
}

void AddTerrainSection(TIniLines& ini, const genmapitem& item, const std::string& name) {
  // The section has the sprite's name. This call creates it if needed, and the next ones add their
  // lines to it.
  SetIniValue(ini, name, "file", name + ".pcx");
  if (item.Kind == 1) SetIniValue(ini, name, "water", "1");
  if (item.Kind == 2) SetIniValue(ini, name, "coast", "1");
  if (item.ClassMask.Content >= 2) SetIniValue(ini, name, "overlay", "1");
}

// Steps 4 to 7: stored descriptions, new sprites and "terrain.ini".
std::string ExportSprites(TJtRun& run, IProgress* progress) {
  std::string err = run.Work.Open(run.Folders.Terrain, run.TerrainWork);
  TIniLines ini;
  if (err.empty()) err = ReadIniLines(run.Folders.Terrain + kTerrainIniName, ini);
  if (!err.empty()) return err;
  // Must precede the loop, because FindStoredSprite searches the entries loaded here. Sprites
  // written during this run are not added to them.
  ReadStoredSprites(run.Gen, run.Folders.Terrain, run.StoredNames);
  for (int32_t i = 0; i <= run.Gen.ItemHigh; ++i) {
    ShowItemProgress(progress, i, run.Gen.ItemHigh);
    genmapitem& item = run.Gen.Items[i];
    int32_t stored = FindStoredSprite(run.Gen, item, run.Tileset.Name, run.Options);
    // A reused sprite takes its name from the description file and causes no new picture and no
    // change to the ini lines.
    if (stored >= 0) {
      item.SpriteName = ChangeFileExt(run.StoredNames[stored], "");
      continue;
    }
    std::string name;
    err = NextSpriteName(run, name);
    if (err.empty()) err = WriteNewSprite(run, item, name, progress);
    if (!err.empty()) return err;
    AddTerrainSection(ini, item, name);
    item.SpriteName = name;
  }
  // The ini lines stay in memory until all sprites are written, and the file in the terrain folder
  // stays as it was until MoveAll.
  return run.Work.Write(run.TerrainWork, kTerrainIniName, JoinLines(ini));
}

// Steps 7 to 10: the map file and its minimap.
std::string ExportMapFiles(TJtRun& run, const TKvoMap& map, const std::string& mapName, uint8_t waterVariant) {
  std::string err = run.Work.Open(run.Folders.Maps, run.MapsWork);
  if (!err.empty()) return err;
  // A fixed variant is its own water index. For automatic water both values are replaced below,
  // from the names and stored entries that ExportSprites left in the run.
  int32_t waterIndex = waterVariant;
  std::string waterName = FixedWaterName(waterVariant);
  if (waterVariant == kJtAutomaticWater)
    FindAutomaticWater(run.Gen, run.Gen.CacheItems, run.StoredNames, run.Tileset.Name, waterIndex, waterName);
  err = run.Work.Write(run.MapsWork, mapName + ".map", JtMapBytes(run.Gen, waterVariant, waterIndex, waterName));
  if (!err.empty()) return err;
  TByteWriter minimap;
  MinimapToBMP(map, minimap);
  return run.Work.Write(run.MapsWork, mapName + ".bmp", minimap.Bytes());
}

}  // namespace

std::string ReadJtFolders(const std::string& programDir, TJtFolders& folders) {
  TIniLines ini;
  std::string err = ReadIniLines(programDir + kJtIniName, ini);
  // Filled separately, so the caller's folders keep their old values when either one is refused.
  TJtFolders read;
  if (err.empty()) err = ResolveJtFolder(programDir, "terrain", IniValue(ini, "kvo", "terrain"), read.Terrain);
  if (err.empty()) err = ResolveJtFolder(programDir, "maps", IniValue(ini, "kvo", "maps"), read.Maps);
  if (err.empty()) folders = read;
  return err;
}

std::string FindFreeJtMapName(const std::string& programDir, std::string& name) {
  name.clear();
  TJtFolders folders;
  std::string err = ReadJtFolders(programDir, folders);
  if (!err.empty()) return err;
  // Tries "random_00", "random_01" and so on, growing to three digits at "random_100". Just the
  // ".map" file decides whether a name is free, and name stays empty on failure.
  for (int32_t i = 0; i <= kMaxMapNameNumber; ++i) {
    std::string candidate = "random_" + Padded(i, 2);
    if (!FileExists(folders.Maps + candidate + ".map")) {
      name = candidate;
      return "";
    }
  }
  return Msg(TMsg::JtNoFreeMapName, {folders.Maps});
}

TJtExportResult ExportJtMap(TMapGenerator& gen, const TJtExportContext& ctx, IProgress* progress,
                            const std::string& mapName, bool hqGraphic, bool waterAnimation, bool hqAnimation,
                            uint8_t waterVariant) {
  auto failed = [](std::string message) { return TJtExportResult{TRunStatus::Failed, std::move(message)}; };
  const TTileset* ts = ctx.Tilesets ? ctx.Tilesets->Current : nullptr;
  if (!ts) return {TRunStatus::NothingToDo, kNoCurrentTileset};
  if (!ctx.SpriteGenerator || !ctx.Map) return failed(Msg(TMsg::JtNoGeneratorOrMap));
  // The name is joined to folder paths, so a separator in it would lead to another folder.
  if (mapName.empty() || mapName.find_first_of("/\\") != std::string::npos)
    return failed(Msg(TMsg::JtMapNameNotFileName, {mapName}));
  std::string err = CheckCompiledMap(gen);
  if (!err.empty()) return failed(err);
  // Asked after the checks, which make ItemHigh meaningful, and before any file is written, so a
  // refusal leaves the disk as it was.
  if (!ConfirmMapSize(gen.ItemHigh, ctx.Question)) return {TRunStatus::NothingToDo, Msg(TMsg::JtDeclined)};

  TJtRun run{gen, *ts, *ctx.SpriteGenerator, {hqGraphic, waterAnimation, hqAnimation}, {}, {}, 0, 0, {}, 0};
  err = ReadJtFolders(ctx.ProgramDir, run.Folders);
  if (!err.empty()) return failed(err);
  run.Sprites.Palette = ts->Palette;
  if (progress) progress->SetCaption("Saving JT...");

  // Each step runs only if the one before succeeded. Until MoveAll the new files exist in the work
  // folders alone, so an earlier failure replaces no file of the game.
  err = ExportSprites(run, progress);
  if (err.empty()) err = ExportMapFiles(run, *ctx.Map, mapName, waterVariant);
  if (err.empty()) err = run.Work.MoveAll();
  if (!err.empty()) return failed(err);
  return {};
}
