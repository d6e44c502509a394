/*
 * Small calculations and message texts for the tileset page, kept free of any window. Most results
 * depend on the arguments alone; PreparePictureFitting instead writes into the loader it is given,
 * and must run before the colours are fitted, as MakePhotoMap does.
 */
#include "mainwindow/TilesetTools.h"

#include "generator/QKvoGMapGenerator.h"
#include "mainwindow/EditNumber.h"
#include "platform/Messages.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

// English, then Russian for both Russian variants.
std::string InLang(uint8_t lang, const std::string& english, const std::string& russian) {
  return lang == 0 ? english : russian;
}

}  // namespace

int32_t MapSpriteAt(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= kSheetPerRow * kSheetPitch) return -1;
  // Point (130, 70) is in column 2 of row 1, so the result is 2 + 3 * 1 = 5. The gap pixel counts
  // as part of the sprite before it.
  const int64_t n = int64_t{x / kSheetPitch} + int64_t{kSheetPerRow} * (y / kSheetPitch);
  return n > INT32_MAX ? -1 : static_cast<int32_t>(n);
}

std::optional<uint8_t> ColourNumber(const std::string& text) {
  const int32_t n = EditNumber(text, "0");
  if (n < 0 || n > 255) return std::nullopt;
  return static_cast<uint8_t>(n);
}

uint8_t AddedSpriteClass(const TClassRadios& r) {
  // These are separate tests, not an else chain, so their order decides: with Water and Beach both
  // set, 1 is overwritten by 2.
  uint8_t cls = 0;
  if (r.GreenBeach) cls = 5;
  if (r.BlackBeach) cls = 4;
  if (r.Water) cls = 1;
  if (r.Beach) cls = 2;
  if (r.Land) cls = 0;
  return cls;
}

int32_t FreePaletteEntries(const TPalette& palette) {
  int32_t n = 0;
  for (const TRGBQuad& q : palette)
    if (q == TRGBQuad{}) ++n;
  return n;
}

std::string PaletteReportText(int32_t mapFree, int32_t shadeFree) {
  return "Начальная палитра - " + std::to_string(mapFree) + " цветов свободно" + "\r\n" +
         "Измененная палитра (+3 цвета окраски) - " + std::to_string(shadeFree) + " цветов свободно";
}

std::string CacheStatisticText(const TMapGenerator& gen) {
  return "Элементов в кэше " + std::to_string(gen.CacheCount) + "\r\n" + "Обращений в кэш  " +
         std::to_string(gen.CacheRequests) + "\r\n" + "Удачных запросов " + std::to_string(gen.CacheHits) + "\r\n" +
         "Дополнений в кэш " + std::to_string(gen.CacheAdditions) + "\r\n" + gen.CacheLog;
}

void PreparePictureFitting(TSpriteGenerator& loader) {
  loader.Colors.assign(256, kNoSlot);
  loader.Counts.assign(256, 0);
  // The loop spans 64..159 and the condition leaves out 96..127, so 2 * 32 = 64 slots are marked.
  for (int s = 64; s <= 159; ++s)
    if (s <= 95 || s >= 128) loader.Counts[static_cast<size_t>(s)] = 100;
  loader.ColorHigh = 255;
}

bool ObstaclePictureFits(int32_t width, int32_t height) {
  if (width < 0 || height < 0) return false;
  // The limit is 16,777,216 pixels, or 4096 cells: 64 x 64 cells just fit, 65 x 64 do not.
  return int64_t{64} * width * 64 * height <= kMaxObstaclePicturePixels;
}

std::string ObstacleTooLargeText(int32_t width, int32_t height) {
  return Msg(TMsg::ObstacleTooLargeToDraw, {width, height, kMaxObstaclePicturePixels});
}

std::string OpenMapFirstText(uint8_t lang) {
  return InLang(lang, "You need to open KVO map first (\"Converter\" tab)",
                "Сначала откройте карту KVO (вкладка \"Конвертер\")");
}
