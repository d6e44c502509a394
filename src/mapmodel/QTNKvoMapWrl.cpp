// WRL reading and writing, and the one layout chooser of both programs.
//
// Reading takes the grids in one small read and the sprites' pixels straight
// from the file into the sprite records (one copy, no buffer of the whole
// file); writing goes out in chunks from the records, so a full map (about
// 51 MB) is never held twice.
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>

#include "mapmodel/QTNKvoMap.h"
#include "mapmodel/QWRXMapBlocks.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"

namespace {

constexpr size_t kChunkSprites = 256;  // sprites per write chunk (1 MB)
// Blocks after a WRX file's image that the chooser walks to see that they
// are blocks; past that many it takes the rest on trust.
constexpr int kProbedBlocks = 4096;

std::string Num(uint64_t v) { return std::to_string(v); }

// Random access to the bytes of a map file, in memory or in a file.
class TWrlSource {
 public:
  virtual ~TWrlSource() = default;
  virtual uint64_t Size() const = 0;
  virtual bool ReadAt(uint64_t offset, void* dst, size_t n) = 0;
  // The pixels of count sprites, 4096 bytes each from offset on, into the
  // records' Pixels.
  virtual bool ReadSprites(uint64_t offset, TSpriteTile* tiles, size_t count) = 0;
};

class TMemorySource : public TWrlSource {
 public:
  explicit TMemorySource(std::span<const uint8_t> b) : b_(b) {}
  uint64_t Size() const override { return b_.size(); }
  bool ReadAt(uint64_t offset, void* dst, size_t n) override {
    if (offset > b_.size() || n > b_.size() - offset) return false;
    if (n) std::memcpy(dst, b_.data() + offset, n);
    return true;
  }
  bool ReadSprites(uint64_t offset, TSpriteTile* tiles, size_t count) override {
    if (offset > b_.size() || count * kTilePixels > b_.size() - offset) return false;
    const uint8_t* p = b_.data() + offset;
    for (size_t i = 0; i < count; ++i, p += kTilePixels) std::memcpy(&tiles[i].Pixels[0][0], p, kTilePixels);
    return true;
  }

