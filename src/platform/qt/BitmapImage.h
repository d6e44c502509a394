#pragma once
// The core's pictures as Qt images that share their pixels: valid only while
// the picture lives and keeps its size.
#include <QImage>
#include <QList>

#include "platform/Bitmap.h"

// A palette as Qt colours.
QList<QRgb> ColourTableOf(const TPalette& palette);
// An 8-bit picture with its palette as the colour table.
QImage WrapBitmap8(const TBitmap8& bmp);
// A picture of 0x00RRGGBB words.
QImage WrapBitmapRGB(const TBitmapRGB& bmp);
