// The map file reader of dorwick: WRL and DMO files and the WRX blocks.
#include "gen2/QlrnWRXfile.h"

#include <algorithm>
#include <cstring>

#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QWRXMapBlocks.h"
#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"

namespace {

std::string Num(uint64_t v) { return std::to_string(v); }

// The grid has one spare column and one spare row, so a map 112 cells wide and high gets 113 x 113
// zeros; the outer index is x.
void SizeTileMap(TWrxMapFile& map, size_t w, size_t h) {
  map.TileMap.assign(w + 1, std::vector<int32_t>(h + 1, 0));
}

void ReadRgbPalette(TPalette& palette, TByteReader& r) {
  for (auto& e : palette) {
    uint8_t red = r.ReadU8(), green = r.ReadU8(), blue = r.ReadU8();
    e = MakeRGBQuad(red, green, blue);
  }
}

void PaletteChanged(TWrxMapFile& map) {
  // An 8-bit minimap holds its own copy of the palette, so a palette read after it has to be
  // copied in again; a true-colour minimap is left alone.
  if (map.Minimap && map.Minimap->Indexed) map.Minimap->Bitmap8.Palette = map.Palette;
}

// A map larger than dorwick shows is read for its size alone: Width and
// Height take the size and nothing of the map is kept, so that the rest of
// the file is still checked; LoadBytes then refuses the map as too large.
void KeepSizeOnly(TWrxMapFile& map, uint16_t w, uint16_t h) {
  map.Width = w;
  map.Height = h;
  map.TileMap.clear();
}

bool LargerThanShown(const TWrxMapFile& map) { return map.Width > kMapGen2MaxSide || map.Height > kMapGen2MaxSide; }

// A tile's picture kept in true colour: an 8-bit picture would carry its
// colour table with it, larger than a small picture itself.
std::unique_ptr<TBitmapRGB> TrueColour(TMapPicture&& picture) {
  auto out = std::make_unique<TBitmapRGB>();
  if (!picture.Indexed) {
    *out = std::move(picture.BitmapRGB);
    return out;
  }
  const TBitmap8& b = picture.Bitmap8;
  out->Resize(b.Width, b.Height);
  for (size_t i = 0; i < b.Pixels.size(); ++i) out->Pixels[i] = QuadToRGB(b.Palette[b.Pixels[i]]);
  return out;
}

// ---- blocks ----

// The blocks of one file. Every tile the blocks call into being without its
// pixels shares one empty image, so a block that names tile 65,535 alone
// costs a small record per tile below it, not a 4 KB one.
class TBlockReader {
 public:
  // afterImage: the file began with a game-map image (a WRX file of version
  // 1, which kelvane writes). Its cells then stand: the cell blocks that
  // follow are kelvane's compact copies of its maps, whose indexes name
  // kelvane's own tile table, not the sprites of the image.
  TBlockReader(TWrxMapFile& map, bool afterImage) : map_(map), afterImage_(afterImage) {}

  // Hands one block to its reader. body ends where the block ends, so a reader cannot run into the
  // next block. The answer is "" both for a block taken in and for one passed over, so ReadBlocks
  // goes on after unknown types.
  std::string Read(uint8_t type, TByteReader& body) {
    if (afterImage_ && (type == kWrxCells8 || type == kWrxCells16 || type == kWrxCells32)) return "";
    switch (type) {
      case kWrxCells8: return ReadCells(body, 1);
      case kWrxCells16: return ReadCells(body, 2);
      case kWrxCells32: return ReadCells(body, 4);
      case kWrxPass:
      case kWrxTiles:
      case kWrxTilePictures: return ReadTiles(body, type);
      case kWrxMinimap: return ReadMinimap(body);
      case kWrxMinimapPicture: return ReadMinimapPicture(body);
      case kWrxPaletteQuad: return ReadPalette(body, true);
      case kWrxPaletteRGB: return ReadPalette(body, false);
      case kWrxComment: {
        auto text = body.Take(body.Remaining());
        map_.Comment = Cp1251ToUtf8({reinterpret_cast<const char*>(text.data()), text.size()});
        return "";
      }
      default: return "";  // blocks of other programs and the end block
    }
  }

 private:
  std::string ReadCells(TByteReader& body, size_t cellBytes) {
    const uint16_t w = body.ReadU16(), h = body.ReadU16();
    if (body.Failed()) return Msg(TMsg::MapCellBlockShort);
    if (w < kMapGen2MinSide || h < kMapGen2MinSide) return MapSizeRefusal(w, h);
    if (!body.Has(cellBytes * w * h)) return Msg(TMsg::MapCellBlockFewer, {Num(size_t(w) * h)});
    if (!MapSizeAccepted(w, h)) {
      KeepSizeOnly(map_, w, h);
      return "";
    }
    map_.Width = w;
    map_.Height = h;
    SizeTileMap(map_, w, h);
    for (size_t y = 0; y < h; ++y)
      for (size_t x = 0; x < w; ++x)
        map_.TileMap[x][y] = cellBytes == 1 ? body.ReadU8() : cellBytes == 2 ? body.ReadU16() : body.ReadI32();
    return "";
  }

