// Turns the 80 x 25 cell buffer into terminal output: only the cells that
// differ from what the terminal shows are sent, with short cursor moves and
// only the colour changes needed. Pure: cells in, bytes out, so it can be
// tested and measured without a terminal.
#pragma once
#include <array>
#include <string>

#include "base/platform/text_screen.h"

namespace kelvor {

// What the terminal can do, as far as the renderer cares.
struct RenderStyle {
  bool colour = true;            // false: bold and reverse video only
  bool brightBackground = true;  // false: backgrounds 8..15 shown as 0..7
  bool linuxConsole = false;     // console cursor shapes and intensity
  bool eraseFillsBackground = false;  // ECH fills with the current background
};

class ScreenRenderer {
 public:
  explicit ScreenRenderer(RenderStyle style) : style_(style) {}

  // Forgets what the terminal shows: the next Render clears the terminal
  // and draws every cell, the cursor and its shape again.
  void Invalidate() { valid_ = false; }

  // Appends the bytes that make the terminal show `screen`.
  void Render(const TextScreen& screen, std::string& out);

  const RenderStyle& style() const { return style_; }

 private:
  // How an attribute shows: foreground and background as ANSI colour
  // numbers 0..15 (on a monochrome terminal: bold 0/1, reverse 0/1).
  struct Look {
    int fg = 0, bg = 0;
    bool operator==(const Look&) const = default;
  };
  Look LookOf(uint8_t attr) const;
  bool SameLook(Cell a, Cell b) const;
  void Clear(std::string& out);
  void MoveTo(int row, int col, const TextScreen& screen, std::string& out);
  int BlankRun(const TextScreen& screen, int row, int col) const;
  void SetPen(uint8_t attr, bool blankOnly, std::string& out);
  void DrawCursor(const TextScreen& screen, std::string& out);

  RenderStyle style_;
  bool valid_ = false;
  std::array<std::array<Cell, kCols>, kRows> shown_{};
  // Where the terminal's cursor stands (1-based); 0 when not known.
  int row_ = 0, col_ = 0;
  // The colours the terminal writes with now.
  Look pen_;
  bool penKnown_ = false;
  // The cursor as the terminal shows it: shape 0 underline, 1 block;
  // visible 0 or 1; -1 when not known.
  int shape_ = -1, visible_ = -1;
};

}  // namespace kelvor
