// The attachments of a WRX file: chosen with comments on the generator
// page, written with the map, listed and extracted on the converter page.
#include <QLineEdit>
#include <filesystem>

#include "mainwindow/qt/MapPagesFixture.h"
#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"

namespace {

// The 32-bit count is s.size(), which counts bytes and not characters, so a name has to be
// converted to its stored encoding before it comes here. "up" gets the count 2.
std::vector<uint8_t> Text(const std::string& s) {
  TByteWriter w;
  w.WriteU32(static_cast<uint32_t>(s.size()));
  w.WriteString(s);
  return w.Take();
}

// A WRX file without maps whose attachments are stored under these names.
std::vector<uint8_t> WrxStoring(const std::vector<std::pair<std::string, std::string>>& nameAndContents) {
  TByteWriter w;
  w.WriteBytes(std::vector<uint8_t>{'W', 'R', 'X', 0, 0});
  for (const auto& [name, contents] : nameAndContents) {
    // The body is built in a writer of its own because its size is written ahead of it. For "../x"
    // with the contents "up" the three counts inside are 15 for the comment, 4 for the name and 2
    // for the contents.
    TByteWriter body;
    body.WriteBytes(Text("comment of " + name));
    body.WriteBytes(Text(Utf8ToCp1251(name)));
    body.WriteBytes(Text(contents));
    w.WriteU8(kWrxAttachment);
    w.WriteU32(static_cast<uint32_t>(body.Size()));
    w.WriteBytes(body.Bytes());
  }
  w.WriteBytes(std::vector<uint8_t>{1, 0, 0, 0, 0});
  return w.Take();
}

class Attachments : public TMapPagesTest {
 protected:
  void SetUp() override {
    // Without a copy option copy_file fails when the target exists, so this relies on Dir being
    // fresh for each test.
    std::filesystem::copy_file(std::string(KVO_TEST_BIN_DIR) + "/Starter.res", Dir.File("Starter.res"));
  }
  // Types text into the comment edit.
  void TypeComment(const std::string& text) {
    // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is
    // emitted by hand.
    Form->WrxAttachCommentEdit->setText(QString::fromStdString(text));
    emit Form->WrxAttachCommentEdit->textEdited(Form->WrxAttachCommentEdit->text());
  }
  void ClickAttachment(const std::string& name) {
    // The item has to be selected first, since the signal below carries whatever index is current
    // at that moment.
    SelectItem(Form->WrxAttachList, name);
    emit Form->WrxAttachList->clicked(Form->WrxAttachList->currentIndex());
  }
};

TEST_F(Attachments, ChosenWithCommentsWrittenWithTheMapAndExtractedByteForByte) {
  ForceDirectories(Dir.File("files/"));
  // The contents would suffer from any handling as text: zeros inside and at the end, no bytes at
  // all, a CR LF pair. "dropped.bin" comes last so that, once it is removed, files[0] to files[2]
  // still match the list by index.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"zeros.bin", {0, 0, 7, 0, 255, 0}}, {"empty.dat", {}}, {"заметка.txt", {'h', 'i', '\r', '\n'}},
      {"dropped.bin", {9}}};
  for (const auto& [name, bytes] : files) WriteBytes(Dir.File("files/" + name), bytes);

