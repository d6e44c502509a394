#pragma once
// The attachment and map lists of a WRX tree as the windows show them, the
// attachment operations on the selected entry, and the search through the
// blocks recorded while a WRX file was read.
//
// An attachment is always identified by the name part of its FileName (the
// folder is ignored): the matching attachment is the first, in list order,
// whose name part equals the selected item's text. An operation that needs a
// selected item does nothing without one.
#include <cstdint>
#include <string>
#include <vector>

#include "mapmodel/QWRXMap.h"

// A list box or combo box as plain data: its item texts and the current
// item (-1 none).
struct TItemList {
  std::vector<std::string> Items;
  int Current = -1;
  // The current item's text, or nullptr when no item is selected.
  const std::string* Selected() const;
};

// The item shown when a list of attachments stays empty.
inline constexpr const char* kNoFilesToAttach = "No files to attach";

// Clears list and adds the name part of every attachment's FileName, in
// order (with onlyExisting only those whose contents can be had: a file
// attached from disk that exists, an attachment read from a WRX file while
// that file exists, wherever the working folder is); an empty
// list gets the item "No files to attach". Returns the index of the last
// item added from the attachments, -1 when none.
int32_t FillAttachmentList(const TWRXMap& node, TItemList& list, bool onlyExisting);
// The Text, respectively the full FileName, of the matching attachment (""
// when none); also put into *target when given.
std::string AttachmentText(const TWRXMap& node, const TItemList& list, std::string* target);
std::string AttachmentPath(const TWRXMap& node, const TItemList& list, std::string* target);
// The matching attachment's Text := text.
void SetAttachmentText(TWRXMap& node, const TItemList& list, const std::string& text);
// Removes the matching attachment; the later ones move down one place.
void RemoveAttachment(TWRXMap& node, const TItemList& list);

// What ExtractAttachment did. Every status but Extracted wrote no file, and
// its Message says why.
enum class TExtractStatus : uint8_t {
  Extracted,        // outName holds the attached file
  NothingSelected,  // no item is selected
  NotFound,         // the file that was read holds no attachment of that name (or none was read)
  Failed,           // the attachment could not be read or outName not written
};
struct TExtractResult {
  TExtractStatus Status = TExtractStatus::Failed;
  std::string Message;  // "" when Extracted
};

// Copies the contents of the attachment whose stored name (listed as
// AttachmentListName gives it) equals the selected item's text from the WRX
// file the node was read from (Folder + FileName), through its recorded
// attachment blocks in file order, into the new file outName; the contents
// are copied piece by piece, never held whole; the search moves
// BlockCursor. Every length is checked against its block and the file.
// Without Extracted, outName is not written (a previous file of that name
// stays).
[[nodiscard]] TExtractResult ExtractAttachment(TWRXMap& node, const TItemList& list, const std::string& outName);

// Clears list and adds one item per child map, in child order: its Name, or
// "Map #" and the child's index when it has no map data or an empty name.
void FillMapList(const TWRXMap& node, TItemList& list);
// The first child whose list text equals the selected item's; the first
// child when none matches or nothing is selected; nullptr without children.
TWRXMap* SelectedMap(TWRXMap& node, const TItemList& list);

// The first, respectively the next after BlockCursor, recorded block of
// blockType; BlockCursor is set to the entry found. A record with BlockType
// 0 means none (BlockCursor then stays).
TWRXBlock FindFirstBlock(TWRXMap& node, uint8_t blockType);
TWRXBlock FindNextBlock(TWRXMap& node, uint8_t blockType);
