// The one-line prompt on row 25 with a field after it, as the setup and
// the logging screen's small commands ask for a value.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {
class Program;

// Writes prompt at row 25, column 1 over a blank row in Colour::kPrompt
// and edits a field of width right after it in Colour::kPromptValue; text and
// code are the field editor's.
void PromptField(Program& p, const std::string& prompt, int16_t width, const std::string& initial,
                 int16_t flags, const std::string& list, std::string& text, int16_t& code);

// Row 25 blank in Colour::kPrompt again, once the value is taken.
void ClearPromptRow(Program& p);
}  // namespace kelvor