  // empty_ is made on first need and itself holds a reference to the image, so while this reader
  // lives OwnPixels sees more than one owner and copies before a tile's pixels are written.
  std::unique_ptr<TMapFileTile> EmptyTile() {
    if (!empty_) empty_ = std::make_shared<TMapFileTileImage>();
    return NewMapFileTile(empty_);
  }

  // Reads n and first of a tile block and makes entries first .. first + n
  // exist, each holding a tile. entryBytes is the least number of bytes one
  // entry takes. "" or why the block cannot be read.
  std::string PrepareTileRange(TByteReader& body, size_t entryBytes, size_t& first, size_t& count) {
    const uint16_t n = body.ReadU16();
    int64_t start = body.ReadI32();
    if (body.Failed()) return Msg(TMsg::MapTileBlockShort);
    // A negative first index means append: the range starts right after the entries held so far,
    // null ones included.
    if (start < 0) start = static_cast<int64_t>(map_.Tiles.size());
    // The field holds the count less one: 0 stands for one tile and 65,535 for 65,536.
    count = size_t(n) + 1;
    if (start + static_cast<int64_t>(count) > kMaxMapFileTiles)
      return Msg(TMsg::MapTilesBeyond, {Num(start), Num(start + n), Num(kMaxMapFileTiles)});
    if (!body.Has(count * entryBytes)) return Msg(TMsg::MapTileBlockFewer, {Num(count)});
    first = static_cast<size_t>(start);
    const size_t had = map_.Tiles.size();
    // With 10 tiles held and a range of 3 from 12, the list grows to 15, the inner loop fills 10
    // and 11, and the loop below fills 12 to 14.
    if (had < first + count) {
      map_.Tiles.resize(first + count);
      for (size_t i = had; i < first; ++i) map_.Tiles[i] = EmptyTile();
    }
    // Entries that were there already keep their tile; a null one, such as the spare last entry
    // ReadBody leaves, gets an empty tile.
    for (size_t i = first; i < first + count; ++i)
      if (!map_.Tiles[i]) map_.Tiles[i] = EmptyTile();
    return "";
  }

  std::string ReadTiles(TByteReader& body, uint8_t type) {
    size_t first = 0, count = 0;
    const size_t entryBytes = type == kWrxPass ? 1 : type == kWrxTiles ? kTilePixels : 5;
    std::string err = PrepareTileRange(body, entryBytes, first, count);
    if (!err.empty()) return err;
    for (size_t i = first; i < first + count; ++i) {
      TMapFileTile& tile = *map_.Tiles[i];
      if (type == kWrxPass) {
        tile.Pass = body.ReadU8();
      } else if (type == kWrxTiles) {
        // OwnPixels first parts the tile from an image it shares; writing through the shared one
        // would change each tile that uses it.
        body.ReadBytes(&tile.OwnPixels()[0][0], kTilePixels);
      } else {
        const uint8_t flag = body.ReadU8();
        // The length is used just for entries with a nonzero flag; for the others the BMP reader
        // tells through used how far the entry reaches.
        const int32_t length = body.ReadI32();
        if (body.Failed()) return Msg(TMsg::MapTilePictureCut, {Num(i)});
        if (flag != 0) {
          if (length < 0 || !body.Skip(static_cast<size_t>(length)))
            return Msg(TMsg::MapTilePictureMissing, {Num(i), length});
          continue;
        }
        TMapPicture picture;
        size_t used = 0;
        auto rest = std::span<const uint8_t>(body.Data() + body.Position(), body.Remaining());
        std::string why = ReadBmpPicture(rest, picture, &used);
        // Without a size for the picture the start of the next entry is unknown, so the block is
        // given up. When the size is known but the picture was refused, the tile keeps what it
        // showed and reading goes on behind it.
        if (used == 0) return Msg(TMsg::MapTilePictureBad, {Num(i), why});
        if (why.empty()) tile.Picture = TrueColour(std::move(picture));
        body.Skip(used);
      }
      if (body.Failed()) return Msg(TMsg::MapTileBlockCutAt, {Num(i)});
    }
    return "";
  }

