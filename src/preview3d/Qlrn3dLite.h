#pragma once
// The 3D relief preview of the generator: its state, the row-vector matrix
// math of the view, the camera and its moves, the terrain mesh, the terrain
// texture mosaics, the picking texture with its id table, and the frame-rate
// test.
//
// Everything runs on the user-interface thread. The preview draws through an
// I3DDevice (the OpenGL one is in preview3d/qt, a recording one in
// Recording3DDevice.h); the window owns one T3DPreview and calls, in order:
// Init3D, LoadTextures3D, BuildTerrainMesh, UpdateView3D, then any number of
// Render3D, camera moves and rebuilds, and Release3D at the end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/QKvoGTypes.h"
#include "platform/Interfaces.h"

class TMapGenerator;
struct TTilesetCollection;

// ---------------------------------------------------------------------------
// Vectors and matrices (row vectors: a point p is transformed as p · M)
// ---------------------------------------------------------------------------

struct TVector3 {
  float X = 0, Y = 0, Z = 0;
  bool operator==(const TVector3&) const = default;
};

// M[r][c] is the entry m(r+1)(c+1).
struct TMatrix4 {
  float M[4][4]{};
  bool operator==(const TMatrix4&) const = default;
};

TMatrix4 MatrixIdentity();
// a · b.
TMatrix4 MatrixMultiply(const TMatrix4& a, const TMatrix4& b);
TMatrix4 MatrixTranslation(float x, float y, float z);
// Left-handed rotations about the x, y and z axes.
TMatrix4 MatrixRotationX(float angle);
TMatrix4 MatrixRotationY(float angle);
TMatrix4 MatrixRotationZ(float angle);
// The classic left-handed perspective projection: w = aspect · cot(fov/2),
// h = cot(fov/2), Q = far / (far − near); m11 = w, m22 = h, m33 = Q, m34 = 1,
// m43 = −Q · near.
TMatrix4 MatrixPerspectiveFovLH(float fov, float aspect, float nearPlane, float farPlane);
// (x, y, z, 1) · m.
std::array<float, 4> TransformPoint(const TVector3& p, const TMatrix4& m);

// (a − b) × (b − c), normalised; a vector of length 0 stays 0.
TVector3 FaceNormal(const TVector3& a, const TVector3& b, const TVector3& c);
// (a + b + c) / 3, normalised; a vector of length 0 stays 0.
TVector3 MeanFaceNormal(const TVector3& a, const TVector3& b, const TVector3& c);

// ---------------------------------------------------------------------------
// The fixed scene
// ---------------------------------------------------------------------------
// A left-handed projection; the world is the identity. The lights and the
// white material live in the device: light 0 shines towards
// normalise(−1, −1, 1), light 1 is a point light at (−50, −50, −10) of range
// 130 with attenuations 0.5, 0.5, 0.5; a vertex gets
// clamp(max(N·(−d0), 0) + a1 · (1 + max(N·L1, 0)), 0, 1), a1 = 1 / (0.5 + 0.5 d
// + 0.5 d²) within the range, and the texel is drawn at twice that light.

inline constexpr float kFieldOfView3D = 1.0f;
inline constexpr float kAspect3D = 1.0f;
inline constexpr float kNearPlane3D = 0.1f;
inline constexpr float kFarPlane3D = 300.0f;
// Clear colour of a frame: red 0, green 0, blue 96.
inline constexpr uint8_t kClearBlue3D = 96;

// ---------------------------------------------------------------------------
// Camera
// ---------------------------------------------------------------------------

// Position and rotations in radians. Z is stored negated: Z = −30 puts the
// eye 30 units above the map plane.
struct TCamera3D {
  float X = 60.0f, Y = 120.0f, Z = -30.0f;
  float RotX = -2.0943952f, RotY = 0.0f, RotZ = 0.0f;
  bool operator==(const TCamera3D&) const = default;
};

// Translation by (−X, −Y, +Z), then Rz(RotZ) · Ry(RotY) · Rx(RotX).
TMatrix4 ViewMatrix(const TCamera3D& camera);

inline constexpr float kCameraRotXLow = -3.1415927f;   // −π: looking straight down
inline constexpr float kCameraRotXHigh = -1.5707964f;  // −π/2: looking at the horizon
inline constexpr float kCameraZHigh = -3.0f;           // the eye stays 3 units above the map

// The three drags of the middle button; dx, dy are last position − new position.
void PanCamera(TCamera3D& camera, int32_t dx, int32_t dy);
void RotateCamera(TCamera3D& camera, int32_t dx, int32_t dy);
void DollyCamera(TCamera3D& camera, int32_t dy);

// Mouse-state flags of a mouse event.
enum : int32_t {
  kMouseLeft = 1,
  kMouseRight = 2,
  kMouseShift = 4,
  kMouseCtrl = 8,
  kMouseMiddle = 16,
  kMouseExtra1 = 32,
  kMouseExtra2 = 64,
};

// ---------------------------------------------------------------------------
// Mesh, textures and the device
// ---------------------------------------------------------------------------

