#pragma once
// kelvane's window with the routing's trace on: every body the runners and
// ControlClick reach is listed, and bodies may be replaced.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <string>
#include <vector>

#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MainWindowFixture.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"

// The control named name: the window itself under its class name.
inline QObject* Control(TMainForm& f, const std::string& name) {
  if (name == "KelvaneWindow") return f.Form;
  return f.Form->findChild<QObject*>(QString::fromStdString(name));
}

class TRoutingTest : public TMainWindowTest {
 protected:
  void SetUp() override { CommandSeam().Trace = &Trace; }
  void TearDown() override {
    TMainWindowTest::TearDown();
    CommandSeam() = TCommandSeam{};
  }

  // Every body of the tables does nothing and stops its follow-up.
  static void ReplaceEveryBody() {
    for (const TCommandRow& row : CommandTable())
      CommandSeam().Replace[TraceName(row.Runner, row.Name)] = [](TMainForm&) { return false; };
    for (const TClickRoute& route : ClickRoutes())
      if (route.Kind == TClickRoute::Feature)
        CommandSeam().Replace[std::string("ControlClick:") + route.Name] = [](TMainForm&) { return false; };
  }
  static std::string TraceName(TRunner runner, const std::string& name) {
    return (runner == TRunner::DoCommand ? "DoCommand:" : "DoCommand2:") + name;
  }

  // The event of control that its wiring hands to ControlClick: a click, the
  // opening of a popup, the change of an edit, the focus of the map-text
  // edit, a resize of the window, a left click on a paint box.
  void SendClick(QObject* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      for (QWidget* w = button; w && !w->isEnabled(); w = w->parentWidget()) w->setEnabled(true);
      button->click();
    } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
      emit view->clicked(QModelIndex());
    } else if (auto* panel = dynamic_cast<TPanel*>(control)) {
      if (panel->OnClick) panel->OnClick();
    } else if (auto* menu = qobject_cast<QMenu*>(control)) {
      emit menu->aboutToShow();
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      if (edit == Form->MapTextEdit) {
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(edit, &focus);
      } else {
        edit->setText(edit->text() + "1");
      }
    } else if (control == Form->Form) {
      QResizeEvent resize(QSize(700, 560), QSize(661, 534));
      QCoreApplication::sendEvent(control, &resize);
    } else if (auto* box = dynamic_cast<TPaintBox*>(control)) {
      const QPointF at(2, 2);
      QMouseEvent up(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
      QCoreApplication::sendEvent(box, &up);
    }
  }

  std::vector<std::string> Trace;
};
