// Captions of the three languages: the caption sets that "ENGRUS" and
// "Tanslate" write into the window.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include "mainwindow/qt/MapGeneratorMainCommands.h"

void CmdEngRus(TMainForm& form) { NotBuiltYet(form, "ENGRUS"); }
void CmdTanslate(TMainForm& form) { NotBuiltYet(form, "Tanslate"); }
