// Correcting and deleting logged contacts from the log browser, as the
// operator does it: F2 on the logging screen, the highlight moved, F2 (the
// logging form's fields) or F3, and the question on row 25.
#include <gtest/gtest.h>

#include "app/logging_script.h"
#include "review/review_fixture.h"

namespace kelvor::test {
namespace {

const std::string kCorrect = "Correct this contact? (Y/N) ";
const std::string kDelete = "Delete this contact? (Y/N) ";

// Three contacts from FM05; in the browser: W1AW (A), N4QQ (B EM95),
// K2XX (B FN20).
void ThreeContacts(Harness& h) {
  h.Setup();
  TypeContact(h, 'A', 0, "W1AW", "FN31");
  TypeContact(h, 'B', 0, "K2XX", "FN20");
  TypeContact(h, 'B', 0, "N4QQ", "EM95");
}

// Rows 19..21 of the form's half, where the entry being typed stands.
std::string Form(const Harness& h) { return h.Text(19, 1, 41) + h.Text(20, 1, 41) + h.Text(21, 1, 41); }

int HighlightedRow(const Harness& h) {
  for (int row = 4; row <= 15; ++row)
    if (h.Attr(row, 43) == kHighlight) return row;
  return -1;
}

// The browser's lines and which row is highlighted.
std::string Page(const Harness& h) {
  std::string s;
  for (int row = 4; row <= 15; ++row) s += TrimRight(h.Text(row, 43, 37)) + "|";
  return s + " highlight on row " + std::to_string(HighlightedRow(h));
}

std::string ContestFiles(const Harness& h) {
  std::string s;
  for (const char* ext : {".DT2", ".DT3", ".DT4", ".DT5"}) s += ReadFile(h.File(std::string("TEST") + ext));
  return s;
}

TEST(CorrectInBrowser, TheFormShowsTheContactAndYReplacesItEverywhere) {
  LogHarness h;
  ThreeContacts(h);
  h.Type("C\r\rW1A");  // a contact half typed: band C, the call begun
  std::string typing, browsing;
  h.Then([&] { typing = Form(h); });
  h.Key(FKey(2));
  h.Key(Key::Ext(scan::Down));  // N4QQ
  h.Then([&] { browsing = Form(h); });
  h.Key(FKey(2));
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 8, 1) + h.Text(19, 12, 8) + h.Text(19, 28, 3), "B 144 mhzSSB");
    EXPECT_EQ(h.Text(20, 8, 10), "N4QQ      ");
    EXPECT_EQ(h.Text(21, 8, 4) + h.Text(21, 22, 14), "EM9512/01/91 14:05");
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
  });
  h.Enter();  // band kept
  h.Enter();  // mode kept
  h.Type("N4QR\r");
  h.Key(Key::Ext(scan::Up));  // back from the date to the call, which keeps N4QR
  h.Then([&] { EXPECT_EQ(h.program->form.helpKey, "CCALL"); });
  h.Enter();
  h.Enter();  // date kept
  h.Type("1410\r");
  h.Type("ZZ99\r");  // no grid: the error beep, the grid again
  int beeps = 0;
  h.Then([&] {
    beeps = h.Beeps();
    EXPECT_EQ(h.program->form.helpKey, "CGRID");
  });
  h.Type("FN20\r");  // a square already worked on B
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, int(kCorrect.size())), kCorrect); });
  h.Type("y");
  h.Then([&] {
    // Where it now sorts, highlighted; the score table without EM95 on B.
    EXPECT_EQ(h.Text(4, 43, 36), "A SSB NC FN31 W1AW       120191 1405");
    EXPECT_EQ(h.Text(5, 43, 36), "B SSB NC FN20 K2XX       120191 1405");
    EXPECT_EQ(h.Text(6, 43, 36), "B SSB NC FN20 N4QR       120191 1410");
    EXPECT_EQ(HighlightedRow(h), 6);
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("2", "2", "1", "2"));
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("3", "3", "2", "6"));
    EXPECT_EQ(Form(h), browsing);  // the form's rows given back
    EXPECT_EQ(h.Text(25, 1, 80), std::string(80, ' '));
  });
  h.Esc();
  h.Then([&] {
    EXPECT_EQ(Form(h), typing);  // the entry being typed, untouched
    EXPECT_EQ(h.Beeps(), beeps + 1);  // the question's
  });
  h.Type("W\r");  // the call goes on from where it was
  h.Then([&] { EXPECT_EQ(GetTrimmed(h.program->form.entry.call), "W1AW"); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  const std::string text = ReadFile(h.File("TEST.DT5"));
  EXPECT_EQ(text.substr(3 * 48),
            "FM05 NC B 4 EM95 N4QQ       12/01/91 14:05 DEL\r\n"
            "FM05 NC B 4 FN20 N4QR       12/01/91 14:10 ADD\r\n");
}

TEST(CorrectInBrowser, EscInAnyFieldAndNoAtTheQuestionChangeNothing) {
  struct Case {
    const char* what;
    std::string keys;  // typed in the form after F2
  } cases[] = {
      {"Esc in the band field", "\x1b"},
      {"Esc in the grid field after a new call", "\r\rW9ZZ\r\r\r\x1b"},
      {"N at the question", "\r\rW9ZZ\r\r\rFN42\rn"},
      {"Enter at the question: N is offered", "D\r\r\r\r\r\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogHarness h;
    ThreeContacts(h);
    std::string files, page;
    h.Key(FKey(2));
    h.Then([&] {
      files = ContestFiles(h);
      page = Page(h);
    });
    h.Key(FKey(2));
    h.Type(c.keys);
    h.Then([&] {
      EXPECT_EQ(Page(h), page);
      EXPECT_TRUE(ContestFiles(h) == files);
    });
    h.Esc();
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
    EXPECT_EQ(ReadFile(h.File("TEST.DT5")).size(), 3 * 48u);
  }
}

TEST(CorrectInBrowser, IntoAnotherContactsKeyShowsTheDuplicateAndChangesNothing) {
  LogHarness h;
  ThreeContacts(h);
  std::string files;
  h.Key(FKey(2));
  h.Key(Key::Ext(scan::Down));  // N4QQ
  h.Then([&] { files = ContestFiles(h); });
  h.Key(FKey(2));
  h.Type("\r\rK2XX\r\r\rFN20\ry");  // K2XX on B in FN20 is logged already
  h.Then([&] {
    EXPECT_EQ(h.Text(24, 1, 34), "K2XX worked on 12/01/91 at 14:05. ");
    EXPECT_EQ(h.Text(25, 1, 40), "Duplicate, press  \x11\xbd ENTER  to continue.");
  });
  h.Enter();
  h.Then([&] {
    EXPECT_TRUE(ContestFiles(h) == files);
    EXPECT_EQ(h.Text(5, 43, 36), "B SSB NC EM95 N4QQ       120191 1405");
    EXPECT_EQ(HighlightedRow(h), 5);
    EXPECT_EQ(h.Text(24, 1, 24), "1Help   2Edit   3Del    ");
  });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

TEST(CorrectInBrowser, DeleteKeepsTheBrowserOnTheNeighbourAndLeavesWhenNoneIsLeft) {
  LogHarness h;
  h.Setup();
  TypeContact(h, 'A', 0, "W1AW", "FM18");
  TypeContact(h, 'B', 0, "K2XX", "FN20");
  h.Then([&] { EXPECT_EQ(h.Text(7, 50, 3), " \xb1\xb1"); });  // FM18 on A
  h.Key(FKey(2));
  h.Key(FKey(3));
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, int(kDelete.size())), kDelete); });
  h.Type("n");
  h.Then([&] { EXPECT_EQ(h.Text(4, 43, 4), "A SS"); });
  h.Key(FKey(3));
  h.Type("y");
  h.Then([&] {
    EXPECT_EQ(h.Text(4, 43, 36), "B SSB NC FN20 K2XX       120191 1405");
    EXPECT_EQ(h.Text(5, 43, 17), "<END OF LOG FILE>");
    EXPECT_EQ(HighlightedRow(h), 4);
    EXPECT_EQ(h.Text(4, 14, 25), ScoreRow("0", "0", "0", "0"));
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("1", "1", "1", "1"));
  });
  int beeps = 0;
  h.Key(FKey(3));
  h.Then([&] { beeps = h.Beeps(); });
  h.Type("y");  // the last one: the browser leaves with the error beep
  h.Then([&] {
    EXPECT_EQ(h.Beeps(), beeps + 1);
    EXPECT_EQ(h.Text(3, 44, 35), "Grids worked for   50 mhz from FM05");
    EXPECT_EQ(h.Text(7, 50, 3), " 18");  // FM18 is no longer worked
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("0", "0", "0", "0"));
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")).substr(2 * 48),
            "FM05 NC A 4 FM18 W1AW       12/01/91 14:05 DEL\r\n"
            "FM05 NC B 4 FN20 K2XX       12/01/91 14:05 DEL\r\n");
}

}  // namespace
}  // namespace kelvor::test
