// Drawing the cached map picture into its box: the visible part of the
// picture in its own colours, the background around it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "mainwindow/qt/MapViewPaint.h"
#include "support/QtTestApplication.h"

namespace {

// Neighbouring pixels differ by 3 across and 7 down (modulo 251), and all 256 palette entries
// differ, so a picture drawn one pixel off along either axis gives wrong colours.
TBitmap8 Picture(int w, int h) {
  TBitmap8 b;
  b.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.At(x, y) = static_cast<uint8_t>((x * 3 + y * 7) % 251);
  for (int i = 0; i < 256; ++i) b.Palette[i] = MakeRGBQuad(uint8_t(i), uint8_t(255 - i), uint8_t(i / 2));
  return b;
}

QRgb ColourAt(const TBitmap8& b, int x, int y) {
  const TRGBQuad q = b.Palette[b.At(x, y)];
  return qRgb(q.Red, q.Green, q.Blue);
}

TEST(MapViewPaint, TheVisiblePartInItsColoursAndTheBackgroundAround) {
  const TBitmap8 picture = Picture(300, 200);
  // No palette entry has this colour: green 2 needs entry 253, whose other channels do not match,
  // so background and picture cannot be confused.
  const QRgb background = qRgb(1, 2, 3);
  const struct {
    // In order: box covered, top left corner inside, a patch at the bottom left, just past the
    // box, wholly to the left, corners aligned. At (-290, 95) the patch is columns 0 to 9 by rows
    // 95 to 99.
    int X, Y;
  } places[] = {{-50, -20}, {60, 70}, {-290, 95}, {100, 100}, {-400, 0}, {0, 0}};
  for (const auto& at : places) {
    QImage box(100, 100, QImage::Format_RGB32);
    // White is neither background nor a picture colour, so a pixel left unpainted fails.
    box.fill(Qt::white);
    {
      // The block ends the painter before the pixels are read.
      QPainter painter(&box);
      DrawMapView(painter, &picture, box.size(), at.X, at.Y, QBrush(QColor(background)));
    }
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const int px = x - at.X, py = y - at.Y;
        const bool inside = px >= 0 && py >= 0 && px < picture.Width && py < picture.Height;
        ASSERT_EQ(box.pixel(x, y), inside ? ColourAt(picture, px, py) : background) << at.X << "," << at.Y << " " << x
                                                                                      << "," << y;
      }
  }
  // Without a picture, or with a damaged one, the box is background.
  TBitmap8 damaged = picture;
  // Width and Height still say 300 x 200, so only the length of Pixels shows the damage.
  damaged.Pixels.resize(10);
  for (const TBitmap8* none : {static_cast<const TBitmap8*>(nullptr), static_cast<const TBitmap8*>(&damaged)}) {
    QImage box(40, 30, QImage::Format_RGB32);
    box.fill(Qt::white);
    {
      QPainter painter(&box);
      DrawMapView(painter, none, box.size(), 0, 0, QBrush(QColor(background)));
    }
    // At offset (0, 0) an intact picture would cover both corners.
    EXPECT_EQ(box.pixel(39, 29), background);
    EXPECT_EQ(box.pixel(0, 0), background);
  }
}

}  // namespace
