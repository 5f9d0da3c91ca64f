// The records of the contest's files, byte for byte as they are stored.
// Integers are little-endian; text fields are blank-filled.
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/bands.h"

namespace kelvor {

#pragma pack(push, 1)

// Log file (.DT2), one per contact. Key 0: stationGrid+band+grid+call;
// key 1: stationGrid, call, band+grid.
struct QsoRecord {
  char stationGrid[4];
  char band;
  char grid[4];
  char call[10];
  int32_t date;  // day number
  int16_t time;  // hhmm UTC
  uint8_t mode;  // a number of contest/core/modes.h
  char stationState[2];
};
static_assert(sizeof(QsoRecord) == 28);

struct BandCounter {
  int16_t qsos;
  int16_t grids;
};

// Details file (.DT7): a contact's details (contest/core/contact_details.h)
// under its log key 0, for a contact that has any: the text its ADD line
// carries after the 46 characters, blank-filled.
struct DetailsRecord {
  char key[19];
  char text[237];
};
static_assert(sizeof(DetailsRecord) == 256);

// Score file (.DT3): one per station grid, "0000" for all grids together.
struct ScoreRecord {
  char key[4];
  BandCounter counters[kBandCount];
};
static_assert(sizeof(ScoreRecord) == 56);

// Worked-grid file (.DT4): one per station grid and two-letter field.
struct WorkedGridRecord {
  char stationGrid[4];
  char field[2];
  int16_t bandMasks[100];  // square nn -> bit per band index
};
static_assert(sizeof(WorkedGridRecord) == 206);

// The stored Morse messages of the configuration record: ten slots, each
// the description its key shows on the bar and the text it sends
// (contest/core/message_slots.h reads and writes them).
constexpr int kMessageSlots = 10;
constexpr int kDescriptionWidth = 6;
constexpr int kMessageWidth = 114;
constexpr int kSlotWidth = kDescriptionWidth + kMessageWidth;

// The contest configuration record (.DT0), 1391 bytes in a 1536-byte file
// record.
struct ContestConfig {
  char marker[2];
  int16_t utcOffset;
  char stationGrid[4];
  char stationState[2];
  char stationCall[10];
  int32_t utcDate;
  int16_t utcTime;
  int16_t cwSpeed;
  char keyMessages[kMessageSlots * kSlotWidth];
  // The operator signed in at this workstation (--operator); blank: none.
  char operatorCall[13];
  char reserved1[12];
  // The rules the contest is logged by (contest/core/logging_rules.h);
  // blank: the default. The contest's, like the station.
  char rules[10];
  // The last two characters of the station's six-character locator
  // (the subsquare); blank where only the grid is known.
  char stationSubsquare[2];
  char reserved2[18];
  int32_t createdDayA;
  int32_t createdDayB;
  char reserved3[40];
  char reserved4[60];
};
static_assert(sizeof(ContestConfig) == 1391);

#pragma pack(pop)

constexpr int kConfigFileRecord = 1536;

// Fixed-width text fields: copy in and blank-fill, cut to the width.
template <size_t N>
void SetText(char (&field)[N], const std::string& value) {
  for (size_t i = 0; i < N; ++i) field[i] = i < value.size() ? value[i] : ' ';
}
template <size_t N>
std::string GetText(const char (&field)[N]) {
  return std::string(field, N);
}
// The field's text with trailing blanks removed.
template <size_t N>
std::string GetTrimmed(const char (&field)[N]) {
  size_t n = N;
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string(field, n);
}

std::string TrimRight(const std::string& s);

// The log file's keys built from a record: key 0 stationGrid, band, grid,
// call; key 1 stationGrid, call, band, grid (19 bytes each).
std::string LogKey0(const QsoRecord& q);
std::string LogKey1(const QsoRecord& q);
// The numbers the log's reads take for them.
namespace logkey {
constexpr int16_t kSquare = 0;  // a station grid's contacts by band and square
constexpr int16_t kCall = 1;    // a station grid's contacts by call
}  // namespace logkey

}  // namespace kelvor
