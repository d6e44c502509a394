#include <gtest/gtest.h>

#include "WrxFixtures.h"

using namespace wrxfix;

namespace {

TEST(WrxModel, LookupWalksUpTheParentChain) {
  PWRXMap root = MakeTree(4, 4, 3);
  TWRXMap& child = *root->Children[0];
  EXPECT_EQ(GetWRXTile(child, 2, 0), &root->Tiles[2]);
  EXPECT_EQ(GetWRXTile(child, 3, 0), nullptr);
  EXPECT_EQ(GetWRXTile(child, -1, 0), nullptr);
  SetWRXTile(child, 0, Tile64Of(99, 1));  // the child's own table now answers index 0 first
  EXPECT_EQ(GetWRXTile(child, 0, 0), &child.Tiles[0]);
  EXPECT_EQ(GetWRXTile(child, 1, 0), &root->Tiles[1]);
}

TEST(WrxModel, LookupRendersMissingTilesOnceWithTheMapsTileset) {
  PWRXMap root = NewWRXMap();
  SetWRXTile(*root, -1, Tile32Of(0, kPassLand));  // an all-land description
  TWRXMap& child = AddChildMap(*root);
  EXPECT_FALSE(GetWRXTile(child, 0, kRenderMissingTile)->Tile64);  // no tileset: nothing to render with
  child.Tilesets = PlainTilesets();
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
  EXPECT_EQ(FindWRXTile(*root, Tile64Of(2, kPassWater)), -1);
  TWRXTile extra = Tile32Of(7, kPassLand);
  extra.Tile32->Extra = 1;
  EXPECT_EQ(FindWRXTile(*root, extra), -1);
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

  MergeWRXTiles(*root);
  EXPECT_EQ(root->TileHigh, 2);
  EXPECT_EQ(FindWRXTile(*root, Tile64Of(1, 0)), 0);
  EXPECT_EQ(FindWRXTile(*root, Tile64Of(3, 0)), 1);
  EXPECT_EQ(FindWRXTile(*root, Tile64Of(5, 2)), 2);
  EXPECT_EQ(*GetMapData(a).Cells, (TCellRows{{0, 0, 1}}));
  EXPECT_EQ(*GetMapData(b).Cells, (TCellRows{{1, 2}, {2, 1}}));
  EXPECT_EQ(a.TileHigh, -1);
  EXPECT_EQ(b.TileHigh, -1);
  EXPECT_EQ(GetWRXTile(b, 2, 0), &root->Tiles[2]);
}

TEST(WrxModel, ClearLetsGoOfTheGameMapAndKeepsTheOutputFlags) {
  PWRXMap root = MakeTree(8, 8, 4);
  root->Playable = root->Compact = root->HasAttachments = 1;
  root->Comment = "c";
  root->Attachments.push_back(AttachmentOf("/tmp/x", "t"));
  PKvoMap held = BuildKvoMap(*root->Children[0], false);
  ASSERT_TRUE(held);
  root->GameMap = held;
  std::weak_ptr<TKvoMap> orphan = BuildKvoMap(*MakeTree(4, 4, 2)->Children[0], false);
  EXPECT_TRUE(orphan.expired());  // held by nobody once its tree is gone

  ClearWRXMap(*root);
  EXPECT_EQ(held.use_count(), 1);  // only the window's share is left
  EXPECT_TRUE(held->Loaded);
  EXPECT_TRUE(root->Children.empty());
  EXPECT_EQ(root->ChildCount, -1);
  EXPECT_EQ(root->TileHigh, -1);
  EXPECT_TRUE(root->Comment.empty());
  EXPECT_TRUE(root->Attachments.empty());
  EXPECT_EQ(root->Playable + root->Compact + root->HasAttachments, 3);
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
