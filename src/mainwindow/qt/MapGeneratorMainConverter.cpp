// The map converter and the WRX attachments: its commands, the direct
// blocks of its controls and the attachment comment.
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTreeWidget>
#include <algorithm>

#include "mainwindow/Converter.h"
#include "mainwindow/EditNumber.h"
#include "mainwindow/qt/AddColoredText.h"
#include "mainwindow/qt/CurrentMap.h"
#include "mainwindow/qt/DockLayout.h"
#include "mainwindow/qt/ListMirrors.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "mapmodel/QWRXMapLists.h"
#include "platform/FileUtils.h"
#include "platform/Interfaces.h"
#include "platform/Messages.h"
#include "platform/qt/BitmapImage.h"
#include "platform/qt/PaintBox.h"

namespace {

constexpr int32_t kHeadingColour = 0x4C4C00;  // red 76, green 76, blue 0
// Read in the order the heading colour gives, red in the high byte: red 0, green 0, blue 255.
constexpr int32_t kTextColour = 0x0000FF;
// The command classes that handlers outside the runners pass to MayRun: AttachCommentChar asks for
// a change of CurWRX, PaintConvPreviewBox for a read of CurMap.
constexpr TCommandClass kEditsWRX{false, kCurWRX, 0};
constexpr TCommandClass kReadsMap{false, 0, kCurMap};

std::string Text(const QLineEdit* edit) { return edit ? edit->text().toStdString() : std::string(); }
// A missing control is skipped. Setting the tick works on a disabled control too, so a mode can be
// cleared in the same call that makes it unavailable.
void SetEnabledTicked(QAbstractButton* box, bool enabled, bool ticked) {
  if (!box) return;
  box->setEnabled(enabled);
  box->setChecked(ticked);
}
void SetShown(QWidget* w, bool shown) {
  if (w) w->setVisible(shown);
}

// The check box of each output of the custom format, in output order.
constexpr QCheckBox* TMainForm::*kOutputBoxes[kCustomOutputs] = {
    &TMainForm::HeaderDatCheck,  &TMainForm::MinimapDatCheck, &TMainForm::MinimapBmpCheck, &TMainForm::MinimapPngCheck,
    &TMainForm::CellsDatCheck,   &TMainForm::PassDatCheck,    &TMainForm::SpritesDatCheck, &TMainForm::SpritesBmpCheck,
    &TMainForm::SpritesPngCheck, &TMainForm::CfgCheck,        &TMainForm::CellsTxtCheck,   &TMainForm::MapBmpCheck,
    &TMainForm::MapPngCheck,     &TMainForm::MapJpegCheck,    &TMainForm::MoveMapsCheck,   &TMainForm::PalettePalCheck,
};

// The boxes CheksForVRD ticks.
constexpr QCheckBox* TMainForm::*kVrdBoxes[] = {&TMainForm::CfgCheck, &TMainForm::PassDatCheck,
                                               &TMainForm::CellsDatCheck, &TMainForm::SpritesBmpCheck,
                                               &TMainForm::MinimapBmpCheck};

// Collects the suffixes through pairs of member pointers. A missing edit leaves the default of
// TOutputSuffixes in place, while an edit that exists but is empty does replace it.
TOutputSuffixes SuffixesOf(const TMainForm& f) {
  TOutputSuffixes s;
  const std::pair<std::string TOutputSuffixes::*, QLineEdit* TMainForm::*> edits[] = {
      {&TOutputSuffixes::Header, &TMainForm::HeaderSuffixEdit},   {&TOutputSuffixes::Minimap, &TMainForm::MinimapSuffixEdit},
      {&TOutputSuffixes::Cells, &TMainForm::CellsSuffixEdit},     {&TOutputSuffixes::Pass, &TMainForm::PassSuffixEdit},
      {&TOutputSuffixes::Sprites, &TMainForm::SpritesSuffixEdit}, {&TOutputSuffixes::Palette, &TMainForm::PaletteSuffixEdit}};
  for (const auto& [suffix, edit] : edits)
    if (f.*edit) s.*suffix = Text(f.*edit);
  return s;
}

// The name edit of each output name.
constexpr std::pair<std::string TOutputNames::*, QLineEdit* TMainForm::*> kNameEdits[] = {
    {&TOutputNames::Header, &TMainForm::HeaderNameEdit},   {&TOutputNames::Minimap, &TMainForm::MinimapNameEdit},
    {&TOutputNames::Cells, &TMainForm::CellsNameEdit},     {&TOutputNames::Pass, &TMainForm::PassNameEdit},
    {&TOutputNames::Sprites, &TMainForm::SpritesNameEdit}, {&TOutputNames::Cfg, &TMainForm::CfgNameEdit},
    {&TOutputNames::Palette, &TMainForm::PaletteNameEdit}};

// Gathers what both converters need from the page. It is not a pure read: with the move output
// ticked it may also rewrite the text of MoveMapsDirEdit. Missing bars leave the defaults of
// TConvertSettings.
TConvertSettings SettingsOf(TMainForm& f) {
  TConvertSettings s;
  for (int out = 0; out < kCustomOutputs; ++out) s.Write[out] = IsTicked(f.*kOutputBoxes[out]);
  for (const auto& [name, edit] : kNameEdits) s.Names.*name = Text(f.*edit);
  s.SpritesGrid = IsTicked(f.SpritesGridCheck);
  s.SpritesPerRow = EditNumber(Text(f.SpritesGridWidthEdit), "0");
  if (f.MapPictureStepBar) s.MapPictureStepBar = f.MapPictureStepBar->value();
  if (f.MapJpegQualityBar) s.JpegQuality = f.MapJpegQualityBar->value();
  if (s.Write[kMoveMap] && f.MoveMapsDirEdit) {
    const QString typed = f.MoveMapsDirEdit->text();
    // The separator is written back into the edit before the folder is read from it, so "C:\Maps"
    // is both shown and used as "C:\Maps\". A second call finds the separator there and adds none.
    if (!typed.endsWith('\\') && !typed.endsWith('/')) f.MoveMapsDirEdit->setText(typed + '\\');
    s.MoveFolder = MoveFolderName(Text(f.MoveMapsDirEdit));
  }
  return s;
}

// Takes the part from the last dot on, so "Isle.V2.WRL" gives ".wrl"; a name without a dot gives
// "". The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// of non-ASCII names can be as plain char.
std::string LowerExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Resets the format choice after every load: the custom format is ticked, the other two are
// cleared, and the WRX one can be chosen only while a WRX file is loaded.
void SetConvertModes(TMainForm& f, bool wrx) {
  SetEnabledTicked(f.ConvWrxCustomCheck, wrx, false);
  SetEnabledTicked(f.ConvCustomCheck, true, true);
  SetEnabledTicked(f.ConvVrdCheck, true, false);
}

// Hides what belongs to a WRX file, since an earlier OpenWrx may have left those groups and the
// info box showing.
void ShowGameMapLoaded(TMainForm& f) {
  SetConvertModes(f, false);
  SetShown(f.AttachedFilesGroup, false);
  SetShown(f.WrxExtractGroup, false);
  SetShown(f.WrxInfoBox, false);
}

// The name, description and comment of the loaded WRX file, each that is
// not empty under its heading; the box shows only when one was written.
void FillWrxInfoBox(TMainForm& f) {
  QTextBrowser* box = f.WrxInfoBox;
  if (!box) return;
  // The box takes the window colour of the group so that it blends in with it; without the group
  // it uses its own base colour.
  const QColor background = f.CustomFormatGroup ? f.CustomFormatGroup->palette().window().color()
                                                : box->palette().base().color();
  // QColor::rgb() carries the alpha in its top byte. The mask drops it, so 0xFFF0F0F0 becomes
  // 0xF0F0F0, the plain colour form used for the text colours above.
  ClearColoredText(box, static_cast<int32_t>(background.rgb() & 0xFFFFFF));
  const TWRXMap& root = *Globals.CurWRX;
  // Name and description come from the first map of the file. With no child, a null child or a
  // child without map data the pointer is null, and both parts count as empty.
  const TWRXMapData* first = root.Children.empty() || !root.Children.front() ? nullptr
                                                                             : root.Children.front()->MapData.get();
  const std::pair<const char*, std::string> parts[] = {{"Mapname:", first ? first->Name : ""},
                                                       {"Map description:", first ? first->Description : ""},
                                                       {"Mapcomments:", root.Comment}};
  bool written = false;
  for (const auto& [heading, text] : parts) {
    if (text.empty()) continue;
    AddColoredText(f, std::string(heading) + "\r\n", kHeadingColour, true, box);
    AddColoredText(f, text + "\r\n", kTextColour, false, box);
    written = true;
  }
  ShowColoredTextFromStart(box);
  SetShown(box, written);
}

// Needs Globals.CurWRX to be set, as does FillWrxInfoBox at its end; OpenWrx stores the new node
// before it calls this.
void ShowWrxLoaded(TMainForm& f) {
  SetConvertModes(f, true);
  const TWRXMap& root = *Globals.CurWRX;
  // Hidden first, so that the attachments of the previously opened file do not stay in view when
  // this one has none. It is shown again only if FillAttachmentList returns 0 or more.
  SetShown(f.AttachedFilesGroup, false);
  if (!root.Attachments.empty()) {
    TItemList items;
    const int32_t last = FillAttachmentList(root, items, false);
    ShowItems(f.AttachedFilesList, items);
    SetShown(f.AttachedFilesGroup, last >= 0);
  }
  TItemList maps;
  FillMapList(root, maps);
  ShowItems(f.WrxMapList, maps);
  SetShown(f.WrxExtractGroup, true);
  FillWrxInfoBox(f);
}

// Reads the game map name of MapListDir into a fresh map: only a map read
// whole replaces CurMap; else the reader's message, and nothing changes.
void OpenGameMap(TMainForm& f, const std::string& name) {
  PKvoMap fresh = NewKvoMap();
  const std::string failure = LoadWRL(*fresh, Globals.MapListDir, name);
  if (!failure.empty()) {
    ShowFailures(f, {failure});
    return;
  }
  ReplaceCurMap(f, std::move(fresh), 0);
  // The sprite generator is renewed only after the map was replaced, because its palette is taken
  // from the new CurMap. By then fresh has been moved from and must not be read.
  Globals.SpriteGenerator = NewSpriteGenerator();
  GeneratorTakesMapPalette(*Globals.CurMap, Globals.SpriteGenerator.get());
  ShowGameMapLoaded(f);
}

// Reads the WRX file name of MapListDir into a fresh node: only a file that
// opens replaces CurWRX and CurMap; a map that cannot be a game map leaves
// CurMap absent (not loaded) and says why. A file that ends before its end
// block opens as far as it goes, and the same message says so.
void OpenWrx(TMainForm& f, const std::string& name) {
  PWRXMap fresh = NewWRXMap();
  // Collects the messages of a load that still succeeded, so that they appear together with the
  // result of building the game map, after the page has been filled.
  TRecordedMessages notes;
  const std::string failure = LoadWRX(*fresh, Globals.MapListDir, name, &notes);
  if (!failure.empty()) {
    ShowFailures(f, {failure});
    return;
  }
  // CurWRX must hold the new node before the next call, which builds CurMap from it.
  Globals.CurWRX = std::move(fresh);
  notes.Messages.push_back(ReplaceCurMapFromCurWRX(f));
  ShowWrxLoaded(f);
  ShowFailures(f, notes.Messages);
}

// In a tree widget the current item can remain current without being selected, so both are tested.
// The result is "" when no file is selected, and CmdDelCurMap then deletes nothing.
std::string SelectedFile(const TMainForm& f) {
  const QTreeWidgetItem* item = f.MapListView ? f.MapListView->currentItem() : nullptr;
  return item && item->isSelected() ? item->text(0).toStdString() : std::string();
}

// Without a CurWRX the empty list is still shown, which clears rows left from before.
void ShowAttachableFiles(TMainForm& f) {
  TItemList items;
  if (Globals.CurWRX) FillAttachmentList(*Globals.CurWRX, items, true);
  ShowItems(f.WrxAttachList, items);
}

// Creates an empty node on first use, so files can be attached before any WRX file is opened.
// WriteWrxMap later copies the attachment list of this node into the compiled map.
TWRXMap& CurWRX() {
  if (!Globals.CurWRX) Globals.CurWRX = NewWRXMap();
  return *Globals.CurWRX;
}

}  // namespace

