// The generator page's commands and the compile road: compiling and writing
// the map, the preview and backup commands, the output formats and the
// page's help texts.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include "mainwindow/qt/MapGeneratorMainCommands.h"

void CmdCompileMap(TMainForm& form) { NotBuiltYet(form, "compilemap"); }
void CmdRegeneratePrev(TMainForm& form) { NotBuiltYet(form, "RegeneratePrev"); }
void CmdSzFn(TMainForm& form) { NotBuiltYet(form, "SzFn"); }
void CmdLoadBakup(TMainForm& form) { NotBuiltYet(form, "LoadBakup"); }
void CmdSaveBackPre(TMainForm& form) { NotBuiltYet(form, "SaveBackPre"); }
bool CmdFindJTName(TMainForm& form) {
  NotBuiltYet(form, "FindJTName");
  return false;
}
void CmdSelectSaveFileForMap(TMainForm& form) { NotBuiltYet(form, "SelectSaveFileForMap"); }
bool CmdCheckWRXMapType(TMainForm& form) {
  NotBuiltYet(form, "CheckWRXMapType");
  return false;
}
void CmdTSts(TMainForm& form) { NotBuiltYet(form, "TSts"); }
void CmdJTopts(TMainForm& form) { NotBuiltYet(form, "JTopts"); }
void CmdHMapText(TMainForm& form) { NotBuiltYet(form, "HMapText"); }
void CmdInvMap(TMainForm& form) { NotBuiltYet(form, "InvMap"); }
void CmdBQ(TMainForm& form) { NotBuiltYet(form, "BQ"); }

void ParamScroll(TMainForm&, QObject*) {}
