// "Compile And Save Map": the three output formats with their previews, the
// names chosen afterwards and by the format radios, the question before a
// map file is replaced, stops, refusals and failures, and the window while
// a run goes on.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

#include "mainwindow/qt/CompileFixture.h"
#include "mainwindow/Converter.h"
#include "mainwindow/qt/DockLayout.h"
#include "mapmodel/QTNKvoMapRender.h"
#include "platform/Messages.h"
#include "support/ImageDecode.h"

namespace {

using Strings = std::set<std::string>;

// Every sprite of a map is shown by a cell and no two are equal: what a
// finished merge leaves.
void ExpectMerged(const TKvoMap& gm) {
  std::set<std::vector<uint8_t>> seen;
  std::vector<bool> used(gm.SpriteCount, false);
  // Cell values outside the sprite range are skipped, which keeps the write inside the vector.
  for (uint16_t index : gm.Cells)
    if (index < gm.SpriteCount) used[index] = true;
  for (uint16_t i = 0; i < gm.SpriteCount; ++i) {
    const TSpriteTile& t = gm.Sprites[i];
    // The key is the raw bytes of the pixels followed by Pass, so two sprites that look alike but
    // differ in Pass count as different.
    std::vector<uint8_t> key(&t.Pixels[0][0], &t.Pixels[0][0] + sizeof t.Pixels);
    key.push_back(t.Pass);
    // insert reports false when an equal key is already in the set, that is, at the second of two
    // equal sprites.
    EXPECT_TRUE(seen.insert(key).second) << "sprite " << i << " appears twice";
    EXPECT_TRUE(used[i]) << "sprite " << i << " is shown by no cell";
  }
}

TBitmapRGB Picture(const std::string& path) {
  TBitmapRGB picture;
  // The comparison is case-sensitive and matches the ".Jpg" spelling of the preview names; every
  // other path is read as PNG. The loaders return an empty string on success, and after a failure
  // the caller gets the picture as the loader left it.
  const bool jpeg = path.size() > 4 && path.substr(path.size() - 4) == ".Jpg";
  EXPECT_EQ(jpeg ? LoadJPEGRGB(path, picture) : LoadPNGRGB(path, picture), "") << path;
  return picture;
}

enum class TFormat { GameMap, Wrx, Clone };
enum class TPreview { None, Png, Jpg };

// Side is compared only when a preview is expected in the program folder, so the clone cases and
// those without a preview leave it at 0.
struct TOutputCase {
  const char* Name;
  TFormat Format;
  TPreview Preview;
  int SizeItem;  // of PreviewSizeCombo
  int Side;      // of the preview picture
};

// GoogleTest finds this overload by argument lookup and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const TOutputCase& c, std::ostream* os) { *os << c.Name; }

class CompileOutputs : public TCompileTest, public ::testing::WithParamInterface<TOutputCase> {};

constexpr const char* kIni = "[kvo]\r\nterrain=jt\\terrain\r\nmaps=jt\\maps\r\n";

}  // namespace

