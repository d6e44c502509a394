#pragma once
// Golden tables: the hash of every output a writer produces, kept as a
// literal beside the code that produces it. A table row names one output;
// when a change moves any byte of it, the row fails with its name and both
// hashes.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/QKvoGTypes.h"
#include "platform/Bitmap.h"

// FNV-1a (64 bits) of bytes as 16 lower-case hexadecimal digits.
std::string GoldenHash(std::span<const uint8_t> bytes);

struct TGoldenRow {
  std::string Name;
  std::function<std::vector<uint8_t>()> Produce;  // the output's bytes
  std::string Expected;                           // their GoldenHash
};

// Produces every row once and compares its hash; each row that differs adds
// a failure naming the row with the hash it gave and the one expected. With
// KVO_GOLDEN_DUMP set to an existing folder, every row's bytes are also
// written there (named after the row), so the outputs of two builds can be
// compared file by file.
void ExpectGoldenRows(const std::vector<TGoldenRow>& rows);

// The bytes of in-memory results: each part its size (where it has one)
// followed by its contents, so parts of other sizes never hash alike.
class TGoldenBytes {
 public:
  TGoldenBytes& Add(std::span<const uint8_t> bytes);
  TGoldenBytes& Add(const std::string& text);
  TGoldenBytes& Add(const TPalette& palette);
  TGoldenBytes& Add(const TBitmap8& bitmap);  // width, height, pixels, palette
  TGoldenBytes& Add(const TBitmapRGB& bitmap);
  TGoldenBytes& Add(const TSpriteTile& tile);  // the whole 4104-byte record
  TGoldenBytes& AddU32(uint32_t v);
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// The file `name` that write leaves in a fresh folder (the folder's path,
// ending with '/', is write's argument); write must return "".
std::vector<uint8_t> WrittenFile(const std::string& name,
                                 const std::function<std::string(const std::string& folder)>& write);
// Every file below folder in the order of their relative paths: the path,
// then the file's size and bytes.
std::vector<uint8_t> FolderBytes(const std::string& folder);
