/*
 * Checks the attachment, map and block lookups on a WRX node, mostly through a TItemList whose
 * Current line is the selection. Lookups go by the text of that line, so a list has to be filled,
 * or made by Selecting, before it can be used. Extraction copies from the WRX file the node was
 * loaded from, which is why many tests save a file, load it into a fresh node and then delete, cut
 * or alter the file on disk. Failure cases check both the reported status and that existing output
 * keeps its bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "mapmodel/QWRXMapLists.h"
#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"
#include "support/TestSupport.h"

namespace {

// The text sits at index 1 behind another item, so a lookup that used the index instead of the
// text would be caught: Selecting("a.txt") has Current 1 where the matching attachment is number
// 0.
TItemList Selecting(const std::string& text) {
  TItemList list;
  list.Items = {"other", text};
  list.Current = 1;
  return list;
}

TAttFList Attachment(const std::string& fileName, const std::string& text) {
  TAttFList a;
  a.FileName = fileName;
  a.Text = text;
  return a;
}

// Byte i is seed + 31 * i modulo 256, so seed 2 gives 2, 33, 64 and so on. Different seeds give
// different bytes at every position, which shows when the wrong file or a shifted range was
// copied.
std::vector<uint8_t> Contents(int n, uint8_t seed) {
  std::vector<uint8_t> b(n);
  for (int i = 0; i < n; ++i) b[i] = uint8_t(seed + i * 31);
  return b;
}

// A WRX file with the given attachments (written from disk files in dir),
// read back into a fresh node.
PWRXMap WrxWithAttachments(const TTempDir& dir, const std::vector<std::pair<std::string, int>>& files) {
  // The files get seeds 1, 2, 3 in the order given. Tests rely on this when they compare an
  // extracted file, as with Contents(200000, 2) for the second one.
  PWRXMap writer = NewWRXMap();
  writer->HasAttachments = 1;
  writer->Comment = "a comment";
  uint8_t seed = 1;
  for (const auto& [name, size] : files) {
    ForceDirectories(dir.File("src/"));
    WriteBytes(dir.File("src/" + name), Contents(size, seed++));
    writer->Attachments.push_back(Attachment(dir.File("src/" + name), "text of " + name));
  }
  // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
  EXPECT_EQ(SaveWRXtoFile(*writer, dir.Path(), "att"), "");
  PWRXMap node = NewWRXMap();
  EXPECT_EQ(LoadWRX(*node, dir.Path(), "att.wrx"), "");
  return node;
}

}  // namespace

TEST(WrxAttachments, ListAndOperationsActOnTheFirstMatchingName) {
  TTempDir dir;
  WriteBytes(dir.File("a.txt"), {1});
  PWRXMap node = NewWRXMap();
  // Two attachments share the name a.txt in different folders, and only the first of the four
  // exists on disk.
  node->Attachments = {Attachment(dir.File("a.txt"), "first"), Attachment("/gone/b.dat", "b"),
                       Attachment("/other/folder/a.txt", "second"), Attachment("c.bin", "c")};
  TItemList list;
  list.Items = {"stale"};
  // The result is the index of the last line, 3 for four attachments, and the stale line is
  // replaced. With true as the last argument, attachments whose file does not exist are left out.
  EXPECT_EQ(FillAttachmentList(*node, list, false), 3);
  EXPECT_EQ(list.Items, (std::vector<std::string>{"a.txt", "b.dat", "a.txt", "c.bin"}));
  EXPECT_EQ(FillAttachmentList(*node, list, true), 0);
  EXPECT_EQ(list.Items, (std::vector<std::string>{"a.txt"}));

  TItemList a = Selecting("a.txt");
  std::string shown = "old";
  // The text comes back twice, as the result and through the pointer; the AttachmentPath call
  // below shows that the pointer may be null.
  EXPECT_EQ(AttachmentText(*node, a, &shown), "first");
  EXPECT_EQ(shown, "first");
  EXPECT_EQ(AttachmentPath(*node, a, nullptr), dir.File("a.txt"));
  SetAttachmentText(*node, a, "changed");
  EXPECT_EQ(node->Attachments[0].Text, "changed");
  EXPECT_EQ(node->Attachments[2].Text, "second");

  // A name that matches nothing must also clear the caller's string, or the text of the earlier
  // selection would stay on show.
  TItemList none = Selecting("zzz");
  EXPECT_EQ(AttachmentText(*node, none, &shown), "");
  EXPECT_EQ(shown, "");
  // With no current line, both editing calls must leave the node alone.
  none.Current = -1;
  SetAttachmentText(*node, none, "x");
  RemoveAttachment(*node, none);
  EXPECT_EQ(node->Attachments.size(), 4u);

  // Removal closes the gap: "second" moves from index 2 to index 1, so indexes held from before
  // the call no longer fit.
  RemoveAttachment(*node, Selecting("b.dat"));  // the second of the list
  ASSERT_EQ(node->Attachments.size(), 3u);
  EXPECT_EQ(node->Attachments[0].Text, "changed");
  EXPECT_EQ(node->Attachments[1].Text, "second");
  EXPECT_EQ(node->Attachments[2].Text, "c");
}

// An empty list still holds one line, the notice. Callers must tell it from a real entry by the
// result -1, not by the number of items.
TEST(WrxAttachments, EmptyListsShowTheirItem) {
  PWRXMap node = NewWRXMap();
  node->Attachments = {Attachment("/deleted/one.txt", ""), Attachment("/deleted/two.txt", "")};
  TItemList list;
  EXPECT_EQ(FillAttachmentList(*node, list, true), -1);
  EXPECT_EQ(list.Items, std::vector<std::string>{"No files to attach"});
  node->Attachments.clear();
  EXPECT_EQ(FillAttachmentList(*node, list, false), -1);
  EXPECT_EQ(list.Items, std::vector<std::string>{"No files to attach"});
}

TEST(WrxAttachments, AttachmentsReadFromAFileExistWhileThatFileDoesWhereverTheWorkingFolderIs) {
  TTempDir dir, elsewhere;
  PWRXMap node = WrxWithAttachments(dir, {{"a.bin", 3}, {"бумага.bin", 0}});  // a Cyrillic name read back as it was
  std::filesystem::remove_all(dir.File("src"));  // the files attached from disk are gone
  WriteBytes(elsewhere.File("a.bin"), {1});      // a file of the stored name in the working folder
  // The working folder belongs to the whole process. The checks from here on are EXPECTs, which
  // don't return early, so the line that restores it is reached even when one fails.
  const std::filesystem::path before = std::filesystem::current_path();
  TItemList list;
  // The result must be the same beside the WRX file and in a folder that has a file called a.bin:
  // what counts is whether att.wrx exists.
  for (const std::string& cwd : {dir.Path(), elsewhere.Path()}) {
    std::filesystem::current_path(cwd);
    EXPECT_EQ(FillAttachmentList(*node, list, true), 1) << cwd;
    EXPECT_EQ(list.Items, (std::vector<std::string>{"a.bin", "бумага.bin"})) << cwd;
  }
  // The working folder is now elsewhere, which still holds an a.bin, yet both attachments drop out
  // because the file they were read from is gone.
  std::filesystem::remove(dir.File("att.wrx"));
  EXPECT_EQ(FillAttachmentList(*node, list, true), -1);
  EXPECT_EQ(list.Items, std::vector<std::string>{"No files to attach"});
  // Without this, later tests in the same process would start in a temporary folder of this one.
  std::filesystem::current_path(before);
}

// Selects the middle, first and last attachment in turn, so each extraction has to find its own
// place in the file whatever was extracted before.
TEST(WrxAttachments, ExtractCopiesExactlyTheSelectedFile) {
  TTempDir dir;
  PWRXMap node = WrxWithAttachments(dir, {{"one.txt", 10}, {"two.bin", 200000}, {"three.dat", 0}});
  TItemList list;
  ASSERT_EQ(FillAttachmentList(*node, list, false), 2);
  ASSERT_EQ(list.Items, (std::vector<std::string>{"one.txt", "two.bin", "three.dat"}));
  list.Current = 1;
  ASSERT_EQ(ExtractAttachment(*node, list, dir.File("out.bin")).Status, TExtractStatus::Extracted);
  EXPECT_EQ(ReadBytes(dir.File("out.bin")), Contents(200000, 2));
  list.Current = 0;
  ASSERT_EQ(ExtractAttachment(*node, list, dir.File("out1.txt")).Status, TExtractStatus::Extracted);
  EXPECT_EQ(ReadBytes(dir.File("out1.txt")), Contents(10, 1));
  // An attachment of no bytes is a success like the others: the file is created empty and the
  // message stays empty.
  list.Current = 2;
  const TExtractResult empty = ExtractAttachment(*node, list, dir.File("out3"));
  ASSERT_EQ(empty.Status, TExtractStatus::Extracted);
  EXPECT_EQ(empty.Message, "");
  EXPECT_TRUE(FileExists(dir.File("out3")));
  EXPECT_EQ(FileSize(dir.File("out3")), 0);
}

// A WRX file without a map image holding one attachment block whose stored
// name is given as code page 1251 bytes.
std::vector<uint8_t> WrxWithStoredName(const std::string& storedCp1251, const std::vector<uint8_t>& contents) {
  // The body is built first because its length is written ahead of it. That length counts only the
  // body, not the type byte or the length field itself: an empty stored name with 300 bytes of
  // contents gives 4 + 4 + 4 + 0 + 4 + 300 = 316.
  TByteWriter body;
  body.WriteU32(4);
  body.WriteString("text");
  body.WriteU32(static_cast<uint32_t>(storedCp1251.size()));
  body.WriteString(storedCp1251);
  body.WriteU32(static_cast<uint32_t>(contents.size()));
  body.WriteBytes(contents.data(), contents.size());
  TByteWriter w;
  // Three letters and two zero bytes come first, so the block's type byte is at offset 5, its
  // length at 6 and its body at 10. An end block of length 0 closes the file.
  w.WriteString("WRX");
  w.WriteU8(0);
  w.WriteU8(0);
  w.WriteU8(kWrxAttachment);
  w.WriteU32(static_cast<uint32_t>(body.Size()));
  w.WriteBytes(body.Bytes().data(), body.Size());
  w.WriteU8(kWrxEnd);
  w.WriteU32(0);
  return w.Take();
}

// Names the lists show are the names extraction finds, however long and in
// whatever letters (stored in code page 1251).
TEST(WrxAttachments, ExtractFindsEveryListedName) {
  const std::string longName = std::string(5000, 'n') + ".txt";
  // Stored is what the file holds and Listed what the user sees. A stored folder is dropped up to
  // the last backslash, and an empty name is listed as "attachment".
  const struct {
    const char* Case;
    std::string Stored;  // code page 1251
    std::string Listed;  // UTF-8
  } cases[] = {
      {"Cyrillic", Utf8ToCp1251("Карта.txt"), "Карта.txt"},
      {"over 4096 bytes", longName, longName},
      {"with a folder", Utf8ToCp1251("C:\\Карты\\остров.map"), "остров.map"},
      {"empty", "", "attachment"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TTempDir dir;
    const std::vector<uint8_t> contents = Contents(300, 9);
    WriteBytes(dir.File("in.wrx"), WrxWithStoredName(c.Stored, contents));
    PWRXMap node = NewWRXMap();
    ASSERT_EQ(LoadWRX(*node, dir.Path(), "in.wrx"), "");
    TItemList list;
    ASSERT_EQ(FillAttachmentList(*node, list, false), 0);
    EXPECT_EQ(list.Items[0], c.Listed);
    list.Current = 0;
    // The selection carries only the listed name, not the stored one. This works only while the
    // list and the extraction derive the name from the stored bytes in the same way.
    const TExtractResult r = ExtractAttachment(*node, list, dir.File("out"));
    EXPECT_EQ(r.Status, TExtractStatus::Extracted) << r.Message;
    EXPECT_EQ(ReadBytes(dir.File("out")), contents);
  }
}

// A file attached as "Карта.txt" keeps its name through save, load, list,
// extract and a second save and load; the file stores it as the nine code
// page 1251 bytes each time.
TEST(WrxAttachments, CyrillicNameRoundTrips) {
  TTempDir dir;
  const std::string name = "Карта.txt";
  const std::string stored = Utf8ToCp1251(name);
  // Five Cyrillic letters of one byte each and ".txt" make 9; the same name takes 14 bytes in
  // UTF-8, so an unconverted name could not pass.
  ASSERT_EQ(stored.size(), 9u);
  // The name field (its length, then its bytes) occurs once; the text
  // ("text of " and the name) holds the name too, after other bytes.
  auto storedOnce = [&](const std::string& file) {
    const std::vector<uint8_t> bytes = ReadBytes(file);
    const std::string all(bytes.begin(), bytes.end());
    int fields = 0;
    // A hit counts only if the four bytes before it hold the length 9. In the text field those
    // bytes are " of ", which is no such length. The test at >= 4 keeps the read from starting
    // before the buffer.
    for (size_t at = all.find(stored); at != std::string::npos; at = all.find(stored, at + 1))
      fields += at >= 4 && GetU32(&bytes[at - 4]) == stored.size();
    return fields == 1;
  };
  PWRXMap node = WrxWithAttachments(dir, {{name, 77}});
  EXPECT_TRUE(storedOnce(dir.File("att.wrx")));
  TItemList list;
  ASSERT_EQ(FillAttachmentList(*node, list, false), 0);
  EXPECT_EQ(list.Items, std::vector<std::string>{name});
  list.Current = 0;
  ASSERT_EQ(ExtractAttachment(*node, list, dir.File("out.txt")).Status, TExtractStatus::Extracted);
  EXPECT_EQ(ReadBytes(dir.File("out.txt")), Contents(77, 1));

  // This save starts from an attachment read out of att.wrx, not from one attached from disk. The
  // checks below then read the name and contents from again.wrx alone.
  ASSERT_EQ(SaveWRXtoFile(*node, dir.Path(), "again"), "");
  EXPECT_TRUE(storedOnce(dir.File("again.wrx")));
  PWRXMap again = NewWRXMap();
  ASSERT_EQ(LoadWRX(*again, dir.Path(), "again.wrx"), "");
  ASSERT_EQ(FillAttachmentList(*again, list, false), 0);
  EXPECT_EQ(list.Items, std::vector<std::string>{name});
  list.Current = 0;
  ASSERT_EQ(ExtractAttachment(*again, list, dir.File("out2.txt")).Status, TExtractStatus::Extracted);
  EXPECT_EQ(ReadBytes(dir.File("out2.txt")), Contents(77, 1));
}

// Every extraction that writes no file says why, and leaves a file of the
// output's name as it was.
TEST(WrxAttachments, ExtractionThatWritesNothingSaysWhy) {
  // Arrange breaks one thing in a setup that would otherwise extract one.txt. It gets the node,
  // the list and the output path by reference, so that a case can replace them.
  struct TCase {
    const char* Case;
    TExtractStatus Status;
    std::function<void(TTempDir&, PWRXMap&, TItemList&, std::string& out)> Arrange;
  };
  const TCase cases[] = {
      {"nothing selected", TExtractStatus::NothingSelected,
       [](TTempDir&, PWRXMap&, TItemList& list, std::string&) { list.Current = -1; }},
      {"no attachment of that name", TExtractStatus::NotFound,
       [](TTempDir&, PWRXMap&, TItemList& list, std::string&) { list = Selecting("missing.txt"); }},
      {"attached from disk, never read from a file", TExtractStatus::NotFound,
       [](TTempDir& dir, PWRXMap& node, TItemList&, std::string&) {
         // The file src/one.txt exists and its name matches the selection, but this attachment has
         // no WRX file behind it to extract from, so the answer is NotFound and not Failed.
         node = NewWRXMap();
         node->Attachments.push_back(Attachment(dir.File("src/one.txt"), ""));
       }},
      {"the file read is gone", TExtractStatus::Failed,
       [](TTempDir& dir, PWRXMap&, TItemList&, std::string&) { std::filesystem::remove(dir.File("att.wrx")); }},
      {"the file read was cut", TExtractStatus::Failed,
       [](TTempDir& dir, PWRXMap&, TItemList&, std::string&) {
         std::vector<uint8_t> bytes = ReadBytes(dir.File("att.wrx"));
         // Twenty bytes are more than the ten of contents, so the cut can't miss them by taking
         // only the closing bytes. The minimum keeps the iterator inside the vector should the
         // file be shorter.
         bytes.erase(bytes.end() - std::min<std::ptrdiff_t>(20, static_cast<std::ptrdiff_t>(bytes.size())), bytes.end());
         WriteBytes(dir.File("att.wrx"), bytes);
       }},
      {"the output folder does not exist", TExtractStatus::Failed,
       [](TTempDir& dir, PWRXMap&, TItemList&, std::string& out) { out = dir.File("no/such/folder/out.txt"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Everything is made anew for each case, since Arrange may have deleted or cut the file.
    TTempDir dir;
    PWRXMap node = WrxWithAttachments(dir, {{"one.txt", 10}});
    TItemList list = Selecting("one.txt");
    std::string out = dir.File("out.txt");
    WriteBytes(dir.File("out.txt"), {7, 7});
    c.Arrange(dir, node, list, out);
    const TExtractResult r = ExtractAttachment(*node, list, out);
    EXPECT_EQ(r.Status, c.Status);
    EXPECT_NE(r.Message, "");
    // Checks out.txt by its own name and not through out, which the last case points to another
    // folder.
    EXPECT_EQ(ReadBytes(dir.File("out.txt")), (std::vector<uint8_t>{7, 7}));
    EXPECT_FALSE(FileExists(dir.File("no/such/folder/out.txt")));
  }
}

TEST(WrxAttachments, ExtractFromAChangedFileFailsWithoutWriting) {
  TTempDir dir;
  PWRXMap node = WrxWithAttachments(dir, {{"one.txt", 10}, {"two.bin", 5000}});
  const std::vector<uint8_t> whole = ReadBytes(dir.File("att.wrx"));
  // The node was loaded while the file was whole, so its remembered positions are right for the
  // old bytes only. Extraction has to check them against the file as it is now.
  TItemList list = Selecting("two.bin");
  WriteBytes(dir.File("keep.bin"), {7, 7});

  // Cut inside the second attachment's contents, then inside its length field.
  for (size_t cut : {whole.size() - 3000, size_t(node->Blocks[1].LengthPos + 2)}) {
    SCOPED_TRACE(cut);
    WriteBytes(dir.File("att.wrx"), std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
    EXPECT_EQ(ExtractAttachment(*node, list, dir.File("keep.bin")).Status, TExtractStatus::Failed);
    EXPECT_EQ(ReadBytes(dir.File("keep.bin")), (std::vector<uint8_t>{7, 7}));
  }
  // A content size that claims more than its block.
  std::vector<uint8_t> hostile = whole;
  const size_t lengthPos = static_cast<size_t>(node->Blocks[1].LengthPos);
  // Steps from the block's length over that field (4), the text length (4), the text, the name
  // length (4) and the seven bytes of "two.bin". The text "text of two.bin" has 15 bytes, so the
  // content size is at lengthPos + 34.
  const size_t sizePos = lengthPos + 4 + 4 + GetU32(&hostile[lengthPos + 4]) + 4 + 7;
  // The block's own length stays right and only the size inside it lies. In 32 bits a sum with
  // this value would wrap: 0xFFFFFFF0 + 34 is 18, which would seem to fit.
  PutU32(&hostile[sizePos], 0xFFFFFFF0u);
  WriteBytes(dir.File("att.wrx"), hostile);
  EXPECT_EQ(ExtractAttachment(*node, list, dir.File("keep.bin")).Status, TExtractStatus::Failed);
  EXPECT_EQ(ReadBytes(dir.File("keep.bin")), (std::vector<uint8_t>{7, 7}));
}

TEST(WrxMaps, ListNamesAndSelection) {
  PWRXMap root = NewWRXMap();
  TItemList list;
  // Without children there is no map to fall back to, so the result is null.
  EXPECT_EQ(SelectedMap(*root, list), nullptr);
  AddChildMap(*root);                               // no map data
  GetMapData(AddChildMap(*root));                   // empty name
  GetMapData(AddChildMap(*root)).Name = "Island";
  // A child without map data and one with an empty name are both listed by their index, counted
  // from 0.
  FillMapList(*root, list);
  EXPECT_EQ(list.Items, (std::vector<std::string>{"Map #0", "Map #1", "Island"}));
  list.Current = 1;
  EXPECT_EQ(SelectedMap(*root, list), root->Children[1].get());
  list.Current = 2;
  EXPECT_EQ(SelectedMap(*root, list), root->Children[2].get());
  list.Items[2] = "renamed";  // no child shows this text: the first child
  EXPECT_EQ(SelectedMap(*root, list), root->Children[0].get());
  // No selection also means the first child, unlike the attachment calls, which do nothing or
  // report NothingSelected.
  list.Current = -1;
  EXPECT_EQ(SelectedMap(*root, list), root->Children[0].get());
}

TEST(WrxBlocks, SearchByTypeMovesTheCursor) {
  PWRXMap node = NewWRXMap();
  // LengthPos serves here as a label that tells which of the four blocks was found.
  node->Blocks = {{kWrxComment, 0, 10, nullptr, 1}, {kWrxAttachment, 0, 20, nullptr, 1},
                  {kWrxComment, 0, 30, nullptr, 1}, {kWrxAttachment, 0, 40, nullptr, 1}};
  EXPECT_EQ(FindFirstBlock(*node, kWrxAttachment).LengthPos, 20);
  EXPECT_EQ(node->BlockCursor, 1);
  // The search goes on after the cursor, from index 1 to index 3, so a search for the first block
  // has to come before it.
  EXPECT_EQ(FindNextBlock(*node, kWrxAttachment).LengthPos, 40);
  EXPECT_EQ(node->BlockCursor, 3);
  // A miss is a block of type 0 and leaves the cursor on the last hit.
  EXPECT_EQ(FindNextBlock(*node, kWrxAttachment).BlockType, 0);
  EXPECT_EQ(node->BlockCursor, 3);
  // Starts from the top again, although the cursor stands on the last block.
  EXPECT_EQ(FindFirstBlock(*node, kWrxComment).LengthPos, 10);
  EXPECT_EQ(FindNextBlock(*node, kWrxComment).LengthPos, 30);
  EXPECT_EQ(FindFirstBlock(*node, kWrxDescription).BlockType, 0);
}