// Each format writes exactly its files, which read back as the compiled map,
// and leaves the window's state as the road sets it.
TEST_P(CompileOutputs, EachFormatWritesItsFilesAndLeavesItsState) {
  const TOutputCase& c = GetParam();
  const std::string jtMaps = Dir.File("jt/maps/");
  if (c.Format == TFormat::Clone) {
    // The terminating zero of kIni is left out, as strlen does not count it. The folders named in
    // the ini are relative and are created below the program folder before the window opens.
    WriteBytes(Dir.File("kvo.ini"), std::vector<uint8_t>(kIni, kIni + std::strlen(kIni)));
    std::filesystem::create_directories(jtMaps);
    std::filesystem::create_directories(Dir.File("jt/terrain"));
    WriteBytes(jtMaps + "random_00.map", {1, 2, 3});  // taken: the first free name is random_01
  }
  TMainForm& f = Start();
  // The old pointer is kept to tell a replaced CurMap from one that was left alone: the game map
  // and the clone replace it, the WRX format does not.
  const PKvoMap before = Globals.CurMap;
  SetTicked(f.CreatePreviewCheck, c.Preview != TPreview::None);
  if (c.Preview == TPreview::Png) f.PreviewPngRadio->click();
  f.PreviewSizeCombo->setCurrentIndex(c.SizeItem);
  Globals.OptimizeAbort = true;  // left set by an earlier stopped merge
  const std::string attached = Dir.File("notes.txt");
  if (c.Format == TFormat::Wrx) {
    f.FormatWrxRadio->click();
    WriteBytes(attached, {'h', 'i'});
    // The attachment goes straight into CurWRX, without the file dialog. Its file lies in the
    // program folder, which is why "notes.txt" is among the expected files later.
    TAttFList attachment;
    attachment.FileName = attached;
    attachment.Text = "a note";
    Globals.CurWRX->Attachments.push_back(attachment);
    SetTicked(f.WrxAttachCheck, true);
    f.WrxNameEdit->setText("Twin isles");
    f.WrxDescriptionEdit->setText("Two islands, one sea");
    f.WrxCommentEdit->setText("made in a test");
  }
  if (c.Format == TFormat::Clone) {
    f.FormatJtRadio->click();
    // The click on the format already picks the name, so it skips the taken random_00 before
    // anything is compiled.
    EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_01");
    Questions.Answers = {0};  // yes to the size warning
  }
  // Read before the compile, because a finished compile replaces the text with the next name.
  const std::string name = f.MapNameEdit->text().toStdString();
  Compile();
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{});

  // The clone writes into its own folders, so only its ini remains in the program folder.
  // Comparing whole sets also finds leftovers such as temporary files.
  Strings expected;
  if (c.Format != TFormat::Clone) expected.insert(name + ".wrl");
  if (c.Format == TFormat::Clone) expected.insert("kvo.ini");
  if (c.Format == TFormat::Wrx) expected.insert("notes.txt");
  const std::string preview = c.Preview == TPreview::Png ? name + "Preview.png" : name + "Preview.Jpg";
  if (c.Preview != TPreview::None && c.Format != TFormat::Clone) expected.insert(preview);
  EXPECT_EQ(Files(), expected);
  if (expected.count(preview)) {
    const TBitmapRGB picture = Picture(Dir.File(preview));
    EXPECT_EQ(picture.Width, c.Side);
    EXPECT_EQ(picture.Height, c.Side);
  }
  EXPECT_EQ(Caption(), "Сохранить карту");
  EXPECT_EQ(Globals.Generator->Idle, 1);
  EXPECT_FALSE(f.StopButton->isEnabled());

  switch (c.Format) {
    case TFormat::GameMap: {
      TKvoMap read;
      ASSERT_EQ(LoadWRL(read, Dir.Path(), name + ".wrl"), "");
      EXPECT_EQ(read.SpriteCount, Globals.CurMap->SpriteCount);
      EXPECT_LT(read.SpriteCount, Globals.Generator->ItemHigh + 1);  // the merge ran despite the old stop
      ExpectMerged(read);
      // Equal cells mean that the file and CurMap number their sprites in the same order, not
      // merely that they look the same.
      EXPECT_EQ(read.Cells, Globals.CurMap->Cells);
      EXPECT_NE(Globals.CurMap, before);
      EXPECT_EQ(Globals.CurMap->Loaded, 1);
      EXPECT_EQ(Globals.CurMap->FileName, name + ".wrl");
      EXPECT_EQ(f.MapSource, 0);
      break;
    }
    case TFormat::Wrx: {
      PWRXMap node = NewWRXMap();
      ASSERT_EQ(LoadWRX(*node, Dir.Path(), name + ".wrl"), "");
      EXPECT_EQ(node->Comment, "made in a test");
      ASSERT_GE(node->ChildCount, 0);
      EXPECT_EQ(GetMapData(*node->Children[0]).Name, "Twin isles");
      EXPECT_EQ(GetMapData(*node->Children[0]).Description, "Two islands, one sea");
      ASSERT_EQ(node->Attachments.size(), 1u);
      // The file stores the bare name, while the list in CurWRX keeps the full path for the next
      // compile.
      EXPECT_EQ(node->Attachments[0].FileName, "notes.txt");
      EXPECT_EQ(node->Attachments[0].Text, "a note");
      std::string error;
      const PKvoMap built = BuildKvoMap(*node->Children[0], false, &error);
      ASSERT_NE(built, nullptr) << error;
      EXPECT_GT(built->SpriteCount, 1);
      // The preview shows the compiled map, which the file holds.
      if (expected.count(preview)) {
        const std::string again = Dir.File("again.png");
        // The map read back is rendered at the combo's size, so the two pictures can be compared
        // channel by channel. Only a PNG preview is compared, since JPEG is lossy. The extra file
        // does no harm here because the folder was listed earlier.
        ASSERT_EQ(SaveMapPNG(*built, again, FlagOfIndex(static_cast<uint8_t>(c.SizeItem))), "");
        if (c.Preview == TPreview::Png) {
          EXPECT_EQ(MaxChannelDifference(Picture(again), Picture(Dir.File(preview))), 0);
        }
      }
      // The attachment list stays for the next compile.
      ASSERT_EQ(Globals.CurWRX->Attachments.size(), 1u);
      EXPECT_EQ(Globals.CurWRX->Attachments[0].FileName, attached);
      EXPECT_EQ(Globals.CurMap, before);
      EXPECT_EQ(Globals.CurMap->Loaded, 0);
      EXPECT_EQ(f.MapSource, 2);
      break;
    }
    case TFormat::Clone: {
      // The bitmap is expected in every clone case, even without a preview. random_00.map is the
      // file placed there before the run.
      EXPECT_EQ(Files(jtMaps), (Strings{"random_00.map", "random_01.map", "random_01.bmp"}));
      EXPECT_TRUE(std::filesystem::exists(Dir.File("jt/terrain/terrain.ini")));
      EXPECT_EQ(Questions.Asked.size(), 1u);
      EXPECT_NE(Globals.CurMap, before);
      EXPECT_EQ(Globals.CurMap->Loaded, 1);
      EXPECT_EQ(Globals.CurMap->FileName, "");  // no WRL of its own
      EXPECT_EQ(f.MapSource, 0);
      break;
    }
  }
  // The next name: the first free default, then the clone's own.
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), c.Format == TFormat::Clone ? "random_02" : "random_01");
}

