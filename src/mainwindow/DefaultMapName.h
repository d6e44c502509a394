#pragma once
// Default names of generated maps.
#include <string>

// "random_" followed by n with at least two digits, for the first n from 0
// upward for which folder + name + extension does not exist. folder ends with
// a separator; extension includes its dot. The search has no upper bound.
std::string FirstFreeRandomName(const std::string& folder, const std::string& extension);
