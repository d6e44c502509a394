// The generator page: the settings record filled from its controls, the
// template, effect and scroll handlers, the map-format, clone-water and name
// commands, the preview and map-source commands and the save-game choice
// (the page's help buttons run the shared help command).
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <type_traits>

#include "mainwindow/DefaultMapName.h"
#include "mainwindow/EditNumber.h"
#include "mainwindow/qt/ControlCaptions.h"
#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMain.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"

namespace {

// Carries the state of the window's controls into the generator and the generator's answers back
// to the window. FillGeneratorSettings copies the controls into the settings record through tables
// of member pointers, so a new bar or template is a new table row; ApplyGeneratorOptions writes
// the remaining switches straight into the generator's options. The regenerate and save commands
// follow one order: fill the record, let the generator work, then apply its hand-back to the form.
// Most click handlers draw nothing themselves but start PreviewRegenTimer. The generator lives in
// Globals and may be null, so the commands test it before use.
std::string ToStd(const QString& s) { return s.toUtf8().toStdString(); }
QString ToQt(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }


// Heights of the map-name group with the format panel shown and hidden.
constexpr int kMapNameUnfolded = 128;
constexpr int kMapNameFolded = 61;

// Each field gives its own instantiation, yet all share one function-pointer type, so fields of
// different types fit in one table. decltype of s.*Field is a reference, which has to be stripped
// before it can serve as the cast's target.
template <auto Field>
void SetField(TGeneratorSettings& s, int value) {
  using T = std::remove_reference_t<decltype(s.*Field)>;
  // The cast checks no range: in an 8-bit unsigned field 300 would arrive as 44, so a bar's range
  // must fit the type of its field.
  s.*Field = static_cast<T>(value);
}

// A bar and the settings field its position (or its range's maximum) fills.
struct TBarField {
  // A pointer to member, not to a widget: the tables are constants and are resolved against the
  // form passed in at the time of use.
  QScrollBar* TMainForm::*Bar;
  void (*Set)(TGeneratorSettings&, int);
};

// Row order is free, as no two rows write the same field. The bars are read without a null test,
// so each one listed must exist before FillGeneratorSettings runs.
const TBarField kPositions[] = {
    {&TMainForm::PentagramLineBar, SetField<&TGeneratorSettings::PentagramLine>},
    {&TMainForm::WheelCentreSizeBar, SetField<&TGeneratorSettings::WheelCentreSize>},
    {&TMainForm::WheelStartCountBar, SetField<&TGeneratorSettings::WheelStartCount>},
    {&TMainForm::WheelStartSizeBar, SetField<&TGeneratorSettings::WheelStartSize>},
    {&TMainForm::WheelRotationBar, SetField<&TGeneratorSettings::WheelRotation>},
    {&TMainForm::WheelConnectorBar, SetField<&TGeneratorSettings::WheelConnectorSize>},
    {&TMainForm::IronCrossSizeBar, SetField<&TGeneratorSettings::IronCrossSize>},
    {&TMainForm::IronCrossWidthBar, SetField<&TGeneratorSettings::IronCrossWidth>},
    {&TMainForm::IronCrossCornerBar, SetField<&TGeneratorSettings::IronCrossCorner>},
    {&TMainForm::SpiralWidthBar, SetField<&TGeneratorSettings::SpiralWidth>},
    {&TMainForm::SpiralStepBar, SetField<&TGeneratorSettings::SpiralStep>},
    {&TMainForm::SpiralRotationBar, SetField<&TGeneratorSettings::SpiralRotation>},
    {&TMainForm::SpiralCornerBar, SetField<&TGeneratorSettings::SpiralCorner>},
    {&TMainForm::SwampWaterBar, SetField<&TGeneratorSettings::SwampWater>},
    {&TMainForm::SwampStartSizeBar, SetField<&TGeneratorSettings::SwampStartSize>},
    {&TMainForm::ChessCellSizeBar, SetField<&TGeneratorSettings::ChessCellSize>},
    {&TMainForm::IslandsLakesIslandSizeBar, SetField<&TGeneratorSettings::IslandsLakesIslandSize>},
    {&TMainForm::IslandsLakesIslandCountBar, SetField<&TGeneratorSettings::IslandsLakesIslandCount>},
    {&TMainForm::IslandsLakesLakeSizeBar, SetField<&TGeneratorSettings::IslandsLakesLakeSize>},
    {&TMainForm::IslandsLakesLakeCountBar, SetField<&TGeneratorSettings::IslandsLakesLakeCount>},
    {&TMainForm::LakeSizeBar, SetField<&TGeneratorSettings::LakeSize>},
    {&TMainForm::LakeRoundnessBar, SetField<&TGeneratorSettings::LakeRoundness>},
    {&TMainForm::IslandsSizeBar, SetField<&TGeneratorSettings::IslandsSize>},
    {&TMainForm::IslandsCountBar, SetField<&TGeneratorSettings::IslandsCount>},
    {&TMainForm::BilliardsBallSizeBar, SetField<&TGeneratorSettings::BilliardsBallSize>},
    {&TMainForm::BilliardsBallCountBar, SetField<&TGeneratorSettings::BilliardsBallCount>},
    {&TMainForm::StripesCountBar, SetField<&TGeneratorSettings::StripesCount>},
    {&TMainForm::StripesLengthBar, SetField<&TGeneratorSettings::StripesLength>},
    {&TMainForm::StripesWidthBar, SetField<&TGeneratorSettings::StripesWidth>},
    {&TMainForm::ArchipelagoSizeBar, SetField<&TGeneratorSettings::ArchipelagoSize>},
    {&TMainForm::ArchipelagoStartCountBar, SetField<&TGeneratorSettings::ArchipelagoStartCount>},
    {&TMainForm::ArchipelagoStartSizeBar, SetField<&TGeneratorSettings::ArchipelagoStartSize>},
    {&TMainForm::ArchipelagoRotationBar, SetField<&TGeneratorSettings::ArchipelagoRotation>},
    {&TMainForm::ArchipelagoWaterBar, SetField<&TGeneratorSettings::ArchipelagoWater>},
    {&TMainForm::ArchipelagoSideCountBar, SetField<&TGeneratorSettings::ArchipelagoSideCount>},
    {&TMainForm::ArchipelagoSideSizeBar, SetField<&TGeneratorSettings::ArchipelagoSideSize>},
    {&TMainForm::ArchipelagoSideRotationBar, SetField<&TGeneratorSettings::ArchipelagoSideRotation>},
    {&TMainForm::ReliefSmoothnessBar, SetField<&TGeneratorSettings::ReliefSmoothness>},
};

// These bars also stand in kPositions: the generator gets both the chosen value and the upper end
// of the range for them. Changing such a bar's maximum therefore changes the settings even when
// its position stays.
const TBarField kMaxima[] = {
    {&TMainForm::StripesCountBar, SetField<&TGeneratorSettings::StripesCountMax>},
    {&TMainForm::StripesLengthBar, SetField<&TGeneratorSettings::StripesLengthMax>},
    {&TMainForm::StripesWidthBar, SetField<&TGeneratorSettings::StripesWidthMax>},
    {&TMainForm::IronCrossSizeBar, SetField<&TGeneratorSettings::IronCrossSizeMax>},
    {&TMainForm::IslandsLakesIslandCountBar, SetField<&TGeneratorSettings::IslandsLakesIslandCountMax>},
    {&TMainForm::IslandsLakesLakeCountBar, SetField<&TGeneratorSettings::IslandsLakesLakeCountMax>},
    {&TMainForm::IslandsCountBar, SetField<&TGeneratorSettings::IslandsCountMax>},
    {&TMainForm::BilliardsBallCountBar, SetField<&TGeneratorSettings::BilliardsBallCountMax>},
};

// The mirror radios in the order of the mirror modes.
constexpr QRadioButton* TMainForm::*kMirrorRadios[kMirrorModeCount] = {
    &TMainForm::MirrorOffRadio,         &TMainForm::MirrorLeftRightRadio,     &TMainForm::MirrorTopBottomRadio,
    &TMainForm::MirrorLeftRightBottomRadio, &TMainForm::MirrorTopBottomRightRadio, &TMainForm::MirrorDiagonalRadio,
    &TMainForm::MirrorAntiDiagonalRadio, &TMainForm::MirrorLeftUpAllRadio,    &TMainForm::MirrorRightUpAllRadio,
};


// The clamp must come before the narrowing cast: without it 65537 would wrap to 1 and -1 would
// become 65535.
uint16_t MapSide(const QLineEdit* edit) {
  return static_cast<uint16_t>(std::clamp(EditNumber(ToStd(edit->text()), "0"), 0, 0xFFFF));
}

}  // namespace