// Item 6 of the size combo goes with 112 pixels and item 5 with 224. The names become part of the
// test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, CompileOutputs,
    ::testing::Values(TOutputCase{"GameMapPng112", TFormat::GameMap, TPreview::Png, 6, 112},
                      TOutputCase{"GameMapJpg224", TFormat::GameMap, TPreview::Jpg, 5, 224},
                      TOutputCase{"GameMapNoPreview", TFormat::GameMap, TPreview::None, 6, 0},
                      TOutputCase{"WrxPng112", TFormat::Wrx, TPreview::Png, 6, 112},
                      TOutputCase{"WrxJpg224", TFormat::Wrx, TPreview::Jpg, 5, 224},
                      TOutputCase{"WrxNoPreview", TFormat::Wrx, TPreview::None, 6, 0},
                      TOutputCase{"ClonePng", TFormat::Clone, TPreview::Png, 6, 0},
                      TOutputCase{"CloneJpg", TFormat::Clone, TPreview::Jpg, 5, 0},
                      TOutputCase{"CloneNoPreview", TFormat::Clone, TPreview::None, 6, 0}),
    [](const ::testing::TestParamInfo<TOutputCase>& info) { return std::string(info.param.Name); });

class CompileRoad : public TCompileTest {};

// random_00, then random_01; a typed name is written as typed and followed
// by the first free default name. CurMap carries the name it was written
// under, and a map shared with the WRX node is left as it was.
TEST_F(CompileRoad, NamesFollowEachCompileAndTheWrittenMapKeepsItsName) {
  TMainForm& f = Start();
  SetTicked(f.CreatePreviewCheck, false);
  // One map object is both CurMap and the GameMap of the WRX node. The compile has to put its
  // result into another object; writing into this one would change the node too, and SpriteCount
  // and Loaded would no longer be 0.
  const PKvoMap shared = NewKvoMap();
  Globals.CurWRX->GameMap = shared;
  Globals.CurMap = shared;
  f.MapNameEdit->setText("island");
  Compile();
  EXPECT_EQ(Files(), (Strings{"island.wrl"}));
  EXPECT_EQ(Globals.CurMap->FileName, "island.wrl");
  EXPECT_EQ(shared->SpriteCount, 0);
  EXPECT_EQ(shared->Loaded, 0);
  // The next name does not continue the typed one: "island" is followed by random_00, the first
  // default name with no file yet.
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_00");
  Compile();
  EXPECT_EQ(Files(), (Strings{"island.wrl", "random_00.wrl"}));
  EXPECT_EQ(Globals.CurMap->FileName, "random_00.wrl");
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_01");
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{});
}

// The compiled game map keeps the header it was saved with: the
// converter's header output of it is W R L 1 0, then its width and height.
TEST_F(CompileRoad, TheConverterWritesTheHeaderTheCompiledMapWasSavedWith) {
  TMainForm& f = Start();
  SetTicked(f.CreatePreviewCheck, false);
  Compile();
  ASSERT_EQ(Messages.Messages, std::vector<std::string>{});
  ASSERT_EQ(Globals.CurMap->FileName, "random_00.wrl");
  ASSERT_EQ(Globals.CurMap->Width, 112);
  ASSERT_EQ(Globals.CurMap->Height, 112);
  TConvertSettings s;
  s.Write[kHeaderDat] = true;
  s.Names = OutputNames(Globals.CurMap->FileName, TOutputSuffixes{});
  EXPECT_EQ(WriteCustomFormat(*Globals.CurMap, s, Dir.Path(), [](const std::string&) { return false; }),
            std::vector<std::string>{});
  EXPECT_EQ(ReadBytes(Dir.File("random_00.wrl.header.dat")),
            (std::vector<uint8_t>{'W', 'R', 'L', 1, 0, 112, 0, 112, 0}));
  // The file itself begins the same way.
  const std::vector<uint8_t> saved = ReadBytes(Dir.File("random_00.wrl"));
  ASSERT_GE(saved.size(), 9u);
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 9), ReadBytes(Dir.File("random_00.wrl.header.dat")));
}

