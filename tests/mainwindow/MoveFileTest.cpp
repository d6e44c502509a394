// Moving a file into a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "mainwindow/MoveFile.h"
#include "platform/FileUtils.h"
#include "support/TestSupport.h"

namespace {

// Zeros, 255 and a CR LF pair show up a copy that stops at a zero byte or translates line ends.
const std::vector<uint8_t> kBytes = {0, 1, 2, 0, 255, 13, 10};

TEST(MoveFile, RenamesAndAsksBeforeReplacing) {
  TTempDir dir;
  std::filesystem::create_directory(dir.File("to"));
  WriteBytes(dir.File("a.wrl"), kBytes);
  int asked = 0;
  // The callback counts its calls and answers yes through the comma operator. With the target name
  // free it is not called, so the count stays 0.
  EXPECT_EQ(MoveFileToFolder(dir.File("a.wrl"), dir.File("to/"), [&](const std::string&) { return ++asked, true; }), "");
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(FileExists(dir.File("a.wrl")));
  EXPECT_EQ(ReadBytes(dir.File("to/a.wrl")), kBytes);

  WriteBytes(dir.File("a.wrl"), {9});
  EXPECT_EQ(MoveFileToFolder(dir.File("a.wrl"), dir.File("to/"), nullptr), "");  // nobody to ask: kept
  EXPECT_EQ(MoveFileToFolder(dir.File("a.wrl"), dir.File("to/"), [](const std::string&) { return false; }), "");
  EXPECT_EQ(ReadBytes(dir.File("a.wrl")), std::vector<uint8_t>{9});
  EXPECT_EQ(ReadBytes(dir.File("to/a.wrl")), kBytes);
  std::string question;
  // The callback keeps the path it is asked about, which has to be the full target path and not
  // the source.
  EXPECT_EQ(MoveFileToFolder(dir.File("a.wrl"), dir.File("to/"), [&](const std::string& t) { return question = t, true; }),
            "");
  EXPECT_EQ(question, dir.File("to/a.wrl"));
  EXPECT_EQ(ReadBytes(dir.File("to/a.wrl")), std::vector<uint8_t>{9});

  // Into its own folder: nothing to do. A folder of the name is never replaced.
  WriteBytes(dir.File("b.wrl"), kBytes);
  EXPECT_EQ(MoveFileToFolder(dir.File("b.wrl"), dir.Path(), nullptr), "");
  EXPECT_EQ(ReadBytes(dir.File("b.wrl")), kBytes);
  std::filesystem::create_directory(dir.File("to/b.wrl"));
  // A yes does not help when the target name belongs to a folder: an error text comes back and the
  // source stays.
  EXPECT_NE(MoveFileToFolder(dir.File("b.wrl"), dir.File("to/"), [](const std::string&) { return true; }), "");
  EXPECT_TRUE(FileExists(dir.File("b.wrl")));
  // A missing source and a missing folder each give an error text, whereas a declined replacement
  // above returned the empty text, just as a success does.
  EXPECT_NE(MoveFileToFolder(dir.File("gone.wrl"), dir.File("to/"), nullptr), "");
  EXPECT_NE(MoveFileToFolder(dir.File("b.wrl"), dir.File("no folder/"), nullptr), "");
  EXPECT_TRUE(FileExists(dir.File("b.wrl")));
}

TEST(MoveFile, CopiesAcrossFileSystemsAndRemovesTheSourceAfterwards) {
  const std::string shm = "/dev/shm/";
  // A rename cannot cross file systems, so /dev/shm serves as the second one and the test is
  // skipped where it is absent or not writable.
  if (!DirectoryExists(shm) || access(shm.c_str(), W_OK) != 0) GTEST_SKIP() << "no second file system at /dev/shm";
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::string folder = shm + "kvo_move_test_" + std::to_string(getpid()) + "/";
  std::filesystem::create_directory(folder);
  TTempDir dir;
  // The shift binds tighter than the or: 3 * 65536 + 123 = 196731 bytes, so a copy in blocks of a
  // power of two ends with a partly filled block.
  std::vector<uint8_t> large(3 << 16 | 123);
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 7);
  WriteBytes(dir.File("big.wrl"), large);
  WriteBytes(folder + "big.wrl", kBytes);
  EXPECT_EQ(MoveFileToFolder(dir.File("big.wrl"), folder, [](const std::string&) { return true; }), "");
  EXPECT_FALSE(FileExists(dir.File("big.wrl")));
  EXPECT_EQ(ReadBytes(folder + "big.wrl"), large);
  // This folder lies outside the temporary directory, so it has to be removed here.
  std::filesystem::remove_all(folder);
}

}  // namespace
