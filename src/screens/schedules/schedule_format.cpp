#include "screens/schedules/schedule_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "base/text/number_format.h"
#include "contest/core/calendar.h"
#include "contest/core/records.h"

namespace kelvor {

std::string FrequencyDisplay(double mhz) { return FormatFixed(mhz, 10, 5); }

std::string FrequencyFieldText(double mhz) {
  if (mhz == 0) return {};
  char buf[64];
  // Fixed notation: "1e+09" would read back as 1.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, mhz, std::chars_format::fixed);
  if (ec != std::errc()) return {};
  return std::string(buf, end);
}

double LeadingNumber(const std::string& text) {
  size_t n = 0;
  bool point = false, digit = false;
  while (n < text.size()) {
    char c = text[n];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++n;
  }
  if (!digit) return 0;
  double value = 0;
  std::from_chars(text.data(), text.data() + n, value, std::chars_format::fixed);
  return value;
}

std::string AlarmFrequencyText(double mhz) {
  // Adding 10^d, d the number of integer digits (at least 2), pads the
  // integer part with zeros; the 1 at the ninth digit forces the decimals
  // to be written. The leading 1 is then dropped.
  static constexpr double kAddend[] = {100.000001, 1000.00001, 10000.0001, 100000.001,
                                       1000000.01, 10000000.1, 100000001.0};
  static constexpr double kLimit[] = {100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  size_t i = 0;
  // A frequency just below a limit may reach it once its ninth digit is added.
  while (i < std::size(kLimit) && mhz + (kAddend[i] - kLimit[i]) >= kLimit[i]) ++i;
  if (i == std::size(kLimit)) return "%" + FrequencyFieldText(std::floor(mhz));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", mhz + kAddend[i]);
  std::string text = std::string(buf).substr(1, 8);
  text.resize(8, ' ');
  return text;
}

std::string ScheduleDateTime(const ScheduleRecord& r) {
  return FormatDateTime(r.date, "/", datetime::kDay) + " " +
         FormatDateTime(r.time, ":", datetime::kHhmm);
}

std::string ScheduleListLine(const ScheduleRecord& r) {
  return ScheduleDateTime(r) + " " + GetText(r.call) + " " + FrequencyDisplay(r.frequency) + " ";
}

std::string AlarmLine(const ScheduleRecord& r, const std::string& label) {
  return " " + GetText(r.call) + " scheduled for contact " + label + " on " +
         AlarmFrequencyText(r.frequency) + " " + GetText(r.grid);
}

int AlarmWindowTop(int n) {
  int half = n / 2;
  if (n % 2 == 1 && half % 2 == 1) ++half;  // x.5 goes to the even neighbour
  return 12 - half;
}

}  // namespace kelvor
