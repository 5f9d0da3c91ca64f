// The contest's log as the export sees it: the configuration record and
// the contacts in date and time order, read without changing any file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/storage/store_backend.h"
#include "contest/core/contact_details.h"
#include "contest/core/digital_mode.h"
#include "contest/core/logging_rules.h"
#include "contest/core/modes.h"
#include "contest/core/records.h"

namespace kelvor {

// One contact with its texts trimmed and its date split.
struct ExportQso {
  std::string stationGrid, stationState, call, grid;
  int band = 0;  // band index (contest/core/bands.h)
  const Mode* mode = nullptr;  // its row: the formats write no mode the table lacks
  DigitalMode digital;  // a DIG contact's exact mode, from the log text; not known when typed
  int32_t day = 0;  // day number
  int year = 0, month = 0, dayOfMonth = 0;
  int hour = 0, minute = 0;
  // What the log text's standing ADD line says beyond the record; none
  // for a contest that keeps no details.
  ContactDetails details;
};

struct ContestLog {
  std::string name;
  std::string stationCall, stationGrid, stationState;
  // The station's six-character locator where the setup knows its
  // subsquare, else its grid; and the rules the contest is logged by.
  std::string stationLocator;
  const LoggingRules* rules = &DefaultRules();
  int32_t createdDay = 0;
  std::vector<ExportQso> qsos;  // date and time order
};

// Reads name + ".DT0" and the log file name + ".DT2" in dir, and the DIG
// contacts' exact modes and every contact's details from name + ".DT5". Records that cannot be
// contacts are left out with a warning. False with a one-line
// reason in error when the contest cannot be read.
bool ReadContestLog(const std::filesystem::path& dir, const std::string& name, ContestLog& log,
                    std::string& error, std::ostream& warnings);
// The same from a store (a database server): the contest's record, its
// log file NAME.DT2 and its log text there.
bool ReadContestLog(std::shared_ptr<StoreBackend> store, const std::string& name, ContestLog& log,
                    std::string& error, std::ostream& warnings);

// Takes a QsoRecord apart; false (with the reason) when a field cannot be
// part of a contact (unknown band or mode, impossible date or time,
// unprintable text).
bool ToExportQso(const QsoRecord& q, ExportQso& out, std::string& why);

// Gregorian calendar date of a day number (day 1 = 1 January 1900).
void CivilDate(int32_t day, int& year, int& month, int& dayOfMonth);

}  // namespace kelvor
