// Matrix math, the camera, the device calls of the preview and the
// frame-rate test.
#include "preview3d/Qlrn3dLite.h"

#include <algorithm>
#include <chrono>
#include <cmath>

// ---- vectors and matrices ----

TMatrix4 MatrixIdentity() {
  TMatrix4 m;
  for (int i = 0; i < 4; ++i) m.M[i][i] = 1.0f;
  return m;
}

// With row vectors the left factor acts first: p · (a · b) equals (p · a) · b. ViewMatrix relies
// on this when it appends each rotation on the right.
TMatrix4 MatrixMultiply(const TMatrix4& a, const TMatrix4& b) {
  TMatrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.M[i][k] * b.M[k][j];
      r.M[i][j] = sum;
    }
  return r;
}

TMatrix4 MatrixTranslation(float x, float y, float z) {
  TMatrix4 m = MatrixIdentity();
  // The offsets sit in the bottom row because TransformPoint multiplies that row by the point's
  // fourth component, 1.
  m.M[3][0] = x;
  m.M[3][1] = y;
  m.M[3][2] = z;
  return m;
}

TMatrix4 MatrixRotationX(float angle) {
  TMatrix4 m = MatrixIdentity();
  const float c = std::cos(angle), s = std::sin(angle);
  m.M[1][1] = c;
  m.M[1][2] = s;
  m.M[2][1] = -s;
  m.M[2][2] = c;
  return m;
}

TMatrix4 MatrixRotationY(float angle) {
  TMatrix4 m = MatrixIdentity();
  const float c = std::cos(angle), s = std::sin(angle);
  m.M[0][0] = c;
  m.M[0][2] = -s;
  m.M[2][0] = s;
  m.M[2][2] = c;
  return m;
}

TMatrix4 MatrixRotationZ(float angle) {
  TMatrix4 m = MatrixIdentity();
  const float c = std::cos(angle), s = std::sin(angle);
  m.M[0][0] = c;
  m.M[0][1] = s;
  m.M[1][0] = -s;
  m.M[1][1] = c;
  return m;
}

TMatrix4 MatrixPerspectiveFovLH(float fov, float aspect, float nearPlane, float farPlane) {
  TMatrix4 m;
  const float h = 1.0f / std::tan(fov / 2.0f);
  const float w = aspect * h;
  // After division by the fourth component, depth runs from 0 to 1: z = near gives q · near − q ·
  // near = 0, and z = far gives far / far = 1. The two planes must differ, or this divides by
  // zero.
  const float q = farPlane / (farPlane - nearPlane);
  m.M[0][0] = w;
  m.M[1][1] = h;
  m.M[2][2] = q;
  m.M[2][3] = 1.0f;
  m.M[3][2] = -q * nearPlane;
  return m;
}

std::array<float, 4> TransformPoint(const TVector3& p, const TMatrix4& m) {
  const float v[4] = {p.X, p.Y, p.Z, 1.0f};
  std::array<float, 4> r{};
  for (int j = 0; j < 4; ++j)
    for (int k = 0; k < 4; ++k) r[static_cast<size_t>(j)] += v[k] * m.M[k][j];
  return r;
}

namespace {

TVector3 Normalised(const TVector3& v) {
  const float len = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  // Coincident or collinear corners give length 0; returning early keeps NaN out of the normals.
  if (len == 0.0f) return TVector3{};
  return TVector3{v.X / len, v.Y / len, v.Z / len};
}

}  // namespace

// The order of the corners sets the sign. Flat ground with (−1, 0, 0), (0, 1, 0), (0, 0, 0) gives
// u = (−1, −1, 0), v = (0, 1, 0) and the normal (0, 0, −1).
TVector3 FaceNormal(const TVector3& a, const TVector3& b, const TVector3& c) {
  const TVector3 u{a.X - b.X, a.Y - b.Y, a.Z - b.Z};
  const TVector3 v{b.X - c.X, b.Y - c.Y, b.Z - c.Z};
  return Normalised(TVector3{u.Y * v.Z - u.Z * v.Y, u.Z * v.X - u.X * v.Z, u.X * v.Y - u.Y * v.X});
}

