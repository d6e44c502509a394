// dorwick: the map generator for Veridane. Its program folder (tilesets,
// output maps, viewed maps) is the folder of the executable.
#include <QApplication>

#include "gen2/qt/QMapGen2Main.h"
#include "platform/qt/ProgramFolder.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("dorwick");
  TMainForm2 form(ProgramFolder());
  form.show();
  return app.exec();
}
