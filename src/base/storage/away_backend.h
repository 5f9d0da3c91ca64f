// A server's contest started while the server cannot be reached: its keyed
// files as this workstation last kept them, read-only, until the server is
// back; then every file opened is the server's again. A write to a kept
// file is refused as a lost server's (20), so what is logged meanwhile
// waits on the workstation as it does when the server goes away later.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/storage/store_backend.h"

namespace kelvor {

class AwayBackend final : public StoreBackend {
 public:
  explicit AwayBackend(std::shared_ptr<StoreBackend> server) : server_(std::move(server)) {}

  bool Ready() const override { return true; }
  int16_t Create(const std::string& name, const FileLayout& layout,
                 std::span<const uint8_t> rawLayout) override;
  int16_t Open(const std::string& name, std::unique_ptr<RecordStore>& store,
               std::shared_ptr<RecordLocks>& locks) override;
  ContestServer* Server() override { return server_->Server(); }

  // A keyed file as it was kept: its layout and its records.
  void Keep(const std::string& name, const FileLayout& layout, std::vector<std::string> records);
  // True until Back(): files open from what was kept.
  bool Away() const { return away_; }
  void Back() { away_ = false; }

 private:
  struct Kept {
    FileLayout layout;
    std::shared_ptr<const std::vector<std::string>> records;
  };
  std::shared_ptr<StoreBackend> server_;
  std::map<std::string, Kept> kept_;
  bool away_ = true;
};

}  // namespace kelvor
