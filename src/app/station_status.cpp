/*
 * Gathers what this workstation is doing from the entry form, the radio and the last contact, and
 * publishes it on the server's board. Contacts, the minute tick and server news all end in
 * TellStations. The state they share is p.outside.stations, whose boardLost flag stops further
 * publishing after an unanswered call until a new connection clears it.
 */
#include "app/station_status.h"

#include <cstdio>

#include "app/clock_check.h"
#include "base/storage/contest_server.h"
#include "contest/core/band_plan.h"
#include "contest/core/config_file.h"
#include "contest/core/records.h"

namespace kelvor {

namespace {

// The clocks are compared again this often (seconds).
constexpr double kClockCheckSeconds = 300;

}  // namespace

StationBoard* BoardOf(Program& p) {
  ContestServer* server = p.files.records.Server();
  return server ? server->Board() : nullptr;
}

StationBoard* AnsweringBoard(Program& p) {
  return p.outside.stations.boardLost ? nullptr : BoardOf(p);
}

bool BoardAnswered(Program& p, int16_t status) {
  // Only kNotLoaded silences the board; another failure returns false but leaves the next call
  // free to try.
  if (status == status::kNotLoaded) p.outside.stations.boardLost = true;
  return status == status::kOk;
}

void TellStations(Program& p, bool active, bool contact) {
  StationBoard* board = AnsweringBoard(p);
  if (!board) return;
  StationStatus s;
  s.workstation = WorkstationName(p);
  s.operatorCall = SignedInOperator(p.config);
  s.band = p.form.entry.band;
  s.mode = p.form.entry.mode;
  // With no radio answering, s.hz keeps the default of StationStatus, while band and mode still
  // come from the entry.
  if (p.dev.rig && p.outside.rig.answering)
    s.hz = AntennaFor(p.outside.rig.hz, p.options.transverters, s.band).hz;
  s.lastCall = p.outside.stations.lastCall;
  s.lastTime = p.outside.stations.lastTime;
  s.clockOffsetMs = p.outside.stations.clockOffsetMs;
  BoardAnswered(p, board->PublishStation(p.logbook.contestName, s, active, contact));
}

void TellContact(Program& p, const QsoRecord& q) {
  // Asks BoardOf, not AnsweringBoard: while the server is lost the call and time are still
  // remembered, and the first TellStations after reconnecting carries them.
  if (!BoardOf(p)) return;
  char time[8];
  // The time is a number of hours and minutes: 1234 gives 12:34, and 905 gives 09:05.
  std::snprintf(time, sizeof time, "%02d:%02d", q.time / 100 % 100, q.time % 100);
  p.outside.stations.lastCall = GetTrimmed(q.call);
  p.outside.stations.lastTime = time;
  TellStations(p, true, true);
}

void StationMinute(Program& p) {
  if (!BoardOf(p)) return;
  StationWatch& w = p.outside.stations;
  if (p.options.compareClocks && p.dev.clock->Seconds() >= w.nextClockCheck) {
    w.nextClockCheck = p.dev.clock->Seconds() + kClockCheckSeconds;
    CompareClock(p);  // tells the board too
    return;
  }
  TellStations(p, false, false);
}

void StationNews(Program& p, const std::vector<std::string>& names, bool everything) {
  if (!BoardOf(p)) return;
  // The connection is back (a new one): the old session's presence lock
  // went with the old.
  if (everything) {
    // Cleared before TellStations, which would otherwise find no answering board and publish
    // nothing.
    p.outside.stations.boardLost = false;
    TellStations(p, false, false);
  }
  if (!p.outside.stations.screenOpen) return;
  for (const std::string& name : names)
    if (everything || name == p.logbook.contestName + ".STA" ||
        name == p.logbook.contestName + ".DT2")
      p.form.newsForField = true;  // the status screen looks again
  // A new connection may come with no file names, so the loop alone would not wake the screen.
  if (everything) p.form.newsForField = true;
}

}  // namespace kelvor
