#pragma once
// A device that draws nothing and records what the preview asks of it, for
// tests of the preview and of the window without graphics. The record is
// shared, so it outlives the device (Release3D deletes the device).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "preview3d/Qlrn3dLite.h"

struct TRecorded3DCalls {
  // One entry per call: "SetProjection", "SetView", "UploadVertices",
  // "ReleaseVertices", "UploadTexture 0", "UploadTexture 1",
  // "ReleaseTextures", "UploadPickTexture", "DrawFrame", "ReadPickId",
  // "Destroyed".
  std::vector<std::string> Calls;
  TMatrix4 Projection, View;
  std::vector<TTerrainVertex> Vertices;
  bool HasVertices = false;
  TTexture3DImage Textures[2];
  TTexture3DImage PickTexture;
  // The frames drawn: fill mode, water plane and the ranges of each.
  struct TFrame {
    int32_t FillMode = 0;
    bool WaterPlane = false;
    std::vector<TDrawRange> Ranges;
  };
  std::vector<TFrame> Frames;
  bool Destroyed = false;

  // Failures to act out: refused uploads (out of device memory) and a
  // std::bad_alloc thrown by the vertex upload.
  bool RefuseVertices = false, ThrowOnVertices = false, RefuseTextures = false, RefusePickTexture = false;
  // The picking id at a view pixel; none: 0.
  std::function<uint32_t(int32_t x, int32_t y)> PickId;

  int32_t Count(const std::string& call) const;
};

class TRecording3DDevice : public I3DDevice {
 public:
  explicit TRecording3DDevice(std::shared_ptr<TRecorded3DCalls> record);
  ~TRecording3DDevice() override;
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

 private:
  std::shared_ptr<TRecorded3DCalls> record_;
};