TVector3 MeanFaceNormal(const TVector3& a, const TVector3& b, const TVector3& c) {
  return Normalised(TVector3{(a.X + b.X + c.X) / 3.0f, (a.Y + b.Y + c.Y) / 3.0f, (a.Z + b.Z + c.Z) / 3.0f});
}

// ---- camera ----

TMatrix4 ViewMatrix(const TCamera3D& c) {
  // Z is added because it is stored negated: with Z = −30 a point at height 30 lands on 0.
  // Translating first makes the rotations turn about the eye.
  TMatrix4 v = MatrixTranslation(-c.X, -c.Y, c.Z);
  v = MatrixMultiply(v, MatrixRotationZ(c.RotZ));
  v = MatrixMultiply(v, MatrixRotationY(c.RotY));
  return MatrixMultiply(v, MatrixRotationX(c.RotX));
}

// The drag is turned by RotZ so that the map follows the pointer however the view is turned; at
// RotZ = 0 one pixel is one map unit.
void PanCamera(TCamera3D& c, int32_t dx, int32_t dy) {
  const double cz = std::cos(static_cast<double>(c.RotZ)), sz = std::sin(static_cast<double>(c.RotZ));
  c.X = static_cast<float>(c.X + dx * cz + dy * sz);
  c.Y = static_cast<float>(c.Y - dx * sz + dy * cz);
}

void RotateCamera(TCamera3D& c, int32_t dx, int32_t dy) {
  c.RotZ = static_cast<float>(c.RotZ + dx / 20.0);
  // Twenty pixels turn one radian. From the default RotX of about −2.094, dy = 20 would give
  // −1.094, which is held at −π/2.
  c.RotX = std::clamp(static_cast<float>(c.RotX + dy / 20.0), kCameraRotXLow, kCameraRotXHigh);
}

// Moves the eye along its line of sight, whose map direction is (sx · sz, sx · cz, cx) for the
// rotations of ViewMatrix.
void DollyCamera(TCamera3D& c, int32_t dy) {
  const double sx = std::sin(static_cast<double>(c.RotX)), cx = std::cos(static_cast<double>(c.RotX));
  const double sz = std::sin(static_cast<double>(c.RotZ)), cz = std::cos(static_cast<double>(c.RotZ));
  c.X = static_cast<float>(c.X + dy * sx * sz);
  c.Y = static_cast<float>(c.Y + dy * sx * cz);
  // Height is −Z, hence the minus. At the default RotX cx is −0.5, so dy = 10 takes Z from −30 to
  // −25. At the limit Z stops, but X and Y still move.
  c.Z = std::min(static_cast<float>(c.Z - dy * cx), kCameraZHigh);
}

bool MoveCamera3D(T3DPreview& p, int32_t x, int32_t y, int32_t flags) {
  const int32_t dx = p.D3DMouseLastX - x, dy = p.D3DMouseLastY - y;
  bool moved = true;
  if (flags == kMouseMiddle)
    PanCamera(p.D3DCamera, dx, dy);
  else if (flags == (kMouseMiddle | kMouseShift))
    RotateCamera(p.D3DCamera, dx, dy);
  else if (flags == (kMouseMiddle | kMouseCtrl))
    DollyCamera(p.D3DCamera, dy);
  else
    moved = false;
  // Storing the position even for moves that are no drag lets the next drag start from the pointer
  // instead of jumping by the distance covered in between.
  p.D3DMouseLastX = x;
  p.D3DMouseLastY = y;
  if (moved) UpdateView3D(p);
  return moved;
}

// ---- device calls ----

bool Init3D(T3DPreview& p, std::unique_ptr<I3DDevice> device) {
  p.D3DCamera = TCamera3D{};
  p.D3DWorld = MatrixIdentity();
  p.D3DDrawRanges.clear();
  p.D3DDrawRangeHigh = -1;
  p.D3DDevice.reset();
  if (!device) return false;
  p.D3DDevice = std::move(device);
  p.D3DDevice->SetProjection(p.D3DProjection);
  return true;
}

