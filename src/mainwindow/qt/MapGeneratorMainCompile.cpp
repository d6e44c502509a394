// The compile road: "compilemap" compiles the current template and writes
// the map as a game map (WRL), a WRX map or a clone-game map, with the
// preview pictures beside it; and the lock that keeps the generator page's
// settings still while a compile or a map-source save runs.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "mainwindow/DefaultMapName.h"
#include "mainwindow/qt/ControlCaptions.h"
#include "mainwindow/qt/CurrentMap.h"
#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "platform/QKvoGTypes.h"
#include "platform/qt/PaintBox.h"
#include "platform/qt/QtInterfaces.h"

namespace {

std::string ToStd(const QString& s) { return s.toUtf8().toStdString(); }
QString ToQt(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }


// ---------------------------------------------------------------- the lock

// Groups whose content the lock disables; their caption buttons stay live.
constexpr TGroupBox* TMainForm::*kLockedGroups[] = {
    &TMainForm::MapNameGroup,     &TMainForm::WrxOptionsGroup,    &TMainForm::JtOptionsGroup,
    &TMainForm::GenTilesetGroup,  &TMainForm::BeachQualityGroup,  &TMainForm::ObstaclesGroup,
    &TMainForm::RoughnessGroup,   &TMainForm::TemplateGroup,      &TMainForm::ManualPaintGroup,
    &TMainForm::MirrorGroup,      &TMainForm::EffectsGroup,       &TMainForm::MapTextGroup,
    &TMainForm::ReliefOptionsGroup, &TMainForm::PreviewFileGroup, &TMainForm::Preview3DGroup,
    &TMainForm::PreviewExtraGroup, &TMainForm::ThreadsGroup,
};

// Single controls the lock disables.
template <class T>
QWidget* Field(const TMainForm& f, T* TMainForm::*field) {
  return f.*field;
}

}  // namespace

std::vector<QWidget*> GeneratorRunLockedControls(const TMainForm& f) {
  std::vector<QWidget*> locked;
  for (TGroupBox* TMainForm::*field : kLockedGroups) {
    TGroupBox* group = f.*field;
    if (!group) continue;
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child != group->ToggleButton() && child != group->HelpButton()) locked.push_back(child);
  }
  for (QWidget* w : {Field(f, &TMainForm::RegenerateButton), Field(f, &TMainForm::Switch3DCheck),
                     Field(f, &TMainForm::Test3DButton), Field(f, &TMainForm::PreviewZoomBar),
                     Field(f, &TMainForm::HeightMapCheck), Field(f, &TMainForm::TilesetColouredCheck),
                     Field(f, &TMainForm::CreatePreviewCheck), Field(f, &TMainForm::SaveBackupCheck),
                     Field(f, &TMainForm::GenPreviewBox), Field(f, &TMainForm::LangRussianRadio),
                     Field(f, &TMainForm::LangEnglishRadio), Field(f, &TMainForm::LangSlangRadio)})
    if (w) locked.push_back(w);
  return locked;
}

TGeneratorRunLock::TGeneratorRunLock(TMainForm& form) {
  for (QWidget* w : GeneratorRunLockedControls(form)) {
    // A control disabled on its own (not through a parent) stays so.
    const bool ownEnabled = !w->testAttribute(Qt::WA_ForceDisabled);
    locked_.push_back({QPointer<QWidget>(w), ownEnabled});
    w->setEnabled(false);
  }
}

TGeneratorRunLock::~TGeneratorRunLock() {
  for (const TLocked& l : locked_)
    if (l.Control) l.Control->setEnabled(l.WasEnabled);
}