void ApplyOutputNames(TMainForm& f, const std::string& item) {
  if (f.ConvPreviewGroup) f.ConvPreviewGroup->setTitle(QString::fromUtf8("Карта ") + QString::fromStdString(item));
  // The suffixes are read from their edits at each call, and the resulting names overwrite
  // whatever was typed into the name edits.
  const TOutputNames names = OutputNames(item, SuffixesOf(f));
  for (const auto& [name, edit] : kNameEdits)
    if (f.*edit) (f.*edit)->setText(QString::fromStdString(names.*name));
}

void CmdShowTextWRX(TMainForm& f) {
  SetShown(f.WrxMapInfoGroup, IsTicked(f.WrxTextInfoCheck));
  // "V" marks the group as folded. The click that follows therefore reaches the unfolding branch
  // of CmdMaximizeWRXopts, which works out the height anew with the info group counted or not.
  if (f.WrxOptionsToggleButton) f.WrxOptionsToggleButton->setText("V");
}

bool CmdExtractKVOmap(TMainForm& f) {
  if (!Globals.CurWRX) return false;
  // The dialog state is shared by the commands of the window, so each field this dialog depends on
  // is set here.
  TFileDialogState& dialog = f.FileDialogState;
  dialog.Filter = "KVO maps (*.wrl)|*.wrl";
  dialog.Folder = Globals.StartDir;
  dialog.FileName = "WRL" + Globals.CurWRX->FileName;
  dialog.SaveMode = true;
  const std::string chosen = ExecuteFileDialog(f);
  // Put back before any return, even after a cancelled dialog: CmdAttachFile opens the same dialog
  // without setting the mode and would otherwise get a save dialog.
  dialog.SaveMode = false;
  if (chosen.empty()) return false;
  TWRXMap* node = SelectedMap(*Globals.CurWRX, ItemsOf(f.WrxMapList));
  // Three outcomes share this text: the reason BuildKvoMap gives, the result of SaveWRL ("" on
  // success), or the general message when there is no map and no reason. The node points into
  // CurWRX and is not owned here.
  std::string failure;
  PKvoMap map = node ? BuildKvoMap(*node, false, &failure) : nullptr;
  if (map)
    failure = SaveWRL(*map, ExtractFilePath(chosen), NameStem(ExtractFileName(chosen)), nullptr, false);
  else if (failure.empty())
    failure = Msg(TMsg::NoGameMapOf, {Globals.CurWRX->FileName});
  ShowFailures(f, {failure});
  // Also true after a failed save; false is kept for no CurWRX or a cancelled dialog, where the
  // folder list needs no refresh.
  return true;
}

