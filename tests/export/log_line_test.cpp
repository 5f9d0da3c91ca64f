// The rebuild's reading of a log line: a mode digit no mode has makes the
// line no log line.
#include <gtest/gtest.h>

#include "contest/core/contest_files.h"
#include "contest/core/log_journal.h"
#include "contest/core/modes.h"

namespace kelvor {
namespace {

std::string LineWithMode(char digit) {
  std::string line = "FM05 NC B 3 FN31 W1AW       12/01/91 14:05 ADD";
  line[10] = digit;
  return line;
}

TEST(LogLine, EveryModesDigitReadsBackAndNoOtherDoes) {
  for (const Mode& m : kModes) {
    QsoRecord q{};
    ASSERT_TRUE(ParseLogLine(LineWithMode(m.logDigit), q)) << m.screen;
    EXPECT_EQ(q.mode, m.number) << m.screen;
    EXPECT_EQ(FormatLogLine(q), LineWithMode(m.logDigit));
  }
  for (char digit : {'0', '6', '9', '?', ' '}) {
    QsoRecord q{};
    EXPECT_FALSE(ParseLogLine(LineWithMode(digit), q)) << digit;
  }
}

}  // namespace
}  // namespace kelvor
