// The store the record manager uses today: one SQLite database file per
// keyed file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "base/storage/file_layout.h"
#include "base/storage/record_store.h"

namespace kelvor {

namespace sqlite_store {
// False when SQLite cannot be started.
bool Initialize();
// Creates a new file from a checked layout; never replaces an
// existing one (status 59). 25 when the file cannot be made there.
int16_t Create(const std::filesystem::path& path, const FileLayout& layout,
               std::span<const uint8_t> rawLayout);
// 12 when there is no such file; 2 when it is not one of ours or damaged.
int16_t Open(const std::filesystem::path& path, std::unique_ptr<RecordStore>& store);
}  // namespace sqlite_store

}  // namespace kelvor
