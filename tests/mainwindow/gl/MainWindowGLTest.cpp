// kelvane's window on a real X display (xvfb-run) with the OpenGL device of
// the 3D preview: the switch, a stroke at a known cell's pixel, and the
// preview box moved to another window and back.
#include <gtest/gtest.h>

#include <QOpenGLWidget>
#include <QRadioButton>
#include <QTabWidget>

#include "mainwindow/qt/PreviewFixture.h"
#include "preview3d/qt/GL3DDevice.h"
#include "support/GLTestApplication.h"
#include "support/TilesetSupport.h"

namespace {

class Kelvane3D : public TPreviewTest {
 protected:
  // The window shown on the generator page, "Empty map" with plain blue
  // water and plain green land, the 3D preview on.
  TGL3DDevice* StartGL() {
    TMainForm& f = Start();
    Window->show();
    WaitExposed(*Window);
    f.MainTabs->setCurrentIndex(1);
    AddPlainTileset(*Globals.Tilesets, MakeRGBQuad(0, 0, 200), MakeRGBQuad(0, 200, 0));
    f.TemplateEmptyRadio->click();
    Settle();
    Switch3D(true);
    Settle();
    EXPECT_EQ(Messages.Messages, std::vector<std::string>{});
    return dynamic_cast<TGL3DDevice*>(Globals.Preview3D.D3DDevice.get());
  }
  static QRgb PixelAt(TGL3DDevice& device, QPoint at) { return device.FrameImage().pixel(at); }
};

TEST_F(Kelvane3D, AStrokeAtACellsPixelRecordsThatCellAndShowsLandAfterTheRebuild) {
  TGL3DDevice* device = StartGL();
  ASSERT_NE(device, nullptr) << "no OpenGL 3.3 core context";
  TMainForm& f = *Form;
  T3DPreview& p = Globals.Preview3D;
  ASSERT_EQ(p.D3DActive, 1);
  QWidget* box = f.GenPreviewBox;
  ASSERT_EQ(device->View()->parentWidget(), box);
  EXPECT_EQ(device->View()->geometry(), box->rect());
  const QPoint at(box->width() / 2, box->height() / 2);
  TGridPoint cell;
  ASSERT_TRUE(PickCell3D(p, at.x(), at.y(), cell));
  const QRgb before = PixelAt(*device, at);
  EXPECT_GT(qBlue(before), qGreen(before));

  f.ManualPaintCheck->setChecked(true);
  f.BrushSingleRadio->setChecked(true);
  Press(box, at.x(), at.y(), Qt::LeftButton);
  Release(box, at.x(), at.y(), Qt::LeftButton);
  TMapGenerator& gen = *Globals.Generator;
  ASSERT_EQ(gen.StrokeHigh, 0);
  EXPECT_TRUE(PointsEqual(gen.StrokeCells[0], MakePoint(-cell.X - 1, -cell.Y - 1)));
  Settle();
  const QRgb after = PixelAt(*device, at);
  EXPECT_GT(qGreen(after), qBlue(after));
  // The frame drawn after the rebuild picks the same cell there.
  TGridPoint again;
  ASSERT_TRUE(PickCell3D(p, at.x(), at.y(), again));
  EXPECT_TRUE(PointsEqual(again, cell));
}

TEST_F(Kelvane3D, ThePreviewBoxMovedToAnotherWindowAndBackDrawsAndPicksAgain) {
  TGL3DDevice* device = StartGL();
  ASSERT_NE(device, nullptr) << "no OpenGL 3.3 core context";
  TMainForm& f = *Form;
  QWidget* box = f.GenPreviewBox;
  QWidget* home = box->parentWidget();
  const QPoint place = box->pos();
  const QPoint at(box->width() / 2, box->height() / 2);
  TGridPoint cell;
  ASSERT_TRUE(PickCell3D(Globals.Preview3D, at.x(), at.y(), cell));
  const QImage frame = device->FrameImage();

  QWidget other;
  other.resize(box->width() + 20, box->height() + 20);
  other.show();
  WaitExposed(other);
  for (QWidget* parent : {&other, home}) {
    box->setParent(parent);
    box->move(parent == home ? place : QPoint(0, 0));
    box->show();
    QApplication::processEvents();
    TMainForm::StartTimer(f.Render3DTimer);
    Settle();
    TGridPoint picked;
    ASSERT_TRUE(PickCell3D(Globals.Preview3D, at.x(), at.y(), picked));
    EXPECT_TRUE(PointsEqual(picked, cell));
    EXPECT_EQ(device->FrameImage(), frame);
  }
  // Off and on again, then the window closes with the view on it.
  Switch3D(false);
  Settle();
  EXPECT_TRUE(box->findChildren<QOpenGLWidget*>().isEmpty());
  Start3D();
  EXPECT_EQ(box->findChildren<QOpenGLWidget*>().size(), 1);
  Close();
}

}  // namespace
