/*
 * Qt supplies the path, so the application object must exist first.
 */
#include "platform/qt/ProgramFolder.h"

#include <QCoreApplication>

#include "platform/FileUtils.h"

std::string ProgramFolder() {
  return IncludeTrailingSeparator(QCoreApplication::applicationDirPath().toUtf8().toStdString());
}
