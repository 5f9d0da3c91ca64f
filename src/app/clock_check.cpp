/*
 * Keeps the offset between this workstation's clock and the server's in StationWatch; the mark and
 * the question both work from that stored value. CompareClock refreshes it, and a failed read
 * leaves the earlier one standing. ClockAgreed loops before a stamp until the offset is small
 * enough, accepted or put off.
 */
#include "app/clock_check.h"

#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "app/station_status.h"
#include "base/platform/epoch_seconds.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int kMarkRow = 2, kMarkCol = 44, kMarkWidth = 34;

bool Shown(const StationWatch& w) {
  return w.clockOffsetMs && std::llabs(*w.clockOffsetMs) > kClockShownMs;
}

// Acceptance covers drift up to a minute either way: with 90000 ms accepted, 140000 passes but
// 155000 asks again.
bool ToAsk(const StationWatch& w) {
  if (!w.clockOffsetMs || std::llabs(*w.clockOffsetMs) <= kClockAskedMs) return false;
  return !w.acceptedOffsetMs || std::llabs(*w.clockOffsetMs - *w.acceptedOffsetMs) > kClockAskedMs;
}

}  // namespace

int64_t ProgramUtcMs(Program& p) {
  // utcOffset is added to local time: at 5, 12:00 local gives 17:00 UTC.
  return (EpochSeconds(p.dev.clock->Local()) + 3600 * int64_t(p.config.utcOffset)) * 1000;
}

std::string OffsetText(int64_t ms) {
  // Rounds to the nearest second before the unit is chosen, so 59600 ms reads "1 min 00 s".
  const int64_t s = (std::llabs(ms) + 500) / 1000;
  char text[48];
  if (s < 60)
    std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(s));
  else if (s < 3600)
    std::snprintf(text, sizeof text, "%lld min %02lld s", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
  else if (s < 86400)
    std::snprintf(text, sizeof text, "%lld h %02lld min", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60));
  else
    std::snprintf(text, sizeof text, "%lld days", static_cast<long long>(s / 86400));
  return std::string(text) + (ms > 0 ? " fast" : " slow");
}

void CompareClock(Program& p) {
  StationBoard* board = AnsweringBoard(p);
  if (!board || !p.options.compareClocks) return;
  int64_t server = 0;
  if (!BoardAnswered(p, board->ServerTimeMs(server))) return;
  // The local clock reads whole seconds: half of one is the best guess.
  p.outside.stations.clockOffsetMs = ProgramUtcMs(p) + 500 - server;
  ShowClockMark(p);
  TellStations(p, false, false);
}

void ShowClockMark(Program& p) {
  const KeptColour colour(p);
  const CursorState cursor = p.screen.cells.cursor;
  UseColour(p, Colour::kFrame);
  // Redraws the frame's full width first, so a shorter or vanished mark leaves no old text behind.
  WriteAt(p, kMarkRow, kMarkCol, std::string(kMarkWidth, '\xcd'));
  if (Shown(p.outside.stations)) {
    UseColour(p, Colour::kPrompt);
    WriteAt(p, kMarkRow, kMarkCol, " Clock " + OffsetText(*p.outside.stations.clockOffsetMs) + " ");
  }
  p.screen.cells.cursor = cursor;
}

bool ClockAgreed(Program& p) {
  StationWatch& w = p.outside.stations;
  while (ToAsk(w)) {
    const KeptColour colour(p);
    UseColour(p, Colour::kPrompt);
    int16_t answer = 0;
    AskKey(p, "This PC's clock is " + OffsetText(*w.clockOffsetMs) + " against the server's.",
           "Set it right, then " + kEnterSymbol + " ENTER; L to log by it as it is; N not now: ",
           "", "\rLlNn", answer);
    // Answers 4 and 5 are N, 2 and 3 are L; Enter falls through to a new comparison.
    if (answer >= 4) return false;
    if (answer == 2 || answer == 3) {
      w.acceptedOffsetMs = w.clockOffsetMs;
      break;
    }
    CompareClock(p);
    DeriveUtcClock(p);  // the clock set right: the stamp takes it at once
  }
  return true;
}

}  // namespace kelvor