namespace {

// ---------------------------------------------------------------- previews

// The preview pictures beside a written map, when asked for.
void WritePreviews(TMainForm& f, const TKvoMap& map, const std::string& name) {
  if (!IsTicked(f.CreatePreviewCheck)) return;
  const int index = f.PreviewSizeCombo ? f.PreviewSizeCombo->currentIndex() : -1;
  const uint8_t step = FlagOfIndex(static_cast<uint8_t>(index < 0 || index > 255 ? 255 : index));
  const std::string base = Globals.StartDir + name + "Preview";
  if (IsTicked(f.PreviewPngRadio)) TellUser(f, SaveMapPNG(map, base + ".png", step));
  if (IsTicked(f.PreviewJpgRadio))
    TellUser(f, SaveMapJPEG(map, base, step, static_cast<uint8_t>(f.JpegQualityBar->value())));
}

// ---------------------------------------------------------------- formats

// Each writes the compiled map under name and, on success, makes it the
// window's current map; on failure it shows why and changes nothing.

void WriteWrxMap(TMainForm& f, TMapGenerator& gen, const std::string& name) {
  // A fresh node in place of the emptied CurWRX, with CurWRX's attachment
  // list (edited on the page before the compile).
  PWRXMap node = NewWRXMap();
  if (Globals.CurWRX) node->Attachments = Globals.CurWRX->Attachments;
  node->Playable = IsTicked(f.WrxPlayableCheck) ? 1 : 0;
  node->Compact = node->Playable ? 0 : 1;
  if (IsTicked(f.WrxCompactCheck)) node->Compact = 1;
  node->HasAttachments = IsTicked(f.WrxAttachCheck) ? 1 : 0;
  ExportToWrx(gen, *node, Globals.Tilesets.get(), Globals.StartDir);
  node->Comment = ToStd(f.WrxCommentEdit->text());
  TWRXMapData& data = GetMapData(*node);
  data.Name = ToStd(f.WrxNameEdit->text());
  data.Description = ToStd(f.WrxDescriptionEdit->text());
  const std::string failed = SaveWRXtoFile(*node, Globals.StartDir, name, f.Messages);
  if (!failed.empty()) return TellUser(f, failed);
  node->Folder = Globals.StartDir;
  node->FileName = name + WrxFileExtension(node->Playable != 0);
  // The previews show the compiled map itself.
  if (IsTicked(f.CreatePreviewCheck)) {
    PKvoMap preview = NewKvoMap();
    if (std::string e = ExportToKvoMap(gen, *preview); !e.empty())
      TellUser(f, e);
    else
      WritePreviews(f, *preview, name);
  }
  const std::string fileName = node->FileName;
  ReplaceCurMapByWRX(f, std::move(node), fileName);
}

void WriteCloneMap(TMainForm& f, TMapGenerator& gen, const std::string& name, IProgress& progress) {
  PKvoMap map = NewKvoMap();
  if (std::string e = ExportToKvoMap(gen, *map); !e.empty()) return TellUser(f, e);
  const uint8_t water = IsTicked(f.JtOwnWaterCheck) ? static_cast<uint8_t>(std::max(0, f.JtWaterCombo->currentIndex()))
                                                  : kJtAutomaticWater;
  TJtExportContext ctx{Globals.StartDir, Globals.Tilesets.get(), Globals.SpriteGenerator.get(), map.get(),
                       f.Questions};
  const TJtExportResult result = ExportJtMap(gen, ctx, &progress, name, IsTicked(f.JtHighQualityCheck),
                                             IsTicked(f.JtWaterAnimationCheck), IsTicked(f.JtHqAnimationCheck), water);
  if (result.Status != TRunStatus::Completed) return TellUser(f, result.Message);
  // The clone's map has no WRL of its own: FileName stays empty, and the
  // converter names it after its file in the clone's maps folder.
  ReplaceCurMap(f, std::move(map), 0, name + ".map");
}

void WriteGameMap(TMainForm& f, TMapGenerator& gen, const std::string& name, IProgress& progress) {
  PKvoMap map = NewKvoMap();
  if (std::string e = ExportToKvoMap(gen, *map); !e.empty()) return TellUser(f, e);
  // A stop given to an earlier merge must not cut this one short.
  Globals.OptimizeAbort = false;
  // A stopped merge keeps the merges done so far: the map is whole either way.
  (void)OptimizeSprites(*map, &progress, f.Messages, &Globals.OptimizeAbort);
  if (std::string e = SaveWRL(*map, Globals.StartDir, name, nullptr, false); !e.empty()) return TellUser(f, e);
  map->FileName = name + ".wrl";
  WritePreviews(f, *map, name);
  ReplaceCurMap(f, std::move(map), 0);
}

// The map file the compile writes for name in the checked format: the game
// map's or the WRX map's in the program folder, the clone's in its maps
// folder; "" when the clone's folders cannot be read (the export says why).
std::string CompileTarget(const TMainForm& f, const std::string& name) {
  if (IsTicked(f.FormatWrxRadio)) return Globals.StartDir + name + WrxFileExtension(IsTicked(f.WrxPlayableCheck));
  if (!IsTicked(f.FormatJtRadio)) return Globals.StartDir + name + ".wrl";
  TJtFolders folders;
  return ReadJtFolders(Globals.StartDir, folders).empty() ? folders.Maps + name + ".map" : "";
}

// Why a map name cannot be written, in the current language; "" when it can.
std::string RefusedMapName(const std::string& name) {
  if (!name.empty() && name.find_first_of("/\\") == std::string::npos) return "";
  return Msg(TMsg::TypeMapFileName);
}

// The option fields only the compile reads (obstacles, save-game template,
// map text) from the page's controls; ApplyGeneratorOptions sets the others.
void ApplyCompileOptions(const TMainForm& f, TGeneratorOptions& o) {
  o.ObstaclesOn = IsTicked(f.ObstaclesCheck) && !IsTicked(f.TemplateSaveFileRadio) ? 1 : 0;
  o.SaveFileTemplate = IsTicked(f.TemplateSaveFileRadio) ? 1 : 0;
  o.ObstacleRing = IsTicked(f.ObstacleCornerRingCheck) ? 1 : 0;
  o.ObstaclesOnLand = IsTicked(f.ObstaclesEverywhereCheck) ? 1 : 0;
  o.ObstacleAmount = static_cast<uint16_t>(f.ObstacleAmountBar->value());
  o.AddText = IsTicked(f.MapTextCheck) ? 1 : 0;
  o.MapText = ToStd(f.MapTextEdit->text());
  o.LargeFont = IsTicked(f.MapTextFrameCheck) ? 1 : 0;
}

}  // namespace

