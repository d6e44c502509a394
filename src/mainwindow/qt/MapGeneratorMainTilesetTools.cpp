// The tileset page's tools: the sprite editor, adding to the current
// tileset, the tileset view, the obstacle editor, picture import, the
// palette report, the tileset list's popup and label editing.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "platform/qt/PaintBox.h"

void CmdLoadExtPic(TMainForm& form) { NotBuiltYet(form, "LoadExtPic"); }
void CmdProcessSprite2(TMainForm& form) { NotBuiltYet(form, "ProcessSprite2"); }
void CmdPlaceSprToObt(TMainForm& form) { NotBuiltYet(form, "PlaceSprToObt"); }
void CmdMakeOB(TMainForm& form) { NotBuiltYet(form, "MakeOB"); }
void CmdTsetRnm(TMainForm& form) { NotBuiltYet(form, "TsetRnm"); }
void CmdDeleteLandFromGenerator(TMainForm& form) { NotBuiltYet(form, "DeleteLandFromGenerator"); }
void CmdDeleteBWaterFromGenerator(TMainForm& form) { NotBuiltYet(form, "DeleteBWaterFromGenerator"); }
void CmdDeleteWaterFromGenerator(TMainForm& form) { NotBuiltYet(form, "DeleteWaterFromGenerator"); }
void CmdCalcEQCol(TMainForm& form) { NotBuiltYet(form, "CalcEQCol"); }
void CmdColorPackToCurCollection(TMainForm& form) { NotBuiltYet(form, "ColorPackToCurCollection"); }
bool CmdColorToCurCollectionLastSpr(TMainForm& form) {
  NotBuiltYet(form, "ColorToCurCollectionLastSpr");
  return false;
}
bool CmdColorToCurCollection(TMainForm& form) {
  NotBuiltYet(form, "ColorToCurCollection");
  return false;
}
void CmdSpriteToCurCollection(TMainForm& form) { NotBuiltYet(form, "SpriteToCurCollection"); }
void CmdDeleteColorFromPaintBox2(TMainForm& form) { NotBuiltYet(form, "DeleteColorFromPaintBox2"); }
void CmdDeleteColorFromGenerator(TMainForm& form) { NotBuiltYet(form, "DeleteColorFromGenerator"); }
void CmdRegenerateGenSprite(TMainForm& form) { NotBuiltYet(form, "RegenerateGenSprite"); }
void CmdB3Click(TMainForm& form) { NotBuiltYet(form, "B3Click"); }
void CmdButton77(TMainForm& form) { NotBuiltYet(form, "button77"); }

void TilesetBoxMouse(TMainForm&, QObject*, const TMouseArgs&) {}
void BoxDblClick(TMainForm&, QObject*, const TMouseArgs&) {}
void TilesetMenuItem(TMainForm& form, QObject*) { NotBuiltYet(form, "TilesetMenuItem"); }
void TilesetLabelEdited(TMainForm& form, QObject*) { NotBuiltYet(form, "TilesetLabelEdited"); }
void PaletteReport(TMainForm& form, QObject*) { NotBuiltYet(form, "PaletteReport"); }

void PaintTilesetPageBox(TMainForm&, QObject* box, QPainter& painter) { FillPaintBox(box, painter); }
void TilesetPageBoxChanged(TMainForm&, QObject* box) {
  if (auto* w = qobject_cast<QWidget*>(box)) w->update();
}
