#include "screens/ui/edit_field.h"

#include <gtest/gtest.h>

#include "screens/ui/colour.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/screen_io.h"
#include "support/harness.h"

namespace kelvor {
namespace {

using test::Harness;

struct FieldCase {
  const char* name;
  std::string initial;
  int16_t width;
  int16_t flags;
  std::string list;
  std::vector<Key> keys;
  std::string result;
  int16_t code;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

Key C(char c) { return Key::Char(uint8_t(c)); }
Key X(uint8_t scan) { return Key::Ext(scan); }

class EditFieldCases : public ::testing::TestWithParam<FieldCase> {};

TEST_P(EditFieldCases, ResultAndExitCode) {
  const FieldCase& c = GetParam();
  Harness h;
  Program& p = h.Make();
  for (Key k : c.keys) h.sim.keyboard.Type(k);
  std::string result;
  int16_t code = -1;
  EditField(p, 25, 10, c.width, c.initial, result, c.flags, c.list, code);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(code, c.code);
  EXPECT_TRUE(h.sim.keyboard.Done());
  if (c.width > 0) {
    EXPECT_EQ(h.Text(25, 10, c.width), std::string(size_t(c.width), ' '));
  }
}

const FieldCase kCases[] = {
    {"cut_to_width", "ABCDEFGHIJ", 8, 0x445, "", {C('\r')}, "ABCDEFGH", 0},
    {"first_key_replaces", "FN20", 4, 0x445, "0123456789", {C('E'), C('\r')}, "E", 0},
    {"home_cancels_replace", "FN20", 4, 0x445, "0123456789", {X(scan::Home), C('E'), C('\r')},
     "EN20", 0},
    {"append_flag_full_field", "FN20", 4, 0x1445, "0123456789", {C('E'), C('\r')}, "FN20", 0},
    {"insert_on_full_field", "ABCD", 4, 0x445, "",
     {X(scan::Home), X(scan::Right), X(scan::Ins), C('X'), C('\r')}, "AXBC", 0},
    {"enter_on_empty_answer", "", 1, 0x2140, "Nn\r", {C('\r')}, "", 0},
    {"typed_answer_fills", "", 1, 0x2140, "Nn\r", {C('N')}, "N", 1},
    {"enter_ignored_empty_band", "", 1, 0x0E41, "ABCD9EFGHIJKL", {C('\r'), C('b'), C('\r')}, "B",
     0},
    {"key_wait_left", "", 0, 0x0E00, "", {C('x'), X(scan::Left)}, "", 5},
    {"key_wait_pgdn", "", 0, 0x0E00, "", {X(scan::PgDn)}, "", 8},
    {"key_wait_alt_f10", "", 0, 0x0E00, "", {AltFKey(10)}, "", 50},
    {"left_moves_then_up", "12", 4, 0x0E40, "0123456789",
     {X(scan::End), X(scan::Left), C('9'), X(scan::Up)}, "19", 3},
    {"esc_keeps_value", "", 4, 0x445, "", {C('A'), C('B'), C(27)}, "AB", 2},
    {"backspace_and_del", "ABCD", 4, 0x445, "",
     {X(scan::End), C(8), X(scan::Home), X(scan::Del), C('\r')}, "BC", 0},
    {"ctrl_end_cuts", "ABCD", 4, 0x445, "", {X(scan::Right), X(scan::CtrlEnd), C('\r')}, "A", 0},
    {"f_keys_only_with_flag", "", 2, 0x0040, "0123456789", {FKey(3), C('\r')}, "", 0},
    {"shift_ctrl_f_codes", "", 2, 0x0440, "0123456789", {CtrlFKey(2)}, "", 32},
    {"rejected_char_ignored", "", 3, 0x0440, "0123456789", {C('a'), C('5'), C('\r')}, "5", 0},
    {"upper_case_flag", "", 3, 0x0445, "", {C('f'), C('n'), C('\r')}, "FN", 0},
    {"not_in_list_rule", "", 2, 0x0485, " ", {C('!'), C('u'), C('\r')}, "!U", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, EditFieldCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditField, ShowsValueWithUnderscoresWhileEditing) {
  Harness h;
  Program& p = h.Make();
  h.Type("E");
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 10, 4), "E___");
    EXPECT_EQ(p.screen.cells.cursor.col, 11);
    EXPECT_TRUE(p.screen.cells.cursor.visible);
  });
  h.Enter();
  std::string r;
  int16_t code;
  EditField(p, 25, 10, 4, "FN20", r, 0x445, "0123456789", code);
}