// Kind is both the number stored in TemplateKind and the index into TemplateCaptions, so it must
// stay unique; the rows use 0 to 14 once each. Row order carries no meaning for the kind.
const std::vector<TTemplateRadio>& TemplateRadios() {
  static const std::vector<TTemplateRadio> radios = {
      {&TMainForm::TemplateEmptyRadio, 0},        {&TMainForm::TemplateIronCrossRadio, 4},
      {&TMainForm::TemplateWheelRadio, 3},        {&TMainForm::TemplateArchipelagoRadio, 14},
      {&TMainForm::TemplateLakeRadio, 9},         {&TMainForm::TemplateIslandsRadio, 10},
      {&TMainForm::TemplateIslandsLakesRadio, 8}, {&TMainForm::TemplatePentagramRadio, 1},
      {&TMainForm::TemplateStripesRadio, 12},     {&TMainForm::TemplateChessRadio, 7},
      {&TMainForm::TemplateBilliardsRadio, 11},   {&TMainForm::TemplateSpiralRadio, 5},
      {&TMainForm::TemplateBackupRadio, 13},      {&TMainForm::TemplateSaveFileRadio, 2},
      {&TMainForm::TemplateSwampRadio, 6},
  };
  return radios;
}

// A height of 0 means that TemplateClick works it out from the length of the backup list. The
// empty template has no row, so choosing it leaves all these groups hidden.
const std::vector<TTemplateOptionGroup>& TemplateOptionGroups() {
  static const std::vector<TTemplateOptionGroup> groups = {
      {&TMainForm::TemplateStripesRadio, &TMainForm::StripesGroup, 118},
      {&TMainForm::TemplateIslandsRadio, &TMainForm::IslandsGroup, 94},
      {&TMainForm::TemplateBilliardsRadio, &TMainForm::BilliardsGroup, 94},
      {&TMainForm::TemplateIslandsLakesRadio, &TMainForm::IslandsLakesGroup, 157},
      {&TMainForm::TemplateChessRadio, &TMainForm::ChessGroup, 58},
      {&TMainForm::TemplateSwampRadio, &TMainForm::SwampGroup, 111},
      {&TMainForm::TemplateSpiralRadio, &TMainForm::SpiralGroup, 148},
      {&TMainForm::TemplateIronCrossRadio, &TMainForm::IronCrossGroup, 121},
      {&TMainForm::TemplateSaveFileRadio, &TMainForm::SaveFileGroup, 63},
      {&TMainForm::TemplateLakeRadio, &TMainForm::LakeGroup, 82},
      {&TMainForm::TemplateWheelRadio, &TMainForm::WheelGroup, 180},
      {&TMainForm::TemplatePentagramRadio, &TMainForm::PentagramGroup, 58},
      {&TMainForm::TemplateArchipelagoRadio, &TMainForm::ArchipelagoGroup, 280},
      {&TMainForm::TemplateBackupRadio, &TMainForm::BackupGroup, 0},
  };
  return groups;
}