// An empty name, or one with a folder, is refused before the run.
TEST_F(CompileRoad, ANameThatIsNoFileNameIsRefusedBeforeTheRun) {
  TMainForm& f = Start();
  std::filesystem::create_directories(Dir.File("sub"));
  // Both kinds of slash count as a folder. The folder "sub" exists, so the name itself and not a
  // missing folder is the reason for the refusal.
  for (const char* name : {"", "sub/map", "sub\\map"}) {
    SCOPED_TRACE(name);
    Messages.Messages.clear();
    f.MapNameEdit->setText(name);
    // An unchanged seed shows that the refusal came before the generator was touched.
    const int seed = Globals.Generator->Seed;
    Compile();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_NE(Messages.Messages[0].find("имя файла карты"), std::string::npos);
    EXPECT_EQ(Files(), Strings{});
    EXPECT_EQ(Files(Dir.File("sub/")), Strings{});
    EXPECT_EQ(Globals.Generator->Seed, seed);
    EXPECT_EQ(f.MapNameEdit->text().toStdString(), name);
  }
  // Lang 0 selects the English message; the loop above ran with the Russian one.
  Globals.Lang = 0;
  f.MapNameEdit->clear();
  Compile();
  EXPECT_EQ(Messages.Messages.back(), "Type a map file name first (a name without a folder).");
}

// A stop in any stage writes nothing and gives the button its caption back.
TEST_F(CompileRoad, AStopInEachStageWritesNothing) {
  TMainForm& f = Start();
  const std::string caption = Caption();
  // The same window goes through all four rounds, so each one also shows that the previous stop
  // left it ready to compile. The name stays random_00 because no round writes a file.
  for (int stage = 1; stage <= 4; ++stage) {
    SCOPED_TRACE(stage);
    const std::string prefix = "Stage (" + std::to_string(stage) + "/4)";
    bool stopped = false;
    CompileWhile([&] {
      // rfind with position 0 is a starts-with test. Until the wanted stage shows in the caption,
      // false keeps the timer running and the compile goes on.
      if (Caption().rfind(prefix, 0) != 0) return false;
      EXPECT_TRUE(f.StopButton->isEnabled());
      f.StopButton->click();
      // The assignment yields true, which ends the polling, so the stop button is clicked once in
      // each round.
      return stopped = true;
    });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Files(), Strings{});
    EXPECT_EQ(Caption(), caption);
    EXPECT_EQ(Globals.Generator->Idle, 1);
    EXPECT_FALSE(f.StopButton->isEnabled());
    EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_00");
  }
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{});
}

// Without a tileset the run builds nothing and says so.
TEST_F(CompileRoad, WithoutATilesetNothingIsWrittenAndTheReasonShown) {
  // SetUp has already copied the tileset, so it has to be removed before Start opens the window.
  std::filesystem::remove(Dir.File("Starter.res"));
  TMainForm& f = Start();
  const std::string caption = Caption();
  Compile();
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{kNoCurrentTileset});
  EXPECT_EQ(Files(), Strings{});
  EXPECT_EQ(Caption(), caption);
  EXPECT_EQ(Globals.Generator->Idle, 1);
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_00");
}

// A tileset without land or water sprites: each compile says so once, in
// the window's language, and writes nothing (the backups included); the name
// stays.
TEST_F(CompileRoad, ATilesetWithoutLandOrWaterSpritesWritesNothingAndSaysWhy) {
  std::filesystem::remove(Dir.File("Starter.res"));
  WriteTilesetCopies("Bare.res", {{"Sea", false, true}});
  TMainForm& f = Start();
  f.SaveBackupCheck->setChecked(true);
  f.CreatePreviewCheck->setChecked(true);
  f.MapNameEdit->setText("mine");
  const Strings before = Files();
  const struct {
    uint8_t Language;
    const char* Said;
  } rows[] = {
      {0, "Tileset \"Sea\" has no land sprites: the map was not written"},
      {1, "В тайлсете \"Sea\" нет спрайтов суши: карта не записана"},
      {2, "В тайлсете \"Sea\" суши нетути: карта не записана"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Said);
    SelectLanguage(row.Language);
    const std::string caption = Caption();
    Messages.Messages.clear();
    Compile();
    Compile();
    EXPECT_EQ(Messages.Messages, (std::vector<std::string>{row.Said, row.Said}));
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Caption(), caption);
    EXPECT_EQ(Globals.Generator->Idle, 1);
    EXPECT_EQ(Globals.Generator->ItemHigh, -1);
    EXPECT_EQ(f.MapNameEdit->text().toStdString(), "mine");
  }
}

