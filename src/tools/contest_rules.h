// The contests the Cabrillo export writes, with the sponsors' scoring and
// contest periods.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/modes.h"
#include "contest/core/score_rule.h"
#include "tools/contest_log.h"

namespace kelvor {

// How a rover (a log from more than one station grid) is scored.
enum class RoverScoring {
  // QSO points from every grid times the grid squares worked per band,
  // each counted once whatever grid it was worked from, plus one for
  // every station grid a contact was made from.
  kGridsOncePlusActivated,
  // Contacts and grid squares count anew from each station grid: the
  // points of all grids times the sum of each grid's squares per band.
  kAnewFromEachGrid,
};

struct ContestRules {
  const char* id;      // CONTEST (Cabrillo)
  const char* adifId;  // CONTEST_ID (ADIF)
  BandPoints points;   // per band index; 0: not a band of the contest
  RoverScoring rover;
  bool sectionRequired;  // LOCATION must be the ARRL/RAC section
  int month;             // the contest this month's logs default to; 0: none
  // The Cabrillo modes of the contacts it counts; empty: every mode.
  std::vector<std::string> modes;
  const char* modesText;  // those modes in words, for messages
  // The contest period, in minutes from 0000 UTC on the Saturday of the
  // contest weekend; periodEnd is the first minute after it. The sponsor
  // sets the weekend each year, the hours stay.
  int periodStart, periodEnd;
  // The QSO line's frequency column in kHz where the contact's frequency
  // is known; otherwise, and for the rest, the band designator.
  bool frequencyInKhz = false;
};

// The rules of a CONTEST name; nullptr when it is not one written here.
const ContestRules* FindContest(const std::string& id);

// The ARRL VHF contest held in a month (1..12), if any.
const ContestRules* ContestOfMonth(int month);

// "ARRL-VHF-JAN, ..., or CQ-VHF"
std::string ContestChoices();

// True when the contest counts contacts in this mode.
bool CountsMode(const ContestRules& rules, const Mode& mode);

// The claimed score of exactly these contacts, all on bands of the
// contest; `rover` scores them by the contest's rover rule.
int64_t ClaimedScore(const ContestRules& rules, const std::vector<const ExportQso*>& lines,
                     bool rover);
// The same, a rover's when the contacts come from more than one station
// grid.
int64_t ClaimedScore(const ContestRules& rules, const std::vector<const ExportQso*>& lines);

}  // namespace kelvor
