/*
 * Turns outputs into bytes and checks their hashes against stored ones. TGoldenBytes flattens
 * in-memory results, while WrittenFile and FolderBytes fetch what a writer left on disk;
 * ExpectGoldenRows runs the rows and hashes what they produce. Any change to the order or width of
 * what is appended here changes the hashes of the rows that use it.
 */
#include "support/GoldenTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "support/TestSupport.h"

std::string GoldenHash(std::span<const uint8_t> bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, lowest four bits last: 0x1A ends in "1a" after fourteen zeros.
  for (int i = 15; i >= 0; --i, h >>= 4) text[static_cast<size_t>(i)] = kDigits[h & 0xF];
  return text;
}

namespace {

// The dump file of a row: its name with every character that is not a
// letter, digit, '.' or '-' as '_'.
std::string DumpPath(const std::string& folder, const std::string& name) {
  // "a b/c.bmp" becomes "a_b_c.bmp"; names that differ only in replaced characters share one dump
  // path.
  std::string file = name;
  for (char& c : file)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
  return folder + "/" + file;
}

}  // namespace

void ExpectGoldenRows(const std::vector<TGoldenRow>& rows) {
  std::set<std::string> names;
  for (const TGoldenRow& row : rows) {
    // A repeated name is reported, yet its row is still produced and compared.
    EXPECT_TRUE(names.insert(row.Name).second) << "two rows are named \"" << row.Name << "\"";
    const std::vector<uint8_t> bytes = row.Produce();
    // Dumped before the comparison, so the bytes of a failing row can be looked at too.
    if (const char* dump = std::getenv("KVO_GOLDEN_DUMP")) WriteBytes(DumpPath(dump, row.Name), bytes);
    const std::string got = GoldenHash(bytes);
    if (got != row.Expected)
      ADD_FAILURE() << "golden row \"" << row.Name << "\": got " << got << ", expected " << row.Expected;
  }
}

TGoldenBytes& TGoldenBytes::AddU32(uint32_t v) {
  // Lowest byte first whatever the machine: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return *this;
}

TGoldenBytes& TGoldenBytes::Add(std::span<const uint8_t> bytes) {
  // The size keeps the parts apart: "ab", "c" and "a", "bc" would otherwise give the same bytes.
  AddU32(static_cast<uint32_t>(bytes.size()));
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

TGoldenBytes& TGoldenBytes::Add(const std::string& text) {
  return Add(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TGoldenBytes& TGoldenBytes::Add(const TPalette& palette) {
  // The fields are named one by one, so their order in the struct does not matter to the hash.
  for (const TRGBQuad& q : palette) bytes_.insert(bytes_.end(), {q.Blue, q.Green, q.Red, q.Reserved});
  return *this;
}

TGoldenBytes& TGoldenBytes::Add(const TBitmap8& bitmap) {
  AddU32(static_cast<uint32_t>(bitmap.Width)).AddU32(static_cast<uint32_t>(bitmap.Height));
  return Add(bitmap.Pixels).Add(bitmap.Palette);
}

TGoldenBytes& TGoldenBytes::Add(const TBitmapRGB& bitmap) {
  AddU32(static_cast<uint32_t>(bitmap.Width)).AddU32(static_cast<uint32_t>(bitmap.Height));
  for (uint32_t p : bitmap.Pixels) AddU32(p);
  return *this;
}

TGoldenBytes& TGoldenBytes::Add(const TSpriteTile& tile) {
  // Copies the record as it lies in memory, so its layout is part of the hash.
  const auto* p = reinterpret_cast<const uint8_t*>(&tile);
  bytes_.insert(bytes_.end(), p, p + sizeof tile);
  return *this;
}

std::vector<uint8_t> FolderBytes(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).generic_string());
  // Directory iteration has no fixed order; without the sort the hash could differ between runs.
  std::sort(files.begin(), files.end());
  TGoldenBytes out;
  for (const std::string& f : files) out.Add(f).Add(ReadBytes((fs::path(folder) / f).string()));
  return out.Take();
}

std::vector<uint8_t> WrittenFile(const std::string& name,
                                 const std::function<std::string(const std::string& folder)>& write) {
  TTempDir dir;
  EXPECT_EQ(write(dir.Path()), "") << name;
  // Read while dir is still in scope; a write that reported an error fails the test but does not
  // stop the read.
  return ReadBytes(dir.File(name));
}
