// kelvor --import-adif: a digital-mode program's log file logged into a
// contest after the fact, on files here or on a server. Every record is
// judged as the program's datagram would be; what is not logged is one
// line with its number; a second run logs nothing and says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/logging_script.h"
#include "support/stores.h"
#include "tools/contest_log.h"
#include "tools/import_adif.h"

namespace kelvor::test {
namespace {

// As the program writes it: a header, then one contact a line.
const std::string kFile =
    "WSJT-X ADIF Export<eoh>\n"
    // 1: good, with its reports
    "<call:5>K1ABC <gridsquare:4>FN31 <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-12 "
    "<qso_date:8>19911201 <time_on:6>140512 <freq:10>144.174500 <band:2>2m <eor>\n"
    // 2: good, on 70 cm, by another operator
    "<call:4>K2FT <gridsquare:4>FN20 <mode:4>MFSK <submode:3>FT4 <qso_date:8>19911201 "
    "<time_on:4>1407 <freq:7>432.065 <operator:4>K1OP <eor>\n"
    // 3: the first again, later and in another mode: a duplicate
    "<call:5>K1ABC <gridsquare:4>FN31 <mode:6>MSK144 <qso_date:8>19911201 <time_on:4>1420 "
    "<freq:7>144.360 <eor>\n"
    // 4: on a band of no VHF contest
    "<call:5>N1OUT <gridsquare:4>FN42 <mode:3>FT8 <qso_date:8>19911201 <time_on:4>1421 "
    "<freq:6>14.074 <eor>\n"
    // 5: damaged: a length count of no digits
    "<call:5>N1BAD <gridsquare:4>FN42 <freq:>144.174 <eor>\n"
    // 6: no grid
    "<call:5>N1NOG <mode:3>FT8 <qso_date:8>19911201 <time_on:4>1422 <freq:7>144.174 <eor>\n"
    // 7: no call sign a hand could type
    "<call:5>W4Q?X <gridsquare:4>EM95 <mode:3>FT8 <qso_date:8>19911201 <time_on:4>1423 "
    "<freq:7>144.174 <eor>\n"
    // 8: good, after the damaged one; its locator is unsound
    "<call:5>W9MSK <gridsquare:6>EN52ZZ <mode:6>MSK144 <qso_date:8>19911201 "
    "<time_on:4>1430 <freq:7>144.360 <eor>\n";

const std::string kNotLogged =
    "kelvor: wsjtx_log.adi: record 3: K1ABC FN31 not logged: a duplicate of 12/01/91 14:05\n"
    "kelvor: wsjtx_log.adi: record 4: N1OUT FN42 not logged: 14.074 MHz is in no band\n"
    "kelvor: wsjtx_log.adi: record 5: damaged (not ADIF), nothing logged from it\n"
    "kelvor: wsjtx_log.adi: record 6: N1NOG not logged: no grid\n"
    "kelvor: wsjtx_log.adi: record 7: W4Q?X EM95 not logged: not a call sign\n";

const std::string kLogText =
    "FM05 NC B 5 FN31 K1ABC      12/01/91 14:05 ADD FT8 | SEC=12 FREQ_HZ=144174500 RST_SENT=-10 "
    "RST_RCVD=-12 SOURCE=I\r\n"
    "FM05 NC D 5 FN20 K2FT       12/01/91 14:07 ADD MFSK FT4 | FREQ_HZ=432065000 OPERATOR=K1OP "
    "SOURCE=I\r\n"
    "FM05 NC B 5 EN52 W9MSK      12/01/91 14:30 ADD MSK144 | FREQ_HZ=144360000 SOURCE=I\r\n";

struct Ran {
  int code;
  std::string out, err;
};

class ImportAdif : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) h.OnServer();
    h.Setup();
    h.Exit();
    ASSERT_EQ(h.Run(), 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    ASSERT_EQ(chdir(h.dir.path().c_str()), 0);
    std::ofstream(h.File("wsjtx_log.adi"), std::ios::binary) << kFile;
  }
  void TearDown() override { ASSERT_EQ(chdir(cwd_.c_str()), 0); }

  std::shared_ptr<StoreBackend> Store() const {
    return h.storeUri.empty() ? nullptr : ConnectTo(h.storeUri);
  }
  Ran Import(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunImportAdif(args, Store(), ".", out, err);
    return {code, out.str(), err.str()};
  }
  // The calls and band codes of the log, in date and time order.
  std::string Log() {
    ContestLog log;
    std::string error;
    std::ostringstream warnings;
    const bool read = GetParam() ? ReadContestLog(Store(), "TEST", log, error, warnings)
                                 : ReadContestLog(h.dir.path(), "TEST", log, error, warnings);
    EXPECT_TRUE(read) << error;
    std::string calls;
    for (const ExportQso& q : log.qsos) calls += q.call + "/" + std::to_string(q.band) + " ";
    return calls;
  }

  LogHarness h;
  std::string cwd_;
};

TEST_P(ImportAdif, LogsEachSoundContactOnceAndTellsOfTheRestByNumber) {
  const Ran first = Import({"wsjtx_log.adi", "TEST"});
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(first.err,
            kNotLogged + "kelvor: wsjtx_log.adi: record 8: W9MSK EN52 logged; locator \"EN52ZZ\" "
                         "left out\n");
  EXPECT_EQ(first.out,
            "kelvor: wsjtx_log.adi into TEST: 3 contacts logged, 5 records not logged (see "
            "above)\n");
  EXPECT_EQ(h.LogText(), kLogText);
  const std::string log = Log();
  EXPECT_EQ(log, "K1ABC/1 K2FT/3 W9MSK/1 ");

  // Read again, the file adds nothing; what was refused is refused again.
  const Ran second = Import({"wsjtx_log.adi", "TEST"});
  EXPECT_EQ(second.code, 0);
  EXPECT_EQ(second.err, kNotLogged);
  EXPECT_EQ(second.out,
            "kelvor: wsjtx_log.adi into TEST: nothing new logged, 3 contacts already in the "
            "log, 5 records not logged (see above)\n");
  EXPECT_EQ(h.LogText(), kLogText);
  EXPECT_EQ(Log(), log);
}

TEST_P(ImportAdif, AWrongCommandLineOrAMissingFileOrContestLogsNothing) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  const Case cases[] = {
      {{}, 2, "kelvor: --import-adif needs the ADIF file and the contest's name\n"},
      {{"wsjtx_log.adi"}, 2, ""},
      {{"missing.adi", "TEST"}, 1, "kelvor: cannot read missing.adi: No such file or directory\n"},
      {{"wsjtx_log.adi", "NONE"}, 1, ""},
  };
  for (const Case& c : cases) {
    const Ran r = Import(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.err.empty()) {
      EXPECT_NE(r.err, "");
    } else {
      EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(h.LogText(), "");
}

INSTANTIATE_TEST_SUITE_P(Stores, ImportAdif, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "Local"; });

}  // namespace
}  // namespace kelvor::test
