// The mouse handlers of hand painting, the 3D camera and picking.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include "mainwindow/qt/MapGeneratorMainCommands.h"

void PreviewMouseDown(TMainForm&, QObject*, const TMouseArgs&) {}
void PreviewMouseMove(TMainForm&, QObject*, const TMouseArgs&) {}
void PreviewMouseUp(TMainForm&, QObject*, const TMouseArgs&) {}
