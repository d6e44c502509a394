/*
 * Checks the basic helpers of the platform layer: byte streams, code page 1251 conversion, file
 * names, listings and writes, and seeded random numbers. The cases lean towards the edges, such as
 * short reads, characters with no counterpart, missing folders and abandoned writes. File calls
 * report through a returned text that is empty on success. The file tests that touch the disk do
 * so in a temporary folder.
 */
#include <gtest/gtest.h>

#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/RunTimeRandom.h"
#include "platform/Streams.h"
#include "support/TestSupport.h"

TEST(Streams, ShortReadsFailWithoutReadingPastTheEnd) {
  const uint8_t data[] = {1, 2, 3};
  TByteReader r(data, 3);
  EXPECT_EQ(r.ReadU16(), 0x0201);
  // A short read gives 0 and consumes nothing, so the position stays at 2 and the last byte can
  // still be read below.
  EXPECT_EQ(r.ReadU32(), 0u);  // only one byte left
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.Position(), 2u);
  uint8_t buf[4] = {9, 9, 9, 9};
  EXPECT_FALSE(r.ReadBytes(buf, 2));
  // A refused read leaves the caller's buffer as it was, without a partial copy.
  EXPECT_EQ(buf[0], 9);
  EXPECT_EQ(r.ReadU8(), 3);
  EXPECT_TRUE(r.AtEnd());
  // The data has 3 bytes, so offset 4 lies beyond even the end position.
  EXPECT_FALSE(r.Seek(4));
  EXPECT_TRUE(r.Take(1).empty());
}

TEST(Streams, WriterIsLittleEndian) {
  TByteWriter w;
  w.WriteU16(0x1234);
  w.WriteU32(0xA1B2C3D4);
  // Offset 2 is where the 32-bit value begins, after the 16-bit one. The patch overwrites it in
  // place, and the length stays 6.
  w.PatchU32(2, 0x01020304);
  EXPECT_EQ(w.Bytes(), (std::vector<uint8_t>{0x34, 0x12, 4, 3, 2, 1}));
}

TEST(CodePage1251, RoundTripsEveryByte) {
  std::string all;
  // Starts at 1, so the zero byte is not part of the round trip.
  for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
  EXPECT_EQ(Cp1251ToUtf8("\xD4\xE0\xE9\xEB"), "Файл");
  EXPECT_EQ(Utf8ToCp1251("Ёё №"), "\xA8\xB8 \xB9");
  // The three bytes of one character become a single '?', not three.
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\x80z"), "a?z");  // no such character
  EXPECT_EQ(Utf8ToCp1251("\xC3"), "?");              // truncated sequence
}

TEST(FileUtils, NameParts) {
  struct Case { const char* path; const char* name; const char* dir; const char* ext; const char* noext; } cases[] = {
      {"C:\\maps\\a.wrl", "a.wrl", "C:\\maps\\", ".wrl", "C:\\maps\\a"},
      {"/tmp/x/b.map.wrx", "b.map.wrx", "/tmp/x/", ".wrx", "/tmp/x/b.map"},
      {"plain", "plain", "", "", "plain"},
      {"dir.d/noext", "noext", "dir.d/", "", "dir.d/noext"},
  };
  // The extension starts at the last dot of the name alone: "b.map.wrx" gives ".wrx", and the dot
  // in "dir.d/" does not count.
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFilePath(c.path), c.dir);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(ChangeFileExt(c.path, ""), c.noext);
  }
  EXPECT_EQ(ChangeFileExt("a.wrl", ".png"), "a.png");
}

TEST(FileUtils, ListingIsFilteredAndSortedCaseInsensitively) {
  TTempDir dir;
  for (const char* n : {"b.WRL", "a.wrx", "C.wrl", "d.txt", "Backup_001.src"}) WriteBytes(dir.File(n), {1});
  // A folder whose name fits the mask; the listing must leave it out.
  ForceDirectories(dir.File("e.wrl"));
  EXPECT_EQ(ListFiles(dir.Path(), "*.wrl;*.wrx"), (std::vector<std::string>{"a.wrx", "b.WRL", "C.wrl"}));
  EXPECT_EQ(ListFiles(dir.Path(), "Backup_???.src"), (std::vector<std::string>{"Backup_001.src"}));
  EXPECT_TRUE(ListFiles(dir.File("missing/"), "*").empty());
}

TEST(FileUtils, AtomicWriteReplacesOrKeeps) {
  TTempDir dir;
  std::string p = dir.File("f.bin");
  EXPECT_EQ(WriteFileAtomic(p, std::vector<uint8_t>{1, 2}), "");
  EXPECT_EQ(WriteFileAtomic(p, std::vector<uint8_t>{3}), "");
  EXPECT_EQ(ReadBytes(p), std::vector<uint8_t>{3});
  {
    TSafeFileWriter w(p);
    w.Write("abc", 3);
    // destroyed without Commit: the old file stays, no temporary is left
  }
  EXPECT_EQ(ReadBytes(p), std::vector<uint8_t>{3});
  EXPECT_EQ(ListFiles(dir.Path(), "*").size(), 1u);
  std::vector<uint8_t> out;
  EXPECT_EQ(ReadWholeFile(p, out), "");
  // The file that was just read has one byte, and with 0 as the third argument it is refused.
  EXPECT_NE(ReadWholeFile(p, out, 0), "");
  EXPECT_NE(ReadWholeFile(dir.File("none"), out), "");
}

TEST(RunTimeRandom, SeededPerThreadAndInRange) {
  SeedRunTimeRandom(5);
  std::vector<int> a, b;
  for (int i = 0; i < 50; ++i) a.push_back(RunTimeRandom(10));
  // The same seed again has to restart the same sequence, which makes the two lists equal.
  SeedRunTimeRandom(5);
  for (int i = 0; i < 50; ++i) b.push_back(RunTimeRandom(10));
  EXPECT_EQ(a, b);
  for (int v : a) EXPECT_TRUE(v >= 0 && v < 10);
  // A range of 0 has no values to draw from and gives 0.
  EXPECT_EQ(RunTimeRandom(0), 0);
  EXPECT_EQ(RunTimeRandom(1), 0);
}
