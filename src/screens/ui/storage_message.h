// The operator's words for the record manager's statuses.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {
// The operator's line for a status ("84) Record in use by others.").
std::string StorageMessage(int16_t status);
}  // namespace kelvor
