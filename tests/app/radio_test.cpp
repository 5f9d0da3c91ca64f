// The radio and the rotator on the logging screen, on the simulated
// platform: the band field follows the radio, typing wins, a radio that
// stops answering, transverters, and Alt-F7 turning the antenna.
#include <gtest/gtest.h>

#include "app/logging_script.h"
#include "base/geo/course.h"

namespace kelvor::test {
namespace {

constexpr int64_t kKHz = 1000;

struct RadioHarness : LogHarness {
  RadioHarness() { sim.rigOn = true; }
  void Tune(int64_t hz, RigMode mode) {
    Then([this, hz, mode] { sim.rig.Tune(hz, mode); });
  }
  std::string Band() const { return Text(19, 8, 12); }  // code and text
  std::string Mode() const { return Text(19, 28, 3); }
  std::string Frequency() const { return Text(19, 32, 9); }
};

TEST(Radio, TheBandFieldFollowsTheRadio) {
  struct Step {
    int64_t hz;
    RigMode mode;
    const char* band;
    const char* mode3;
    const char* frequency;
  };
  const Step steps[] = {
      {144'200 * kKHz, RigMode::kSSB, "B    144 mhz", "SSB", "  144.200"},
      {50'125 * kKHz, RigMode::kCW, "A     50 mhz", "CW ", "   50.125"},
      {446'000 * kKHz, RigMode::kFM, "D    432 mhz", "FM ", "  446.000"},
      {50'400 * kKHz, RigMode::kAM, "A     50 mhz", "AM ", "   50.400"},
      // Outside every band: the field stays; a data mode keeps the mode.
      {14'074 * kKHz, RigMode::kAM, "A     50 mhz", "AM ", "   14.074"},
      {144'174 * kKHz, RigMode::kOther, "B    144 mhz", "AM ", "  144.174"},
  };
  RadioHarness h;
  h.Setup();
  for (const Step& s : steps) {
    h.Tune(s.hz, s.mode);
    h.Then([&h, s] {
      EXPECT_EQ(h.program->form.helpKey, "CBAND");
      EXPECT_EQ(h.Band(), s.band) << s.frequency;
      EXPECT_EQ(h.Mode(), s.mode3) << s.frequency;
      EXPECT_EQ(h.Frequency(), s.frequency);
      EXPECT_EQ(h.Text(19, 8, 1), std::string(s.band, 1)) << "the field shows the band";
    });
  }
  h.Tune(432'100 * kKHz, RigMode::kCW);
  h.Type("\r\rK1ABC\rFN31\r");  // band and mode as the radio says
  h.Enter();
  h.Exit();
  h.Run();
  EXPECT_EQ(test::WithoutDetails(ReadFile(h.File("TEST.DT5"))), "FM05 NC D 3 FN31 K1ABC      12/01/91 14:05 ADD\r\n");
}

TEST(Radio, WhatTheOperatorTypesWinsForThatEntry) {
  RadioHarness h;
  h.Setup();
  h.Tune(144'200 * kKHz, RigMode::kSSB);
  h.Type("E");  // typed, not yet entered
  h.Tune(50'125 * kKHz, RigMode::kCW);
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 8, 1), "E");
    EXPECT_EQ(h.Frequency(), "   50.125");
  });
  h.Enter();
  h.Then([&] { EXPECT_EQ(h.program->form.helpKey, "CMODE"); });
  h.Key(Key::Ext(scan::Up));  // back in the band field: this entry keeps E
  h.Tune(432'100 * kKHz, RigMode::kSSB);
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
    EXPECT_EQ(h.Band(), "E   1296 mhz");
    EXPECT_EQ(h.Mode(), "SSB") << "the radio's CW came while E was being typed";
  });
  h.Type("\r \rW1AW\rFN42\r");  // the mode stepped by hand: SSB to AM
  h.Enter();
  // The next entry follows the radio again; a mode typed there is kept too.
  h.Then([&] {
    EXPECT_EQ(h.Band(), "D    432 mhz");
    EXPECT_EQ(h.Mode(), "SSB");
  });
  h.Type("\r ");  // the space bar in the mode field, then back
  h.Key(Key::Ext(scan::Up));
  h.Tune(144'100 * kKHz, RigMode::kFM);
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
    EXPECT_EQ(h.Band(), "D    432 mhz");
  });
  h.Type("\r\rW2AW\rFN43\r");
  h.Enter();
  h.Exit();
  h.Run();
  EXPECT_EQ(test::WithoutDetails(ReadFile(h.File("TEST.DT5"))),
            "FM05 NC E 1 FN42 W1AW       12/01/91 14:05 ADD\r\n"
            "FM05 NC D 4 FN43 W2AW       12/01/91 14:05 ADD\r\n");
}

TEST(Radio, ARadioThatStopsAnsweringLeavesLoggingByHand) {
  RadioHarness h;
  h.Setup();
  h.Then([&] { EXPECT_EQ(h.Frequency(), "         ") << "nothing heard yet"; });
  h.Tune(144'200 * kKHz, RigMode::kSSB);
  h.Then([&] { h.sim.rig.StopAnswering(); });
  h.Then([&] {
    EXPECT_EQ(h.Frequency(), "   no rig");
    EXPECT_EQ(h.Band(), "B    144 mhz");
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
  });
  h.Type("D\r\rK1ABC\r");
  h.Then([&] { h.sim.rig.Tune(1'296'100 * kKHz, RigMode::kCW); });  // answers again
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CGRID");
    EXPECT_EQ(h.Frequency(), " 1296.100") << "shown in any field";
    EXPECT_EQ(h.Band(), "D    432 mhz") << "only the band field follows";
  });
  h.Type("FN31\r");
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Band(), "E   1296 mhz");
    EXPECT_EQ(h.Mode(), "CW ");
  });
  h.Exit();
  h.Run();
  EXPECT_EQ(test::WithoutDetails(ReadFile(h.File("TEST.DT5"))), "FM05 NC D 4 FN31 K1ABC      12/01/91 14:05 ADD\r\n");
}

TEST(Radio, TransvertersGiveTheBandTheAntennaIsOn) {
  RadioHarness h;
  for (const char* t : {"E:144:1152", "F:144:2160"})
    h.options.transverters.push_back(*ParseTransverter(t));
  h.Setup();
  h.Tune(144'100 * kKHz, RigMode::kSSB);
  h.Then([&] {
    EXPECT_EQ(h.Band(), "E   1296 mhz");
    EXPECT_EQ(h.Frequency(), " 1296.100");
  });
  h.Type("F\r");  // the 13 cm transverter is on: typed once
  h.Then([&] { EXPECT_EQ(h.Frequency(), " 2304.100"); });
  h.Type("\rK1ABC\rFN31\r");
  h.Enter();
  h.Tune(144'150 * kKHz, RigMode::kSSB);  // still through the 13 cm one
  h.Then([&] {
    EXPECT_EQ(h.Band(), "F   2304 mhz");
    EXPECT_EQ(h.Frequency(), " 2304.150");
  });
  h.Tune(50'150 * kKHz, RigMode::kSSB);  // no transverter on that IF
  h.Then([&] {
    EXPECT_EQ(h.Band(), "A     50 mhz");
    EXPECT_EQ(h.Frequency(), "   50.150");
  });
  h.Exit();
  h.Run();
}

TEST(Radio, WithoutARadioNothingChanges) {
  LogHarness h;
  h.Setup();
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 28, 13), std::string(13, ' '));
    EXPECT_EQ(h.program->outside.eventSources.size(), 1u);  // the printer queue's alone
  });
  h.sim.keyboard.Press({false, true});
  h.Then([&] { EXPECT_EQ(h.Text(24, 49, 8), "7       "); });
  h.sim.keyboard.Press({false, false});
  h.Exit();
  h.Run();
}

