/*
 * Runs the Qt versions of the text drawer, the progress caption and the message boxes against real
 * widgets and an indexed image. The drawer is checked pixel by pixel against the size it measured
 * itself. The boxes are modal and block their caller, so their answer is queued beforehand and
 * given from the event loop while the box is open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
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
      // Pixels are palette indexes, so a blended edge value would be a wrong colour; only the
      // background 0 and the text colour 7 may occur.
      ASSERT_TRUE(p == 0 || p == 7);
      if (p == 7) {
        ++drawn;
        EXPECT_TRUE(x >= 10 && x < 10 + w && y >= 5 && y < 5 + h) << x << "," << y;
      }
    }
  EXPECT_GT(drawn, 10);
  // Partly outside: clipped, no write outside the picture.
  drawer.Draw(image, -5, 30, "KVO", font, 9);
  // Crosses the top and right edges: from x = 95 only 5 of the 100 columns are left.
  drawer.Draw(image, 95, -10, "KVO", font, 9);
}

TEST(QtCaptionProgress, SetsTheCaptionAndAsksTheStopFunction) {
  QPushButton button("Save");
  bool stop = false;
  // The function captures stop by reference, so the later change is seen without a new progress
  // object.
  TQtCaptionProgress progress(&button, [&] { return stop; });
  progress.SetCaption("Stage (2/4) 50 %");
  EXPECT_EQ(button.text(), "Stage (2/4) 50 %");
  progress.ProcessMessages();
  EXPECT_FALSE(progress.StopRequested());
  stop = true;
  EXPECT_TRUE(progress.StopRequested());
  QLabel label;
  // Without a stop function the answer to StopRequested is false.
  TQtCaptionProgress labelProgress(&label);
  labelProgress.SetCaption("12 %");
  EXPECT_EQ(label.text(), "12 %");
  EXPECT_FALSE(labelProgress.StopRequested());
}

// The open box of a message or question, answered once it shows.
namespace {
struct TShownBox {
  QString Text;
  Qt::TextFormat Format = Qt::AutoText;
};
// Clicks the button captioned answer (the only one when answer is empty).
void AnswerNextBox(TShownBox& seen, const QString& answer) {
  // Must be called before the box is opened: the timer fires in the box's own event loop. Since
  // seen is held by reference, it has to outlive that call. A non-empty answer must equal a
  // button's caption, or nothing is clicked and the box stays open.
  QTimer::singleShot(0, [&seen, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.Text = box->text();
    seen.Format = box->textFormat();
    for (QAbstractButton* b : box->buttons())
      if (answer.isEmpty() || b->text() == answer) return b->click();
  });
}
}  // namespace

TEST(QtMessageBoxes, TextsThatLookLikeMarkupShowAsTheyStand) {
  const std::string markup = "Cannot open <b>map</b>&amp;.wrl";
  QWidget owner;
  TShownBox seen;
  AnswerNextBox(seen, QString());
  TQtMessageSink(&owner).ShowMessage(markup);
  EXPECT_EQ(seen.Text.toStdString(), markup);
  EXPECT_EQ(seen.Format, Qt::PlainText);

  AnswerNextBox(seen, "No");
  // The result is the position in the list of answers, so "No" gives 1.
  EXPECT_EQ(TQtQuestion(&owner).Ask(markup, {"Yes", "No"}), 1);
  EXPECT_EQ(seen.Format, Qt::PlainText);
}
