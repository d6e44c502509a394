// Photo maps, the map optimisation and the comparison of two save games.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "mainwindow/CoarsenSprites.h"
#include "mainwindow/CompareRTables.h"
#include "mainwindow/Converter.h"
#include "mainwindow/PhotoMap.h"
#include "mainwindow/qt/CurrentMap.h"
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "mainwindow/qt/TilesetPage.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"
#include "platform/qt/PaintBox.h"
#include "platform/qt/QtInterfaces.h"

namespace {

constexpr const char* kOpenMapFirst =
    "Сначала откройте карту KVO (вкладка \"Конвертер\")\r\nYou need to open KVO map first (\"Converter\" tab)";

// Null entries are skipped, so callers can list controls without checking that each one exists.
void Enable(std::initializer_list<QWidget*> controls, bool enabled) {
  for (QWidget* c : controls)
    if (c) c->setEnabled(enabled);
}

// A line of the photo log (each line ends with a line break).
void Log(TMainForm& f, const std::string& line) {
  if (!f.PhotoLogMemo) return;
  // insertPlainText writes at the cursor, which a click in the log may have moved, so it goes to
  // the end first to keep the lines in order.
  f.PhotoLogMemo->moveCursor(QTextCursor::End);
  f.PhotoLogMemo->insertPlainText(QString::fromStdString(line) + '\n');
}

// The block size of the coarsening the radios ask for; 0 for none.
int CoarseningBlock(const TMainForm& f) {
  if (IsTicked(f.DecreaseNoneRadio)) return 0;
  if (IsTicked(f.Decrease8Radio)) return 8;
  if (IsTicked(f.Decrease4Radio)) return 4;
  // Reached when none of the three radios above is ticked, so 2 is also the fallback if no radio
  // is ticked at all.
  return 2;
}

// Returns false when the dialog gives no name, leaving both the label and the stored file as they
// were. On success the label shows only the file name, while the file keeps the whole string the
// dialog returned.
bool ChooseSave(TMainForm& f, QLabel* label, const char* caption, std::string& file) {
  f.FileDialogState.Filter = "Hot seat KVO savegames (*.hot)|*.hot";
  f.FileDialogState.SaveMode = false;
  const std::string chosen = ExecuteFileDialog(f);
  if (chosen.empty()) return false;
  if (label) label->setText(QString::fromStdString(caption + ExtractFileName(chosen)));
  file = chosen;
  return true;
}

}  // namespace

bool CmdLoadFile1ToRcomp(TMainForm& f) { return ChooseSave(f, f.CompareSave1Label, "Save #1: ", Globals.CompareFile1); }
bool CmdLoadFile2ToRcomp(TMainForm& f) { return ChooseSave(f, f.CompareSave2Label, "Save #2: ", Globals.CompareFile2); }

void CmdCompareRTables(TMainForm& f) {
  if (!f.CompareResultMemo) return;
  QString memo = QString::fromStdString(CompareRTables(Globals.CompareFile1, Globals.CompareFile2));
  // The report's CR LF pairs become single line feeds before the text goes into the Qt memo.
  f.CompareResultMemo->setPlainText(memo.replace("\r\n", "\n"));
}

void CmdOptimizeMap(TMainForm& f) {
  if (!CurMapLoaded()) {
    TellUser(f, "Map not loaded");
    return;
  }
  if (f.ShowSpritesCheck) f.ShowSpritesCheck->setChecked(false);
  if (f.MapSpritesBox) f.MapSpritesBox->repaint();
  const PKvoMap map = Globals.CurMap;  // the run's own reference
  // Both start buttons stay off during the work, so neither command can be started from them a
  // second time.
  Enable({f.PhotoLoadButton, f.PhotoOptimizeButton}, false);
  CoarsenSprites(*map, CoarseningBlock(f));
  // Cleared before the Stop button is enabled, since a flag left set by an earlier stop would
  // still be there when this run begins.
  Globals.OptimizeAbort = false;
  Enable({f.PhotoStopButton}, true);
  Log(f, "Optimizing map...");
  // Counted after the coarsening, so the later comparison measures the merge alone: 5000 before
  // and 4200 after goes on to saving, while 5000 and 5000 reports no gain, even if the coarsening
  // changed pixels.
  const uint16_t before = map->SpriteCount;
  TOptimizeResult result;
  {
    // The inner block destroys these three objects, in reverse order, before the buttons are
    // switched back and the views dropped.
    TProgressCaption keep(f.PhotoOptimizeButton);
    TQtCaptionProgress progress(f.PhotoOptimizeButton);
    TMapBusy busy(*map);
    result = OptimizeSprites(*map, &progress, f.Messages, &Globals.OptimizeAbort);
  }
  Enable({f.PhotoStopButton}, false);
  Enable({f.PhotoLoadButton, f.PhotoOptimizeButton}, true);
  DropMapViews(f);  // the sprites changed, whatever came of the merge
  if (result != TOptimizeResult::Completed) return;  // stopped: nothing is written
  if (map->SpriteCount == before) {
    Log(f, "Unsucsess. Cannot optimize without losses of quality. :(");
    return;
  }
  const std::string name = NameStem(ExtractFileName(map->FileName));
  int32_t size = 0;
  // A map without a file name skips SaveWRL and takes the message as its failure text; an empty
  // text means the file was written.
  const std::string failure = name.empty() ? Msg(TMsg::MapHasNoFileName)
                                           : SaveWRL(*map, Globals.StartDir, "", nullptr, false, &size);
  if (failure.empty())
    Log(f, "Success. File saved as " + name + ".wrl. File size: " + std::to_string(size) + " bytes");
  else
    Log(f, Msg(TMsg::OptimizedNotSaved, {failure}));
}

void CmdLoadFotoPic(TMainForm& f) {
  // The log is emptied before any check, so cancelling the dialog also clears the previous run's
  // lines.
  if (f.PhotoLogMemo) f.PhotoLogMemo->clear();
  if (!CurMapLoaded()) {
    TellUser(f, kOpenMapFirst);
    return;
  }
  TFileDialogState& dialog = f.FileDialogState;
  dialog.Folder = Globals.StartDir;
  dialog.Filter = "*.bmp 256 color BMP|*.bmp";
  dialog.SaveMode = false;
  const std::string picture = ExecuteFileDialog(f);
  if (picture.empty()) return;
  const PKvoMap shown = Globals.CurMap;  // gives the palette; held for the run
  const TPalette palette = shown->Palette;
  Enable({f.PhotoLoadButton, f.PhotoOptimizeButton}, false);
  TPhotoMapRun run;
  {
    TProgressCaption keep(f.PhotoLoadButton);
    TQtCaptionProgress progress(f.PhotoLoadButton);
    TMapBusy busy(*shown);
    run = MakePhotoMap(picture, palette, Globals.StartDir, &progress, f.Messages,
                       [&f](const std::string& line) { Log(f, line); });
  }
  Enable({f.PhotoLoadButton, f.PhotoOptimizeButton}, true);
  // Without a resulting map the current one stays in place; otherwise ownership of the new map
  // moves out of the run result.
  if (run.Map) ReplaceCurMap(f, std::move(run.Map), 0);
}
