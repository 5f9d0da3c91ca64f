#include "tools/rebuild.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "base/storage/local_backend.h"
#include "base/storage/record_manager.h"
#include "contest/core/contest_file_check.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/contest_files.h"
#include "contest/core/log_journal.h"
#include "contest/core/modes.h"
#include "contest/core/logbook_context.h"
#include "contest/core/regular_file.h"
#include "contest/logbook/details_steps.h"
#include "contest/logbook/restore_log.h"
#include "tools/tool_args.h"

namespace kelvor {

namespace {

// Every contact of an intact log file, in key 0 order.
std::vector<QsoRecord> ReadWholeLog(RecordManager& rm, const std::string& file) {
  std::vector<QsoRecord> all;
  PositionInfo pos;
  QsoRecord q{};
  std::span<uint8_t> buffer{reinterpret_cast<uint8_t*>(&q), sizeof q};
  std::string key = file + '\0';
  int16_t st = 0, length = 0;
  rm.BtrieveCall(op::kOpen, st, pos, {}, length, key, 0);
  if (st != status::kOk) return all;
  for (int16_t operation = op::kGetFirst;; operation = op::kGetNext) {
    key.assign(19, ' ');
    length = sizeof q;
    rm.BtrieveCall(operation, st, pos, buffer, length, key, 0);
    if (st != status::kOk) break;
    all.push_back(q);
  }
  length = 0;
  rm.BtrieveCall(op::kClose, st, pos, {}, length, key, 0);
  return all;
}

bool Exists(const std::filesystem::path& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

std::string Stamp() {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return stamp;
}

struct Moved {
  std::filesystem::path from, to;
};

// NAME.DT3 -> NAME.DT3.damaged-STAMP for each file, with the journal
// beside it; a name already taken gets a number after the time.
bool MoveAside(const std::vector<std::string>& files, const std::string& stamp,
               std::vector<Moved>& moved, std::string& error) {
  std::vector<Moved> plan;
  for (int n = 1;; ++n) {
    const std::string suffix = ".damaged-" + stamp + (n == 1 ? "" : "-" + std::to_string(n));
    bool taken = false;
    plan.clear();
    for (const std::string& file : files)
      for (const char* journal : {"", "-journal"}) {
        const std::filesystem::path from = file + journal;
        const std::filesystem::path to = file + suffix + journal;
        if (!Exists(from)) continue;
        taken = taken || Exists(to);
        plan.push_back({from, to});
      }
    if (!taken) break;
  }
  for (const Moved& m : plan) {
    if (renameat2(AT_FDCWD, m.from.c_str(), AT_FDCWD, m.to.c_str(), RENAME_NOREPLACE) != 0) {
      error = "cannot move " + m.from.string() + " aside: " + std::strerror(errno);
      return false;
    }
    moved.push_back(m);
  }
  return true;
}

// After a failure: the files made go, the old ones come back.
void PutBack(const std::vector<std::string>& made, const std::vector<Moved>& moved) {
  std::error_code ec;
  for (const std::string& file : made) std::filesystem::remove(file, ec);
  for (const Moved& m : moved) std::rename(m.to.c_str(), m.from.c_str());
}

// A new file holding the lines, each with CR LF, on the disk before it
// returns; false when the name is taken or it cannot be written.
bool WriteNewFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

// What the log must become, and what it gives up.
struct Plan {
  bool fresh = false;           // a new log file (the old one missing or set aside)
  std::vector<QsoRecord> in;    // contacts to insert
  std::vector<size_t> inLines;  // their line numbers in the log text file
  std::vector<QsoRecord> out;   // contacts to take out of the kept log
  std::vector<QsoRecord> lacking;  // contacts of the kept log the text file lacks
  std::vector<QsoRecord> leftOut;  // implied by the text, kept out of the log: DEL lines
  size_t kept = 0;              // contacts of the kept log before the change
};

bool SameKey(const QsoRecord& a, const QsoRecord& b) { return LogKey0(a) == LogKey0(b); }

// cutOff: what there is of a last line cut off while it was written; the
// contact it was written for is already in the log, and stays.
Plan PlanLog(RecordManager& rm, const std::string& log, bool intact, const Journal& journal,
             bool torn, const std::string& cutOff, bool& keptCutOff) {
  Plan plan;
  plan.fresh = !intact;
  auto put = [&](size_t at) {
    plan.in.push_back(journal.lines[at].contact);
    plan.inLines.push_back(journal.lines[at].index + 1);
  };
  if (!intact) {
    for (size_t at : journal.implied) put(at);
    return plan;
  }
  // An intact log is brought in line where it stands.
  const std::vector<QsoRecord> old = ReadWholeLog(rm, log);
  plan.kept = old.size();
  const JournalAgainstLog against = CompareJournal(journal, old, torn);
  for (const UnfinishedChange& c : against.unfinished) {
    plan.out.push_back(c.old);
    if (!c.correction) continue;
    plan.in.push_back(c.now);
    plan.inLines.push_back(0);
  }
  // A contact of the log whose key a line the log lacks holds too differs
  // from its line in what no key covers (a flipped byte): the line's form
  // goes in, the log's is kept aside. Any other contact without a line
  // keeps its place and gets its line, as a start writes it: the text
  // lost its end (emptied, cut short) or a line that no longer reads.
  std::vector<bool> paired(against.lost.size(), false);
  bool linesMissing = false;
  for (const QsoRecord& q : against.withoutLine) {
    if (!keptCutOff && !cutOff.empty() && FormatLogLine(q).compare(0, cutOff.size(), cutOff) == 0) {
      keptCutOff = true;
      continue;
    }
    bool same = false;
    for (size_t i = 0; i < against.lost.size() && !same; ++i)
      if (!paired[i] && SameKey(q, journal.lines[against.lost[i]].contact)) paired[i] = same = true;
    if (same)
      plan.lacking.push_back(q);
    else
      linesMissing = true;
  }
  plan.out.insert(plan.out.end(), plan.lacking.begin(), plan.lacking.end());
  // The text implies a contact the log lacks: lost by the log, it goes
  // back in; but where the text lacks lines of the log's own contacts,
  // it lacks the later changes as well, and a contact deleted or
  // corrected in them must not come back: its DEL line is written.
  for (size_t i = 0; i < against.lost.size(); ++i) {
    if (paired[i] || !linesMissing)
      put(against.lost[i]);
    else
      plan.leftOut.push_back(journal.lines[against.lost[i]].contact);
  }
  return plan;
}

}  // namespace

int RunRebuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string name;
  if (!ContestNameArgument(args, "--rebuild", name, err)) return 2;
  const std::filesystem::path dir = ".";
  // What the start-up would refuse for want of permission, the rebuild
  // would only make again to no use.
  const ContestFileProblem unusable = FindUnusableFile(dir, name, true);
  if (unusable.kind == ContestFileProblem::kNotAFile) {
    err << "kelvor: " << unusable.file << " is " << unusable.what << ", not a file\n";
    return 1;
  }
  if (unusable.kind == ContestFileProblem::kNoPermission) {
    err << "kelvor: " << unusable.file << " cannot be " << unusable.what
        << " (permission); nothing was changed\n";
    return 1;
  }
  // The rebuild makes the log again, never the setup: a configuration
  // file that holds no record is left for the operator to remove.
  std::string config;
  if (std::filesystem::exists(dir / (name + ".DT0")) &&
      (!ReadRegularFile(dir / (name + ".DT0"), config) || config.size() < sizeof(ContestConfig) ||
       config.compare(0, 2, "OK") != 0)) {
    err << "kelvor: " << name << ".DT0 holds no contest configuration; remove it and set the "
        << "contest up again; nothing was changed\n";
    return 1;
  }
  RecordManager rm(dir);
  if (!rm.Loaded()) {
    err << "kelvor: the record manager is not available\n";
    return 1;
  }

