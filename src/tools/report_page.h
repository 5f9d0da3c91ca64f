// The report page: one HTML file with its pictures and styles inside,
// no script and nothing fetched from anywhere, so it opens from a stick
// or a mail and prints as it shows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "tools/contest_log.h"

namespace kelvor {

struct ReportClaim {
  std::string contest;  // the CONTEST it is claimed for
  int64_t score = 0;
};

std::string ReportPage(const ContestLog& log, const std::optional<ReportClaim>& claimed);

}  // namespace kelvor
