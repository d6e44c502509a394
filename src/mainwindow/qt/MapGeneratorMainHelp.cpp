// The welcome text, the instructions and the help texts.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include "mainwindow/qt/MapGeneratorMainCommands.h"

void CmdHelp(TMainForm& form, const std::string& name) { NotBuiltYet(form, name.c_str()); }