  TMainForm& f = OpenShown();
  ShowPage(f.GeneratorPage);
  Click(f.FormatWrxRadio);
  Click(f.WrxAttachCheck);
  EXPECT_FALSE(f.WrxAttachGroup->isHidden());
  EXPECT_EQ(f.WrxAttachGroup->height(), 111);
  EXPECT_EQ(Items(f.WrxAttachList), std::vector<std::string>{"No files to attach"});
  EXPECT_EQ(f.WrxOptionsToggleButton->text(), "^");
  EXPECT_GT(f.WrxOptionsGroup->height(), 111);
  for (const auto& [name, bytes] : files) {
    // The answer is set before the click because the button asks the chooser while the click is
    // handled.
    Chooser.Answers = {Dir.File("files/" + name)};
    Click(f.WrxAttachAddButton);
  }
  EXPECT_EQ(Chooser.LastFilter, "Any file *.*|*.*");
  EXPECT_FALSE(Chooser.LastSaveMode);
  EXPECT_EQ(Items(f.WrxAttachList), (std::vector<std::string>{"zeros.bin", "empty.dat", "заметка.txt", "dropped.bin"}));
  for (const auto& [name, bytes] : files) {
    ClickAttachment(name);
    // The edit must be empty for each new file. When "empty.dat" is clicked it still holds the
    // text typed for "zeros.bin", so a comment that leaked from one file to the next would show
    // here.
    EXPECT_EQ(f.WrxAttachCommentEdit->text(), "");
    TypeComment("о файле " + name);
  }
  ClickAttachment("empty.dat");
  EXPECT_EQ(f.WrxAttachCommentEdit->text().toStdString(), "о файле empty.dat");
  ClickAttachment("dropped.bin");
  Click(f.WrxAttachRemoveButton);
  EXPECT_EQ(Items(f.WrxAttachList), (std::vector<std::string>{"zeros.bin", "empty.dat", "заметка.txt"}));
  // Typing in the name edit changes no comment.
  ClickAttachment("zeros.bin");
  // "zeros.bin" is selected at this moment, so a handler that mixed up the two edits would
  // overwrite the comment of Attachments[0].
  f.WrxNameEdit->setText("a name");
  emit f.WrxNameEdit->textEdited("a name");
  EXPECT_EQ(Globals.CurWRX->Attachments[0].Text, "о файле zeros.bin");

  // The WRX compile writes the attachment list of CurWRX with the map.
  const std::string map = f.MapNameEdit->text().toStdString() + ".wrl";
  Click(f.CompileButton);
  ASSERT_TRUE(FileExists(Dir.File(map)));
  EXPECT_TRUE(Messages.Messages.empty());
  // With the source files gone, the bytes extracted below can only come from the map file.
  std::filesystem::remove_all(Dir.File("files"));

  ShowPage(f.ConverterPage);
  ASSERT_TRUE(ClickRow(map));
  EXPECT_EQ(f.MapSource, 2);
  EXPECT_FALSE(f.AttachedFilesGroup->isHidden());
  EXPECT_FALSE(f.AttachRemoveButton->isEnabled());
  EXPECT_EQ(Items(f.AttachedFilesList), (std::vector<std::string>{"zeros.bin", "empty.dat", "заметка.txt"}));
  ForceDirectories(Dir.File("out/"));
  for (size_t i = 0; i < 3; ++i) {
    const std::string& name = files[i].first;
    EXPECT_EQ(Globals.CurWRX->Attachments[i].Text, "о файле " + name);
    SelectItem(f.AttachedFilesList, name);
    Chooser.Answers = {Dir.File("out/" + name)};
    Click(f.AttachExtractButton);
    // The dialog is offered the start folder and the stored name. It is opened for saving, while
    // the form's own dialog state is out of save mode again once the click has been handled.
    EXPECT_EQ(Chooser.LastFolder, Globals.StartDir);
    EXPECT_EQ(Chooser.LastName, name);
    EXPECT_TRUE(Chooser.LastSaveMode);
    EXPECT_FALSE(f.FileDialogState.SaveMode);
    ASSERT_TRUE(FileExists(Dir.File("out/" + name))) << name;
    EXPECT_EQ(ReadBytes(Dir.File("out/" + name)), files[i].second) << name;
  }
  EXPECT_TRUE(Messages.Messages.empty());
  // Nothing selected: no dialog.
  f.AttachedFilesList->setCurrentRow(-1);
  // The count is compared with itself after the click, so dialogs opened earlier in the test do
  // not matter.
  const int calls = Chooser.Calls;
  Click(f.AttachExtractButton);
  EXPECT_EQ(Chooser.Calls, calls);
}

