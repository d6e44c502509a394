#pragma once
// The window's list controls as the core fills them: a report view shows a
// TTextTable, a list box a TItemList.
#include "mapmodel/QWRXMapLists.h"
#include "platform/Interfaces.h"

class QListWidget;
class QTreeWidget;

// The table's columns (captions, widths) and rows into view; its selected
// row becomes the current one. Null is ignored.
void ShowTextTable(QTreeWidget* view, const TTextTable& table);
// The list box's items and current row (-1 none); empty for null.
TItemList ItemsOf(const QListWidget* list);
// items into the list box, its current item current. Null is ignored.
void ShowItems(QListWidget* list, const TItemList& items);
