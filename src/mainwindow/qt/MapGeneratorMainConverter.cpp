// The map converter and the WRX attachments: its commands, the direct
// blocks of its controls and the attachment comment.
// Not built yet: each body says so (NotBuiltYet), handlers of page-show,
// paint, mouse, scroll, key and timer events stay silent.
#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "platform/qt/PaintBox.h"

void CmdShowTextWRX(TMainForm& form) { NotBuiltYet(form, "ShowTextWRX"); }
bool CmdExtractKVOmap(TMainForm& form) {
  NotBuiltYet(form, "ExtractKVOmap");
  return false;
}
void CmdMaximizeWRXopts(TMainForm& form) { NotBuiltYet(form, "MaximizeWRXopts"); }
void CmdExtractFile(TMainForm& form) { NotBuiltYet(form, "ExtractFile"); }
void CmdDelCurMap(TMainForm& form) { NotBuiltYet(form, "DelCurMap"); }
void CmdPm2(TMainForm& form) { NotBuiltYet(form, "Pm2"); }
void CmdShowAttachFileOptions(TMainForm& form) { NotBuiltYet(form, "ShowAttachFileOptions"); }
void CmdAttachFile(TMainForm& form) { NotBuiltYet(form, "AttachFile"); }
void CmdRemoveFileFromAttach(TMainForm& form) { NotBuiltYet(form, "RemoveFileFromAttach"); }
void CmdCheksForVRD(TMainForm& form) { NotBuiltYet(form, "CheksForVRD"); }
void ConvertButtonClick(TMainForm& form) { NotBuiltYet(form, "ConvertButton"); }
bool MapDirBrowseButtonClick(TMainForm& form) {
  NotBuiltYet(form, "MapDirBrowseButton");
  return false;
}
void MapDirPathPanelClick(TMainForm& form) { NotBuiltYet(form, "MapDirPathPanel"); }
void MapListViewClick(TMainForm& form) { NotBuiltYet(form, "MapListView"); }
void WrxAttachListClick(TMainForm& form) { NotBuiltYet(form, "WrxAttachList"); }

void AttachCommentChar(TMainForm&, QObject*) {}
// Item 0 of FilePopup (the only one with a handler) deletes the selected file.
void FileMenuItem(TMainForm& form, QObject*) { DoCommand(form, "DelCurMap"); }

void PaintConvPreviewBox(TMainForm& f, QPainter& painter) { FillPaintBox(f.ConvPreviewBox, painter); }
