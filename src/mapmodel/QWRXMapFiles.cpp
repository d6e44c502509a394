// WRX files: an optional game-map image, then typed blocks.
//
// Every block is a type byte, a u32 length L of the bytes that follow the
// length field, and L bytes. A file with an image takes its map and tiles
// from the image; a file without one carries each map as blocks 30 (minimap),
// 10/11/12 (cells) and 51 (palette), followed by blocks 40 (tile pixels) and
// 20 (pass types) for the tile table.
#include <algorithm>
#include <cstring>

#include "mapmodel/QWRXMap.h"
#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"

std::string AttachmentListName(std::string_view storedCp1251) {
  std::string name = ExtractFileName(Cp1251ToUtf8(storedCp1251));
  name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
  if (name.empty() || name == "." || name == "..") name = "attachment";
  return name;
}

namespace {

constexpr uint8_t kSignature[3] = {'W', 'R', 'X'};
constexpr int32_t kTilesPerBlock = 4096;  // entries of one tile or pass block
constexpr const char* kNoGameMap =
    "SaveWRXtoFile: No ready KVO map data. Saving as non playable KVO map format";

// ---- writing ----

// Writes a block: type, length, body. Returns false when the body does not
// fit a 32-bit length.
bool PutBlock(TByteWriter& w, uint8_t type, const std::vector<uint8_t>& body) {
  if (body.size() > UINT32_MAX) return false;
  w.WriteU8(type);
  w.WriteU32(static_cast<uint32_t>(body.size()));
  w.WriteBytes(body.data(), body.size());
  return true;
}

void PutText(TByteWriter& w, const std::string& utf8) {
  const std::string text = Utf8ToCp1251(utf8);
  w.WriteU32(static_cast<uint32_t>(text.size()));
  w.WriteString(text);
}

// The block type that holds every value of rows.
uint8_t CellBlockType(const TCellRows& rows) {
  int64_t low = 0, high = 0;
  for (int32_t v : rows.Cells()) {
    low = std::min<int64_t>(low, v);
    high = std::max<int64_t>(high, v);
  }
  if (low < 0 || high > 65534) return kWrxCells32;
  return high <= 255 ? kWrxCells8 : kWrxCells16;
}

std::vector<uint8_t> MinimapBody(const TWRXMapData& d) {
  TByteWriter w;
  const TByteGrid* g = d.Minimap.get();
  const uint16_t gw = g ? g->Width : d.Width, gh = g ? g->Height : d.Height;
  w.WriteU16(gw);
  w.WriteU16(gh);
  for (uint16_t y = 0; y < gh; ++y)
    for (uint16_t x = 0; x < gw; ++x)
      w.WriteU8(g && y < g->Cells.size() && x < g->Cells.Columns() ? g->Cells[y][x] : 0);
  return w.Take();
}

std::vector<uint8_t> CellsBody(const TWRXMapData& d, uint8_t& type) {
  static const TCellRows kNoRows;
  const TCellRows& rows = d.Cells ? *d.Cells : kNoRows;
  type = CellBlockType(rows);
  TByteWriter w;
  w.WriteU16(d.Width);
  w.WriteU16(d.Height);
  for (uint16_t y = 0; y < d.Height; ++y)
    for (uint16_t x = 0; x < d.Width; ++x) {
      int32_t v = y < rows.size() && x < rows.Columns() ? rows[y][x] : 0;
      if (type == kWrxCells8) w.WriteU8(static_cast<uint8_t>(v));
      else if (type == kWrxCells16) w.WriteU16(static_cast<uint16_t>(v));
      else w.WriteI32(v);
    }
  return w.Take();
}

std::vector<uint8_t> PaletteBody(const TQuadPalette& pal) {
  std::vector<uint8_t> body(768);
  for (int i = 0; i < 256; ++i) {
    body[3 * i] = pal.Entries[i].Red;
    body[3 * i + 1] = pal.Entries[i].Green;
    body[3 * i + 2] = pal.Entries[i].Blue;
  }
  return body;
}

// The 'd' block: map index, name, description, the three indexes (255 is
// written as the map's own index).
std::vector<uint8_t> DescriptionBody(const TWRXMapData& d, uint8_t index) {
  TByteWriter w;
  w.WriteU8(index);
  PutText(w, d.Name);
  PutText(w, d.Description);
  w.WriteU8(d.CellsFrom == kOwnIndex ? index : d.CellsFrom);
  w.WriteU8(d.MinimapFrom == kOwnIndex ? index : d.MinimapFrom);
  w.WriteU8(d.TilesetIndex == kOwnIndex ? index : d.TilesetIndex);
  return w.Take();
}

// The highest tile index the tables of root and its first map hold.
int32_t HighestTileIndex(const TWRXMap& root) {
  int32_t high = root.TileHigh;
  if (!root.Children.empty()) high = std::max(high, root.Children[0]->TileHigh);
  return high;
}

// Blocks 40 and 20 for tiles 0..high as the first map sees them (descriptions
// rendered where a tileset allows; a tile without pixels is black).
bool PutTileBlocks(TByteWriter& w, TWRXMap& root, int32_t high) {
  TWRXMap& viewer = root.Children.empty() ? root : *root.Children[0];
  for (int32_t first = 0; first <= high; first += kTilesPerBlock) {
    const int32_t n = std::min(kTilesPerBlock, high - first + 1);
    TByteWriter pixels, passes;
    for (TByteWriter* b : {&pixels, &passes}) {
      b->WriteU16(static_cast<uint16_t>(n - 1));
      b->WriteI32(first);
    }
    pixels.Reserve(6 + static_cast<size_t>(n) * kTilePixels);
    static const uint8_t kBlack[kTilePixels] = {};
    for (int32_t i = first; i < first + n; ++i) {
      const TWRXTile* rec = GetWRXTile(viewer, i, kRenderMissingTile);
      pixels.WriteBytes(rec && rec->Tile64 ? &rec->Tile64->Pixels[0][0] : kBlack, kTilePixels);
      passes.WriteU8(rec ? rec->Pass : 0);
    }
    if (!PutBlock(w, kWrxTiles, pixels.Bytes()) || !PutBlock(w, kWrxPass, passes.Bytes())) return false;
  }
  return true;
}

// The contents of an attachment: from the WRX file it was read from, or from
// the disk file it names. False when they are no longer there.
bool AttachmentContents(const TAttFList& a, std::vector<uint8_t>& out) {
  if (a.SourceFile) {
    FILE* f = std::fopen(a.SourceFile->c_str(), "rb");
    if (!f) return false;
    bool ok = FileSize(*a.SourceFile) >= static_cast<int64_t>(a.Offset + a.Size);
    if (ok) {
      out.resize(a.Size);
      ok = std::fseek(f, static_cast<long>(a.Offset), SEEK_SET) == 0 &&
           std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
  }
  return FileExists(a.FileName) && ReadWholeFile(a.FileName, out, UINT32_MAX).empty();
}

bool PutAttachment(TByteWriter& w, const TAttFList& a) {
  std::vector<uint8_t> contents;
  if (!AttachmentContents(a, contents)) return true;  // a file that is gone is left out
  TByteWriter body;
  PutText(body, a.Text);
  PutText(body, ExtractFileName(a.FileName));
  body.WriteU32(static_cast<uint32_t>(contents.size()));
  body.WriteBytes(contents.data(), contents.size());
  return PutBlock(w, kWrxAttachment, body.Bytes());
}

// ---- reading ----

// Limits of what one file may hold: maps are named by u8 indexes (255 means
// "its own"), and no game map holds more than 65,536 tiles.
constexpr size_t kMaxWrxMaps = 255;
constexpr size_t kMaxWrxTiles = 65536;

class TWrxParser {
 public:
  TWrxParser(TWRXMap& tree, std::span<const uint8_t> bytes, const std::string& dir, const std::string& name)
      : tree_(tree), bytes_(bytes), source_(std::make_shared<const std::string>(dir + name)), name_(name) {}

  std::string Parse() {
    if (bytes_.size() < 5) return Msg(TMsg::NotMapFileShort, {name_});
    if (bytes_[2] != 'X') return ParseImage(bytes_, nullptr);
    size_t start = 5;
    if (bytes_[3] != 0) {
      TWrlLayout layout;
      if (std::string why = ChooseWrlLayout(bytes_, layout); !why.empty()) return Damaged(why);
      std::string err = ParseImage(bytes_.first(layout.ImageSize()), &layout);
      if (!err.empty()) return err;
      start = layout.ImageSize();
    }
    return ParseBlocks(start);
  }

  // "" or why the blocks stopped at the end of the file before an end block
  // (WrxCutNote).
  const std::string& Warning() const { return warning_; }

 private:
  std::string Damaged(const std::string& why) const { return Msg(TMsg::WrxDamaged, {name_, why}); }

  TWRXMap& Child(size_t index) {
    while (tree_.Children.size() <= index) AddChildMap(tree_);
    return *tree_.Children[index];
  }

  // A game-map image into child 0 and the root's tile table; layout: the
  // image's layout at the start of a WRX file, null for a plain game map.
  std::string ParseImage(std::span<const uint8_t> image, const TWrlLayout* layout) {
    const bool inWrx = layout != nullptr;
    TKvoMap gm;
    std::string err = layout ? LoadWRLImage(gm, image, *layout, name_) : LoadWRLFromBytes(gm, image, name_);
    if (!err.empty()) return err;
    TWRXMapData& d = GetMapData(Child(0));
    const uint16_t w = std::min<uint16_t>(gm.Width, kMapSize), h = std::min<uint16_t>(gm.Height, kMapSize);
    SetCellsSize(d, w, h);
    d.Minimap = NewByteGrid();
    SetGridSize(*d.Minimap, w, h);
    for (uint16_t y = 0; y < h; ++y)
      for (uint16_t x = 0; x < w; ++x) {
        (*d.Cells)[y][x] = gm.Cell(x, y);
        d.Minimap->Cells[y][x] = gm.Minimap[static_cast<size_t>(y) * kMapSize + x];
      }
    d.RGBPalette = NewRGBPalette();
    for (int i = 0; i < 256; ++i) {
      d.RGBPalette->Entries[i][0] = gm.Palette[i].Red;
      d.RGBPalette->Entries[i][1] = gm.Palette[i].Green;
      d.RGBPalette->Entries[i][2] = gm.Palette[i].Blue;
    }
    d.Palette = NewQuadPalette();
    for (int i = 0; i < 256; ++i) {
      const uint8_t* rgb = d.RGBPalette->Entries[i];
      d.Palette->Entries[i] = MakeRGBQuad(rgb[0], rgb[1], rgb[2]);
    }
    d.RGBPalette.reset();
    tree_.Tiles.clear();
    tree_.Tiles.resize(gm.SpriteCount);
    for (size_t i = 0; i < gm.SpriteCount; ++i) {
      TWRXTile& rec = tree_.Tiles[i];
      rec.Tile64 = NewTile64();
      std::memcpy(rec.Tile64->Pixels, gm.Sprites[i].Pixels, kTilePixels);
      rec.Pass = gm.PassTable[i];
    }
    tree_.TileHigh = static_cast<int32_t>(gm.SpriteCount) - 1;
    if (inWrx) tree_.Blocks.emplace_back(kWrxImage, 0, 5, nullptr, 1);
    hasImage_ = true;
    return "";
  }

  // Room for the records of every attachment and recorded block ahead, so
  // a file of many small blocks is not held in vectors twice their size.
  void ReserveRecords(size_t pos) {
    size_t attachments = 0, recorded = 0;
    while (pos < bytes_.size() && bytes_.size() - pos >= 5) {
      const uint8_t type = bytes_[pos];
      const size_t length = GetU32(bytes_.data() + pos + 1);
      if (type == kWrxEnd || length > bytes_.size() - pos - 5) break;
      attachments += type == kWrxAttachment;
      recorded += type == kWrxAttachment || type == kWrxComment || type == kWrxDescription;
      pos += 5 + length;
    }
    tree_.Attachments.reserve(tree_.Attachments.size() + attachments);
    tree_.Blocks.reserve(tree_.Blocks.size() + recorded);
  }

  // The blocks from pos on, up to the end block. A file that ends before it
  // keeps the blocks read whole; a block the file ends inside is dropped.
  std::string ParseBlocks(size_t pos) {
    ReserveRecords(pos);
    while (pos < bytes_.size()) {
      const uint8_t type = bytes_[pos];
      const size_t body = pos + kWrxBlockHeaderBytes;
      if (body > bytes_.size()) break;
      const uint32_t length = GetU32(bytes_.data() + pos + 1);
      if (length > bytes_.size() - body) break;
      if (type == kWrxEnd) return "";
      TByteReader r(bytes_.data() + body, length);
      std::string err = ParseBlock(type, r, pos, body);
      if (!err.empty()) return Damaged(Msg(TMsg::WrxBlockDamaged, {type, pos, err}));
      pos = body + length;
    }
    warning_ = WrxCutNote(name_, bytes_.size(), pos);
    return "";
  }

  std::string ParseBlock(uint8_t type, TByteReader& r, size_t pos, size_t body) {
    switch (type) {
      case kWrxComment: {
        if (!tree_.Comment.empty()) tree_.Comment += "\r\n";
        tree_.Comment += Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(r.Data()), r.Size()));
        Record(type, pos);
        return "";
      }
      case kWrxAttachment: return ParseAttachment(r, pos, body);
      case kWrxDescription: return ParseDescription(r, pos);
      default: break;
    }
    if (hasImage_) return "";  // the image holds the map and its tiles
    switch (type) {
      case kWrxCells8: return ParseCells(r, 1);
      case kWrxCells16: return ParseCells(r, 2);
      case kWrxCells32: return ParseCells(r, 4);
      case kWrxMinimap: return ParseMinimap(r);
      case kWrxPaletteRGB: return ParsePalette(r);
      case kWrxTiles: return ParseTileRange(r, kTilePixels);
      case kWrxPass: return ParseTileRange(r, 1);
      default: return "";  // a block of another kind: skipped
    }
  }

