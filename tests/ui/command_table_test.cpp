// The check every command table passes when it is compiled, held against
// tables that break it.
#include "screens/ui/command_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/ui/edit_field.h"

namespace kelvor {
namespace {

using exitcode::kAltF1;
using exitcode::kCtrlF1;
using exitcode::kF1;

TEST(CommandTable, KeysFitOnlyTheirBars) {
  constexpr CellText kDescription = CellText::kMessageDescription;
  struct Case {
    const char* what;
    std::vector<CommandKey> keys;
    bool fit;
  } cases[] = {
      {"a bar's keys", {{kF1, "Help", ""}, {exitcode::kF10, "Exit", "X"}}, true},
      {"a label of six", {{exitcode::kF6, "QSOs/C", "X"}}, true},
      {"descriptions without labels", {{kF1, "", "X", kDescription}}, true},
      {"a key twice", {{exitcode::kF2, "Edit", "X"}, {exitcode::kF2, "Del", "X"}}, false},
      {"a label of seven", {{exitcode::kF2, "Edit123", "X"}}, false},
      {"a description over a label", {{kF1, "Help", "X", kDescription}}, false},
      {"a key with Alt on the bar of keys alone", {{exitcode::kAltF2, "Grid", "X"}}, false},
      {"no topic for F2", {{exitcode::kF2, "Edit", ""}}, false},
      {"no key", {{exitcode::kEsc, "Esc", "X"}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysFit(c.keys, {kF1}), c.fit) << c.what;

  // With Ctrl and Alt bars beside it; Shift has none.
  const std::vector<CommandKey> shifted = {
      {kF1, "Help", ""}, {kAltF1, "Help", ""}, {exitcode::CtrlF(10), "", "X", kDescription}};
  EXPECT_TRUE(KeysFit(shifted, {kF1, kCtrlF1, kAltF1}));
  EXPECT_FALSE(KeysFit(shifted, {kF1, kAltF1})) << "Ctrl-F10 without the Ctrl bar";
  EXPECT_FALSE(
      KeysFit(std::vector<CommandKey>{{exitcode::ShiftF(1), "Help", "X"}}, {kF1, kCtrlF1, kAltF1}));
}

}  // namespace
}  // namespace kelvor
