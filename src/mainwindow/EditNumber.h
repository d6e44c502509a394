#pragma once
// Numbers typed into edits.
#include <cstdint>
#include <string>

// The text cleaned by NumericText (def for an empty result), then its leading
// decimal digits after an optional minus; 0 when there are none. Values out
// of the 32-bit range saturate.
int32_t EditNumber(const std::string& text, const std::string& def);
