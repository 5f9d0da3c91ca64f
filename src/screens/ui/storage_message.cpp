// The numbered messages of the record manager's statuses.
#include "screens/ui/storage_message.h"

namespace kelvor {

std::string StorageMessage(int16_t st) {
  switch (st) {
    case 3:
      return "03) Channel not open";
    case 4:
      return "04) Record not on file.";
    case 5:
      return "05) Duplicate key. Record not added.";
    case 9:
      return "09) End of file.";
    case 18:
      return "18) Disk full. Record not added.";
    case 20:
      return "20) Btrieve record manager not loaded.";
    case 25:
      return "25) Create error. Invalid file name.";
    case 84:
      return "84) Record in use by others.";
    default:
      // A number that is not negative is written with a leading blank.
      return "Unknown Btrieve error. STATUS=" + std::string(st < 0 ? "" : " ") + std::to_string(st);
  }
}

}  // namespace kelvor
