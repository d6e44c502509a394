#pragma once
// The core's pictures as Qt images that share their pixels: valid only while
// the picture lives and keeps its size.
#include <QImage>

#include "platform/Bitmap.h"

// An 8-bit picture with its palette as the colour table.
QImage WrapBitmap8(const TBitmap8& bmp);
// A picture of 0x00RRGGBB words.
QImage WrapBitmapRGB(const TBitmapRGB& bmp);
