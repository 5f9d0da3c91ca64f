// The Cabrillo and ADIF export, run as `kelvor --export` runs it, on
// contests whose files are made here record by record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <sstream>
#include <thread>

#include "export/export_fixture.h"
#include "tools/contest_log.h"

namespace kelvor::test {
namespace {

// A rover on every band and mode: FM05 in NC, then FM06 in VA. Written in
// an order unlike date and time order on purpose.
std::vector<QsoRecord> RoverLog() {
  return {
      Qso("FM06", "VA", 'B', 4, "K1AA", "FN31", 60991, 310),  // again, from the new grid
      Qso("FM05", "NC", 'A', 4, "K1AA", "FN31", 60891, 1900),
      Qso("FM05", "NC", 'B', 3, "K1AA", "FN31", 60891, 1901),
      Qso("FM05", "NC", 'B', 2, "K2BB", "FN31", 60891, 1902),  // same square: no multiplier
      Qso("FM05", "NC", 'C', 1, "K3CC", "FN20", 60891, 1903),
      Qso("FM05", "NC", 'D', 4, "W1DD", "FN42", 60891, 1904),
      Qso("FM05", "NC", '9', 3, "W2EE", "FN31", 60891, 1905),
      Qso("FM05", "NC", 'E', 4, "W3FF", "FM19", 60891, 1906),
      Qso("FM05", "NC", 'F', 3, "N4GG", "EM95", 60891, 1907),
      Qso("FM05", "NC", 'G', 3, "N5HH", "EM96", 60891, 1908),
      Qso("FM05", "NC", 'H', 4, "N6II", "EM97", 60891, 1909),
      Qso("FM05", "NC", 'I', 3, "N7JJ", "EM98", 60891, 1910),
      Qso("FM05", "NC", 'J', 3, "N8KK", "EM99", 60891, 1911),
      Qso("FM05", "NC", 'K', 3, "N9LL/P", "FN00", 60891, 1912),
      Qso("FM05", "NC", 'L', 4, "K0MM", "FN31", 60891, 1913),  // "Other"
      Qso("FM06", "VA", 'A', 2, "K4NN", "FM18", 60991, 305),
  };
}

TEST_F(ExportTest, CabrilloOfARoverOnEveryBandAndMode) {
  MakeContest("JUNE", RoverLog());
  Result r = Export({"cabrillo", "JUNE", "--operators", "W4ABC K4XYZ", "--name", "Al Baker",
                     "--email", "w4abc@example.org", "--power", "low"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "START-OF-LOG: 3.0");
  EXPECT_EQ(lines.back(), "END-OF-LOG:");

  std::map<std::string, std::string> tags = Tags(lines);
  const std::map<std::string, std::string> expected = {
      {"START-OF-LOG", "3.0"},
      {"CONTEST", "ARRL-VHF-JUN"},
      {"CALLSIGN", "W4ABC"},
      {"CATEGORY-OPERATOR", "SINGLE-OP"},
      {"CATEGORY-STATION", "ROVER"},
      {"CATEGORY-BAND", "ALL"},
      {"CATEGORY-MODE", "MIXED"},
      {"CATEGORY-POWER", "LOW"},
      {"GRID-LOCATOR", "FM05"},
      {"LOCATION", "NC"},
      // The 15 lines only (the Other contact is left out): points
      // 50 MHz 2, 144 MHz 3, 222 2, 432 2, 902 3, 1.2G 3, six bands from
      // 2.3G up 6*4 = 24, together 39. Squares counted once per band
      // whatever the station grid: 50 FN31 FM18, 144 FN31, one on each of
      // the other eleven bands = 13, plus the two station grids = 15.
      // 39 * 15 = 585.
      {"CLAIMED-SCORE", "585"},
      {"OPERATORS", "W4ABC K4XYZ"},
      {"NAME", "Al Baker"},
      {"EMAIL", "w4abc@example.org"},
      {"CREATED-BY", std::string("KELVOR ") + KELVOR_VERSION},
      {"END-OF-LOG", ""},
  };
  EXPECT_EQ(tags, expected);

  std::vector<std::string> qsos = QsoLines(lines);
  // Date and time order; the Other contact is left out with a warning.
  const std::vector<std::vector<std::string>> want = {
      {"50", "PH", "1991-06-08", "1900", "W4ABC", "FM05", "K1AA", "FN31"},
      {"144", "CW", "1991-06-08", "1901", "W4ABC", "FM05", "K1AA", "FN31"},
      {"144", "FM", "1991-06-08", "1902", "W4ABC", "FM05", "K2BB", "FN31"},
      {"222", "PH", "1991-06-08", "1903", "W4ABC", "FM05", "K3CC", "FN20"},
      {"432", "PH", "1991-06-08", "1904", "W4ABC", "FM05", "W1DD", "FN42"},
      {"902", "CW", "1991-06-08", "1905", "W4ABC", "FM05", "W2EE", "FN31"},
      {"1.2G", "PH", "1991-06-08", "1906", "W4ABC", "FM05", "W3FF", "FM19"},
      {"2.3G", "CW", "1991-06-08", "1907", "W4ABC", "FM05", "N4GG", "EM95"},
      {"3.4G", "CW", "1991-06-08", "1908", "W4ABC", "FM05", "N5HH", "EM96"},
      {"5.7G", "PH", "1991-06-08", "1909", "W4ABC", "FM05", "N6II", "EM97"},
      {"10G", "CW", "1991-06-08", "1910", "W4ABC", "FM05", "N7JJ", "EM98"},
      {"24G", "CW", "1991-06-08", "1911", "W4ABC", "FM05", "N8KK", "EM99"},
      {"47G", "CW", "1991-06-08", "1912", "W4ABC", "FM05", "N9LL/P", "FN00"},
      {"50", "FM", "1991-06-09", "0305", "W4ABC", "FM06", "K4NN", "FM18"},
      {"144", "PH", "1991-06-09", "0310", "W4ABC", "FM06", "K1AA", "FN31"},
  };
  ASSERT_EQ(qsos.size(), want.size()) << r.out;
  for (size_t i = 0; i < want.size(); ++i) {
    CabrilloQso c = Columns(qsos[i]);
    EXPECT_EQ((std::vector<std::string>{c.band, c.mode, c.date, c.time, c.ownCall, c.ownGrid,
                                        c.call, c.grid}),
              want[i])
        << qsos[i];
  }
  EXPECT_NE(r.err.find("1 contact on the Other band"), std::string::npos) << r.err;
}

TEST_F(ExportTest, CabrilloCategoriesFollowTheLog) {
  struct Case {
    const char* what;
    std::vector<QsoRecord> qsos;
    const char* station;
    const char* band;
    const char* mode;
  };
  const std::vector<Case> cases = {
      {"one band, CW only",
       {Qso("FM05", "NC", 'B', 3, "K1AA", "FN31", 60891, 1900),
        Qso("FM05", "NC", 'B', 3, "K2BB", "FN32", 60891, 1901)},
       "FIXED", "2M", "CW"},
      {"AM and SSB are both phone",
       {Qso("FM05", "NC", 'A', 1, "K1AA", "FN31", 60891, 1900),
        Qso("FM05", "NC", 'A', 4, "K2BB", "FN32", 60891, 1901)},
       "FIXED", "6M", "SSB"},
      {"FM on two bands",
       {Qso("FM05", "NC", 'D', 2, "K1AA", "FN31", 60891, 1900),
        Qso("FM05", "NC", '9', 2, "K2BB", "FN32", 60891, 1901)},
       "FIXED", "ALL", "FM"},
      // The station changed grid, even though the contact from the new
      // one is not written: the log is a rover's.
      {"only the Other contact differs",
       {Qso("FM05", "NC", 'E', 3, "K1AA", "FN31", 60891, 1900),
        Qso("FM07", "NC", 'L', 4, "K2BB", "FN32", 60891, 1901)},
       "ROVER", "1.2G", "CW"},
      {"two station grids on one band",
       {Qso("FM05", "NC", 'K', 3, "K1AA", "FN31", 60891, 1900),
        Qso("FM06", "NC", 'K', 3, "K1AA", "FN31", 60891, 1900)},
       "ROVER", "47G", "CW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove(e.path());
    MakeContest("CATS", c.qsos);
    Result r = Export({"cabrillo", "CATS", "--category-operator", "multi-op",
                       "--category-transmitter", "unlimited"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto tags = Tags(Lines(r.out));
    EXPECT_EQ(tags["CATEGORY-TRANSMITTER"], "UNLIMITED");
    EXPECT_EQ(tags["CATEGORY-STATION"], c.station);
    EXPECT_EQ(tags["CATEGORY-BAND"], c.band);
    EXPECT_EQ(tags["CATEGORY-MODE"], c.mode);
    EXPECT_EQ(tags["CATEGORY-OPERATOR"], "MULTI-OP");
    EXPECT_EQ(tags.count("CATEGORY-POWER"), 0u);
  }
}

TEST_F(ExportTest, AdifOfARoverOnEveryBandAndMode) {
  MakeContest("JUNE", RoverLog());
  Result r = Export({"adif", "JUNE"});
  ASSERT_EQ(r.code, 0) << r.err;
  Adif a = ParseAdif(r.out);
  EXPECT_EQ(a.header["ADIF_VER"], "3.1.0");
  EXPECT_EQ(a.header["PROGRAMID"], "KELVOR");
  EXPECT_EQ(a.header["PROGRAMVERSION"], KELVOR_VERSION);
  const std::string stamp = a.header["CREATED_TIMESTAMP"];
  ASSERT_EQ(stamp.size(), 15u);
  EXPECT_EQ(stamp.find_first_not_of("0123456789 "), std::string::npos) << stamp;
  EXPECT_EQ(stamp[8], ' ');

  const std::vector<std::vector<std::string>> want = {
      // CALL, QSO_DATE, TIME_ON, BAND, MODE, GRIDSQUARE, MY_GRIDSQUARE, MY_STATE
      {"K1AA", "19910608", "1900", "6m", "SSB", "FN31", "FM05", "NC"},
      {"K1AA", "19910608", "1901", "2m", "CW", "FN31", "FM05", "NC"},
      {"K2BB", "19910608", "1902", "2m", "FM", "FN31", "FM05", "NC"},
      {"K3CC", "19910608", "1903", "1.25m", "AM", "FN20", "FM05", "NC"},
      {"W1DD", "19910608", "1904", "70cm", "SSB", "FN42", "FM05", "NC"},
      {"W2EE", "19910608", "1905", "33cm", "CW", "FN31", "FM05", "NC"},
      {"W3FF", "19910608", "1906", "23cm", "SSB", "FM19", "FM05", "NC"},
      {"N4GG", "19910608", "1907", "13cm", "CW", "EM95", "FM05", "NC"},
      {"N5HH", "19910608", "1908", "9cm", "CW", "EM96", "FM05", "NC"},
      {"N6II", "19910608", "1909", "6cm", "SSB", "EM97", "FM05", "NC"},
      {"N7JJ", "19910608", "1910", "3cm", "CW", "EM98", "FM05", "NC"},
      {"N8KK", "19910608", "1911", "1.25cm", "CW", "EM99", "FM05", "NC"},
      {"N9LL/P", "19910608", "1912", "6mm", "CW", "FN00", "FM05", "NC"},
      // K0MM on the Other band has no ADIF band: left out.
      {"K4NN", "19910609", "0305", "6m", "FM", "FM18", "FM06", "VA"},
      {"K1AA", "19910609", "0310", "2m", "SSB", "FN31", "FM06", "VA"},
  };
  ASSERT_EQ(a.records.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const auto& rec = a.records[i];
    auto field = [&](const char* name) {
      auto it = rec.find(name);
      return it == rec.end() ? std::string() : it->second;
    };
    std::vector<std::string> got = {field("CALL"),       field("QSO_DATE"),   field("TIME_ON"),
                                    field("BAND"),       field("MODE"),       field("GRIDSQUARE"),
                                    field("MY_GRIDSQUARE"), field("MY_STATE")};
    EXPECT_EQ(got, want[i]) << "record " << i;
    EXPECT_EQ(field("STATION_CALLSIGN"), "W4ABC");
    EXPECT_EQ(field("CONTEST_ID"), "ARRL-VHF-JUN");
    EXPECT_EQ(rec.size(), 10u) << "record " << i;
  }
  EXPECT_NE(r.err.find("1 contact on the Other band left out of the ADIF file"),
            std::string::npos)
      << r.err;
}

TEST_F(ExportTest, DatesAcrossAYearBoundary) {
  MakeContest("NEWYEAR",
              {Qso("FM05", "NC", 'B', 3, "K2BB", "FN32", 10192, 0),
               Qso("FM05", "NC", 'B', 3, "K1AA", "FN31", 123191, 2359),
               Qso("FM05", "NC", 'A', 3, "K3CC", "FN33", 10100, 1),
               Qso("FM05", "NC", 'A', 3, "K4DD", "FN34", 22900, 1200)},
              "FM05", "NC", "W4ABC", DateToDay(123191));
  // December is no ARRL VHF contest's month: the operator must say which.
  Result r = Export({"cabrillo", "NEWYEAR"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--contest"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

  r = Export({"cabrillo", "NEWYEAR", "--contest", "ARRL-VHF-JAN"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> q = QsoLines(Lines(r.out));
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(Columns(q[0]).date + " " + Columns(q[0]).time, "1991-12-31 2359");
  EXPECT_EQ(Columns(q[1]).date + " " + Columns(q[1]).time, "1992-01-01 0000");
  EXPECT_EQ(Columns(q[2]).date + " " + Columns(q[2]).time, "2000-01-01 0001");
  EXPECT_EQ(Columns(q[3]).date + " " + Columns(q[3]).time, "2000-02-29 1200");
  EXPECT_EQ(Tags(Lines(r.out))["CONTEST"], "ARRL-VHF-JAN");

  // ADIF needs no contest: CONTEST_ID is left out when none is known.
  r = Export({"adif", "NEWYEAR"});
  ASSERT_EQ(r.code, 0) << r.err;
  Adif a = ParseAdif(r.out);
  ASSERT_EQ(a.records.size(), 4u);
  EXPECT_EQ(a.records[0]["QSO_DATE"], "19911231");
  EXPECT_EQ(a.records[1]["QSO_DATE"], "19920101");
  EXPECT_EQ(a.records[1]["TIME_ON"], "0000");
  EXPECT_EQ(a.records[3]["QSO_DATE"], "20000229");
  EXPECT_EQ(a.records[0].count("CONTEST_ID"), 0u);
}

// An empty log says so once, and nothing else.
TEST_F(ExportTest, EmptyContestGivesValidFilesWithoutContacts) {
  MakeContest("EMPTY", {}, "EM95", "TN", "K4XYZ", DateToDay(91291));
  Result r = Export({"cabrillo", "EMPTY"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "kelvor: warning: EMPTY has no contacts\n");
  std::vector<std::string> lines = Lines(r.out);
  EXPECT_TRUE(QsoLines(lines).empty());
  auto tags = Tags(lines);
  EXPECT_EQ(lines.front(), "START-OF-LOG: 3.0");
  EXPECT_EQ(lines.back(), "END-OF-LOG:");
  EXPECT_EQ(tags["CONTEST"], "ARRL-VHF-SEP");  // the month of the setup
  EXPECT_EQ(tags["CALLSIGN"], "K4XYZ");
  EXPECT_EQ(tags["GRID-LOCATOR"], "EM95");
  EXPECT_EQ(tags["LOCATION"], "TN");
  EXPECT_EQ(tags["CLAIMED-SCORE"], "0");
  EXPECT_EQ(tags["CATEGORY-STATION"], "FIXED");

  r = Export({"adif", "EMPTY"});
  ASSERT_EQ(r.code, 0) << r.err;
  Adif a = ParseAdif(r.out);
  EXPECT_TRUE(a.records.empty());
  EXPECT_EQ(a.header["PROGRAMID"], "KELVOR");
  EXPECT_EQ(r.err, "kelvor: warning: EMPTY has no contacts\n");
}

TEST_F(ExportTest, ExportReadsWithoutChangingAnything) {
  MakeContest("JUNE", RoverLog());
  auto before = Files();
  ASSERT_EQ(Export({"cabrillo", "june"}).code, 0);  // names are upper case
  ASSERT_EQ(Export({"adif", "JUNE"}).code, 0);
  EXPECT_EQ(Files(), before);
}

TEST_F(ExportTest, OutputFileIsWrittenWholeOrNotAtAll) {
  MakeContest("JUNE", RoverLog());
  Result toStdout = Export({"cabrillo", "JUNE"});
  ASSERT_EQ(toStdout.code, 0);

  WriteBytes("june.log", "an older export\n");
  Result r = Export({"cabrillo", "JUNE", "-o", "june.log"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(dir / "june.log"), toStdout.out);

  auto before = Files();
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Case> failures = {
      {{"cabrillo", "JUNE", "-o", "no/such/dir/june.log"}, "no/such/dir"},
      {{"cabrillo", "JUNE", "-o", "JUNE.DT2"}, "own files"},
      {{"cabrillo", "NOPE", "-o", "nope.log"}, "NOPE"},
      {{"adif", "JUNE", "-o", "/dev/full/x"}, "x"},
      // A kernel's file: the new file cannot be made beside it.
      {{"adif", "JUNE", "-o", "/proc/version"}, "no new file can be made in /proc to replace it"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.args[3]);
    Result f = Export(c.args);
    EXPECT_NE(f.code, 0);
    EXPECT_NE(f.err.find(c.says), std::string::npos) << f.err;
    EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
    EXPECT_EQ(Files(), before);  // no partial or temporary file
  }
}

// What -o names decides how the export is written: a file (or a link's
// target) is replaced whole, a FIFO or a character device is written in
// place and stays what it is, and a failed write is exit status 1.
TEST_F(ExportTest, OutputGoesIntoWhatThePathIs) {
  MakeContest("JUNE", RoverLog());
  const std::string want = Export({"cabrillo", "JUNE"}).out;
  ASSERT_FALSE(want.empty());
  const std::filesystem::path out = dir / "out";
  std::filesystem::create_directory(out);

  // Device nodes are made here, never taken from /dev: a mistake may then
  // replace only a copy. Without the right to make them, /dev's own.
  auto device = [&](const char* name, unsigned major, unsigned minor) {
    std::filesystem::path p = out / name;
    if (mknod(p.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0) return p;
    return std::filesystem::path("/dev") / name;
  };
  auto isDevice = [](const std::filesystem::path& p, unsigned major, unsigned minor) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(major, minor);
  };
  auto isFifo = [](const std::filesystem::path& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  };

  {  // a link to a file: the file gets the export, the link stays
    WriteBytes("out/target.log", "older\n");
    std::filesystem::create_symlink("target.log", out / "link.log");
    Result r = Export({"cabrillo", "JUNE", "-o", "out/link.log"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(out / "link.log"));
    EXPECT_EQ(ReadFile(out / "target.log"), want);
  }
  {  // a link to nothing yet: its target is made
    std::filesystem::create_symlink("new.log", out / "dangling.log");
    EXPECT_EQ(Export({"cabrillo", "JUNE", "-o", "out/dangling.log"}).code, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(out / "dangling.log"));
    EXPECT_EQ(ReadFile(out / "new.log"), want);
  }
  {  // a FIFO with a reader gets every byte and stays a FIFO
    ASSERT_EQ(mkfifo((out / "pipe").c_str(), 0644), 0);
    // The reader is there before the export opens the FIFO, and gives up
    // after a minute without a byte (a FIFO replaced by a file gets no
    // writer at all; a loaded machine is slow, not that slow).
    int fd = open((out / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::string got;
    std::thread reader([&] {
      char buf[4096];
      for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) break;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0)
          got.append(buf, size_t(n));
        else if (n == 0 || errno != EAGAIN)
          break;
      }
    });
    Result r = Export({"cabrillo", "JUNE", "-o", "out/pipe"});
    reader.join();
    close(fd);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(got, want);
    EXPECT_TRUE(isFifo(out / "pipe"));
  }
  {  // a FIFO nobody reads fails at once
    Result r = Export({"cabrillo", "JUNE", "-o", "out/pipe"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("nothing reads"), std::string::npos) << r.err;
    EXPECT_TRUE(isFifo(out / "pipe"));
  }
  {  // a character device that takes everything
    const std::filesystem::path null = device("null", 1, 3);
    Result r = Export({"adif", "JUNE", "-o", null.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(isDevice(null, 1, 3));
  }
  {  // a directory is no place for an export
    Result r = Export({"cabrillo", "JUNE", "-o", "out"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("directory"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(out));
  }
  // A full device: the write error is the export's failure. The copy is
  // tried first; /dev/full itself only once the copy stayed a device.
  const std::filesystem::path full = device("full", 1, 7);
  for (const std::filesystem::path& p : {full, std::filesystem::path("/dev/full")}) {
    SCOPED_TRACE(p.string());
    ASSERT_TRUE(isDevice(p, 1, 7));
    Result r = Export({"cabrillo", "JUNE", "-o", p.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(std::strerror(ENOSPC)), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    ASSERT_TRUE(isDevice(p, 1, 7));
  }
}

// A contest that cannot be read is status 1, a wrong request status 2;
// either is one line and no output.
struct Refusal {
  std::vector<std::string> args;
  int code;
  const char* says;
};

void ExpectRefused(const Refusal& c, const Result& r) {
  EXPECT_EQ(r.code, c.code) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.rfind("kelvor: ", 0), 0u) << r.err;
}

std::string Joined(const std::vector<std::string>& args) {
  std::string all;
  for (const auto& a : args) all += a + " ";
  return all;
}

TEST_F(ExportTest, UnreadableContestsFailWithOneLine) {
  MakeContest("BROKEN", RoverLog());
  WriteBytes("BROKEN.DT2", std::string(4096, 'x'));  // not a log file
  MakeContest("SHORT", {});
  WriteBytes("SHORT.DT0", "OK");
  MakeContest("NODT2", {});
  std::filesystem::remove(dir / "NODT2.DT2");
  MakeContest("DIR", {});
  std::filesystem::remove(dir / "DIR.DT2");
  std::filesystem::create_directory(dir / "DIR.DT2");
  const std::vector<Refusal> cases = {
      {{"cabrillo", "NOPE"}, 1, "no contest"},     {{"cabrillo", "BROKEN"}, 1, "damaged"},
      {{"adif", "BROKEN"}, 1, "damaged"},          {{"cabrillo", "SHORT"}, 1, "SHORT.DT0"},
      {{"cabrillo", "NODT2"}, 1, "missing"},       {{"adif", "DIR"}, 1, "DIR.DT2"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    ExpectRefused(c, Export(c.args));
  }
}

// Every option is taken once: given twice, in either spelling, it is
// refused rather than the last one winning unseen.
TEST_F(ExportTest, EachOptionIsTakenOnce) {
  MakeContest("JUNE", RoverLog());
  std::filesystem::create_directory(dir / "split");
  struct Option {
    std::vector<std::string> twice;  // the option given twice
    const char* says;
  };
  const std::vector<Option> options = {
      {{"-o", "a.log", "-o", "b.log"}, "-o is given twice ('a.log' and 'b.log')"},
      {{"-o", "a.log", "--output", "b.log"}, "--output is given twice ('a.log' and 'b.log')"},
      {{"--split-grids", "split", "--split-grids=split"}, "--split-grids is given twice"},
      {{"--contest", "ARRL-VHF-JAN", "--contest", "CQ-VHF"},
       "--contest is given twice ('ARRL-VHF-JAN' and 'CQ-VHF')"},
      {{"--operators", "W4ABC", "--operators", "K4XYZ"}, "--operators is given twice"},
      {{"--name", "Al", "--name=Bob"}, "--name is given twice ('Al' and 'Bob')"},
      {{"--email", "a@example.org", "--email", "b@example.org"}, "--email is given twice"},
      {{"--power", "LOW", "--power", "LOW"}, "--power is given twice"},
      {{"--category-operator", "SINGLE-OP", "--category-operator", "MULTI-OP"},
       "--category-operator is given twice"},
      {{"--category-transmitter", "ONE", "--category-transmitter", "TWO"},
       "--category-transmitter is given twice"},
      {{"--category-station", "FIXED", "--category-station", "ROVER"},
       "--category-station is given twice"},
      {{"--other-band", "75G", "--other-band", "LIGHT"},
       "--other-band is given twice ('75G' and 'LIGHT')"},
      {{"--location", "NC", "--location", "VA"}, "--location is given twice"},
      {{"--call", "W4ABC", "--call", "W4ABC/R"}, "--call is given twice"},
  };
  for (const Option& o : options)
    for (const char* format : {"cabrillo", "adif"}) {
      std::vector<std::string> args = {format, "JUNE"};
      args.insert(args.end(), o.twice.begin(), o.twice.end());
      SCOPED_TRACE(Joined(args));
      ExpectRefused({args, 2, o.says}, Export(args));
      EXPECT_FALSE(std::filesystem::exists(dir / "a.log"));
      EXPECT_FALSE(std::filesystem::exists(dir / "b.log"));
      EXPECT_TRUE(std::filesystem::is_empty(dir / "split"));
    }
}

// What each option refuses, and the options that need each other.
TEST_F(ExportTest, EachOptionRefusesWhatItCannotWrite) {
  MakeContest("JUNE", RoverLog());
  MakeContest("TEXAS", {Qso("EM12", "TX", 'A', 4, "K5AA", "EM13", 60891, 1900)}, "EM12", "TX");
  MakeContest("DECEMBER", {Qso("FM05", "NC", 'A', 4, "K5AA", "EM13", 121491, 1900)});
  const std::string longName(76, 'a');
  const std::vector<Refusal> cases = {
      {{}, 2, "format"},
      {{"cabrillo"}, 2, "contest name"},
      {{"html", "JUNE"}, 2, "html"},
      {{"cabrillo", "../JUNE"}, 2, "not a contest name"},
      {{"cabrillo", "JUNE", "--soapbox", "x"}, 2, "unknown export option --soapbox"},
      {{"cabrillo", "JUNE", "-o"}, 2, "-o needs a value"},
      {{"cabrillo", "JUNE", "--output="}, 2, "-o needs a file name"},
      {{"adif", "JUNE", "--split-grids="}, 2, "--split-grids needs a value"},
      {{"cabrillo", "JUNE", "--split-grids", "."}, 2, "goes with --export adif"},
      {{"adif", "JUNE", "--split-grids", ".", "-o", "x.adi"}, 2, "give one"},
      {{"cabrillo", "JUNE", "--contest", "CQ-WW"}, 2, "--contest must be"},
      {{"cabrillo", "JUNE", "--contest", "ARRL-UHF"}, 2, "ARRL-UHF-AUG or CQ-VHF"},
      {{"cabrillo", "JUNE", "--contest", "cq-vhf-ssbcw"}, 2,
       "--contest CQ-VHF-SSBCW: the CQ World-Wide VHF contest is one weekend of every mode, 1800 "
       "UTC Saturday to 2100 UTC Sunday; give CQ-VHF"},
      {{"cabrillo", "JUNE", "--contest", "CQ-VHF-DIGI"}, 2, "one weekend of every mode"},
      {{"cabrillo", "JUNE", "--contest", "arrl-222"}, 2, "six-character"},
      {{"adif", "JUNE", "--contest", "ARRL-10-GHZ"}, 2, "six-character"},
      {{"cabrillo", "JUNE", "--operators", "W4ABC\tK4XYZ"}, 2, "--operators must be one line"},
      {{"cabrillo", "JUNE", "--operators", "W4ABC " + longName}, 2, "longer than a header line"},
      {{"cabrillo", "JUNE", "--name", "Al\nCLAIMED-SCORE: 999999"}, 2, "one line"},
      {{"cabrillo", "JUNE", "--name", "Jos\xc3\xa9 Garc\xc3\xad" "a"}, 2, "ASCII"},
      {{"cabrillo", "JUNE", "--name", longName}, 2, "--name is 76 characters"},
      {{"cabrillo", "JUNE", "--email", "w4abc"}, 2, "--email w4abc is no e-mail address"},
      {{"cabrillo", "JUNE", "--email", "w4abc@localhost"}, 2, "no e-mail address"},
      {{"cabrillo", "JUNE", "--email", "w4 abc@example.org"}, 2, "no e-mail address"},
      {{"cabrillo", "JUNE", "--email", "@example.org"}, 2, "no e-mail address"},
      {{"cabrillo", "JUNE", "--power", "1500W"}, 2, "--power must be HIGH, LOW or QRP"},
      {{"cabrillo", "JUNE", "--category-operator", "MULTI"}, 2,
       "--category-operator must be SINGLE-OP, MULTI-OP or CHECKLOG"},
      {{"cabrillo", "JUNE", "--category-transmitter", "THREE"}, 2,
       "ONE, TWO, LIMITED, UNLIMITED or SWL"},
      {{"cabrillo", "JUNE", "--category-operator", "multi-op"}, 2,
       "MULTI-OP needs --category-transmitter"},
      {{"cabrillo", "JUNE", "--category-station", "MOBILE"}, 2,
       "--category-station must be FIXED, PORTABLE, ROVER, ROVER-LIMITED or ROVER-UNLIMITED"},
      {{"cabrillo", "JUNE", "--other-band", "47G"}, 2, "75G, 122G, 134G, 241G or LIGHT"},
      {{"adif", "JUNE", "--other-band"}, 2, "--other-band needs a value"},
      {{"cabrillo", "JUNE", "--location", "tx"}, 2, "TX is a state of several sections: NTX, STX"},
      {{"cabrillo", "JUNE", "--location", "hi"}, 2, "HI is a state; its section is PAC"},
      {{"cabrillo", "JUNE", "--location", "WWX"}, 2, "nearest: WTX or WWA"},
      {{"cabrillo", "JUNE", "--call", "K4"}, 2, "not a plausible call"},
      {{"cabrillo", "JUNE", "--call", "W4 ABC"}, 2, "not a plausible call"},
      // What the log cannot tell, the operator must: a wrong request too.
      {{"cabrillo", "TEXAS"}, 2, "give --location NTX, STX or WTX"},
      {{"cabrillo", "DECEMBER"}, 2, "give --contest"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    ExpectRefused(c, Export(c.args));
  }
  // A refusal for a word that is no section names the nearest ones and
  // fits a terminal's line.
  Result r = Export({"cabrillo", "JUNE", "--location", "XYZ"});
  EXPECT_LE(r.err.size(), 81u) << r.err;
}

// A mode no row of the mode table has is never written as another one.
TEST_F(ExportTest, DamagedRecordsAreLeftOutWithAWarning) {
  QsoRecord badBand = Qso("FM05", "NC", 'X', 3, "K1AA", "FN31", 60891, 1900);
  QsoRecord badTime = Qso("FM05", "NC", 'B', 3, "K2BB", "FN31", 60891, 1960);
  QsoRecord badText = Qso("FM05", "NC", 'B', 3, "K3\x01" "CC", "FN31", 60891, 1900);
  QsoRecord noMode = Qso("FM05", "NC", 'B', 0, "K5EE", "FN31", 60891, 1902);
  QsoRecord badMode = Qso("FM05", "NC", 'B', 6, "K6FF", "FN31", 60891, 1903);
  MakeContest("DAMAGE", {badBand, badTime, badText, noMode, badMode,
                         Qso("FM05", "NC", 'B', 3, "K4DD", "FN31", 60891, 1901)});
  // Records are read in key order: station grid, band, grid, call.
  const std::vector<std::pair<int, std::string>> reasons = {
      {1, "impossible time"}, {2, "unreadable text"}, {4, "unknown mode"},
      {5, "unknown mode"},    {6, "unknown band"}};
  auto warned = [&](const std::string& err) {
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 5) << err;
    for (const auto& [record, why] : reasons)
      EXPECT_NE(err.find("record " + std::to_string(record) + " of DAMAGE.DT2 left out (" + why +
                         ")\n"),
                std::string::npos)
          << err;
  };

  Result r = Export({"cabrillo", "DAMAGE", "--power", "LOW"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> q = QsoLines(Lines(r.out));
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(Columns(q[0]).call, "K4DD");
  EXPECT_EQ(Columns(q[0]).mode, "CW");
  EXPECT_EQ(Tags(Lines(r.out))["CATEGORY-MODE"], "CW");
  warned(r.err);
  EXPECT_EQ(Tags(Lines(r.out))["CLAIMED-SCORE"], "1");

  r = Export({"adif", "DAMAGE"});
  ASSERT_EQ(r.code, 0) << r.err;
  Adif a = ParseAdif(r.out);
  ASSERT_EQ(a.records.size(), 1u);
  EXPECT_EQ(a.records[0]["CALL"], "K4DD");
  EXPECT_EQ(a.records[0]["MODE"], "CW");
  warned(r.err);
}

// Small logs scored by hand for every contest the export writes. Points:
// January VHF 1 (50, 144 MHz), 2 (222, 432), 4 (902, 1296), 8 (2.3 GHz
// and up); June and September VHF 1, 2, 3, 4 in the same steps; August
// UHF 3 (222, 432), 6 (902, 1296), 12 (2.3 GHz and up), nothing below
// 222 MHz; CQ VHF 1 (50 MHz), 2 (144 MHz), nothing else. Multipliers are
// the squares per band; a rover (more than one station grid among the
// lines written) counts each square once per band and adds its station
// grids in the ARRL contests, and counts the squares anew from every
// station grid in CQ VHF.
struct ScoredLog {
  const char* what;
  std::vector<QsoRecord> qsos;
  std::string state, grid;
  std::vector<std::string> args;
  const char* location;  // LOCATION written; "" for none
  // score and QSO lines for ARRL-VHF-JAN, -JUN, -SEP, ARRL-UHF-AUG,
  // CQ-VHF; a score of -1: the export is refused
  std::array<std::pair<int64_t, size_t>, 5> want;
};

const std::array<const char*, 5> kContests = {"ARRL-VHF-JAN", "ARRL-VHF-JUN", "ARRL-VHF-SEP",
                                              "ARRL-UHF-AUG", "CQ-VHF"};

std::vector<ScoredLog> ScoredLogs() {
  const std::vector<QsoRecord> other = {
      Qso("FM05", "NC", 'B', 3, "K1AA", "FN31", 60891, 1900),
      Qso("FM05", "NC", 'D', 3, "K2BB", "FN20", 60891, 1901),
      Qso("FM05", "NC", 'L', 3, "K3CC", "FN31", 60891, 1902),
      Qso("FM05", "NC", 'L', 3, "K4DD", "FN32", 60891, 1903),
  };
  const std::vector<QsoRecord> texas = {
      Qso("EM12", "TX", 'A', 4, "K5AA", "EM13", 60891, 1900),
      Qso("EM12", "TX", 'B', 4, "K5BB", "EM12", 60891, 1901),
      Qso("EM12", "TX", 'C', 4, "K5CC", "EM13", 60891, 1902),
  };
  return {
      // One station grid on six bands. Jun/Sep points 50: 3, 144: 1,
      // 222: 2, 432: 2, 1.2G: 3, 10G: 4 = 15; squares 50: FN31 FN20, one
      // on each other band = 7; 105. Jan: 3+1+2+2+4+8 = 20 * 7 = 140.
      // UHF: 222, 432, 1.2G, 10G: 3+3+6+12 = 24 * 4 = 96. CQ: 50 and
      // 144 only: 3*1 + 1*2 = 5 * 3 squares = 15.
      {"fixed, one station grid",
       {Qso("FM05", "NC", 'A', 4, "K1AA", "FN31", 60891, 1900),
        Qso("FM05", "NC", 'A', 4, "K2BB", "FN31", 60891, 1901),
        Qso("FM05", "NC", 'A', 3, "K3CC", "FN20", 60891, 1902),
        Qso("FM05", "NC", 'B', 3, "K1AA", "FN31", 60891, 1903),
        Qso("FM05", "NC", 'C', 2, "K4DD", "FM18", 60891, 1904),
        Qso("FM05", "NC", 'D', 1, "K1AA", "FN31", 60891, 1905),
        Qso("FM05", "NC", 'E', 3, "W1EE", "FN42", 60891, 1906),
        Qso("FM05", "NC", 'J', 3, "W2FF", "FM19", 60891, 1907)},
       "NC", "FM05", {}, "NC",
       {{{140, 8}, {105, 8}, {105, 8}, {96, 4}, {15, 4}}}},
      // FM05 in NC: 50 FN31, 144 FN31, 432 FN20; FM06 in VA: 50 FN31
      // again, 50 FM07, 144 FN31, 902 FM08. Jun/Sep points 3+2+2+3 = 10,
      // squares 50: FN31 FM07, 144: FN31, 432: FN20, 902: FM08 = 5, plus
      // 2 grids = 7; 70. Jan 3+2+2+4 = 11 * 7 = 77. UHF: 432 from FM05,
      // 902 from FM06: 3+6 = 9 * (2 squares + 2 grids) = 36. CQ: 3*1 +
      // 2*2 = 7; squares FM05: 50 FN31, 144 FN31; FM06: 50 FN31, 50 FM07,
      // 144 FN31; 5; 35. LOCATION: the first state's section.
      {"rover, two station grids",
       {Qso("FM05", "NC", 'A', 3, "K1AA", "FN31", 60891, 1900),
        Qso("FM05", "NC", 'B', 3, "K1AA", "FN31", 60891, 1901),
        Qso("FM05", "NC", 'D', 3, "K2BB", "FN20", 60891, 1902),
        Qso("FM06", "VA", 'A', 3, "K1AA", "FN31", 60991, 100),
        Qso("FM06", "VA", 'A', 3, "K3CC", "FM07", 60991, 101),
        Qso("FM06", "VA", 'B', 3, "K4DD", "FN31", 60991, 102),
        Qso("FM06", "VA", '9', 3, "W1EE", "FM08", 60991, 103)},
       "NC", "FM05", {}, "NC",
       {{{77, 7}, {70, 7}, {70, 7}, {36, 2}, {35, 5}}}},
      // 144 FN31 from FM05, FM06 and FM07; from FM07 also 50 FN20 and
      // 432 FN20. VHF (all three): points 3+1+2 = 6, squares 144 FN31,
      // 50 FN20, 432 FN20 = 3, plus 3 grids = 6; 36. UHF: the 432
      // contact alone, but the log is a rover's all the same: 3 * (1
      // square + FM07, the one grid it was made from) = 6. CQ: 3*2 + 1 =
      // 7 * (1 + 1 + 2) = 28.
      {"rover, three station grids",
       {Qso("FM05", "NC", 'B', 3, "K1AA", "FN31", 60891, 1900),
        Qso("FM06", "NC", 'B', 3, "K1AA", "FN31", 60891, 1930),
        Qso("FM07", "NC", 'B', 3, "K1AA", "FN31", 60891, 2000),
        Qso("FM07", "NC", 'A', 3, "K2BB", "FN20", 60891, 2001),
        Qso("FM07", "NC", 'D', 3, "K3CC", "FN20", 60891, 2002)},
       "NC", "FM05", {}, "NC",
       {{{36, 5}, {36, 5}, {36, 5}, {6, 1}, {28, 4}}}},
      // The two Other contacts are left out: VHF 1+2 = 3 * 2 = 6; UHF
      // 432 alone 3 * 1; CQ 144 alone 2 * 1.
      {"Other contacts without --other-band", other, "NC", "FM05", {}, "NC",
       {{{6, 2}, {6, 2}, {6, 2}, {3, 1}, {2, 1}}}},
      // As 122G they score as 2.3 GHz and up, squares FN31 and FN32 on
      // it: Jun/Sep 1+2+4+4 = 11 * 4 = 44; Jan 1+2+8+8 = 19 * 4 = 76;
      // UHF 3+12+12 = 27 * 3 = 81; CQ still 144 alone.
      {"Other contacts on 122G", other, "NC", "FM05", {"--other-band", "122g"}, "NC",
       {{{76, 4}, {44, 4}, {44, 4}, {81, 3}, {2, 1}}}},
      // Texas has three sections: the ARRL contests need --location; CQ
      // VHF goes without LOCATION: 50 and 144, 1 + 2 = 3 * 2 = 6.
      {"a state of several sections", texas, "TX", "EM12", {}, "",
       {{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {6, 2}}}},
      // VHF 1+1+2 = 4 * 3 = 12; UHF 222 alone 3 * 1.
      {"a state of several sections, --location", texas, "TX", "EM12", {"--location", "stx"},
       "STX", {{{12, 3}, {12, 3}, {12, 3}, {3, 1}, {6, 2}}}},
  };
}

TEST_F(ExportTest, ClaimedScoreFollowsTheContestsRules) {
  for (const ScoredLog& c : ScoredLogs()) {
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove(e.path());
    MakeContest("SCORE", c.qsos, c.grid, c.state);
    for (size_t i = 0; i < kContests.size(); ++i) {
      SCOPED_TRACE(std::string(c.what) + ", " + kContests[i]);
      std::vector<std::string> args = {"cabrillo", "SCORE", "--contest", kContests[i]};
      args.insert(args.end(), c.args.begin(), c.args.end());
      Result r = Export(args);
      if (c.want[i].first < 0) {
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("give --location NTX, STX or WTX"), std::string::npos) << r.err;
        continue;
      }
      ASSERT_EQ(r.code, 0) << r.err;
      std::vector<std::string> lines = Lines(r.out);
      auto tags = Tags(lines);
      EXPECT_EQ(tags["CONTEST"], kContests[i]);
      EXPECT_EQ(tags["CLAIMED-SCORE"], std::to_string(c.want[i].first));
      EXPECT_EQ(QsoLines(lines).size(), c.want[i].second) << r.out;
      EXPECT_EQ(tags.count("LOCATION") ? tags["LOCATION"] : "", c.location);
    }
  }
}

TEST_F(ExportTest, AdifCarriesEveryContactThatHasABand) {
  for (const ScoredLog& c : ScoredLogs()) {
    SCOPED_TRACE(c.what);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove(e.path());
    MakeContest("SCORE", c.qsos, c.grid, c.state);
    std::vector<std::string> args = {"adif", "SCORE", "--contest", "CQ-VHF"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = Export(args);
    ASSERT_EQ(r.code, 0) << r.err;
    Adif a = ParseAdif(r.out);  // checks BAND, MODE, CALL, QSO_DATE, TIME_ON
    size_t others = 0;
    for (const QsoRecord& q : c.qsos) others += q.band == 'L';
    const bool otherNamed = !c.args.empty() && c.args[0] == "--other-band";
    // ADIF keeps the contacts of every band, whatever the contest scores.
    EXPECT_EQ(a.records.size(), c.qsos.size() - (otherNamed ? 0 : others));
    size_t on122G = 0;
    for (const auto& rec : a.records) on122G += rec.at("BAND") == "2.5mm";
    EXPECT_EQ(on122G, otherNamed ? others : 0u);
  }
}

// The warnings of a finished export, one line each.
TEST_F(ExportTest, WarningsSayWhatTheSponsorWillSee) {
  const std::vector<QsoRecord> rover = {
      Qso("FM05", "NC", 'B', 3, "K1AA", "FN31", 60891, 1900),
      Qso("FM05", "NC", 'L', 3, "K2BB", "FN31", 60891, 1901),
      Qso("FM05", "NC", 'L', 3, "K3CC", "FN32", 60891, 1902),
      Qso("FM06", "VA", 'B', 3, "K4DD", "FN31", 60891, 2000),
  };
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> warnings;  // a piece of each warning line
    std::map<std::string, std::string> tags;
  };
  const std::vector<Case> cases = {
      {{"cabrillo", "ROVE"},
       {"2 contacts on the Other band left out of the Cabrillo file", "may class it as high power",
        "call W4ABC lacks /R; give --call W4ABC/R", "(NC to VA); LOCATION is NC"},
       {{"CALLSIGN", "W4ABC"}, {"LOCATION", "NC"}, {"CATEGORY-STATION", "ROVER"}}},
      {{"cabrillo", "ROVE", "--call", "w4abc/r", "--power", "low", "--location", "va",
        "--other-band", "light"},
       {},
       {{"CALLSIGN", "W4ABC/R"}, {"LOCATION", "VA"}, {"CATEGORY-POWER", "LOW"}}},
      {{"cabrillo", "ROVE", "--contest", "CQ-VHF", "--other-band", "75G", "--power", "QRP"},
       {"2 contacts on 75 GHz are left out of the Cabrillo file: CQ-VHF does not score that "
        "band",
        "lacks /R", "(NC to VA)"},
       {{"CONTEST", "CQ-VHF"}}},
      {{"adif", "ROVE"}, {"2 contacts on the Other band left out of the ADIF file"}, {}},
      {{"adif", "ROVE", "--other-band", "LIGHT"}, {"2 contacts by light left out"}, {}},
      {{"adif", "ROVE", "--other-band", "241G"}, {}, {}},
  };
  MakeContest("ROVE", rover);
  for (const Case& c : cases) {
    std::string all;
    for (const auto& a : c.args) all += a + " ";
    SCOPED_TRACE(all);
    Result r = Export(c.args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), ptrdiff_t(c.warnings.size()))
        << r.err;
    for (const std::string& w : c.warnings)
      EXPECT_NE(r.err.find(w), std::string::npos) << w << " not in " << r.err;
    if (c.args[0] == "adif") continue;
    auto tags = Tags(Lines(r.out));
    for (const auto& [tag, value] : c.tags) EXPECT_EQ(tags[tag], value) << tag;
    for (const std::string& q : QsoLines(Lines(r.out)))
      EXPECT_EQ(Columns(q).ownCall, tags["CALLSIGN"]) << q;
  }
}

TEST_F(ExportTest, OtherBandAndCallReachBothFiles) {
  MakeContest("ROVE", {Qso("FM05", "NC", 'L', 3, "K2BB", "FN31", 60891, 1901),
                       Qso("FM06", "NC", 'B', 3, "K4DD", "FN31", 60891, 2000)});
  Result r = Export({"cabrillo", "ROVE", "--other-band", "134g", "--call", "W4ABC/R"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> q = QsoLines(Lines(r.out));
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(Columns(q[0]).band, "134G");
  EXPECT_EQ(Columns(q[0]).ownCall, "W4ABC/R");
  r = Export({"adif", "ROVE", "--other-band", "134G", "--call", "W4ABC/R"});
  ASSERT_EQ(r.code, 0) << r.err;
  Adif a = ParseAdif(r.out);
  ASSERT_EQ(a.records.size(), 2u);
  EXPECT_EQ(a.records[0]["BAND"], "2mm");
  EXPECT_EQ(a.records[0]["STATION_CALLSIGN"], "W4ABC/R");
  EXPECT_EQ(a.records[1]["BAND"], "2m");
}

TEST(ExportCalendar, DayNumbersBecomeGregorianDates) {
  struct Case {
    int32_t day;
    int y, m, d;
  };
  for (Case c : std::vector<Case>{{1, 1900, 1, 1},
                                  {60, 1900, 3, 1},
                                  {33296, 1991, 2, 28},
                                  {36524, 1999, 12, 31},
                                  {36525, 2000, 1, 1},
                                  {DateToDay(22900), 2000, 2, 29},
                                  {DateToDay(123149), 2049, 12, 31},
                                  {2958464, 9999, 12, 31}}) {
    int y, m, d;
    CivilDate(c.day, y, m, d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{c.y, c.m, c.d})) << c.day;
  }
}

}  // namespace
}  // namespace kelvor::test
