/*
 * Describes the core's pixel buffers to Qt as images, giving a null image when the size is not
 * positive or the buffer is too short for it.
 */
#include "platform/qt/BitmapImage.h"

QList<QRgb> ColourTableOf(const TPalette& palette) {
  QList<QRgb> table(256);
  for (int i = 0; i < 256; ++i) table[i] = qRgb(palette[i].Red, palette[i].Green, palette[i].Blue);
  return table;
}

QImage WrapBitmap8(const TBitmap8& bmp) {
  if (bmp.Width <= 0 || bmp.Height <= 0 || bmp.Pixels.size() < static_cast<size_t>(bmp.Width) * bmp.Height)
    return QImage();
  // The row length is given because rows are unpadded: a width of 5 means 5 bytes, where Qt would
  // otherwise assume 8.
  QImage image(bmp.Pixels.data(), bmp.Width, bmp.Height, bmp.Width, QImage::Format_Indexed8);
  image.setColorTable(ColourTableOf(bmp.Palette));
  return image;
}

QImage WrapBitmapRGB(const TBitmapRGB& bmp) {
  if (bmp.Width <= 0 || bmp.Height <= 0 || bmp.Pixels.size() < static_cast<size_t>(bmp.Width) * bmp.Height)
    return QImage();
  return QImage(reinterpret_cast<const uchar*>(bmp.Pixels.data()), bmp.Width, bmp.Height,
                static_cast<qsizetype>(bmp.Width) * 4, QImage::Format_RGB32);
}
