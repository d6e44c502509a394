// The OpenGL device on a real X display (xvfb-run): picking against the view
// math on the CPU, the light of a flat one-colour land, wireframe, a camera
// pan, and a view that moves to another window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "generator/QKvoGMapGenerator.h"
#include "preview3d/Qlrn3dLite.h"
#include "preview3d/qt/GL3DDevice.h"
#include "support/GLTestApplication.h"
#include "support/TilesetSupport.h"
#include "tilesets/QTNSpriteCollection.h"

namespace {

// Builds a generator by hand, without running a template. The grids hold points, not cells, so
// each side needs 114 * 2 + 1 = 229.
std::unique_ptr<TMapGenerator> FlatGenerator(uint8_t height) {
  auto gen = NewMapGenerator();
  gen->Width = gen->Height = 112;
  gen->BorderedWidth = gen->BorderedHeight = 114;
  gen->SketchScale = 2;
  gen->SketchGrid.Reset(229, 229, kSketchLand);
  gen->ReliefGrid.Reset(229, 229, height);
  return gen;
}

// A window with a 400 × 400 preview box and the preview on it.
struct TGLScene {
  QWidget Window;
  QWidget* Box = nullptr;
  T3DPreview Preview;
  // Doesn't own the device, which is moved into Init3D. The pointer must not be used after
  // Release3D.
  TGL3DDevice* Device = nullptr;
  std::unique_ptr<TMapGenerator> Gen;

  // On a failed start the constructor returns early and leaves Gen null, so each test has to check
  // Ready() before it uses the scene.
  explicit TGLScene(uint8_t height = 0, uint8_t optimization = 0) {
    Window.resize(420, 420);
    Box = new QWidget(&Window);
    Box->setGeometry(0, 0, 400, 400);
    Window.show();
    // The window has to be on screen before a view is created in it and drawn.
    WaitExposed(Window);
    auto device = TGL3DDevice::Create(Box);
    // Taken before the move below, which leaves the local pointer empty.
    Device = device.get();
    if (!Init3D(Preview, std::move(device))) return;
    Gen = FlatGenerator(height);
    Preview.D3DVertexOptimization = optimization;
    BuildTerrainMesh(Preview, *Gen);
    // The view matrices must be current before the first frame is drawn.
    UpdateView3D(Preview);
    Render3D(Preview);
  }
  // Runs before the members are destroyed, so the device is released while the window and its box
  // still exist.
  ~TGLScene() { Release3D(Preview); }
  bool Ready() const { return Device != nullptr && Preview.D3DDevice != nullptr; }
};

// The cell the picking plane shows at the centre of pixel (px, py) of a
// width × height view, by a ray through the inverse of view · projection
// (in double), or none. edge: the hit lies within 2 % of a texel edge.
struct TRayPick {
  // Empty when the ray misses the used part of the picking plane.
  std::optional<TGridPoint> Cell;
  bool NearEdge = false;
};

// Inverts view · projection by Gauss-Jordan elimination, sends a line through the pixel centre and
// cuts it with the picking plane. It shares the matrices and the subdivision with the preview, but
// uses neither the device nor the id table, so it can check both.
TRayPick RayPick(const T3DPreview& p, int px, int py, int width, int height) {
  // The left half holds the matrix and the right half starts as the identity. Once the left half
  // is reduced to the identity, the right half is the inverse.
  double m[4][8];
  const TMatrix4 vp = MatrixMultiply(p.D3DView, p.D3DProjection);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      m[i][j] = vp.M[i][j];
      m[i][j + 4] = i == j;
    }
  for (int c = 0; c < 4; ++c) {
    // Choosing the row with the largest entry avoids dividing by zero or by a very small number.
    // If the row is already in place it is swapped with itself.
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    for (int j = 0; j < 8; ++j) std::swap(m[c][j], m[pivot][j]);
    const double d = m[c][c];
    for (int j = 0; j < 8; ++j) m[c][j] /= d;
    for (int r = 0; r < 4; ++r)
      if (r != c) {
        // Saved first, because the loop below overwrites m[r][c] when j reaches c.
        const double f = m[r][c];
        for (int j = 0; j < 8; ++j) m[r][j] -= f * m[c][j];
      }
  }
  // Adding 0.5 aims at the pixel centre, and y is turned round because pixels count downwards.
  // Pixel 200 of 400 gives nx = 0.0025 and ny = −0.0025.
  const double nx = 2.0 * (px + 0.5) / width - 1.0, ny = 1.0 - 2.0 * (py + 0.5) / height;
  auto unproject = [&](double nz, double out[3]) {
    const double clip[4] = {nx, ny, nz, 1.0};
    double w[4] = {0, 0, 0, 0};
    // Points are row vectors multiplied from the left, so the sum runs over the rows k of the
    // inverse. The result is homogeneous and has to be divided by w[3].
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) w[j] += clip[k] * m[k][j + 4];
    for (int j = 0; j < 3; ++j) out[j] = w[j] / w[3];
  };
  double a[3], b[3];
  // Depth 0 and depth 1 are the two ends of the view volume, so a and b bound the visible part of
  // the line.
  unproject(0.0, a);
  unproject(1.0, b);
  const double zp = 0.1 / 64 + 0.2;
  TRayPick result;
  const double t = (zp - a[2]) / (b[2] - a[2]);
  // Written as a negation so that NaN is rejected too, which is what 0 / 0 gives when the line
  // runs within the plane.
  if (!(t >= 0.0 && t <= 1.0)) return result;  // the plane lies outside the view volume there
  const double x = a[0] + t * (b[0] - a[0]), y = a[1] + t * (b[1] - a[1]);
  const double s = p.D3DPickSubdivision;
  const double tx = x * s, ty = y * s;
  auto nearEdge = [](double v) {
    const double f = v - std::floor(v);
    return f < 0.02 || f > 0.98;
  };
  // Set before the range check, so pixels beside the outer border of the plane count as near an
  // edge too.
  result.NearEdge = nearEdge(tx) || nearEdge(ty);
  // Negative values must go before the cast, which rounds towards zero and would turn −0.5 into
  // column 0.
  if (tx < 0 || ty < 0 || tx >= p.D3DPickWidth || ty >= p.D3DPickHeight) return result;
  // A hit at tx = 120.7 with subdivision 2 gives 120 / 2 − 1 = 59.
  result.Cell = MakePoint(static_cast<int32_t>(tx) / p.D3DPickSubdivision - 1,
                          static_cast<int32_t>(ty) / p.D3DPickSubdivision - 1);
  return result;
}

