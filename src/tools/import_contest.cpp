// The copy is one transaction on the server: the whole contest arrives, or
// (a failure, a lost server) nothing of it. Every keyed file is created
// with the program's own layout. The schedules, the configuration record
// and the log text lines are copied as they are, the log's contacts
// through the contest-log service, which counts the score and worked-grid
// files from them on the server: the local counts are never copied.
#include "tools/import_contest.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "base/storage/contest_server.h"
#include "base/storage/local_backend.h"
#include "base/storage/record_manager.h"
#include "contest/core/contest_file_check.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/log_text.h"
#include "contest/core/logbook_context.h"
#include "contest/core/records.h"
#include "contest/core/regular_file.h"
#include "contest/core/schedule_record.h"
#include "contest/core/wrappers.h"
#include "contest/logbook/log_repair.h"
#include "contest/logbook/restore_log.h"
#include "tools/status_text.h"
#include "tools/tool_args.h"

namespace kelvor {

namespace {

constexpr ToolWork kWork = ToolWork::kImporting;  // statuses in the words of the import

// The local configuration file's first block, as the setup left it.
bool ReadConfigBlock(const std::filesystem::path& path, std::string& block, std::string& error) {
  int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) {
    error = "no contest of that name here (" + path.filename().string() + " is missing)";
    return false;
  }
  block.assign(kConfigFileRecord, ' ');
  ssize_t n = pread(fd, block.data(), block.size(), 0);
  close(fd);
  ContestConfig c;
  if (n < ssize_t(sizeof c) ||
      std::memcmp(block.data() + offsetof(ContestConfig, marker), "OK", 2) != 0) {
    error = path.string() + " is not the configuration of a completed contest setup";
    return false;
  }
  block.resize(size_t(kConfigFileRecord));
  return true;
}

// A new keyed file on the server; one of that name already there (another
// workstation importing the same contest meanwhile) fails the copy.
bool CreateOnServer(RecordManager& server, const std::string& file, std::string layout,
                    std::string& error) {
  PositionInfo made;
  std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(layout.data()), layout.size());
  int16_t st = 0, length = int16_t(layout.size());
  std::string key = file + '\0';
  server.BtrieveCall(op::kCreate, st, made, bytes, length, key, 0);
  if (st == status::kOk) return true;
  error = "cannot create " + file + " on the server: " + StatusText(st, kWork);
  return false;
}

// The schedule file's records, in key 0 order, into a new file of the
// same name on the server. A local file that is not there has nothing to
// copy; the logger creates it empty.
bool CopySchedules(RecordManager& local, RecordManager& server, const std::string& name,
                   std::string& error) {
  KeyedFile<ScheduleRecord> from, scheduleFile;
  constexpr int16_t kLength = sizeof(ScheduleRecord);
  int16_t st = OpenFile(local, from, name, "DT1", ScheduleFileSpec(), kLength, 0);
  if (st == status::kFileNotFound) return true;
  const std::string file = name + ".DT1";
  if (st != status::kOk) {
    error = "cannot open " + file + ": " + StatusText(st, kWork);
    return false;
  }
  if (!CreateOnServer(server, file, ScheduleFileSpec(), error)) return false;
  st = OpenFile(server, scheduleFile, name, "DT1", ScheduleFileSpec(), kLength, 0);
  if (st != status::kOk) {
    error = "cannot create " + file + " on the server: " + StatusText(st, kWork);
    return false;
  }
  for (int16_t operation = op::kGetFirst;; operation = op::kGetNext) {
    std::string key(64, ' ');
    int16_t length = kLength;
    st = RecordOp(local, from, operation, length, key, 0, 0);
    if (st == status::kEndOfFile) return true;
    if (st != status::kOk) {
      error = "cannot read " + file + ": " + StatusText(st, kWork);
      return false;
    }
    scheduleFile.record = from.record;
    st = KeyOp(server, scheduleFile, op::kInsert, length, key, 0);
    if (st != status::kOk) {
      error = "cannot store a record of " + file + " on the server: " + StatusText(st, kWork);
      return false;
    }
  }
}

// The local log and its text, looked at as the start-up looks at them:
// a log that lacks contacts its text holds is refused, as there.
bool LookAtLocalLog(LogbookContext& local, LogAndText& look, std::string& error) {
  const std::string& name = local.contestName;
  const int16_t st = LookAtLogAndText(local, look);
  CloseLogbookFiles(local);
  if (st == status::kLogTextFailed) {
    error = "cannot read " + name + ".DT5, the log text file";
    return false;
  }
  if (st != status::kOk) {
    error = std::string(look.logOpened ? "cannot read " : "cannot open ") + name + ".DT2: " +
            StatusText(st, kWork);
    return false;
  }
  if (look.lost == 0) return true;
  const std::string contacts = look.lost == 1 ? "a contact" : std::to_string(look.lost) + " contacts";
  error = name + ".DT2 lacks " + contacts + " that " + name + ".DT5 holds (kelvor --rebuild " +
          name + " rebuilds it from " + name + ".DT5); nothing was copied";
  return false;
}

