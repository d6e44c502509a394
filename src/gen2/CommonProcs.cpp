/*
 * Reorders colour bytes and turns typed text into numbers; TextToInt reads only what NumericText2
 * has cleaned.
 */
#include "gen2/CommonProcs.h"

#include <cmath>
#include <limits>

#include "platform/CodePage1251.h"

uint32_t SwapRedBlue(uint32_t colour) {
  return (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
}

std::string NumericText2(const std::string& text, char separator, const std::string& def) {
  const std::string bytes = Utf8ToCp1251(text);
  // The count wraps: a text of 300 characters is read up to its 44th, and one of exactly 256
  // counts as empty and gives def.
  const size_t length = bytes.size() % 256;
  std::string result;
  int separators = 0;
  for (size_t i = 0; i < length; ++i) {
    char c = bytes[i];
    if (c == '.' || c == ',') {
      c = separator;
      ++separators;
    }
    const bool digit = c >= '0' && c <= '9';
    // With '.' as separator "1,2.5" becomes "1.25": the second one raises separators to 2 and is
    // dropped.
    const bool firstSeparator = c == separator && separators == 1;
    const bool leadingMinus = c == '-' && result.empty();
    if (digit || firstSeparator || leadingMinus) result += c;
  }
  return result.empty() ? def : result;
}

int32_t TextToInt(const std::string& text) {
  const std::string clean = NumericText2(text, '.', "0");
  bool negative = false;
  bool anyDigit = false;
  double whole = 0;
  for (char c : clean) {
    if (c == '-') {
      negative = true;
    } else if (c == '.') {
      break;  // the fraction never changes the truncated value
    } else {
      anyDigit = true;
      // A double holds the at most 255 digits without overflowing, so the range checks below see
      // the true magnitude before the cast.
      whole = whole * 10 + (c - '0');
    }
  }
  if (!anyDigit) return 0;
  if (negative) whole = -whole;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  if (whole < lo) return std::numeric_limits<int32_t>::min();
  if (whole > hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(whole);
}