namespace {

// A process limit on file sizes stands for a full disk (also for root).
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond the
    // limit fails with an error that the writer can report, so this comes before the limit is set.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    // Only the soft limit is lowered. The hard limit stays, because a process without privileges
    // could not raise it again in the destructor.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~TFileSizeLimit() {
    // The limit is lifted before the old handler returns, so no write can meet the low limit with
    // the default action in place.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit old_{};
  void (*previousHandler_)(int) = nullptr;
};

struct TFailureCase {
  const char* Name;
  TFormat Format;
  // Prepares the program folder; returns the limit on file sizes (0: none).
  std::function<rlim_t(const TTempDir&)> Prepare;
};

void PrintTo(const TFailureCase& c, std::ostream* os) { *os << c.Name; }

class CompileFailures : public TCompileTest, public ::testing::WithParamInterface<TFailureCase> {};

// Three bytes that no writer would produce as a map, so a file that was replaced or cut short is
// told apart from the old one.
const std::vector<uint8_t> kOldMap = {'o', 'l', 'd'};

std::vector<TFailureCase> FailureCases() {
  // The short lambdas use the comma operator: the folder or file is made first, then the limit is
  // returned. 0 means no limit, and 64 * 1024 lets a file grow to 65536 bytes before a write
  // fails. A folder under the map's name cannot be opened as a file for writing.
  std::vector<TFailureCase> cases = {
      {"GameMapOverAFolder", TFormat::GameMap,
       [](const TTempDir& d) { return std::filesystem::create_directory(d.File("random_00.wrl")), rlim_t(0); }},
      {"WrxOverAFolder", TFormat::Wrx,
       [](const TTempDir& d) { return std::filesystem::create_directory(d.File("random_00.wrl")), rlim_t(0); }},
      {"CloneIntoAFile", TFormat::Clone,
       [](const TTempDir& d) {
         const std::string ini = "[kvo]\r\nmaps=maps\r\n";
         WriteBytes(d.File("kvo.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
         WriteBytes(d.File("maps"), {1});  // a file where the folder should be
         return rlim_t(0);
       }},
      {"GameMapOnAFullDisk", TFormat::GameMap,
       [](const TTempDir& d) { return WriteBytes(d.File("random_00.wrl"), kOldMap), rlim_t(64 * 1024); }},
      {"WrxOnAFullDisk", TFormat::Wrx,
       [](const TTempDir& d) { return WriteBytes(d.File("random_00.wrl"), kOldMap), rlim_t(64 * 1024); }},
  };
  if (geteuid() != 0)  // root writes into a read-only folder
    cases.push_back({"GameMapInAReadOnlyFolder", TFormat::GameMap, [](const TTempDir& d) {
                       WriteBytes(d.File("random_00.wrl"), kOldMap);
                       // Without write permission on the folder no entry can be created, renamed
                       // or removed in it. The old map is therefore written first, and the test
                       // gives the permission back after the compile.
                       std::filesystem::permissions(d.Path(), std::filesystem::perms::owner_write,
                                                    std::filesystem::perm_options::remove);
                       return rlim_t(0);
                     }});
  return cases;
}

}  // namespace

// A writer that fails says why; the previous file, CurMap, CurWRX and
// MapSource stay as they were.
TEST_P(CompileFailures, AFailedWriteIsShownAndChangesNothing) {
  const TFailureCase& c = GetParam();
  TMainForm& f = Start();
  if (c.Format == TFormat::Wrx) f.FormatWrxRadio->click();
  if (c.Format == TFormat::Clone) f.FormatJtRadio->click();
  // Yes to the clone's size question, should it be asked, so that the failure comes from the
  // writer and not from a refusal.
  Questions.Answers = {0};
  // Set after the format is chosen, since choosing one can change the name, and the prepared
  // obstacles are named random_00.
  f.MapNameEdit->setText("random_00");
  const rlim_t limit = c.Prepare(Dir);
  // The snapshot is taken after Prepare, so it includes the old map or the ini that Prepare has
  // written.
  const Strings before = Files();
  const PKvoMap map = Globals.CurMap;
  const TWRXMap* wrx = Globals.CurWRX.get();
  const std::string caption = Caption();
  // Messages from the start-up are dropped, so the single message counted below belongs to the
  // failed compile.
  Messages.Messages.clear();
  {
    // The limit applies to the whole process, so it exists only inside this block and only when
    // the case asks for one. Everything after the block can write freely again.
    std::optional<TFileSizeLimit> full;
    if (limit) full.emplace(limit);
    Compile();
  }
  // This has to precede the ASSERT below, which may leave the test: in a folder that is still
  // read-only the files could not be removed. For the other cases it changes nothing.
  std::filesystem::permissions(Dir.Path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  ASSERT_EQ(Messages.Messages.size(), 1u);
  EXPECT_EQ(Files(), before);
  // Files lists regular files only, so the cases with a folder under this name skip the comparison
  // of contents.
  if (before.count("random_00.wrl")) {
    EXPECT_EQ(ReadBytes(Dir.File("random_00.wrl")), kOldMap);
  }
  EXPECT_EQ(Globals.CurMap, map);
  EXPECT_EQ(Globals.CurMap->Loaded, map->Loaded);
  EXPECT_EQ(Globals.CurWRX.get(), wrx);
  EXPECT_EQ(f.MapSource, 0);
  EXPECT_EQ(Caption(), caption);
  EXPECT_EQ(Globals.Generator->Idle, 1);
}

INSTANTIATE_TEST_SUITE_P(Writers, CompileFailures, ::testing::ValuesIn(FailureCases()),
                         [](const ::testing::TestParamInfo<TFailureCase>& info) { return std::string(info.param.Name); });

// A declined size question of the clone export writes nothing and says so.
TEST_F(CompileRoad, ADeclinedCloneSizeQuestionWritesNothing) {
  const std::string ini = "[kvo]\r\nmaps=maps\r\nterrain=terrain\r\n";
  WriteBytes(Dir.File("kvo.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
  std::filesystem::create_directories(Dir.File("maps"));
  std::filesystem::create_directories(Dir.File("terrain"));
  TMainForm& f = Start();
  f.FormatJtRadio->click();
  const PKvoMap map = Globals.CurMap;
  // Answer 1 declines the question, where 0 accepts it.
  Questions.Answers = {1};
  Compile();
  EXPECT_EQ(Questions.Asked.size(), 1u);
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{Msg(TMsg::JtDeclined)});
  // Both folders were created empty and must stay so: neither the map nor the terrain may be
  // written before the question is answered.
  EXPECT_EQ(Files(Dir.File("maps/")), Strings{});
  EXPECT_EQ(Files(Dir.File("terrain/")), Strings{});
  EXPECT_EQ(Globals.CurMap, map);
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_00");
}

// While the run goes on the button shows its stage, the stop button is live,
// the settings are locked and a second compile is ignored; afterwards
// everything is back.
TEST_F(CompileRoad, DuringARunTheSettingsAreLockedAndASecondCompileIsIgnored) {
  TMainForm& f = Start();
  std::vector<std::string> trace;
  // The seam keeps a pointer to this local vector, so it has to be reset before the test ends.
  CommandSeam().Trace = &trace;
  const std::vector<QWidget*> locked = GeneratorRunLockedControls(f);
  // These controls are spelled out besides the program's own list, so one that drops out of that
  // list is still checked.
  QWidget* const named[] = {f.MapNameEdit,         f.FormatWrxRadio,   f.JtOwnWaterCheck,    f.GenTilesetList,
                            f.BeachHighRadio,      f.ObstaclesCheck,   f.ObstacleAmountBar,  f.RoughnessAllRadio,
                            f.TemplateIslandsRadio, f.IronCrossSizeBar, f.NonFlatBeachCheck,  f.PaintLandRadio,
                            f.MirrorOffRadio,      f.NegativeMapCheck, f.MapTextEdit,        f.PreviewPngRadio,
                            f.PreviewSizeCombo,    f.WireframeCheck,   f.PreviewSaveButton,  f.ThreadsCheck,
                            f.RegenerateButton,    f.Switch3DCheck,    f.PreviewZoomBar,     f.SaveBackupCheck,
                            f.GenPreviewBox,       f.LangEnglishRadio, f.LangSlangRadio};
  QWidget* const live[] = {f.CompileButton, f.StopButton, f.MapNameToggleButton, f.MapNameHelpButton,
                           f.CompilerHelpButton, f.InstructionsButton};
  // Matches captions such as "Stage (2/4) 37 %", a stage from 1 to 4 with its percentage.
  const QRegularExpression stageCaption("^Stage \\([1-4]/4\\) \\d+ %$");
  std::set<std::string> captions;
  bool checked = false;
  CompileWhile([&] {
    // Captions are collected only until the checks below have run once, since returning true stops
    // the timer. The set thus holds what was shown up to the first stage caption.
    captions.insert(Caption());
    if (!stageCaption.match(f.CompileButton->text()).hasMatch()) return false;
    for (QWidget* w : locked) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : named) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : live) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // This click arrives inside the running command. The trace must still hold a single
    // "DoCommand:compilemap" afterwards.
    f.CompileButton->click();  // ignored
    // QAbstractButton::click does nothing on a disabled button, so Lang must still be 1 after the
    // run.
    f.LangEnglishRadio->click();  // disabled: no effect
    return checked = true;
  });
  ASSERT_TRUE(checked);
  for (const std::string& seen : captions)
    EXPECT_TRUE(seen == "Preparing..." || seen.rfind("Stage (", 0) == 0 || seen.rfind("Optimize... ", 0) == 0) << seen;
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "DoCommand:compilemap"), 1);
  EXPECT_EQ(Files(), (Strings{"random_00.wrl", "random_00Preview.Jpg"}));
  EXPECT_EQ(Globals.Lang, 1);
  // Unlocking is checked for each named control, because one left disabled would go unnoticed
  // until the user needs it.
  for (QWidget* w : named) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_FALSE(f.StopButton->isEnabled());
  EXPECT_FALSE(f.MapWidthEdit->isEnabled());  // disabled on its own, stays so
  EXPECT_EQ(Caption(), "Сохранить карту");
  CommandSeam() = TCommandSeam{};
}

