// The storage wrappers every keyed-file operation of the program goes
// through, with the numbered messages for the operator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "storage/record_manager.h"

namespace kelvor {
class Program;

namespace storeflag {
constexpr int16_t kUnlockAll = 0x0001;  // UnlockRecords: multiple-record locks
constexpr int16_t kLock = 0x0002;       // RecordOp: +100; OpenFile: create if missing
constexpr int16_t kReport = 0x0008;     // show a non-zero status
}  // namespace storeflag

// The 128-byte file layout a keyed file is created with.
struct KeySegment {
  int16_t position;  // 1-based
  int16_t length;
  int16_t flags;  // 0x10 another segment follows; 0x04 unsigned integer
};
std::string MakeFileSpec(int16_t recordLength, int16_t pageSize, int16_t keys,
                         const std::vector<KeySegment>& segments);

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
// The message of a status on row 24; waits for Enter.
void ShowStorageError(Program& p, int16_t status);
std::string StorageMessage(int16_t status);
}  // namespace kelvor
