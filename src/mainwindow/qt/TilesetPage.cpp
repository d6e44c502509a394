/*
 * Keeps the tileset page's paint boxes in step with the map and tileset they show. A paint builds
 * no picture; when it finds one stale, missing or not matching its box, it queues a single
 * deferred update, which rebuilds the pictures, resizes the boxes and repaints them.
 * TilesetPagePictures records what the sprite sheet and the obstacle picture were made from, and
 * comparing that record with the live objects is how a stale one is noticed. The remaining
 * functions are small helpers for still pictures, list views, mouse buttons and new tilesets.
 */
#include "mainwindow/qt/TilesetPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <QVariant>

#include "mainwindow/TilesetTools.h"
#include "mainwindow/qt/CurrentMap.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mainwindow/qt/ListMirrors.h"
#include "mainwindow/qt/MapViewPaint.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "mapmodel/QTNKvoMapPalette.h"
#include "platform/qt/BitmapImage.h"
#include "platform/qt/PaintBox.h"

namespace {

constexpr const char* kStillPicture = "kvoStillPicture";
constexpr const char* kBoxesQueued = "kvoTilesetBoxesQueued";
// The sprite sheet of the map sprites box: 3 sprites a row, a one-pixel gap.
constexpr uint8_t kSheetGap = 1;
// Above this many sprites the sheet shows only while ShowSpritesCheck is ticked.
constexpr uint16_t kSheetCheckAbove = 1000;

// Describes a step that changes nothing and reads objects, in the form Busy.Allows takes.
constexpr TCommandClass Reads(TSharedObjects objects) { return {false, 0, objects}; }

QBrush Background(const QWidget* box) { return box->palette().brush(box->backgroundRole()); }

void Fill(QPainter& p, const QWidget* box) { p.fillRect(box->rect(), Background(box)); }

// The current map when it may be read now: loaded, not marked busy, and
// not changed by a long command running meanwhile.
TKvoMap* ReadableMap(const TMainForm& f) {
  TKvoMap* map = Globals.CurMap.get();
  if (!map || !map->Loaded || map->Busy || !f.Busy.Allows(Reads(kCurMap))) return nullptr;
  return map;
}

// The current tileset when it may be read now.
TTileset* ReadableTileset(const TMainForm& f) {
  return f.Busy.Allows(Reads(kTilesets)) ? CurrentTileset() : nullptr;
}

bool SheetShown(const TMainForm& f, const TKvoMap& map) {
  // A map of exactly 1000 sprites still shows its sheet without the tick; 1001 need it.
  return map.SpriteCount <= kSheetCheckAbove || IsTicked(f.ShowSpritesCheck);
}

// The cached sprite sheet when it is the sheet of map as it is now.
const TBitmap8* SheetInStep(const TMainForm& f, const PKvoMap& map) {
  const TTilesetPagePictures& pics = f.TilesetPagePictures;
  const TBitmap8* sheet = Globals.SpriteSheetCache.get();
  // SheetOf is a weak reference: it does not keep a replaced map alive, and once that map is gone
  // it matches no live one. Only the map and its sprite count are compared, so code that alters
  // sprites without changing their number must drop SpriteSheetCache itself.
  return sheet && pics.SheetOf.lock() == map && pics.SheetSprites == map->SpriteCount ? sheet : nullptr;
}

// The sheet of map, made anew when the cached one is not its (whoever
// replaced the map or changed its sprite count).
const TBitmap8* MakeSheet(TMainForm& f, const PKvoMap& map) {
  if (const TBitmap8* sheet = SheetInStep(f, map)) return sheet;
  Globals.SpriteSheetCache = SpriteSheetBitmap(*map, kSheetPerRow, kSheetGap);
  f.TilesetPagePictures.SheetOf = map;
  f.TilesetPagePictures.SheetSprites = map->SpriteCount;
  return Globals.SpriteSheetCache.get();
}

// The obstacle picture shows the current tileset's TempObstacle as it is
// (as far as its size, its tile count and the pass frames tell).
bool ObstacleInStep(const TMainForm& f, const TTileset* ts) {
  const TTilesetPagePictures& pics = f.TilesetPagePictures;
  // Without a tileset the picture is in step only if it was last made for none, so losing the
  // tileset also leads to an update.
  if (!ts) return pics.ObstacleOf == nullptr;
  const TSRCObtacle& ob = ts->TempObstacle;
  return pics.ObstacleOf == ts && pics.ObstacleWidth == ob.Width && pics.ObstacleHeight == ob.Height &&
         pics.ObstacleTiles == static_cast<int32_t>(ob.Tiles.size()) &&
         pics.ObstaclePass == IsTicked(f.ObstacleShowPassCheck);
}

void MakeObstaclePicture(TMainForm& f, const TTileset* ts) {
  TTilesetPagePictures& pics = f.TilesetPagePictures;
  pics.Obstacle = TBitmap8{};
  // What the picture was made from is recorded before any early return. A size that does not fit,
  // or a refused picture, thus still counts as in step, and the repaint after an update does not
  // ask for another update.
  pics.ObstacleOf = ts;
  if (!ts) return;
  const TSRCObtacle& ob = ts->TempObstacle;
  pics.ObstacleWidth = ob.Width;
  pics.ObstacleHeight = ob.Height;
  pics.ObstacleTiles = static_cast<int32_t>(ob.Tiles.size());
  pics.ObstaclePass = IsTicked(f.ObstacleShowPassCheck);
  if (!ObstaclePictureFits(ob.Width, ob.Height)) return;
  if (std::unique_ptr<TBitmap8> picture = TempObstacleBitmap(*ts, pics.ObstaclePass)) pics.Obstacle = std::move(*picture);
}

// Draws picture at (0, 0) and fills the rest; asks for the boxes to be
// brought in step when the box is not the picture's size + 2.
void DrawSized(TMainForm& f, QPainter& p, TPaintBox* box, const TBitmap8* picture, bool heightOnly) {
  // An empty picture is treated as none. The box is then filled and no resize is asked for, since
  // there is no size to follow.
  if (picture && picture->Width <= 0) picture = nullptr;
  DrawMapView(p, picture, box->size(), 0, 0, Background(box));
  if (!picture) return;
  // A picture of 128 x 64 wants a box of 130 x 66. With heightOnly the width is left out, because
  // the update keeps the width of MapSpritesBox and sets only its height.
  const bool widthOk = heightOnly || box->width() == picture->Width + 2;
  if (!widthOk || box->height() != picture->Height + 2) QueueTilesetPageBoxes(f);
}

void PaintMapSprites(TMainForm& f, QPainter& p, TPaintBox* box) {
  TKvoMap* map = ReadableMap(f);
  if (!map) {
    if (!CurMapLoaded() && f.ShowSpritesCheck && !f.ShowSpritesCheck->isHidden()) QueueTilesetPageBoxes(f);
    return Fill(p, box);
  }
  // True when the check box is in the wrong state: hidden with 1200 sprites, or visible with 800.
  // The update corrects it, as a paint should not change the layout itself.
  if (f.ShowSpritesCheck && f.ShowSpritesCheck->isHidden() == (map->SpriteCount > kSheetCheckAbove))
    QueueTilesetPageBoxes(f);
  if (!SheetShown(f, *map)) return Fill(p, box);
  const TBitmap8* sheet = SheetInStep(f, Globals.CurMap);
  if (!sheet) QueueTilesetPageBoxes(f);
  DrawSized(f, p, box, sheet, true);
}

void PaintObstacleEditor(TMainForm& f, QPainter& p, TPaintBox* box) {
  TTileset* ts = ReadableTileset(f);
  if (!ObstacleInStep(f, ts)) QueueTilesetPageBoxes(f);
  if (!ts) return Fill(p, box);
  // A picture found out of step above is still drawn here until the queued update replaces it.
  DrawSized(f, p, box, &f.TilesetPagePictures.Obstacle, false);
}

void PaintTilesetView(TMainForm& f, QPainter& p, TPaintBox* box) {
  TTileset* ts = ReadableTileset(f);
  if (!ts) return Fill(p, box);
  if (!ts->ViewBitmap) {  // built by the update, which shows a refusal
    QueueTilesetPageBoxes(f);
    return Fill(p, box);
  }
  DrawSized(f, p, box, ts->ViewBitmap.get(), false);
}

void PaintPicture(QPainter& p, TPaintBox* box) {
  DrawMapView(p, Globals.LoadedPictureBitmap.get(), box->size(), Globals.PictureOffsetX, Globals.PictureOffsetY,
              Background(box));
  if (!Globals.LoadedPictureBitmap) return;
  // The cutting grid, fixed to the box.
  p.setPen(QColor(0, 128, 0));
  // Ten lines each way, at 0, 64 and so on up to 576. They ignore the picture's offset, so the
  // picture moves under the grid.
  for (int k = 0; k <= 9; ++k) {
    p.drawLine(64 * k, 0, 64 * k, box->height());
    p.drawLine(0, 64 * k, box->width(), 64 * k);
  }
}

void PaintStill(QPainter& p, TPaintBox* box) {
  Fill(p, box);
  const QImage image = StillPictureOf(box);
  if (!image.isNull()) p.drawImage(0, 0, image);
}

}  // namespace

