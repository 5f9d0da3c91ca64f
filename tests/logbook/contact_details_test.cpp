// A contact's details as its log line carries them: written, read back,
// and what a reader does with what it cannot read.
#include "contest/core/contact_details.h"

#include <gtest/gtest.h>

#include "contest/core/contest_files.h"
#include "contest/core/log_journal.h"

namespace kelvor::test {
namespace {

ContactDetails Full() {
  ContactDetails d;
  d.seconds = 25;
  d.hz = 50'314'500;
  d.reportSent = "-10";
  d.reportReceived = "R+05";
  d.serialSent = 1;
  d.serialReceived = 123;
  d.locator = "EN61AX";
  d.ownLocator = "FN31PR";
  d.operatorCall = "DL/K1ABC";
  d.workstation = "tent 2|north:/home/op/70% done";
  d.source = ContactSource::kDigital;
  return d;
}

TEST(ContactDetails, EveryDetailReadsBackAsWrittenWhateverItsBytes) {
  const ContactDetails d = Full();
  const std::string text = FormatDetails(d);
  EXPECT_NE(text.find(" WORKSTATION=tent%202%7Cnorth:/home/op/70%25%20done "), std::string::npos)
      << "a value's blanks, bars and per cents are escaped: " << text;
  ContactDetails back;
  ASSERT_TRUE(ParseDetails(text, back)) << text;
  EXPECT_EQ(back, d);
}

TEST(ContactDetails, OnlyWhatIsKnownBeyondTheRecordLengthensTheLine) {
  const std::string plain = "FM05 NC B 4 FN31 K1ABC      12/01/91 14:05 ADD";
  ContactDetails secondsOnly;
  secondsOnly.seconds = 12;
  secondsOnly.source = ContactSource::kForm;
  EXPECT_EQ(LineWithDetails(plain, secondsOnly), plain) << "a contest that uses no details";
  ContactDetails op = secondsOnly;
  op.operatorCall = "K1OP";
  EXPECT_EQ(LineWithDetails(plain, op), plain + " | SEC=12 OPERATOR=K1OP SOURCE=F");
  const std::string dig = "FM05 NC B 5 FN31 K1ABC      12/01/91 14:05 ADD";
  op.exact = {"MFSK", "FT4"};
  EXPECT_EQ(LineWithDetails(dig, op), dig + " MFSK FT4 | SEC=12 OPERATOR=K1OP SOURCE=F");
}

// A later version's names are kept and written again; what is not of its
// kind under a known name makes the details unreadable, not the contact.
TEST(ContactDetails, UnknownNamesAreKeptAndBadValuesRefused) {
  ContactDetails d;
  ASSERT_TRUE(ParseDetails("OPERATOR=K1OP POWER_W=100 SEC=7", d));
  EXPECT_EQ(d.operatorCall, "K1OP");
  EXPECT_EQ(d.seconds, 7);
  EXPECT_EQ(d.unknown, "POWER_W=100");
  EXPECT_NE(FormatDetails(d).find("POWER_W=100"), std::string::npos);

  const char* const bad[] = {"SEC=60",         "SEC=-1",        "FREQ_HZ=50.3",  "FREQ_HZ=0",
                             "RST_SENT=5%209", "STX=0",         "SRX=10000",     "SRX=12a",
                             "GRIDSQUARE=EN61A", "GRIDSQUARE=EN61AZ", "MY_GRIDSQUARE=FN31", "SOURCE=X",
                             "OPERATOR=",      "=K1OP",         "OPERATOR",      "SEC=1  STX=2",
                             "OPERATOR=K1%G0", "OPERATOR=K1%4"};
  for (const char* text : bad) {
    ContactDetails before = Full(), after = Full();
    EXPECT_FALSE(ParseDetails(text, after)) << text;
    EXPECT_EQ(after, before) << text << ": unchanged when refused";
  }
}

TEST(ContactDetails, ALineWhoseDetailsDoNotReadStillGivesItsContact) {
  const std::string line = "FM05 NC B 5 FN31 K1ABC      12/01/91 14:05 ADD FT8 | SEC=99";
  QsoRecord q{};
  LineKind kind;
  std::string tail;
  bool detailsRead = true;
  ASSERT_TRUE(ParseLogLine(line, q, kind, tail, detailsRead));
  EXPECT_FALSE(detailsRead);
  EXPECT_EQ(GetTrimmed(q.call), "K1ABC");
  EXPECT_EQ(tail, " FT8") << "the exact mode stands, the details are left behind";

  const Journal j = ReadJournal({line, "FM05 NC B 4 FN42 W1AW       12/01/91 14:06 ADD | SEC=3"});
  EXPECT_EQ(j.implied.size(), 2u);
  EXPECT_EQ(j.badDetails, std::vector<size_t>{0});
  EXPECT_TRUE(j.unreadable.empty());
  // Something after the contact that is neither an exact mode nor details
  // is no line of the logging.
  EXPECT_FALSE(ParseLogLine("FM05 NC B 4 FN42 W1AW       12/01/91 14:06 ADD SEC=3", q));
}

TEST(ContactDetails, OperatorCalls) {
  EXPECT_EQ(OperatorCallOf("dl/k1abc"), "DL/K1ABC");
  EXPECT_EQ(OperatorCallOf(""), "");
  EXPECT_EQ(OperatorCallOf("k1a"), "K1A");
  // Checked as a call typed on the form: letters and digits alone are not
  // a call, nor a base of seven or more, nor a call without a letter at
  // its end, nor two slashes.
  for (const char* bad :
       {"K1", "K1ABC K", "ABCDEF", "123456", "K1ABC/PORTABLE", "AB1CDEFG", "K1ABC1", "DL/K1ABC/P"})
    EXPECT_FALSE(OperatorCallOf(bad)) << bad;
}

}  // namespace
}  // namespace kelvor::test
