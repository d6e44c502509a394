#include "mainwindow/qt/TilesetPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <QVariant>
#include <algorithm>

#include "mainwindow/TilesetTools.h"
#include "mainwindow/qt/ListMirrors.h"
#include "mainwindow/qt/MapViewPaint.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "mapmodel/QTNKvoMapPalette.h"
#include "platform/qt/PaintBox.h"

namespace {

constexpr const char* kStillPicture = "kvoStillPicture";
constexpr const char* kBoxesQueued = "kvoTilesetBoxesQueued";
// The sprite sheet of the map sprites box: 3 sprites a row, a one-pixel gap.
constexpr uint8_t kSheetGap = 1;
// Above this many sprites the sheet shows only while ShowSpritesCheck is ticked.
constexpr uint16_t kSheetCheckAbove = 1000;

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

// The map and sprite count the cached sprite sheet was made of: a sheet of
// another map, or of one whose sprites were added or merged since, is made
// again, whoever replaced the map.
struct TSheetSource {
  std::weak_ptr<const TKvoMap> Map;
  uint16_t Sprites = 0;
};
TSheetSource& SheetSource() {
  static TSheetSource source;
  return source;
}

const TBitmap8* SpriteSheetOf(const PKvoMap& map) {
  TSheetSource& source = SheetSource();
  if (Globals.SpriteSheetCache && (source.Map.lock() != map || source.Sprites != map->SpriteCount))
    Globals.SpriteSheetCache.reset();
  if (!Globals.SpriteSheetCache) {
    Globals.SpriteSheetCache = SpriteSheetBitmap(*map, kSheetPerRow, kSheetGap);
    source = {map, map->SpriteCount};
  }
  return Globals.SpriteSheetCache.get();
}

bool SheetShown(const TMainForm& f, const TKvoMap& map) {
  return map.SpriteCount <= kSheetCheckAbove || IsTicked(f.ShowSpritesCheck);
}

QSize ObstaclePictureSize(const TSRCObtacle& ob) { return QSize(64 * ob.Width, 64 * ob.Height); }

// Draws picture at (0, 0) and fills the rest; asks for the boxes to be
// brought in step when the box is not the picture's size + 2.
void DrawSized(TMainForm& f, QPainter& p, TPaintBox* box, const TBitmap8* picture, bool heightOnly) {
  DrawMapView(p, picture, box->size(), 0, 0, Background(box));
  if (!picture) return;
  const bool widthOk = heightOnly || box->width() == picture->Width + 2;
  if (!widthOk || box->height() != picture->Height + 2) QueueTilesetPageBoxes(f);
}

void PaintMapSprites(TMainForm& f, QPainter& p, TPaintBox* box) {
  TKvoMap* map = ReadableMap(f);
  if (!map) {
    if (!MapIsLoaded() && f.ShowSpritesCheck && !f.ShowSpritesCheck->isHidden()) QueueTilesetPageBoxes(f);
    return Fill(p, box);
  }
  if (f.ShowSpritesCheck && f.ShowSpritesCheck->isHidden() == (map->SpriteCount > kSheetCheckAbove))
    QueueTilesetPageBoxes(f);
  if (!SheetShown(f, *map)) return Fill(p, box);
  DrawSized(f, p, box, SpriteSheetOf(Globals.CurMap), true);
}

void PaintObstacleEditor(TMainForm& f, QPainter& p, TPaintBox* box) {
  TTileset* ts = ReadableTileset(f);
  if (!ts || !ObstaclePictureFits(ts->TempObstacle.Width, ts->TempObstacle.Height)) return Fill(p, box);
  const std::unique_ptr<TBitmap8> picture = TempObstacleBitmap(*ts, IsTicked(f.ObstacleShowPassCheck));
  DrawSized(f, p, box, picture.get(), false);
}

void PaintTilesetView(TMainForm& f, QPainter& p, TPaintBox* box) {
  TTileset* ts = ReadableTileset(f);
  if (!ts) return Fill(p, box);
  if (!ts->ViewBitmap) {  // built by the update, which shows a refusal
    QueueTilesetPageBoxes(f);
    return Fill(p, box);
  }
  const TBitmap8* view = ts->ViewBitmap.get();
  DrawSized(f, p, box, view->Width > 0 ? view : nullptr, false);
}

void PaintPicture(QPainter& p, TPaintBox* box) {
  DrawMapView(p, Globals.LoadedPictureBitmap.get(), box->size(), Globals.PictureOffsetX, Globals.PictureOffsetY,
              Background(box));
  if (!Globals.LoadedPictureBitmap) return;
  // The cutting grid, fixed to the box.
  p.setPen(QColor(0, 128, 0));
  for (int k = 0; k <= 9; ++k) {
    p.drawLine(64 * k, 0, 64 * k, box->height());
    p.drawLine(0, 64 * k, box->width(), 64 * k);
  }
}

void PaintMaket(TMainForm& f, QPainter& p, TPaintBox* box) {
  TSpriteGenerator* gen = Globals.SpriteGenerator.get();
  if (!gen || !f.Busy.Allows(Reads(kSpriteGenerator))) return Fill(p, box);
  p.drawImage(0, 0, PictureImage(DrawMaketLevel(*gen, 0, box->width(), box->height())));
}

void PaintStill(QPainter& p, TPaintBox* box) {
  Fill(p, box);
  const QImage image = StillPictureOf(box);
  if (!image.isNull()) p.drawImage(0, 0, image);
}

}  // namespace

