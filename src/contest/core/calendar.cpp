#include "contest/core/calendar.h"

#include <cstdio>

namespace kelvor {

namespace {
// The century of a two-digit year: 00..49 are 2000..2049.
int32_t FullYear(int32_t yy) { return yy < 50 ? 2000 + yy : 1900 + yy; }
}  // namespace

int32_t DayToDate(int32_t n) {
  // Fliegel and Van Flandern, from the Julian day number n + 2415020.
  int64_t a = int64_t(n) + 2483589;
  int64_t b = (4 * a) / 146097;
  a = a - (146097 * b + 3) / 4;
  int64_t c = (4000 * (a + 1)) / 1461001;
  a = a - (1461 * c) / 4 + 31;
  int64_t d = (80 * a) / 2447;
  int64_t day = a - (2447 * d) / 80;
  int64_t e = d / 11;
  int64_t month = d + 2 - 12 * e;
  int64_t year = 100 * b + c - 4900 + e;
  return int32_t(month * 10000 + day * 100 + (year % 100));
}

int32_t DateToDay(int32_t v) {
  int64_t m = v / 10000, d = (v / 100) % 100, y = v % 100;
  int64_t l = m <= 2 ? -1 : 0;
  int64_t yr = FullYear(int32_t(y)) + l;
  return int32_t(365 * yr + yr / 4 + 1 + yr / 400 - yr / 100 + (367 * (m - 2 - 12 * l)) / 12 + d -
                 693932);
}

std::string FormatDateTime(int32_t value, const std::string& sep, int kind) {
  char buf[16];
  if (kind == datetime::kDay || kind == datetime::kHhmmss) {
    int32_t v = kind == datetime::kDay ? DayToDate(value) : value;
    std::snprintf(buf, sizeof buf, "%06d", int(((v % 1000000) + 1000000) % 1000000));
    std::string s(buf);
    return s.substr(0, 2) + sep + s.substr(2, 2) + sep + s.substr(4, 2);
  }
  if (kind == datetime::kHhmm) {
    std::snprintf(buf, sizeof buf, "%04d", int(((value % 10000) + 10000) % 10000));
    std::string s(buf);
    return s.substr(0, 2) + sep + s.substr(2, 2);
  }
  return {};
}

void CheckCall(std::string& call) {
  auto implausible = [&] { call.clear(); };
  if (call.size() < 4 || call.find(' ') != std::string::npos) return implausible();
  size_t slash = call.find('/');
  std::string base = call;
  if (slash != std::string::npos) {
    size_t s = slash + 1;  // 1-based position
    std::string after = call.substr(slash + 1);
    if (after.find('/') != std::string::npos) return implausible();
    if (s <= 4) {
      base = after;
    } else {
      if (after.size() > 3) return implausible();
      base = call.substr(0, slash);
    }
  }
  int digits = 0;
  for (char c : base) digits += (c >= '0' && c <= '9');
  char last = base.empty() ? 0 : base.back();
  if (base.size() < 4 || base.size() > 6 || last < 'A' || last > 'Z' || digits < 1 || digits > 2)
    return implausible();
}

}  // namespace kelvor
