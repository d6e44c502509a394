// Pages 2 to 5 of the main tab control: the map viewer, the map converter,
// the tilesets page and the save-game comparison.
#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MapGeneratorMain.h"

void CreateOtherPages(TMainForm&) {}

void WireOtherPages(TMainForm&) {}
