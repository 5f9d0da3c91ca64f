/*
 * Carries a digital contact's exact mode at the end of its log line and reads it back.
 * WithDigitalMode appends it to a 46-character DIG line, and SplitLogLine takes such a line apart
 * and proves the result by writing it again. DigitalModesOf replays a journal through that split
 * to learn which mode each contact ends up with.
 */
#include "contest/core/digital_mode.h"

#include "contest/core/modes.h"

namespace kelvor {

namespace {

constexpr size_t kLineLength = 46;  // a contact's line without its exact mode
constexpr size_t kKeyLength = 42;   // the line before " ADD" or " DEL"
constexpr size_t kModeColumn = 10;  // the mode digit, counted from 0

bool IsDigLine(const std::string& line) {
  // Looked up once, on the first call; the mode table must have a DIG row.
  static const char digit = FindMode(mode::kDig)->logDigit;
  return line.size() >= kLineLength && line[kModeColumn] == digit;
}

bool Printable(const std::string& s, bool blanks) {
  for (unsigned char c : s)
    if (c < ' ' || c > '~' || c == '|' || (c == ' ' && !blanks)) return false;
  return true;
}

}  // namespace

DigitalMode DigitalModeNamed(const std::string& name) {
  // The modes ADIF files under MFSK that the digital-mode programs send.
  static const char* const kMfsk[] = {"FT4", "Q65", "FST4", "FST4W", "JS8"};
  for (const char* sub : kMfsk)
    if (name == sub) return {"MFSK", name};
  return {name, ""};
}

bool FitsLogLine(const DigitalMode& m) {
  if (m.mode.empty() || m.mode.size() > 16 || !Printable(m.mode, false)) return false;
  if (m.submode.size() > 24 || !Printable(m.submode, true)) return false;
  return m.submode.empty() || (m.submode.front() != ' ' && m.submode.back() != ' ');
}

std::string WithDigitalMode(const std::string& line, const DigitalMode& m) {
  if (line.size() != kLineLength || !IsDigLine(line) || !FitsLogLine(m)) return line;
  return line + " " + m.mode + (m.submode.empty() ? "" : " " + m.submode);
}

bool SplitLogLine(const std::string& line, std::string& contact, DigitalMode& m) {
  m = {};
  contact = line.substr(0, kLineLength);
  // A line of exactly 46 characters is good with its mode unknown; a shorter one is refused.
  if (line.size() <= kLineLength) return line.size() == kLineLength;
  if (!IsDigLine(line) || line[kLineLength] != ' ') return false;
  const std::string rest = line.substr(kLineLength + 1);
  const size_t blank = rest.find(' ');
  // "MFSK FT4" splits at 4 into MFSK and FT4. With no blank, npos makes substr take everything as
  // the mode.
  m.mode = rest.substr(0, blank);
  if (blank != std::string::npos) m.submode = rest.substr(blank + 1);
  // Only what WithDigitalMode writes reads back.
  return WithDigitalMode(contact, m) == line;
}

// Leaves out the kind, so an ADD and its DEL share one key.
std::string JournalKey(const std::string& line) { return line.substr(0, kKeyLength); }

std::map<std::string, DigitalMode> DigitalModesOf(const std::vector<std::string>& journal) {
  std::map<std::string, DigitalMode> modes;
  for (const std::string& whole : journal) {
    // The exact mode stands before a line's details.
    const size_t details = whole.size() > kLineLength ? whole.find(" | ", kLineLength) : whole.npos;
    const std::string line = whole.substr(0, details);
    std::string contact;
    DigitalMode m;
    if (!SplitLogLine(line, contact, m) || !IsDigLine(contact)) continue;
    const std::string kind = contact.substr(kKeyLength);
    // An ADD without an exact mode also erases, so a contact logged again by hand doesn't inherit
    // the earlier mode.
    if (kind == " DEL" || !m.Known()) modes.erase(JournalKey(contact));
    else if (kind == " ADD") modes[JournalKey(contact)] = m;
  }
  return modes;
}

}  // namespace kelvor
