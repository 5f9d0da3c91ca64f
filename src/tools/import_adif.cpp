/*
 * Reads the whole ADIF file into memory, makes sure the contest can be read, then walks the
 * records in file order. NextAdifRecord finds where each record ends, ContactOfAdif builds a
 * contact from those bytes, and LogContact decides whether it goes in. That outcome picks the
 * counter in Tally and what is told on err. The logbook is set up only after the arguments, the
 * file and the contest have passed, and it is closed before the summary is written.
 */
#include "tools/import_adif.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "app/digital_contact.h"
#include "base/digital/adif_record.h"
#include "base/storage/local_backend.h"
#include "base/storage/record_manager.h"
#include "contest/core/calendar.h"
#include "contest/core/logbook_context.h"
#include "contest/core/regular_file.h"
#include "contest/logbook/logbook.h"
#include "tools/contest_log.h"
#include "tools/status_text.h"
#include "tools/tool_args.h"

namespace kelvor {

namespace {

const char* const kHelp =
    "Usage: kelvor [--store URI] --import-adif FILE NAME\n"
    "Log the contacts of the ADIF file FILE (a digital-mode program's own log,\n"
    "such as wsjtx_log.adi, or NAME.DIG.adi once mended) into contest NAME.\n"
    "Each record passes the checks of a contact the program sends; one that\n"
    "does not, a duplicate and a contact on no band of the contest are told\n"
    "on standard error with the record's number. A contact the log already\n"
    "holds is not logged again, however often the file is read.\n";

// A record adds to one of these at most: the one that stops the run early adds to none, so the sum
// can be less than the records read.
struct Tally {
  int logged = 0, already = 0, notLogged = 0;
};

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "K1ABC FN31", or the call alone where the grid is missing.
std::string Who(const DigitalContact& c) {
  const std::string grid = GetTrimmed(c.q.grid);
  return GetTrimmed(c.q.call) + (grid.empty() ? "" : " " + grid);
}

// The same contact as the one the log holds under its key: a record
// read a second time.
bool SameContact(const QsoRecord& a, const QsoRecord& b) {
  // The grid is not compared, so a record that differs from the stored contact only there still
  // counts as already logged. A different time, mode, date or call makes it a duplicate to be told
  // about.
  return a.date == b.date && a.time == b.time && a.mode == b.mode &&
         GetText(a.call) == GetText(b.call);
}

}  // namespace

// Gives 2 for wrong arguments, and 1 when the file, the contest or its log text cannot be opened
// or when the run stops early. Records that are turned away one by one leave the code at 0.
int RunImportAdif(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
                  const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) return WriteHelp(kHelp, out, err);
  std::vector<ToolOption> options;
  std::vector<std::string> positional;
  std::string error;
  if (!ReadToolOptions(args, "import-adif", options, positional, error)) {
    err << "kelvor: " << error << "\n";
    return 2;
  }
  if (positional.empty()) {
    err << "kelvor: --import-adif needs the ADIF file and the contest's name\n";
    return 2;
  }
  const std::string file = positional.front();
  std::string name;
  // Taking begin() + 1 is valid only because an empty list has returned above. Everything after
  // the file is judged as the contest's name.
  if (!ContestNameArgument({positional.begin() + 1, positional.end()}, "--import-adif", name, err))
    return 2;

  std::string text;
  // A failure that leaves errno at 0 is told as EINVAL, since the text for 0 would read as
  // success.
  if (!ReadRegularFile(file, text)) {
    err << "kelvor: cannot read " << file << ": " << std::strerror(errno ? errno : EINVAL)
        << "\n";
    return 1;
  }
  // The contest must be one, completely set up; what its log holds is
  // not this tool's to warn of.
  ContestLog log;
  std::ostringstream ignored;
  if (!(store ? ReadContestLog(store, name, log, error, ignored)
              : ReadContestLog(dir, name, log, error, ignored))) {
    err << "kelvor: " << name << ": " << error << "\n";
    return 1;
  }
  // The operator is the record's: whoever is signed in here now did not
  // necessarily make the contacts.
  DigitalStation station;
  station.grid = log.stationGrid;
  station.state = log.stationState;
  station.own.source = ContactSource::kImport;

