/*
 * Turns a map node's attachments and child maps into list texts, and finds the entry again from
 * the selected text alone, since a list item carries no index or pointer. The attachment
 * operations share one lookup and quietly do nothing without a match. Extraction goes back to the
 * WRX file instead: it walks the node's recorded attachment blocks through BlockCursor, reopens
 * the file for each one and compares the name stored there. The lengths found on the way are
 * checked before they are used, because the file may have changed since the positions were
 * recorded.
 */
#include "mapmodel/QWRXMapLists.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/CodePage1251.h"
#include "platform/FileUtils.h"
#include "platform/Messages.h"

// The pointer leads into Items, so refilling or changing the list makes it invalid.
const std::string* TItemList::Selected() const {
  if (Current < 0 || Current >= static_cast<int>(Items.size())) return nullptr;
  return &Items[Current];
}

namespace {

// Index of the matching attachment, -1 when none (or nothing selected).
int MatchingAttachment(const TWRXMap& node, const TItemList& list) {
  const std::string* selected = list.Selected();
  if (!selected) return -1;
  for (size_t i = 0; i < node.Attachments.size(); ++i)
    if (ExtractFileName(node.Attachments[i].FileName) == *selected) return static_cast<int>(i);
  return -1;
}

// Whether the contents of an attachment can be had: the file attached from
// disk, or the WRX file an attachment was read from (its stored name is no
// path on this disk).
bool AttachmentExists(const TAttFList& a) { return FileExists(a.SourceFile ? *a.SourceFile : a.FileName); }

// target may be null; the text is returned either way.
std::string ShowIn(std::string* target, std::string text) {
  if (target) *target = text;
  return text;
}

}  // namespace

int32_t FillAttachmentList(const TWRXMap& node, TItemList& list, bool onlyExisting) {
  list.Items.clear();
  list.Current = -1;
  for (const TAttFList& a : node.Attachments)
    if (!onlyExisting || AttachmentExists(a)) list.Items.push_back(ExtractFileName(a.FileName));
  // Taken before the placeholder is added, so it counts real attachments: two listed give 1, and
  // none gives -1 although the list then holds one item.
  const int32_t last = static_cast<int32_t>(list.Items.size()) - 1;
  if (list.Items.empty()) list.Items.push_back(kNoFilesToAttach);
  return last;
}

std::string AttachmentText(const TWRXMap& node, const TItemList& list, std::string* target) {
  const int i = MatchingAttachment(node, list);
  return ShowIn(target, i < 0 ? "" : node.Attachments[i].Text);
}

std::string AttachmentPath(const TWRXMap& node, const TItemList& list, std::string* target) {
  const int i = MatchingAttachment(node, list);
  return ShowIn(target, i < 0 ? "" : node.Attachments[i].FileName);
}

void SetAttachmentText(TWRXMap& node, const TItemList& list, const std::string& text) {
  const int i = MatchingAttachment(node, list);
  if (i >= 0) node.Attachments[i].Text = text;
}

void RemoveAttachment(TWRXMap& node, const TItemList& list) {
  const int i = MatchingAttachment(node, list);
  if (i >= 0) node.Attachments.erase(node.Attachments.begin() + i);
}

// ---- blocks ----

namespace {

// Returns a copy of the record, with BlockCursor as the place to resume. A failed search leaves
// the cursor alone, so asking again for the next block fails again instead of starting over.
TWRXBlock FindBlockFrom(TWRXMap& node, uint8_t blockType, size_t from) {
  for (size_t i = from; i < node.Blocks.size(); ++i)
    if (node.Blocks[i].BlockType == blockType) {
      node.BlockCursor = static_cast<int32_t>(i);
      return node.Blocks[i];
    }
  return TWRXBlock{0, 0, 0, nullptr, 0};
}

}  // namespace

TWRXBlock FindFirstBlock(TWRXMap& node, uint8_t blockType) {
  return FindBlockFrom(node, blockType, 0);
}