TEST_F(Attachments, StoredNamesAreListedBareAndTheGeneratorPageListDoesNotDependOnTheWorkingFolder) {
  // One relative path, one absolute path and one name with a backslash: only the part after the
  // last separator may be listed, so "../x" shows as "x" and "a\b" as "b".
  WriteBytes(Dir.File("names.wrx"), WrxStoring({{"../x", "up"}, {"/etc/abs.bin", "absolute"}, {"a\\b", "back"}}));
  TMainForm& f = OpenShown();
  ShowPage(f.ConverterPage);
  ASSERT_TRUE(ClickRow("names.wrx"));
  EXPECT_TRUE(Messages.Messages.empty());
  EXPECT_EQ(Items(f.AttachedFilesList), (std::vector<std::string>{"x", "abs.bin", "b"}));
  SelectItem(f.AttachedFilesList, "abs.bin");
  Chooser.Answers = {Dir.File("got.bin")};
  Click(f.AttachExtractButton);
  EXPECT_EQ(Chooser.LastFolder, Globals.StartDir);
  EXPECT_EQ(Chooser.LastName, "abs.bin");
  EXPECT_EQ(ReadBytes(Dir.File("got.bin")), (std::vector<uint8_t>{'a', 'b', 's', 'o', 'l', 'u', 't', 'e'}));

  // On the generator page the loaded file's attachments are there while the
  // file is, whatever the working folder holds.
  TTempDir elsewhere;
  // A file named "x" exists in this folder only, so a list that looked up bare names in the
  // working folder would differ between the two passes.
  WriteBytes(elsewhere.File("x"), {1});
  // The working folder belongs to the whole process and has to be put back for the tests that
  // follow.
  const std::filesystem::path before = std::filesystem::current_path();
  ShowPage(f.GeneratorPage);
  for (const std::string& cwd : {Dir.Path(), elsewhere.Path()}) {
    std::filesystem::current_path(cwd);
    // setChecked unticks the box without a clicked signal, so the Click after it ticks the box
    // again and the list is filled anew.
    f.WrxAttachCheck->setChecked(false);
    Click(f.WrxAttachCheck);
    EXPECT_EQ(Items(f.WrxAttachList), (std::vector<std::string>{"x", "abs.bin", "b"})) << cwd;
  }
  std::filesystem::current_path(before);
  // Once the loaded file is deleted, the same untick and tick must bring back the placeholder
  // item.
  std::filesystem::remove(Dir.File("names.wrx"));
  f.WrxAttachCheck->setChecked(false);
  Click(f.WrxAttachCheck);
  EXPECT_EQ(Items(f.WrxAttachList), std::vector<std::string>{"No files to attach"});
}

TEST_F(Attachments, TheTextInfoAndTheFoldOfTheOptionsGroup) {
  TMainForm& f = OpenShown();
  ShowPage(f.GeneratorPage);
  // Despite its name this is the height of the open group while the map info is hidden: 28 plus
  // its rows. Showing the map info adds that group's height and 4; folding the whole group leaves
  // 16.
  const int folded = 28 + f.WrxPlayableCheck->height() + f.WrxAttachCheck->height() + f.WrxCompactCheck->height() +
                     f.WrxTextInfoCheck->height() + f.WrxCommentPanel->height();
  Click(f.WrxTextInfoCheck);
  EXPECT_FALSE(f.WrxMapInfoGroup->isHidden());
  EXPECT_EQ(f.WrxOptionsGroup->height(), folded + f.WrxMapInfoGroup->height() + 4);
  EXPECT_EQ(f.WrxOptionsToggleButton->text(), "^");
  Click(f.WrxOptionsToggleButton);
  EXPECT_EQ(f.WrxOptionsGroup->height(), 16);
  EXPECT_EQ(f.WrxOptionsToggleButton->text(), "V");
  // The group is folded to 16 here. Unticking the text info opens it again, so the height expected
  // is the one without the map info and not 16.
  Click(f.WrxTextInfoCheck);
  EXPECT_TRUE(f.WrxMapInfoGroup->isHidden());
  EXPECT_EQ(f.WrxOptionsGroup->height(), folded);
}

}  // namespace