// Overwrites the record in place and leaves the fields it does not name, HandBack among them, as
// they were.
void FillGeneratorSettings(const TMainForm& f, TGeneratorSettings& s) {
  // The loop starts at kind 1, so this is what stands when the empty template or no radio at all
  // is ticked.
  s.TemplateKind = 0;
  // Kinds are tried in rising order and a later match overwrites an earlier one: with 3 and 9 both
  // ticked, 9 would win.
  for (uint8_t kind = 1; kind < kTemplateKindCount; ++kind)
    for (const TTemplateRadio& r : TemplateRadios())
      if (r.Kind == kind && IsTicked(f.*(r.Radio))) s.TemplateKind = kind;
  s.MapWidth = MapSide(f.MapWidthEdit);
  s.MapHeight = MapSide(f.MapHeightEdit);
  s.SaveFilePath = ToStd(f.SaveFilePathEdit->text());
  for (const TTemplateRadio& r : TemplateRadios())
    if (r.Kind < s.TemplateCaptions.size()) s.TemplateCaptions[r.Kind] = ToStd((f.*(r.Radio))->text());
  for (const TBarField& b : kPositions) b.Set(s, (f.*(b.Bar))->value());
  for (const TBarField& b : kMaxima) b.Set(s, (f.*(b.Bar))->maximum());
  // Unlike the template kind, the mirror mode is not reset first: with no mirror radio ticked the
  // record keeps its former mode.
  for (int mode = 0; mode < kMirrorModeCount; ++mode)
    if (IsTicked(f.*(kMirrorRadios[mode]))) s.MirrorMode = static_cast<TMirrorMode>(mode);
  s.MirrorHandPaint = IsTicked(f.MirrorHandPaintCheck);
  s.ManualPaint = IsTicked(f.ManualPaintCheck);
  s.NegativeMap = IsTicked(f.NegativeMapCheck);
}

