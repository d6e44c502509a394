/*
 * Draws the cell map as an 8-bit picture, one pixel row at a time. Each entry point first has Plan
 * check the map, cut the area to the grid and choose palette and remap tables; RenderRow then
 * computes any row from that plan alone. RenderMap and RenderMapBitmap can tint cells and may
 * therefore change the map's shading tables, while the file savers take a const map and draw
 * without overlay. A plan only points into the map, so the map must stay unchanged while its rows
 * are drawn.
 */
#include "mapmodel/QTNKvoMapRender.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "mapmodel/QTNKvoMapExports.h"
#include "mapmodel/QTNKvoMapPalette.h"
#include "platform/FileUtils.h"
#include "platform/ImageFiles.h"
#include "platform/Messages.h"

uint8_t RenderStep(uint8_t step) { return step == 0 ? 1 : step > 64 ? 64 : step; }

// The division drops the remainder: step 3 gives 21 pixels, and the sprite's last column and row
// are left out.
int RenderCellPixels(uint8_t step) { return kTileSize / RenderStep(step); }

namespace {

// One render: the area in cells, the sampling and the tables it reads.
struct TRenderPlan {
  // Borrowed pointers: the plan owns neither the map, the overlay nor the tables.
  const TKvoMap* Map = nullptr;
  const TMapGrid* Overlay = nullptr;
  int Step = 1, CellPixels = 64, Half = 0;
  int ColOrigin = 0, RowOrigin = 0, Cols = 0, Rows = 0;
  // Cell values from this number on have no sprite and are drawn as index 0.
  size_t Sprites = 0;
  const TPalette* Palette = nullptr;
  std::array<const uint8_t*, 4> Remaps{};  // by overlay value 1..3; [0] unused

