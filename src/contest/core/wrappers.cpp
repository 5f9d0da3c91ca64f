// The six routines every keyed-file operation of the program goes through.
// Each makes one record-manager call (OpenFile up to three) and, in the
// program's forms when asked, shows a failure to the operator (through
// the context's hook, which the start-up points at the message on row
// 24); the caller always gets the status.
#include "contest/core/wrappers.h"

#include "contest/core/program.h"

namespace kelvor {
namespace {

int16_t Reported(Program& p, int16_t flags, int16_t st) {
  if ((flags & storeflag::kReport) && st != status::kOk && p.hooks.storageError)
    p.hooks.storageError(p, st);
  return st;
}

// One call on the file's block with an empty key buffer.
int16_t CallWithoutKey(RecordManager& records, FileRef file, int16_t operation,
                       int16_t& dataLength, int16_t keyNumber) {
  std::string key;
  int16_t st = 0;
  records.BtrieveCall(operation, st, file.position, file.buffer, dataLength, key, keyNumber);
  return st;
}

}  // namespace

int16_t OpenFile(RecordManager& records, FileRef file, const std::string& contestName,
                 const std::string& extension, const std::string& fileSpec, int16_t recordLength,
                 int16_t flags) {
  std::string name = contestName + "." + extension + '\0';
  std::string layout = fileSpec;
  std::span<uint8_t> layoutBuffer(reinterpret_cast<uint8_t*>(layout.data()), layout.size());
  // The file is opened through a work block; only a file that opened
  // gives its position to the caller's block.
  PositionInfo work;
  enum {
    kPlain,
    kOpenOrCreate,
    kCreated
  } stage = (flags & storeflag::kCreateIfMissing) ? kOpenOrCreate : kPlain;
  int16_t operation = op::kOpen;
  for (;;) {
    std::string key = name;
    int16_t length = operation == op::kCreate ? int16_t(layout.size()) : recordLength;
    std::span<uint8_t> data = operation == op::kCreate ? layoutBuffer : file.buffer;
    int16_t st = 0;
    records.BtrieveCall(operation, st, work, data, length, key, 0);
    if (st == status::kOk && stage == kCreated) {
      operation = op::kOpen;
      stage = kPlain;
      continue;
    }
    if (st == status::kOk) {
      file.position = work;
      return st;
    }
    if (st == status::kFileNotFound && stage == kOpenOrCreate) {
      operation = op::kCreate;
      stage = kCreated;
      continue;
    }
    // Another workstation starting the same new contest made the file
    // between the open and the create: it is opened as it is.
    if (st == status::kFileExists && stage == kCreated) {
      operation = op::kOpen;
      stage = kPlain;
      continue;
    }
    return st;
  }
}

int16_t OpenFile(Program& p, FileRef file, const std::string& contestName,
                 const std::string& extension, const std::string& fileSpec, int16_t recordLength,
                 int16_t flags) {
  return Reported(
      p, flags,
      OpenFile(p.files.records, file, contestName, extension, fileSpec, recordLength, flags));
}

int16_t RecordOp(RecordManager& records, FileRef file, int16_t operation, int16_t& dataLength,
                 std::string& keyBuffer, int16_t keyNumber, int16_t flags) {
  if (flags & storeflag::kWaitLock) operation = int16_t(operation + op::kSingleWaitLock);
  int16_t st = 0;
  records.BtrieveCall(operation, st, file.position, file.buffer, dataLength, keyBuffer, keyNumber);
  return st;
}

void ReadAhead(RecordManager& records, FileRef file, int16_t operation,
               const std::string& keyBuffer, int16_t keyNumber) {
  records.ReadAhead(operation, file.position, keyBuffer, keyNumber);
}

int16_t RecordOp(Program& p, FileRef file, int16_t operation, int16_t& dataLength,
                 std::string& keyBuffer, int16_t keyNumber, int16_t flags) {
  return Reported(
      p, flags,
      RecordOp(p.files.records, file, operation, dataLength, keyBuffer, keyNumber, flags));
}

int16_t KeyOp(RecordManager& records, FileRef file, int16_t operation, int16_t& dataLength,
              std::string& keyBuffer, int16_t keyNumber) {
  int16_t st = 0;
  records.BtrieveCall(operation, st, file.position, file.buffer, dataLength, keyBuffer, keyNumber);
  return st;
}

int16_t DeleteRecord(RecordManager& records, FileRef file, int16_t& dataLength,
                     int16_t keyNumber) {
  return CallWithoutKey(records, file, op::kDelete, dataLength, keyNumber);
}

int16_t UnlockRecords(RecordManager& records, FileRef file, int16_t& dataLength, int16_t flags) {
  const int16_t which = (flags & storeflag::kUnlockAll) ? -2 : 0;
  return CallWithoutKey(records, file, op::kUnlock, dataLength, which);
}

int16_t CloseFile(RecordManager& records, FileRef file) {
  int16_t length = 0;
  return CallWithoutKey(records, file, op::kClose, length, 0);
}

}  // namespace kelvor
