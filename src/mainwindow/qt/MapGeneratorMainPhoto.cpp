// Photo maps, the map optimisation and the comparison of two save games.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include "mainwindow/qt/MapGeneratorMainCommands.h"

bool CmdLoadFile1ToRcomp(TMainForm& form) {
  NotBuiltYet(form, "LoadFile1ToRcomp");
  return false;
}
bool CmdLoadFile2ToRcomp(TMainForm& form) {
  NotBuiltYet(form, "LoadFile2ToRcomp");
  return false;
}
void CmdCompareRTables(TMainForm& form) { NotBuiltYet(form, "CompareRTables"); }
void CmdOptimizeMap(TMainForm& form) { NotBuiltYet(form, "OptimizeMap"); }
void CmdLoadFotoPic(TMainForm& form) { NotBuiltYet(form, "LoadFotoPic"); }
