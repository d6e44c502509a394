// The terrain texture mosaics, the picking texture and the pick lookup.
#include <algorithm>
#include <cstring>

#include "generator/QKvoGMapGenerator.h"
#include "platform/RunTimeRandom.h"
#include "preview3d/Qlrn3dLite.h"
#include "tilesets/QTNSpriteCollection.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// The mosaic of N × N sprites drawn from list, as texels: sprite (p, q)
// puts its pixel of row r and column c at texel x = 64p + r, y = 64q + c.
// An empty list gives a plain tile of colour.
TTexture3DImage MosaicTexture(const TTileset& ts, const std::vector<TSRCBitmap>& list, uint8_t plain, int32_t n,
                              TSpriteGenerator& sg) {
  // With sprites of 64 texels and n = 2 the side is 128. The mosaic is stored by x first, unlike
  // the image made from it below.
  const int32_t side = kTileSize * n;
  std::vector<uint8_t> mosaic(static_cast<size_t>(side) * side, plain);  // [x * side + y]
  const auto count = static_cast<int32_t>(list.size());
  for (int32_t p = 0; p < n; ++p)
    for (int32_t q = 0; q < n; ++q) {
      // An empty list has nothing to draw from, so the fill colour stays and no random number is
      // used up.
      if (count == 0) continue;
      // Each place draws its own sprite, so one sprite may appear several times. The drawing
      // order, p before q, is part of what a fixed seed repeats.
      GenLoadSRCBitmap(sg, list[static_cast<size_t>(RunTimeRandom(count))], false);
      for (int32_t r = 0; r < kTileSize; ++r)
        for (int32_t c = 0; c < kTileSize; ++c)
          mosaic[static_cast<size_t>(kTileSize * p + r) * side + kTileSize * q + c] = sg.TileB.Pixels[r][c];
    }
  TTexture3DImage image;
  image.Side = side;
  image.Rgba.resize(static_cast<size_t>(side) * side * 4);
  // Turns the x-first mosaic into rows of y. With side 64, texel x = 1, y = 2 comes from
  // mosaic[66] and goes to byte (2 * 64 + 1) * 4 = 516.
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      const TRGBQuad& colour = ts.Palette[mosaic[static_cast<size_t>(x) * side + y]];
      uint8_t* texel = &image.Rgba[(static_cast<size_t>(y) * side + x) * 4];
      texel[0] = colour.Red;
      texel[1] = colour.Green;
      texel[2] = colour.Blue;
      texel[3] = 255;
    }
  return image;
}

// 128, 256, 512 or 1024: the first side above used, else the largest.
int32_t PickTextureSide(int32_t used) {
  // The comparison is strict: 127 used texels give 128, but 128 give 256. Anything from 512 up
  // gives 1024, so the caller must still check that its texels fit.
  if (used < 128) return 128;
  if (used < 256) return 256;
  if (used < 512) return 512;
  return 1024;
}

}  // namespace

// Fills the water slot, then the land slot, and stops at the first refusal. D3DTextureBytes counts
// just the uploads that succeeded. A null messages keeps the failure silent.
bool LoadTextures3D(T3DPreview& p, const TTilesetCollection* tilesets, IMessageSink* messages) {
  // Seeded once, before both mosaics: land goes on in the random sequence where water stopped, so
  // swapping the two uploads would change both pictures for a given seed.
  if (p.TextureSeed != 0)
    SeedRunTimeRandom(p.TextureSeed);
  else
    RandomizeRunTimeRandom();
  p.D3DTextureBytes = 0;
  const TTileset* ts = tilesets ? tilesets->Current : nullptr;
  if (!ts) {
    if (messages) messages->ShowMessage("No current tileset");
    return false;
  }
  if (!p.D3DDevice) return false;
  // The old textures go first, so the device need not hold two sets at once.
  p.D3DDevice->ReleaseTextures();
  // Other values, 3 for instance, fall back to a single sprite.
  const int32_t n = p.D3DTextureTiles == 2 || p.D3DTextureTiles == 4 ? p.D3DTextureTiles : 1;
  PSpriteGenerator sg = NewSpriteGenerator();
  const TRepresentativeColors plain = RepresentativeColors(*ts);
  const int32_t bytes = kTileSize * n * kTileSize * n * 4;
  if (!p.D3DDevice->UploadTexture(kWaterTextureSlot, MosaicTexture(*ts, ts->WaterList, plain.Water, n, *sg)))
    return false;
  p.D3DTextureBytes += bytes;
  if (!p.D3DDevice->UploadTexture(kLandTextureSlot, MosaicTexture(*ts, ts->LandList, plain.Land, n, *sg)))
    return false;
  p.D3DTextureBytes += bytes;
  return true;
}

