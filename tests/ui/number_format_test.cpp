#include "base/text/number_format.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

TEST(NumberFormat, IntegersWithCommasAndOverflow) {
  EXPECT_EQ(FormatInt(0, 4), "   0");
  EXPECT_EQ(FormatInt(1234, 8, true), "   1,234");
  EXPECT_EQ(FormatInt(999999, 8, true), " 999,999");
  EXPECT_EQ(FormatInt(1000000, 8, true), "%1,000,000");
  EXPECT_EQ(FormatInt(40000, 5), "40000");
  EXPECT_EQ(FormatInt(123456, 5), "%123456");
  EXPECT_EQ(FormatInt(-42, 4), " -42");
  EXPECT_EQ(FormatInt(INT64_MIN, 4), "%-9223372036854775808");
}

TEST(NumberFormat, FixedDecimals) {
  EXPECT_EQ(FormatFixed(144.2, 10, 5), " 144.20000");
  EXPECT_EQ(FormatFixed(0, 10, 5), "   0.00000");
  EXPECT_EQ(FormatFixed(10368.1, 10, 5), "%10368.10000");
  EXPECT_EQ(FormatFixed(126.35, 8, 2), "  126.35");
}

}  // namespace
}  // namespace kelvor
