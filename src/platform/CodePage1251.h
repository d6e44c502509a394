#pragma once
// Texts are UTF-8 inside the programs and Windows code page 1251 in files.
#include <string>
#include <string_view>

// Every byte has a character, so this direction never loses anything.
std::string Cp1251ToUtf8(std::string_view cp1251);
// Characters without a code page 1251 byte become '?'; invalid UTF-8 bytes too.
std::string Utf8ToCp1251(std::string_view utf8);
// The Unicode code point of one code page 1251 byte.
char32_t Cp1251ToUnicode(unsigned char b);
