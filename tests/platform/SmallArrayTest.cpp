// The small array of the sprite records' colour lists: values in place up
// to its inline room, a heap block beyond, and value semantics throughout.
#include <gtest/gtest.h>

#include <vector>

#include "platform/SmallArray.h"

static_assert(sizeof(TSmallArray<uint8_t>) == 16 && sizeof(TSmallArray<uint16_t>) == 16);

TEST(SmallArray, GrowsFromItsInlineRoomIntoABlockAndBack) {
  for (size_t n : {size_t{0}, size_t{3}, TSmallArray<uint16_t>::kInline, TSmallArray<uint16_t>::kInline + 1,
                   size_t{1000}}) {
    TSmallArray<uint16_t> a;
    std::vector<uint16_t> literal;
    for (size_t i = 0; i < n; ++i) {
      a.push_back(static_cast<uint16_t>(3 * i + 1));
      literal.push_back(static_cast<uint16_t>(3 * i + 1));
    }
    EXPECT_EQ(a, literal) << n;
    EXPECT_EQ(a.capacity() > TSmallArray<uint16_t>::kInline, n > TSmallArray<uint16_t>::kInline) << n;

    TSmallArray<uint16_t> copy = a;
    if (n) copy[0] = 999;
    EXPECT_EQ(a, literal) << n;  // the copy is its own
    TSmallArray<uint16_t> moved = std::move(copy);
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(moved.size(), n);
    a = moved;
    EXPECT_EQ(a, moved);
    a.resize(n + 2, 7);
    EXPECT_EQ(a[n + 1], 7);
    a.resize(1);
    EXPECT_EQ(a.size(), 1u);
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.capacity(), TSmallArray<uint16_t>::kInline);  // the block is given back
  }
  TSmallArray<uint8_t> list = {1, 2, 3};
  list.assign(list.begin() + 1, list.begin() + 1);
  EXPECT_TRUE(list.empty());
  list = std::vector<uint8_t>(20, 4);
  EXPECT_EQ(list.size(), 20u);
}
