/*
 * Writes both kinds of count record through one template, Put, which reads or blanks the record,
 * lets the caller's fill set the fields and then updates or inserts it.
 */
#include "contest/logbook/count_records.h"

#include <cstring>

#include "contest/core/wrappers.h"

namespace kelvor {

namespace {

template <class R, class Fill>
int16_t Put(LogbookContext& book, KeyedFile<R>& file, const std::string& key, bool exists,
            Fill fill) {
  std::string k = key;
  int16_t length = sizeof(R);
  if (exists) {
    // The update acts on the current record, which this read sets; a failed read ends here with
    // nothing written.
    const int16_t status = RecordOp(book.records, file, op::kGetEqual, length, k, 0, 0);
    if (status != status::kOk) return status;
  } else {
    file.record = R{};
  }
  fill(file.record);
  // The read was given k to write to, so the key is set afresh.
  k = key;
  return KeyOp(book.records, file, exists ? op::kUpdate : op::kInsert, length, k, 0);
}

}  // namespace

int16_t PutScore(LogbookContext& book, const std::string& key, const BandCounters& counters,
                 bool exists) {
  return Put(book, book.files.score, key, exists, [&](ScoreRecord& r) {
    SetText(r.key, key);
    std::memcpy(r.counters, counters.data(), sizeof r.counters);
  });
}

int16_t PutMasks(LogbookContext& book, const std::string& key, const SquareMasks& masks,
                 bool exists) {
  return Put(book, book.files.grids, key, exists, [&](WorkedGridRecord& r) {
    // A key of FN31EM gives the station grid FN31 and the field EM.
    SetText(r.stationGrid, key.substr(0, 4));
    SetText(r.field, key.substr(4, 2));
    std::memcpy(r.bandMasks, masks.data(), sizeof r.bandMasks);
  });
}

}  // namespace kelvor
