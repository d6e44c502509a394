#pragma once
// The boxes and lists of kelvane's tileset page as its tools leave them:
// the paint rows of its paint boxes, the pictures they show and the sizes
// that follow them, the still pictures of the boxes the tools draw once,
// and the helpers the tools of the page share.
//
// Paint only draws what the tools made; the pictures, the sizes, the
// visibility of ShowSpritesCheck and the messages of a refused view come
// from UpdateTilesetPageBoxes, which the tools call after every change and
// which a paint that finds a box out of step asks for through a queued call.
#include <QImage>
#include <string>

#include "mainwindow/qt/MapGeneratorMain.h"

class QPainter;
class QTreeWidget;
class QAbstractButton;

// ---- paint ----

// The paint row of SpriteEditBox, PictureBox, MapSpritesBox,
// ObstacleEditBox or TilesetSpritesBox, and MixPreviewBox's still picture
// (PaintTilesetPageBox of the routing calls it); false (nothing painted)
// for any other box. It draws what the page's tools made and builds
// nothing; reads of a shared object that a running long command changes
// are skipped (the box is filled).
bool DrawTilesetPageBox(TMainForm& form, QObject* box, QPainter& painter);

// Makes what the boxes show and brings them in step with it:
// ShowSpritesCheck shown only for a map of more than 1000 sprites; the
// sprite sheet made when it is not the current map's, MapSpritesBox as
// high as it + 2; the current tileset's view made when dropped (a refused
// view's message is shown), TilesetSpritesBox its size + 2; the temporary
// obstacle's picture made, ObstacleEditBox its size + 2. Each box is
// repainted.
void UpdateTilesetPageBoxes(TMainForm& form);
// The same, once, after the events being handled now.
void QueueTilesetPageBoxes(TMainForm& form);

// ---- still pictures ----

// box keeps a copy of picture and shows it at (0, 0), the rest filled;
// null: the box is filled. A box without a paint handler gets one that
// draws it (DrawTilesetPageBox draws it for MixPreviewBox too).
void ShowStillPicture(TPaintBox* box, const TBitmap8* picture);
// The picture a box shows through ShowStillPicture (null when none).
QImage StillPictureOf(const TPaintBox* box);

// ---- shared by the page's tools ----

// The collection's current tileset, or null.
TTileset* CurrentTileset();
// A mouse event with exactly that button held and no modifier key.
bool LeftButtonOnly(const TMouseArgs& args);
bool RightButtonOnly(const TMouseArgs& args);
// The text of an edit (UTF-8); "" for null.
std::string EditText(const QLineEdit* edit);
// A list view's rows (first column only) and selected row (-1 none).
TTextTable TextTableOf(const QTreeWidget* view);
// FillTilesetList into view.
void ShowTilesetList(QTreeWidget* view, bool withFiles);
// A new empty tileset, current, in the program folder's "NewTileset.res",
// with the map's palette (all zero without a loaded map); TilesetList shows
// it. Null without a collection.
TTileset* AddEmptyTileset(TMainForm& form);
