// The setup prompts share one pattern: prompt on row 25, a field after it,
// Esc repeats, the start-up bar's commands (F1 helps, F10 offers the exit),
// anything refused beeps.
#include "app/setup_prompts.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <span>

#include "app/exit.h"
#include "app/startup.h"
#include "contest/core/calendar.h"
#include "contest/core/contest_files.h"
#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/command_table.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/prompt_field.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

// Upper case; letters and blank, with the list or anything not in it;
// function keys end the edit. Numbers: only the digits of the list.
constexpr int16_t kNameFlags =
    field::kFunctionKeys | field::kUpper | field::kLetters | field::kInList;
constexpr int16_t kStateFlags =
    field::kFunctionKeys | field::kUpper | field::kLetters | field::kNotInList;
constexpr int16_t kNumberFlags = field::kFunctionKeys | field::kInList;

// What a prompt does after a command key: ask again, or judge the text as
// typed (after an exit the operator declined).
enum class AfterKey { kAskAgain, kJudgeText };

AfterKey ShowPromptHelp(Program& p, const char* topic) {
  ShowHelp(p, topic);
  return AfterKey::kAskAgain;
}

AfterKey OfferExit(Program& p, const char*) {
  ConfirmExit(p);
  return AfterKey::kJudgeText;
}

// F2 at the name prompt: the rules a new contest is made with, one key
// each, as --rules would name them.
AfterKey ChooseRules(Program& p, const char*);

using PromptCommand = Command<AfterKey (*)(Program& p, const char* topic)>;

// F1 takes the prompt's own topic.
constexpr auto kCommands = std::to_array<PromptCommand>({
    {{exitcode::kF1, "Help", ""}, ShowPromptHelp},
    {{exitcode::kF10, "Exit", help::kContestName}, OfferExit},
});
constexpr KeyBar kBar = BarOf<kCommands>(bar::kStartup);
constexpr auto kNameCommands = std::to_array<PromptCommand>({
    {{exitcode::kF1, "Help", ""}, ShowPromptHelp},
    {{exitcode::kF2, "Rules", help::kContestName}, ChooseRules},
    {{exitcode::kF10, "Exit", help::kContestName}, OfferExit},
});
constexpr KeyBar kNameBar = BarOf<kNameCommands>(bar::kStartup);

AfterKey ChooseRules(Program& p, const char*) {
  std::string names, keys;
  for (const LoggingRules& r : AllRules()) {
    keys += char('1' + keys.size());
    names += std::string(names.empty() ? "" : "  ") + keys.back() + " " + r.name;
  }
  int16_t answer = 0;
  AskKey(p, "Rules of a new contest: " + names, "Rules (1-" + keys.substr(keys.size() - 1) + ")? ",
         "", keys, answer);
  if (answer >= 1 && size_t(answer) <= AllRules().size())
    p.options.rules = &AllRules()[size_t(answer - 1)];
  ShowKeyBar(p, kNameBar);
  return AfterKey::kAskAgain;
}

struct Prompt {
  const char* text;
  int16_t width;
  int16_t flags;
  const char* list;
  const char* helpKey;
};

// Runs a prompt until accept(text, code) holds; returns the text.
std::string Ask(Program& p, const Prompt& pr, std::string initial,
                const std::function<bool(std::string&, int16_t)>& accept, bool keepTyped = false,
                std::span<const PromptCommand> commands = kCommands) {
  for (;;) {
    std::string value;
    int16_t code = 0;
    PromptField(p, pr.text, pr.width, initial, pr.flags, pr.list, value, code);
    if (code == exitcode::kEsc) continue;
    const auto* command = FindCommand(commands, code);
    if (command && command->run(p, pr.helpKey) == AfterKey::kAskAgain) continue;
    if (accept(value, code)) return value;
    Alert(p, Beep::kError);
    if (keepTyped) initial = value;
  }
}

}  // namespace

const KeyBar& StartupKeyBar() { return kBar; }

void AskContestName(Program& p) {
  const Prompt pr{"Enter contest name: ", 8, kNameFlags, "0123456789", help::kContestName};
  std::string initial =
      p.logbook.contestName.empty() ? p.switches.defaultName : p.logbook.contestName;
  ShowKeyBar(p, kNameBar);
  p.logbook.contestName = Ask(
      p, pr, initial, [](std::string& t, int16_t) { return ContestNameAccepted(t); }, true,
      kNameCommands);
  ShowKeyBar(p, kBar);
}

void AskUtcOffset(Program& p) {
  const Prompt pr{"Enter hours from UTC: ", 2, kNumberFlags, "0123456789", help::kUtcOffset};
  long v = 0;
  Ask(p, pr, std::to_string(p.config.utcOffset), [&](std::string& t, int16_t code) {
    v = std::lround(std::atof(t.c_str()));
    return code == exitcode::kEnter && v >= 0 && v <= 24;
  });
  p.config.utcOffset = int16_t(v);
}

void AskStationGrid(Program& p) {
  // Under distance rules the six-character locator: the grid is its first
  // four characters, so the map and the needs line go on as before.
  const bool locator = RulesOf(p.config).distanceScoring;
  const Prompt pr =
      locator ? Prompt{"Enter station locator: ", 6, kNameFlags, "0123456789", help::kStationGrid}
              : Prompt{"Enter station grid: ", 4, kNameFlags, "0123456789", help::kStationGrid};
  const std::string offered =
      GetTrimmed(p.config.stationGrid) + (locator ? GetTrimmed(p.config.stationSubsquare) : "");
  std::string text = Ask(p, pr, offered, [locator](std::string& t, int16_t code) {
    return code == exitcode::kEnter && (locator ? LocatorTest(t) : GridTest(t));
  });
  const std::string grid = text.substr(0, 4);
  SetText(p.config.stationGrid, grid);
  if (locator) SetText(p.config.stationSubsquare, text.substr(4));
  WriteAt(p, 1, 39, grid);
  p.map.mapCorner = grid.substr(0, 2) + "00";
  p.form.lastGrid = grid;
}

void AskStationState(Program& p) {
  const Prompt pr{"Enter station state: ", 2, kStateFlags, " ", help::kStationState};
  // A Region 1 station has no state to give.
  const bool blankTaken = RulesOf(p.config).distanceScoring;
  std::string state =
      Ask(p, pr, GetTrimmed(p.config.stationState), [blankTaken](std::string& t, int16_t) {
        return (blankTaken && t.empty()) || StateCodeAccepted(t);
      });
  SetText(p.config.stationState, state);
  WriteAt(p, 1, 49, state);
}

void AskStationCall(Program& p) {
  const Prompt pr{"Enter station call: ", 10, kNameFlags, "0123456789/", help::kStationCall};
  std::string call = Ask(p, pr, GetTrimmed(p.config.stationCall), [](std::string& t, int16_t code) {
    if (code != exitcode::kEnter) return false;
    CheckCall(t);
    return !t.empty();
  });
  SetText(p.config.stationCall, call);
  WriteAt(p, 1, 59, call);
}

}  // namespace kelvor
