// Where a record manager keeps its keyed files: SQLite files in a
// directory (local_backend.h) or a database server that several
// workstations share (pg_backend.h). The record manager asks it for a
// file's records and for the locks every workstation sees on them.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/storage/file_layout.h"
#include "base/storage/record_locks.h"
#include "base/storage/record_store.h"

namespace kelvor {

class ContestServer;

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;

  // False when the store cannot be used at all: the record manager is
  // then not loaded (status 20).
  virtual bool Ready() const = 0;
  // Creates a keyed file from a checked layout; never replaces one (59).
  [[nodiscard]] virtual int16_t Create(const std::string& name, const FileLayout& layout,
                                       std::span<const uint8_t> rawLayout) = 0;
  // Opens a keyed file: its records, and its locks, shared by every
  // handle of this backend on the same file. 12 when there is none.
  [[nodiscard]] virtual int16_t Open(const std::string& name, std::unique_ptr<RecordStore>& store,
                                     std::shared_ptr<RecordLocks>& locks) = 0;

  // A server keeps a contest's configuration record and log text itself
  // and tells about other workstations' writes; local files have none.
  virtual ContestServer* Server() { return nullptr; }
};

}  // namespace kelvor
