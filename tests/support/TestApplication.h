#pragma once
// One QApplication for every test of a window test executable, on the Qt
// platform given (see QtTestApplication.h and GLTestApplication.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

class TTestApplication : public ::testing::Environment {
 public:
  explicit TTestApplication(const char* platform) : platform_(platform) {}
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", platform_);
    static int argc = 1;
    static char name[] = "kvo_window_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  const char* platform_;
  std::unique_ptr<QApplication> app_;
};
