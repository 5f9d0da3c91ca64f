// The exchange of a distance-scored contest on the logging form: the
// report and serial received, the other station's locator, and the
// report and serial sent beside them (rows 20 and 21; the date and time
// move up to the call's row to make room).
#pragma once
#include <cstdint>
#include <string>

#include "contest/core/contact_details.h"
#include "contest/core/program.h"

namespace kelvor {

enum class ExchangeField { kReportReceived, kSerialReceived, kLocator, kReportSent, kSerialSent };

struct ExchangeLook {
  int row, col, width;
  int16_t flags;
  const char* list;
  const char* helpKey;
};
const ExchangeLook& LookOf(ExchangeField f);

// What is typed and offered of one contact's exchange.
struct Exchange {
  std::string reportReceived, reportSent, locator;
  int32_t serialReceived = 0, serialSent = 0;
};

// The report offered for a mode: 599 for CW, 59 for the rest.
std::string ReportFor(uint8_t mode);
// A report as the rules' checkers take it: 1..5, 1..9, and for RST 1..9.
bool ReportTest(const std::string& report);
// The other station's locator: six characters, or four where the rules
// allow it (upper case already).
bool OtherLocatorTest(const std::string& locator, const LoggingRules& rules);

// The labels of rows 20 and 21 for this exchange (the date and time move
// to row 20).
void DrawExchangeLabels(Program& p);
std::string ExchangeText(ExchangeField f, const Exchange& e);
void ShowExchangeField(Program& p, ExchangeField f, const Exchange& e);
// Takes an edit's text into `e`: false (nothing changed) when the field
// refuses it.
bool TakeExchangeField(ExchangeField f, const std::string& text, const LoggingRules& rules,
                       Exchange& e);
// The exchange into a contact's details.
void AddExchange(const Exchange& e, const std::string& ownLocator, ContactDetails& d);

}  // namespace kelvor