  void Record(uint8_t type, size_t pos) { tree_.Blocks.emplace_back(type, 0, static_cast<int64_t>(pos + 1), nullptr, 1); }

  // A u32 length and that many bytes of code page 1251 text, as they stand.
  static bool ReadStored(TByteReader& r, std::string_view& out) {
    const uint32_t n = r.ReadU32();
    if (r.Failed() || !r.Has(n)) return false;
    auto s = r.Take(n);
    out = std::string_view(reinterpret_cast<const char*>(s.data()), s.size());
    return true;
  }
  // The same, in UTF-8.
  static bool ReadText(TByteReader& r, std::string& out) {
    std::string_view stored;
    if (!ReadStored(r, stored)) return false;
    out = Cp1251ToUtf8(stored);
    return true;
  }

  std::string ParseAttachment(TByteReader& r, size_t pos, size_t body) {
    TAttFList a;
    std::string_view stored;
    if (!ReadText(r, a.Text) || !ReadStored(r, stored)) return Msg(TMsg::WrxTextsLongerThanBlock);
    const uint32_t size = r.ReadU32();
    if (r.Failed() || !r.Has(size)) return Msg(TMsg::WrxAttachedLongerThanBlock);
    a.FileName = AttachmentListName(stored);
    a.SourceFile = source_;
    a.Offset = body + r.Position();
    a.Size = size;
    tree_.HasAttachments = 1;
    tree_.Attachments.push_back(std::move(a));
    Record(kWrxAttachment, pos);
    return "";
  }

