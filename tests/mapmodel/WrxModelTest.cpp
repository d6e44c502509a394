/*
 * Checks how a tree of WRX maps finds, shares, merges and drops its tiles. Each node has its own
 * Tiles table, with TileHigh as the last index and -1 when empty, and map cells hold indexes that
 * are looked up in the node first and then in its parents. Merging moves the children's tiles into
 * the root and rewrites the cells to match; it is checked on a small worked case and then against
 * LiteralMerge on seeded random trees. The remaining tests cover clearing a tree and replacing a
 * cell value.
 */
#include <gtest/gtest.h>

#include <random>

#include "WrxFixtures.h"

using namespace wrxfix;

namespace {

TEST(WrxModel, LookupWalksUpTheParentChain) {
  PWRXMap root = MakeTree(4, 4, 3);
  TWRXMap& child = *root->Children[0];
  // The child has no tiles of its own, so the root's three answer; index 3 is past the end of both
  // tables.
  EXPECT_EQ(GetWRXTile(child, 2, 0), &root->Tiles[2]);
  EXPECT_EQ(GetWRXTile(child, 3, 0), nullptr);
  EXPECT_EQ(GetWRXTile(child, -1, 0), nullptr);
  SetWRXTile(child, 0, Tile64Of(99, 1));  // the child's own table now answers index 0 first
  EXPECT_EQ(GetWRXTile(child, 0, 0), &child.Tiles[0]);
  // The fallback goes index by index: the child now has a tile 0 but no tile 1, so the root still
  // answers for 1.
  EXPECT_EQ(GetWRXTile(child, 1, 0), &root->Tiles[1]);
}

TEST(WrxModel, LookupRendersMissingTilesOnceWithTheMapsTileset) {
  PWRXMap root = NewWRXMap();
  SetWRXTile(*root, -1, Tile32Of(0, kPassLand));  // an all-land description
  TWRXMap& child = AddChildMap(*root);
  // The record is found and returned, only without its 64-pixel part, so callers have to test
  // Tile64 and not just the pointer.
  EXPECT_FALSE(GetWRXTile(child, 0, kRenderMissingTile)->Tile64);  // no tileset: nothing to render with
  child.Tilesets = PlainTilesets();
  // Without the flag a lookup never renders, even now that a tileset is there.
  TWRXTile* rec = GetWRXTile(child, 0, 0);
  EXPECT_FALSE(rec->Tile64);
  rec = GetWRXTile(child, 0, kRenderMissingTile);
  ASSERT_TRUE(rec->Tile64);
  EXPECT_TRUE(AllPixels(&rec->Tile64->Pixels[0][0], kLandColour));
  EXPECT_TRUE(root->Tiles[0].Tile64);  // the rendered tile stays in the tree
}

TEST(WrxModel, FindComparesOnlyWhatBothRecordsHave) {
  PWRXMap root = NewWRXMap();
  SetWRXTile(*root, -1, Tile64Of(1, kPassWater));
  SetWRXTile(*root, -1, Tile32Of(7, kPassLand));
  EXPECT_EQ(FindWRXTile(*root, Tile32Of(3, kPassWater)), 0);  // 64-only against 32-only: pass decides
  EXPECT_EQ(FindWRXTile(*root, Tile32Of(7, kPassLand)), 1);
  // Record 0 has the same pass but other pixels, and record 1 has no Tile64 to compare and another
  // pass.
  EXPECT_EQ(FindWRXTile(*root, Tile64Of(2, kPassWater)), -1);
  TWRXTile extra = Tile32Of(7, kPassLand);
  extra.Tile32->Extra = 1;
  EXPECT_EQ(FindWRXTile(*root, extra), -1);
  // A record with neither part has nothing to compare and matches nothing.
  EXPECT_EQ(FindWRXTile(*root, TWRXTile{}), -1);
}

TEST(WrxModel, MergePoolsChildTilesAndRenumbersCells) {
  PWRXMap root = NewWRXMap();
  TWRXMap& a = AddChildMap(*root);
  SetWRXTile(a, -1, Tile64Of(1, 0));
  SetWRXTile(a, -1, Tile64Of(1, 0));  // equal to the first
  SetWRXTile(a, -1, Tile64Of(3, 0));
  SetCellsSize(GetMapData(a), 3, 1);
  *GetMapData(a).Cells = {{0, 1, 2}};
  TWRXMap& b = AddChildMap(*root);
  SetWRXTile(b, -1, Tile64Of(3, 0));  // equal to the root's second tile after a is merged
  SetWRXTile(b, -1, Tile64Of(5, 2));
  SetCellsSize(GetMapData(b), 2, 2);
  *GetMapData(b).Cells = {{0, 1}, {1, 0}};

  // Five tiles become three. Map a's indexes 0, 1, 2 turn into 0, 0, 1, and map b's 0, 1 into 1,
  // 2.
  MergeWRXTiles(*root);
  EXPECT_EQ(root->TileHigh, 2);
  EXPECT_EQ(FindWRXTile(*root, Tile64Of(1, 0)), 0);
  EXPECT_EQ(FindWRXTile(*root, Tile64Of(3, 0)), 1);
  EXPECT_EQ(FindWRXTile(*root, Tile64Of(5, 2)), 2);
  EXPECT_EQ(*GetMapData(a).Cells, (TCellRows{{0, 0, 1}}));
  EXPECT_EQ(*GetMapData(b).Cells, (TCellRows{{1, 2}, {2, 1}}));
  EXPECT_EQ(a.TileHigh, -1);
  EXPECT_EQ(b.TileHigh, -1);
  // The child's table is empty after the merge, so its new index 2 is answered by the root. Tiles
  // left in the child would hide the root's.
  EXPECT_EQ(GetWRXTile(b, 2, 0), &root->Tiles[2]);
}

// The merge written with the linear FindWRXTile, as the reference.
void LiteralMerge(TWRXMap& node) {
  if (node.Children.empty()) return;
  // Children are merged first, so each child's table already holds the tiles of its whole subtree
  // when it is moved up.
  for (auto& child : node.Children) LiteralMerge(*child);
  for (auto& child : node.Children) {
    // Maps an old index in the child's table to the new index in node's table.
    std::vector<int32_t> to(child->TileHigh + 1);
    for (int32_t j = 0; j <= child->TileHigh; ++j) {
      to[j] = FindWRXTile(node, child->Tiles[j]);
      if (to[j] < 0) to[j] = SetWRXTile(node, -1, std::move(child->Tiles[j]));
    }
    // Covers the child and everything below it, since the inner merge has made all their cells
    // index the child's table. Values outside that table, such as -1, are left as they are at this
    // step.
    std::vector<TWRXMap*> todo = {child.get()};
    while (!todo.empty()) {
      TWRXMap* n = todo.back();
      todo.pop_back();
      if (n->MapData && n->MapData->Cells)
        for (auto& row : *n->MapData->Cells)
          for (auto& v : row)
            if (v >= 0 && v < static_cast<int32_t>(to.size())) v = to[v];
      for (auto& c : n->Children) todo.push_back(c.get());
    }
    child->Tiles.clear();
    child->TileHigh = -1;
  }
}

// Records of every kind drawn from a small pool, so that equal and partly
// equal records abound.
TWRXTile PoolTile(std::mt19937& rng) {
  TWRXTile rec;
  const int kind = static_cast<int>(rng() % 4);
  // Bit 0 gives a Tile64 and bit 1 a Tile32, so kind 0 has neither. This assignment replaces the
  // whole record and must come before Tile32 is set.
  if (kind & 1) rec = Tile64Of(1 + rng() % 3, 0);
  if (kind & 2) {
    rec.Tile32 = NewTile32();
    std::memset(rec.Tile32->Classes, static_cast<int>(rng() % 3), sizeof rec.Tile32->Classes);
    rec.Tile32->Extra = static_cast<uint8_t>(rng() % 5 == 0);
  }
  rec.Pass = static_cast<uint8_t>(rng() % 2);
  return rec;
}

PWRXMap PoolTree(uint32_t seed) {
  std::mt19937 rng(seed);
  PWRXMap root = NewWRXMap();
  // The limit is drawn again at each pass, so the root gets at most three tiles. Trees of one seed
  // still agree, because the draws come in the same order.
  for (int i = 0; i < static_cast<int>(rng() % 4); ++i) SetWRXTile(*root, -1, PoolTile(rng));
  std::vector<TWRXMap*> maps;
  for (int c = 0; c < 3; ++c) maps.push_back(&AddChildMap(*root));
  maps.push_back(&AddChildMap(*maps[0]));  // a grandchild
  for (TWRXMap* m : maps) {
    const int tiles = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < tiles; ++i) SetWRXTile(*m, -1, PoolTile(rng));
    SetCellsSize(GetMapData(*m), 5, 4);
    // Values run from -1 to tiles: with 3 tiles, 0 to 2 are real and -1 and 3 lie just outside the
    // table.
    for (auto& row : *m->MapData->Cells)
      for (auto& v : row) v = static_cast<int32_t>(rng() % (tiles + 2)) - 1;
  }
  return root;
}