void CmdMaximizeWRXopts(TMainForm& f) {
  QPushButton* toggle = f.WrxOptionsToggleButton;
  if (!toggle || !f.WrxOptionsGroup) return;
  // The caption of the button is the state: "^" means unfolded, so this click folds the group to
  // its 16 pixel caption.
  if (toggle->text() == "^") {
    SetControlHeight(f.WrxOptionsGroup, 16);
    toggle->setText("V");
    return;
  }
  auto h = [](const QWidget* w) { return w ? w->height() : 0; };
  // The height is the sum of the rows, plus each optional group whose box is ticked. With five
  // rows of 20 it is 28 + 100 = 128; a ticked attachment group of height 111 adds 111 + 4, giving
  // 243. Missing controls count as 0.
  int height = 28 + h(f.WrxPlayableCheck) + h(f.WrxAttachCheck) + h(f.WrxCompactCheck) + h(f.WrxTextInfoCheck) +
               h(f.WrxCommentPanel);
  if (IsTicked(f.WrxAttachCheck)) height += h(f.WrxAttachGroup) + 4;
  if (IsTicked(f.WrxTextInfoCheck)) height += h(f.WrxMapInfoGroup) + 4;
  SetControlHeight(f.WrxOptionsGroup, height);
  toggle->setText("^");
}

