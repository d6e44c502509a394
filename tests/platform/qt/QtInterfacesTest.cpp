#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "platform/qt/QtInterfaces.h"
#include "support/QtTestApplication.h"

TEST(QtTextDrawer, DrawsOnlyInsideTheTextAndTheImage) {
  TQtTextDrawer drawer;
  ITextDrawer::TFont font;
  font.PixelHeight = 16;
  int w = 0, h = 0;
  drawer.Measure("KVO", font, w, h);
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  TIndexedImage image;
  image.Width = 100;
  image.Height = 40;
  image.Pixels.assign(100 * 40, 0);
  drawer.Draw(image, 10, 5, "KVO", font, 7);
  int drawn = 0;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      const uint8_t p = image.At(x, y);
      ASSERT_TRUE(p == 0 || p == 7);
      if (p == 7) {
        ++drawn;
        EXPECT_TRUE(x >= 10 && x < 10 + w && y >= 5 && y < 5 + h) << x << "," << y;
      }
    }
  EXPECT_GT(drawn, 10);
  // Partly outside: clipped, no write outside the picture.
  drawer.Draw(image, -5, 30, "KVO", font, 9);
  drawer.Draw(image, 95, -10, "KVO", font, 9);
}

TEST(QtCaptionProgress, SetsTheCaptionAndAsksTheStopFunction) {
  QPushButton button("Save");
  bool stop = false;
  TQtCaptionProgress progress(&button, [&] { return stop; });
  progress.SetCaption("Stage (2/4) 50 %");
  EXPECT_EQ(button.text(), "Stage (2/4) 50 %");
  progress.ProcessMessages();
  EXPECT_FALSE(progress.StopRequested());
  stop = true;
  EXPECT_TRUE(progress.StopRequested());
  QLabel label;
  TQtCaptionProgress labelProgress(&label);
  labelProgress.SetCaption("12 %");
  EXPECT_EQ(label.text(), "12 %");
  EXPECT_FALSE(labelProgress.StopRequested());
}
