#pragma once
// A byte grid kept in one block and indexed [x][y] like an array of columns:
// grid[x] is column x (Rows() cells), grid[x][y] its cell in row y. One
// allocation whatever its shape, so a grid of many short columns costs no
// more than its cells.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class TColumnGrid {
 public:
  TColumnGrid() = default;
  TColumnGrid(size_t columns, size_t rows, uint8_t fill = 0) { Assign(columns, rows, fill); }
  // Columns given as lists (small fixtures); shorter columns are padded with 0.
  TColumnGrid(std::initializer_list<std::initializer_list<uint8_t>> columns);

  // columns x rows cells of fill; the earlier cells are gone.
  void Assign(size_t columns, size_t rows, uint8_t fill = 0);
  // 0 x 0, the block released.
  void Clear();

  size_t Columns() const { return columns_; }
  size_t Rows() const { return rows_; }
  // No cell (no column or no row).
  bool Empty() const { return cells_.empty(); }
  bool Inside(int64_t x, int64_t y) const {
    return x >= 0 && y >= 0 && static_cast<uint64_t>(x) < columns_ && static_cast<uint64_t>(y) < rows_;
  }

  std::span<uint8_t> operator[](size_t x) { return {cells_.data() + x * rows_, rows_}; }
  std::span<const uint8_t> operator[](size_t x) const { return {cells_.data() + x * rows_, rows_}; }
  // Column after column.
  uint8_t* Data() { return cells_.data(); }
  const uint8_t* Data() const { return cells_.data(); }

  bool operator==(const TColumnGrid&) const = default;

 private:
  size_t columns_ = 0;
  size_t rows_ = 0;
  std::vector<uint8_t> cells_;
};
