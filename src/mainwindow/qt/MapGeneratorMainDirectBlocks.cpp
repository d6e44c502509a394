// The blocks that ControlClick runs itself: the window's resize, the group
// toggles, the manual-paint group, the generator's option switches, the stop,
// reset and undo buttons, the map-text clearing, the 3D settings and the
// language radios.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"

namespace {

// The blocks carry a control's state into the generator's options, a global or a group's height,
// then often start a timer or run a command for the heavier work. Blocks that change options or
// strokes usually get the generator from IdleGenerator and give up on null; StopBlock and
// FixedSeedBlock go to Globals.Generator directly. Blocks shared by several controls look the
// sender up in a table of member pointers, so a new button or radio is mostly a new row.
bool Ticked(const QObject* control) {
  auto* button = qobject_cast<const QAbstractButton*>(control);
  return button && button->isChecked();
}

// The strokes or marks dropped by one undo click.
struct TUndoRow {
  QPushButton* TMainForm::*Button;
  void (*Drop)(TMapGenerator&, int32_t);
  // How many entries one click drops: kDropAll for the reset buttons, a step-back count for the
  // others.
  int32_t Count;
};
constexpr TUndoRow kUndoRows[] = {
    {&TMainForm::LandResetButton, DropStrokes, kDropAll},
    {&TMainForm::LandStepBackButton, DropStrokes, kStrokeStepBack},
    {&TMainForm::MountainResetButton, DropReliefMarks, kDropAll},
    {&TMainForm::MountainStepBackButton, DropReliefMarks, kMarkStepBack},
};

// The height of a paint-mode radio's brush group.
struct TPaintModeRow {
  QRadioButton* TMainForm::*Radio;
  TGroupBox* TMainForm::*Brushes;
  // Given to the brush group, and through it part of the height of the manual-paint group.
  int Height;
};
constexpr TPaintModeRow kPaintModes[] = {
    {&TMainForm::PaintLandRadio, &TMainForm::LandBrushGroup, 108},
    {&TMainForm::PaintMountainRadio, &TMainForm::MountainBrushGroup, 120},
};

// A radio of a group and the value it stands for.
struct TValueRadio {
  QRadioButton* TMainForm::*Radio;
  uint8_t Value;
};
// The values are stored as they are in D3DTextureTiles; they double from row to row and are not
// row numbers.
constexpr TValueRadio kTextureRadios[] = {
    {&TMainForm::TextureSmallRadio, 1}, {&TMainForm::TextureMediumRadio, 2}, {&TMainForm::TextureLargeRadio, 4}};
constexpr TValueRadio kVertexRadios[] = {
    {&TMainForm::VertexOptNoneRadio, 0}, {&TMainForm::VertexOptLightRadio, 1}, {&TMainForm::VertexOptNormalRadio, 2}};
// These become Globals.Lang, which CmdPm2 uses as an index into its prefixes, so the numbers must
// not be reordered.
constexpr TValueRadio kLanguageRadios[] = {
    {&TMainForm::LangEnglishRadio, 0}, {&TMainForm::LangRussianRadio, 1}, {&TMainForm::LangSlangRadio, 2}};

// N is deduced from the table, so rows can be added without a count to maintain. A sender outside
// the table gives null, which callers must test.
template <size_t N>
const TValueRadio* RowOf(const TMainForm& f, const QObject* sender, const TValueRadio (&rows)[N]) {
  for (const TValueRadio& row : rows)
    if (sender == f.*(row.Radio)) return &row;
  return nullptr;
}

}  // namespace

void ResizeBlock(TMainForm& f, QObject*) {
  // Resizes that arrive before the first paint belong to the window's set-up and start nothing.
  if (f.FormPainted) TMainForm::StartTimer(f.ResizeTimer);
}

void GroupToggleBlock(TMainForm& f, QObject* sender) {
  // Returns at the first match, so one click toggles one group; an unknown sender does nothing.
  for (const TGroupToggle& t : GroupToggles())
    if (sender == f.*(t.Toggle)) return ToggleGroup(f.*(t.Group), t.FullHeight);
}

void ManualPaintToggleBlock(TMainForm& f, QObject*) {
  // The height itself is the state: anything other than the bare caption height counts as unfolded
  // and folds.
  if (f.ManualPaintGroup->height() != kGroupCaptionHeight) {
    SetControlHeight(f.ManualPaintGroup, kGroupCaptionHeight);
    f.ManualPaintToggleButton->setText("V");
    return;
  }
  // Unfolding is done by replaying a click on the current mode's radio, whose block computes the
  // height. Mountain is also the choice when neither radio is ticked.
  ControlClick(f, Ticked(f.PaintLandRadio) ? f.PaintLandRadio : f.PaintMountainRadio);
  f.ManualPaintToggleButton->setText("^");
}

void PaintModeBlock(TMainForm& f, QObject* sender) {
  for (const TPaintModeRow& row : kPaintModes) {
    if (sender != f.*(row.Radio)) continue;
    TGroupBox* brushes = f.*(row.Brushes);
    SetControlHeight(brushes, row.Height);
    f.LandBrushGroup->setVisible(Ticked(f.PaintLandRadio));
    f.MountainBrushGroup->setVisible(Ticked(f.PaintMountainRadio));
    // Room for three radio rows, the caption and the brushes. With a radio 17 high and the land
    // brushes at 108 this is 3 * 23 + 16 + 108 = 193. The brush height is read back, so it has to
    // be set before this line.
    SetControlHeight(f.ManualPaintGroup, 3 * (f.PaintMountainRadio->height() + 6) + 16 + brushes->height());
    return;
  }
}

