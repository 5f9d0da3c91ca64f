#include "app/exchange_fields.h"

#include <cstdlib>

#include "app/startup.h"
#include "base/geo/grid.h"
#include "contest/core/modes.h"
#include "contest/core/zero_padded.h"
#include "screens/ui/colour.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int16_t kFormFlags = field::kIdle | field::kFunctionKeys | field::kNavigation;
const char* const kDigits = "1234567890";
constexpr int kSerialDigits = 3;  // 001; the fourth digit only from 1000 on

const ExchangeLook kLooks[] = {
    {21, 8, 3, kFormFlags | field::kInList, kDigits, help::kReportField},
    {21, 12, 4, kFormFlags | field::kInList, kDigits, help::kSerialField},
    {21, 17, 6, kFormFlags | field::kUpper | field::kLetters | field::kInList, kDigits,
     help::kLocatorField},
    {21, 31, 3, kFormFlags | field::kInList, kDigits, help::kReportField},
    {21, 35, 4, kFormFlags | field::kInList, kDigits, help::kSerialField},
};

std::string SerialText(int32_t serial) {
  return serial > 0 ? ZeroPadded(serial, kSerialDigits) : std::string();
}

}  // namespace

const ExchangeLook& LookOf(ExchangeField f) { return kLooks[int(f)]; }

std::string ReportFor(uint8_t mode) { return mode == mode::kCw ? "599" : "59"; }

bool ReportTest(const std::string& r) {
  if (r.size() != 2 && r.size() != 3) return false;
  if (r[0] < '1' || r[0] > '5') return false;
  for (size_t i = 1; i < r.size(); ++i)
    if (r[i] < '1' || r[i] > '9') return false;
  return true;
}

bool OtherLocatorTest(const std::string& locator, const LoggingRules& rules) {
  if (locator.size() == 4)
    return rules.fourCharacterLocators && ValidGrid(locator) && locator[1] <= 'R';
  return LocatorTest(locator);
}

void DrawExchangeLabels(Program& p) {
  UseColour(p, Colour::kLabel);
  WriteAt(p, 20, 2, "Call:                                  ");
  WriteAt(p, 21, 2, "Rcvd:                  Sent:           ");
}

std::string ExchangeText(ExchangeField f, const Exchange& e) {
  switch (f) {
    case ExchangeField::kReportReceived:
      return e.reportReceived;
    case ExchangeField::kSerialReceived:
      return SerialText(e.serialReceived);
    case ExchangeField::kLocator:
      return e.locator;
    case ExchangeField::kReportSent:
      return e.reportSent;
    case ExchangeField::kSerialSent:
      return SerialText(e.serialSent);
  }
  return {};
}

void ShowExchangeField(Program& p, ExchangeField f, const Exchange& e) {
  const ExchangeLook& at = LookOf(f);
  std::string text = ExchangeText(f, e);
  text.resize(size_t(at.width), ' ');
  WriteAt(p, at.row, at.col, text);
}

bool TakeExchangeField(ExchangeField f, const std::string& text, const LoggingRules& rules,
                       Exchange& e) {
  switch (f) {
    case ExchangeField::kReportReceived:
    case ExchangeField::kReportSent:
      if (!ReportTest(text)) return false;
      (f == ExchangeField::kReportSent ? e.reportSent : e.reportReceived) = text;
      return true;
    case ExchangeField::kSerialReceived:
    case ExchangeField::kSerialSent: {
      const int32_t serial = text.empty() ? 0 : int32_t(std::atol(text.c_str()));
      if (text.empty() || text.size() > 4 || serial < 1) return false;
      (f == ExchangeField::kSerialSent ? e.serialSent : e.serialReceived) = serial;
      return true;
    }
    case ExchangeField::kLocator:
      if (!OtherLocatorTest(text, rules)) return false;
      e.locator = text;
      return true;
  }
  return false;
}

void AddExchange(const Exchange& e, const std::string& ownLocator, ContactDetails& d) {
  d.reportSent = e.reportSent;
  d.reportReceived = e.reportReceived;
  d.serialSent = e.serialSent;
  d.serialReceived = e.serialReceived;
  // A four-character locator is the record's grid already.
  d.locator = e.locator.size() == 6 ? e.locator : std::string();
  d.ownLocator = ownLocator;
}

}  // namespace kelvor