void CmdExtractFile(TMainForm& f) {
  if (!Globals.CurWRX) return;
  // The selection is copied once before the dialog opens, so the suggested name and the extracted
  // attachment come from the same rows.
  const TItemList selected = ItemsOf(f.AttachedFilesList);
  const std::string path = AttachmentPath(*Globals.CurWRX, selected, nullptr);
  if (path.empty()) return;
  TFileDialogState& dialog = f.FileDialogState;
  dialog.FileName = ExtractFileName(path);
  dialog.Folder = Globals.StartDir;
  dialog.SaveMode = true;
  dialog.Filter = "Any file *.*|*.*";
  const std::string chosen = ExecuteFileDialog(f);
  dialog.SaveMode = false;
  if (chosen.empty()) return;
  const TExtractResult extracted = ExtractAttachment(*Globals.CurWRX, selected, chosen);
  if (extracted.Status != TExtractStatus::Extracted) ShowFailures(f, {extracted.Message});
}

void CmdDelCurMap(TMainForm& f) {
  const std::string name = SelectedFile(f);
  if (name.empty()) return;
  std::vector<std::string> failures;
  // One map can own several files, so the whole folder is listed and MapFilesToDelete picks those
  // that go with the name. A file that cannot be deleted is noted and the loop goes on with the
  // rest.
  for (const std::string& file : MapFilesToDelete(ListFiles(Globals.MapListDir, "*"), name))
    if (!DeleteFileIfExists(Globals.MapListDir + file)) failures.push_back(Msg(TMsg::CannotDeleteFile, {Globals.MapListDir + file}));
  ShowFailures(f, failures);
}

