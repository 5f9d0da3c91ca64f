// The start-up sequence, from the command line to the logging screen.
#include "app/startup.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "app/contact_origin.h"
#include "app/exit.h"
#include "app/live_updates.h"
#include "app/logging_screen.h"
#include "app/missing_config.h"
#include "app/setup_prompts.h"
#include "app/started_away.h"
#include "app/waiting_contacts.h"
#include "base/storage/contest_server.h"
#include "contest/core/calendar.h"
#include "contest/core/config_file.h"
#include "contest/core/contest_files.h"
#include "screens/morse/morse.h"
#include "screens/review/main_screen.h"
#include "screens/stations/known_stations.h"
#include "screens/stations/partial_check.h"
#include "screens/ui/colour.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/screen_io.h"
#include "screens/ui/storage_error.h"
#include "screens/ui/wait_key.h"

namespace kelvor {

namespace {

const char* const kCredits[10] = {
    "KELVOR " KELVOR_VERSION,
    "",
    "   A contest logger for VHF, UHF and microwave contests:",
    "   grid multipliers per band, roving stations, schedules",
    "   with alarms, worked-grid maps, bearings and a Morse",
    "   keyer with ten stored messages.",
    "",
    "   F1 gives help in every field.  F10 ends the program.",
    "",
    "   Press any key to begin.",
};

void ShowCredits(Program& p) {
  std::vector<std::string> lines(kCredits, kCredits + 10);
  lines.resize(11);
  DrawBox(p, 8, 9, 9, 60, lines);
  DiscardTypedKeys(p);
  WaitKey(p);
  CloseBox(p, 8, 9, lines);
}

// A configuration that is there but cannot be read is never a new
// contest: the setup would write over it. Refused before any prompt.
void RefuseUnreadableConfig(Program& p, const ConfigRead& found) {
  const std::string file = p.logbook.contestName + ".DT0";
  switch (found.kind) {
    case ConfigRead::kKnown:
    case ConfigRead::kNew:
      return;
    case ConfigRead::kUnreadable:
      RefuseContest(p, file + " cannot be read (" + found.why + ").", EndProgramLine());
    case ConfigRead::kNoRecord:
      if (p.files.records.Server())
        RefuseContest(
            p, "The server's configuration of " + p.logbook.contestName + " is not a contest's.",
            EndProgramLine());
      RefuseContest(p, file + " holds no contest configuration.",
                    "Remove it to set the contest up again. " + EndProgramLine());
    case ConfigRead::kFailed:
      RefuseContest(p, StorageErrorText(p, found.status), EndProgramLine());
  }
}

void StartUp(Program& p) {
  ParseCommandLine(p);
  p.switches.printerOn = p.switches.backupOn = p.switches.scoreAllView = p.switches.odxView =
      p.switches.sidetoneOn =
      false;
  p.screen.currentKeyBar = bar::kLogging;
  p.screen.keyBarShown = nullptr;
  p.switches.loopRate = int32_t(std::lround(double(CalibrateTiming(p)) * double(1.82f)));
  DrawMainScreen(p);
  ShowCredits(p);
  ShowKeyBar(p, StartupKeyBar());

  AskContestName(p);
  // With the server away the contest is what this workstation kept of it.
  const bool away = OnKeptCopy(p);
  ConfigRead found;
  found.kind = ConfigRead::kKnown;
  if (away) {
    StartFromKeptCopy(p);
  } else {
    RefuseUnusableContest(p);
    found = LoadConfig(p);
  }
  RefuseUnreadableConfig(p, found);
  const bool known = found.kind == ConfigRead::kKnown;
  if (!known) NewContestConfig(p.config);
  TakeContestRules(p, known);
  if (!known) OfferSetupFromLog(p);
  const ContestConfig asRead = p.config;
  AskUtcOffset(p);
  DeriveUtcClock(p);
  if (!known) p.config.createdDayA = p.config.createdDayB = p.config.utcDate;
  WriteAt(p, 1, 7, FormatDateTime(p.config.utcDate, "/", datetime::kDay));
  WriteAt(p, 1, 23, FormatDateTime(int32_t(p.config.utcTime) * 100, ":", datetime::kHhmmss));
  AskStationGrid(p);
  AskStationState(p);
  AskStationCall(p);
  TakeOperator(p);

  UseColour(p, Colour::kPrompt);
  Blank(p, 25, 1, 80);
  std::string notice = p.dev.keyer->Problem();
  // Lines of the station lists that could not be read are told once.
  if (KnownStationsOn(p) && !p.options.knownStations->skippedNote.empty())
    notice += (notice.empty() ? "" : "  ") + p.options.knownStations->skippedNote;
  if (!notice.empty()) WriteAt(p, 25, 1, notice.substr(0, 80));
  std::memcpy(p.config.marker, "OK", 2);
  // Taking the station data as offered changes nothing of the contest's:
  // only a change is written (and is news to the other workstations).
  if (known && SameStation(asRead, p.config))
    SaveWorkstationSettings(p);
  else
    SaveConfig(p);

  std::string key;
  int16_t status = 0, len = 0;
  PositionInfo none;
  p.files.records.BtrieveCall(op::kReset, status, none, {}, len, key, 0);
  OpenContestFiles(p);
  // Should the log not read, the partial check goes without its calls and
  // asks the log for each mark.
  if (KnownStationsOn(p)) {
    [[maybe_unused]] const int16_t collected = CollectLoggedCalls(p);
  }
  ReadWaitingContacts(p);
  if (away && p.form.keyBarNote.empty())
    p.form.keyBarNote = "Server not reachable: " + p.logbook.contestName +
                        " started from this workstation's copy; " +
                        std::to_string(p.logbook.waiting.size()) + " waiting.";
  KeepCopy(p);
  KeepCopyNow(p);  // nothing is typed yet
  FollowOtherStations(p);
  // Ctrl-C gives up a wait for the server's answer: the entry stays.
  if (ContestServer* server = p.files.records.Server()) {
    Keyboard* keys = p.dev.keyboard;
    server->SetInterrupt(keys->BusyFd(), [keys, &p] {
      if (!keys->TakeInterrupt()) return false;
      p.outside.waitGivenUp = true;
      return true;
    });
  }
}

}  // namespace

void DeriveUtcClock(Program& p) {
  LocalTime t = p.dev.clock->Local();
  int time = t.hour * 100 + t.minute + 100 * p.config.utcOffset;
  int32_t date = DateToDay(t.month * 10000 + t.day * 100 + t.year % 100);
  if (time > 2359) {
    time -= 2400;
    date += 1;
  }
  p.config.utcTime = int16_t(time);
  p.config.utcDate = date;
}

int RunProgram(Program& p) {
  InstallHooks(p);
  try {
    try {
      StartUp(p);
      EnterLoggingScreen(p);
    } catch (const ProgramError& e) {
      ErrorTrap(p, e.number, e.file);
    } catch (const std::exception& e) {
      ErrorTrap(p, error::kInternal);
    }
  } catch (const ProgramExit& e) {
    return e.code;
  } catch (const ProgramError&) {
    // A failure inside the error trap itself has no further handler.
    return 1;
  }
  return 1;
}

}  // namespace kelvor
