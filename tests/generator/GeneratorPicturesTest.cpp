// Pictures of every template kind for a reviewer: set KVO_PICTURES to a folder
// and run this test; it writes one contact sheet per view as an 8-bit BMP.
// Without the variable the test is skipped (nothing is written in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "generator/GeneratorTestSupport.h"
#include "platform/Bitmap.h"
#include "support/TestSupport.h"

namespace {

constexpr uint8_t kFrame = 250;

void PutU16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// Uncompressed 8-bit BMP, rows bottom-up, padded to four bytes.
std::vector<uint8_t> EncodeBmp8(const TBitmap8& pic) {
  const uint32_t stride = (static_cast<uint32_t>(pic.Width) + 3) & ~3u;
  const uint32_t pixelOffset = 14 + 40 + 1024, imageSize = stride * static_cast<uint32_t>(pic.Height);
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  PutU32(b, pixelOffset + imageSize);
  PutU32(b, 0);
  PutU32(b, pixelOffset);
  PutU32(b, 40);
  PutU32(b, static_cast<uint32_t>(pic.Width));
  PutU32(b, static_cast<uint32_t>(pic.Height));
  PutU16(b, 1);
  PutU16(b, 8);
  for (uint32_t v : {0u, imageSize, 2835u, 2835u, 256u, 0u}) PutU32(b, v);
  for (const TRGBQuad& q : pic.Palette) b.insert(b.end(), {q.Blue, q.Green, q.Red, 0});
  for (int y = pic.Height - 1; y >= 0; --y) {
    for (int x = 0; x < pic.Width; ++x) b.push_back(pic.At(x, y));
    b.resize(b.size() + (stride - static_cast<uint32_t>(pic.Width)), 0);
  }
  return b;
}

TPalette SheetPalette() {
  TPalette p{};
  for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = MakeRGBQuad(180, 0, 180);  // unexpected codes
  p[kSketchLand] = MakeRGBQuad(70, 150, 60);
  p[kSketchWater] = MakeRGBQuad(40, 80, 170);
  p[kSketchShore] = MakeRGBQuad(220, 200, 120);
  p[kSketchBeachMark] = MakeRGBQuad(255, 0, 0);
  p[kFrame] = MakeRGBQuad(255, 255, 255);
  // Relief: 0 water blue, heights 1 .. 110 as grey levels at indexes 120 .. 230.
  for (int h = 1; h <= 110; ++h) {
    auto g = static_cast<uint8_t>(std::min(255, 35 + h * 2));
    p[static_cast<size_t>(120 + h)] = MakeRGBQuad(g, g, g);
  }
  p[120] = MakeRGBQuad(40, 80, 170);
  return p;
}

// Draws every kind at scale s and puts the sketch (or relief) of each, every
// step-th subcell, into one sheet of five columns.
void WriteSheet(const std::string& path, uint8_t s, int step, bool relief, bool nonFlatBeach,
                const std::string& saveFile) {
  const int cell = (114 * s) / step + 1, gap = 6;
  TBitmap8 sheet;
  sheet.Palette = SheetPalette();
  sheet.Resize(5 * (cell + gap) + gap, 3 * (cell + gap) + gap, kFrame);
  for (int kind = 0; kind < kTemplateKindCount; ++kind) {
    auto gen = MakePreparedGenerator(1000, relief);
    gen->NoRelief = 0;  // relief everywhere, with the beach rings
    gen->Settings.TemplateKind = static_cast<uint8_t>(kind);
    gen->Settings.SaveFilePath = saveFile;
    gen->Settings.ArchipelagoSideCount = 6;
    gen->NonFlatBeach = nonFlatBeach;
    if (kind == 13) {  // a map source: the iron cross at scale 1
      auto source = MakePreparedGenerator(1000);
      gen->BackupGrid = source->SketchGrid;
      gen->BackupWidth = source->SketchGrid.Columns - 1;
      gen->BackupHeight = source->SketchGrid.Rows - 1;
    }
    DrawTemplate(*gen, s, nullptr);
    const TGeneratorGrid& g = relief ? gen->ReliefGrid : gen->SketchGrid;
    const int ox = gap + (kind % 5) * (cell + gap), oy = gap + (kind / 5) * (cell + gap);
    for (int x = 0; x < cell; ++x)
      for (int y = 0; y < cell; ++y) {
        const uint8_t v = g.At(std::min(x * step, g.Columns - 1), std::min(y * step, g.Rows - 1));
        sheet.At(ox + x, oy + y) = relief ? static_cast<uint8_t>(120 + std::min<int>(v, 110)) : v;
      }
  }
  const std::vector<uint8_t> bytes = EncodeBmp8(sheet);
  WriteBytes(path, bytes);
}

uint8_t PictureSaveByte(int x, int y) {
  const int dx = x - 56, dy = y - 56;
  const int d2 = dx * dx + dy * dy;
  return d2 < 900 ? 1 : d2 < 1000 ? 4 : ((x / 8 + y / 8) % 7 == 0 ? 1 : 2);
}

TEST(GeneratorPictures, ContactSheetsOfEveryKind) {
  const char* folder = std::getenv("KVO_PICTURES");
  if (folder == nullptr || *folder == 0) GTEST_SKIP() << "set KVO_PICTURES to a folder to write the pictures";
  const std::string dir = std::string(folder) + "/";
  const std::string save = dir + "picture_save.hot";
  WriteSaveGame(save, PictureSaveByte);
  WriteSheet(dir + "templates_scale2.bmp", 2, 1, false, false, save);
  WriteSheet(dir + "templates_scale16_nonflat.bmp", 16, 4, false, true, save);
  WriteSheet(dir + "relief_scale2.bmp", 2, 1, true, false, save);
  WriteSheet(dir + "relief_scale16.bmp", 16, 4, true, false, save);
  std::remove(save.c_str());
}

}  // namespace