struct RotatorHarness : LogHarness {
  RotatorHarness() { sim.rotatorOn = true; }
  float bearing = GridCourse("FM05", "FN42").bearing;
};

TEST(Rotator, AltF7TurnsTheAntennaToTheLastGridAndWatchesItMove) {
  RotatorHarness h;
  h.Setup();
  h.sim.keyboard.Press({false, true});
  h.Then([&] { EXPECT_EQ(h.Text(24, 49, 8), "7Turn   "); });
  h.sim.keyboard.Press({false, false});
  h.Key(FKey(4));
  h.Type("FN42\r");  // the bearing display makes FN42 the last grid
  h.Key(AltFKey(7));
  h.Then([&] {
    ASSERT_EQ(h.sim.rotator.turns.size(), 1u);
    EXPECT_FLOAT_EQ(float(h.sim.rotator.turns[0]), h.bearing);
    EXPECT_EQ(h.Text(19, 42, 27), "Target station's Grid: FN42");
    EXPECT_EQ(h.Text(20, 65, 13), BearingText(h.bearing));
    EXPECT_EQ(h.Text(21, 42, 36), "Antenna points to    : " + BearingText(0));
    EXPECT_EQ(h.Text(22, 42, 24), "Turning, any key leaves.");
  });
  h.Then([&] { h.sim.rotator.MoveTo(20.5, true); });
  h.Then([&] { EXPECT_EQ(h.Text(21, 65, 13), BearingText(20.5f)); });
  h.Then([&] { h.sim.rotator.MoveTo(h.bearing, false); });
  h.Then([&] {
    EXPECT_EQ(h.Text(21, 65, 13), BearingText(h.bearing));
    EXPECT_EQ(h.Text(22, 42, 38), std::string(38, ' '));
    EXPECT_EQ(h.program->form.helpKey, "CBAND") << "back in the field";
  });
  // Leaving by a key while it still moves.
  h.Key(AltFKey(7));
  h.Then([&] { h.sim.rotator.MoveTo(100, true); });
  h.Type("x");
  h.Then([&] {
    EXPECT_EQ(h.sim.rotator.turns.size(), 2u);
    EXPECT_EQ(h.Text(21, 65, 13), BearingText(100));
    EXPECT_EQ(h.Text(22, 42, 38), std::string(38, ' '));
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
    EXPECT_EQ(h.Text(19, 8, 1), "A") << "the key that left went nowhere else";
  });
  h.Exit();
  h.Run();
}

