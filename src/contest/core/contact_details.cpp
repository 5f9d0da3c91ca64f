/*
 * Turns what is known of a contact beyond its 46 characters into NAME=VALUE text and reads that
 * text back. One table, a row per detail with its name, writer and reader, drives both directions,
 * so a row added there is both written and read. Writing runs from LineWithDetails through
 * DetailsTail to FormatDetails, which escapes the values; reading runs from SplitDetailedLine to
 * ParseDetails, which unescapes a value before its row checks it. The exact mode has no row: it
 * stands between the 46 characters and the details.
 */
#include "contest/core/contact_details.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/geo/grid.h"
#include "contest/core/calendar.h"

namespace kelvor {

namespace {

constexpr size_t kLineLength = 46;  // a contact's line without what follows it
// SplitDetailedLine steps over this mark by its length, 3, so the two must change together.
constexpr const char* kOpen = " | ";

// The characters refused here are the ones that give the text its structure, so a value can't end
// its own pair or open a second one. The parameter is unsigned so that bytes from 128 up compare
// as above '~' and not as negative.
bool Plain(unsigned char c) { return c > ' ' && c <= '~' && c != '%' && c != '|' && c != '='; }

// "A B" becomes "A%20B".
std::string Escaped(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    if (Plain(c)) {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Strict: a character that Escaped would have encoded is refused when it stands bare, so "A=B=C"
// fails at its second "=". On false, `out` may hold the part read so far.
bool Unescaped(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      if (!Plain(static_cast<unsigned char>(text[i]))) return false;
      out += text[i];
      continue;
    }
    // An escape cut short by the end of the text, such as "%2", gets -1 for the missing digit and
    // is refused.
    const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (hi < 0 || lo < 0) return false;
    out += char(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// The whole text must be the number: "12x" and "+5" fail, and `n` then keeps its value. A number
// too large for its type fails through from_chars.
template <class Number>
bool ReadNumber(const std::string& s, Number& n, Number least) {
  if (s.empty() || s.size() > 18) return false;
  Number v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < least) return false;
  n = v;
  return true;
}

bool SerialAccepted(int32_t n) { return n >= 1 && n <= 9999; }

// One row per detail: its name on the line, how it is written, how it is
// read back (false: not a value of its kind).
struct Field {
  const char* name;
  std::function<std::string(const ContactDetails&)> write;  // empty: not known
  // May already have changed the details when it returns false: STX=10000 is stored before its
  // range is checked. ParseDetails therefore reads into a copy.
  std::function<bool(const std::string&, ContactDetails&)> read;
};

std::string Number(int64_t n, bool known) { return known ? std::to_string(n) : std::string(); }

// The order of the rows is the order in which the details are written; reading doesn't depend on
// it.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {"SEC", [](const ContactDetails& d) { return Number(d.seconds, d.seconds >= 0); },
       [](const std::string& v, ContactDetails& d) {
         int s = -1;
         if (!ReadNumber(v, s, 0) || s > 59) return false;
         d.seconds = s;
         return true;
       }},
      {"FREQ_HZ", [](const ContactDetails& d) { return Number(d.hz, d.hz > 0); },
       [](const std::string& v, ContactDetails& d) { return ReadNumber(v, d.hz, int64_t(1)); }},
      {"RST_SENT", [](const ContactDetails& d) { return d.reportSent; },
       [](const std::string& v, ContactDetails& d) {
         if (!ReportAccepted(v)) return false;
         d.reportSent = v;
         return true;
       }},
      {"RST_RCVD", [](const ContactDetails& d) { return d.reportReceived; },
       [](const std::string& v, ContactDetails& d) {
         if (!ReportAccepted(v)) return false;
         d.reportReceived = v;
         return true;
       }},
      {"STX", [](const ContactDetails& d) { return Number(d.serialSent, d.serialSent > 0); },
       [](const std::string& v, ContactDetails& d) {
         return ReadNumber(v, d.serialSent, int32_t(1)) && SerialAccepted(d.serialSent);
       }},
      {"SRX",
       [](const ContactDetails& d) { return Number(d.serialReceived, d.serialReceived > 0); },
       [](const std::string& v, ContactDetails& d) {
         return ReadNumber(v, d.serialReceived, int32_t(1)) && SerialAccepted(d.serialReceived);
       }},
      {"GRIDSQUARE", [](const ContactDetails& d) { return d.locator; },
       [](const std::string& v, ContactDetails& d) {
         if (!LocatorAccepted(v)) return false;
         d.locator = v;
         return true;
       }},
      {"MY_GRIDSQUARE", [](const ContactDetails& d) { return d.ownLocator; },
       [](const std::string& v, ContactDetails& d) {
         if (!LocatorAccepted(v)) return false;
         d.ownLocator = v;
         return true;
       }},
      {"OPERATOR", [](const ContactDetails& d) { return d.operatorCall; },
       [](const std::string& v, ContactDetails& d) {
         d.operatorCall = v;
         return true;
       }},
      {"WORKSTATION", [](const ContactDetails& d) { return d.workstation; },
       [](const std::string& v, ContactDetails& d) {
         d.workstation = v;
         return true;
       }},
      {"SOURCE",
       [](const ContactDetails& d) {
         return d.source == ContactSource::kUnknown ? std::string() : std::string(1, char(d.source));
       },
       [](const std::string& v, ContactDetails& d) {
         // These are the letters of ContactSource. A source added there must be added here too, or
         // ParseDetails refuses the whole text that holds it.
         if (v != "F" && v != "D" && v != "I") return false;
         d.source = ContactSource(v[0]);
         return true;
       }},
  };
  return fields;
}

}  // namespace

