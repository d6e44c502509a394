// The help commands of the "?" buttons and the instructions.
#include <QTextBrowser>

#include "mainwindow/HelpTexts.h"
#include "mainwindow/PanelTexts.h"
#include "mainwindow/qt/AddColoredText.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mainwindow/qt/MapGeneratorMain.h"

namespace {

void ShowInstructions(TMainForm& f) {
  // A language above 2 leaves the panel as it was, because this return comes before the clearing.
  if (!f.InfoPanel || Globals.Lang > 2) return;
  ClearColoredText(f.InfoPanel, kPanelBackground);
  AddTextRuns(f, InstructionsText(Globals.Lang));
  ShowColoredTextFromStart(f.InfoPanel);
}

}  // namespace

void CmdHelp(TMainForm& f, const std::string& name) {
  // The odd spelling is the key itself: a name spelled any other way goes on to HelpMessage.
  if (name == "Inctructions") {
    ShowInstructions(f);
    return;
  }
  // An empty text means that no box is shown.
  const std::string text = HelpMessage(name, Globals.Lang, MemoryStateOf(&Globals.Preview3D));
  if (!text.empty() && f.Messages) f.Messages->ShowMessage(text);
}
