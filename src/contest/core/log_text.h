// The contest's log text, one line per logged contact: the local file
// name + ".DT5", or the lines the server holds for the contest. Only the
// contest-log service writes it (contest/logbook/log_lines.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/digital_mode.h"
#include "contest/core/logbook_context.h"

namespace kelvor {
namespace status {
// This program's own status, outside the record manager's numbers: the
// local log text file could not be read or written. It ends in the error
// trap (error 61) as every failure of a text file does.
constexpr int16_t kLogTextFailed = -61;
}  // namespace status

// Every complete line in order, without CR LF: 0, or the server's status.
// A local file that cannot be read has no lines.
[[nodiscard]] int16_t ReadLogText(const LogbookContext& book, std::vector<std::string>& lines);
// The exact mode the log text gives a DIG contact (exactly as the log
// holds it): not known for one typed by hand, for the other modes, and
// when the lines cannot be read.
DigitalMode LoggedDigitalMode(const LogbookContext& book, const QsoRecord& q);
}  // namespace kelvor
