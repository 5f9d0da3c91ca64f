// A DIG contact's exact mode on its log text line: what rides there, what
// reads back, and what a journal of adds and deletes leaves a contact.
#include "contest/core/digital_mode.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

const std::string kDig = "FM05 NC B 5 FN31 K1ABC      12/01/91 14:05 ADD";
const std::string kCw = "FM05 NC B 3 FN31 K1ABC      12/01/91 14:05 ADD";

TEST(DigitalMode, NamesOnTheAirAreWrittenAsAdifFilesThem) {
  const std::pair<const char*, DigitalMode> cases[] = {
      {"FT8", {"FT8", ""}},     {"FT4", {"MFSK", "FT4"}}, {"Q65", {"MFSK", "Q65"}},
      {"FST4", {"MFSK", "FST4"}}, {"MSK144", {"MSK144", ""}}, {"JT65", {"JT65", ""}},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(DigitalModeNamed(name), want) << name;
}

TEST(DigitalMode, RidesOnADigLineAndReadsBackTheSame) {
  struct Case {
    DigitalMode mode;
    std::string line;  // written
  };
  const Case cases[] = {
      {{"FT8", ""}, kDig + " FT8"},
      {{"MFSK", "FT4"}, kDig + " MFSK FT4"},
      {{"OLIVIA", "OLIVIA 8/250"}, kDig + " OLIVIA OLIVIA 8/250"},
      {{}, kDig},  // typed by hand: nothing after the contact
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithDigitalMode(kDig, c.mode), c.line);
    std::string contact;
    DigitalMode back{"x", "y"};
    ASSERT_TRUE(SplitLogLine(c.line, contact, back)) << c.line;
    EXPECT_EQ(contact, kDig);
    EXPECT_EQ(back, c.mode) << c.line;
  }
}

TEST(DigitalMode, WhatCouldNotReadBackStaysOffTheLine) {
  // The four older modes' lines never change, and a mode that would not
  // read back the same is not written.
  EXPECT_EQ(WithDigitalMode(kCw, {"FT8", ""}), kCw);
  for (const DigitalMode& m : {DigitalMode{"FT 8", ""}, DigitalMode{"FT8\x01", ""},
                               DigitalMode{std::string(17, 'M'), ""}, DigitalMode{"MFSK", " FT4"},
                               DigitalMode{"MFSK", "FT4\xe9"}, DigitalMode{"", "FT4"}})
    EXPECT_EQ(WithDigitalMode(kDig, m), kDig) << m.mode << "/" << m.submode;

  for (const std::string& line :
       {kCw + " FT8", kDig + "FT8", kDig + " ", kDig + "  FT8", kDig + " FT8 ", kDig + " MFSK  FT4",
        kDig.substr(0, 45)}) {
    std::string contact;
    DigitalMode m;
    EXPECT_FALSE(SplitLogLine(line, contact, m)) << "[" << line << "]";
  }
}

TEST(DigitalMode, TheJournalsLastAddCountsAndADeleteForgets) {
  const std::string w1aw = "FM05 NC A 5 FN20 W1AW       12/01/91 14:06 ";
  const std::string k1abc = kDig.substr(0, 43);
  const std::vector<std::string> journal = {
      k1abc + "ADD MFSK FT4",
      w1aw + "ADD FT8",
      kCw,                      // another mode: no exact mode
      w1aw + "DEL",             // deleted ...
      k1abc + "DEL",            // corrected: its new form follows
      k1abc + "ADD MSK144",
      "a line of no contact",
  };
  const std::map<std::string, DigitalMode> modes = DigitalModesOf(journal);
  ASSERT_EQ(modes.size(), 1u);
  EXPECT_EQ(modes.at(JournalKey(kDig)), (DigitalMode{"MSK144", ""}));

  // Added again by hand after a delete: typed, so no exact mode.
  const std::map<std::string, DigitalMode> typed =
      DigitalModesOf({k1abc + "ADD FT8", k1abc + "DEL", k1abc + "ADD"});
  EXPECT_TRUE(typed.empty());
}

}  // namespace
}  // namespace kelvor
