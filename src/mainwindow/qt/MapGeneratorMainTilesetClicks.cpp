// The direct blocks of ControlClick for the tileset manager and lists, the
// obstacle editor and the sprite and map tools, and the obstacle and
// tile-cache commands of DoCommand2.
//
// The obstacle editor works on the current tileset's TempObstacle; without
// a current tileset its blocks do nothing. Failures of the writers are
// shown; a write that fails keeps the previous file.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "mainwindow/EditNumber.h"
#include "mainwindow/TilesetTools.h"
#include "mainwindow/qt/ControlCaptions.h"
#include "mainwindow/qt/CurrentMap.h"
#include "mainwindow/qt/ListMirrors.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mainwindow/qt/TilesetPage.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "mapmodel/QTNKvoMapPalette.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "platform/qt/PaintBox.h"
#include "platform/qt/QtInterfaces.h"

namespace {

constexpr const char* kObstacleBmpName = "CurObtacle.bmp";
constexpr const char* kWrxUpdateRefused =
    "This version of mapgenerator not support update WRX map. Convert WRX->WRL first";
// "Update map file" merges identical sprites of smaller maps first.
constexpr uint16_t kOptimizeBelow = 1000;

// The obstacle editor's size from the edits, with a note when the picture
// becomes too large to draw.
void ObstacleSizeChanged(TMainForm& f, bool fitted) {
  const TTileset* ts = CurrentTileset();
  if (ts && fitted && !ObstaclePictureFits(ts->TempObstacle.Width, ts->TempObstacle.Height))
    TellUser(f, ObstacleTooLargeText(ts->TempObstacle.Width, ts->TempObstacle.Height));
  UpdateTilesetPageBoxes(f);
}

void ObstacleEditChange(TMainForm& f, QLineEdit* edit, bool (*set)(TTileset&, int32_t)) {
  TTileset* ts = CurrentTileset();
  if (!ts) return;
  const bool fitted = ObstaclePictureFits(ts->TempObstacle.Width, ts->TempObstacle.Height);
  // Only 0..255 is applied: a file keeps one byte per side.
  if (!set(*ts, EditNumber(EditText(edit), "0"))) return;
  ObstacleSizeChanged(f, fitted);
}

// The file the sprite exports write: the converter's folder, the sprite
// number's text and the extension.
std::string SpriteExportName(const TMainForm& f, const char* extension) {
  return Globals.MapListDir + EditText(f.SpriteNumberEdit) + extension;
}

void ExportSprite(TMainForm& f, const char* key, const char* extension, const TSpriteGenerator* gen) {
  if (!Globals.CurMap) return;
  const int32_t n = EditNumber(EditText(f.SpriteNumberEdit), "0");
  TellUser(f, ExportSprites(*Globals.CurMap, key, n, SpriteExportName(f, extension), gen));
}

void SaveEveryTileset(TMainForm& f) {
  if (Globals.Tilesets) TellUser(f, SaveTilesets(*Globals.Tilesets));
}

// A click on one of the two tileset lists: the tileset of the clicked row
// becomes current (the shared generator may take its palette).
TTileset* SelectFromList(const QTreeWidget* view) {
  TTilesetCollection* coll = Globals.Tilesets.get();
  if (!coll || coll->Items.empty()) return nullptr;
  TSpriteGenerator* gen = Globals.SpriteGenerator.get();
  SelectTilesetFromList(*coll, TextTableOf(view), gen ? &gen->Palette : nullptr);
  return coll->Current;
}

}  // namespace

// ---------------------------------------------------------------- tilesets

void TilesetSetButtonClick(TMainForm& f) {
  TTilesetCollection* coll = Globals.Tilesets.get();
  TTileset* ts = CurrentTileset();
  if (!coll || !ts) return;
  // A refused name or file name changes nothing.
  const std::string oldName = ts->Name;
  if (const std::string refused = RenameTileset(*coll, *ts, EditText(f.TilesetNameEdit)); !refused.empty()) {
    TellUser(f, refused);
    return;
  }
  // The file name: the folder of the old one, the ".res" rule; the save
  // then makes the folder hold what the manager shows.
  if (const std::string refused = SetTilesetFileName(*ts, EditText(f.TilesetFileEdit), Globals.StartDir);
      !refused.empty()) {
    ts->Name = oldName;
    TellUser(f, refused);
    return;
  }
  ShowTilesetList(f.TilesetManagerList, true);
  SaveEveryTileset(f);
}

void TilesetLoadButtonClick(TMainForm& f) { ShowTilesetList(f.TilesetManagerList, true); }

void TilesetManagerListClick(TMainForm& f) {
  const TTileset* ts = SelectFromList(f.TilesetManagerList);
  if (!ts) return;
  if (f.TilesetNameEdit) f.TilesetNameEdit->setText(QString::fromStdString(ts->Name));
  if (f.TilesetFileEdit) f.TilesetFileEdit->setText(QString::fromStdString(ExtractFileName(ts->FileName)));
  UpdateTilesetPageBoxes(f);
}

void TilesetListClick(TMainForm& f) {
  SelectFromList(f.TilesetList);
  UpdateTilesetPageBoxes(f);
}

