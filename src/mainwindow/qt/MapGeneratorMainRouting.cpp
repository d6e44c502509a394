// The shared click handler and the two command runners.
#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMain.h"

namespace {

bool Ticked(const QAbstractButton* b) { return b && b->isChecked(); }

// The generator exists and runs nothing: its options may change now.
TMapGenerator* IdleGenerator() {
  TMapGenerator* gen = Globals.Generator.get();
  return gen && gen->Idle != 0 ? gen : nullptr;
}

void PaintModeRadio(TMainForm& f, QRadioButton* mode, TGroupBox* brushes, int height) {
  SetControlHeight(brushes, height);
  f.LandBrushGroup->setVisible(Ticked(f.PaintLandRadio));
  f.MountainBrushGroup->setVisible(Ticked(f.PaintMountainRadio));
  SetControlHeight(f.ManualPaintGroup, 3 * (mode->height() + 6) + 16 + brushes->height());
}

}  // namespace

void ControlClick(TMainForm& f, QObject* sender) {
  if (!sender) return;
  if (sender == f.Form) {
    if (f.FormPainted) TMainForm::StartTimer(f.ResizeTimer);
  }
  if (sender == f.FormatKvoRadio) DoCommand(f, "CheckKvoMapType");
  if (sender == f.JtOwnWaterCheck) DoCommand(f, "CheckForJT");
  if (sender == f.BeachNormalRadio || sender == f.BeachLowRadio || sender == f.BeachVeryLowRadio ||
      sender == f.BeachHighRadio) {
    if (TMapGenerator* gen = IdleGenerator()) {
      gen->LowQuality = Ticked(f.BeachLowRadio);
      gen->VeryLowQuality = Ticked(f.BeachVeryLowRadio);
      gen->HighQuality = Ticked(f.BeachHighRadio);
      TMainForm::StartTimer(f.PreviewRegenTimer);
    }
  }
  if (sender == f.RoughnessNoneRadio || sender == f.RoughnessBeachRadio || sender == f.RoughnessAllRadio) {
    if (TMapGenerator* gen = IdleGenerator()) {
      gen->NoRelief = sender == f.RoughnessAllRadio ? 0 : 1;
      gen->ReliefAtBeach = sender == f.RoughnessNoneRadio ? 0 : 1;
      FillGeneratorSettings(f, gen->Settings);
      BuildRelief(*gen, gen->SketchScale, nullptr);
      TMainForm::StartTimer(f.GeneratorWaitTimer);
    }
  }
  if (sender == f.PaintLandRadio) PaintModeRadio(f, f.PaintMountainRadio, f.LandBrushGroup, 108);
  if (sender == f.PaintMountainRadio) PaintModeRadio(f, f.PaintMountainRadio, f.MountainBrushGroup, 120);
  if (sender == f.LangRussianRadio || sender == f.LangEnglishRadio || sender == f.LangSlangRadio) {
    if (Ticked(static_cast<QAbstractButton*>(sender)))
      Globals.Lang = sender == f.LangEnglishRadio ? 0 : sender == f.LangRussianRadio ? 1 : 2;
    DoCommand(f, "ENGRUS");
  }
  if (sender == f.TextureSmallRadio || sender == f.TextureMediumRadio || sender == f.TextureLargeRadio) {
    Globals.Preview3D.D3DTextureTiles = sender == f.TextureSmallRadio ? 1 : sender == f.TextureMediumRadio ? 2 : 4;
    DoCommand(f, "retextureD3Dprev");
  }
  if (sender == f.VertexOptNoneRadio || sender == f.VertexOptLightRadio || sender == f.VertexOptNormalRadio) {
    Globals.Preview3D.D3DVertexOptimization =
        sender == f.VertexOptNoneRadio ? 0 : sender == f.VertexOptLightRadio ? 1 : 2;
    TMainForm::StartTimer(f.GeneratorWaitTimer);
  }
}

void DoCommand(TMainForm& f, const std::string& name) {
  if (name == "CheckForJT") CheckForJT(f);
  if (name == "ENGRUS") DoCommand2(f, "Tanslate");
  if (name == "CheckKvoMapType") CheckKvoMapType(f);
}

void DoCommand2(TMainForm&, const std::string&) {}
