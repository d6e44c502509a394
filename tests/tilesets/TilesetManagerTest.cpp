// The tileset manager: names, file names, deletes, and the folder, which
// keeps its files until a save and then holds what the collection holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/FileUtils.h"
#include "support/GoldenTable.h"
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
  DeleteTileset(coll, 1);
  EXPECT_EQ(coll.Current, nullptr);
  EXPECT_EQ(coll.High, 1);
  DeleteTileset(coll, 5);  // indexes outside the collection delete nothing
  DeleteTileset(coll, -1);
  EXPECT_EQ(coll.Items.size(), 2u);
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
    EXPECT_NE(SetTilesetFileName(*coll.Items[0], typed, dir.Path()), "") << typed;
    EXPECT_EQ(coll.Items[0]->FileName, dir.File("a.res"));
  }
  EXPECT_EQ(ReadBytes(dir.File("a.res")), bytes);
  EXPECT_EQ(ListFiles(dir.Path(), "*"), std::vector<std::string>{"a.res"});
}

// The folder as the tests start from: shared.res holds "a" and "b",
// alone.res holds "c", and an older backup alone.res.bak lies beside them.
// The collection is read from it as at start, and "Tileset #3" is added to
// NewTileset.res and never saved.
struct TFolderFixture {
  TTempDir Dir;
  PTilesetCollection Coll;
  TFolderFixture() {
    TTilesetCollection made;
    AddTileset(made, Named("", "", 1));
    AddTileset(made, Named("", "", 2));
    AddTileset(made, Named("", "", 3));
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) made.Items[i]->Name = names[i];
    made.Items[0]->FileName = made.Items[1]->FileName = Dir.File("shared.res");
    made.Items[2]->FileName = Dir.File("alone.res");
    EXPECT_EQ(SaveTilesets(made), "");
    WriteBytes(Dir.File("alone.res.bak"), {1, 2, 3});
    Coll = NewTilesetCollection(Dir.Path());
    AddTileset(*Coll);
    Coll->Items.back()->FileName = Dir.File("NewTileset.res");
  }
  TTileset& Get(const std::string& name) {
    for (const PTileset& ts : Coll->Items)
      if (ts->Name == name) return *ts;
    ADD_FAILURE() << name;
    return *Coll->Items[0];
  }
  void Delete(const std::string& name) {
    for (size_t i = 0; i < Coll->Items.size(); ++i)
      if (Coll->Items[i]->Name == name) return DeleteTileset(*Coll, static_cast<int32_t>(i));
    ADD_FAILURE() << name;
  }
  void Move(const std::string& name, const std::string& typed) {
    EXPECT_EQ(SetTilesetFileName(Get(name), typed, Dir.Path()), "");
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> files = ListFiles(Dir.Path(), "*");
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST(TilesetManager, DeletesAndFileChangesWaitForASaveWhichLeavesEmptiedFilesAsBackups) {
  using S = std::vector<std::string>;
  const struct {
    const char* Name;
    std::function<void(TFolderFixture&)> Change;
    S FilesAfterSave;
    const char* Backup;    // the emptied file's backup, or null
    const char* BackedUp;  // the file it was
  } rows[] = {
      {"delete one tileset of a shared file", [](TFolderFixture& t) { t.Delete("a"); },
       S{"NewTileset.res", "alone.res", "alone.res.bak", "shared.res"}, nullptr, nullptr},
      {"delete the only tileset of a file", [](TFolderFixture& t) { t.Delete("c"); },
       S{"NewTileset.res", "alone.res.bak", "alone.res.bak2", "shared.res"}, "alone.res.bak2", "alone.res"},
      {"delete both tilesets of a file",
       [](TFolderFixture& t) {
         t.Delete("a");
         t.Delete("b");
       },
       S{"NewTileset.res", "alone.res", "alone.res.bak", "shared.res.bak"}, "shared.res.bak", "shared.res"},
      {"delete the tileset never saved", [](TFolderFixture& t) { t.Delete("Tileset #3"); },
       S{"alone.res", "alone.res.bak", "shared.res"}, nullptr, nullptr},
      {"move one tileset of a shared file", [](TFolderFixture& t) { t.Move("b", "moved"); },
       S{"NewTileset.res", "alone.res", "alone.res.bak", "moved.res", "shared.res"}, nullptr, nullptr},
      {"move both tilesets of a file",
       [](TFolderFixture& t) {
         t.Move("a", "moved");
         t.Move("b", "moved.res");
       },
       S{"NewTileset.res", "alone.res", "alone.res.bak", "moved.res", "shared.res.bak"}, "shared.res.bak",
       "shared.res"},
      {"move the only tileset of a file into a shared one", [](TFolderFixture& t) { t.Move("c", "shared"); },
       S{"NewTileset.res", "alone.res.bak", "alone.res.bak2", "shared.res"}, "alone.res.bak2", "alone.res"},
      {"move a tileset away and back",
       [](TFolderFixture& t) {
         t.Move("c", "moved");
         t.Move("c", "alone");
       },
       S{"NewTileset.res", "alone.res", "alone.res.bak", "shared.res"}, nullptr, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TFolderFixture t;
    const std::vector<uint8_t> before = FolderBytes(t.Dir.Path());
    const std::vector<std::string> names = Reloaded(t.Dir);
    const std::vector<uint8_t> emptied = row.BackedUp ? ReadBytes(t.Dir.File(row.BackedUp)) : std::vector<uint8_t>{};
    row.Change(t);
    // (a) No save, as when the program is closed: the folder is as it was,
    // and the next start brings the deleted or moved tilesets back.
    EXPECT_EQ(FolderBytes(t.Dir.Path()), before);
    EXPECT_EQ(Reloaded(t.Dir), names);
    // (b) A save: the folder holds what the collection holds, and a file
    // no tileset carries any more is a backup beside the older one.
    ASSERT_EQ(SaveTilesets(*t.Coll), "");
    EXPECT_EQ(Reloaded(t.Dir), Shown(*t.Coll));
    EXPECT_EQ(t.Files(), row.FilesAfterSave);
    if (row.Backup) {
      EXPECT_EQ(ReadBytes(t.Dir.File(row.Backup)), emptied);
    }
    EXPECT_EQ(ReadBytes(t.Dir.File("alone.res.bak")), (std::vector<uint8_t>{1, 2, 3}));
    // A second save makes no further backup.
    const std::vector<uint8_t> saved = FolderBytes(t.Dir.Path());
    ASSERT_EQ(SaveTilesets(*t.Coll), "");
    EXPECT_EQ(FolderBytes(t.Dir.Path()), saved);
  }
}

TEST(TilesetManager, AFailedSaveTurnsNoFileIntoABackup) {
  TFolderFixture t;
  t.Delete("Tileset #3");
  const std::vector<uint8_t> before = FolderBytes(t.Dir.Path());
  std::filesystem::create_directories(t.Dir.File("blocked.res"));  // a folder where the file would go
  t.Move("c", "blocked");
  const std::string failure = SaveTilesets(*t.Coll);
  EXPECT_NE(failure.find("blocked.res"), std::string::npos) << failure;
  // alone.res still holds "c": nothing of it is lost.
  EXPECT_EQ(FolderBytes(t.Dir.Path()), before);
  EXPECT_TRUE(FileExists(t.Dir.File("alone.res")));
  // Once the tileset's file can be written, the emptied file becomes the backup.
  t.Move("c", "free");
  ASSERT_EQ(SaveTilesets(*t.Coll), "");
  EXPECT_EQ(Reloaded(t.Dir), Shown(*t.Coll));
  EXPECT_FALSE(FileExists(t.Dir.File("alone.res")));
  EXPECT_TRUE(FileExists(t.Dir.File("alone.res.bak2")));
}

}  // namespace
