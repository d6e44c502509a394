/*
 * Logs calls by name, in order, and keeps the latest matrices, vertices and textures in the shared
 * record. The entry is written before a refusal flag is looked at, so failed calls are counted
 * too. HasVertices is a plain query and leaves no entry.
 */
#include "preview3d/Recording3DDevice.h"

#include <algorithm>
#include <new>

int32_t TRecorded3DCalls::Count(const std::string& call) const {
  return static_cast<int32_t>(std::count(Calls.begin(), Calls.end(), call));
}

TRecording3DDevice::TRecording3DDevice(std::shared_ptr<TRecorded3DCalls> record) : record_(std::move(record)) {}

TRecording3DDevice::~TRecording3DDevice() {
  record_->Calls.push_back("Destroyed");
  record_->Destroyed = true;
}

void TRecording3DDevice::SetProjection(const TMatrix4& projection) {
  record_->Calls.push_back("SetProjection");
  record_->Projection = projection;
}

void TRecording3DDevice::SetView(const TMatrix4& view) {
  record_->Calls.push_back("SetView");
  record_->View = view;
}

// The old vertices go before any failure is acted out, so a throw or a refusal leaves none. If
// both flags are set, the throw wins. An accepted empty vector still counts as having vertices.
bool TRecording3DDevice::UploadVertices(std::vector<TTerrainVertex>&& vertices) {
  record_->Calls.push_back("UploadVertices");
  record_->Vertices.clear();
  record_->HasVertices = false;
  if (record_->ThrowOnVertices) throw std::bad_alloc();
  if (record_->RefuseVertices) return false;
  record_->Vertices = std::move(vertices);
  record_->HasVertices = true;
  return true;
}

void TRecording3DDevice::ReleaseVertices() {
  record_->Calls.push_back("ReleaseVertices");
  record_->Vertices.clear();
  record_->HasVertices = false;
}

bool TRecording3DDevice::HasVertices() const { return record_->HasVertices; }

bool TRecording3DDevice::UploadTexture(int32_t slot, TTexture3DImage&& image) {
  record_->Calls.push_back("UploadTexture " + std::to_string(slot));
  // A refused upload leaves the slot's earlier image in place, whereas UploadPickTexture drops the
  // old one first. The slot test also guards the array of two.
  if (record_->RefuseTextures || slot < 0 || slot > 1) return false;
  record_->Textures[slot] = std::move(image);
  return true;
}

int32_t TRecording3DDevice::ReleaseTextures() {
  record_->Calls.push_back("ReleaseTextures");
  int32_t filled = 0;
  for (TTexture3DImage& t : record_->Textures) {
    // A slot counts as filled by its Side, so a second release in a row returns 0.
    if (t.Side > 0) ++filled;
    t = TTexture3DImage{};
  }
  return filled;
}

bool TRecording3DDevice::UploadPickTexture(TTexture3DImage&& image) {
  record_->Calls.push_back("UploadPickTexture");
  record_->PickTexture = TTexture3DImage{};
  if (record_->RefusePickTexture) return false;
  record_->PickTexture = std::move(image);
  return true;
}

void TRecording3DDevice::DrawFrame(const TFrame3D& frame) {
  record_->Calls.push_back("DrawFrame");
  record_->Frames.push_back(
      TRecorded3DCalls::TFrame{frame.FillMode, frame.WaterPlane, {frame.Ranges.begin(), frame.Ranges.end()}});
}

uint32_t TRecording3DDevice::ReadPickId(int32_t x, int32_t y) {
  record_->Calls.push_back("ReadPickId");
  // With no function set, every pixel reads as 0, which PickIdToCell takes as no cell.
  return record_->PickId ? record_->PickId(x, y) : 0;
}