std::optional<TGridPoint> DevicePick(T3DPreview& p, int x, int y) {
  TGridPoint cell;
  if (!PickCell3D(p, x, y, cell)) return std::nullopt;
  return cell;
}

// Cells are compared as text, so a failure shows "(59, 67)" or "none" and a missing cell equals
// only another missing cell.
std::string Text(const std::optional<TGridPoint>& c) {
  return c ? "(" + std::to_string(c->X) + ", " + std::to_string(c->Y) + ")" : "none";
}

TEST(GL3DDevice, PicksTheCellsTheViewMathGives) {
  TGLScene scene;
  ASSERT_TRUE(scene.Ready()) << "no OpenGL 3.3 core context";
  const struct {
    int X, Y;
    std::optional<TGridPoint> Cell;
  } table[] = {
      {200, 200, TGridPoint{59, 67}}, {5, 395, TGridPoint{42, 100}}, {200, 5, std::nullopt}, {-1, 10, std::nullopt},
      {10, 400, std::nullopt},
  };
  for (const auto& row : table) {
    EXPECT_EQ(Text(DevicePick(scene.Preview, row.X, row.Y)), Text(row.Cell)) << row.X << "," << row.Y;
    // Pixels outside the box are left to the device alone: the ray math has no box limit and would
    // still calculate a hit for them.
    if (row.X >= 0 && row.Y < 400) {
      EXPECT_EQ(Text(RayPick(scene.Preview, row.X, row.Y, 400, 400).Cell), Text(row.Cell)) << row.X << "," << row.Y;
    }
  }
  // The whole picking image against a ray through every pixel centre.
  const QImage pick = scene.Device->PickImage();
  ASSERT_EQ(pick.size(), QSize(400, 400));
  int equal = 0, different = 0, skipped = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      const TRayPick ray = RayPick(scene.Preview, x, y, 400, 400);
      // Near a texel edge, rounding on the GPU and in double may fall on different sides, so these
      // pixels are counted apart and not compared.
      if (ray.NearEdge) {
        ++skipped;
        continue;
      }
      const QRgb c = pick.pixel(x, y);
      // Puts the id together again from the colour, with red as the lowest byte, as the picking
      // texture stores it.
      const uint32_t id = uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
      TGridPoint cell;
      const std::optional<TGridPoint> gl =
          PickIdToCell(scene.Preview, id, cell) ? std::optional<TGridPoint>(cell) : std::nullopt;
      if (Text(gl) == Text(ray.Cell))
        ++equal;
      else
        ++different;
    }
  EXPECT_EQ(different, 0) << equal << " equal, " << skipped << " skipped";
  // Of 160000 pixels at most about 20000 may be skipped, so the test can't pass by comparing
  // almost nothing.
  EXPECT_GT(equal, 140000);
}