bool DrawTilesetPageBox(TMainForm& f, QObject* sender, QPainter& p) {
  auto* box = qobject_cast<TPaintBox*>(sender);
  if (!box) return false;
  if (box == f.SpriteEditBox) {
    // This bitmap is stretched over the whole box, unlike the other pictures, which are drawn at
    // their own size.
    if (Globals.SpriteEditorBitmap)
      p.drawImage(box->rect(), WrapBitmap8(*Globals.SpriteEditorBitmap));
    else
      Fill(p, box);
  } else if (box == f.PictureBox) {
    PaintPicture(p, box);
  } else if (box == f.MapSpritesBox) {
    PaintMapSprites(f, p, box);
  } else if (box == f.ObstacleEditBox) {
    PaintObstacleEditor(f, p, box);
  } else if (box == f.TilesetSpritesBox) {
    PaintTilesetView(f, p, box);
  } else if (box == f.MixPreviewBox) {
    PaintStill(p, box);
  } else {
    return false;
  }
  return true;
}

void UpdateTilesetPageBoxes(TMainForm& f) {
  // A queued call can still arrive while the form is being torn down.
  if (f.Destroying) return;
  if (TKvoMap* map = ReadableMap(f)) {
    if (f.ShowSpritesCheck) f.ShowSpritesCheck->setHidden(map->SpriteCount <= kSheetCheckAbove);
    if (f.MapSpritesBox && SheetShown(f, *map)) {
      if (const TBitmap8* sheet = MakeSheet(f, Globals.CurMap))
        f.MapSpritesBox->resize(f.MapSpritesBox->width(), sheet->Height + 2);
    }
  } else if (f.ShowSpritesCheck && !CurMapLoaded()) {
    // Reached only without a loaded map. For a loaded map that may not be read now, the check box
    // keeps its state.
    f.ShowSpritesCheck->hide();
  }
  if (f.Busy.Allows(Reads(kTilesets))) {
    TTileset* ts = CurrentTileset();
    // Made anew each time, since ObstacleInStep compares sizes and counts and would miss a tile
    // swapped for another.
    MakeObstaclePicture(f, ts);
    if (ts && f.TilesetSpritesBox) {
      std::string refusal;
      const std::shared_ptr<TBitmap8> view = TilesetViewBitmap(*ts, &refusal);
      if (view && view->Width > 0) f.TilesetSpritesBox->resize(view->Width + 2, view->Height + 2);
      TellUser(f, refusal);
    }
    const TBitmap8& obstacle = f.TilesetPagePictures.Obstacle;
    if (f.ObstacleEditBox && obstacle.Width > 0) f.ObstacleEditBox->resize(obstacle.Width + 2, obstacle.Height + 2);
  }
  // Setting a box to the size it already has causes no repaint, so new pixels of the same size
  // need this explicit request.
  for (QWidget* box : {static_cast<QWidget*>(f.MapSpritesBox), static_cast<QWidget*>(f.TilesetSpritesBox),
                       static_cast<QWidget*>(f.ObstacleEditBox)})
    if (box) box->update();
}

