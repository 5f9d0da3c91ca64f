/*
 * Judges each contact of a log against one contest and finds the weekend the log belongs to.
 * ViewOf goes over the log twice, because the weekend is known only after all contacts have voted
 * for theirs; the second pass then moves contacts outside that weekend's period to kOutsidePeriod.
 * The standings run parallel to log.qsos, so an index into one is an index into the other.
 */
#include "tools/contest_view.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "tools/band_names.h"

namespace kelvor {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Day 1, 1 January 1900, was a Monday.
int32_t SaturdayOnOrBefore(int32_t day) {
  const int weekday = int((day - 1) % 7);  // 0 Monday .. 6 Sunday
  // Days since the last Saturday: Monday (0) gives 2, Friday (4) gives 6, Saturday (5) gives 0.
  return day - (weekday + 2) % 7;
}

bool Within(const ContestRules& rules, int32_t saturday, const ExportQso& q) {
  // Days past Saturday carry into the minute: Monday 0359 is 2 * 1440 + 239 = 3119, the last
  // minute before a periodEnd of 3120.
  const int64_t minute = int64_t(q.day - saturday) * kMinutesPerDay + q.hour * 60 + q.minute;
  return minute >= rules.periodStart && minute < rules.periodEnd;
}

// "1900 UTC Saturday" (with the date when there is a weekend).
std::string Moment(int minutes, int32_t weekend) {
  // Four days are named, so `minutes` must stay below 4 * 1440.
  static const char* const kDays[] = {"Saturday", "Sunday", "Monday", "Tuesday"};
  const int day = minutes / kMinutesPerDay, rest = minutes % kMinutesPerDay;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d%02d UTC %s", rest / 60, rest % 60, kDays[day]);
  std::string text = buf;
  if (weekend > 0) {
    int y, m, d;
    CivilDate(weekend + day, y, m, d);
    std::snprintf(buf, sizeof buf, " %04d-%02d-%02d", y, m, d);
    text += buf;
  }
  return text;
}

}  // namespace

int ContestView::count(Standing s) const {
  return int(std::count(standing.begin(), standing.end(), s));
}

ContestView ViewOf(const ContestLog& log, const ContestRules& rules, const std::string& otherBand) {
  ContestView view;
  // Only the address is kept: the rules must outlive the view.
  view.rules = &rules;
  // First what the contest takes at all, then the weekend of the most.
  std::map<int32_t, int> inPeriod;  // Saturday -> contacts within its period
  for (const ExportQso& q : log.qsos) {
    // The first test that fits decides, so an unnamed Other band is reported as such whatever its
    // points or mode.
    Standing s = !NamesOfBand(q.band, otherBand)     ? Standing::kNoBandName
                 : rules.points[size_t(q.band)] == 0 ? Standing::kBandNotScored
                 : !CountsMode(rules, *q.mode)       ? Standing::kModeNotCounted
                                                     : Standing::kCounted;
    view.standing.push_back(s);
    if (s == Standing::kCounted) {
      const int32_t saturday = SaturdayOnOrBefore(q.day);
      inPeriod[saturday] += Within(rules, saturday, q) ? 1 : 0;
    }
  }
  int most = 0;
  // The map runs from the earliest Saturday and a tie does not replace it, so the earlier weekend
  // wins. Saturdays with a count of 0 are passed over, which leaves weekend at 0 when nothing is
  // in period.
  for (const auto& [saturday, n] : inPeriod)
    if (n > most) {
      most = n;
      view.weekend = saturday;
    }
  for (size_t i = 0; i < log.qsos.size(); ++i)
    if (view.standing[i] == Standing::kCounted &&
        (view.weekend == 0 || !Within(rules, view.weekend, log.qsos[i])))
      view.standing[i] = Standing::kOutsidePeriod;
  return view;
}

std::string PeriodText(const ContestRules& rules, int32_t weekend) {
  // periodEnd is the first minute outside, so one is taken off: 3120 prints as 0359 UTC Monday.
  return Moment(rules.periodStart, weekend) + " to " + Moment(rules.periodEnd - 1, weekend);
}

}  // namespace kelvor
