// The six routines every keyed-file operation of the program goes through.
// Each makes one record-manager call (OpenFile up to three) and, when asked,
// shows a failure to the operator (through the context's hook, which the
// start-up points at the message on row 24); the caller always gets the
// status.
#include "contest/core/wrappers.h"

#include "contest/core/program.h"

namespace kelvor {
namespace {

void Report(Program& p, int16_t flags, int16_t st) {
  if ((flags & storeflag::kReport) && st != status::kOk && p.hooks.storageError)
    p.hooks.storageError(p, st);
}

}  // namespace

void OpenFile(Program& p, FileRef file, const std::string& contestName,
              const std::string& extension, const std::string& fileSpec, int16_t recordLength,
              int16_t flags, int16_t& st) {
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
  } stage = (flags & storeflag::kLock) ? kOpenOrCreate : kPlain;
  int16_t operation = op::kOpen;
  for (;;) {
    std::string key = name;
    int16_t length = operation == op::kCreate ? int16_t(layout.size()) : recordLength;
    std::span<uint8_t> data = operation == op::kCreate ? layoutBuffer : file.buffer;
    p.records.BtrieveCall(operation, st, work, data, length, key, 0);
    if (st == status::kOk && stage == kCreated) {
      operation = op::kOpen;
      stage = kPlain;
      continue;
    }
    if (st == status::kOk) {
      file.position = work;
      return;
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
    Report(p, flags, st);
    return;
  }
}

void RecordOp(Program& p, FileRef file, int16_t operation, int16_t& dataLength,
              std::string& keyBuffer, int16_t keyNumber, int16_t flags, int16_t& st) {
  if (flags & storeflag::kLock) operation = int16_t(operation + op::kSingleWaitLock);
  p.records.BtrieveCall(operation, st, file.position, file.buffer, dataLength, keyBuffer,
                        keyNumber);
  Report(p, flags, st);
}

void KeyOp(Program& p, FileRef file, int16_t operation, int16_t& dataLength, std::string& keyBuffer,
           int16_t keyNumber, int16_t flags, int16_t& st) {
  p.records.BtrieveCall(operation, st, file.position, file.buffer, dataLength, keyBuffer,
                        keyNumber);
  Report(p, flags, st);
}

void DeleteRecord(Program& p, FileRef file, int16_t& dataLength, int16_t keyNumber, int16_t flags,
                  int16_t& st) {
  std::string key;
  p.records.BtrieveCall(op::kDelete, st, file.position, file.buffer, dataLength, key, keyNumber);
  Report(p, flags, st);
}

void UnlockRecords(Program& p, FileRef file, int16_t& dataLength, int16_t flags, int16_t& st) {
  std::string key;
  int16_t which = (flags & storeflag::kUnlockAll) ? -2 : 0;
  p.records.BtrieveCall(op::kUnlock, st, file.position, file.buffer, dataLength, key, which);
}

void CloseFile(Program& p, FileRef file, int16_t& st) {
  std::string key;
  int16_t length = 0;
  p.records.BtrieveCall(op::kClose, st, file.position, file.buffer, length, key, 0);
}

}  // namespace kelvor
