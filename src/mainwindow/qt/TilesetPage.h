#pragma once
// The boxes and lists of kelvane's tileset page as its tools leave them:
// the paint rows of its six paint boxes, the sizes of the boxes that follow
// their pictures, the still pictures of the boxes the tools draw once, and
// the helpers the tools of the page share.
//
// Paint only draws what exists (it may make the cached sprite sheet and
// tileset view, as the paint handler is meant to); sizes, the visibility of
// ShowSpritesCheck and the messages of a refused view come from
// UpdateTilesetPageBoxes, which the tools call after every change and which
// a paint that finds a box out of step asks for through a queued call.
#include <QImage>
#include <string>

#include "mainwindow/qt/MapGeneratorMain.h"

class QPainter;
class QTreeWidget;
class QAbstractButton;

// ---- paint ----

// The paint row of SpriteEditBox, PictureBox, MaketBox, MapSpritesBox,
// ObstacleEditBox or TilesetSpritesBox, and MixPreviewBox's still picture;
// false (nothing painted) for any other box. Reads of a shared object that a running long command changes
// are skipped: the box is filled.
bool PaintTilesetPageBox(TMainForm& form, QObject* box, QPainter& painter);

// Brings the boxes in step with what they show: ShowSpritesCheck shown only
// for a map of more than 1000 sprites; MapSpritesBox as high as the sprite
// sheet + 2; TilesetSpritesBox the size of the current tileset's view + 2
// (a refused view's message is shown); ObstacleEditBox the size of the
// temporary obstacle's picture + 2. Each box is repainted.
void UpdateTilesetPageBoxes(TMainForm& form);
// The same, once, after the events being handled now.
void QueueTilesetPageBoxes(TMainForm& form);

// ---- still pictures ----

// The picture as an indexed image (copied), and a 24-bit picture.
QImage PictureImage(const TBitmap8& picture);
QImage PictureImage(const TBitmapRGB& picture);
// box keeps a copy of picture and shows it at (0, 0), the rest filled;
// null: the box is filled. A box without a paint handler gets one that
// draws it (PaintTilesetPageBox draws it for MixPreviewBox too).
void ShowStillPicture(TPaintBox* box, const TBitmap8* picture);
// The picture a box shows through ShowStillPicture (null when none).
QImage StillPictureOf(const TPaintBox* box);

// ---- shared by the page's tools ----

// The collection's current tileset, or null.
TTileset* CurrentTileset();
// CurMap exists and is Loaded.
bool MapIsLoaded();
// Shows text in a message box; nothing for "".
void TellUser(TMainForm& form, const std::string& text);
// A button or check box is checked.
bool IsTicked(const QAbstractButton* control);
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
