// The renderer: what a terminal shows after its bytes equals the cell
// buffer, edits send few bytes, PC colours land on the right ANSI colours,
// and every code page 437 byte becomes its glyph.
#include "base/platform/real/screen_renderer.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>

#include "base/platform/real/cp437.h"
#include "platform/virtual_terminal.h"

namespace kelvor {
namespace {

using test::VirtualTerminal;

constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

bool Blank(uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// Compares what the model terminal shows with the buffer, as seen by eye:
// a blank shows only its background.
::testing::AssertionResult Shows(const VirtualTerminal& vt, const TextScreen& s,
                                 const RenderStyle& style) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      Cell want = s.At(r, c);
      const test::VtCell& got = vt.At(r, c);
      int fg = want.attr & 15, bg = want.attr >> 4;
      bool ok;
      if (!style.colour) {
        bool reverse = (bg & 7) != 0;
        ok = got.reverse == reverse && got.fg == -1 && got.bg == -1;
        if (!Blank(want.ch)) ok = ok && got.bold == ((fg & 8) != 0);
      } else {
        int wantBg = kAnsiOfPc[bg];
        if (!style.brightBackground) wantBg &= 7;
        ok = got.bg == wantBg && !got.reverse;
        if (!Blank(want.ch)) {
          if (style.linuxConsole) {
            ok = ok && got.fg == (kAnsiOfPc[fg] & 7) && got.bold == (kAnsiOfPc[fg] >= 8);
          } else {
            ok = ok && got.fg == kAnsiOfPc[fg] && !got.bold;
          }
        }
      }
      char32_t wantCh = Blank(want.ch) ? U' ' : Cp437ToUnicode(want.ch);
      char32_t gotCh = got.ch == U'\u00a0' ? U' ' : got.ch;
      if (!ok || gotCh != wantCh) {
        return ::testing::AssertionFailure()
               << "cell " << r << "," << c << ": want ch " << int(want.ch) << " attr "
               << int(want.attr) << ", terminal has U+" << std::hex << int(got.ch) << std::dec
               << " fg " << got.fg << " bg " << got.bg << " bold " << got.bold << " reverse "
               << got.reverse;
      }
    }
  }
  if (s.cursor.visible != vt.cursorVisible) return ::testing::AssertionFailure() << "cursor visibility";
  if (s.cursor.visible) {
    if (vt.cursorRow != s.cursor.row || vt.cursorCol != s.cursor.col)
      return ::testing::AssertionFailure()
             << "cursor at " << vt.cursorRow << "," << vt.cursorCol << ", want " << s.cursor.row
             << "," << s.cursor.col;
    bool block = style.linuxConsole ? vt.consoleCursor == 6 : vt.cursorShape == 2;
    bool underline = style.linuxConsole ? vt.consoleCursor == 2 : vt.cursorShape == 4;
    if (s.cursor.block ? !block : !underline) return ::testing::AssertionFailure() << "cursor shape";
  }
  if (!vt.unknown.empty()) return ::testing::AssertionFailure() << "unknown sequence " << vt.unknown[0];
  return ::testing::AssertionSuccess();
}