  std::string ParseDescription(TByteReader& r, size_t pos) {
    const uint8_t index = r.ReadU8();
    std::string mapName, description;
    if (r.Failed() || !ReadText(r, mapName) || !ReadText(r, description)) return Msg(TMsg::WrxTextsLongerThanBlock);
    const uint8_t cellsFrom = r.ReadU8(), minimapFrom = r.ReadU8(), tileset = r.ReadU8();
    if (r.Failed()) return Msg(TMsg::WrxBlockTooShort);
    const size_t own = index < tree_.Children.size() ? index : tree_.Children.size();
    if (own >= kMaxWrxMaps) return Msg(TMsg::WrxTooManyMaps);
    TWRXMapData& d = GetMapData(Child(own));
    d.Name = mapName;
    d.Description = description;
    if (cellsFrom != index && cellsFrom < tree_.Children.size() && cellsFrom != own) {
      TWRXMap& from = *tree_.Children[cellsFrom];
      if (from.MapData && from.MapData->Cells) {
        d.Cells = from.MapData->Cells;
        d.Width = from.MapData->Width;
        d.Height = from.MapData->Height;
        d.CellsFrom = cellsFrom;
      }
    }
    if (minimapFrom != index && minimapFrom < tree_.Children.size() && minimapFrom != own) {
      TWRXMap& from = *tree_.Children[minimapFrom];
      if (from.MapData) {
        d.Minimap = from.MapData->Minimap;
        d.MinimapPictures = from.MapData->MinimapPictures;
        d.MinimapFrom = minimapFrom;
      }
    }
    d.TilesetIndex = tileset;
    Record(kWrxDescription, pos);
    return "";
  }

