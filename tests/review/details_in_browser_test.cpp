// A logged contact's details from the log browser: F4 on the highlighted
// contact opens them in a window, each field checked as it is taken, Y
// replaces them through the contest-log service, Esc changes nothing.
#include <gtest/gtest.h>

#include "app/logging_script.h"
#include "contest/core/log_journal.h"
#include "contest/logbook/details_steps.h"
#include "contest/logbook/logbook.h"
#include "review/review_fixture.h"

namespace kelvor::test {
namespace {

const std::string kQuestion = "Correct these details? (Y/N) ";
const std::string kN4qq = "FM05 NC B 4 EM95 N4QQ       12/01/91 14:05";

// W1AW (A), K2XX (B FN20), N4QQ (B EM95); the browser open on N4QQ.
void OnN4qq(Harness& h) {
  h.Setup();
  TypeContact(h, 'A', 0, "W1AW", "FN31");
  TypeContact(h, 'B', 0, "K2XX", "FN20");
  TypeContact(h, 'B', 0, "N4QQ", "EM95");
  h.Key(FKey(2));
  h.Key(Key::Ext(scan::Down));
}

std::string Files(const Harness& h, std::initializer_list<const char*> exts) {
  std::string s;
  for (const char* ext : exts) s += ReadFile(h.File(std::string("TEST") + ext));
  return s;
}

TEST(DetailsInBrowser, F4ShowsTheDetailsAndYReplacesThemInTheJournalAndTheDetailsFile) {
  LogHarness h;
  OnN4qq(h);
  std::string screen;
  h.Then([&] {
    screen = h.ScreenText();
    EXPECT_NE(h.Text(24, 1, 80).find("4Detail"), std::string::npos) << h.Text(24, 1, 80);
  });
  h.Key(FKey(4));
  h.Then([&] {
    EXPECT_NE(h.Text(4, 42, 38).find("Contact details of N4QQ"), std::string::npos)
        << h.ScreenText();
    EXPECT_EQ(h.Text(5, 44, 15), "Frequency MHz  ");
    EXPECT_EQ(h.Text(12, 44, 15), "Operator       ");
  });
  int beeps = 0;
  h.Then([&] { beeps = h.Beeps(); });
  h.Type("146.52\r");  // FM simplex is on the band: taken
  h.Key(Key::Ext(scan::Up));
  h.Type("432.1\r");  // not the contact's band: refused, the field again
  h.Then([&] { EXPECT_EQ(h.Beeps(), beeps + 1); });
  h.Type("144.174\r59\r57\r1\r12\rEM95AB\rFM05OV\rw1op\r");
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, int(kQuestion.size())), kQuestion); });
  h.Type("y");
  h.Then([&] {
    // The window gone; the page, the score table and the map as they were.
    EXPECT_EQ(h.ScreenText(), screen);
    ContactDetails d;
    QsoRecord q{};
    ASSERT_TRUE(ParseLogLine(kN4qq + " ADD", q));
    ASSERT_EQ(ReadDetails(h.program->logbook, q, d), 0);
    EXPECT_EQ(d.hz, 144174000);
    EXPECT_EQ(d.reportSent + "/" + d.reportReceived, "59/57");
    EXPECT_EQ(d.serialSent * 100 + d.serialReceived, 112);
    EXPECT_EQ(d.locator + " " + d.ownLocator + " " + d.operatorCall, "EM95AB FM05OV W1OP");
  });
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  const std::string text = ReadFile(h.File("TEST.DT5"));
  EXPECT_EQ(text.substr(3 * 48),
            kN4qq + " DEL\r\n" + kN4qq +
                " ADD | FREQ_HZ=144174000 RST_SENT=59 RST_RCVD=57 STX=1 SRX=12 "
                "GRIDSQUARE=EM95AB MY_GRIDSQUARE=FM05OV OPERATOR=W1OP\r\n");
}

TEST(DetailsInBrowser, AFieldThatIsNotSoundBeepsAndEscChangesNothing) {
  struct Case {
    const char* what;
    std::string before;  // the fields before the bad one, left empty
    std::string bad;
  } cases[] = {
      {"a frequency outside every band", "", "999"},
      {"a frequency that is no number", "", "144.1.2"},
      {"a report that is no report", "\r", "5=9"},
      {"a serial that is no number", "\r\r\r", "1A"},
      {"serial number 0", "\r\r\r\r", "0"},
      {"a locator of the wrong shape", "\r\r\r\r\r", "EM95A"},
      {"a locator outside the contact's square", "\r\r\r\r\r", "FN31PR"},
      {"an own locator outside the station grid", "\r\r\r\r\r\r", "FM06AA"},
      {"an operator that is no call", "\r\r\r\r\r\r\r", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogHarness h;
    OnN4qq(h);
    std::string files;
    int beeps = 0;
    h.Key(FKey(4));
    h.Type(c.before);
    h.Then([&] {
      files = Files(h, {".DT2", ".DT3", ".DT4", ".DT5", ".DT7"});
      beeps = h.Beeps();
    });
    h.Type(c.bad + "\r");
    h.Then([&] { EXPECT_EQ(h.Beeps(), beeps + 1); });
    h.Esc();
    h.Then([&] {
      EXPECT_TRUE(Files(h, {".DT2", ".DT3", ".DT4", ".DT5", ".DT7"}) == files);
      EXPECT_EQ(h.Text(5, 43, 36), "B SSB NC EM95 N4QQ       120191 1405");
      EXPECT_EQ(h.Text(25, 1, 80), std::string(80, ' '));
    });
    h.Esc();
    h.Exit();
    EXPECT_EQ(h.Run(), 0);
    EXPECT_EQ(ReadFile(h.File("TEST.DT5")).size(), 3 * 48u);
  }
}

// Where a contact was logged stands under the fields, whole as far as
// three lines go, every byte that is no printable text escaped: a name
// never moves the cursor or paints the window.
TEST(DetailsInBrowser, TheWorkstationStandsUnderTheFieldsInPrintableText) {
  LogHarness h;
  h.Setup();
  const std::string name = std::string("pc\x07\x1b[2J\xc3\xa9:/home/") + std::string(100, 'd');
  h.Then([&] {
    ContactDetails d;
    d.operatorCall = "K1OP";
    d.workstation = name;
    const LogReport r = LogContact(h.program->logbook,
                                   MakeQso("FM05", 'B', "FN31", "K1ABC", 33570, 1405, 4, "NC"), d);
    ASSERT_EQ(r.outcome, LogOutcome::kLogged);
  });
  h.Key(FKey(2));
  h.Key(FKey(4));
  h.Then([&] {
    EXPECT_EQ(h.Text(12, 44, 19), "Operator       K1OP");
    EXPECT_EQ(h.Text(13, 44, 34), "Workstation" + std::string(23, ' '));
    const std::string shown = "pc\\x07\\x1B[2J\\xC3\\xA9:/home/" + std::string(100, 'd');
    EXPECT_EQ(h.Text(14, 44, 34), shown.substr(0, 34));
    EXPECT_EQ(h.Text(15, 44, 34), shown.substr(34, 34));
    EXPECT_EQ(h.Text(16, 44, 34), shown.substr(68, 31) + "...");
    EXPECT_EQ(h.Text(17, 42, 1), "\xc8");  // the window's corner
  });
  h.Esc();
  h.Esc();
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
}

}  // namespace
}  // namespace kelvor::test
