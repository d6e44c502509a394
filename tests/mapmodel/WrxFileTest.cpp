/*
 * Checks the reading and writing of WRX files, which hold an optional game-map image followed by
 * typed blocks, against a tree of maps under one root. Small helpers put files together block by
 * block, including damaged ones, and other tests save a tree, load the result into a new one and
 * compare the two. Errors come back as a string that is empty on success, while remarks about a
 * file that still opens or saves go to the message recorder. A refused load must leave the tree as
 * it was, so those tests start from a tree with known contents.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WrxFixtures.h"
#include "mapmodel/QWRXMapBlocks.h"
#include "platform/FileUtils.h"

using namespace wrxfix;

namespace {

// Bytes of one block.
std::vector<uint8_t> Block(uint8_t type, const std::vector<uint8_t>& body) {
  // The length counts the body alone, not the five bytes before it. Type 31 with the body 1, 2, 3
  // becomes 31, 3, 0, 0, 0, 1, 2, 3.
  TByteWriter w;
  w.WriteU8(type);
  w.WriteU32(static_cast<uint32_t>(body.size()));
  w.WriteBytes(body.data(), body.size());
  return w.Take();
}

std::vector<uint8_t> Text(const std::string& s) {
  // The length in front counts bytes, not characters, and no terminator follows: "abc" takes 7
  // bytes.
  TByteWriter w;
  w.WriteU32(static_cast<uint32_t>(s.size()));
  w.WriteString(s);
  return w.Take();
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The 0 in the fourth byte says that no game-map image follows, so the first block starts at byte
// 5.
const std::vector<uint8_t> kHeader = {'W', 'R', 'X', 0, 0};

std::vector<uint8_t> Repeat(const std::vector<uint8_t>& part, int times) {
  std::vector<uint8_t> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The body of a pass block that appends count tiles (count 1 .. 65,536).
std::vector<uint8_t> PassRun(uint32_t count) {
  TByteWriter w;
  // The count is stored less one, which lets 65,536 fit in 16 bits. A count of 0 would wrap to
  // 65,535 with no pass bytes behind it, hence the stated range.
  w.WriteU16(static_cast<uint16_t>(count - 1));
  // The position field: -1 appends to the table, while another value names the tile to start at.
  w.WriteI32(-1);
  for (uint32_t i = 0; i < count; ++i) w.WriteU8(0);
  return w.Take();
}
// An end block has type 1 and an empty body. Bytes after it are not read as blocks.
const std::vector<uint8_t> kEnd = {1, 0, 0, 0, 0};

// A WRX game-map image that stores a size of 8 x 8, cut inside its minimap:
// the bytes there hold an image of the 8 x 8 layout with no sprites.
std::vector<uint8_t> ImageCutInsideItsMinimap() {
  TKvoMap gm = MakeTestMap(3, 1);
  gm.Width = gm.Height = 8;
  std::vector<uint8_t> image = MakeWrlImage(gm, true);
  // For 8 x 8 the count is at 9 + 3 * 64 = 201. With no sprites that layout needs 203 + 768 = 971
  // bytes, so it fits in the 2,000 kept here, while the real image needs far more.
  image[201] = image[202] = 0;  // the 8 x 8 layout's sprite count
  image.resize(2000);
  return image;
}

std::vector<uint8_t> AttachmentBody(const std::string& text, const std::string& name, const std::string& contents) {
  // Each of the three strings brings its own four-byte length, so the body is 12 bytes longer than
  // the strings together.
  return Join({Text(text), Text(name), Text(contents)});
}

std::vector<uint8_t> DescriptionBody(uint8_t index, const std::string& name, const std::string& description,
                                     uint8_t cellsFrom, uint8_t minimapFrom, uint8_t tileset) {
  // The index says which map is described. After the two texts come the maps whose cells and
  // minimap it takes, then the tileset number.
  return Join({{index}, Text(name), Text(description), {cellsFrom, minimapFrom, tileset}});
}

// Every game map built from both trees is the same.
void ExpectSameGameMap(TWRXMap& want, TWRXMap& got) {
  // Comparing finished images covers tiles, palette, pass types and cells at once, even if the two
  // trees hold them differently. Both trees need at least one child.
  PKvoMap a = BuildKvoMap(*want.Children[0], false), b = BuildKvoMap(*got.Children[0], false);
  // A failure here ends this helper but not the test that called it.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(MakeWrlImage(*a, false), MakeWrlImage(*b, false));
}

// The test framework makes a new object for each test, so no files or messages carry over from one
// to the next.
class WrxFile : public ::testing::Test {
 protected:
  TTempDir dir;
  TRecordedMessages messages;
};

TEST_F(WrxFile, EmptyNonPlayableTreeIsTenBytes) {
  PWRXMap root = NewWRXMap();
  ASSERT_EQ(SaveWRXtoFile(*root, dir.Path(), "empty", &messages), "");
  // Five header bytes and the five of the end block; nothing is written for a root without
  // children.
  EXPECT_EQ(ReadBytes(dir.File("empty.wrx")), Join({kHeader, kEnd}));
  EXPECT_TRUE(messages.Messages.empty());
}

TEST_F(WrxFile, CellBlockTypeFollowsTheLargestIndex) {
  // The grid has 6 cells after 4 bytes of width and height, so the body is 10, 16 or 28 bytes
  // long. The rows sit on both sides of each limit: 65,534 still goes into 16 bits, but 65,535 and
  // -1 take 32.
  const struct {
    int32_t Largest;
    uint8_t Type;
    size_t Length;
  } cases[] = {{255, kWrxCells8, 4 + 6}, {256, kWrxCells16, 4 + 12}, {65534, kWrxCells16, 4 + 12},
               {65535, kWrxCells32, 4 + 24}, {-1, kWrxCells32, 4 + 24}};
  for (const auto& c : cases) {
    PWRXMap root = MakeTree(3, 2, 2);
    (*root->Children[0]->MapData->Cells)[1][2] = c.Largest;
    // The 8-bit type is requested each time; the writer widens it when the largest index, or a
    // negative one, calls for it.
    PByteStream block = SerialiseMapBlock(*root->Children[0], kWrxCells8);
    ASSERT_TRUE(block);
    EXPECT_EQ((*block)[0], c.Type) << c.Largest;
    EXPECT_EQ(GetU32(block->data() + 1), c.Length);
    EXPECT_EQ(block->size(), c.Length + 5);
  }
  PWRXMap noData = NewWRXMap();
  // A child that has nothing to write gives a null stream instead of an empty block, so callers
  // have to test the result.
  EXPECT_FALSE(SerialiseMapBlock(AddChildMap(*noData), kWrxMinimap));
}

TEST_F(WrxFile, ReaderSkipsByLengthAndJoinsComments) {
  WriteBytes(dir.File("map.txt"), std::vector<uint8_t>(10, 'z'));
  const auto q = Block(kWrxAttachment, AttachmentBody("abc", "map.txt", "0123456789"));
  ASSERT_EQ(GetU32(q.data() + 1), 32u);  // 3 + 7 + 10 + 12
  // The two comment blocks are kept apart by others to show that they are joined wherever they
  // occur. Types 31 and 41 must be passed over by their length, and the two bytes after the end
  // block ignored.
  WriteBytes(dir.File("blocks.wrx"),
             Join({kHeader, Block(kWrxComment, {'o', 'n', 'e'}), q, Block(31, {1, 2, 3}), Block(41, {9}),
                   Block(kWrxComment, {'t', 'w', 'o'}), Block(kWrxDescription, DescriptionBody(0, "N", "D", 0, 0, 3)),
                   kEnd, {0xFF, 0xFF}}));
  PWRXMap root = NewWRXMap();
  ASSERT_EQ(LoadWRX(*root, dir.Path(), "blocks.wrx"), "");
  EXPECT_EQ(root->Comment, "one\r\ntwo");
  ASSERT_EQ(root->Attachments.size(), 1u);
  EXPECT_EQ(root->Attachments[0].Text, "abc");
  EXPECT_EQ(root->HasAttachments, 1);
  EXPECT_EQ(root->TileHigh, -1);  // no image: no tiles
  ASSERT_EQ(root->Children.size(), 1u);  // made by the 'd' block
  EXPECT_EQ(root->Children[0]->MapData->Name, "N");
  EXPECT_EQ(root->Children[0]->MapData->TilesetIndex, 3);
  // Skipped types and the end block are not recorded, so positions in this list differ from
  // positions in the file.
  ASSERT_EQ(root->Blocks.size(), 4u);  // P, Q, P, d
  EXPECT_EQ(root->Blocks[1].BlockType, kWrxAttachment);
  // LengthPos points at the length field, not at the block: 5 header bytes, 8 of the first comment
  // block and 1 type byte put it at 14.
  EXPECT_EQ(root->Blocks[1].LengthPos, 5 + 8 + 1);
  EXPECT_EQ(root->FileName, "blocks.wrx");
  EXPECT_EQ(root->Folder, dir.Path());
}

TEST_F(WrxFile, DescriptionBlocksAddMapsAndShareData) {
  WriteBytes(dir.File("d.wrx"),
             Join({kHeader, Block(kWrxDescription, DescriptionBody(0, "a", "", 0, 0, 0)),
                   Block(kWrxDescription, DescriptionBody(7, "b", "", 0, 0, 1)),   // index past the end: child 1
                   Block(kWrxDescription, DescriptionBody(1, "b2", "", 9, 9, 1)),  // names nothing: ignored
                   kEnd}));
  PWRXMap root = NewWRXMap();
  ASSERT_EQ(LoadWRX(*root, dir.Path(), "d.wrx"), "");
  ASSERT_EQ(root->Children.size(), 2u);
  EXPECT_EQ(root->Children[1]->MapData->Name, "b2");
  // Maps 9 do not exist, so the block must not leave a reference to them; the map counts as having
  // its own data.
  EXPECT_EQ(root->Children[1]->MapData->CellsFrom, kOwnIndex);

  // Two maps as blocks; the second takes the first one's cells and minimap.
  const std::vector<uint8_t> cells = Block(kWrxCells8, {2, 0, 1, 0, 7, 8});
  // The second cells block opens a second map, and the description with index 1 then points that
  // map at map 0 for its cells and minimap.
  WriteBytes(dir.File("shared.wrx"),
             Join({kHeader, Block(kWrxMinimap, {2, 0, 1, 0, 5, 6}), cells, cells,
                   Block(kWrxDescription, DescriptionBody(1, "second", "", 0, 0, 1)), kEnd}));
  // The same root is loaded again, so the maps of the first file have to be replaced: keeping them
  // would give four children.
  ASSERT_EQ(LoadWRX(*root, dir.Path(), "shared.wrx"), "");
  ASSERT_EQ(root->Children.size(), 2u);
  const TWRXMapData& first = *root->Children[0]->MapData;
  const TWRXMapData& second = *root->Children[1]->MapData;
  EXPECT_EQ(*first.Cells, (TCellRows{{7, 8}}));
  // This compares pointers, not values. Both cells blocks hold 7 and 8, so equal contents would
  // prove nothing; the two maps must share one grid.
  EXPECT_EQ(second.Cells, first.Cells);
  EXPECT_EQ(second.CellsFrom, 0);
  EXPECT_EQ(second.Minimap, first.Minimap);
  EXPECT_EQ(second.MinimapFrom, 0);
}

TEST_F(WrxFile, PlainGameMapReadsAsOneChildAndTheRootTable) {
  TKvoMap gm = MakeTestMap(5, 3);
  ASSERT_EQ(SaveWRL(gm, dir.Path(), "plain", nullptr, false), "");
  PWRXMap root = NewWRXMap();
  ASSERT_EQ(LoadWRX(*root, dir.Path(), "plain.wrl"), "");
  ASSERT_EQ(root->Children.size(), 1u);
  // TileHigh is the highest tile index, not the count: 5 sprites give 4, and an empty table gives
  // -1.
  EXPECT_EQ(root->TileHigh, 4);
  EXPECT_TRUE(root->Blocks.empty());
  PKvoMap back = BuildKvoMap(*root->Children[0], false);
  ASSERT_TRUE(back);
  EXPECT_EQ(MakeWrlImage(*back, false), MakeWrlImage(gm, false));
}

TEST_F(WrxFile, PlayableRoundTripKeepsMapTextsAndAttachments) {
  PWRXMap root = PlayableTree(dir);
  ASSERT_EQ(SaveWRXtoFile(*root, dir.Path(), "round", &messages), "");
  EXPECT_TRUE(messages.Messages.empty());
  // A playable tree is saved with the extension wrl and starts with an image, which the probe
  // reports as 1.
  EXPECT_EQ(ProbeMapFile(dir.Path(), "round.wrl"), 1);

  PWRXMap back = NewWRXMap();
  ASSERT_EQ(LoadWRX(*back, dir.Path(), "round.wrl"), "");
  EXPECT_EQ(back->Comment, root->Comment);
  ASSERT_EQ(back->Children.size(), 1u);
  EXPECT_EQ(back->Children[0]->MapData->Name, "Остров");
  EXPECT_EQ(back->Children[0]->MapData->Description, "desc");
  ExpectSameGameMap(*root, *back);
  EXPECT_EQ(*back->Children[0]->MapData->Cells, *root->Children[0]->MapData->Cells);
  ASSERT_EQ(back->Attachments.size(), 1u);
  // The attachment is read as a place in the file, given by Offset and Size, not as a copy of its
  // bytes. The file therefore has to stay where it is until the next save has read it.
  const TAttFList& a = back->Attachments[0];
  EXPECT_EQ(a.FileName, "notes.bin");
  EXPECT_EQ(a.Text, "заметки");
  std::vector<uint8_t> file = ReadBytes(dir.File("round.wrl"));
  // The slice below would run past the buffer if this did not hold.
  ASSERT_LE(a.Offset + a.Size, file.size());
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + a.Offset, file.begin() + a.Offset + a.Size), kAttachedBytes);

  // Saved again from what was read: the same file, the attachment taken from the first file.
  back->Playable = 1;
  // With no finished game map held, the save has to build one again from the tree.
  back->GameMap.reset();
  ASSERT_EQ(SaveWRXtoFile(*back, dir.Path(), "again", &messages), "");
  EXPECT_EQ(ReadBytes(dir.File("again.wrl")), file);
}

TEST_F(WrxFile, CompactPlayableFileReadsItsImage) {
  PWRXMap root = MakeTree(kMapSize, kMapSize, 30);
  // Tiles 3 and 29 are equal, so the image ends up with fewer tiles than the tree and their
  // numbering can differ.
  root->Tiles[29] = CopyOf(root->Tiles[3]);  // merged away by the simplification
  root->Playable = root->Compact = 1;
  ASSERT_EQ(SaveWRXtoFile(*root, dir.Path(), "compact", &messages), "");
  PWRXMap back = NewWRXMap();
  ASSERT_EQ(LoadWRX(*back, dir.Path(), "compact.wrl"), "");
  // The save fills root->GameMap, so its sprite count can be read here.
  EXPECT_EQ(back->TileHigh, root->GameMap->SpriteCount - 1);  // the image's tiles, not the compact blocks'
  ExpectSameGameMap(*root, *back);
}

TEST_F(WrxFile, NonPlayableFileOpensAgainWithItsMap) {
  // Tile 299 does not fit in a byte, so this also takes the cells through the 16-bit block.
  PWRXMap root = MakeTree(kMapSize, kMapSize, 300);
  (*root->Children[0]->MapData->Cells)[0][0] = 299;
  GetMapData(*root).Name = "n";
  ASSERT_EQ(SaveWRXtoFile(*root, dir.Path(), "plain", &messages), "");
  EXPECT_EQ(ProbeMapFile(dir.Path(), "plain.wrx"), 2);
  PWRXMap back = NewWRXMap();
  ASSERT_EQ(LoadWRX(*back, dir.Path(), "plain.wrx"), "");
  EXPECT_EQ(back->TileHigh, 299);
  EXPECT_EQ(back->Children[0]->MapData->Name, "n");
  EXPECT_EQ(*back->Children[0]->MapData->Cells, *root->Children[0]->MapData->Cells);
  ExpectSameGameMap(*root, *back);
}

TEST_F(WrxFile, PlayableWithoutGameMapStillWritesTheMap) {
  PWRXMap root = MakeTree(30, 20, 4);
  root->Playable = 1;
  root->Children[0]->MapData->Palette.reset();  // no game map can be built
  // Falling back to the other format is not a failure: the error string stays empty and the
  // recorder gets the message.
  ASSERT_EQ(SaveWRXtoFile(*root, dir.Path(), "nomap", &messages), "");
  EXPECT_EQ(messages.Messages,
            std::vector<std::string>{"SaveWRXtoFile: No ready KVO map data. Saving as non playable KVO map format"});
  // The extension follows the Playable flag and stays wrl, although the contents are now of kind
  // 2. The extension alone does not tell the format.
  EXPECT_EQ(ProbeMapFile(dir.Path(), "nomap.wrl"), 2);
  PWRXMap back = NewWRXMap();
  ASSERT_EQ(LoadWRX(*back, dir.Path(), "nomap.wrl"), "");
  ASSERT_EQ(back->Children.size(), 1u);
  EXPECT_EQ(*back->Children[0]->MapData->Cells, *root->Children[0]->MapData->Cells);
  EXPECT_EQ(back->Children[0]->MapData->Minimap->Cells, root->Children[0]->MapData->Minimap->Cells);
  EXPECT_EQ(back->TileHigh, 3);

  PWRXMap empty = NewWRXMap();
  empty->Playable = 1;
  // The message of the first save would otherwise be counted again below.
  messages.Messages.clear();
  ASSERT_EQ(SaveWRXtoFile(*empty, dir.Path(), "none", &messages), "");
  EXPECT_EQ(ReadBytes(dir.File("none.wrl")), Join({kHeader, kEnd}));
  EXPECT_EQ(messages.Messages.size(), 1u);
}

// A crafted file names files of the disk: only the bare name is kept, and a
// later save embeds the bytes stored in the file, never a file of that name.
TEST_F(WrxFile, AttachmentNamesNeverReachTheDisk) {
  WriteBytes(dir.File("secret.txt"), {'s', 'e', 'c', 'r', 'e', 't'});
  // The names cover a full path, a path with backslashes, a bare name that exists in the folder,
  // and two that leave no usable file name.
  const std::string names[] = {dir.File("secret.txt"), "..\\..\\secret.txt", "secret.txt", "..", ""};
  for (const std::string& stored : names) {
    WriteBytes(dir.File("crafted.wrx"),
               Join({kHeader, Block(kWrxAttachment, AttachmentBody("t", stored, "stored")), kEnd}));
    PWRXMap root = NewWRXMap();
    ASSERT_EQ(LoadWRX(*root, dir.Path(), "crafted.wrx"), "");
    ASSERT_EQ(root->Attachments.size(), 1u);
    const std::string& name = root->Attachments[0].FileName;
    // Both kinds of slash have to go, whichever system the test runs on.
    EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << name;
    EXPECT_NE(name, "..");
    // A name that reduces to nothing has to be replaced by some other name, since an attachment
    // must keep one.
    EXPECT_FALSE(name.empty());
    ASSERT_EQ(SaveWRXtoFile(*root, dir.Path(), "resaved", &messages), "");
    PWRXMap again = NewWRXMap();
    ASSERT_EQ(LoadWRX(*again, dir.Path(), "resaved.wrx"), "");
    ASSERT_EQ(again->Attachments.size(), 1u);
    const TAttFList& a = again->Attachments[0];
    std::vector<uint8_t> file = ReadBytes(dir.File("resaved.wrx"));
    // The folder holds a file called secret.txt with other bytes, so picking up a file by name
    // would give "secret" here.
    EXPECT_EQ(std::string(file.begin() + a.Offset, file.begin() + a.Offset + a.Size), "stored");
  }
}

TEST_F(WrxFile, DamagedFilesAreRefusedAndLeaveTheTreeAlone) {
  // Each row breaks one length or limit. The first attachment claims 200 bytes of text in a body
  // of 5, the cells claim 200 x 200 with two bytes present, and two runs of 65,536 make 131,072
  // tiles. The 256 empty grids are valid one by one and fail only because each of them opens
  // another map.
  const struct {
    const char* What;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"too short", {'W', 'R', 'X'}},
      {"attachment text longer than its block", Join({kHeader, Block(kWrxAttachment, {200, 0, 0, 0, 'a'}), kEnd})},
      {"attachment contents longer than its block",
       Join({kHeader, Block(kWrxAttachment, Join({Text("t"), Text("n"), {9, 0, 0, 0, 'x'}})), kEnd})},
      {"description cut", Join({kHeader, Block(kWrxDescription, {0, 1, 0, 0, 0, 'n'}), kEnd})},
      {"cells wider than the block", Join({kHeader, Block(kWrxCells8, {200, 0, 200, 0, 1, 2}), kEnd})},
      {"minimap wider than the block", Join({kHeader, Block(kWrxMinimap, {3, 0, 3, 0, 1}), kEnd})},
      {"short palette", Join({kHeader, Block(kWrxPaletteRGB, {1, 2, 3}), kEnd})},
      {"tiles past the table", Join({kHeader, Block(kWrxPass, {0, 0, 9, 0, 0, 0, 1}), kEnd})},
      {"tile count beyond the block", Join({kHeader, Block(kWrxTiles, {5, 0, 0, 0, 0, 0, 1}), kEnd})},
      {"image cut short", {'W', 'R', 'X', 1, 0, 112, 0, 112, 0, 1, 2, 3}},
      {"image cut where its stored size names a shorter one", ImageCutInsideItsMinimap()},
      {"more than 255 maps", Join({kHeader, Repeat(Block(kWrxCells8, {0, 0, 0, 0}), 256), kEnd})},
      {"more than 65,536 tiles", Join({kHeader, Repeat(Block(kWrxPass, PassRun(65536)), 2), kEnd})},
  };
  for (const auto& c : cases) {
    PWRXMap root = MakeTree(4, 4, 2);
    // The comment and the single child identify the original tree. A reader has to finish checking
    // a file before it changes the root, since some of these faults lie behind valid blocks.
    root->Comment = "kept";
    WriteBytes(dir.File("bad.wrx"), c.Bytes);
    std::string err = LoadWRX(*root, dir.Path(), "bad.wrx");
    EXPECT_NE(err, "") << c.What;
    // The message must name the file, so that the user can tell which one was refused.
    EXPECT_NE(err.find("bad.wrx"), std::string::npos) << err;
    EXPECT_EQ(root->Comment, "kept") << c.What;
    EXPECT_EQ(root->Children.size(), 1u) << c.What;
  }
  PWRXMap root = MakeTree(4, 4, 2);
  EXPECT_NE(LoadWRX(*root, dir.Path(), "missing.wrx"), "");
  EXPECT_EQ(root->Children.size(), 1u);
}

TEST_F(WrxFile, GridsOfWidthZeroKeepTheirHeightButHoldNoRows) {
  // Each of these blocks once made 65,535 empty rows from four bytes: a
  // file of them exhausted memory.
  const std::vector<uint8_t> pair = Join({Block(kWrxMinimap, {0, 0, 0xFF, 0xFF}), Block(kWrxCells8, {0, 0, 0xFF, 0xFF})});
  std::vector<uint8_t> bytes = kHeader;
  // 200 maps stay below the limit of 255, so the file is valid: 3,610 bytes that state more than
  // 13 million rows in each kind of grid.
  for (int i = 0; i < 200; ++i) bytes.insert(bytes.end(), pair.begin(), pair.end());
  bytes.insert(bytes.end(), kEnd.begin(), kEnd.end());
  PWRXMap root = NewWRXMap();
  ASSERT_EQ(LoadWRXFromBytes(*root, bytes, dir.Path(), "rows.wrx"), "");
  // The minimap and the cells of one pair belong to the same map, so 400 blocks give 200 children.
  ASSERT_EQ(root->Children.size(), 200u);
  const TWRXMapData& d = *root->Children[199]->MapData;
  EXPECT_EQ(d.Width, 0);
  EXPECT_EQ(d.Height, 65535);
  EXPECT_TRUE(d.Cells->empty());
  EXPECT_EQ(root->Children[0]->MapData->Minimap->Height, 65535);
  EXPECT_TRUE(root->Children[0]->MapData->Minimap->Cells.empty());
  // What was read writes and reads back the same way.
  root->Playable = 0;
  std::vector<uint8_t> image;
  ASSERT_EQ(MakeWRXImage(*root, image), "");
  PWRXMap again = NewWRXMap();
  ASSERT_EQ(LoadWRXFromBytes(*again, image, dir.Path(), "again.wrx"), "");
  EXPECT_EQ(again->Children.size(), 200u);
  // There are no rows to count, so the writer has to take the height from the stored field.
  EXPECT_EQ(again->Children[199]->MapData->Height, 65535);
}

TEST_F(WrxFile, FailedSaveReportsAndKeepsThePreviousFile) {
  PWRXMap root = MakeTree(8, 8, 3);
  ASSERT_EQ(SaveWRXtoFile(*root, dir.Path(), "kept", &messages), "");
  const std::vector<uint8_t> before = ReadBytes(dir.File("kept.wrx"));
  // The folder has the exact name of the target, so the new file cannot take its place.
  ASSERT_TRUE(ForceDirectories(dir.File("blocked.wrx")));  // a folder where the file should go
  EXPECT_NE(SaveWRXtoFile(*root, dir.Path(), "blocked", &messages), "");
  EXPECT_NE(SaveWRXtoFile(*root, dir.File("no/such/folder/"), "kept", &messages), "");
  EXPECT_EQ(ReadBytes(dir.File("kept.wrx")), before);
}

}  // namespace

// Cut anywhere after its game-map image, a WRX file opens with every block
// before the cut, drops a block it is cut inside, and says once where it
// ends; cut inside its header or its image it is refused and the tree stays
// as it was. What opens is saved again and reads back whole. The whole file
// says nothing. A map wider than the game's stores its own width, which
// names a second layout the image is not in.
TEST_F(WrxFile, EveryPrefixOpensWithTheBlocksBeforeItsCutOrIsRefused) {
  WriteBytes(dir.File("notes.bin"), {1, 2, 3});
  // The first row is a small map whose minimap and cells get blocks of their own. The second is
  // wider than the 112 cells of the game's grid.
  const struct {
    uint16_t Width, Height;
    bool Compact;
    size_t Blocks;  // after the image
  } rows[] = {
      {8, 8, true, 6},      // description, minimap, cells, attachment, comment, end
      {120, 8, false, 4},   // description, attachment, comment, end
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.Width) + " x " + std::to_string(row.Height));
    PWRXMap root = MakeTree(row.Width, row.Height, 2);
    root->Playable = root->HasAttachments = 1;
    root->Compact = row.Compact;
    root->Comment = "c";
    root->Attachments.push_back(AttachmentOf(dir.File("notes.bin"), "t"));
    GetMapData(*root).Name = "n";
    std::vector<uint8_t> file;
    ASSERT_EQ(MakeWRXImage(*root, file, &messages), "");
    // A width of 8 is stored as 112, but 120 is stored as it is and so describes a grid that the
    // image does not have.
    ASSERT_EQ(GetU16(&file[5]), std::max<uint16_t>(row.Width, kMapSize));  // the image's stored width
    const size_t image = WrlImageSize(root->GameMap->SpriteCount);
    const std::vector<size_t> starts = WrxBlockStarts(file, image);  // of the blocks after the image
    // The later checks rely on this block list, so a change in what the writer emits has to stop
    // the test here.
    ASSERT_EQ(starts.size(), row.Blocks);
    ASSERT_EQ(file[starts.back()], kWrxEnd);

    TRecordedMessages notes;
    PWRXMap whole = NewWRXMap();
    ASSERT_EQ(LoadWRXFromBytes(*whole, file, dir.Path(), "whole.wrl", &notes), "");
    EXPECT_TRUE(notes.Messages.empty());
    // One tree serves all the refused cuts, so damage done by any of them would still be visible
    // after the loop.
    PWRXMap held = MakeTree(4, 4, 2);  // what a refused file leaves as it was
    held->Comment = "kept";
    // Covers each length from an empty file to one byte short of the image. None of them may leave
    // a message, as the returned error is the whole report.
    for (size_t cut = 0; cut < image; ++cut) {
      const std::string err = LoadWRXFromBytes(*held, std::span(file.data(), cut), dir.Path(), "cut.wrl", &notes);
      ASSERT_NE(err.find("cut.wrl"), std::string::npos) << cut << ": " << err;
      ASSERT_TRUE(notes.Messages.empty()) << cut;
      ASSERT_EQ(held->Comment, "kept") << cut;
    }
    ASSERT_EQ(held->Children.size(), 1u);
    EXPECT_EQ(held->Children[0]->MapData->Width, 4);
    // The first cut leaves the image with no block behind it, which still opens. The last drops
    // one byte of the end block.
    for (size_t cut = image; cut < file.size(); ++cut) {
      SCOPED_TRACE(cut);
      notes.Messages.clear();
      PWRXMap back = NewWRXMap();
      const std::span<const uint8_t> bytes(file.data(), cut);
      WriteBytes(dir.File("cut.wrl"), std::vector<uint8_t>(bytes.begin(), bytes.end()));  // the attachment stays there
      ASSERT_EQ(LoadWRX(*back, dir.Path(), "cut.wrl", &notes), "");
      // The number of blocks that lie whole before the cut, and also the index of the block at the
      // cut. With starts at 100, 110 and 120, cuts at 110 and 115 both give 1: block 0 is whole
      // and block 1 is missing or broken.
      const size_t in = std::upper_bound(starts.begin(), starts.end(), cut) - starts.begin() - 1;
      ASSERT_EQ(notes.Messages.size(), 1u);
      // A cut exactly where a block would start loses just the end mark, while one further on
      // breaks a block, and the message names where that block starts.
      EXPECT_EQ(notes.Messages[0], cut == starts[in] ? WrxEndBlockMissing("cut.wrl", cut)
                                                      : WrxEndsInsideBlock("cut.wrl", cut, starts[in]));
      auto has = [&](uint8_t type) {  // the file holds a block of that type whole
        return std::any_of(starts.begin(), starts.begin() + in, [&](size_t at) { return file[at] == type; });
      };
      // The map comes from the image, so it is present at every cut here, even without its
      // description.
      ASSERT_EQ(back->Children.size(), 1u);
      EXPECT_EQ(back->Children[0]->MapData->Name, has(kWrxDescription) ? "n" : "");
      EXPECT_EQ(back->Attachments.size(), has(kWrxAttachment) ? 1u : 0u);
      EXPECT_EQ(back->Comment, has(kWrxComment) ? "c" : "");
      ExpectSameGameMap(*whole, *back);

      // The save reads the attachment bytes from cut.wrl, so that file must not be rewritten
      // before this is done.
      back->Playable = 1;
      std::vector<uint8_t> again;
      ASSERT_EQ(MakeWRXImage(*back, again, &notes), "");
      PWRXMap reread = NewWRXMap();
      ASSERT_EQ(LoadWRXFromBytes(*reread, again, dir.Path(), "again.wrl", &notes), "");
      // Neither the save nor the second load may add a message: the new file has its end block
      // again.
      EXPECT_EQ(notes.Messages.size(), 1u);  // only the cut's
      EXPECT_EQ(reread->Children[0]->MapData->Name, back->Children[0]->MapData->Name);
      EXPECT_EQ(reread->Attachments.size(), back->Attachments.size());
      EXPECT_EQ(reread->Comment, back->Comment);
      ExpectSameGameMap(*whole, *reread);
    }
    // The comment is the last block but one in both rows. Two bytes in, the cut falls inside its
    // length field, so the reader has to notice that even the length is incomplete.
    const size_t inComment = starts[row.Blocks - 2] + 2;
    notes.Messages.clear();
    PWRXMap back = NewWRXMap();
    ASSERT_EQ(LoadWRXFromBytes(*back, std::span(file.data(), inComment), dir.Path(), "cut.wrl", &notes), "");
    ASSERT_EQ(notes.Messages.size(), 1u);
    // The loop above builds its expected text with the library's own functions; here the wording
    // and both positions are spelled out.
    EXPECT_EQ(notes.Messages[0].rfind("cut.wrl ends at byte " + std::to_string(inComment) +
                                          " inside the block that starts at byte " +
                                          std::to_string(starts[row.Blocks - 2]),
                                      0),
              0u)
        << notes.Messages[0];
  }
}
