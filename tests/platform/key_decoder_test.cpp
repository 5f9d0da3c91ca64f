// The key decoder against the bytes real terminals send: xterm and tmux
// (what a program inside tmux 3.3 receives), rxvt, the Linux console with
// its shift state, and the kitty keyboard protocol.
#include "base/platform/real/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvor {
namespace {

enum class Term { kXterm, kConsole, kKitty };

struct Case {
  const char* name;
  Term term;
  std::string bytes;
  std::vector<KeyEvent> want;
  int held = -1;  // console: modifier bits held when the key arrives
};

KeyEvent K(Key k) { return KeyEvent{KeyEvent::kKey, k, {}}; }
KeyEvent C(uint8_t c) { return K(Key::Char(c)); }
KeyEvent X(uint8_t scanCode) { return K(Key::Ext(scanCode)); }
KeyEvent S(bool ctrl, bool alt) { return KeyEvent{KeyEvent::kShift, {}, ShiftState{ctrl, alt}}; }

std::string Show(const std::vector<KeyEvent>& events) {
  std::string s;
  for (const KeyEvent& e : events) {
    if (e.kind == KeyEvent::kShift) {
      s += std::string("[shift") + (e.shift.ctrl ? " ctrl" : "") + (e.shift.alt ? " alt" : "") + "] ";
    } else {
      s += (e.key.extended ? "ext " : "chr ") + std::to_string(e.key.code) + " ";
    }
  }
  return s;
}

std::vector<KeyEvent> Decode(const Case& c, bool byteByByte) {
  DecoderOptions options;
  options.shiftedFKeysAsF11 = c.term == Term::kConsole;
  int held = c.held;
  if (c.term == Term::kConsole) options.heldModifiers = [held] { return held; };
  KeyDecoder d(options);
  d.SetKittyProtocol(c.term == Term::kKitty);
  if (byteByByte) {
    // Every byte in its own read, each in time: sequences split anywhere
    // must come out the same.
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      d.Feed(c.bytes.substr(i, 1), 0.001 * double(i));
      d.Expire(0.001 * double(i));
    }
  } else {
    d.Feed(c.bytes, 0.0);
  }
  d.Expire(10.0);
  std::vector<KeyEvent> got;
  while (auto e = d.Next()) got.push_back(*e);
  return got;
}