bool CmdCompileMap(TMainForm& f) {
  TMapGenerator* gen = Globals.Generator.get();
  if (!gen) return true;
  const std::string name = ToStd(f.MapNameEdit->text());
  if (std::string refused = RefusedMapName(name); !refused.empty()) return TellUser(f, refused), false;
  // A tileset without land or water sprites: nothing runs, nothing is
  // written (not even the backups), the name stays.
  if (std::string refused = TilesetRefusesCompile(Globals.Tilesets.get()); !refused.empty())
    return TellUser(f, refused), false;
  if (const std::string target = CompileTarget(f, name); FileExists(target) && !MayReplace(f, target)) return false;

  TMapGenerator& g = *gen;
  TQtCaptionProgress progress(f.CompileButton);
  TQtTextDrawer text;
  TCompileResult result;
  {
    const TGeneratorRunLock lock(f);
    {
      // 1-5: the run, with the stop button live.
      const TProgressCaption caption(f.CompileButton);
      f.StopButton->setEnabled(true);
      ApplyGeneratorOptions(f, g);
      ApplyCompileOptions(f, g.Options);
      FillGeneratorSettings(f, g.Settings);
      g.Idle = 0;
      f.CompileButton->setText("Wait...");
      const TCompileEnvironment env{Globals.Tilesets.get(), Globals.StartDir, &progress, &text,
                                    Globals.SpriteGenerator ? &Globals.SpriteGenerator->Palette : nullptr};
      const bool backup = IsTicked(f.SaveBackupCheck);
      result = CompileMap(g, env, true, backup);
      for (const std::string& m : result.Messages) TellUser(f, m);
      if (backup) TellUser(f, SaveSettingsSnapshot(g, Globals.StartDir));
      f.StopButton->setEnabled(false);
    }
    // 6-7: the map written by its format; this part cannot be stopped.
    if (result.Status == TRunStatus::Completed && g.Idle == 0) {
      const TProgressCaption caption(f.CompileButton);
      if (IsTicked(f.FormatWrxRadio))
        WriteWrxMap(f, g, name);
      else if (IsTicked(f.FormatJtRadio))
        WriteCloneMap(f, g, name, progress);
      else
        WriteGameMap(f, g, name, progress);
      f.PickCornerMode = 0;
      Globals.MapViewBitmap.reset();
    }
    // 8.
    g.Idle = 1;
  }
  ApplyGeneratorHandBack(f, g.Settings);
  // 9; the clone format's name follows ("FindJTName").
  f.MapNameEdit->setText(ToQt(FirstFreeRandomName(Globals.StartDir, ".wrl")));
  return true;
}