TEST(GL3DDevice, FlatOneColourLandShowsTwiceTheLightOfTheTexel) {
  for (int c : {60, 100, 150, 240}) {
    TGLScene scene(20);
    ASSERT_TRUE(scene.Ready()) << "no OpenGL 3.3 core context";
    const auto grey = static_cast<uint8_t>(c);
    TTilesetCollection coll;
    // Land and water get the same grey, so the result depends on the light and not on which
    // texture is read.
    AddPlainTileset(coll, MakeRGBQuad(grey, grey, grey), MakeRGBQuad(grey, grey, grey));
    ASSERT_TRUE(LoadTextures3D(scene.Preview, &coll, nullptr));
    Render3D(scene.Preview);
    const QImage frame = scene.Device->FrameImage();
    const QRgb centre = frame.pixel(200, 200);
    // The brightness stops at 255: for 240 the product is 277.1 and is cut off, while 100 gives
    // 115.5.
    const double expected = std::min(255.0, 1.1547 * c);
    EXPECT_NEAR(qRed(centre), expected, 2.0) << c;
    EXPECT_NEAR(qGreen(centre), expected, 2.0) << c;
    EXPECT_NEAR(qBlue(centre), expected, 2.0) << c;
  }
}

TEST(GL3DDevice, UntexturedReliefShowsItsLightOnGrey) {
  TGLScene scene(20);
  ASSERT_TRUE(scene.Ready()) << "no OpenGL 3.3 core context";
  const QRgb centre = scene.Device->FrameImage().pixel(200, 200);
  // Without textures the surface counts as grey 128, so about 147.8 is expected.
  EXPECT_NEAR(qRed(centre), std::min(255.0, 1.1547 * 128), 2.0);
}

TEST(GL3DDevice, WireframeDrawsNoWaterPlaneButStillPicks) {
  // All water with the normal builder: no strip, only the planes.
  TGLScene scene(0, 2);
  ASSERT_TRUE(scene.Ready()) << "no OpenGL 3.3 core context";
  // With no strip to draw, the water plane alone can change a pixel of the frame.
  ASSERT_EQ(scene.Preview.D3DDrawRangeHigh, -1);
  const QRgb clear = qRgb(0, 0, 96);
  EXPECT_NE(scene.Device->FrameImage().pixel(200, 200), clear);  // the water plane
  scene.Preview.D3DFillMode = kFillWireframe;
  Render3D(scene.Preview);
  const QImage frame = scene.Device->FrameImage();
  int other = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) other += frame.pixel(x, y) != clear;
  EXPECT_EQ(other, 0);
  // The cell is the same as in filled mode, so picking must not depend on the fill mode.
  EXPECT_EQ(Text(DevicePick(scene.Preview, 200, 200)), "(59, 67)");
  // With strips, wireframe draws lines over the cleared background.
  TGLScene relief(20, 0);
  relief.Preview.D3DFillMode = kFillWireframe;
  Render3D(relief.Preview);
  const QImage lines = relief.Device->FrameImage();
  int lit = 0, background = 0;
  // Only the lower half is searched; near the top the view can look past the map, where background
  // would prove nothing about the gaps between lines.
  for (int y = 200; y < 400; ++y)
    for (int x = 0; x < 400; ++x) (lines.pixel(x, y) == clear ? background : lit)++;
  EXPECT_GT(lit, 0);
  EXPECT_GT(background, 0);
}

