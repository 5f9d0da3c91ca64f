/*
 * Decides what a key does to a twelve-line list page and draws that page in the panel. PagingKey
 * touches neither screen nor data: it returns a PageMove, and the list's owner reads the page or
 * moves the highlight, then redraws through DrawPage or DrawPageLine.
 */
#include "screens/ui/pager.h"

#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {
constexpr int kTopRow = 4;
constexpr int kColumn = 43;
constexpr int kWidth = int(kPageWidth);  // inside the frame
constexpr int kLastLine = kPageLines - 1;

PageMove Move(PageMove::Kind kind, int line = 0) { return {kind, line}; }
}  // namespace

PageMove PagingKey(int16_t code, int last, int highlight, bool earlier) {
  // Twelve lines give last = 11, the only sign here that more may follow; a shorter page is taken
  // as the end of the list.
  const bool full = last == kLastLine;
  if (highlight < 0) {
    if (code == exitcode::kPgDn) return Move(full ? PageMove::kNext : PageMove::kRefused);
    if (code == exitcode::kPgUp) return Move(earlier ? PageMove::kPrevious : PageMove::kRefused);
    return Move(PageMove::kNone);
  }
  switch (code) {
    case exitcode::kDown:
      if (highlight == kLastLine) return Move(PageMove::kNext);
      if (highlight + 1 > last) return Move(PageMove::kRefused);
      return Move(PageMove::kHighlight, highlight + 1);
    case exitcode::kUp:
      if (highlight == 0) return Move(earlier ? PageMove::kPrevious : PageMove::kRefused);
      return Move(PageMove::kHighlight, highlight - 1);
    case exitcode::kPgDn:
      if (full) return Move(PageMove::kNext);
      // On a short page PgDn first goes to the last filled line, and is refused only once the
      // highlight is there.
      if (highlight != last) return Move(PageMove::kHighlight, last);
      return Move(PageMove::kRefused);
    case exitcode::kPgUp:
      if (earlier) return Move(PageMove::kPrevious);
      if (highlight != 0) return Move(PageMove::kHighlight, 0);
      return Move(PageMove::kRefused);
    default:
      return Move(PageMove::kNone);
  }
}

void DrawPage(Program& p, const std::vector<std::string>& lines, const std::string& end) {
  UseColour(p, Colour::kValue);
  // Unused rows are blanked to remove a longer page's text, but a given line is written as it is,
  // so one under 37 characters leaves old text behind it.
  for (int line = 0; line < kPageLines; ++line)
    WriteAt(p, kTopRow + line, kColumn,
            size_t(line) < lines.size() ? lines[size_t(line)] : std::string(kWidth, ' '));
  // A full page has no free row for the end text, which would land on row 16.
  if (lines.size() < size_t(kPageLines) && !end.empty())
    WriteAt(p, kTopRow + int(lines.size()), kColumn, end);
}

void DrawPageLine(Program& p, int line, const std::string& text, bool highlighted) {
  UseColour(p, highlighted ? Exchanged(Colour::kValue) : Colour::kValue);
  WriteAt(p, kTopRow + line, kColumn, text);
}

}  // namespace kelvor
