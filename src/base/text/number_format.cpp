/*
 * Turns numbers into text and pads it on the left to a fixed width.
 */
#include "base/text/number_format.h"

#include <cstdio>

namespace kelvor {

namespace {
std::string Fit(std::string text, int width) {
  // Tested first, so the subtraction below cannot wrap: "1234" in width 3 gives "%1234", in width
  // 6 two leading spaces.
  if (int(text.size()) > width) return "%" + text;
  return std::string(size_t(width) - text.size(), ' ') + text;
}
}  // namespace

std::string IntText(int64_t value, bool commas) {
  // Negated as unsigned, since the lowest int64_t has no positive counterpart.
  const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  const std::string plain = std::to_string(magnitude);
  std::string digits;
  for (size_t i = 0; i < plain.size(); ++i) {
    // With "1234567", 6 and then 3 digits remain at the commas: "1,234,567".
    if (commas && i > 0 && (plain.size() - i) % 3 == 0) digits += ',';
    digits += plain[i];
  }
  if (value < 0) digits = "-" + digits;
  return digits;
}

std::string FormatInt(int64_t value, int width, bool commas) {
  return Fit(IntText(value, commas), width);
}

std::string FormatFixed(double value, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return Fit(buf, width);
}

}  // namespace kelvor