TEST(GL3DDevice, MiddleButtonPanMovesTheCentrePickByTheFormula) {
  TGLScene scene;
  ASSERT_TRUE(scene.Ready()) << "no OpenGL 3.3 core context";
  const auto before = DevicePick(scene.Preview, 200, 200);
  ASSERT_TRUE(before.has_value());
  struct TDrag {
    float RotZ;
    int ToX, ToY;
  };
  // The first drag gives dx = 10 and dy = 20, and with no rotation the camera moves by exactly
  // that. The second gives dx = 4 and dy = −4, which the rotation of 0.3 turns into about (2.64,
  // −5.00).
  for (const TDrag d : {TDrag{0.0f, 190, 180}, TDrag{0.3f, 196, 204}}) {
    scene.Preview.D3DCamera = TCamera3D{};
    scene.Preview.D3DCamera.RotZ = d.RotZ;
    UpdateView3D(scene.Preview);
    Render3D(scene.Preview);
    const auto start = DevicePick(scene.Preview, 200, 200);
    ASSERT_TRUE(start.has_value());
    // The drag is measured from the last mouse position, so it is set to the centre by hand.
    scene.Preview.D3DMouseLastX = scene.Preview.D3DMouseLastY = 200;
    const TCamera3D old = scene.Preview.D3DCamera;
    ASSERT_TRUE(MoveCamera3D(scene.Preview, d.ToX, d.ToY, kMouseMiddle));
    // UpdateView3D isn't called after the move, so MoveCamera3D itself has to refresh the matrices
    // for this frame and for the ray below.
    Render3D(scene.Preview);
    const auto after = DevicePick(scene.Preview, 200, 200);
    EXPECT_EQ(Text(after), Text(RayPick(scene.Preview, 200, 200, 400, 400).Cell));
    // The camera, and so the point under the centre, moves by the pan formula.
    const int dx = 200 - d.ToX, dy = 200 - d.ToY;
    const double mx = dx * std::cos(d.RotZ) + dy * std::sin(d.RotZ);
    const double my = -dx * std::sin(d.RotZ) + dy * std::cos(d.RotZ);
    EXPECT_NEAR(scene.Preview.D3DCamera.X - old.X, mx, 1e-3);
    EXPECT_NEAR(scene.Preview.D3DCamera.Y - old.Y, my, 1e-3);
    ASSERT_TRUE(after.has_value());
    // Picks are whole cells while the camera moves by fractions, so the difference may be off by
    // up to one cell.
    EXPECT_NEAR(after->X - start->X, mx, 1.0);
    EXPECT_NEAR(after->Y - start->Y, my, 1.0);
  }
}

