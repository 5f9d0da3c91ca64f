// BtrieveCall: operation codes, positions, key buffers and record locks
// over the RecordStore that keeps the records.
#include "base/storage/record_manager.h"

#include <map>
#include <set>

#include "base/storage/contest_server.h"
#include "base/storage/file_layout.h"
#include "base/storage/key_codec.h"
#include "base/storage/local_backend.h"
#include "base/storage/record_locks.h"
#include "base/storage/store_backend.h"

namespace kelvor {
namespace {

// A kSingle lock gives way to the next one taken through the same handle, while kMulti locks
// gather in a set.
enum class LockKind { kNone, kSingle, kMulti };

// What one handle has open. The ids noted here are the handle's own holds, kept apart because
// locks may be shared with other handles on the same file: close and unlock must give back only
// what this handle took.
struct OpenFileState {
  std::unique_ptr<RecordStore> store;
  std::shared_ptr<RecordLocks> locks;
  int64_t singleLock = 0;  // 0: none
  std::set<int64_t> multiLocks;
};

// Rests on the get operations filling the range from kGetEqual to kGetLast. Only codes in it may
// carry a lock bias.
bool IsRead(int code) { return code >= op::kGetEqual && code <= op::kGetLast; }

// The file name in a key buffer ends at its zero byte, if it has one.
std::string FileName(const std::string& keyBuffer) {
  // Without a zero byte find gives npos and substr takes the whole buffer. A buffer that begins
  // with one gives an empty name, which Open and Create refuse.
  return keyBuffer.substr(0, keyBuffer.find('\0'));
}

// The same records under the same keys (the page size means nothing here).
bool SameRecords(const FileLayout& a, const FileLayout& b) {
  // Keys and segments are compared by position, so the same keys in another order count as
  // different: callers address a key by its number.
  if (a.recordLength != b.recordLength || a.keys.size() != b.keys.size()) return false;
  for (size_t k = 0; k < a.keys.size(); ++k) {
    const KeyDef &x = a.keys[k], &y = b.keys[k];
    if (x.modifiable != y.modifiable || x.segments.size() != y.segments.size()) return false;
    for (size_t s = 0; s < x.segments.size(); ++s)
      if (x.segments[s].offset != y.segments[s].offset ||
          x.segments[s].length != y.segments[s].length ||
          x.segments[s].isUnsigned != y.segments[s].isUnsigned)
        return false;
  }
  return true;
}

// A write by one process must not land on a record another holds locked;
// it waits a moment for a holder that is itself only writing.
constexpr std::chrono::milliseconds kWriteWait{1000};

}  // namespace

struct RecordManager::Impl {
  std::shared_ptr<StoreBackend> backend;
  bool loaded = true;
  std::chrono::milliseconds lockWait{3000};
  std::map<int32_t, OpenFileState> files;
  int32_t nextHandle = 1;  // handles are never reused: a stale one gives 3

  // The pointer stays good while other files are opened or closed, since map nodes do not move,
  // but not past the erase of its own entry.
  OpenFileState* Find(const PositionInfo& pos) {
    auto it = files.find(pos.handle);
    return it == files.end() ? nullptr : &it->second;
  }

  // Has to run before the state is erased: the lock object may live on in another handle, and
  // erasing the state alone would leave its counts standing.
  void ReleaseAll(OpenFileState& f) {
    if (f.singleLock) f.locks->Release(f.singleLock);
    f.singleLock = 0;
    for (int64_t id : f.multiLocks) f.locks->Release(id);
    f.multiLocks.clear();
  }

  void CloseAll() {
    for (auto& [handle, f] : files) ReleaseAll(f);
    files.clear();
  }