bool PaintTilesetPageBox(TMainForm& f, QObject* sender, QPainter& p) {
  auto* box = qobject_cast<TPaintBox*>(sender);
  if (!box) return false;
  if (box == f.SpriteEditBox) {
    if (Globals.SpriteEditorBitmap)
      p.drawImage(box->rect(), PictureImage(*Globals.SpriteEditorBitmap));
    else
      Fill(p, box);
  } else if (box == f.PictureBox) {
    PaintPicture(p, box);
  } else if (box == f.MaketBox) {
    PaintMaket(f, p, box);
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
  if (f.Destroying) return;
  if (TKvoMap* map = ReadableMap(f)) {
    if (f.ShowSpritesCheck) f.ShowSpritesCheck->setHidden(map->SpriteCount <= kSheetCheckAbove);
    if (f.MapSpritesBox && SheetShown(f, *map)) {
      if (const TBitmap8* sheet = SpriteSheetOf(Globals.CurMap))
        f.MapSpritesBox->resize(f.MapSpritesBox->width(), sheet->Height + 2);
    }
  } else if (f.ShowSpritesCheck && !MapIsLoaded()) {
    f.ShowSpritesCheck->hide();
  }
  if (TTileset* ts = ReadableTileset(f)) {
    if (f.TilesetSpritesBox) {
      std::string refusal;
      const std::shared_ptr<TBitmap8> view = TilesetViewBitmap(*ts, &refusal);
      if (view && view->Width > 0) f.TilesetSpritesBox->resize(view->Width + 2, view->Height + 2);
      TellUser(f, refusal);
    }
    const QSize obstacle = ObstaclePictureSize(ts->TempObstacle);
    if (f.ObstacleEditBox && !obstacle.isEmpty() && ObstaclePictureFits(ts->TempObstacle.Width, ts->TempObstacle.Height))
      f.ObstacleEditBox->resize(obstacle.width() + 2, obstacle.height() + 2);
  }
  for (QWidget* box : {static_cast<QWidget*>(f.MapSpritesBox), static_cast<QWidget*>(f.TilesetSpritesBox),
                       static_cast<QWidget*>(f.ObstacleEditBox)})
    if (box) box->update();
}

void QueueTilesetPageBoxes(TMainForm& f) {
  QWidget* window = f.Form;
  if (!window || window->property(kBoxesQueued).toBool()) return;
  window->setProperty(kBoxesQueued, true);
  TMainForm* form = &f;
  QTimer::singleShot(0, window, [form, window] {
    window->setProperty(kBoxesQueued, false);
    UpdateTilesetPageBoxes(*form);
  });
}

QImage PictureImage(const TBitmap8& picture) {
  if (picture.Width <= 0 || picture.Height <= 0) return QImage();
  QImage image(picture.Width, picture.Height, QImage::Format_Indexed8);
  image.setColorTable(ColourTableOf(picture.Palette));
  for (int y = 0; y < picture.Height; ++y)
    std::copy_n(&picture.Pixels[static_cast<size_t>(y) * picture.Width], picture.Width, image.scanLine(y));
  return image;
}

QImage PictureImage(const TBitmapRGB& picture) {
  if (picture.Width <= 0 || picture.Height <= 0) return QImage();
  QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
  for (int y = 0; y < picture.Height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.Width; ++x) row[x] = 0xFF000000u | picture.At(x, y);
  }
  return image;
}

void ShowStillPicture(TPaintBox* box, const TBitmap8* picture) {
  if (!box) return;
  box->setProperty(kStillPicture, QVariant::fromValue(picture ? PictureImage(*picture) : QImage()));
  if (!box->OnPaint) box->OnPaint = [box](QPainter& p, const QRect&) { PaintStill(p, box); };
  box->update();
}

QImage StillPictureOf(const TPaintBox* box) {
  return box ? box->property(kStillPicture).value<QImage>() : QImage();
}

TTileset* CurrentTileset() { return Globals.Tilesets ? Globals.Tilesets->Current : nullptr; }

bool MapIsLoaded() { return Globals.CurMap && Globals.CurMap->Loaded; }

void TellUser(TMainForm& f, const std::string& text) {
  if (!text.empty() && f.Messages) f.Messages->ShowMessage(text);
}

bool IsTicked(const QAbstractButton* control) { return control && control->isChecked(); }

bool LeftButtonOnly(const TMouseArgs& a) { return a.Buttons == Qt::LeftButton && a.Modifiers == Qt::NoModifier; }
bool RightButtonOnly(const TMouseArgs& a) { return a.Buttons == Qt::RightButton && a.Modifiers == Qt::NoModifier; }

std::string EditText(const QLineEdit* edit) { return edit ? edit->text().toUtf8().toStdString() : std::string(); }

TTextTable TextTableOf(const QTreeWidget* view) {
  TTextTable table;
  if (!view) return table;
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    table.Rows.push_back({view->topLevelItem(i)->text(0).toUtf8().toStdString()});
  QTreeWidgetItem* current = view->currentItem();
  if (current && current->isSelected()) table.Selected = view->indexOfTopLevelItem(current);
  return table;
}

void ShowTilesetList(QTreeWidget* view, bool withFiles) {
  if (!view) return;
  TTextTable table;
  if (Globals.Tilesets) FillTilesetList(*Globals.Tilesets, table, withFiles);
  ShowTextTable(view, table);
}

TTileset* AddEmptyTileset(TMainForm& f) {
  TTilesetCollection* coll = Globals.Tilesets.get();
  if (!coll) return nullptr;
  AddTileset(*coll);
  TTileset* ts = coll->Current;
  ts->FileName = Globals.StartDir + "NewTileset.res";
  if (MapIsLoaded()) DerivedPalette(*Globals.CurMap, kShadeCopy, ts->Palette);
  ShowTilesetList(f.TilesetList, false);
  return ts;
}