TWRXBlock FindNextBlock(TWRXMap& node, uint8_t blockType) {
  // A cursor of -1 starts at block 0. The lower bound of 0 keeps a smaller cursor from turning
  // into a huge index in the cast to size_t.
  return FindBlockFrom(node, blockType, static_cast<size_t>(std::max(node.BlockCursor + 1, 0)));
}

namespace {

// unique_ptr does not call its deleter on a null pointer, so a failed fopen never reaches fclose.
struct TFileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// Reads inside one block of an open file: every read is bounded by what
// remains of the block, which was checked against the file's size.
class TBlockReader {
 public:
  // The reader does not own the file and starts at its current position, so the caller must seek
  // first and keep the file open.
  TBlockReader(FILE* f, uint64_t remaining) : file_(f), remaining_(remaining) {}
  bool ReadU32(uint32_t& v) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    // Built byte by byte, lowest first, so the result does not depend on the machine's byte order:
    // 10 02 00 00 (hex) gives 0x210 = 528.
    v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
        (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
  }
  bool Read(void* dst, size_t n) {
    // A failed read leaves remaining_ unchanged though the file position may have moved, so the
    // reader should not be used after a failure.
    if (n > remaining_ || std::fread(dst, 1, n, file_) != n) return false;
    remaining_ -= n;
    return true;
  }
  bool Skip(uint32_t n) {
    // fseek can succeed beyond the end of a file, so the comparison with remaining_ is what stops
    // an overlong length.
    if (n > remaining_ || std::fseek(file_, static_cast<long>(n), SEEK_CUR) != 0) return false;
    remaining_ -= n;
    return true;
  }
  uint64_t Remaining() const { return remaining_; }

 private:
  FILE* file_;
  uint64_t remaining_;
};

// NoMatch lets the search go on to the next block; the other two end it.
enum class TBlockResult { NoMatch, Extracted, Failed };

// Copies n bytes from the block into outName.
std::string CopyContents(TBlockReader& block, uint32_t n, const std::string& outName) {
  TSafeFileWriter out(outName);
  std::vector<uint8_t> piece(64 * 1024);
  // Copies at most 64 KiB a turn: 150000 bytes go as 65536, 65536 and 18928. A writer that is no
  // longer Ok ends the loop early, and Commit's result is what the caller gets.
  while (n > 0 && out.Ok()) {
    const size_t take = std::min<size_t>(n, piece.size());
    if (!block.Read(piece.data(), take)) return Msg(TMsg::AttachmentEndsEarly);
    out.Write(piece.data(), take);
    n -= static_cast<uint32_t>(take);
  }
  return out.Commit();
}

// Looks at one attachment block of the file at path; extracts it when its
// stored name is listed as the wanted one.
TBlockResult ExtractFromBlock(const std::string& path, const TWRXBlock& rec,
                              const std::string& wanted, const std::string& outName,
                              std::string& error) {
  const std::string damaged = Msg(TMsg::AttachmentsFileChanged, {path});
  std::unique_ptr<FILE, TFileCloser> f(std::fopen(path.c_str(), "rb"));
  const int64_t size = FileSize(path);
  if (!f || size < 0) {
    error = Msg(TMsg::CannotReadFile, {path});
    return TBlockResult::Failed;
  }
  // Bounded by the whole file, and used just to read the block's length field.
  TBlockReader head(f.get(), size);
  uint32_t length = 0, textLength = 0, nameLength = 0, contentSize = 0;
  // The position is checked before the seek, and the sum is made in 64 bits so that a large length
  // cannot wrap. With LengthPos 100 and length 50 the file needs at least 154 bytes.
  if (rec.LengthPos < 0 || rec.LengthPos > size ||
      std::fseek(f.get(), static_cast<long>(rec.LengthPos), SEEK_SET) != 0 ||
      !head.ReadU32(length) || static_cast<uint64_t>(rec.LengthPos) + 4 + length > uint64_t(size)) {
    error = damaged;
    return TBlockResult::Failed;
  }
  // Continues right behind the length field, because both readers share the file position. The
  // block holds text length, text, name length, name, content size and contents, in that order.
  TBlockReader block(f.get(), length);
  // The name is bounded by its block, which lies inside the file.
  if (!block.ReadU32(textLength) || !block.Skip(textLength) || !block.ReadU32(nameLength) ||
      nameLength > block.Remaining()) {
    error = damaged;
    return TBlockResult::Failed;
  }
  // Allocated after nameLength was checked against the block, so a damaged length cannot ask for
  // more memory than the block has bytes.
  std::string stored(nameLength, '\0');
  if (!block.Read(stored.data(), nameLength)) {
    error = damaged;
    return TBlockResult::Failed;
  }
  // The content size is not looked at for a block of another name.
  if (AttachmentListName(stored) != wanted) return TBlockResult::NoMatch;
  if (!block.ReadU32(contentSize) || contentSize > block.Remaining()) {
    error = damaged;
    return TBlockResult::Failed;
  }
  error = CopyContents(block, contentSize, outName);
  return error.empty() ? TBlockResult::Extracted : TBlockResult::Failed;
}

}  // namespace

