// The exact mode of contacts from a digital-mode program reaches the ADIF
// export as it was received, through a correction and through a rebuild
// of the log; a DIG contact typed by hand is written in the mode the
// operator names, with one warning; Cabrillo calls them all DG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "app/digital_contacts.h"
#include "app/logging_script.h"
#include "app/wsjtx_datagrams.h"
#include "base/digital/adif_record.h"
#include "contest/core/modes.h"
#include "contest/logbook/logbook.h"
#include "tools/rebuild.h"
#include "tools/run_export.h"

namespace kelvor::test {
namespace {

struct Exported {
  int code;
  std::string out, err;
};

// MODE and SUBMODE of each record, by call.
std::map<std::string, std::string> ModesByCall(const std::string& adif) {
  std::map<std::string, std::string> modes;
  for (size_t at = adif.find("<EOH>"); at != std::string::npos;) {
    AdifRecord r;
    if (!ReadAdifRecord(adif.substr(at + 5), r)) break;
    modes[r.Get("CALL")] = r.Get("MODE") + (r.Get("SUBMODE").empty() ? "" : "/" + r.Get("SUBMODE"));
    at = adif.find(r.text, at) + r.text.size() - 5;  // on the record's <EOR>
  }
  return modes;
}

class DigitalExport : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    inbox = UdpInbox::Open({"127.0.0.1", 0}, MayCarryContact, why);
    ASSERT_TRUE(inbox) << why;
    h.sim.wsjtx = inbox.get();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
  }
  void TearDown() override { ASSERT_EQ(chdir(cwd_.c_str()), 0); }

  Exported Run(const std::vector<std::string>& args, bool rebuild = false) {
    EXPECT_EQ(chdir(h.dir.path().c_str()), 0);
    std::ostringstream out, err;
    const int code = rebuild ? RunRebuild(args, out, err) : RunExport(args, out, err);
    EXPECT_EQ(chdir(cwd_.c_str()), 0);
    return {code, out.str(), err.str()};
  }

  std::unique_ptr<UdpInbox> inbox;
  LogHarness h;
  std::string cwd_;
};

// Three contacts from the program, then a DIG contact and a CW contact
// typed by hand.
void LogMixed(Harness& h, UdpInbox& inbox) {
  h.Setup();
  Contact ft8, ft4, msk;
  ft4.call = "K2FT";
  ft4.grid = "FN20";
  ft4.mode = "MFSK";
  ft4.submode = "FT4";
  msk.call = "W9MSK";
  msk.grid = "EN52";
  msk.mode = "MSK144";
  h.Then([&inbox, ft8, ft4, msk] {
    ASSERT_TRUE(SendTo(inbox, {LoggedAdif(ft8), LoggedAdif(ft4), QsoLoggedDatagram(msk)}));
  });
  h.Pause(DigitalDesk::kPairSeconds + 1);
}

void TypeByHand(Harness& h) {
  h.Type("B\r \rN1DIG\rFN42\r\r");  // SSB, then DIG
  h.Type("B\r   \rN1CW\rFN43\r\r");  // DIG, AM, FM, CW
}

const std::string kThreeFromTheProgram =
    "FM05 NC B 5 FN31 K1ABC      12/01/91 14:05 ADD FT8\r\n"
    "FM05 NC B 5 FN20 K2FT       12/01/91 14:05 ADD MFSK FT4\r\n"
    "FM05 NC B 5 EN52 W9MSK      12/01/91 14:05 ADD MSK144\r\n";
const std::string kTyped =
    "FM05 NC B 5 FN42 N1DIG      12/01/91 14:05 ADD\r\n"
    "FM05 NC B 3 FN43 N1CW       12/01/91 14:05 ADD\r\n";
const std::string kWarning =
    "kelvor: warning: 1 DIG contact typed by hand written as FT8 (--digital-mode names "
    "another)\n";

