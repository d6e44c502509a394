// The language switch: the caption sets, the tab texts and the welcome text
// of the current language ("ENGRUS"; its runner goes on with "Tanslate").
#include <QTextBrowser>

#include "mainwindow/CaptionTable.h"
#include "mainwindow/PanelTexts.h"
#include "mainwindow/qt/AddColoredText.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mainwindow/qt/ControlCaptions.h"
#include "mainwindow/qt/MapGeneratorMain.h"

void CmdEngRus(TMainForm& f) {
  const uint8_t lang = Globals.Lang;
  if (lang >= kLanguageCount) return;
  WriteCaptionSet(f, TCaptionSet::Main, lang);
  WriteCaptionSet(f, TCaptionSet::Fixed, lang);
  if (f.InfoPanel) {
    ClearColoredText(f.InfoPanel, kPanelBackground);
    AddTextRuns(f, WelcomeText(lang));
    ShowColoredTextFromStart(f.InfoPanel);
  }
}

// Ends every language switch: the captions of all three sets are fitted here,
// once they are all written.
void CmdTanslate(TMainForm& f) {
  if (Globals.Lang >= kLanguageCount) return;
  WriteCaptionSet(f, TCaptionSet::Further, Globals.Lang);
  FitCaptions(f);
}
