#pragma once
// The OpenGL 3.3 core device of the 3D preview. Its view is a QOpenGLWidget
// child filling the preview box (also after the box's resizes) and
// transparent for the mouse (the box gets the mouse events). Each frame is drawn into a framebuffer object of the
// device and finished before DrawFrame returns, the picking image into a
// second one of the same size; painting the view only copies the finished
// frame. Sizes are device pixels. The device keeps what it was given, so
// when the view's context goes (the view moved to another window) it frees
// its names and rebuilds them on the next request.
#include <QImage>
#include <functional>
#include <memory>

#include "preview3d/Qlrn3dLite.h"

class QWidget;
class TGL3DView;
class QOpenGLFunctions_3_3_Core;

// A device for the preview box, or none (the caller shows "Unable to init D3D mode").
using T3DDeviceFactory = std::function<std::unique_ptr<I3DDevice>(QWidget* box)>;

// True when the platform gives an OpenGL 3.3 core context with a depth
// buffer (probed on an offscreen surface; no window is made).
bool Probe3DContext();

class TGL3DDevice : public I3DDevice {
 public:
  // Probes first; only then puts the view on box and shows it. None when the
  // probe fails or the view gets no 3.3 context. resized runs after every
  // resize of the view.
  static std::unique_ptr<TGL3DDevice> Create(QWidget* box, std::function<void()> resized = {});
  ~TGL3DDevice() override;

  void SetProjection(const TMatrix4& projection) override;
  void SetView(const TMatrix4& view) override;
  bool UploadVertices(std::vector<TTerrainVertex>&& vertices) override;
  void ReleaseVertices() override;
  bool HasVertices() const override;
  bool UploadTexture(int32_t slot, TTexture3DImage&& image) override;
  int32_t ReleaseTextures() override;
  bool UploadPickTexture(TTexture3DImage&& image) override;
  void DrawFrame(const TFrame3D& frame) override;
  uint32_t ReadPickId(int32_t x, int32_t y) override;

  // The view (a child of the box; none once something else deleted it).
  QWidget* View() const;
  // The last frame and its picking image as drawn; null before the first.
  QImage FrameImage();
  QImage PickImage();
  // The framebuffer object frames are drawn into (0 before the first frame),
  // for a reference renderer in the same context; MakeCurrent / DoneCurrent
  // bracket such use.
  unsigned FrameFramebuffer() const;
  bool MakeCurrent();
  void DoneCurrent();
  QOpenGLFunctions_3_3_Core* Functions() const;

  // The shaders of the terrain pass.
  static const char* TerrainVertexShader();
  static const char* TerrainFragmentShader();

 private:
  friend class TGL3DView;
  TGL3DDevice();
  void ContextCreated();
  void ContextLost();
  void Paint();
  bool Begin();
  void End();
  bool EnsureResources();
  void FreeNames();
  bool EnsureFramebuffers(int width, int height);
  bool UploadVertexData();
  bool UploadTextureData(unsigned name, const TTexture3DImage& image, bool pick);
  QImage ReadImage(unsigned framebuffer);

  struct TNames;
  std::unique_ptr<TNames> n_;
  TGL3DView* view_ = nullptr;  // cleared when the view goes
  std::function<void()> resized_;
  std::vector<TTerrainVertex> vertices_;
  TTexture3DImage textures_[2];
  TTexture3DImage pick_;
  TMatrix4 projection_, view_matrix_;
  bool rendered_ = false;
};

// TGL3DDevice::Create as a factory for the window.
std::unique_ptr<I3DDevice> CreateGL3DDevice(QWidget* box, std::function<void()> resized = {});
