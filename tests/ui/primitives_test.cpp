// Colours, sounds, the one-key question and windows.
#include <gtest/gtest.h>

#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/draw_box.h"
#include "screens/ui/screen_io.h"
#include "support/harness.h"

namespace kelvor {
namespace {

using test::Harness;

TEST(SetColour, PreviousElementAndExchange) {
  Harness h;
  Program& p = h.Make();
  LoadColourScheme(p, ColourScheme::kDefault);
  UseColour(p, Colour::kValue);
  UseColour(p, Colour::kKeyBar);
  UseColour(p, Colour::kPrevious);
  EXPECT_EQ(p.screen.colour.current, 2);
  UseColour(p, Colour::kPrevious);  // the previous element does not change
  EXPECT_EQ(p.screen.colour.current, 2);
  EXPECT_EQ(p.screen.colour.attr, 0x1A);  // light green on blue

  Colour e = Colour::kPromptValue;
  SetColour(p, e);
  EXPECT_EQ(e, Colour::kValue);  // handed back: what was current before
  SetColour(p, e);
  EXPECT_EQ(p.screen.colour.current, 2);

  UseColour(p, Exchanged(Colour::kValue));
  EXPECT_EQ(p.screen.colour.attr, 0xA1);  // blue on light green
}

// Each named element's attribute in the three schemes, written from the
// schemes' pairs (foreground on background): a name bound to another
// element's number shows here.
struct ElementCase {
  Colour element;
  uint8_t byScheme[3];  // default, monochrome, third
};
const ElementCase kElementCases[] = {
    {Colour::kLabel, {0x12, 0x07, 0x02}},        {Colour::kValue, {0x1A, 0x0F, 0x04}},
    {Colour::kPrompt, {0x0C, 0x07, 0x02}},       {Colour::kPromptValue, {0x0E, 0x0F, 0x04}},
    {Colour::kFrame, {0x1C, 0x07, 0x04}},        {Colour::kKeyBar, {0x6E, 0xF0, 0x20}},
    {Colour::kWindowBorder, {0x0E, 0x7F, 0x14}}, {Colour::kWindowText, {0x4E, 0x70, 0x20}},
};

TEST(SetColour, EachElementInEachScheme) {
  const ColourScheme schemes[3] = {ColourScheme::kDefault, ColourScheme::kMonochrome,
                                   ColourScheme::kThird};
  Harness h;
  Program& p = h.Make();
  for (int s = 0; s < 3; ++s) {
    LoadColourScheme(p, schemes[s]);
    for (const ElementCase& c : kElementCases) {
      SCOPED_TRACE(::testing::Message() << "scheme " << s << ", element " << int(c.element));
      const uint8_t attr = c.byScheme[s];
      UseColour(p, c.element);
      EXPECT_EQ(p.screen.colour.attr, attr);
      UseColour(p, Exchanged(c.element));
      EXPECT_EQ(p.screen.colour.attr, uint8_t(attr << 4 | attr >> 4));
    }
  }
}

TEST(Alert, ErrorBeepAndAlarm) {
  Harness h;
  Program& p = h.Make();
  Alert(p, Beep::kError);
  ASSERT_EQ(h.sim.speaker.tones.size(), 1u);
  EXPECT_EQ(h.sim.speaker.tones[0].hz, 1000);
  EXPECT_NEAR(h.sim.speaker.tones[0].seconds, 5 / 18.2, 1e-9);
  Alert(p, Beep::kScheduleAlarm);
  ASSERT_EQ(h.sim.speaker.tones.size(), 21u);
  for (size_t i = 1; i < 21; ++i) {
    EXPECT_EQ(h.sim.speaker.tones[i].hz, i % 2 ? 800 : 1000);
    EXPECT_NEAR(h.sim.speaker.tones[i].seconds, 1 / 18.2, 1e-9);
  }
  Alert(p, Beep::kTeamMessage);  // short, two tones unlike the others
  ASSERT_EQ(h.sim.speaker.tones.size(), 23u);
  EXPECT_EQ(h.sim.speaker.tones[21].hz, 1200);
  EXPECT_EQ(h.sim.speaker.tones[22].hz, 1500);
  EXPECT_NEAR(h.sim.speaker.tones[22].seconds, 1 / 18.2, 1e-9);
  Alert(p, Beep(9));  // any other kind is silent
  EXPECT_EQ(h.sim.speaker.tones.size(), 23u);
}

struct AskCase {
  const char* name;
  std::string defaultAnswer, keys;
  std::vector<Key> typed;
  int16_t answer;
};
void PrintTo(const AskCase& c, std::ostream* os) { *os << c.name; }

class AskKeyCases : public ::testing::TestWithParam<AskCase> {};

TEST_P(AskKeyCases, Answer) {
  const AskCase& c = GetParam();
  Harness h;
  Program& p = h.Make();
  for (Key k : c.typed) h.sim.keyboard.Type(k);
  int16_t answer = -1;
  AskKey(p, "line one", "Question? ", c.defaultAnswer, c.keys, answer);
  EXPECT_EQ(answer, c.answer);
  EXPECT_TRUE(h.sim.keyboard.Done());
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
  EXPECT_EQ(h.Row(25), std::string(80, ' '));
  EXPECT_EQ(h.Beeps(), 1);
}

const AskCase kAskCases[] = {
    {"enter_takes_default", "N", "YyNn", {Key::Char(13)}, 3},
    {"typed_y", "N", "YyNn", {Key::Char('y')}, 2},
    {"x_ignored_esc_waits", "N", "YyNn", {Key::Char('x'), Key::Char(27), Key::Char('Y')}, 1},
    // Deleting the default and pressing Enter is no answer: the question
    // comes back with the default.
    {"deleted_default", "N", "YyNn", {Key::Ext(83), Key::Char(13), Key::Char(13)}, 3},
    {"enter_only", "", "", {Key::Char('a'), Key::Char(13)}, 0},
    {"enter_is_an_answer", "", "Nn\r", {Key::Char(13)}, 3},
};

INSTANTIATE_TEST_SUITE_P(Table, AskKeyCases, ::testing::ValuesIn(kAskCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AskKey, DiscardsKeysTypedAhead) {
  Harness h;
  Program& p = h.Make();
  h.sim.keyboard.TypeAhead({Key::Char('y')});
  h.Then([] {});  // the typed-ahead key is waiting before the question
  h.Type("n");
  p.dev.keyboard->Wait(1);  // the key arrives while the program is busy
  int16_t answer = 0;
  AskKey(p, "", "Sure? ", "", "YyNn", answer);
  EXPECT_EQ(answer, 4);
}

TEST(DrawBox, FramesAndGivesBackExactly) {
  Harness h;
  Program& p = h.Make();
  LoadColourScheme(p, ColourScheme::kDefault);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) p.screen.cells.Put(r, c, uint8_t('a' + (r + c) % 26), uint8_t(r));
  const std::string before = h.Snapshot();

  std::vector<std::string> lines{"Title", "body one"};
  DrawBox(p, 10, 9, 1, 60, lines);
  EXPECT_EQ(h.Text(10, 9, 9), "\xc9 Title \xcd");
  EXPECT_EQ(h.Text(10, 72, 1), "\xbb");
  EXPECT_EQ(h.Text(11, 9, 12), "\xba body one  ");
  EXPECT_EQ(h.Text(11, 71, 2), " \xba");
  EXPECT_EQ(h.Text(12, 9, 2), "\xc8\xcd");
  EXPECT_EQ(h.Attr(11, 9), 0x0E);   // border: element 7
  EXPECT_EQ(h.Attr(11, 11), 0x4E);  // text: element 8
  CloseBox(p, 10, 9, lines);
  EXPECT_EQ(h.Snapshot(), before);

  std::vector<std::string> empty{"T"};
  DrawBox(p, 5, 9, 0, 60, empty);
  EXPECT_EQ(empty.size(), 2u);  // only the two border rows are kept
  EXPECT_EQ(h.Text(6, 9, 1), "\xc8");
  CloseBox(p, 5, 9, empty);
  EXPECT_EQ(h.Snapshot(), before);
}

TEST(Cells, WrapAtTheRowEndAndStopAtTheScreenEnd) {
  Harness h;
  Program& p = h.Make();
  PutCells(p, 1, 80, std::string("A\x07" "B\x07", 4));
  EXPECT_EQ(h.Text(1, 80, 1), "A");
  EXPECT_EQ(h.Text(2, 1, 1), "B");
  PutCells(p, 25, 80, std::string("C\x07" "D\x07", 4));  // D falls off the screen
  EXPECT_EQ(h.Text(25, 80, 1), "C");
  PutCells(p, 3, 1, "Z");  // shorter than one cell: nothing
  EXPECT_EQ(h.Text(3, 1, 1), " ");
  std::string cells(4, '\0');
  GetCells(p, 1, 80, cells);
  EXPECT_EQ(cells, std::string("A\x07" "B\x07", 4));
}

}  // namespace
}  // namespace kelvor
