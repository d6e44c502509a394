// WRL reading and writing.
//
// Both directions work in chunks straight between the file and the sprite
// records, so a full map (about 51 MB) is never held twice.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "mapmodel/QTNKvoMap.h"
#include "platform/FileUtils.h"

namespace {

constexpr size_t kChunkSprites = 256;  // sprites per read or write chunk (1 MB)

// Grid sizes of the layout being read: 112 x 112, or the stored width and
// height for maps written with sized sections.
struct TWrlLayout {
  size_t GridW = kMapSize, GridH = kMapSize;
  size_t CountOffset() const { return 9 + 3 * GridW * GridH; }
  size_t ImageSize(size_t n) const { return 779 + 3 * GridW * GridH + 4097 * n; }
};

// Random access to the bytes of a WRL image, in memory or in a file.
class TWrlSource {
 public:
  virtual ~TWrlSource() = default;
  virtual size_t Size() const = 0;
  virtual bool ReadAt(size_t offset, void* dst, size_t n) = 0;
};

class TMemorySource : public TWrlSource {
 public:
  explicit TMemorySource(std::span<const uint8_t> b) : b_(b) {}
  size_t Size() const override { return b_.size(); }
  bool ReadAt(size_t offset, void* dst, size_t n) override {
    if (offset > b_.size() || n > b_.size() - offset) return false;
    if (n) std::memcpy(dst, b_.data() + offset, n);
    return true;
  }