// All three flags are written on each call, so the flag of the previously chosen radio is cleared.
// With none of the three ticked, all end at 0.
void ApplyBeachQuality(const TMainForm& f, TMapGenerator& gen) {
  auto& o = GeneratorOptions(gen);
  o.LowQuality = IsTicked(f.BeachLowRadio) ? 1 : 0;
  o.VeryLowQuality = IsTicked(f.BeachVeryLowRadio) ? 1 : 0;
  o.HighQuality = IsTicked(f.BeachHighRadio) ? 1 : 0;
}

// Finds the row by the identity of the radio, not by its tick, so the caller decides which radio
// counts. For any other object it returns false and leaves the options alone.
bool ApplyRoughness(const TMainForm& f, const QObject* radio, TMapGenerator& gen) {
  struct TRow {
    QRadioButton* TMainForm::*Radio;
    uint8_t NoRelief, ReliefAtBeach;
  };
  // The two flags are set independently: relief at the beach only is NoRelief 1 together with
  // ReliefAtBeach 1, while relief everywhere turns NoRelief off.
  static constexpr TRow kRows[] = {{&TMainForm::RoughnessNoneRadio, 1, 0},
                                   {&TMainForm::RoughnessBeachRadio, 1, 1},
                                   {&TMainForm::RoughnessAllRadio, 0, 1}};
  for (const TRow& row : kRows)
    if (radio == f.*(row.Radio)) {
      GeneratorOptions(gen).NoRelief = row.NoRelief;
      GeneratorOptions(gen).ReliefAtBeach = row.ReliefAtBeach;
      return true;
    }
  return false;
}

void ApplyGeneratorOptions(const TMainForm& f, TMapGenerator& gen) {
  auto& o = GeneratorOptions(gen);
  ApplyBeachQuality(f, gen);
  o.NonFlatBeach = IsTicked(f.NonFlatBeachCheck) ? 1 : 0;
  o.FlatMinimap = IsTicked(f.FlatMinimapCheck) ? 1 : 0;
  o.Multithreading = IsTicked(f.ThreadsCheck) ? 1 : 0;
  o.ShowHeightMap = IsTicked(f.HeightMapCheck) ? 1 : 0;
  // The bar may be absent, and the worker count then keeps its former value. The setting takes 8
  // bits, so a position of 256 would be stored as 0.
  if (f.ThreadsBar) o.WorkerCountSetting = static_cast<uint8_t>(f.ThreadsBar->value());
  for (QRadioButton* radio : {f.RoughnessNoneRadio, f.RoughnessBeachRadio, f.RoughnessAllRadio})
    if (IsTicked(radio)) ApplyRoughness(f, radio, gen);
}

// Has to run after the generator has worked on the same record, since HandBack is its answer. The
// mirror reset acts in one direction: false leaves the user's mirror choice untouched.
void ApplyGeneratorHandBack(TMainForm& f, const TGeneratorSettings& s) {
  f.SaveBackupCheck->setEnabled(s.HandBack.SaveBackupEnabled);
  if (s.HandBack.MirrorResetToOff) SetTicked(f.MirrorOffRadio, true);
  f.LandBrushColor = s.HandBack.LandBrushColor;
  f.WaterBrushColor = s.HandBack.WaterBrushColor;
}

void FillBackupList(TMainForm& f) {
  // Keeps the list from sending its selection signals while it is emptied and refilled; signals
  // are let through again when the function returns.
  const QSignalBlocker quiet(f.BackupList);
  f.BackupList->clear();
  for (const TMapSourceEntry& entry : ListMapSources(Globals.StartDir)) f.BackupList->addItem(ToQt(entry.Description));
}

