// The server's news is an event source like any other: its routine runs
// only from Dispatch, in the fields that take idle work. It redraws the
// score table for news of the score file and the map panel, when it shows
// the map, for news of the worked-grid file; news of the contest's record
// (another workstation moved the station) goes into the header at once and
// waits for the logging form's next entry; news of the log hands the
// partial check the log's calls and keys again; a team message goes on
// row 24 (app/team_messages.cpp). A lost server is marked on the frame
// until it is back. The field being typed, the cursor and row 25 are not
// touched, and a read that fails says nothing (the next news or the
// operator's own logging tries again). While a window is open over the
// screen the news is read and kept: the screen beneath is drawn from it
// once the window closes (draw_box.h). The status screen, a window too,
// follows the news while it is open.
#include "app/live_updates.h"

#include <memory>

#include "app/started_away.h"
#include "app/station_status.h"
#include "app/team_messages.h"
#include "app/waiting_contacts.h"
#include "base/storage/contest_server.h"
#include "contest/core/config_file.h"
#include "screens/review/distance_table.h"
#include "screens/review/grid_map.h"
#include "screens/review/main_screen.h"
#include "screens/stations/partial_check.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

struct Follower {
  Program& p;
  ContestServer& server;
  bool everything = false;  // news may have been missed: look at everything
  bool lost = false;        // the connection is gone
  bool markShown = false;
  // What the news read so far asks to be drawn again.
  bool score = false, grids = false, station = false, log = false, messages = false;
};

void ShowStationInHeader(Program& p, const std::string& grid, const std::string& state,
                         const std::string& call) {
  const KeptColour colour(p);
  const CursorState cursor = p.screen.cells.cursor;
  UseColour(p, Colour::kPromptValue);
  WriteAt(p, 1, 39, grid);
  WriteAt(p, 1, 49, state);
  WriteAt(p, 1, 59, call);
  p.screen.cells.cursor = cursor;
}

// The contest's record as the server has it now, against this station's.
void LookAtStation(Program& p) {
  // A move this station made while the server was lost goes there first.
  if (p.outside.stationUnsent) {
    SaveConfig(p);
    return;
  }
  ContestConfig c;
  if (ReadContestConfig(p, c) != status::kOk) return;
  if (SameStation(c, p.config)) {
    // Set back to what this station has: nothing to take.
    if (p.outside.stationChange)
      ShowStationInHeader(p, GetText(p.config.stationGrid), GetText(p.config.stationState),
                          GetText(p.config.stationCall));
    p.outside.stationChange.reset();
    return;
  }
  p.outside.stationChange = OutsideNews::StationChange{
      GetText(c.stationGrid), GetText(c.stationState), GetText(c.stationCall)};
  ShowStationInHeader(p, p.outside.stationChange->grid, p.outside.stationChange->state,
                      p.outside.stationChange->call);
  p.form.newsForField = true;  // an untouched form takes it at once
}

void AddSource(const std::shared_ptr<Follower>& f);

void TakeNews(const std::shared_ptr<Follower>& f) {
  Program& p = f->p;
  std::vector<std::string> files;
  const bool up = f->server.ReadNews(files);
  const bool all = f->everything;
  f->everything = false;
  f->score = f->score || all;
  f->grids = f->grids || all;
  f->station = f->station || all;
  f->log = f->log || all;
  f->messages = f->messages || all;
  for (const std::string& name : files) {
    f->score = f->score || name == p.logbook.contestName + ".DT3";
    f->grids = f->grids || name == p.logbook.contestName + ".DT4";
    f->station = f->station || name == p.logbook.contestName + ".DT0";
    f->log = f->log || name == p.logbook.contestName + ".DT2";
    f->messages = f->messages || name == p.logbook.contestName + ".MSG";
  }
  if (!up) {
    // The connection is gone: its descriptor would wake every wait. The
    // source waits instead for the connection the server makes again in
    // the background (or that the next call makes).
    AddSource(f);
  }
  if (up) StationNews(p, files, all);
  // A start away may find the server back before anyone said it was lost.
  if (up) f->lost = false;
  if (!p.screen.openBoxTops.empty()) {
    p.screen.newsHeld = true;
    return;
  }
  if (f->lost != f->markShown) {
    MarkServerLost(p, f->lost);
    f->markShown = f->lost;
  }
  if (!up) return;
  // Started while the server was away: its files are taken first.
  if (OnKeptCopy(p)) {
    TakeServerFiles(p);
    ForgetDistances(p);
    f->score = f->grids = f->log = f->station = true;
  }
  // Back: what waited here goes in first, and the counts follow it.
  if (!p.logbook.waiting.empty()) {
    SendWaitingContacts(p);
    f->score = f->grids = f->log = true;
  }
  const Follower asked = *f;
  f->score = f->grids = f->station = f->log = f->messages = false;
  if (asked.station) LookAtStation(p);
  // A log that does not read keeps the calls and marks it had.
  if (asked.log) DistancesChangedElsewhere(p);
  if (asked.log && KnownStationsOn(p)) {
    [[maybe_unused]] const int16_t collected = CollectLoggedCalls(p);
  }
  if (asked.score || asked.grids) RedrawCounts(p, asked.score, asked.grids);
  if (asked.messages) TakeTeamMessages(p);
  if (asked.score || asked.grids || asked.log || asked.station) KeepCopy(p);
}

void AddSource(const std::shared_ptr<Follower>& f) {
  Program& p = f->p;
  if (p.outside.newsSource != 0) p.dev.events->Remove(p.outside.newsSource);
  p.outside.newsSource = 0;
  if (f->server.NewsDescriptor() < 0) return;  // the next call brings it back
  std::weak_ptr<Follower> weak = f;
  p.outside.newsSource = p.dev.events->Add(f->server.NewsDescriptor(), [weak] {
    if (auto f = weak.lock()) TakeNews(f);
  });
}

}  // namespace

void RedrawCounts(Program& p, bool score, bool map) {
  // The status screen covers the counts; they are drawn when it closes.
  if (p.outside.stations.screenOpen) return;
  // The score and worked-grid buffers and positions are shared with the
  // logging; the colour is the field's.
  const ReadOnlyFile<ScoreRecord> scoreFile = p.files.scoreFile;
  const ReadOnlyFile<WorkedGridRecord> gridFile = p.files.gridFile;
  const KeptColour colour(p);
  if (score) RefreshScoreTable(p);
  if (map) RefreshMapPanel(p);
  p.files.scoreFile = scoreFile;
  p.files.gridFile = gridFile;
}

void FollowOtherStations(Program& p) {
  ContestServer* server = p.files.records.Server();
  if (!server || !p.dev.events) return;
  auto f = std::make_shared<Follower>(Follower{p, *server});
  // Started away: the first look marks the server lost.
  f->lost = OnKeptCopy(p);
  // A move made while this station was being set up came as news before
  // anyone listened: the first look takes in everything.
  f->everything = true;
  AddSource(f);
  if (p.outside.newsSource != 0) p.dev.events->Post(p.outside.newsSource);
  // The follower lives as long as the server's listener holds it.
  server->SetNewsListener(
      [f] {
        if (f->p.outside.newsSource != 0) f->p.dev.events->Post(f->p.outside.newsSource);
      },
      [f](bool connected) {
        // Called from inside another call to the server: the source follows
        // the descriptor (the new connection's, or the one that waits for
        // it); the mark and the redraw come at the next dispatch.
        f->everything = true;
        f->lost = !connected;
        AddSource(f);
        if (f->p.outside.newsSource != 0) f->p.dev.events->Post(f->p.outside.newsSource);
      });
}

}  // namespace kelvor
