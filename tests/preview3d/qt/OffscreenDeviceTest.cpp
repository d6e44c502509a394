// The OpenGL device on Qt's offscreen platform, where a shown OpenGL view
// cannot be composed: it refuses before it makes any view.
#include <gtest/gtest.h>

#include <QWidget>

#include "preview3d/Qlrn3dLite.h"
#include "preview3d/qt/GL3DDevice.h"
#include "support/QtTestApplication.h"

namespace {

TEST(GL3DDeviceOffscreen, RefusesAndMakesNoView) {
  QWidget window;
  window.resize(420, 420);
  auto* box = new QWidget(&window);
  box->setGeometry(0, 0, 400, 400);
  window.show();
  EXPECT_FALSE(Probe3DContext());
  T3DPreview p;
  EXPECT_FALSE(Init3D(p, CreateGL3DDevice(box)));
  EXPECT_TRUE(box->findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(p.D3DDevice, nullptr);
  Release3D(p);
  window.repaint();
}

}  // namespace
