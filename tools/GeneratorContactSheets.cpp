// Writes contact sheets of every template kind for looking at the generator:
// the sketch and the relief of each kind, at scale 2 and at the compile's
// scale 16, one PNG per view, into the given folder.
// Usage: generator_contact_sheets <folder>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "generator/QKvoGMapGenerator.h"
#include "platform/Bitmap.h"
#include "platform/FileUtils.h"
#include "platform/ImageFiles.h"

namespace {

constexpr uint8_t kFrame = 250;
constexpr int32_t kSeed = 1000;

TPalette SheetPalette() {
  TPalette p{};
  for (auto& q : p) q = MakeRGBQuad(180, 0, 180);  // codes no sketch should hold
  p[kSketchLand] = MakeRGBQuad(70, 150, 60);
  p[kSketchWater] = MakeRGBQuad(40, 80, 170);
  p[kSketchShore] = MakeRGBQuad(220, 200, 120);
  p[kSketchBeachMark] = MakeRGBQuad(255, 0, 0);
  p[kFrame] = MakeRGBQuad(255, 255, 255);
  // Relief: 0 (water) blue, heights 1 .. 110 as grey levels at 121 .. 230.
  for (int h = 1; h <= 110; ++h) {
    auto g = static_cast<uint8_t>(std::min(255, 35 + h * 2));
    p[static_cast<size_t>(120 + h)] = MakeRGBQuad(g, g, g);
  }
  p[120] = MakeRGBQuad(40, 80, 170);
  return p;
}

// The save game of kind 2: a round island with a shore ring and scattered land.
std::string WriteSaveGame(const std::string& path) {
  std::vector<uint8_t> bytes(12768, 0x5A);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      const int d2 = (x - 56) * (x - 56) + (y - 56) * (y - 56);
      bytes[224 + static_cast<size_t>(y) * kMapSize + x] =
          d2 < 900 ? 1 : d2 < 1000 ? 4 : ((x / 8 + y / 8) % 7 == 0 ? 1 : 2);
    }
  return WriteFileAtomic(path, bytes);
}

std::unique_ptr<TMapGenerator> Generator(int kind, const std::string& saveFile, bool nonFlatBeach) {
  auto gen = NewMapGenerator();
  gen->Options.FixedSeed = 1;
  gen->Options.NoRelief = 0;  // relief everywhere, with the beach rings
  gen->Options.NonFlatBeach = nonFlatBeach;
  gen->Seed = kSeed;
  gen->Settings.TemplateKind = static_cast<uint8_t>(kind);
  gen->Settings.SaveFilePath = saveFile;
  gen->Settings.ArchipelagoSideCount = 6;
  return gen;
}

// Draws every kind at scale s and puts the sketch (or relief) of each, every
// step-th subcell, into one sheet of five columns.
std::string WriteSheet(const std::string& path, uint8_t s, int step, bool relief, bool nonFlatBeach,
                       const std::string& saveFile) {
  const int cell = (114 * s) / step + 1, gap = 6;
  TBitmap8 sheet;
  sheet.Palette = SheetPalette();
  sheet.Resize(5 * (cell + gap) + gap, 3 * (cell + gap) + gap, kFrame);
  for (int kind = 0; kind < kTemplateKindCount; ++kind) {
    auto gen = Generator(kind, saveFile, nonFlatBeach);
    if (kind == 13) {  // a map source: the iron cross at scale 1
      auto source = Generator(4, saveFile, false);
      std::string err = PrepareShapes(*source);
      if (!err.empty()) return err;
      gen->BackupGrid = source->SketchGrid;
      gen->BackupWidth = source->SketchGrid.Columns - 1;
      gen->BackupHeight = source->SketchGrid.Rows - 1;
    }
    std::string err = PrepareShapes(*gen);
    if (err.empty()) err = DrawTemplate(*gen, s, nullptr);
    if (!err.empty()) return "kind " + std::to_string(kind) + ": " + err;
    const TGeneratorGrid& g = relief ? gen->ReliefGrid : gen->SketchGrid;
    const int ox = gap + (kind % 5) * (cell + gap), oy = gap + (kind / 5) * (cell + gap);
    for (int x = 0; x < cell; ++x)
      for (int y = 0; y < cell; ++y) {
        const uint8_t v = g.At(std::min(x * step, g.Columns - 1), std::min(y * step, g.Rows - 1));
        sheet.At(ox + x, oy + y) = relief ? static_cast<uint8_t>(120 + std::min<int>(v, 110)) : v;
      }
  }
  return SavePNG8(path, sheet);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = IncludeTrailingSeparator(argv[1]);
  const std::string save = dir + "contact_sheet_save.hot";
  std::string err = WriteSaveGame(save);
  if (err.empty()) err = WriteSheet(dir + "templates_scale2.png", 2, 1, false, false, save);
  if (err.empty()) err = WriteSheet(dir + "templates_scale16_nonflat.png", 16, 4, false, true, save);
  if (err.empty()) err = WriteSheet(dir + "relief_scale2.png", 2, 1, true, false, save);
  if (err.empty()) err = WriteSheet(dir + "relief_scale16.png", 16, 4, true, false, save);
  std::remove(save.c_str());
  if (!err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  return 0;
}
