/*
 * Turns one large square picture into a complete map and saves it. The headers are checked first,
 * so a wrong file is refused before the large pixel data is loaded; then the picture is loaded,
 * its colours are fitted to the palette of the shown map, and it is cut into one sprite per cell.
 * The sprite generator carries the picture, the palette and the current tile between these steps,
 * so their order is fixed. A refusal returns a run without a map, while a failed save still
 * returns the map.
 */
#include "mainwindow/PhotoMap.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "mainwindow/Converter.h"
#include "mainwindow/TilesetTools.h"
#include "platform/Bmp8.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// Enough for the file header and the largest information header.
constexpr size_t kBmpHeadersBytes = 1024;
// Room for the largest information header, a colour table and gaps.
constexpr int64_t kBmpOverheadBytes = 64 * 1024;

void Say(IMessageSink* messages, const std::string& text) {
  if (messages) messages->ShowMessage(text);
}

// The map is named after the file it is written as (name + ".wrl"), so that
// a later save under its own name replaces that file.
PKvoMap CutIntoMap(TSpriteGenerator& loader, int32_t side, const std::string& name, IProgress* progress) {
  // Both sizes give 112 squares a side: 7168 / 64 = 112 and 3584 / 32 = 112. Scale 2 brings the
  // 32-pixel square up to the 64-pixel sprite.
  const int cut = side == kPhotoSideFull ? 64 : 32;
  const uint8_t scale = side == kPhotoSideFull ? 1 : 2;
  PKvoMap gm = NewKvoMap();
  gm->Palette = loader.Palette;
  gm->FileName = name + ".wrl";
  gm->Width = gm->Height = gm->ViewWidth = gm->ViewHeight = kMapSize;
  gm->SpriteCount = kMapCells;
  gm->Sprites.resize(kMapCells);
  gm->PassTable.assign(kMapCells, 0);
  int n = 0;
  for (int row = 0; row < kMapSize; ++row) {
    if (progress) {
      // Dividing by 111, the last row's number, lets the caption run from 0 to 100: row 55 gives
      // 49.5, shown as 49.
      progress->SetCaption("Make map " + std::to_string(static_cast<int>(row * 100 / 111.0)) + " %");
      progress->ProcessMessages();
    }
    loader.TileA.Pass = 0;
    for (int column = 0; column < kMapSize; ++column, ++n) {
      CutSpriteFromPicture(loader, column * cut, row * cut, scale);
      // TileA is reused for the next square, so the sprite is stored before the next cut. The
      // largest n is 12,543, which fits the 16-bit cell.
      gm->Sprites[n] = loader.TileA;
      gm->Cells[row * kMapSize + column] = static_cast<uint16_t>(n);
      gm->Minimap[row * kMapSize + column] = loader.TileA.Pixels[32][32];
    }
  }
  return gm;
}

}  // namespace

std::string CheckPhotoPicture(const std::string& path, int32_t& side) {
  side = 0;
  uint8_t h[kBmpHeadersBytes];
  FILE* f = FileExists(path) ? std::fopen(path.c_str(), "rb") : nullptr;
  if (!f) return Msg(TMsg::CannotReadFile, {path});
  const size_t got = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  TBmpLayout layout;
  if (!ReadBmpHeaders(std::span<const uint8_t>(h, got), layout).empty() || layout.Info.biBitCount != 8 ||
      layout.Info.biCompression != 0)
    return kNot256ColorBmp;
  const int64_t width = layout.Width, height = layout.Rows;
  if (width != height || (width != kPhotoSideFull && width != kPhotoSideHalf)) return kPhotoSizeMessage;
  // Computed in 64 bits; for the full size the limit is 51,380,224 + 65,536 = 51,445,760 bytes.
  if (FileSize(path) > width * height + kBmpOverheadBytes)
    return Msg(TMsg::BmpDamaged, {Msg(TMsg::BmpLargerThanPicture, {path})});
  side = static_cast<int32_t>(width);
  return "";
}

TPhotoMapRun MakePhotoMap(const std::string& picture, const TPalette& mapPalette, const std::string& folder,
                          IProgress* progress, IMessageSink* messages,
                          const std::function<void(const std::string&)>& log) {
  TPhotoMapRun run;
  const std::string fileName = ExtractFileName(picture);
  log("Loading file " + fileName + " ...");
  int32_t side = 0;
  const std::string refused = CheckPhotoPicture(picture, side);
  if (!refused.empty()) {
    Say(messages, refused);
    return run;
  }
  PSpriteGenerator loader = NewSpriteGenerator();
  const std::string loadFailure = LoadBmp256(*loader, picture, progress);
  if (!loadFailure.empty() || !loader->PictureLoaded) {
    Say(messages, loadFailure.empty() ? Msg(TMsg::CannotReadFile, {picture}) : loadFailure);
    return run;
  }
  // The file was opened a second time for loading, so the loaded size is compared with the checked
  // one before cutting relies on it. A top-down picture has a negative height, hence the absolute
  // value.
  if (loader->BmpInfoHeader.biWidth != side || std::llabs(loader->BmpInfoHeader.biHeight) != side) {
    Say(messages, kPhotoSizeMessage);
    return run;
  }
  log("Load complete. Compiling map...");
  PreparePictureFitting(*loader);
  if (!FitPictureToPalette(*loader, mapPalette, messages, progress)) return run;

  const std::string name = NameStem(fileName);
  run.Map = CutIntoMap(*loader, side, name, progress);
  // The cutting was the last use of the picture, so it is released before the file is written.
  loader.reset();
  run.SaveFailure = SaveWRL(*run.Map, folder, name, nullptr, false, &run.FileSize);
  run.Map->Loaded = 1;
  if (run.SaveFailure.empty())
    log("Map complete. Saved to file " + name + ".wrl. File size: " + std::to_string(run.FileSize) + " bytes");
  else
    log(Msg(TMsg::MapCompleteNotSaved, {run.SaveFailure}));
  return run;
}
