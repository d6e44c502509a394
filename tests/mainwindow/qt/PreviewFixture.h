#pragma once
// kelvane's window with the starter tileset and a recording device for the
// 3D preview, with helpers to run the event loop, to switch the 3D preview
// and to send mouse events to a paint box.
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "mainwindow/qt/CompileFixture.h"
#include "mainwindow/qt/DockLayout.h"
#include "platform/qt/PaintBox.h"
#include "preview3d/Recording3DDevice.h"

class TPreviewTest : public TCompileTest {
 protected:
  // The window shown on the generator page, with its start-up messages
  // delivered and its start-up ticks done; devices made for the 3D preview
  // record into Record.
  TMainForm& StartRecorded() {
    TMainForm& f = Start();
    Window->show();
    f.MainTabs->setCurrentIndex(1);
    f.DeviceFactory = [this](QWidget*) -> std::unique_ptr<I3DDevice> {
      ++DevicesMade;
      return std::make_unique<TRecording3DDevice>(Record);
    };
    Globals.Preview3D.TextureSeed = 5;
    Settle();
    return f;
  }
  // The program folder without a tileset (before the window is opened).
  void WithoutTileset() { std::filesystem::remove(Dir.Path() + "Starter.res"); }

  // Runs the event loop for ms milliseconds.
  static void Wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // Runs the event loop until none of the window's one-shot timers runs (at
  // most five seconds).
  void Settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      bool running = false;
      for (QTimer* timer : Form->Timers())
        if (timer->isActive() && timer->isSingleShot()) running = true;
      if (!running) return;
    }
    ADD_FAILURE() << "the window's timers did not settle";
  }

  // Clicks the 3D switch when it is not in the state wanted.
  void Switch3D(bool on) {
    if (Form->Switch3DCheck->isChecked() != on) Form->Switch3DCheck->click();
  }
  // 3D on with its first frame drawn.
  void Start3D() {
    Switch3D(true);
    Settle();
    ASSERT_EQ(Globals.Preview3D.D3DActive, 1);
  }

  // A mouse event of type at (x, y) with buttons held (a press or release
  // of button).
  static void SendMouse(QWidget* box, QEvent::Type type, int x, int y, Qt::MouseButtons buttons,
                        Qt::MouseButton button = Qt::NoButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(x, y);
    QMouseEvent event(type, at, box->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(box, &event);
  }
  static void Press(QWidget* box, int x, int y, Qt::MouseButton button,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendMouse(box, QEvent::MouseButtonPress, x, y, button, button, modifiers);
  }
  static void Move(QWidget* box, int x, int y, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendMouse(box, QEvent::MouseMove, x, y, buttons, Qt::NoButton, modifiers);
  }
  static void Release(QWidget* box, int x, int y, Qt::MouseButton button) {
    SendMouse(box, QEvent::MouseButtonRelease, x, y, Qt::NoButton, button);
  }

  std::shared_ptr<TRecorded3DCalls> Record = std::make_shared<TRecorded3DCalls>();
  int DevicesMade = 0;
};