void TemplateClick(TMainForm& f, QObject*) {
  // Has to come before the loop, which takes the backup group's height from the number of entries
  // in the list.
  if (IsTicked(f.TemplateBackupRadio)) FillBackupList(f);
  for (const TTemplateOptionGroup& g : TemplateOptionGroups()) {
    TGroupBox* group = f.*(g.Group);
    if (!IsTicked(f.*(g.Radio))) {
      group->hide();
      continue;
    }
    // Caps only the height, not the list: 3 sources give 12 * 3 + 42 = 78, an empty list 42, and
    // 15 or more 222.
    const int sources = std::min(f.BackupList->count(), 15);
    SetControlHeight(group, g.Height > 0 ? g.Height : 12 * sources + 42);
    group->show();
  }
  TMainForm::StartTimer(f.PreviewRegenTimer);
}

void EffectClick(TMainForm& f, QObject*) { TMainForm::StartTimer(f.PreviewRegenTimer); }

namespace {

// A format chosen: a name the program proposed (or none) gives way to the
// first free default name of that format; a name the user typed stays.
bool MapNameTyped(const TMainForm& f) { return f.MapNameEdit->isModified() && !f.MapNameEdit->text().isEmpty(); }
// setText clears the edit's modified flag, so a proposed name does not count as typed and the next
// format choice may replace it. A field the user has emptied counts as not typed too.
void ProposeGameMapName(TMainForm& f) {
  if (!MapNameTyped(f)) f.MapNameEdit->setText(ToQt(FirstFreeRandomName(Globals.StartDir, ".wrl")));
}

}  // namespace

void CheckKvoMapType(TMainForm& f) {
  f.JtOptionsGroup->hide();
  f.WrxOptionsGroup->hide();
  ProposeGameMapName(f);
}

// While own water is ticked the three quality boxes are cleared and disabled, with their ticks
// parked in Globals; unticking it brings them back. The water combo is enabled exactly when the
// boxes are not.
void CheckForJT(TMainForm& f) {
  QCheckBox* boxes[] = {f.JtHighQualityCheck, f.JtWaterAnimationCheck, f.JtHqAnimationCheck};
  // Must keep the order of boxes, as the loop pairs the two arrays by index.
  uint8_t* saved[] = {&Globals.SavedJtGraphicQuality, &Globals.SavedJtWaterAnimation,
                      &Globals.SavedJtAnimationQuality};
  const bool ownWater = f.JtOwnWaterCheck->isChecked();
  for (size_t i = 0; i < 3; ++i) {
    if (ownWater) {
      *saved[i] = boxes[i]->isChecked() ? 1 : 0;
      // Clearing comes after the save above, or the cleared state would be what is kept.
      SetTicked(boxes[i], false);
    } else {
      SetTicked(boxes[i], *saved[i] != 0);
    }
    boxes[i]->setEnabled(!ownWater);
  }
  f.JtWaterCombo->setEnabled(ownWater);
}

// Returns true only when this call opened the options group; false means it was already open. The
// name is proposed in both cases.
bool CmdCheckWRXMapType(TMainForm& f) {
  f.JtOptionsGroup->hide();
  ProposeGameMapName(f);
  // isHidden tells the group's own state; isVisible would also be false whenever a parent widget
  // is hidden.
  if (!f.WrxOptionsGroup->isHidden()) return false;
  f.WrxOptionsGroup->show();
  f.WrxOptionsToggleButton->setText("V");
  return true;
}

bool CmdFindJTName(TMainForm& f) {
  f.WrxOptionsGroup->hide();
  // Read before the group is shown, because it is also the return value: true when this call
  // opened the group.
  const bool unfold = f.JtOptionsGroup->isHidden();
  if (unfold) {
    f.JtOptionsGroup->show();
    SetControlHeight(f.JtOptionsGroup, kGroupCaptionHeight);
  }
  // A typed name stays, but only the search is skipped: the option groups have already been
  // switched.
  if (MapNameTyped(f)) return unfold;
  std::string name;
  // The returned text is the reason for a refusal, and empty means success with the result in
  // name. On a refusal the edit keeps its old text.
  if (std::string refused = FindFreeJtMapName(Globals.StartDir, name); !refused.empty())
    TellUser(f, refused);
  else
    f.MapNameEdit->setText(ToQt(name));
  return unfold;
}