// Closing the window during a run stops it; the window closes once the
// command has returned, and nothing is written.
TEST_F(CompileRoad, ClosingTheWindowDuringARunStopsItAndClosesAfterwards) {
  TMainForm& f = Start();
  f.Form->show();
  Pump();
  bool closed = false;
  CompileWhile([&] {
    if (Caption().rfind("Stage (2/4)", 0) != 0) return false;
    // The close comes from inside the compile's own event processing, so the window must outlive
    // this call: the command still uses it while it unwinds.
    f.Form->close();
    return closed = true;
  });
  ASSERT_TRUE(closed);
  EXPECT_FALSE(Window.isNull());  // still there when the command returns
  EXPECT_EQ(Files(), Strings{});
  // The window goes away in later passes of the event loop. Deferred deletes are sent explicitly,
  // as processing events alone need not deliver them, and the bound of 100 turns a window that
  // never closes into a failed check instead of a hang.
  for (int i = 0; i < 100 && !Window.isNull(); ++i) {
    Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(Window.isNull());
  // The form went away with its window, so the pointer is cleared and nothing later in the fixture
  // can follow it.
  Form = nullptr;
  EXPECT_EQ(Files(), Strings{});
}

namespace {

struct TReplaceCase {
  const char* Name;
  TFormat Format;
  bool Yes;
  uint8_t Lang;
};

void PrintTo(const TReplaceCase& c, std::ostream* os) { *os << c.Name; }

class CompileOverAMap : public TCompileTest, public ::testing::WithParamInterface<TReplaceCase> {};

// The question of the window's language about target.
std::string ReplaceQuestion(uint8_t lang, const std::string& target) {
  return lang == 0 ? "The file " + target + " already exists. Replace it?"
                   : "Файл " + target + " уже существует. Заменить его?";
}

}  // namespace

// A compile that would replace its format's map file asks first, before the
// run: Yes writes the map, No writes nothing and leaves the window as it was.
TEST_P(CompileOverAMap, AsksBeforeTheRunAndNoWritesNothing) {
  const TReplaceCase& c = GetParam();
  std::string target = Dir.File("random_00.wrl");
  if (c.Format == TFormat::Clone) {
    WriteBytes(Dir.File("kvo.ini"), std::vector<uint8_t>(kIni, kIni + std::strlen(kIni)));
    std::filesystem::create_directories(Dir.File("jt/terrain"));
    std::filesystem::create_directories(Dir.File("jt/maps"));
    target = Dir.File("jt/maps/random_00.map");
  }
  WriteBytes(target, kOldMap);
  WriteBytes(Dir.File("random_00Preview.Jpg"), kOldMap);
  TMainForm& f = Start();
  SelectLanguage(c.Lang);
  SetTicked(f.CreatePreviewCheck, true);
  if (c.Format == TFormat::Wrx) f.FormatWrxRadio->click();
  if (c.Format == TFormat::Clone) f.FormatJtRadio->click();
  f.MapNameEdit->setText("random_00");
  const std::string converterCaption = f.ConvPreviewGroup->title().toStdString();
  const std::string caption = Caption();
  const PKvoMap map = Globals.CurMap;
  const TWRXMap* wrx = Globals.CurWRX.get();
  const Strings files = Files();
  const Strings maps = Files(Dir.File("jt/maps/"));
  Messages.Messages.clear();
  Questions.Answers = {c.Yes ? 0 : 1, 0};  // then yes to the clone's size warning
  Compile();
  ASSERT_GE(Questions.Asked.size(), 1u);
  EXPECT_EQ(Questions.Asked[0], ReplaceQuestion(c.Lang, target));
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{});
  EXPECT_EQ(Caption(), caption);
  if (!c.Yes) {
    EXPECT_EQ(Questions.Asked.size(), 1u);
    EXPECT_EQ(ReadBytes(target), kOldMap);
    EXPECT_EQ(ReadBytes(Dir.File("random_00Preview.Jpg")), kOldMap);
    EXPECT_EQ(Files(), files);
    EXPECT_EQ(Files(Dir.File("jt/maps/")), maps);
    EXPECT_EQ(Globals.CurMap, map);
    EXPECT_EQ(Globals.CurWRX.get(), wrx);
    EXPECT_EQ(f.ConvPreviewGroup->title().toStdString(), converterCaption);
    EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_00");
    return;
  }
  EXPECT_NE(ReadBytes(target), kOldMap);
  EXPECT_EQ(Globals.CurMap->Loaded != 0, c.Format != TFormat::Wrx);  // a WRX map is built when viewed
  EXPECT_EQ(f.ConvPreviewGroup->title().toStdString(),
            "Карта " + std::filesystem::path(target).filename().string());
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_01");
}

