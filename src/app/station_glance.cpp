#include "app/station_glance.h"

#include <cstdio>

#include "app/clock_check.h"
#include "app/live_updates.h"
#include "app/station_name_text.h"
#include "app/station_status.h"
#include "contest/core/band_plan.h"
#include "contest/core/config_file.h"
#include "contest/core/modes.h"
#include "screens/ui/alert.h"
#include "screens/ui/colour.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

// The window over the frame: rows 2..23, text in columns 3..78.
constexpr int kTop = 2, kLeft = 1, kBodyRows = 20, kWidth = 76;
constexpr int kTextCol = kLeft + 2;
constexpr size_t kNameWidth = 58;
// Rows of the body: the heading, then two a workstation, then the keys.
constexpr int kFirstStationRow = kTop + 3;
constexpr int kKeysRow = kTop + kBodyRows;
constexpr int kMostStations = (kKeysRow - kFirstStationRow) / 2;

// The figures' columns, and the heading over them.
constexpr const char* kOnBand = "  %-8s %-4s %9s";
constexpr const char* kLogged = "  %-10s %-5s  %6s %6s  %s";

std::string OnBand(const std::string& band, const std::string& mode, const std::string& mhz) {
  char text[64];
  std::snprintf(text, sizeof text, kOnBand, band.c_str(), mode.c_str(), mhz.c_str());
  return text;
}

std::string Logged(const std::string& call, const std::string& time, const std::string& in10,
                   const std::string& in60, const std::string& clock) {
  char text[96];
  std::snprintf(text, sizeof text, kLogged, call.c_str(), time.c_str(), in10.c_str(), in60.c_str(),
                clock.c_str());
  return text;
}

std::string Fit(std::string s) {
  s.resize(kWidth, ' ');
  return s;
}

std::string ClockText(const StationStatus& s) {
  if (!s.clockOffsetMs) return "not compared";
  if (std::llabs(*s.clockOffsetMs) <= kClockShownMs) return "in step";
  return OffsetText(*s.clockOffsetMs);
}

void DrawStations(Program& p) {
  std::vector<StationSeen> all;
  StationBoard* board = AnsweringBoard(p);
  const bool read = board && BoardAnswered(p, board->ReadStations(p.logbook.contestName, all));
  const std::string me = WorkstationName(p);
  const KeptColour colour(p);
  UseColour(p, Colour::kWindowText);
  for (int row = kTop + 1; row < kKeysRow; ++row) WriteAt(p, row, kTextCol, std::string(kWidth, ' '));
  UseColour(p, Colour::kLabel);
  WriteAt(p, kTop + 1, kTextCol,
          Fit(OnBand("Band", "Mode", "MHz") + Logged("Last", "UTC", "10 min", "60 min", "Clock")));
  UseColour(p, Colour::kWindowText);
  if (!read) {
    WriteAt(p, kFirstStationRow, kTextCol, Fit("The server does not answer."));
    return;
  }
  int row = kFirstStationRow;
  for (size_t i = 0; i < all.size() && i < size_t(kMostStations); ++i, row += 2) {
    UseColour(p, all[i].reachable ? Colour::kWindowText : Colour::kPrompt);
    WriteAt(p, row, kTextCol, StationNameLine(all[i], all[i].status.workstation == me));
    UseColour(p, Colour::kWindowText);
    WriteAt(p, row + 1, kTextCol, StationFiguresLine(all[i]));
  }
  if (all.size() > size_t(kMostStations))
    WriteAt(p, kKeysRow - 1, kTextCol,
            Fit("and " + std::to_string(all.size() - size_t(kMostStations)) + " more"));
}

}  // namespace

std::string StationNameLine(const StationSeen& s, bool thisOne) {
  std::string line = ShownStationName(s.status.workstation, kNameWidth);
  if (thisOne) line += " (this one)";
  if (!s.status.operatorCall.empty()) line += "  op " + s.status.operatorCall;
  const std::string state = s.reachable ? "" : "NOT REACHABLE";
  line.resize(size_t(kWidth) - state.size(), ' ');
  return line + state;
}

std::string StationFiguresLine(const StationSeen& s) {
  const StationStatus& st = s.status;
  // A workstation that is gone is on no band.
  std::string onBand = "  not reachable";
  if (s.reachable) {
    const int index = BandIndex(st.band);
    onBand = OnBand(index >= 0 ? BandText(index) : "", ModeText(st.mode),
                    st.hz > 0 ? MegahertzText(st.hz, 9) : "");
  }
  onBand.resize(OnBand("", "", "").size(), ' ');
  return Fit(onBand + Logged(st.lastCall, st.lastTime, std::to_string(s.contacts10),
                             std::to_string(s.contacts60), ClockText(st)));
}

void StationGlance(Program& p) {
  if (!BoardOf(p)) {
    Alert(p, Beep::kError);
    return;
  }
  StationWatch& w = p.outside.stations;
  TellStations(p, false, false);  // this one among them as it is now
  std::vector<std::string> saved(size_t(kBodyRows + 2));
  saved[0] = "The station at a glance";
  saved[size_t(kBodyRows)] = "Esc or Enter: back to logging   F1: help";
  DrawBox(p, kTop, kLeft, kBodyRows, kWidth, saved);
  ShowKeyBar(p, HelpOnlyKeyBar());
  w.screenOpen = true;
  for (;;) {
    DrawStations(p);
    w.nextRefresh = p.dev.clock->Seconds() + kGlanceRefreshSeconds;
    p.form.newsForField = false;
    std::string text;
    int16_t code = 0;
    UseColour(p, Colour::kWindowText);
    EditField(p, kKeysRow, kTextCol + kWidth - 1, 1, "", text,
              field::kIdle | field::kNews | field::kFunctionKeys | field::kInList, "", code);
    if (code == exitcode::kNews) continue;
    if (code == exitcode::kF1 || code == exitcode::kAltF1) {
      ShowHelp(p, help::kStationGlance);
      continue;
    }
    if (code == exitcode::kEsc || code == exitcode::kEnter || code == exitcode::kAltF8) break;
    Alert(p, Beep::kError);
  }
  w.screenOpen = false;
  CloseBox(p, kTop, kLeft, saved);
  // What came meanwhile: the counts are drawn again, and a station moved
  // by another workstation still reaches the form.
  p.form.newsForField = p.outside.stationChange.has_value();
  RedrawCounts(p, true, true);
  ShowClockMark(p);
}

void StationGlanceSecond(Program& p) {
  StationWatch& w = p.outside.stations;
  if (w.screenOpen && p.dev.clock->Seconds() >= w.nextRefresh) p.form.newsForField = true;
}

}  // namespace kelvor
