// The comparison of two save games' resource tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mainwindow/CompareRTables.h"
#include "platform/Messages.h"
#include "support/TestSupport.h"

namespace {

// A save game of size bytes whose resource entries are all v, v.
std::vector<uint8_t> Save(uint8_t v, size_t size = kResourceTableOffset + kResourceTableBytes + 300) {
  // The filler differs from both values used for entries here, 5 and 9, so bytes around the table
  // can't pass for entries.
  std::vector<uint8_t> bytes(size, 0xEE);
  // The upper bound is cut to size, so a save shorter than the table is filled up to its own end
  // and no write passes the vector's end.
  for (size_t i = kResourceTableOffset; i < std::min(size, size_t{kResourceTableOffset + kResourceTableBytes}); ++i)
    bytes[i] = v;
  return bytes;
}

TEST(CompareRTables, FirstBytesOfTheEntriesDecide) {
  const std::string identical = "Results\r\nResource tables is identical";
  const std::string differ = "Results\r\nWarning! Resource tables is NOT identical";
  // The third line is added to the warning, not put in its place, so a report of this kind has
  // both.
  const std::string games = differ + "\r\nThis may be different games, not a cheat";
  // The counts sit on the borders of the rule: 12544 changed second bytes still read as identical,
  // a single changed first byte gives the warning, 100 changed first bytes give no more than that,
  // and 101 add the line about different games.
  const struct {
    const char* Name;
    int FirstBytes;   // entries whose first byte differs
    int SecondBytes;  // entries whose second byte differs
    std::string Memo;
  } cases[] = {
      {"same", 0, 0, identical},     {"second bytes only", 0, 12544, identical}, {"one", 1, 0, differ},
      {"100", 100, 7, differ},       {"101", 101, 0, games},                    {"all", 12544, 0, games},
  };
  TTempDir dir;
  for (const auto& c : cases) {
    std::vector<uint8_t> a = Save(5), b = Save(5);
    for (int e = 0; e < c.FirstBytes; ++e) b[kResourceTableOffset + 2 * e] = 6;
    // Second bytes change from the last entry, index 12543, backwards, while first bytes change
    // from entry 0 on. In the case "100" that is entries 0 to 99 and 12537 to 12543, so no entry
    // has both bytes changed.
    for (int e = 0; e < c.SecondBytes; ++e) b[kResourceTableOffset + 2 * (12543 - e) + 1] = 9;
    b[100] = 1;  // outside the table: not compared
    WriteBytes(dir.File("a.hot"), a);
    WriteBytes(dir.File("b.hot"), b);
    EXPECT_EQ(CompareRTables(dir.File("a.hot"), dir.File("b.hot")), c.Memo) << c.Name;
  }
}

TEST(CompareRTables, MissingAndShortSavesAreNamedAndNothingIsCompared) {
  TTempDir dir;
  WriteBytes(dir.File("a.hot"), Save(5));
  // A directory exists under its path but is no save, and it is reported just like a file that is
  // absent.
  std::filesystem::create_directory(dir.File("folder.hot"));
  EXPECT_EQ(CompareRTables("", dir.File("a.hot")), "Results\r\nSelect save file #1");
  EXPECT_EQ(CompareRTables(dir.File("a.hot"), dir.File("gone.hot")), "Results\r\nSelect save file #2");
  EXPECT_EQ(CompareRTables(dir.File("gone.hot"), dir.File("folder.hot")),
            "Results\r\nSelect save file #1\r\nSelect save file #2");

  // A save that ends before the end of the table, at byte 37,856, holds none.
  const TLanguage language = MessageLanguage();
  // The language is shared state, so it is fixed here before the English texts are compared.
  SetMessageLanguage(TLanguage::English);
  WriteBytes(dir.File("cut.hot"), Save(5, kResourceTableEnd - 1));
  WriteBytes(dir.File("tiny.hot"), Save(5, 40));
  WriteBytes(dir.File("exact.hot"), Save(5, kResourceTableEnd));
  const std::string cut = "\r\nThe save game cut.hot is too short to hold a resource table (37855 bytes, 37856 needed).";
  const std::string tiny = "\r\nThe save game tiny.hot is too short to hold a resource table (40 bytes, 37856 needed).";
  EXPECT_EQ(CompareRTables(dir.File("a.hot"), dir.File("cut.hot")), "Results" + cut);
  // One short file given for both sides is named once; two different short files, as in the next
  // check, are each named, in argument order.
  EXPECT_EQ(CompareRTables(dir.File("cut.hot"), dir.File("cut.hot")), "Results" + cut);
  EXPECT_EQ(CompareRTables(dir.File("tiny.hot"), dir.File("cut.hot")), "Results" + tiny + cut);
  // The shortest accepted save equals one with 300 more bytes behind its table, so differing file
  // lengths don't count.
  EXPECT_EQ(CompareRTables(dir.File("exact.hot"), dir.File("a.hot")), "Results\r\nResource tables is identical");
  // The message follows the window's language.
  SetMessageLanguage(TLanguage::Russian);
  EXPECT_EQ(CompareRTables(dir.File("a.hot"), dir.File("tiny.hot")),
            "Results\r\nСохранение tiny.hot слишком короткое для таблицы ресурсов (40 байт, нужно 37856).");
  // Failed EXPECT checks don't leave the test, so the language found at the start is put back even
  // after a mismatch.
  SetMessageLanguage(language);
}

}  // namespace
