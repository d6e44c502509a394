#pragma once
// kelvane's window for the tests of the tileset page: the starter tileset in
// the program folder when asked for, a loaded test map, mouse events sent
// to the page's paint boxes, and the pictures its paint rows draw.
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "mainwindow/qt/RoutingFixture.h"
#include "mainwindow/qt/TilesetPage.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "support/TestSupport.h"

class TTilesetPageTest : public TRoutingTest {
 protected:
  // The starter tileset of the build, copied into the program folder.
  void PutStarterTileset() {
    std::filesystem::copy_file(std::string(KVO_TEST_BIN_DIR) + "/Starter.res", Dir.File("Starter.res"));
  }
  TMainForm& OpenWithStarter() {
    PutStarterTileset();
    TMainForm& f = Open();
    Pump();
    return f;
  }
  TTilesetCollection& Tilesets() { return *Globals.Tilesets; }
  TTileset& Current() { return *Globals.Tilesets->Current; }

  // CurMap := a loaded test map of n sprites named test.wrl (passes 0..3 in
  // turn), as a load from a game-map file leaves it.
  TKvoMap& LoadMap(int sprites, uint32_t seed = 1) {
    auto map = std::make_shared<TKvoMap>(MakeTestMap(sprites, seed));
    map->FileName = "test.wrl";
    Globals.CurMap = map;
    Globals.SpriteSheetCache.reset();
    Form->MapSource = 0;
    GeneratorTakesMapPalette(*map, Globals.SpriteGenerator.get());
    return *map;
  }

  // Mouse events as the box receives them.
  static void Mouse(TPaintBox* box, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(x, y);
    QMouseEvent event(type, at, box->mapToGlobal(at), button, held, modifiers);
    QCoreApplication::sendEvent(box, &event);
  }
  static void Press(TPaintBox* box, int x, int y, Qt::MouseButton button,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(box, QEvent::MouseButtonPress, x, y, button, button, modifiers);
  }
  static void Release(TPaintBox* box, int x, int y, Qt::MouseButton button) {
    Mouse(box, QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
  }
  static void Move(TPaintBox* box, int x, int y, Qt::MouseButtons held = Qt::NoButton,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(box, QEvent::MouseMove, x, y, Qt::NoButton, held, modifiers);
  }
  // A left click: press and release at one point.
  static void Click(TPaintBox* box, int x, int y) {
    Press(box, x, y, Qt::LeftButton);
    Release(box, x, y, Qt::LeftButton);
  }
  static void DoubleClick(TPaintBox* box, int x, int y) {
    Click(box, x, y);
    Mouse(box, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton);
    Release(box, x, y, Qt::LeftButton);
  }

  // The picture the window's paint handler draws into a box of the box's size.
  QImage Painted(TPaintBox* box) {
    QImage image(box->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    PaintBoxes(*Form, box, painter);
    return image;
  }

  // The row of a list view made current and clicked.
  void ClickRow(QTreeWidget* view, int row) {
    QTreeWidgetItem* item = view->topLevelItem(row);
    ASSERT_NE(item, nullptr) << row;
    view->setCurrentItem(item);
    SendClick(view);
  }
  // Item i of the tileset list's popup menu.
  void PopupItem(int i) {
    QAction* action = Form->TilesetPopup->actions().at(i);
    action->trigger();
  }
  void Type(QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); }
  // The window shown on the tileset page.
  void ShowTilesetsPage() {
    Form->Form->show();
    Form->MainTabs->setCurrentIndex(4);
    for (int i = 0; i < 3; ++i) Pump();
  }
  // The label of a row edited as the user edits it, ended by Return.
  void EditLabel(QTreeWidget* view, int row, const std::string& text) {
    QTreeWidgetItem* item = view->topLevelItem(row);
    ASSERT_NE(item, nullptr);
    view->setCurrentItem(item);
    view->editItem(item);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(text));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &press);
    for (int i = 0; i < 3; ++i) Pump();
  }

  std::string LastMessage() const { return Messages.Messages.empty() ? "" : Messages.Messages.back(); }
};
