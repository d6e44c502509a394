#pragma once
// dorwick's map file: the WRL, DMO and WRX reader and the rendering of the
// map view, with or without outlines that show each cell's pass type.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gen2/QMapGen2Picture.h"
#include "platform/QKvoGTypes.h"
#include "platform/Bitmap.h"
#include "platform/Interfaces.h"
#include "platform/Streams.h"

// Width and height of a dorwick map, in cells, as read and written: from a
// single cell up to 512 (the game's maps are 112). Larger maps would need
// gigabytes in the generator's subcell rasters and in the map view.
inline constexpr int kMapGen2MinSide = 1;
inline constexpr int kMapGen2MaxSide = 512;
bool MapSizeAccepted(int64_t width, int64_t height);
// "Map size W x H is outside 1..512 cells": a map dorwick does not write;
// the reader refuses a side of 0 with it.
[[nodiscard]] std::string MapSizeRefusal(int64_t width, int64_t height);

// At most this many tiles are held: every index of the 16-bit fields.
inline constexpr int32_t kMaxMapFileTiles = 65536;
// Largest map file read; larger files are refused.
inline constexpr uint64_t kMaxMapFileBytes = uint64_t(1) << 30;
// Largest rendering of the map view, in pixels (1 GB of 32-bit pixels); a
// 112 x 112 map fits at every scale of the view.
inline constexpr uint64_t kMaxRenderPixels = uint64_t(1) << 28;

// The pixels of a tile: 64 rows of 64 palette indexes, row 0 at the top.
// Tiles whose pixels are the same share one: every tile a file calls into
// being without giving its pixels shares the map's one empty image.
struct TMapFileTileImage {
  uint8_t Pixels[kTileSize][kTileSize]{};
};

struct TMapFileTile {
  std::shared_ptr<TMapFileTileImage> Image;  // never null
  std::unique_ptr<TBitmapRGB> Picture;       // from a block 41: shown instead of the pixels
  uint8_t Pass = 0;                          // 0 land, 1 water, 2 shore, 3 blocked

  const uint8_t (&Pixels() const)[kTileSize][kTileSize] { return Image->Pixels; }
  // The pixels to write into: an image shared with other tiles is copied first.
  uint8_t (&OwnPixels())[kTileSize][kTileSize];
};

// What the map view draws for a tile: its block 41 picture, or its pixels
// in the map's palette. Key is the same for tiles that show the same picture.
struct TTilePicture {
  const TBitmapRGB* Rgb = nullptr;
  const TMapFileTileImage* Image = nullptr;
  const TPalette* Palette = nullptr;
  int Width() const { return Rgb ? Rgb->Width : Image ? kTileSize : 0; }
  int Height() const { return Rgb ? Rgb->Height : Image ? kTileSize : 0; }
  const void* Key() const { return Rgb ? static_cast<const void*>(Rgb) : Image; }
  explicit operator bool() const { return Rgb || Image; }
  // The colour of pixel (x, y) as 0x00RRGGBB; x and y must lie inside.
  uint32_t PixelRGB(int x, int y) const { return Rgb ? Rgb->At(x, y) : QuadToRGB((*Palette)[Image->Pixels[y][x]]); }
};

// A tile with its own all-zero pixels, or sharing image.
std::unique_ptr<TMapFileTile> NewMapFileTile();
std::unique_ptr<TMapFileTile> NewMapFileTile(std::shared_ptr<TMapFileTileImage> image);
void FreeMapFileTile(std::unique_ptr<TMapFileTile>& tile);

struct TWrxMapFile {
  std::vector<std::vector<int32_t>> TileMap;  // [Width + 1][Height + 1]; cell (x, y) at [x][y]
  TPalette Palette{};
  int32_t Width = 0, Height = 0;
  std::unique_ptr<TMapPicture> Minimap;  // from blocks 30 or 31
  uint16_t ViewScale = 100;              // per cent
  std::string Comment;                   // UTF-8
  std::unique_ptr<TBitmapRGB> Rendering;
  std::vector<std::unique_ptr<TMapFileTile>> Tiles;  // entries may be null
  int16_t RenderedScale = -6;  // scale of Rendering; -6 when there is none
  uint8_t RenderedPass = 0;    // 1 when Rendering carries pass outlines
};

std::unique_ptr<TWrxMapFile> NewWrxMapFile();
// Frees tiles, tile map, minimap and rendering, clears the comment; Width,
// Height, Palette and ViewScale keep their values.
void ClearWrxMapFile(TWrxMapFile& map);

// Replaces the map's contents with the file's. The file is parsed into a
// fresh object first; returns "" on success. A missing, short or damaged
// file leaves the map untouched; a file of another kind leaves it cleared.
// Either way the message says why. A WRX file that starts with a game-map
// image (version 1) shows the image's cells: the cell blocks after it are
// skipped (they are kelvane's compact map copies, indexing its own tile
// table). A WRX file that ends before its end block is shown with every
// block before the cut (a block it ends inside is dropped), and messages
// (when given) says so (WrxCutNote, QWRXMapBlocks.h). A WRX file cut inside
// its game-map image is damaged. A whole file whose map has a side above 512
// cells is refused as larger than dorwick shows; the map is left untouched.
[[nodiscard]] std::string LoadMapFile(TWrxMapFile& map, const std::string& fileName,
                                      IMessageSink* messages = nullptr);
// The same from bytes in memory.
[[nodiscard]] std::string LoadMapFileFromBytes(TWrxMapFile& map, std::span<const uint8_t> bytes,
                                               IMessageSink* messages = nullptr);

// The two readers; the stream holds the whole file and stands right after
// its 5 header bytes. They read into map as they go and return "" or why the
// data is damaged (then map holds a partial read: callers read into a fresh
// object). ReadWrlBody takes the layout ChooseWrlLayout (QTNKvoMap.h) picks.
// *stoppedAt (when given) is set when the stream ends before an end block:
// to the start of the block it ends inside, or to the stream's length when
// it ends between two blocks. A map (or minimap) with a side above 512 cells
// gives only its size: Width and Height, with an empty TileMap.
[[nodiscard]] std::string ReadWrlBody(TWrxMapFile& map, TByteReader& stream);
[[nodiscard]] std::string ReadWrxChunks(TWrxMapFile& map, TByteReader& stream,
                                        std::optional<size_t>* stoppedAt = nullptr);

// ---- the map view (QlrnWRXfileRender.cpp) ----

// The picture of tile index: its block 41 picture, else its pixels in the
// map's palette; empty when there is no such tile. It refers to the map.
TTilePicture MapFileTileBitmap(const TWrxMapFile& map, int32_t index);

// The map's Rendering at ViewScale, without or with pass outlines, kept until
// the scale or the outline choice changes. progress (may be null) receives
// "N %" per column. Null, with *error set, when the picture would exceed
// kMaxRenderPixels. The map owns the result.
const TBitmapRGB* RenderMap2(TWrxMapFile& map, IProgress* progress, std::string* error = nullptr);
const TBitmapRGB* RenderMapPass2(TWrxMapFile& map, IProgress* progress, std::string* error = nullptr);