  // Each keyed file as it is: the damaged ones are set aside, the others
  // stay where they are.
  std::vector<std::string> damaged, made;
  bool logIntact = false, logThere = false;
  for (const ContestKeyedFile& k : ContestKeyedFiles()) {
    const std::string file = name + k.extension;
    const KeyedFileState state = CheckKeyedFile(rm, file, k.spec());
    if (state.state == KeyedFileState::kHeld) {
      err << "kelvor: " << file << " is in use by another program; end it and try again\n";
      return 1;
    }
    const bool bad =
        state.state == KeyedFileState::kDamaged || state.state == KeyedFileState::kOtherFile;
    if (bad) damaged.push_back(file);
    if (std::string(k.extension) == ".DT1") continue;  // never made here
    if (bad || state.state == KeyedFileState::kMissing) made.push_back(file);
    if (std::string(k.extension) == ".DT2") {
      logThere = state.state != KeyedFileState::kMissing;
      logIntact = state.state == KeyedFileState::kIntact;
    }
  }

  const std::string textFile = name + ".DT5";
  std::string text;
  if (!ReadRegularFile(dir / textFile, text) && (logThere || Exists(dir / textFile))) {
    err << "kelvor: cannot read " << textFile
        << ", the log text file the log is rebuilt from: " << std::strerror(errno) << "\n";
    return 1;
  }
  bool torn = false;
  std::string cutOff;
  const std::vector<std::string> lines = SplitLogText(text, &torn, &cutOff);
  const Journal journal = ReadJournal(lines);
  std::ostringstream warnings;
  for (size_t i : journal.unreadable)
    warnings << "kelvor: warning: line " << i + 1 << " of " << textFile
             << " left out (not a log line)\n";
  for (size_t i : journal.repeated)
    warnings << "kelvor: warning: line " << i + 1 << " of " << textFile
             << " repeats an earlier contact\n";
  for (size_t at : journal.unmatched)
    warnings << "kelvor: warning: line " << journal.lines[at].index + 1 << " of " << textFile
             << " takes out a contact no line before it puts in\n";
  const std::string log = name + ".DT2";
  bool keptCutOff = false;
  Plan plan = PlanLog(rm, log, logIntact, journal, torn, cutOff, keptCutOff);
  if (keptCutOff)
    warnings << "kelvor: warning: the last line of " << textFile
             << " is cut off; the contact it was written for stays as " << log << " holds it\n";
  else if (!cutOff.empty())
    warnings << "kelvor: warning: the cut-off last line of " << textFile << " left out\n";
  const std::string stamp = Stamp();
  std::vector<Moved> moved;
  std::string error;
  if (!MoveAside(damaged, stamp, moved, error)) {
    PutBack({}, moved);
    err << "kelvor: " << error << "\n";
    return 1;
  }
  // The contacts the log gives up are kept before it changes.
  const std::string lackingFile = log + ".not-in-DT5-" + stamp;
  if (!plan.lacking.empty()) {
    std::vector<std::string> kept;
    for (const QsoRecord& q : plan.lacking) kept.push_back(FormatLogLine(q));
    if (!WriteNewFile(dir / lackingFile, kept)) {
      PutBack({}, moved);
      err << "kelvor: cannot write " << lackingFile << ": " << std::strerror(errno)
          << "; the files are as they were\n";
      return 1;
    }
  }

