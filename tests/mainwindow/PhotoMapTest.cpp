// Photo maps: pictures of both sizes cut into maps, and the pictures refused
// before a pixel is read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mainwindow/PhotoMap.h"
#include "mapmodel/QTNKvoMapExports.h"
#include "platform/FileUtils.h"
#include "support/PhotoPictures.h"
#include "support/TestSupport.h"
#include "tilesets/QTNSpriteGenerator.h"

namespace {

using photo::WriteHeaders;
using photo::WritePicture;

// Keeps the captions that begin with "Make map " and drops others, so that Rows can be compared
// with the 112 rows of the map.
class TRowProgress : public IProgress {
 public:
  void SetCaption(const std::string& text) override {
    if (text.starts_with("Make map ")) Rows.push_back(text);
  }
  std::vector<std::string> Rows;
};

// Each picture size is paired with another row order, 7168 stored bottom-up and 3584 top-down, so
// one loop covers both sizes and both orders.
TEST(PhotoMap, BothSizesGiveOneSpritePerCellShowingItsSquare) {
  for (const auto& [side, topDown] : {std::pair{7168, false}, std::pair{3584, true}}) {
    TTempDir dir;
    WritePicture(dir.File("photo.bmp"), side, topDown);
    TKvoMap shown = MakeTestMap(3);
    for (int i = 0; i < 256; ++i) shown.Palette[i] = MakeRGBQuad(1, 2, 3);
    TRowProgress progress;
    TRecordedMessages messages;
    std::vector<std::string> log;
    TPhotoMapRun run = MakePhotoMap(dir.File("photo.bmp"), shown.Palette, dir.Path(), &progress, &messages,
                                    [&](const std::string& line) { log.push_back(line); });
    ASSERT_TRUE(run.Map) << side;
    EXPECT_TRUE(messages.Messages.empty());
    const TKvoMap& gm = *run.Map;
    EXPECT_EQ(gm.Loaded, 1);
    EXPECT_EQ(gm.FileName, "photo.wrl");
    // One sprite for each cell: 112 * 112 = 12544, with no merging of equal squares.
    EXPECT_EQ(gm.SpriteCount, 12544);
    EXPECT_EQ(gm.Width, 112);
    EXPECT_EQ(gm.ViewHeight, 112);
    // cut is the side of a cell's square in the picture, scale the sprite pixels for each picture
    // pixel: 7168 gives 64 and 1, 3584 gives 32 and 2, so the smaller picture is doubled.
    const int cut = side / 112, scale = 64 / cut;
    for (int n = 0; n < 12544; ++n) {
      // Sprites are numbered along the rows: sprite 113 is row 1, column 1, and cell n shows
      // sprite n.
      const int row = n / 112, column = n % 112;
      ASSERT_EQ(gm.Cells[n], n);
      const TSpriteTile& t = gm.Sprites[n];
      ASSERT_EQ(t.Pass, 0);
      // Steps of 3 and 5 sample 22 * 13 = 286 of the 4096 pixels, which keeps 12544 sprites
      // affordable. For side 3584, sprite 113 at i = 5, j = 3 must show picture pixel (32 + 5 / 2,
      // 32 + 3 / 2) = (34, 33). Colours are compared through gm.Palette, so the entry number a
      // colour received does not matter.
      for (int j = 0; j < 64; j += 3)
        for (int i = 0; i < 64; i += 5)
          ASSERT_EQ(gm.Palette[t.Pixels[j][i]],
                    photo::Colours()[photo::Index(column * cut + i / scale, row * cut + j / scale)])
              << side << " sprite " << n << " at " << i << "," << j;
      ASSERT_EQ(gm.Minimap[n], t.Pixels[32][32]);
    }
    // The size is the same for both pictures, since either one becomes 12544 sprites of 64 by 64
    // pixels.
    EXPECT_EQ(run.FileSize, 51431179);
    EXPECT_EQ(run.SaveFailure, "");
    EXPECT_EQ(FileSize(dir.File("photo.wrl")), 51431179);
    // One caption for each row, and the percentages agree with row * 100 / 111 in whole numbers:
    // row 1 gives 0, row 56 gives 50 and the last row, 111, gives 100.
    ASSERT_EQ(progress.Rows.size(), 112u);
    EXPECT_EQ(progress.Rows.front(), "Make map 0 %");
    EXPECT_EQ(progress.Rows[1], "Make map 0 %");
    EXPECT_EQ(progress.Rows[56], "Make map 50 %");
    EXPECT_EQ(progress.Rows.back(), "Make map 100 %");
    EXPECT_EQ(log, (std::vector<std::string>{"Loading file photo.bmp ...", "Load complete. Compiling map...",
                                             "Map complete. Saved to file photo.wrl. File size: 51431179 bytes"}));
  }
}

TEST(PhotoMap, PicturesOfOtherKindsOrSizesAreRefusedFromTheirHeaders) {
  TTempDir dir;
  // BMP rows are padded to a multiple of four bytes, so a row of 7166 pixels takes 7168 bytes like
  // a right one; the width in the header has to be compared, not the amount of data.
  WriteHeaders(dir.File("wide.bmp"), 7166, 7168);
  WriteHeaders(dir.File("tall.bmp"), 3584, 3585);
  WriteHeaders(dir.File("deep.bmp"), 3584, 3584, 24);
  // 60000 * 60000 = 3600000000 pixels do not fit a signed 32-bit number, so a product of the two
  // sides must not decide.
  WriteHeaders(dir.File("huge.bmp"), 60000, 60000);
  // A negative height is how a BMP marks rows stored top-down; the side reported for it is still
  // the positive 3584.
  WriteHeaders(dir.File("topdown.bmp"), 3584, -3584);
  WriteBytes(dir.File("text.bmp"), {'h', 'i'});
  const struct {
    const char* File;
    std::string Message;
  } cases[] = {
      {"wide.bmp", kPhotoSizeMessage},      {"tall.bmp", kPhotoSizeMessage},  {"deep.bmp", kNot256ColorBmp},
      {"huge.bmp", kPhotoSizeMessage},      {"text.bmp", kNot256ColorBmp},
      {"gone.bmp", "Cannot read " + dir.File("gone.bmp")},
  };
  for (const auto& c : cases) {
    // Starts at -1 so that the 0 expected below proves that a refusal writes the side too.
    int32_t side = -1;
    EXPECT_EQ(CheckPhotoPicture(dir.File(c.File), side), c.Message) << c.File;
    EXPECT_EQ(side, 0);
    TRecordedMessages messages;
    std::vector<std::string> log;
    // A null progress is accepted. The refusal reaches the user as one message with the same text
    // as the check, and the log stops after one line.
    TPhotoMapRun run = MakePhotoMap(dir.File(c.File), TPalette{}, dir.Path(), nullptr, &messages,
                                    [&](const std::string& line) { log.push_back(line); });
    EXPECT_FALSE(run.Map) << c.File;
    EXPECT_EQ(messages.Messages, std::vector<std::string>{c.Message}) << c.File;
    EXPECT_EQ(log.size(), 1u);
  }
  // The check passes on the headers alone, although the pixels are not there; the load is where
  // that shows.
  int32_t side = 0;
  EXPECT_EQ(CheckPhotoPicture(dir.File("topdown.bmp"), side), "");
  EXPECT_EQ(side, 3584);
  // Headers of the right size over a file too short for its pixels: the
  // loader refuses it.
  TRecordedMessages messages;
  EXPECT_FALSE(MakePhotoMap(dir.File("topdown.bmp"), TPalette{}, dir.Path(), nullptr, &messages,
                            [](const std::string&) {}).Map);
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_NE(messages.Messages[0].find("Damaged BMP file"), std::string::npos);
  // A file much larger than its picture is refused before it is read.
  std::vector<uint8_t> padded = ReadBytes(dir.File("topdown.bmp"));
  // The file grows with zero bytes to 12845056 + 131072 = 12976128, about 128 KiB more than its
  // pixels need. The headers are still those that passed above, so the length alone causes the
  // refusal.
  padded.resize(3584 * 3584 + 2 * 65536);
  WriteBytes(dir.File("padded.bmp"), padded);
  EXPECT_NE(CheckPhotoPicture(dir.File("padded.bmp"), side), "");
}

TEST(PhotoMap, AMapThatCannotBeWrittenIsMadeAndTheLogSaysWhy) {
  TTempDir dir;
  WritePicture(dir.File("photo.bmp"), kPhotoSideHalf);
  TKvoMap shown = MakeTestMap(1);
  std::vector<std::string> log;
  // The target folder does not exist, so the save fails while the map itself is still returned.
  // With null messages the reason can be read from SaveFailure and from the last log line.
  const TPhotoMapRun run = MakePhotoMap(dir.File("photo.bmp"), shown.Palette, dir.File("no folder/"), nullptr, nullptr,
                                        [&](const std::string& line) { log.push_back(line); });
  ASSERT_TRUE(run.Map);
  EXPECT_TRUE(run.Map->Loaded);
  EXPECT_NE(run.SaveFailure, "");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "Map complete, but not saved: " + run.SaveFailure);
}

