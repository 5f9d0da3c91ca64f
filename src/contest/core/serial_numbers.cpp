#include "contest/core/serial_numbers.h"

#include "contest/core/contact_details.h"
#include "contest/core/log_journal.h"
#include "contest/core/log_text.h"

namespace kelvor {

void SerialNumbers::Take(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    QsoRecord q{};
    LineKind kind{};
    std::string contact;
    ContactDetails d;
    bool detailsRead = false;
    if (!ParseLogLine(line.substr(0, 46), q, kind)) continue;
    if (!SplitDetailedLine(line, contact, d, detailsRead) || !detailsRead) continue;
    Used(q.band, d.serialSent);
  }
}

int16_t SerialNumbers::Read(const LogbookContext& book) {
  std::vector<std::string> lines;
  const int16_t status = ReadLogText(book, lines);
  if (status == status::kOk) Take(lines);
  return status;
}

int32_t SerialNumbers::Next(char band) const {
  const int b = BandIndex(band);
  return b < 0 ? 1 : highest_[size_t(b)] + 1;
}

void SerialNumbers::Used(char band, int32_t serial) {
  const int b = BandIndex(band);
  if (b >= 0 && serial > highest_[size_t(b)]) highest_[size_t(b)] = serial;
}

}  // namespace kelvor
