// The workstations of a shared contest as each tells the server about
// itself: what it is on, what it logged last and how far its clock is
// from the server's. A workstation is reachable while its session holds
// its presence lock (a session advisory lock on its row), so one that
// dies or loses the network drops out when the server ends its session,
// whatever its row last said. Every call returns a record-manager status;
// 20 while the server cannot be reached.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvor {

struct StationStatus {
  std::string workstation;
  std::string operatorCall;  // "" none signed in
  char band = ' ';           // band code of the current entry
  uint8_t mode = 0;          // mode number of the current entry
  int64_t hz = 0;            // the radio's antenna frequency; 0 none
  std::string lastCall;      // the last contact logged here
  std::string lastTime;      // its UTC time as the form shows it
  // This workstation's UTC less the server's, in milliseconds; none when
  // not compared yet.
  std::optional<int64_t> clockOffsetMs;
};

struct StationSeen {
  StationStatus status;
  int contacts10 = 0, contacts60 = 0;  // logged here in the last 10 and 60 minutes
  bool reachable = false;
  // Seconds since it started an entry or logged a contact.
  int64_t idleSeconds = 0;
};

class StationBoard {
 public:
  virtual ~StationBoard() = default;
  // Writes this workstation's row and takes its presence lock when the
  // session does not hold it (a new connection lost the old one's).
  // `active`: an entry was started or a contact logged just now;
  // `contact`: a contact was logged (counted for the last minutes).
  // News ("NAME.STA") to the other workstations.
  [[nodiscard]] virtual int16_t PublishStation(const std::string& contest,
                                               const StationStatus& s, bool active,
                                               bool contact) = 0;
  // Every workstation of the contest, in the order they first told.
  [[nodiscard]] virtual int16_t ReadStations(const std::string& contest,
                                             std::vector<StationSeen>& stations) = 0;
  // The server's UTC, milliseconds since 1970.
  [[nodiscard]] virtual int16_t ServerTimeMs(int64_t& ms) = 0;
};

}  // namespace kelvor
