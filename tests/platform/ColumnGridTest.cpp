// The column grid: [x][y] indexing over one block, column after column.
#include <gtest/gtest.h>

#include "platform/ColumnGrid.h"

TEST(ColumnGrid, ColumnsFollowEachOtherInOneBlock) {
  TColumnGrid g(3, 2, 9);
  EXPECT_EQ(g.Columns(), 3u);
  EXPECT_EQ(g.Rows(), 2u);
  g[2][1] = 5;
  g[1][0] = 4;
  EXPECT_EQ(g.Data()[2 * 2 + 1], 5);
  EXPECT_EQ(g.Data()[1 * 2 + 0], 4);
  EXPECT_EQ(g[1].size(), 2u);
  EXPECT_TRUE(g.Inside(2, 1));
  EXPECT_FALSE(g.Inside(3, 0));
  EXPECT_FALSE(g.Inside(0, -1));
  // Lists of columns; a short column is padded with 0.
  const TColumnGrid listed{{1, 2}, {3}};
  EXPECT_EQ(listed[0][1], 2);
  EXPECT_EQ(listed[1][1], 0);
  EXPECT_NE(listed, g);
  // A picture of many one-cell columns is one block, not one per column.
  TColumnGrid wide(1u << 20, 1, 3);
  EXPECT_EQ(wide[(1u << 20) - 1][0], 3);
  wide.Clear();
  EXPECT_TRUE(wide.Empty());
  EXPECT_EQ(wide.Columns(), 0u);
  EXPECT_TRUE(TColumnGrid(4, 0).Empty());
}
