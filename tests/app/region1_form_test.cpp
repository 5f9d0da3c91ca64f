// A contest of distance rules on the logging form: the rules kept with
// the contest, the station's locator, and each contact's report, serial
// and locator typed in their fields.
#include <gtest/gtest.h>

#include <string>

#include "app/logging_script.h"
#include "contest/core/contact_details.h"
#include "contest/core/logging_rules.h"

namespace kelvor::test {
namespace {

const std::string kLogPrompt = "Log contact (\x11\xbd ENTER or N)? ";

// A harness for a contest made with --rules IARU-R1 at JN87UE.
struct RegionOneHarness : LogHarness {
  RegionOneHarness() { options.rules = RulesNamed("IARU-R1"); }
  void SetupHere() { Setup("TEST", "0", "jn87ue", "", "OE3ABC"); }
};

// A contact on the first pass: band, mode kept, call, the report offered,
// the serial received, the locator, then Enter at "Log contact".
void TypeExchange(Harness& h, char band, const std::string& call, const std::string& serial,
                  const std::string& locator) {
  h.Type(std::string(1, band) + "\r\r" + call + "\r\r" + serial + "\r" + locator + "\r");
  h.Enter();
}

// The details of the log text's contact lines, in order.
std::vector<ContactDetails> LoggedDetails(const Harness& h) {
  std::vector<ContactDetails> all;
  const std::string text = h.LogText();
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    std::string contact;
    ContactDetails d;
    bool read = false;
    EXPECT_TRUE(SplitDetailedLine(line, contact, d, read) && read) << line;
    all.push_back(d);
  }
  return all;
}

TEST(RegionOneForm, ContactTypedWithReportSerialAndLocator) {
  RegionOneHarness h;
  h.SetupHere();
  h.Type("B\r\rDL1XYZ\r");
  h.Then([&] {
    EXPECT_EQ(h.program->form.helpKey, "CRST");
    EXPECT_EQ(h.Text(21, 2, 6), "Rcvd: ");
    EXPECT_EQ(h.Text(21, 8, 3), "59_");  // offered by mode, Enter keeps it
    EXPECT_EQ(h.Text(21, 25, 14), "Sent: 59  001 ");
    EXPECT_EQ(h.Text(20, 22, 14), "12/01/91 14:05");
  });
  h.Type("\r7\rjn88ab\r");
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, int(kLogPrompt.size())), kLogPrompt);
    EXPECT_EQ(h.Text(21, 8, 15), "59  007  JN88AB");
  });
  h.Enter();
  TypeExchange(h, 'B', "OK1KKK", "123", "JO70FD");
  h.Then([&] { EXPECT_EQ(h.Text(21, 31, 8), "59  003 "); });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);

  EXPECT_EQ(RulesOf(h.program->config).name, std::string("IARU-R1"));
  EXPECT_EQ(GetText(h.program->config.stationGrid), "JN87");
  EXPECT_EQ(GetText(h.program->config.stationSubsquare), "UE");
  const std::vector<ContactDetails> d = LoggedDetails(h);
  ASSERT_EQ(d.size(), 2u) << h.LogText();
  EXPECT_EQ(d[0].serialSent, 1);
  EXPECT_EQ(d[0].serialReceived, 7);
  EXPECT_EQ(d[0].reportSent, "59");
  EXPECT_EQ(d[0].reportReceived, "59");
  EXPECT_EQ(d[0].locator, "JN88AB");
  EXPECT_EQ(d[0].ownLocator, "JN87UE");
  EXPECT_EQ(d[1].serialSent, 2);
  EXPECT_EQ(d[1].serialReceived, 123);
  EXPECT_EQ(h.ContactLines().substr(0, 46), "JN87    B 4 JN88 DL1XYZ     12/01/91 14:05 ADD");
}

}  // namespace
}  // namespace kelvor::test
