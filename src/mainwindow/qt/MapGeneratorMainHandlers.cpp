// Handlers of the window's timers, paint boxes, mouse, pages and menus that
// act through features not in this window yet: each accepts its events and
// does nothing.
#include "mainwindow/qt/MapGeneratorMain.h"

void TimerTick(TMainForm&, QObject*) {}
void PaintBoxes(TMainForm&, QObject*, QPainter&) {}
void Toggle3DPreview(TMainForm&, QObject*) {}
void PreviewMouseDown(TMainForm&, QObject*, const TMouseArgs&) {}
void PreviewMouseMove(TMainForm&, QObject*, const TMouseArgs&) {}
void PreviewMouseUp(TMainForm&, QObject*, const TMouseArgs&) {}
void BoxMouse(TMainForm&, QObject*, const TMouseArgs&) {}
void BoxDblClick(TMainForm&, QObject*, const TMouseArgs&) {}
void PageShow(TMainForm&, QObject*) {}
void ScaleScroll(TMainForm&, QObject*) {}
void ParamScroll(TMainForm&, QObject*) {}
void AttachCommentChar(TMainForm&, QObject*) {}
void TilesetMenuItem(TMainForm&, QObject*) {}
void FileMenuItem(TMainForm&, QObject*) {}
void TilesetLabelEdited(TMainForm&, QObject*) {}
void PaletteReport(TMainForm&, QObject*) {}