// Gives every texel its own id as a colour and keeps the ids of the used area in D3DPickIds, by x
// first. PickIdToCell needs the size, subdivision and ids set here to turn a colour back into a
// cell.
bool BuildPickTexture(T3DPreview& p, const TMapGenerator& gen) {
  const int32_t sub = std::clamp<int32_t>(gen.SketchScale, 1, 2);
  p.D3DPickSubdivision = sub;
  p.D3DPickWidth = gen.BorderedWidth * sub;
  p.D3DPickHeight = gen.BorderedHeight * sub;
  const int32_t used = std::max(p.D3DPickWidth, p.D3DPickHeight);
  const int32_t size = PickTextureSide(used);
  p.D3DPickTextureSize = size;
  if (used > size) {
    // More texels than the largest picking texture holds: no picking.
    p.D3DPickIds.clear();
    return false;
  }
  p.D3DPickIds.assign(static_cast<size_t>(p.D3DPickWidth) * static_cast<size_t>(p.D3DPickHeight), 0);
  TTexture3DImage image;
  image.Side = size;
  image.Rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      // With size 256, x = 3 and y = 1 give id 2 + 256 + 3 = 261, stored as red 5, green 1, blue
      // 0. The largest id, 1048577 at size 1024, fits the three bytes. Ids start at 2, so 0 can
      // mean no hit.
      const int32_t id = 2 + y * size + x;
      if (x < p.D3DPickWidth && y < p.D3DPickHeight)
        p.D3DPickIds[static_cast<size_t>(x) * p.D3DPickHeight + y] = id;
      uint8_t* texel = &image.Rgba[(static_cast<size_t>(y) * size + x) * 4];
      texel[0] = static_cast<uint8_t>(id);
      texel[1] = static_cast<uint8_t>(id >> 8);
      texel[2] = static_cast<uint8_t>(id >> 16);
      texel[3] = 255;
    }
  if (p.D3DDevice && p.D3DDevice->UploadPickTexture(std::move(image))) return true;
  // No picking texture: every pick finds no cell.
  p.D3DPickIds.clear();
  return false;
}

// Undoes the numbering of BuildPickTexture. On false, cell is left as it was.
bool PickIdToCell(const T3DPreview& p, uint32_t id, TGridPoint& cell) {
  const int32_t size = p.D3DPickTextureSize;
  if (id < 2 || size <= 0 || p.D3DPickSubdivision <= 0 || p.D3DPickIds.empty()) return false;
  const uint32_t k = id - 2;
  // Id 261 with size 256 gives k = 259, hence x = 3 and y = 1. Ids of texels outside the used area
  // fail the bounds test below.
  const auto x = static_cast<int32_t>(k % static_cast<uint32_t>(size));
  const auto y = static_cast<int64_t>(k / static_cast<uint32_t>(size));
  if (x >= p.D3DPickWidth || y >= p.D3DPickHeight) return false;
  if (p.D3DPickIds[static_cast<size_t>(x) * p.D3DPickHeight + static_cast<size_t>(y)] != static_cast<int64_t>(id))
    return false;
  // Cells are counted from the border: with subdivision 2, x = 0 and 1 give cell -1, and x = 2 and
  // 3 give cell 0.
  cell = MakePoint(x / p.D3DPickSubdivision - 1, static_cast<int32_t>(y) / p.D3DPickSubdivision - 1);
  return true;
}
