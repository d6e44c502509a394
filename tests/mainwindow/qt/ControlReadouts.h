#pragma once
// For the layout tests of kelvane's window: what a control is, where it sits
// and what it shows, read from the built widgets.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <cstdint>
#include <string>

#include "mainwindow/qt/DockLayout.h"

// Start state of a control in the layout tables.
enum : uint8_t { kTicked = 1, kDisabled = 2, kHidden = 4 };

// In the layout tables: a text whose wording in that language is the
// program's own choice, not compared.
inline constexpr char kOurs[] = "";

// The kind of a control as the layout tables name it.
inline std::string KindOf(QObject* o) {
  if (auto* b = qobject_cast<QScrollBar*>(o)) return b->orientation() == Qt::Vertical ? "vbar" : "bar";
  if (auto* c = qobject_cast<QComboBox*>(o)) return c->isEditable() ? "editcombo" : "combo";
  if (qobject_cast<QPushButton*>(o)) return "button";
  if (qobject_cast<QCheckBox*>(o)) return "check";
  if (qobject_cast<QRadioButton*>(o)) return "radio";
  if (qobject_cast<QLabel*>(o)) return "label";
  if (qobject_cast<QLineEdit*>(o)) return "edit";
  if (qobject_cast<QListWidget*>(o)) return "listbox";
  if (qobject_cast<QTreeWidget*>(o)) return "listview";
  if (qobject_cast<QTextBrowser*>(o)) return "richedit";
  if (qobject_cast<QPlainTextEdit*>(o)) return "memo";
  if (qobject_cast<QScrollArea*>(o)) return "scroll";
  if (qobject_cast<QTabWidget*>(o)) return "tabs";
  if (qobject_cast<TGroupBox*>(o)) return "group";
  if (qobject_cast<TPanel*>(o)) return "panel";
  if (qobject_cast<TPaintBox*>(o)) return "paint";
  if (qobject_cast<QWidget*>(o)) return "page";
  return "?";
}

// The nearest named container (the pieces Qt adds inside scroll boxes and
// tab controls are skipped); "" for the window itself.
inline std::string ContainerOf(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    const QString name = p->objectName();
    if (!name.isEmpty() && !name.startsWith("qt_")) return p->inherits("TKelvaneWindow") ? "" : name.toStdString();
  }
  return "";
}

// The page of tabs that holds w, or -1.
inline int PageOf(QTabWidget* tabs, QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (const int i = tabs->indexOf(p); i >= 0) return i;
  return -1;
}

// The text a control shows ("" for those without one).
inline std::string TextOf(QObject* o) {
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text().toStdString();
  if (auto* l = qobject_cast<QLabel*>(o)) return l->text().toStdString();
  if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text().toStdString();
  if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title().toStdString();
  if (auto* p = qobject_cast<TPanel*>(o)) return p->Text().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(o)) return c->currentText().toStdString();
  if (auto* m = qobject_cast<QPlainTextEdit*>(o)) return m->toPlainText().toStdString();
  return "";
}