// Compares which parts are present before their bytes, so memcmp never gets a null pointer.
bool SameRecord(const TWRXTile& a, const TWRXTile& b) {
  if (static_cast<bool>(a.Tile64) != static_cast<bool>(b.Tile64) ||
      static_cast<bool>(a.Tile32) != static_cast<bool>(b.Tile32) || a.Pass != b.Pass)
    return false;
  if (a.Tile64 && std::memcmp(a.Tile64.get(), b.Tile64.get(), sizeof(TTile64)) != 0) return false;
  return !a.Tile32 || std::memcmp(a.Tile32.get(), b.Tile32.get(), sizeof(TTile32)) == 0;
}

TEST(WrxModel, MergeMatchesTheLinearSearchOnMixedRecords) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    // Each merge changes its input, so the same seed is used to build two equal trees.
    PWRXMap want = PoolTree(seed), got = PoolTree(seed);
    LiteralMerge(*want);
    MergeWRXTiles(*got);
    ASSERT_EQ(want->TileHigh, got->TileHigh) << seed;
    // Tiles must agree in order as well, since the cells hold their indexes.
    for (int32_t i = 0; i <= want->TileHigh; ++i) ASSERT_TRUE(SameRecord(want->Tiles[i], got->Tiles[i])) << seed;
    for (size_t c = 0; c < 3; ++c) ASSERT_EQ(*want->Children[c]->MapData->Cells, *got->Children[c]->MapData->Cells);
    ASSERT_EQ(*want->Children[0]->Children[0]->MapData->Cells, *got->Children[0]->Children[0]->MapData->Cells);
  }
}

