/*
 * Clips a cached picture to its box, draws the visible rectangle straight from the picture's bytes
 * and fills the uncovered strips around it.
 */
#include "mainwindow/qt/MapViewPaint.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "platform/qt/BitmapImage.h"

void DrawMapView(QPainter& painter, const TBitmap8* picture, QSize box, int x, int y, const QBrush& background) {
  const QRect whole(QPoint(0, 0), box);
  QRect shown;
  if (picture && picture->Width > 0 && picture->Height > 0 &&
      picture->Pixels.size() >= static_cast<size_t>(picture->Width) * picture->Height)
    shown = QRect(x, y, picture->Width, picture->Height).intersected(whole);
  if (!shown.isEmpty()) {
    // Skips the rows and columns cut off at the top and left: with x = -10, y = -5 and Width 100,
    // first is 5 * 100 + 10 = 510.
    const size_t first = static_cast<size_t>(shown.y() - y) * picture->Width + (shown.x() - x);
    // A view of the visible rows and columns: the picture's own bytes.
    QImage part(picture->Pixels.data() + first, shown.width(), shown.height(), picture->Width,
                QImage::Format_Indexed8);
    part.setColorTable(ColourTableOf(picture->Palette));
    painter.drawImage(shown.topLeft(), part);
  }
  for (const QRect& strip : QRegion(whole).subtracted(QRegion(shown))) painter.fillRect(strip, background);
}
