// Numbers as the digit fields show and write them.
#pragma once
#include <string>

namespace kelvor {
// The digits of value with leading zeros up to width: 505 in width 4 is
// "0505". A value wider than width keeps all its digits.
std::string ZeroPadded(long value, int width);
}  // namespace kelvor
