// The three-line editor of the stored messages in the work area.
#include "contest/core/program.h"
#include "screens/morse/key_messages.h"
#include "screens/morse/morse.h"
#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/command_table.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
constexpr int16_t kColumn = 42;
constexpr int16_t kDescRow = 22;
constexpr int16_t kDescColumn = 62;
const std::string kLineList = "1234567890.,?/-!@#$=:";
const std::string kLastLineList = "1234567890.,?/-!@#$=";  // no placeholders
// The clock runs; function keys and, from the second line on, Up end a
// line. The key choice and the description take the arrows too.
constexpr int16_t kLineFlags =
    field::kIdle | field::kFunctionKeys | field::kUpper | field::kLetters | field::kInList;
constexpr int16_t kKeyFlags = field::kIdle | field::kFunctionKeys | field::kNavigation;

enum class Step { kLine1, kLine2, kLine3, kDescription, kStore, kLeave };

// The choice of a slot: each function key picks its own, labelled with the
// slot's description.
constexpr auto kSlotCommands =
    MessageRows(exitcode::kF1, help::kMessageDescription, exitcode::FunctionKeyNumber);
constexpr KeyBar kSlotBar = BarOf<kSlotCommands>(bar::kMessages);

struct Editor {
  Program& p;
  int16_t& changed;
  std::string lines[3];
  std::string desc;
  int16_t pending = 0;  // field flags the next line edit gets (after a wrap)

  void Show() {
    UseColour(p, Colour::kValue);
    for (int i = 0; i < 3; ++i) {
      std::string shown = lines[i];
      shown.resize(kEditorLineWidth, ' ');
      WriteAt(p, 19 + i, kColumn, shown);
    }
    std::string shown = desc;
    shown.resize(kDescriptionWidth, ' ');
    WriteAt(p, kDescRow, kDescColumn, shown);
  }

  // Waits for the function key that picks a slot: 1..10, or 0 for Esc.
  int PickSlot(const std::string& prompt) {
    for (;;) {
      ShowKeyBar(p, kSlotBar);
      UseColour(p, Colour::kPrompt);
      WriteAt(p, 25, 1, prompt);
      std::string none;
      int16_t code = 0;
      EditField(p, 1, 1, 0, "", none, kKeyFlags, "", code);
      Blank(p, 25, 1, 80);
      if (code == exitcode::kEsc) return 0;
      if (const auto* slot = FindCommand(kSlotCommands, code)) return slot->run(code);
      Alert(p, Beep::kError);
    }
  }

  // F2 in any field. True when a message was loaded.
  bool Load() {
    int k = PickSlot("Push the Function Key you want to edit. ");
    if (k == 0) return false;
    desc = TrimRight(SlotDescription(p.config, k));
    SplitMessage(SlotText(p.config, k), lines[0], lines[1], lines[2]);
    pending = 0;
    return true;
  }

  // The store question and the choice of key. True when stored.
  bool Store() {
    UseColour(p, Colour::kPrompt);
    int16_t answer = 0;
    AskKey(p, "", "Store function key (" + kEnterSymbol + " ENTER or N)? ", "", "Nn\r", answer);
    if (answer != 3) return false;
    for (;;) {
      int k = PickSlot("Push the Function Key where you want the text stored. ");
      if (k == 0) return false;
      if (!SlotEmpty(p.config, k)) {
        UseColour(p, Colour::kPrompt);
        AskKey(p, "", "Key not blank, do you want to overwrite (Y or N)? ", "", "NnYy", answer);
        if (answer <= 2) continue;
      }
      StoreSlot(p.config, k, ComposeSlot(desc, lines[0], lines[1], lines[2]));
      changed = 1;
      for (std::string& l : lines) l.clear();
      desc.clear();
      pending = 0;
      return true;
    }
  }