void QueueTilesetPageBoxes(TMainForm& f) {
  QWidget* window = f.Form;
  // The flag on the window merges requests: three boxes painted out of step before the event loop
  // runs again lead to one update.
  if (!window || window->property(kBoxesQueued).toBool()) return;
  window->setProperty(kBoxesQueued, true);
  TMainForm* form = &f;
  QTimer::singleShot(0, window, [form, window] {
    // Cleared before the update, so a request made while it runs queues a further one. With window
    // as the timer's context, the call is dropped if the window is destroyed first.
    window->setProperty(kBoxesQueued, false);
    UpdateTilesetPageBoxes(*form);
  });
}

void ShowStillPicture(TPaintBox* box, const TBitmap8* picture) {
  if (!box) return;
  // copy() gives the box its own pixels, so the caller may change or free picture afterwards.
  box->setProperty(kStillPicture, QVariant::fromValue(picture ? WrapBitmap8(*picture).copy() : QImage()));
  if (!box->OnPaint) box->OnPaint = [box](QPainter& p, const QRect&) { PaintStill(p, box); };
  box->update();
}

QImage StillPictureOf(const TPaintBox* box) {
  return box ? box->property(kStillPicture).value<QImage>() : QImage();
}

TTileset* CurrentTileset() { return Globals.Tilesets ? Globals.Tilesets->Current : nullptr; }


