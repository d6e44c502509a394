#pragma once
// The comparison of the resource tables of two save games ("*.hot"): the
// first byte of each of the 112 x 112 two-byte entries at byte 12768.
#include <cstdint>
#include <string>

inline constexpr uint64_t kResourceTableOffset = 12768;
inline constexpr uint64_t kResourceTableBytes = 2 * 112 * 112;  // 25,088
inline constexpr uint64_t kResourceTableEnd = kResourceTableOffset + kResourceTableBytes;  // 37,856

// The text of the result memo, lines joined by CR LF: "Results", then
// "Select save file #1" / "#2" for a file that is missing or cannot be read,
// or, in the message language, that a file (named without its folder) is too
// short to hold a resource table; nothing is compared then. Else whether the
// tables are identical and, above 100 differing entries, that these may be
// different games. Reads exactly the table of each file, never the whole
// save.
std::string CompareRTables(const std::string& file1, const std::string& file2);
