#pragma once
// The current map of kelvane's window and the pictures the views cache of
// it, for the commands that replace or change it: the converter, the map
// viewer, photo maps and the optimisation.
#include <string>
#include <vector>

#include "mainwindow/qt/ControlCaptions.h"
#include "mainwindow/qt/MapGeneratorMain.h"

class QAbstractButton;

// CurMap exists and is Loaded.
bool CurMapLoaded();

// Drops what the views cached of CurMap: the map view's bitmap, the pass
// overlay and the sprite sheet. Whenever CurMap is replaced or its sprites
// change.
void DropMapViews(TMainForm& form);

// CurMap := map, which came from source (0 a game map, 2 from CurWRX); the
// views of the old one are dropped, and the converter's caption and output
// names follow the new map: name, or the map's FileName when name is empty.
void ReplaceCurMap(TMainForm& form, PKvoMap map, uint8_t source, const std::string& name = "");

// CurMap := the game map of the first map of CurWRX (source 2), named after
// the WRX file so that previews, optimisation and the move find their file;
// an empty map that is not loaded when CurWRX has no map or its map cannot
// be a game map. Returns why it cannot be one ("" when there is simply none;
// a map without cells or palette, as a cut file leaves it, is named).
// The converter's names follow the WRX file either way.
std::string ReplaceCurMapFromCurWRX(TMainForm& form);

// CurWRX := node, written as fileName, which holds the map in memory from
// now on: CurMap stays but is no longer Loaded (the map viewer builds it
// from CurWRX when shown), MapSource 2, the views are dropped and the
// converter's names follow fileName.
void ReplaceCurMapByWRX(TMainForm& form, PWRXMap node, const std::string& fileName);

// The failures of one click in one message (empty texts are none);
// nothing when there are none.
void ShowFailures(TMainForm& form, const std::vector<std::string>& failures);

// The map's Busy flag is held at 1 while the scope lives, so that no view
// renders it meanwhile.
class TMapBusy {
 public:
  explicit TMapBusy(TKvoMap& map) : map_(map), before_(map.Busy) { map_.Busy = 1; }
  ~TMapBusy() { map_.Busy = before_; }
  TMapBusy(const TMapBusy&) = delete;
  TMapBusy& operator=(const TMapBusy&) = delete;

 private:
  TKvoMap& map_;
  uint8_t before_;
};

// A button shows "Wait..." while the scope lives (repainted at once, no
// event processed) and gets its caption back at the end.
class TWaitCaption {
 public:
  explicit TWaitCaption(QAbstractButton* button);

 private:
  TProgressCaption keep_;
};
