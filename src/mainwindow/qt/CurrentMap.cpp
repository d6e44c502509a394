/*
 * Keeps the current map, its source number and its cached pictures in step when a command swaps
 * the map. Both replacing paths drop the cached views first, then store the new object and source,
 * and apply the output names last. Build failures travel back as text, which ShowFailures can join
 * into one message.
 */
#include "mainwindow/qt/CurrentMap.h"

#include <QAbstractButton>

#include "mainwindow/qt/MapGeneratorMainCommands.h"
#include "platform/Messages.h"

bool CurMapLoaded() { return Globals.CurMap && Globals.CurMap->Loaded; }

void DropMapViews(TMainForm& form) {
  Globals.MapViewBitmap.reset();
  Globals.SpriteSheetCache.reset();
  form.PassOverlay.reset();
}

void ReplaceCurMap(TMainForm& form, PKvoMap map, uint8_t source, const std::string& name) {
  DropMapViews(form);
  // Worked out before the move below, which empties map.
  const std::string shown = name.empty() && map ? map->FileName : name;
  Globals.CurMap = std::move(map);
  form.MapSource = source;
  ApplyOutputNames(form, shown);
}

std::string ReplaceCurMapFromCurWRX(TMainForm& form) {
  TWRXMap* root = Globals.CurWRX.get();
  std::string why;
  PKvoMap map;
  if (root && !root->Children.empty() && root->Children.front()) {
    map = BuildKvoMap(*root->Children.front(), false, &why);
    if (!map && why.empty()) why = Msg(TMsg::NoGameMapOf, {root->FileName});
  }
  // A non-null map implies a non-null root, since only the branch above builds one.
  if (map && map->FileName.empty()) map->FileName = root->FileName;
  ReplaceCurMap(form, map ? std::move(map) : NewKvoMap(), 2, root ? root->FileName : "");
  return why;
}

void ReplaceCurMapByWRX(TMainForm& form, PWRXMap node, const std::string& fileName) {
  DropMapViews(form);
  Globals.CurWRX = std::move(node);
  if (Globals.CurMap) Globals.CurMap->Loaded = 0;
  form.MapSource = 2;
  ApplyOutputNames(form, fileName);
}

void ShowFailures(TMainForm& form, const std::vector<std::string>& failures) {
  std::string text;
  for (const std::string& f : failures)
    if (!f.empty()) text += (text.empty() ? "" : "\n") + f;
  if (!text.empty() && form.Messages) form.Messages->ShowMessage(text);
}

TWaitCaption::TWaitCaption(QAbstractButton* button) : keep_(button) {
  if (!button) return;
  // keep_ is constructed before this body runs, so it recorded the old caption first.
  button->setText("Wait...");
  button->repaint();
}