const std::vector<Case>& Cases() {
  using namespace scan;
  static const std::vector<Case> cases = {
      // xterm and tmux: function keys, SS3 and CSI forms, with modifiers.
      {"F1 SS3", Term::kXterm, "\x1bOP", {K(FKey(1))}},
      {"F2 SS3", Term::kXterm, "\x1bOQ", {K(FKey(2))}},
      {"F3 SS3", Term::kXterm, "\x1bOR", {K(FKey(3))}},
      {"F4 SS3", Term::kXterm, "\x1bOS", {K(FKey(4))}},
      {"F5..F10", Term::kXterm, "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {K(FKey(5)), K(FKey(6)), K(FKey(7)), K(FKey(8)), K(FKey(9)), K(FKey(10))}},
      {"F1..F4 vt220 numbers", Term::kXterm, "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
       {K(FKey(1)), K(FKey(2)), K(FKey(3)), K(FKey(4))}},
      {"Shift-F1", Term::kXterm, "\x1b[1;2P", {K(ShiftFKey(1))}},
      {"Ctrl-F1", Term::kXterm, "\x1b[1;5P", {K(CtrlFKey(1))}},
      {"Alt-F2", Term::kXterm, "\x1b[1;3Q", {K(AltFKey(2))}},
      {"Ctrl-F3", Term::kXterm, "\x1b[1;5R", {K(CtrlFKey(3))}},
      {"Shift-F4", Term::kXterm, "\x1b[1;2S", {K(ShiftFKey(4))}},
      {"Shift-F10", Term::kXterm, "\x1b[21;2~", {K(ShiftFKey(10))}},
      {"Ctrl-F10", Term::kXterm, "\x1b[21;5~", {K(CtrlFKey(10))}},
      {"Alt-F10", Term::kXterm, "\x1b[21;3~", {K(AltFKey(10))}},
      {"Alt-F5", Term::kXterm, "\x1b[15;3~", {K(AltFKey(5))}},
      {"Ctrl+Shift-F6 is Ctrl", Term::kXterm, "\x1b[17;6~", {K(CtrlFKey(6))}},
      {"Ctrl+Alt-F7 is Alt", Term::kXterm, "\x1b[18;7~", {K(AltFKey(7))}},
      {"old SS3 modifier forms", Term::kXterm, "\x1bO2P\x1bO1;5Q", {K(ShiftFKey(1)), K(CtrlFKey(2))}},
      {"F11 and F12 mean nothing", Term::kXterm, "\x1b[23~\x1b[24~\x1b[23;2~", {}},
      {"rxvt Ctrl and Shift suffixes", Term::kXterm, "\x1b[11^\x1b[21^\x1b[15$\x1b[12@",
       {K(CtrlFKey(1)), K(CtrlFKey(10)), K(ShiftFKey(5)), K(CtrlFKey(2))}},
      {"ESC before a sequence is Alt", Term::kXterm, "\x1b\x1b[12~\x1b\x1bOP",
       {K(AltFKey(2)), K(AltFKey(1))}},
      // Cursor and editing keys.
      {"arrows CSI", Term::kXterm, "\x1b[A\x1b[B\x1b[C\x1b[D", {X(Up), X(Down), X(Right), X(Left)}},
      {"arrows SS3", Term::kXterm, "\x1bOA\x1bOB\x1bOC\x1bOD", {X(Up), X(Down), X(Right), X(Left)}},
      {"Home in four forms", Term::kXterm, "\x1b[H\x1b[1~\x1bOH\x1b[7~", {X(Home), X(Home), X(Home), X(Home)}},
      {"End in four forms", Term::kXterm, "\x1b[F\x1b[4~\x1bOF\x1b[8~", {X(End), X(End), X(End), X(End)}},
      {"Ins Del PgUp PgDn", Term::kXterm, "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {X(Ins), X(Del), X(PgUp), X(PgDn)}},
      {"Ctrl-End", Term::kXterm, "\x1b[1;5F\x1b[4;5~\x1bO5F", {X(CtrlEnd), X(CtrlEnd), X(CtrlEnd)}},
      {"modified arrows are the arrows", Term::kXterm, "\x1b[1;2A\x1b[1;5D", {X(Up), X(Left)}},
      // Characters.
      {"letters and digits", Term::kXterm, "aZ9@", {C('a'), C('Z'), C('9'), C('@')}},
      {"Backspace 0x7F and 0x08", Term::kXterm, "\x7f\x08", {C(8), C(8)}},
      {"Enter CR, LF, CR LF", Term::kXterm, "\r\n\n\r", {C(13), C(13), C(13)}},
      {"Tab and Ctrl+A are control characters", Term::kXterm, "\t\x01", {C(9), C(1)}},
      {"NUL is dropped", Term::kXterm, std::string("\0a", 2), {C('a')}},
      {"UTF-8 letters to code page 437", Term::kXterm, "\xc3\xa9\xc3\xb1\xc3\x84\xc2\xbd",
       {C(130), C(164), C(142), C(171)}},
      {"UTF-8 without a code page 437 letter", Term::kXterm, "\xe2\x82\xac" "a", {C('a')}},
      {"broken UTF-8 is dropped", Term::kXterm, "\xa9\xc3(", {C('(')}},
      {"Alt+letter gives the letter", Term::kXterm, "\x1bx\x1b" "B", {C('x'), C('B')}},
      {"lone ESC", Term::kXterm, "\x1b", {C(27)}},
      {"ESC ESC", Term::kXterm, "\x1b\x1b", {C(27), C(27)}},
      {"ESC ESC then a letter", Term::kXterm, "\x1b\x1bq", {C(27), C('q')}},
      {"ESC [ cut short is Alt+[", Term::kXterm, "\x1b[", {C('[')}},
      // Replies and reports that are not keys.
      {"terminal replies are dropped", Term::kXterm, "\x1b[?62;22c\x1b[?0u\x1b[I\x1b[O\x1b[200~x",
       {C('x')}},
      {"Shift-Tab means nothing", Term::kXterm, "\x1b[Z", {}},

      // The Linux console.
      {"console F1..F5", Term::kConsole, "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {K(FKey(1)), K(FKey(2)), K(FKey(3)), K(FKey(4)), K(FKey(5))}},
      {"console F6..F10", Term::kConsole, "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {K(FKey(6)), K(FKey(7)), K(FKey(8)), K(FKey(9)), K(FKey(10))}},
      {"console Shift-F1..F10", Term::kConsole,
       "\x1b[23~\x1b[24~\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
       {K(ShiftFKey(1)), K(ShiftFKey(2)), K(ShiftFKey(3)), K(ShiftFKey(4)), K(ShiftFKey(5)),
        K(ShiftFKey(6)), K(ShiftFKey(7)), K(ShiftFKey(8)), K(ShiftFKey(9)), K(ShiftFKey(10))}},
      {"console Ctrl held", Term::kConsole, "\x1b[[A\x1b[21~\x1b[4~", {K(CtrlFKey(1)), K(CtrlFKey(10)), X(CtrlEnd)}, mod::kCtrl},
      {"console Alt held", Term::kConsole, "\x1b[[B", {K(AltFKey(2))}, mod::kAlt},
      {"console shift state unknown", Term::kConsole, "\x1b[[A\x1b[4~", {K(FKey(1)), X(End)}, -1},
      {"console nothing held", Term::kConsole, "\x1b[[C", {K(FKey(3))}, 0},
      {"console Home End Ins Del", Term::kConsole, "\x1b[1~\x1b[4~\x1b[2~\x1b[3~", {X(Home), X(End), X(Ins), X(Del)}, 0},

      // The kitty keyboard protocol (flags 31).
      {"kitty Ctrl press and release", Term::kKitty, "\x1b[57442;5u\x1b[57442;1:3u", {S(true, false), S(false, false)}},
      {"kitty right Alt", Term::kKitty, "\x1b[57449;3u\x1b[57449;1:3u", {S(false, true), S(false, false)}},
      {"kitty Ctrl+Alt held, Ctrl let go", Term::kKitty, "\x1b[57442;5u\x1b[57443;7u\x1b[57442;3:3u",
       {S(true, false), S(true, true), S(false, true)}},
      {"kitty Shift alone changes nothing", Term::kKitty, "\x1b[57441;2u\x1b[57441;1:3u", {}},
      {"kitty Ctrl+F1 between press and release", Term::kKitty, "\x1b[57442;5u\x1b[1;5P\x1b[1;5:3P\x1b[57442;1:3u",
       {S(true, false), K(CtrlFKey(1)), S(false, false)}},
      {"kitty Alt+F10", Term::kKitty, "\x1b[57443;3u\x1b[21;3~\x1b[57443;1:3u",
       {S(false, true), K(AltFKey(10)), S(false, false)}},
      {"kitty F1 F3 F5 and a release", Term::kKitty, "\x1b[P\x1b[13~\x1b[15~\x1b[1;1:3P", {K(FKey(1)), K(FKey(3)), K(FKey(5))}},
      {"kitty Enter Tab Backspace Esc", Term::kKitty, "\x1b[13u\x1b[9u\x1b[127u\x1b[27u", {C(13), C(9), C(8), C(27)}},
      {"kitty text keys", Term::kKitty, "\x1b[97;;97u\x1b[97:65;2;65u\x1b[49;;49u", {C('a'), C('A'), C('1')}},
      {"kitty shifted key without text", Term::kKitty, "\x1b[97:65;2u\x1b[50:64;2u", {C('A'), C('@')}},
      {"kitty shift or caps lock without alternates", Term::kKitty, "\x1b[97;2u\x1b[98;65u\x1b[99;66u",
       {C('A'), C('B'), C('c')}},
      {"kitty releases dropped, repeats typed", Term::kKitty, "\x1b[97;;97u\x1b[97;1:3u\x1b[97;1:2;97u", {C('a'), C('a')}},
      {"kitty Ctrl+letter", Term::kKitty, "\x1b[104;5u", {S(true, false), C(8)}},
      {"kitty text outside ASCII", Term::kKitty, "\x1b[233;;233u\x1b[8364;;8364u", {C(130)}},
      {"kitty keypad", Term::kKitty, "\x1b[57399u\x1b[57414u\x1b[57425u\x1b[57409u", {C('0'), C(13), X(scan::Ins), C('.')}},
      {"kitty keypad Ctrl+End", Term::kKitty, "\x1b[57424;5u", {S(true, false), X(scan::CtrlEnd)}},
      {"kitty lock and media keys", Term::kKitty, "\x1b[57358u\x1b[57360u\x1b[57428u\x1b[57376u", {}},
      {"kitty legacy Ctrl-End", Term::kKitty, "\x1b[1;5F", {S(true, false), X(scan::CtrlEnd)}},
      {"legacy modifiers leave the state alone", Term::kXterm, "\x1b[1;5P\x1b[57442;5u", {K(CtrlFKey(1))}},
  };
  return cases;
}

TEST(KeyDecoder, RealByteSequences) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(Show(Decode(c, false)), Show(c.want)) << c.name;
  }
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(Show(Decode(c, true)), Show(c.want)) << c.name;
  }
}

TEST(KeyDecoder, LoneEscWaitsForItsTimeout) {
  KeyDecoder d;
  d.Feed("\x1b", 1.0);
  EXPECT_NEAR(d.Deadline(), 1.0 + KeyDecoder::kEscTimeout, 1e-9);
  d.Expire(1.02);
  EXPECT_FALSE(d.HasEvents()) << "Esc given before the rest of a sequence could come";
  d.Feed("[21~", 1.03);
  d.Expire(2.0);
  auto e = d.Next();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, FKey(10));
  EXPECT_FALSE(d.Next());
  EXPECT_LT(d.Deadline(), 0);

  d.Feed("\x1b", 3.0);
  d.Expire(3.0 + KeyDecoder::kEscTimeout);
  e = d.Next();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->key, Key::Char(kEsc));
}

TEST(KeyDecoder, KittyStateFollowsEveryReport) {
  KeyDecoder d;
  d.SetKittyProtocol(true);
  d.Feed("\x1b[57443;3u", 0);
  EXPECT_EQ(d.shift(), (ShiftState{false, true}));
  // A report of another key shows the modifiers too: a lost release is
  // mended by the next key.
  d.Feed("\x1b[97;;97u", 0);
  EXPECT_EQ(d.shift(), ShiftState{});
}

}  // namespace
}  // namespace kelvor