  int PixelWidth() const { return CellPixels * Cols; }
  int PixelHeight() const { return CellPixels * Rows; }
};

const uint8_t* ZeroRemap() {
  static const std::array<uint8_t, 256> zeros{};
  return zeros.data();
}

// A remap table, or zeros when it has not been sized to 256 entries.
const uint8_t* RemapOrZeros(const std::vector<uint8_t>& table) {
  // RenderRow indexes the table with any pixel byte, so a shorter one could be read past its end.
  return table.size() >= 256 ? table.data() : ZeroRemap();
}

// Fixes the area and sampling of a render of a Loaded map.
void PlanArea(const TKvoMap& gm, uint8_t step, uint16_t colOrigin, uint16_t rowOrigin,
              uint16_t width, uint16_t height, TRenderPlan& plan) {
  plan.Map = &gm;
  plan.Step = RenderStep(step);
  plan.CellPixels = kTileSize / plan.Step;
  // Offset of the sampled pixel within its block: 0 at step 1, 2 at step 4, 32 at step 64.
  plan.Half = plan.Step / 2;
  plan.Sprites = std::min<size_t>(gm.SpriteCount, gm.Sprites.size());
  const int cols = width ? width : std::min<int>(gm.ViewWidth, kMapSize);
  const int rows = height ? height : std::min<int>(gm.ViewHeight, kMapSize);
  // An origin beyond the grid is moved to its edge, which makes the size below 0 instead of
  // negative.
  plan.ColOrigin = std::min<int>(colOrigin, kMapSize);
  plan.RowOrigin = std::min<int>(rowOrigin, kMapSize);
  // Origin 100 with width 20 leaves 112 - 100 = 12 columns.
  plan.Cols = std::min(cols, kMapSize - plan.ColOrigin);
  plan.Rows = std::min(rows, kMapSize - plan.RowOrigin);
  plan.Palette = &gm.Palette;
}

// Adds the overlay and its shading tables to a plan.
std::string PlanOverlay(TKvoMap& gm, const TMapGrid* overlay, IMessageSink* messages,
                        TRenderPlan& plan) {
  // Must come before the pointers are taken, as the preparation assigns the remap tables anew.
  // After a failure only the first overlay render ends here; later ones get true and draw with the
  // tables that were left.
  if (!PrepareShadingPalette(gm, messages)) return Msg(TMsg::ShadingPaletteNotReady);
  plan.Overlay = overlay;
  plan.Palette = &gm.ShadePalette;
  plan.Remaps = {nullptr, RemapOrZeros(gm.PaleRemap), RemapOrZeros(gm.RedRemap),
                 RemapOrZeros(gm.BlueRemap)};
  return "";
}

// Plans a render; "" when there is something to draw. shaded is the map
// whose shading is prepared and is needed only with an overlay.
std::string Plan(const TKvoMap& gm, TKvoMap* shaded, const TMapGrid* overlay,
                 IMessageSink* messages, uint8_t step, uint16_t colOrigin,
                 uint16_t rowOrigin, uint16_t width, uint16_t height, TRenderPlan& plan) {
  // The checks run in this order and the first failure is returned. Shading is prepared before the
  // sprite and area checks, so even a render with an empty area can set ShadingReady.
  if (!gm.Loaded) return "Map not loaded";
  PlanArea(gm, step, colOrigin, rowOrigin, width, height, plan);
  if (overlay && shaded) {
    if (std::string e = PlanOverlay(*shaded, overlay, messages, plan); !e.empty()) return e;
  }
  if (plan.Sprites == 0) return Msg(TMsg::MapHasNoSprites);
  if (plan.Cols <= 0 || plan.Rows <= 0) return Msg(TMsg::NothingToRender);
  return "";
}

uint8_t OverlayValue(const TMapGrid* overlay, int col, int row) {
  if (!overlay || col >= overlay->Width()) return 0;
  const std::vector<uint8_t>& column = overlay->Cells[col];
  // The length is checked for this very column; a cell below its end counts as 0, like one right
  // of the grid.
  return row < static_cast<int>(column.size()) ? column[row] : 0;
}

// Fills pixel row y (0 = top) of the picture: PixelWidth() bytes.
void RenderRow(const TRenderPlan& plan, int y, uint8_t* out) {
  // At step 4, p is 16 and h is 2, so y = 35 falls in the third cell row and reads sprite row 4 *
  // 3 + 2 = 14. The highest index read is s * (p - 1) + h, which stays below 64 because s * p is
  // at most 64 and h is less than s.
  const int p = plan.CellPixels, s = plan.Step, h = plan.Half;
  const int row = plan.RowOrigin + y / p;
  const int spriteRow = s * (y % p) + h;
  for (int x = 0; x < plan.Cols; ++x, out += p) {
    const int col = plan.ColOrigin + x;
    const uint16_t t = plan.Map->Cell(col, row);
    const uint8_t v = OverlayValue(plan.Overlay, col, row);
    // This test must come before the lookups: t indexes Sprites and v indexes the four Remaps.
    if (t >= plan.Sprites || v > 3) {
      std::memset(out, 0, p);
      continue;
    }
    const uint8_t* src = plan.Map->Sprites[t].Pixels[spriteRow] + h;
    if (v == 0) {
      // At step 1 the offset h is 0 and the samples are adjacent, so the sprite row is copied
      // whole.
      if (s == 1) {
        std::memcpy(out, src, p);
      } else {
        for (int i = 0; i < p; ++i) out[i] = src[s * i];
      }
    } else {
      const uint8_t* remap = plan.Remaps[v];
      for (int i = 0; i < p; ++i) out[i] = remap[src[s * i]];
    }
  }
}

// The BMP of a plan appended to out.
void WritePlanBmp(const TRenderPlan& plan, TByteWriter& out) {
  WriteBmp8Image(out, plan.PixelWidth(), plan.PixelHeight(), *plan.Palette,
                 [&plan](int y, uint8_t* row) { RenderRow(plan, y, row); });
}

void ClearCaption(IProgress* progress) {
  if (progress) progress->SetCaption("");
}

// Plans the whole map without overlay for the file savers.
std::string PlanWholeMap(const TKvoMap& gm, uint8_t step, TRenderPlan& plan) {
  return Plan(gm, nullptr, nullptr, nullptr, step, 0, 0, 0, 0, plan);
}

// The returned function keeps a reference to plan, so the plan must outlive it.
TRowSource8 PlanRows(const TRenderPlan& plan) {
  return [&plan](int y, uint8_t* row) {
    RenderRow(plan, y, row);
    return true;
  };
}

}  // namespace

