// What a contact was beyond its 28-byte log record: the seconds of its
// minute, the frequency, the reports and serial numbers, both stations'
// full locators, who logged it where, and where it came from. They ride
// on the contact's ADD line after its 46 characters (and a DIG contact's
// exact mode), and stand beside its record in the details file (.DT7) in
// the same text:
//
//   ... ADD MFSK FT4 | SEC=25 FREQ_HZ=50313500 RST_SENT=-10 OPERATOR=W1AW
//
// " | " opens the details; each is NAME=VALUE, separated by one blank, in
// any order; a value's blanks, "%", "|", "=" and bytes outside printable
// ASCII are written %XX. A reader takes the names it knows and skips the
// others, so a later version can add some. A contact with none of them
// (a contest that uses no details) has no " | " at all: its line is the
// line it always was.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "contest/core/digital_mode.h"

namespace kelvor {

enum class ContactSource : char {
  kUnknown = 0,
  kForm = 'F',     // typed on the logging form
  kDigital = 'D',  // logged by a digital-mode program
  kImport = 'I',   // brought in from a file of another program
};

struct ContactDetails {
  // A DIG contact's exact mode (before the details on its line).
  DigitalMode exact;
  int seconds = -1;  // 0..59 into the record's minute; -1 not known
  int64_t hz = 0;    // on the air; 0 not known
  std::string reportSent, reportReceived;
  int32_t serialSent = 0, serialReceived = 0;  // from 1; 0 not known
  std::string locator;     // the other station's, 6 or 8 characters
  std::string ownLocator;  // this station's, at the time
  std::string operatorCall;
  std::string workstation;
  ContactSource source = ContactSource::kUnknown;
  // Names this version does not know, as read ("NAME=VALUE ..."): kept so
  // that a correction does not drop what a later version wrote.
  std::string unknown;

  // Whether anything is known beyond the record, the seconds and the
  // exact mode: only then are the details written. The seconds alone
  // never make a line longer.
  bool Any() const;
  bool operator==(const ContactDetails&) const = default;
};

// The details as they follow " | " (empty when !Any()).
std::string FormatDetails(const ContactDetails& d);
// Reads FormatDetails' text into `d` (the exact mode untouched); false
// for text that is not NAME=VALUE pairs or a known name's value that is
// not of its kind (`d` is then unchanged).
bool ParseDetails(const std::string& text, ContactDetails& d);

// A contact's line (its 46 characters) with what follows it: the exact
// mode of a DIG contact, then the details when there are any.
std::string LineWithDetails(const std::string& line, const ContactDetails& d);
// What follows the 46 characters on such a line (the details file's
// text): the same as LineWithDetails(line, d).substr(46).
std::string DetailsTail(const std::string& line, const ContactDetails& d);

// A line split back: the 46 characters, the exact mode, the details.
// False when what follows the 46 characters before " | " is not what
// WithDigitalMode writes. `detailsRead` is false when there are details
// that cannot be read (the contact itself still reads).
bool SplitDetailedLine(const std::string& line, std::string& contact, ContactDetails& d,
                       bool& detailsRead);

// A frequency, report, serial number and locator as the operator may
// type them: the checks of their fields, and of the details a
// digital-mode program sends. A report: 1..8 printable characters without
// a blank ("59", "599", "-10", "R+05", "5NN"); a serial: 1..9999 digits;
// a locator: 6 or 8 characters of the Maidenhead shape.
bool ReportAccepted(const std::string& report);
bool LocatorAccepted(const std::string& locator);

// An operator's call as given (--operator, the sign-in key): in upper
// case, a call that passes CheckCall; "" signs out. nullopt for anything
// else.
std::optional<std::string> OperatorCallOf(const std::string& text);

}  // namespace kelvor
