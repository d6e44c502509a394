// The window's timers, the paint handler of the paint boxes, the 3D switch
// and the 3D commands.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include <QTimer>

#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "platform/qt/PaintBox.h"

void CmdSetD3DFillmode(TMainForm& form) { NotBuiltYet(form, "SetD3DFillmode"); }
void CmdChangeTileset(TMainForm& form) { NotBuiltYet(form, "ChangeTileset"); }
void CmdRetextureD3DPrev(TMainForm& form) { NotBuiltYet(form, "retextureD3Dprev"); }
void CmdD3DTestStart(TMainForm& form) { NotBuiltYet(form, "D3DTestStart"); }
void CmdRedrawPrev(TMainForm& form) { NotBuiltYet(form, "RedrawPrev"); }

// Of the ticks and paint rows, only the map viewer's and the converter's
// preview are built yet.
void TimerTick(TMainForm& form, QObject* sender) {
  if (sender && sender == form.MapViewTimer) MapViewTimerTick(form);
}
void PaintBoxes(TMainForm& form, QObject* sender, QPainter& painter) {
  if (!sender) return;
  if (sender == form.ViewerBox)
    PaintViewerBox(form, painter);
  else if (sender == form.ConvPreviewBox)
    PaintConvPreviewBox(form, painter);
}
void Toggle3DPreview(TMainForm& form, QObject*) { NotBuiltYet(form, "Toggle3DPreview"); }
