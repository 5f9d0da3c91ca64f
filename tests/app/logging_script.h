// Scripts and file access shared by the logging-screen tests.
#pragma once
#include <cstring>
#include <filesystem>
#include <string>

#include "base/storage/local_backend.h"
#include "base/storage/record_manager.h"
#include "contest/core/records.h"
#include "support/harness.h"
#include "support/stores.h"

namespace kelvor::test {

// A harness whose local clock reads 12/01/91 14:05:00 when the program
// starts, so that stamped contacts have a known time.
struct LogHarness : Harness {
  LogHarness() { sim.clock.SetLocal({1991, 12, 1, 14, 5, 0}); }
};

// One contact on the first pass of a fresh entry: band, the space bar
// `spaces` times (counting from the mode the form holds), call, grid, and
// Enter at "Log contact".
inline void TypeContact(Harness& h, char band, int spaces, const std::string& call,
                        const std::string& grid) {
  h.Type(std::string(1, band) + "\r");
  h.Type(std::string(size_t(spaces), ' ') + "\r");
  h.Type(call + "\r");
  h.Type(grid + "\r");
  h.Enter();
}

// A score line as the table shows it: "#### #####  #### ####,###".
inline std::string ScoreRow(const char* qsos, const char* points, const char* grids,
                            const char* score) {
  auto right = [](const char* s, size_t w) {
    std::string t(s);
    return std::string(w > t.size() ? w - t.size() : 0, ' ') + t;
  };
  return right(qsos, 4) + " " + right(points, 5) + "  " + right(grids, 4) + " " + right(score, 8);
}

// The contest's keyed files as another program (or workstation) sees them.
class OtherStation {
 public:
  explicit OtherStation(const std::filesystem::path& dir) : records(dir) {}
  // Another workstation on the harness's contest, wherever it is.
  explicit OtherStation(const Harness& h)
      : records(h.storeUri.empty()
                    ? std::shared_ptr<StoreBackend>(std::make_shared<LocalBackend>(h.dir.path()))
                    : ConnectTo(h.storeUri)) {}

  int16_t Open(PositionInfo& pos, const std::string& name) {
    std::string key = name;
    key.push_back('\0');
    int16_t status = 0, length = 0;
    uint8_t none[1] = {0};
    records.BtrieveCall(op::kOpen, status, pos, {none, 0}, length, key, 0);
    return status;
  }

  template <class R>
  int16_t Call(int16_t operation, PositionInfo& pos, R& record, std::string key,
               int16_t keyNumber = 0) {
    int16_t status = 0, length = int16_t(sizeof(R));
    records.BtrieveCall(operation, status, pos,
                        {reinterpret_cast<uint8_t*>(&record), sizeof(R)}, length, key,
                        keyNumber);
    return status;
  }

  RecordManager records;
};

inline QsoRecord MakeQso(const std::string& stationGrid, char band, const std::string& grid,
                         const std::string& call, int32_t date, int16_t time, uint8_t mode,
                         const std::string& state) {
  QsoRecord q{};
  SetText(q.stationGrid, stationGrid);
  q.band = band;
  SetText(q.grid, grid);
  SetText(q.call, call);
  q.date = date;
  q.time = time;
  q.mode = mode;
  SetText(q.stationState, state);
  return q;
}

}  // namespace kelvor::test