// The map's own file name is the file it was written as, so that a later
// save under its own name (the optimisation, "Update map file") replaces
// that file and no other map, also for a picture name with a dot in it.
TEST(PhotoMap, ALaterSaveUnderItsOwnNameReplacesTheFileTheMapWasWrittenAs) {
  TTempDir dir;
  WritePicture(dir.File("lake.v2.bmp"), kPhotoSideHalf);
  // This is the name that cutting "lake.v2.bmp" at its first dot would give; the five bytes show
  // whether that other file was overwritten.
  WriteBytes(dir.File("lake.wrl"), {'o', 't', 'h', 'e', 'r'});
  TKvoMap shown = MakeTestMap(1);
  const TPhotoMapRun run = MakePhotoMap(dir.File("lake.v2.bmp"), shown.Palette, dir.Path(), nullptr, nullptr,
                                        [](const std::string&) {});
  ASSERT_TRUE(run.Map);
  ASSERT_EQ(run.SaveFailure, "");
  EXPECT_EQ(run.Map->FileName, "lake.v2.wrl");
  ASSERT_EQ(SaveWRL(*run.Map, dir.Path(), "", nullptr, false), "");
  EXPECT_EQ(ReadBytes(dir.File("lake.wrl")), (std::vector<uint8_t>{'o', 't', 'h', 'e', 'r'}));
  EXPECT_EQ(FileSize(dir.File("lake.v2.wrl")), 51431179);
}