void CmdPm2(TMainForm& f) {
  if (!f.FilePopup || f.FilePopup->actions().isEmpty()) return;
  QAction* remove = f.FilePopup->actions().front();
  const std::string name = SelectedFile(f);
  remove->setEnabled(!name.empty());
  static const char* const kPrefix[3] = {"Delete file: ", "Удалить файл: ", ""};
  // The index is clamped to the last entry, so a Lang of 2 or more uses entry 2 and the array is
  // never read past its end.
  remove->setText(QString::fromUtf8(kPrefix[std::min<int>(Globals.Lang, 2)]) + QString::fromStdString(name));
}

// The height set here is what CmdMaximizeWRXopts adds while the box is ticked, so it must be set
// before the click that follows. The "V" makes that click unfold the group again.
void CmdShowAttachFileOptions(TMainForm& f) {
  if (IsTicked(f.WrxAttachCheck)) {
    SetShown(f.WrxAttachGroup, true);
    SetControlHeight(f.WrxAttachGroup, 111);
    ShowAttachableFiles(f);
  } else {
    SetShown(f.WrxAttachGroup, false);
    SetControlHeight(f.WrxAttachGroup, 0);
  }
  if (f.WrxOptionsToggleButton) f.WrxOptionsToggleButton->setText("V");
}

void CmdAttachFile(TMainForm& f) {
  f.FileDialogState.Filter = "Any file *.*|*.*";
  const std::string chosen = ExecuteFileDialog(f);
  if (chosen.empty()) return;
  TAttFList entry;
  // Only the path is recorded at this point; the contents of the file are not read here.
  entry.FileName = chosen;
  CurWRX().Attachments.push_back(std::move(entry));
  ShowAttachableFiles(f);
}

void CmdRemoveFileFromAttach(TMainForm& f) {
  // The rows of the list tell which attachment goes; the list is then filled again from the node
  // so that both agree.
  RemoveAttachment(CurWRX(), ItemsOf(f.WrxAttachList));
  ShowAttachableFiles(f);
}

void CmdCheksForVRD(TMainForm& f) {
  for (QCheckBox* TMainForm::*box : kVrdBoxes)
    if (f.*box) (f.*box)->setChecked(true);
}

// Both formats can be ticked and are then written one after the other. Their failures are gathered
// and shown once at the end, when the wait captions are gone from the button.
void ConvertButtonClick(TMainForm& f) {
  std::vector<std::string> failures;
  if (IsTicked(f.ConvCustomCheck) && CurMapLoaded()) {
    TWaitCaption wait(f.ConvertButton);
    // The writer asks about an existing target through MayReplace, where a dismissed question
    // counts as No.
    failures = WriteCustomFormat(*Globals.CurMap, SettingsOf(f), Globals.MapListDir,
                                 [&f](const std::string& target) { return MayReplace(f, target); });
  }
  if (IsTicked(f.ConvVrdCheck) && CurMapLoaded()) {
    TWaitCaption wait(f.ConvertButton);
    for (std::string& failure : WriteVrdFileSet(*Globals.CurMap, SettingsOf(f), Globals.MapListDir))
      failures.push_back(std::move(failure));
  }
  ShowFailures(f, failures);
}