  // Reads w, h and checks that the block holds exactly w * h entries of size bytes.
  static bool ReadGridSize(TByteReader& r, size_t size, uint16_t& w, uint16_t& h) {
    w = r.ReadU16();
    h = r.ReadU16();
    return !r.Failed() && r.Remaining() == static_cast<size_t>(w) * h * size;
  }

  // The rows a grid of w x h is given: none when it has no columns (it then
  // counts as a map without cells, whatever its height says).
  static uint16_t RowsHeld(uint16_t w, uint16_t h) { return w == 0 ? 0 : h; }

  std::string ParseCells(TByteReader& r, size_t size) {
    uint16_t w, h;
    if (!ReadGridSize(r, size, w, h)) return Msg(TMsg::WrxGridLength);
    if (cellMaps_ >= kMaxWrxMaps) return Msg(TMsg::WrxTooManyMaps);
    TWRXMapData& d = GetMapData(Child(cellMaps_++));
    SetCellsSize(d, w, RowsHeld(w, h));
    d.Height = h;
    d.CellsFrom = kOwnIndex;
    for (int32_t& v : d.Cells->Cells()) v = size == 1 ? r.ReadU8() : size == 2 ? r.ReadU16() : r.ReadI32();
    return "";
  }

  std::string ParseMinimap(TByteReader& r) {
    uint16_t w, h;
    if (!ReadGridSize(r, 1, w, h)) return Msg(TMsg::WrxGridLength);
    if (cellMaps_ >= kMaxWrxMaps) return Msg(TMsg::WrxTooManyMaps);
    TWRXMapData& d = GetMapData(Child(cellMaps_));
    d.Minimap = NewByteGrid();
    d.MinimapFrom = kOwnIndex;
    SetGridSize(*d.Minimap, w, RowsHeld(w, h));
    d.Minimap->Height = h;
    std::span<uint8_t> cells = d.Minimap->Cells.Cells();
    r.ReadBytes(cells.data(), cells.size());
    return "";
  }

