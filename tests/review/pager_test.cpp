// What a key does to a page of the panel's lists, with a highlight (the
// log browser, the schedule list) and without one (the lookups).
#include "screens/ui/pager.h"

#include <gtest/gtest.h>

#include "screens/ui/edit_field.h"

namespace kelvor {
namespace {

TEST(Pager, KeysMoveTheHighlightOrTurnThePage) {
  using K = PageMove::Kind;
  constexpr int kFull = kPageLines - 1, kNone = -1;
  struct Case {
    const char* what;
    int16_t code;
    int last, highlight;
    bool earlier;
    K kind;
    int line;  // for kHighlight
  };
  const Case cases[] = {
      {"Down moves on", exitcode::kDown, kFull, 3, false, K::kHighlight, 4},
      {"Down on the last line of a full page: the next", exitcode::kDown, kFull, kFull, false,
       K::kNext, 0},
      {"Down on the last line of a short page", exitcode::kDown, 5, 5, true, K::kRefused, 0},
      {"Up moves back", exitcode::kUp, kFull, 3, false, K::kHighlight, 2},
      {"Up on line 0 with lines before: the previous", exitcode::kUp, kFull, 0, true, K::kPrevious,
       0},
      {"Up on line 0 of the first page", exitcode::kUp, kFull, 0, false, K::kRefused, 0},
      {"PgDn on a full page: the next", exitcode::kPgDn, kFull, 2, false, K::kNext, 0},
      {"PgDn on a short page: its last line", exitcode::kPgDn, 5, 2, false, K::kHighlight, 5},
      {"PgDn on the last line of a short page", exitcode::kPgDn, 5, 5, false, K::kRefused, 0},
      {"PgUp with lines before: the previous", exitcode::kPgUp, kFull, 4, true, K::kPrevious, 0},
      {"PgUp on the first page: line 0", exitcode::kPgUp, kFull, 4, false, K::kHighlight, 0},
      {"PgUp on line 0 of the first page", exitcode::kPgUp, kFull, 0, false, K::kRefused, 0},
      {"F1 is the list's own", exitcode::kF1, kFull, 4, true, K::kNone, 0},
      {"without a highlight: PgDn on a full page", exitcode::kPgDn, kFull, kNone, false, K::kNext,
       0},
      {"without a highlight: PgDn on a short page", exitcode::kPgDn, 5, kNone, false, K::kRefused,
       0},
      {"without a highlight: PgUp with lines before", exitcode::kPgUp, kFull, kNone, true,
       K::kPrevious, 0},
      {"without a highlight: PgUp on the first page", exitcode::kPgUp, kFull, kNone, false,
       K::kRefused, 0},
      {"without a highlight: Down is the list's own", exitcode::kDown, kFull, kNone, true, K::kNone,
       0},
      {"without a highlight: Up is the list's own", exitcode::kUp, kFull, kNone, true, K::kNone, 0},
  };
  for (const Case& c : cases) {
    const PageMove m = PagingKey(c.code, c.last, c.highlight, c.earlier);
    EXPECT_EQ(m.kind, c.kind) << c.what;
    if (c.kind == K::kHighlight) {
      EXPECT_EQ(m.line, c.line) << c.what;
    }
  }
}

}  // namespace
}  // namespace kelvor
