#include "tools/status_text.h"

#include "base/storage/record_manager.h"

namespace kelvor {

namespace {

struct StatusWords {
  int16_t status;
  const char* readingLog;  // nullptr: the number
  const char* importing;
};

constexpr StatusWords kWords[] = {
    {status::kFileNotFound, "the file is missing", nullptr},
    {status::kIoError, "the file is damaged or not a log file",
     "the file is damaged or not one of ours"},
    {status::kNotLoaded, "the record manager is not available", "the server cannot be reached"},
    {status::kRecordLocked, "a record is locked by another workstation", nullptr},
    {status::kDuplicateKey, nullptr, "a record is there twice"},
};

}  // namespace

std::string StatusText(int16_t st, ToolWork work) {
  for (const StatusWords& w : kWords) {
    if (w.status != st) continue;
    const char* words = work == ToolWork::kReadingLog ? w.readingLog : w.importing;
    if (words) return words;
  }
  return "record manager status " + std::to_string(st);
}

}  // namespace kelvor
