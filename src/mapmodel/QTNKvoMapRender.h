#pragma once
// Whole-map pictures: every cell becomes a square of 64 / step pixels sampled
// from its sprite (the centre pixel of each step x step block), optionally
// tinted cell by cell through the shading palette to show pass types.
//
// Overlay values (TMapGrid, indexed [column][row]): 0 draws the cell
// unchanged, 1 through PaleRemap, 2 through RedRemap, 3 through BlueRemap;
// any other value leaves the cell's square at palette index 0. Cells outside
// the overlay grid are drawn unchanged. With an overlay the picture's palette
// is ShadePalette, else Palette.
//
// The rendered area is always kept inside the 112 x 112 grids: a size of 0
// means the map's working size (ViewWidth, ViewHeight), and larger sizes or
// origins are cut at the grid's edge.
#include <cstdint>
#include <memory>
#include <string>

#include "mapmodel/QTNKvoMap.h"
#include "platform/Bitmap.h"
#include "platform/Interfaces.h"
#include "platform/Streams.h"

// The step clamped to 1..64 (0 counts as 1).
uint8_t RenderStep(uint8_t step);
// Pixels per cell at that step: 64 div the clamped step.
int RenderCellPixels(uint8_t step);

// Writes the picture of the width x height cells starting at cell
// (colOrigin, rowOrigin) as an 8-bit BMP, replacing the stream's content.
// With an overlay the shading palette is prepared first
// (PrepareShadingPalette, which complains through messages when it cannot).
// Nothing is written (and a message is returned) when the map is not
// Loaded, when an overlay is given and shading cannot be prepared, when the
// map has no sprites or when the area is empty. progress, when given, has
// its caption emptied at the end.
[[nodiscard]] std::string RenderMap(TKvoMap& gm, TByteWriter& stream, uint8_t step, const TMapGrid* overlay,
                      uint16_t colOrigin, uint16_t rowOrigin, uint16_t width, uint16_t height,
                      IProgress* progress, IMessageSink* messages = nullptr);

// The whole map as a bitmap owned by the caller. nullptr at once when
// gm.Busy is set, else Busy is held at 1 while rendering; a map that is not
// Loaded (or cannot be rendered) gives nullptr.
std::unique_ptr<TBitmap8> RenderMapBitmap(TKvoMap& gm, uint8_t step, const TMapGrid* overlay,
                                          IProgress* progress, IMessageSink* messages = nullptr);

// The whole map without overlay saved as BMP, PNG, or JPEG under
// baseName + ".Jpg". The picture is rendered row by row straight into the
// file's encoder, so a 7168 x 7168 picture is never held in memory whole.
[[nodiscard]] std::string SaveMapBMP(const TKvoMap& gm, const std::string& fileName, uint8_t step);
[[nodiscard]] std::string SaveMapPNG(const TKvoMap& gm, const std::string& fileName, uint8_t step);
[[nodiscard]] std::string SaveMapJPEG(const TKvoMap& gm, const std::string& baseName, uint8_t step,
                        uint8_t quality);