  RestoreTally tally;
  {
    // The contest-log service's part alone: the log is written as the
    // logger writes it.
    RecordManager files(std::make_shared<LocalBackend>(dir));
    LogbookContext book(files, dir);
    book.contestName = name;
    int16_t st = RestoreContacts(book, plan.in, tally, plan.out, plan.leftOut);
    // The details as the standing lines have them.
    if (st == status::kOk) st = RestoreDetails(book, journal);
    CloseLogbookFiles(book);
    book.text.Close();
    if (st != status::kOk) {
      PutBack(made, moved);
      err << "kelvor: " << name << ": the log could not be rebuilt (record manager status " << st
          << "); the files are as they were\n";
      return 1;
    }
  }
  for (size_t i : tally.repeated)
    if (plan.inLines[i] > 0)
      warnings << "kelvor: warning: line " << plan.inLines[i] << " of " << textFile
               << " repeats an earlier contact\n";

  const size_t now = plan.kept - size_t(tally.removed) + size_t(tally.inserted);
  const std::string contacts = std::to_string(now) + (now == 1 ? " contact" : " contacts");
  const std::string counted = name + ".DT3 and " + name + ".DT4 counted from it.\n";
  if (plan.fresh)
    out << "kelvor: " << log << " rebuilt from " << textFile << ": " << contacts << "; " << counted;
  else if (tally.inserted + tally.removed > 0)
    out << "kelvor: " << log << " rebuilt from " << textFile << ": " << contacts << " ("
        << tally.inserted << " put in, " << tally.removed << " taken out); " << counted;
  else
    out << "kelvor: " << log << " already holds what " << textFile << " implies: " << contacts
        << "; " << counted;
  if (tally.linesAdded > 0)
    out << "kelvor: " << tally.linesAdded << (tally.linesAdded == 1 ? " line" : " lines")
        << " of contacts " << log << " holds added to " << textFile << "\n";
  if (!plan.leftOut.empty())
    warnings << "kelvor: warning: " << plan.leftOut.size()
             << (plan.leftOut.size() == 1 ? " contact" : " contacts") << " of " << textFile
             << " that " << log << " no longer holds left out (changed in lines missing at its "
             << "end); DEL lines added\n";
  if (!plan.lacking.empty())
    warnings << "kelvor: warning: " << plan.lacking.size()
             << (plan.lacking.size() == 1 ? " contact" : " contacts") << " of the old " << log
             << " not in " << textFile << " taken out of the log; "
             << (plan.lacking.size() == 1 ? "its line is" : "their lines are") << " in "
             << lackingFile << "\n";
  for (const Moved& m : moved) {
    out << "kelvor: the old " << m.from.string() << " is now " << m.to.string();
    out << (m.from == name + ".DT1" ? " (its schedules are lost)\n" : "\n");
  }
  err << warnings.str();
  return 0;
}

}  // namespace kelvor