bool LeftButtonOnly(const TMouseArgs& a) { return a.Buttons == Qt::LeftButton && a.Modifiers == Qt::NoModifier; }
bool RightButtonOnly(const TMouseArgs& a) { return a.Buttons == Qt::RightButton && a.Modifiers == Qt::NoModifier; }

std::string EditText(const QLineEdit* edit) { return edit ? edit->text().toUtf8().toStdString() : std::string(); }

TTextTable TextTableOf(const QTreeWidget* view) {
  TTextTable table;
  if (!view) return table;
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    table.Rows.push_back({view->topLevelItem(i)->text(0).toUtf8().toStdString()});
  QTreeWidgetItem* current = view->currentItem();
  // The current item can stay set after its selection is cleared, so both are checked before a row
  // is reported as selected.
  if (current && current->isSelected()) table.Selected = view->indexOfTopLevelItem(current);
  return table;
}

void ShowTilesetList(QTreeWidget* view, bool withFiles) {
  if (!view) return;
  // Without a collection the table stays empty, and that empty table is what the view is given.
  TTextTable table;
  if (Globals.Tilesets) FillTilesetList(*Globals.Tilesets, table, withFiles);
  ShowTextTable(view, table);
}

TTileset* AddEmptyTileset(TMainForm& f) {
  TTilesetCollection* coll = Globals.Tilesets.get();
  if (!coll) return nullptr;
  AddTileset(*coll);
  // Relies on AddTileset making the new tileset the current one; the name and palette are set
  // through this pointer before the list is shown.
  TTileset* ts = coll->Current;
  ts->FileName = Globals.StartDir + "NewTileset.res";
  if (CurMapLoaded()) DerivedPalette(*Globals.CurMap, kShadeCopy, ts->Palette);
  ShowTilesetList(f.TilesetList, false);
  return ts;
}