TEST(GL3DDevice, AWholeCellStrokeAtAPickedPixelShowsLandThereAfterTheRebuild) {
  TGLScene scene;
  ASSERT_TRUE(scene.Ready()) << "no OpenGL 3.3 core context";
  // Plain green land, plain blue water.
  TTilesetCollection coll;
  // The water colour is passed first and the land colour second.
  AddPlainTileset(coll, MakeRGBQuad(0, 0, 200), MakeRGBQuad(0, 200, 0));
  ASSERT_TRUE(LoadTextures3D(scene.Preview, &coll, nullptr));
  auto gen = NewMapGenerator();
  gen->Options.FixedSeed = 1;
  gen->Settings.TemplateKind = 0;  // "Empty map"
  gen->Settings.ManualPaint = true;
  EXPECT_EQ(PrepareShapes(*gen), "");
  EXPECT_EQ(DrawTemplate(*gen, 2, nullptr), "");
  ASSERT_TRUE(BuildTerrainMesh(scene.Preview, *gen));
  Render3D(scene.Preview);
  const QRgb before = scene.Device->FrameImage().pixel(200, 200);
  // Before the stroke the empty map shows water at the centre, so the green found later must come
  // from the stroke.
  EXPECT_GT(qBlue(before), qGreen(before));

  TGridPoint cell;
  ASSERT_TRUE(PickCell3D(scene.Preview, 200, 200, cell));
  ASSERT_TRUE(PointsEqual(cell, MakePoint(59, 67)));
  ASSERT_TRUE(AddWholeCellStrokeAtCell(*gen, cell.X, cell.Y, kSketchLand, 40));
  // A whole-cell stroke is stored as negative numbers, −(x + 1) and −(y + 1), so (59, 67) becomes
  // (−60, −68).
  EXPECT_TRUE(PointsEqual(gen->StrokeCells[0], MakePoint(-60, -68)));
  // The stroke is only recorded so far; the template has to be drawn again before the mesh can
  // show it.
  EXPECT_EQ(DrawTemplate(*gen, 2, nullptr), "");
  ReleaseVertexBuffer3D(scene.Preview);
  ASSERT_TRUE(BuildTerrainMesh(scene.Preview, *gen));
  Render3D(scene.Preview);
  const QRgb after = scene.Device->FrameImage().pixel(200, 200);
  EXPECT_GT(qGreen(after), qBlue(after));
}

TEST(GL3DDevice, AViewMovedToAnotherWindowDrawsAndPicksAgain) {
  TGLScene scene(20);
  ASSERT_TRUE(scene.Ready()) << "no OpenGL 3.3 core context";
  const auto before = DevicePick(scene.Preview, 200, 200);
  // Kept for an exact comparison of the whole image after the move.
  const QImage frame = scene.Device->FrameImage();
  QWidget other;
  other.resize(420, 420);
  other.show();
  WaitExposed(other);
  QWidget* view = scene.Device->View();
  ASSERT_NE(view, nullptr);
  // Changing the parent moves the view into another top-level window, which also means a new
  // OpenGL context.
  view->setParent(&other);
  view->setGeometry(0, 0, 400, 400);
  view->show();
  QApplication::processEvents();
  // The old context is gone with its names; the next frame rebuilds them.
  Render3D(scene.Preview);
  EXPECT_EQ(Text(DevicePick(scene.Preview, 200, 200)), Text(before));
  EXPECT_EQ(scene.Device->FrameImage(), frame);
  // Back into the box, then released twice.
  view->setParent(scene.Box);
  view->setGeometry(0, 0, 400, 400);
  view->show();
  QApplication::processEvents();
  Render3D(scene.Preview);
  EXPECT_EQ(Text(DevicePick(scene.Preview, 200, 200)), Text(before));
  Release3D(scene.Preview);
  // A second release must do nothing, and the destructor of the scene calls it once more.
  Release3D(scene.Preview);
  EXPECT_TRUE(scene.Box->findChildren<QWidget*>().isEmpty());
}

TEST(GL3DDevice, TheBoxDeletedFirstLeavesTheDeviceHarmless) {
  TGLScene scene(20);
  ASSERT_TRUE(scene.Ready()) << "no OpenGL 3.3 core context";
  // Deleting the box also deletes the view inside it, while the preview still holds the device.
  delete scene.Box;
  scene.Box = nullptr;
  // The device must notice that its view is gone. The calls below then draw nothing and report
  // failure instead of reaching a deleted widget.
  EXPECT_EQ(scene.Device->View(), nullptr);
  Render3D(scene.Preview);
  TGridPoint cell;
  EXPECT_FALSE(PickCell3D(scene.Preview, 200, 200, cell));
  EXPECT_FALSE(BuildTerrainMesh(scene.Preview, *scene.Gen));
}

}  // namespace
