// Alt-F8: operators change at a workstation every few hours; each contact
// keeps the call of the one signed in when it is logged.
#include "app/commands.h"
#include "contest/core/calendar.h"
#include "contest/core/config_file.h"
#include "contest/core/contact_details.h"
#include "screens/review/log_review.h"
#include "screens/review/main_screen.h"
#include "screens/ui/alert.h"
#include "screens/ui/command_table.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/prompt_field.h"

namespace kelvor {

namespace {

// As the call field: upper case, letters, digits and "/".
constexpr int16_t kCallFlags =
    field::kFunctionKeys | field::kUpper | field::kLetters | field::kInList;

using PromptCommand = Command<void (*)(Program& p, const std::string& typed)>;

void Help(Program& p, const std::string&) { ShowHelp(p, help::kOperator); }

// The contacts of the call typed, else of the operator signed in.
void ListContacts(Program& p, const std::string& typed) {
  const std::optional<std::string> call = OperatorCallOf(typed);
  const std::string who = call && !call->empty() ? *call : SignedInOperator(p.config);
  if (who.empty()) {
    Alert(p, Beep::kError);
    return;
  }
  FindByOperator(p, who);
}

constexpr auto kCommands = std::to_array<PromptCommand>({
    {{exitcode::kF1, "Help", help::kOperator}, Help},
    {{exitcode::kF6, "QSOs", help::kOperator}, ListContacts},
});
constexpr KeyBar kBar = BarOf<kCommands>(bar::kOperator);

}  // namespace

const KeyBar& OperatorKeyBar() { return kBar; }

void SignInOperator(Program& p, int16_t& code) {
  std::string typed = SignedInOperator(p.config);
  for (;;) {
    ShowKeyBar(p, kBar);
    const std::string offered = typed;
    PromptField(p, "Enter operator call: ", 10, offered, kCallFlags, "0123456789/", typed, code);
    if (code == exitcode::kEsc) break;
    if (const PromptCommand* command = FindCommand(kCommands, code)) {
      command->run(p, typed);
      continue;
    }
    const std::optional<std::string> call = OperatorCallOf(typed);
    if (code != exitcode::kEnter || !call) {
      Alert(p, Beep::kError);
      continue;
    }
    SetText(p.config.operatorCall, *call);
    SaveWorkstationSettings(p);
    ShowOperator(p);
    break;
  }
  code = 0;  // the entry goes on where it was
  ClearPromptRow(p);
  ShowKeyBar(p, bar::kLogging);
}

}  // namespace kelvor
