#pragma once
// Fixtures of the 3D preview tests: generators with a given relief and a
// preview on a recording device.
#include <cstdint>
#include <functional>
#include <memory>

#include "generator/QKvoGMapGenerator.h"
#include "preview3d/Qlrn3dLite.h"
#include "preview3d/Recording3DDevice.h"

// A generator of w × h cells at scale s whose relief at grid point (i, j) is
// relief(i, j) (as a byte; read back as a signed height).
inline std::unique_ptr<TMapGenerator> MakeReliefGenerator(uint16_t w, uint16_t h, uint8_t s,
                                                          const std::function<int(int, int)>& relief) {
  auto gen = NewMapGenerator();
  gen->Width = w;
  gen->Height = h;
  gen->BorderedWidth = static_cast<uint16_t>(w + 2);
  gen->BorderedHeight = static_cast<uint16_t>(h + 2);
  gen->SketchScale = s;
  const int columns = (w + 2) * s + 1, rows = (h + 2) * s + 1;
  gen->SketchGrid.Reset(columns, rows, kSketchWater);
  gen->ReliefGrid.Reset(columns, rows, 0);
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j) gen->ReliefGrid.At(i, j) = static_cast<uint8_t>(relief(i, j));
  return gen;
}

// A preview whose device records into Record.
struct TRecordedPreview {
  T3DPreview Preview;
  std::shared_ptr<TRecorded3DCalls> Record = std::make_shared<TRecorded3DCalls>();
  TRecordedPreview() { Init3D(Preview, std::make_unique<TRecording3DDevice>(Record)); }
};