TExtractResult ExtractAttachment(TWRXMap& node, const TItemList& list, const std::string& outName) {
  const std::string* selected = list.Selected();
  if (!selected) return {TExtractStatus::NothingSelected, Msg(TMsg::NoAttachmentSelected)};
  if (node.FileName.empty())
    return {TExtractStatus::NotFound, Msg(TMsg::AttachmentNoWrxRead, {*selected})};
  // Joined without a separator, so Folder has to bring its own.
  const std::string path = node.Folder + node.FileName;
  // BlockType 0 ends the loop. The body must not search node's blocks itself, since that would
  // move the cursor FindNextBlock resumes from.
  for (TWRXBlock rec = FindFirstBlock(node, kWrxAttachment); rec.BlockType != 0;
       rec = FindNextBlock(node, kWrxAttachment)) {
    std::string error;
    // The continue belongs to the for loop and moves on to the next block. A block that fails ends
    // the search, even if a later one holds the wanted name.
    switch (ExtractFromBlock(path, rec, *selected, outName, error)) {
      case TBlockResult::NoMatch: continue;
      case TBlockResult::Extracted: return {TExtractStatus::Extracted, ""};
      case TBlockResult::Failed: return {TExtractStatus::Failed, error};
    }
  }
  return {TExtractStatus::NotFound, Msg(TMsg::AttachmentNotFound, {path, *selected})};
}

// ---- maps ----

namespace {

// Used for filling the list and for finding the selection, so both produce the same texts. The
// index counts from 0: an unnamed first child is "Map #0".
std::string MapListText(const TWRXMap& child, size_t index) {
  if (child.MapData && !child.MapData->Name.empty()) return child.MapData->Name;
  return "Map #" + std::to_string(index);
}

}  // namespace

void FillMapList(const TWRXMap& node, TItemList& list) {
  list.Items.clear();
  list.Current = -1;
  for (size_t i = 0; i < node.Children.size(); ++i)
    list.Items.push_back(MapListText(*node.Children[i], i));
}

TWRXMap* SelectedMap(TWRXMap& node, const TItemList& list) {
  if (node.Children.empty()) return nullptr;
  // Compares with texts made from the children as they are now. After a child is renamed, added or
  // removed the list needs refilling, or the selection may fall back to the first child or hit
  // another one.
  if (const std::string* selected = list.Selected())
    for (size_t i = 0; i < node.Children.size(); ++i)
      if (MapListText(*node.Children[i], i) == *selected) return node.Children[i].get();
  return node.Children[0].get();
}
