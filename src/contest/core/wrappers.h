// The storage wrappers every keyed-file operation of the program goes
// through. Each returns the record manager's status. The reads and the
// open come in two forms: on the program, where a status the caller asks
// to have shown goes to the context's storage-error hook, and on a record
// manager alone (the contest-log service, the tools), which shows nothing.
// The writes, the unlock and the close never show a status.
#pragma once
#include <cstdint>
#include <string>

#include "base/storage/record_manager.h"

namespace kelvor {
class Program;

namespace storeflag {
constexpr int16_t kUnlockAll = 0x0001;        // UnlockRecords: the multiple-record locks
constexpr int16_t kWaitLock = 0x0002;         // RecordOp: read with a single-record wait lock
constexpr int16_t kCreateIfMissing = 0x0002;  // OpenFile: a file not there is created
constexpr int16_t kReport = 0x0008;           // show a non-zero status (program forms only)
}  // namespace storeflag

[[nodiscard]] int16_t OpenFile(Program& p, FileRef file, const std::string& contestName,
                               const std::string& extension, const std::string& fileSpec,
                               int16_t recordLength, int16_t flags);
[[nodiscard]] int16_t OpenFile(RecordManager& records, FileRef file, const std::string& contestName,
                               const std::string& extension, const std::string& fileSpec,
                               int16_t recordLength, int16_t flags);
[[nodiscard]] int16_t RecordOp(Program& p, FileRef file, int16_t operation, int16_t& dataLength,
                               std::string& keyBuffer, int16_t keyNumber, int16_t flags);
[[nodiscard]] int16_t RecordOp(RecordManager& records, FileRef file, int16_t operation,
                               int16_t& dataLength, std::string& keyBuffer, int16_t keyNumber,
                               int16_t flags);
// A read (as RecordOp's, no flags) that will come: on a server it goes
// with the others asked ahead, so that their answers need one round trip.
void ReadAhead(RecordManager& records, FileRef file, int16_t operation,
               const std::string& keyBuffer, int16_t keyNumber);
// Insert, update or this record manager's replace of the current record.
[[nodiscard]] int16_t KeyOp(RecordManager& records, FileRef file, int16_t operation,
                            int16_t& dataLength, std::string& keyBuffer, int16_t keyNumber);
[[nodiscard]] int16_t DeleteRecord(RecordManager& records, FileRef file, int16_t& dataLength,
                                   int16_t keyNumber);
[[nodiscard]] int16_t UnlockRecords(RecordManager& records, FileRef file, int16_t& dataLength,
                                    int16_t flags);
[[nodiscard]] int16_t CloseFile(RecordManager& records, FileRef file);
}  // namespace kelvor
