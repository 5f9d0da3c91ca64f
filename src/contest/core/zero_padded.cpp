/*
 * Pads through snprintf, where a minus sign counts toward the width.
 */
#include "contest/core/zero_padded.h"

#include <cstdio>

namespace kelvor {

std::string ZeroPadded(long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", width, value);
  return text;
}

}  // namespace kelvor
