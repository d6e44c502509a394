/*
 * Reads a typed number digit by digit in 64 bits, stopping at the first character that is no
 * digit.
 */
#include "mainwindow/EditNumber.h"

#include <limits>

#include "platform/QKvoGTypes.h"

int32_t EditNumber(const std::string& text, const std::string& def) {
  const std::string clean = NumericText(text, def);
  size_t i = 0;
  const bool negative = i < clean.size() && clean[i] == '-';
  if (negative) ++i;
  int64_t value = 0;
  for (; i < clean.size() && clean[i] >= '0' && clean[i] <= '9'; ++i) {
    value = value * 10 + (clean[i] - '0');
    // Checked after each digit, so value cannot overflow; "-99999999999" ends as -2147483648, one
    // further from zero than the positive limit.
    if (value > std::numeric_limits<int32_t>::max()) {
      value = std::numeric_limits<int32_t>::max() + int64_t{negative ? 1 : 0};
      break;
    }
  }
  return static_cast<int32_t>(negative ? -value : value);
}
