#pragma once
// Small helpers of dorwick's window that need no window: colour byte order
// and the cleaning of numbers typed into edits.
#include <cstdint>
#include <string>

// Exchanges the lowest and the third byte of a 32-bit colour (red and blue);
// the other two bytes stay.
uint32_t SwapRedBlue(uint32_t colour);

// Cleans text into a number text. The text is taken as code page 1251
// characters and only its first (length mod 256) characters count. '.' and ','
// both become separator; kept are digits, the first separator, and a '-'
// while nothing has been kept yet. An empty result gives def.
std::string NumericText2(const std::string& text, char separator, const std::string& def);

// The decimal value of NumericText2(text, '.', "0") truncated toward zero and
// kept within the int32 range; a text without digits gives 0.
int32_t TextToInt(const std::string& text);
