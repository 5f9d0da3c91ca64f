// The command keys of the logging screen, pressed in its fields.
#include <gtest/gtest.h>

#include <cstring>

#include "app/logging_script.h"

namespace kelvor::test {
namespace {

std::string Blanks(int n) { return std::string(size_t(n), ' '); }

// The configuration record as the contest's .DT0 file holds it.
ContestConfig StoredConfig(Harness& h) {
  ContestConfig c{};
  const std::string bytes = ReadFile(h.File("TEST.DT0"));
  if (bytes.size() >= sizeof c) std::memcpy(&c, bytes.data(), sizeof c);
  return c;
}

TEST(Dispatcher, CwSpeedPromptTakesOnlyPlausibleSpeeds) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {
      {"0505", true}, {"1520", true},
      {"2010", false},  // character speed below the overall speed
      {"0421", false},  // overall speed below 5
      {"2121", false},  // character speed above 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    LogHarness h;
    h.Setup();
    h.Key(FKey(8));
    h.Then([&] {
      EXPECT_EQ(h.Text(25, 1, 21), "Enter CW XMIT speed: ");
      EXPECT_EQ(h.Text(25, 22, 4), "0505");
    });
    int before = 0;
    h.Then([&] { before = h.Beeps(); });
    h.Type(std::string(c.typed) + "\r");
    h.Then([&] {
      EXPECT_EQ(h.Beeps() - before, c.accepted ? 0 : 1);
      if (c.accepted) {
        EXPECT_EQ(h.Text(25, 1, 80), Blanks(80));
        EXPECT_EQ(h.program->form.helpKey, "CBAND");
      } else {
        EXPECT_EQ(h.Text(25, 1, 21), "Enter CW XMIT speed: ");
      }
    });
    if (!c.accepted) h.Esc();
    h.Exit();
    h.Run();
    const int16_t want = c.accepted ? int16_t(std::atoi(c.typed)) : 505;
    EXPECT_EQ(int16_t(h.program->config.cwSpeed), want);
    EXPECT_EQ(int16_t(StoredConfig(h).cwSpeed), want);
  }
}

TEST(Dispatcher, EscLeavesTheSpeedAsItWas) {
  LogHarness h;
  h.Setup();
  h.Key(FKey(8));
  h.Type("1520");
  h.Esc();
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, 80), Blanks(80));
    EXPECT_EQ(int16_t(h.program->config.cwSpeed), 505);
  });
  h.Exit();
  h.Run();
}

TEST(Dispatcher, RoverChangeMovesTheStationGridAndCountsAgain) {
  LogHarness h;
  h.Setup();
  TypeContact(h, 'B', 3, "K1ABC", "FN31");
  h.Key(AltFKey(2));
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, 28), "Enter new station grid: FM05");
    EXPECT_EQ(h.Text(24, 1, 16), "1Help   2       ");  // only Help labelled
  });
  int before = 0;
  h.Then([&] { before = h.Beeps(); });
  h.Type("ZZ99\r");  // no grid
  h.Then([&] { EXPECT_EQ(h.Beeps() - before, 1); });
  h.Type("FN20\r");
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, 27), "Enter new station state: NC"); });
  h.Type("XX\r");  // no state
  h.Then([&] { EXPECT_EQ(h.Beeps() - before, 2); });
  h.Type("GA\r");
  h.Then([&] {
    EXPECT_EQ(h.Text(1, 39, 4), "FN20");
    EXPECT_EQ(h.Text(1, 49, 2), "GA");
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("0", "0", "0", "0"));
    EXPECT_EQ(h.Text(17, 14, 25), ScoreRow("0", "0", "0", "0"));
    EXPECT_EQ(h.Text(22, 2, 38), Blanks(38));  // the old needs line is gone
    EXPECT_EQ(h.Text(3, 44, 35), "Grids worked for   50 mhz from FN20");
    EXPECT_EQ(h.Text(15, 46, 4), "N 00");  // the new grid's own field
    EXPECT_EQ(h.Text(25, 1, 80), Blanks(80));
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
    EXPECT_EQ(h.program->map.mapCorner, "FN00");
    EXPECT_EQ(h.program->map.mapOtherGrid, "FM05");
    EXPECT_EQ(h.program->form.lookupGrid, "FM05");
    EXPECT_EQ(h.program->form.lastGrid, "FN20");
  });
  // The same call, band and grid again from the new station grid.
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  h.Then([&] { EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1")); });
  h.Key(AltFKey(6));
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 2, 11), "(ALL) Band ");
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("2", "2", "2", "4"));
  });
  h.Key(AltFKey(6));
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 2, 5), Blanks(5));
    EXPECT_EQ(h.Text(5, 14, 25), ScoreRow("1", "1", "1", "1"));
  });
  h.Exit();
  h.Run();
  EXPECT_EQ(ReadFile(h.File("TEST.DT5")),
            "FM05 NC B 3 FN31 K1ABC      12/01/91 14:05 ADD\r\n"
            "FN20 GA B 3 FN31 K1ABC      12/01/91 14:05 ADD\r\n");
  const ContestConfig c = StoredConfig(h);
  EXPECT_EQ(GetText(c.stationGrid), "FN20");
  EXPECT_EQ(GetText(c.stationState), "GA");
}

