#include "app/score_check.h"

#include "app/started_away.h"
#include "app/startup.h"
#include "contest/logbook/log_repair.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/log_report.h"
#include "screens/ui/storage_error.h"

namespace kelvor {

namespace {

// What was done to the log and its text, for row 24.
std::string LogTextNote(const LogFindings& found) {
  const std::string added = std::to_string(found.added) +
                            (found.added == 1 ? " missing line" : " missing lines") +
                            " added to the log text file";
  std::string note;
  if (found.torn && found.added > 0) note = "The cut-off last line was ended; " + added;
  else if (found.torn) note = "The cut-off last line of the log text file was ended.";
  else if (found.added > 0) note = added;
  if (found.unfinished == 0) return note;
  const std::string made = found.unfinished == 1
                               ? "The log change the last run left unfinished was made."
                               : std::to_string(found.unfinished) +
                                     " log changes the last run left unfinished were made.";
  return (note.empty() ? made : made + " " + note).substr(0, 80);
}

// The lines whose details cannot be read, the first few by number.
std::string DetailsNote(const Program& p, const std::vector<size_t>& lines) {
  constexpr size_t kNamed = 4;
  std::string numbers;
  for (size_t i = 0; i < lines.size() && i < kNamed; ++i)
    numbers += (i == 0 ? "" : ", ") + std::to_string(lines[i] + 1);
  if (lines.size() > kNamed) numbers += " ...";
  const bool one = lines.size() == 1;
  return ("Details of line" + std::string(one ? " " : "s ") + numbers + " of " +
          p.logbook.contestName + ".DT5 unreadable; " + (one ? "its contact stands" : "the contacts stand") +
          " without them.")
      .substr(0, 80);
}

// "7", "3, 7, 8 and 2 more": the first line numbers of a list.
std::string FirstNumbers(const std::vector<size_t>& lines, size_t shown) {
  std::string s;
  for (size_t i = 0; i < lines.size() && i < shown; ++i)
    s += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
  if (lines.size() > shown) s += " and " + std::to_string(lines.size() - shown) + " more";
  return s;
}

std::string LeftOutLines(const LogFindings& found, size_t shown) {
  std::string s;
  const size_t bad = found.unreadable.size(), twice = found.repeated.size();
  if (bad > 0)
    s = (bad == 1 ? "line " : "lines ") + FirstNumbers(found.unreadable, shown) +
        (bad == 1 ? " left out (not a log line)" : " left out (not log lines)");
  if (twice > 0)
    s += (s.empty() ? "" : "; ") + std::string(twice == 1 ? "line " : "lines ") +
         FirstNumbers(found.repeated, shown) +
         (twice == 1 ? " repeats an earlier contact" : " repeat earlier contacts");
  return s;
}

}  // namespace

std::string LeftOutLinesNote(const Program& p, const LogFindings& found) {
  if (found.unreadable.empty() && found.repeated.empty()) return "";
  const std::string file =
      p.files.records.Server() ? "The log text: " : p.logbook.contestName + ".DT5: ";
  const std::string note = file + LeftOutLines(found, 3) + ".";
  return note.size() <= 80 ? note : (file + LeftOutLines(found, 1) + ".").substr(0, 80);
}

bool CheckScoreFiles(Program& p) {
  // The kept copy is as the server had it; the log text to check it
  // against is on the server.
  if (OnKeptCopy(p)) return false;
  LogFindings found;
  const int16_t status = CheckAndMend(p.logbook, found);
  if (status == status::kRecordLocked) return false;  // still counting: a later start looks
  if (status == status::kOk && found.lost > 0) RefuseLostContacts(p, found.lost);
  if (status == status::kOk && !found.Any()) return false;
  UseColour(p, Colour::kPrompt);
  if (status != status::kOk) {
    FailOnLogText(p, status);
    ShowStorageError(p, status);
    return false;
  }
  int16_t answer = 0;
  const std::string press = "Press  " + kEnterSymbol + " ENTER  to continue. ";
  if (!found.badDetails.empty())
    AskKey(p, DetailsNote(p, found.badDetails), press, "", "", answer);
  LogFindings rest = found;
  rest.badDetails.clear();
  if (!rest.Any()) return true;
  AskKey(p, LogTextNote(found),
         std::string(found.counts ? "Score and grid files rebuilt from the log. " : "") + press, "",
         "", answer);
  return true;
}

}  // namespace kelvor