TEST(EditField, CursorShapeFollowsInsertMode) {
  Harness h;
  Program& p = h.Make();
  h.Then([&] { EXPECT_FALSE(p.screen.cells.cursor.block); });
  h.Key(Key::Ext(scan::Ins));
  h.Then([&] { EXPECT_TRUE(p.screen.cells.cursor.block); });
  h.Enter();
  std::string r;
  int16_t code;
  EditField(p, 25, 10, 4, "", r, 0x445, "", code);
  EXPECT_FALSE(p.screen.cells.cursor.visible);
}

TEST(EditField, KeyBarFollowsAltUnlessTold) {
  Harness h;
  Program& p = h.Make();
  ShowKeyBar(p, bar::kLogging);
  h.sim.keyboard.Press({false, true});
  h.Then([&] { EXPECT_EQ(h.Text(24, 1, 8), "1Help   "); EXPECT_EQ(h.Text(24, 9, 8), "2Grid   "); });
  h.sim.keyboard.Press({false, false});
  h.Then([&] { EXPECT_EQ(h.Text(24, 9, 8), "2Edit   "); });
  h.sim.keyboard.Press({false, true});
  h.Enter();
  std::string r;
  int16_t code;
  EditField(p, 25, 10, 4, "", r, 0x445, "", code);

  // With 0x2000 the bar is left alone.
  h.sim.keyboard.Press({false, false});
  h.Then([&] { EXPECT_EQ(h.Text(24, 9, 8), "2Grid   "); });
  h.Enter();
  EditField(p, 25, 10, 4, "", r, 0x2445, "", code);
}

TEST(EditField, TheWatchHearsEachChangeOnceTheKeysTypedAheadAreTaken) {
  Harness h;
  Program& p = h.Make();
  LoadColourScheme(p, ColourScheme::kDefault);
  UseColour(p, Colour::kPrompt);
  const uint8_t drawnAttr = p.screen.colour.attr;
  UseColour(p, Colour::kValue);
  const uint8_t fieldAttr = p.screen.colour.attr;
  ASSERT_NE(drawnAttr, fieldAttr);
  h.Type("W1");
  h.Key(X(scan::Left));  // moves, changes nothing
  h.Key(X(scan::End));
  h.sim.keyboard.TypeAhead({C('A'), C('W'), C('X')});
  h.Key(C(8));  // backspace
  h.Enter();
  std::vector<std::string> told;
  const FieldWatch watch = [&](const std::string& text) {
    told.push_back(text);
    UseColour(p, Colour::kPrompt);  // what a watch draws elsewhere
    WriteAt(p, 3, 42, "list for " + text);
  };
  std::string r;
  int16_t code = -1;
  EditField(p, 20, 8, 10, "", r, 0x445, "/0123456789", code, watch);
  EXPECT_EQ(r, "W1AW");
  EXPECT_EQ(told, (std::vector<std::string>{"W", "W1", "W1AWX", "W1AW"}));
  EXPECT_EQ(h.Text(3, 42, 13), "list for W1AW");
  // What the field wrote after the watch drew is in the field's colour.
  EXPECT_EQ(h.Attr(20, 11), fieldAttr);
  EXPECT_EQ(p.screen.colour.attr, fieldAttr);
}

}  // namespace
}  // namespace kelvor
