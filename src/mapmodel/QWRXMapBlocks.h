#pragma once
// The block types of the WRX container, named once for every reader and
// writer of both programs. Every block is a type byte, a u32 length L of the
// bytes that follow the length field, and L bytes.
#include <cstddef>
#include <cstdint>
#include <string>

enum : uint8_t {
  kWrxEnd = 1,              // nothing (L = 0): the last block of a file
  kWrxCells8 = 10,          // u16 w, u16 h, h rows of w tile indexes: u8
  kWrxCells16 = 11,         // ... u16
  kWrxCells32 = 12,         // ... int32
  kWrxPass = 20,            // u16 n, int32 first, n + 1 pass bytes
  kWrxMinimap = 30,         // u16 w, u16 h, h rows of w palette indexes
  kWrxMinimapPicture = 31,  // u8 flag; flag 0: one BMP picture of the minimap
  kWrxTiles = 40,           // u16 n, int32 first, n + 1 times 4096 tile pixels
  kWrxTilePictures = 41,    // u16 n, int32 first, n + 1 entries: u8 flag, int32 length, flag 0: a BMP picture
  kWrxPaletteQuad = 50,     // 256 x (blue, green, red, spare)
  kWrxPaletteRGB = 51,      // 256 x (red, green, blue)
  kWrxComment = 80,         // 'P': L bytes of text
  kWrxAttachment = 81,      // 'Q': an attached file
  kWrxDescription = 100,    // 'd': a map's name and description
  kWrxImage = 250,          // not in files: recorded in Blocks for the game-map image
};

// The type byte and the length field in front of every block body.
inline constexpr size_t kWrxBlockHeaderBytes = 5;

// What a reader says when a file's blocks stop at the end of the file before
// an end block (the file was cut at a block boundary): the blocks read so far
// stand, whatever followed byte `at` is missing. name is the file's name.
std::string WrxEndBlockMissing(const std::string& name, uint64_t at);
// What a reader says when a file of `length` bytes ends inside the block that
// starts at byte `block` (inside its type and length or inside its body): the
// blocks before it stand, that block is dropped.
std::string WrxEndsInsideBlock(const std::string& name, uint64_t length, uint64_t block);
// The one of the two that fits a file of `length` bytes whose blocks stopped
// at byte `stoppedAt`, the start of the block it ends in or its length.
std::string WrxCutNote(const std::string& name, uint64_t length, uint64_t stoppedAt);
