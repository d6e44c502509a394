#pragma once
// kelvane's window for the tests of the map viewer, the converter and the
// tools of the tilesets and comparison pages: clicks as the controls send
// them, the converter's rows, the map view's mouse and picture, and the map
// files the tests put into the program folder.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/MainWindowFixture.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mapmodel/QWRXMap.h"
#include "platform/qt/PaintBox.h"

class TMapPagesTest : public TMainWindowTest {
 protected:
  TMainForm& OpenShown() {
    TMainForm& f = Open();
    f.Form->show();
    Settle();
    return f;
  }
  // Posted layout requests run.
  static void Settle() {
    for (int i = 0; i < 3; ++i) Pump();
  }
  void ShowPage(QWidget* page) {
    Form->MainTabs->setCurrentWidget(page);
    Settle();
  }
  // A click as the user makes it (a disabled control's container enabled first).
  static void Click(QAbstractButton* button) {
    for (QWidget* w = button; w && !w->isEnabled(); w = w->parentWidget()) w->setEnabled(true);
    button->click();
  }
  // The rows of the converter's file list.
  std::vector<std::string> ListedFiles() const {
    std::vector<std::string> rows;
    for (int i = 0; i < Form->MapListView->topLevelItemCount(); ++i)
      rows.push_back(Form->MapListView->topLevelItem(i)->text(0).toStdString());
    return rows;
  }
  // Selects the row of name and clicks it; false when there is none.
  bool ClickRow(const std::string& name) {
    QTreeWidget* list = Form->MapListView;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      if (list->topLevelItem(i)->text(0).toStdString() != name) continue;
      list->setCurrentItem(list->topLevelItem(i));
      emit list->clicked(list->model()->index(i, 0));
      return true;
    }
    return false;
  }
  static void SelectItem(QListWidget* list, const std::string& text) {
    const auto found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    list->setCurrentItem(found.front());
  }
  static std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
  }
  // The mouse over the map view at (x, y) with those buttons held.
  void MoveOverView(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(x, y);
    QMouseEvent move(QEvent::MouseMove, at, Form->ViewerBox->mapToGlobal(at), Qt::NoButton, buttons, modifiers);
    QCoreApplication::sendEvent(Form->ViewerBox, &move);
  }
  // Drags the view by (dx, dy) with the left button.
  void DragView(int dx, int dy) {
    MoveOverView(100, 100, Qt::NoButton);
    MoveOverView(100 + dx, 100 + dy, Qt::LeftButton);
  }
  // The map view's tick, as its timer gives it.
  void TickView() { TimerTick(*Form, Form->MapViewTimer); }
  QImage ViewPicture() const { return Form->ViewerBox->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QRgb Background() const { return Form->ViewerBox->palette().window().color().rgb(); }

  // The map shown: CurMap from a game map file.
  static void ShowMap(TMainForm& f, const TKvoMap& map) {
    Globals.CurMap = std::make_shared<TKvoMap>(map);
    f.MapSource = 0;
  }
};

// A WRL file of the sized layout: w x h minimap and cells, n sprites.
inline void WriteSizedWrl(const std::string& path, uint16_t w, uint16_t h, uint16_t n) {
  std::vector<uint8_t> b = {'W', 'R', 'L', 1, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
  for (int i = 0; i < w * h; ++i) b.push_back(uint8_t(i));
  for (int i = 0; i < w * h; ++i) {
    b.push_back(uint8_t(i % n));
    b.push_back(0);
  }
  b.push_back(uint8_t(n));
  b.push_back(uint8_t(n >> 8));
  for (int k = 0; k < n; ++k) b.insert(b.end(), 4096, uint8_t(40 + k));
  for (int i = 0; i < 768; ++i) b.push_back(uint8_t(i));
  for (int k = 0; k < n; ++k) b.push_back(uint8_t(k % 4));
  WriteBytes(path, b);
}
