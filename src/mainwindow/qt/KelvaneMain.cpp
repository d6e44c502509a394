// kelvane: the map workshop. Its program folder (tilesets, tile cache, map
// sources, default map names) is the folder of the executable.
#include <QApplication>
#include <QPointer>

#include "mainwindow/qt/MapGeneratorMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("kelvane");
  InitializeMapGeneratorMain();
  TMainForm* mainForm = nullptr;
  CreateMainForm(mainForm, nullptr);
  QPointer<TKelvaneWindow> window = mainForm->Form;
  window->show();
  const int result = app.exec();
  delete window.data();  // FormDestroy, when the close has not destroyed it yet
  return result;
}
