#include "contest/core/calendar.h"

#include <cstdio>
#include <string_view>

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

namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A base call of four to six characters ending in a letter, with one or
// two digits anywhere.
bool PlausibleBase(std::string_view base) {
  int digits = 0;
  for (char c : base) digits += IsDigit(c);
  return base.size() >= 4 && base.size() <= 6 && IsLetter(base.back()) && digits >= 1 &&
         digits <= 2;
}

// One letter, one digit, one letter: the special-event calls (K1A, W0X),
// shorter than every other call.
bool OneByOne(std::string_view base) {
  return base.size() == 3 && IsLetter(base[0]) && IsDigit(base[1]) && IsLetter(base[2]);
}

bool PortablePart(std::string_view part) { return !part.empty() && part.size() <= 3; }

bool Plausible(std::string_view call) {
  // Letters, digits and the slash: what the call field lets through.
  for (char c : call)
    if (!IsLetter(c) && !IsDigit(c) && c != '/') return false;
  const size_t slash = call.find('/');
  if (slash == std::string_view::npos) return OneByOne(call) || PlausibleBase(call);
  const std::string_view before = call.substr(0, slash), after = call.substr(slash + 1);
  if (after.find('/') != std::string_view::npos) return false;
  // K0X/P: the slash stands where a prefix's would, but the 1x1 call is
  // before it.
  if ((OneByOne(before) && PortablePart(after)) || (OneByOne(after) && PortablePart(before)))
    return true;
  if (call.size() < 4) return false;
  // A slash at position 1..4 ends a portable prefix; from 5 on it begins a
  // suffix of up to three characters.
  if (slash + 1 <= 4) return PlausibleBase(after);
  return after.size() <= 3 && PlausibleBase(before);
}

}  // namespace

void CheckCall(std::string& call) {
  if (!Plausible(call)) call.clear();
}

}  // namespace kelvor