struct StyleCase {
  const char* name;
  RenderStyle style;
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class RendererStyles : public ::testing::TestWithParam<StyleCase> {};

// Random screens of the kind the program draws (runs of text, blank runs,
// frame characters, every attribute) edited many times: after every
// render the terminal shows exactly the buffer.
TEST_P(RendererStyles, TerminalAlwaysShowsTheBuffer) {
  const RenderStyle style = GetParam().style;
  std::mt19937 rng(1234);
  auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
  ScreenRenderer renderer(style);
  VirtualTerminal vt;
  TextScreen s;
  s.Clear(0x1A);
  for (int step = 0; step < 400; ++step) {
    int edits = pick(4) == 0 ? 40 : 1 + pick(4);
    for (int e = 0; e < edits; ++e) {
      int row = 1 + pick(kRows), col = 1 + pick(kCols);
      auto attr = uint8_t(pick(4) == 0 ? pick(256) : (pick(2) ? 0x1A : 0x4E));
      int len = 1 + pick(pick(3) == 0 ? 80 : 6);
      uint8_t ch;
      switch (pick(5)) {
        case 0: ch = ' '; break;
        case 1: ch = uint8_t(pick(256)); break;
        case 2: ch = uint8_t("\xc9\xbb\xc8\xbc\xcd\xba\xb1\x11\xbd"[pick(9)]); break;
        default: ch = uint8_t('A' + pick(26));
      }
      for (int i = 0; i < len; ++i) s.Put(row, col + i, pick(3) == 0 ? ch : uint8_t('a' + pick(26)), attr);
    }
    if (pick(3) == 0) {
      s.cursor.row = 1 + pick(kRows);
      s.cursor.col = 1 + pick(kCols);
      s.cursor.visible = pick(4) != 0;
      s.cursor.block = pick(2) == 0;
    }
    if (pick(50) == 0) {
      renderer.Invalidate();
      vt = VirtualTerminal();
    }
    std::string out;
    renderer.Render(s, out);
    vt.Feed(out);
    ASSERT_TRUE(Shows(vt, s, style)) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, RendererStyles,
    ::testing::Values(StyleCase{"xterm", RenderStyle{}},
                      StyleCase{"xtermErase", RenderStyle{true, true, false, true}},
                      StyleCase{"console", RenderStyle{true, false, true, true}},
                      StyleCase{"monochrome", RenderStyle{false, true, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// A field on a screen of one attribute, rendered once; the tests then look
// at the bytes the next render sends.
struct Field {
  ScreenRenderer renderer{RenderStyle{}};
  TextScreen s;
  Field() {
    s.Clear(0x1A);
    s.Write(19, 7, "____", 0x1A);
    s.cursor = CursorState{19, 7, true, false};
    std::string out;
    renderer.Render(s, out);
  }
  std::string Next() {
    std::string out;
    renderer.Render(s, out);
    return out;
  }
};

TEST(Renderer, OneTypedCharacterSendsOneByte) {
  Field f;
  f.s.Put(19, 7, 'A', 0x1A);
  f.s.cursor.col = 8;
  EXPECT_EQ(f.Next(), "A");
  EXPECT_EQ(f.Next(), "") << "nothing changed, nothing sent";
}

TEST(Renderer, BytesForSmallChanges) {
  struct Change {
    const char* name;
    std::function<void(TextScreen&)> edit;
    std::string want;
  };
  const std::vector<Change> changes = {
      {"cell elsewhere, cursor back", [](TextScreen& s) { s.Put(5, 10, 'Z', 0x1A); },
       "\x1b[5;10HZ\x1b[19;7H"},
      {"new colour", [](TextScreen& s) { s.Put(19, 7, 'A', 0x1E); s.cursor.col = 8; }, "\x1b[93mA"},
      {"background of a blank only", [](TextScreen& s) { s.Put(19, 7, ' ', 0x4C); s.cursor.col = 8; },
       "\x1b[41m "},
      {"bright background", [](TextScreen& s) { s.Put(19, 7, ' ', 0xC0); s.cursor.col = 8; },
       "\x1b[101m "},
      {"cell two to the right, a rewrite of the gap", [](TextScreen& s) { s.Put(19, 9, 'B', 0x1A); },
       "__B\x1b[3D"},
      {"cursor one row down", [](TextScreen& s) { s.cursor.row = 20; }, "\n"},
      {"cursor to the start of the row", [](TextScreen& s) { s.cursor.col = 1; }, "\r"},
      {"cursor one left", [](TextScreen& s) { s.cursor.col = 6; }, "\b"},
      {"insert mode: block cursor", [](TextScreen& s) { s.cursor.block = true; }, "\x1b[2 q"},
      {"cursor hidden", [](TextScreen& s) { s.cursor.visible = false; }, "\x1b[?25l"},
  };
  for (const Change& c : changes) {
    Field f;
    c.edit(f.s);
    EXPECT_EQ(f.Next(), c.want) << c.name;
  }
}

TEST(Renderer, ConsoleCursorShapesAndColours) {
  ScreenRenderer r(RenderStyle{true, false, true, false});
  TextScreen s;
  s.Clear(0x1E);  // yellow on blue
  s.cursor = CursorState{25, 21, true, false};
  std::string out;
  r.Render(s, out);
  // Yellow is bold brown on the console; blue is ANSI 4.
  const std::string start = "\x1b[0m\x1b[2J\x1b[H\x1b[1;33;44m ";
  EXPECT_EQ(out.substr(0, start.size()), start);
  EXPECT_NE(out.find("\x1b[?2c\x1b[?25h"), std::string::npos) << "underline cursor";
  s.Put(1, 1, ' ', 0xC7);  // light red background: no bright backgrounds there
  s.cursor.block = true;
  out.clear();
  r.Render(s, out);
  EXPECT_EQ(out, "\x1b[H\x1b[41m \x1b[25;21H\x1b[?6c");
}

TEST(Renderer, PcColoursInAnsiOrder) {
  // PC colour n -> SGR foreground and background, with bright ones.
  const int fg[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int bg[16] = {40, 44, 42, 46, 41, 45, 43, 47, 100, 104, 102, 106, 101, 105, 103, 107};
  for (int c = 0; c < 16; ++c) {
    ScreenRenderer r{RenderStyle{}};
    TextScreen s;
    s.Clear(uint8_t(c | (15 - c) << 4));
    for (int col = 1; col <= kCols; ++col) s.Put(1, col, 'X', uint8_t(c | (15 - c) << 4));
    std::string out;
    r.Render(s, out);
    std::string want = "\x1b[0m\x1b[2J\x1b[H\x1b[" + std::to_string(fg[c]) + ";" +
                       std::to_string(bg[15 - c]) + "mXXX";
    EXPECT_EQ(out.substr(0, want.size()), want) << "PC colour " << c;
  }
}

TEST(Renderer, MonochromeUsesBoldAndReverse) {
  ScreenRenderer r(RenderStyle{false, true, false, false});
  TextScreen s;
  s.Clear(0x07);
  s.Write(1, 1, "A", 0x0F);  // bright
  s.Write(1, 2, "B", 0x70);  // black on grey
  std::string out;
  r.Render(s, out);
  const std::string start = "\x1b[0m\x1b[2J\x1b[H\x1b[1;27mA\x1b[22;7mB";
  EXPECT_EQ(out.substr(0, start.size()), start);
}

TEST(Renderer, LongBlankRunsAreErased) {
  ScreenRenderer r(RenderStyle{true, true, false, true});
  TextScreen s;
  s.Clear(0x17);
  std::string out;
  r.Render(s, out);
  // A whole screen of one background: one erase a row.
  EXPECT_LT(out.size(), 25u * 12u + 40u);
  s.Write(3, 1, std::string(30, 'x'), 0x17);
  out.clear();
  r.Render(s, out);
  s.Write(3, 1, std::string(30, ' '), 0x17);
  out.clear();
  r.Render(s, out);
  // The blanks join those after them: one erase to the margin.
  EXPECT_EQ(out, "\r\x1b[80X");
}

TEST(Cp437, EveryUpperByteAgreesWithTheSystemCodePage) {
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  if (cd == iconv_t(-1)) GTEST_SKIP() << "no IBM437 converter on this system";
  for (int b = 128; b < 256; ++b) {
    char in = char(b);
    char outBuf[8] = {};
    char* ip = &in;
    char* op = outBuf;
    size_t il = 1, ol = sizeof outBuf;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), size_t(-1)) << b;
    std::string mine;
    AppendCp437AsUtf8(uint8_t(b), mine);
    EXPECT_EQ(mine, std::string(outBuf, size_t(op - outBuf))) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Cp437, GlyphsTheProgramDraws) {
  struct G {
    uint8_t byte;
    const char* utf8;
  };
  const G glyphs[] = {
      {201, "╔"}, {187, "╗"}, {200, "╚"}, {188, "╝"}, {205, "═"}, {186, "║"}, {204, "╠"},
      {185, "╣"}, {203, "╦"}, {202, "╩"}, {206, "╬"}, {177, "▒"}, {17, "◄"},  {189, "╜"},
      {1, "☺"},   {16, "►"},  {24, "↑"},  {31, "▼"},  {127, "⌂"}, {0, " "},   {'A', "A"},
  };
  for (const G& g : glyphs) {
    std::string s;
    AppendCp437AsUtf8(g.byte, s);
    EXPECT_EQ(s, g.utf8) << int(g.byte);
  }
  // The Enter symbol as a screen shows it.
  TextScreen screen;
  screen.Write(1, 1, "\x11\xbd", 0x07);
  ScreenRenderer r{RenderStyle{}};
  std::string out;
  r.Render(screen, out);
  EXPECT_NE(out.find("\xe2\x97\x84\xe2\x95\x9c"), std::string::npos);
}

TEST(Cp437, TypedCodePointsBackToBytes) {
  for (int b = 128; b < 256; ++b) EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(uint8_t(b))), b) << b;
  EXPECT_EQ(UnicodeToCp437(U'a'), 'a');
  EXPECT_FALSE(UnicodeToCp437(U'\u20ac'));  // the euro sign is not there
  EXPECT_FALSE(UnicodeToCp437(U'\x1b'));
}

}  // namespace
}  // namespace kelvor
