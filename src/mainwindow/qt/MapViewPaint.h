#pragma once
// Drawing a cached 8-bit map picture into a box.
#include <QBrush>
#include <QSize>

#include "platform/Bitmap.h"

class QPainter;

// Draws the part of picture (8-bit, with its palette) that falls into a box
// of size box when the picture's top-left corner is at (x, y), and fills the
// rest of the box with background. Only that part of the picture's pixels is
// read, in place: the picture is never copied or converted whole. Without a
// picture the whole box is filled.
void DrawMapView(QPainter& painter, const TBitmap8* picture, QSize box, int x, int y, const QBrush& background);

