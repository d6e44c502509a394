/*
 * Places the map picture in its box, turns box positions into cells and shades cells by pass type,
 * keeping no state between calls.
 */
#include "mainwindow/MapViewer.h"

#include <algorithm>

#include "platform/QKvoGTypes.h"

int32_t MapViewOffset(int32_t offset, int32_t box, int32_t picture) {
  if (box > picture) return (box - picture) / 2;
  // Here box <= picture, so the lower bound never exceeds -50 and clamp gets ordered limits: box
  // 300 and picture 1000 give -750 to 50.
  return std::clamp(offset, box - picture - kMapViewMargin, kMapViewMargin);
}

int32_t MapViewCell(int32_t pos, int32_t offset, int32_t cells, int32_t picture) {
  if (picture <= 0) return 0;
  // The product is widened before multiplying so it cannot overflow. The result is not limited to
  // 0..cells-1.
  return static_cast<int32_t>(static_cast<int64_t>(pos - offset) * cells / picture);
}

uint8_t PassShade(uint8_t pass) {
  static constexpr uint8_t kShades[4] = {0, 3, 1, 2};
  return pass < 4 ? kShades[pass] : 0;
}

void FillPassOverlay(const TKvoMap& gm, std::unique_ptr<TMapGrid>& overlay) {
  const int w = std::min<int>(gm.ViewWidth, kMapSize), h = std::min<int>(gm.ViewHeight, kMapSize);
  if (!overlay || overlay->Width() != w || overlay->Height() != h) overlay = NewMapGrid(w, h);
  const size_t entries = std::min<size_t>(gm.SpriteCount, gm.PassTable.size());
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const uint16_t sprite = gm.Cell(x, y);
      overlay->Cells[x][y] = sprite < entries ? PassShade(gm.PassTable[sprite]) : 0;
    }
}

uint8_t PreviewStep(int32_t item) { return item >= 0 && item <= 6 ? FlagOfIndex(static_cast<uint8_t>(item)) : 64; }
