/*
 * Builds the main form over an empty program folder and checks that destroying its window resets
 * the global form and generator pointers.
 */
#include <QTimer>

#include "mainwindow/qt/MainWindowFixture.h"

namespace {

using MainWindow = TMainWindowTest;

TEST_F(MainWindow, BuildsAndClosesInAnEmptyProgramFolder) {
  TMainForm& f = Open();
  EXPECT_EQ(Globals.MainForm, &f);
  EXPECT_EQ(f.Form->windowTitle().toStdString(), "K.V.O. map generator by Quillarn");
  Close();
  EXPECT_EQ(Globals.MainForm, nullptr);
  EXPECT_EQ(Globals.Generator, nullptr);
}

}  // namespace
