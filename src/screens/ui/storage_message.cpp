// The numbered messages of the record manager's statuses.
#include "screens/ui/storage_message.h"

#include "base/storage/record_manager.h"

namespace kelvor {

std::string StorageMessage(int16_t st) {
  switch (st) {
    case status::kFileNotOpen:
      return "03) Channel not open";
    case status::kKeyNotFound:
      return "04) Record not on file.";
    case status::kDuplicateKey:
      return "05) Duplicate key. Record not added.";
    case status::kEndOfFile:
      return "09) End of file.";
    case status::kDiskFull:
      return "18) Disk full. Record not added.";
    case status::kNotLoaded:
      return "20) Btrieve record manager not loaded.";
    case status::kCreateError:
      return "25) Create error. Invalid file name.";
    case status::kRecordLocked:
      return "84) Record in use by others.";
    default:
      // A number that is not negative is written with a leading blank.
      return "Unknown Btrieve error. STATUS=" + std::string(st < 0 ? "" : " ") + std::to_string(st);
  }
}

}  // namespace kelvor
