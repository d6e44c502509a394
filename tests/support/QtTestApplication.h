#pragma once
// For the window tests only (tests/<sub>/qt): one QApplication for every test
// of the executable, on Qt's offscreen platform. Include it in one file of
// the executable.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

class TQtTestApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kvo_gui_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

inline const auto* const kQtTestApplication = ::testing::AddGlobalTestEnvironment(new TQtTestApplication);
