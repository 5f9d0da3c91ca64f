// The logging form's six fields on rows 19..21: where each stands, how it
// is edited and what it accepts. The logging screen enters contacts in
// them and the log browser corrects logged ones, by the same rules.
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/program.h"

namespace kelvor {

enum class FormField { kBand, kMode, kCall, kDate, kTime, kGrid };

struct FormFieldLook {
  int row, col, width;
  int blank;  // cells blanked before the edit (the shown value is wider)
  int16_t flags;
  const char* list;
  const char* helpKey;
};

const FormFieldLook& LookOf(FormField f);

// The stored value at the field's place (the band with its text).
void ShowFormField(Program& p, FormField f, const QsoRecord& q);
// The text a field's edit starts from.
std::string FormFieldText(FormField f, const QsoRecord& q);

enum class Taken {
  kYes,
  kRefused,  // the error beep and the field again
  kAgain,    // the field again without a word (a time too short to mean anything)
};
// Takes the text of an edit ended with Enter or Down into q by the field's
// rule (the mode, stepped by the space bar, is no text).
Taken TakeFormField(FormField f, std::string text, QsoRecord& q);

// Edits q in the six fields, band to grid, each showing q's value: Enter
// (or Down) takes a field and goes on, Up goes back, F1 gives its help,
// Esc leaves. True when the grid was taken, false after Esc.
bool EditContact(Program& p, QsoRecord& q);

// "CALL worked on DATE at TIME." and "Duplicate, press ENTER to
// continue." for the contact the log holds under a key, waiting for Enter.
void ShowDuplicateContact(Program& p, const QsoRecord& stored);

}  // namespace kelvor