  RecordManager records(store ? store : std::make_shared<LocalBackend>(dir));
  LogbookContext book(records, dir);
  book.contestName = name;
  // The service appends to the log text the logger keeps open.
  if (!store && !book.text.Open(book.ContestPath(".DT5"), "ab")) {
    err << "kelvor: cannot open " << name << ".DT5 for writing: " << std::strerror(errno)
        << "\n";
    return 1;
  }
  Tally tally;
  int status = 0;
  AdifRecord record;
  size_t at = 0;
  // Damaged records and those without a call take a number too, so the number told is the record's
  // place in the file.
  for (int number = 1;; ++number) {
    // NextAdifRecord moves at past the record, so its start is kept here to cut out the bytes from
    // there to at for ContactOfAdif. The loop relies on at moving for a damaged record as well, or
    // it would read that one forever.
    const size_t from = at;
    const AdifRead read = NextAdifRecord(text, at, record);
    if (read == AdifRead::kEnd) break;
    const std::string where = "kelvor: " + file + ": record " + std::to_string(number) + ": ";
    if (read == AdifRead::kDamaged) {
      err << where << "damaged (not ADIF), nothing logged from it\n";
      ++tally.notLogged;
      continue;
    }
    const std::optional<DigitalContact> c =
        ContactOfAdif(station, std::string_view(text).substr(from, at - from), file);
    if (!c) {
      err << where << "no call, not logged\n";
      ++tally.notLogged;
      continue;
    }
    if (!c->problem.empty()) {
      err << where << Who(*c) << " not logged: " << c->problem << "\n";
      ++tally.notLogged;
      continue;
    }
    const LogReport r = LogContact(book, c->q, c->details);
    if (r.outcome == LogOutcome::kLogged) {
      ++tally.logged;
      // These notes concern a contact that is in the log: one record can give both lines and still
      // counts only as logged.
      if (!c->leftOut.empty()) err << where << Who(*c) << " logged; " << c->leftOut << "\n";
      if (!c->otherOwnGrid.empty())
        err << where << Who(*c) << " logged in station grid " << log.stationGrid << ", not "
            << c->otherOwnGrid << "\n";
    } else if (r.outcome == LogOutcome::kDuplicate && SameContact(r.stored, c->q)) {
      // Nothing is told here. If the log holds K1ABC at 14:12, reading that record again ends
      // here, while one at 14:30 refused as its duplicate goes to the next branch, which names the
      // stored date and time.
      ++tally.already;
    } else if (r.outcome == LogOutcome::kDuplicate) {
      err << where << Who(*c) << " not logged: a duplicate of "
          << FormatDateTime(r.stored.date, "/", datetime::kDay) << " "
          << FormatDateTime(r.stored.time, ":", datetime::kHhmm) << "\n";
      ++tally.notLogged;
    } else if (r.outcome == LogOutcome::kRefused) {
      err << where << Who(*c) << " not logged: the log cannot hold it\n";
      ++tally.notLogged;
    } else {
      // The rest of the file waits for the next run, which logs each
      // contact once.
      err << where << Who(*c) << " not logged: "
          << (r.outcome == LogOutcome::kHeld ? "another workstation holds a record"
                                             : StatusText(r.status, ToolWork::kReadingLog))
          << "; the records from here on are not logged either (run it again)\n";
      // Contacts logged before this point stay, and the closing and the summary below still run.
      status = 1;
      break;
    }
  }
  CloseLogbookFiles(book);
  book.text.Close();

  const std::string already =
      tally.already ? Plural(tally.already, "contact", "contacts") + " already in the log" : "";
  const std::string notLogged =
      tally.notLogged ? Plural(tally.notLogged, "record", "records") + " not logged (see above)"
                      : "";
  // With 3 logged, 1 already there and 2 turned away this becomes "3 contacts logged, 1 contact
  // already in the log, 2 records not logged (see above)". Parts with a zero count are dropped,
  // except that no new contact reads "nothing new logged".
  std::string summary = tally.logged ? Plural(tally.logged, "contact", "contacts") + " logged"
                                     : "nothing new logged";
  for (const std::string* part : {&already, &notLogged})
    if (!part->empty()) summary += ", " + *part;
  out << "kelvor: " << file << " into " << name << ": " << summary << "\n";
  return status;
}

}  // namespace kelvor
