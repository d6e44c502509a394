#pragma once
// Helpers shared by the tests: temporary folders and small map fixtures.
#include <cstdint>
#include <string>
#include <vector>

#include "mapmodel/QTNKvoMap.h"

// A fresh folder under the system's temporary folder, removed with the object.
// Path() ends with '/'.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A loaded 112 x 112 map with n sprites whose pixels, pass types, cells,
// minimap and palette follow from seed (deterministic).
TKvoMap MakeTestMap(int spriteCount, uint32_t seed = 1);
// A tile whose pixels follow from seed.
TSpriteTile MakeTestTile(uint32_t seed, uint8_t pass = 0);
