/*
 * Keeps a grid of bytes in one block of columns x rows cells, built from column lists, refilled or
 * emptied as a whole.
 */
#include "platform/ColumnGrid.h"

#include <algorithm>

TColumnGrid::TColumnGrid(std::initializer_list<std::initializer_list<uint8_t>> columns) {
  size_t rows = 0;
  // The longest column sets the height; shorter ones keep the fill value in their remaining cells.
  for (const auto& column : columns) rows = std::max(rows, column.size());
  Assign(columns.size(), rows);
  size_t x = 0;
  for (const auto& column : columns) std::copy(column.begin(), column.end(), (*this)[x++].begin());
}

void TColumnGrid::Assign(size_t columns, size_t rows, uint8_t fill) {
  // Earlier contents are lost, even when the size stays the same.
  cells_.assign(columns * rows, fill);
  columns_ = columns;
  rows_ = rows;
}

void TColumnGrid::Clear() {
  cells_.clear();
  // clear alone keeps the capacity; this asks for the memory back.
  cells_.shrink_to_fit();
  columns_ = rows_ = 0;
}