  int16_t Lock(OpenFileState& f, int64_t id, LockKind kind, bool wait) {
    // Without wait the patience is zero, so a record held elsewhere is reported at once.
    auto patience = wait ? lockWait : std::chrono::milliseconds(0);
    // A lock this file holds stands unless the store has lost it (a server
    // that ended the session).
    if (kind == LockKind::kSingle) {
      if (f.singleLock == id && f.locks->Holds(id)) return status::kOk;
      // The new lock is taken before the old one goes, so a call that fails here leaves the old
      // lock in place.
      int16_t st = f.locks->Acquire(id, patience);
      if (st != status::kOk) return st;
      // One single-record lock per file: the new one replaces the old.
      if (f.singleLock) f.locks->Release(f.singleLock);
      f.singleLock = id;
      return status::kOk;
    }
    // Being in the set means the hold is already counted. Reading a record twice under kMulti
    // therefore acquires it once, and one Release is enough.
    if (f.multiLocks.count(id) && f.locks->Holds(id)) return status::kOk;
    int16_t st = f.locks->Acquire(id, patience);
    if (st == status::kOk) f.multiLocks.insert(id);
    return st;
  }

  // The stored record the position stands on, with all its index keys;
  // 4 when another process has deleted it meanwhile.
  int16_t Current(OpenFileState& f, const PositionInfo& pos, std::vector<std::string>& keys) {
    // Delete leaves recordId at 0, so an update or a second delete without a new read in between
    // stops here.
    if (pos.recordId == 0) return status::kInvalidPositioning;
    int16_t st = f.store->IndexKeys(pos.recordId, keys);
    if (st != status::kOk) return st;
    // The id alone does not prove it is the same record, so its key must also still be the one the
    // position was read with. A negative key number becomes a huge one in the cast and fails the
    // size test.
    if (size_t(pos.keyNumber) >= keys.size() || keys[size_t(pos.keyNumber)] != pos.keyBytes)
      return status::kKeyNotFound;
    return status::kOk;
  }

  // The keys come in layout order, so keys[k] belongs to layout.keys[k]; Insert, Update and
  // Current index the result by key number.
  std::vector<std::string> IndexKeys(const FileLayout& layout, std::span<const uint8_t> record) {
    std::vector<std::string> keys;
    for (const KeyDef& k : layout.keys) keys.push_back(IndexKeyOfRecord(k, record));
    return keys;
  }

  int16_t Open(PositionInfo& pos, const std::string& keyBuffer) {
    const std::string name = FileName(keyBuffer);
    if (name.empty()) return status::kFileNotFound;
    OpenFileState f;
    int16_t st = backend->Open(name, f.store, f.locks);
    if (st != status::kOk) return st;
    // A handle is used up only after the backend has opened the file, and pos is untouched on
    // failure. Opening the same file twice gives two handles with separate positions and lock
    // notes.
    int32_t handle = nextHandle++;
    files.emplace(handle, std::move(f));
    pos = PositionInfo{};
    pos.handle = handle;
    return status::kOk;
  }

  int16_t Create(std::span<uint8_t> data, int16_t dataLength, const std::string& keyBuffer) {
    // The sign is tested first, because a negative length would turn into a huge size in the cast.
    if (dataLength < 0 || size_t(dataLength) > data.size()) return status::kDataLength;
    std::span<const uint8_t> raw = data.first(size_t(dataLength));
    FileLayout layout;
    int16_t st = ParseFileLayout(raw, layout);
    if (st != status::kOk) return st;
    std::string name = FileName(keyBuffer);
    if (name.empty()) return status::kCreateError;
    return backend->Create(name, layout, raw);
  }