// Looks before anything is written: the contest must be complete here and
// unknown there.
bool MayImport(const std::string& name, ContestServer& server, const std::filesystem::path& dir,
               std::string& block, std::string& error) {
  // Nothing is read while something else stands in a file's place: a
  // FIFO would block the copy, a device feed it without end.
  const ContestFileProblem odd = FindNotAFile(dir, name);
  if (odd.kind != ContestFileProblem::kNone) {
    error = odd.file + " is " + odd.what + ", not a file";
    return false;
  }
  if (!ReadConfigBlock(dir / (name + ".DT0"), block, error)) return false;
  bool holds = false;
  int16_t st = server.HoldsContest(name, holds);
  if (st != status::kOk) {
    error = "cannot ask the server " + server.Where() + ": " + StatusText(st, kWork);
    return false;
  }
  if (holds) {
    error = "the server " + server.Where() + " already holds a contest of that name";
    return false;
  }
  return true;
}

// Everything but the log's counts is copied as it is; those the
// contest-log service counts from the log it has put on the server.
bool Import(const std::string& name, const std::string& block, StoreBackend& store,
            ContestServer& server, const std::filesystem::path& dir, const LogAndText& look,
            int& records, int& lines, std::string& error) {
  std::shared_ptr<StoreBackend> shared(&store, [](StoreBackend*) {});
  RecordManager remote(shared);
  LogbookContext onServer(remote, {});
  onServer.contestName = name;
  RecordManager local(dir);
  if (!CopySchedules(local, onServer.records, name, error)) return false;
  for (const auto& [extension, layout] : {std::pair{".DT2", LogFileSpec()},
                                          std::pair{".DT3", ScoreFileSpec()},
                                          std::pair{".DT4", GridFileSpec()},
                                          std::pair{".DT7", DetailsFileSpec()}})
    if (!CreateOnServer(onServer.records, name + extension, layout, error)) return false;
  const CopiedLog copied = CopyLog(onServer, look.log, look.lines);
  CloseLogbookFiles(onServer);
  records = copied.contacts;
  lines = copied.lines;
  const std::string why = StatusText(copied.status, kWork);
  switch (copied.stop) {
    case CopiedLog::Step::kNone:
      break;
    case CopiedLog::Step::kOpen:
      error = "cannot open the log on the server: " + why;
      return false;
    case CopiedLog::Step::kContacts:
      error = "cannot store a record of " + name + ".DT2 on the server: " + why;
      return false;
    case CopiedLog::Step::kCounts:
      error = "cannot count " + name + ".DT3 and " + name + ".DT4 from the log on the server: " +
              why;
      return false;
    case CopiedLog::Step::kLines:
      error = "cannot store the log text on the server: " + why;
      return false;
    case CopiedLog::Step::kDetails:
      error = "cannot store the contacts' details (" + name + ".DT7) on the server: " + why;
      return false;
  }
  const int16_t st = server.WriteConfig(name, block);
  if (st != status::kOk) {
    error = "cannot store the contest's record on the server: " + StatusText(st, kWork);
    return false;
  }
  return true;
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
              const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  std::string name;
  if (!ContestNameArgument(args, "--import", name, err)) return 2;
  ContestServer* server = store ? store->Server() : nullptr;
  if (!server) {
    err << "kelvor: --import needs the server: --store URI or KELVOR_STORE\n";
    return 2;
  }
  int records = 0, lines = 0;
  std::string error, block;
  RecordManager localFiles(std::make_shared<LocalBackend>(dir));
  LogbookContext local(localFiles, dir);
  local.contestName = name;
  LogAndText look;
  if (!MayImport(name, *server, dir, block, error) || !LookAtLocalLog(local, look, error)) {
    err << "kelvor: " << name << ": " << error << "\n";
    return 1;
  }
  // Another workstation importing the same name meanwhile makes the copy
  // fail on the names the server already has, and nothing is kept.
  int16_t st = server->Begin();
  bool done =
      st == status::kOk && Import(name, block, *store, *server, dir, look, records, lines, error);
  if (done) {
    st = server->Commit();
    if (st != status::kOk) {
      done = false;
      error = "the server did not keep the contest: " + StatusText(st, kWork);
    }
  } else {
    if (st != status::kOk && error.empty())
      error = "cannot reach the server: " + StatusText(st, kWork);
    server->Rollback();
  }
  if (!done) {
    err << "kelvor: " << name << ": " << error << "\n";
    return 1;
  }
  out << "kelvor: " << name << ": " << records << " contacts and " << lines
      << " log lines copied to " << server->Where() << "\n";
  return 0;
}

}  // namespace kelvor