  std::string ReadMinimap(TByteReader& body) {
    const uint16_t w = body.ReadU16(), h = body.ReadU16();
    if (body.Failed()) return Msg(TMsg::MapMinimapShort);
    if (w < kMapGen2MinSide || h < kMapGen2MinSide) return MapSizeRefusal(w, h);
    if (!body.Has(size_t(w) * h)) return Msg(TMsg::MapMinimapFewer, {Num(size_t(w) * h)});
    if (!MapSizeAccepted(w, h)) {  // the minimap has the map's size
      KeepSizeOnly(map_, w, h);
      return "";
    }
    auto mini = std::make_unique<TMapPicture>();
    mini->Bitmap8.Resize(w, h);
    body.ReadBytes(mini->Bitmap8.Pixels.data(), mini->Bitmap8.Pixels.size());
    mini->Bitmap8.Palette = map_.Palette;
    map_.Minimap = std::move(mini);
    return "";
  }

  std::string ReadMinimapPicture(TByteReader& body) {
    const uint8_t flag = body.ReadU8();
    if (body.Failed()) return Msg(TMsg::MapMinimapPictureEmpty);
    if (flag != 0) return "";
    auto picture = std::make_unique<TMapPicture>();
    size_t used = 0;
    std::string why = ReadBmpPicture({body.Data() + body.Position(), body.Remaining()}, *picture, &used);
    if (used == 0) return Msg(TMsg::MapMinimapPictureBad, {why});
    if (why.empty()) map_.Minimap = std::move(picture);
    return "";
  }

  std::string ReadPalette(TByteReader& body, bool fourBytes) {
    // 256 colours of 4 or 3 bytes. The check comes first so that a short block does not leave the
    // palette half replaced.
    if (!body.Has(fourBytes ? 1024 : 768)) return Msg(TMsg::MapPaletteShort);
    if (fourBytes) {
      for (auto& e : map_.Palette) {
        body.ReadBytes(&e, 4);
        e.Reserved = 0;
      }
    } else {
      ReadRgbPalette(map_.Palette, body);
    }
    PaletteChanged(map_);
    return "";
  }

  TWrxMapFile& map_;
  const bool afterImage_;
  std::shared_ptr<TMapFileTileImage> empty_;
};

// The blocks up to the end block. A stream that ends before it keeps the
// blocks read whole; a block it ends inside is not read.
std::string ReadBlocks(TWrxMapFile& map, TByteReader& stream, bool afterImage, std::optional<size_t>* stoppedAt) {
  TBlockReader blocks(map, afterImage);
  size_t at = stream.Position();
  for (; !stream.AtEnd(); at = stream.Position()) {
    if (!stream.Has(kWrxBlockHeaderBytes)) break;
    const uint8_t type = stream.ReadU8();
    const uint32_t length = stream.ReadU32();
    if (length > stream.Remaining()) break;
    TByteReader body(stream.Data() + stream.Position(), length);
    std::string err = blocks.Read(type, body);
    if (!err.empty()) return Msg(TMsg::MapBlockBad, {Num(type), Num(at), err});
    stream.Skip(length);  // every block ends where its length says
    if (type == kWrxEnd) return "";
  }
  if (stoppedAt) *stoppedAt = at;
  return "";
}

// The WRL body: the grids, the tiles, the palette and the pass bytes, in the
// layout the one layout chooser picks for the whole file.
std::string ReadBody(TWrxMapFile& map, TByteReader& stream) {
  const uint16_t w = stream.ReadU16(), h = stream.ReadU16();
  if (stream.Failed()) return Msg(TMsg::MapEndsInSizes);
  if (w < kMapGen2MinSide || h < kMapGen2MinSide) return MapSizeRefusal(w, h);
  TWrlLayout layout;
  std::string err = ChooseWrlLayout({stream.Data(), stream.Size()}, layout);
  if (!err.empty()) return err;
  if (!MapSizeAccepted(w, h)) {
    KeepSizeOnly(map, w, h);
    stream.Skip(layout.ImageSize() - stream.Position());
    return "";
  }
  const size_t n = layout.SpriteCount;
  map.Width = static_cast<int32_t>(std::min<size_t>(w, layout.GridW));
  map.Height = static_cast<int32_t>(std::min<size_t>(h, layout.GridH));
  stream.Skip(layout.GridW * layout.GridH);  // the minimap
  SizeTileMap(map, layout.GridW, layout.GridH);
  for (size_t y = 0; y < layout.GridH; ++y)
    for (size_t x = 0; x < layout.GridW; ++x) map.TileMap[x][y] = stream.ReadU16();
  stream.ReadU16();  // the count, known already
  map.Tiles.clear();
  map.Tiles.resize(n + 1);
  for (size_t i = 0; i < n; ++i) {
    map.Tiles[i] = NewMapFileTile();
    stream.ReadBytes(&map.Tiles[i]->OwnPixels()[0][0], kTilePixels);
  }
  ReadRgbPalette(map.Palette, stream);
  PaletteChanged(map);
  for (size_t i = 0; i < n; ++i) map.Tiles[i]->Pass = stream.ReadU8();
  return stream.Failed() ? Msg(TMsg::MapWrlBodyEnds) : "";
}

std::string LoadBytes(TWrxMapFile& map, std::span<const uint8_t> bytes, const std::string& name,
                      IMessageSink* messages) {
  if (bytes.size() < 5) return Msg(TMsg::MapFileDamagedBecause, {Msg(TMsg::WrlTooShortForHeader, {Num(bytes.size())})});
  const bool wrl = std::memcmp(bytes.data(), "WRL", 3) == 0 || std::memcmp(bytes.data(), "DMO", 3) == 0;
  const bool wrx = std::memcmp(bytes.data(), "WRX", 3) == 0;
  if (!wrl && !wrx) {
    ClearWrxMapFile(map);
    return Msg(TMsg::NotWrlDmoWrx);
  }
  TWrxMapFile fresh;
  fresh.Width = map.Width;
  fresh.Height = map.Height;
  fresh.Palette = map.Palette;
  fresh.ViewScale = map.ViewScale;
  TByteReader r(bytes);
  r.Skip(5);
  std::string err;
  std::optional<size_t> stoppedAt;
  const bool image = wrl || bytes[3] == 1;
  if (image) err = ReadBody(fresh, r);
  if (err.empty() && wrx) err = ReadBlocks(fresh, r, image, &stoppedAt);
  if (!err.empty()) return Msg(TMsg::MapFileDamagedBecause, {err});
  if (LargerThanShown(fresh))
    return Msg(TMsg::MapLargerThanShown, {fresh.Width, fresh.Height, kMapGen2MinSide, kMapGen2MaxSide});
  map = std::move(fresh);
  if (stoppedAt && messages) messages->ShowMessage(WrxCutNote(name, bytes.size(), *stoppedAt));
  return "";
}

}  // namespace

