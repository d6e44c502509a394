/*
 * Builds a demonstration map in memory and hands it to SaveWRL. A drawn label becomes the minimap,
 * 256 numbered tiles become the first sprites, and TileA is used three times: as a patch of the
 * minimap, as a mosaic of cells and as a sprite of its own. The generator's TileB is working
 * space, so its former content is lost.
 */
#include "mapmodel/QTNKvoMapExports.h"

#include <string>

#include "mapmodel/QTNKvoMap.h"

namespace {

void DrawDemoMinimap(TKvoMap& gm, const TSpriteGenerator& gen, int32_t n, ITextDrawer& drawer) {
  TIndexedImage image;
  image.Width = image.Height = kMapSize;
  image.Pixels.assign(kMapCells, 0);
  const std::string text = "TechnoDemo#" + std::to_string(n);
  int w = 0, h = 0;
  drawer.Measure(text, ITextDrawer::TFont{}, w, h);  // measured before the font is set
  ITextDrawer::TFont font;
  font.PixelHeight = 15;
  font.Bold = true;
  drawer.Draw(image, 66 - w / 2, 16 - h / 2, text, font, 1);
  for (int i = 0; i < kMapCells; ++i) gm.Minimap[static_cast<size_t>(i)] = image.Pixels[static_cast<size_t>(i)] == 0 ? 160 : 103;
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) gm.Minimap[static_cast<size_t>((30 + j) * kMapSize + 30 + i)] = gen.TileA.Pixels[j][i];
  }
}

}  // namespace

std::string MakeTechnoDemoMap(TSpriteGenerator& gen, int32_t n, const TPalette& palette, const std::string& folder,
                              ITextDrawer& drawer, IProgress* progress) {
  PKvoMap gm = NewKvoMap();
  gm->Width = gm->Height = gm->ViewWidth = gm->ViewHeight = kMapSize;
  DrawDemoMinimap(*gm, gen, n, drawer);
  // The background refers to sprite 207 before that sprite exists; the loop below adds it.
  gm->Cells.fill(207);
  for (int i = 0; i < 256; ++i) {
    NumberTile(gen, i, 207, static_cast<uint8_t>(i), drawer);
    AddSprite(*gm, gen.TileB);
    // The loop counter doubles as the sprite index, which relies on the map starting without
    // sprites. Tile 37 lands in column 5, row 2.
    gm->Cell(i % 16, i / 16) = static_cast<uint16_t>(i);
    if (progress != nullptr) {
      progress->SetCaption(std::to_string((i + 1) * 100 / 259) + " %");
      progress->ProcessMessages();
    }
  }
  // Each pixel value of TileA, 0 to 255, serves directly as the index of a numbered tile, so the
  // mosaic needs those 256 sprites to come first. It fills columns and rows 20 to 83.
  for (int j = 0; j < kTileSize; ++j) {
    for (int i = 0; i < kTileSize; ++i) gm->Cell(20 + i, 20 + j) = gen.TileA.Pixels[j][i];
  }
  uint16_t sprite = static_cast<uint16_t>(AddSprite(*gm, gen.TileA));
  for (int row = 9; row <= 72; ++row) gm->Cell(111, row) = sprite;
  PaletteTestTile(gen);
  sprite = static_cast<uint16_t>(AddSprite(*gm, gen.TileB));
  for (int row = 20; row <= 40; row += 2) gm->Cell(5, row) = sprite;
  gm->Palette = palette;
  return SaveWRL(*gm, folder, "DemoMap" + std::to_string(n), nullptr, false);
}
