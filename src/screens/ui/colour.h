// Colours are chosen by element, named for what it colours on screen,
// through the colour scheme chosen at start-up; no routine names a colour.
#pragma once
#include <cstdint>

#include "contest/core/program.h"

namespace kelvor {

enum class ColourScheme { kDefault, kMonochrome, kThird };

// The numbers are the elements' places in a scheme's table.
enum class Colour : int16_t {
  kPrevious = 0,      // the element selected before the current one
  kLabel = 1,         // labels and headings in the panels; a panel blanked
  kValue = 2,         // the fields, values in the panels, list lines; the cleared screen
  kPrompt = 3,        // prompts, questions and messages on rows 24 and 25; row 1's labels
  kPromptValue = 4,   // what is typed at a prompt; row 1's clock and station; the backup's count
  kFrame = 5,         // the logging screen's double-line frame
  kKeyBar = 6,        // the function-key bar on row 24
  kWindowBorder = 7,  // a pop-up window's border
  kWindowText = 8,    // the text inside a pop-up window
};

// The element with foreground and background exchanged: a highlighted line.
constexpr Colour Exchanged(Colour e) { return Colour(-int16_t(e)); }

void LoadColourScheme(Program& p, ColourScheme scheme);
// Selects element e (kPrevious: the previous element again) and hands the
// previous element back in e, so that a second call with e restores it.
void SetColour(Program& p, Colour& e);
// SetColour for a constant element when the previous one is not wanted.
void UseColour(Program& p, Colour e);
// The element selected now (kPrevious before the first selection).
Colour CurrentColour(const Program& p);
// The terminal's plain text, outside the schemes (what a shell expects).
void UsePlainText(Program& p);

// The colour state as it is now, given back when this goes: for a routine
// that writes elsewhere on the screen (a message, the header, a window, the
// counts) while a field is being edited in its own colour.
class KeptColour {
 public:
  explicit KeptColour(Program& p) : p_(p), kept_(p.screen.colour) {}
  ~KeptColour() { p_.screen.colour = kept_; }
  KeptColour(const KeptColour&) = delete;
  KeptColour& operator=(const KeptColour&) = delete;

 private:
  Program& p_;
  const ColourState kept_;
};
}  // namespace kelvor