  std::string ParsePalette(TByteReader& r) {
    if (r.Size() != 768) return Msg(TMsg::WrxPaletteLength);
    TWRXMapData& d = GetMapData(Child(cellMaps_ ? cellMaps_ - 1 : 0));
    d.Palette = NewQuadPalette();
    for (int i = 0; i < 256; ++i) {
      const uint8_t red = r.ReadU8(), green = r.ReadU8(), blue = r.ReadU8();
      d.Palette->Entries[i] = MakeRGBQuad(red, green, blue);
    }
    return "";
  }

  // Blocks 40 (size 4096: tile pixels) and 20 (size 1: pass types): entries
  // first .. first + n of the root table; a negative first appends.
  std::string ParseTileRange(TByteReader& r, size_t size) {
    const uint32_t count = r.ReadU16() + 1u;
    int32_t first = r.ReadI32();
    if (r.Failed() || r.Remaining() != count * size) return Msg(TMsg::WrxEntryCount);
    if (first < 0) first = tree_.TileHigh + 1;
    if (first > tree_.TileHigh + 1) return Msg(TMsg::WrxTilesPastEnd);
    if (static_cast<size_t>(first) + count > kMaxWrxTiles) return Msg(TMsg::WrxTooManyTiles);
    SetWRXTileHigh(tree_, first + static_cast<int32_t>(count) - 1);
    for (uint32_t i = 0; i < count; ++i) {
      TWRXTile& rec = tree_.Tiles[first + i];
      if (size == 1) {
        rec.Pass = r.ReadU8();
      } else {
        if (!rec.Tile64) rec.Tile64 = NewTile64();
        r.ReadBytes(rec.Tile64->Pixels, kTilePixels);
      }
    }
    return "";
  }

  TWRXMap& tree_;
  std::span<const uint8_t> bytes_;
  std::shared_ptr<const std::string> source_;  // the file the attachments' contents stay in
  std::string name_;
  std::string warning_;
  bool hasImage_ = false;
  size_t cellMaps_ = 0;  // cell blocks read so far: the index of the map the next one belongs to
};

}  // namespace

PByteStream SerialiseMapBlock(const TWRXMap& child, uint8_t which) {
  if (!child.MapData) return nullptr;
  uint8_t type = kWrxMinimap;
  std::vector<uint8_t> body = which == kWrxMinimap ? MinimapBody(*child.MapData) : CellsBody(*child.MapData, type);
  TByteWriter w;
  if (!PutBlock(w, type, body)) return nullptr;
  return std::make_shared<TByteStream>(w.Take());
}

