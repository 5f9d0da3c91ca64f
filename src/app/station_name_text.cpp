/*
 * Turns a station name into plain ASCII, escaping it byte by byte, then fits the escaped text to
 * the width.
 */
#include "app/station_name_text.h"

#include <cstdio>

namespace kelvor {

std::string ShownStationName(const std::string& name, size_t width) {
  std::string shown;
  for (const char c : name) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == '\\') {
      shown += "\\\\";
    } else if (b < 0x20 || b > 0x7e) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      shown += hex;
    } else {
      shown += c;
    }
  }
  if (shown.size() <= width || width < 3) return shown.substr(0, width);
  // Width 10, 14 escaped characters: two dots and the last 8.
  return ".." + shown.substr(shown.size() - (width - 2));
}

}  // namespace kelvor
