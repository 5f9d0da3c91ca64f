// A screen's block on one of the files the contest-log service writes
// (the log, score and worked-grid files): it reads, it shows the record
// read, and it gives its place to save and put back. It hands out no
// FileRef, so no write wrapper takes it: what the screens hold cannot
// change the log.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/storage/record_manager.h"

namespace kelvor {
class Program;

template <class R>
class ReadOnlyFile {
 public:
  const R& Record() const { return block_.record; }
  const PositionInfo& Position() const { return block_.position; }
  // Back to a place saved with Position() and the record read there.
  void Restore(const PositionInfo& position, const R& record) {
    block_.position = position;
    block_.record = record;
  }

  // One get operation (op::kGetEqual to op::kGetLast, no lock) into the
  // record; key as for RecordOp. Any other operation is refused with
  // status 1 before the record manager sees it. storeflag::kReport shows
  // a failure.
  [[nodiscard]] int16_t Get(Program& p, int16_t operation, std::string& key, int16_t keyNumber,
                            int16_t flags = 0);
  // The key buffers of every record on one key, in key order, read at one
  // moment (a server answers in one statement); the place stays.
  [[nodiscard]] int16_t AllKeys(Program& p, int16_t keyNumber, std::vector<std::string>& keys);
  // Opens the contest's file as OpenFile does (storeflag::kCreateIfMissing
  // makes a missing one, empty).
  [[nodiscard]] int16_t Open(Program& p, const std::string& contestName,
                             const std::string& extension, const std::string& fileSpec,
                             int16_t flags);
  [[nodiscard]] int16_t Close(Program& p);

 private:
  KeyedFile<R> block_;
};

}  // namespace kelvor
