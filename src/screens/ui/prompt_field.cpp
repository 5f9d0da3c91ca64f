/*
 * Lays out a prompt and its field on row 25 and leaves the typing to the field editor; clearing
 * the row afterwards is a separate call.
 */
#include "screens/ui/prompt_field.h"

#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

void PromptField(Program& p, const std::string& prompt, int16_t width, const std::string& initial,
                 int16_t flags, const std::string& list, std::string& text, int16_t& code) {
  UseColour(p, Colour::kPrompt);
  Blank(p, 25, 1, 80);
  WriteAt(p, 25, 1, prompt);
  UseColour(p, Colour::kPromptValue);
  // The prompt's length sets the field's column: 10 characters put it at column 11.
  EditField(p, 25, int16_t(prompt.size() + 1), width, initial, text, flags, list, code);
}

void ClearPromptRow(Program& p) {
  SetCursor(p, 25, 1);
  UseColour(p, Colour::kPrompt);
  Blank(p, 25, 1, 80);
}

}  // namespace kelvor
