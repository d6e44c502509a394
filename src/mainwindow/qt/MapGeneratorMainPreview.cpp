// The window's timers, the paint handler of the paint boxes, the 3D switch
// and the 3D commands.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include "mainwindow/qt/MapGeneratorMainCommands.h"

void CmdSetD3DFillmode(TMainForm& form) { NotBuiltYet(form, "SetD3DFillmode"); }
void CmdChangeTileset(TMainForm& form) { NotBuiltYet(form, "ChangeTileset"); }
void CmdRetextureD3DPrev(TMainForm& form) { NotBuiltYet(form, "retextureD3Dprev"); }
void CmdD3DTestStart(TMainForm& form) { NotBuiltYet(form, "D3DTestStart"); }
void CmdRedrawPrev(TMainForm& form) { NotBuiltYet(form, "RedrawPrev"); }

void TimerTick(TMainForm&, QObject*) {}
void PaintBoxes(TMainForm&, QObject*, QPainter&) {}
void Toggle3DPreview(TMainForm& form, QObject*) { NotBuiltYet(form, "Toggle3DPreview"); }