 private:
  std::span<const uint8_t> b_;
};

class TFileSource : public TWrlSource {
 public:
  TFileSource(FILE* f, size_t size) : fd_(fileno(f)), size_(size) {}
  size_t Size() const override { return size_; }
  bool ReadAt(size_t offset, void* dst, size_t n) override {
    auto* p = static_cast<uint8_t*>(dst);
    while (n > 0) {
      ssize_t got = pread(fd_, p, n, static_cast<off_t>(offset));
      if (got <= 0) return false;
      p += got;
      offset += static_cast<size_t>(got);
      n -= static_cast<size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  size_t size_;
};

// Picks the layout: the sized layout when the file matches it exactly, else
// the 112 x 112 layout when the file holds it, else the sized layout when it
// fits. Returns "" or why neither fits.
std::string ChooseLayout(TWrlSource& src, const std::string& name, TWrlLayout& out, uint16_t& count) {
  const size_t size = src.Size();
  uint8_t head[9];
  if (!src.ReadAt(0, head, 9)) return "Not a map file: " + name + " is too short (" + std::to_string(size) + " bytes)";
  size_t w = GetU16(head + 5), h = GetU16(head + 7);
  TWrlLayout full;
  TWrlLayout sized{w, h};
  bool sizedPossible = w >= 1 && h >= 1 && w <= kMapSize && h <= kMapSize && !(w == kMapSize && h == kMapSize);
  auto countAt = [&](const TWrlLayout& l) -> long long {
    uint8_t c[2];
    return src.ReadAt(l.CountOffset(), c, 2) ? GetU16(c) : -1;
  };
  auto fits = [&](const TWrlLayout& l, long long n, bool exact) {
    if (n < 0) return false;
    size_t need = l.ImageSize(static_cast<size_t>(n));
    return exact ? size == need : size >= need;
  };
  long long nSized = sizedPossible ? countAt(sized) : -1;
  long long nFull = countAt(full);
  if (fits(sized, nSized, true)) { out = sized; count = static_cast<uint16_t>(nSized); return ""; }
  if (fits(full, nFull, false)) { out = full; count = static_cast<uint16_t>(nFull); return ""; }
  if (fits(sized, nSized, false)) { out = sized; count = static_cast<uint16_t>(nSized); return ""; }
  std::string needs = std::to_string(nFull >= 0 ? full.ImageSize(static_cast<size_t>(nFull)) : kWrlFixedBytes);
  return "Damaged map file: " + name + " has " + std::to_string(size) + " bytes, its layout needs " + needs;
}

std::string ReadWrl(TKvoMap& gm, TWrlSource& src, const std::string& name) {
  TWrlLayout layout;
  uint16_t n = 0;
  std::string err = ChooseLayout(src, name, layout, n);
  if (!err.empty()) return err;
  const std::string damaged = "Cannot read map file: " + name;

  auto fresh = std::make_unique<TKvoMap>();
  TKvoMap& m = *fresh;
  std::vector<uint8_t> grids(layout.CountOffset());
  if (!src.ReadAt(0, grids.data(), grids.size())) return damaged;
  TByteReader r(grids);
  r.ReadBytes(m.Header.data(), 5);
  m.Width = r.ReadU16();
  m.Height = r.ReadU16();
  m.ViewWidth = std::min<uint16_t>(m.Width, kMapSize);
  m.ViewHeight = std::min<uint16_t>(m.Height, kMapSize);
  for (size_t y = 0; y < layout.GridH; ++y) r.ReadBytes(&m.Minimap[y * kMapSize], layout.GridW);
  for (size_t y = 0; y < layout.GridH; ++y)
    for (size_t x = 0; x < layout.GridW; ++x) m.Cells[y * kMapSize + x] = r.ReadU16();

  m.SpriteCount = n;
  m.Sprites.resize(n);
  std::vector<uint8_t> chunk(std::min<size_t>(n, kChunkSprites) * kTilePixels);
  size_t offset = layout.CountOffset() + 2;
  for (size_t first = 0; first < n; first += kChunkSprites) {
    size_t count = std::min<size_t>(kChunkSprites, n - first);
    if (!src.ReadAt(offset, chunk.data(), count * kTilePixels)) return damaged;
    for (size_t i = 0; i < count; ++i) std::memcpy(&m.Sprites[first + i].Pixels[0][0], &chunk[i * kTilePixels], kTilePixels);
    offset += count * kTilePixels;
  }
  std::vector<uint8_t> tail(768 + n);
  if (!src.ReadAt(offset, tail.data(), tail.size())) return damaged;
  for (size_t i = 0; i < 256; ++i) m.Palette[i] = MakeRGBQuad(tail[3 * i], tail[3 * i + 1], tail[3 * i + 2]);
  m.PassTable.assign(tail.begin() + 768, tail.end());
  for (size_t i = 0; i < n; ++i) m.Sprites[i].Pass = m.PassTable[i];

  // Success: the new contents replace the old; the caches of the old contents go.
  if (KvoMapHooks().DropSpriteSheetCache) KvoMapHooks().DropSpriteSheetCache();
  m.FileName = name;
  m.Loaded = 1;
  m.Busy = gm.Busy;
  gm = std::move(m);
  if (KvoMapHooks().PaletteLoaded) KvoMapHooks().PaletteLoaded(gm.Palette);
  return "";
}

// Produces the WRL image of gm piece by piece into sink; false when sink failed.
bool EmitWrl(TKvoMap& gm, bool asWRX, const std::function<bool(const void*, size_t)>& sink) {
  gm.Header = {'W', 'R', static_cast<uint8_t>(asWRX ? 'X' : 'L'), 1, 0};
  const size_t n = gm.SpriteCount;
  if (gm.PassTable.size() < n) gm.PassTable.resize(n, 0);

  std::vector<uint8_t> head(kWrlSpritesOffset);
  uint8_t* p = head.data();
  std::memcpy(p, gm.Header.data(), 5);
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
  return ReadWrl(gm, src, name);
}

std::string LoadWRL(TKvoMap& gm, const std::string& dir, const std::string& name) {
  const std::string path = dir + name;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return (errno == ENOENT ? "File not found: " : "Cannot open ") + path;
  struct stat st;
  std::string err;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    err = "Cannot read " + path;
  } else {
    TFileSource src(f, static_cast<size_t>(st.st_size));
    err = ReadWrl(gm, src, name);
  }
  std::fclose(f);
  return err;
}

std::vector<uint8_t> MakeWrlImage(TKvoMap& gm, bool asWRX) {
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
    return "";
  }
  std::string base = name.empty() ? ChangeFileExt(ExtractFileName(gm.FileName), "") : name;
  TSafeFileWriter out(dir + base + ".wrl");
  EmitWrl(gm, asWRX, [&](const void* d, size_t n) { return out.Write(d, n); });
  return out.Commit();
}