  // The search a read makes: its key, the index bytes sought and how.
  int16_t Search(const OpenFileState& f, int code, const PositionInfo& pos,
                 const std::string& keyBuffer, int16_t keyNumber, int& key, std::string& sought,
                 Seek& how) {
    const FileLayout& layout = f.store->Layout();
    // Next and previous go on along the key of the last positioning read,
    // from that record's key, which outlives the record's delete.
    key = keyNumber;
    how = Seek::kEqual;
    if (code == op::kGetNext || code == op::kGetPrevious) {
      // Both must be blank for there to be no position. After a delete recordId is 0 but keyBytes
      // remain: with keys A, B and C and B just deleted, get next seeks greater than B and finds
      // C, and get previous finds A.
      if (pos.keyBytes.empty() && pos.recordId == 0) return status::kInvalidPositioning;
      // The keyNumber argument is ignored here; the read stays on the key the position was made
      // with.
      key = pos.keyNumber;
      sought = pos.keyBytes;
      how = code == op::kGetNext ? Seek::kGreater : Seek::kLess;
    } else {
      if (key < 0 || size_t(key) >= layout.keys.size()) return status::kInvalidKeyNumber;
      sought = IndexKeyOfBuffer(layout.keys[size_t(key)], keyBuffer);
      switch (code) {
        case op::kGetEqual:
          how = Seek::kEqual;
          break;
        case op::kGetGreater:
          how = Seek::kGreater;
          break;
        case op::kGetGreaterOrEqual:
          how = Seek::kGreaterOrEqual;
          break;
        case op::kGetLess:
          how = Seek::kLess;
          break;
        case op::kGetLessOrEqual:
          how = Seek::kLessOrEqual;
          break;
        case op::kGetFirst:
          how = Seek::kFirst;
          break;
        // Both callers let through only codes that pass IsRead, so what is left for this case is
        // get last.
        default:
          how = Seek::kLast;
          break;
      }
    }
    // For next and previous the key number came out of pos and has not been checked against this
    // file's layout yet.
    if (key < 0 || size_t(key) >= layout.keys.size()) return status::kInvalidKeyNumber;
    return status::kOk;
  }

  int16_t Read(OpenFileState& f, int code, LockKind lock, bool wait, PositionInfo& pos,
               std::span<uint8_t> data, int16_t& dataLength, std::string& keyBuffer,
               int16_t keyNumber) {
    const FileLayout& layout = f.store->Layout();
    // A read accepts a buffer longer than the record and sets dataLength to the true length,
    // whereas Insert and Update want the exact length. With records of 100 bytes, a length of 120
    // reads 100 but does not insert.
    if (dataLength < layout.recordLength || data.size() < size_t(layout.recordLength))
      return status::kDataLength;
    int key = 0;
    std::string sought;
    Seek how = Seek::kEqual;
    int16_t searched = Search(f, code, pos, keyBuffer, keyNumber, key, sought, how);
    if (searched != status::kOk) return searched;
    // The search, the lock and the read after it go to the store at once.
    if (lock != LockKind::kNone)
      f.store->Ahead({key, how, sought, true, wait ? lockWait : std::chrono::milliseconds(0)});

    StoredRecord rec;
    // Four tries at most, attempts 0 to 3. The record's id is known only after the search, so the
    // lock comes second and the record can change in between.
    for (int attempt = 0;; ++attempt) {
      int16_t st = f.store->Find(key, how, sought, rec);
      if (st != status::kOk) return st;
      if (lock == LockKind::kNone) break;
      st = Lock(f, rec.id, lock, wait);
      if (st != status::kOk) return st;
      // What the holder wrote before letting go is what the reader gets;
      // a record it deleted (its identity perhaps given to another since)
      // is searched for again.
      const std::string found = rec.indexKey;
      st = f.store->Read(rec.id, key, rec);
      // If the search found key K1 and the former holder has since changed it to K2, the locked
      // record no longer answers the search. It counts as not found and the loop searches again.
      if (st == status::kOk && rec.indexKey == found) break;
      if (st == status::kOk) st = status::kKeyNotFound;
      // The lock sits on a record the caller will not get, so it is dropped before the next try
      // and also before an error is returned.
      if (lock == LockKind::kSingle) {
        f.locks->Release(f.singleLock);
        f.singleLock = 0;
      } else {
        f.locks->Release(rec.id);
        f.multiLocks.erase(rec.id);
      }
      if (st != status::kKeyNotFound || attempt == 3) return st;
    }
    // The caller's buffers and position are written only from here on, so a read that fails leaves
    // them as they were.
    std::copy(rec.data.begin(), rec.data.end(), data.begin());
    dataLength = int16_t(layout.recordLength);
    keyBuffer = KeyBufferOfIndexKey(layout.keys[size_t(key)], rec.indexKey);
    pos.keyNumber = int16_t(key);
    pos.recordId = rec.id;
    pos.keyBytes = std::move(rec.indexKey);
    return status::kOk;
  }