bool ReleaseVertexBuffer3D(T3DPreview& p) {
  // The ranges go before the device check, so a later Render3D cannot draw ranges that describe a
  // freed buffer.
  p.D3DDrawRanges.clear();
  p.D3DDrawRangeHigh = -1;
  if (!p.D3DDevice || !p.D3DDevice->HasVertices()) return false;
  p.D3DDevice->ReleaseVertices();
  return true;
}

int32_t ReleaseTextures3D(T3DPreview& p) { return p.D3DDevice ? p.D3DDevice->ReleaseTextures() : 0; }

void Release3D(T3DPreview& p) {
  ReleaseVertexBuffer3D(p);
  ReleaseTextures3D(p);
  p.D3DDevice.reset();
  p.D3DBusy = 0;
}

void UpdateView3D(T3DPreview& p) {
  p.D3DView = ViewMatrix(p.D3DCamera);
  if (p.D3DDevice) p.D3DDevice->SetView(p.D3DView);
}

void Render3D(T3DPreview& p) {
  if (p.D3DDevice) {
    TFrame3D frame;
    frame.FillMode = p.D3DFillMode;
    frame.WaterPlane = p.D3DFillMode == kFillSolid;
    // The list can be longer than what is drawn, since the mesh builder reserves slots in advance;
    // D3DDrawRangeHigh marks the last valid one, and −1 gives a count of 0.
    const int32_t count =
        std::clamp(p.D3DDrawRangeHigh + 1, 0, static_cast<int32_t>(p.D3DDrawRanges.size()));
    frame.Ranges = std::span<const TDrawRange>(p.D3DDrawRanges.data(), static_cast<size_t>(count));
    p.D3DDevice->DrawFrame(frame);
  }
  p.D3DBusy = 0;
}

bool PickCell3D(T3DPreview& p, int32_t x, int32_t y, TGridPoint& cell) {
  if (!p.D3DDevice) return false;
  return PickIdToCell(p, p.D3DDevice->ReadPickId(x, y), cell);
}

// ---- frame-rate test ----

namespace {

int64_t FpsNow(const TFpsTest& test) {
  if (test.NowMs) return test.NowMs();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void StartFpsTest(TFpsTest& test) {
  test.FpsTicks = 0;
  test.FpsFrames = 0;
  test.Running = true;
  test.StartMs = FpsNow(test);
}

bool CountFpsFrame(TFpsTest& test) {
  if (!test.Running) return false;
  ++test.FpsFrames;
  return true;
}

std::optional<std::string> FpsClockTick(TFpsTest& test, int32_t vertexCount) {
  if (!test.Running) return std::nullopt;
  test.FpsTicks = static_cast<int32_t>(std::max<int64_t>(0, (FpsNow(test) - test.StartMs) / 10));
  // Division truncates, so 3009 ms still counts as 300 ticks and the test ends from 3010 ms on.
  if (test.FpsTicks <= 300) return std::nullopt;
  test.Running = false;
  // The frame total becomes a whole rate over three seconds: 182 frames give 60, 183 give 61, the
  // first to earn the extra note in FpsResultText.
  test.FpsFrames /= 3;
  return FpsResultText(test.FpsFrames, vertexCount);
}

std::string FpsResultText(int32_t fps, int32_t vertexCount) {
  std::string text;
  if (fps > 60)
    text +=
        "You video subsystem show maximum required fps (and may show more)\r\n"
        "Ваша видеоподсистема показала предельно разрешенную скорость (то есть можно еще больше, только "
        "ненужно)\r\n\r\n";
  const std::string n = std::to_string(vertexCount), f = std::to_string(fps);
  text += "Test summary: trangles (approx.) " + n + ". Fps: " + f + "\r\n";
  text += "Результаты: треугольников (прибл.) " + n + ". Fps: " + f;
  return text;
}