void BeachQualityBlock(TMainForm& f, QObject*) {
  TMapGenerator* gen = IdleGenerator();
  if (!gen) return;
  ApplyBeachQuality(f, *gen);
  TMainForm::StartTimer(f.PreviewRegenTimer);
}

void NonFlatBeachBlock(TMainForm& f, QObject*) {
  TMapGenerator* gen = IdleGenerator();
  if (!gen) return;
  GeneratorOptions(*gen).NonFlatBeach = Ticked(f.NonFlatBeachCheck) ? 1 : 0;
  TMainForm::StartTimer(f.PreviewRegenTimer);
}

void FlatMinimapBlock(TMainForm& f, QObject*) {
  TMapGenerator* gen = IdleGenerator();
  if (!gen) return;
  GeneratorOptions(*gen).FlatMinimap = Ticked(f.FlatMinimapCheck) ? 1 : 0;
  // This option changes only how the sketch is drawn, so it is redrawn at the current zoom and no
  // regeneration timer is started.
  RedrawSketch(f, *gen, static_cast<uint8_t>(f.PreviewZoomBar->value()));
  RepaintGenPreview(f);
}

void ThreadsBlock(TMainForm& f, QObject*) {
  // Nothing is redrawn or timed here; the new value just waits in the options.
  if (TMapGenerator* gen = IdleGenerator()) GeneratorOptions(*gen).Multithreading = Ticked(f.ThreadsCheck) ? 1 : 0;
}

void HeightMapBlock(TMainForm& f, QObject*) {
  TMapGenerator* gen = IdleGenerator();
  if (!gen) return;
  GeneratorOptions(*gen).ShowHeightMap = Ticked(f.HeightMapCheck) ? 1 : 0;
  DoCommand2(f, "RedrawPrev");
}

void RoughnessBlock(TMainForm& f, QObject* sender) {
  TMapGenerator* gen = IdleGenerator();
  // ApplyRoughness returns false for a sender that is not one of its radios, and then the relief
  // is not rebuilt.
  if (!gen || !ApplyRoughness(f, sender, *gen)) return;
  // The settings are refilled first so that BuildRelief works from what the page shows now.
  FillGeneratorSettings(f, gen->Settings);
  BuildRelief(*gen, gen->SketchScale, nullptr);
  TMainForm::StartTimer(f.GeneratorWaitTimer);
}

// Must reach a generator that is at work, which is why it does not ask IdleGenerator. It only sets
// the flag and returns without waiting.
void StopBlock(TMainForm&, QObject*) {
  if (Globals.Generator) Globals.Generator->Idle = 1;
}

// One-way: the option is set to 1 whatever the sender's state, and this block has no path that
// clears it.
void FixedSeedBlock(TMainForm&, QObject*) {
  if (Globals.Generator) GeneratorOptions(*Globals.Generator).FixedSeed = 1;
}

void HandPaintUndoBlock(TMainForm& f, QObject* sender) {
  TMapGenerator* gen = IdleGenerator();
  if (!gen) return;
  for (const TUndoRow& row : kUndoRows) {
    if (sender != f.*(row.Button)) continue;
    // The row supplies both the list to shorten and the amount, so land and mountain undo share
    // this code. The preview follows when the timer fires.
    row.Drop(*gen, row.Count);
    TMainForm::StartTimer(f.PreviewRegenTimer);
    return;
  }
}

// Only arms the mode; no corner is taken during this click.
void CaptureCornerBlock(TMainForm& f, QObject*) { f.PickCornerMode = 1; }

void PhotoStopBlock(TMainForm&, QObject*) { Globals.OptimizeAbort = true; }

void MapTextClearBlock(TMainForm& f, QObject*) {
  // The text is cleared on the first call only. Later calls leave what the user has typed since.
  if (f.MapTextCleared != 0) return;
  f.MapTextCleared = 1;
  f.MapTextEdit->clear();
}

void TextureSizeBlock(TMainForm& f, QObject* sender) {
  if (const auto* row = RowOf(f, sender, kTextureRadios)) Globals.Preview3D.D3DTextureTiles = row->Value;
  // Runs even if the sender had no row; the tile setting is then the one already stored.
  DoCommand(f, "retextureD3Dprev");
}

void VertexOptimizationBlock(TMainForm& f, QObject* sender) {
  if (const auto* row = RowOf(f, sender, kVertexRadios)) Globals.Preview3D.D3DVertexOptimization = row->Value;
  TMainForm::StartTimer(f.GeneratorWaitTimer);
}

void WireframeBlock(TMainForm& f, QObject*) {
  DoCommand(f, "SetD3DFillmode");
  TMainForm::StartTimer(f.GeneratorWaitTimer);
}

void LanguageBlock(TMainForm& f, QObject* sender) {
  const auto* row = RowOf(f, sender, kLanguageRadios);
  // Needs a ticked sender, so a radio that is being switched off cannot set its own language. The
  // command below runs in either case.
  if (row && Ticked(sender)) Globals.Lang = row->Value;
  DoCommand(f, "ENGRUS");
}
