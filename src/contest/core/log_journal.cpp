#include "contest/core/log_journal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <unordered_map>

#include "contest/core/calendar.h"
#include "contest/core/contact_details.h"
#include "contest/core/digital_mode.h"
#include "contest/core/modes.h"

namespace kelvor {

namespace {

constexpr size_t kLineLength = 46;
constexpr size_t kKindColumn = 42;  // " ADD" or " DEL" from here

// Reads the n digits of s from `at` on; false at anything else.
bool ReadDigits(const std::string& s, size_t at, size_t n, int& value) {
  value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

bool ParseLogLine(const std::string& text, QsoRecord& out, LineKind& kind, std::string& tail,
                  bool& detailsRead) {
  // A DIG contact's line may carry its exact mode after the contact, and
  // any contact's line its details.
  std::string line;
  ContactDetails details;
  if (!SplitDetailedLine(text, line, details, detailsRead) || line.size() != kLineLength)
    return false;
  for (unsigned char c : line)
    if (c < ' ' || c > '~') return false;
  const std::string kindText = line.substr(kKindColumn);
  if (kindText != " ADD" && kindText != " DEL") return false;
  QsoRecord q{};
  std::memcpy(q.stationGrid, line.data(), 4);
  std::memcpy(q.stationState, line.data() + 5, 2);
  q.band = line[8];
  const Mode* mode = ModeOfLogDigit(line[10]);
  q.mode = mode ? mode->number : 0;
  std::memcpy(q.grid, line.data() + 12, 4);
  std::memcpy(q.call, line.data() + 17, 10);
  int month, day, year, hour, minute;
  if (BandIndex(q.band) < 0 || !mode || !ReadDigits(line, 28, 2, month) ||
      !ReadDigits(line, 31, 2, day) || !ReadDigits(line, 34, 2, year) ||
      !ReadDigits(line, 37, 2, hour) || !ReadDigits(line, 40, 2, minute) || month < 1 ||
      month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59)
    return false;
  q.date = DateToDay(month * 10000 + day * 100 + year);
  q.time = int16_t(hour * 100 + minute);
  const LineKind k = kindText == " ADD" ? LineKind::kAdd : LineKind::kDelete;
  // Only a line the logging could have written: the separators and a date
  // that exists all come back the same.
  if (FormatLogLine(q, k) != line) return false;
  out = q;
  kind = k;
  // Details that do not read are left behind; the contact and its exact
  // mode stand.
  ContactDetails exact;
  exact.exact = details.exact;
  tail = detailsRead ? text.substr(kLineLength) : DetailsTail(line, exact);
  return true;
}

bool ParseLogLine(const std::string& line, QsoRecord& q, LineKind& kind) {
  std::string tail;
  bool detailsRead;
  return ParseLogLine(line, q, kind, tail, detailsRead);
}

bool ParseLogLine(const std::string& line, QsoRecord& q) {
  LineKind kind;
  QsoRecord read;
  if (!ParseLogLine(line, read, kind) || kind != LineKind::kAdd) return false;
  q = read;
  return true;
}

std::vector<std::string> SplitLogText(const std::string& text, bool* torn, std::string* cutOff) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  std::string rest = text.substr(at);
  if (torn) *torn = !rest.empty();
  if (!rest.empty() && rest.back() == '\r') {
    rest.pop_back();
    lines.push_back(rest);
    rest.clear();
  }
  if (cutOff) *cutOff = rest;
  return lines;
}

Journal ReadJournal(const std::vector<std::string>& lines) {
  Journal j;
  std::map<std::string, std::vector<size_t>> standing;  // a contact's ADD lines not taken back
  std::vector<bool> takenBack;
  for (size_t i = 0; i < lines.size(); ++i) {
    JournalLine l{i, LineKind::kAdd, {}, {}, {}};
    bool detailsRead = true;
    if (!ParseLogLine(lines[i], l.contact, l.kind, l.tail, detailsRead)) {
      j.unreadable.push_back(i);
      continue;
    }
    if (!detailsRead) j.badDetails.push_back(i);
    for (char& c : l.contact.call) c = char(std::toupper(static_cast<unsigned char>(c)));
    l.text = FormatLogLine(l.contact);
    std::vector<size_t>& adds = standing[l.text];
    // The log holds a contact once: an ADD while its last one stands is
    // the same line twice.
    if (l.kind == LineKind::kAdd && !adds.empty()) {
      j.repeated.push_back(i);
      continue;
    }
    const size_t at = j.lines.size();
    takenBack.push_back(false);
    if (l.kind == LineKind::kAdd) {
      adds.push_back(at);
    } else if (adds.empty()) {
      j.unmatched.push_back(at);
    } else {
      takenBack[adds.back()] = true;
      adds.pop_back();
    }
    j.lines.push_back(std::move(l));
  }
  for (size_t at = 0; at < j.lines.size(); ++at)
    if (j.lines[at].kind == LineKind::kAdd && !takenBack[at]) j.implied.push_back(at);
  return j;
}

JournalAgainstLog CompareJournal(const Journal& journal, const std::vector<QsoRecord>& log,
                                 bool torn) {
  // Matched line for line: the log's contacts in key order, the implied
  // ones in journal order; what is left over on either side differs.
  std::unordered_map<std::string, size_t> impliedLeft, logLeft;
  for (size_t at : journal.implied) ++impliedLeft[journal.lines[at].text];
  std::vector<QsoRecord> extra;  // in the log, not implied
  for (const QsoRecord& q : log) {
    const std::string text = FormatLogLine(q);
    ++logLeft[text];
    size_t& left = impliedLeft[text];
    if (left > 0)
      --left;
    else
      extra.push_back(q);
  }
  std::vector<size_t> missing;  // implied, not in the log
  for (size_t at : journal.implied) {
    size_t& left = logLeft[journal.lines[at].text];
    if (left > 0)
      --left;
    else
      missing.push_back(at);
  }

  JournalAgainstLog r;
  // A contact the log holds whose last line is a DEL: the change was
  // written and not made. The ADD right after it, when the log lacks that
  // one, is a correction's new form.
  std::unordered_map<std::string, size_t> lastLine;
  for (size_t at = 0; at < journal.lines.size(); ++at) lastLine[journal.lines[at].text] = at;
  for (const QsoRecord& q : extra) {
    auto last = lastLine.find(FormatLogLine(q));
    const bool deleted = last != lastLine.end() &&
                         journal.lines[last->second].kind == LineKind::kDelete &&
                         !(torn && last->second + 1 == journal.lines.size());
    if (!deleted) {
      r.withoutLine.push_back(q);
      continue;
    }
    const size_t del = last->second;
    lastLine.erase(last);  // one change per DEL line
    UnfinishedChange change{q, false, {}, {}};
    auto now = std::find(missing.begin(), missing.end(), del + 1);
    if (now != missing.end() && journal.lines[del + 1].index == journal.lines[del].index + 1) {
      change.correction = true;
      change.now = journal.lines[del + 1].contact;
      change.nowTail = journal.lines[del + 1].tail;
      missing.erase(now);
    }
    r.unfinished.push_back(change);
  }
  r.lost = std::move(missing);
  return r;
}

}  // namespace kelvor