std::string RenderMap(TKvoMap& gm, TByteWriter& stream, uint8_t step, const TMapGrid* overlay,
                      uint16_t colOrigin, uint16_t rowOrigin, uint16_t width, uint16_t height,
                      IProgress* progress, IMessageSink* messages) {
  TRenderPlan plan;
  const std::string error =
      Plan(gm, &gm, overlay, messages, step, colOrigin, rowOrigin, width, height, plan);
  if (error.empty()) {
    // Cleared only once the plan has succeeded, so a failed render leaves the stream's old
    // content.
    stream.Bytes().clear();
    WritePlanBmp(plan, stream);
  }
  ClearCaption(progress);
  return error;
}

std::unique_ptr<TBitmap8> RenderMapBitmap(TKvoMap& gm, uint8_t step, const TMapGrid* overlay,
                                          IProgress* progress, IMessageSink* messages) {
  // This early return leaves the caption and Busy as they are, since both belong to the render
  // under way.
  if (gm.Busy) return nullptr;
  gm.Busy = 1;
  std::unique_ptr<TBitmap8> bitmap;
  TRenderPlan plan;
  // The error text is dropped: the caller sees only nullptr, and messages gets nothing but the
  // shading complaint.
  const std::string error = Plan(gm, &gm, overlay, messages, step, 0, 0, 0, 0, plan);
  if (error.empty()) {
    bitmap = std::make_unique<TBitmap8>();
    bitmap->Resize(plan.PixelWidth(), plan.PixelHeight());
    bitmap->Palette = *plan.Palette;
    // Rows are stored top down without padding, Width bytes apart. At step 1 a full 112 x 112 map
    // takes about 51 MB here.
    for (int y = 0; y < bitmap->Height; ++y)
      RenderRow(plan, y, &bitmap->Pixels[static_cast<size_t>(y) * bitmap->Width]);
  }
  ClearCaption(progress);
  gm.Busy = 0;
  return bitmap;
}

std::string SaveMapBMP(const TKvoMap& gm, const std::string& fileName, uint8_t step) {
  TRenderPlan plan;
  if (std::string e = PlanWholeMap(gm, step, plan); !e.empty()) return e;
  const int w = plan.PixelWidth(), hgt = plan.PixelHeight();
  TByteWriter header;
  WriteBmp8Header(header, w, hgt, *plan.Palette);
  TSafeFileWriter out(fileName);
  out.Write(header.Bytes().data(), header.Size());
  // BMP rows are padded to a multiple of four bytes, so 5 pixels take 8. RenderRow writes the
  // pixels only, and the padding keeps its zeros.
  std::vector<uint8_t> row(Bmp8RowBytes(w), 0);
  // BMP stores the bottom row first, hence the downward loop. It stops at the first failed write,
  // and Commit supplies the result.
  for (int y = hgt - 1; y >= 0 && out.Ok(); --y) {
    RenderRow(plan, y, row.data());
    out.Write(row.data(), row.size());
  }
  return out.Commit();
}

std::string SaveMapPNG(const TKvoMap& gm, const std::string& fileName, uint8_t step) {
  TRenderPlan plan;
  if (std::string e = PlanWholeMap(gm, step, plan); !e.empty()) return e;
  return SavePNG8Rows(fileName, plan.PixelWidth(), plan.PixelHeight(), *plan.Palette,
                      PlanRows(plan));
}

std::string SaveMapJPEG(const TKvoMap& gm, const std::string& baseName, uint8_t step,
                        uint8_t quality) {
  TRenderPlan plan;
  if (std::string e = PlanWholeMap(gm, step, plan); !e.empty()) return e;
  // The ending is added whatever baseName contains: "map.bmp" is saved as "map.bmp.Jpg".
  return SaveJPEG8Rows(baseName + ".Jpg", plan.PixelWidth(), plan.PixelHeight(), *plan.Palette,
                       quality, PlanRows(plan));
}
