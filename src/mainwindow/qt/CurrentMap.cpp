#include "mainwindow/qt/CurrentMap.h"

#include <QAbstractButton>

bool CurMapLoaded() { return Globals.CurMap && Globals.CurMap->Loaded; }

void DropMapViews(TMainForm& form) {
  Globals.MapViewBitmap.reset();
  Globals.SpriteSheetCache.reset();
  form.PassOverlay.reset();
}

void ReplaceCurMap(TMainForm& form, PKvoMap map, uint8_t source) {
  DropMapViews(form);
  Globals.CurMap = std::move(map);
  form.MapSource = source;
}

PKvoMap GameMapOfCurWRX(std::string* failure) {
  if (failure) failure->clear();
  TWRXMap* root = Globals.CurWRX.get();
  if (!root || root->Children.empty() || !root->Children.front()) return nullptr;
  std::string why;
  PKvoMap map = BuildKvoMap(*root->Children.front(), false, &why);
  if (!map) {
    if (failure) *failure = why;
    return nullptr;
  }
  if (map->FileName.empty()) map->FileName = root->FileName;
  return map;
}

void ShowFailures(TMainForm& form, const std::vector<std::string>& failures) {
  std::string text;
  for (const std::string& f : failures)
    if (!f.empty()) text += (text.empty() ? "" : "\n") + f;
  if (!text.empty() && form.Messages) form.Messages->ShowMessage(text);
}

TWaitCaption::TWaitCaption(QAbstractButton* button) : keep_(button) {
  if (!button) return;
  button->setText("Wait...");
  button->repaint();
}
