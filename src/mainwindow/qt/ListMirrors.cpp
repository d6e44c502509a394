/*
 * Copies the core's list records into Qt list widgets and reads a list box back, with text as
 * UTF-8 in both directions.
 */
#include "mainwindow/qt/ListMirrors.h"

#include <algorithm>

#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {
QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

void ShowTextTable(QTreeWidget* view, const TTextTable& table) {
  if (!view) return;
  view->clear();
  // A table without columns still gets one, so the first cell of its rows has a place to show.
  const int columns = std::max<int>(1, static_cast<int>(table.Columns.size()));
  view->setColumnCount(columns);
  QStringList captions;
  for (size_t c = 0; c < table.Columns.size(); ++c) {
    captions << Utf8(table.Columns[c].Caption);
    if (table.Columns[c].Width > 0) view->setColumnWidth(static_cast<int>(c), table.Columns[c].Width);
  }
  if (!captions.isEmpty()) view->setHeaderLabels(captions);
  for (size_t r = 0; r < table.Rows.size(); ++r) {
    auto* item = new QTreeWidgetItem(view);
    for (size_t c = 0; c < table.Rows[r].size(); ++c) item->setText(static_cast<int>(c), Utf8(table.Rows[r][c]));
    // A Selected value outside the rows, such as -1, matches no row here, so this loop makes none
    // current.
    if (static_cast<int>(r) == table.Selected) view->setCurrentItem(item);
  }
}

TItemList ItemsOf(const QListWidget* list) {
  TItemList items;
  if (!list) return items;
  for (int i = 0; i < list->count(); ++i) items.Items.push_back(list->item(i)->text().toStdString());
  items.Current = list->currentRow();
  return items;
}

void ShowItems(QListWidget* list, const TItemList& items) {
  if (!list) return;
  // Clearing and refilling would send currentRowChanged and run handlers wired with
  // OnSelectionChange; the blocker mutes the list until return.
  const QSignalBlocker quiet(list);
  list->clear();
  for (const std::string& text : items.Items) list->addItem(Utf8(text));
  list->setCurrentRow(items.Current);
}