void CmdSzFn(TMainForm& f) {
  // The fold state is not stored but read from the height: 128 folds to 61, and any other height
  // unfolds to 128. A layout that gives the open group another height would make the first click
  // unfold it again.
  const bool fold = f.MapNameGroup->height() == kMapNameUnfolded;
  f.MapFormatPanel->setHidden(fold);
  SetControlHeight(f.MapNameGroup, fold ? kMapNameFolded : kMapNameUnfolded);
  f.MapNameToggleButton->setText(fold ? "V" : "^");
}

void CmdRegeneratePrev(TMainForm& f) {
  TMapGenerator* gen = Globals.Generator.get();
  if (!gen) return;
  FillGeneratorSettings(f, gen->Settings);
  TellUser(f, PrepareShapes(*gen, f.Messages));
  // Applied before the timer is started, so the redraw finds the form with the brush colours and
  // mirror choice already handed back.
  ApplyGeneratorHandBack(f, gen->Settings);
  TMainForm::StartTimer(f.PreviewRegenTimer);
}

// Draws the template at 16, saves the map source from that, then draws again at the preview's own
// zoom so that the generator is not left with the large drawing.
void CmdSaveBackPre(TMainForm& f) {
  TMapGenerator* gen = Globals.Generator.get();
  if (!gen) return;
  {
    // Taken before processEvents below, which can deliver waiting clicks as well as paint events.
    // The inner block exists to end the lock before the hand-back.
    const TGeneratorRunLock lock(f);
    const TProgressCaption caption(f.RegenerateButton);
    f.RegenerateButton->setText("Wait...");
    // The drawing below runs in this same call, so without this the button would not be repainted
    // with its new text until the work was over.
    QCoreApplication::processEvents();
    FillGeneratorSettings(f, gen->Settings);
    TellUser(f, DrawTemplate(*gen, 16, nullptr, f.Messages));
    TellUser(f, SaveMapSource(*gen, Globals.StartDir, ""));
    // The clamp keeps the bar's position within 1 to 16 before it is narrowed to 8 bits, so a
    // position of 0 draws at 1.
    TellUser(f, DrawTemplate(*gen, static_cast<uint8_t>(std::clamp(f.PreviewZoomBar->value(), 1, 16)), nullptr,
                         f.Messages));
  }
  // After the lock: its end gives the controls their enabled states back.
  ApplyGeneratorHandBack(f, gen->Settings);
}

// The source is looked up by the text of the list row, so FillBackupList must go on showing
// descriptions unaltered. With no row selected nothing is loaded and no redraw is started.
void CmdLoadBakup(TMainForm& f) {
  TMapGenerator* gen = Globals.Generator.get();
  const QListWidgetItem* item = f.BackupList->currentItem();
  if (!gen || !item) return;
  TellUser(f, LoadBakup(*gen, Globals.StartDir, ToStd(item->text())));
  TMainForm::StartTimer(f.PreviewRegenTimer);
}

void CmdSelectSaveFileForMap(TMainForm& f) {
  // A missing dialog is treated like an empty answer: the path is cleared and the preview is not
  // redrawn.
  const std::string file = f.FileDialog ? f.FileDialog->OpenFile(Globals.StartDir, "*.hot HotSeat save files|*.hot") : "";
  if (file.empty()) {
    f.SaveFilePathEdit->clear();
    return;
  }
  f.SaveFilePathEdit->setText(ToQt(file));
  TMainForm::StartTimer(f.PreviewRegenTimer);
}

// A bar that has not been recorded yet counts as standing at 1. find is used because operator[]
// would insert an entry just by reading.
int32_t LastParamPositionOf(const QObject* bar) {
  const auto seen = Globals.LastParamPosition.find(bar);
  return seen == Globals.LastParamPosition.end() ? 1 : seen->second;
}

void ParamScroll(TMainForm& f, QObject* sender) {
  const auto* bar = qobject_cast<const QScrollBar*>(sender);
  // A move made while the redraw timer runs is dropped without being recorded: after 5 was
  // handled, a move to 7 during the wait leaves 5 on record, so a later event at 7 still counts as
  // a change.
  if (!bar || bar->value() == LastParamPositionOf(bar) || f.PreviewRegenTimer->isActive()) return;
  // The busy guard covers only the release of the preview: when it refuses, the position is still
  // recorded and the timer still started.
  if (TMapGenerator* gen = Globals.Generator.get(); gen && MayRun(f, TCommandClass{false, kGenerator, 0}))
    ReleasePreview(*gen);
  Globals.LastParamPosition[bar] = bar->value();
  TMainForm::StartTimer(f.PreviewRegenTimer);
}
