/*
 * Gives tests throwaway folders, whole-file reads and writes, and tiles and maps filled from
 * locally seeded engines. MakeTestMap draws cells, minimap and palette from one engine in
 * sequence, so reordering those steps changes the map a seed gives.
 */
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

TTempDir::TTempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The process id separates test programs running at once, the counter separates folders within
  // one process, and the random number avoids leftovers of an earlier process with the same id.
  fs::path p = fs::temp_directory_path() /
               ("kvo_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(rd()));
  fs::create_directories(p);
  path_ = p.string() + "/";
}

TTempDir::~TTempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TSpriteTile MakeTestTile(uint32_t seed, uint8_t pass) {
  TSpriteTile t = EmptySpriteTile();
  std::mt19937 rng(seed);
  for (auto& row : t.Pixels)
    for (auto& px : row) px = static_cast<uint8_t>(rng());
  t.Pass = pass;
  t.Animate = 1;
  return t;
}

TKvoMap MakeTestMap(int spriteCount, uint32_t seed) {
  TKvoMap m;
  std::mt19937 rng(seed);
  m.Header = {'W', 'R', 'L', 1, 0};
  m.Width = m.Height = kMapSize;
  m.ViewWidth = m.ViewHeight = kMapSize;
  for (int i = 0; i < spriteCount; ++i) AddSprite(m, MakeTestTile(seed * 7919u + i, static_cast<uint8_t>(i % 4)));
  // Without sprites the cells stay 0 and draw nothing, as a remainder by zero is undefined.
  for (auto& c : m.Cells) c = spriteCount ? static_cast<uint16_t>(rng() % spriteCount) : 0;
  for (auto& b : m.Minimap) b = static_cast<uint8_t>(rng());
  for (auto& q : m.Palette) q = MakeRGBQuad(rng() & 0xFF, rng() & 0xFF, rng() & 0xFF);
  m.Loaded = 1;
  return m;
}
