// The tileset page's tools: the sprite editor, adding to the current
// tileset, the tileset view, the obstacle editor's clicks, picture import,
// the palette report, the tileset list's popup and label editing.
//
// The editor works on the shared sprite generator: TileA is the sprite
// being edited, TileB receives a colour mix whenever a mix preview is made.
// Handlers reached outside the runners (the mouse branches, the popup, the
// label edit, the palette report) ask MayRun before they touch a shared
// object, since they also arrive while a long command lets events through.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "mainwindow/EditNumber.h"
#include "mainwindow/TilesetTools.h"
#include "mainwindow/qt/CurrentMap.h"
#include "mainwindow/qt/ListMirrors.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mainwindow/qt/TilesetPage.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "mapmodel/QTNKvoMapPalette.h"
#include "platform/Messages.h"
#include "platform/qt/PaintBox.h"

namespace {

constexpr TCommandClass Changes(TSharedObjects changes, TSharedObjects reads = 0) { return {false, changes, reads}; }
constexpr TCommandClass Reads(TSharedObjects reads) { return {false, 0, reads}; }

// The side of a picture square that a click cuts, and the editor's zoom.
constexpr int32_t kSquare = 64;
constexpr int32_t kEditorZoom = 2;

TSpriteGenerator* Editor() { return Globals.SpriteGenerator.get(); }

QString Number(int64_t n) { return QString::number(n); }

// The editor refresh, its steps in the order given: '1' the zoomed sprite
// (SpriteEditorBitmap), '2' the colour list, '3' a fresh colour mix in
// TileB shown in MixPreviewBox.
void RefreshEditor(TMainForm& f, std::string_view steps) {
  TSpriteGenerator* gen = Editor();
  if (!gen) return;
  for (char step : steps) {
    if (step == '1') {
      Globals.SpriteEditorBitmap = SpritePreviewBitmap(*gen, 2);
      if (f.SpriteEditBox) f.SpriteEditBox->update();
    } else if (step == '2') {
      TTextTable colours;
      FillColorList(*gen, colours);
      ShowTextTable(f.SpriteColourList, colours);
    } else if (step == '3') {
      const std::unique_ptr<TBitmap8> mix = SpritePreviewBitmap(*gen, 1);
      ShowStillPicture(f.MixPreviewBox, mix.get());
    }
  }
}

// Clears a radio, also one of an exclusive group.
void Uncheck(QRadioButton* radio) {
  if (!radio || !radio->isChecked()) return;
  const bool exclusive = radio->autoExclusive();
  radio->setAutoExclusive(false);
  radio->setChecked(false);
  radio->setAutoExclusive(exclusive);
}

uint8_t ClassOfRadios(const TMainForm& f) {
  TClassRadios r;
  r.Water = IsTicked(f.ClassWaterRadio);
  r.Beach = IsTicked(f.ClassBeachRadio);
  r.Land = IsTicked(f.ClassLandRadio);
  r.BlackBeach = IsTicked(f.ClassBlackBeachRadio);
  r.GreenBeach = IsTicked(f.ClassGreenBeachRadio);
  return AddedSpriteClass(r);
}

// Step 1 of the commands that add to the current tileset: without a
// current tileset an empty one is made; it takes the map's palette, and
// without a loaded map the command stops there (null).
TTileset* TilesetToAddTo(TMainForm& f) {
  if (TTileset* ts = CurrentTileset()) return ts;
  TTileset* ts = AddEmptyTileset(f);
  return CurMapLoaded() ? ts : nullptr;
}

// The colour of ColourIndexEdit; none outside 0..255.
std::optional<uint8_t> EditedColour(const TMainForm& f) { return ColourNumber(EditText(f.ColourIndexEdit)); }

// The colour-mix adds: a single colour as a new mix or into the class's
// last mix. False (no follow-up) when step 1 stopped.
bool AddColour(TMainForm& f, bool asNew) {
  TTileset* ts = TilesetToAddTo(f);
  if (ts)
    if (const std::optional<uint8_t> colour = EditedColour(f)) AddMixColor(*ts, ClassOfRadios(f), *colour, asNew);
  UpdateTilesetPageBoxes(f);
  return ts != nullptr;
}

// Removes from the edited sprite every colour that the raw sprites of a
// list of the current tileset use.
void RemoveListColours(TMainForm& f, std::vector<TSRCBitmap> TTileset::*list) {
  TTileset* ts = CurrentTileset();
  TSpriteGenerator* gen = Editor();
  if (!ts || !gen) return;
  for (const TSRCBitmap& sprite : (*ts).*list)
    if (sprite.Kind == kSpriteRaw) RemoveSpriteColors(*gen, sprite.Tile, 0);
  RefreshEditor(f, "123");
}

// The sprites of the loaded map (none without one).
std::span<const TSpriteTile> MapSprites() {
  if (!CurMapLoaded()) return {};
  const TKvoMap& map = *Globals.CurMap;
  return {map.Sprites.data(), std::min<size_t>(map.SpriteCount, map.Sprites.size())};
}

// The cut position of a click at box position at: the square of the box's
// 64-pixel grid under it, moved by the picture's drag offset.
int32_t SnappedCut(int32_t at, int32_t offset) {
  const int64_t v = at;
  const int64_t square = (v >= 0 ? v / kSquare : (v - kSquare + 1) / kSquare) * kSquare;
  const int64_t cut = square - offset;
  return static_cast<int32_t>(std::clamp<int64_t>(cut, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// ---- the mouse branches ----

void MapSpritesClick(TMainForm& f, const TMouseArgs& a) {
  const int32_t n = MapSpriteAt(a.X, a.Y);
  if (n >= 0 && f.SpriteNumberEdit) f.SpriteNumberEdit->setText(Number(n));
}

void SpriteEditorMouse(TMainForm& f, const TMouseArgs& a) {
  if (LeftButtonOnly(a)) return DoCommand(f, "DeleteColorFromPaintBox2");
  if (RightButtonOnly(a)) return DoCommand(f, "ColorToCurCollection");
  const int32_t column = a.X / kEditorZoom, row = a.Y / kEditorZoom;
  if (a.X < 0 || a.Y < 0 || column >= kTileSize || row >= kTileSize) return;
  TSpriteGenerator* gen = Editor();
  if (!gen || !MayRun(f, Reads(kSpriteGenerator))) return;
  if (f.SpriteCursorLabel) f.SpriteCursorLabel->setText(Number(column) + "x" + Number(row));
  if (f.ColourIndexEdit) f.ColourIndexEdit->setText(Number(gen->TileA.Pixels[row][column]));
}

void TilesetViewPick(TMainForm& f, const TMouseArgs& a) {
  if (!RightButtonOnly(a) || !MayRun(f, Changes(kSpriteGenerator | kTilesets))) return;
  TTileset* ts = CurrentTileset();
  TSpriteGenerator* gen = Editor();
  if (!ts || !gen) return;
  // The event's own position: the stored move position may be stale.
  const TTilesetViewHit hit = PickFromTilesetView(*ts, *gen, a.X, a.Y);
  if (f.ObstacleWidthEdit) f.ObstacleWidthEdit->setText(Number(ts->TempObstacle.Width));
  if (f.ObstacleHeightEdit) f.ObstacleHeightEdit->setText(Number(ts->TempObstacle.Height));
  // A picked colour mix shows its own mix before the statistics of its
  // picture replace its colour list; any other sprite shows the mix of its
  // own statistics (not those of the sprite edited before).
  const std::vector<TSRCBitmap>* list = hit.Kind == TViewHitKind::Sprite ? SpriteListOf(*ts, hit.Class) : nullptr;
  const bool mix = list && (*list)[static_cast<size_t>(hit.Index)].Kind == kSpriteMix;
  RefreshEditor(f, mix ? "132" : "123");
  UpdateTilesetPageBoxes(f);
}

void PictureClick(TMainForm& f, const TMouseArgs& a) {
  TSpriteGenerator* loader = Globals.PictureLoader.get();
  if (!LeftButtonOnly(a) || !loader) return;
  if (!MayRun(f, Changes(kPictureLoader | kTilesets | kSpriteGenerator, kCurMap))) return;
  const int32_t x = SnappedCut(a.X, Globals.PictureOffsetX), y = SnappedCut(a.Y, Globals.PictureOffsetY);
  // A square outside the picture is refused ("Out of range"); the square
  // cut before it is not used again.
  if (!CutSpriteFromPicture(*loader, x, y, 1, f.Messages)) return;
  DoCommand(f, "ProcessSprite2");
}

}  // namespace

// ---------------------------------------------------------------- editor

void CmdB3Click(TMainForm& f) {
  TSpriteGenerator* gen = Editor();
  if (!gen || !CurMapLoaded()) return;
  const TKvoMap& map = *Globals.CurMap;
  const int32_t n = EditNumber(EditText(f.SpriteNumberEdit), "0");
  SpriteToGenerator(map, n, *gen);
  QRadioButton* byPass[] = {f.ClassLandRadio, f.ClassWaterRadio, f.ClassBeachRadio, f.ClassMountainRadio};
  for (QRadioButton* radio : byPass) Uncheck(radio);
  if (n >= 0 && n < map.SpriteCount && static_cast<size_t>(n) < map.Sprites.size()) {
    const uint8_t pass = map.Sprites[static_cast<size_t>(n)].Pass;
    if (pass < std::size(byPass) && byPass[pass]) byPass[pass]->setChecked(true);
  }
  RefreshEditor(f, "123");
}

void CmdDeleteColorFromPaintBox2(TMainForm& f) {
  TSpriteGenerator* gen = Editor();
  const std::optional<uint8_t> colour = EditedColour(f);
  if (!gen || !colour) return;
  ReplaceColor(*gen, *colour, true, 0);
  if (f.ColourIndexEdit) f.ColourIndexEdit->setText("0");
  RefreshEditor(f, "123");
}

void CmdDeleteColorFromGenerator(TMainForm& f) {
  TSpriteGenerator* gen = Editor();
  const int row = TextTableOf(f.SpriteColourList).Selected;
  if (!gen || row < 0 || row > 255) return;
  ReplaceColor(*gen, static_cast<uint8_t>(row), false, 0);
  RefreshEditor(f, "123");
}

void CmdButton77(TMainForm& f) {
  TSpriteGenerator* gen = Editor();
  const std::optional<uint8_t> from = ColourNumber(EditText(f.ColourFromEdit));
  const std::optional<uint8_t> to = ColourNumber(EditText(f.ColourToEdit));
  if (!gen || !from || !to) return;
  ReplaceColor(*gen, *from, true, *to);
  if (f.ColourIndexEdit) f.ColourIndexEdit->setText("0");
  RefreshEditor(f, "12");
}

void CmdDeleteLandFromGenerator(TMainForm& f) { RemoveListColours(f, &TTileset::LandList); }

void CmdDeleteWaterFromGenerator(TMainForm& f) { RemoveListColours(f, &TTileset::WaterList); }

void CmdDeleteBWaterFromGenerator(TMainForm& f) {
  TSpriteGenerator* gen = Editor();
  if (!CurrentTileset() || !gen) return;
  for (int colour = 96; colour <= 127; ++colour) ReplaceColor(*gen, static_cast<uint8_t>(colour), true, 0);
  ColorStats(*gen, 0);
  RefreshEditor(f, "123");
}

void CmdRegenerateGenSprite(TMainForm& f) { RefreshEditor(f, "3"); }

// ---------------------------------------------------------------- adding

void CmdSpriteToCurCollection(TMainForm& f) {
  TSpriteGenerator* gen = Editor();
  if (!gen) return;
  if (TTileset* ts = TilesetToAddTo(f)) {
    gen->TileA.Animate = IsTicked(f.NoAnimateCheck) ? 0 : 1;
    AddSpriteToTileset(*ts, gen->TileA, ClassOfRadios(f));
  }
  UpdateTilesetPageBoxes(f);
}

void CmdColorPackToCurCollection(TMainForm& f) {
  TSpriteGenerator* gen = Editor();
  if (!gen) return;
  if (TTileset* ts = TilesetToAddTo(f)) AddGeneratorMix(*ts, *gen, ClassOfRadios(f));
  UpdateTilesetPageBoxes(f);
}

bool CmdColorToCurCollection(TMainForm& f) { return AddColour(f, true); }

bool CmdColorToCurCollectionLastSpr(TMainForm& f) { return AddColour(f, false); }

void CmdCalcEQCol(TMainForm& f) {
  const TTilesetCollection* coll = Globals.Tilesets.get();
  if (!coll || coll->Items.size() < 2) return;
  TTextTable report;
  TilesetDuplicatesReport(*coll, report);
  ShowTextTable(f.PaletteStatList, report);
}

// ---------------------------------------------------------------- obstacle editor

void CmdPlaceSprToObt(TMainForm& f) {
  TTileset* ts = CurrentTileset();
  if (!ts) return;
  const int32_t x = Globals.ObstacleMouseX, y = Globals.ObstacleMouseY;
  const bool blocked = IsTicked(f.ObstacleBlockedCheck), land = IsTicked(f.ObstacleLandPassCheck);
  if (!blocked && !land)
    AddMapCellToTempObstacle(*ts, MapSprites(), x, y, EditNumber(EditText(f.SpriteNumberEdit), "0"));
  if (blocked) {
    SetTempObstacleCellPass(*ts, x, y, kPassBlocked);
    f.ObstacleBlockedCheck->setChecked(false);
  }
  if (land) {
    SetTempObstacleCellPass(*ts, x, y, kPassLand);
    f.ObstacleLandPassCheck->setChecked(false);
  }
  UpdateTilesetPageBoxes(f);
}

// ---------------------------------------------------------------- picture import

void CmdLoadExtPic(TMainForm& f) {
  if (!CurMapLoaded()) {
    TellUser(f, OpenMapFirstText(Globals.Lang));
    return;
  }
  if (!f.FileDialog) return;
  const std::string file = f.FileDialog->OpenFile(Globals.StartDir, "*.bmp 256 color BMP|*.bmp");
  if (file.empty()) return;
  // Loaded and fitted apart: the picture shown so far stays unless the new
  // one loads and fits.
  PSpriteGenerator loader = NewSpriteGenerator();
  std::string failure = LoadBmp256(*loader, file);
  if (failure.empty() && !loader->PictureLoaded) failure = Msg(TMsg::PictureNotRead, {file});
  if (!failure.empty()) {
    TellUser(f, failure);
    return;
  }
  std::unique_ptr<TBitmap8> shown = PicturePreviewBitmap(*loader);
  PreparePictureFitting(*loader);
  if (!FitPictureToPalette(*loader, Globals.CurMap->Palette, f.Messages)) return;
  Globals.PictureOffsetX = Globals.PictureOffsetY = 0;
  Globals.PictureLoader = std::move(loader);
  Globals.LoadedPictureBitmap = std::move(shown);
  TMainForm::StartTimer(f.PictureRepaintTimer);
}

void CmdProcessSprite2(TMainForm& f) {
  TSpriteGenerator* loader = Globals.PictureLoader.get();
  if (!loader) return;
  TTileset* ts = TilesetToAddTo(f);
  if (!ts) return UpdateTilesetPageBoxes(f);
  ts->Palette = loader->Palette;  // the fitted map palette
  ts->ViewBitmap.reset();
  if (IsTicked(f.PickWaterRadio)) AddSpriteToTileset(*ts, loader->TileA, kClassWater);
  if (IsTicked(f.PickLandRadio)) AddSpriteToTileset(*ts, loader->TileA, kClassLand);
  if (IsTicked(f.PickBeachRadio)) {
    if (TSpriteGenerator* gen = Editor()) {
      GenSetSprite(*gen, loader->TileA);
      gen->Palette = loader->Palette;
      RefreshEditor(f, "123");
    }
    if (f.ClassBeachRadio) f.ClassBeachRadio->setChecked(true);
    for (QRadioButton* radio : {f.ClassLandRadio, f.ClassWaterRadio, f.ClassMountainRadio}) Uncheck(radio);
  }
  if (IsTicked(f.PickObstacleRadio)) {
    const std::string w = EditText(f.PictureObstacleWidthEdit), h = EditText(f.PictureObstacleHeightEdit);
    const int32_t cellsW = EditNumber(w, "0"), cellsH = EditNumber(h, "0");
    const bool sized = cellsW >= 1 && cellsH >= 1 && cellsW <= kMaxObstacleSide && cellsH <= kMaxObstacleSide;
    const std::string note = CutObstacleFromPicture(*ts, *loader, cellsW, cellsH);
    if (sized) {
      if (f.ObstacleWidthEdit) f.ObstacleWidthEdit->setText(QString::fromStdString(w));
      if (f.ObstacleHeightEdit) f.ObstacleHeightEdit->setText(QString::fromStdString(h));
    }
    TellUser(f, note);
  }
  UpdateTilesetPageBoxes(f);
}

// ---------------------------------------------------------------- palette report

void PaletteReport(TMainForm& f, QObject*) {
  if (!MayRun(f, Changes(kCurMap))) return;
  if (!CurMapLoaded()) {
    TellUser(f, "Map not loaded");
    return;
  }
  TKvoMap& map = *Globals.CurMap;
  (void)PrepareShadingPalette(map, f.Messages);
  TellUser(f, PaletteReportText(FreePaletteEntries(map.Palette), FreePaletteEntries(map.ShadePalette)));
}

// ---------------------------------------------------------------- tileset list

void TilesetMenuItem(TMainForm& f, QObject* sender) {
  TTilesetCollection* coll = Globals.Tilesets.get();
  auto* action = qobject_cast<QAction*>(sender);
  if (!coll || !action || !f.TilesetPopup) return;
  switch (f.TilesetPopup->actions().indexOf(action)) {
    case 0:  // an empty tileset
      if (!MayRun(f, Changes(kTilesets, kCurMap))) return;
      AddEmptyTileset(f);
      break;
    case 1: {  // delete the selected one; its file follows at the next save
      if (!MayRun(f, Changes(kTilesets))) return;
      const int row = TextTableOf(f.TilesetList).Selected;
      if (row < 0 || row >= static_cast<int>(coll->Items.size())) return;
      DeleteTileset(*coll, row);
      ShowTilesetList(f.TilesetList, false);
      break;
    }
    case 2: {  // the map's palette
      if (!MayRun(f, Changes(kTilesets, kCurMap))) return;
      TTileset* ts = CurrentTileset();
      if (!ts || !CurMapLoaded()) return;
      ts->Palette = Globals.CurMap->Palette;
      ts->ViewBitmap.reset();
      break;
    }
    default:  // cancel
      return;
  }
  UpdateTilesetPageBoxes(f);
}

void TilesetLabelEdited(TMainForm& f, QObject* sender) {
  TTilesetCollection* coll = Globals.Tilesets.get();
  auto* view = qobject_cast<QTreeWidget*>(sender);
  QTreeWidgetItem* item = view ? view->currentItem() : nullptr;
  if (!coll || !item) return;
  const int row = view->indexOfTopLevelItem(item);
  if (row < 0 || row >= static_cast<int>(coll->Items.size())) return;
  TTileset& ts = *coll->Items[static_cast<size_t>(row)];
  // Refused while a long command runs, or by the rename: the old name stays.
  const bool allowed = MayRun(f, Changes(kTilesets));
  const std::string failure = allowed ? RenameTileset(*coll, ts, item->text(0).toUtf8().toStdString()) : "";
  if (allowed && failure.empty()) return;
  item->setText(0, QString::fromStdString(ts.Name));
  TellUser(f, failure);
}

// ---------------------------------------------------------------- paint

void PaintTilesetPageBox(TMainForm& f, QObject* box, QPainter& painter) {
  if (!DrawTilesetPageBox(f, box, painter)) FillPaintBox(box, painter);
}

void TilesetPageBoxChanged(TMainForm& f, QObject*) { UpdateTilesetPageBoxes(f); }

// ---------------------------------------------------------------- mouse handlers

void TilesetBoxMouse(TMainForm& f, QObject* sender, const TMouseArgs& a) {
  if (!sender) return;
  if (sender == f.MapSpritesBox) {
    MapSpritesClick(f, a);
  } else if (sender == f.TilesetSpritesBox) {
    TilesetViewPick(f, a);
  } else if (sender == f.SpriteEditBox) {
    SpriteEditorMouse(f, a);
  } else if (sender == f.PictureBox) {
    PictureClick(f, a);
  } else if (sender == f.ObstacleEditBox) {
    Globals.ObstacleMouseX = a.X;
    Globals.ObstacleMouseY = a.Y;
  }
}

void BoxDblClick(TMainForm& f, QObject* sender, const TMouseArgs& a) {
  if (!sender) return;
  if (sender == f.TilesetSpritesBox) {  // double click: delete what lies there
    TTileset* ts = CurrentTileset();
    if (!ts || !MayRun(f, Changes(kTilesets))) return;
    DeleteFromTilesetView(*ts, a.X, a.Y);
    UpdateTilesetPageBoxes(f);
  } else if (sender == f.ObstacleEditBox) {  // mouse down
    Globals.ObstacleMouseX = a.X;
    Globals.ObstacleMouseY = a.Y;
    TTileset* ts = CurrentTileset();
    if (!RightButtonOnly(a) || !ts || !MayRun(f, Changes(kTilesets))) return;
    RemoveTempObstacleCell(*ts, a.X, a.Y);
    UpdateTilesetPageBoxes(f);
  }
}