  int16_t Insert(OpenFileState& f, PositionInfo& pos, std::span<uint8_t> data, int16_t dataLength,
                 std::string& keyBuffer, int16_t keyNumber) {
    const FileLayout& layout = f.store->Layout();
    if (dataLength != layout.recordLength || data.size() < size_t(layout.recordLength))
      return status::kDataLength;
    if (keyNumber < 0 || size_t(keyNumber) >= layout.keys.size()) return status::kInvalidKeyNumber;
    // Every key is built, not just keyNumber's, because the store files the record under all of
    // them.
    std::vector<std::string> keys = IndexKeys(layout, data);
    int64_t id = 0;
    int16_t st = f.store->Insert(data, keys, id);
    if (st != status::kOk) return st;
    // The new record becomes the current one on keyNumber's key, so get next goes on from it. No
    // lock is taken.
    pos.keyNumber = keyNumber;
    pos.recordId = id;
    pos.keyBytes = keys[size_t(keyNumber)];
    keyBuffer = KeyBufferOfIndexKey(layout.keys[size_t(keyNumber)], pos.keyBytes);
    return status::kOk;
  }

  // Runs a write of the current record under its lock: the lock this file
  // holds already, or one taken for the write. On a server that one is
  // taken in a transaction around the write, which ends it: a workstation
  // stopped in the middle keeps nobody waiting past the server's limit.
  template <class Write>
  int16_t Locked(OpenFileState& f, int64_t id, Write write) {
    // With a lock already held the write runs without a transaction from here, and the lock stays
    // for its owner to release.
    bool held = f.locks->Holds(id);
    if (held) return write();
    ContestServer* server = backend->Server();
    if (server) {
      int16_t st = server->Begin();
      if (st != status::kOk) return st;
    }
    // The shorter wait wins: the initial lockWait of 3000 ms is cut to 1000, while one set to 200
    // ms stays 200.
    int16_t st = f.locks->Acquire(id, std::min(lockWait, kWriteWait));
    if (st == status::kOk) {
      st = write();
      f.locks->Release(id);
    }
    if (!server) return st;
    // The status of the lock or the write is what the caller gets, whatever Rollback says.
    if (st != status::kOk) {
      server->Rollback();
      return st;
    }
    // On a server the commit's status is the answer, since the write does not stand before it.
    return server->Commit();
  }

  int16_t Update(OpenFileState& f, PositionInfo& pos, std::span<uint8_t> data, int16_t dataLength,
                 bool anyKey) {
    const FileLayout& layout = f.store->Layout();
    if (dataLength != layout.recordLength || data.size() < size_t(layout.recordLength))
      return status::kDataLength;
    std::vector<std::string> old;
    int16_t st = Current(f, pos, old);
    if (st != status::kOk) return st;
    std::vector<std::string> keys = IndexKeys(layout, data);
    // The index forms of old and new keys are compared, so a change outside the keys passes.
    // anyKey, set for kReplace only, lifts the rule that an unmodifiable key must stay the same.
    for (size_t k = 0; k < keys.size(); ++k)
      if (!anyKey && !layout.keys[k].modifiable && keys[k] != old[k])
        return status::kKeyNotModifiable;
    const int64_t id = pos.recordId;
    st = Locked(f, id, [&] { return f.store->Update(id, data, keys); });
    if (st != status::kOk) return st;
    // A successful update ends the single lock on the record; a multi lock stays. A failed one has
    // returned above and keeps both, so the caller can try again.
    if (f.singleLock == id) {
      f.locks->Release(id);
      f.singleLock = 0;
    }
    // The record may have moved along the current key. If it went from B to M, get next now seeks
    // greater than M.
    pos.keyBytes = keys[size_t(pos.keyNumber)];
    return status::kOk;
  }