INSTANTIATE_TEST_SUITE_P(Formats, CompileOverAMap,
                         ::testing::Values(TReplaceCase{"GameMapYes", TFormat::GameMap, true, 0},
                                           TReplaceCase{"GameMapNo", TFormat::GameMap, false, 1},
                                           TReplaceCase{"WrxYes", TFormat::Wrx, true, 1},
                                           TReplaceCase{"WrxNo", TFormat::Wrx, false, 2},
                                           TReplaceCase{"CloneYes", TFormat::Clone, true, 2},
                                           TReplaceCase{"CloneNo", TFormat::Clone, false, 0}),
                         [](const ::testing::TestParamInfo<TReplaceCase>& info) {
                           return std::string(info.param.Name);
                         });

namespace {

// Types text over the whole edit, as the user does.
void TypeOver(QLineEdit* edit, const std::string& text) {
  edit->selectAll();
  QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QCoreApplication::sendEvent(edit, &erase);
  for (char ch : text) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch)));
    QCoreApplication::sendEvent(edit, &key);
  }
}

}  // namespace

// Choosing a format replaces a name the program proposed, or an emptied one,
// by the first free name of that format; a name the user typed stays until
// a compile proposes the next one.
TEST_F(CompileRoad, AChosenFormatProposesItsFirstFreeNameAndKeepsATypedOne) {
  WriteBytes(Dir.File("random_00.wrl"), kOldMap);
  WriteBytes(Dir.File("kvo.ini"), std::vector<uint8_t>(kIni, kIni + std::strlen(kIni)));
  std::filesystem::create_directories(Dir.File("jt/maps"));
  TMainForm& f = Start();
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_01");
  const struct {
    QRadioButton* TMainForm::*Radio;
    const char* Typed;  // before the click; null: nothing typed
    const char* Name;
  } steps[] = {
      {&TMainForm::FormatJtRadio, nullptr, "random_00"},  {&TMainForm::FormatKvoRadio, nullptr, "random_01"},
      {&TMainForm::FormatWrxRadio, nullptr, "random_01"}, {&TMainForm::FormatJtRadio, nullptr, "random_00"},
      {&TMainForm::FormatWrxRadio, nullptr, "random_01"}, {&TMainForm::FormatJtRadio, "mine", "mine"},
      {&TMainForm::FormatKvoRadio, nullptr, "mine"},      {&TMainForm::FormatJtRadio, nullptr, "mine"},
      {&TMainForm::FormatKvoRadio, "", "random_01"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE((f.*s.Radio)->objectName().toStdString() + " after " + (s.Typed ? s.Typed : "(nothing typed)"));
    if (s.Typed) TypeOver(f.MapNameEdit, s.Typed);
    (f.*s.Radio)->click();
    EXPECT_EQ(f.MapNameEdit->text().toStdString(), s.Name);
  }
  SetTicked(f.CreatePreviewCheck, false);
  TypeOver(f.MapNameEdit, "mine");
  Compile();
  EXPECT_EQ(Files(), (Strings{"kvo.ini", "mine.wrl", "random_00.wrl"}));
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_01");
  f.FormatJtRadio->click();
  EXPECT_EQ(f.MapNameEdit->text().toStdString(), "random_00");
  EXPECT_EQ(Messages.Messages, std::vector<std::string>{});
}