TEST(Dispatcher, AbandonedRoverChangeLeavesTheEntryWhereItWas) {
  const char* const endings[] = {"", "FN20\r"};  // Esc at the grid, or at the state
  for (const char* ending : endings) {
    SCOPED_TRACE(ending);
    LogHarness h;
    h.Setup();
    h.Type("B\r\rK1A");
    h.Key(AltFKey(2));
    h.Type(ending);
    h.Esc();
    h.Then([&] {
      EXPECT_EQ(h.program->form.helpKey, "CCALL");
      EXPECT_EQ(h.Text(1, 39, 4), "FM05");
      EXPECT_EQ(h.Text(1, 49, 2), "NC");
      EXPECT_EQ(GetText(h.program->config.stationGrid), "FM05");
      EXPECT_EQ(h.Text(19, 8, 12), "B    144 mhz");  // still the same entry
      EXPECT_EQ(h.Text(20, 8, 10), "K1A_______");    // with the call as far as typed
      EXPECT_EQ(h.Text(25, 1, 80), Blanks(80));
      EXPECT_EQ(h.program->map.mapOtherGrid, "");
    });
    h.Exit();
    h.Run();
  }
}

TEST(Dispatcher, AltF9ClearsTheEntryAndKeepsBandAndMode) {
  LogHarness h;
  h.Setup();
  h.Type("B\r   \rK1ABC\rFN3");
  h.Key(AltFKey(9));
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
    EXPECT_EQ(h.Text(20, 8, 14), Blanks(14));
    EXPECT_EQ(h.Text(21, 8, 28), Blanks(28));
    const QsoRecord& q = h.program->form.entry;
    EXPECT_EQ(GetText(q.call), Blanks(10));
    EXPECT_EQ(GetText(q.grid), Blanks(4));
    EXPECT_EQ(int32_t(q.date), 0);  // packed fields: compare copies
    EXPECT_EQ(int16_t(q.time), 0);
    EXPECT_EQ(q.band, 'B');
    EXPECT_EQ(q.mode, 3);
  });
  h.Exit();
  h.Run();
  EXPECT_TRUE(ReadFile(h.File("TEST.DT5")).empty());
}

TEST(Dispatcher, PrinterSwitchShowsPrtAndCopiesEachContact) {
  LogHarness h;
  h.Setup();
  h.Key(AltFKey(3));
  h.Then([&] {
    EXPECT_EQ(h.Text(1, 71, 3), "PRT");
    EXPECT_TRUE(h.program->switches.printerOn);
  });
  TypeContact(h, 'B', 0, "K1ABC", "FN31");
  h.Key(AltFKey(3));
  h.Then([&] {
    EXPECT_EQ(h.Text(1, 71, 3), Blanks(3));
    EXPECT_FALSE(h.program->switches.printerOn);
  });
  TypeContact(h, 'B', 0, "W1AW", "FN42");
  h.Exit();
  h.Run();
  ASSERT_EQ(h.sim.printer.lines.size(), 1u);
  EXPECT_EQ(h.sim.printer.lines[0], "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD");
}

TEST(Dispatcher, KeysWithoutACommandBeepAndTheFieldGoesOn) {
  const Key keys[] = {ShiftFKey(1), ShiftFKey(10), AltFKey(7), ShiftFKey(5)};
  for (Key k : keys) {
    SCOPED_TRACE(int(k.code));
    LogHarness h;
    h.Setup();
    h.Type("B\r\r");
    int before = 0;
    h.Then([&] { before = h.Beeps(); });
    h.Key(k);
    h.Then([&] {
      EXPECT_EQ(h.Beeps() - before, 1);
      EXPECT_EQ(h.program->form.helpKey, "CCALL");
    });
    h.Exit();
    h.Run();
  }
}

TEST(Dispatcher, HelpKeyOfTheFieldAlsoWithAlt) {
  LogHarness h;
  h.Setup();
  h.Type("B\r\r");
  std::string before, withF1;
  h.Then([&] { before = h.Snapshot(); });
  h.Key(FKey(1));
  h.Then([&] {
    withF1 = h.Snapshot();
    bool titled = false;
    for (int r = 1; r <= 25; ++r) titled |= h.Text(r, 9, 8) == "\xc9 Call \xcd";
    EXPECT_TRUE(titled) << "the CCALL topic's window";
  });
  h.Type(" ");
  h.Then([&] { EXPECT_EQ(h.Snapshot(), before); });
  h.Key(AltFKey(1));
  h.Then([&] { EXPECT_EQ(h.Snapshot(), withF1); });
  h.Type(" ");
  h.Exit();
  h.Run();
}

TEST(Dispatcher, LookupByCallOffersTypedOrStoredCall) {
  struct Case {
    bool inCallField;
    const char* offered;
  };
  const Case cases[] = {{true, "K1A"}, {false, "K1ABC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    LogHarness h;
    h.Setup();
    if (c.inCallField) {
      h.Type("B\r\rK1A");
    } else {
      h.Type("B\r\rK1ABC\rFN31");
      h.Key(Key::Ext(scan::Down));  // values kept, back in the band field
    }
    h.Key(FKey(6));
    h.Then([&] { EXPECT_EQ(h.Text(3, 55, int(std::strlen(c.offered))), c.offered); });
    h.Esc();
    h.Then([&] {
      EXPECT_EQ(h.program->form.helpKey, c.inCallField ? "CCALL" : "CBAND");
      EXPECT_EQ(TrimRight(h.program->form.lookupCall), c.offered);
      EXPECT_EQ(GetTrimmed(h.program->form.entry.call), c.offered);
      if (c.inCallField) {
        EXPECT_EQ(h.Text(20, 8, 10), "K1A_______");
      }
    });
    h.Exit();
    h.Run();
  }
}

}  // namespace
}  // namespace kelvor::test
