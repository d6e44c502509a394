#pragma once
// For the OpenGL tests only (tests/<sub>/gl, run on a real X display such as
// xvfb-run): one QApplication on the xcb platform for every test of the
// executable, and a wait for a shown window to be exposed. Include it in one
// file of the executable.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include "support/TestApplication.h"

inline const auto* const kGLTestApplication = ::testing::AddGlobalTestEnvironment(new TTestApplication("xcb"));

// Runs the event loop until window is exposed on the display (at most 5 s).
inline void WaitExposed(QWidget& window) {
  QElapsedTimer t;
  t.start();
  while (!(window.windowHandle() && window.windowHandle()->isExposed()) && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  QApplication::processEvents();
}
