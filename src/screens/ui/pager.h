// The lists that borrow the panel (the log browser, the lookups, the
// schedule list): twelve lines a page from row 4, column 43, the last line
// of a page the first of the next, paged with PgUp and PgDn and, where the
// list has a highlight, moved through with Up and Down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/program.h"

namespace kelvor {

constexpr int kPageLines = 12;
// The characters of a line, columns 43..79.
constexpr size_t kPageWidth = 37;

// What a key does to the page shown.
struct PageMove {
  enum Kind {
    kNone,       // no paging key: the list's own (F1, Esc, ...)
    kNext,       // read the page that starts with the last line
    kPrevious,   // read the page that ends with the first line
    kHighlight,  // move the highlight to `line`
    kRefused,    // nothing there: the error beep
  };
  Kind kind = kNone;
  int line = 0;
};

// last: the page's last filled line; highlight: the highlighted line, -1
// for a list without one (PgUp and PgDn only page it then); earlier:
// whether the list has lines before the page's first.
PageMove PagingKey(int16_t code, int last, int highlight, bool earlier);

// The page's lines in Colour::kValue, blanks under them, and `end` (none
// when empty) on the line after a page that stops short.
void DrawPage(Program& p, const std::vector<std::string>& lines, const std::string& end);

// One line of the page again, highlighted (Colour::kValue exchanged) or
// plain.
void DrawPageLine(Program& p, int line, const std::string& text, bool highlighted);

}  // namespace kelvor