TEST_F(DigitalExport, ExactModesAreWrittenAsReceivedAndTypedOnesAsNamed) {
  LogMixed(h, *inbox);
  TypeByHand(h);
  h.Exit();
  ASSERT_EQ(h.Run(), 0);
  ASSERT_EQ(h.ContactLines(), kThreeFromTheProgram + kTyped);

  const std::map<std::string, std::string> want = {{"K1ABC", "FT8"},  {"K2FT", "MFSK/FT4"},
                                                    {"W9MSK", "MSK144"}, {"N1DIG", "FT8"},
                                                    {"N1CW", "CW"}};
  Exported adif = Run({"adif", "TEST"});
  ASSERT_EQ(adif.code, 0) << adif.err;
  EXPECT_EQ(ModesByCall(adif.out), want);
  EXPECT_EQ(adif.err, kWarning);

  Exported named = Run({"adif", "TEST", "--digital-mode", "ft4"});
  ASSERT_EQ(named.code, 0) << named.err;
  EXPECT_EQ(ModesByCall(named.out).at("N1DIG"), "MFSK/FT4");
  EXPECT_EQ(ModesByCall(named.out).at("K1ABC"), "FT8");

  Exported cabrillo = Run({"cabrillo", "TEST", "--power", "LOW", "--contest", "ARRL-VHF-JAN"});
  ASSERT_EQ(cabrillo.code, 0) << cabrillo.err;
  EXPECT_NE(cabrillo.out.find("QSO:   144 DG 1991-12-01 1405 W4ABC         FM05   K2FT"),
            std::string::npos)
      << cabrillo.out;
  EXPECT_NE(cabrillo.out.find("QSO:   144 CW 1991-12-01 1405"), std::string::npos);
  EXPECT_NE(cabrillo.out.find("CATEGORY-MODE: MIXED"), std::string::npos);

  // Made again from the log text, the log gives the same export.
  Exported rebuilt = Run({"TEST"}, true);
  ASSERT_EQ(rebuilt.code, 0) << rebuilt.err;
  EXPECT_NE(rebuilt.out.find(": 5 contacts;"), std::string::npos) << rebuilt.out;
  EXPECT_EQ(rebuilt.err, "");
  Exported again = Run({"adif", "TEST"});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(ModesByCall(again.out), want);
}

TEST_F(DigitalExport, ACorrectedContactKeepsItsExactMode) {
  LogMixed(h, *inbox);
  // The FT4 contact's call was copied wrong, and the MSK144 one was no
  // contact at all.
  h.Then([&] {
    QsoRecord old = MakeQso("FM05", 'B', "FN20", "K2FT", DateToDay(120191), 1405, mode::kDig, "NC");
    QsoRecord now = old;
    SetText(now.call, "K2FTX");
    ASSERT_EQ(CorrectContact(h.program->logbook, old, now).outcome, LogOutcome::kLogged);
    QsoRecord msk = MakeQso("FM05", 'B', "EN52", "W9MSK", DateToDay(120191), 1405, mode::kDig, "NC");
    ASSERT_EQ(DeleteContact(h.program->logbook, msk).outcome, LogOutcome::kLogged);
  });
  h.Exit();
  ASSERT_EQ(h.Run(), 0);
  EXPECT_EQ(h.ContactLines(), kThreeFromTheProgram +
                             "FM05 NC B 5 FN20 K2FT       12/01/91 14:05 DEL\r\n"
                             "FM05 NC B 5 FN20 K2FTX      12/01/91 14:05 ADD MFSK FT4\r\n"
                             "FM05 NC B 5 EN52 W9MSK      12/01/91 14:05 DEL\r\n");
  Exported adif = Run({"adif", "TEST"});
  ASSERT_EQ(adif.code, 0) << adif.err;
  EXPECT_EQ(ModesByCall(adif.out),
            (std::map<std::string, std::string>{{"K1ABC", "FT8"}, {"K2FTX", "MFSK/FT4"}}));
  EXPECT_EQ(adif.err, "");
}

TEST(DigitalExportArgs, ADigitalModeThatCannotBeWrittenIsRefused) {
  for (const char* bad : {"", "FT 8", "\x01"}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunExport({"adif", "TEST", "--digital-mode", bad}, out, err), 2) << bad;
    EXPECT_NE(err.str().find("--digital-mode"), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace kelvor::test
