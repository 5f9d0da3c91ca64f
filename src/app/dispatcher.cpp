// Function keys of the logging screen. The code pressed is kept for the
// dispatch; the shared exit code may be changed by the command
// (cmd::kNewEntry starts a new entry).
#include "app/dispatcher.h"

#include "app/commands.h"
#include "app/conveniences.h"
#include "app/exit.h"
#include "app/radio.h"
#include "contest/core/config_file.h"
#include "screens/bearing/bearing.h"
#include "screens/morse/morse.h"
#include "screens/review/grid_map.h"
#include "screens/review/log_review.h"
#include "screens/review/main_screen.h"
#include "screens/schedules/schedules.h"
#include "screens/ui/alert.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/key_bar.h"

namespace kelvor {

void DoCommand(Program& p, int16_t& code) {
  const int16_t command = code;
  switch (command) {
    case exitcode::kF1:
    case exitcode::kAltF1:
      ShowHelp(p, p.helpKey);
      break;
    case exitcode::kF2:
      BrowseLog(p);
      break;
    case exitcode::kF3:
      GridMap(p);
      break;
    case exitcode::kF4:
      BearingDistance(p, p.lastGrid);
      break;
    case exitcode::kF5:
      EnterSchedule(p);
      break;
    case exitcode::kF6:
      if (p.helpKey == "CCALL") {
        p.lookupCall = p.fieldText;
        SetText(p.entry.call, p.fieldText);
      } else {
        p.lookupCall = GetText(p.entry.call);
      }
      FindByCall(p);
      break;
    case exitcode::kF7:
      FindByGrid(p);
      break;
    case exitcode::kF8:
      CwSpeedPrompt(p, code);
      break;
    case exitcode::kF9:
      KeyboardSend(p);
      break;
    case exitcode::kF10:
      ConfirmExit(p);
      break;
    case exitcode::kAltF2:
      RoverChange(p, code);
      break;
    case exitcode::kAltF3:
      PrinterSwitch(p);
      break;
    case exitcode::kAltF4:
      BackupSwitch(p);
      break;
    case exitcode::kAltF5:
      EditKeyMessages(p, code);
      if (code != 0) SaveWorkstationSettings(p);
      break;
    case exitcode::kAltF6:
      p.scoreAllView = !p.scoreAllView;
      ShowScoreTable(p);
      break;
    case exitcode::kAltF7:
      TurnAntenna(p);  // the error beep without a rotator
      break;
    case exitcode::kAltF9:
      code = cmd::kNewEntry;
      break;
    case exitcode::kAltF10:
      OsShell(p);
      break;
    default:
      if (command >= exitcode::CtrlF(1) && command <= exitcode::CtrlF(10)) {
        // takes the typed call or grid itself
        SendKeyMessage(p, exitcode::FunctionKeyNumber(command));
      } else {
        Alert(p, 1);  // Shift-F1..F10, Alt-F8: no command
      }
      break;
  }
}

}  // namespace kelvor
