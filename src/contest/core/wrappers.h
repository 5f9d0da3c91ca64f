// The storage wrappers every keyed-file operation of the program goes
// through, with the numbered messages for the operator. A status the
// caller asks to have shown goes to the context's storage-error hook.
#pragma once
#include <cstdint>
#include <string>

#include "base/storage/record_manager.h"

namespace kelvor {
class Program;

namespace storeflag {
constexpr int16_t kUnlockAll = 0x0001;  // UnlockRecords: multiple-record locks
constexpr int16_t kLock = 0x0002;       // RecordOp: +100; OpenFile: create if missing
constexpr int16_t kReport = 0x0008;     // show a non-zero status
}  // namespace storeflag

void OpenFile(Program& p, FileRef file, const std::string& contestName,
              const std::string& extension, const std::string& fileSpec, int16_t recordLength,
              int16_t flags, int16_t& status);
void RecordOp(Program& p, FileRef file, int16_t operation, int16_t& dataLength,
              std::string& keyBuffer, int16_t keyNumber, int16_t flags, int16_t& status);
void KeyOp(Program& p, FileRef file, int16_t operation, int16_t& dataLength, std::string& keyBuffer,
           int16_t keyNumber, int16_t flags, int16_t& status);
void DeleteRecord(Program& p, FileRef file, int16_t& dataLength, int16_t keyNumber, int16_t flags,
                  int16_t& status);
void UnlockRecords(Program& p, FileRef file, int16_t& dataLength, int16_t flags, int16_t& status);
void CloseFile(Program& p, FileRef file, int16_t& status);
}  // namespace kelvor
