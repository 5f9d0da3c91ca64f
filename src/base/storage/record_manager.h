// The record manager: keyed files of fixed-length records, each key an
// ordered unique index, reached through the one call BtrieveCall. Statuses
// are returned, never thrown. The files themselves are held by a
// RecordStore (record_store.h) that a StoreBackend (store_backend.h) opens:
// SQLite files in a directory, or a database server.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kelvor {

namespace op {
constexpr int16_t kOpen = 0;
constexpr int16_t kClose = 1;
constexpr int16_t kInsert = 2;
constexpr int16_t kUpdate = 3;
constexpr int16_t kDelete = 4;
constexpr int16_t kGetEqual = 5;
constexpr int16_t kGetNext = 6;
constexpr int16_t kGetPrevious = 7;
constexpr int16_t kGetGreater = 8;
constexpr int16_t kGetGreaterOrEqual = 9;
constexpr int16_t kGetLess = 10;
constexpr int16_t kGetLessOrEqual = 11;
constexpr int16_t kGetFirst = 12;
constexpr int16_t kGetLast = 13;
constexpr int16_t kCreate = 14;
constexpr int16_t kUnlock = 27;
constexpr int16_t kReset = 28;
// This record manager's own: checks an open file against the file layout
// in the data buffer (data length 0: any layout will do) and reads the
// whole file once. 0, or 2 for a file of another layout or a damaged one.
constexpr int16_t kVerify = 60;
// This record manager's own: an update of the current record that may
// change every key, the unmodifiable ones too, in one write: a corrected
// contact is the old one or the new one, never both or neither. 5 when
// the new keys are another record's.
constexpr int16_t kReplace = 61;
// Lock biases, added to a read.
constexpr int16_t kSingleWaitLock = 100;
constexpr int16_t kSingleNoWaitLock = 200;
constexpr int16_t kMultiWaitLock = 300;
constexpr int16_t kMultiNoWaitLock = 400;
// The locked reads a change of the log makes: the score records it
// counts into, held until the change is done (tried again while another
// workstation holds one), and the worked-grid records and the ALL record's
// lock, waited for.
constexpr int16_t kGetEqualMultiNoWaitLock = kGetEqual + kMultiNoWaitLock;
constexpr int16_t kGetEqualMultiWaitLock = kGetEqual + kMultiWaitLock;
}  // namespace op

namespace status {
constexpr int16_t kOk = 0;
constexpr int16_t kInvalidOperation = 1;
constexpr int16_t kIoError = 2;  // also a damaged file or one not ours
constexpr int16_t kFileNotOpen = 3;
constexpr int16_t kKeyNotFound = 4;
constexpr int16_t kDuplicateKey = 5;
constexpr int16_t kInvalidKeyNumber = 6;
constexpr int16_t kInvalidPositioning = 8;  // no current record
constexpr int16_t kEndOfFile = 9;
constexpr int16_t kKeyNotModifiable = 10;
constexpr int16_t kFileNotFound = 12;
constexpr int16_t kDiskFull = 18;
constexpr int16_t kNotLoaded = 20;  // also: the store's server cannot be reached
constexpr int16_t kDataLength = 22;
constexpr int16_t kPageSize = 24;
constexpr int16_t kCreateError = 25;
constexpr int16_t kKeyCount = 26;
constexpr int16_t kKeyPosition = 27;
constexpr int16_t kRecordLength = 28;
constexpr int16_t kBadSpecification = 29;  // key length or flags
constexpr int16_t kFileExists = 59;        // create never replaces a file
constexpr int16_t kLockError = 81;
constexpr int16_t kRecordLocked = 84;
}  // namespace status

// The position information of one open file: which file, on which key, at
// which record. A plain value: saving it with the record buffer and putting
// both back returns the file to the same place.
struct PositionInfo {
  int32_t handle = -1;    // index into the manager's open files; -1 closed
  int16_t keyNumber = 0;  // key of the last positioning read
  int64_t recordId = 0;   // current record; 0 none
  std::string keyBytes;   // key of the current record (survives its delete)
};

class ContestServer;
class StoreBackend;

class RecordManager {
 public:
  // SQLite files; relative file names are taken from `directory`.
  explicit RecordManager(std::filesystem::path directory);
  // The files of another backend (a database server).
  explicit RecordManager(std::shared_ptr<StoreBackend> backend);
  ~RecordManager();
  RecordManager(const RecordManager&) = delete;
  RecordManager& operator=(const RecordManager&) = delete;

  // operation: code plus lock bias. data: the file's record buffer (for
  // create, the 128-byte file layout). keyBuffer: for reads the key
  // sought, replaced by the key of the record returned; for open and create
  // the file name (a trailing zero byte is allowed).
  void BtrieveCall(int16_t operation, int16_t& status, PositionInfo& position,
                   std::span<uint8_t> data, int16_t& dataLength, std::string& keyBuffer,
                   int16_t keyNumber);

  // A read (operation, key buffer, key number as for BtrieveCall) that
  // will come: a store across a network sends it now with the others
  // asked ahead, so that a change needs one round trip for its reads.
  // Nothing is read into the file's block until the read itself comes.
  void ReadAhead(int16_t operation, const PositionInfo& position, const std::string& keyBuffer,
                 int16_t keyNumber);

  // The key buffers of every record of an open file on one key, in key
  // order, read at one moment: 0 or the status. The position stays.
  [[nodiscard]] int16_t AllKeys(const PositionInfo& position, int16_t keyNumber,
                                std::vector<std::string>& keys);

  // The records of an open file in the order of one key, read at one
  // moment: 0 or the status. The position stays.
  [[nodiscard]] int16_t AllRecords(const PositionInfo& position, int16_t keyNumber,
                                   std::vector<std::string>& records);

  bool Loaded() const;
  // Tests: behave as if the record manager were absent (status 20).
  void SetLoaded(bool loaded);
  // How long a read with a wait lock waits for another holder before it
  // gives 84.
  void SetLockWait(std::chrono::milliseconds wait);

  // The contest server behind the files; null for local files.
  ContestServer* Server() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A keyed file's block: its position and its record buffer, the one the
// program reads into and writes from.
template <class Record>
struct KeyedFile {
  PositionInfo position;
  Record record{};
  std::span<uint8_t> Buffer() { return {reinterpret_cast<uint8_t*>(&record), sizeof(Record)}; }
};

// What the storage wrappers take: the position and the buffer of one file.
struct FileRef {
  PositionInfo& position;
  std::span<uint8_t> buffer;
  template <class R>
  FileRef(KeyedFile<R>& f) : position(f.position), buffer(f.Buffer()) {}  // NOLINT
  FileRef(PositionInfo& p, std::span<uint8_t> b) : position(p), buffer(b) {}
};

}  // namespace kelvor