void SaveTilesetButtonClick(TMainForm& f) { SaveEveryTileset(f); }

// ---------------------------------------------------------------- obstacle editor

void ObstacleArrowClick(TMainForm& f, int dx, int dy) {
  TTileset* ts = CurrentTileset();
  if (!ts) return;
  ShiftTempObstacle(*ts, dx, dy);
  UpdateTilesetPageBoxes(f);
}

void ObstacleWidthEditChange(TMainForm& f) { ObstacleEditChange(f, f.ObstacleWidthEdit, SetTempObstacleWidth); }

void ObstacleHeightEditChange(TMainForm& f) { ObstacleEditChange(f, f.ObstacleHeightEdit, SetTempObstacleHeight); }

void CmdNewTmpObtacle(TMainForm& f) {
  TTileset* ts = CurrentTileset();
  if (!ts) return;
  const bool fitted = ObstaclePictureFits(ts->TempObstacle.Width, ts->TempObstacle.Height);
  ResetTempObstacle(*ts, EditNumber(EditText(f.ObstacleWidthEdit), "0"), EditNumber(EditText(f.ObstacleHeightEdit), "0"));
  ObstacleSizeChanged(f, fitted);
}

void CmdSaveTmpObtacle2Tileset(TMainForm& f) {
  TTileset* ts = CurrentTileset();
  if (!ts) return;
  TellUser(f, AddTempObstacleToTileset(*ts));
  UpdateTilesetPageBoxes(f);
}

void CmdSaveTmpOb2BMP(TMainForm& f) {
  const TTileset* ts = CurrentTileset();
  if (ts) {
    const TSRCObtacle& ob = ts->TempObstacle;
    if (!ObstaclePictureFits(ob.Width, ob.Height)) {
      TellUser(f, ObstacleTooLargeText(ob.Width, ob.Height));
    } else if (const std::unique_ptr<TBitmap8> picture = TempObstacleBitmap(*ts, IsTicked(f.ObstacleShowPassCheck))) {
      TellUser(f, SaveBmp8(Globals.StartDir + kObstacleBmpName, *picture));
    }
  }
  if (f.ObstacleEditBox) f.ObstacleEditBox->update();
}

void CmdRemoveLandFTMPOb(TMainForm& f) {
  TTileset* ts = CurrentTileset();
  if (ts) RemoveLandFromTempObstacle(*ts);
  if (f.ObstacleEditBox) f.ObstacleEditBox->update();
}

// ---------------------------------------------------------------- sprite and map tools

void TechDemoButtonClick(TMainForm& f) {
  TSpriteGenerator* gen = Globals.SpriteGenerator.get();
  if (!gen) return;
  const int32_t n = EditNumber(EditText(f.SpriteNumberEdit), "0");
  const TPalette palette = Globals.CurMap ? Globals.CurMap->Palette : TPalette{};
  std::string failure;
  {
    TProgressCaption keep(f.TechDemoButton);
    TQtCaptionProgress progress(f.TechDemoButton);
    TQtTextDrawer drawer;
    failure = MakeTechnoDemoMap(*gen, n, palette, Globals.StartDir, drawer, &progress);
  }
  TellUser(f, failure);
}

// Sprite numbers -1 and -2 write the sprite editor's TileB and TileA.
void SpriteBmpButtonClick(TMainForm& f) { ExportSprite(f, "oneSprite", ".bmp", Globals.SpriteGenerator.get()); }

void SpritePcxButtonClick(TMainForm& f) {
  ExportSprite(f, "oneSpritePCX", ".Pcx", Globals.SpriteGenerator.get());
}

void PaletteCountButtonClick(TMainForm& f) {
  if (!CurMapLoaded()) return;
  TTextTable statistics;
  PaletteStatistics(*Globals.CurMap, statistics);
  ShowTextTable(f.PaletteStatList, statistics);
}

void ShowSpritesCheckClick(TMainForm& f) {
  if (IsTicked(f.ShowSpritesCheck)) UpdateTilesetPageBoxes(f);
}

void PassSaveButtonClick(TMainForm& f) {
  if (f.MapSource == 2) {
    TellUser(f, kWrxUpdateRefused);
    return;
  }
  if (!CurMapLoaded()) return;
  TKvoMap& map = *Globals.CurMap;
  // Without a file name there is no file to update (a compiled map that
  // was not named would be written as ".wrl").
  if (ChangeFileExt(ExtractFileName(map.FileName), "").empty()) {
    TellUser(f, Msg(TMsg::MapNoFileNameToUpdate));
    return;
  }
  if (map.SpriteCount < kOptimizeBelow) {
    Globals.OptimizeAbort = false;
    (void)OptimizeSprites(map, nullptr, f.Messages, &Globals.OptimizeAbort);
    DropMapViews(f);  // the sprites changed (also when their number did not)
    UpdateTilesetPageBoxes(f);
  }
  TellUser(f, SaveWRL(map, Globals.StartDir, "", nullptr, false));
}

// ---------------------------------------------------------------- tile cache

void CmdCacheStatistic(TMainForm& f) {
  if (Globals.Generator) TellUser(f, CacheStatisticText(*Globals.Generator));
}
