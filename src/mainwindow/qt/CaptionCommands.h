#pragma once
// The language and help commands of kelvane's window.
#include <string>

class TMainForm;

// "ENGRUS": the captions, tab texts and welcome text of the current language.
void CmdEngRus(TMainForm& form);
// "Tanslate": the further captions of the current language.
void CmdTanslate(TMainForm& form);
// Every help command, and "Inctructions".
void CmdHelp(TMainForm& form, const std::string& name);