// One vertex: position, normal, texture coordinate.
struct TTerrainVertex {
  float X = 0, Y = 0, Z = 0;
  float NX = 0, NY = 0, NZ = 0;
  float U = 0, V = 0;
  bool operator==(const TTerrainVertex&) const = default;
};
static_assert(sizeof(TTerrainVertex) == 32);
static_assert(offsetof(TTerrainVertex, X) == 0);
static_assert(offsetof(TTerrainVertex, Y) == 4);
static_assert(offsetof(TTerrainVertex, Z) == 8);
static_assert(offsetof(TTerrainVertex, NX) == 12);
static_assert(offsetof(TTerrainVertex, NY) == 16);
static_assert(offsetof(TTerrainVertex, NZ) == 20);
static_assert(offsetof(TTerrainVertex, U) == 24);
static_assert(offsetof(TTerrainVertex, V) == 28);

// One triangle strip: PrimitiveCount + 2 vertices from FirstVertex.
struct TDrawRange {
  int32_t FirstVertex = 0;
  int32_t PrimitiveCount = 0;
  bool operator==(const TDrawRange&) const = default;
};

// Vertices 0..3 are the water plane, 4..7 the picking plane, the mesh follows.
inline constexpr int32_t kWaterPlaneVertex = 0;
inline constexpr int32_t kPickPlaneVertex = 4;
inline constexpr int32_t kFirstMeshVertex = 8;

// A square texture, Side × Side texels of 4 bytes (red, green, blue, alpha),
// row 0 first.
struct TTexture3DImage {
  int32_t Side = 0;
  std::vector<uint8_t> Rgba;
};

inline constexpr int32_t kWaterTextureSlot = 0;
inline constexpr int32_t kLandTextureSlot = 1;

// Fill modes.
inline constexpr int32_t kFillPoint = 1;
inline constexpr int32_t kFillWireframe = 2;
inline constexpr int32_t kFillSolid = 3;

// What one frame draws.
struct TFrame3D {
  int32_t FillMode = kFillSolid;  // of the terrain; the picking pass is always solid
  bool WaterPlane = true;         // the water plane first (only in solid mode)
  std::span<const TDrawRange> Ranges;
};

// The graphics device of the preview. Deleting it frees every graphics
// object and the view it made.
class I3DDevice {
 public:
  virtual ~I3DDevice() = default;
  virtual void SetProjection(const TMatrix4& projection) = 0;
  virtual void SetView(const TMatrix4& view) = 0;
  // Replaces the vertex buffer. False when the device is out of memory; there
  // is no buffer then. May throw std::bad_alloc.
  virtual bool UploadVertices(std::vector<TTerrainVertex>&& vertices) = 0;
  virtual void ReleaseVertices() = 0;
  virtual bool HasVertices() const = 0;
  // Fills texture slot 0 (water) or 1 (land); false when out of memory.
  virtual bool UploadTexture(int32_t slot, TTexture3DImage&& image) = 0;
  // Empties every filled slot; returns how many were filled.
  virtual int32_t ReleaseTextures() = 0;
  // Replaces the picking texture; false when out of memory (no picking texture then).
  virtual bool UploadPickTexture(TTexture3DImage&& image) = 0;
  // Draws one frame, then the picking image of the same view; both are
  // finished on return. Ranges past the vertex buffer are not drawn.
  virtual void DrawFrame(const TFrame3D& frame) = 0;
  // The picking id under view pixel (x, y) (logical pixels) of the last
  // frame; 0 outside the view or before the first frame.
  virtual uint32_t ReadPickId(int32_t x, int32_t y) = 0;
};

// ---------------------------------------------------------------------------
// The preview state
// ---------------------------------------------------------------------------

struct T3DPreview {
  uint8_t D3DActive = 0;              // 1 while the preview is on
  uint8_t D3DBusy = 0;                // a scene or a frame is being built
  int32_t D3DFillMode = kFillSolid;   // 3 solid, 2 wireframe
  uint8_t D3DTextureTiles = 1;        // sprites per side of a terrain texture: 1, 2 or 4
  uint8_t D3DVertexOptimization = 0;  // mesh builder: 0 none, 1 light, 2 normal
  TCamera3D D3DCamera;
  int32_t D3DMouseLastX = 0, D3DMouseLastY = 0;  // last position of a camera drag
  std::unique_ptr<I3DDevice> D3DDevice;
  std::vector<TDrawRange> D3DDrawRanges;
  int32_t D3DDrawRangeHigh = -1;
  int32_t D3DVertexCount = 0;  // vertices of the buffer
  int32_t D3DTextureBytes = 0; // bytes of the terrain textures of the last LoadTextures3D
  // Picking: D3DPickIds[x * D3DPickHeight + y] is the id of texel (x, y).
  std::vector<int32_t> D3DPickIds;
  int32_t D3DPickWidth = 0, D3DPickHeight = 0;
  int32_t D3DPickSubdivision = 0;  // texels per map cell, min(SketchScale, 2)
  int32_t D3DPickTextureSize = 0;  // side of the picking texture
  TMatrix4 D3DProjection = MatrixPerspectiveFovLH(kFieldOfView3D, kAspect3D, kNearPlane3D, kFarPlane3D);
  TMatrix4 D3DWorld = MatrixIdentity();
  TMatrix4 D3DView = MatrixIdentity();
  // Nonzero: LoadTextures3D seeds the run-time random generator with it
  // instead of the clock (tests).
  uint64_t TextureSeed = 0;
};

