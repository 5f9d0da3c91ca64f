// A Region 1 contest made record by record, each contact with its
// report, serial and locators on its log text line.
#pragma once
#include <cstring>

#include "contest/core/contact_details.h"
#include "contest/core/contest_files.h"
#include "contest/core/logging_rules.h"
#include "contest/core/modes.h"
#include "export/export_fixture.h"

namespace kelvor::test {

struct Region1Contact {
  QsoRecord record;
  ContactDetails details;
};

inline Region1Contact R1(char band, int mode, const char* call, const char* locator, int16_t hhmm,
                         int sent, int rcvd, const char* report = "59") {
  Region1Contact c{
      Qso("JO60", "  ", band, mode, call, std::string(locator).substr(0, 4), 50725, hhmm), {}};
  c.details.reportSent = report;
  c.details.reportReceived = report;
  c.details.serialSent = sent;
  c.details.serialReceived = rcvd;
  c.details.locator = locator;
  c.details.ownLocator = "JO60LJ";
  return c;
}

class Region1Test : public ExportTest {
 protected:
  // A Region 1 contest from JO60LJ on 7 May 2025: the small log of the
  // score's hand reckoning.
  void MakeRegion1(const std::string& name, const char* rules = "IARU-R1",
                   const char* subsquare = "LJ") {
    using namespace mode;
    const std::vector<Region1Contact> contacts = {
        R1('B', kSsb, "OK1KKW", "JN79ES", 1400, 1, 12),       // 122 km
        R1('B', kCw, "DL0GTH", "JO70AA", 1410, 2, 7, "599"),  // 87 km
        R1('B', kSsb, "OK1KKW", "JN89AA", 1420, 3, 13),       // a duplicate
        R1('D', kFm, "OK1KKW", "JN79ES", 1500, 1, 3),         // 122 km
        R1('D', kSsb, "DF0MU", "JO62QM", 1510, 2, 44),        // 238 km
        R1('E', kSsb, "OK2A", "JN89WX", 1600, 1, 5),          // 353 km
    };
    std::vector<QsoRecord> records;
    std::string text;
    for (const Region1Contact& c : contacts) {
      records.push_back(c.record);
      text += LineWithDetails(FormatLogLine(c.record), c.details) + "\r\n";
    }
    MakeContest(name, records, "JO60", "  ", "OK1ABC", DateToDay(50725));
    WriteBytes(name + ".DT5", text);
    std::string block = ReadFile(dir / (name + ".DT0"));
    ContestConfig c;
    std::memcpy(&c, block.data(), sizeof c);
    SetRules(c, *RulesNamed(rules));
    SetText(c.stationSubsquare, subsquare);
    std::memcpy(block.data(), &c, sizeof c);
    WriteBytes(name + ".DT0", block);
  }
};

}  // namespace kelvor::test