TEST(Rotator, ARotatorThatDoesNotAnswerGivesANoteAndChangesNothingElse) {
  RotatorHarness h;
  h.sim.rotator.answering = false;
  h.Setup();
  h.Key(FKey(4));
  h.Type("FN42\r");
  std::string before;
  h.Then([&] { before = h.Text(19, 42, 38) + h.Text(20, 42, 38) + h.Text(21, 42, 38); });
  h.Key(AltFKey(7));
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, 28), "The rotator does not answer.");
    EXPECT_EQ(h.Text(19, 42, 38) + h.Text(20, 42, 38) + h.Text(21, 42, 38), before);
    EXPECT_EQ(h.program->form.helpKey, "CBAND");
  });
  // Back again: the next turn's first answer takes the note away.
  h.Then([&] { h.sim.rotator.answering = true; });
  h.Key(AltFKey(7));
  h.Then([&] { h.sim.rotator.MoveTo(54.9, false); });
  h.Then([&] { EXPECT_EQ(h.Text(25, 1, 80), std::string(80, ' ')); });
  h.Exit();
  h.Run();
}

TEST(Rotator, WithNoOtherGridToTurnToAltF7Beeps) {
  RotatorHarness h;
  h.Setup();
  int before = 0;
  h.Then([&] { before = h.Beeps(); });
  h.Key(AltFKey(7));
  h.Then([&] {
    EXPECT_EQ(h.Beeps() - before, 1);
    EXPECT_TRUE(h.sim.rotator.turns.empty());
  });
  h.Exit();
  h.Run();
}

}  // namespace
}  // namespace kelvor::test
