#include "tools/contest_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <tuple>

#include "base/storage/contest_server.h"
#include "base/storage/record_manager.h"
#include "contest/core/contest_file_check.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/contest_files.h"
#include "contest/core/log_journal.h"
#include "contest/core/log_text.h"
#include "contest/core/regular_file.h"
#include "tools/status_text.h"

namespace kelvor {

namespace {

bool Printable(const std::string& s) {
  for (unsigned char c : s)
    if (c <= ' ' || c > '~') return false;
  return true;
}

bool ReadConfig(const std::filesystem::path& path, ContestConfig& c, std::string& error) {
  int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) {
    error = errno == ENOENT
                ? "no contest of that name here (" + path.filename().string() + " is missing)"
            : errno == EINVAL ? path.filename().string() + " is not a file"
                              : "cannot read " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  ssize_t n = pread(fd, &c, sizeof c, 0);
  int readErrno = errno;
  close(fd);
  if (n < 0) {
    error = "cannot read " + path.string() + ": " + std::strerror(readErrno);
    return false;
  }
  if (n != ssize_t(sizeof c) || std::memcmp(c.marker, "OK", 2) != 0) {
    error = path.string() + " is not the configuration of a completed contest setup";
    return false;
  }
  return true;
}

constexpr ToolWork kWork = ToolWork::kReadingLog;  // statuses in the words of the export

// What puts a missing or damaged log right, when the log text file can.
std::string Mend(const std::filesystem::path& dir, const std::string& name) {
  return LogTextCanRebuild(dir, name)
             ? " (kelvor --rebuild " + name + " rebuilds it from " + name + ".DT5)"
             : "";
}

// The contest's record as the server holds it.
bool ReadServerConfig(ContestServer& server, const std::string& name, ContestConfig& c,
                      std::string& error) {
  std::string bytes;
  int16_t st = server.ReadConfig(name, bytes);
  if (st == status::kKeyNotFound) {
    error = "no contest of that name on the server " + server.Where();
    return false;
  }
  if (st != status::kOk) {
    error =
        "cannot read the contest's record from " + server.Where() + ": " + StatusText(st, kWork);
    return false;
  }
  if (bytes.size() < sizeof c) {
    error = "the contest's record on the server is not a completed contest setup";
    return false;
  }
  std::memcpy(&c, bytes.data(), sizeof c);
  if (std::memcmp(c.marker, "OK", 2) != 0) {
    error = "the contest's record on the server is not a completed contest setup";
    return false;
  }
  return true;
}

// Every record of the log file in key 0 order, by the record manager's
// reads only: nothing is inserted, updated or locked. The whole file is
// checked first, so that a damaged log never gives part of an export.
// `where` names the file in messages, `mend` says what puts it right.
bool ReadLogFile(RecordManager& records, const std::string& fileName, const std::string& where,
                 const std::string& mend, std::vector<QsoRecord>& out, std::string& error) {
  PositionInfo pos;
  QsoRecord rec{};
  std::span<uint8_t> buffer{reinterpret_cast<uint8_t*>(&rec), sizeof rec};
  int16_t st = 0, length = sizeof rec;
  std::string key = fileName;
  key.push_back('\0');
  records.BtrieveCall(op::kOpen, st, pos, buffer, length, key, 0);
  if (st == status::kOk) {
    st = VerifyKeyedFile(records, pos, LogFileSpec());
    if (st != status::kOk) {
      int16_t closed = 0;
      length = 0;
      records.BtrieveCall(op::kClose, closed, pos, buffer, length, key, 0);
    }
  }
  if (st != status::kOk) {
    error = "cannot open the log " + where + ": " + StatusText(st, kWork) + mend;
    return false;
  }
  // The whole log in one read: one statement on a server, one read
  // transaction on the local file.
  std::vector<std::string> all;
  st = records.AllRecords(pos, 0, all);
  if (st != status::kOk) error = "cannot read the log " + where + ": " + StatusText(st, kWork);
  for (const std::string& bytes : all) {
    std::memcpy(&rec, bytes.data(), std::min(bytes.size(), sizeof rec));
    out.push_back(rec);
  }
  int16_t closeStatus = 0;
  length = 0;
  records.BtrieveCall(op::kClose, closeStatus, pos, buffer, length, key, 0);
  return st == status::kOk;
}

}  // namespace

void CivilDate(int32_t day, int& year, int& month, int& dayOfMonth) {
  // Days since 1 March of year 0 in the proleptic Gregorian calendar;
  // day 1 is 1 January 1900.
  int64_t z = int64_t(day) - 1 + 693901;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  dayOfMonth = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool ToExportQso(const QsoRecord& q, ExportQso& out, std::string& why) {
  ExportQso e;
  e.stationGrid = GetTrimmed(q.stationGrid);
  e.stationState = GetTrimmed(q.stationState);
  e.call = GetTrimmed(q.call);
  e.grid = GetTrimmed(q.grid);
  e.band = BandIndex(q.band);
  e.mode = FindMode(q.mode);
  e.day = q.date;
  e.hour = q.time / 100;
  e.minute = q.time % 100;
  if (e.band < 0) why = "unknown band";
  else if (!e.mode) why = "unknown mode";
  else if (e.day < 1 || e.day > 2958464) why = "impossible date";  // up to 31 Dec 9999
  else if (q.time < 0 || e.hour > 23 || e.minute > 59) why = "impossible time";
  else if (e.call.empty() || e.stationGrid.empty() || !Printable(e.call) ||
           !Printable(e.stationGrid) || !Printable(e.grid) || !Printable(e.stationState))
    why = "unreadable text";
  else why.clear();
  if (!why.empty()) return false;
  CivilDate(e.day, e.year, e.month, e.dayOfMonth);
  out = std::move(e);
  return true;
}

namespace {

// The details the journal's lines give their contacts, by JournalKey: the
// last ADD counts, a DEL forgets. Details that do not read are none.
std::map<std::string, ContactDetails> DetailsOf(const std::vector<std::string>& journal) {
  std::map<std::string, ContactDetails> details;
  for (const std::string& whole : journal) {
    std::string contact;
    ContactDetails d;
    bool detailsRead = false;
    if (!SplitDetailedLine(whole, contact, d, detailsRead)) continue;
    const std::string kind = contact.substr(std::min(contact.size(), size_t(42)));  // ADD, DEL
    if (kind == " DEL" || !detailsRead || !d.Any())
      details.erase(JournalKey(contact));
    else if (kind == " ADD")
      details[JournalKey(contact)] = d;
  }
  return details;
}

// A log the local log text file says has lost contacts gives no export:
// the sponsor would get a short log without a word.
bool LostNone(const std::filesystem::path& dir, const std::string& name,
              const std::vector<QsoRecord>& contacts, std::string& error) {
  std::string text;
  if (!ReadRegularFile(dir / (name + ".DT5"), text)) return true;
  bool torn = false;
  const size_t lost =
      CompareJournal(ReadJournal(SplitLogText(text, &torn)), contacts, torn).lost.size();
  if (lost == 0) return true;
  error = name + ".DT2 lacks " + (lost == 1 ? "a contact" : std::to_string(lost) + " contacts") +
          " that " + name + ".DT5 holds" + Mend(dir, name);
  return false;
}

// The contacts of a contest whose record `c` has been read; `journal`:
// its log text's lines, where the DIG contacts' exact modes are; `dir`,
// when given, holds the log text file they are checked against.
bool ReadContestLogWith(RecordManager& records, const std::string& where, const std::string& mend,
                        const std::string& name, const ContestConfig& c,
                        const std::vector<std::string>& journal, ContestLog& log,
                        std::string& error, std::ostream& warnings,
                        const std::filesystem::path* dir = nullptr) {
  log.name = name;
  log.stationCall = GetTrimmed(c.stationCall);
  log.stationGrid = GetTrimmed(c.stationGrid);
  log.stationState = GetTrimmed(c.stationState);
  log.createdDay = c.createdDayA;
  log.stationLocator = StationLocator(c);
  log.rules = &RulesOf(c);
  if (log.stationCall.empty() || !Printable(log.stationCall)) {
    error = "the contest's station call is missing or unreadable";
    return false;
  }

  std::vector<QsoRecord> contacts;
  if (!ReadLogFile(records, name + ".DT2", where, mend, contacts, error)) return false;
  if (dir && !LostNone(*dir, name, contacts, error)) return false;
  log.qsos.clear();
  const std::map<std::string, DigitalMode> exact = DigitalModesOf(journal);
  const std::map<std::string, ContactDetails> details = DetailsOf(journal);
  for (size_t i = 0; i < contacts.size(); ++i) {
    ExportQso e;
    std::string why;
    if (ToExportQso(contacts[i], e, why)) {
      const std::string key = JournalKey(FormatLogLine(contacts[i]));
      if (auto it = exact.find(key); it != exact.end()) e.digital = it->second;
      if (auto it = details.find(key); it != details.end()) e.details = it->second;
      log.qsos.push_back(std::move(e));
    } else {
      warnings << "kelvor: warning: record " << i + 1 << " of " << name
               << ".DT2 left out (" << why << ")\n";
    }
  }
  // In time order: the order of the indexes is sorted, then the contacts
  // (each with its details) are moved once.
  std::vector<size_t> order(log.qsos.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&log](size_t a, size_t b) {
    const ExportQso &x = log.qsos[a], &y = log.qsos[b];
    return std::tie(x.day, x.hour, x.minute) < std::tie(y.day, y.hour, y.minute);
  });
  std::vector<ExportQso> sorted;
  sorted.reserve(order.size());
  for (size_t i : order) sorted.push_back(std::move(log.qsos[i]));
  log.qsos = std::move(sorted);
  return true;
}

}  // namespace

bool ReadContestLog(const std::filesystem::path& dir, const std::string& name, ContestLog& log,
                    std::string& error, std::ostream& warnings) {
  // Nothing of the contest is read while something else stands in a
  // file's place: a FIFO would block the export, a device feed it forever.
  ContestFileProblem odd = FindUnusableFile(dir, name, false);
  if (odd.kind == ContestFileProblem::kNotAFile) {
    error = odd.file + " is " + odd.what + ", not a file";
    return false;
  }
  if (odd.kind == ContestFileProblem::kNoPermission) {
    error = odd.file + " cannot be read (permission)";
    return false;
  }
  ContestConfig c{};
  if (!ReadConfig(dir / (name + ".DT0"), c, error)) return false;
  // Without its log text every DIG contact reads as typed by hand.
  std::string text;
  std::vector<std::string> journal;
  if (ReadRegularFile(dir / (name + ".DT5"), text)) journal = SplitLogText(text);
  RecordManager records(dir);
  return ReadContestLogWith(records, (dir / (name + ".DT2")).string(), Mend(dir, name), name, c,
                            journal, log, error, warnings, &dir);
}

bool ReadContestLog(std::shared_ptr<StoreBackend> store, const std::string& name, ContestLog& log,
                    std::string& error, std::ostream& warnings) {
  ContestServer* server = store->Server();
  if (!server) {
    error = "the store is not a server";
    return false;
  }
  ContestConfig c{};
  if (!ReadServerConfig(*server, name, c, error)) return false;
  std::vector<std::string> journal;
  if (int16_t st = server->ReadLines(name, journal); st != status::kOk) {
    error = "cannot read the log text from " + server->Where() + ": " + StatusText(st, kWork);
    return false;
  }
  RecordManager records(store);
  return ReadContestLogWith(records, name + ".DT2 on " + server->Where(), "", name, c, journal,
                            log, error, warnings);
}

}  // namespace kelvor
