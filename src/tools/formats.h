// The two export formats, written from a ContestLog.
#pragma once
#include <ctime>
#include <map>
#include <ostream>
#include <string>

#include "tools/contest_log.h"
#include "tools/contest_rules.h"

namespace kelvor {

// What the operator gives for the sponsor; empty means not given.
struct ExportFields {
  std::string contest;           // a CONTEST of contest_rules.h
  std::string operators;
  std::string name;
  std::string email;
  std::string power;             // HIGH, LOW, QRP
  std::string categoryOperator;  // SINGLE-OP, MULTI-OP, CHECKLOG
  std::string categoryTransmitter;  // ONE, TWO, LIMITED, UNLIMITED, SWL
  std::string categoryStation;      // FIXED, PORTABLE, ROVER, ROVER-LIMITED, ...
  std::string otherBand;         // the band of the Other contacts: 75G ... LIGHT
  std::string location;          // ARRL/RAC section, or DX
  std::string call;              // the call signed, in place of the station call
  std::string digitalMode = "FT8";  // the mode of DIG contacts typed by hand (ADIF)
};

// The contest the log belongs to: the one given, else the ARRL VHF contest
// of the month of the first contact (or of the setup day for an empty
// log); nullptr when neither tells.
const ContestRules* ContestOf(const ContestLog& log, const ExportFields& fields);

// True when the log is a rover's: its contacts (or the station grid of
// its configuration, after a change of grid) are from more than one
// station grid, or the call signed ends in /R.
bool RoversLog(const ContestLog& log, const std::string& call);

// False with a one-line reason when the log cannot be written as Cabrillo
// for want of an option (the contest, the section). Contacts the file
// cannot carry (the Other band without --other-band, bands and modes the
// contest does not count) are left out with a warning; contacts outside
// the contest period are written but not scored, with a warning.
bool WriteCabrillo(const ContestLog& log, const ExportFields& fields, std::string& text,
                   std::string& error, std::ostream& warnings);

// The CLAIMED-SCORE the Cabrillo file of the log would carry for rules.
int64_t CabrilloClaimedScore(const ContestLog& log, const ExportFields& fields,
                             const ContestRules& rules);

// created: the moment written as CREATED_TIMESTAMP (UTC). Contacts
// without an ADIF band are left out with a warning; CONTEST_ID is written
// on the contacts the contest counts.
void WriteAdif(const ContestLog& log, const ExportFields& fields, std::time_t created,
               std::string& text, std::ostream& warnings);
// The same as one file per station grid, for each station grid with a
// contact in the file: its text and how many contacts it holds.
struct AdifFile {
  std::string text;
  int contacts = 0;
};
std::map<std::string, AdifFile> WriteAdifByGrid(const ContestLog& log, const ExportFields& fields,
                                                std::time_t created, std::ostream& warnings);

// One QSO line, in the columns the sponsors' log checkers read; `band`
// is what its frequency column holds.
std::string CabrilloQsoLine(const std::string& ownCall, const std::string& band,
                            const ExportQso& q);
// That column for a contact: its frequency in kHz where the rules want
// it and the log knows it, else the band designator.
std::string CabrilloFrequency(const ContestRules& rules, const char* designator,
                              const ExportQso& q);

}  // namespace kelvor