  int16_t Delete(OpenFileState& f, PositionInfo& pos) {
    std::vector<std::string> old;
    int16_t st = Current(f, pos, old);
    if (st != status::kOk) return st;
    const int64_t id = pos.recordId;
    st = Locked(f, id, [&] { return f.store->Delete(id); });
    if (st != status::kOk) return st;
    if (f.singleLock == id) {
      f.locks->Release(id);
      f.singleLock = 0;
    }
    // Unlike after an update, the multi lock goes too, as there is no record left to guard.
    if (f.multiLocks.erase(id)) f.locks->Release(id);
    pos.recordId = 0;  // the key stays: get next reads the record after it
    return status::kOk;
  }

  int16_t Verify(OpenFileState& f, std::span<uint8_t> data, int16_t dataLength) {
    if (dataLength < 0 || size_t(dataLength) > data.size()) return status::kDataLength;
    // A zero length means the caller gives no layout to compare; the store's own check still runs.
    if (dataLength > 0) {
      FileLayout wanted;
      int16_t st = ParseFileLayout(data.first(size_t(dataLength)), wanted);
      if (st != status::kOk) return st;
      // One file of the family copied over another opens and reads, but
      // its records are not the ones the caller means.
      if (!SameRecords(wanted, f.store->Layout())) return status::kIoError;
    }
    return f.store->Check();
  }