bool MapSizeAccepted(int64_t width, int64_t height) {
  return width >= kMapGen2MinSide && width <= kMapGen2MaxSide && height >= kMapGen2MinSide && height <= kMapGen2MaxSide;
}

std::string MapSizeRefusal(int64_t width, int64_t height) {
  return Msg(TMsg::MapSizeOutside, {width, height, kMapGen2MinSide, kMapGen2MaxSide});
}

// use_count includes the tile's own reference, so 1 means nobody else holds the image and it can
// be written in place. Image must not be null here. The reference returned is good until Image is
// replaced.
uint8_t (&TMapFileTile::OwnPixels())[kTileSize][kTileSize] {
  if (Image.use_count() != 1) Image = std::make_shared<TMapFileTileImage>(*Image);
  return Image->Pixels;
}

std::unique_ptr<TMapFileTile> NewMapFileTile() { return NewMapFileTile(std::make_shared<TMapFileTileImage>()); }

std::unique_ptr<TMapFileTile> NewMapFileTile(std::shared_ptr<TMapFileTileImage> image) {
  auto tile = std::make_unique<TMapFileTile>();
  tile->Image = std::move(image);
  return tile;
}

void FreeMapFileTile(std::unique_ptr<TMapFileTile>& tile) { tile.reset(); }

std::unique_ptr<TWrxMapFile> NewWrxMapFile() { return std::make_unique<TWrxMapFile>(); }

void ClearWrxMapFile(TWrxMapFile& map) {
  map.Tiles.clear();
  map.TileMap.clear();
  map.Minimap.reset();
  map.Rendering.reset();
  map.Comment.clear();
  map.RenderedScale = -6;
  map.RenderedPass = 0;
}

std::string ReadWrlBody(TWrxMapFile& map, TByteReader& stream) { return ReadBody(map, stream); }

std::string ReadWrxChunks(TWrxMapFile& map, TByteReader& stream, std::optional<size_t>* stoppedAt) {
  return ReadBlocks(map, stream, false, stoppedAt);
}

std::string LoadMapFileFromBytes(TWrxMapFile& map, std::span<const uint8_t> bytes, IMessageSink* messages) {
  return LoadBytes(map, bytes, Msg(TMsg::TheMapFile), messages);
}

std::string LoadMapFile(TWrxMapFile& map, const std::string& fileName, IMessageSink* messages) {
  if (!FileExists(fileName)) return Msg(TMsg::FileNotFound, {fileName});
  std::vector<uint8_t> bytes;
  std::string err = ReadWholeFile(fileName, bytes, kMaxMapFileBytes);
  if (!err.empty()) return err;
  err = LoadBytes(map, bytes, fileName, messages);
  return err.empty() ? "" : err + " (" + fileName + ")";
}