 private:
  std::span<const uint8_t> b_;
};

class TFileSource : public TWrlSource {
 public:
  TFileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, void* dst, size_t n) override {
    auto* p = static_cast<uint8_t*>(dst);
    while (n > 0) {
      const ssize_t got = pread(fd_, p, n, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      p += got;
      offset += static_cast<uint64_t>(got);
      n -= static_cast<size_t>(got);
    }
    return true;
  }
  // One scattered read per batch of records: the kernel copies the file's
  // bytes straight into the records.
  bool ReadSprites(uint64_t offset, TSpriteTile* tiles, size_t count) override {
    constexpr size_t kBatch = IOV_MAX < 1024 ? IOV_MAX : 1024;
    std::vector<iovec> io(std::min(count, kBatch));
    size_t first = 0, skip = 0;  // the next record and the bytes of it already read
    while (first < count) {
      const size_t n = std::min(count - first, kBatch);
      for (size_t i = 0; i < n; ++i) io[i] = {&tiles[first + i].Pixels[0][0], kTilePixels};
      io[0].iov_base = static_cast<uint8_t*>(io[0].iov_base) + skip;
      io[0].iov_len -= skip;
      const ssize_t got = preadv(fd_, io.data(), static_cast<int>(n), static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      offset += static_cast<uint64_t>(got);
      const size_t done = skip + static_cast<size_t>(got);
      first += done / kTilePixels;
      skip = done % kTilePixels;
    }
    return true;
  }

 private:
  int fd_;
  uint64_t size_;
};

// True when the bytes from pos on are blocks whose lengths stay inside the
// file, up to an end block or the end of the file (the first kProbedBlocks).
bool BlocksFollow(TWrlSource& src, uint64_t pos) {
  const uint64_t size = src.Size();
  for (int i = 0; i < kProbedBlocks; ++i) {
    if (pos == size) return true;
    uint8_t head[kWrxBlockHeaderBytes];
    if (size - pos < kWrxBlockHeaderBytes || !src.ReadAt(pos, head, kWrxBlockHeaderBytes)) return false;
    const uint64_t length = GetU32(head + 1);
    if (length > size - pos - kWrxBlockHeaderBytes) return false;
    if (head[0] == kWrxEnd) return true;
    pos += kWrxBlockHeaderBytes + length;
  }
  return true;
}

// True when every cell of the layout inside the stored w x h names one of its
// sprites. A layout read over bytes of another layout names sprites that are
// not there: a game map read from a cut sized map has its grids in the cut
// map's tiles, a sized map read from a cut game map its cells in the game
// map's minimap.
bool CellsNameSprites(TWrlSource& src, const TWrlLayout& layout, size_t w, size_t h) {
  const size_t gridCells = layout.GridW * layout.GridH;
  std::vector<uint8_t> cells(2 * gridCells);
  if (!src.ReadAt(9 + gridCells, cells.data(), cells.size())) return false;
  for (size_t y = 0; y < std::min(h, layout.GridH); ++y)
    for (size_t x = 0; x < std::min(w, layout.GridW); ++x)
      if (GetU16(&cells[2 * (y * layout.GridW + x)]) >= layout.SpriteCount) return false;
  return true;
}

std::string ChooseLayout(TWrlSource& src, TWrlLayout& out) {
  const uint64_t size = src.Size();
  uint8_t head[9];
  if (size < 9 || !src.ReadAt(0, head, 9)) return Msg(TMsg::WrlTooShortForHeader, {Num(size)});
  const bool blocks = head[2] == 'X';
  const size_t w = GetU16(head + 5), h = GetU16(head + 7);

  struct TCandidate {
    TWrlLayout Layout;
    bool Fits = false;  // the count field was read and the image fits in the file
  };
  auto probe = [&](size_t gw, size_t gh) {
    TCandidate c;
    c.Layout.GridW = gw;
    c.Layout.GridH = gh;
    uint8_t count[2];
    if (c.Layout.SpritesOffset() <= size && src.ReadAt(c.Layout.CountOffset(), count, 2)) {
      c.Layout.SpriteCount = GetU16(count);
      c.Fits = c.Layout.ImageSize() <= size;
    }
    return c;
  };
  const bool hasSized = w >= 1 && h >= 1 && !(w == kMapSize && h == kMapSize);
  const TCandidate game = probe(kMapSize, kMapSize);
  const TCandidate sized = hasSized ? probe(w, h) : TCandidate{};
  std::vector<const TCandidate*> order;
  if (hasSized && !blocks) order.push_back(&sized);
  order.push_back(&game);
  if (hasSized && blocks) order.push_back(&sized);

  auto endsWhole = [&](const TCandidate& c) {
    return blocks ? BlocksFollow(src, c.Layout.ImageSize()) : c.Layout.ImageSize() == size;
  };
  // The sized layout's count was read, but its image is longer than the file.
  const bool sizedCut = hasSized && !sized.Fits && sized.Layout.SpritesOffset() <= size;
  for (const TCandidate* c : order) {
    if (!c->Fits || !endsWhole(*c)) continue;
    if (c == &game && sizedCut && !CellsNameSprites(src, game.Layout, w, h)) continue;
    out = c->Layout;
    return "";
  }
  // A WRX file cut inside its blocks: its blocks follow no layout up to the
  // end, so only the cells tell a whole image from one the file is cut
  // inside. The first layout whose image fits and whose cells name its sprites.
  if (blocks)
    for (const TCandidate* c : order)
      if (c->Fits && CellsNameSprites(src, c->Layout, w, h)) {
        out = c->Layout;
        return "";
      }
  if (sizedCut) {
    if (sized.Layout.SpritesOffset() <= size)
      return Msg(TMsg::WrlEndsInsideImageNeeds, {Num(w), Num(h), Num(size), Num(sized.Layout.ImageSize())});
    return Msg(TMsg::WrlEndsInsideImage, {Num(w), Num(h), Num(size)});
  }
  // A WRL: the one that leaves the fewest bytes after its image.
  const TCandidate* best = nullptr;
  if (!blocks)
    for (const TCandidate* c : order)
      if (c->Fits && (!best || c->Layout.ImageSize() > best->Layout.ImageSize())) best = c;
  if (best) {
    out = best->Layout;
    return "";
  }
  return Msg(TMsg::WrlNoCompleteImage,
             {Num(size), Num(game.Layout.SpritesOffset() <= size ? game.Layout.ImageSize() : kWrlFixedBytes)});
}

// A full map's sprite table is 51 MB of fresh memory, which costs one page
// fault per 4 KB page, several times the read itself: such tables are asked
// for in huge pages (where the system has them; nothing changes otherwise).
void ReserveSpriteTable(std::vector<TSpriteTile>& sprites, size_t n) {
  sprites.reserve(n);
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  const auto begin = reinterpret_cast<uintptr_t>(sprites.data());
  const uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1), last = (begin + n * sizeof(TSpriteTile)) & ~(kHuge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

std::string Damaged(const std::string& name, const std::string& why) { return Msg(TMsg::MapFileDamaged, {name, why}); }

std::string ReadWrl(TKvoMap& gm, TWrlSource& src, const TWrlLayout* given, const std::string& name) {
  TWrlLayout layout;
  if (given) {
    layout = *given;
  } else if (std::string why = ChooseLayout(src, layout); !why.empty()) {
    return Damaged(name, why);
  }
  if (layout.GridW > kMapSize || layout.GridH > kMapSize) {
    return Msg(TMsg::NotGameMapTooLarge, {name, Num(layout.GridW), Num(layout.GridH)});
  }
  if (layout.ImageSize() > src.Size()) return Damaged(name, Msg(TMsg::WrlImageCutShort));
  const std::string unreadable = Msg(TMsg::CannotReadMapFile, {name});

  auto fresh = std::make_unique<TKvoMap>();
  TKvoMap& m = *fresh;
  std::vector<uint8_t> grids(layout.SpritesOffset());
  if (!src.ReadAt(0, grids.data(), grids.size())) return unreadable;
  TByteReader r(grids);
  r.ReadBytes(m.Header.data(), 5);
  m.Width = r.ReadU16();
  m.Height = r.ReadU16();
  m.ViewWidth = std::min<uint16_t>(m.Width, kMapSize);
  m.ViewHeight = std::min<uint16_t>(m.Height, kMapSize);
  for (size_t y = 0; y < layout.GridH; ++y) r.ReadBytes(&m.Minimap[y * kMapSize], layout.GridW);
  for (size_t y = 0; y < layout.GridH; ++y)
    for (size_t x = 0; x < layout.GridW; ++x) m.Cells[y * kMapSize + x] = r.ReadU16();

  const size_t n = layout.SpriteCount;
  m.SpriteCount = layout.SpriteCount;
  ReserveSpriteTable(m.Sprites, n);
  // The table grows by a batch that fits the cache, read right after its
  // records are made: the records are written to memory once.
  constexpr size_t kBatch = 64;
  for (size_t first = 0; first < n; first += kBatch) {
    const size_t count = std::min(kBatch, n - first);
    m.Sprites.resize(first + count);
    if (!src.ReadSprites(layout.SpritesOffset() + first * kTilePixels, &m.Sprites[first], count)) return unreadable;
  }
  std::vector<uint8_t> tail(768 + n);
  if (!src.ReadAt(layout.SpritesOffset() + n * kTilePixels, tail.data(), tail.size())) return unreadable;
  for (size_t i = 0; i < 256; ++i) m.Palette[i] = MakeRGBQuad(tail[3 * i], tail[3 * i + 1], tail[3 * i + 2]);
  m.PassTable.assign(tail.begin() + 768, tail.end());
  for (size_t i = 0; i < n; ++i) m.Sprites[i].Pass = m.PassTable[i];

  // Success: the new contents replace the old.
  m.FileName = name;
  m.Loaded = 1;
  m.Busy = gm.Busy;
  gm = std::move(m);
  return "";
}

// The five header bytes of a WRL image, or of the image a WRX file begins with.
std::array<uint8_t, 5> WrlHeader(bool asWRX) { return {'W', 'R', static_cast<uint8_t>(asWRX ? 'X' : 'L'), 1, 0}; }

// Produces the WRL image of gm piece by piece into sink; false when sink failed.
bool EmitWrl(const TKvoMap& gm, bool asWRX, const std::function<bool(const void*, size_t)>& sink) {
  const size_t n = gm.SpriteCount;
  std::vector<uint8_t> head(kWrlSpritesOffset);
  uint8_t* p = head.data();
  const std::array<uint8_t, 5> header = WrlHeader(asWRX);
  std::memcpy(p, header.data(), header.size());
  PutU16(p + 5, gm.Width);
  PutU16(p + 7, gm.Height);
  std::memcpy(p + 9, gm.Minimap.data(), kMapCells);
  uint8_t* cells = p + 9 + kMapCells;
  for (size_t i = 0; i < kMapCells; ++i) PutU16(cells + 2 * i, gm.Cells[i]);
  PutU16(p + 37641, static_cast<uint16_t>(n));
  if (!sink(head.data(), head.size())) return false;

  const size_t have = std::min(n, gm.Sprites.size());  // records that are missing are written as zero
  std::vector<uint8_t> chunk(std::min<size_t>(std::max<size_t>(n, 1), kChunkSprites) * kTilePixels);
  for (size_t first = 0; first < n; first += kChunkSprites) {
    size_t count = std::min<size_t>(kChunkSprites, n - first);
    for (size_t i = 0; i < count; ++i) {
      uint8_t* dst = &chunk[i * kTilePixels];
      if (first + i < have) std::memcpy(dst, &gm.Sprites[first + i].Pixels[0][0], kTilePixels);
      else std::memset(dst, 0, kTilePixels);
    }
    if (!sink(chunk.data(), count * kTilePixels)) return false;
  }

  std::vector<uint8_t> tail(768 + n, 0);
  for (size_t i = 0; i < 256; ++i) {
    tail[3 * i] = gm.Palette[i].Red;
    tail[3 * i + 1] = gm.Palette[i].Green;
    tail[3 * i + 2] = gm.Palette[i].Blue;
  }
  for (size_t i = 0; i < have; ++i) tail[768 + i] = gm.Sprites[i].Pass;
  return sink(tail.data(), tail.size());
}

}  // namespace

std::string ChooseWrlLayout(std::span<const uint8_t> bytes, TWrlLayout& out) {
  TMemorySource src(bytes);
  return ChooseLayout(src, out);
}

uint8_t ProbeMapFile(const std::string& dir, const std::string& name) {
  FILE* f = std::fopen((dir + name).c_str(), "rb");
  if (!f) return 0;
  uint8_t head[5];
  size_t got = std::fread(head, 1, 5, f);
  std::fclose(f);
  if (got < 5 || head[2] != 'X') return 0;
  return head[3] != 0 ? 1 : 2;
}

std::string LoadWRLFromBytes(TKvoMap& gm, std::span<const uint8_t> bytes, const std::string& name) {
  TMemorySource src(bytes);
  return ReadWrl(gm, src, nullptr, name);
}

std::string LoadWRLImage(TKvoMap& gm, std::span<const uint8_t> bytes, const TWrlLayout& layout,
                         const std::string& name) {
  TMemorySource src(bytes);
  return ReadWrl(gm, src, &layout, name);
}

std::string LoadWRL(TKvoMap& gm, const std::string& dir, const std::string& name) {
  const std::string path = dir + name;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Msg(errno == ENOENT ? TMsg::FileNotFound : TMsg::CannotOpenFile, {path});
  struct stat st;
  std::string err;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    err = Msg(TMsg::CannotReadFile, {path});
  } else {
    TFileSource src(fileno(f), static_cast<uint64_t>(st.st_size));
    err = ReadWrl(gm, src, nullptr, name);
  }
  std::fclose(f);
  return err;
}

std::vector<uint8_t> MakeWrlImage(const TKvoMap& gm, bool asWRX) {
  TByteWriter w;
  w.Reserve(WrlImageSize(gm.SpriteCount));
  EmitWrl(gm, asWRX, [&](const void* d, size_t n) { w.WriteBytes(d, n); return true; });
  return w.Take();
}

std::string SaveWRL(TKvoMap& gm, const std::string& dir, const std::string& name, TByteWriter* stream,
                    bool asWRX, int32_t* length) {
  if (length) *length = static_cast<int32_t>(WrlImageSize(gm.SpriteCount));
  if (stream) {
    stream->Reserve(stream->Size() + WrlImageSize(gm.SpriteCount));
    EmitWrl(gm, asWRX, [&](const void* d, size_t n) { stream->WriteBytes(d, n); return true; });
    gm.Header = WrlHeader(asWRX);
    return "";
  }
  std::string base = name.empty() ? ChangeFileExt(ExtractFileName(gm.FileName), "") : name;
  TSafeFileWriter out(dir + base + ".wrl");
  EmitWrl(gm, asWRX, [&](const void* d, size_t n) { return out.Write(d, n); });
  std::string failed = out.Commit();
  if (failed.empty()) gm.Header = WrlHeader(asWRX);
  return failed;
}