  // keyNumber picks what to free: 0 the single lock, -1 the multi lock on the record pos stands
  // on, -2 all multi locks of this handle. Freeing a lock that is not held is no error. For -1 the
  // position matters: once another record has been read, that one is meant.
  int16_t Unlock(OpenFileState& f, const PositionInfo& pos, int16_t keyNumber) {
    if (keyNumber == 0) {
      if (f.singleLock) f.locks->Release(f.singleLock);
      f.singleLock = 0;
    } else if (keyNumber == -1) {
      if (f.multiLocks.erase(pos.recordId)) f.locks->Release(pos.recordId);
    } else if (keyNumber == -2) {
      for (int64_t id : f.multiLocks) f.locks->Release(id);
      f.multiLocks.clear();
    } else {
      return status::kLockError;
    }
    return status::kOk;
  }
};

RecordManager::RecordManager(std::filesystem::path directory)
    : RecordManager(std::make_shared<LocalBackend>(std::move(directory))) {}

RecordManager::RecordManager(std::shared_ptr<StoreBackend> backend)
    : impl_(std::make_unique<Impl>()) {
  impl_->backend = std::move(backend);
}

// The caller may still share the backend, so the locks are given back explicitly and not left to
// its end.
RecordManager::~RecordManager() { impl_->CloseAll(); }

bool RecordManager::Loaded() const { return impl_->loaded && impl_->backend->Ready(); }

// Only a hint to the store, so it returns silently on anything wrong and leaves the report to the
// real read. It goes through the same Search as Read, so that the announced request matches the
// one that follows.
void RecordManager::ReadAhead(int16_t operation, const PositionInfo& position,
                              const std::string& keyBuffer, int16_t keyNumber) {
  if (!Loaded()) return;
  OpenFileState* f = impl_->Find(position);
  const int code = operation % 100, bias = operation / 100;
  if (!f || operation < 0 || bias > 4 || !IsRead(code)) return;
  int key = 0;
  std::string sought;
  Seek how = Seek::kEqual;
  if (impl_->Search(*f, code, position, keyBuffer, keyNumber, key, sought, how) != status::kOk)
    return;
  const bool waits = bias == 1 || bias == 3;
  f->store->Ahead(
      {key, how, sought, bias != 0, waits ? impl_->lockWait : std::chrono::milliseconds(0)});
}

// Uses position only to find the file: it neither moves it nor takes locks. The store's index keys
// are turned in place into the form a caller has in its key buffer.
int16_t RecordManager::AllKeys(const PositionInfo& position, int16_t keyNumber,
                               std::vector<std::string>& keys) {
  if (!Loaded()) return status::kNotLoaded;
  OpenFileState* f = impl_->Find(position);
  if (!f) return status::kFileNotOpen;
  const FileLayout& layout = f->store->Layout();
  if (keyNumber < 0 || size_t(keyNumber) >= layout.keys.size()) return status::kInvalidKeyNumber;
  const int16_t st = f->store->AllKeys(keyNumber, keys);
  if (st != status::kOk) return st;
  for (std::string& k : keys) k = KeyBufferOfIndexKey(layout.keys[size_t(keyNumber)], k);
  return status::kOk;
}

// As AllKeys, but the records are passed on just as the store gives them.
int16_t RecordManager::AllRecords(const PositionInfo& position, int16_t keyNumber,
                                  std::vector<std::string>& records) {
  if (!Loaded()) return status::kNotLoaded;
  OpenFileState* f = impl_->Find(position);
  if (!f) return status::kFileNotOpen;
  if (keyNumber < 0 || size_t(keyNumber) >= f->store->Layout().keys.size())
    return status::kInvalidKeyNumber;
  return f->store->AllRecords(keyNumber, records);
}

ContestServer* RecordManager::Server() const { return impl_->backend->Server(); }

void RecordManager::SetLoaded(bool loaded) { impl_->loaded = loaded; }

void RecordManager::SetLockWait(std::chrono::milliseconds wait) { impl_->lockWait = wait; }

void RecordManager::BtrieveCall(int16_t operation, int16_t& st, PositionInfo& pos,
                                std::span<uint8_t> data, int16_t& dataLength,
                                std::string& keyBuffer, int16_t keyNumber) {
  if (!Loaded()) {
    st = status::kNotLoaded;
    return;
  }
  Impl& m = *impl_;
  // The hundreds carry the lock bias and the rest the operation: 305 is code 5 with bias 3, a
  // multi lock that waits.
  const int code = operation % 100;
  const int bias = operation / 100;
  if (operation < 0 || bias > 4 || (bias != 0 && !IsRead(code))) {
    st = status::kInvalidOperation;
    return;
  }
  // Bias 1 and 2 are single locks, 3 and 4 multi locks; the odd one of each pair waits and the
  // even one does not.
  const LockKind lock = bias == 0   ? LockKind::kNone
                        : bias <= 2 ? LockKind::kSingle
                                    : LockKind::kMulti;
  const bool wait = bias == 1 || bias == 3;

  // These three come before the handle lookup because they need no open file. Reset closes every
  // file of this manager, whatever pos holds.
  switch (code) {
    case op::kOpen:
      st = m.Open(pos, keyBuffer);
      return;
    case op::kCreate:
      st = m.Create(data, dataLength, keyBuffer);
      return;
    case op::kReset:
      m.CloseAll();
      st = status::kOk;
      return;
    default:
      break;
  }

  OpenFileState* f = m.Find(pos);
  if (!f) {
    st = status::kFileNotOpen;
    return;
  }
  switch (code) {
    case op::kClose:
      // The locks go first, since f points into the entry that the erase destroys. Clearing pos
      // keeps the caller from going on with the old position.
      m.ReleaseAll(*f);
      m.files.erase(pos.handle);
      pos = PositionInfo{};
      st = status::kOk;
      return;
    case op::kInsert:
      st = m.Insert(*f, pos, data, dataLength, keyBuffer, keyNumber);
      return;
    case op::kUpdate:
    case op::kReplace:
      st = m.Update(*f, pos, data, dataLength, code == op::kReplace);
      return;
    case op::kDelete:
      st = m.Delete(*f, pos);
      return;
    case op::kUnlock:
      st = m.Unlock(*f, pos, keyNumber);
      return;
    case op::kVerify:
      st = m.Verify(*f, data, dataLength);
      return;
    default:
      break;
  }
  if (IsRead(code)) {
    st = m.Read(*f, code, lock, wait, pos, data, dataLength, keyBuffer, keyNumber);
    return;
  }
  // Reached by a code that neither switch knows and that is no read.
  st = status::kInvalidOperation;
}

}  // namespace kelvor