// Resets the camera, drops any device still held and takes device (none:
// false, nothing else happens); sets the projection on it.
bool Init3D(T3DPreview& p, std::unique_ptr<I3DDevice> device);
// Empties the draw ranges, frees the textures, the vertex buffer and the
// device, clears D3DBusy. Safe twice and before Init3D.
void Release3D(T3DPreview& p);
// Frees the vertex buffer with its draw ranges; true when there was one.
bool ReleaseVertexBuffer3D(T3DPreview& p);
// Empties the filled texture slots; returns how many were filled.
int32_t ReleaseTextures3D(T3DPreview& p);
// D3DView := ViewMatrix(D3DCamera), set on the device.
void UpdateView3D(T3DPreview& p);
// Draws one frame and its picking image; clears D3DBusy.
void Render3D(T3DPreview& p);

// The camera drag of a mouse move to (x, y) with mouse-state flags: middle
// pans, middle + Shift rotates, middle + Ctrl dollies (exact flags), then the
// view is updated. Always stores (x, y) as the last position. True when the
// camera moved (the caller asks for a frame).
bool MoveCamera3D(T3DPreview& p, int32_t x, int32_t y, int32_t flags);

// Rebuilds the water and land textures from the current tileset of tilesets:
// N × N sprites (N = D3DTextureTiles) drawn at random from the water and land
// lists, sprite (p, q) at texels x = 64p + row, y = 64q + column. An empty
// list gives a plain tile of the tileset's representative colour. Without a
// current tileset: "No current tileset" through messages, false.
bool LoadTextures3D(T3DPreview& p, const TTilesetCollection* tilesets, IMessageSink* messages);

// Rebuilds D3DPickIds and the picking texture for the generator's size and
// scale. False when the device refuses the texture (picks then find nothing).
bool BuildPickTexture(T3DPreview& p, const TMapGenerator& gen);

// The smoothed normal of every grid point (i, j), i = 0..BW·s, j = 0..BH·s.
struct TNormalGrid {
  int32_t Columns = 0, Rows = 0;
  std::vector<TVector3> Normals;  // [i * Rows + j]
  const TVector3& At(int32_t i, int32_t j) const { return Normals[static_cast<size_t>(i) * Rows + j]; }
};
TNormalGrid BuildTerrainNormals(const TMapGenerator& gen);

// The vertices and draw ranges of the generator's relief with the builder of
// `optimization` (0 none, 1 light, 2 normal) and textureTiles sprites per
// texture side; the picking plane maps pickUsed of the picking texture
// (D3DPickWidth / D3DPickTextureSize, D3DPickHeight / D3DPickTextureSize).
// Throws std::bad_alloc when the mesh does not fit in memory.
struct TTerrainMesh {
  std::vector<TTerrainVertex> Vertices;
  std::vector<TDrawRange> Ranges;
  int32_t RangeHigh = -1;
};
TTerrainMesh BuildTerrainVertices(const TMapGenerator& gen, uint8_t optimization, uint8_t textureTiles,
                                  float pickUsedU, float pickUsedV);

// Builds the picking texture, then the mesh with the builder of
// D3DVertexOptimization, and hands it to the device. False without a
// device, when memory runs out (std::bad_alloc or the device) or the mesh
// is too large to count; the draw ranges stay empty then.
bool BuildTerrainMesh(T3DPreview& p, const TMapGenerator& gen);

// The map cell of a picking id: (Trunc(x / s′) − 1, Trunc(y / s′) − 1) of
// its texel (x, y); −1 and Width (Height) are the border cells. False for
// an id that is no texel of the table (0, 1, unused texels).
bool PickIdToCell(const T3DPreview& p, uint32_t id, TGridPoint& cell);
// The map cell under view pixel (x, y) in the last frame.
bool PickCell3D(T3DPreview& p, int32_t x, int32_t y, TGridPoint& cell);

// ---------------------------------------------------------------------------
// Frame-rate test
// ---------------------------------------------------------------------------

// "Test 3D": frames are counted for 3 seconds of the clock (300 ticks of
// 10 ms); the result shows once.
struct TFpsTest {
  int32_t FpsTicks = 0;
  int32_t FpsFrames = 0;  // frames drawn; the fps once the test ended
  bool Running = false;
  int64_t StartMs = 0;
  std::function<int64_t()> NowMs;  // milliseconds of a steady clock; empty: std::chrono::steady_clock
};

void StartFpsTest(TFpsTest& test);
// One frame of the test: true while it runs (the caller draws the frame).
bool CountFpsFrame(TFpsTest& test);
// A tick of the clock: FpsTicks := elapsed ms / 10; past 300 ticks the test
// ends and the result text is returned, once.
std::optional<std::string> FpsClockTick(TFpsTest& test, int32_t vertexCount);
// The result message for fps and the vertex count.
std::string FpsResultText(int32_t fps, int32_t vertexCount);