  // Edits line i (0..2). Returns the next step.
  Step EditLine(int i) {
    int16_t flags = i == 0 ? kLineFlags : int16_t(kLineFlags | field::kNavigation | pending);
    if (i == 0 && lines[0].empty() && lines[1].empty()) flags |= field::kEndWhenFull;
    if (i == 1 && lines[2].empty() && (pending != 0 || lines[1].empty()))
      flags |= field::kEndWhenFull;
    pending = 0;
    std::string text;
    int16_t code = 0;
    EditField(p, int16_t(19 + i), kColumn, kEditorLineWidth, lines[i], text, flags,
              i == 2 ? kLastLineList : kLineList, code);
    const Step here = Step(int(Step::kLine1) + i);
    const bool canWrap = i < 2;
    if (code == exitcode::kEnter || (code == exitcode::kFull && canWrap)) {
      lines[i] = text;
      if (code == exitcode::kFull && WrapLine(lines[i], lines[i + 1])) {
        pending = field::kAppend;
      }
      return Step(int(here) + 1);
    }
    if (const auto* command = FindCommand(kCommands, code))
      return (this->*command->run)(here, i == 1 ? help::kMessageLine2 : help::kMessageLines);
    switch (code) {
      case exitcode::kEsc:
        return Step::kLeave;
      case exitcode::kUp:
        if (i > 0) return Step(int(here) - 1);
        break;
      default:
        break;
    }
    Alert(p, Beep::kError);
    return here;
  }

  Step EditDescription() {
    std::string text;
    int16_t code = 0;
    EditField(p, kDescRow, kDescColumn, kDescriptionWidth, TrimRight(desc), text, kKeyFlags, "",
              code);
    if (const auto* command = FindCommand(kCommands, code))
      return (this->*command->run)(Step::kDescription, help::kMessageDescription);
    switch (code) {
      case exitcode::kEnter:
        desc = text;
        return Step::kStore;
      case exitcode::kEsc:
        return Step::kLeave;
      case exitcode::kUp:
        return Step::kLine3;
      default:
        Alert(p, Beep::kError);
        return Step::kDescription;
    }
  }

  // The commands of a line or the description (`here`), whose own topic F1
  // shows.
  Step ShowFieldHelp(Step here, const char* topic) {
    ShowHelp(p, topic);
    return here;
  }
  Step LoadMessage(Step here, const char*) { return Load() ? Step::kLine1 : here; }

  static constexpr auto kCommands =
      std::to_array<Command<Step (Editor::*)(Step here, const char* topic)>>({
          {{exitcode::kF1, "Help", ""}, &Editor::ShowFieldHelp},
          {{exitcode::kF2, "Edit", help::kMessageLines}, &Editor::LoadMessage},
      });
  static constexpr KeyBar kBar = BarOf<kCommands>(bar::kEditor);
};
}  // namespace

const KeyBar& MessageEditorKeyBar() { return Editor::kBar; }
const KeyBar& MessageChoiceKeyBar() { return kSlotBar; }

void EditKeyMessages(Program& p, int16_t& changed) {
  changed = 0;
  Editor e{p, changed, {}, {}};
  ShowKeyBar(p, Editor::kBar);
  UseColour(p, Colour::kLabel);
  WriteAt(p, kDescRow, kColumn, "Function Key desc:" + std::string(20, ' '));
  Step step = Step::kLine1;
  e.Show();
  while (step != Step::kLeave) {
    ShowKeyBar(p, Editor::kBar);
    UseColour(p, Colour::kValue);
    switch (step) {
      case Step::kLine1:
      case Step::kLine2:
      case Step::kLine3:
        step = e.EditLine(int(step) - int(Step::kLine1));
        break;
      case Step::kDescription:
        step = e.EditDescription();
        break;
      case Step::kStore:
        if (!e.Store()) UseColour(p, Colour::kValue);
        step = Step::kLine1;
        break;
      case Step::kLeave:
        break;
    }
    // The field editor blanks a field it leaves: show every text as kept.
    if (step != Step::kLeave) e.Show();
  }
  UseColour(p, Colour::kLabel);
  for (int row = 19; row <= 22; ++row) Blank(p, row, kColumn, kEditorLineWidth);
}

}  // namespace kelvor
