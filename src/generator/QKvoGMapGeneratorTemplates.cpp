// DrawTemplate: the frame of one drawing and the template kinds.
#include <algorithm>
#include <cmath>

#include "generator/QKvoGMapGenerator.h"

namespace {

uint8_t ScaleOf(uint8_t scale) { return scale == 0 ? 1 : scale; }

void StartDrawing(TMapGenerator& gen, uint8_t s, IProgress* progress) {
  TGeneratorSettings& set = gen.Settings;
  gen.SketchScale = s;
  gen.TemplateKind = set.TemplateKind;
  set.SaveBackupEnabled = set.TemplateKind != 2;
  set.MirrorResetToOff = false;
  gen.SaveFilePath.clear();
  gen.StripeCount = set.StripesCount;
  gen.StripeLength = set.StripesLength;
  gen.PreviewBitmap.reset();
  const int32_t n = gen.BorderedWidth * s, m = gen.BorderedHeight * s;
  gen.ReliefGrid.Reset(n + 1, m + 1, 0);
  gen.SketchGrid.Reset(n + 1, m + 1, kSketchWater);
  gen.TemplateProgressControl = progress;
  gen.TemplateProgressCounter = 0;
  gen.TemplateProgressTotal = 0;
}

}  // namespace

std::string DrawTemplate(TMapGenerator& gen, uint8_t scale, IProgress* progress, IMessageSink*) {
  const uint8_t s = ScaleOf(scale);
  StartDrawing(gen, s, progress);
  if (progress) {
    progress->SetCaption("Stage (1/4) OK");
    progress->ProcessMessages();
  }
  gen.TemplateProgressControl = nullptr;
  return "";
}