std::string MakeWRXImage(TWRXMap& node, std::vector<uint8_t>& out, IMessageSink* messages) {
  TByteWriter w;
  TWRXMap* first = node.Children.empty() ? nullptr : node.Children[0].get();
  bool image = false;
  if (node.Playable) {
    std::string why;
    PKvoMap gm = first ? BuildKvoMap(*first, node.Compact != 0, &why) : nullptr;
    if (gm) {
      node.GameMap = gm;
      if (std::string failed = SaveWRL(*gm, "", "", &w, true); !failed.empty()) return failed;
      image = true;
    } else if (messages) {
      if (!why.empty()) messages->ShowMessage(why);
      messages->ShowMessage(kNoGameMap);
    }
  }
  if (!image) {
    w.WriteBytes(kSignature, 3);
    w.WriteU8(0);
    w.WriteU8(0);
  }
  // Name and description: the root's, or else the first map's.
  const TWRXMapData* names = node.MapData.get();
  if ((!names || (names->Name.empty() && names->Description.empty())) && first) names = first->MapData.get();
  if (names && (!names->Name.empty() || !names->Description.empty()))
    PutBlock(w, kWrxDescription, DescriptionBody(*names, 0));
  const std::string tooLarge = Msg(TMsg::WrxMapTooLarge);
  if (node.Compact || !image) {
    for (auto& child : node.Children) {
      if (!child->MapData) continue;
      PByteStream minimap = SerialiseMapBlock(*child, kWrxMinimap), cells = SerialiseMapBlock(*child, kWrxCells8);
      if (!minimap || !cells) return tooLarge;
      w.WriteBytes(*minimap);
      w.WriteBytes(*cells);
      if (!image && child->MapData->Palette) PutBlock(w, kWrxPaletteRGB, PaletteBody(*child->MapData->Palette));
    }
    if (!image && first) {
      const int32_t high = HighestTileIndex(node);
      const TWRXMap& viewer = node.Children.empty() ? node : *node.Children[0];
      if (const int32_t missing = TilesWithoutPicture(viewer, high); missing > kMaxTilesWithoutPicture)
        return Msg(TMsg::WrxTilesMissing, {missing, high + 1});
      if (!PutTileBlocks(w, node, high)) return tooLarge;
    }
  }
  if (node.HasAttachments)
    for (const TAttFList& a : node.Attachments)
      if (!PutAttachment(w, a)) return Msg(TMsg::WrxAttachmentTooLarge, {a.FileName});
  if (!node.Comment.empty()) {
    const std::string text = Utf8ToCp1251(node.Comment);
    PutBlock(w, kWrxComment, std::vector<uint8_t>(text.begin(), text.end()));
  }
  PutBlock(w, kWrxEnd, {});
  out = w.Take();
  return "";
}

std::string SaveWRXtoFile(TWRXMap& node, const std::string& dir, const std::string& name, IMessageSink* messages) {
  std::vector<uint8_t> image;
  std::string err = MakeWRXImage(node, image, messages);
  if (!err.empty()) return err;
  return WriteFileAtomic(dir + name + WrxFileExtension(node.Playable != 0), image);
}

std::string WrxFileExtension(bool playable) { return playable ? ".wrl" : ".wrx"; }

std::string LoadWRXFromBytes(TWRXMap& node, std::span<const uint8_t> bytes, const std::string& dir,
                             const std::string& name, IMessageSink* messages) {
  TWRXMap fresh;
  TWrxParser parser(fresh, bytes, dir, name);
  std::string err = parser.Parse();
  if (!err.empty()) return err;
  fresh.FileName = name;
  fresh.Folder = dir;
  fresh.Parent = node.Parent;
  fresh.HasAttachments |= node.HasAttachments;
  fresh.Playable = node.Playable;
  fresh.Compact = node.Compact;
  ClearWRXMap(node);
  node = std::move(fresh);
  for (auto& child : node.Children) child->Parent = &node;
  if (messages && !parser.Warning().empty()) messages->ShowMessage(parser.Warning());
  return "";
}

std::string LoadWRX(TWRXMap& node, const std::string& dir, const std::string& name, IMessageSink* messages) {
  const std::string path = dir + name;
  if (!FileExists(path)) return Msg(TMsg::FileNotFound, {path});
  std::vector<uint8_t> bytes;
  std::string err = ReadWholeFile(path, bytes);
  if (!err.empty()) return err;
  return LoadWRXFromBytes(node, bytes, dir, name, messages);
}
