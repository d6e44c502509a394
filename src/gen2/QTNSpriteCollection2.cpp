/*
 * Turns tileset sprites into pictures and uses them to texture a rendered template. A sprite is
 * looked up by list number and index, written as a BMP by SpriteToBmp and read back by
 * TilesetSpriteBitmap. PaintTemplateTextures fetches its textures that way once, then walks the
 * bitmap row by row and falls back to plain palette colours where a sprite is missing.
 */
#include "gen2/QTNSpriteCollection2.h"

#include "tilesets/QTNSpriteGenerator.h"

namespace {

const std::vector<TSRCBitmap>* ListOf(const TTileset& ts, uint8_t list, int32_t& high) {
  switch (list) {
    case kListWater: high = ts.WaterHigh; return &ts.WaterList;
    case kListLand: high = ts.LandHigh; return &ts.LandList;
    case kListBandA: high = ts.BandAHigh; return &ts.BandAList;
    case kListBeach: high = ts.BeachHigh; return &ts.BeachList;
    case kListBandB: high = ts.BandBHigh; return &ts.BandBList;
    default: high = -1; return nullptr;
  }
}

// Sprite index of list, or null when the list has no such entry.
const TSRCBitmap* SpriteOf(const TTileset& ts, uint8_t list, int32_t index) {
  int32_t high = -1;
  const std::vector<TSRCBitmap>* sprites = ListOf(ts, list, high);
  // An index must pass both the list's stored high mark and the vector's real size, since the two
  // are separate values.
  if (!sprites || index < 0 || index > high || static_cast<size_t>(index) >= sprites->size()) return nullptr;
  return &(*sprites)[index];
}

// A texture's colour at (x, y), repeating the texture.
uint32_t TexturePixel(const TMapPicture& t, int x, int y) { return t.PixelRGB(x % t.Width(), y % t.Height()); }

}  // namespace

TPalette MarkerPalette(const TTileset& ts) {
  // The markers go into a copy, so the tileset's own palette stays unchanged.
  TPalette p = ts.Palette;
  for (auto& e : p) e.Reserved = 0;
  p[0] = MakeRGBQuad(128, 128, 128);
  p[1] = MakeRGBQuad(0, 128, 0);
  p[2] = MakeRGBQuad(0, 0, 255);
  p[3] = MakeRGBQuad(0, 0, 128);
  p[4] = MakeRGBQuad(255, 0, 0);
  return p;
}

bool SpriteToBmp(const TTileset& ts, TByteWriter& stream, uint8_t list, int32_t index) {
  const TSRCBitmap* sprite = SpriteOf(ts, list, index);
  // The lookup comes before any output, so a failed call leaves the stream as it was.
  if (!sprite) return false;
  PSpriteGenerator gen = NewSpriteGenerator();
  GenLoadSRCBitmap(*gen, *sprite, true);
  // The palette is set before the BMP is written, so the picture carries the marker colours.
  gen->Palette = MarkerPalette(ts);
  TByteWriter picture;
  WriteTileBmp(*gen, picture, 2);  // TileA, the current tile
  stream.WriteBytes(picture.Bytes());
  return true;
}

std::unique_ptr<TMapPicture> TilesetSpriteBitmap(const TTileset& ts, uint8_t list, int32_t index) {
  TByteWriter stream;
  if (!SpriteToBmp(ts, stream, list, index)) return nullptr;
  auto picture = std::make_unique<TMapPicture>();
  if (!ReadBmpPicture(stream.Bytes(), *picture, nullptr).empty()) return nullptr;
  return picture;
}

uint8_t ListRepresentativeColour(const TTileset& ts, uint8_t list) {
  const TSRCBitmap* sprite = SpriteOf(ts, list, 0);
  if (!sprite) return 0;
  if (sprite->Kind != kSpriteMix) return sprite->Tile.Pixels[32][32];
  // A colour mix is represented by an entry of its colour list instead of a pixel.
  if (sprite->Colors.size() > 1) return sprite->Colors[1];
  return sprite->Colors.empty() ? 0 : sprite->Colors[0];
}

void PaintTemplateTextures(TBitmapRGB& bitmap, const TTileset& ts) {
  const auto land = TilesetSpriteBitmap(ts, kListLand, 0);
  const auto water = TilesetSpriteBitmap(ts, kListWater, 0);
  auto edge = TilesetSpriteBitmap(ts, kListBandA, 0);
  if (!edge) edge = TilesetSpriteBitmap(ts, kListBeach, 0);
  const uint8_t landColour = ListRepresentativeColour(ts, kListLand);
  const uint8_t waterColour = ListRepresentativeColour(ts, kListWater);
  const uint8_t edgeColour = ts.BeachList.empty() ? landColour : ListRepresentativeColour(ts, kListBeach);
  auto plain = [&](uint8_t index) { return QuadToRGB(ts.Palette[index]); };

  // The class of the last recognised pixel is kept outside the row loop, so a pixel that is
  // neither water nor land counts as the class before it, even across a row end.
  int cur = 0;
  for (int y = 0; y < bitmap.Height; ++y) {
    // Resetting prev for each row keeps its first pixel from becoming an edge, whatever the row
    // above ended with.
    int prev = -1;
    for (int x = 0; x < bitmap.Width; ++x) {
      uint32_t& px = bitmap.At(x, y);
      if (IsTemplateWater(px)) {
        // Textures are sampled at the bitmap's own coordinates, so the pattern runs on unbroken
        // between separate areas.
        px = water ? TexturePixel(*water, x, y) : plain(landColour);
        cur = 0;
      }
      if (IsTemplateLand(px)) {
        px = land ? TexturePixel(*land, x, y) : plain(waterColour);
        cur = 1;
      }
      if (prev == -1) prev = cur;
      // The edge replaces the first pixel of the new class: in a row of two water, two land and
      // one water pixel, x = 2 and x = 4 become edges. Changes between rows are not compared, so a
      // horizontal shoreline gets no edge of its own.
      if (prev != cur) {
        prev = cur;
        px = edge ? TexturePixel(*edge, x, y) : plain(edgeColour);
      }
    }
  }
}
