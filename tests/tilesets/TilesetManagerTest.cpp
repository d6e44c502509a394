// The tileset manager: names, file names, deletes, and the folder holding
// after each of them what the collection holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/FileUtils.h"
#include "support/TestSupport.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

PTileset Named(const std::string& name, const std::string& fileName, uint32_t seed) {
  auto ts = std::make_shared<TTileset>(MakeTestTileset(seed));
  ts->Name = name;
  ts->FileName = fileName;
  return ts;
}

// What the folder gives at the next start: the names of the tilesets of
// every "*.res", file by file.
std::vector<std::string> Reloaded(const TTempDir& dir) {
  TRecordedMessages messages;
  PTilesetCollection coll = NewTilesetCollection(dir.Path(), &messages);
  EXPECT_TRUE(messages.Messages.empty());
  std::vector<std::string> names;
  for (const PTileset& ts : coll->Items) names.push_back(ExtractFileName(ts->FileName) + ":" + ts->Name);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Shown(const TTilesetCollection& coll) {
  std::vector<std::string> names;
  for (const PTileset& ts : coll.Items) names.push_back(ExtractFileName(ts->FileName) + ":" + ts->Name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TilesetManager, NewTilesetsTakeAFreeName) {
  TTempDir dir;
  TTilesetCollection coll;
  for (int i = 0; i < 3; ++i) {
    AddTileset(coll);
    coll.Items.back()->FileName = dir.File("new.res");
  }
  EXPECT_EQ(coll.Items[2]->Name, "Tileset #2");
  ASSERT_EQ(DeleteTileset(coll, 1), "");
  EXPECT_EQ(coll.Current, nullptr);
  AddTileset(coll);
  EXPECT_EQ(coll.Items[2]->Name, "Tileset #3");  // "Tileset #2" is taken
  coll.Items[0]->Name = "Tileset #4";
  AddTileset(coll);
  EXPECT_EQ(coll.Items[3]->Name, "Tileset #5");
  AddTileset(coll, Named("kept?", "x.res", 1));
  EXPECT_EQ(coll.Items[4]->Name, "Tileset #6");
  EXPECT_EQ(coll.Items[4]->FileName, "NewTileset");
}

TEST(TilesetManager, Renames) {
  TTilesetCollection coll;
  AddTileset(coll, Named("a", "f.res", 1));
  AddTileset(coll, Named("b", "f.res", 2));
  coll.Items[0]->Name = "forest";
  coll.Items[1]->Name = "desert";
  TTileset& ts = *coll.Items[0];
  struct Case {
    std::string name;
    bool accepted;
  };
  for (const Case& c : {Case{"", false}, Case{"desert", false}, Case{"forest", true}, Case{"Desert", true},
                        Case{"лес", true}}) {
    const std::string before = ts.Name;
    const std::string message = RenameTileset(coll, ts, c.name);
    EXPECT_EQ(message.empty(), c.accepted) << c.name;
    EXPECT_EQ(ts.Name, c.accepted ? c.name : before);
  }
}

TEST(TilesetManager, FileNames) {
  TTileset inFolder, bare;
  inFolder.FileName = "/maps/kvo/old.res";
  struct Case {
    const TTileset* ts;
    std::string typed, expected;
  };
  const Case cases[] = {
      {&inFolder, "forest.RES", "/maps/kvo/forest.RES.res"},
      {&inFolder, "forest", "/maps/kvo/forest.res"},
      {&inFolder, "forest.res", "/maps/kvo/forest.res"},
      {&inFolder, "forest.bak", "/maps/kvo/forest.bak.res"},
      {&bare, "forest", "/program/forest.res"},
  };
  for (const Case& c : cases) EXPECT_EQ(TilesetFileNameFor(*c.ts, c.typed, "/program/"), c.expected) << c.typed;
  EXPECT_EQ(TilesetFileNameFor(bare, "a.res", "/program"), "/program/a.res");

  TTempDir dir;
  TTilesetCollection coll;
  AddTileset(coll, Named("a", "", 1));
  coll.Items[0]->FileName = dir.File("a.res");
  ASSERT_EQ(SaveTilesets(coll), "");
  const std::vector<uint8_t> bytes = ReadBytes(dir.File("a.res"));
  for (const std::string& typed : {std::string(""), std::string("sub/b"), std::string("..\\b"), std::string("/b")}) {
    EXPECT_NE(SetTilesetFileName(coll, *coll.Items[0], typed, dir.Path()), "") << typed;
    EXPECT_EQ(coll.Items[0]->FileName, dir.File("a.res"));
  }
  EXPECT_EQ(ReadBytes(dir.File("a.res")), bytes);
  EXPECT_EQ(ListFiles(dir.Path(), "*"), std::vector<std::string>{"a.res"});
}

TEST(TilesetManager, FolderFollowsRenamesAndDeletes) {
  TTempDir dir;
  TTilesetCollection coll;
  AddTileset(coll, Named("", "", 1));
  AddTileset(coll, Named("", "", 2));
  AddTileset(coll, Named("", "", 3));
  coll.Items[0]->FileName = coll.Items[1]->FileName = dir.File("shared.res");
  coll.Items[2]->FileName = dir.File("alone.res");
  ASSERT_EQ(SaveTilesets(coll), "");
  ASSERT_EQ(Reloaded(dir), Shown(coll));

  // One of two tilesets of a file moves to a new file: the old file keeps the other.
  ASSERT_EQ(SetTilesetFileName(coll, *coll.Items[1], "moved", dir.Path()), "");
  EXPECT_EQ(coll.Items[1]->FileName, dir.File("moved.res"));
  EXPECT_EQ(Reloaded(dir), Shown(coll));
  // The last tileset of a file moves: the file becomes a backup.
  ASSERT_EQ(SetTilesetFileName(coll, *coll.Items[0], "moved.res", dir.Path()), "");
  EXPECT_EQ(Reloaded(dir), Shown(coll));
  EXPECT_TRUE(FileExists(dir.File("shared.res.bak")));
  // The same name again changes nothing.
  EXPECT_EQ(SetTilesetFileName(coll, *coll.Items[0], "moved.res", dir.Path()), "");

  // Deleting one of the two tilesets of moved.res rewrites it.
  ASSERT_EQ(DeleteTileset(coll, 0), "");
  EXPECT_EQ(coll.Current, nullptr);
  EXPECT_EQ(coll.High, 1);
  EXPECT_EQ(Reloaded(dir), Shown(coll));
  // Deleting the only tileset of a file leaves a backup, whose name does not
  // take the place of an older one.
  WriteBytes(dir.File("alone.res.bak"), {1, 2, 3});
  const std::vector<uint8_t> alone = ReadBytes(dir.File("alone.res"));
  ASSERT_EQ(DeleteTileset(coll, 1), "");
  EXPECT_EQ(Reloaded(dir), Shown(coll));
  EXPECT_EQ(ReadBytes(dir.File("alone.res.bak")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadBytes(dir.File("alone.res.bak2")), alone);
  EXPECT_EQ(ListFiles(dir.Path(), "*"),
            (std::vector<std::string>{"alone.res.bak", "alone.res.bak2", "moved.res", "shared.res.bak"}));

  // Indexes outside the collection delete nothing.
  EXPECT_EQ(DeleteTileset(coll, 5), "");
  EXPECT_EQ(DeleteTileset(coll, -1), "");
  EXPECT_EQ(coll.Items.size(), 1u);
  // A tileset never saved leaves nothing to rename.
  AddTileset(coll);
  coll.Items[1]->FileName = dir.File("never.res");
  EXPECT_EQ(DeleteTileset(coll, 1), "");
  EXPECT_EQ(Reloaded(dir), Shown(coll));
}

TEST(TilesetManager, FailedFileChangeKeepsTheOldName) {
  TTempDir dir;
  TTilesetCollection coll;
  AddTileset(coll, Named("", "", 1));
  coll.Items[0]->FileName = dir.File("a.res");
  ASSERT_EQ(SaveTilesets(coll), "");
  std::filesystem::create_directories(dir.File("b.res"));  // a folder where the file would go
  EXPECT_NE(SetTilesetFileName(coll, *coll.Items[0], "b", dir.Path()), "");
  EXPECT_EQ(coll.Items[0]->FileName, dir.File("a.res"));
  EXPECT_EQ(Reloaded(dir), Shown(coll));
}

}  // namespace
