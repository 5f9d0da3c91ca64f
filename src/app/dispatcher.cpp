// Function keys of the logging screen: one table gives the key bar alone
// and with Ctrl and Alt, the dispatch, and the help topic of each key. The
// code pressed is kept for the dispatch; the shared exit code may be
// changed by the command (cmd::kNewEntry starts a new entry).
#include "app/dispatcher.h"

#include "app/commands.h"
#include "app/conveniences.h"
#include "app/exit.h"
#include "app/radio.h"
#include "app/station_glance.h"
#include "app/team_messages.h"
#include "contest/core/config_file.h"
#include "contest/core/logging_rules.h"
#include "screens/bearing/bearing.h"
#include "screens/morse/morse.h"
#include "screens/review/grid_map.h"
#include "screens/review/log_review.h"
#include "screens/review/main_screen.h"
#include "screens/schedules/schedules.h"
#include "screens/ui/alert.h"
#include "screens/ui/command_table.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"

namespace kelvor {

namespace {

using LoggingCommand = Command<void (*)(Program& p, int16_t& code)>;

// A command that leaves the exit code alone.
template <void (*Run)(Program&)>
void Plain(Program& p, int16_t&) {
  Run(p);
}

// F1 and Alt-F1: the field's own topic ("?" topics follow Alt).
void ShowFieldHelp(Program& p, int16_t&) { ShowHelp(p, p.form.helpKey); }

void BearingToLastGrid(Program& p, int16_t&) { BearingDistance(p, p.form.lastGrid); }

// F6 looks up the call being typed, else the entry's call.
void LookUpCall(Program& p, int16_t&) {
  if (p.form.helpKey == help::kCallField) {
    p.form.lookupCall = p.form.fieldText;
    SetText(p.form.entry.call, p.form.fieldText);
  } else {
    p.form.lookupCall = GetText(p.form.entry.call);
  }
  FindByCall(p);
}

void EditMessages(Program& p, int16_t& code) {
  EditKeyMessages(p, code);
  if (code != 0) SaveWorkstationSettings(p);
}

// This grid, all grids; under distance rules then each band's ODX.
void SwitchScoreView(Program& p, int16_t&) {
  RunSwitches& s = p.switches;
  if (!RulesOf(p.config).distanceScoring) {
    s.scoreAllView = !s.scoreAllView;
  } else if (s.odxView) {
    s.odxView = false;
  } else if (s.scoreAllView) {
    s.scoreAllView = false;
    s.odxView = true;
  } else {
    s.scoreAllView = true;
  }
  ShowScoreTable(p);
}

void StartNewEntry(Program&, int16_t& code) { code = cmd::kNewEntry; }

// Takes the typed call or grid itself.
void SendStoredMessage(Program& p, int16_t& code) {
  SendKeyMessage(p, exitcode::FunctionKeyNumber(code));
}

// Shift-F1..F10 have no row but Shift-F8 and Shift-F9 (kUnlabelled): the
// error beep.
constexpr auto kFunctionKeys = std::to_array<LoggingCommand>({
    {{exitcode::kF1, "Help", ""}, ShowFieldHelp},
    {{exitcode::kF2, "Edit", help::kLoggingKeys}, Plain<BrowseLog>},
    {{exitcode::kF3, "Map", help::kLoggingKeys}, Plain<GridMap>},
    {{exitcode::kF4, "Find", help::kLoggingKeys}, BearingToLastGrid},
    {{exitcode::kF5, "Sched", help::kLoggingKeys}, Plain<EnterSchedule>},
    {{exitcode::kF6, "QSOs/C", help::kLoggingKeys}, LookUpCall},
    {{exitcode::kF7, "QSOs/G", help::kLoggingKeys}, Plain<FindByGrid>},
    {{exitcode::kF8, "Speed", help::kLoggingKeys}, CwSpeedPrompt},
    {{exitcode::kF9, "Key", help::kLoggingKeys}, Plain<KeyboardSend>},
    {{exitcode::kF10, "Exit", help::kLoggingKeys}, Plain<ConfirmExit>},
    {{exitcode::kAltF1, "Help", ""}, ShowFieldHelp},
    {{exitcode::kAltF2, "Grid", help::kLoggingAltKeys}, RoverChange},
    {{exitcode::kAltF3, "Prt", help::kLoggingAltKeys}, Plain<PrinterSwitch>},
    {{exitcode::kAltF4, "Disk", help::kLoggingAltKeys}, Plain<BackupSwitch>},
    {{exitcode::kAltF5, "Fkeys", help::kLoggingAltKeys}, EditMessages},
    {{exitcode::kAltF6, "Score", help::kLoggingAltKeys}, SwitchScoreView},
    // Labelled only with a rotator; without one it gives the error beep.
    {{exitcode::kAltF7, "Turn", help::kLoggingAltKeys, CellText::kLabelWithRotator},
     Plain<TurnAntenna>},
    {{exitcode::kAltF8, "Oper", help::kLoggingAltKeys}, SignInOperator},
    {{exitcode::kAltF9, "Clear", help::kLoggingAltKeys}, StartNewEntry},
    {{exitcode::kAltF10, "DOS", help::kLoggingAltKeys}, Plain<OsShell>},
});
constexpr auto kCommands =
    Join(kFunctionKeys, MessageRows(exitcode::kCtrlF1, help::kLoggingKeys, SendStoredMessage));

constexpr KeyBar kBar = BarOf<kCommands>(bar::kLogging, true);

// The keys the bar has no cell for; the help tells of them.
constexpr auto kUnlabelled = std::to_array<LoggingCommand>({
    {{exitcode::ShiftF(8), "", help::kLoggingKeys}, Plain<TeamMessageKey>},
    {{exitcode::ShiftF(9), "", help::kLoggingKeys}, Plain<StationGlance>},
});

}  // namespace

const KeyBar& LoggingKeyBar() { return kBar; }

void DoCommand(Program& p, int16_t& code) {
  if (const LoggingCommand* command = FindCommand(kCommands, code)) {
    command->run(p, code);
  } else if (const LoggingCommand* unlabelled = FindCommand(kUnlabelled, code)) {
    unlabelled->run(p, code);
  } else {
    Alert(p, Beep::kError);
  }
}

}  // namespace kelvor
