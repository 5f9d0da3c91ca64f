// One change of the log, as every workstation makes it: the ALL score
// record's lock first (whoever holds it sees no contact of another
// workstation that is in the log but not yet counted), then the station
// grid's score record and the worked-grid records of the squares
// concerned, each read with its lock; the counting rule applied to copies
// of them; the changed ones written back (count_records.h); the locks
// released. On a server the whole change is one server transaction as
// well.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "contest/core/derived_counts.h"
#include "contest/core/logbook_context.h"

namespace kelvor {

class LogTransaction {
 public:
  explicit LogTransaction(LogbookContext& book) : book_(book) {}
  ~LogTransaction() { Release(); }
  LogTransaction(const LogTransaction&) = delete;
  LogTransaction& operator=(const LogTransaction&) = delete;

  // The ALL record and the station grid's, locked; records that do not
  // exist yet come into being with all counters zero. 0 or the status.
  // Named beforehand, the worked-grid records Masks will read and the
  // contacts the change will look up in the log (by key 0) and in the
  // details file are asked for
  // with them, after their locks: one round trip on a server.
  [[nodiscard]] int16_t Begin(const std::string& stationGrid,
                              const std::vector<std::string>& gridKeys = {},
                              const std::vector<std::string>& logKeys = {},
                              const std::vector<std::string>& detailsKeys = {});
  // The masks of a worked-grid record (station grid + field), read with
  // its lock the first time; created empty when missing.
  [[nodiscard]] int16_t Masks(const std::string& key, SquareMasks*& masks);

  BandCounters station{}, all{};

  // Writes what changed and ends the transaction. 0 or the first failing
  // status (the locks are released either way).
  [[nodiscard]] int16_t Commit();
  // Ends without writing (what was written stays on local files; a server
  // forgets it). Releases the locks.
  void Release();

 private:
  // Begins the server's transaction with the reads named, and reads the
  // ALL record with its lock; on a server a missing one is made only when
  // `make` says so (4 otherwise).
  [[nodiscard]] int16_t LockAll(const std::vector<std::string>& gridKeys,
                                const std::vector<std::string>& logKeys,
                                const std::vector<std::string>& detailsKeys, bool make);

  LogbookContext& book_;
  bool begun_ = false;
  bool onServer_ = false;
  std::string stationGrid_;
  BandCounters storedStation_{}, storedAll_{};
  struct Grid {
    SquareMasks masks{}, stored{};
  };
  std::map<std::string, Grid> grids_;
};

}  // namespace kelvor