TEST(WrxModel, ClearLetsGoOfTheGameMapAndKeepsTheOutputFlags) {
  PWRXMap root = MakeTree(8, 8, 4);
  root->Playable = root->Compact = root->HasAttachments = 1;
  root->Comment = "c";
  root->Attachments.push_back(AttachmentOf("/tmp/x", "t"));
  PKvoMap held = BuildKvoMap(*root->Children[0], false);
  ASSERT_TRUE(held);
  root->GameMap = held;
  // The temporary tree and the returned pointer both end with this statement.
  std::weak_ptr<TKvoMap> orphan = BuildKvoMap(*MakeTree(4, 4, 2)->Children[0], false);
  EXPECT_TRUE(orphan.expired());  // held by nobody once its tree is gone

  ClearWRXMap(*root);
  // The tree's share in GameMap was the second one. The map itself must stay loaded, because its
  // other holder may still be using it.
  EXPECT_EQ(held.use_count(), 1);  // only the window's share is left
  EXPECT_TRUE(held->Loaded);
  EXPECT_TRUE(root->Children.empty());
  EXPECT_EQ(root->ChildCount, -1);
  EXPECT_EQ(root->TileHigh, -1);
  EXPECT_TRUE(root->Comment.empty());
  EXPECT_TRUE(root->Attachments.empty());
  EXPECT_EQ(root->Playable + root->Compact + root->HasAttachments, 3);
  // The next tile gets index 0, so the cleared node can be filled again.
  EXPECT_EQ(SetWRXTile(*root, -1, Tile64Of(1, 0)), 0);
}

TEST(WrxModel, ReplaceCellValueReachesEveryDescendant) {
  PWRXMap root = MakeTree(2, 1, 3);
  TWRXMap& child = *root->Children[0];
  *GetMapData(child).Cells = {{1, 2}};
  TWRXMap& grandchild = AddChildMap(child);
  SetCellsSize(GetMapData(grandchild), 1, 2);
  *GetMapData(grandchild).Cells = {{1}, {0}};
  ReplaceCellValue(*root, 1, 7);
  EXPECT_EQ(*GetMapData(child).Cells, (TCellRows{{7, 2}}));
  EXPECT_EQ(*GetMapData(grandchild).Cells, (TCellRows{{7}, {0}}));
}

}  // namespace
