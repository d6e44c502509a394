// The map viewer: the page-show handler, the scale handler, the map view's
// drag and its commands.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "platform/qt/PaintBox.h"

void CmdCrPreview(TMainForm& form) { NotBuiltYet(form, "CrPreview"); }
void CmdGenPassGrid(TMainForm& form) { NotBuiltYet(form, "GenPassGrid"); }
void Cmd50ScaleToView(TMainForm& form) { NotBuiltYet(form, "50ScaleToView"); }
void CmdMaxScaleToView(TMainForm& form) { NotBuiltYet(form, "MaxScaleToView"); }

void PageShow(TMainForm&, QObject*) {}
void ScaleScroll(TMainForm&, QObject*) {}
void ViewerBoxMouse(TMainForm&, const TMouseArgs&) {}

void PaintViewerBox(TMainForm& f, QPainter& painter) { FillPaintBox(f.ViewerBox, painter); }
