/*
 * Finds other reachable workstations recently active on the entry's band and mode and names them
 * to the operator before this workstation's own claim goes out. ClaimBand compares the text of
 * band, mode and stations with claimTold, kept in the shared StationWatch, so unchanged company is
 * told once. With no board, or a failed read of it, the entry goes ahead with no notice.
 */
#include "app/band_claim.h"

#include "app/station_name_text.h"
#include "app/station_status.h"
#include "contest/core/config_file.h"
#include "contest/core/logging_rules.h"
#include "contest/core/modes.h"
#include "contest/core/records.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"

namespace kelvor {

namespace {

constexpr size_t kNameWidth = 22;

// The other workstations on the entry's band and mode: "NAME (OP), ...".
std::string OthersOnBand(Program& p, StationBoard& board) {
  std::vector<StationSeen> all;
  if (!BoardAnswered(p, board.ReadStations(p.logbook.contestName, all))) return "";
  const std::string me = WorkstationName(p);
  std::string others;
  for (const StationSeen& s : all) {
    if (s.status.workstation == me || !s.reachable) continue;
    if (s.status.band != p.form.entry.band || s.status.mode != p.form.entry.mode) continue;
    // A negative idle time is passed over; 300 s still counts as on the band.
    if (s.idleSeconds < 0 || s.idleSeconds > kSharedBandSeconds) continue;
    if (!others.empty()) others += ", ";
    others += ShownStationName(s.status.workstation, kNameWidth);
    if (!s.status.operatorCall.empty()) others += " (" + s.status.operatorCall + ")";
  }
  return others;
}

// "144 MHz CW".
std::string BandAndMode(const QsoRecord& e) {
  std::string band = TrimRight(BandText(BandIndex(e.band)));
  band.erase(0, band.find_first_not_of(' '));
  return band + " " + TrimRight(ModeText(e.mode));
}

}  // namespace

bool ClaimBand(Program& p) {
  StationBoard* board = AnsweringBoard(p);
  if (!board) return true;
  StationWatch& w = p.outside.stations;
  const std::string others = OthersOnBand(p, *board);
  const std::string where = BandAndMode(p.form.entry);
  const std::string told = others.empty() ? "" : where + ": " + others;
  if (!told.empty() && told != w.claimTold) {
    const std::string line = (where + " is in use by " + others).substr(0, 80);
    if (RulesOf(p.config).askOnSharedBand) {
      const KeptColour colour(p);
      UseColour(p, Colour::kPrompt);
      int16_t answer = 0;
      AskKey(p, line, "Log on it too (Y/N)? ", "", "YyNn", answer);
      // Answers count from 1 along "YyNn", so 3 and 4 mean no. Returning here leaves claimTold
      // alone and skips TellStations, so the next try asks again.
      if (answer > 2) return false;
    } else {
      p.form.keyBarNote = line;
    }
  }
  // Stored even when empty, so a station that leaves and returns is announced anew.
  w.claimTold = told;
  TellStations(p, true, false);
  return true;
}

}  // namespace kelvor
