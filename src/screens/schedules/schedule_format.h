// How schedules are written on the screen: the frequency in its three
// forms, the list line, the alarm line and the alarm window's place.
#pragma once
#include <string>

#include "contest/core/schedule_record.h"

namespace kelvor {

// "####.#####": right-aligned in 10 columns with 5 decimals, or the whole
// number after a "%" when it does not fit.
std::string FrequencyDisplay(double mhz);
// The frequency field's starting text: empty for 0, else the shortest
// plain decimal that reads back as the same number.
std::string FrequencyFieldText(double mhz);
// The value of the number the text starts with (digits with at most one
// point); 0 when it starts with none.
double LeadingNumber(const std::string& text);

// The alarm's 8-character frequency: 2, 3 or 4 integer digits with the
// decimals that fit ("50.12500", "144.2000", "1296.100", "00.00000"),
// cut, not rounded. Microwave frequencies keep every integer digit
// ("10368.10"); a number too big for 8 characters follows a "%".
std::string AlarmFrequencyText(double mhz);

// "mm/dd/yy hh:mm".
std::string ScheduleDateTime(const ScheduleRecord& r);
// The list's 37-character line: date, time, call, frequency.
std::string ScheduleListLine(const ScheduleRecord& r);
// The alarm window's 59-character line with an 8-character stage label.
std::string AlarmLine(const ScheduleRecord& r, const std::string& label);
// Top row of an alarm window of n lines: 12 - n/2, halves to even.
int AlarmWindowTop(int n);

}  // namespace kelvor
