// A calendar time read as UTC, in seconds since 1970.
#pragma once
#include <cstdint>

#include "base/platform/devices.h"

namespace kelvor {
int64_t EpochSeconds(const LocalTime& t);
}  // namespace kelvor