bool MapDirBrowseButtonClick(TMainForm& f) {
  if (!f.FolderDialog) return false;
  const std::string folder = f.FolderDialog->ChooseFolder(Globals.MapListDir);
  if (folder.empty()) return false;
  // Paths are built by plain concatenation, as in CmdDelCurMap, so the folder must end with a
  // separator: "C:\Maps\" + "a.wrl".
  Globals.MapListDir = IncludeTrailingSeparator(folder);
  if (f.MapDirPathPanel) f.MapDirPathPanel->SetText(QString::fromStdString(Globals.MapListDir));
  return true;
}

void MapDirPathPanelClick(TMainForm& f) {
  QTreeWidget* list = f.MapListView;
  if (!list) return;
  list->clear();
  // The heading is set up once. Later refreshes find it in place and leave the column width alone,
  // including a width the user has dragged.
  if (list->headerItem()->text(0) != QString::fromUtf8("Файл")) {
    list->setHeaderLabels({QString::fromUtf8("Файл")});
    list->setColumnWidth(0, list->viewport()->width());
  }
  if (!f.FolderListing) f.FolderListing = std::make_unique<TFolderListing>();
  // FolderListing keeps the same names in the same order as the rows. The tree owns the items made
  // below, and the clear() above deletes those of the previous listing.
  f.FolderListing->Files = ListFiles(Globals.MapListDir, "*.wrl;*.wrx");
  for (const std::string& file : f.FolderListing->Files)
    new QTreeWidgetItem(list, QStringList{QString::fromStdString(file)});
}

void MapListViewClick(TMainForm& f) {
  const QTreeWidgetItem* item = f.MapListView ? f.MapListView->currentItem() : nullptr;
  if (!item) return;
  // The caption and the output names follow CurMap when it is replaced.
  const std::string name = item->text(0).toStdString();
  const std::string ext = LowerExtension(name);
  if (ext == ".wrl" || ext == ".wrx") {
    // The extension only admits the file; the probe picks the reader. A ".wrx" name that probes as
    // 0 is opened as a game map, and a ".wrl" name with another result goes to OpenWrx.
    if (ProbeMapFile(Globals.MapListDir, name) == 0)
      OpenGameMap(f, name);
    else
      OpenWrx(f, name);
  }
  // Asked for after a failed load too; PaintConvPreviewBox then draws whatever CurMap holds.
  if (f.ConvPreviewBox) f.ConvPreviewBox->update();
}

void WrxAttachListClick(TMainForm& f) {
  if (!Globals.CurWRX || !f.WrxAttachCommentEdit) return;
  // Starts empty, so the edit is cleared when no text is found for the selection.
  // AttachCommentChar carries the text the other way, from the edit to the attachment.
  std::string text;
  AttachmentText(*Globals.CurWRX, ItemsOf(f.WrxAttachList), &text);
  f.WrxAttachCommentEdit->setText(QString::fromStdString(text));
}

void PaintConvPreviewBox(TMainForm& f, QPainter& painter) {
  if (!f.ConvPreviewBox) return;
  const QRect box = f.ConvPreviewBox->rect();
  // Paint events can arrive while a long command is changing the map, so CurMap is read only when
  // MayRun admits it. Otherwise, or when there is no minimap, the box is filled with its
  // background.
  if (CurMapLoaded() && MayRun(f, kReadsMap)) {
    // The shared pointer keeps the bitmap alive until the drawing is done; drawImage stretches it
    // to the whole box.
    if (const std::shared_ptr<TBitmap8> minimap = MinimapBitmap(*Globals.CurMap)) {
      painter.drawImage(box, WrapBitmap8(*minimap));
      return;
    }
  }
  painter.fillRect(box, f.ConvPreviewBox->palette().window());
}

// Typing in the attachment comment: the selected attachment's comment. The
// handler is also attached to the WRX name edit, where it does nothing.
void AttachCommentChar(TMainForm& f, QObject* sender) {
  // The tests for null run first, so MayRun is asked only when there is an attachment list to
  // edit.
  if (!sender || sender != f.WrxAttachCommentEdit || !Globals.CurWRX || !MayRun(f, kEditsWRX)) return;
  // Stores the full text of the edit each time, not just the character typed.
  SetAttachmentText(*Globals.CurWRX, ItemsOf(f.WrxAttachList), Text(f.WrxAttachCommentEdit));
}

// Item 0 of FilePopup (the only one with a handler) deletes the selected file.
void FileMenuItem(TMainForm& form, QObject*) { DoCommand(form, "DelCurMap"); }
