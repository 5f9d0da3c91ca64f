// The contacts of every hour of the contest, stacked by band, with the
// busiest hour named over its bar.
#pragma once
#include <string>

#include "tools/report_figures.h"

namespace kelvor {

// The svg element of the chart. Its plot is the element of class "plot",
// spanning data-hours hours from the hour data-first-hour (day number x
// 24 + hour); empty when the log has no contacts.
std::string RateChartSvg(const ReportFigures& f);

}  // namespace kelvor
