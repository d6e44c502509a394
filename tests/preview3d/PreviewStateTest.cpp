// The preview's device calls, the view matrix, the camera moves and the
// frame-rate test.
#include <gtest/gtest.h>

#include <cmath>

#include "Preview3DFixtures.h"

namespace {

TEST(Preview3D, InitRenderAndRelease) {
  T3DPreview p;
  Release3D(p);  // before Init3D
  Release3D(p);
  EXPECT_FALSE(Init3D(p, nullptr));
  EXPECT_EQ(p.D3DDevice, nullptr);

  // The record is shared with the device, so it can still be read after Release3D has destroyed
  // the device.
  auto record = std::make_shared<TRecorded3DCalls>();
  // Moved off its default, so that the reset done by Init3D can be seen.
  p.D3DCamera.X = 5;
  ASSERT_TRUE(Init3D(p, std::make_unique<TRecording3DDevice>(record)));
  EXPECT_EQ(p.D3DCamera, TCamera3D{});
  EXPECT_EQ(record->Projection, MatrixPerspectiveFovLH(1.0f, 1.0f, 0.1f, 300.0f));
  // The grid has (112 + 2) * 2 + 1 = 229 points a side, hence 228 steps, the number of ranges
  // expected in each frame below.
  auto gen = MakeReliefGenerator(112, 112, 2, [](int, int) { return 20; });
  ASSERT_TRUE(BuildTerrainMesh(p, *gen));
  UpdateView3D(p);
  EXPECT_EQ(record->View, ViewMatrix(p.D3DCamera));

  const struct {
    int32_t FillMode;
    bool WaterPlane;
  } modes[] = {{kFillSolid, true}, {kFillWireframe, false}};
  for (auto m : modes) {
    p.D3DFillMode = m.FillMode;
    // Set by hand to show that Render3D leaves the flag at 0.
    p.D3DBusy = 1;
    Render3D(p);
    EXPECT_EQ(p.D3DBusy, 0);
    ASSERT_FALSE(record->Frames.empty());
    EXPECT_EQ(record->Frames.back().FillMode, m.FillMode);
    EXPECT_EQ(record->Frames.back().WaterPlane, m.WaterPlane);
    EXPECT_EQ(record->Frames.back().Ranges.size(), 228u);
  }

  p.D3DBusy = 1;
  Release3D(p);
  EXPECT_TRUE(record->Destroyed);
  EXPECT_EQ(p.D3DBusy, 0);
  EXPECT_EQ(p.D3DDrawRangeHigh, -1);
  Release3D(p);
  Render3D(p);  // nothing to draw on
  // One frame for each of the two fill modes; the Render3D after the release added none.
  EXPECT_EQ(record->Count("DrawFrame"), 2);
}

TEST(Preview3D, DefaultCameraSeesTheWholeMapInsideTheFarPlane) {
  // Points are row vectors, so the view matrix comes first and the projection second.
  const TMatrix4 vp = MatrixMultiply(ViewMatrix(TCamera3D{}), MatrixPerspectiveFovLH(1.0f, 1.0f, 0.1f, 300.0f));
  // The eye is at (X, Y, −Z).
  const auto eye = TransformPoint(TVector3{60, 120, 30}, ViewMatrix(TCamera3D{}));
  // The eye itself has to land on the origin of view space. The camera's Z of -30 therefore stands
  // for a height of 30.
  EXPECT_NEAR(eye[0], 0, 1e-4);
  EXPECT_NEAR(eye[1], 0, 1e-4);
  EXPECT_NEAR(eye[2], 0, 1e-4);
  // 114 is 112 cells plus the 2 border cells. Distance along the view axis is linear over the flat
  // ground, so if the four corners lie between the near and far planes, the ground between them
  // does too.
  for (float x : {0.0f, 114.0f})
    for (float y : {0.0f, 114.0f}) {
      const auto c = TransformPoint(TVector3{x, y, 0}, vp);
      EXPECT_GT(c[3], 0) << x << "," << y;  // in front
      // After the division by w, depth runs from 0 at the near plane to 1 at the far plane.
      EXPECT_GT(c[2] / c[3], 0) << x << "," << y;
      EXPECT_LT(c[2] / c[3], 1) << x << "," << y;
    }
}

// Each case starts with the last mouse position at (100, 100) and makes one move. Only the middle
// button alone, with Shift or with Ctrl moves the camera; the other combinations listed leave it
// as it was.
TEST(Preview3D, CameraMovesByTheirFlagsWithClamps) {
  struct TCase {
    const char* Name;
    TCamera3D Start;
    int32_t X, Y, Flags;  // from last position (100, 100)
    TCamera3D Expected;
    bool Moved;
  };
  const float halfPi = 1.5707964f;
  const TCamera3D d;
  // Pan: a mouse step of (-10, -5) shifts the camera by (10, 5), and with the camera turned a
  // quarter by (5, -10). Rotate: 0.05 radians a pixel, so (-20, -10) adds 1.0 to RotZ and 0.5 to
  // RotX, which is then clamped. Dolly: 10 pixels up while looking straight down the tilt of
  // -halfPi moves Y from 120 to 110. At the height limit only Z is held at -3; Y still takes the
  // full step.
  const TCase cases[] = {
      {"pan", d, 90, 95, kMouseMiddle, {70, 125, -30, d.RotX, 0, 0}, true},
      {"pan turned", {60, 120, -30, d.RotX, 0, halfPi}, 90, 95, kMouseMiddle, {65, 110, -30, d.RotX, 0, halfPi}, true},
      {"rotate", d, 80, 90, kMouseMiddle | kMouseShift, {60, 120, -30, d.RotX + 0.5f, 0, 1.0f}, true},
      {"rotate to the horizon", d, 100, 0, kMouseMiddle | kMouseShift, {60, 120, -30, kCameraRotXHigh, 0, 0}, true},
      {"rotate to straight down", d, 100, 200, kMouseMiddle | kMouseShift, {60, 120, -30, kCameraRotXLow, 0, 0}, true},
      {"dolly", {60, 120, -30, -halfPi, 0, 0}, 100, 90, kMouseMiddle | kMouseCtrl, {60, 110, -30, -halfPi, 0, 0}, true},
      {"dolly stops 3 above", d, 100, 0, kMouseMiddle | kMouseCtrl,
       {60, static_cast<float>(120 + 100 * std::sin(d.RotX)), -3.0f,
        d.RotX, 0, 0},
       true},
      {"left", d, 90, 95, kMouseLeft, d, false},
      {"middle and left", d, 90, 95, kMouseMiddle | kMouseLeft, d, false},
      {"middle, Shift and Ctrl", d, 90, 95, kMouseMiddle | kMouseShift | kMouseCtrl, d, false},
  };
  for (const TCase& c : cases) {
    TRecordedPreview r;
    r.Preview.D3DCamera = c.Start;
    r.Preview.D3DMouseLastX = r.Preview.D3DMouseLastY = 100;
    // Counted before the move, so SetView calls made while setting up the preview do not matter.
    const int32_t views = r.Record->Count("SetView");
    EXPECT_EQ(MoveCamera3D(r.Preview, c.X, c.Y, c.Flags), c.Moved) << c.Name;
    const TCamera3D& got = r.Preview.D3DCamera;
    EXPECT_NEAR(got.X, c.Expected.X, 1e-4) << c.Name;
    EXPECT_NEAR(got.Y, c.Expected.Y, 1e-4) << c.Name;
    EXPECT_NEAR(got.Z, c.Expected.Z, 1e-4) << c.Name;
    EXPECT_NEAR(got.RotX, c.Expected.RotX, 1e-6) << c.Name;
    EXPECT_NEAR(got.RotZ, c.Expected.RotZ, 1e-6) << c.Name;
    // The position is stored even when the camera stays put, so the next move is measured from
    // here and does not jump.
    EXPECT_EQ(r.Preview.D3DMouseLastX, c.X) << c.Name;
    EXPECT_EQ(r.Preview.D3DMouseLastY, c.Y) << c.Name;
    EXPECT_EQ(r.Record->Count("SetView") - views, c.Moved ? 1 : 0) << c.Name;
    if (c.Moved) {
      EXPECT_EQ(r.Record->View, ViewMatrix(got)) << c.Name;
    }
  }
}

// The test counts frames for 3 seconds on a clock the case controls, then gives its result text
// once. The extra lines appear at 61 and 66 frames per second but not at 60 or 50.
TEST(Preview3D, FrameRateResultWithAnInjectedClock) {
  struct TCase {
    int32_t Frames, Fps;
    bool ExtraLines;
  };
  for (const TCase c : {TCase{200, 66, true}, TCase{150, 50, false}, TCase{180, 60, false}, TCase{183, 61, true}}) {
    int64_t now = 1000;
    TFpsTest test;
    test.NowMs = [&now] { return now; };
    StartFpsTest(test);
    for (int32_t k = 0; k < c.Frames; ++k) {
      EXPECT_TRUE(CountFpsFrame(test));
      // Whole milliseconds: 200 frames take 15 each and end exactly at 3000, while 180 frames take
      // 16 each and end at 2880. No case passes 3000 within the loop.
      now += 3000 / c.Frames;
      ASSERT_EQ(FpsClockTick(test, 1377), std::nullopt) << k;
    }
    // Set outright, because the rounded steps of 180 and 183 frames stop short of 3 seconds. A
    // tick is 10 ms, so 3000 ms is tick 300.
    now = 1000 + 3000;  // tick 300: not past it yet
    ASSERT_EQ(FpsClockTick(test, 1377), std::nullopt);
    EXPECT_EQ(test.FpsTicks, 300);
    // Tick 301 is the first one past the limit and brings the result.
    now = 1000 + 3010;
    const auto text = FpsClockTick(test, 1377);
    ASSERT_TRUE(text.has_value());
    // FpsFrames now holds the rate in place of the count: 200 frames in 3 seconds give 66, rounded
    // down.
    EXPECT_EQ(test.FpsFrames, c.Fps);
    // The text is compared letter by letter, so its spelling and line ends are part of the
    // expectation.
    const std::string summary = "Test summary: trangles (approx.) 1377. Fps: " + std::to_string(c.Fps) +
                                "\r\nРезультаты: треугольников (прибл.) 1377. Fps: " + std::to_string(c.Fps);
    const std::string extra =
        "You video subsystem show maximum required fps (and may show more)\r\nВаша видеоподсистема показала "
        "предельно разрешенную скорость (то есть можно еще больше, только ненужно)\r\n\r\n";
    EXPECT_EQ(*text, (c.ExtraLines ? extra : std::string()) + summary);
    // Once: later ticks and frames do nothing.
    now += 5000;
    EXPECT_EQ(FpsClockTick(test, 1377), std::nullopt);
    EXPECT_FALSE(CountFpsFrame(test));
    EXPECT_EQ(test.FpsFrames, c.Fps);
  }
}

}  // namespace