// The source doesn't count either: a contact with nothing but seconds and a source gets no
// details, and neither is written.
bool ContactDetails::Any() const {
  return hz > 0 || !reportSent.empty() || !reportReceived.empty() || serialSent > 0 ||
         serialReceived > 0 || !locator.empty() || !ownLocator.empty() || !operatorCall.empty() ||
         !workstation.empty() || !unknown.empty();
}

std::string FormatDetails(const ContactDetails& d) {
  if (!d.Any()) return {};
  std::string out;
  for (const Field& f : Fields()) {
    const std::string value = f.write(d);
    if (!value.empty()) out += (out.empty() ? "" : " ") + std::string(f.name) + "=" + Escaped(value);
  }
  // Appended without Escaped, since ParseDetails kept these pairs as they stood; escaping again
  // would turn "%20" into "%2520".
  if (!d.unknown.empty()) out += (out.empty() ? "" : " ") + d.unknown;
  return out;
}

bool ParseDetails(const std::string& text, ContactDetails& d) {
  // Names missing from the text keep the value `d` came with, and `d` is replaced once every pair
  // has been read.
  ContactDetails read = d;
  read.unknown.clear();
  size_t at = 0;
  // With "<=", an empty text or a blank at the end still gives one last, empty pair, which is
  // refused for want of "=". Without a blank at the end, "SEC=25" sets `at` to 7, past its size of
  // 6, and the loop ends.
  while (at <= text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string pair = text.substr(at, end - at);
    const size_t equals = pair.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    const std::string name = pair.substr(0, equals);
    std::string value;
    if (!Unescaped(pair.substr(equals + 1), value) || value.empty()) return false;
    bool known = false;
    for (const Field& f : Fields()) {
      if (name != f.name) continue;
      known = true;
      if (!f.read(value, read)) return false;
    }
    if (!known) read.unknown += (read.unknown.empty() ? "" : " ") + pair;
    at = end + 1;
  }
  d = read;
  return true;
}

std::string DetailsTail(const std::string& line, const ContactDetails& d) {
  // substr throws for a start past the end, so a line shorter than 46 characters is cut at its own
  // length.
  std::string tail = WithDigitalMode(line, d.exact).substr(std::min(line.size(), kLineLength));
  const std::string details = FormatDetails(d);
  if (!details.empty()) tail += kOpen + details;
  return tail;
}

std::string LineWithDetails(const std::string& line, const ContactDetails& d) {
  return line.substr(0, kLineLength) + DetailsTail(line, d);
}

bool SplitDetailedLine(const std::string& line, std::string& contact, ContactDetails& d,
                       bool& detailsRead) {
  d = {};
  detailsRead = true;
  // The search begins after the 46 characters, so a " | " within the contact itself isn't taken
  // for the opening of the details. Without one, `open` is npos and the whole line goes to
  // SplitLogLine.
  const size_t open = line.size() > kLineLength ? line.find(kOpen, kLineLength) : std::string::npos;
  if (!SplitLogLine(line.substr(0, open), contact, d.exact)) return false;
  // SplitLogLine gets d.exact first; ParseDetails starts from a copy of `d` and so carries it
  // along.
  if (open != std::string::npos) detailsRead = ParseDetails(line.substr(open + 3), d);
  return true;
}

// Refuses the same characters as Plain, so an accepted report stands on the line unescaped.
bool ReportAccepted(const std::string& report) {
  if (report.empty() || report.size() > 8) return false;
  for (unsigned char c : report)
    if (c <= ' ' || c > '~' || c == '|' || c == '%' || c == '=') return false;
  return true;
}

bool LocatorAccepted(const std::string& locator) { return ValidLocator(locator); }

std::optional<std::string> OperatorCallOf(const std::string& text) {
  std::string call;
  for (char c : text) call += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  // Must come before CheckCall, which empties a call it refuses: here empty means signing out,
  // afterwards it means refused. "w1aw" gives "W1AW", while "w1" gives nullopt.
  if (call.empty()) return call;
  // The same test as every call typed on the logging form.
  CheckCall(call);
  if (call.empty()) return std::nullopt;
  return call;
}

}  // namespace kelvor
