#pragma once
// kelvane's window over a temporary program folder that holds the starter
// tileset, with helpers to compile and to list what was written.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "mainwindow/qt/MainWindowFixture.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "support/TilesetSupport.h"

class TCompileTest : public TMainWindowTest {
 protected:
  void SetUp() override { CopyStarterTileset(Dir.Path()); }

  // The window with its start-up messages delivered, so that what a test
  // does next reaches Messages at once.
  TMainForm& Start() {
    TMainForm& f = Open();
    Pump();
    return f;
  }

  static void CopyStarterTileset(const std::string& folder) {
    std::filesystem::copy_file(std::string(KVO_TEST_BIN_DIR) + "/Starter.res", folder + "Starter.res",
                               std::filesystem::copy_options::overwrite_existing);
  }

  // A tileset file of the program folder holding copies of the starter
  // tileset, each under its name and without its land or water sprites when
  // asked (before the window is opened).
  struct TTilesetCopy {
    const char* Name;
    bool Land = true, Water = true;
  };
  void WriteTilesetCopies(const std::string& file, std::initializer_list<TTilesetCopy> copies) const {
    std::vector<TTileset> made;
    for (const TTilesetCopy& copy : copies) {
      TTileset& ts = made.emplace_back(StarterTilesetFixture());
      ts.Name = copy.Name;
      if (!copy.Land) ts.LandList.clear();
      if (!copy.Water) ts.WaterList.clear();
    }
    std::vector<const TTileset*> order;
    for (const TTileset& ts : made) order.push_back(&ts);
    ASSERT_EQ(WriteTilesetFile(Dir.File(file), order), "");
  }

  // The regular files of folder (the program folder when empty), without
  // the starter tileset.
  std::set<std::string> Files(const std::string& folder = "") const {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? Dir.Path() : folder, ec))
      if (e.is_regular_file() && e.path().filename() != "Starter.res") names.insert(e.path().filename().string());
    return names;
  }

  // "Compile And Save Map" clicked; returns when the command has returned.
  void Compile() { Form->CompileButton->click(); }

  // Runs act on every pass of the event loop while the compile runs, until
  // act returns true.
  void CompileWhile(std::function<bool()> act) {
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (act()) timer.stop();
    });
    timer.start();
    Compile();
    timer.stop();
  }

  std::string Caption() const { return Form->CompileButton->text().toStdString(); }
};
