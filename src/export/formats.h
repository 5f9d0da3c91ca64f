// The two export formats, written from a ContestLog.
#pragma once
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "export/contest_log.h"

namespace kelvor {

// What the operator gives for the sponsor; empty means not given.
struct ExportFields {
  std::string contest;           // ARRL-VHF-JAN, ARRL-VHF-JUN, ARRL-VHF-SEP
  std::string operators;
  std::string name;
  std::string email;
  std::string power;             // HIGH, LOW, QRP
  std::string categoryOperator;  // SINGLE-OP, MULTI-OP, CHECKLOG
};

// The ARRL VHF contest of a month (1..12), if one is held in it.
std::optional<std::string> ContestOfMonth(int month);

// The contest the log belongs to: the one given, else the one of the
// month of the first contact (or of the setup day for an empty log).
std::optional<std::string> ContestOf(const ContestLog& log, const ExportFields& fields);

// False with a reason when the log cannot be written as Cabrillo. Contacts
// on the "Other" band are left out with a warning.
bool WriteCabrillo(const ContestLog& log, const ExportFields& fields, std::string& text,
                   std::string& error, std::ostream& warnings);

// created: the moment written as CREATED_TIMESTAMP (UTC).
void WriteAdif(const ContestLog& log, const ExportFields& fields, std::time_t created,
               std::string& text);

// One QSO line, in the columns the sponsors' log checkers read.
std::string CabrilloQsoLine(const std::string& ownCall, const ExportQso& q);

}  // namespace kelvor