TEST(PhotoMap, ColoursThatDoNotFitAreRefusedWithTheFittingsMessage) {
  TTempDir dir;
  TByteWriter out;
  TPalette many{};
  // The first channel alone makes all 256 colours different; the third wraps at a byte, so i = 7
  // gives 259 - 256 = 3.
  for (int i = 0; i < 256; ++i) many[i] = MakeRGBQuad(uint8_t(i), uint8_t(255 - i), uint8_t(i * 37));
  WriteBmp8Image(out, 3584, 3584, many, [](int y, uint8_t* row) {
    // x + y is cut to a byte, so each row of 3584 = 14 * 256 pixels uses all 256 entries, and none
    // can be left out of the fitting as unused.
    for (int x = 0; x < 3584; ++x) row[x] = static_cast<uint8_t>(x + y);
  });
  WriteBytes(dir.File("colours.bmp"), out.Bytes());
  TKvoMap shown = MakeTestMap(1);
  TRecordedMessages messages;
  std::vector<std::string> log;
  EXPECT_FALSE(MakePhotoMap(dir.File("colours.bmp"), shown.Palette, dir.Path(), nullptr, &messages,
                            [&](const std::string& line) { log.push_back(line); }).Map);
  EXPECT_EQ(messages.Messages, std::vector<std::string>{kPaletteFull});
  // Two log lines mean that the picture was loaded and the run ended before a map was saved; no
  // file is left behind.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FALSE(FileExists(dir.File("colours.wrl")));
}

}  // namespace
